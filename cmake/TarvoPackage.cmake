# One static library per package. `App` takes every package whole, so static initialisers such as
# QML type and resource registrations survive; later plain mentions of the same archive (a package
# linking the packages it builds on) then add nothing twice.
set(TARVO_PACKAGES "" CACHE INTERNAL "")

# tarvo_package(<name> [DEPS <package or Qt target>...])
# Sources: every .cpp/.h in packages/<name>/ and its subfolders except qml/ and tests/.
# Screens: every .qml in the package (beside its controller, or under qml/ in the kit) joins the one
# QML module "Tarvo" that App carries, at qrc:/Tarvo/<name>/<path, without a leading qml/>. C++ types reach QML through each package's
# own registration function (qmlRegister*), since the QML module is built in App.
function(tarvo_package name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qml"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.js")
  list(FILTER qml_files EXCLUDE REGEX "/tests/")
  foreach(f IN LISTS qml_files)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${f}")
    string(REGEX REPLACE "^qml/" "" rel "${rel}")
    set_source_files_properties("${f}" DIRECTORY "${CMAKE_SOURCE_DIR}"
      PROPERTIES QT_RESOURCE_ALIAS "${name}/${rel}")
    set_property(GLOBAL APPEND PROPERTY TARVO_QML_FILES "${f}")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/(tests|qml)/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/packages")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The package's logging category is "tarvo.<name>" (see common/logger.h).
  target_compile_definitions(${name} PRIVATE TARVO_PACKAGE="${name}")
  tarvo_precompile(${name})
  set(TARVO_PACKAGES ${TARVO_PACKAGES} ${name} CACHE INTERNAL "")
endfunction()

# The heavy headers nearly every file includes, compiled once per target.
function(tarvo_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QHash>
    <QtCore/QList> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QDateTime>
    <nlohmann/json.hpp> <qcoro/qcorotask.h> <expected> <functional> <memory> <optional>)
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
      # Only third-party targets: a package's generated objects (resources) are already inside.
      if(TARGET "${dep}" AND NOT dep IN_LIST TARVO_PACKAGES)
        target_link_libraries(${target} PUBLIC ${dep})
      endif()
    endforeach()
  endforeach()
endfunction()

# One test program per package that has a tests/ folder, linked against App and the test support.
function(tarvo_add_package_tests)
  include(GoogleTest)
  foreach(pkg IN LISTS TARVO_PACKAGES)
    set(dir "${CMAKE_SOURCE_DIR}/packages/${pkg}/tests")
    if(EXISTS "${dir}")
      file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
      if(test_sources)
        add_executable(${pkg}_tests ${test_sources})
        target_link_libraries(${pkg}_tests PRIVATE App tarvo_test_support GTest::gtest GTest::gmock)
        tarvo_precompile(${pkg}_tests)
        target_precompile_headers(${pkg}_tests PRIVATE <gtest/gtest.h>)
        gtest_discover_tests(${pkg}_tests
          DISCOVERY_MODE PRE_TEST
          PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVO_SETTINGS=" TIMEOUT 120)
      endif()
    endif()
  endforeach()
endfunction()
