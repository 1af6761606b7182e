#pragma once
// "tarvo/screen_capture": may the program record the screen before a screen share? On X11 any
// client may read the screen, so the answer is "granted". Under Wayland only the desktop portal's
// ScreenCast can capture (it asks the member itself when the share starts): "granted" when the
// portal offers it, "denied" when it does not.
#include <QString>
#include <QStringList>
#include <functional>

class HostMessenger;
class QDBusConnection;

struct ScreenCaptureOptions {
  // The window system in use ("xcb", "wayland", ...): QGuiApplication::platformName() when empty.
  QString platformName;
  // The session bus to look for the portal on; the process's session bus when null.
  std::function<QDBusConnection()> bus;
  // "relaunch": the program started again after this process ended, its arguments, and the
  // process whose end is awaited (this one when 0).
  QString program;
  QStringList programArguments;
  qint64 waitForPid = 0;
  // How the running program ends after "relaunch" has been answered: QCoreApplication::quit when
  // empty.
  std::function<void()> terminate;
};

// The script that waits for process `pid` to end, checking every 0.2 s, then starts the program it
// receives as $0 with its remaining arguments. The program's path is never part of the script text.
QString relaunchScript(qint64 pid);

void registerScreenCaptureChannel(HostMessenger& messenger, ScreenCaptureOptions options = {});
