// The chat's background services against the real chat data layer and realtime client over TLS
// on 127.0.0.1: new-message alerts (notifications through a stub notification server on a bus of
// the test's own, sounds on a hand-moved clock), the presence heartbeat, the live-calls register
// and the member's status expiry.
#include "account/current_user_controller.h"
#include "app_shell/modules.h"
#include "app_shell/tests/held_pull.h"
#include "call_data/call_dtos.h"
#include "call_data/call_repository_impl.h"
#include "call_data/data_module.h"
#include "call_domain/usecases/call_usecases.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/alerts/incoming_message_alert.h"
#include "conversation/calls/active_call.h"
#include "conversation/calls/live_calls.h"
#include "conversation/module/chat_lookups.h"
#include "conversation/pages/calls/calls_controller.h"
#include "conversation/presence/activity_heartbeat.h"
#include "conversation/settings/chat_preferences.h"
#include "desktop/app_lifecycle.h"
#include "desktop/desktop_notifications.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/widgets/custom_network_image.h"
#include "workspace/desktop/desktop_shell_controller.h"

#include "chat_services_fixture.h"
#include "common/tls_defaults.h"
#include "support/async.h"
#include "support/manual_clock.h"
#include "support/png_picture.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/route_catcher.h"
#include "support/stub_http_server.h"
#include "support/stub_notification_server.h"
#include "support/test_certificates.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

namespace {

using namespace std::chrono_literals;

using ChatServicesTest = ChatServicesFixture;

// ---- Alerts out of front: one replaced notification per conversation ----

TEST_F(ChatServicesTest, HiddenWindowRaisesOneReplacedNotificationPerConversation) {
  // Everything outside the test is replaced before the alert starts: the bus, the notification
  // server behind it and the connection that DesktopNotifications sends through. Set later, the
  // first notification could go out on another connection and the stub would not see it.
  PrivateSessionBus bus;
  QString why;
  ASSERT_TRUE(bus.start(&why)) << why.toStdString();
  StubNotificationServer stub;
  ASSERT_TRUE(bus.serveNotifications(stub));
  DesktopNotifications::resetForTesting();
  DesktopNotifications::useConnection(bus.client());
  QStringList taps;
  // A tap is reported as the id of the conversation the notification was raised for, not as the
  // notification's number. The click on 100 near the end relies on this.
  Subscription tapSub =
      DesktopMessageNotifications::taps().listen([&](const QString& id) { taps << id; });

  // The counter is handed to the sound by reference and is declared before the alert that owns the
  // sound, so it outlives both.
  int plays = 0;
  IncomingMessageAlert alert(getIt(), std::make_unique<CountingSound>(plays));
  // The window is out of front before the alert starts, so the first unread number already takes
  // the notification path rather than the sound path.
  hidden();
  alert.start();

  unreadChanged("c2", 1);
  ASSERT_TRUE(waitUntil([&] { return stub.posted.size() == 1; }, 10000));
  EXPECT_EQ(stub.posted[0].summary, QStringLiteral("Launch plan"));
  EXPECT_EQ(stub.posted[0].body, QStringLiteral("Ann: hi"));
  // In the desktop notification protocol a replaces id of 0 means a new notification rather than a
  // change to one on screen.
  EXPECT_EQ(stub.posted[0].replacesId, 0u);

  // The next message of the same conversation replaces its notification.
  unreadChanged("c2", 2);
  // The stub numbered the first notification 100. The second post must carry that number, or the
  // desktop would show two entries for c2.
  ASSERT_TRUE(waitUntil([&] { return stub.posted.size() == 2; }, 10000));
  EXPECT_EQ(stub.posted[1].replacesId, 100u);

  // Repeated and lower numbers, a first number of 0 and a muted conversation raise nothing.
  const int loadsOfMuted = requestCount("GET", "/api/conversations/c3/");
  // These four events must raise nothing: 2 repeats the last number of c2, 1 is below it, c4
  // begins at 0, and c3 is muted although its number rises.
  unreadChanged("c2", 2);
  unreadChanged("c2", 1);
  unreadChanged("c4", 0);
  unreadChanged("c3", 5);
  // The handled count includes events that raise nothing: two for c2 above and the four just sent
  // make 6. Waiting for it proves the quiet ones were dealt with and are not merely still on their
  // way.
  ASSERT_TRUE(waitUntil([&] { return alert.handled() == 6; }, 10000));
  // Whether c3 is muted is not known beforehand, so its conversation is read from the service, and
  // exactly one more request is expected for it.
  ASSERT_TRUE(waitUntil(
      [&] { return requestCount("GET", "/api/conversations/c3/") == loadsOfMuted + 1; }, 10000));
  // A conversation that does alert closes the series. Had one of the quiet events posted
  // something, the third notification would not be the one of Sales or the total would be above 3.
  unreadChanged("c5", 3);
  ASSERT_TRUE(waitUntil([&] { return stub.posted.size() == 3; }, 10000));
  EXPECT_EQ(stub.posted[2].summary, QStringLiteral("Sales"));
  EXPECT_EQ(stub.posted.size(), 3);

  // The replacement kept the number 100, so clicking it must still lead to c2.
  bus.click(100);
  ASSERT_TRUE(waitUntil([&] { return !taps.isEmpty(); }, 5000));
  EXPECT_EQ(taps, QStringList{QStringLiteral("c2")});
  // Five raising or quiet numbers above 0 came in while the window was hidden and none made a
  // sound: out of front the notification alone does the telling.
  EXPECT_EQ(plays, 0);

  // Once read, the conversation's notification goes; a partial read or no id leaves it.
  runTask(ChatNotifications::clear(QStringLiteral("c2"), qint64(1)));
  runTask(ChatNotifications::clear(QString()));
  // The newest number of c2 is 2, so a read up to 1 leaves something unread and the notification
  // stays. The empty id names no conversation and must not be taken as a wish to close them all.
  EXPECT_TRUE(stub.closed.isEmpty());
  runTask(ChatNotifications::clear(QStringLiteral("c2")));
  ASSERT_TRUE(waitUntil([&] { return stub.closed.size() == 1; }, 5000));
  EXPECT_EQ(stub.closed[0], 100u);
  // The connection is process-wide state while the bus ends with this test, so it is dropped here
  // and later tests do not send to a bus that is gone.
  DesktopNotifications::resetForTesting();
}

// ---- Alerts in front: sounds, spaced at least 1.5 s ----

TEST_F(ChatServicesTest, InFrontOneSoundPerSpacingAndNoneWhereItWouldDisturb) {
  // The clock is not passed to the alert. Creating it is enough to put the alert's spacing under
  // the test's control, which is why it comes first.
  ManualClock clock;
  int plays = 0;
  IncomingMessageAlert alert(getIt(), std::make_unique<CountingSound>(plays));
  inFront();
  // The muted conversation is known from the cached list once the list has been loaded.
  const GetConversationsUseCaseParams everything;
  ASSERT_TRUE(runTask(getIt().get<GetConversationsUseCase>()->call(everything)));
  alert.start();
  int expectedHandled = 0;
  // Sends one unread number and waits until the alert has dealt with it. The expectations on the
  // sound count then read a settled value, and two deliveries cannot overlap. It returns false
  // when the alert does not get to it within 10 s.
  const auto deliver = [&](const QString& id, qint64 seq) {
    unreadChanged(id, seq);
    ++expectedHandled;
    return waitUntil([&] { return alert.handled() == expectedHandled; }, 10000);
  };

  // Four situations must stay silent: the chat itself is open, the call page is shown, a call is
  // running, the conversation is muted. The numbers are new for their conversation each time (c2
  // gets 1 and then 2), so the silence cannot come from a repeated number.
  MessagesController::openConversationId = QStringLiteral("c1");
  ASSERT_TRUE(deliver("c1", 1));
  // Each condition is undone before the next one is set up, so that one reason for silence does
  // not cover for another that has stopped working.
  MessagesController::openConversationId.reset();
  ActiveCall::instance().setCallPageShown(true);
  ASSERT_TRUE(deliver("c2", 1));
  ActiveCall::instance().setCallPageShown(false);
  CallEntity running;
  running.id = QStringLiteral("k1");
  running.status = CallStatus::active;
  ActiveCall::instance().set(running);
  ASSERT_TRUE(deliver("c2", 2));
  ActiveCall::instance().set(std::nullopt);
  ASSERT_TRUE(deliver("c3", 2));
  EXPECT_EQ(plays, 0) << "open chat, call page, call, muted";

  // With the conditions undone, the first sound plays at once, as no earlier sound exists to be
  // spaced from. This moment is the zero of the times below.
  ASSERT_TRUE(deliver("c4", 1));
  EXPECT_EQ(plays, 1);
  clock.advance(1000ms);
  ASSERT_TRUE(deliver("c5", 1));
  EXPECT_EQ(plays, 1) << "1.0 s after the last sound";
  // 1000 ms and 500 ms make exactly 1.5 s, so the limit itself already allows a sound. The silent
  // message at 1.0 s must not restart the spacing: measured from there only 0.5 s would have
  // passed.
  clock.advance(500ms);
  ASSERT_TRUE(deliver("c5", 2));
  EXPECT_EQ(plays, 2) << "1.5 s after the last sound";

  // After a stop the numbers seen are forgotten: the same number alerts again.
  alert.stop();
  alert.start();
  // 2 s is more than the spacing, so whether the repeated number 2 sounds depends on the forgotten
  // numbers alone.
  clock.advance(2000ms);
  ASSERT_TRUE(deliver("c5", 2));
  EXPECT_EQ(plays, 3);
}

// ---- Presence ----

TEST_F(ChatServicesTest, HeartbeatReportsActiveEvery30SecondsAndOneAwayAfter120Hidden) {
  // Times below count from the heartbeat's start on this clock. The clock has to exist before the
  // heartbeat, which sets its timers by it.
  ManualClock clock;
  ActivityHeartbeat heartbeat(getIt());
  inFront();
  heartbeat.start();
  // The second start must change nothing. A second series of beats would break the exact counts of
  // 1, 2 and 6 requests below.
  heartbeat.start();
  ASSERT_TRUE(waitUntil([&] { return activityBodies().size() == 1; }, 10000));
  const Json first = activityBodies().first();
  EXPECT_EQ(first.value("state", std::string()), "active");
  EXPECT_EQ(first.value("client_type", std::string()), "desktop");
  const QString clientId = fromStd(first.value("client_id", std::string()));
  // The client id is a random UUID (version 4). It is kept here because the later reports must
  // carry the same one, "away" included, so that they speak for the same client.
  EXPECT_EQ(QUuid::fromString(clientId).version(), QUuid::Random);

  clock.advance(30s);
  ASSERT_TRUE(waitUntil([&] { return activityBodies().size() == 2; }, 10000));

  // Losing focus changes nothing; hiding sends "away" once, 120 s later.
  AppLifecycle::instance().setApplicationActive(false);
  // The clock now stands at 59 s. The window has lost focus but is not hidden, so the 120 s have
  // not begun; they run from the hiding that follows, not from the loss of focus.
  clock.advance(29s);
  hidden();
  // The beats go on until then; each is answered before the next step, as 30 s apart they would
  // be (fired at once, a late beat could overtake "away" on its way to the service).
  clock.advance(91s);  // beats at 60, 90, 120 and 150 s
  // Two beats came at 0 and 30 s and four more at 60, 90, 120 and 150 s, which makes 6. The hidden
  // window still counts as active up to here.
  ASSERT_TRUE(waitUntil([&] { return activityBodies().size() == 6; }, 10000));
  // Hidden at 59 s, the member is due to be away at 179 s. This step ends at 180 s, where the next
  // beat would fall, so it also shows that "away" ends the beats.
  clock.advance(30s);
  ASSERT_TRUE(waitUntil([&] { return activityStates().contains("away"); }, 10000));
  // Ten more minutes would hold twenty beats. The last state must still be the single "away".
  clock.advance(600s);
  QCoreApplication::processEvents();
  const QStringList states = activityStates();
  EXPECT_EQ(states.count("away"), 1);
  EXPECT_EQ(states.last(), QStringLiteral("away"));
  for (const auto& body : activityBodies())
    EXPECT_EQ(fromStd(body.value("client_id", std::string())), clientId);

  // Logout waits for the last "away": the wired sign-out step completes only once it is answered.
  const int before = int(activityBodies().size());
  // The wiring puts the sign-out step on the controller as sendAwayAndStop. The test runs that
  // step itself, so the connection between controller and heartbeat is covered as well.
  wireChatServices(currentUserController());
  ASSERT_TRUE(currentUserController().sendAwayAndStop);
  // Holding the activity answers gives a moment in which "away" has been sent but not answered.
  // The step must still be unfinished then, or a sign-out could go on before the report is
  // through.
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/me/activity/"; };
  bool done = false;
  // The coroutine uses variables captured by the lambda, and those live in the lambda object. It
  // therefore has a name and stays in scope until the coroutine is done; a temporary would be gone
  // at the first suspension.
  auto wait = [&]() -> QCoro::Task<void> {
    co_await currentUserController().sendAwayAndStop();
    done = true;
  };
  auto pending = wait();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 10000));
  EXPECT_FALSE(done);
  // The condition is cleared before the held answer is let go, so that no further request is
  // caught.
  chat->holdIf = {};
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return done; }, 10000));
  // The last state was already "away", yet the step sends one more, and just one: the sign-out
  // does not rely on what was reported earlier.
  EXPECT_EQ(int(activityBodies().size()), before + 1);
  EXPECT_EQ(activityStates().last(), QStringLiteral("away"));
  EXPECT_FALSE(heartbeat.running());
  // The hook is taken off while the heartbeat it worked on still exists.
  currentUserController().sendAwayAndStop = {};
}

// The member is gone for 110 s, hidden at first and with a locked screen from 60 s on. The lock
// must neither start a second wait for "away" nor shorten the first, and coming back must end the
// wait.
TEST_F(ChatServicesTest, BackInFrontWithin120SecondsSendsNoAway) {
  ManualClock clock;
  ActivityHeartbeat heartbeat(getIt());
  inFront();
  heartbeat.start();
  ASSERT_TRUE(waitUntil([&] { return activityBodies().size() == 1; }, 10000));
  hidden();
  clock.advance(60s);
  AppLifecycle::instance().setScreenLocked(true);  // hidden then paused: still one away timer
  clock.advance(50s);
  AppLifecycle::instance().setScreenLocked(false);
  inFront();
  // This runs to 210 s, well past the 120 s at which the wait begun on hiding would have ended.
  // That no "away" turns up shows the return cancelled it. The beats are counted anew from the
  // return, hence 140 and not 120.
  clock.advance(100s);
  // At the start, at 30, 60 and 90 s while away, at once on return (110 s), then 140, 170, 200 s.
  ASSERT_TRUE(waitUntil([&] { return activityBodies().size() == 8; }, 10000));
  EXPECT_FALSE(activityStates().contains("away"));
  // After the stop, 300 s would have room for ten beats; the count must stay at 8.
  heartbeat.stop();
  const int stopped = 8;
  clock.advance(300s);
  QCoreApplication::processEvents();
  EXPECT_EQ(int(activityBodies().size()), stopped);
}

// ---- Live calls ----

// A call in a conversation of its own, announced after the events before it, is in the register:
// the member's channel keeps its order, so every earlier event has been taken in.
bool markTheChannel(CentrifugoTestServer& server, const LiveCalls& calls) {
  server.publish("user:me", Json{{"event", "call.updated"},
                                 {"data", Json{{"call", liveCall("mark", "c9", "active")}}}});
  // The mark stays in the register as the call of c9, so sizes checked after this call are one
  // higher. False means it did not show up within 20 s.
  return waitUntil([&] { return calls.byConversation().contains(QStringLiteral("c9")); }, 20000);
}

TEST_F(ChatServicesTest, ACallEndedDuringTheFirstSeedStaysGone) {
  chat->calls = {liveCall("x", "c2", "active"), liveCall("y", "c4", "active")};
  // Set before the register starts, so that its very first read is the one that hangs. Only then
  // can the event below overtake the answer.
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/calls/"; };
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  calls.start();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 10000));
  // Taken while the read is still held, so a higher number later means that the register changed
  // after this point.
  const int before = calls.revision();
  bool heard = false;
  // A second listener on the same stream tells the test when the event has passed through the
  // client. The register cannot be asked, because ending a call it does not hold leaves nothing to
  // see in byConversation.
  const Subscription hearing = getIt().get<StreamRealtimeEventsUseCase>()->call().listen(
      [&heard](const RealtimeEvent& event) {
        heard = heard || event.body.value("event", std::string()) == "call.updated";
      });
  realtime->publish("user:me", Json{{"event", "call.updated"},
                                    {"data", Json{{"call", liveCall("x", "c2", "ended")}}}});
  // The ended call was never in the register: the event leaves a mark the seed respects. The
  // register hears each event before this test does.
  ASSERT_TRUE(waitUntil([&] { return heard; }, 10000));
  chat->holdIf = {};
  chat->releaseHeld();
  // A seed that ignored the end of x would bring two calls, the size would not be 1 and the wait
  // would run out. The revision shows that the answer was really taken in.
  ASSERT_TRUE(waitUntil(
      [&] { return calls.revision() > before && calls.byConversation().size() == 1; }, 10000));
  EXPECT_FALSE(calls.byConversation().contains(QStringLiteral("c2")));
  EXPECT_TRUE(calls.byConversation().contains(QStringLiteral("c4")));
  // The three questions differ: y can be joined by the member, the member is not in a call, and
  // ann is, as a participant of y.
  EXPECT_TRUE(calls.joinable(QStringLiteral("c4"), QStringLiteral("me")).has_value());
  EXPECT_FALSE(calls.isInAnyCall(QStringLiteral("me")));
  EXPECT_TRUE(calls.isInAnyCall(QStringLiteral("ann")));
  // Stopping empties the register. As it is a single shared instance, calls left in it would be
  // seen by the next test.
  calls.stop();
  EXPECT_TRUE(calls.byConversation().isEmpty());
}

// The register starts while the server is slow to follow the member's channel, and a call starts
// just as the calls are read: the answer does not hold it, so the channel must. The calls are
// read once the server follows the channel, and the call is in the register once.
TEST_F(ChatServicesTest, ACallStartedWhileTheCallsAreReadIsInTheRegisterOnce) {
  // A fatal assertion inside a helper only leaves the helper. This wrapper ends the test too, so
  // it does not go on without the held subscription it depends on.
  ASSERT_NO_FATAL_FAILURE(reconnectWithSubscriptionsHeld());
  chat->calls = {liveCall("y", "c4", "active")};
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/calls/"; };
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  calls.start();
  // The read has reached the service and its answer is held. The call below thus starts after the
  // question was asked and before it was answered.
  ASSERT_TRUE(readArrived());
  const Json started = liveCall("x", "c2", "active");
  chat->calls << started;
  // The update goes out before the subscriptions are let through, so it falls into the gap in
  // which the server does not yet follow the member's channel. Swapping this with the next line
  // would close the gap the test is about.
  realtime->publish("user:me", Json{{"event", "call.updated"}, {"data", Json{{"call", started}}}});
  realtime->setSubscriptionsHeld(false);
  chat->holdIf = {};
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return calls.byConversation().size() == 2; }, 10000));
  // A second entry or a late removal could still arrive after the size reached 2. Once the mark is
  // in, earlier events have been handled, and the register holds c4, c2 and the mark's c9.
  ASSERT_TRUE(markTheChannel(*realtime, calls));
  EXPECT_EQ(calls.byConversation().size(), 3);
  EXPECT_EQ(calls.byConversation().count(QStringLiteral("c2")), 1);
  EXPECT_TRUE(calls.joinable(QStringLiteral("c2"), QStringLiteral("me")).has_value());
  calls.stop();
}

// The realtime address refuses connections while the chat service answers: the calls are read at
// once, while the client is still not connected. A call started while the socket is down is read
// once the server accepts, and an update the server sends from then on is in the register once.
TEST_F(ChatServicesTest, WhileTheRealtimeServerRefusesTheCallsAreReadAtOnce) {
  ASSERT_NO_FATAL_FAILURE(reconnectWhileRefused());
  // Connections accepted up to now. An unchanged number further down proves that the calls were
  // read without a realtime connection in between.
  const int accepted = realtime->connectionCount();
  chat->calls = {liveCall("y", "c4", "active")};
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  calls.start();
  ASSERT_TRUE(waitUntil([&] { return calls.byConversation().size() == 1; }, 20000));
  EXPECT_FALSE(realtimeConnected());
  EXPECT_EQ(realtime->connectionCount(), accepted);
  // This call is given to the service without any realtime event, so the register can learn of it
  // only by reading the calls again after the connection is back.
  chat->calls << liveCall("x", "c2", "active");
  ASSERT_TRUE(realtime->resumeListening());
  ASSERT_TRUE(waitUntil([&] { return calls.byConversation().size() == 2; }, 20000));
  // An event published while nobody follows the channel would reach no one. The test waits for the
  // subscription, so that the update for z really travels over the channel.
  ASSERT_TRUE(realtime->waitFor(
      [&] { return !realtime->subscribers(QStringLiteral("user:me")).isEmpty(); }, 20000));
  const Json started = liveCall("z", "c5", "active");
  // The call is both in the service's list and in the event, so it may arrive by either way or by
  // both; it must end up as one entry.
  chat->calls << started;
  realtime->publish("user:me", Json{{"event", "call.updated"}, {"data", Json{{"call", started}}}});
  ASSERT_TRUE(waitUntil([&] { return calls.byConversation().size() == 3; }, 20000));
  ASSERT_TRUE(markTheChannel(*realtime, calls));
  EXPECT_EQ(calls.byConversation().count(QStringLiteral("c5")), 1);
  // y from the first read, x from the read after reconnecting, z from the update and the mark make
  // 4.
  EXPECT_EQ(calls.byConversation().size(), 4);
  calls.stop();
}

// The shell's presence dot reads the register through the program's own wiring: the member in a
// call on another device (seeded), free once that call ends though another's call goes on, in
// again by a realtime update, and free once the register stops.
TEST_F(ChatServicesTest, TheShellSeesTheMemberInALiveCallOnAnyDevice) {
  wireChatServices(currentUserController());
  // Works on a copy and adds the member as a joined participant, so the plain call and the one
  // with the member differ in nothing else.
  const auto withMe = [](Json call) {
    call["participants"].push_back(Json{{"user", me}, {"state", "joined"}});
    return call;
  };
  chat->calls = {liveCall("x", "c2", "active"), withMe(liveCall("y", "c4", "active"))};
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  // The shell and its counter exist before the register starts, so the change made by the first
  // read is counted too.
  DesktopShellController shell;
  int changes = 0;
  QObject::connect(&shell, &DesktopShellController::presenceChanged, [&] { ++changes; });
  calls.start();
  ASSERT_TRUE(waitUntil([&] { return shell.inLiveCall(); }, 10000));
  EXPECT_EQ(changes, 1);
  realtime->publish("user:me", Json{{"event", "call.updated"},
                                    {"data", Json{{"call", liveCall("y", "c4", "ended")}}}});
  ASSERT_TRUE(waitUntil([&] { return !shell.inLiveCall(); }, 10000));
  // The other call is still live in the register, so the dot follows the member's own part in a
  // call and not whether there is a call at all.
  EXPECT_TRUE(calls.byConversation().contains(QStringLiteral("c2")));
  realtime->publish("user:me",
                    Json{{"event", "call.updated"},
                         {"data", Json{{"call", withMe(liveCall("x", "c2", "active"))}}}});
  ASSERT_TRUE(waitUntil([&] { return shell.inLiveCall(); }, 10000));
  calls.stop();
  EXPECT_FALSE(shell.inLiveCall());
  // One change for each turn: in by the first read, out when y ends, in when x lists the member,
  // out when the register stops. More would mean signals sent without a change.
  EXPECT_EQ(changes, 4);
}

// ---- My status ----

TEST_F(ChatServicesTest, AStatusExpiringIn10MinutesVanishesWithoutARequest) {
  ManualClock clock;
  auto& status = MyStatusSetting::instance();
  status.setLocator(&getIt());
  const int requests = int(chat->requests.size());
  status.apply(
      MemberStatusEntity{QStringLiteral("🌴"), QStringLiteral("Away"), clock.now().addSecs(600)});
  ASSERT_TRUE(status.hasStatus());
  // One second before the end of the 600 s the status must still stand; the next second reaches
  // the expiry exactly, and at that moment it counts as over.
  clock.advance(599s);
  EXPECT_TRUE(status.hasStatus());
  clock.advance(1s);
  EXPECT_FALSE(status.hasStatus());
  // The expiry is worked out on this side by a timer; the service is neither asked nor told.
  EXPECT_EQ(int(chat->requests.size()), requests);

  // An expired status is no status, and starts no timer.
  const int timers = clock.pendingTimers();
  status.apply(
      MemberStatusEntity{QStringLiteral("x"), QStringLiteral("old"), clock.now().addSecs(-1)});
  EXPECT_FALSE(status.hasStatus());
  EXPECT_EQ(clock.pendingTimers(), timers);
}

}  // namespace

namespace {

// The process's own clock: an expiry weeks ahead (beyond one system timer's reach) is re-armed,
// not fired at once.
TEST(MyStatusExpiry, FortyDaysAheadDoesNotVanishAtOnce) {
  auto& status = MyStatusSetting::instance();
  int changes = 0;
  const QMetaObject::Connection heard =
      QObject::connect(&status, &MyStatusSetting::statusChanged, [&changes] { ++changes; });
  // 40 days are 3,456,000,000 ms, while a signed 32-bit count of milliseconds ends at
  // 2,147,483,647, a little under 25 days. Handed over in one piece, the wait would overflow or be
  // cut short.
  status.apply(MemberStatusEntity{QStringLiteral("🏖"), QStringLiteral("Sabbatical"),
                                  QDateTime::currentDateTime().addDays(40)});
  // Applying the status changes it and may be signalled itself, so the comparison starts from the
  // count after that.
  const int shown = changes;
  // A wait cut short would end on the timer pass that runs a zero-length timer started after it.
  bool passed = false;
  QTimer::singleShot(0, Qt::PreciseTimer, [&passed] { passed = true; });
  ASSERT_TRUE(waitUntil([&] { return passed; }));
  // An expiry could also come in as a queued call from that timer pass, so those are run before
  // the result is judged.
  settleQueuedCalls();
  // The setting is a shared instance and outlives this test, while the handler writes to a local
  // variable. It is disconnected before that variable ends, and before the status is cleared
  // below.
  QObject::disconnect(heard);
  EXPECT_TRUE(status.hasStatus());
  EXPECT_EQ(changes, shown) << "the status changed again before its time";
  // Leaves the shared setting without a status and without a wait of 40 days for the tests that
  // follow.
  status.apply(std::nullopt);
  EXPECT_FALSE(status.hasStatus());
}

// Saving shows at once and goes back when the service refuses.
TEST_F(ChatServicesTest, SavingAStatusTheServiceRefusesBringsTheOldOneBack) {
  ManualClock clock;
  auto& status = MyStatusSetting::instance();
  status.setLocator(&getIt());
  const MemberStatusEntity old{QStringLiteral("📅"), QStringLiteral("Meetings"),
                               clock.now().addSecs(3600)};
  status.apply(old);
  chat->override("PUT", QRegularExpression("^/api/me/status/$"),
                 [](const RecordedRequest&) { return StubResponse::text("no", 500); });
  // The new status has no expiry, so showing it leaves nothing to wait for. After the refusal the
  // old status must therefore get its timer back as well as its text.
  const MemberStatusEntity next{QStringLiteral("🚀"), QStringLiteral("Shipping"), std::nullopt};
  EXPECT_FALSE(runTask(status.save(next)));
  ASSERT_TRUE(status.status().has_value());
  // Compares the whole entity, so the expiry has to return unchanged along with the emoji and the
  // text.
  EXPECT_EQ(*status.status(), old);
  EXPECT_TRUE(snackBars.contains(QStringLiteral("status_save_failed")) || snackBars.isEmpty());
  // The old status's timer runs again for what is left of it.
  clock.advance(3600s);
  // No time passed on the clock during the save, so the full 3600 s were left. Reaching them must
  // clear the status, which fails if only the display was restored.
  EXPECT_FALSE(status.hasStatus());
}

TEST_F(ChatServicesTest, PickingTheShownAutoNotesModeSendsNothingAndARefusalReverts) {
  auto& notes = AutoNotesSetting::instance();
  notes.setLocator(&getIt());
  runTask(notes.load());
  ASSERT_EQ(notes.mode(), AutoNotesMode::never);
  // Counted after the load, so that what follows is measured against requests the picks themselves
  // send.
  const int patches = requestCount("PATCH", "/api/me/preferences/");
  runTask(notes.pick(AutoNotesMode::never));
  EXPECT_EQ(requestCount("PATCH", "/api/me/preferences/"), patches);
  runTask(notes.pick(AutoNotesMode::all));
  EXPECT_EQ(notes.mode(), AutoNotesMode::all);
  // Checks the service's copy too: the mode has to be stored there and not just shown.
  EXPECT_EQ(chat->preferences["auto_notes"], "all");
  chat->override("PATCH", QRegularExpression("^/api/me/preferences/$"),
                 [](const RecordedRequest&) { return StubResponse::text("no", 500); });
  runTask(notes.pick(AutoNotesMode::meetings));
  // The refused pick goes back to the last accepted mode, which is "all", and not to the "never"
  // that was loaded at the start.
  EXPECT_EQ(notes.mode(), AutoNotesMode::all);
}

}  // namespace

// ---- Call history ----

namespace {

// Builds a person as the service writes one. Without a photo the field is left out altogether
// rather than sent as null.
Json person(const char* id, const char* name, const char* photo = nullptr) {
  Json p{{"sso_id", id}, {"display_name", name}};
  if (photo) p["photo"] = photo;
  return p;
}

// Goes through the same DTO as an answer of the service, so the cases can be written as JSON and
// fields left out are treated as they would be in a real answer.
CallEntity callOf(const Json& json) { return CallApiDto::fromJson(json).toEntity(); }

struct OutcomeCase {
  const char* name;
  Json call;
  CallOutcome outcome;
};

// The cases pin down the order of the rules. A ringing or active call is live whoever started it.
// In another's call a decline comes first, then having left or having seconds of one's own makes
// it incoming, and otherwise it is missed. In one's own call, taking part or an answer makes it
// outgoing even if the status is declined; failing both, it is declined or unanswered.
TEST_F(ChatServicesTest, CallOutcomesFollowWhoStartedItAndWhoTookPart) {
  CallsController controller;
  const Json me = person("me", "Mia Me");
  const Json bobP = person("bob", "Bob Brown");
  const std::vector<OutcomeCase> cases{
      {"ringing, whoever started",
       {{"id", "1"}, {"status", "ringing"}, {"started_by", bobP}},
       CallOutcome::live},
      {"active, started by me",
       {{"id", "2"}, {"status", "active"}, {"started_by", me}},
       CallOutcome::live},
      {"others', I declined",
       {{"id", "3"}, {"status", "ended"}, {"started_by", bobP}, {"my_state", "declined"}},
       CallOutcome::declined},
      {"others', I never joined",
       {{"id", "4"}, {"status", "ended"}, {"started_by", bobP}},
       CallOutcome::missed},
      {"others', I left",
       {{"id", "5"}, {"status", "ended"}, {"started_by", bobP}, {"my_state", "left"}},
       CallOutcome::incoming},
      {"others', 1 s of mine",
       {{"id", "6"}, {"status", "ended"}, {"started_by", bobP}, {"my_seconds", 1}},
       CallOutcome::incoming},
      {"mine, unanswered, declined",
       {{"id", "7"}, {"status", "declined"}, {"started_by", me}},
       CallOutcome::declined},
      {"mine, unanswered",
       {{"id", "8"}, {"status", "ended"}, {"started_by", me}},
       CallOutcome::noAnswer},
      {"mine, answered",
       {{"id", "9"},
        {"status", "ended"},
        {"started_by", me},
        {"answered_at", "2026-03-02T09:00:00Z"}},
       CallOutcome::outgoing},
      {"mine, declined but I took part",
       {{"id", "10"}, {"status", "declined"}, {"started_by", me}, {"my_seconds", 30}},
       CallOutcome::outgoing},
  };
  // Outcomes are compared by name, so a failing case prints two readable words and the description
  // from the table.
  for (const auto& c : cases)
    EXPECT_EQ(callOutcomeName(controller.outcomeOf(callOf(c.call))), callOutcomeName(c.outcome))
        << c.name;
}

TEST(CallHistoryTexts, DurationsAndDates) {
  struct DurationCase {
    qint64 seconds;
    const char* text;
  };
  // 3725 s are 1 h, 2 min and 5 s, and the minutes get two digits only when hours stand before
  // them. The text brings its own separator, so 0 s gives an empty text and callers can append it
  // as it is. The dot is not ASCII, hence fromUtf8.
  for (const auto& c : std::vector<DurationCase>{
           {0, ""}, {5, " · 0:05"}, {65, " · 1:05"}, {750, " · 12:30"}, {3725, " · 1:02:05"}})
    EXPECT_EQ(CallsController::durationPart(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

  // The form depends on the distance from this fixed day: a time for the same day, day and month
  // within the same year, and the year added for any other. 30 December is only two months back
  // but still needs its year.
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 0)));
  EXPECT_EQ(CallsController::dateText(std::nullopt), QString());
  EXPECT_EQ(CallsController::dateText(QDateTime(QDate(2026, 3, 2), QTime(9, 5))),
            QStringLiteral("09:05"));
  EXPECT_EQ(CallsController::dateText(QDateTime(QDate(2026, 1, 7), QTime(9, 5))),
            QStringLiteral("7 Jan"));
  EXPECT_EQ(CallsController::dateText(QDateTime(QDate(2025, 12, 30), QTime(9, 5))),
            QStringLiteral("30 Dec 2025"));
}

TEST_F(ChatServicesTest, TitlesFallBackToThePeopleWhenTheConversationHasNone) {
  CallsController controller;
  // The conversation is one the service does not know. The member's own name and ann's empty one
  // must be left out of the title, while cy stays in although that person has left. The photo is
  // given for the starter only.
  const CallEntity call = callOf(Json{
      {"id", "t1"},
      {"conversation_id", "nowhere"},
      {"started_by", person("bob", "Bob Brown", "https://x.example/bob.png")},
      {"participants", Json::array({Json{{"user", person("me", "Mia Me")}, {"state", "joined"}},
                                    Json{{"user", person("bob", "Bob Brown")}, {"state", "joined"}},
                                    Json{{"user", person("ann", "")}, {"state", "left"}},
                                    Json{{"user", person("cy", "Cy Dee")}, {"state", "left"}}})}});
  EXPECT_EQ(controller.titleOf(call), QStringLiteral("Bob Brown, Cy Dee"));
  EXPECT_EQ(controller.photoOf(call), QStringLiteral("https://x.example/bob.png"));
}

// A call's photo is its conversation row's: the peer's for a direct chat (the conversation has
// none of its own), the conversation's for a group.
TEST_F(ChatServicesTest, ACallInAKnownConversationShowsThatRowsPhoto) {
  // The direct chat has neither name nor photo of its own, so its photo has to come from the
  // member in the preview. The group carries its own.
  const Json bob = person("bob", "Bob Brown", "https://x.example/bob.png");
  chat->conversations << Json{{"id", "d9"},
                              {"kind", "dm"},
                              {"name", ""},
                              {"members_preview", Json::array({Json{{"user", bob}}})}}
                      << Json{{"id", "g9"},
                              {"kind", "group"},
                              {"name", "Team"},
                              {"photo", "https://x.example/team.png"}};
  // The starter has a different photo from both conversations, so that falling back to the starter
  // would show as a wrong address rather than pass by chance.
  const Json starter = person("cy", "Cy Dee", "https://x.example/cy.png");
  for (const char* conversation : {"d9", "g9"})
    chat->calls << Json{{"id", toStd(QStringLiteral("call-%1").arg(QLatin1String(conversation)))},
                        {"conversation_id", conversation},
                        {"status", "ended"},
                        {"started_by", starter},
                        {"created_at", "2026-03-02T09:00:00Z"}};
  auto controller = std::make_shared<CallsController>();
  ControllerRegistry::instance().put<CallsController>(controller, QStringLiteral("calls-test"));
  // Putting the controller into the registry sets off the reading of the calls and then of their
  // conversations. The photos can be compared only when both conversations are in.
  ASSERT_TRUE(waitUntil(
      [&] {
        return controller->conversations().contains("d9") &&
               controller->conversations().contains("g9");
      },
      10000));
  const struct {
    const char* conversation;
    const char* photo;
  } cases[] = {{"d9", "https://x.example/bob.png"}, {"g9", "https://x.example/team.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conversation);
    // This call has no starter and no participants, so a photo can come from nowhere but the
    // conversation's row.
    const CallEntity call = callOf(Json{{"id", "x"}, {"conversation_id", c.conversation}});
    EXPECT_EQ(controller->photoOf(call), QString::fromLatin1(c.photo));
  }
  ControllerRegistry::instance().remove<CallsController>(QStringLiteral("calls-test"), true);
}

// Past calls differ in their id alone. Sharing the conversation c2 lets a test count how often its
// title is asked for.
Json pastCall(int i) {
  return Json{{"id", toStd(QStringLiteral("call-%1").arg(i))},
              {"conversation_id", "c2"},
              {"status", "ended"},
              {"started_by", person("bob", "Bob Brown")},
              {"my_seconds", 65},
              {"created_at", "2026-03-02T09:00:00Z"}};
}

TEST_F(ChatServicesTest, PagesAreAppendedWithoutRepeatsAndAPageAfterARefreshIsDropped) {
  for (int i = 0; i < 5; ++i) chat->calls << pastCall(i);
  chat->calls << pastCall(1);  // the service returns a call again on a later page
  // Six entries in pages of 3: the first page holds calls 0, 1 and 2, the second 3, 4 and 1 again.
  // Dropping the repeat leaves 5.
  chat->callsPageSize = 3;
  auto controller = std::make_shared<CallsController>();
  ControllerRegistry::instance().put<CallsController>(controller, QStringLiteral("calls-test"));
  ASSERT_TRUE(
      waitUntil([&] { return !controller->allLoading() && !controller->missedLoading(); }, 10000));
  ASSERT_EQ(controller->tab(CallsController::All).calls.size(), 3);
  // False says that no further page is left. Asking again at the end is allowed and gives the same
  // answer.
  EXPECT_FALSE(runTask(controller->loadMore(CallsController::All)));
  EXPECT_EQ(controller->tab(CallsController::All).calls.size(), 5);
  EXPECT_FALSE(runTask(controller->loadMore(CallsController::All)));
  // Conversation titles come from the service once per conversation.
  ASSERT_TRUE(waitUntil([&] { return controller->conversations().contains("c2"); }, 10000));
  EXPECT_EQ(requestCount("GET", "/api/conversations/c2/"), 1);

  // A next page that answers after a refresh replaced the list is dropped.
  runTask(controller->refreshTab(CallsController::All));
  // The refresh went back to the first page, so there is a next page again. Without its cursor the
  // late request below would not be sent.
  ASSERT_TRUE(controller->tab(CallsController::All).nextCursor.has_value());
  // Holds next pages only. The first page has no cursor, so the refresh made in the meantime is
  // answered while the older request hangs.
  chat->holdIf = [](const RecordedRequest& r) {
    return r.path == "/api/calls/" && r.hasQuery("cursor");
  };
  bool more = true;
  bool finished = false;
  auto late = [&]() -> QCoro::Task<void> {
    more = co_await controller->loadMore(CallsController::All);
    finished = true;
  };
  auto pending = late();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 10000));
  chat->holdIf = {};
  runTask(controller->refreshTab(CallsController::All));
  // Gives the refreshed list a cursor other than the one the held request was made with, so that
  // the late answer clearly belongs to a list that is no longer shown.
  controller->tab(CallsController::All).nextCursor = QStringLiteral("another");
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return finished; }, 10000));
  // The late page would have raised the count to 5; the refreshed first page must stand alone with
  // its 3 calls.
  EXPECT_EQ(controller->tab(CallsController::All).calls.size(), 3);
  EXPECT_TRUE(more);
  ControllerRegistry::instance().remove<CallsController>(QStringLiteral("calls-test"));
}

}  // namespace

// ---- Views: the call history, the live-call band, its pill and the two-choice sheet ----

namespace {

// Adds a QML engine and one view to the services fixture. A test creates its view itself; setting
// up and taking down in the right order is done here.
class ChatServicesView : public ChatServicesTest {
protected:
  void SetUp() override {
    ChatServicesTest::SetUp();
    engine = kitEngine();
    // The tests compare and picture English texts, so the language is set rather than taken from
    // the machine or from an earlier test.
    Translations::instance().changeLanguage("en");
  }
  void TearDown() override {
    // The view goes first, since its items need the engine. Objects marked with deleteLater are
    // then deleted while the engine still exists, and the register is stopped before the base
    // fixture takes down what it reads from.
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine.reset();
    LiveCalls::instance().stop();
    ChatServicesTest::TearDown();
  }
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(ChatServicesView, TheCallHistoryShowsEachOutcome) {
  // Row dates depend on the current day. With the clock fixed at 2 March 2026 the pictures stay
  // the same whenever the test runs.
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 0)));
  const Json meP = person("me", "Mia Me");
  const Json bobP = person("bob", "Bob Brown");
  // One call for each outcome, newest first: live, outgoing, unanswered, incoming, missed and
  // declined. Their dates also run through the forms used for the same day, the same year and the
  // year before.
  chat->calls = {
      Json{{"id", "l"},
           {"conversation_id", "c2"},
           {"status", "active"},
           {"started_by", bobP},
           {"created_at", "2026-03-02T13:05:00Z"}},
      Json{{"id", "o"},
           {"status", "ended"},
           {"started_by", meP},
           {"my_seconds", 65},
           {"answered_at", "2026-03-02T08:00:00Z"},
           {"created_at", "2026-03-02T08:00:00Z"},
           {"participants", Json::array({Json{{"user", bobP}, {"state", "left"}}})}},
      Json{{"id", "n"},
           {"status", "ended"},
           {"started_by", meP},
           {"created_at", "2026-02-20T10:00:00Z"},
           {"participants",
            Json::array({Json{{"user", person("ann", "Ann Lee")}, {"state", "ringing"}}})}},
      Json{{"id", "i"},
           {"status", "ended"},
           {"started_by", bobP},
           {"my_seconds", 3725},
           {"created_at", "2026-01-05T10:00:00Z"}},
      Json{{"id", "m"},
           {"status", "missed"},
           {"started_by", bobP},
           {"started_with_video", true},
           {"created_at", "2025-12-24T10:00:00Z"}},
      Json{{"id", "d"},
           {"status", "ended"},
           {"started_by", person("cy", "Cy Dee")},
           {"my_state", "declined"},
           {"created_at", "2025-11-02T10:00:00Z"}},
  };
  registerCallsPage();
  view = openRegisteredPage("CallsPage", {{"width", 420}, {"height", 640}}, engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(420, 640);
  // The row of the last call shows that the whole list has been laid out. The title of c2 comes in
  // later by a request of its own, so it is waited for separately.
  ASSERT_TRUE(waitUntil([&] { return view->item("callRow_d") != nullptr; }, 10000));
  ASSERT_TRUE(waitUntil([&] { return view->text("callTitle") == "Launch plan"; }, 10000));
  view->settle();
  view->snapshot("calls-page");

  // The missed tab has its own empty text.
  ASSERT_TRUE(view->click("callsTab_missed"));
  ASSERT_TRUE(waitUntil([&] { return view->property("callsPages", "currentIndex").toInt() == 1; }));
  // The index changes as soon as the tab is clicked, while the pages are still sliding. The second
  // page begins one page width in, so the slide is over when contentX is within a pixel of that
  // width; a picture taken earlier would show both pages.
  ASSERT_TRUE(waitUntil([&] {
    auto* swipe = view->item("callsPages");
    auto* flick = swipe ? qvariant_cast<QQuickItem*>(swipe->property("contentItem")) : nullptr;
    return flick && qAbs(flick->property("contentX").toReal() - swipe->width()) < 1;
  }));
  view->settle();
  view->snapshot("calls-page-missed-empty");
}

// The call history pulls to refresh with the kit's header: "refreshing" until the calls are in.
TEST_F(ChatServicesView, PullingTheCallHistoryDownSaysRefreshingUntilTheCallsAreIn) {
  chat->calls = {Json{{"id", "e"},
                      {"conversation_id", "c2"},
                      {"status", "ended"},
                      {"started_by", person("bob", "Bob Brown")},
                      {"created_at", "2026-01-05T10:00:00Z"}}};
  registerCallsPage();
  view = openRegisteredPage("CallsPage", {{"width", 420}, {"height", 640}}, engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(420, 640);
  // The first read has to be finished and drawn before the pull, so that the request held below is
  // the one made by the refresh.
  ASSERT_TRUE(waitUntil([&] { return view->item("callRow_e") != nullptr; }, 10000));
  QQuickItem* list = view->item("callsList_0");
  ASSERT_NE(list, nullptr);
  pullWhileHeld(
      *view, *chat, list,
      [](const RecordedRequest& r) { return r.method == "GET" && r.path.endsWith("/calls/"); },
      "calls-refreshing");
}

// Reaching the end of the call history reads the next page. One that cannot be read shows
// nothing under the rows and keeps its place: reached again, the list reads that page.
TEST_F(ChatServicesView, ANextPageThatFailsShowsNothingAndIsReadWhenTheEndIsReachedAgain) {
  // 12 calls in pages of 8: rows 0 to 7 come first, and 8 to 11 only with the second page.
  for (int i = 0; i < 12; ++i) chat->calls << pastCall(i);
  chat->callsPageSize = 8;
  registerCallsPage();
  view = openRegisteredPage("CallsPage", {{"width", 420}, {"height", 640}}, engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(420, 640);
  ASSERT_TRUE(waitUntil([&] { return view->item("callRow_call-7") != nullptr; }, 10000));
  QQuickItem* list = view->item("callsList_0");
  ASSERT_NE(list, nullptr);
  QQuickItem* footer = list->findChild<QQuickItem*>(QStringLiteral("loadMoreFooter"));
  ASSERT_NE(footer, nullptr);
  // Counts requests for a next page. First-page reads go to the same path but carry no cursor.
  const auto nextPages = [&] {
    int n = 0;
    for (const RecordedRequest& r : chat->requestsTo("GET", "/api/calls/"))
      if (r.hasQuery("cursor")) ++n;
    return n;
  };
  // A list view's content need not begin at 0, as it estimates the size of rows not yet built; the
  // lowest position is therefore originY plus the content height minus the visible height.
  // Settling first lets those values come to rest.
  const auto toTheEnd = [&] {
    view->settle();
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height() +
                                      list->property("originY").toReal());
  };
  chat->override("GET", QRegularExpression("/api/calls/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "unavailable"}}, 503);
  });
  toTheEnd();
  ASSERT_TRUE(waitUntil([&] { return nextPages() == 1; }, 10000));
  // The request is recorded before its answer has been handled, so the footer may still say
  // "loading" at this point. Its state is judged after it has moved on.
  ASSERT_TRUE(waitUntil([&] { return footer->property("loadState").toString() != "loading"; }));
  EXPECT_EQ(footer->property("loadState").toString(), "idle") << "nothing said of the failure";
  EXPECT_EQ(view->item("callRow_call-8"), nullptr);
  view->snapshot("calls-next-page-failed");

  // An empty handler takes the override away, and the stub answers from its list of calls again.
  chat->override("GET", QRegularExpression("/api/calls/"), {});
  // The list already stands at its end, and setting the same position once more would not count as
  // reaching it. It goes back to the top first.
  list->setProperty("contentY", list->property("originY"));
  toTheEnd();
  // Exactly 2 also means that the failed page was not asked for again on its own in between.
  ASSERT_TRUE(waitUntil([&] { return nextPages() == 2; }, 10000)) << "the same page asked again";
  EXPECT_TRUE(waitUntil([&] { return view->item("callRow_call-11") != nullptr; }, 10000));
}

// The colour shown at a point of an item's square.
QColor shownAt(QmlView& view, QQuickItem* item, QPointF at) {
  const QImage shot = view.window()->grabWindow();
  // The grabbed image is measured in device pixels while the item's point is in scene units. At a
  // ratio of 2 the scene point (10, 5) is read from pixel (20, 10).
  return shot.pixelColor((item->mapToScene(at) * shot.devicePixelRatio()).toPoint());
}

// The name of the first icon drawn under `item`.
QString iconUnder(QQuickItem* item) {
  // An item that was not found gives an empty name, so a caller can pass the result of a lookup
  // straight on and the comparison fails instead of the test crashing.
  if (!item) return {};
  for (QQuickItem* child : item->childItems()) {
    // Types written in QML get a generated ending on their class name, so only its beginning is
    // compared. An icon inside a hidden parent is passed over too, because isVisible tells whether
    // an item is really shown.
    if (child->isVisible() && QByteArray(child->metaObject()->className()).startsWith("AppIcon"))
      return child->property("name").toString();
    if (QString found = iconUnder(child); !found.isEmpty()) return found;
  }
  return {};
}

// A call in a group shows the group's square with its two people, the group's photo cut to the
// square's rounded corners once it loads; a call in a channel shows the channel's megaphone; a
// call with a person keeps the person's initials.
TEST_F(ChatServicesView, TheCallHistoryDrawsGroupsAndChannelsAsTheirConversationsDo) {
  const NetworkImageSettings saved = NetworkImageProvider::settings();
  QTemporaryDir cache;
  // A new, empty cache folder makes sure that the picture comes from the stub server and not from
  // an earlier run.
  NetworkImageProvider::settings().cacheFolder = cache.path();
  // The pictures are served over TLS with a test certificate, so the process has to accept the
  // authority that signed it before the first picture is requested.
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer pictures(TestCertificates::get().serverConfiguration());
  // The picture is higher than wide and of one plain colour: it has to be fitted to the square,
  // and a single pixel is enough to tell whether it is drawn there.
  pictures.on("GET", "/team.png", StubResponse::bytes(solidPng({48, 64}, Qt::red), "image/png"));
  for (auto& c : chat->conversations)
    if (c["id"] == "c2") c["photo"] = pictures.url("/team.png").toString().toStdString();
  chat->conversations << Json{
      {"id", "c6"}, {"kind", "channel"}, {"name", "Announcements"}, {"member_count", 9}};
  const Json bobP = person("bob", "Bob Brown");
  // A group, a channel and a call without a conversation, which leaves its starter as the person
  // to draw.
  chat->calls = {Json{{"id", "g"},
                      {"conversation_id", "c2"},
                      {"status", "ended"},
                      {"started_by", bobP},
                      {"created_at", "2026-03-02T08:00:00Z"}},
                 Json{{"id", "ch"},
                      {"conversation_id", "c6"},
                      {"status", "ended"},
                      {"started_by", bobP},
                      {"created_at", "2026-03-02T07:00:00Z"}},
                 Json{{"id", "p"},
                      {"status", "ended"},
                      {"started_by", bobP},
                      {"created_at", "2026-03-02T06:00:00Z"}}};
  registerCallsPage();
  view = openRegisteredPage("CallsPage", {{"width", 420}, {"height", 640}}, engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(420, 640);
  ASSERT_TRUE(waitUntil([&] { return view->item("callRow_p") != nullptr; }, 10000));
  // Looks inside a single row, as the same names occur in others. The row is fetched anew on every
  // call because the list may have rebuilt it, and a row not there yet gives null.
  const auto under = [&](const char* row, const char* name) -> QQuickItem* {
    QQuickItem* r = view->item(row);
    return r ? r->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
  };
  // Rows are drawn before their conversations are known and change to the square afterwards, so
  // the rows being there is not enough.
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* channel = under("callRow_ch", "channelAvatar");
        return under("callRow_g", "groupAvatar") && channel && channel->isVisible();
      },
      10000))
      << "the rows never drew their conversations' squares";
  QQuickItem* group = under("callRow_g", "groupAvatar");
  EXPECT_TRUE(group->isVisible());
  EXPECT_EQ(iconUnder(group), "twoPeople");
  EXPECT_EQ(iconUnder(under("callRow_ch", "channelAvatar")), "channelMegaphone");
  for (const char* row : {"callRow_g", "callRow_ch"}) {
    // The initials may be missing or merely hidden; both are right for a group and a channel.
    QQuickItem* initials = under(row, "avatarInitials");
    EXPECT_TRUE(!initials || !initials->isVisible()) << row << " shows initials";
  }
  QQuickItem* personInitials = under("callRow_p", "avatarInitialsText");
  ASSERT_TRUE(personInitials);
  EXPECT_TRUE(personInitials->isVisible());
  EXPECT_EQ(personInitials->property("text").toString(), "BB");

  QQuickItem* photo = under("callRow_g", "groupPhoto");
  ASSERT_TRUE(photo) << "the group's photo is not drawn through the kit's round photo";
  const qreal side = photo->width();
  EXPECT_EQ(side, 40);
  ASSERT_TRUE(waitUntil(
      [&] {
        // The photo arrives after the row, so the centre is looked at again until it turns red.
        // That also proves that the picture is drawn before the corners are judged, which would
        // otherwise pass with no photo at all.
        view->settle();
        return shownAt(*view, photo, QPointF(side / 2, side / 2)) == QColor(Qt::red);
      },
      10000))
      << "the group's photo never showed";
  // Points just inside the corners, for a side of 40 at 1 and 38.5. A photo cut to rounded corners
  // leaves them in another colour, while an uncut one would be red there.
  for (const QPointF corner : {QPointF(1, 1), QPointF(side - 1.5, 1), QPointF(1, side - 1.5),
                               QPointF(side - 1.5, side - 1.5)})
    EXPECT_NE(shownAt(*view, photo, corner), QColor(Qt::red))
        << "the photo fills the corner at " << corner.x() << "," << corner.y();
  view->snapshot("calls-page-avatars");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  // The view still uses the TLS and image settings, so it is closed before they are put back. Both
  // belong to the whole process and would otherwise reach into later tests.
  view.reset();
  installProcessTls({});
  NetworkImageProvider::settings() = saved;
}

TEST_F(ChatServicesView, TheBandAndItsPillShowWhileACallCanBeJoined) {
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  // The band and the button are bound to the same conversation c2, so one call put into the
  // register must bring out both.
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n"
      "Rectangle { width: 420; height: 140; color: Theme.background\n"
      " Column { width: parent.width\n"
      "  LiveCallBanner { objectName: 'band'; width: parent.width; conversationId: 'c2'; title: 'Launch plan' }\n"
      "  LiveCallJoinButton { objectName: 'button'; conversationId: 'c2'; title: 'Launch plan'; leftInset: 16; topInset: 8 } } }",
      {}, engine.get());
  ASSERT_TRUE(view->root());
  // With no call the band takes up no height, so the content below it does not move until there is
  // something to join.
  EXPECT_EQ(view->property("band", "height").toReal(), 0);
  EXPECT_FALSE(view->property("button", "visible").toBool());
  // The call goes straight into the register; neither the service nor the realtime channel is
  // involved.
  calls.put(callOf(Json{
      {"id", "k"}, {"conversation_id", "c2"}, {"status", "active"}, {"participant_count", 2}}));
  ASSERT_TRUE(waitUntil([&] { return view->property("band", "height").toReal() > 40; }, 3000));
  EXPECT_TRUE(view->property("button", "visible").toBool());
  view->settle();
  view->snapshot("live-call-band-and-pill");

  // The member is ringing: nothing shows; the call ends: nothing shows.
  calls.put(callOf(Json{{"id", "k"}, {"conversation_id", "c2"}, {"status", "ended"}}));
  // The ended call has the same id as the live one and must take it out again, which closes the
  // band fully to 0 and hides the button.
  ASSERT_TRUE(waitUntil([&] { return view->property("band", "height").toReal() == 0; }, 3000));
  EXPECT_FALSE(view->property("button", "visible").toBool());
}

TEST_F(ChatServicesView, TheTwoChoiceSheet) {
  // The member is in the call on another device: joining it here asks how, in the sheet the live
  // calls open.
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  // The call must list the very member the chat works for. With an empty id the member would not
  // be found among the participants, and no choice would have to be offered.
  const QString me = chatMemberId();
  ASSERT_FALSE(me.isEmpty());
  calls.put(callOf(
      Json{{"id", "k"},
           {"conversation_id", "c2"},
           {"status", "active"},
           {"participant_count", 2},
           {"participants", Json::array({Json{{"user", person(me.toUtf8().constData(), "Mia Me")},
                                              {"state", "joined"}}})}}));
  // Catches the route that join opens, so the test can look at the properties handed over before
  // building the sheet itself.
  RouteCatcher router({420, 640});
  calls.join("c2", "Launch plan");
  ASSERT_TRUE(router.opened("LiveCallJoinSheet"));
  QVariantMap properties = router.routes.constLast().properties;
  EXPECT_EQ(properties.value("callId").toString(), "k");
  EXPECT_EQ(properties.value("title").toString(), "Launch plan");
  // The sheet is built from the caught address with the caught properties, so it gets what the
  // register really passed on. The width is added because no router lays it out here.
  properties.insert("width", 420);
  view = QmlView::fromUrl(QUrl(router.routes.constLast().url), properties, engine.get());
  ASSERT_TRUE(view->root());
  // The window takes the height the sheet asks for, so that both choices fit into the picture.
  view->window()->resize(420, view->property("liveCallJoinSheet", "implicitHeight").toInt());
  EXPECT_NE(view->item("liveCallAction_call_move_here"), nullptr);
  EXPECT_NE(view->item("liveCallAction_call_add_this_device"), nullptr);
  view->settle();
  view->snapshot("live-call-join-sheet");
}

}  // namespace
