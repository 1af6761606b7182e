#pragma once
// `Console.log(text)` for QML: the one logging function of the application.
#include "common/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class ConsoleLogQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Console)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE static void log(const QString& text) { consoleLog(text); }
};
