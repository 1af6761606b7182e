/*
 * Reduces several desktop signals to one application state and announces it only when it changes.
 * Application activity, window visibility, the screen saver and quitting each set one stored flag,
 * and every setter then runs update(), which derives the state from all flags together. Signals
 * may therefore arrive in any order or more than once.
 */
#include "desktop/app_lifecycle.h"

#include "common/logger.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

QString appLifecycleName(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::resumed:
      return QStringLiteral("resumed");
    case AppLifecycleState::inactive:
      return QStringLiteral("inactive");
    case AppLifecycleState::hidden:
      return QStringLiteral("hidden");
    case AppLifecycleState::paused:
      return QStringLiteral("paused");
    case AppLifecycleState::detached:
      return QStringLiteral("detached");
  }
  // Reached only by a value outside the enumeration; it gives an empty string.
  return {};
}

AppLifecycle& AppLifecycle::instance() {
  static auto* lifecycle = new AppLifecycle;
  return *lifecycle;
}

AppLifecycleState AppLifecycle::derive(bool quitting, bool locked, bool windowShown,
                                       bool appActive) {
  // The order of the tests is the priority: a locked screen gives paused even if the window is
  // shown and the application active.
  if (quitting) return AppLifecycleState::detached;
  if (locked) return AppLifecycleState::paused;
  if (!windowShown) return AppLifecycleState::hidden;
  return appActive ? AppLifecycleState::resumed : AppLifecycleState::inactive;
}

void AppLifecycle::watch(QWindow* mainWindow) {
  if (!watchingApp_) {
    watchingApp_ = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      connect(app, &QGuiApplication::applicationStateChanged, this,
              [this](Qt::ApplicationState s) { setApplicationActive(s == Qt::ApplicationActive); });
      connect(app, &QCoreApplication::aboutToQuit, this, [this] { setQuitting(); });
      // Stored without update(), so that follow() below can announce a first state that already
      // takes the window into account.
      active_ = app->applicationState() == Qt::ApplicationActive;
    }
    watchScreenSaver();
  }
  // Without this, a window watched earlier would go on changing shown_ after its replacement.
  if (window_) disconnect(window_, nullptr, this, nullptr);
  window_ = mainWindow;
  if (mainWindow) {
    const auto follow = [this, mainWindow] {
      const auto v = mainWindow->visibility();
      setWindowShown(mainWindow->isVisible() && v != QWindow::Minimized && v != QWindow::Hidden);
    };
    connect(mainWindow, &QWindow::visibilityChanged, this, follow);
    connect(mainWindow, &QWindow::visibleChanged, this, follow);
    // Reads the present visibility, since the signals report only later changes.
    follow();
  }
}

void AppLifecycle::watchScreenSaver() {
  // Where the desktop has no screen saver service, the paused state never comes.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
  // The service is looked up once, during the first watch().
  if (bus.interface() && !bus.interface()->isServiceRegistered(service).value()) return;
  bus.connect(service, QStringLiteral("/org/freedesktop/ScreenSaver"), service,
              QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));
}

void AppLifecycle::onScreenSaverActiveChanged(bool active) { setScreenLocked(active); }

void AppLifecycle::setApplicationActive(bool active) {
  active_ = active;
  update();
}
void AppLifecycle::setWindowShown(bool shown) {
  shown_ = shown;
  update();
}
void AppLifecycle::setScreenLocked(bool locked) {
  locked_ = locked;
  update();
}
void AppLifecycle::setQuitting() {
  quitting_ = true;
  update();
}

// Emits nothing and keeps the connections. Clearing state_ makes the next input announce its state
// even if it equals the last one.
void AppLifecycle::resetForTesting() {
  state_.reset();
  active_ = false;
  shown_ = true;
  locked_ = false;
  quitting_ = false;
}

void AppLifecycle::update() {
  const AppLifecycleState next = derive(quitting_, locked_, shown_, active_);
  // One window change can run follow() twice; the repeat ends here.
  if (state_ == next) return;
  state_ = next;
  consoleLog(QStringLiteral("app lifecycle ") + appLifecycleName(next));
  emit changed(next);
}

#include "moc_app_lifecycle.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
