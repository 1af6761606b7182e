/*
 * Plays voice messages by identifier. toggle and seek call load, which checks the source, has
 * fetch copy an https address into a temporary file and gives the sound player a local file. The
 * sound player's signals then write position, length and playing state back into the fields that
 * rowState reads, and touch raises the version so rows read again. Downloads are awaited, so a
 * load counter and weak pointers tell a late coroutine that another load overtook it or that its
 * player is gone.
 */
#include "conversation/voice/voice_player.h"

#include "chat_kit/chat_kit.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "ui_kit/util/color_utils.h"
#include "ui_kit/util/sound_player.h"

#include <qcoro/qcorosignal.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QUuid>
#include <QVariantMap>
#include <algorithm>
#include <utility>

namespace {

// The weak pointer empties itself when the player is destroyed, so processCurrent then gives null
// and not a dangling address.
QPointer<VoicePlayer>& processPlayer() {
  static QPointer<VoicePlayer> player;
  return player;
}

// Shared by the players and made with the first download. The application object becomes its
// parent, so that object has to exist by then.
QNetworkAccessManager& voiceNetwork() {
  static auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

}  // namespace

VoicePlayer::VoicePlayer(QObject* parent) : QObject(parent) {}

// Made with the first message played: the media backend (GStreamer, the sound server's client and
// their plug-ins, several megabytes) is not loaded for a chat whose voice messages nobody plays.
SoundPlayer& VoicePlayer::player() {
  if (player_) return *player_;
  player_ = new SoundPlayer(this);
  connect(player_, &SoundPlayer::positionChanged, this, [this](qint64 position) {
    // After reset has cleared the identifier, a late position report is dropped and the shown
    // position stays at 0.
    if (!currentId_) return;
    position_ = position;
    touch();
  });
  connect(player_, &SoundPlayer::durationChanged, this, [this](qint64 duration) {
    // A length of 0 or less is not stored, so one recorded earlier for this message survives.
    if (!currentId_ || duration <= 0) return;
    durations_[*currentId_] = duration;
    // Takes the waiting seek and clears it in one step, so a second length report does not jump
    // again. A fraction of 0.5 with a length of 8000 ms moves to 4000 ms.
    if (const std::optional<double> fraction = std::exchange(pendingSeek_, std::nullopt))
      player_->setPosition(qint64(double(duration) * *fraction));
    touch();
  });
  connect(player_, &SoundPlayer::stateChanged, this, [this](SoundPlayer::State state) {
    playing_ = state == SoundPlayer::State::playing;
    touch();
  });
  connect(player_, &SoundPlayer::ended, this, [this] { reset(); });
  connect(player_, &SoundPlayer::errorOccurred, this, [this](const QString& error) {
    consoleLog(QStringLiteral("VoicePlayer: cannot play: ") + error);
    pendingSeek_.reset();
    reset();
  });
  return *player_;
}

VoicePlayer::~VoicePlayer() { dispose(); }

VoicePlayer* VoicePlayer::processCurrent() { return processPlayer().data(); }

void VoicePlayer::recordDuration(const QString& id, qint64 ms) {
  // An unchanged length returns early, which spares the rows a needless redraw.
  if (ms <= 0 || durations_.value(id, -1) == ms) return;
  durations_[id] = ms;
  touch();
}

void VoicePlayer::touch() {
  ++version_;
  emit changed();
}

// The destructor calls this too, and a second call finds no files left to remove. The source is
// emptied first, so the player no longer points at a file about to be deleted.
void VoicePlayer::dispose() {
  // Only its own registration is cleared; another player that started since keeps its place.
  if (processPlayer() == this) processPlayer() = nullptr;
  pendingSeek_.reset();
  if (player_) player_->setSource({});
  for (const QString& path : std::as_const(fetched_)) QFile::remove(path);
  fetched_.clear();
}

bool VoicePlayer::isPlayableSource(const QString& source) {
  const QUrl url(source, QUrl::StrictMode);
  if (url.isValid() && url.scheme().toLower() == QLatin1String("https"))
    return !url.host().isEmpty();
  // Plain http ends here, and so does an https address that failed the strict parse; neither is
  // tried as a local path.
  if (source.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) return false;
  // A local path (or file address) only inside the app's own temporary folder.
  const QString path = url.isLocalFile() ? url.toLocalFile() : source;
  if (!url.isLocalFile() && !url.scheme().isEmpty()) return false;
  // The canonical path resolves links and ".." and is empty for a missing file, so a link leading
  // out of the folder is refused. The slash added below keeps "/tmp/app2/x" from passing for the
  // folder "/tmp/app".
  const QString canonical = QFileInfo(path).canonicalFilePath();
  const QString temp = QFileInfo(ChatKit::pendingFilesFolder()).canonicalFilePath();
  return !canonical.isEmpty() && !temp.isEmpty() && canonical.startsWith(temp + QLatin1Char('/'));
}

QString VoicePlayer::loggable(const QString& source) {
  const QUrl url(source);
  if (url.scheme().isEmpty() || url.isLocalFile()) return source.section(QLatin1Char('?'), 0, 0);
  return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

void VoicePlayer::failLoading(const QString& source, const QString& error) {
  consoleLog(QStringLiteral("VoicePlayer: cannot load \"%1\": %2").arg(loggable(source), error));
  // With no current message, the next toggle of the same one loads it again and does not try to
  // resume it.
  currentId_.reset();
  position_ = 0;
  touch();
}

QCoro::Task<std::optional<QString>> VoicePlayer::fetch(QUrl url) {
  const QString known = fetched_.value(url.toString());
  // The copy is used again only while it still exists on disk; otherwise the address is downloaded
  // anew.
  if (!known.isEmpty() && QFileInfo::exists(known)) co_return known;
  QNetworkRequest request(url);
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QPointer<QNetworkReply> reply = voiceNetwork().get(request);
  // The reply and this player are both held weakly, since either may be destroyed during the wait.
  QPointer<VoicePlayer> self(this);
  co_await qCoro(reply.data(), &QNetworkReply::finished);
  if (!reply) co_return std::nullopt;
  // Deletion waits for the event loop, so the reply can still be read below.
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!self || reply->error() != QNetworkReply::NoError || status != 200) co_return std::nullopt;
  QDir().mkpath(ChatKit::pendingFilesFolder());
  const QString target = QDir(ChatKit::pendingFilesFolder())
                             .filePath(QStringLiteral("voice_play_%1.%2")
                                           .arg(QUuid::createUuid().toString(QUuid::Id128),
                                                QFileInfo(url.path()).suffix().left(8)));
  QFile file(target);
  if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0) co_return std::nullopt;
  // Closing writes out what is buffered before the player opens the file.
  file.close();
  // Remembered for the next load of this address and for dispose, which removes the copy.
  fetched_.insert(url.toString(), target);
  co_return target;
}

QCoro::Task<bool> VoicePlayer::load(QString id, QString source) {
  if (player_) player_->stop();
  pendingSeek_.reset();
  currentId_ = id;
  position_ = 0;
  // Numbers this load. If another starts during the download, the numbers differ and this one
  // returns before it can report a failure or set a source over the newer message.
  const quint64 attempt = ++loads_;
  touch();
  if (!isPlayableSource(source)) {
    failLoading(source, QStringLiteral("not a web address or a file of this app"));
    co_return false;
  }
  QString local = source;
  const QUrl url(source, QUrl::StrictMode);
  if (url.scheme().toLower() == QLatin1String("https")) {
    QPointer<VoicePlayer> self(this);
    auto fetching = fetch(url);
    const std::optional<QString> path = co_await std::move(fetching);
    // Tested before loads_, which is a member and cannot be read once the player is gone.
    if (!self) co_return false;
    // A later load took the player meanwhile.
    if (attempt != loads_) co_return false;
    if (!path) {
      failLoading(source, QStringLiteral("the download failed"));
      co_return false;
    }
    local = *path;
  } else if (url.isLocalFile()) {
    local = url.toLocalFile();
  }
  // Read in the background: its length is reported once known.
  player().setSource(QUrl::fromLocalFile(local));
  // The same file again is not read anew, so its length is not reported again either.
  if (player_->duration() > 0) {
    durations_[id] = player_->duration();
    touch();
  }
  co_return true;
}

void VoicePlayer::play() {
  VoicePlayer* other = processPlayer().data();
  // The other player is paused, not reset, so it keeps its message and position and can resume.
  if (other && other != this && other->player_) other->player_->pause();
  processPlayer() = this;
  player().play();
}

void VoicePlayer::reset() {
  // Stopping comes first, so whatever state it reports on the way is overwritten by the lines
  // below.
  if (player_) player_->stop();
  currentId_.reset();
  position_ = 0;
  playing_ = false;
  touch();
}

// The strings are taken by value because the coroutine can outlive the caller's own.
QCoro::Task<void> VoicePlayer::toggle(QString id, QString source) {
  if (currentId_ == id) {
    if (player().state() == SoundPlayer::State::playing)
      player_->pause();
    else
      play();
    co_return;
  }
  QPointer<VoicePlayer> self(this);
  auto loading = load(id, source);
  if (co_await std::move(loading) && self) play();
}

QCoro::Task<void> VoicePlayer::seek(QString id, QString source, double fraction) {
  QPointer<VoicePlayer> self(this);
  if (currentId_ != id) {
    auto loading = load(id, source);
    if (!co_await std::move(loading) || !self) co_return;
  }
  // Out-of-range fractions go to the nearest end: 1.2 becomes 1.0.
  fraction = std::clamp(fraction, 0.0, 1.0);
  // The default is evaluated even when the length is stored, so player() has run and player_ is
  // set for the last line.
  const qint64 length = durations_.value(id, player().duration());
  // A message just loaded is still being read: it moves once its length is known.
  if (length <= 0) {
    pendingSeek_ = fraction;
    co_return;
  }
  player_->setPosition(qint64(double(length) * fraction));
}

void VoicePlayer::toggleThen(const QString& id, const QString& source) {
  detachLogged(toggle(id, source), "playing a voice message");
}

void VoicePlayer::seekThen(const QString& id, const QString& source, double fraction) {
  detachLogged(seek(id, source, fraction), "seeking in a voice message");
}

// ---- The player row's rules ----

QString VoicePlayer::format(qint64 ms) {
  // Part seconds are dropped and negative values count as 0: 61500 ms gives 61 s, shown as "1:01".
  const qint64 total = std::max<qint64>(0, ms) / 1000;
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QVariantMap VoicePlayer::rowState(const QString& id) const {
  const bool current = isCurrent(id);
  const qint64 total = durations_.value(id, 0);
  const qint64 position = current ? position_ : 0;
  const double progress = total > 0 ? std::clamp(double(position) / double(total), 0.0, 1.0) : 0.0;
  // The row shows the elapsed time once the message has moved from its start, and the whole length
  // before that or when another message is current.
  const qint64 shown = current && position > 0 ? position : total;
  return {{QStringLiteral("current"), current},
          {QStringLiteral("playing"), current && playing_},
          {QStringLiteral("progress"), progress},
          {QStringLiteral("time"), format(shown)}};
}

QList<double> VoicePlayer::bars(const QString& id, const QList<int>& waveform) {
  QList<double> out;
  if (waveform.isEmpty()) {
    // The same identifier always gives the same bars.
    QRandomGenerator random(ColorUtils::stableHash(id));
    for (int i = 0; i < barCount; ++i) out << 0.25 + 0.75 * random.generateDouble();
    return out;
  }
  // At least 1, so a waveform of zeros does not divide by zero; its bars all get the lowest
  // height, 0.25.
  const int largest = std::max(1, *std::max_element(waveform.begin(), waveform.end()));
  for (int i = 0; i < barCount; ++i) {
    // Spreads the bars evenly over the values: with 56 values bar 1 reads value 2, with 14 values
    // bars 0 and 1 both read value 0. The index stays below the size because i stays below
    // barCount.
    const int at = int(qint64(i) * waveform.size() / barCount);
    out << 0.25 + 0.75 * double(std::max(0, waveform[at])) / largest;
  }
  return out;
}

QVariantList VoicePlayer::barsOf(const QString& id, const QVariantList& waveform) const {
  QList<int> values;
  for (const QVariant& v : waveform) values << v.toInt();
  QVariantList out;
  for (double b : bars(id, values)) out << b;
  return out;
}

double VoicePlayer::barGap(double width) {
  // Each bar takes 3 of the width and 28 bars have 27 gaps: a width of 138 leaves 54, so each gap
  // is 2.
  return std::max(0.0, (width - barCount * 3.0) / (barCount - 1));
}

int VoicePlayer::highlightedBars(double progress) {
  int n = 0;
  // A bar counts once progress reaches its middle: at 0.5 bars 0 to 13 count, which gives 14.
  for (int i = 0; i < barCount; ++i)
    if (progress >= (i + 0.5) / barCount) ++n;
  return n;
}

#include "moc_voice_player.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
