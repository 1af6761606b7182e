/*
 * Keeps a standing time and a list of timers, and runs their callbacks only while `advance` moves
 * that time. The list shares ownership of each entry with nobody lasting: a handle from `start`
 * holds a weak pointer, and cancelling or destroying it only marks the entry inactive. `advance`
 * later drops such entries.
 */
#include "support/manual_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
class ManualTimer : public ClockTimer {
public:
  explicit ManualTimer(std::weak_ptr<ManualClock::Entry> entry) : entry_(std::move(entry)) {}
  ~ManualTimer() override { cancel(); }
  void cancel() override {
    if (auto e = entry_.lock()) e->active = false;
  }
  bool isActive() const override {
    auto e = entry_.lock();
    return e && e->active;
  }

private:
  std::weak_ptr<ManualClock::Entry> entry_;
};
}  // namespace

ManualClock::ManualClock(QDateTime start) : now_(std::move(start)) { Clock::install(this); }

ManualClock::~ManualClock() {
  if (&Clock::current() == this) Clock::install(nullptr);
}

std::unique_ptr<ClockTimer> ManualClock::start(std::chrono::milliseconds delay, bool repeating,
                                               std::function<void()> onFire) {
  auto entry = std::make_shared<Entry>(
      Entry{now_.addMSecs(qint64(delay.count())), delay, repeating, std::move(onFire)});
  entry->order = nextOrder_++;
  entries_.push_back(entry);
  return std::make_unique<ManualTimer>(entry);
}

void ManualClock::advance(std::chrono::milliseconds by) {
  const QDateTime target = now_.addMSecs(qint64(by.count()));
  QCoreApplication::processEvents();
  for (;;) {
    std::erase_if(entries_, [](const auto& e) { return !e->active; });
    auto next =
        std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
          // Equal deadlines fire in the order they were queued.
          return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
    if (next == entries_.end() || (*next)->due > target) break;
    std::shared_ptr<Entry> entry = *next;
    now_ = entry->due;
    // Rescheduled before its callback runs, so the callback may cancel it. The new order number
    // puts it behind others due at the same moment. With a 30 ms period, advancing by 100 ms fires
    // at 30, 60 and 90, and leaves it due at 120.
    if (entry->repeating) {
      entry->due = entry->due.addMSecs(qint64(entry->period.count()));
      entry->order = nextOrder_++;
    } else {
      entry->active = false;
    }
    auto onFire = entry->onFire;
    onFire();
    QCoreApplication::processEvents();
  }
  now_ = target;
  QCoreApplication::processEvents();
}

int ManualClock::pendingTimers() const {
  return int(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->active; }));
}
