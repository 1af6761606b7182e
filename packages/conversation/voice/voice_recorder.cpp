/*
 * Records a voice message by running a pipeline, described as text, through a table of functions.
 * start launches it along with two timers, one for the elapsed time and one that polls the
 * pipeline for levels and errors. stop and cancel both go through finish, which ends the stream
 * and waits for the file to be completed; then stop returns the recording or deletes a short one,
 * and cancel deletes it. isRecording_ stays true until finish has released the pipeline, so a
 * start during that wait makes no new recording.
 */
#include "conversation/voice/voice_recorder.h"

#include "chat_kit/chat_kit.h"
#include "common/logger.h"
#include "conversation/voice/voice_pipeline.h"

#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {
// One value for the whole process, read when start builds its description, so a change affects the
// next recording and not a running one.
QString& sourceSlot() {
  static QString source = QStringLiteral("autoaudiosrc");
  return source;
}

// The AAC-LC encoder: libav's where it is installed, else the VisualOn one.
QString aacEncoder(const VoicePipelineFunctions& gst) {
  return gst.firstInstalled({QStringLiteral("avenc_aac"), QStringLiteral("voaacenc")});
}

QString recordingPath() {
  const QString folder = ChatKit::pendingFilesFolder();
  // The file sink does not create folders, so this one must exist before the pipeline opens its
  // file.
  QDir().mkpath(folder);
  return QDir(folder).filePath(
      QStringLiteral("voice_%1.m4a").arg(QDateTime::currentMSecsSinceEpoch()));
}
}  // namespace

// Owns the running pipeline, so resetting pipeline_ is what releases it. start fills the two
// members by position, so their order matters.
struct VoiceRecorder::Pipeline {
  const VoicePipelineFunctions* gst = nullptr;
  VoicePipeline* running = nullptr;
  ~Pipeline() {
    if (running) gst->release(running);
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
  // Comes after the release, so the file is not removed under a pipeline still writing to it.
  if (isRecording_) deleteFile();
}

// The first reading sets both floor and peak and gives 0. If it is -60 and the next is -42, the
// floor creeps to -59.82, the peak jumps to -42, and the level is 17.82 / 18 = 0.99.
double VoiceRecorder::normalize(double x) {
  if (!floor_ || x < *floor_)
    floor_ = x;
  else
    floor_ = *floor_ + (x - *floor_) * 0.01;
  if (!peak_ || x > *peak_)
    peak_ = x;
  else
    peak_ = *peak_ - (*peak_ - x) * 0.01;
  // The least range keeps small changes in a quiet room from filling the meter.
  const double range = std::max(*peak_ - *floor_, 18.0);
  return std::clamp((x - *floor_) / range, 0.0, 1.0);
}

void VoiceRecorder::setLevel(double level) {
  if (level == level_) return;
  level_ = level;
  emit levelChanged();
}

// path_ keeps its value, so path() still names the file after it is removed.
void VoiceRecorder::deleteFile() {
  if (path_ && QFile::exists(*path_)) QFile::remove(*path_);
}

QCoro::Task<bool> VoiceRecorder::start() {
  if (isRecording_) co_return true;
  // Set before anything is awaited: a second start meanwhile finds it and makes no recording.
  isRecording_ = true;
  const VoicePipelineFunctions* gst = voicePipelineFunctions();
  // Each failing exit clears the flag again; left set, it would make a later start report a
  // recording that does not run.
  if (!gst) {
    isRecording_ = false;
    co_return false;
  }
  const QString encoder = aacEncoder(*gst);
  if (encoder.isEmpty()) {
    consoleLog(QStringLiteral("voice recording: no AAC encoder is installed"));
    isRecording_ = false;
    co_return false;
  }
  path_ = recordingPath();
  elapsedMs_ = 0;
  emit elapsedChanged();
  setLevel(0);
  // Floor and peak start afresh, so an earlier recording's loudness does not scale this one.
  floor_.reset();
  peak_.reset();

  // The level element's interval is in nanoseconds.
  const QString description =
      QStringLiteral(
          "%1 ! audioconvert ! audioresample ! level name=level interval=%2 "
          "post-messages=true ! audio/x-raw,rate=44100,channels=2 ! %3 name=encoder "
          "bitrate=128000 ! mp4mux ! filesink location=\"%4\"")
          .arg(sourceSlot())
          .arg(qint64(tickMs) * 1'000'000)
          .arg(encoder, *path_);
  QString error;
  VoicePipeline* running = gst->play(description, &error);
  if (!running) {
    consoleLog(QStringLiteral("voice recording: ") + error);
    deleteFile();
    isRecording_ = false;
    co_return false;
  }
  pipeline_ = std::make_unique<Pipeline>(gst, running);
  startedAt_ = Clock::current().now();
  tick_ = Clock::current().start(std::chrono::milliseconds(tickMs), true, [this] {
    // Measured from the start time and not counted in ticks, so late ticks do not add up to an
    // error.
    elapsedMs_ = startedAt_.msecsTo(Clock::current().now());
    emit elapsedChanged();
  });
  busPoll_.start();
  emit recordingChanged();
  co_return true;
}

void VoiceRecorder::pollBus() {
  if (!pipeline_) return;
  std::vector<double> peaks;
  QStringList errors;
  pipeline_->gst->drain(pipeline_->running, &peaks, &errors);
  // One poll may bring several readings. Each passes through normalize in order, because each
  // moves the floor and the peak.
  for (const double loudest : peaks) {
    emit levelRead(loudest);
    setLevel(normalize(loudest));
  }
  if (!finishing_)
    for (const QString& error : errors)
      consoleLog(QStringLiteral("voice recording failed: ") + error);
}

QCoro::Task<void> VoiceRecorder::finish() {
  tick_.reset();
  busPoll_.stop();
  finishing_ = true;
  QPointer<VoiceRecorder> self(this);
  if (pipeline_) {
    // The muxer writes the file's index at the end of the stream: wait for it (5 s at most).
    pipeline_->gst->endStream(pipeline_->running);
    for (int waited = 0; waited < 5000; waited += 20) {
      if (pipeline_->gst->ended(pipeline_->running)) break;
      QTimer wait;
      wait.setSingleShot(true);
      wait.start(20);
      co_await wait;
      // The recorder may be destroyed during the wait, so no member is touched before this test.
      if (!self) co_return;
    }
    // Released before isRecording_ is cleared, so a new start cannot meet the old pipeline.
    pipeline_.reset();
  }
  finishing_ = false;
  isRecording_ = false;
  setLevel(0);
  emit recordingChanged();
}

QCoro::Task<std::optional<VoiceRecording>> VoiceRecorder::stop() {
  if (!isRecording_ || !pipeline_) co_return std::nullopt;
  // Taken before finish, whose wait of up to 5 s would otherwise count as recorded time.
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
  // With nothing running it returns here, so the file of a recording already handed out by stop is
  // left alone.
  if (!isRecording_ || !pipeline_) co_return;
  QPointer<VoiceRecorder> self(this);
  co_await finish();
  if (!self) co_return;
  deleteFile();
}

QCoro::Task<void> VoiceRecorder::dispose() { co_await cancel(); }

#include "moc_voice_recorder.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
