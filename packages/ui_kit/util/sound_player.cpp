/*
 * Turns calls on the player into commands for a pipeline reached through a table of functions, and
 * turns the pipeline's events back into signals. The levels given to setState are 0 for halted, 1
 * for ready but paused and 2 for playing. Events come the other way: wake() queues drain(), which
 * takes them one by one and updates the state. Seeking and reading the position wait for settled_,
 * which a settled event sets and halt() clears. A non-empty error_ blocks play and pause until
 * setSource clears it.
 */
#include "ui_kit/util/sound_player.h"

#include "common/program_module.h"
#include "ui_kit/util/sound/sound_pipeline.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <algorithm>

namespace {

// The pipeline reads files only: a resource is copied once into an anonymous in-memory file,
// which it opens by its descriptor's path. The copies stay for the program's life, as the
// resources do.
std::optional<QByteArray> resourceUri(const QUrl& url, QString& failure) {
  // One lock and one table serve all players, and the lock is held through the copying, so two
  // callers asking for the same path cannot both make a copy.
  static QMutex mutex;
  static QHash<QString, QByteArray> copies;
  const QMutexLocker locked(&mutex);
  // QFile names resources with a leading colon: qrc:/a/b.ogg has the path /a/b.ogg and is opened
  // as :/a/b.ogg.
  const QString path = QLatin1Char(':') + url.path();
  if (const auto it = copies.constFind(path); it != copies.constEnd()) return *it;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    failure = QStringLiteral("no such resource");
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  const int fd = memfd_create("tarvo-sound", MFD_CLOEXEC);
  if (fd < 0) {
    failure = QStringLiteral("no memory for the sound");
    return std::nullopt;
  }
  qsizetype written = 0;
  // A write may take fewer bytes than asked, so the loop goes on from where the last one ended. An
  // empty resource skips it and still gets an address.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
    if (n <= 0) {
      ::close(fd);
      failure = QStringLiteral("no memory for the sound");
      return std::nullopt;
    }
    written += n;
  }
  const QByteArray uri = "file:///proc/self/fd/" + QByteArray::number(fd);
  copies.insert(path, uri);
  return uri;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
  ticker_.setInterval(100);
  connect(&ticker_, &QTimer::timeout, this, &SoundPlayer::readPosition);
}

SoundPlayer::~SoundPlayer() {
  ticker_.stop();
  // The pipeline holds this object as the bare context of wake(), so it is destroyed here, before
  // the members that wake() touches go away.
  if (functions_ && pipeline_) functions_->destroy(pipeline_);
  pipeline_ = nullptr;
  // Any wake queued meanwhile is dropped with this object's posted events.
}

void SoundPlayer::wake(void* context) {
  auto* self = static_cast<SoundPlayer*>(context);
  // Only the wake that finds the flag down queues a drain. Three wakes before drain() runs make
  // one call, which reads all the waiting events.
  if (!self->wakePending_.exchange(true))
    QMetaObject::invokeMethod(self, &SoundPlayer::drain, Qt::QueuedConnection);
}

bool SoundPlayer::ensurePipeline() {
  if (pipeline_) return true;
  functions_ = programModuleFunctions<SoundPipelineFunctions>(
      QStringLiteral("libtarvo_sound_pipeline.so"), kSoundPipelineEntry);
  if (!functions_) {
    fail(QStringLiteral("the sound module cannot be loaded"));
    return false;
  }
  QString failure;
  pipeline_ = functions_->create(&SoundPlayer::wake, this, &failure);
  if (!pipeline_) {
    fail(failure);
    return false;
  }
  // A volume set before the pipeline existed was only stored, so it is handed over now.
  functions_->setVolume(pipeline_, volume_);
  return true;
}

void SoundPlayer::setSource(const QUrl& source) {
  if (source == source_ && error_.isEmpty()) return;
  source_ = source;
  error_.clear();
  loaded_ = false;
  settled_ = false;
  pendingSeek_.reset();
  halt();
  changeState(State::stopped);
  movePosition(0);
  if (duration_ != -1) {
    duration_ = -1;
    emit durationChanged(duration_);
  }
  if (source.isEmpty()) return;
  QString failure;
  std::optional<QByteArray> uri;
  if (source.scheme() == QLatin1String("qrc"))
    uri = resourceUri(source, failure);
  else if (source.isLocalFile())
    uri = QUrl::fromLocalFile(source.toLocalFile()).toEncoded();
  else
    failure = QStringLiteral("not a file or a resource of the program");
  if (!uri) {
    fail(failure);
    return;
  }
  if (!ensurePipeline()) return;
  functions_->setUri(pipeline_, *uri);
  // Level 1 reads the sound without playing it. state_ stays stopped, and loaded() follows from
  // the settled event in drain().
  if (!functions_->setState(pipeline_, 1)) fail(QStringLiteral("the sound cannot be read"));
}

void SoundPlayer::play() {
  if (!pipeline_ || !error_.isEmpty() || source_.isEmpty() || state_ == State::playing) return;
  if (!functions_->setState(pipeline_, 2)) {
    fail(QStringLiteral("the sound cannot be played"));
    return;
  }
  changeState(State::playing);
  ticker_.start();
}

void SoundPlayer::pause() {
  if (!pipeline_ || !error_.isEmpty() || source_.isEmpty() || state_ == State::paused) return;
  if (!functions_->setState(pipeline_, 1)) {
    fail(QStringLiteral("the sound cannot be paused"));
    return;
  }
  ticker_.stop();
  // The ticker reads only every 100 ms, so the position is read once more before listeners hear of
  // the pause.
  if (settled_) readPosition();
  changeState(State::paused);
}

void SoundPlayer::stop() {
  halt();
  pendingSeek_.reset();
  changeState(State::stopped);
  movePosition(0);
}

// The pipeline back at NULL: its threads ended, the audio output released.
void SoundPlayer::halt() {
  ticker_.stop();
  settled_ = false;
  if (pipeline_) functions_->setState(pipeline_, 0);
}

void SoundPlayer::setPosition(qint64 ms) {
  ms = std::max<qint64>(0, ms);
  // A seek that cannot be made now is kept in pendingSeek_ for the next settled event. position_
  // moves at once either way, so a caller sees the place it asked for.
  if (pipeline_ && settled_ && functions_->seek(pipeline_, ms))
    pendingSeek_.reset();
  else
    pendingSeek_ = ms;
  movePosition(ms);
}

void SoundPlayer::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (pipeline_) functions_->setVolume(pipeline_, volume_);
}

void SoundPlayer::fail(const QString& text) {
  // The text is never left empty, since a non-empty error_ is what marks the source as failed.
  error_ = text.isEmpty() ? QStringLiteral("the sound cannot be played") : text;
  pendingSeek_.reset();
  halt();
  changeState(State::stopped);
  // Reported from the event loop, as the pipeline's own errors are, so a caller that connects
  // right after asking hears it too.
  // A source set meanwhile is not blamed for this one's failure.
  QMetaObject::invokeMethod(
      this,
      [this, failed = source_, reported = error_] {
        if (source_ == failed && error_ == reported) emit errorOccurred(reported);
      },
      Qt::QueuedConnection);
}

void SoundPlayer::changeState(State state) {
  if (state_ == state) return;
  state_ = state;
  emit stateChanged(state_);
}

void SoundPlayer::movePosition(qint64 ms) {
  if (position_ == ms) return;
  position_ = ms;
  emit positionChanged(position_);
}

void SoundPlayer::readDuration() {
  const qint64 length = functions_->duration(pipeline_);
  // A length of zero or less counts as not known, and the last known one stays.
  if (length <= 0 || length == duration_) return;
  duration_ = length;
  emit durationChanged(duration_);
}

void SoundPlayer::readPosition() {
  if (!pipeline_ || !settled_) return;
  if (const qint64 at = functions_->position(pipeline_); at >= 0) movePosition(at);
}

void SoundPlayer::drain() {
  // Lowered before the events are read, so an event arriving after the last next() queues a new
  // drain. Lowered afterwards, such a wake could be lost.
  wakePending_ = false;
  // A slot may delete the player during a signal, so self is checked before members are used
  // again.
  QPointer<SoundPlayer> self(this);
  while (self && pipeline_) {
    const SoundEvent event = functions_->next(pipeline_);
    switch (event.kind) {
      case SoundEvent::none:
        return;
      case SoundEvent::settled:
        if (!error_.isEmpty()) break;
        settled_ = true;
        readDuration();
        if (!self) return;
        // With setPosition(3000) called before the sound is read, the first settled event seeks to
        // 3000 and lowers settled_, and loaded() is still emitted in this pass. A kept position of
        // 0 needs no seek.
        if (pendingSeek_) {
          const qint64 at = *pendingSeek_;
          pendingSeek_.reset();
          // The seek settles in turn, and its position is read then.
          if (at > 0 && functions_->seek(pipeline_, at)) settled_ = false;
        } else {
          readPosition();
          if (!self) return;
        }
        if (!loaded_) {
          loaded_ = true;
          emit loaded();
        }
        break;
      case SoundEvent::durationChanged:
        if (settled_) readDuration();
        break;
      case SoundEvent::endOfStream:
        // A looping sound stays in the playing state, so no stateChanged is emitted. If the seek
        // to the start fails, it ends like any other sound.
        if (looping_ && state_ == State::playing && functions_->seek(pipeline_, 0)) {
          movePosition(0);
          break;
        }
        halt();
        changeState(State::stopped);
        if (self) movePosition(0);
        if (self) emit ended();
        break;
      case SoundEvent::error:
        if (!error_.isEmpty()) break;
        // Set here without fail(), because drain() already runs from the event loop and can emit
        // the error directly.
        error_ = event.text;
        pendingSeek_.reset();
        halt();
        changeState(State::stopped);
        if (self) emit errorOccurred(error_);
        break;
    }
  }
}

#include "moc_sound_player.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
