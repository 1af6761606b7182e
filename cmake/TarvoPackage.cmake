# One static library per package. `App` takes every package whole, so static initialisers such as
# QML type and resource registrations survive; later plain mentions of the same archive (a package
# linking the packages it builds on) then add nothing twice.
set(TARVO_PACKAGES "" CACHE INTERNAL "")

# tarvo_package(<name> [QML_MODULE <uri>] [DEPS <package or Qt target>...])
# Sources: every .cpp/.h in packages/<name>/ and its subfolders except qml/, tests/ and programs/
# (the mains of programs a package builds beside its library, in its own CMakeLists.txt).
# QML: a package with screens (every .qml beside its controller, or under qml/) or with C++ types
# for QML (declared with QML_ELEMENT, QML_SINGLETON, ...) names its own module with QML_MODULE. The
# module lives in the package's archive: its files at qrc:/<uri as a path>/<path, without a leading
# qml/>, its qmldir and type information for tools under <build>/qml/<uri as a path>. There is no
# plugin: the generated registration runs as a static initialiser, which whoever links the package
# keeps by taking its archive whole (App, and every test program).
function(tarvo_package name)
  cmake_parse_arguments(ARG "" "QML_MODULE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/(tests|qml|programs)/")
  # A subfolder with a CMakeLists.txt of its own is another target's (media_bridge/host).
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(n IN LISTS nested)
    get_filename_component(nested_dir "${n}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/packages")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The package's logging category is "tarvo.<name>" (see common/logger.h).
  target_compile_definitions(${name} PRIVATE TARVO_PACKAGE="${name}")
  tarvo_precompile(${name})
  set(package_deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST TARVO_PACKAGES)
      list(APPEND package_deps ${dep})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES TARVO_PACKAGE_DEPS "${package_deps}")
  if(ARG_QML_MODULE)
    tarvo_package_qml_module(${name} ${ARG_QML_MODULE} "${package_deps}")
  endif()
  set(TARVO_PACKAGES ${TARVO_PACKAGES} ${name} CACHE INTERNAL "")
endfunction()

function(tarvo_package_qml_module name uri package_deps)
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qml"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.js")
  list(FILTER qml_files EXCLUDE REGEX "/tests/")
  foreach(f IN LISTS qml_files)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${f}")
    string(REGEX REPLACE "^qml/" "" rel "${rel}")
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${rel}")
  endforeach()
  # The modules of the packages this one builds on: their C++ types may appear in this one's.
  set(dependencies QtQuick)
  foreach(dep IN LISTS package_deps)
    get_property(dep_uri TARGET ${dep} PROPERTY TARVO_QML_URI)
    if(dep_uri)
      list(APPEND dependencies ${dep_uri})
    endif()
  endforeach()
  string(REPLACE "." "/" uri_path "${uri}")
  qt_add_qml_module(${name}
    URI ${uri}
    VERSION 1.0
    NO_PLUGIN
    RESOURCE_PREFIX /
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
    DEPENDENCIES ${dependencies}
    QML_FILES ${qml_files}
  )
  # Byte code only: compiling QML to C++ as well costs more build time than the bindings it speeds
  # up are worth in a desktop program whose views mostly wait for the member.
  set_target_properties(${name} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
  # The loader of the module's compiled QML, a target of its own, takes the precompiled QML
  # registration header (see tarvo_pch_donors).
  if(TARGET ${name}_qmlcache)
    target_precompile_headers(${name}_qmlcache REUSE_FROM tarvo_pch_qml_loader)
    target_compile_options(${name}_qmlcache PRIVATE -Winvalid-pch)
    set_source_files_properties(
      "${CMAKE_CURRENT_BINARY_DIR}/${name}_qmlcache_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${name}_qmlcache PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # The generated type registration includes each type's header by its file name alone
  # (QTBUG-93443), so the package compiles with each of its folders on its include path. Set on
  # the target rather than on that one file, the registration joins the package's last unity
  # batch, which has already parsed those headers: compiled alone, it parsed them all again (up
  # to ten CPU-seconds for the larger screen packages). The package's own sources name headers
  # by their path below packages/ or beside themselves, so the extra folders change nothing
  # for them (no header of a screen package is named like a system or Qt header).
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER headers EXCLUDE REGEX "/tests/")
  set(header_dirs "")
  foreach(h IN LISTS headers)
    get_filename_component(dir "${h}" DIRECTORY)
    list(APPEND header_dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${name} PRIVATE ${header_dirs})
  set_target_properties(${name} PROPERTIES TARVO_QML_URI ${uri})
  set_property(GLOBAL APPEND PROPERTY TARVO_QML_MODULES ${name})
endfunction()

# The packages a package builds on, itself included, deepest last.
function(tarvo_package_closure out)
  set(closure "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending pkg)
    if(NOT pkg IN_LIST closure)
      list(APPEND closure ${pkg})
      get_property(deps TARGET ${pkg} PROPERTY TARVO_PACKAGE_DEPS)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# The heavy headers nearly every file includes, precompiled once for the whole tree: every package
# library takes its precompiled header from `tarvo_pch_library`, every test program (TESTS) from
# `tarvo_pch_tests`, which adds GoogleTest. GCC only accepts a precompiled header when each macro
# defined while making it has the same value where it is used, and when -fPIE matches; so the
# donors define only what every taker also defines (Qt Core's macros, GoogleTest's for tests), and
# -Winvalid-pch turns a header GCC refuses into a warning (an error in CI) instead of a silently
# slower build. The target's sources compile in unity batches when TARVO_UNITY is on (see the root
# CMakeLists.txt).
set(TARVO_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QHash>
  <QtCore/QList> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QDateTime>
  <nlohmann/json.hpp> <qcoro/qcorotask.h> <expected> <functional> <memory> <optional>)

# Test programs compile without optimisation in the default build type: optimising is over a third
# of what a test batch costs, for code that runs once per test run (the packages they test keep -O1). The
# tests' precompiled header is made the same way, since GCC refuses one made at another -O level.
set(TARVO_TEST_COMPILE_OPTIONS $<$<CONFIG:Dev>:-O0>)

function(tarvo_pch_donors)
  set(anchor "${CMAKE_BINARY_DIR}/tarvo_pch_anchor.cpp")
  file(CONFIGURE OUTPUT "${anchor}" CONTENT "int main() { return 0; }\n")
  add_library(tarvo_pch_library STATIC "${anchor}")
  target_link_libraries(tarvo_pch_library PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(tarvo_pch_library PRIVATE ${TARVO_PCH_HEADERS})
  # Each QML module's generated loader of its compiled QML includes QML's private registration
  # header and little else: parsed once here, its compile takes a quarter of the CPU time. (Qt
  # Quick's and QML's headers beside the library donor's, for the packages that draw, saved
  # nothing in their batches and type registrations.)
  add_library(tarvo_pch_qml_loader STATIC "${anchor}")
  target_link_libraries(tarvo_pch_qml_loader PRIVATE Qt6::Core Qt6::Qml)
  target_precompile_headers(tarvo_pch_qml_loader PRIVATE <QtQml/qqmlprivate.h> <QtCore/qdir.h>
    <QtCore/qurl.h> <QtCore/qhash.h> <QtCore/qstring.h>)
  if(TARVO_BUILD_TESTS)
    # Every test program links the test support, and with it Qt Quick and QML, whose headers most
    # test sources include: parsing them took a few CPU-seconds of each batch. (Not QTest: it
    # reads QT_WIDGETS_LIB, which only the programs that link Qt Widgets define.)
    add_executable(tarvo_pch_tests "${anchor}")
    target_link_libraries(tarvo_pch_tests PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json
      GTest::gtest Qt6::Quick Qt6::Qml)
    target_precompile_headers(tarvo_pch_tests PRIVATE ${TARVO_PCH_HEADERS} <gtest/gtest.h>
      <QtQuick/QQuickItem> <QtQuick/QQuickWindow> <QtQml/QQmlEngine>)
    target_compile_options(tarvo_pch_tests PRIVATE ${TARVO_TEST_COMPILE_OPTIONS})
  endif()
endfunction()

function(tarvo_precompile target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TARVO_UNITY}
    UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_BATCH_SIZE})
  if(ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM tarvo_pch_tests)
    target_compile_options(${target} PRIVATE ${TARVO_TEST_COMPILE_OPTIONS})
  else()
    target_precompile_headers(${target} REUSE_FROM tarvo_pch_library)
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  # Each header's moc output is compiled by the header's own source (scripts/moc-includes), so the
  # target's moc file is nearly always empty; loading the precompiled header would be all it costs.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tarvo_package_assets(<name> FILES <path relative to the package>...)
# Compiles data files into the package's archive at ":/packages/<name>/<path>", so they travel with
# the package wherever App carries it.
function(tarvo_package_assets name)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(qrc "<RCC>\n  <qresource prefix=\"/packages/${name}\">\n")
  foreach(f IN LISTS ARG_FILES)
    string(APPEND qrc "    <file alias=\"${f}\">${CMAKE_CURRENT_SOURCE_DIR}/${f}</file>\n")
  endforeach()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_assets.qrc" CONTENT "${qrc}")
  target_sources(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}_assets.qrc")
  set_target_properties(${name} PROPERTIES AUTORCC ON)
endfunction()

# Links the packages whole into a shared library. Consumers of that library get the packages'
# headers and third-party dependencies, never a second copy of the packages themselves.
function(tarvo_link_packages target)
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/packages")
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${ARGN} "-Wl,--no-whole-archive")
  foreach(pkg IN LISTS ARGN)
    get_target_property(deps ${pkg} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      # Only third-party targets. A package's generated objects (its QML module's type
      # registration, compiled QML and resources, made as object libraries) reach the target
      # once, through the package's own link interface; naming them again would define them twice.
      if(TARGET "${dep}" AND NOT dep IN_LIST TARVO_PACKAGES)
        get_target_property(dep_type ${dep} TYPE)
        if(NOT dep_type STREQUAL "OBJECT_LIBRARY")
          target_link_libraries(${target} PUBLIC ${dep})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# The ctest label of a test program: "xvfb" when it starts X servers, "loopback" when it starts
# servers of its own on 127.0.0.1, otherwise "unit". Both kinds pick free display numbers and ports
# themselves, so they run side by side under `ctest -j`; the label only picks them out, e.g.
# `ctest -L xvfb` or `ctest -L unit` for the quick ones. (One label: gtest_discover_tests cannot
# pass a list of them on.)
function(tarvo_test_label out)
  set(label unit)
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" includes REGEX "#include \"support/")
    if(includes MATCHES "support/xvfb_server\\.h")
      set(label xvfb)
      break()
    endif()
    if(includes MATCHES "support/(stub_http_server|stub_websocket_server|centrifugo_server|fake_[a-z_]+|voice_agent_server|fprintd_service)\\.h")
      set(label loopback)
    endif()
  endforeach()
  set(${out} ${label} PARENT_SCOPE)
endfunction()

# One test program per package that has a tests/ folder, linked against that package, the packages
# it builds on and the test support: a test that reaches past its package's declared dependencies
# fails to link. The packages go in whole (--whole-archive), as into App: their static
# initialisers (QML module registration, compiled-in resources such as the kit's pictures and the
# texts' JSON files) are referenced by nothing, and a plain archive link would drop them. Object
# libraries would keep them too, but would compile every package a second time next to its archive.
function(tarvo_add_package_tests)
  include(GoogleTest)
  foreach(pkg IN LISTS TARVO_PACKAGES)
    set(dir "${CMAKE_SOURCE_DIR}/packages/${pkg}/tests")
    if(EXISTS "${dir}")
      file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
      if(test_sources)
        add_executable(${pkg}_tests ${test_sources})
        tarvo_package_closure(linked ${pkg})
        target_link_libraries(${pkg}_tests PRIVATE "-Wl,--whole-archive" ${linked} "-Wl,--no-whole-archive"
          tarvo_test_support GTest::gtest GTest::gmock)
        tarvo_precompile(${pkg}_tests TESTS)
        tarvo_test_label(label ${test_sources})
        tarvo_register_tests(${pkg}_tests ${label})
      endif()
    endif()
  endforeach()
endfunction()

# The test programs whose tests still need a process each. The app shell's tests fill the one
# process-wide container two ways that cannot meet in one process: some start the whole program
# (`appMain`, or its registrations through production_registrations.h), others register their own
# use cases over the fakes; the container never removes a registration, so whichever comes second
# fails on a key already taken. And the main router's route table expects the router's own
# fallbacks, which the program's wiring (the chat's opener) replaces once it has run.
set(TARVO_TESTS_PROCESS_PER_TEST app_shell_tests)

# Registers a test program's tests with ctest. Starting a test program costs about a quarter of a
# second (Qt, every package's QML types and resources), which over two thousand tests is most of
# what a two-core machine spends testing; so a program runs whole, as one ctest entry, and names
# its failing tests in its output (`<program> --gtest_filter=<Suite>.<Test>` runs one). Programs in
# TARVO_TESTS_PROCESS_PER_TEST are registered test by test instead.
#
# ctest starts the costliest entries first, and a fresh build folder has no timings of an earlier
# run to go by: each entry is given a cost, so that the long programs are not the last to start
# and then run on alone while the other cores wait. A program's cost is its number of tests, twice
# that where it draws under its own X server (its tests wait for frames and animations); an entry
# of a single test costs 1.
function(tarvo_register_tests target label)
  get_target_property(test_sources ${target} SOURCES)
  get_target_property(test_dir ${target} SOURCE_DIR)
  set(cost 0)
  foreach(source IN LISTS test_sources)
    if(source MATCHES "\\.cpp$")
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${test_dir}/${source}")
      endif()
      file(STRINGS "${source}" cases REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
      list(LENGTH cases count)
      math(EXPR cost "${cost} + ${count}")
    endif()
  endforeach()
  if(label STREQUAL "xvfb")
    math(EXPR cost "${cost} * 2")
  endif()
  # The tests never read the developer's deployment settings.
  if(target IN_LIST TARVO_TESTS_PROCESS_PER_TEST)
    # Every property holds one value: gtest_discover_tests passes them on as one flat list, so
    # a list value would split into names and values.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION TARVO_SETTINGS=unset:
                 TIMEOUT 120
                 LABELS ${label}
                 COST 1)
  else()
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
      ENVIRONMENT_MODIFICATION TARVO_SETTINGS=unset: TIMEOUT 900 LABELS ${label}
      COST ${cost})
  endif()
endfunction()

# tarvo_program_module(<name> <source>... LIBRARIES <library>...)
# A module of the program's own that holds code with heavy libraries no start needs, loaded the
# first time it is needed through programModuleEntry (common/program_module.h): built beside the
# program (host/ in the build folder), installed beside the program's library, and showing only
# its entry (the rest stays inside).
function(tarvo_program_module name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/packages")
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/host")
  include(GNUInstallDirs)
  install(TARGETS ${name} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endfunction()
