/*
 * Launches the program on a private X server and judges it from outside: by its standard output,
 * its exit status and what xwininfo and xprop report about its windows. The fixture gives every
 * test new directories, a settings file and an environment; a test then starts the program, waits
 * for a known line of output and looks its window up. The window id found that way feeds the later
 * polls and close requests. No event loop runs in these tests, so output and process state are
 * picked up inside the blocking QProcess wait calls.
 */
#include "support/build_paths.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

// The helpers and the fixture use this pointer directly, so it has to point at a running server
// before the first test starts.
extern XvfbServer* g_xvfb;

namespace {

// Runs an X tool against the test's display and gives its output.
QString xtool(const QString& program, const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Replaces any DISPLAY inherited from the developer's session, which would send the tool to the
  // wrong server.
  env.insert("DISPLAY", g_xvfb->display());
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  // A tool that is not installed, fails or takes longer than 5 seconds gives empty or partial
  // text; callers then find no match instead of getting an error.
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The defaults mean "not found": no X window has id 0, so callers test the id before trusting the
// rest.
struct WindowState {
  quint32 id = 0;
  int width = 0, height = 0;
  QString mapState;
};

// The window by its id, or the first one named "Tarvo" (the main window, when it is the only one
// with that name and a size).
WindowState mainWindowState(quint32 id = 0) {
  WindowState state;
  if (id == 0) {
    const QString tree = xtool("xwininfo", {"-root", "-tree"});
    // Matches a tree line such as 0x1e00007 "Tarvo": ("Tarvo" ...): title and window class must
    // both fit, so a window with the title alone is passed over.
    const auto match = QRegularExpression(R"((0x[0-9a-f]+) "Tarvo": \("Tarvo")").match(tree);
    if (!match.hasMatch()) return state;
    id = match.captured(1).toUInt(nullptr, 16);
  }
  const QString info = xtool("xwininfo", {"-id", QString::number(id)});
  const auto grab = [&](const char* pattern) {
    // Without a match captured(1) is a null string, which toUInt and toInt turn into 0. A window
    // that is gone therefore comes back as id 0 with an empty map state.
    return QRegularExpression(pattern).match(info).captured(1);
  };
  state.id = grab(R"(Window id: (0x[0-9a-f]+))").toUInt(nullptr, 16);
  state.width = grab(R"(Width: (\d+))").toInt();
  state.height = grab(R"(Height: (\d+))").toInt();
  state.mapState = grab(R"(Map State: (\w+))");
  return state;
}

// What a window manager sends when the member clicks the close button: WM_DELETE_WINDOW.
void sendDeleteWindow(quint32 window) { ASSERT_TRUE(askWindowToClose(g_xvfb->display(), window)); }

class Program : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid() && runtime_.isValid());
    // Access for the owner alone (0700) is what the XDG rules ask of a runtime directory.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Every service address points at a closed local port: the program never reaches off the
    // machine.
    const QString settings = home_.filePath("settings.json");
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray hosts;
    for (const char* key : {"relationshipApi", "coreApi", "squadApi", "crmApi", "hrmApi", "tmsApi",
                            "notificationApi", "chatApi", "realtimeWebsocket", "deepLinkHost",
                            "emailOtpLinkPage", "resetPasswordConfirmPage", "releaseFeedHost"})
      hosts += QByteArray(hosts.isEmpty() ? "" : ",") + "\"" + key + "\":\"127.0.0.1:9\"";
    f.write("{\"hosts\":{" + hosts + "}}");
    // Closing flushes the buffered text, so the program finds the whole file when it starts.
    f.close();
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", g_xvfb->display());
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.insert("HOME", home_.path());
    env_.insert("XDG_RUNTIME_DIR", runtime_.path());
    // The XDG variables are set as well as HOME, because values inherited from the session would
    // take precedence over the defaults under HOME.
    env_.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    env_.insert("XDG_DATA_HOME", home_.filePath("data"));
    env_.insert("XDG_CACHE_HOME", home_.filePath("cache"));
    env_.insert("TMPDIR", home_.path());
    env_.insert("TARVO_SETTINGS", settings);
    // Nothing listens at this path, so a connection to the session bus fails instead of reaching
    // the developer's own desktop services.
    env_.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home_.filePath("no-bus"));
  }
  void TearDown() override {
    // An ASSERT that fails leaves a test early with its program still running. It is ended here,
    // before the temporary directories it writes to are removed.
    for (QProcess* p : {&first_, &second_}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
  }
  // Collects output in the caller's buffer, which may already hold text from earlier calls: a
  // match there succeeds at once, and text split over two reads is still found. Standard error
  // stays on its own channel and is not searched. Gives up after about ms milliseconds or when the
  // process ends; the last read picks up what was written just before that.
  bool waitForOutput(QProcess& p, QByteArray& out, const QByteArray& text, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(text) && clock.elapsed() < ms && p.state() == QProcess::Running) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput();
    }
    out += p.readAllStandardOutput();
    return out.contains(text);
  }
  // Give it a real id: 0 would make mainWindowState search by name. Each poll runs xwininfo, so
  // the wait can last somewhat longer than ms.
  bool waitForMapState(quint32 id, const QString& state, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (mainWindowState(id).mapState == state) return true;
      QThread::msleep(50);
    }
    return false;
  }

  // Members are destroyed in reverse order, so both processes go before the directories they use.
  QTemporaryDir home_;
  QTemporaryDir runtime_;
  QProcessEnvironment env_;
  QProcess first_;
  QProcess second_;
};

TEST_F(Program, MainWindowSizeCloseHidesAndASecondLaunchShowsItAgainWithItsLink) {
  first_.setProcessEnvironment(env_);
  first_.start(besideThisProgram(TARVO_PROGRAM), {});
  ASSERT_TRUE(first_.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(waitForOutput(first_, out, "first frame after", 30000)) << out.toStdString();

  const WindowState shown = mainWindowState();
  ASSERT_NE(shown.id, 0u) << "no window named Tarvo";
  EXPECT_EQ(shown.width, 1280);
  EXPECT_EQ(shown.height, 820);
  EXPECT_EQ(shown.mapState, "IsViewable");
  const QString hints = xtool("xprop", {"-id", QString::number(shown.id), "WM_NORMAL_HINTS"});
  EXPECT_TRUE(hints.contains("program specified minimum size: 400 by 600")) << hints.toStdString();

  // The member closes it: hidden, and the program still runs.
  // (The close message now and then goes missing on a bare X server: sent again, as a member
  // would.)
  bool hidden = false;
  // Up to 20 requests with 800 ms of polling after each, about 16 seconds in all. IsUnMapped can
  // be reported only for a window that still exists, so a destroyed window does not pass as a
  // hidden one.
  for (int attempt = 0; attempt < 20 && !hidden; ++attempt) {
    sendDeleteWindow(shown.id);
    hidden = waitForMapState(shown.id, "IsUnMapped", 800);
  }
  ASSERT_TRUE(hidden) << xtool("xwininfo", {"-root", "-tree"}).toStdString()
                      << (out + first_.readAllStandardOutput()).toStdString();
  QThread::msleep(200);
  EXPECT_EQ(first_.state(), QProcess::Running);

  // A second launch with a link hands it over, shows the window again and ends with 0.
  second_.setProcessEnvironment(env_);
  second_.start(besideThisProgram(TARVO_PROGRAM), {"tarvo://meet/abc-defg-hij"});
  ASSERT_TRUE(second_.waitForFinished(15000));
  EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second_.exitCode(), 0);
  EXPECT_TRUE(second_.readAllStandardOutput().contains("already running"));
  EXPECT_TRUE(waitForOutput(first_, out, "link received: tarvo://meet", 5000)) << out.toStdString();
  // out has gathered the first program's output since its start, so this covers more than the line
  // about the link.
  EXPECT_FALSE(out.contains("abc-defg-hij")) << "the link's code stays out of the log";
  // Polls the id from before the close: the same window has to come back, a new one would not do.
  EXPECT_TRUE(waitForMapState(shown.id, "IsViewable", 5000))
      << xtool("xwininfo", {"-root", "-tree"}).toStdString() << out.toStdString();
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(Program, ASettingThatCanNeverWorkStopsStartUpWithAMessageAndAFailureStatus) {
  // Overwrites the file that SetUp wrote; TARVO_SETTINGS in env_ still names it.
  QFile f(env_.value("TARVO_SETTINGS"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(R"({"applicationGroup": "group.app.tarvo.far-too-long", "hosts": {}})");
  f.close();
  first_.setProcessEnvironment(env_);
  first_.start(besideThisProgram(TARVO_PROGRAM), {});
  ASSERT_TRUE(first_.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(waitForOutput(first_, out, "Tarvo cannot start: The deployment settings name", 30000))
      << out.toStdString();

  // The message is on screen until the member closes it; then the program ends with status 1.
  quint32 box = 0;
  for (int attempt = 0; attempt < 50 && box == 0; ++attempt) {
    const auto match = QRegularExpression(R"((0x[0-9a-f]+) "Tarvo cannot start")")
                           .match(xtool("xwininfo", {"-root", "-tree"}));
    if (match.hasMatch())
      box = match.captured(1).toUInt(nullptr, 16);
    else
      QThread::msleep(100);
  }
  ASSERT_NE(box, 0u) << xtool("xwininfo", {"-root", "-tree"}).toStdString();
  EXPECT_EQ(first_.state(), QProcess::Running);
  // Waits before it asks: each round gives the program 400 ms to end and sends a close request
  // only if it has not. The loop stops as soon as the wait sees the exit.
  for (int attempt = 0; attempt < 10 && !first_.waitForFinished(400); ++attempt)
    sendDeleteWindow(box);
  ASSERT_EQ(first_.state(), QProcess::NotRunning) << out.toStdString();
  EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first_.exitCode(), 1);
  // Adds what was written after the awaited message, so the next check also covers the time until
  // the exit.
  out += first_.readAllStandardOutput();
  EXPECT_FALSE(out.contains("main window open")) << out.toStdString();
}

TEST_F(Program, TheFirstLaunchsOwnLinkIsDeliveredOnceItIsUp) {
  first_.setProcessEnvironment(env_);
  first_.start(besideThisProgram(TARVO_PROGRAM), {"tarvo://qr-login?sid=s1&n=n1"});
  ASSERT_TRUE(first_.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(waitForOutput(first_, out, "get initial deeplink NotificationType.qrLogin", 30000))
      << out.toStdString();
  // The link was a command line argument, so these checks also fail if the program prints its
  // arguments at start-up.
  EXPECT_FALSE(out.contains("sid=s1"));
  EXPECT_FALSE(out.contains("n=n1"));
}

// Without a graphics device the program draws with Qt Quick's software renderer and never loads
// the CPU emulation of OpenGL (Mesa's LLVM), which alone costs tens of megabytes; asked for OpenGL,
// it does load it. Either way the window is drawn: the red "no keyring" bar shows at its bottom.
TEST_F(Program, WithoutAGraphicsDeviceItDrawsInSoftwareAndLoadsNoGlEmulation) {
  // software is the expected result: true wants the renderer's line in the output and no libLLVM
  // in memory, false wants the reverse.
  struct Case {
    const char* name;
    const char* key;
    const char* value;
    bool software;
  };
  for (const Case& c : {Case{"software forced", "LIBGL_ALWAYS_SOFTWARE", "1", true},
                        Case{"OpenGL asked for", "QSG_RHI_BACKEND", "opengl", false}}) {
    SCOPED_TRACE(c.name);
    // A copy for each case, so that the variable of the first does not carry over into the second.
    QProcessEnvironment env = env_;
    env.insert(c.key, c.value);
    // Local to the loop: if an ASSERT leaves the test early, the QProcess destructor kills the
    // program.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(besideThisProgram(TARVO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    QByteArray out;
    ASSERT_TRUE(waitForOutput(program, out, "first frame after", 30000)) << out.toStdString();
    EXPECT_EQ(out.contains("drawing with the software renderer"), c.software);
    // Lists the files mapped into the running process, shared libraries among them. Read after the
    // first frame, when the renderer has been chosen and loaded.
    QFile maps(QString("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_EQ(maps.readAll().contains("libLLVM"), !c.software);

    const WindowState shown = mainWindowState();
    ASSERT_NE(shown.id, 0u);
    bool barShown = false;
    QElapsedTimer clock;
    clock.start();
    // The bar may appear later than the first frame, so the window is grabbed again until it shows
    // or 5 seconds are over.
    while (!barShown && clock.elapsed() < 5000) {
      const QImage window = QGuiApplication::primaryScreen()->grabWindow(shown.id).toImage();
      // Samples every fourth pixel of the right half, 30 pixels above the bottom: at 1280 by 820
      // that is x = 640, 644 ... 1276 at y = 790. One red pixel is enough, so text on the bar does
      // no harm. An empty grab has width 0, skips the loop and is tried again.
      for (int x = window.width() / 2; x < window.width() && !barShown; x += 4) {
        const QColor pixel = window.pixelColor(x, window.height() - 30);
        // Clearly red: (220, 40, 40) passes, while white (255, 255, 255) fails on green and blue.
        barShown = pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80;
      }
      if (!barShown) QThread::msleep(100);
    }
    EXPECT_TRUE(barShown);
    // Both cases share the fixture's directories, and a launch beside a running program hands over
    // and ends, so this one has to be gone before the next starts.
    program.kill();
    program.waitForFinished(3000);
  }
}

}  // namespace
