/*
 * Registers the controllers with the QML type system; this has to happen before a QML file that
 * imports the module is loaded.
 */
#include "account/account_qml.h"

#include "account/current_user_controller.h"
#include "account/device_manager_controller.h"
#include "account/main_app_controller.h"
#include "account/main_entry_app_controller.h"
#include "account/organizations_controller.h"
#include "account/settings_controller.h"

#include <QQmlEngine>

namespace {
// The accessor is a template argument, so the callback captures nothing and first calls it when
// QML asks for the singleton.
template <class T, T& (*get)()>
void singleton(const char* uri, const char* name) {
  qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
    T* o = &get();
    // The object belongs to C++; without this the engine would delete it on its own destruction.
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    return o;
  });
}
}  // namespace

void registerAccountQml() {
  // Later calls return at once, so repeated set-up registers nothing twice.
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
