// The voice room with an AI agent in the real program: the member opens the chat with the voice
// agent Echo and calls it; the agents service opens a voice session in a room of the room server
// where Echo waits listening, the page shows its status, then Echo's words in the transcript; the
// member hangs up, which leaves the room and closes the page.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_agents_service.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"

namespace {

class VoiceRoomRoadTest : public RoadFixture {
protected:
  bool anyLabelContains(const QString& text) { return tree->dump().contains(text); }
  bool clickButton(const QString& name) {
    const auto button = tree->waitFor(atspi_role::button, name, kPatienceMs);
    return button && desktop->click(button->centre());
  }
  const LiveKitTestServer::Participant* memberA() {
    return sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  }
};

TEST_F(VoiceRoomRoadTest, CallingAVoiceAgentShowsItListeningThenItsWordsAndHangingUpLeaves) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("voice-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  const auto chatTab =
      tree->waitFor(QStringLiteral("page tab"), QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));
  const auto echo =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Voice check-ins"), kPatienceMs);
  ASSERT_TRUE(echo) << context();
  ASSERT_TRUE(desktop->click(echo->centre()));

  // The chat's call button opens the voice room, which joins Echo's room.
  ASSERT_TRUE(clickButton(QStringLiteral("Call"))) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto* me = memberA();
        return me && me->connected && me->room == QLatin1String(Sandbox::kVoiceRoom);
      },
      kPatienceMs))
      << context();
  int sessions = 0;
  for (const auto& r : sandbox->agents().server().requests())
    if (r.method == "POST" && r.path == "/api/voice/sessions/" &&
        r.json().value("agent_id", std::string()) == "agent-echo")
      ++sessions;
  EXPECT_EQ(sessions, 1);
  ASSERT_TRUE(waitUntil([&] { return anyLabelContains(QStringLiteral("Listening")); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("voice-2-listening"));

  // Echo speaks; its words show in the transcript.
  ASSERT_TRUE(waitUntil(
      [&] {
        return runTask(
            sandbox->roomMedia().sendTextStream(
                QLatin1String(Sandbox::kRoomIdentityOfA),
                QLatin1String(Sandbox::kVoiceAgentIdentity), QStringLiteral("lk.transcription"),
                QStringLiteral("Hi Ana, what shall we plan today?")),
            10000);
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(clickButton(QStringLiteral("Transcript"))) << context();
  ASSERT_TRUE(waitUntil(
      [&] { return anyLabelContains(QStringLiteral("Hi Ana, what shall we plan today?")); },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("voice-3-transcript"));

  // Hanging up leaves the room and closes the page.
  ASSERT_TRUE(clickButton(QStringLiteral("Hang up"))) << context();
  ASSERT_TRUE(waitUntil([&] { return memberA() && !memberA()->connected; }, kPatienceMs))
      << context();
  EXPECT_EQ(memberA()->leftWith, livekit::CLIENT_INITIATED) << context();
  ASSERT_TRUE(waitUntil(
      [&] { return tree->findAll(atspi_role::button, QStringLiteral("Hang up")).isEmpty(); },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("voice-4-closed"));
}

}  // namespace
