#pragma once
// Readies an engine for the kit's screens (module "Tarvo.UiKit", whose types register themselves):
// loads the Inter typeface, and adds the "icons" image provider
// (image://icons/<name>?color=%23aarrggbb, image://icons/flag/<code>), the Lucide icon provider
// (image://lucide/<name>?color=...), the disk-cached network picture provider
// (image://netimage/<encoded address>) and the same pictures cut to their shapes
// (image://photo/<corners>/<fit>/<encoded address>, `PhotoImageProvider`).
class QQmlEngine;

void registerUiKitQml(QQmlEngine& engine);
// Loads the Inter typeface by weight from the system's fonts; true when one was found.
bool loadInterFonts();
