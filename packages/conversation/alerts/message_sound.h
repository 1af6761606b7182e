#pragma once
// The short sound of a new message while the application is in front: the desktop sound theme's
// "message-new-instant" where installed, else the program's own.
#include <QUrl>
#include <memory>

class SoundPlayer;

class MessageSound {
public:
  virtual ~MessageSound() = default;
  // Starts the sound and returns at once; throws when it cannot be played.
  virtual void play() = 0;
};

class SystemMessageSound : public MessageSound {
public:
  SystemMessageSound();
  ~SystemMessageSound() override;
  void play() override;
  static QUrl source();

private:
  std::unique_ptr<SoundPlayer> player_;
};
