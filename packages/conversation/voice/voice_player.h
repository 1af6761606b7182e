#pragma once
// Plays the voice messages of one screen: one message at a time per player, and one player
// playing in the whole process (starting one pauses the one that played before). Web voices are
// fetched through the app's own network stack, under the process's TLS settings, into a temporary
// file, since the media framework's own HTTP source would not trust the deployment's authorities;
// only https addresses and the member's own files in the app's temporary folder are played.
// The player row's rules (its 28 bars, the shown time, the seek fraction) live here too.
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

class SoundPlayer;

class VoicePlayer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by the conversation's controller")
  Q_PROPERTY(QString currentId READ currentIdText NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(qint64 position READ position NOTIFY changed)
  // Raised on every change, so rows that ask by identifier read again.
  Q_PROPERTY(int version READ version NOTIFY changed)

public:
  explicit VoicePlayer(QObject* parent = nullptr);
  ~VoicePlayer() override;

  const std::optional<QString>& currentId() const { return currentId_; }
  QString currentIdText() const { return currentId_.value_or(QString()); }
  bool playing() const { return playing_; }
  qint64 position() const { return position_; }
  int version() const { return version_; }
  const QHash<QString, qint64>& durations() const { return durations_; }
  // The player that started playing last in this process, if it still exists.
  static VoicePlayer* processCurrent();

  Q_INVOKABLE bool isCurrent(const QString& id) const { return currentId_ == id; }
  // The known length of a message in ms, or -1.
  Q_INVOKABLE qint64 durationOf(const QString& id) const { return durations_.value(id, -1); }
  // A length known before anything is loaded (a recording just made, a file's stated length);
  // rows that show it redraw.
  void recordDuration(const QString& id, qint64 ms);
  QCoro::Task<void> toggle(QString id, QString source);
  QCoro::Task<void> seek(QString id, QString source, double fraction);
  Q_INVOKABLE void toggleThen(const QString& id, const QString& source);
  Q_INVOKABLE void seekThen(const QString& id, const QString& source, double fraction);
  void dispose();

  // What a player row shows for one message: {playing, progress, time (the "m:ss" text), current}.
  Q_INVOKABLE QVariantMap rowState(const QString& id) const;
  // The 28 bar heights (0.25..1) of a message's waveform; generated from the id when empty.
  Q_INVOKABLE QVariantList barsOf(const QString& id, const QVariantList& waveform) const;
  static QList<double> bars(const QString& id, const QList<int>& waveform);
  // Whole minutes, ":", two-digit seconds.
  static QString format(qint64 ms);
  // The gap between the 28 bars of a waveform W wide (never below 0).
  Q_INVOKABLE static double barGap(double width);
  // How many of the 28 bars are highlighted at this progress (bar i from (i + 0.5)/28 on).
  static int highlightedBars(double progress);
  static constexpr int barCount = 28;

  // Only https addresses and files in the app's temporary folder play.
  static bool isPlayableSource(const QString& source);
  // An address as a log may show it: without its query and fragment (signed links).
  static QString loggable(const QString& source);

signals:
  void changed();

private:
  QCoro::Task<bool> load(QString id, QString source);
  QCoro::Task<std::optional<QString>> fetch(QUrl url);
  void play();
  void reset();
  void touch();
  void failLoading(const QString& source, const QString& error);
  SoundPlayer& player();

  SoundPlayer* player_ = nullptr;
  std::optional<QString> currentId_;
  // A seek asked for before the current message's length was known, as a fraction of it.
  std::optional<double> pendingSeek_;
  bool playing_ = false;
  qint64 position_ = 0;
  QHash<QString, qint64> durations_;
  QHash<QString, QString> fetched_;  // web address → its temporary copy
  int version_ = 0;
  quint64 loads_ = 0;
};
