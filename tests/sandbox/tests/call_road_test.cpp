// A call in the real program, found as assistive technology finds it: after sign-in the member
// opens the direct chat with Bogdan, calls him from the chat's profile, and the call window joins
// the room where Bogdan waits with his camera; the member mutes, then hangs up, which leaves.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"

namespace {

class CallRoadTest : public RoadFixture {
protected:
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
  bool microphoneMutedInTheRoom() {
    const auto* me = memberA();
    if (!me) return false;
    for (const auto& t : me->tracks)
      if (t.source() == livekit::MICROPHONE) return t.muted();
    return false;
  }
  const LiveKitTestServer::Participant* memberA() {
    return sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  }
};

TEST_F(CallRoadTest, CallingFromADirectChatJoinsTheRoomAndShowsTheOthersTile) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("call-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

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

  // The call window starts the call, enters the room and publishes the microphone.
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/") +
                                         QLatin1String(Sandbox::kDirectConversation) +
                                         QStringLiteral("/calls/"),
                                     kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return memberA() && memberA()->connected; }, kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->roomMedia()
            .received(QLatin1String(Sandbox::kRoomIdentityOfA))
            .contains(QStringLiteral("audio"));
      },
      kPatienceMs))
      << "the microphone's media reached the room\n"
      << context();
  // Bogdan's tile, by his name, in the call window.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  waitUntil([] { return false; }, 1500);  // his camera's first frames
  desktop->saveScreenshot(QStringLiteral("call-2-window"));

  // Muting from the call window's bar reaches the room; the button turns into "Unmute".
  const auto mute = callBarButton(QStringLiteral("Mute"));
  ASSERT_TRUE(mute) << context();
  ASSERT_TRUE(desktop->click(mute->centre()));
  ASSERT_TRUE(waitUntil([&] { return microphoneMutedInTheRoom(); }, kPatienceMs)) << context();
  ASSERT_TRUE(callBarButton(QStringLiteral("Unmute"))) << context();
  desktop->saveScreenshot(QStringLiteral("call-3-muted"));

  // Hanging up posts the leave and ends the room.
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return !memberA()->connected; }, kPatienceMs)) << context();
  bool left = false;
  for (const QString& line : sandbox->served())
    left = left || (line.startsWith(QStringLiteral("chat POST /api/calls/")) &&
                    line.endsWith(QStringLiteral("/leave/")));
  EXPECT_TRUE(left) << context();
}

}  // namespace
