/*
 * Publishes the account controllers to QML under one module URI: three as types that QML creates
 * itself, three as singletons fetched through C++ accessors.
 */
#include "presentation/account/account_qml.h"

#include "presentation/account/current_user_controller.h"
#include "presentation/account/device_manager_controller.h"
#include "presentation/account/main_entry_app_controller.h"
#include "presentation/account/organizations_controller.h"
#include "presentation/account/super_settings_controller.h"
#include "shared/controllers/main_super_app_controller.h"

#include <QQmlEngine>

namespace {
// With the accessor as a template argument the lambda captures nothing and fits a plain function
// pointer.
template <class T, T& (*get)()>
void singleton(const char* uri, const char* name) {
  qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
    T* o = &get();
    // By default the engine owns what this callback returns and would delete it together with
    // itself.
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    return o;
  });
}
}  // namespace

void registerAccountQml() {
  // Makes repeated calls harmless: the types are registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  const char* uri = "Tarvo.Account";
  qmlRegisterType<DeviceManagerController>(uri, 1, 0, "DeviceManagerController");
  qmlRegisterType<SuperSettingsController>(uri, 1, 0, "SuperSettingsController");
  qmlRegisterType<OrganizationsController>(uri, 1, 0, "OrganizationsController");
  singleton<CurrentUserController, currentUserController>(uri, "CurrentUser");
  singleton<MainEntryAppController, mainEntryAppController>(uri, "MainEntry");
  singleton<MainSuperAppController, mainSuperAppController>(uri, "AppLanguage");
}
