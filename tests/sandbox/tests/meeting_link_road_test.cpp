// A meeting link in the real program: with member A signed in, a second launch hands the running
// copy "tarvo://meet/<code>" (as the desktop does when a link is opened) and ends; the running copy
// asks whether to join, and nothing reaches the chat service or the room until A says so. A sets
// the camera on and the microphone off and joins: the meeting is entered at the chat service and
// its call joins the room with the camera and without the microphone.
#include "sandbox/road_fixture.h"
#include "sandbox/screen_reading.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"
#include "support/livekit_server.h"

namespace {

QString en(const char* key) {
  return sign_in_road::translated(QStringLiteral("en"), QLatin1String(key));
}

class MeetingLinkRoadTest : public RoadFixture {};

TEST_F(MeetingLinkRoadTest, AMeetingLinkAsksFirstAndJoinsOnlyWithTheMembersChoice) {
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

  // The link asks first; until A answers, neither the chat service nor the room hears of it.
  const auto question = tree->waitFor(atspi_role::dialog, en("meeting_join_title"), kPatienceMs);
  ASSERT_TRUE(question) << "no join question\n" << context();
  const auto camera = tree->waitFor(atspi_role::checkBox, en("meeting_join_camera"), kPatienceMs);
  const auto microphone =
      tree->waitFor(atspi_role::checkBox, en("meeting_join_microphone"), kPatienceMs);
  const auto join = tree->waitFor(atspi_role::button, en("join_call"), kPatienceMs);
  ASSERT_TRUE(camera && microphone && join) << context();
  desktop->saveScreenshot(QStringLiteral("meet-2-question"));
  const auto nothingJoined = [&] {
    for (const QString& line : sandbox->served())
      if (line.startsWith(QLatin1String("chat POST")) &&
          (line.contains(QLatin1String("/meetings/")) || line.contains(QLatin1String("/calls/"))))
        return false;
    return !sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  };
  EXPECT_TRUE(nothingJoined()) << context();
  EXPECT_FALSE(camera->has(AccessibleTree::Checked)) << "the camera starts off";
  EXPECT_TRUE(microphone->has(AccessibleTree::Checked)) << "the microphone starts on";

  ASSERT_TRUE(desktop->click(camera->centre()));
  ASSERT_TRUE(desktop->click(microphone->centre()));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto c = tree->find(atspi_role::checkBox, en("meeting_join_camera"));
        const auto m = tree->find(atspi_role::checkBox, en("meeting_join_microphone"));
        return c && c->has(AccessibleTree::Checked) && m && !m->has(AccessibleTree::Checked);
      },
      kPatienceMs))
      << context();
  EXPECT_TRUE(nothingJoined()) << "setting the switches joins nothing\n" << context();
  ASSERT_TRUE(desktop->click(join->centre()));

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
      << "the call starts with the camera A set on";
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto* a = sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
        if (!a) return false;
        for (const auto& t : a->tracks)
          if (t.source() == livekit::CAMERA) return true;
        return false;
      },
      kPatienceMs))
      << "the camera is published\n"
      << context();
  const auto* a = sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  ASSERT_NE(a, nullptr);
  for (const auto& t : a->tracks)
    EXPECT_NE(t.source(), livekit::MICROPHONE) << "the microphone A set off is not published";
  ASSERT_TRUE(waitUntil([&] { return screen_reading::showsColourBars(desktop->screenshot()); },
                        kPatienceMs))
      << "Bogdan's camera shows\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("meet-3-call"));
}

}  // namespace
