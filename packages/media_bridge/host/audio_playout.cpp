#include "media_bridge/host/audio_playout.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include "common/logger.h"
#include "media_bridge/host/audio_processing.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"

namespace {
const char* kMixCaps = "audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved";
}  // namespace

PlayoutInput::PlayoutInput(AudioPlayout* playout, GstElement* pipeline, GstElement* source,
                           GstPad* mixerPad)
    : playout_(playout), pipeline_(pipeline), source_(source), mixerPad_(mixerPad) {}

PlayoutInput::~PlayoutInput() {
  // The input stops pushing, then the mix stops waiting for it.
  gst_element_set_state(source_, GST_STATE_NULL);
  GstPad* src = gst_element_get_static_pad(source_, "src");
  gst_pad_unlink(src, mixerPad_);
  gst_object_unref(src);
  GstElement* mixer = gst_pad_get_parent_element(mixerPad_);
  if (mixer) {
    gst_element_release_request_pad(mixer, mixerPad_);
    gst_object_unref(mixer);
  }
  gst_object_unref(mixerPad_);
  gst_bin_remove(GST_BIN(pipeline_), source_);
  gst_object_unref(source_);
  QMutexLocker lock(&playout_->mutex_);
  --playout_->inputs_;
}

void PlayoutInput::push(GstBuffer* buffer) {
  GstBuffer* copy = gst_buffer_copy(buffer);
  // Stamped with the playout's own running time on the way in.
  GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_NONE;
  GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
  gst_app_src_push_buffer(GST_APP_SRC(source_), copy);
}

AudioPlayout& AudioPlayout::instance(bool nullSpeaker) {
  // Lives as long as the process: the echo canceller of any microphone may hold its probe.
  static auto* playout = new AudioPlayout(nullSpeaker, QString::fromLatin1(probeName()));
  return *playout;
}

const char* AudioPlayout::probeName() { return "tarvo-echo-probe"; }
const char* AudioPlayout::inputCaps() { return kMixCaps; }

AudioPlayout::AudioPlayout(bool nullSpeaker, QString probe)
    : nullSpeaker_(nullSpeaker), probe_(std::move(probe)) {
  ensureGstreamer();
  start();
}

AudioPlayout::~AudioPlayout() {
  if (!pipeline_) return;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(mixer_);
  gst_object_unref(pipeline_);
}

void AudioPlayout::start() {
  // The null speaker plays at the clock's pace as a device would: unpaced, the mixer would make
  // silence as fast as a core allows.
  const QString speaker =
      nullSpeaker_        ? QStringLiteral("fakesink name=speaker sync=true async=false")
      : device_.isEmpty() ? QStringLiteral("autoaudiosink name=speaker")
                          : QStringLiteral("pulsesink name=speaker device=%1 async=false")
                                .arg(pipelineQuoted(device_));
  // The mixer waits a little for late inputs rather than cutting them, and mixes from the first
  // input's first buffer on (not from the pipeline's start, which may lie minutes back).
  const QString description =
      QStringLiteral(
          "audiomixer name=mix latency=40000000 start-time-selection=first ! audioconvert ! "
          "audioresample ! %1 ! "
          "webrtcechoprobe name=%2 ! audioconvert ! %3")
          .arg(QString::fromLatin1(kMixCaps), probe_, speaker);
  GError* error = nullptr;
  pipeline_ = gst_parse_launch(description.toUtf8().constData(), &error);
  if (error) {
    consoleLog(QStringLiteral("no audio playout: ") + QString::fromUtf8(error->message));
    g_error_free(error);
    if (pipeline_) gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    return;
  }
  // Each input's buffers are stamped with the pipeline's running time as they leave it, and the
  // mix drops what lies behind its position: an input must only ever join a pipeline that plays,
  // with its clock running. A sink that waited for a first buffer before playing would hold the
  // pipeline back until an input brought one, and that input's first buffers would be stamped
  // without a clock or a base time (hours ahead, or all at one instant): the mix would jump ahead
  // or stay behind them, and drop everything from then on. So the speaker plays at once, without
  // waiting for a buffer, and the pipeline runs on the system clock: the sound card's clock, which
  // the sink would offer, stands still until sound reaches the card.
  g_signal_connect(pipeline_, "deep-element-added",
                   G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer) {
                     if (GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) &&
                         g_object_class_find_property(G_OBJECT_GET_CLASS(element), "async"))
                       g_object_set(element, "async", FALSE, nullptr);
                   }),
                   nullptr);
  GstClock* clock = gst_system_clock_obtain();
  gst_pipeline_use_clock(GST_PIPELINE(pipeline_), clock);
  gst_object_unref(clock);
  mixer_ = gst_bin_get_by_name(GST_BIN(pipeline_), "mix");
  // What is heard passes the render chain, then is measured.
  GstElement* probe = gst_bin_get_by_name(GST_BIN(pipeline_), probe_.toUtf8().constData());
  GstPad* mixed = gst_element_get_static_pad(probe, "sink");
  gst_pad_add_probe(
      mixed, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        auto* self = static_cast<AudioPlayout*>(data);
        AudioProcessingAdapter& render =
            AudioManager::sharedInstance().renderPreProcessingAdapter();
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!render.isEmpty()) {
          buffer = gst_buffer_make_writable(buffer);
          GST_PAD_PROBE_INFO_DATA(info) = buffer;
        }
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, render.isEmpty() ? GST_MAP_READ : GST_MAP_READWRITE))
          return GST_PAD_PROBE_OK;
        if (!render.isEmpty())
          render.processInterleaved(reinterpret_cast<int16_t*>(map.data), int(map.size / 4), 2,
                                    48000);
        const double level = frameLevel(map.data, qsizetype(map.size), false);
        gst_buffer_unmap(buffer, &map);
        QMutexLocker lock(&self->mutex_);
        self->level_ = level;
        return GST_PAD_PROBE_OK;
      },
      this, nullptr);
  gst_object_unref(mixed);
  gst_object_unref(probe);
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

std::shared_ptr<PlayoutInput> AudioPlayout::addInput() {
  if (!pipeline_) return nullptr;
  GstElement* source = makeElement("appsrc");
  GstCaps* caps = gst_caps_from_string(kMixCaps);
  g_object_set(source, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, "caps",
               caps, "max-bytes", guint64(48000 * 4 / 5), "leaky-type", 2 /* downstream */,
               nullptr);
  gst_caps_unref(caps);
  gst_object_ref(source);
  gst_bin_add(GST_BIN(pipeline_), source);
  GstPad* mixerPad = gst_element_request_pad_simple(mixer_, "sink_%u");
  GstPad* src = gst_element_get_static_pad(source, "src");
  gst_pad_link(src, mixerPad);
  gst_object_unref(src);
  gst_element_sync_state_with_parent(source);
  {
    QMutexLocker lock(&mutex_);
    ++inputs_;
  }
  return std::shared_ptr<PlayoutInput>(new PlayoutInput(this, pipeline_, source, mixerPad));
}

namespace {

// The speaker on `device` ("" the default one) in place of the one `feed` leads to; runs while
// `feed` is blocked, so the mix never pushes into a missing element (which would stop it).
void replaceSpeaker(GstElement* pipeline, GstPad* feed, const QString& device) {
  if (GstElement* old = gst_bin_get_by_name(GST_BIN(pipeline), "speaker")) {
    gst_element_set_state(old, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(pipeline), old);
    gst_object_unref(old);
  }
  GstElement* speaker = device.isEmpty() ? makeElement("autoaudiosink", "speaker")
                                         : makeElement("pulsesink", "speaker");
  if (!speaker) return;
  if (!device.isEmpty())
    // Joining a pipeline that already plays: no wait for a first buffer before it counts as
    // started.
    g_object_set(speaker, "device", device.toUtf8().constData(), "async", FALSE, nullptr);
  gst_bin_add(GST_BIN(pipeline), speaker);
  GstPad* input = gst_element_get_static_pad(speaker, "sink");
  gst_pad_link(feed, input);
  gst_object_unref(input);
  gst_element_sync_state_with_parent(speaker);
}

struct SpeakerSwap {
  GstElement* pipeline;
  QString device;
};

}  // namespace

void AudioPlayout::setDevice(const QString& device) {
  if (device == device_ || nullSpeaker_ || !pipeline_) return;
  device_ = device;
  // A sink opens its device when it starts: the speaker is made again on the new one, between
  // two buffers of the mix.
  GstElement* old = gst_bin_get_by_name(GST_BIN(pipeline_), "speaker");
  if (!old) return;
  GstPad* input = gst_element_get_static_pad(old, "sink");
  GstPad* feed = gst_pad_get_peer(input);
  gst_object_unref(input);
  gst_object_unref(old);
  if (!feed) return;
  gst_pad_add_probe(
      feed, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM,
      [](GstPad* pad, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
        const auto* swap = static_cast<SpeakerSwap*>(data);
        replaceSpeaker(swap->pipeline, pad, swap->device);
        return GST_PAD_PROBE_REMOVE;
      },
      new SpeakerSwap{pipeline_, device},
      [](gpointer data) { delete static_cast<SpeakerSwap*>(data); });
  gst_object_unref(feed);
}

double AudioPlayout::level() const {
  QMutexLocker lock(&mutex_);
  return level_;
}

int AudioPlayout::inputs() const {
  QMutexLocker lock(&mutex_);
  return inputs_;
}
