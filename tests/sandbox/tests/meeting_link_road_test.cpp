// A meeting link in the real program: with member A signed in, a second launch hands the running
// copy "tarvo://meet/<code>" (as the desktop does when a link is opened) and ends; the running copy
// enters the meeting at the chat service and opens its call, which joins the room.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"
#include "support/livekit_server.h"

namespace {

class MeetingLinkRoadTest : public RoadFixture {};

TEST_F(MeetingLinkRoadTest, AMeetingLinkHandedOverByASecondLaunchOpensTheMeetingsCall) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("meet-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  // The chat is ready once the main page has read the unread summary (the shell opens on the
  // office, where no conversation list is built).
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("GET"),
                                     QStringLiteral("/api/conversations/unread-summary/"),
                                     kPatienceMs))
      << context();

  EXPECT_EQ(desktop->launchAgain({QStringLiteral("tarvo://meet/nwd-stnd-up")}), 0) << context();

  // The meeting is entered by its code, and its chat's call starts and joins the room.
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/meetings/by-code/nwd-stnd-up/enter/"),
                                     kPatienceMs))
      << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/") +
                                         QLatin1String(Sandbox::kGroupConversation) +
                                         QStringLiteral("/calls/"),
                                     kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto* a = sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
        return a && a->connected;
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(sandbox->chat().calls.last().value("started_with_video", false))
      << "a meeting's call starts with video";
  waitUntil([] { return false; }, 1500);  // Bogdan's camera's first frames
  desktop->saveScreenshot(QStringLiteral("meet-2-call"));
}

}  // namespace
