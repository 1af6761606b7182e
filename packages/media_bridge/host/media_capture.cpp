/*
 * Turns a microphone, camera or screen into a GStreamer pipeline ending in an appsink, and copies
 * each buffer that arrives there to the appsrcs of the sending pipelines. A factory first works
 * out the caps from the request, then starts the pipeline; from then on GStreamer's streaming
 * thread runs `onNewSample` and `deliver`, while other threads add consumers, mute or read the
 * level. `mutex_` guards what both sides touch, the consumer list and the last level. Switching a
 * device replaces the pipeline but not the track object, so its id and consumers carry over.
 */
#include "media_bridge/host/media_capture.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <cmath>
#include "common/logger.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/audio_processing.h"

#include "media_bridge/host/gst_runtime.h"

// A missing key yields an invalid QVariant and so ends in the default case as 0, which callers
// read as "not asked for". Text is accepted because constraints often carry numbers as strings:
// "1280" gives 1280, and 29.97 as a double gives 29. In a nested map, {"ideal": "720"} gives 720,
// but {"ideal": 720} gives 0.
int getConstrainInt(const QVariant& constraints, const QString& key) {
  if (constraints.typeId() != QMetaType::QVariantMap) return 0;
  const QVariant value = constraints.toMap().value(key);
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
      return int(value.toLongLong());
    case QMetaType::Double:
      return int(value.toDouble());  // truncated, as an integer value reads
    case QMetaType::QString:
      return value.toString().toInt();
    case QMetaType::QVariantMap: {
      const QVariant ideal = value.toMap().value(QStringLiteral("ideal"));
      return ideal.typeId() == QMetaType::QString ? ideal.toString().toInt() : 0;
    }
    default:
      return 0;
  }
}

VideoTargets videoTargets(const QVariant& constraints) {
  VideoTargets t{getConstrainInt(constraints, QStringLiteral("width")),
                 getConstrainInt(constraints, QStringLiteral("height")),
                 getConstrainInt(constraints, QStringLiteral("frameRate"))};
  const QVariant mandatory = constraints.toMap().value(QStringLiteral("mandatory"));
  if (mandatory.typeId() == QMetaType::QVariantMap) {
    // Zero means absent here, so a mandatory entry can replace a target but never clear it: width
    // 640 with minWidth "1280" becomes 1280, while a missing minHeight leaves the height as it
    // was.
    auto override = [&](const char* key, int& target) {
      const int v = getConstrainInt(mandatory, QLatin1String(key));
      if (v != 0) target = v;
    };
    override("minWidth", t.width);
    override("minHeight", t.height);
    override("minFrameRate", t.frameRate);
  }
  return t;
}

QSize displayCaptureSize(QSize source, QSize bound) {
  // An empty source is handed back untouched, which also keeps the divisions below from dividing
  // by zero.
  if (source.width() <= 0 || source.height() <= 0) return source;
  // 64-bit sides, since the products compared and rounded below could overflow an int.
  const qint64 w = source.width();
  const qint64 h = source.height();
  // A free direction takes the source's own side as its bound, so it can never be the one that
  // forces scaling.
  const qint64 bw = bound.width() > 0 ? bound.width() : w;
  const qint64 bh = bound.height() > 0 ? bound.height() : h;
  if (w <= bw && h <= bh) return source;
  // Whichever side meets its bound first sets the scale; the other follows it, rounded.
  if (w * bh >= h * bw) return QSize(int(bw), int(qMax<qint64>(1, (h * bw + w / 2) / w)));
  // The height is the tighter side here. 1920x1200 inside 1280x720: 1920*720 = 1382400 is less
  // than 1200*1280 = 1536000, so the height becomes 720 and the width (1382400 + 600) / 1200 =
  // 1152. Adding half the divisor rounds to nearest, and the minimum of 1 keeps a very thin source
  // from vanishing.
  return QSize(int(qMax<qint64>(1, (w * bh + h / 2) / h)), int(bh));
}

std::optional<CaptureFormat> selectFormat(const QList<CaptureFormat>& formats, int tw, int th) {
  std::optional<CaptureFormat> best;
  // Doubles as a limit: a format this far or farther from the targets is never picked, and the
  // result stays empty as it does for an empty list.
  qint64 bestDistance = 2147483647;
  for (const CaptureFormat& f : formats) {
    const qint64 d = qAbs(qint64(f.width) - tw) + qAbs(qint64(f.height) - th);
    // The strict comparison keeps the earlier of two equally near formats, so list order decides
    // ties. With targets of 0 the smallest format wins: 640x480 is at distance 1120, 1280x720 at
    // 2000.
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  return best;
}

int selectFps(const CaptureFormat& format, int targetFps) {
  if (targetFps <= 0) return format.maxFrameRate;
  // The target can lower the rate but not raise it: with a maximum of 30, a target of 15 gives 15
  // and a target of 60 gives 30.
  return qMin(format.maxFrameRate, targetFps);
}

LocalMediaTrack::LocalMediaTrack(QString id, QString kind)
    : id_(std::move(id)), kind_(std::move(kind)) {}

LocalMediaTrack::~LocalMediaTrack() {
  // Renderers that outlive the track hear nothing more, and none is left inside a frame while its
  // pipeline stops.
  frames_->close();
  if (pipeline_) {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
  }
}

// Used by the factories and again by the switch methods. It overwrites `pipeline_`, so a previous
// pipeline must be stopped and released first. After a failure `pipeline_` may still be set; the
// destructor or the caller's own cleanup releases it.
bool LocalMediaTrack::start(const QString& description, QString& error) {
  ensureGstreamer();
  GError* parseError = nullptr;
  pipeline_ = gst_parse_launch(description.toUtf8().constData(), &parseError);
  // The parser can return a partly built pipeline together with an error, so either sign counts as
  // failure.
  if (!pipeline_ || parseError) {
    error = parseError ? QString::fromUtf8(parseError->message) : QStringLiteral("no pipeline");
    if (parseError) g_error_free(parseError);
    return false;
  }
  // Finds the appsink that kSinkTail names "out"; every description passed in has to end with that
  // tail.
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline_), "out");
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = [](GstAppSink* s, gpointer self) -> GstFlowReturn {
    return GstFlowReturn(onNewSample(GST_ELEMENT(s), self));
  };
  // The callbacks get a bare `this`, so the pipeline must reach the NULL state before the track is
  // destroyed, as the destructor sees to.
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
  gst_object_unref(sink);
  // A live source may well answer ASYNC or NO_PREROLL, so only FAILURE is taken as a refusal.
  // captureUserMedia compares the error text set here to tell a refusal from a description that
  // could not be parsed.
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    // The device refused to open.
    error = QStringLiteral("NotAllowedError");
    return false;
  }
  return true;
}

// Runs on the pipeline's streaming thread. The buffer and caps are borrowed from the sample, which
// is released at the end, so all delivery has to happen before this returns; the callback below
// captures the sample by reference for the same reason.
int LocalMediaTrack::onNewSample(GstElement* sink, void* opaque) {
  auto* self = static_cast<LocalMediaTrack*>(opaque);
  GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
  if (!sample) return GST_FLOW_OK;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (self->processing_ && !self->processing_->isEmpty()) {
    // The processors' frame is what everything past the capture sees; a dropped one goes nowhere.
    self->processing_->capturerDidCaptureVideoFrame(
        CapturedVideoFrame(buffer, gst_sample_get_caps(sample)),
        [&](const CapturedVideoFrame& frame) {
          // The processor's buffer goes on with the captured caps, so it has to keep the captured
          // size and format.
          self->deliver(frame.buffer(), gst_sample_get_caps(sample));
        });
  } else {
    self->deliver(buffer, gst_sample_get_caps(sample));
  }
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

void LocalMediaTrack::makeProcessing(QSize size) {
  // Before the pipeline starts: its thread reads the adapter without a lock.
  processing_ = std::make_shared<VideoProcessingAdapter>();
  processing_->setSize(size);
}

// Called on the streaming thread, after any video processors. Audio is altered before its level is
// measured, so the level and the senders both reflect the processed sound.
void LocalMediaTrack::deliver(GstBuffer* buffer, GstCaps* caps) {
  GstBuffer* processed = nullptr;
  AudioProcessingAdapter& capture = AudioManager::sharedInstance().capturePostProcessingAdapter();
  // A deep copy is made because the chain writes into the samples and the captured memory may be
  // shared. With no audio processors the copy is skipped and the captured buffer is passed on as
  // it is.
  if (kind_ == QLatin1String("audio") && !capture.isEmpty()) {
    // The microphone after its echo canceller, through the capture chain (mono S16 at 48 kHz).
    processed = gst_buffer_copy_deep(buffer);
    GstMapInfo writable;
    if (gst_buffer_map(processed, &writable, GST_MAP_READWRITE)) {
      // Two bytes per sample, one channel: a 10 ms buffer of 960 bytes is 480 samples. The channel
      // count and rate are fixed here and must stay equal to those in kAudioCaps.
      capture.processInterleaved(reinterpret_cast<int16_t*>(writable.data), int(writable.size / 2),
                                 1, 48000);
      gst_buffer_unmap(processed, &writable);
    }
    buffer = processed;
  }
  GstMapInfo map;
  // Stays -1 when the buffer cannot be mapped, the same value as before the first frame.
  double level = -1;
  if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    level = frameLevel(map.data, qsizetype(map.size), kind_ == QLatin1String("video"));
    gst_buffer_unmap(buffer, &map);
  }
  // Done before the lock is taken, so a slow renderer does not hold up addConsumer, removeConsumer
  // or capturedLevel.
  if (kind_ == QLatin1String("video")) deliverVideoBuffer(*frames_, buffer, caps);
  // Held through the whole fan-out: once removeConsumer returns, no further buffer is pushed to
  // that appsrc.
  QMutexLocker lock(&mutex_);
  level_ = level;
  for (GstElement* consumer : consumers_) {
    // Each sender's pipeline stamps the buffer with its own running time.
    GstBuffer* copy = gst_buffer_copy(buffer);
    GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    // The push takes over the reference to the copy, so it is not released here. gst_buffer_copy
    // shares the sample memory and duplicates the metadata, which makes a copy per sender cheap
    // and lets the timestamps be cleared without touching the others.
    gst_app_src_push_buffer(GST_APP_SRC(consumer), copy);
  }
  lock.unlock();
  if (processed) gst_buffer_unref(processed);
}

void deliverVideoBuffer(VideoFrameSource& source, GstBuffer* buffer, GstCaps* caps) {
  // Most tracks are shown by nobody most of the time: no mapping for them.
  if (!source.hasObservers()) return;
  CapturedVideoFrame(buffer, caps).read([&](const RawVideoFrame& frame) { source.deliver(frame); });
}

double LocalMediaTrack::capturedLevel() const {
  // The cast is needed because `mutex_` is not declared mutable and this method is const.
  QMutexLocker lock(&const_cast<LocalMediaTrack*>(this)->mutex_);
  return level_;
}

double frameLevel(const unsigned char* data, qsizetype size, bool video) {
  if (video) {
    // The luma plane of I420, every fourth sample: the mean of a picture stays, at a quarter of
    // the reads on every frame.
    const qsizetype n = size * 2 / 3;
    quint64 sum = 0;
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; i += 4, ++count) sum += data[i];
    return count ? double(sum) / double(count) : 0;
  }
  const auto* samples = reinterpret_cast<const qint16*>(data);
  const qsizetype n = size / 2;
  double sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum += double(samples[i]) * samples[i];
  // Dividing by 32768 scales to full range: a steady sample value of 16384 gives 0.5. An empty
  // buffer gives 0.
  return n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
}

double toneFrequency(const unsigned char* data, qsizetype size, int channels, int rate) {
  if (channels < 1 || rate < 1) return 0;
  const auto* samples = reinterpret_cast<const qint16*>(data);
  const qsizetype frames = size / 2 / channels;
  qsizetype crossings = 0;
  // Compares the sign of neighbouring samples of the first channel, with zero counted as positive,
  // so silence never crosses.
  for (qsizetype i = 1; i < frames; ++i)
    if ((samples[(i - 1) * channels] < 0) != (samples[i * channels] < 0)) ++crossings;
  // A tone crosses zero twice per period, hence the 2. One second of 440 Hz at 48000 has about 880
  // crossings: 880 * 48000 / (2 * 48000) = 440. Short buffers are coarse: in 480 frames one
  // crossing more or less shifts the result by 50 Hz.
  return frames > 1 ? double(crossings) * rate / (2.0 * double(frames)) : 0;
}

void LocalMediaTrack::addConsumer(GstElement* appsrc) {
  QMutexLocker lock(&mutex_);
  // The list holds its own reference, so the appsrc stays valid for `deliver` even if its pipeline
  // lets go of it.
  gst_object_ref(appsrc);
  consumers_.append(appsrc);
}

void LocalMediaTrack::removeConsumer(GstElement* appsrc) {
  QMutexLocker lock(&mutex_);
  // The reference is dropped only if the element was in the list, so removing an unknown one does
  // nothing.
  if (consumers_.removeOne(appsrc)) gst_object_unref(appsrc);
}

void LocalMediaTrack::setEnabled(bool enabled) {
  // Remembered apart from the pipeline, because a switched device starts with a fresh pipeline to
  // which the muting must be applied again.
  enabled_ = enabled;
  setMuted(!enabled);
}

void LocalMediaTrack::setVolume(double volume) {
  if (!pipeline_) return;
  // The element named "volume" is put in by microphoneFrom, so on a video track this does nothing.
  // The lookup returns a new reference, which is why it is released.
  if (GstElement* v = gst_bin_get_by_name(GST_BIN(pipeline_), "volume")) {
    g_object_set(v, "volume", volume, nullptr);
    gst_object_unref(v);
  }
}

// Audio and video mute differently: a muted volume element keeps sending buffers of silence,
// whereas a dropping valve sends none, so video consumers get no new frames and the level keeps
// its last value. `enabled_` is not changed here.
void LocalMediaTrack::setMuted(bool muted) {
  if (!pipeline_) return;
  if (GstElement* v = gst_bin_get_by_name(GST_BIN(pipeline_), "volume")) {
    g_object_set(v, "mute", muted, nullptr);
    gst_object_unref(v);
  } else if (GstElement* valve = gst_bin_get_by_name(GST_BIN(pipeline_), "valve")) {
    g_object_set(valve, "drop", muted, nullptr);
    gst_object_unref(valve);
  }
}

void LocalMediaTrack::setRecording(bool on) {
  // A paused live source produces no buffers, while the pipeline and its elements stay in place
  // for resuming.
  if (pipeline_) gst_element_set_state(pipeline_, on ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void LocalMediaTrack::setProcessingBypassed(bool bypassed) {
  if (!pipeline_) return;
  // "dsp" exists only in a microphone pipeline built with processing; on other tracks this has no
  // effect. The element stays in the pipeline and its stages are switched by properties, so
  // nothing restarts.
  if (GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline_), "dsp")) {
    g_object_set(dsp, "echo-cancel", !bypassed, "noise-suppression", !bypassed, "gain-control",
                 !bypassed, nullptr);
    gst_object_unref(dsp);
  }
}

bool LocalMediaTrack::echoCancelling() const {
  gboolean on = FALSE;
  if (!pipeline_) return false;
  if (GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline_), "dsp")) {
    g_object_get(dsp, "echo-cancel", &on, nullptr);
    gst_object_unref(dsp);
  }
  return on;
}

namespace {
// `deliver` relies on this exact layout when it hands samples to the capture chain.
const char* kAudioCaps = "audio/x-raw,format=S16LE,rate=48000,channels=1,layout=interleaved";
// sync=false hands buffers over as they come instead of waiting for the clock; at most four are
// queued and the oldest is dropped, so slow delivery does not block the capturing device.
const char* kSinkTail = "appsink name=out sync=false max-buffers=4 drop=true emit-signals=false";
}  // namespace

std::unique_ptr<LocalMediaTrack> LocalMediaTrack::microphone(const QString& id, bool fake,
                                                             QString& error,
                                                             const QString& device) {
  std::unique_ptr<LocalMediaTrack> track = microphoneFrom(
      id, microphoneSource(fake, device), !fake && hasElementFactory("webrtcdsp"), error);
  // `device_` is what switchMicrophone compares against and falls back to, so it is recorded once
  // the capture runs.
  if (track) track->device_ = device;
  return track;
}

QString LocalMediaTrack::microphoneSource(bool fake, const QString& device) {
  // The test sources have no echo to cancel; 10 ms buffers, as the echo canceller works on. The
  // second one sounds an octave higher, so that a listener can tell which one it hears.
  if (fake)
    return QStringLiteral(
               "audiotestsrc is-live=true wave=sine freq=%1 volume=0.5 samplesperbuffer=480")
        .arg(device == QLatin1String(kSecondFakeMicrophone) ? 880 : 440);
  // The echo canceller cannot start before the playout's probe exists.
  AudioPlayout::instance(false);
  // The name becomes part of a description that gst_parse_launch parses, hence the quoting.
  return device.isEmpty() ? QStringLiteral("pulsesrc")
                          : QStringLiteral("pulsesrc device=%1").arg(pipelineQuoted(device));
}

bool LocalMediaTrack::switchMicrophone(bool fake, const QString& device, QString& error) {
  // `afterSource_` is what the new source gets joined to; a track without it cannot be switched.
  if (kind_ != QLatin1String("audio") || afterSource_.isEmpty()) return false;
  // Asking for the current microphone succeeds without interrupting the sound.
  if (device == device_) return true;
  auto stop = [this] {
    if (!pipeline_) return;
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
  };
  // The old capture stops first: its echo canceller holds the playout's probe.
  stop();
  {
    QMutexLocker lock(&mutex_);
    level_ = -1;  // until the new microphone's first buffer
  }
  if (!start(microphoneSource(fake, device) + afterSource_, error)) {
    // A failed start can leave a pipeline behind, which must go before the old microphone is
    // opened again.
    stop();
    // The old microphone goes on; the member keeps being heard.
    QString ignored;
    // Its error goes to a throwaway string so that the caller sees why the new microphone failed.
    start(microphoneSource(fake, device_) + afterSource_, ignored);
    return false;
  }
  device_ = device;
  // The new volume element starts unmuted, so a disabled track has to be silenced again.
  if (!enabled_) setMuted(true);
  return true;
}

std::unique_ptr<LocalMediaTrack> LocalMediaTrack::microphoneFrom(const QString& id,
                                                                 const QString& source,
                                                                 bool processing, QString& error) {
  // Each attempt builds a whole new track, so nothing of a failed pipeline reaches the next one.
  auto make = [&](bool echoCancel) {
    std::unique_ptr<LocalMediaTrack> track(new LocalMediaTrack(id, QStringLiteral("audio")));
    track->caps_ = QString::fromLatin1(kAudioCaps);
    const QString dsp =
        processing ? QStringLiteral(
                         " ! webrtcdsp name=dsp echo-cancel=%1 probe=%2 noise-suppression=true "
                         "gain-control=true")
                         .arg(echoCancel ? QStringLiteral("true") : QStringLiteral("false"),
                              QString::fromLatin1(AudioPlayout::probeName()))
                   : QString();
    // Kept apart from the source, so that switchMicrophone can put another microphone in front of
    // the same chain. The volume element comes last, after the processing, so muting also silences
    // what the level measures.
    track->afterSource_ = QStringLiteral(" ! audioconvert ! audioresample ! ") + track->caps_ +
                          dsp + QStringLiteral(" ! volume name=volume ! ") +
                          QString::fromLatin1(kSinkTail);
    if (!track->start(source + track->afterSource_, error)) track.reset();
    return track;
  };
  std::unique_ptr<LocalMediaTrack> track = make(processing);
  if (!track && processing) {
    // Another microphone's canceller holds the probe.
    consoleLog(QStringLiteral("the microphone starts without echo cancelling"));
    error.clear();
    // Noise suppression and gain control stay on in this attempt. If the cause was something else,
    // such as a refused device, it fails too and its error is the one returned.
    track = make(false);
  }
  return track;
}

namespace {
// Only a /dev/ path is passed to v4l2src; any other id opens its default camera. Without v4l2src,
// PipeWire picks the camera and `device` is not used.
QString cameraSource(bool fake, const QString& device) {
  if (fake) return QStringLiteral("videotestsrc is-live=true pattern=smpte");
  if (hasElementFactory("v4l2src"))
    return device.startsWith(QLatin1String("/dev/"))
               ? QStringLiteral("v4l2src device=%1").arg(pipelineQuoted(device))
               : QStringLiteral("v4l2src");
  return QStringLiteral("pipewiresrc");
}
}  // namespace

// Width, height and rate stay the same because the caps are part of `afterSource_`, so senders and
// the processing adapter see no change of format. A display track never sets `afterSource_` and is
// turned away. The old camera is closed before the new one is opened, and a failure does not
// reopen it.
bool LocalMediaTrack::switchCamera(bool fake, const QString& device, QString& error) {
  if (kind_ != QLatin1String("video") || afterSource_.isEmpty()) return false;
  if (pipeline_) {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
  }
  {
    QMutexLocker lock(&mutex_);
    level_ = -1;  // until the new camera's first frame
  }
  if (!start(cameraSource(fake, device) + afterSource_, error)) return false;
  if (!enabled_) setMuted(true);
  return true;
}

std::unique_ptr<LocalMediaTrack> LocalMediaTrack::camera(const QString& id, bool fake,
                                                         const VideoTargets& targets,
                                                         QString& error, const QString& device,
                                                         std::optional<CaptureFormat> fakeFormat) {
  std::unique_ptr<LocalMediaTrack> track(new LocalMediaTrack(id, QStringLiteral("video")));
  // The test pattern offers any size (or the one it is told to); a camera offers its own formats.
  const QList<CaptureFormat> formats =
      !fake        ? QList<CaptureFormat>{{640, 480, 30}, {1280, 720, 30}}
      : fakeFormat ? QList<CaptureFormat>{*fakeFormat}
                   : QList<CaptureFormat>{{320, 240, 30}, {640, 480, 30}, {1280, 720, 30}};
  // The fallback covers targets too far from every format. The chosen format need not be the
  // device's native one: videoscale and videorate in the chain bring its frames to it.
  const CaptureFormat format =
      selectFormat(formats, targets.width, targets.height).value_or(CaptureFormat{640, 480, 30});
  // At least 1, so that a fake format with a rate of 0 still gives a usable framerate in the caps.
  const int fps = qMax(1, selectFps(format, targets.frameRate));
  track->caps_ = QStringLiteral("video/x-raw,format=I420,width=%1,height=%2,framerate=%3/1")
                     .arg(format.width)
                     .arg(format.height)
                     .arg(fps);
  track->afterSource_ = QStringLiteral(" ! videoconvert ! videoscale ! videorate ! ") +
                        track->caps_ + QStringLiteral(" ! valve name=valve drop=false ! ") +
                        QString::fromLatin1(kSinkTail);
  track->makeProcessing(QSize(format.width, format.height));
  if (!track->start(cameraSource(fake, device) + track->afterSource_, error)) return nullptr;
  // Reports the format chosen, not the one asked for.
  track->settings_ = {{"width", format.width}, {"height", format.height}, {"frameRate", fps}};
  return track;
}

// `afterSource_` is left empty on purpose of the code path: the source is fixed for the track's
// life and switchCamera refuses it.
std::unique_ptr<LocalMediaTrack> LocalMediaTrack::display(const QString& id, const QString& source,
                                                          QSize size, int fps, QString& error) {
  std::unique_ptr<LocalMediaTrack> track(new LocalMediaTrack(id, QStringLiteral("video")));
  // I420 wants even sizes.
  const int width = qMax(2, size.width() & ~1);
  // Clearing the lowest bit rounds down, so 1365x767 goes out as 1364x766; the minimum of 2 covers
  // sides of 0 or 1.
  const int height = qMax(2, size.height() & ~1);
  track->caps_ = QStringLiteral("video/x-raw,format=I420,width=%1,height=%2,framerate=%3/1")
                     .arg(width)
                     .arg(height)
                     .arg(fps);
  const QString description =
      source + QStringLiteral(" ! videoconvert ! videoscale ! videorate ! ") + track->caps_ +
      QStringLiteral(" ! valve name=valve drop=false ! ") + QString::fromLatin1(kSinkTail);
  track->makeProcessing(QSize(width, height));
  if (!track->start(description, error)) return nullptr;
  track->settings_ = {{"width", width}, {"height", height}, {"frameRate", fps}};
  return track;
}
