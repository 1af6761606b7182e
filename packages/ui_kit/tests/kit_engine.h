#pragma once
// The QML engine of the offscreen view tests and benches: the kit's types registered and the
// program's QML modules found under "qrc:/", as the program's own engine has them. Header only:
// every target that draws the kit links it already.
#include "ui_kit/ui_kit_qml.h"

#include <QQmlEngine>
#include <memory>

// Makes `engine` one that draws the kit's screens.
inline void setUpKitEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  registerUiKitQml(engine);
}

// A new engine that draws the kit's screens.
inline std::unique_ptr<QQmlEngine> kitEngine() {
  auto engine = std::make_unique<QQmlEngine>();
  setUpKitEngine(*engine);
  return engine;
}
