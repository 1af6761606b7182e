#pragma once
// The full-screen video page's player: one video from a local file or a web address (fetched
// through the app's own HTTP client, under the process's TLS settings, into a temporary file, since
// the media framework's own HTTP source would not trust the deployment's authorities), controls
// that hide 3 s after the last interaction while it plays, play and pause (from the start again
// once it ended), skips clamped to the video, and "open elsewhere" for https addresses only.
#include "common/time/clock.h"

#include <QtQml/qqmlregistration.h>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkReply;

class VideoPlayerController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(QObject* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY sourceChanged)
  Q_PROPERTY(bool initialised READ initialised NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
  Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsChanged)
  Q_PROPERTY(qint64 position READ position NOTIFY progressChanged)
  Q_PROPERTY(qint64 duration READ duration NOTIFY progressChanged)
  // How much of the media is buffered ahead, 0 to 1.
  Q_PROPERTY(double buffered READ buffered NOTIFY progressChanged)
  Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
  Q_PROPERTY(QString durationText READ durationText NOTIFY progressChanged)
  Q_PROPERTY(bool canOpenElsewhere READ canOpenElsewhere NOTIFY sourceChanged)

public:
  explicit VideoPlayerController(QObject* parent = nullptr);
  ~VideoPlayerController() override;

  // Where "open elsewhere" hands an address; the system launcher unless a test sets one.
  using Launcher = std::function<void(const QUrl&)>;
  static void setLauncher(Launcher launcher);
  static constexpr int hideAfterMs = 3000;
  static constexpr int skipSeconds = 5;
  // "mm:ss", and from one hour on "h:mm:ss".
  static QString formatTime(qint64 ms);
  // Only https addresses leave the app, so a message cannot make the launcher run a local file.
  static bool isOpenableElsewhere(const QString& source);
  static bool launchElsewhere(const QString& source);

  const QString& source() const { return source_; }
  void setSource(const QString& source);
  QObject* videoOutput() const { return videoOutput_; }
  void setVideoOutput(QObject* output);
  bool initialised() const { return initialised_; }
  bool failed() const { return failed_; }
  bool playing() const;
  bool controlsVisible() const { return controlsVisible_; }
  qint64 position() const;
  qint64 duration() const;
  double buffered() const;
  QString positionText() const { return formatTime(position()); }
  QString durationText() const { return formatTime(duration()); }
  bool canOpenElsewhere() const;
  QMediaPlayer* player() const { return player_; }

  Q_INVOKABLE void togglePlay();
  Q_INVOKABLE void skip(int seconds);
  Q_INVOKABLE void toggleControls();
  // Seeks to a share (0..1) of the video, as the progress bar is dragged.
  Q_INVOKABLE void seekToFraction(double fraction);
  Q_INVOKABLE bool openElsewhere();

signals:
  void sourceChanged();
  void stateChanged();
  void controlsChanged();
  void progressChanged();

private:
  void load();
  void play(const QUrl& local);
  void fail();
  void scheduleHide();
  void setControlsVisible(bool visible);
  void onStatus(QMediaPlayer::MediaStatus status);

  QString source_;
  QPointer<QObject> videoOutput_;
  QMediaPlayer* player_;
  bool initialised_ = false;
  bool failed_ = false;
  bool controlsVisible_ = true;
  bool startPlaying_ = true;
  bool loaded_ = false;
  std::unique_ptr<ClockTimer> hideTimer_;
  QPointer<QNetworkReply> download_;
  QString downloadedPath_;
};
