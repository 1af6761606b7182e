// The member's services in the real program at the widths a member's window may have: signed in
// as a member does and then given 600 x 760 (the compact workspace) or 1280 x 820 (the desktop
// shell), the program tells the service the member is active, Bogdan's knock on the member's door
// shows its alert, his message while the member is in another window reaches the desktop's
// notification server, and his ring shows the incoming-call alert, whose "Video" answer joins the
// call. And a window that crosses 900 px
// with the new task sheet open keeps the sheet, and ten quick crossings start nothing a second
// time: each realtime channel is held once and a ring shows one alert.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/stub_notification_server.h"

namespace {

class MemberServicesRoadTest : public RoadFixture, public ::testing::WithParamInterface<QSize> {
protected:
  MemberServicesRoadTest() { windowSize = QSize(1280, 820); }
  QString shot(const char* what) const {
    return QStringLiteral("member-services-%1-%2").arg(GetParam().width()).arg(QLatin1String(what));
  }
};

TEST_P(MemberServicesRoadTest, ThePresenceIsSentAKnockAMessageAndARingAlertAndTheAnswerJoins) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  // The desktop's notification server, on this start's bus.
  StubNotificationServer notifications;
  const QString connection = QStringLiteral("member-services-notifications");
  QDBusConnection::disconnectFromBus(connection);
  ASSERT_TRUE(serveNotificationsOn(desktop->sessionBusAddress(), connection, notifications));
  const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                              QLatin1String(Sandbox::kPasswordA), shot("sign-in-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const QSize size = GetParam();
  ASSERT_TRUE(
      desktop->moveWindow(QStringLiteral("Tarvo"), QPoint(0, 0)) &&
      desktop->resizeWindow(QStringLiteral("Tarvo"), size) &&
      waitUntil([&] { return desktop->windowGeometry(QStringLiteral("Tarvo")).size() == size; },
                kPatienceMs))
      << context();
  const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(personal).isEmpty(); }, kPatienceMs))
      << context();
  // The heartbeat has reported the member active.
  EXPECT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/me/activity/"), kPatienceMs))
      << "the presence heartbeat\n"
      << context();

  // Bogdan knocks on the member's door: its alert asks to let him in.
  const Json bogdan{{"sso_id", Sandbox::kMemberB.ssoId},
                    {"first_name", Sandbox::kMemberB.firstName},
                    {"last_name", Sandbox::kMemberB.lastName}};
  sandbox->chat().knockAs(bogdan, QLatin1String(Sandbox::kOfficeRoomA));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Let in"), kPatienceMs))
      << "the knock alert\n"
      << context();
  desktop->saveScreenshot(shot("knock"));
  // "Not now" leaves him at the door (letting him in would take the member into the office's call).
  const auto notNow = tree->find(atspi_role::button, QStringLiteral("Not now"));
  ASSERT_TRUE(notNow && desktop->click(notNow->centre())) << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Let in")); },
                        kPatienceMs))
      << context();

  const QString callId = sandbox->ringAFromB();
  const auto video = tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs);
  ASSERT_TRUE(video) << "the incoming-call alert\n" << context();
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Decline"))) << context();
  waitUntil([] { return false; }, 500);  // the alert's first frame
  desktop->saveScreenshot(shot("ring"));
  ASSERT_TRUE(desktop->click(video->centre()));
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/calls/") + callId + QStringLiteral("/join/"), kPatienceMs))
      << context();
  desktop->saveScreenshot(shot("answered"));

  // The member in another window; Bogdan writes: a desktop notification.
  ASSERT_TRUE(waitUntil([&] { return windowActive(); }, kPatienceMs)) << context();
  ASSERT_TRUE(desktop->switchAway());
  ASSERT_TRUE(waitUntil([&] { return !windowActive(); }, kPatienceMs)) << context();
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kDirectConversation),
                               QStringLiteral("Are you there?")));
  ASSERT_TRUE(waitUntil([&] { return !notifications.posted.isEmpty(); }, kPatienceMs))
      << "no desktop notification for B's message\n"
      << context();
}

INSTANTIATE_TEST_SUITE_P(Widths, MemberServicesRoadTest,
                         ::testing::Values(QSize(600, 760), QSize(1280, 820)),
                         [](const auto& info) { return "W" + std::to_string(info.param.width()); });

class MemberServicesCrossingRoadTest : public RoadFixture {
protected:
  MemberServicesCrossingRoadTest() { windowSize = QSize(1280, 820); }
  bool resized(const QSize& size) const {
    return desktop->resizeWindow(QStringLiteral("Tarvo"), size) &&
           waitUntil(
               [&] { return desktop->windowGeometry(QStringLiteral("Tarvo")).size() == size; },
               kPatienceMs);
  }
  // The channels the program holds a subscription to, each with how many it holds
  // ("user:a x1"): what it asked for less what it gave up.
  QStringList heldSubscriptions() const {
    QMap<QString, int> held;
    const auto count = [&](const char* method, int step) {
      for (const Json& command : sandbox->realtime().commands(QLatin1String(method)))
        held[fromStd(command.value(method, Json::object()).value("channel", std::string()))] +=
            step;
    };
    count("subscribe", 1);
    count("unsubscribe", -1);
    QStringList out;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
      if (it.value() != 0) out << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    return out;
  }
};

TEST_F(MemberServicesCrossingRoadTest, ATaskSheetStaysOpenAcrossTheWidthsAndNothingStartsTwice) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("member-crossing-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Tarvo"), QPoint(0, 0))) << context();
  const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
  auto& realtime = sandbox->realtime();
  ASSERT_TRUE(
      realtime.waitFor([&] { return !realtime.subscribers(personal).isEmpty(); }, kPatienceMs))
      << context();

  const auto tasksTab =
      tree->waitFor(QStringLiteral("page tab"), QStringLiteral("Tasks"), kPatienceMs);
  ASSERT_TRUE(tasksTab && desktop->click(tasksTab->centre())) << context();
  const auto newTask = tree->waitFor(atspi_role::button, QStringLiteral("New task"), kPatienceMs);
  ASSERT_TRUE(newTask && desktop->click(newTask->centre())) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Add task"), kPatienceMs))
      << "the new task sheet\n"
      << context();
  const QString title = QStringLiteral("Written across the widths");
  ASSERT_TRUE(desktop->type(title)) << context();

  // Narrowed to the compact workspace and widened back, the sheet stays with what was written.
  ASSERT_TRUE(resized(QSize(600, 760))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Add task"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("member-crossing-narrow-sheet"));
  ASSERT_TRUE(resized(QSize(1280, 820))) << context();
  const auto name = tree->waitFor(atspi_role::textField, QStringLiteral("Task name"), kPatienceMs);
  ASSERT_TRUE(name) << context();
  EXPECT_EQ(tree->text(*name), title) << context();
  const auto add = tree->waitFor(atspi_role::button, QStringLiteral("Add task"), kPatienceMs);
  ASSERT_TRUE(add && desktop->click(add->centre())) << context();
  // The sheet takes the task and closes.
  EXPECT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Add task")); },
                        kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("member-crossing-added"));

  // Ten quick crossings: every channel is held once, and the ring after them shows one alert.
  for (int crossing = 0; crossing < 10; ++crossing) {
    ASSERT_TRUE(desktop->resizeWindow(QStringLiteral("Tarvo"),
                                      crossing % 2 == 0 ? QSize(600, 760) : QSize(1280, 820)))
        << context();
  }
  ASSERT_TRUE(resized(QSize(1280, 820))) << context();
  const QString callId = sandbox->ringAFromB();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs))
      << "the incoming-call alert\n"
      << context();
  EXPECT_EQ(tree->findAll(atspi_role::button, QStringLiteral("Video")).size(), 1) << context();
  EXPECT_EQ(realtime.subscribers(personal).size(), 1) << context();
  const QStringList held = heldSubscriptions();
  EXPECT_FALSE(held.isEmpty());
  for (const QString& channel : held)
    EXPECT_TRUE(channel.endsWith(QLatin1String(" x1"))) << channel.toStdString();
  desktop->saveScreenshot(QStringLiteral("member-crossing-ring"));
  ASSERT_FALSE(callId.isEmpty());
}

}  // namespace
