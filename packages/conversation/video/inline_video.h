#pragma once
// A video message playing in place in the message list. No player exists until the member first
// asks to play; then the full-screen page's own player (`VideoPlayerController`) is made for the
// message's source, which only plays https addresses or the member's own files in the app's
// temporary folder. One inline video plays in the whole application: starting one pauses the one
// that played before. Maximising hands a ready player to "VideoPlayerPage", which plays on from
// where the bubble was, and takes the picture back when the page closes.
#include "conversation/video/video_player_controller.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>

class InlineVideo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY sourceChanged)
  // The bubble's own picture; the player draws there except while the full-screen page has it.
  Q_PROPERTY(QObject* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY sourceChanged)
  Q_PROPERTY(VideoPlayerController* player READ player NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
  Q_PROPERTY(bool canOpenElsewhere READ canOpenElsewhere NOTIFY sourceChanged)
  Q_PROPERTY(qint64 position READ position NOTIFY progressChanged)
  Q_PROPERTY(qint64 duration READ duration NOTIFY progressChanged)
  Q_PROPERTY(double buffered READ buffered NOTIFY progressChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY progressChanged)

public:
  explicit InlineVideo(QObject* parent = nullptr);
  ~InlineVideo() override;

  // The bubble that last asked to play, if it still exists.
  static InlineVideo* active();

  const QString& source() const { return source_; }
  void setSource(const QString& source);
  const QString& name() const { return name_; }
  void setName(const QString& name);
  QObject* videoOutput() const { return output_; }
  void setVideoOutput(QObject* output);
  VideoPlayerController* player() const { return player_; }
  bool loading() const;
  bool failed() const { return failed_ || (player_ && player_->failed()); }
  bool ready() const { return player_ && player_->initialised() && !player_->failed(); }
  bool playing() const { return player_ && player_->playing(); }
  bool canOpenElsewhere() const;
  qint64 position() const { return player_ ? player_->position() : 0; }
  qint64 duration() const { return player_ ? player_->duration() : 0; }
  double buffered() const;
  // "position / duration", each as the full-screen player writes times.
  QString timeText() const;

  Q_INVOKABLE void play();
  Q_INVOKABLE void toggle();
  Q_INVOKABLE void seekToFraction(double fraction);
  // Opens the full-screen page: with this player when it is ready, else with the source alone.
  Q_INVOKABLE void maximise();
  QCoro::Task<void> runMaximise();
  Q_INVOKABLE bool openElsewhere();

signals:
  void sourceChanged();
  void stateChanged();
  void progressChanged();

private:
  void pauseIfNotActive();

  QString source_;
  QString name_;
  QPointer<QObject> output_;
  VideoPlayerController* player_ = nullptr;
  bool failed_ = false;
  // While the full-screen page draws this player.
  bool handedOver_ = false;
};
