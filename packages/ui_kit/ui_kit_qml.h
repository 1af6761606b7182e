#pragma once
// Makes the shared kit reachable from QML: the singletons of module "Tarvo.Shared" (AppColors,
// TextStyles, ScreenUtil, I18n, Router, Windows, MenuLayout, RichText) once per process, and the
// "icons" image provider (image://icons/<name>?color=%23aarrggbb, image://icons/flag/<code>) and
// the disk-cached network picture provider (image://netimage/<encoded address>) on the given
// engine.
class QQmlEngine;

void registerUiKitQml(QQmlEngine& engine);
// Loads the Inter typeface by weight from the system's fonts; true when one was found.
bool loadInterFonts();
