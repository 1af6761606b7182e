#pragma once
// The glow of the help row: started by a guided tour, it counts eight ticks (one a second) and
// then ends by itself; a start while it counts changes nothing. Each start also restarts the
// shimmer, whose key grows by one.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>

class SupportRowCountdown : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int countDownTick READ countDownTick NOTIFY countDownTickChanged)  // 0: none
  Q_PROPERTY(bool glowing READ glowing NOTIFY countDownTickChanged)
  Q_PROPERTY(qint64 shimmerKey READ shimmerKey NOTIFY shimmerKeyChanged)
  Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged)

public:
  explicit SupportRowCountdown(QObject* parent = nullptr);
  ~SupportRowCountdown() override;
  int countDownTick() const { return tick_; }
  bool glowing() const { return tick_ > 0; }
  // Whether a tick is still to come.
  bool counting() const { return timer_.isActive(); }
  qint64 shimmerKey() const { return shimmerKey_; }
  int tickInterval() const { return timer_.interval(); }
  void setTickInterval(int ms);

  Q_INVOKABLE void initLoop();
  Q_INVOKABLE void startCountDownTimer();
  Q_INVOKABLE void cancelCountDownTimer();

signals:
  void countDownTickChanged();
  void shimmerKeyChanged();
  void tickIntervalChanged();

private:
  void onTick();
  QTimer timer_;
  int tick_ = 0;
  int ticks_ = 0;
  qint64 shimmerKey_ = 0;
};
