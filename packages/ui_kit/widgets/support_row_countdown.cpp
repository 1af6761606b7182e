/*
 * Each timer tick raises a private count that is published as the shown tick from 1 to 8; the
 * ninth resets everything to 0.
 */
#include "ui_kit/widgets/support_row_countdown.h"

#include <QDateTime>

SupportRowCountdown::SupportRowCountdown(QObject* parent) : QObject(parent) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &SupportRowCountdown::onTick);
}

SupportRowCountdown::~SupportRowCountdown() { timer_.stop(); }

void SupportRowCountdown::setTickInterval(int ms) {
  if (ms == timer_.interval() || ms <= 0) return;
  timer_.setInterval(ms);
  emit tickIntervalChanged();
}

void SupportRowCountdown::initLoop() {
  // The clock seeds the first key; the increment then changes it on each call, even when the
  // countdown is already running and is left alone.
  if (shimmerKey_ == 0) shimmerKey_ = QDateTime::currentMSecsSinceEpoch();
  ++shimmerKey_;
  emit shimmerKeyChanged();
  startCountDownTimer();
}

void SupportRowCountdown::startCountDownTimer() {
  if (timer_.isActive()) return;
  ticks_ = 0;
  timer_.start();
}

void SupportRowCountdown::cancelCountDownTimer() {
  timer_.stop();
  ticks_ = 0;
  // Cancelling before the first tick stays silent, since the shown value is already 0.
  if (tick_ != 0) {
    tick_ = 0;
    emit countDownTickChanged();
  }
}

void SupportRowCountdown::onTick() {
  ++ticks_;
  if (ticks_ >= 9) {
    cancelCountDownTimer();
    return;
  }
  tick_ = ticks_;
  emit countDownTickChanged();
}

#include "moc_support_row_countdown.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
