/*
 * Drives the controller as the page would, against a local voice service, and checks the
 * conversation, the replay of stored answers and the orb's modes. Calls go through runTask(), and
 * effects that arrive over the socket are awaited with waitUntil() before they are checked. Live
 * speech and replays use separate player logs, so the replay counts are not mixed with the
 * conversation's own playback.
 */
#include "voice_agent/controllers/voice_agent_controller.h"
#include "voice_agent/controllers/voice_agent_orb_state.h"
#include "voice_agent/voice_utils/recorder.h"
#include "voice_fakes.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Opens the page before the test body and closes it afterwards. A test can therefore start with a
// tap or a typed message straight away.
class ControllerTest : public VoiceFixture {
protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    voice::resetRecorderForTests();
    // The factory builds a new capture per call. Its 8,192 bytes run out after a few buffers, so
    // the microphone falls silent by itself.
    voice::setCaptureFactory(
        [] { return std::make_unique<FileCapture>(QByteArray(8192, '\x01')); });
    replayPlayer = std::make_shared<PlayerLog>();
    // The lambda holds its own shared pointer to the log instead of the fixture, so a player can
    // write to it for as long as the player lives.
    auto log = replayPlayer;
    controller = std::make_unique<ElevenAgentController>(ElevenAgentController::Devices{
        devices(), [log] { return std::make_unique<RecordingPlayer>(log); }});
    controller->pageOpened();
  }
  void TearDown() override {
    controller->pageClosed();
    controller.reset();
    // The recorder, the capture factory and the user id provider are shared beyond this fixture.
    // They are put back so that the next test does not inherit them.
    voice::resetRecorderForTests();
    voice::setCaptureFactory(&voice::makeDeviceCapture);
    ElevenAgentController::setUserIdProvider({});
    VoiceFixture::TearDown();
  }
  QStringList authors() const {
    QStringList out;
    for (const auto& m : controller->chatController()->messages()) out << m.authorId;
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (const auto& m : controller->chatController()->messages()) out << m.text;
    return out;
  }

  std::shared_ptr<PlayerLog> replayPlayer;
  std::unique_ptr<ElevenAgentController> controller;
};

TEST_F(ControllerTest, TheOrbTogglesListeningAndTheSecondTapEndsTheConversation) {
  runTask(controller->startListen());
  EXPECT_TRUE(controller->isListening());
  ASSERT_TRUE(waitUntil([&] { return controller->connection().isConnected(); }));
  ASSERT_TRUE(server->socket().waitForConnections(1));

  server->sendAudio(0, QByteArray(1000, 's'));
  // The manual clock is never advanced here, so the queued chunk is not drained and the speech
  // cannot end by itself. The second tap is what ends it.
  ASSERT_TRUE(waitUntil([&] { return controller->isSpeaking(); }));
  runTask(controller->startListen());
  EXPECT_FALSE(controller->isListening());
  EXPECT_FALSE(controller->isSpeaking()) << "the speech ends with the conversation";
  EXPECT_FALSE(controller->connection().isConnected());
  // The client's state is already cleared when the call returns, but the service learns of the
  // close through the event loop, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }));
}

TEST_F(ControllerTest, ATypedMessageOpensTheConversationAndTheNextUsesIt) {
  ElevenAgentController::setUserIdProvider([] { return std::optional<qint64>(42); });
  // With audio in the service's answer the reply is marked hasAudio, which is checked below.
  server->replyAudio = {QByteArray(640, 'r')};
  runTask(controller->sendTextOnlyMessage("Hello"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  EXPECT_EQ(sent(),
            (QStringList{R"({"type":"ping"})", R"({"type":"user_message","text":"Hello"})"}));
  runTask(controller->sendTextOnlyMessage("Again"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 4; }));
  // One connection after two messages shows that the second text went over the open socket.
  EXPECT_EQ(server->socket().connectionCount(), 1);
  EXPECT_EQ(authors(), (QStringList{"42", "agent", "42", "agent"}));
  EXPECT_EQ(texts(), (QStringList{"Hello", "You said: Hello", "Again", "You said: Again"}));
  EXPECT_TRUE(controller->chatController()->messages()[1].hasAudio);
  EXPECT_FALSE(controller->isListening());
}

TEST_F(ControllerTest, WithoutASignedInMemberTheAuthorIsZero) {
  runTask(controller->sendTextOnlyMessage("Hi"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  EXPECT_EQ(authors(), (QStringList{"0", "agent"}));
}

TEST_F(ControllerTest, ResendReplacesTheLastAnswerWithoutASecondBubble) {
  runTask(controller->sendTextOnlyMessage("Plan my day"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  // An empty text is ignored: the question and its answer both stay.
  controller->resendTextOnlyMessage("");
  EXPECT_EQ(controller->chatController()->count(), 2);

  server->replyText = QStringLiteral("Another answer to: {}");
  controller->resendTextOnlyMessage("Plan my day");
  // Checked without waiting: the old answer is removed within the call, and the new one arrives
  // later over the socket.
  EXPECT_EQ(texts(), QStringList{"Plan my day"});
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  EXPECT_EQ(texts(), (QStringList{"Plan my day", "Another answer to: Plan my day"}));
}

TEST_F(ControllerTest, ReplayPlaysForTheAudiosLengthAndASecondTapStopsIt) {
  // At 32 bytes per millisecond (16 kHz, 16-bit, mono) each chunk of 3,200 bytes lasts 100 ms.
  server->replyAudio = {QByteArray(3200, 'a'), QByteArray(3200, 'b')};  // 200 ms together
  runTask(controller->sendTextOnlyMessage("Say something"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  const QString answer = controller->chatController()->messages()[1].id;
  const QString question = controller->chatController()->messages()[0].id;

  // A message without audio: nothing happens.
  runTask(controller->playMessageAudio(question));
  EXPECT_EQ(replayPlayer->starts, 0);

  QElapsedTimer timer;
  timer.start();
  runTask(controller->playMessageAudio(answer));
  const auto elapsed = timer.elapsed();
  EXPECT_GE(elapsed, 195);  // it waits for the audio's length (no upper bound: the core is shared)
  // The two stored chunks are joined and fed as one buffer, so a single entry of 6,400 bytes is
  // expected.
  ASSERT_EQ(replayPlayer->fed.size(), 1);
  EXPECT_EQ(replayPlayer->fed[0], QByteArray(3200, 'a') + QByteArray(3200, 'b'));
  EXPECT_EQ(replayPlayer->opens, 1);
  EXPECT_EQ(replayPlayer->stops, 1);
  EXPECT_TRUE(controller->playingMessageId().isEmpty());

  // Tapped again during the replay: it stops at once.
  auto replay = controller->playMessageAudio(answer);
  // The replay is not awaited yet. The id is set as soon as the call returns, which lets the next
  // tap recognise a replay in progress.
  EXPECT_EQ(controller->playingMessageId(), answer);
  runTask(controller->playMessageAudio(answer));
  EXPECT_EQ(replayPlayer->stops, 2);
  EXPECT_TRUE(controller->playingMessageId().isEmpty());
  // The first replay is still waiting for its length, so it is run to its end here to show what it
  // does when it wakes up late.
  runTask(std::move(replay));
  EXPECT_EQ(replayPlayer->stops, 2) << "the finished wait does not stop anything again";
  EXPECT_EQ(replayPlayer->opens, 1) << "the replay player opens once";
}

TEST_F(ControllerTest, ClosingThePageEndsWhatItStarted) {
  runTask(controller->startListen());
  ASSERT_TRUE(waitUntil([&] { return controller->connection().isConnected(); }));
  // TearDown calls pageClosed() again after this, so closing has to tolerate a second call.
  controller->pageClosed();
  ASSERT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }));
  EXPECT_FALSE(controller->connection().isConnected());
  EXPECT_EQ(replayPlayer->closes, 1);
}

TEST(ElevenAgentOrb, ModesFollowListeningAndSpeaking) {
  ElevenAgentOrbState orb;
  EXPECT_EQ(orb.controller()->mode(), 0);
  // Exact comparison works because the constructor assigns these same literals.
  EXPECT_EQ(orb.controller()->gain, 1.15);
  EXPECT_EQ(orb.controller()->release, 16);
  EXPECT_EQ(orb.controller()->drive, 0.02);

  orb.setSpeaking(true);  // speaking without listening: still idle
  EXPECT_EQ(orb.controller()->mode(), 0);
  EXPECT_FALSE(orb.pulsing());
  orb.setListening(true);
  EXPECT_EQ(orb.controller()->mode(), 2);
  EXPECT_TRUE(orb.pulsing());
  // Real time has to pass for the animation to tick. After 120 of 1,600 ms t is about 0.075 and
  // the level about 0.7, but the bounds below hold for any t, so a slow machine does no harm.
  QTest::qWait(120);
  const double level = orb.controller()->level();
  EXPECT_GE(level, 0.3);
  EXPECT_LE(level, 0.85);
  orb.setSpeaking(false);
  EXPECT_EQ(orb.controller()->mode(), 1);
  EXPECT_FALSE(orb.pulsing());
  EXPECT_EQ(orb.controller()->level(), 0);
  orb.setListening(false);
  EXPECT_EQ(orb.controller()->mode(), 0);
}

TEST(ElevenAgentOrb, ThePulseSwingsBetween03And085) {
  struct Case {
    double t;
    double level;
  };
  // The quarter points cover both extremes and the middle: at t = 0 the sine is 0, giving 0.3 +
  // 0.55 * 0.5 = 0.575.
  for (const auto& c : {Case{0, 0.575}, Case{0.25, 0.85}, Case{0.5, 0.575}, Case{0.75, 0.3}})
    EXPECT_NEAR(ElevenAgentOrbState::levelAt(c.t), c.level, 1e-9) << c.t;
}

}  // namespace
