/*
 * Makes the shared UpdateManager available to QML as Updater.
 */
#include "desktop_updater/widgets/update_banner.h"

#include "desktop_updater/services/update_manager.h"

#include <QtQml/qqml.h>

void registerDesktopUpdaterQml() {
  qmlRegisterSingletonInstance("Tarvo.Updater", 1, 0, "Updater", &UpdateManager::instance());
}
