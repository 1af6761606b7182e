#pragma once
// The time and the timers of the services that run on their own (presence, alerts, re-loads,
// status expiry). They ask this seam instead of QDateTime and QTimer so that tests move time by
// hand: a test installs a clock of its own (tests/support ManualClock) and advances it.
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// One started timer. Destroying it cancels it.
class ClockTimer {
public:
  virtual ~ClockTimer() = default;
  virtual void cancel() = 0;
  // True while it will still fire (a one-shot timer that fired is no longer active).
  virtual bool isActive() const = 0;
};

class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  // Calls `onFire` once after `delay`, or every `delay` when `repeating`, on the UI event loop.
  // Any delay is honoured, also one longer than a single system timer can wait (about 24.8 days).
  virtual std::unique_ptr<ClockTimer> start(std::chrono::milliseconds delay, bool repeating,
                                            std::function<void()> onFire) = 0;

  // The clock in use: the system's unless a test installed another.
  static Clock& current();
  // Installs `clock` (nullptr puts the system's back). The caller keeps it alive while installed.
  static void install(Clock* clock);
  static Clock& system();
};
