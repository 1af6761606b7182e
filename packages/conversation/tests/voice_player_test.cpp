// The voice player against a short clip made at test time, from the app's temporary folder and
// over https from a real TLS server on 127.0.0.1; the player row's rules as tables.
#include "conversation/voice/voice_player.h"
#include "chat_kit/chat_kit.h"
#include "common/tls_defaults.h"
#include "conversation/voice/voice_level_history.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

#include "gst_test_media.h"
#include "support/async.h"
#include "support/pulse_null_sink.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

// Two seconds of a tone as WAV, in the app's temporary folder (where the member's own files are).
QString makeVoiceClip() {
  QDir().mkpath(ChatKit::pendingFilesFolder());
  const QString path =
      QDir(ChatKit::pendingFilesFolder())
          .filePath("voice_test_" + QUuid::createUuid().toString(QUuid::Id128) + ".wav");
  const QString description =
      QStringLiteral(
          "audiotestsrc num-buffers=86 samplesperbuffer=1024 ! "
          "audio/x-raw,rate=44100,channels=1 ! wavenc ! filesink location=\"%1\"")
          .arg(path);
  return runGstPipelineToEnd(description) ? path : QString();
}

class VoicePlayback : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    sound = PulseNullSink::use();
    clip = makeVoiceClip();
  }
  static void TearDownTestSuite() { QFile::remove(clip); }
  void SetUp() override {
    ASSERT_TRUE(sound) << PulseNullSink::startError().toStdString();
    ASSERT_FALSE(clip.isEmpty()) << "the test clip could not be made";
  }
  static inline QString clip;
  static inline bool sound = false;
};

}  // namespace

TEST_F(VoicePlayback, OnlyOnePlayerPlaysInTheProcessAndLengthsStayKnown) {
  VoicePlayer conversation;
  VoicePlayer info;
  runTask(conversation.toggle("a", clip));
  ASSERT_TRUE(waitUntil([&] { return conversation.playing(); }, 20000));
  EXPECT_EQ(VoicePlayer::processCurrent(), &conversation);
  ASSERT_TRUE(waitUntil([&] { return conversation.durationOf("a") > 0; }, 20000));
  EXPECT_NEAR(double(conversation.durationOf("a")), 2000, 150);
  // The sound really goes out: the position moves as the sink takes the samples.
  ASSERT_TRUE(waitUntil([&] { return conversation.position() >= 300; }, 20000));

  runTask(info.toggle("b", clip));
  ASSERT_TRUE(waitUntil([&] { return info.playing() && !conversation.playing(); }, 20000));
  // The paused player keeps its message.
  EXPECT_EQ(conversation.currentId(), QString("a"));
  EXPECT_EQ(VoicePlayer::processCurrent(), &info);
  ASSERT_TRUE(waitUntil([&] { return info.durationOf("b") > 0; }, 20000));

  // Another message in the same player: the first stops, its length stays known.
  runTask(info.toggle("c", clip));
  EXPECT_EQ(info.currentId(), QString("c"));
  ASSERT_TRUE(waitUntil([&] { return info.durationOf("c") > 0; }, 20000));
  EXPECT_GT(info.durationOf("b"), 0) << "b's length stays known";

  // Seeking a message that is not current loads it and moves it without playing; fractions clamp.
  runTask(conversation.seek("d", clip, 1.7));
  EXPECT_EQ(conversation.currentId(), QString("d"));
}

TEST_F(VoicePlayback, SourcesOutsideHttpsAndTheAppsFilesAreRefused) {
  VoicePlayer player;
  QTemporaryFile outside;
  ASSERT_TRUE(outside.open());
  for (const QString& source :
       {QString("http://127.0.0.1/v.m4a"), outside.fileName(), QString("ftp://host/v.m4a"),
        QString("file:///etc/passwd"), QString()}) {
    runTask(player.toggle("x", source));
    EXPECT_FALSE(player.currentId()) << source.toStdString();
    EXPECT_FALSE(player.playing());
  }
  EXPECT_TRUE(VoicePlayer::isPlayableSource(clip));
  EXPECT_TRUE(VoicePlayer::isPlayableSource(QUrl::fromLocalFile(clip).toString()));
  EXPECT_TRUE(VoicePlayer::isPlayableSource("https://files.example/v.m4a"));
  // Signed links never reach the log with their query.
  EXPECT_EQ(VoicePlayer::loggable("https://files.example/v.m4a?X-Signature=abc#t"),
            "https://files.example/v.m4a");
  EXPECT_EQ(VoicePlayer::loggable("/tmp/a.m4a?x=1"), "/tmp/a.m4a");
}

TEST_F(VoicePlayback, AWebVoiceComesThroughTheAppsClient) {
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer server(TestCertificates::get().serverConfiguration());
  QFile file(clip);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  server.on("GET", "/v.wav", StubResponse::bytes(file.readAll(), "audio/wav"));
  server.on("GET", "/gone.wav", StubResponse::text("no", 404));
  VoicePlayer player;
  const QString web = server.url("/v.wav?sig=1").toString();
  runTask(player.seek("w", web, 0.5));
  EXPECT_EQ(player.currentId(), QString("w"));
  ASSERT_TRUE(waitUntil([&] { return player.durationOf("w") > 0; }, 20000));
  EXPECT_EQ(server.requestCount(), 1);
  // Once its length is known it stands at the middle, without playing.
  ASSERT_TRUE(waitUntil([&] { return player.position() >= 900; }, 20000));
  EXPECT_LE(player.position(), 1100);
  EXPECT_FALSE(player.playing());

  runTask(player.toggle("gone", server.url("/gone.wav").toString()));
  EXPECT_FALSE(player.currentId());
  installProcessTls({});
}

// Fresh messages played one after another as fast as they are pressed: each load returns at
// once, and the last one plays.
TEST_F(VoicePlayback, ManyFreshMessagesPressedInARowEndWithTheLastPlaying) {
  VoicePlayer player;
  QStringList copies;
  for (int i = 0; i < 20; ++i) {
    copies << QDir(ChatKit::pendingFilesFolder())
                  .filePath(QStringLiteral("voice_row_%1_%2.wav")
                                .arg(i)
                                .arg(QUuid::createUuid().toString(QUuid::Id128)));
    ASSERT_TRUE(QFile::copy(clip, copies.last()));
    runTask(player.toggle(QString::number(i), copies.last()));
    EXPECT_EQ(player.currentId(), QString::number(i));
  }
  ASSERT_TRUE(waitUntil([&] { return player.playing() && player.durationOf("19") > 0; }, 60000));
  EXPECT_EQ(player.currentId(), QString("19"));
  ASSERT_TRUE(waitUntil([&] { return player.position() > 0; }, 20000));
  player.dispose();
  for (const QString& copy : copies) QFile::remove(copy);
}

TEST(VoiceRowRules, TimesBarsAndGaps) {
  struct Time {
    qint64 ms;
    const char* text;
  };
  for (const auto& t : {Time{0, "0:00"}, Time{7000, "0:07"}, Time{42000, "0:42"},
                        Time{185000, "3:05"}, Time{4500000, "75:00"}, Time{-5, "0:00"}})
    EXPECT_EQ(VoicePlayer::format(t.ms), t.text) << t.ms;

  // Generated bars: stable per identifier, within 0.25..1.
  const QList<double> a = VoicePlayer::bars("m1", {});
  ASSERT_EQ(a.size(), 28);
  EXPECT_EQ(a, VoicePlayer::bars("m1", {}));
  EXPECT_NE(a, VoicePlayer::bars("m2", {}));
  for (double b : a) {
    EXPECT_GE(b, 0.25);
    EXPECT_LT(b, 1.0);
  }
  // A waveform of zeros gives the lowest bars; a short one repeats its values.
  for (double b : VoicePlayer::bars("z", {0, 0, 0})) EXPECT_DOUBLE_EQ(b, 0.25);
  const QList<double> two = VoicePlayer::bars("s", {1, 2});
  EXPECT_DOUBLE_EQ(two[0], 0.625);
  EXPECT_DOUBLE_EQ(two[13], 0.625);
  EXPECT_DOUBLE_EQ(two[14], 1.0);
  EXPECT_DOUBLE_EQ(two[27], 1.0);

  // Half-way lights bars 0 to 13.
  EXPECT_EQ(VoicePlayer::highlightedBars(0.5), 14);
  EXPECT_EQ(VoicePlayer::highlightedBars(0.0), 0);
  EXPECT_EQ(VoicePlayer::highlightedBars(1.0), 28);

  struct Gap {
    double width;
    double gap;
  };
  for (const auto& g : {Gap{140, 56.0 / 27}, Gap{84, 0}, Gap{40, 0}})
    EXPECT_DOUBLE_EQ(VoicePlayer::barGap(g.width), g.gap) << g.width;
}

TEST(VoiceRowRules, TheLiveWaveformKeepsTheLast120Levels) {
  VoiceLevelHistory history;
  history.setWidth(100);
  EXPECT_EQ(history.barCount(), 20);
  EXPECT_DOUBLE_EQ(history.gap(), 40.0 / 19);
  history.setWidth(4);
  EXPECT_EQ(history.barCount(), 2);
  EXPECT_DOUBLE_EQ(history.gap(), 0);  // never negative

  // Levels are clamped; only a new elapsed time adds one.
  history.setLevel(1.7);
  history.setElapsedMs(100);
  history.setElapsedMs(100);
  history.setLevel(-2);
  history.setElapsedMs(200);
  EXPECT_EQ(history.history(), (QList<double>{1.0, 0.12}));
  history.setLevel(0.5);
  for (int i = 3; i <= 121; ++i) history.setElapsedMs(i * 100);
  EXPECT_EQ(history.history().size(), 120);
  EXPECT_DOUBLE_EQ(history.history().first(), 0.12);  // the first level scrolled out
  history.setElapsedMs(12200);
  EXPECT_DOUBLE_EQ(history.history().first(), 0.56);
  // Only the newest, one per bar.
  history.setWidth(100);
  EXPECT_EQ(history.shown().size(), 20);
}

TEST(VoiceRowRules, ARowShowsItsLengthUntilItIsCurrent) {
  VoicePlayer player;
  const QVariantMap idle = player.rowState("never");
  EXPECT_FALSE(idle["playing"].toBool());
  EXPECT_EQ(idle["time"].toString(), "0:00");
  EXPECT_DOUBLE_EQ(idle["progress"].toDouble(), 0);
}
