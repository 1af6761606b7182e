#pragma once
// The application's place on the desktop in five states, worked out from what Linux tells:
// the application active → resumed; not active while the main window is shown → inactive; the
// main window hidden or minimised → hidden; the screen locked (org.freedesktop.ScreenSaver on the
// session bus, where the desktop offers it) → paused; quitting → detached.
// Services that behave differently in front and out of sight (presence, alerts, re-loads) follow
// `changed`. Tests set the inputs by hand.
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <optional>

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

QString appLifecycleName(AppLifecycleState state);

class AppLifecycle : public QObject {
  Q_OBJECT
public:
  static AppLifecycle& instance();

  // None until the first input is known.
  std::optional<AppLifecycleState> state() const { return state_; }
  bool isResumed() const { return state_ == AppLifecycleState::resumed; }

  // The state for a set of inputs, the strongest first: quitting, locked, window not shown,
  // application active.
  static AppLifecycleState derive(bool quitting, bool locked, bool windowShown, bool appActive);

  // Follows the application, this window's visibility, the screen saver and quitting.
  void watch(QWindow* mainWindow);

  // The inputs, set by the watchers (and by tests).
  void setApplicationActive(bool active);
  void setWindowShown(bool shown);
  void setScreenLocked(bool locked);
  void setQuitting();
  // Forgets every input (tests).
  void resetForTesting();

signals:
  void changed(AppLifecycleState state);

private slots:
  void onScreenSaverActiveChanged(bool active);

private:
  AppLifecycle() = default;
  void update();
  void watchScreenSaver();

  std::optional<AppLifecycleState> state_;
  bool active_ = false;
  bool shown_ = true;
  bool locked_ = false;
  bool quitting_ = false;
  QPointer<QWindow> window_;
  bool watchingApp_ = false;
};
