#include "conversation/alerts/message_sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <stdexcept>

SystemMessageSound::SystemMessageSound() = default;

SystemMessageSound::~SystemMessageSound() {
  delete player_;
  delete output_;
}

QUrl SystemMessageSound::source() {
  const QString themed =
      QStringLiteral("/usr/share/sounds/freedesktop/stereo/message-new-instant.oga");
  if (QFileInfo(themed).isReadable()) return QUrl::fromLocalFile(themed);
  return QUrl(QStringLiteral("qrc:/packages/conversation/res/message.wav"));
}

void SystemMessageSound::play() {
  // Without an audio output there is nothing to play on; a player without one would only stall.
  if (QMediaDevices::defaultAudioOutput().isNull()) throw std::runtime_error("no audio output");
  if (!player_) {
    player_ = new QMediaPlayer;
    output_ = new QAudioOutput;
    player_->setAudioOutput(output_);
    player_->setSource(source());
  }
  player_->stop();
  player_->play();
}
