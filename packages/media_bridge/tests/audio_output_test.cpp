// The speaker a member picks, on a sound server of the test's own with two null sinks: the devices
// are listed by the names the server opens them by, and what the playout mixes is heard on the
// chosen sink (its monitor) and no longer on the one before.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/media_capture.h"
#include "support/async.h"
#include "support/pulse_null_sink.h"

namespace {

const QString kOther = QStringLiteral("tarvo_other");

class AudioOutput : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    sound = PulseNullSink::use();
    if (!sound) return;
    // A second speaker beside the server's default one, labelled as a device would be.
    QProcess load;
    load.start(QStringLiteral("pactl"),
               {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=") + kOther,
                QStringLiteral("sink_properties=device.description=Desk-speaker")});
    sound = load.waitForFinished(10000) && load.exitCode() == 0;
  }
  void SetUp() override { ASSERT_TRUE(sound) << PulseNullSink::startError().toStdString(); }
  static inline bool sound = false;
};

// A tone fed into a playout input, 10 ms at a time, from a live test source's own thread.
class Tone {
public:
  explicit Tone(std::shared_ptr<PlayoutInput> input) : input_(std::move(input)) {
    pipeline_ =
        gst_parse_launch((QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.5 "
                                         "samplesperbuffer=480 ! ") +
                          QString::fromLatin1(AudioPlayout::inputCaps()) +
                          QStringLiteral(" ! appsink name=out sync=false emit-signals=false"))
                             .toUtf8()
                             .constData(),
                         nullptr);
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline_), "out");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
      GstSample* sample = gst_app_sink_pull_sample(sink);
      if (sample) {
        static_cast<PlayoutInput*>(data)->push(gst_sample_get_buffer(sample));
        gst_sample_unref(sample);
      }
      return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(out), &callbacks, input_.get(), nullptr);
    gst_object_unref(out);
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
  }
  ~Tone() {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
  }
  Tone(const Tone&) = delete;
  Tone& operator=(const Tone&) = delete;

private:
  std::shared_ptr<PlayoutInput> input_;
  GstElement* pipeline_ = nullptr;
};

}  // namespace

TEST_F(AudioOutput, SpeakersAreListedByTheNamesTheSoundServerOpensThemBy) {
  HostMessenger messenger;
  FlutterWebRTCPlugin plugin(messenger, MediaBridgeSettings{false, {QStringLiteral("127.0.0.1")}});
  const HostReply reply =
      runTask(messenger.call(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
                             QStringLiteral("getSources"), {}),
              20000);
  ASSERT_TRUE(reply.isValue());
  QMap<QString, QString> speakers;  // id -> label
  for (const QVariant& v : reply.value.toMap().value("sources").toList()) {
    const QVariantMap m = v.toMap();
    if (m.value("kind") == QLatin1String("audiooutput"))
      speakers.insert(m.value("deviceId").toString(), m.value("label").toString());
  }
  EXPECT_EQ(speakers.value(kOther), "Desk-speaker")
      << QStringList(speakers.keys()).join(',').toStdString();
  EXPECT_TRUE(speakers.contains(PulseNullSink::sinkName()));
}

// The input joins at once, while the playout has only just started: its first buffers must reach
// the mix too. Heard on the chosen sink only, through three switches.
TEST_F(AudioOutput, WhatThePlayoutMixesIsHeardOnTheChosenSpeakerOnly) {
  AudioPlayout playout(false, QStringLiteral("audio-output-test-probe"));
  auto input = playout.addInput();
  ASSERT_NE(input, nullptr);
  Tone tone(input);
  // Each sink's monitor, captured as a microphone would be.
  QString error;
  std::unique_ptr<LocalMediaTrack> ears[2];
  const QString sinks[2] = {PulseNullSink::sinkName(), kOther};
  for (int i = 0; i < 2; ++i) {
    ears[i] = LocalMediaTrack::microphoneFrom(
        QStringLiteral("ear%1").arg(i), QStringLiteral("pulsesrc device=%1.monitor").arg(sinks[i]),
        false, error);
    ASSERT_NE(ears[i], nullptr) << error.toStdString();
  }
  // Heard there, and only there (the one left falls silent).
  for (int chosen : {1, 0, 1}) {
    playout.setDevice(sinks[chosen]);
    EXPECT_TRUE(waitUntil(
        [&] {
          return ears[chosen]->capturedLevel() > 0.05 && ears[1 - chosen]->capturedLevel() < 0.005;
        },
        10000))
        << "the mix " << playout.level() << ", " << sinks[chosen].toStdString() << " hears "
        << ears[chosen]->capturedLevel() << ", " << sinks[1 - chosen].toStdString() << " hears "
        << ears[1 - chosen]->capturedLevel();
  }
  EXPECT_GT(playout.level(), 0.05) << "the mix itself carries the tone";
}
