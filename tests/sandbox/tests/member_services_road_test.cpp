// The member's services in the real program at the widths a member's window may have: signed in
// as a member does and then given 600 x 760 (the compact workspace) or 1280 x 820 (the desktop
// shell), or signed in at 600 x 760 from the start, the program tells the service the member is
// active, Bogdan's knock on the member's door the moment the member signed in shows its alert, his
// message while the member is in another window reaches the desktop's notification server, and his
// ring shows the incoming-call alert, whose "Video" answer joins the call. And a window that
// crosses 900 px both ways with the new task sheet open keeps the sheet, whose task, saved after
// the crossing, shows in the tasks list without a request to the task service; ten quick crossings
// start nothing a second time: no heartbeat is sent for them, each realtime channel is held once
// and a ring shows one alert.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/stub_notification_server.h"

#include <QElapsedTimer>

namespace {

// The window's size on the road, and whether the member signs in at that size (else at 1280 x 820,
// the window then given that size).
struct RoadWindow {
  QSize size;
  bool fromTheStart = false;
};

class MemberServicesRoadTest : public RoadFixture,
                               public ::testing::WithParamInterface<RoadWindow> {
protected:
  MemberServicesRoadTest() { windowSize = GetParam().fromTheStart ? GetParam().size : kWide; }
  static constexpr QSize kWide{1280, 820};
  QString shot(const char* what) const {
    return QStringLiteral("member-services-%1%2-%3")
        .arg(GetParam().size.width())
        .arg(GetParam().fromTheStart ? QStringLiteral("-start") : QString())
        .arg(QLatin1String(what));
  }
};

TEST_P(MemberServicesRoadTest, ThePresenceIsSentAKnockAMessageAndARingAlertAndTheAnswerJoins) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  // The desktop's notification server, on this start's bus.
  StubNotificationServer notifications;
  const QString connection = QStringLiteral("member-services-notifications");
  ASSERT_TRUE(serveNotificationsOn(desktop->sessionBusAddress(), connection, notifications));
  const QSize size = GetParam().size;
  const QString email = QLatin1String(Sandbox::kMemberA.email);
  const QString password = QLatin1String(Sandbox::kPasswordA);
  const QString failed =
      size.width() < 900 && GetParam().fromTheStart
          ? sign_in_road::signInNarrow(
                *desktop, email, password, QLatin1String(Sandbox::kOrganizationName),
                QLatin1String(Sandbox::kSecondOrganizationName), shot("sign-in-"))
          : sign_in_road::signIn(*desktop, email, password, shot("sign-in-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  // Bogdan knocks on the member's door the moment the member is signed in, as a colleague may:
  // before the program has read the office or followed its channel.
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("core"), QStringLiteral("POST"),
                                     QStringLiteral("/authorization/token/"), kPatienceMs))
      << context();
  const Json bogdan{{"sso_id", Sandbox::kMemberB.ssoId},
                    {"first_name", Sandbox::kMemberB.firstName},
                    {"last_name", Sandbox::kMemberB.lastName}};
  sandbox->chat().knockAs(bogdan, QLatin1String(Sandbox::kOfficeRoomA));
  ASSERT_TRUE(resizeTo(size)) << context();
  const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(personal).isEmpty(); }, kPatienceMs))
      << context();
  // The heartbeat has reported the member active.
  EXPECT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/me/activity/"), kPatienceMs))
      << "the presence heartbeat\n"
      << context();

  // Bogdan's knock, made as the member signed in, while the program was still starting: its
  // alert asks to let him in.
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
                         ::testing::Values(RoadWindow{QSize(600, 760)},
                                           RoadWindow{QSize(1280, 820)},
                                           RoadWindow{QSize(600, 760), true}),
                         [](const auto& info) {
                           return "W" + std::to_string(info.param.size.width()) +
                                  (info.param.fromTheStart ? "FromTheStart" : "");
                         });

class MemberServicesCrossingRoadTest : public RoadFixture {
protected:
  MemberServicesCrossingRoadTest() { windowSize = QSize(1280, 820); }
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
  ASSERT_TRUE(resizeTo(QSize(600, 760))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Add task"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("member-crossing-narrow-sheet"));
  ASSERT_TRUE(resizeTo(QSize(1280, 820))) << context();
  const auto name = tree->waitFor(atspi_role::textField, QStringLiteral("Task name"), kPatienceMs);
  ASSERT_TRUE(name) << context();
  EXPECT_EQ(tree->text(*name), title) << context();
  const auto add = tree->waitFor(atspi_role::button, QStringLiteral("Add task"), kPatienceMs);
  ASSERT_TRUE(add && desktop->click(add->centre())) << context();
  // The sheet takes the task and closes; the task is among the scheduled ones (it is due tomorrow
  // unless told otherwise), kept in the app: the task service hears of it not at all.
  EXPECT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Add task")); },
                        kPatienceMs))
      << context();
  const auto scheduled =
      tree->waitFor(atspi_role::button, QStringLiteral("Scheduled"), kPatienceMs);
  ASSERT_TRUE(scheduled && desktop->click(scheduled->centre())) << context();
  EXPECT_TRUE(tree->waitFor(atspi_role::button, title, kPatienceMs))
      << "the task saved after the crossing is not listed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("member-crossing-added"));
  for (const QString& line : sandbox->served())
    EXPECT_FALSE(line.startsWith(QLatin1String("tasks ")) &&
                 !line.startsWith(QLatin1String("tasks GET ")))
        << "a request about the task: " << line.toStdString();

  // Ten quick crossings: no heartbeat is sent for them (it reports every 30 s, so at most one
  // falls due while they run), every channel is held once, and the ring after them shows one alert.
  const auto heartbeats = [&] {
    return sandbox->timesServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                QStringLiteral("/api/me/activity/"));
  };
  const int heartbeatsBefore = heartbeats();
  ASSERT_GE(heartbeatsBefore, 1) << "no heartbeat at all\n" << context();
  QElapsedTimer crossingTime;
  crossingTime.start();
  for (int crossing = 0; crossing < 10; ++crossing) {
    ASSERT_TRUE(desktop->resizeWindow(QStringLiteral("Tarvo"),
                                      crossing % 2 == 0 ? QSize(600, 760) : QSize(1280, 820)))
        << context();
  }
  ASSERT_TRUE(resizeTo(QSize(1280, 820))) << context();
  const QString callId = sandbox->ringAFromB();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs))
      << "the incoming-call alert\n"
      << context();
  EXPECT_EQ(tree->findAll(atspi_role::button, QStringLiteral("Video")).size(), 1) << context();
  EXPECT_LE(heartbeats() - heartbeatsBefore, 1 + int(crossingTime.elapsed() / 30000))
      << "a crossing sent the heartbeat again\n"
      << context();
  EXPECT_EQ(realtime.subscribers(personal).size(), 1) << context();
  const QStringList held = heldSubscriptions();
  EXPECT_FALSE(held.isEmpty());
  for (const QString& channel : held)
    EXPECT_TRUE(channel.endsWith(QLatin1String(" x1"))) << channel.toStdString();
  desktop->saveScreenshot(QStringLiteral("member-crossing-ring"));
  ASSERT_FALSE(callId.isEmpty());
}

}  // namespace
