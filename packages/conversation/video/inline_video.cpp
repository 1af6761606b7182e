#include "conversation/video/inline_video.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/voice/voice_player.h"
#include "desktop/app_router.h"

#include <QJSEngine>
#include <QMediaPlayer>

namespace {
QPointer<InlineVideo>& activeVideo() {
  static QPointer<InlineVideo> video;
  return video;
}
}  // namespace

InlineVideo::InlineVideo(QObject* parent) : QObject(parent) {}

InlineVideo::~InlineVideo() {
  if (activeVideo() == this) activeVideo() = nullptr;
  if (player_) {
    // Stopping the player signals; nothing of this bubble may answer any more.
    disconnect(player_, nullptr, this, nullptr);
    disconnect(player_->player(), nullptr, this, nullptr);
    delete player_;
  }
}

InlineVideo* InlineVideo::active() { return activeVideo().data(); }

void InlineVideo::setSource(const QString& source) {
  if (source == source_) return;
  source_ = source;
  emit sourceChanged();
}

void InlineVideo::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit sourceChanged();
}

void InlineVideo::setVideoOutput(QObject* output) {
  output_ = output;
  if (player_ && !handedOver_) player_->setVideoOutput(output);
  emit sourceChanged();
}

bool InlineVideo::loading() const {
  return player_ && !player_->initialised() && !player_->failed();
}

bool InlineVideo::canOpenElsewhere() const {
  return VideoPlayerController::isOpenableElsewhere(source_);
}

double InlineVideo::buffered() const { return player_ ? player_->buffered() : 0.0; }

QString InlineVideo::timeText() const {
  return VideoPlayerController::formatTime(position()) + QStringLiteral(" / ") +
         VideoPlayerController::formatTime(duration());
}

void InlineVideo::pauseIfNotActive() {
  // A player that finishes loading after another video started stays paused.
  if (playing() && activeVideo() != this) player_->player()->pause();
}

void InlineVideo::play() {
  InlineVideo* before = activeVideo();
  if (before && before != this && before->player_) before->player_->player()->pause();
  activeVideo() = this;
  if (!player_) {
    if (failed_) return;
    // The same sources the voice messages play: https, or the member's own temporary files.
    if (!VoicePlayer::isPlayableSource(source_)) {
      consoleLog(
          QStringLiteral("an inline video whose address is neither https nor temporary was "
                         "not played"));
      failed_ = true;
      emit stateChanged();
      return;
    }
    player_ = new VideoPlayerController(this);
    QJSEngine::setObjectOwnership(player_, QJSEngine::CppOwnership);
    connect(player_, &VideoPlayerController::stateChanged, this, [this] {
      pauseIfNotActive();
      emit stateChanged();
    });
    connect(player_, &VideoPlayerController::progressChanged, this, &InlineVideo::progressChanged);
    connect(player_->player(), &QMediaPlayer::bufferProgressChanged, this,
            &InlineVideo::progressChanged);
    if (output_) player_->setVideoOutput(output_);
    // It starts playing once loaded.
    player_->setSource(source_);
    emit stateChanged();
    return;
  }
  // Still loading: it plays once loaded.
  if (!ready() || playing()) return;
  // From the start again once it reached its end.
  player_->togglePlay();
}

void InlineVideo::toggle() {
  if (playing()) {
    player_->player()->pause();
    return;
  }
  play();
}

void InlineVideo::seekToFraction(double fraction) {
  if (ready()) player_->seekToFraction(fraction);
}

bool InlineVideo::openElsewhere() { return VideoPlayerController::launchElsewhere(source_); }

void InlineVideo::maximise() { detachLogged(runMaximise(), "a maximised video"); }

QCoro::Task<void> InlineVideo::runMaximise() {
  const QString url = AppRouter::pageUrl(QStringLiteral("VideoPlayerPage"));
  if (url.isEmpty()) {
    consoleLog(QStringLiteral("no video page is registered; the video was not maximised"));
    co_return;
  }
  QPointer<InlineVideo> self(this);
  QVariantMap properties{{QStringLiteral("source"), source_}, {QStringLiteral("name"), name_}};
  // Without a ready player the page makes its own.
  QPointer<VideoPlayerController> shared = ready() ? player_ : nullptr;
  if (shared) {
    properties.insert(QStringLiteral("sharedPlayer"), QVariant::fromValue(shared.data()));
    handedOver_ = true;
  }
  QCoro::Task<QVariant> page =
      AppRouter::pushSlideRight(url, properties, QStringLiteral("VideoPlayerPage"));
  co_await std::move(page);
  if (!self) co_return;
  self->handedOver_ = false;
  // The picture comes back; the bubble shows whatever the page left the player at.
  if (shared && self->output_) shared->setVideoOutput(self->output_);
  emit self->stateChanged();
  emit self->progressChanged();
}

#include "moc_inline_video.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
