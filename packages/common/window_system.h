#pragma once
// Which window system the program runs on, where that changes what it may do: a Wayland
// compositor lets no client read the screen, the window list or place a floating window itself.
#include <QString>

// `platformName` is Qt's platform plugin ("xcb", "wayland", "wayland-egl", ...); the running
// application's when empty.
bool isWaylandPlatform(const QString& platformName = {});
