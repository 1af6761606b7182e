#include "app_shell/main.h"

#include "common/logger.h"

#include <QQmlApplicationEngine>

QCoro::Task<void> appMain(QQmlApplicationEngine& engine) {
  consoleLog(QStringLiteral("starting Tarvo"));
  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.load(QUrl(QStringLiteral("qrc:/Tarvo/app_shell/Main.qml")));
  co_return;
}
