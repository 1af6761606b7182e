#pragma once
// Tells the chat service whether the member is at the desktop: "active" at once and every 30 s
// while the application is in front, one "away" once it has been out of sight for 120 s.
#include "common/domain_resources/injector.h"
#include "common/time/clock.h"
#include "desktop/app_lifecycle.h"

#include <qcoro/qcorotask.h>
#include <QMetaObject>
#include <memory>

class ActivityHeartbeat {
public:
  explicit ActivityHeartbeat(ServiceLocator& locator);
  ~ActivityHeartbeat();
  ActivityHeartbeat(const ActivityHeartbeat&) = delete;
  ActivityHeartbeat& operator=(const ActivityHeartbeat&) = delete;

  void start();
  // Sends nothing.
  void stop();
  bool running() const { return running_; }
  void didChangeAppLifecycleState(AppLifecycleState state);

  // Stops the running heartbeat, if any, then reports "away" and completes once it is answered
  // (also when no heartbeat runs, and also when the report fails).
  static QCoro::Task<void> sendAwayAndStop(ServiceLocator& locator);

  static constexpr std::chrono::seconds activePeriod{30};
  static constexpr std::chrono::seconds awayDelay{120};

private:
  void becomeActive();
  void scheduleAway();
  static QCoro::Task<void> report(ServiceLocator& locator, bool active);

  ServiceLocator& locator_;
  bool running_ = false;
  std::unique_ptr<ClockTimer> repeating_;
  // Filled from the first absence until the heartbeat next becomes active: pending, fired or
  // cancelled by a stop, it allows at most one "away" per absence.
  std::unique_ptr<ClockTimer> away_;
  QMetaObject::Connection lifecycle_;
};
