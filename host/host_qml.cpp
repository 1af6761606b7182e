/*
 * Prepares an engine for the host's QML, adding the resource import path only if absent.
 */
#include "host_qml.h"

#include "ui_kit/ui_kit_qml.h"

#include <QQmlEngine>

void registerHostQml(QQmlEngine& engine) {
  if (!engine.importPathList().contains(QStringLiteral("qrc:/")))
    engine.addImportPath(QStringLiteral("qrc:/"));
  registerUiKitQml(engine);
}
