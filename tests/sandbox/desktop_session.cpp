#include "sandbox/desktop_session.h"

#include <unistd.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <csignal>
#include <cstdlib>

#include "support/async.h"
#include "support/build_paths.h"

DesktopSession::DesktopSession(Options options)
    : options_(std::move(options)), xvfb_(options_.screen) {}

DesktopSession::~DesktopSession() { stop(); }

bool DesktopSession::start(const QStringList& arguments) {
  if (!xvfb_.isRunning() || isRunning()) return false;
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_.display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("TARVO_SETTINGS"), options_.settingsPath);
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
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
  process_->start(
      besideThisProgram(TARVO_PRIVATE_SESSION),
      QStringList{options_.home, options_.program} + options_.arguments + size + arguments);
  if (!process_->waitForStarted(5000)) return false;
  watchdog_ = std::make_unique<Watchdog>(
      QStringLiteral(
          "kill -TERM -- \"-$1\" 2>/dev/null; sleep 5; kill -KILL -- \"-$1\" 2>/dev/null"),
      QStringList{QString::number(process_->processId())});
  return true;
}

int DesktopSession::launchAgain(const QStringList& arguments, int timeoutMs) const {
  QProcess second;
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_.display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("TARVO_SETTINGS"), options_.settingsPath);
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  second.setProcessEnvironment(env);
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
  return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

qint64 DesktopSession::processGroup() const { return isRunning() ? process_->processId() : 0; }

bool DesktopSession::isRunning() const {
  return process_ && process_->state() != QProcess::NotRunning;
}

bool DesktopSession::waitForExit(int timeoutMs) {
  return waitUntil([this] { return !isRunning(); }, timeoutMs);
}

QString DesktopSession::state() const {
  if (!process_) return QStringLiteral("not started");
  if (isRunning()) return QStringLiteral("running");
  if (process_->exitStatus() == QProcess::CrashExit) return QStringLiteral("crashed");
  return QStringLiteral("exit %1").arg(process_->exitCode());
}

void DesktopSession::stop() {
  if (!isRunning()) return;
  const pid_t group = pid_t(process_->processId());
  ::kill(-group, SIGTERM);
  if (!waitForExit(5000)) {
    ::kill(-group, SIGKILL);
    process_->waitForFinished(3000);
  }
  watchdog_.reset();
  output();
}

QString DesktopSession::busAddressFile() const {
  // Where scripts/lib/private-session publishes it: $XDG_RUNTIME_DIR/session-bus.
  return QDir(options_.home).absoluteFilePath(QStringLiteral(".runtime/session-bus"));
}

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

QString DesktopSession::output() {
  if (process_) output_ += QString::fromUtf8(process_->readAll());
  return output_;
}

bool DesktopSession::xdotool(const QStringList& arguments) const {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_.display());
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral("xdotool"), arguments);
  return tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit &&
         tool.exitCode() == 0;
}

bool DesktopSession::programWindowShown() const {
  return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--class"), QFileInfo(options_.program).fileName()});
}

bool DesktopSession::waitForFirstFrame(int timeoutMs) {
  return waitUntil(
      [this] {
        if (!isRunning() || !programWindowShown()) return false;
        // Xvfb's root is black: anything else on the screen was drawn by the program.
        const QImage screen = screenshot();
        for (int y = 0; y < screen.height(); y += 4) {
          const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
          for (int x = 0; x < screen.width(); x += 4)
            if (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x])) return true;
        }
        return false;
      },
      timeoutMs);
}

bool DesktopSession::closeWindow(const QString& title) const {
  const auto window = windowTitled(title);
  return window && askWindowToClose(xvfb_.display(), *window);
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

bool DesktopSession::moveWindow(const QString& title, const QPoint& to) const {
  return xdotool(onWindowsTitled(title, {QStringLiteral("windowmove"), QStringLiteral("%@"),
                                         QString::number(to.x()), QString::number(to.y())}));
}

bool DesktopSession::resizeWindow(const QString& title, const QSize& size) const {
  return xdotool(
      onWindowsTitled(title, {QStringLiteral("windowsize"), QStringLiteral("%@"),
                              QString::number(size.width()), QString::number(size.height())}));
}

QRect DesktopSession::windowGeometry(const QString& title) const {
  const auto window = windowTitled(title);
  if (!window) return {};
  xcb_connection_t* connection = xcb_connect(xvfb_.display().toLatin1().constData(), nullptr);
  QRect geometry;
  if (!xcb_connection_has_error(connection)) {
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), nullptr);
    xcb_translate_coordinates_reply_t* at = nullptr;
    if (size)
      at = xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, *window, size->root, 0, 0), nullptr);
    if (size && at) geometry = QRect(at->dst_x, at->dst_y, size->width, size->height);
    free(at);
    free(size);
  }
  xcb_disconnect(connection);
  return geometry;
}

std::optional<quint32> DesktopSession::windowTitled(const QString& title) const {
  QProcess search;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), xvfb_.display());
  search.setProcessEnvironment(env);
  search.start(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + QRegularExpression::escape(title).replace(QStringLiteral("\\ "),
                                                                             QStringLiteral(" "))});
  if (!search.waitForFinished(15000) || search.exitCode() != 0) return std::nullopt;
  bool ok = false;
  const QByteArray found = search.readAllStandardOutput();
  const quint32 window = QString::fromLatin1(found).section(QLatin1Char('\n'), 0, 0).toUInt(&ok);
  if (!ok) return std::nullopt;
  return window;
}

bool DesktopSession::switchAway() const {
  xcb_connection_t* connection = xcb_connect(xvfb_.display().toLatin1().constData(), nullptr);
  if (xcb_connection_has_error(connection)) {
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
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(xvfb_.display().toLatin1().constData(), &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return {};
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  const xcb_screen_t* screen = it.data;
  QImage image;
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
  std::free(reply);
  xcb_disconnect(connection);
  return image;
}

QString DesktopSession::saveScreenshot(const QString& name) const {
  const QString folder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (folder.isEmpty()) return {};
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  return screenshot().save(path) ? path : QString();
}

bool DesktopSession::type(const QString& text) const {
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool DesktopSession::key(const QString& chord) const {
  return xdotool({QStringLiteral("key"), chord});
}

bool DesktopSession::drag(const QPoint& from, const QPoint& to, int holdMs) const {
  QStringList steps{QStringLiteral("mousemove"),
                    QString::number(from.x()),
                    QString::number(from.y()),
                    QStringLiteral("mousedown"),
                    QStringLiteral("1"),
                    QStringLiteral("sleep"),
                    QString::number(holdMs / 1000.0, 'f', 2)};
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    const QPoint at = from + (to - from) * i / kSteps;
    steps << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
          << QStringLiteral("sleep") << QStringLiteral("0.05");
  }
  steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
        << QStringLiteral("1");
  return xdotool(steps);
}

bool DesktopSession::scroll(const QPoint& at, int notches) const {
  // X11 reports the wheel as buttons 4 (up) and 5 (down), one click a notch.
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"),
                  QString::number(std::abs(notches)), QStringLiteral("--delay"),
                  QStringLiteral("60"), notches < 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

bool DesktopSession::hover(const QPoint& at) const {
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool DesktopSession::click(int x, int y) const {
  return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                  QStringLiteral("click"), QStringLiteral("1")});
}

bool DesktopSession::doubleClick(const QPoint& at) const {
  return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                  QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1")});
}
