/*
 * Plays one video through a QMediaPlayer that is only given local files. setSource() leads to
 * load(), which passes a local path straight to play() or first downloads a web address into the
 * pending files folder. The player then reports to onStatus(), which marks the video initialised
 * and starts it once; failures on the way end in fail(). Until the video is initialised,
 * togglePlay(), skip() and seekToFraction() do nothing. The launcher and the network manager are
 * shared by all controllers.
 */
#include "conversation/video/video_player_controller.h"

#include "chat_kit/chat_kit.h"
#include "common/logger.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <algorithm>

namespace {
VideoPlayerController::Launcher& videoLauncher() {
  static VideoPlayerController::Launcher launcher = [](const QUrl& url) {
    QDesktopServices::openUrl(url);
  };
  return launcher;
}

QNetworkAccessManager& videoNetwork() {
  // Made on first use as a child of the application object, so it is deleted with the application
  // and not during static destruction.
  static auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}
}  // namespace

void VideoPlayerController::setLauncher(Launcher launcher) {
  // An empty launcher restores the system one, so a test can undo its own.
  videoLauncher() =
      launcher ? std::move(launcher) : [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QString VideoPlayerController::formatTime(qint64 ms) {
  // Negative times count as 0 and part seconds are dropped: 65500 ms gives "01:05", 3725000 ms
  // gives "1:02:05".
  const qint64 total = std::max<qint64>(0, ms) / 1000;
  const qint64 hours = total / 3600;
  const qint64 minutes = (total / 60) % 60;
  const qint64 seconds = total % 60;
  const QString tail = QStringLiteral("%1:%2")
                           .arg(minutes, 2, 10, QLatin1Char('0'))
                           .arg(seconds, 2, 10, QLatin1Char('0'));
  return hours > 0 ? QString::number(hours) + QLatin1Char(':') + tail : tail;
}

VideoPlayerController::VideoPlayerController(QObject* parent)
    : QObject(parent), player_(new QMediaPlayer(this)) {
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, &VideoPlayerController::onStatus);
  connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
    // Once the video has loaded, a later error no longer marks it as failed.
    if (!initialised_) fail();
  });
  connect(player_, &QMediaPlayer::playbackStateChanged, this, &VideoPlayerController::stateChanged);
  connect(player_, &QMediaPlayer::positionChanged, this, &VideoPlayerController::progressChanged);
  connect(player_, &QMediaPlayer::durationChanged, this, &VideoPlayerController::progressChanged);
  connect(player_, &QMediaPlayer::bufferProgressChanged, this,
          &VideoPlayerController::progressChanged);
}

VideoPlayerController::~VideoPlayerController() {
  hideTimer_.reset();
  // Aborting makes the reply emit finished(), whose handler removes the partial file.
  // downloadedPath_ is set only after a complete download, which is removed below once the player
  // has stopped reading it.
  if (download_) download_->abort();
  player_->stop();
  if (!downloadedPath_.isEmpty()) QFile::remove(downloadedPath_);
}

void VideoPlayerController::setSource(const QString& source) {
  // loaded_ lets the first call through even when the source is empty and so equals the initial
  // source_; load() then reports the failure. Setting the same source again does not retry it.
  if (loaded_ && source == source_) return;
  loaded_ = true;
  source_ = source;
  emit sourceChanged();
  load();
}

void VideoPlayerController::setVideoOutput(QObject* output) {
  videoOutput_ = output;
  player_->setVideoOutput(output);
}

bool VideoPlayerController::playing() const {
  return player_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 VideoPlayerController::position() const { return player_->position(); }
qint64 VideoPlayerController::duration() const { return player_->duration(); }
double VideoPlayerController::buffered() const {
  return qBound(0.0, double(player_->bufferProgress()), 1.0);
}

bool VideoPlayerController::isOpenableElsewhere(const QString& source) {
  const QUrl url(source, QUrl::StrictMode);
  return url.isValid() && url.scheme().toLower() == QLatin1String("https") && !url.host().isEmpty();
}

bool VideoPlayerController::launchElsewhere(const QString& source) {
  // Checked here too, so a caller that did not ask first cannot pass another scheme on. True means
  // that the launcher was called, not that something opened.
  if (!isOpenableElsewhere(source)) return false;
  videoLauncher()(QUrl(source, QUrl::StrictMode));
  return true;
}

bool VideoPlayerController::canOpenElsewhere() const { return isOpenableElsewhere(source_); }

bool VideoPlayerController::openElsewhere() { return launchElsewhere(source_); }

void VideoPlayerController::fail() {
  // One broken video can be reported both as an error and as InvalidMedia; only the first report
  // signals.
  if (failed_) return;
  failed_ = true;
  // The timer goes first, so nothing hides the controls again after the failure.
  hideTimer_.reset();
  setControlsVisible(true);
  emit stateChanged();
}

void VideoPlayerController::load() {
  initialised_ = false;
  failed_ = false;
  emit stateChanged();
  const QUrl url(source_, QUrl::StrictMode);
  if (source_.isEmpty() || !url.isValid()) return fail();
  const QString scheme = url.scheme().toLower();
  if (scheme.isEmpty() || scheme == QLatin1String("file")) {
    const QString path = scheme.isEmpty() ? source_ : url.toLocalFile();
    if (!QFileInfo(path).isFile()) return fail();
    return play(QUrl::fromLocalFile(path));
  }
  if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty())
    return fail();
  QNetworkRequest request(url);
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = videoNetwork().get(request);
  download_ = reply;
  // A fresh UUID keeps downloads apart. The suffix comes from the address's path, without its
  // query, and is cut to 8 characters: "/clips/a.mp4?x=1" gives "video_<32 hex digits>.mp4".
  const QString target = QDir(ChatKit::pendingFilesFolder())
                             .filePath(QStringLiteral("video_%1.%2")
                                           .arg(QUuid::createUuid().toString(QUuid::Id128),
                                                QFileInfo(url.path()).suffix().left(8)));
  QDir().mkpath(ChatKit::pendingFilesFolder());
  auto file = std::make_shared<QFile>(target);
  if (!file->open(QIODevice::WriteOnly)) {
    // The finished handler is not connected yet, so aborting here does not lead to a second
    // failure.
    reply->abort();
    reply->deleteLater();
    return fail();
  }
  // Written as it arrives, so the whole video is not gathered in memory.
  connect(reply, &QNetworkReply::readyRead, this, [reply, file] { file->write(reply->readAll()); });
  connect(reply, &QNetworkReply::finished, this, [this, reply, file, target] {
    reply->deleteLater();
    file->write(reply->readAll());
    // Closed before play(), so that buffered bytes are in the file when the player opens it.
    file->close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only status 200 counts; a reply without a status reads as 0 and fails.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
      QFile::remove(target);
      return fail();
    }
    downloadedPath_ = target;
    play(QUrl::fromLocalFile(target));
  });
}

void VideoPlayerController::play(const QUrl& local) {
  // Loading is asynchronous, so playback is only noted here and onStatus() starts it.
  startPlaying_ = true;
  player_->setSource(local);
}

void VideoPlayerController::onStatus(QMediaPlayer::MediaStatus status) {
  if (status == QMediaPlayer::InvalidMedia) {
    if (!initialised_) fail();
    return;
  }
  // Whichever of the two statuses comes first counts. Later ones are ignored, so a return to
  // LoadedMedia does not start the video again.
  if (!initialised_ &&
      (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
    initialised_ = true;
    emit stateChanged();
    emit progressChanged();
    if (startPlaying_) {
      startPlaying_ = false;
      player_->play();
      scheduleHide();
    }
  }
}

void VideoPlayerController::setControlsVisible(bool visible) {
  if (visible == controlsVisible_) return;
  controlsVisible_ = visible;
  emit controlsChanged();
}

void VideoPlayerController::scheduleHide() {
  // The new timer replaces the one before, so the wait starts anew with each interaction.
  hideTimer_ = Clock::current().start(std::chrono::milliseconds(hideAfterMs), false, [this] {
    // A paused video keeps its controls.
    if (playing()) setControlsVisible(false);
  });
}

void VideoPlayerController::toggleControls() {
  setControlsVisible(!controlsVisible_);
  if (controlsVisible_) scheduleHide();
}

void VideoPlayerController::togglePlay() {
  if (!initialised_) return;
  if (playing()) {
    player_->pause();
    hideTimer_.reset();
    setControlsVisible(true);
    return;
  }
  // A duration still unknown is 0 and would make position 0 look like the end, hence the first
  // test. The next line also catches an end reported with the position short of the duration.
  if (duration() > 0 && position() >= duration()) player_->setPosition(0);
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) player_->setPosition(0);
  player_->play();
  scheduleHide();
}

void VideoPlayerController::skip(int seconds) {
  if (!initialised_) return;
  // At 3000 ms, skip(-5) gives -2000 and lands on 0; at 58000 of 60000 ms, skip(5) lands on 60000.
  const qint64 target = std::clamp<qint64>(position() + qint64(seconds) * 1000, 0, duration());
  player_->setPosition(target);
  setControlsVisible(true);
  scheduleHide();
}

void VideoPlayerController::seekToFraction(double fraction) {
  if (!initialised_) return;
  player_->setPosition(qint64(std::clamp(fraction, 0.0, 1.0) * double(duration())));
  setControlsVisible(true);
  scheduleHide();
}

#include "moc_video_player_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
