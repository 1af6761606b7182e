#pragma once
// The incoming call's ringtone: the desktop's sound theme's "phone-incoming-call" when installed,
// else the program's own, looping until stopped. Played by a SoundPlayer made on first use.
// The host's popup and the incoming call page ring with it; given another sound, it loops that one
// (the caller's ringback).
#include <QObject>
#include <QUrl>

class SoundPlayer;

class Ringtone : public QObject {
  Q_OBJECT
public:
  explicit Ringtone(QObject* parent = nullptr, QUrl sound = {});
  ~Ringtone() override;

  // The sound that rings: the theme's file when it exists, else the built-in one.
  static QUrl source();
  void start();
  void stop();
  // Between start and stop, whether or not an audio output plays it.
  bool isRinging() const { return ringing_; }
  // The player, made on the first start that finds an audio output.
  SoundPlayer* player() const { return player_; }

private:
  SoundPlayer* player_ = nullptr;
  QUrl sound_;
  bool ringing_ = false;
};
