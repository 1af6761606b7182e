#pragma once
// The update banner (qml/UpdateBanner.qml) shows the shared UpdateManager. This makes the manager
// reachable from QML as the singleton `Updater` of the module "Tarvo.Updater", so the entry view
// places `UpdateBanner { manager: Updater }`.
void registerDesktopUpdaterQml();
