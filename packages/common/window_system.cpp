#include "common/window_system.h"

#include <QCoreApplication>
#include <QVariant>

bool isWaylandPlatform(const QString& platformName) {
  // QGuiApplication's "platformName" property: read this way, common needs no Qt Gui.
  const QString name = !platformName.isEmpty() ? platformName
                       : QCoreApplication::instance()
                           ? QCoreApplication::instance()->property("platformName").toString()
                           : QString();
  return name.startsWith(QLatin1String("wayland"));
}
