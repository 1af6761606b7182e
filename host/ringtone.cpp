/*
 * Loops a call sound until stopped, building the player and its audio output at the first start
 * and reusing them afterwards.
 */
#include "ringtone.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>

Ringtone::Ringtone(QObject* parent) : QObject(parent) {}
Ringtone::~Ringtone() { stop(); }

QUrl Ringtone::source() {
  const QString themed = QStringLiteral("/usr/share/sounds/freedesktop/stereo/phone-incoming-call.oga");
  if (QFileInfo(themed).isReadable()) return QUrl::fromLocalFile(themed);
  return QUrl(QStringLiteral("qrc:/TarvoHost/res/ringtone.wav"));
}

void Ringtone::start() {
  if (!player_) {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    player_->setLoops(QMediaPlayer::Infinite);
  }
  // Chosen anew at each start, so a themed sound installed or removed meanwhile is noticed.
  player_->setSource(source());
  player_->play();
  ringing_ = true;
}

void Ringtone::stop() {
  // Before the first start there is no player yet.
  if (player_) player_->stop();
  ringing_ = false;
}
