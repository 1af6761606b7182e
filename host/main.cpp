#include "app_shell/main.h"
#include "common/host/host_channel.h"
#include "common/logger.h"
#include "common/time/local_zone.h"
#include "desktop/desktop_windows.h"
#include "host_startup.h"
#include "scene_graph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <malloc.h>

namespace {

// Start-up that cannot go on says why, on screen and in the log, and the program ends with a
// failure status once the member has read it: never a running program without a window.
void stopStartUp(const QString& why) {
  consoleLog(QStringLiteral("Tarvo cannot start: ") + why);
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tarvo cannot start"), why,
                              QMessageBox::Close);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, [] { QCoreApplication::exit(1); });
  box->show();
}

QCoro::Task<void> run(QQmlApplicationEngine& engine, HostStartup& host, QElapsedTimer clock) {
  try {
    co_await appMain(engine);
  } catch (const std::exception& e) {
    stopStartUp(QString::fromUtf8(e.what()));
    co_return;
  }
  QQuickWindow* window = DesktopWindows::instance().mainWindow();
  host.adoptMainWindow(window);
  if (!window) co_return;
  // One line when the main window has shown its first frame: start-up measurements read it.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [connection, clock] {
        if (!*connection) return;  // a second frame queued before the first was told
        QObject::disconnect(*connection);
        *connection = {};
        consoleLog(QStringLiteral("first frame after %1 ms").arg(clock.elapsed()));
      },
      Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer clock;
  clock.start();
  // Two malloc arenas for every thread, not one a thread (up to eight a core): the QML loader,
  // each network manager's thread and the thread pool otherwise keep an arena of their own,
  // whose freed pages no other thread reuses. Set before any thread starts.
  mallopt(M_ARENA_MAX, 2);
  const SceneGraph sceneGraph =
      chooseSceneGraph(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri"));
  applySceneGraph(sceneGraph);
  // The in-app web page viewer's browser shares the windows' graphics contexts, which must be
  // asked for before the application object exists. The browser itself loads with the viewer's
  // QML module the first time a web page opens, so a start that shows none does not pay for it.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Widgets only for the tray icon's menu; every window is a Qt Quick window.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarvo"));
  QApplication::setOrganizationName(QStringLiteral("Tarvo"));
  QApplication::setDesktopFileName(QStringLiteral("tarvo"));
  QApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));
  if (!claimSingleInstance()) return 0;
  LocalZoneFollower localZone;
  if (sceneGraph == SceneGraph::software)
    consoleLog(QStringLiteral("drawing with the software renderer"));
  QQmlApplicationEngine engine;
  HostStartup host(engine, HostMessenger::instance());
  host.registerChannels();
  auto started = run(engine, host, clock);
  return app.exec();
}
