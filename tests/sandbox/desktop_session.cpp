/*
 * Starts a program in a private session on a display made for it, feeds it input and reads back
 * windows and pixels. The constructor sets exactly one of xvfb_ and wayland_, and that choice
 * picks the branch in nearly every method below. start() makes the child the leader of its own
 * process group, which stop() and the watchdog signal as a whole. On X, input goes through one
 * xdotool run per call and queries open a short xcb connection; on Wayland, input goes through
 * wtype or compositor commands. Callers check hasDisplay() first, since the input and query
 * methods take a working display for granted.
 */
#include "sandbox/desktop_session.h"

#include <unistd.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <cstdlib>

#include "support/async.h"
#include "support/build_paths.h"

// A display that does not come up raises no error here: hasDisplay() and displayFailure() report
// it afterwards.
DesktopSession::DesktopSession(Options options) : options_(std::move(options)) {
  if (!options_.wayland) {
    xvfb_ = std::make_unique<XvfbServer>(options_.screen);
    return;
  }
  // "<width>x<height>x<depth>": the output's size.
  const QStringList size = options_.screen.split(QLatin1Char('x'));
  // "1280x800x24" gives a 1280 by 800 output; the depth is not used here. A missing or unreadable
  // part counts as 0.
  wayland_ = std::make_unique<WaylandDesktop>(besideThisProgram(TARVO_WAYLAND_SESSION),
                                              QStringLiteral("#000000"),
                                              QSize(size.value(0).toInt(), size.value(1).toInt()));
  // With no compositor there is nothing to plug a pointer into, so pointer_ stays null.
  if (!wayland_->isRunning()) return;
  pointer_ = std::make_unique<QProcess>();
  pointer_->setProcessEnvironment(wayland_->clientEnvironment());
  pointer_->setProcessChannelMode(QProcess::MergedChannels);
  endWithThisProgram(*pointer_);
  pointer_->start(besideThisProgram(TARVO_WAYLAND_POINTER), {});
  QByteArray said;
  // The helper's exit ends the wait too, so one that fails at once does not use up the ten
  // seconds.
  waitUntil(
      [&] {
        said += pointer_->readAll();
        return said.contains("ready\n") || pointer_->state() == QProcess::NotRunning;
      },
      10000);
  // Destroying the QProcess ends a helper that is still running but silent. The null pointer_ then
  // makes hasDisplay() false, although the compositor itself runs.
  if (!said.contains("ready\n")) pointer_.reset();
}

// The program ends first, while its display and pointer still exist. The display objects go last,
// because members are destroyed in reverse order of declaration and xvfb_ and wayland_ are
// declared before the processes.
DesktopSession::~DesktopSession() {
  stop();
  if (pointer_) {
    pointer_->terminate();
    if (!pointer_->waitForFinished(3000)) pointer_->kill();
    pointer_->waitForFinished(3000);
  }
}

// On Wayland the pointer helper counts as part of the display, because clicks and scrolling act on
// the seat's cursor. It is asked for its state each time, so a helper that ends later turns this
// false as well.
bool DesktopSession::hasDisplay() const {
  if (xvfb_) return xvfb_->isRunning();
  return wayland_->isRunning() && pointer_ && pointer_->state() == QProcess::Running;
}

QString DesktopSession::displayFailure() const {
  if (hasDisplay()) return {};
  if (xvfb_) return QStringLiteral("no Xvfb");
  if (!wayland_->isRunning()) return wayland_->failure();
  return QStringLiteral("the Wayland desktop took no pointer");
}

// Shared by start() and launchAgain(), so that a second launch finds the same display, settings
// and system bus as the running copy.
QProcessEnvironment DesktopSession::programEnvironment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (wayland_) {
    env = wayland_->clientEnvironment();
    // The private session has a runtime folder of its own: the display by its whole path.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"),
               QDir(wayland_->runtimeDir()).absoluteFilePath(wayland_->waylandDisplay()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Leaves the program no address for the compositor's control socket, which clientEnvironment()
    // may carry.
    env.remove(QStringLiteral("SWAYSOCK"));
  } else {
    env.insert(QStringLiteral("DISPLAY"), xvfb_->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An inherited value would name the compositor of the desktop the test was started from, not
    // this X server.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Each start has a fresh home, where GStreamer would scan every plugin again to make its
    // registry: the starts share one instead (GStreamer replaces the file whole, so starts side by
    // side may share it, and it scans again when a plugin changes).
    if (!env.contains(QStringLiteral("GST_REGISTRY")))
      env.insert(QStringLiteral("GST_REGISTRY"),
                 QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/tarvo-sandbox/gstreamer-registry.bin"));
  }
  // Set after either branch, so the options win over inherited values. The system bus is replaced
  // only when one is given.
  env.insert(QStringLiteral("TARVO_SETTINGS"), options_.settingsPath);
  if (!options_.systemBus.isEmpty())
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), options_.systemBus);
  return env;
}

// Refuses while a program still runs, but a new start after an exit is fine: it replaces process_
// and keeps the text already gathered in output_. True means that the session's launcher runs, not
// that a window is shown; waitForFirstFrame() waits for that.
bool DesktopSession::start(const QStringList& arguments) {
  if (!hasDisplay() || isRunning()) return false;
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = programEnvironment();
  // Register on the session's accessibility bus even with no screen reader running, so that a
  // test finds what to click as assistive technology does (AccessibleTree).
  env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  // The address a previous start in this home published is stale from now on.
  QFile::remove(busAddressFile());
  process_->setProcessEnvironment(env);
  // A process group of its own, so that stop() ends the bus and the keyring with the program.
  process_->setChildProcessModifier([] { ::setsid(); });
  QStringList size;
  // Qt's own option for the first window's geometry: the window opens at that size.
  if (!options_.windowSize.isEmpty())
    size << QStringLiteral("-qwindowgeometry")
         << QStringLiteral("%1x%2")
                .arg(options_.windowSize.width())
                .arg(options_.windowSize.height());
  // The session launcher takes the home and the program first; the rest is the program's own
  // command line. With a window size of 900 by 700 and the argument "--x", it ends in
  // "-qwindowgeometry 900x700 --x".
  process_->start(
      besideThisProgram(TARVO_PRIVATE_SESSION),
      QStringList{options_.home, options_.program} + options_.arguments + size + arguments);
  if (!process_->waitForStarted(5000)) return false;
  // The process number serves as the group number because of setsid() above. For process 4711 the
  // script signals "-4711", the whole group, and "--" keeps that from being read as an option.
  // Five seconds lie between the polite signal and the forced one.
  watchdog_ = std::make_unique<Watchdog>(
      QStringLiteral(
          "kill -TERM -- \"-$1\" 2>/dev/null; sleep 5; kill -KILL -- \"-$1\" 2>/dev/null"),
      QStringList{QString::number(process_->processId())});
  return true;
}

// Only `arguments` are passed on: the options' own arguments and the window size belong to the
// first start. The second launch writes straight to the test's output, not to output_.
int DesktopSession::launchAgain(const QStringList& arguments, int timeoutMs) const {
  QProcess second;
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  second.setProcessEnvironment(programEnvironment());
  // The same home gives the same runtime folder, where the running copy listens for launches.
  second.start(besideThisProgram(TARVO_PRIVATE_SESSION),
               QStringList{options_.home, options_.program} + arguments);
  if (!second.waitForStarted(5000)) return -1;
  // The running copy answers through this test's event loop only when the sandbox lives here, so
  // the loop keeps turning while the second launch runs.
  if (!waitUntil([&] { return second.state() == QProcess::NotRunning; }, timeoutMs)) {
    second.kill();
    second.waitForFinished(3000);
    return -1;
  }
  // A crash gives -1 like a time-out, so an exit code is returned only for a launch that ended by
  // itself.
  return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

// The child called setsid(), so its process number is also its group's number.
qint64 DesktopSession::processGroup() const { return isRunning() ? process_->processId() : 0; }

// A process that is still starting counts as running.
bool DesktopSession::isRunning() const {
  return process_ && process_->state() != QProcess::NotRunning;
}

bool DesktopSession::waitForExit(int timeoutMs) {
  return waitUntil([this] { return !isRunning(); }, timeoutMs);
}

// The exit status and code are read only once the process has ended; a program that returned 3
// gives "exit 3".
QString DesktopSession::state() const {
  if (!process_) return QStringLiteral("not started");
  if (isRunning()) return QStringLiteral("running");
  if (process_->exitStatus() == QProcess::CrashExit) return QStringLiteral("crashed");
  return QStringLiteral("exit %1").arg(process_->exitCode());
}

// Does nothing when the program has already ended, so it may be called twice and again from the
// destructor.
void DesktopSession::stop() {
  if (!isRunning()) return;
  // Read while the process runs: processId() is 0 afterwards, and a signal to group 0 would reach
  // this test's own process group.
  const pid_t group = pid_t(process_->processId());
  ::kill(-group, SIGTERM);
  if (!waitForExit(5000)) {
    ::kill(-group, SIGKILL);
    process_->waitForFinished(3000);
  }
  // Let go once the program has been ended, since the system may give its number to another
  // process later.
  watchdog_.reset();
  // Called for its effect: it moves what the program wrote last into output_.
  output();
}

QString DesktopSession::busAddressFile() const {
  // Where scripts/lib/private-session publishes it: $XDG_RUNTIME_DIR/session-bus.
  return QDir(options_.home).absoluteFilePath(QStringLiteral(".runtime/session-bus"));
}

// An empty file counts as not yet published. start() removes the old file, so any address found
// here comes from the current run.
QString DesktopSession::sessionBusAddress(int timeoutMs) const {
  QString address;
  waitUntil(
      [&] {
        QFile file(busAddressFile());
        if (file.open(QIODevice::ReadOnly)) address = QString::fromUtf8(file.readAll()).trimmed();
        return !address.isEmpty();
      },
      timeoutMs);
  return address;
}

// readAll() empties the process's buffer, so the pieces are added up in output_ and each call
// returns the whole text.
QString DesktopSession::output() {
  if (process_) output_ += QString::fromUtf8(process_->readAll());
  return output_;
}

// Joins the steps into one compositor request, so they run in order: "set 10 20" and "press
// button1" become "seat seat0 cursor set 10 20, seat seat0 cursor press button1". False on X.
bool DesktopSession::cursor(const QStringList& commands) const {
  QStringList seat;
  for (const QString& command : commands) seat << QStringLiteral("seat seat0 cursor ") + command;
  return wayland_ && wayland_->command(seat.join(QStringLiteral(", ")));
}

// Needs wayland_, so callers check for it first. A tool that cannot be started fails in
// waitForFinished() and gives false.
bool DesktopSession::wtype(const QStringList& arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(wayland_->clientEnvironment());
  tool.start(QStringLiteral("wtype"), arguments);
  return tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit &&
         tool.exitCode() == 0;
}

namespace {
// The shown windows of a compositor's tree (swaymsg -t get_tree), depth first.
void shownViews(const QJsonObject& node, QList<QJsonObject>& views) {
  // Only windows carry a pid in sway's tree; outputs, workspaces and containers are merely walked
  // through.
  if (node.contains(QStringLiteral("pid")) && node.value(QStringLiteral("visible")).toBool())
    views.append(node);
  // Floating windows, such as dialogs, are kept in a list apart from the tiled ones.
  for (const char* children : {"nodes", "floating_nodes"})
    for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
      shownViews(child.toObject(), views);
}
// A reply that is not valid JSON becomes an empty object and so gives no windows.
QList<QJsonObject> shownViews(const QByteArray& tree) {
  QList<QJsonObject> views;
  shownViews(QJsonDocument::fromJson(tree).object(), views);
  return views;
}
// Missing numbers count as 0, so a view without a rect gives a null rectangle.
QRect viewRect(const QJsonObject& view) {
  const QJsonObject rect = view.value(QStringLiteral("rect")).toObject();
  return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
               rect.value(QStringLiteral("width")).toInt(),
               rect.value(QStringLiteral("height")).toInt());
}
}  // namespace

// False on Wayland, which is what makes moveWindow() and resizeWindow() fail there. Otherwise the
// tool must end normally with status 0 within 15 seconds, a limit that also covers any pauses
// among its arguments.
bool DesktopSession::xdotool(const QStringList& arguments) const {
  if (!xvfb_) return false;
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_->display());
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral("xdotool"), arguments);
  return tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit &&
         tool.exitCode() == 0;
}

// On Wayland any shown window will do. On X the window's class must match the program's file name,
// and the search's exit status is the answer, as xdotool fails when it finds none.
bool DesktopSession::programWindowShown() const {
  if (wayland_) return !shownViews(wayland_->tree()).isEmpty();
  return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--class"), QFileInfo(options_.program).fileName()});
}

bool DesktopSession::waitForFirstFrame(int timeoutMs) {
  return waitUntil(
      [this] {
        if (!isRunning() || !programWindowShown()) return false;
        // The empty screen is black: anything else on it was drawn by the program.
        const QImage screen = screenshot();
        // Every fourth pixel of every fourth row is enough: on a 1280 by 800 screen that is 64,000
        // looks instead of 1,024,000. An unreadable screen has height 0, so the loop is skipped
        // and the next round tries again.
        for (int y = 0; y < screen.height(); y += 4) {
          const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
          for (int x = 0; x < screen.width(); x += 4)
            if (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x])) return true;
        }
        return false;
      },
      timeoutMs);
}

// On Wayland the request goes to every window whose title begins with `title`; on X only the first
// one found is asked. The geometry is looked up first on Wayland so that a missing window gives
// false.
bool DesktopSession::closeWindow(const QString& title) const {
  if (wayland_) {
    // The compositor's kill asks the window to close, as its close binding does.
    return !windowGeometry(title).isNull() &&
           wayland_->command(
               QStringLiteral("[title=\"^%1\"] kill").arg(QRegularExpression::escape(title)));
  }
  const auto window = windowTitled(title);
  return window && askWindowToClose(xvfb_->display(), *window);
}

namespace {
// xdotool's search for the shown windows whose title begins with `title`, then `command` on each.
QStringList onWindowsTitled(const QString& title, const QStringList& command) {
  return QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title).replace(
                                            QStringLiteral("\\ "), QStringLiteral(" "))} +
         command;
}
}  // namespace

// "%@" stands for all the windows the search found. Neither this nor resizeWindow() waits for the
// change to take effect, so windowGeometry() may still give the old place or size just afterwards.
bool DesktopSession::moveWindow(const QString& title, const QPoint& to) const {
  return xdotool(onWindowsTitled(title, {QStringLiteral("windowmove"), QStringLiteral("%@"),
                                         QString::number(to.x()), QString::number(to.y())}));
}

bool DesktopSession::resizeWindow(const QString& title, const QSize& size) const {
  return xdotool(
      onWindowsTitled(title, {QStringLiteral("windowsize"), QStringLiteral("%@"),
                              QString::number(size.width()), QString::number(size.height())}));
}

// When several titles match, the first one found is measured.
QRect DesktopSession::windowGeometry(const QString& title) const {
  if (wayland_) {
    for (const QJsonObject& view : shownViews(wayland_->tree()))
      if (view.value(QStringLiteral("name")).toString().startsWith(title)) return viewRect(view);
    return {};
  }
  const auto window = windowTitled(title);
  if (!window) return {};
  xcb_connection_t* connection = xcb_connect(xvfb_->display().toLatin1().constData(), nullptr);
  QRect geometry;
  if (!xcb_connection_has_error(connection)) {
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), nullptr);
    xcb_translate_coordinates_reply_t* at = nullptr;
    // The geometry reply places a window relative to its parent. Translating its corner (0, 0) to
    // the root gives the place on the screen: a window at (0, 0) in a frame at (100, 50) comes out
    // at (100, 50).
    if (size)
      at = xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, *window, size->root, 0, 0), nullptr);
    // A window that closed since the search gives no reply, and the rectangle stays null.
    if (size && at) geometry = QRect(at->dst_x, at->dst_y, size->width, size->height);
    free(at);
    free(size);
  }
  xcb_disconnect(connection);
  return geometry;
}

// Returns the X window number that the xcb calls need. It runs xdotool itself, not through
// xdotool(), because it needs the printed text.
std::optional<quint32> DesktopSession::windowTitled(const QString& title) const {
  if (!xvfb_) return std::nullopt;
  QProcess search;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_->display());
  search.setProcessEnvironment(env);
  search.start(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + QRegularExpression::escape(title).replace(QStringLiteral("\\ "),
                                                                             QStringLiteral(" "))});
  if (!search.waitForFinished(15000) || search.exitCode() != 0) return std::nullopt;
  bool ok = false;
  const QByteArray found = search.readAllStandardOutput();
  // xdotool prints one number a line and the first is taken: "4194311\n4194320\n" gives 4194311.
  // Empty output fails the conversion and gives no window.
  const quint32 window = QString::fromLatin1(found).section(QLatin1Char('\n'), 0, 0).toUInt(&ok);
  if (!ok) return std::nullopt;
  return window;
}

// Until something sets the focus again, the X server discards typed keys, so type() and key()
// reach no window.
bool DesktopSession::switchAway() const {
  if (!xvfb_) return false;
  xcb_connection_t* connection = xcb_connect(xvfb_->display().toLatin1().constData(), nullptr);
  if (xcb_connection_has_error(connection)) {
    // xcb_connect() returns an object even when it fails, and it has to be released all the same.
    xcb_disconnect(connection);
    return false;
  }
  // Focus on no window at all: with no window manager here there is no other window to give it to.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
  // A round trip, so that the server has moved the focus before this side goes on.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return true;
}

QImage DesktopSession::screenshot() const {
  if (wayland_) return wayland_->screenshot();
  int screenNumber = 0;
  xcb_connection_t* connection =
      xcb_connect(xvfb_->display().toLatin1().constData(), &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return {};
  }
  // The display's name may pick a screen: ":99" means screen 0, and ":99.1" one step along the
  // list.
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  const xcb_screen_t* screen = it.data;
  QImage image;
  // The mask ~0u asks for all colour planes. A missing reply, or a depth other than 24, leaves the
  // image null.
  xcb_get_image_reply_t* reply =
      xcb_get_image_reply(connection,
                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                        screen->width_in_pixels, screen->height_in_pixels, ~0u),
                          nullptr);
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;
  // Depth 24 comes as 32 bits a pixel, blue first: QImage's RGB32 on this byte order.
  if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= width * height * 4)
    image =
        QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32).copy();
  // QImage only wraps the reply's buffer, so the copy() above has to come before this.
  std::free(reply);
  xcb_disconnect(connection);
  return image;
}

// A null screenshot cannot be saved, so it gives an empty path like an unset folder.
QString DesktopSession::saveScreenshot(const QString& name) const {
  const QString folder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (folder.isEmpty()) return {};
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  return screenshot().save(path) ? path : QString();
}

// The 20 is the pause between keystrokes in milliseconds, for both tools. For wtype, "--" keeps a
// text that begins with a dash from being read as an option.
bool DesktopSession::type(const QString& text) const {
  if (wayland_)
    return wtype({QStringLiteral("-d"), QStringLiteral("20"), QStringLiteral("--"), text});
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool DesktopSession::key(const QString& chord) const {
  if (wayland_) {
    // xdotool's chord ("ctrl+shift+Tab"): the modifiers held down around the last key.
    QStringList parts = chord.split(QLatin1Char('+'));
    // "ctrl+shift+Tab" becomes "-M ctrl -M shift -k Tab -m ctrl -m shift". A single key such as
    // "Return" leaves no modifiers and sends only "-k Return". The key keeps its case, since key
    // names depend on it.
    const QString last = parts.takeLast();
    QStringList arguments;
    for (const QString& modifier : std::as_const(parts))
      arguments << QStringLiteral("-M") << modifier.toLower();
    arguments << QStringLiteral("-k") << last;
    for (const QString& modifier : std::as_const(parts))
      arguments << QStringLiteral("-m") << modifier.toLower();
    return wtype(arguments);
  }
  return xdotool({QStringLiteral("key"), chord});
}

// The whole drag is one xdotool run, so the hold, the twelve moves of 0.05 s and the last rest of
// 0.2 s must fit in the 15 seconds xdotool() allows. A hold of 650 ms is passed as "0.65".
bool DesktopSession::drag(const QPoint& from, const QPoint& to, int holdMs) const {
  if (wayland_) return false;
  QStringList steps{QStringLiteral("mousemove"),
                    QString::number(from.x()),
                    QString::number(from.y()),
                    QStringLiteral("mousedown"),
                    QStringLiteral("1"),
                    QStringLiteral("sleep"),
                    QString::number(holdMs / 1000.0, 'f', 2)};
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing makes the last step land exactly on `to`. From (100, 100) to
    // (220, 160) the first stop is (110, 105) and the twelfth (220, 160).
    const QPoint at = from + (to - from) * i / kSteps;
    steps << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
          << QStringLiteral("sleep") << QStringLiteral("0.05");
  }
  steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
        << QStringLiteral("1");
  return xdotool(steps);
}

bool DesktopSession::scroll(const QPoint& at, int notches) const {
  if (wayland_) {
    // The compositor takes buttons 4 and 5 as the wheel, one press a notch.
    QStringList steps{QStringLiteral("set %1 %2").arg(at.x()).arg(at.y())};
    // Negative notches turn the wheel up. With -2, button4 is pressed and released twice after the
    // cursor is set; with 0, only the cursor moves.
    const QString button = notches < 0 ? QStringLiteral("button4") : QStringLiteral("button5");
    for (int i = 0; i < std::abs(notches); ++i)
      steps << QStringLiteral("press ") + button << QStringLiteral("release ") + button;
    return cursor(steps);
  }
  // X11 reports the wheel as buttons 4 (up) and 5 (down), one click a notch.
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"),
                  QString::number(std::abs(notches)), QStringLiteral("--delay"),
                  QStringLiteral("60"), notches < 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

bool DesktopSession::hover(const QPoint& at) const {
  if (wayland_) return cursor({QStringLiteral("set %1 %2").arg(at.x()).arg(at.y())});
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// The pointer is moved first because the button acts wherever the cursor is. Coordinates are the
// screen's, not the window's.
bool DesktopSession::click(int x, int y) const {
  if (wayland_)
    return cursor({QStringLiteral("set %1 %2").arg(x).arg(y), QStringLiteral("press button1"),
                   QStringLiteral("release button1")});
  return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                  QStringLiteral("click"), QStringLiteral("1")});
}

// On Wayland both clicks travel in one request with no pause between them; on X, xdotool puts 40
// ms between the two.
bool DesktopSession::doubleClick(const QPoint& at) const {
  if (wayland_)
    return cursor({QStringLiteral("set %1 %2").arg(at.x()).arg(at.y()),
                   QStringLiteral("press button1"), QStringLiteral("release button1"),
                   QStringLiteral("press button1"), QStringLiteral("release button1")});
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                  QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1")});
}
