/*
 * Rings by handing a sound to a looping player that is created late and then reused. The ringing
 * flag is kept apart from the player, so it holds even when nothing can be heard.
 */
#include "ui_kit/util/ringtone.h"

#include "ui_kit/util/sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>

Ringtone::Ringtone(QObject* parent, QUrl sound) : QObject(parent), sound_(std::move(sound)) {}
Ringtone::~Ringtone() { stop(); }

QUrl Ringtone::source() {
  const QString themed =
      QStringLiteral("/usr/share/sounds/freedesktop/stereo/phone-incoming-call.oga");
  if (QFileInfo(themed).isReadable()) return QUrl::fromLocalFile(themed);
  return QUrl(QStringLiteral("qrc:/packages/ui_kit/res/assets/sounds/ringtone.wav"));
}

void Ringtone::start() {
  // Set before the output check, so `isRinging()` is true on a machine without audio too.
  ringing_ = true;
  // Without any audio output the popup shows without sound.
  if (QMediaDevices::defaultAudioOutput().isNull()) return;
  if (!player_) {
    // Parented to this object, which deletes it.
    player_ = new SoundPlayer(this);
    player_->setLooping(true);
  }
  // Chosen on each start, so a theme sound installed meanwhile is picked up.
  player_->setSource(sound_.isEmpty() ? source() : sound_);
  player_->play();
}

void Ringtone::stop() {
  ringing_ = false;
  if (player_ && player_->state() != SoundPlayer::State::stopped) player_->stop();
}

#include "moc_ringtone.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
