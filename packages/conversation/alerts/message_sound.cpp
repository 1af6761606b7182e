#include "conversation/alerts/message_sound.h"

#include "ui_kit/util/sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <stdexcept>

SystemMessageSound::SystemMessageSound() = default;

SystemMessageSound::~SystemMessageSound() = default;

QUrl SystemMessageSound::source() {
  const QString themed =
      QStringLiteral("/usr/share/sounds/freedesktop/stereo/message-new-instant.oga");
  if (QFileInfo(themed).isReadable()) return QUrl::fromLocalFile(themed);
  return QUrl(QStringLiteral("qrc:/packages/conversation/res/message.wav"));
}

void SystemMessageSound::play() {
  // Without an audio output there is nothing to play on.
  if (QMediaDevices::defaultAudioOutput().isNull()) throw std::runtime_error("no audio output");
  if (!player_) player_ = std::make_unique<SoundPlayer>();
  // The same sound again is not read anew; one that failed is.
  player_->setSource(source());
  player_->stop();
  player_->play();
}
