#pragma once
// The live waveform of a recording: each new elapsed time appends the input level (clamped, then
// 0.12 + 0.88 × level) to a history of at most 120 entries, oldest first, so the bars advance as
// fast as the recorder reports; the bars that fit a width, 3 wide, and the gap that fills it.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

class VoiceLevelHistory : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 elapsedMs READ elapsedMs WRITE setElapsedMs NOTIFY changed)
  Q_PROPERTY(double level READ level WRITE setLevel NOTIFY changed)
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
  // The newest entries, one per bar, oldest first (fewer while the history is short).
  Q_PROPERTY(QVariantList shown READ shown NOTIFY changed)
  Q_PROPERTY(int barCount READ barCount NOTIFY changed)
  Q_PROPERTY(double gap READ gap NOTIFY changed)

public:
  using QObject::QObject;
  static constexpr int capacity = 120;

  qint64 elapsedMs() const { return elapsedMs_; }
  void setElapsedMs(qint64 ms);
  double level() const { return level_; }
  void setLevel(double level);
  double width() const { return width_; }
  void setWidth(double width);
  const QList<double>& history() const { return history_; }
  QVariantList shown() const;
  int barCount() const { return barCountFor(width_); }
  double gap() const { return gapFor(width_, barCount()); }

  // (W + 2) / 5 bars, at least 2.
  static int barCountFor(double width);
  // (W − 3n)/(n − 1), never below 0 (a width under 6 would make it negative).
  static double gapFor(double width, int bars);

signals:
  void changed();

private:
  qint64 elapsedMs_ = -1;
  double level_ = 0;
  double width_ = 0;
  QList<double> history_;
};
