#pragma once
// Recording a voice message from the microphone: AAC-LC at 128 kbit/s, 44.1 kHz, two channels, in
// an MP4 file "voice_<ms>.m4a" in the app's temporary folder, with the input level every 100 ms
// for the live waveform. Qt's recorder reports no levels, so the recording is a GStreamer pipeline
// of our own (source, convert, resample, level, AAC encoder, MP4 muxer, file), run by a module
// loaded with the first recording (voice_pipeline.h).
//
// Linux asks no microphone permission: a source that cannot open makes `start` false, which the
// page shows as the microphone being refused.
#include "common/time/clock.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

struct VoiceRecording {
  QString path;
  qint64 durationMs = 0;
};

class VoiceRecorder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by the messages controller")
  Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordingChanged)
  Q_PROPERTY(qint64 elapsedMs READ elapsedMs NOTIFY elapsedChanged)
  Q_PROPERTY(double level READ level NOTIFY levelChanged)

public:
  explicit VoiceRecorder(QObject* parent = nullptr);
  ~VoiceRecorder() override;

  // The pipeline's source; "autoaudiosrc" (the desktop's microphone) unless a test feeds another,
  // such as "audiotestsrc is-live=true".
  static void setSourceDescription(const QString& description);
  static QString sourceDescription();

  bool isRecording() const { return isRecording_; }
  qint64 elapsedMs() const { return elapsedMs_; }
  double level() const { return level_; }
  // The file of the current or last recording.
  const std::optional<QString>& path() const { return path_; }

  // True when a recording runs afterwards (also when one already ran); false when the
  // microphone cannot be used. A second start while the first is still starting makes no second
  // recording.
  QCoro::Task<bool> start();
  // The recording when one ran for at least 500 ms; otherwise none and its file is deleted.
  QCoro::Task<std::optional<VoiceRecording>> stop();
  // Stops a running recording and deletes its file.
  QCoro::Task<void> cancel();
  // Cancels and lets the pipeline go.
  QCoro::Task<void> dispose();

  // The level for a reading in dBFS, against a noise floor that rises slowly and a peak that
  // falls slowly (a range of at least 18 dB).
  double normalize(double dbfs);
  static constexpr qint64 minimumMs = 500;
  static constexpr int tickMs = 100;

signals:
  void recordingChanged();
  void elapsedChanged();
  void levelChanged();
  // Every level reading, as it arrives (dBFS).
  void levelRead(double dbfs);

private:
  QCoro::Task<void> finish();
  void pollBus();
  void setLevel(double level);
  void deleteFile();

  struct Pipeline;
  std::unique_ptr<Pipeline> pipeline_;
  bool isRecording_ = false;
  bool finishing_ = false;
  qint64 elapsedMs_ = 0;
  double level_ = 0;
  std::optional<QString> path_;
  std::optional<double> floor_;
  std::optional<double> peak_;
  QDateTime startedAt_;
  std::unique_ptr<ClockTimer> tick_;
  QTimer busPoll_;
};
