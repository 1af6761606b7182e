#include "clipboard_channel.h"
#include "common/host/host_channel.h"
#include "dock_channel.h"
#include "private_bus.h"
#include "screen_capture_channel.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

using Side = HostMessenger::Side;

// ---- "tarvo/dock" ----

TEST(DockChannel, BadgeTextFollowsTheCount) {
  struct Case {
    QVariant arguments;
    std::optional<QString> text;
  };
  // 99 is the last count shown exactly; from 100 on the text is "99+". Whole numbers may come as
  // int, qint64 or double, so 7.0 gives "7" and not "7.0". Zero, negative counts and anything that
  // is no number give no text at all.
  const Case cases[] = {
      {QVariantMap{{"count", 1}}, "1"},
      {QVariantMap{{"count", 5}}, "5"},
      {QVariantMap{{"count", 99}}, "99"},
      {QVariantMap{{"count", 100}}, "99+"},
      {QVariantMap{{"count", 150}}, "99+"},
      {QVariantMap{{"count", qint64(5000)}}, "99+"},
      {QVariantMap{{"count", 7.0}}, "7"},
      {QVariantMap{{"count", 0}}, std::nullopt},
      {QVariantMap{{"count", -3}}, std::nullopt},
      {QVariantMap{{"count", "12"}}, std::nullopt},  // a text is no number
      {QVariantMap{}, std::nullopt},
      {QVariant(12), std::nullopt},  // arguments that are no map
      {QVariant(), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dockBadgeText(c.arguments), c.text) << c.arguments.toString().toStdString();
}

// Receives the launcher-entry signal on the private bus.
class LauncherListener : public QObject {
  Q_OBJECT
public:
  QList<std::pair<QString, QVariantMap>> updates;
public slots:
  // The name and parameter types must match the SLOT text used in connect(), which is checked only
  // at run time. The signal's dictionary arrives as a QVariantMap.
  void update(const QString& uri, const QVariantMap& properties) {
    updates.append({uri, properties});
  }
};

TEST(DockChannel, SetBadgeSendsTheLauncherEntrySignalAndAnswersAtOnce) {
  PrivateBus bus;
  ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
  // Two connections to the same daemon, so the signal really crosses the bus as it would on its
  // way to a launcher.
  QDBusConnection sender = bus.connect("dock-sender");
  QDBusConnection receiver = bus.connect("dock-receiver");
  LauncherListener listener;
  // The empty service and path accept the signal from any sender and any object; only the
  // interface and the name must match.
  ASSERT_TRUE(receiver.connect("", "", "com.canonical.Unity.LauncherEntry", "Update", &listener,
                               SLOT(update(QString, QVariantMap))));
  HostMessenger messenger;
  DockTile tile;
  tile.setBus([sender] { return sender; });
  registerDockChannel(messenger, tile);

  struct Case {
    QVariant count;
    qint64 shown;
    bool visible;
    QString label;
  };
  // The signal carries the real number and the label the shortened one: 150 is sent as 150 but
  // reads "99+". A count of -3 is sent as 0 and not visible.
  const Case cases[] = {
      {5, 5, true, "5"}, {0, 0, false, ""}, {-3, 0, false, ""}, {150, 150, true, "99+"}};
  for (const Case& c : cases) {
    // Each call must bring exactly one more signal, also when it hides the badge; otherwise the
    // launcher would keep the old number.
    const int before = listener.updates.size();
    auto reply = runTask(
        messenger.call(Side::Host, "tarvo/dock", "setBadge", QVariantMap{{"count", c.count}}));
    EXPECT_TRUE(reply.isValue());
    EXPECT_FALSE(reply.value.isValid()) << "setBadge answers an absent value";
    ASSERT_TRUE(waitUntil([&] { return listener.updates.size() == before + 1; }, 3000))
        << c.count.toInt();
    const auto& [uri, properties] = listener.updates.last();
    EXPECT_EQ(uri, "application://tarvo.desktop");
    EXPECT_EQ(properties.value("count").toLongLong(), c.shown) << c.count.toInt();
    EXPECT_EQ(properties.value("count-visible").toBool(), c.visible) << c.count.toInt();
    EXPECT_EQ(tile.badgeLabel(), c.label);
  }
}

TEST(DockChannel, OtherMethodsAreNotImplementedAndBadArgumentsClearTheBadge) {
  HostMessenger messenger;
  DockTile tile;
  tile.setBus([] { return QDBusConnection(QString()); });  // no bus at all: still answers
  registerDockChannel(messenger, tile);
  // Sets a badge first, so that the empty label below shows it was cleared and not merely never
  // set.
  runTask(messenger.call(Side::Host, "tarvo/dock", "setBadge", QVariantMap{{"count", 3}}));
  EXPECT_EQ(tile.badgeLabel(), "3");
  for (const QVariant& bad :
       {QVariant("x"), QVariant(QVariantMap{{"count", "3"}}), QVariant(QVariantList{3})}) {
    auto reply = runTask(messenger.call(Side::Host, "tarvo/dock", "setBadge", bad));
    EXPECT_TRUE(reply.isValue());
    EXPECT_EQ(tile.badgeLabel(), "");
  }
  EXPECT_EQ(runTask(messenger.call(Side::Host, "tarvo/dock", "clearBadge")).kind,
            HostReply::Kind::NotImplemented);
}

// ---- "tarvo/screen_capture" ----

// Stands in for the desktop portal: its ScreenCast interface with a version property.
class PortalScreenCast : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
  Q_PROPERTY(uint version READ version)
public:
  // Reached over the bus as a property of the interface named above; the object is registered with
  // its properties exported for this.
  uint version() const { return 4; }
};

TEST(ScreenCaptureChannel, X11IsGrantedAndWaylandAsksThePortal) {
  PrivateBus bus;
  ASSERT_TRUE(bus.isRunning());
  QDBusConnection client = bus.connect("capture-client");
  HostMessenger messenger;
  // Registers the channel again on the same messenger for each platform name, and the latest
  // registration is the one that answers.
  auto request = [&](const QString& platform) {
    registerScreenCaptureChannel(messenger,
                                 {.platformName = platform, .bus = [client] { return client; }});
    return runTask(messenger.call(Side::Host, "tarvo/screen_capture", "requestAccess"));
  };
  EXPECT_EQ(request("xcb").value.toString(), "granted");
  EXPECT_EQ(request("wayland").value.toString(), "denied") << "no portal on the bus";

  QDBusConnection portal = bus.connect("portal");
  PortalScreenCast screenCast;
  // The object is in place before the service name is taken, so whoever sees the name also finds
  // the interface.
  ASSERT_TRUE(portal.registerObject("/org/freedesktop/portal/desktop", &screenCast,
                                    QDBusConnection::ExportAllProperties));
  ASSERT_TRUE(portal.registerService("org.freedesktop.portal.Desktop"));
  EXPECT_EQ(request("wayland").value.toString(), "granted");
  // Platform names that only begin with "wayland" are treated like it.
  EXPECT_EQ(request("wayland-egl").value.toString(), "granted");

  portal.unregisterService("org.freedesktop.portal.Desktop");
  // The earlier "granted" is not remembered: once the portal is gone from the bus, the answer
  // changes back.
  EXPECT_EQ(request("wayland").value.toString(), "denied");
}

TEST(ScreenCaptureChannel, SettingsAnswerAbsentAndOtherMethodsAreNotImplemented) {
  HostMessenger messenger;
  // Only the platform is set; on X11 the answer needs no bus.
  registerScreenCaptureChannel(messenger, {.platformName = "xcb"});
  auto settings = runTask(messenger.call(Side::Host, "tarvo/screen_capture", "openSettings"));
  EXPECT_TRUE(settings.isValue());
  EXPECT_FALSE(settings.value.isValid());
  EXPECT_EQ(runTask(messenger.call(Side::Host, "tarvo/screen_capture", "shareScreen")).kind,
            HostReply::Kind::NotImplemented);
  // Arguments nobody asked for change nothing.
  EXPECT_EQ(runTask(messenger.call(Side::Host, "tarvo/screen_capture", "requestAccess", "junk"))
                .value.toString(),
            "granted");
}

TEST(ScreenCaptureChannel, RelaunchAnswersFirstThenEndsAndStartsAgainOnlyAfterTheProcessEnded) {
  QTemporaryDir dir;
  // The "running program": a process that ends on its own a moment later.
  QProcess running;
  // Long enough to be still running when the relaunch is answered, short enough to end within the
  // waits below.
  running.start("sleep", {"0.6"});
  // Must come before processId() is read: it is 0 until the process has started, and a waitForPid
  // of 0 would mean the test's own process.
  ASSERT_TRUE(running.waitForStarted());
  // The program started again writes a mark; a path with a space and quotes shows it is passed, not
  // spliced into the script.
  const QString mark = dir.filePath("it's \"started\"");
  const QString program = dir.filePath("re launch.sh");
  {
    // The inner block closes the file before it is run; Linux refuses to execute a file that is
    // still open for writing.
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes its first argument into the file named by its second, so the mark shows both that the
    // program ran and what it was given.
    script.write("#!/bin/sh\necho \"$1\" > \"$2\"\n");
  }
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  HostMessenger messenger;
  bool terminated = false;
  registerScreenCaptureChannel(messenger, {.program = program,
                                           .programArguments = {"again", mark},
                                           .waitForPid = running.processId(),
                                           .terminate = [&] { terminated = true; }});
  std::optional<HostReply> reply;
  bool terminatedBeforeReply = false;
  // The callback notes whether terminate had already run when the reply came. Ending first could
  // lose the answer.
  messenger.send(Side::Host, "tarvo/screen_capture", "relaunch", {}, [&](const HostReply& r) {
    terminatedBeforeReply = terminated;
    reply = r;
  });
  ASSERT_TRUE(waitUntil([&] { return reply.has_value() && terminated; }, 3000));
  EXPECT_TRUE(reply->isValue());
  EXPECT_FALSE(terminatedBeforeReply) << "the library gets its answer before the program ends";
  // The reply comes well within the 0.6 s of the sleep, so the waiting script must not have
  // started the program yet.
  EXPECT_FALSE(QFile::exists(mark)) << "started again while the old process still runs";
  // It may have ended, and been reaped, while the test waited above.
  ASSERT_TRUE(running.state() == QProcess::NotRunning || running.waitForFinished(3000));
  // The new process creates the mark and then writes it: wait for the text, not just the file.
  ASSERT_TRUE(waitUntil([&] { return QFileInfo(mark).size() > 0; }, 3000));
  QFile written(mark);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The text is the first argument, and it sits in a file whose name has a space and both kinds of
  // quotes: both arguments came through unchanged. trimmed() drops the line end that echo adds.
  EXPECT_EQ(written.readAll().trimmed(), "again");
}

TEST(ScreenCaptureChannel, RelaunchScriptNamesOnlyTheProcess) {
  // kill -0 sends no signal and only tells whether the process exists. The loop ends when it
  // fails, and exec then replaces the shell with the program in $0, passing each remaining
  // argument on whole.
  EXPECT_EQ(relaunchScript(4242),
            "while kill -0 4242 2>/dev/null; do sleep 0.2; done; exec \"$0\" \"$@\"");
}

// ---- "tarvo/clipboard" ----

TEST(ClipboardChannel, LinkReadsHtmlUrlAndTitle) {
  struct Case {
    const char* name;
    std::function<void(QMimeData&)> fill;
    QVariant html, url, title;
  };
  // This format holds UTF-16 text: the address, a line break, then the title. utf16() counts in
  // units of two bytes, hence size() * 2; the QByteArray copies them, so it does not depend on the
  // text afterwards.
  auto mozUrl = [](const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
  };
  // An empty {} is an invalid QVariant, meaning the value must be absent and not an empty text.
  const Case cases[] = {
      {"plain text only", [](QMimeData& d) { d.setText("hello"); }, {}, {}, {}},
      {"html only", [](QMimeData& d) { d.setHtml("<b>x</b>"); }, "<b>x</b>", {}, {}},
      {"a link",
       [](QMimeData& d) { d.setUrls({QUrl("https://example.org/a")}); },
       {},
       "https://example.org/a",
       {}},
      {"a link with its title (x-moz-url)",
       [&](QMimeData& d) {
         d.setData("text/x-moz-url", mozUrl("https://example.org/b\nThe page"));
       },
       {},
       "https://example.org/b",
       "The page"},
      {"a link, its name and html",
       [](QMimeData& d) {
         d.setUrls({QUrl("https://example.org/c")});
         d.setData("public.url-name", "Named");
         d.setHtml("<a href=\"https://example.org/c\">Named</a>");
       },
       "<a href=\"https://example.org/c\">Named</a>", "https://example.org/c", "Named"},
  };
  for (const Case& c : cases) {
    QMimeData data;
    c.fill(data);
    const QVariantMap link = clipboardLink(&data);
    // All three keys are there even when their values are absent; a QVariantMap lists them in
    // sorted order.
    EXPECT_EQ(link.keys(), (QStringList{"html", "title", "url"})) << c.name;
    EXPECT_EQ(link.value("html"), c.html) << c.name;
    EXPECT_EQ(link.value("url"), c.url) << c.name;
    EXPECT_EQ(link.value("title"), c.title) << c.name;
  }
  // A null pointer is accepted and gives the same three keys, each with an absent value.
  const QVariantMap none = clipboardLink(nullptr);
  EXPECT_EQ(none.size(), 3);
  for (const QVariant& v : none) EXPECT_FALSE(v.isValid());
}

TEST(ClipboardChannel, TheChannelAnswersFromTheClipboard) {
  HostMessenger messenger;
  registerClipboardChannel(messenger);
  // Not deleted here: the clipboard takes ownership in setMimeData().
  auto* data = new QMimeData;
  data->setUrls({QUrl("https://example.org/x")});
  data->setHtml("<i>x</i>");
  QGuiApplication::clipboard()->setMimeData(data);
  auto reply = runTask(messenger.call(Side::Host, "tarvo/clipboard", "link"));
  ASSERT_TRUE(reply.isValue());
  const QVariantMap link = reply.value.toMap();
  EXPECT_EQ(link.value("url").toString(), "https://example.org/x");
  EXPECT_EQ(link.value("html").toString(), "<i>x</i>");
  // The data names no title, so the reply leaves it absent and does not make one up from the
  // address or the HTML.
  EXPECT_FALSE(link.value("title").isValid());
  EXPECT_EQ(runTask(messenger.call(Side::Host, "tarvo/clipboard", "paste")).kind,
            HostReply::Kind::NotImplemented);
}

}  // namespace

#include "channels_test.moc"
