#pragma once
// A Wayland desktop of the test's own (scripts/lib/wayland-session): a headless sway with one
// output painted one colour, PipeWire and the desktop portal on a D-Bus bus of its own. sway will
// not run as root and the portal serves only its own user, so a test running as root runs itself
// again as an unprivileged user made for it (runAsSessionUser), and that run starts the desktop.
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "support/program_end.h"

class WaylandDesktop {
public:
  // `script`: the path of scripts/lib/wayland-session; `colour`: "#rrggbb".
  WaylandDesktop(const QString& script, const QString& colour, QSize size);
  ~WaylandDesktop();
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  bool isRunning() const { return !busAddress_.isEmpty(); }
  // Why it is not running: the session's own words.
  const QString& failure() const { return failure_; }
  const QString& busAddress() const { return busAddress_; }
  const QString& waylandDisplay() const { return waylandDisplay_; }
  const QString& runtimeDir() const { return runtimeDir_; }

  // Paints the output another colour; false when the compositor refused.
  bool paint(const QString& colour) const;
  // Runs compositor commands (swaymsg, e.g. "seat seat0 cursor set 10 20"); false when the
  // compositor refused one.
  bool command(const QString& commands) const;
  // The compositor's tree of outputs, workspaces and windows (swaymsg -t get_tree, JSON).
  QByteArray tree() const;
  // What a client of this desktop runs with: its Wayland display, runtime folder and compositor
  // socket, and no X display.
  QProcessEnvironment clientEnvironment() const;
  // The output as it is now (grim); a null image when it cannot be read.
  QImage screenshot() const;

  // The unprivileged user a root test runs as (made on first use); empty when not root.
  static QString sessionUser();
  // This test program again, as that user, with `arguments`; its exit code and output. -1 when
  // it could not be run.
  static int runAsSessionUser(const QStringList& arguments, QString& output);

private:
  // Under /tmp itself: the test's own temporary folder is closed to the session's user.
  QTemporaryDir folder_{QStringLiteral("/tmp/tarvo-wayland-XXXXXX")};
  std::unique_ptr<QProcess> process_;
  std::unique_ptr<Watchdog> watchdog_;
  QString busAddress_;
  QString waylandDisplay_;
  QString runtimeDir_;
  QString swaySocket_;
  QString failure_;
};
