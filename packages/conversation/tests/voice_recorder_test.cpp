// Voice recording through the GStreamer pipeline, fed by a test tone instead of a microphone:
// the file's format, the level readings and their normalising, the shortest recording kept, and
// the start and stop rules.
#include "conversation/voice/voice_recorder.h"

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include "support/async.h"
#include "support/manual_clock.h"

namespace {

// The zero and empty defaults double as the result for a file that cannot be read, so the format
// checks fail on them instead of needing a separate error value.
struct AudioFormat {
  QString media;
  int mpegVersion = 0;
  int rate = 0;
  int channels = 0;
  qint64 durationMs = 0;
};

// What a player finds in the file: the caps of its first stream and its length.
AudioFormat formatOf(const QString& path) {
  AudioFormat format;
  const QString description = QStringLiteral(
                                  "filesrc location=\"%1\" ! qtdemux name=demux demux.audio_0 ! "
                                  "fakesink name=sink sync=false")
                                  .arg(path);
  GstElement* pipeline = gst_parse_launch(description.toUtf8().constData(), nullptr);
  if (!pipeline) return format;
  // Pausing is enough: the pipeline reads up to the first buffer, which settles the caps and the
  // length without playing the file. The change happens in the background, so the next call waits
  // for it, for at most 5 seconds.
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
  gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND);
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  GstPad* pad = gst_element_get_static_pad(sink, "sink");
  // The caps are null if no stream reached the sink, and the defaults then stand. The structure
  // belongs to the caps, so everything needed from it is copied out before the unref.
  if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    format.media = QString::fromUtf8(gst_structure_get_name(s));
    gst_structure_get_int(s, "mpegversion", &format.mpegVersion);
    gst_structure_get_int(s, "rate", &format.rate);
    gst_structure_get_int(s, "channels", &format.channels);
    gst_caps_unref(caps);
  }
  // GStreamer counts in nanoseconds, so a length of 2000000000 becomes 2000 ms.
  gint64 duration = 0;
  if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration))
    format.durationMs = duration / GST_MSECOND;
  // The lookups of the sink and its pad each returned a reference that has to be given back. The
  // pipeline must be in the NULL state before its last reference goes.
  gst_object_unref(pad);
  gst_object_unref(sink);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return format;
}

class Recorder : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    // A live test source delivers its samples at real speed, as a microphone would, so level
    // readings arrive in real time even though the installed clock moves by hand.
    VoiceRecorder::setSourceDescription(QStringLiteral("audiotestsrc is-live=true wave=sine"));
    Clock::install(&clock);
  }
  void TearDown() override {
    // The recorder is shut down while the manual clock is still installed; after that the clock
    // and the process-wide source description are put back.
    runTask(recorder.dispose());
    Clock::install(nullptr);
    VoiceRecorder::setSourceDescription(QStringLiteral("autoaudiosrc"));
  }
  // Real level readings arrive while the tone plays.
  bool heard(int readings) {
    // The spy counts readings over the recorder's whole life, so a test that records more than
    // once must ask for a total, not for a number per recording.
    return waitUntil([&] { return levels.size() >= readings; }, 20000);
  }

  // Members are destroyed in reverse order, so the spy goes before the recorder it watches, and
  // the recorder before the clock.
  ManualClock clock;
  VoiceRecorder recorder;
  QSignalSpy levels{&recorder, &VoiceRecorder::levelRead};
};

TEST_F(Recorder, RecordsAacAt44100HzInStereoNear128Kbits) {
  ASSERT_TRUE(runTask(recorder.start()));
  EXPECT_TRUE(recorder.isRecording());
  ASSERT_TRUE(recorder.path().has_value());
  EXPECT_TRUE(QFileInfo(*recorder.path()).fileName().startsWith("voice_"));
  EXPECT_TRUE(recorder.path()->endsWith(".m4a"));
  // About two seconds of tone, ten level readings a second.
  ASSERT_TRUE(heard(20));
  // The reported duration follows the manual clock and is therefore exactly 2000, while the length
  // of the file depends on how much tone really arrived.
  clock.advance(std::chrono::milliseconds(2000));
  EXPECT_EQ(recorder.elapsedMs(), 2000);
  const auto recording = runTask(recorder.stop(), 15000);
  ASSERT_TRUE(recording.has_value());
  EXPECT_EQ(recording->durationMs, 2000);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_EQ(recorder.level(), 0);

  const AudioFormat format = formatOf(recording->path);
  EXPECT_EQ(format.media, "audio/mpeg");
  EXPECT_EQ(format.mpegVersion, 4);
  EXPECT_EQ(format.rate, 44100);
  EXPECT_EQ(format.channels, 2);
  // This must stop the test on failure, because the bit rate below divides by the length.
  ASSERT_GT(format.durationMs, 1000);
  // Bits per millisecond equal kilobits per second: 32000 bytes over 2000 ms would give 128. The
  // tolerance of a quarter accepts 96 to 160.
  const double kbits = QFileInfo(recording->path).size() * 8.0 / format.durationMs;
  EXPECT_NEAR(kbits, 128, 128 * 0.25) << "kbit/s over " << format.durationMs << " ms";
  // Each reading is the loudest channel's peak in dBFS: a sine near full scale.
  for (const auto& reading : levels) EXPECT_LE(reading.first().toDouble(), 0.0);
  QFile::remove(recording->path);
}

TEST_F(Recorder, RecordingsUnderHalfASecondAreDroppedWithTheirFile) {
  struct Case {
    int ms;
    bool kept;
  };
  for (const Case c : {Case{400, false}, Case{499, false}, Case{500, true}}) {
    ASSERT_TRUE(runTask(recorder.start())) << c.ms;
    // Adding one to the current count waits for a new reading, so some sound has gone through this
    // recording before it is stopped.
    ASSERT_TRUE(heard(levels.size() + 1)) << c.ms;
    // The path is taken before the stop because a dropped recording returns no value from which to
    // learn it.
    const QString path = *recorder.path();
    clock.advance(std::chrono::milliseconds(c.ms));
    const auto recording = runTask(recorder.stop(), 15000);
    EXPECT_EQ(recording.has_value(), c.kept) << c.ms;
    EXPECT_EQ(QFileInfo::exists(path), c.kept) << c.ms;
    if (recording) {
      EXPECT_EQ(recording->durationMs, c.ms);
    }
    QFile::remove(path);
  }
}

TEST_F(Recorder, ADoubleStartMakesOneRecordingAndIdleStopsDoNothing) {
  EXPECT_FALSE(runTask(recorder.stop()).has_value());
  runTask(recorder.cancel());
  QSignalSpy changes(&recorder, &VoiceRecorder::recordingChanged);
  // Both starts are requested before either result is awaited. Each must report success, yet the
  // state may change just once.
  auto first = recorder.start();
  auto second = recorder.start();
  EXPECT_TRUE(runTask(std::move(first)));
  EXPECT_TRUE(runTask(std::move(second)));
  EXPECT_EQ(changes.size(), 1);
  const QString path = *recorder.path();
  const QStringList voices =
      QDir(QFileInfo(path).absolutePath()).entryList({QFileInfo(path).fileName()}, QDir::Files);
  EXPECT_EQ(voices.size(), 1);
  ASSERT_TRUE(heard(1));
  // A cancel deletes the file.
  runTask(recorder.cancel(), 15000);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Recorder, AMicrophoneThatCannotOpenRefusesTheStart) {
  // The server socket does not exist, so the source cannot open. TearDown restores the usual
  // description for later tests.
  VoiceRecorder::setSourceDescription(
      QStringLiteral("pulsesrc server=unix:/nonexistent/pulse/native"));
  EXPECT_FALSE(runTask(recorder.start()));
  EXPECT_FALSE(recorder.isRecording());
  // The path stays set after a refused start, which lets the next check prove that no file was
  // left behind.
  ASSERT_TRUE(recorder.path().has_value());
  EXPECT_FALSE(QFileInfo::exists(*recorder.path()));
}

TEST(RecorderLevel, FloorRisesAndPeakFallsSlowly) {
  struct Case {
    const char* what;
    QList<double> readings;
    double level;
  };
  // Each reading moves the floor up, or the peak down, by 1% of its distance to that reading,
  // while a reading beyond either replaces it. After -40, a reading of -22 lifts the floor by 0.18
  // to -39.82, so the level is 17.82 / 18 = 0.99. To reach 1.0 the step must be at least 18 /
  // 0.99, about 18.18 dB.
  const QList<Case> cases{
      {"a constant input", {-40}, 0.0},
      {"the same twice", {-40, -40}, 0.0},
      {"a new peak 18.2 dB over the floor", {-40, -40 + 18.0 / 0.99 + 0.01}, 1.0},
      {"a new peak just short of it", {-40, -40 + 18.0}, 18.0 * 0.99 / 18.0},
      // floor -40 → -39.82 → -39.7318; peak -40 → -22 → -22.09; the range stays 18 dB
      {"inside an 18 dB range", {-40, -22, -31}, (-31 + 39.7318) / 18.0},
      {"below the floor", {-40, -20, -60}, 0.0},
  };
  for (const Case& c : cases) {
    // The floor and the peak are kept between calls, so each case needs its own recorder. The
    // result of the last reading is the one compared.
    VoiceRecorder recorder;
    double level = -1;
    for (double reading : c.readings) level = recorder.normalize(reading);
    EXPECT_NEAR(level, c.level, 1e-9) << c.what;
  }
}

}  // namespace
