// The microphone path end to end with real speech: a 16 kHz recording made by espeak-ng and sox
// at test time stands in for the microphone.
#include "voice_agent/controllers/voice_agent_controller.h"
#include "voice_agent/voice_utils/recorder.h"
#include "voice_fakes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Speech as raw PCM: signed 16-bit, mono, 16,000 Hz. Empty (with the reason) when the tools are
// missing.
QByteArray makeSpeech(const QString& words, QString* why) {
  static QTemporaryDir dir;
  const QString wav = dir.path() + "/speech.wav";
  const QString raw = dir.path() + "/speech.raw";
  for (const char* tool : {"espeak-ng", "sox"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      *why = QString(tool) + " is not installed (scripts/install-deps)";
      return {};
    }
  if (QProcess::execute("espeak-ng", {"-w", wav, words}) != 0) {
    *why = "espeak-ng failed";
    return {};
  }
  if (QProcess::execute("sox", {wav, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer",
                                "-t", "raw", raw}) != 0) {
    *why = "sox failed";
    return {};
  }
  QFile file(raw);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

TEST(Recorder, CapturedBuffersAreCutInto4096BytePieces) {
  const auto pieces = voice::splitCapturedBuffer(QByteArray(10000, 'p'));
  QList<qsizetype> sizes;
  for (const auto& p : pieces) sizes << p.size();
  EXPECT_EQ(sizes, (QList<qsizetype>{4096, 4096, 1808}));
  EXPECT_TRUE(voice::splitCapturedBuffer({}).isEmpty());
  EXPECT_EQ(voice::splitCapturedBuffer(QByteArray(4096, 'p')).size(), 1);
}

class AudioPath : public VoiceFixture {
protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    QString why;
    speech = makeSpeech(QStringLiteral("Book a meeting with Ann tomorrow at ten"), &why);
    ASSERT_FALSE(speech.isEmpty()) << why.toStdString();
    voice::resetRecorderForTests();
    voice::setCaptureFactory([this] {
      auto capture = std::make_unique<FileCapture>(speech);
      capture_ = capture.get();
      return capture;
    });
  }
  void TearDown() override {
    voice::resetRecorderForTests();
    voice::setCaptureFactory(&voice::makeDeviceCapture);
    VoiceFixture::TearDown();
  }
  QByteArray speech;
  FileCapture* capture_ = nullptr;
};

TEST_F(AudioPath, TheSpeechFileIsSixteenKilohertzMono) {
  // About 2 s of speech at 32 bytes per millisecond, whole 16-bit samples.
  EXPECT_GT(speech.size(), 32 * 1000);
  EXPECT_LT(speech.size(), 32 * 8000);
  EXPECT_EQ(speech.size() % 2, 0);
}

// Microphone pieces reach the service in order and whole; the agent's spoken answer comes back
// as the turn's audio with its reply, and the member's transcript lands in the conversation.
TEST_F(AudioPath, SpeechStreamsToTheServiceAndTheAnswerComesBackAsTheTurnsAudio) {
  ElevenAgentController controller(ElevenAgentController::Devices{
      devices(), [] { return std::make_unique<RecordingPlayer>(std::make_shared<PlayerLog>()); }});
  controller.pageOpened();
  // Only once the socket is open does the capture start, so that no piece is dropped.
  runTask(controller.connection().connect());
  QStringList pieces;
  runTask(startRealtimeRecording([&](const QString& piece) {
    pieces << piece;
    controller.connection().sendMessage(piece);
  }));
  ASSERT_NE(capture_, nullptr);
  EXPECT_EQ(capture_->sampleRate, 16000);
  EXPECT_EQ(capture_->channelCount, 1);
  ASSERT_TRUE(waitUntil([&] { return capture_->finished(); }));
  ASSERT_TRUE(server->socket().waitForMessages(1 + int(pieces.size())));
  EXPECT_EQ(pieces.size(), (speech.size() + 4095) / 4096);
  EXPECT_EQ(server->microphoneAudio(0), speech);
  runTask(stopRealtimeRecording());
  EXPECT_EQ(capture_->stops, 1);

  // The service answers in speech: the same recording, in the chunk size it streams.
  server->sendTranscript(0, "book a meeting with ann tomorrow at ten");
  QList<QByteArray> answer;
  for (qsizetype at = 0; at < speech.size(); at += 3200) answer << speech.mid(at, 3200);
  for (const auto& chunk : answer) server->sendAudio(0, chunk);
  server->sendAgentResponse(0, "Done, the meeting is booked.");
  ASSERT_TRUE(waitUntil([&] { return controller.chatController()->count() == 2; }));
  const auto& messages = controller.chatController()->messages();
  EXPECT_EQ(messages[0].authorId, "0");
  EXPECT_EQ(messages[1].authorId, "agent");
  EXPECT_TRUE(messages[1].hasAudio);
  QByteArray stored;
  for (const auto& chunk : controller.messageAudio().value(messages[1].id)) stored += chunk;
  EXPECT_EQ(stored, speech);
  EXPECT_TRUE(controller.isSpeaking());
  controller.pageClosed();
  EXPECT_FALSE(controller.isSpeaking());
}

}  // namespace
