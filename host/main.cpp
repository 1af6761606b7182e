#include "app_shell/main.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char* argv[]) {
  QtWebEngineQuick::initialize();
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Tarvo"));
  QGuiApplication::setOrganizationName(QStringLiteral("Tarvo"));
  if (!claimSingleInstance()) return 0;
  QQmlApplicationEngine engine;
  auto started = appMain(engine);
  return app.exec();
}
