#include "common/time/clock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

using std::chrono::milliseconds;

// A QTimer counts in a signed 32-bit number of milliseconds; a longer wait is split into steps,
// each re-armed for what is left of it until the deadline, so it never fires early.
constexpr milliseconds kLongestStep{std::numeric_limits<int>::max()};

class SystemTimer : public ClockTimer {
public:
  SystemTimer(milliseconds delay, bool repeating, std::function<void()> onFire)
      : delay_(delay), repeating_(repeating), onFire_(std::move(onFire)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    arm();
  }
  void cancel() override {
    active_ = false;
    timer_.stop();
  }
  bool isActive() const override { return active_; }

private:
  void arm() {
    deadline_ = QDateTime::currentDateTimeUtc().addMSecs(qint64(delay_.count()));
    armStep();
  }
  void armStep() {
    const qint64 left = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(deadline_));
    timer_.start(int(std::min<qint64>(left, kLongestStep.count())));
  }
  void step() {
    if (!active_) return;
    if (QDateTime::currentDateTimeUtc() < deadline_) {
      armStep();
      return;
    }
    if (repeating_)
      arm();
    else
      active_ = false;
    // The callback may destroy this timer: nothing of it is touched afterwards.
    auto onFire = onFire_;
    onFire();
  }

  milliseconds delay_;
  bool repeating_;
  std::function<void()> onFire_;
  QDateTime deadline_;
  QTimer timer_;
  bool active_ = true;
};

class SystemClock : public Clock {
public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  std::unique_ptr<ClockTimer> start(milliseconds delay, bool repeating,
                                    std::function<void()> onFire) override {
    return std::make_unique<SystemTimer>(delay, repeating, std::move(onFire));
  }
};

Clock*& installed() {
  static Clock* clock = nullptr;
  return clock;
}

}  // namespace

Clock& Clock::system() {
  static SystemClock clock;
  return clock;
}

Clock& Clock::current() {
  Clock* clock = installed();
  return clock ? *clock : system();
}

void Clock::install(Clock* clock) { installed() = clock; }
