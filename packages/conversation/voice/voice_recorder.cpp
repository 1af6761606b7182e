#include "conversation/voice/voice_recorder.h"

#include "chat_kit/chat_kit.h"
#include "common/logger.h"

#include <gst/gst.h>
#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {
QString& sourceSlot() {
  static QString source = QStringLiteral("autoaudiosrc");
  return source;
}

// The AAC-LC encoder: libav's where it is installed, else the VisualOn one.
QString aacEncoder() {
  for (const char* name : {"avenc_aac", "voaacenc"}) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (factory) {
      gst_object_unref(factory);
      return QString::fromLatin1(name);
    }
  }
  return {};
}

QString recordingPath() {
  const QString folder = ChatKit::pendingFilesFolder();
  QDir().mkpath(folder);
  return QDir(folder).filePath(
      QStringLiteral("voice_%1.m4a").arg(QDateTime::currentMSecsSinceEpoch()));
}
}  // namespace

struct VoiceRecorder::Pipeline {
  GstElement* element = nullptr;
  GstBus* bus = nullptr;
  ~Pipeline() {
    if (element) gst_element_set_state(element, GST_STATE_NULL);
    if (bus) gst_object_unref(bus);
    if (element) gst_object_unref(element);
  }
};

void VoiceRecorder::setSourceDescription(const QString& description) { sourceSlot() = description; }

QString VoiceRecorder::sourceDescription() { return sourceSlot(); }

VoiceRecorder::VoiceRecorder(QObject* parent) : QObject(parent) {
  busPoll_.setInterval(20);
  connect(&busPoll_, &QTimer::timeout, this, &VoiceRecorder::pollBus);
}

VoiceRecorder::~VoiceRecorder() {
  // A recording still running when its owner goes is discarded.
  pipeline_.reset();
  if (isRecording_) deleteFile();
}

double VoiceRecorder::normalize(double x) {
  if (!floor_ || x < *floor_)
    floor_ = x;
  else
    floor_ = *floor_ + (x - *floor_) * 0.01;
  if (!peak_ || x > *peak_)
    peak_ = x;
  else
    peak_ = *peak_ - (*peak_ - x) * 0.01;
  const double range = std::max(*peak_ - *floor_, 18.0);
  return std::clamp((x - *floor_) / range, 0.0, 1.0);
}

void VoiceRecorder::setLevel(double level) {
  if (level == level_) return;
  level_ = level;
  emit levelChanged();
}

void VoiceRecorder::deleteFile() {
  if (path_ && QFile::exists(*path_)) QFile::remove(*path_);
}

QCoro::Task<bool> VoiceRecorder::start() {
  if (isRecording_) co_return true;
  // Set before anything is awaited: a second start meanwhile finds it and makes no recording.
  isRecording_ = true;
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  const QString encoder = aacEncoder();
  if (encoder.isEmpty()) {
    consoleLog(QStringLiteral("voice recording: no AAC encoder is installed"));
    isRecording_ = false;
    co_return false;
  }
  path_ = recordingPath();
  elapsedMs_ = 0;
  emit elapsedChanged();
  setLevel(0);
  floor_.reset();
  peak_.reset();

  const QString description =
      QStringLiteral(
          "%1 ! audioconvert ! audioresample ! level name=level interval=%2 "
          "post-messages=true ! audio/x-raw,rate=44100,channels=2 ! %3 name=encoder "
          "bitrate=128000 ! mp4mux ! filesink location=\"%4\"")
          .arg(sourceSlot())
          .arg(qint64(tickMs) * GST_MSECOND)
          .arg(encoder, *path_);
  GError* error = nullptr;
  GstElement* element = gst_parse_launch(description.toUtf8().constData(), &error);
  if (error) {
    consoleLog(QStringLiteral("voice recording: ") + QString::fromUtf8(error->message));
    g_error_free(error);
    if (element) gst_object_unref(element);
    isRecording_ = false;
    co_return false;
  }
  auto pipeline = std::make_unique<Pipeline>();
  pipeline->element = element;
  pipeline->bus = gst_element_get_bus(element);
  const GstStateChangeReturn change = gst_element_set_state(element, GST_STATE_PLAYING);
  if (change == GST_STATE_CHANGE_FAILURE) {
    consoleLog(QStringLiteral("voice recording: the microphone cannot be opened"));
    pipeline.reset();
    deleteFile();
    isRecording_ = false;
    co_return false;
  }
  pipeline_ = std::move(pipeline);
  startedAt_ = Clock::current().now();
  tick_ = Clock::current().start(std::chrono::milliseconds(tickMs), true, [this] {
    elapsedMs_ = startedAt_.msecsTo(Clock::current().now());
    emit elapsedChanged();
  });
  busPoll_.start();
  emit recordingChanged();
  co_return true;
}

void VoiceRecorder::pollBus() {
  if (!pipeline_) return;
  while (GstMessage* message = gst_bus_pop(pipeline_->bus)) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT) {
      const GstStructure* s = gst_message_get_structure(message);
      if (s && gst_structure_has_name(s, "level")) {
        const GValue* peaks = gst_structure_get_value(s, "peak");
        double loudest = -200;
        // The level element reports one peak per channel in a (deprecated) GValueArray.
        if (peaks && G_VALUE_HOLDS_BOXED(peaks)) {
          G_GNUC_BEGIN_IGNORE_DEPRECATIONS
          const auto* array = static_cast<const GValueArray*>(g_value_get_boxed(peaks));
          for (guint i = 0; array && i < array->n_values; ++i)
            if (G_VALUE_HOLDS_DOUBLE(&array->values[i]))
              loudest = std::max(loudest, g_value_get_double(&array->values[i]));
          G_GNUC_END_IGNORE_DEPRECATIONS
        }
        if (std::isfinite(loudest)) {
          emit levelRead(loudest);
          setLevel(normalize(loudest));
        }
      }
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && !finishing_) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      consoleLog(QStringLiteral("voice recording failed: ") +
                 QString::fromUtf8(error ? error->message : "unknown"));
      if (error) g_error_free(error);
    }
    gst_message_unref(message);
  }
}

QCoro::Task<void> VoiceRecorder::finish() {
  tick_.reset();
  busPoll_.stop();
  finishing_ = true;
  QPointer<VoiceRecorder> self(this);
  if (pipeline_) {
    // The muxer writes the file's index at the end of the stream: wait for it (5 s at most).
    gst_element_send_event(pipeline_->element, gst_event_new_eos());
    for (int waited = 0; waited < 5000; waited += 20) {
      GstMessage* message =
          gst_bus_pop_filtered(pipeline_->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
      if (message) {
        gst_message_unref(message);
        break;
      }
      QTimer wait;
      wait.setSingleShot(true);
      wait.start(20);
      co_await wait;
      if (!self) co_return;
    }
    pipeline_.reset();
  }
  finishing_ = false;
  isRecording_ = false;
  setLevel(0);
  emit recordingChanged();
}

QCoro::Task<std::optional<VoiceRecording>> VoiceRecorder::stop() {
  if (!isRecording_ || !pipeline_) co_return std::nullopt;
  const qint64 elapsed = startedAt_.msecsTo(Clock::current().now());
  elapsedMs_ = elapsed;
  QPointer<VoiceRecorder> self(this);
  co_await finish();
  if (!self) co_return std::nullopt;
  if (path_ && elapsed >= minimumMs) co_return VoiceRecording{QString(*path_), elapsed};
  deleteFile();
  co_return std::nullopt;
}

QCoro::Task<void> VoiceRecorder::cancel() {
  if (!isRecording_ || !pipeline_) co_return;
  QPointer<VoiceRecorder> self(this);
  co_await finish();
  if (!self) co_return;
  deleteFile();
}

QCoro::Task<void> VoiceRecorder::dispose() { co_await cancel(); }

#include "moc_voice_recorder.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
