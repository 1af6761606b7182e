// Calls in the real program, found as assistive technology finds them. The member opens the direct
// chat with Bogdan, calls him from the chat's profile, and the call window joins the room where
// Bogdan waits with his camera; the member mutes, then hangs up, which leaves. And Bogdan calls the
// member: the host's popup rings, accepting with video opens the call window, which joins; closing
// that window asks first, staying keeps the call, leaving ends it and closes the window. Started
// with one window only, the answered call's page comes over the main window instead; minimised,
// the call goes on in a floating panel that can be dragged but stays inside, and opens it again;
// ended from that panel, the call leaves the service and the room once each.
// The presence dot on the rail's avatar is red while the member is in a call and green again once
// it has ended, as the service's call notices tell it; while a call goes on without the member,
// the chat offers to join it until it ends.
#include "sandbox/road_fixture.h"
#include "sandbox/screen_reading.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"

#include <algorithm>
#include <array>

#include <QTest>

namespace {

class CallRoadTest : public RoadFixture {
protected:
  // Starts the program (given these arguments), signs member A in, waits until the realtime
  // channel listens to A and has Bogdan ring A (call under ASSERT_NO_FATAL_FAILURE); `callId`
  // gets the ringing call's id.
  void signInAndRing(const QString& shotPrefix, QString& callId,
                     const QStringList& arguments = {}) {
    ASSERT_NO_FATAL_FAILURE(signInAndListen(shotPrefix, arguments));
    callId = sandbox->ringAFromB();
  }
  // Starts the program (given these arguments), signs member A in and waits until the realtime
  // channel listens to A (call under ASSERT_NO_FATAL_FAILURE).
  void signInAndListen(const QString& shotPrefix, const QStringList& arguments = {}) {
    ASSERT_NO_FATAL_FAILURE(startProgram(arguments));
    const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                                QLatin1String(Sandbox::kPasswordA), shotPrefix);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
    const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
    ASSERT_TRUE(sandbox->realtime().waitFor(
        [&] { return !sandbox->realtime().subscribers(personal).isEmpty(); }, kPatienceMs))
        << context();
  }
  bool clickButton(const QString& name) {
    const auto button = tree->waitFor(atspi_role::button, name, kPatienceMs);
    return button && desktop->click(button->centre());
  }
  // A control of the call window's own bar: the one in the row of its "Hang up" (the chat's profile
  // panel in the main window has a "Mute" of its own).
  std::optional<AccessibleTree::Element> callBarButton(const QString& name) {
    const auto hangUp = tree->waitFor(atspi_role::button, QStringLiteral("Hang up"), kPatienceMs);
    if (!hangUp) return std::nullopt;
    std::optional<AccessibleTree::Element> found;
    waitUntil(
        [&] {
          for (const auto& e : tree->findAll(atspi_role::button, name))
            if (std::abs(e.centre().y() - hangUp->centre().y()) < hangUp->extents.height() &&
                std::abs(e.centre().x() - hangUp->centre().x()) < 400) {
              found = e;
              return true;
            }
          return false;
        },
        kPatienceMs);
    return found;
  }
  // Waits until the call is up on the member's side, where its controls take presses: the call
  // bar's transcription control shows only then. The room hears the member join, and even the
  // member's media, while the program still publishes the microphone and the camera; the call
  // page's other controls stand dimmed meanwhile and let a press go.
  bool waitForTheCallUp() {
    return tree->waitFor(atspi_role::button, QStringLiteral("Start transcription"), kPatienceMs)
        .has_value();
  }
  // Waits until Bogdan's camera shows in the call, large: its colour bars on the screen.
  bool waitForHisPicture() {
    return waitUntil([&] { return screen_reading::showsColourBars(desktop->screenshot()); },
                     kPatienceMs);
  }
  bool microphoneMutedInTheRoom() {
    const auto* me = memberA();
    if (!me) return false;
    for (const auto& t : me->tracks)
      if (t.source() == livekit::MICROPHONE) return t.muted();
    return false;
  }
  bool microphoneReachedTheRoom() {
    return sandbox->roomMedia()
        .received(QLatin1String(Sandbox::kRoomIdentityOfA))
        .contains(QStringLiteral("audio"));
  }
  bool cameraReachedTheRoom() {
    return sandbox->roomMedia()
        .received(QLatin1String(Sandbox::kRoomIdentityOfA))
        .contains(QStringLiteral("video"));
  }
  // Clicks the call window's close button, as its window manager would deliver it, and waits for
  // the question.
  std::optional<AccessibleTree::Element> askToCloseCallWindow(const QString& answer) {
    if (!desktop->closeWindow(QStringLiteral("Bogdan Barbu"))) return std::nullopt;
    return tree->waitFor(atspi_role::button, answer, kPatienceMs);
  }
  bool leavePosted(const QString& callId) {
    return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("POST"),
                              QStringLiteral("/api/calls/") + callId + QStringLiteral("/leave/"));
  }
  // The main window's place on the screen.
  std::optional<QRect> mainWindowArea() {
    const auto frame = tree->find(QStringLiteral("frame"));
    if (!frame) return std::nullopt;
    return frame->extents;
  }
  // The call's floating panel: the panel of that name holding the "Full screen" button (Bogdan's
  // office on the office page is a panel of the same name).
  std::optional<AccessibleTree::Element> floatingPanel() {
    const auto open = tree->find(atspi_role::button, QStringLiteral("Full screen"));
    if (!open) return std::nullopt;
    for (const auto& panel : tree->findAll(QStringLiteral("panel"), QStringLiteral("Bogdan Barbu")))
      if (panel.extents.contains(open->centre())) return panel;
    return std::nullopt;
  }
  // How far each edge of `inner` lies inside `outer`: left, top, right, bottom.
  static std::array<int, 4> insets(const QRect& inner, const QRect& outer) {
    return {inner.x() - outer.x(), inner.y() - outer.y(),
            (outer.x() + outer.width()) - (inner.x() + inner.width()),
            (outer.y() + outer.height()) - (inner.y() + inner.height())};
  }
  // The colour of the presence dot on the rail's avatar, read from the screen: which of the two
  // dot colours fills a dot-sized patch at the avatar's lower right corner; null when neither does.
  std::optional<QRgb> railPresence() {
    const auto account = tree->find(atspi_role::button, QStringLiteral("Account settings"));
    if (!account) return std::nullopt;
    const QImage screen = desktop->screenshot();
    const QRect corner(account->extents.center(), account->extents.bottomRight() + QPoint(4, 4));
    for (const QRgb colour : {kInCall, kOnline})
      if (!screen_reading::areasOf(screen, colour, 12, corner).isEmpty()) return colour;
    return std::nullopt;
  }
  static constexpr QRgb kInCall = 0xFFEF4444;
  static constexpr QRgb kOnline = 0xFF22A447;
  const LiveKitTestServer::Participant* memberA() {
    return sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  }
  void callBogdanFromTheChat();
  // The id of the call A started last (the service's answer to the start).
  QString lastCallId() {
    const auto& calls = sandbox->chat().calls;
    return calls.isEmpty() ? QString()
                           : QString::fromStdString(calls.last().value("id", std::string()));
  }
};

// A opens the direct chat with Bogdan and calls him from the chat's profile (from the profile
// still open, on a second call); returns once the call window asked the service to start the call
// (call under ASSERT_NO_FATAL_FAILURE).
void CallRoadTest::callBogdanFromTheChat() {
  if (tree->find(atspi_role::button, QStringLiteral("Call"))) {
    ASSERT_TRUE(clickButton(QStringLiteral("Call"))) << context();
    return;
  }
  const auto chatTab =
      tree->waitFor(QStringLiteral("page tab"), QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));
  const auto bogdan =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Bogdan Barbu, 2"), kPatienceMs);
  ASSERT_TRUE(bogdan) << context();
  ASSERT_TRUE(desktop->click(bogdan->centre()));
  ASSERT_TRUE(clickButton(QStringLiteral("Profile"))) << context();
  // The profile panel slides in; a person clicks once it has settled.
  QTest::qWait(800);
  ASSERT_TRUE(clickButton(QStringLiteral("Call"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/") +
                                         QLatin1String(Sandbox::kDirectConversation) +
                                         QStringLiteral("/calls/"),
                                     kPatienceMs))
      << context();
}

TEST_F(CallRoadTest, CallingFromADirectChatJoinsTheRoomAndShowsTheOthersTile) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("call-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The call window starts the call, enters the room and publishes the microphone.
  ASSERT_NO_FATAL_FAILURE(callBogdanFromTheChat());
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return microphoneReachedTheRoom(); }, kPatienceMs))
      << "the microphone's media reached the room\n"
      << context();
  // Bogdan's tile, by his name, in the call window.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitForHisPicture()) << "his camera shows\n" << context();
  desktop->saveScreenshot(QStringLiteral("call-2-window"));

  // Muting from the call window's bar reaches the room; the button turns into "Unmute".
  ASSERT_TRUE(waitForTheCallUp()) << context();
  const auto mute = callBarButton(QStringLiteral("Mute"));
  ASSERT_TRUE(mute) << context();
  ASSERT_TRUE(desktop->click(mute->centre()));
  ASSERT_TRUE(waitUntil([&] { return microphoneMutedInTheRoom(); }, kPatienceMs)) << context();
  ASSERT_TRUE(callBarButton(QStringLiteral("Unmute"))) << context();
  desktop->saveScreenshot(QStringLiteral("call-3-muted"));

  // Hanging up ends the room, then posts the leave.
  const QString callId = lastCallId();
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return !memberA()->connected; }, kPatienceMs)) << context();
  EXPECT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
}

TEST_F(CallRoadTest, AnAnsweredRingJoinsInTheCallWindowWhichAsksBeforeItCloses) {
  // Bogdan calls: the host's popup rings with his name and the three answers.
  QString callId;
  ASSERT_NO_FATAL_FAILURE(signInAndRing(QStringLiteral("ring-1-"), callId));
  const auto video = tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs);
  ASSERT_TRUE(video) << context();
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Audio"))) << context();
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Decline"))) << context();
  waitUntil([] { return false; }, 500);  // the popup's first frame
  desktop->saveScreenshot(QStringLiteral("ring-2-popup"));

  // Accepting with video opens the call window, which joins with the camera on.
  ASSERT_TRUE(desktop->click(video->centre()));
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/calls/") + callId + QStringLiteral("/join/"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return cameraReachedTheRoom(); }, kPatienceMs))
      << "the camera's media reached the room\n"
      << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Decline"))) << "the popup went away\n"
                                                                          << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitForHisPicture()) << "his camera shows\n" << context();
  desktop->saveScreenshot(QStringLiteral("ring-3-window"));

  ASSERT_TRUE(waitForTheCallUp()) << context();
  const auto mute = callBarButton(QStringLiteral("Mute"));
  ASSERT_TRUE(mute) << context();
  ASSERT_TRUE(desktop->click(mute->centre()));
  ASSERT_TRUE(waitUntil([&] { return microphoneMutedInTheRoom(); }, kPatienceMs)) << context();

  // Closing the window asks first; staying keeps the window and the call.
  const auto stay = askToCloseCallWindow(QStringLiteral("Stay"));
  ASSERT_TRUE(stay) << context();
  ASSERT_TRUE(desktop->click(stay->centre()));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Stay")); },
                        kPatienceMs))
      << context();
  EXPECT_TRUE(memberA()->connected);
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Hang up"))) << context();

  // Asked again, leaving posts the leave and closes the window.
  const auto leave = askToCloseCallWindow(QStringLiteral("Leave"));
  ASSERT_TRUE(leave) << context();
  desktop->saveScreenshot(QStringLiteral("ring-4-leave-question"));
  ASSERT_TRUE(desktop->click(leave->centre()));
  ASSERT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return !memberA()->connected; }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Hang up")); },
                        kPatienceMs))
      << "the call window closed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("ring-5-left"));
}

// Answered, Bogdan's call rings Carmen too: she shows as a ringing tile beside Bogdan's, who
// speaks, his camera cut to his tile's rounded corners, in a wide window and in a narrow one.
TEST_F(CallRoadTest, AColleagueRungIntoTheCallShowsAsARingingTileBesideTheSpeaker) {
  QString callId;
  ASSERT_NO_FATAL_FAILURE(signInAndRing(QStringLiteral("rung-1-"), callId));
  const auto audio = tree->waitFor(atspi_role::button, QStringLiteral("Audio"), kPatienceMs);
  ASSERT_TRUE(audio) << context();
  ASSERT_TRUE(desktop->click(audio->centre()));
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();

  // Bogdan invites Carmen: the service rings her and tells the call's members.
  bool invited = false;
  for (Json& call : sandbox->chat().calls) {
    if (call.value("id", std::string()) != callId.toStdString()) continue;
    call["participants"].push_back(Json{
        {"user", Json{{"sso_id", Sandbox::kMemberC.ssoId},
                      {"display_name",
                       std::string(Sandbox::kMemberC.firstName) + " " + Sandbox::kMemberC.lastName},
                      {"first_name", Sandbox::kMemberC.firstName},
                      {"last_name", Sandbox::kMemberC.lastName},
                      {"email", Sandbox::kMemberC.email}}},
        {"state", "ringing"}});
    call["participant_count"] = 3;
    sandbox->chat().announceCall(call);
    invited = true;
  }
  ASSERT_TRUE(invited) << context();
  sandbox->rooms().sendSpeakers(callId, {{QLatin1String(Sandbox::kRoomIdentityOfB), 0.8F}});
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Carmen Cojocaru"), kPatienceMs))
      << "her ringing tile\n"
      << context();
  for (const int width : {1280, 600}) {
    ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Bogdan Barbu"), {0, 0}));
    ASSERT_TRUE(desktop->resizeWindow(QStringLiteral("Bogdan Barbu"), {width, 800}));
    const auto carmen =
        tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Carmen Cojocaru"), kPatienceMs);
    ASSERT_TRUE(carmen) << context();
    ASSERT_TRUE(tree->settle(*carmen).has_value()) << context();
    desktop->saveScreenshot(QStringLiteral("rung-2-ringing-tile-%1").arg(width));
  }
  // His camera is cut to his tile's rounded corners: the stage shows just inside each corner,
  // his picture a little further in.
  // His tile is the largest picture of that name (the office's floor shows his avatar too).
  QRect box;
  for (const auto& graphic :
       tree->findAll(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu")))
    if (graphic.extents.width() * graphic.extents.height() > box.width() * box.height())
      box = graphic.extents;
  ASSERT_GT(box.width(), 200) << context();
  const QImage screen = desktop->screenshot();
  const QRgb stage = screen.pixel(box.left() - 4, box.center().y());
  for (const auto& [corner, inward] :
       {std::pair(box.topLeft(), QPoint(1, 1)), std::pair(box.topRight(), QPoint(-1, 1)),
        std::pair(box.bottomRight(), QPoint(-1, -1)), std::pair(box.bottomLeft(), QPoint(1, -1))}) {
    EXPECT_EQ(screen.pixel(corner + inward), stage) << corner.x() << "," << corner.y();
    // The test camera's top corners are white and blue bars; its bottom right is noise.
    if (corner.y() == box.top()) {
      EXPECT_NE(screen.pixel(corner + inward * 10), stage) << corner.x() << "," << corner.y();
    }
  }

  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  EXPECT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
}

TEST_F(CallRoadTest, WithOneWindowTheCallGoesOnInAFloatingPanelThatStaysInsideAndReopens) {
  // Bogdan calls; accepting with video brings the call's page up over the main window.
  QString callId;
  ASSERT_NO_FATAL_FAILURE(
      signInAndRing(QStringLiteral("one-window-1-"), callId, {QStringLiteral("--one-window")}));
  const auto video = tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs);
  ASSERT_TRUE(video) << context();
  ASSERT_TRUE(desktop->click(video->centre()));
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  const auto minimise = tree->waitFor(atspi_role::button, QStringLiteral("Minimise"), kPatienceMs);
  ASSERT_TRUE(minimise) << "the page over the main window can be minimised\n" << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  const auto window = mainWindowArea();
  ASSERT_TRUE(window) << context();
  ASSERT_TRUE(waitForHisPicture()) << "his camera shows\n" << context();
  desktop->saveScreenshot(QStringLiteral("one-window-2-call-page"));

  // Minimised, the call goes on in the panel, 24 from the window's lower right corner.
  ASSERT_TRUE(waitForTheCallUp()) << context();
  ASSERT_TRUE(desktop->click(minimise->centre()));
  std::optional<AccessibleTree::Element> panel;
  ASSERT_TRUE(waitUntil([&] { return (panel = floatingPanel()).has_value(); }, kPatienceMs))
      << context();
  EXPECT_EQ(panel->extents.size(), QSize(300, 233));
  EXPECT_EQ(insets(panel->extents, *window)[2], 24) << context();
  EXPECT_EQ(insets(panel->extents, *window)[3], 24) << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Minimise"))) << context();
  EXPECT_TRUE(memberA()->connected) << "the call goes on";
  waitUntil([] { return false; }, 800);
  desktop->saveScreenshot(QStringLiteral("one-window-3-panel"));

  // Dragged past the window's upper left corner, it stops 24 inside.
  const QPoint grip = panel->extents.topLeft() + QPoint(150, 60);
  ASSERT_TRUE(desktop->drag(
      grip, QPoint(std::max(0, window->x() - 40), std::max(0, window->y() - 40)), 100));
  ASSERT_TRUE(waitUntil(
      [&] {
        panel = floatingPanel();
        return panel && insets(panel->extents, *window)[0] == 24 &&
               insets(panel->extents, *window)[1] == 24;
      },
      kPatienceMs))
      << (panel ? QStringLiteral("the panel is at %1,%2")
                      .arg(panel->extents.x() - window->x())
                      .arg(panel->extents.y() - window->y())
                      .toStdString()
                : std::string("no panel"))
      << "\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("one-window-4-dragged"));

  // Its "Full screen" button brings the page back; hanging up there posts the leave.
  const auto open = tree->waitFor(atspi_role::button, QStringLiteral("Full screen"), kPatienceMs);
  ASSERT_TRUE(open) << context();
  ASSERT_TRUE(desktop->click(open->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Minimise"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return !floatingPanel(); }, kPatienceMs)) << "the panel went away\n"
                                                                        << context();
  desktop->saveScreenshot(QStringLiteral("one-window-5-back"));
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Minimise")); },
                        kPatienceMs))
      << "the page closed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("one-window-6-ended"));
}

TEST_F(CallRoadTest, ACallEndedFromTheFloatingPanelLeavesTheServiceAndTheRoomOnce) {
  // Bogdan calls; accepted with one window, the call goes on in the panel once minimised.
  QString callId;
  ASSERT_NO_FATAL_FAILURE(
      signInAndRing(QStringLiteral("panel-end-1-"), callId, {QStringLiteral("--one-window")}));
  ASSERT_TRUE(clickButton(QStringLiteral("Audio"))) << context();
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  // The page slides up over the main window; a person presses once it stands and the call is up
  // (the press waits on the button standing still).
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitForTheCallUp()) << context();
  ASSERT_TRUE(clickButton(QStringLiteral("Minimise"))) << context();
  std::optional<AccessibleTree::Element> panel;
  ASSERT_TRUE(waitUntil([&] { return (panel = floatingPanel()).has_value(); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("panel-end-2-panel"));

  // The panel's own hang-up ends the call: the service and the room each hear one leave.
  std::optional<AccessibleTree::Element> end;
  for (const auto& b : tree->findAll(atspi_role::button, QStringLiteral("Hang up")))
    if (panel->extents.contains(b.centre())) end = b;
  ASSERT_TRUE(end) << "the panel has its hang-up\n" << context();
  ASSERT_TRUE(desktop->click(end->centre()));
  const QString leave = QStringLiteral("/api/calls/") + callId + QStringLiteral("/leave/");
  ASSERT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
  const QString a = QLatin1String(Sandbox::kRoomIdentityOfA);
  ASSERT_TRUE(waitUntil([&] { return sandbox->rooms().leavesFrom(a) == 1; }, kPatienceMs))
      << "the room heard no leave\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return !floatingPanel(); }, kPatienceMs)) << context();
  waitUntil([] { return false; }, 800);  // a second leave would be on its way by now
  desktop->saveScreenshot(QStringLiteral("panel-end-3-ended"));
  EXPECT_EQ(sandbox->timesServed(QStringLiteral("chat"), QStringLiteral("POST"), leave), 1);
  EXPECT_EQ(sandbox->rooms().leavesFrom(a), 1);
}

TEST_F(CallRoadTest, TheRailsPresenceDotIsRedWhileTheMemberIsInACallAndGreenOnceItEnds) {
  ASSERT_NO_FATAL_FAILURE(signInAndListen(QStringLiteral("presence-1-")));
  ASSERT_TRUE(waitUntil([&] { return railPresence() == kOnline; }, kPatienceMs)) << context();

  // A calls Bogdan: once A is in the room, the dot turns red.
  ASSERT_NO_FATAL_FAILURE(callBogdanFromTheChat());
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return railPresence() == kInCall; }, kPatienceMs))
      << "the dot turned red during the call\n"
      << context();
  // The call is up once the microphone's media reaches the room.
  ASSERT_TRUE(waitUntil([&] { return microphoneReachedTheRoom(); }, kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("presence-2-in-call"));

  // Hanging up leaves the call, which ends with nobody in it: the dot is green again.
  const QString callId = lastCallId();
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return leavePosted(callId); }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return railPresence() == kOnline; }, kPatienceMs))
      << "the dot turned green after the call\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("presence-3-ended"));

  // Bogdan calls and A answers; A hangs up while Bogdan stays, so the call goes on without A: the
  // dot stays green, and the chat offers to join that call.
  ASSERT_FALSE(tree->find(atspi_role::button, QStringLiteral("Join"))) << context();
  const QString rung = sandbox->ringAFromB();
  ASSERT_TRUE(clickButton(QStringLiteral("Audio"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/calls/") + rung + QStringLiteral("/join/"), kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return railPresence() == kInCall; }, kPatienceMs)) << context();
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return leavePosted(rung); }, kPatienceMs)) << context();
  ASSERT_TRUE(
      waitUntil([&] { return tree->find(atspi_role::button, QStringLiteral("Join")).has_value(); },
                kPatienceMs))
      << "the chat offers to join the call going on\n"
      << context();
  EXPECT_EQ(railPresence(), kOnline) << context();
  desktop->saveScreenshot(QStringLiteral("presence-4-going-on"));

  // Bogdan ends it: nothing is left to join.
  ASSERT_TRUE(sandbox->endCallAsB(rung));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Join")); },
                        kPatienceMs))
      << "the join control went away\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("presence-5-over"));
}

}  // namespace

TEST_F(CallRoadTest, ACallEndedWhileTheRoomHoldsTheJoinClosesItsWindowAndTheNextRingShows) {
  ASSERT_NO_FATAL_FAILURE(signInAndListen(QStringLiteral("held-1-")));

  // The room server holds A's join: the call window says it is connecting.
  LiveKitTestServer& rooms = sandbox->rooms();
  rooms.holdJoins = true;
  ASSERT_NO_FATAL_FAILURE(callBogdanFromTheChat());
  ASSERT_TRUE(waitUntil([&] { return rooms.heldJoins() == 1; }, kPatienceMs)) << context();
  // The program gives a join up after 20 s of silence, which a loaded machine spends quickly: the
  // button is pressed as soon as it stands, and the picture taken after.
  const auto hangUp = tree->waitFor(atspi_role::button, QStringLiteral("Hang up"), kPatienceMs);
  ASSERT_TRUE(hangUp) << context();

  // Hanging up then closes the window, gives the join up and leaves the call.
  const QString first = lastCallId();
  ASSERT_TRUE(desktop->click(hangUp->centre())) << context();
  desktop->saveScreenshot(QStringLiteral("held-2-pressed"));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Hang up")); },
                        kPatienceMs))
      << "the call window closed\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return rooms.heldJoins() == 0; }, kPatienceMs))
      << "the join was given up\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return leavePosted(first); }, kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("held-3-hung-up"));

  // Again, and this time Bogdan declines while the join is held: the window closes by itself.
  rooms.holdJoins = true;
  ASSERT_NO_FATAL_FAILURE(callBogdanFromTheChat());
  ASSERT_TRUE(waitUntil([&] { return rooms.heldJoins() == 1; }, kPatienceMs)) << context();
  // The first call ended when A left it alone: this one is new.
  ASSERT_TRUE(sandbox->endCallAsB(lastCallId()));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Hang up")); },
                        kPatienceMs))
      << "the call window closed\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return rooms.heldJoins() == 0; }, kPatienceMs)) << context();
  rooms.holdJoins = false;
  desktop->saveScreenshot(QStringLiteral("held-4-declined"));
  // Both windows closed for the hang-up and the decline, not because a join went unanswered.
  EXPECT_FALSE(desktop->output().contains(QStringLiteral("no answer to the join")))
      << "a held join timed out before the call ended\n"
      << context();

  // Nothing of those calls is left in the way: Bogdan's ring shows its popup.
  sandbox->ringAFromB();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Decline"), kPatienceMs))
      << context();
  waitUntil([] { return false; }, 500);  // the popup's first frame
  desktop->saveScreenshot(QStringLiteral("held-5-ring"));
}
