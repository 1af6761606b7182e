#pragma once
// A sound or voice message played on the desktop's default audio output: a local file or a
// resource of the program (qrc:), with play, pause, stop, seek and looping. Its pipeline runs on
// GStreamer in a module loaded when the first sound is set (ui_kit/util/sound/sound_pipeline.h).
//
// Every call returns at once and never waits for the pipeline's threads: the outcome (the sound
// read as far as its first sample, its length, its end, an error) arrives later as a signal on
// this object's thread, which must run an event loop. Destroying the player stops the pipeline
// and ends its threads; nothing it started reaches it afterwards.
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <optional>

struct SoundPipeline;
struct SoundPipelineFunctions;

class SoundPlayer : public QObject {
  Q_OBJECT
public:
  enum class State { stopped, paused, playing };
  Q_ENUM(State)

  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  // A file (a file: address) or a resource (qrc:); the sound is read up to its first sample at
  // once, so its length becomes known. The source it already has changes nothing, unless it
  // failed; anything else reports an error.
  void setSource(const QUrl& source);
  const QUrl& source() const { return source_; }
  void play();
  void pause();
  // Back to the start, the audio output released.
  void stop();
  // Where the sound goes on; before the sound is read, kept until it is.
  void setPosition(qint64 ms);
  // At its end a looping sound starts again instead of ending.
  void setLooping(bool looping) { looping_ = looping; }
  bool looping() const { return looping_; }
  void setVolume(double volume);
  double volume() const { return volume_; }

  State state() const { return state_; }
  // In ms: the position while playing, updated a few times a second.
  qint64 position() const { return position_; }
  // -1 until the sound is read.
  qint64 duration() const { return duration_; }
  // The source was read up to its first sample.
  bool isLoaded() const { return loaded_; }
  // What went wrong with the current source; empty while it plays or has not failed.
  const QString& errorText() const { return error_; }

signals:
  void stateChanged(SoundPlayer::State state);
  void positionChanged(qint64 ms);
  void durationChanged(qint64 ms);
  void loaded();
  // The sound played to its end (a looping one never ends); the player is stopped.
  void ended();
  void errorOccurred(const QString& text);

private:
  static void wake(void* context);
  void drain();
  bool ensurePipeline();
  void fail(const QString& text);
  void changeState(State state);
  void movePosition(qint64 ms);
  void readDuration();
  void readPosition();
  void halt();

  const SoundPipelineFunctions* functions_ = nullptr;
  SoundPipeline* pipeline_ = nullptr;
  std::atomic<bool> wakePending_{false};
  QTimer ticker_;
  QUrl source_;
  QString error_;
  State state_ = State::stopped;
  qint64 position_ = 0;
  qint64 duration_ = -1;
  std::optional<qint64> pendingSeek_;
  double volume_ = 1.0;
  bool looping_ = false;
  bool loaded_ = false;
  // The pipeline has a sound ready (prerolled), so it can seek and tell its position.
  bool settled_ = false;
};
