#pragma once
// The real program on an X server of its own, driven as a person would: it runs in a private
// session (scripts/lib/private-session: fresh HOME, its own D-Bus bus and unlocked keyring) with
// the given deployment settings, and the test types, presses keys and clicks with xdotool and
// looks at the screen. With `Options::wayland` the program runs on Qt's Wayland platform on a
// headless sway of its own instead (WaylandDesktop, no X server at all): keys go in through wtype,
// the pointer is the compositor's own cursor (a virtual pointer plugged in for it) and the screen
// is read with grim; the desktop and its user are those of WaylandDesktop (a root test runs
// itself again as that user first). Spin the event loop while waiting (the helpers here do), so
// that servers living in the test's process, such as a Sandbox, answer the program.
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "support/program_end.h"
#include "support/wayland_desktop.h"
#include "support/xvfb_server.h"

class DesktopSession {
public:
  struct Options {
    QString program;       // the program to start, e.g. build/host/Tarvo
    QString settingsPath;  // TARVO_SETTINGS
    QString home;          // the member's HOME; the same folder again is a second start
    QString screen = QStringLiteral("1280x800x24");
    QStringList arguments;
    // The main window's size from its first frame on, as a tiling desktop gives it; empty: the
    // program's own opening size.
    QSize windowSize;
    // On a Wayland desktop (headless sway) instead of an X server.
    bool wayland = false;
    // The system bus the program talks to (DBUS_SYSTEM_BUS_ADDRESS), a test's private one where
    // the system's services are stand-ins or run privately; empty: the machine's own.
    QString systemBus;
  };

  explicit DesktopSession(Options options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  bool hasDisplay() const;
  // Why there is no display, in the desktop's own words.
  QString displayFailure() const;
  // The X display (":<n>"); empty on Wayland.
  QString display() const { return xvfb_ ? xvfb_->display() : QString(); }
  // The Wayland desktop, when the program runs on one.
  const WaylandDesktop* waylandDesktop() const { return wayland_.get(); }

  // Starts the program (with `arguments` after the options' own); false when it could not be
  // started.
  bool start(const QStringList& arguments = {});
  // Ends the program and everything its session started (one process group), politely first.
  void stop();
  bool isRunning() const;
  // The process group of the running program and its session (0 when none runs): what measures
  // the program from outside finds it by.
  qint64 processGroup() const;
  // A second launch of the program in the same home while it runs, as a browser or the desktop
  // starts it for a link: it hands `arguments` to the running copy and ends. Returns its exit
  // status, or -1 when it could not be run or did not end within `timeoutMs`.
  int launchAgain(const QStringList& arguments, int timeoutMs = 15000) const;
  // Waits for the program to end by itself (after Ctrl+Q, say); false on time-out.
  bool waitForExit(int timeoutMs);
  // How the last run ended, for a failure message: "running", "exit <status>" or "crashed".
  QString state() const;

  // The D-Bus address of the running program's private session bus (the launcher badge's
  // signals go out on it); waits for the session to publish it, empty on time-out.
  QString sessionBusAddress(int timeoutMs = 10000) const;

  // Everything the program wrote to standard output and error so far.
  QString output();

  // Waits until a window of the program is shown and the screen holds something drawn.
  bool waitForFirstFrame(int timeoutMs = 60000);

  // The whole screen as it is now; a null image when it cannot be read.
  QImage screenshot() const;
  // Saves the screen as <TARVO_SNAPSHOT_DIR>/<name>.png when that variable is set; returns the
  // path, or an empty text when nothing was saved.
  QString saveScreenshot(const QString& name) const;

  // Input through xdotool: text typed as keystrokes, a key chord ("ctrl+q", "Return"), a left
  // click at a screen position. Each returns false when xdotool failed.
  bool type(const QString& text) const;
  bool key(const QString& chord) const;
  bool click(int x, int y) const;
  bool click(const QPoint& at) const { return click(at.x(), at.y()); }
  // Two presses of the left button 40 ms apart, as a member's double click gives them.
  bool doubleClick(const QPoint& at) const;
  // Moves the pointer onto `at` and leaves it there, as a person rests it on a row.
  bool hover(const QPoint& at) const;
  // Turns the mouse wheel over `at` by `notches` (positive: down, negative: up).
  bool scroll(const QPoint& at, int notches) const;
  // Presses the left button at `from`, holds it still for `holdMs`, moves to `to` in small steps
  // and lets go there: a long-press drag.
  bool drag(const QPoint& from, const QPoint& to, int holdMs) const;
  // Asks the shown window whose title begins with `title` to close, as a window manager's close
  // button does (WM_DELETE_WINDOW); false when no such window is shown.
  bool closeWindow(const QString& title) const;
  // Moves every shown window whose title begins with `title` so its corner is at `to`, as a
  // person drags them aside; false when no such window is shown.
  bool moveWindow(const QString& title, const QPoint& to) const;
  // Resizes every shown window whose title begins with `title`, as a window manager does (X11
  // windowsize); false when no such window is shown. Moving and resizing are X11's only.
  bool resizeWindow(const QString& title, const QSize& size) const;
  // Where the shown window whose title begins with `title` is on the screen; null when none is.
  QRect windowGeometry(const QString& title) const;
  // Takes the keyboard focus off the program's windows, as a person switching to another window
  // does: the program is no longer the active application. False when the screen cannot be
  // reached, and on Wayland.
  bool switchAway() const;

private:
  // The shown window whose title begins with `title`.
  std::optional<quint32> windowTitled(const QString& title) const;
  bool xdotool(const QStringList& arguments) const;
  // Compositor commands on the seat's cursor, e.g. "cursor set 10 20" (Wayland).
  bool cursor(const QStringList& commands) const;
  bool wtype(const QStringList& arguments) const;
  QProcessEnvironment programEnvironment() const;
  bool programWindowShown() const;
  QString busAddressFile() const;

  Options options_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<WaylandDesktop> wayland_;
  // The pointer plugged into the Wayland desktop while it runs.
  std::unique_ptr<QProcess> pointer_;
  std::unique_ptr<QProcess> process_;
  // Ends the session's process group should this program die without stop().
  std::unique_ptr<Watchdog> watchdog_;
  QString output_;
};
