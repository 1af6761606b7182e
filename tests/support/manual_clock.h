#pragma once
// A clock that stands still until the test moves it. Installed as the process's clock while it
// lives; `advance` fires every timer that falls due on the way, in deadline order, each seeing
// `now()` at its own deadline.
#include "common/time/clock.h"

#include <QDateTime>

#include <chrono>
#include <memory>
#include <vector>

class ManualClock : public Clock {
public:
  explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  ~ManualClock() override;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  QDateTime now() const override { return now_; }
  std::unique_ptr<ClockTimer> start(std::chrono::milliseconds delay, bool repeating,
                                    std::function<void()> onFire) override;

  // Moves time forward, firing due timers; events posted by the fired callbacks are processed.
  void advance(std::chrono::milliseconds by);
  // Timers that will still fire.
  int pendingTimers() const;

  struct Entry {
    QDateTime due;
    std::chrono::milliseconds period;
    bool repeating;
    std::function<void()> onFire;
    bool active = true;
    quint64 order = 0;
  };

private:
  QDateTime now_;
  quint64 nextOrder_ = 0;
  std::vector<std::shared_ptr<Entry>> entries_;
};
