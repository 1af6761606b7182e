// Desktop notifications against a stub notification service on a private D-Bus session bus, and
// against a real one (dunst) on its own bus and X display.
#include "desktop/desktop_notifications.h"

#include "desktop/desktop_permissions.h"
#include "support/async.h"
#include "support/stub_notification_server.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

namespace {

using Posted = PostedNotification;

// Gives each test its own session bus with no notification service on it. A test that wants one
// calls startServer, so the case of a missing service can be tested with the same fixture.
class DesktopNotificationsTest : public ::testing::Test {
protected:
  // The bus has to run before a client connection can be taken from it. The static state of
  // DesktopNotifications is shared between tests, so it is reset before the new connection is
  // handed over.
  void SetUp() override {
    QString why;
    ASSERT_TRUE(bus_.start(&why)) << why.toStdString();
    client_ = bus_.client();
    ASSERT_TRUE(client_.isConnected());
    DesktopNotifications::resetForTesting();
    DesktopNotifications::useConnection(client_);
  }

  // An ASSERT inside a helper leaves only the helper; the test that called it goes on with the
  // failure recorded.
  void startServer() { ASSERT_TRUE(bus_.serveNotifications(stub_)); }

  // Takes the id the server gave the notification, not the one from idFor. The stub hands out 100
  // first, then 101. The action "default" stands for a click on the notification itself.
  void click(uint serverId, const QString& action = QStringLiteral("default")) {
    bus_.click(serverId, action);
  }

  // Runs while the bus and the connection still exist, as the members are destroyed only after
  // TearDown.
  void TearDown() override { DesktopNotifications::resetForTesting(); }

  PrivateSessionBus bus_;
  // QDBusConnection has no default constructor, so the member starts as a placeholder that SetUp
  // overwrites.
  QDBusConnection client_{QString()};
  StubNotificationServer stub_;
};

TEST_F(DesktopNotificationsTest, PostsTheFieldsAndGivesTheClickedPayloadBack) {
  startServer();
  QStringList clicks;
  Subscription sub = DesktopNotifications::clicks().listen([&](const QString& p) { clicks << p; });

  // This id is the application's own handle for the conversation; the server's id for the same
  // notification is a different number, 100 below.
  const int id = DesktopNotifications::idFor(QStringLiteral("c-42"));
  ASSERT_TRUE(runTask(DesktopNotifications::show(id, QStringLiteral("Ana"), QStringLiteral("Hello"),
                                                 QStringLiteral("chat:c-42"))));
  ASSERT_EQ(stub_.posted.size(), 1);
  const Posted& p = stub_.posted.first();
  EXPECT_EQ(p.appName, QStringLiteral("Tarvo"));
  // In the freedesktop protocol a replaced id of 0 asks for a new notification.
  EXPECT_EQ(p.replacesId, 0u);
  EXPECT_EQ(p.summary, QStringLiteral("Ana"));
  EXPECT_EQ(p.body, QStringLiteral("Hello"));
  // The protocol sends actions as one flat list of key and label pairs, so these two strings are a
  // single action: key "default", labelled with the title.
  EXPECT_EQ(p.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Ana")}));
  EXPECT_EQ(p.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("tarvo"));
  // Presented with a sound, the freedesktop one of a new instant message.
  EXPECT_EQ(p.hints.value(QStringLiteral("sound-name")).toString(),
            QStringLiteral("message-new-instant"));
  EXPECT_FALSE(p.hints.contains(QStringLiteral("suppress-sound")));
  // In the protocol -1 leaves the time on screen to the server.
  EXPECT_EQ(p.timeout, -1);

  click(100);
  // The click travels over the bus and is delivered by the event loop, so it has to be waited for.
  ASSERT_TRUE(waitUntil([&] { return !clicks.isEmpty(); }));
  EXPECT_EQ(clicks, QStringList{QStringLiteral("chat:c-42")});

  // Posting again under the same key replaces the shown notification.
  ASSERT_TRUE(runTask(DesktopNotifications::show(id, QStringLiteral("Ana"), QStringLiteral("Again"),
                                                 QStringLiteral("chat:c-42"))));
  // The second show had the same application id, and that was translated to the server id of the
  // first post, 100.
  EXPECT_EQ(stub_.posted.last().replacesId, 100u);

  runTask(DesktopNotifications::cancel(id));
  // Cancelling goes through the same translation: it is called with the application's id and the
  // server is told to close 100.
  EXPECT_EQ(stub_.closed, QList<uint>{100u});
}

// The body is escaped where the server reads markup in it; the summary is plain text on every
// server and goes as typed.
TEST_F(DesktopNotificationsTest, AServerThatReadsMarkupGetsTheBodyEscapedTheSummaryAsTyped) {
  // Holds a tag pair, an image with a quoted address and a bare ampersand, so each kind of
  // character that matters to markup is present.
  const QString hostile = QStringLiteral("<b>x</b><img src=\"https://127.0.0.1:9/pixel\"> & co");
  // Quotes stay as they are and each character is escaped once. The ampersand has to be handled
  // before the angle brackets or in the same pass; done after them, "&lt;b" would turn into
  // "&amp;lt;b".
  const QString escaped =
      QStringLiteral("&lt;b&gt;x&lt;/b&gt;&lt;img src=\"https://127.0.0.1:9/pixel\"&gt; &amp; co");
  const struct {
    bool markup;
    QString sent;
  } table[] = {{true, escaped}, {false, hostile}};
  startServer();
  for (const auto& row : table) {
    // The stub's new capabilities are in place before the reset. What was learnt from the service
    // is kept for the run, so without the reset the second row would still be sent by the first
    // row's answer.
    stub_.capabilities = {QStringLiteral("actions"), QStringLiteral("body")};
    if (row.markup) stub_.capabilities << QStringLiteral("body-markup");
    DesktopNotifications::resetForTesting();
    DesktopNotifications::useConnection(client_);
    ASSERT_TRUE(runTask(DesktopNotifications::show(1, hostile, hostile, QString())));
    ASSERT_FALSE(stub_.posted.isEmpty());
    EXPECT_EQ(stub_.posted.last().summary, hostile) << row.markup;
    EXPECT_EQ(stub_.posted.last().body, row.sent) << row.markup;
  }
}

TEST_F(DesktopNotificationsTest, ClicksWithoutPayloadOrOnOtherActionsGiveNothing) {
  startServer();
  QStringList clicks;
  Subscription sub = DesktopNotifications::clicks().listen([&](const QString& p) { clicks << p; });
  // This post becomes server id 100 and the next one 101, the numbers the clicks below use.
  ASSERT_TRUE(
      runTask(DesktopNotifications::show(1, QStringLiteral("t"), QStringLiteral("b"), QString())));
  ASSERT_TRUE(runTask(DesktopNotifications::show(2, QStringLiteral("t"), QStringLiteral("b"),
                                                 QStringLiteral("chat:7"))));
  click(100);                           // empty payload
  click(101, QStringLiteral("reply"));  // not the notification's own click
  click(999);                           // not ours
  click(101);                           // the only one that counts
  ASSERT_TRUE(waitUntil([&] { return !clicks.isEmpty(); }));
  // The condition never holds, so this only lets the event loop run until the limit. A payload
  // from one of the other clicks would have time to arrive and break the comparison.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(clicks, QStringList{QStringLiteral("chat:7")});
}

TEST_F(DesktopNotificationsTest, InitialisesOnceForEveryCaller) {
  startServer();
  // All three calls are made before any result is waited for, so the later callers cannot rely on
  // the first having been seen to finish. They must share one initialisation, shown by the single
  // information call the stub counts.
  auto a = DesktopNotifications::initialize();
  auto b = DesktopNotifications::initialize();
  auto c = DesktopNotifications::initialize();
  EXPECT_TRUE(runTask(std::move(a)));
  EXPECT_TRUE(runTask(std::move(b)));
  EXPECT_TRUE(runTask(std::move(c)));
  EXPECT_EQ(stub_.informationCalls, 1);
  EXPECT_TRUE(runTask(DesktopNotifications::isAllowed()));
}

TEST_F(DesktopNotificationsTest, WithoutAServiceNotificationsStayOff) {
  // A missing service is an ordinary false result, not an error the caller has to handle.
  EXPECT_FALSE(runTask(DesktopNotifications::initialize()));
  EXPECT_FALSE(runTask(DesktopNotifications::isAllowed()));
  // Even once a server appears, the first answer holds for the run.
  startServer();
  // The show resolves to false and nothing reaches the stub, although the service is on the bus by
  // now. Within a process only a reset makes the question be asked again, as the permission test
  // below does.
  EXPECT_FALSE(runTask(DesktopNotifications::show(1, QStringLiteral("t"), QStringLiteral("b"),
                                                  QStringLiteral("p"))));
  EXPECT_TRUE(stub_.posted.isEmpty());
}

TEST_F(DesktopNotificationsTest, NotificationPermissionFollowsTheServiceOthersReadGranted) {
  DesktopPermissionHandler handler;
  using Map = QHash<Permission, PermissionStatus>;
  // No service on the bus: notifications read permanently denied, the rest granted.
  EXPECT_EQ(runTask(handler.checkPermissionStatus(Permission::notification)),
            PermissionStatus::permanentlyDenied);
  // The answer has one entry for each permission asked for, and the denied one does not affect the
  // other. An empty request gives an empty map.
  EXPECT_EQ(runTask(handler.requestPermissions({Permission::microphone, Permission::notification})),
            (Map{{Permission::microphone, PermissionStatus::granted},
                 {Permission::notification, PermissionStatus::permanentlyDenied}}));
  EXPECT_EQ(runTask(handler.requestPermissions({})), Map{});

  // The denial above is the kept first answer, so the state is reset and the connection handed in
  // again before the service starts.
  DesktopNotifications::resetForTesting();
  DesktopNotifications::useConnection(client_);
  startServer();
  EXPECT_EQ(runTask(handler.checkPermissionStatus(Permission::notification)),
            PermissionStatus::granted);
  EXPECT_EQ(runTask(handler.checkPermissionStatus(Permission::camera)), PermissionStatus::granted);
}

// A real notification server: dunst on the test's own bus and X display. Two alerts for one
// conversation leave one notification on screen, the second; closing it puts only that one in
// dunst's history.
class DunstNotificationsTest : public DesktopNotificationsTest {
protected:
  // The base part comes first because the environment built here needs the address of the running
  // bus.
  void SetUp() override {
    DesktopNotificationsTest::SetUp();
    ASSERT_TRUE(xvfb_.isRunning());
    ASSERT_TRUE(config_.open());
    // dunst opens the file by name from another process, so the text must leave Qt's write buffer
    // before dunst starts.
    config_.write("[global]\n");
    config_.flush();
    environment_ = QProcessEnvironment::systemEnvironment();
    // These two variables tie dunst, and later dunstctl, to the test's display and bus instead of
    // those of the desktop the test runs on.
    environment_.insert(QStringLiteral("DISPLAY"), xvfb_.display());
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    dunst_.setProcessEnvironment(environment_);
    dunst_.start(QStringLiteral("dunst"), {QStringLiteral("-config"), config_.fileName()});
    ASSERT_TRUE(dunst_.waitForStarted()) << "dunst is not installed (scripts/install-deps)";
    // A started process is not yet a service. A show sent before the name is registered would find
    // no service, and that answer would then hold for the whole test.
    ASSERT_TRUE(waitUntil([&] {
      return client_.interface()->isServiceRegistered(
          QStringLiteral("org.freedesktop.Notifications"));
    })) << "dunst never took the notifications name";
  }
  // dunst is stopped first, while its bus and display are still running.
  void TearDown() override {
    dunst_.terminate();
    dunst_.waitForFinished();
    DesktopNotificationsTest::TearDown();
  }
  // What dunstctl answers about the running dunst.
  QString dunstctl(const QStringList& arguments) {
    // Runs with the same environment as dunst, so it asks that instance. If the command fails to
    // answer, the result is an empty string, which none of the counts compared against match.
    QProcess control;
    control.setProcessEnvironment(environment_);
    control.start(QStringLiteral("dunstctl"), arguments);
    control.waitForFinished();
    return QString::fromUtf8(control.readAllStandardOutput()).trimmed();
  }

  // Members are destroyed in reverse order, so the dunst process goes before the display it draws
  // on; the bus, in the base class, goes last.
  XvfbServer xvfb_{QStringLiteral("800x600x24")};
  QTemporaryFile config_;
  QProcessEnvironment environment_;
  QProcess dunst_;
};

TEST_F(DunstNotificationsTest, ASecondAlertOfAConversationReplacesTheFirstOnScreen) {
  const int id = DesktopNotifications::idFor(QStringLiteral("c-7"));
  // Both alerts carry the id made from "c-7", which is what makes the second a replacement.
  ASSERT_TRUE(runTask(DesktopNotifications::show(
      id, QStringLiteral("Design review"), QStringLiteral("Ann: hi"), QStringLiteral("chat:c-7"))));
  ASSERT_TRUE(runTask(DesktopNotifications::show(id, QStringLiteral("Design review"),
                                                 QStringLiteral("Ann: the figures are in"),
                                                 QStringLiteral("chat:c-7"))));
  EXPECT_TRUE(waitUntil([&] {
    return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}) == "1";
  }));
  // One displayed could also mean that the other is queued behind it; zero waiting rules that out.
  EXPECT_EQ(dunstctl({QStringLiteral("count"), QStringLiteral("waiting")}), QStringLiteral("0"));

  // Closing moves what was on screen into dunst's history, the place where its text can be read
  // back.
  dunstctl({QStringLiteral("close-all")});
  ASSERT_TRUE(waitUntil([&] {
    return dunstctl({QStringLiteral("count"), QStringLiteral("history")}) == "1";
  }));
  const QString history = dunstctl({QStringLiteral("history")});
  EXPECT_TRUE(history.contains(QStringLiteral("Ann: the figures are in"))) << history.toStdString();
  EXPECT_FALSE(history.contains(QStringLiteral("Ann: hi"))) << history.toStdString();
}

// dunst takes the summary as plain text: a chat titled "R&D" reaches it as typed, and dunst itself
// escapes it where it lays the summary into its own markup.
TEST_F(DunstNotificationsTest, TheSummaryReachesTheServerAsTypedPlainText) {
  ASSERT_TRUE(runTask(DesktopNotifications::show(DesktopNotifications::idFor(QStringLiteral("rd")),
                                                 QStringLiteral("R&D"), QStringLiteral("Ann: hi"),
                                                 QStringLiteral("chat:rd"))));
  // close-all acts on what is displayed at that moment, so the notification has to be up first.
  ASSERT_TRUE(waitUntil([&] {
    return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}) == "1";
  }));
  dunstctl({QStringLiteral("close-all")});
  ASSERT_TRUE(waitUntil([&] {
    return dunstctl({QStringLiteral("count"), QStringLiteral("history")}) == "1";
  }));
  // {"data": [[{"summary": {"data": ...}, "message": {"data": ...}, ...}]]}
  const QString history = dunstctl({QStringLiteral("history")});
  // A missing key or index gives an undefined JSON value and in the end an empty string, so an
  // unexpected reply fails the comparisons below and prints the history.
  const QJsonObject kept =
      QJsonDocument::fromJson(history.toUtf8()).object()[QStringLiteral("data")][0][0].toObject();
  EXPECT_EQ(kept[QStringLiteral("summary")][QStringLiteral("data")].toString(),
            QStringLiteral("R&D"))
      << history.toStdString();
  EXPECT_TRUE(kept[QStringLiteral("message")][QStringLiteral("data")].toString().contains(
      QStringLiteral("R&amp;D")))
      << history.toStdString();
}

TEST(DesktopNotificationIdTest, StableNonNegative31BitIdentifiers) {
  struct Case {
    QString key;
    int expected;  // FNV-1a of the UTF-8 text, low 31 bits
  };
  // The mask clears the top bit so that the value fits a non-negative int. For "a" the hash
  // 0xe40c292c would be negative as a 32-bit int; masked it is 0x640c292c.
  const Case cases[] = {
      {QString(), int(2166136261u & 0x7fffffffu)},
      {QStringLiteral("a"), int(0xe40c292cu & 0x7fffffffu)},
      {QStringLiteral("foobar"), int(0xbf9cf968u & 0x7fffffffu)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopNotifications::idFor(c.key), c.expected) << c.key.toStdString();
    EXPECT_GE(DesktopNotifications::idFor(c.key), 0);
  }
  EXPECT_EQ(DesktopNotifications::idFor(QStringLiteral("conv-1")),
            DesktopNotifications::idFor(QStringLiteral("conv-1")));
  // Holds for these two keys. A 31-bit hash cannot promise different ids for every pair of keys.
  EXPECT_NE(DesktopNotifications::idFor(QStringLiteral("conv-1")),
            DesktopNotifications::idFor(QStringLiteral("conv-2")));
}

}  // namespace
