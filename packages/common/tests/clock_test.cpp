// The clock seam: the system clock's timers, a wait longer than one system timer can hold, and
// the hand-moved clock tests drive the services with.
#include "common/time/clock.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/async.h"
#include "support/manual_clock.h"
#include "support/printers.h"

namespace {

using namespace std::chrono_literals;

TEST(SystemClockTimers, OneShotFiresOnceAndCancelledNever) {
  auto& clock = Clock::system();
  int fired = 0;
  int cancelledFired = 0;
  // Both timers get the same 5 ms delay, so waiting for the first covers the time at which the
  // cancelled one was due.
  auto timer = clock.start(5ms, false, [&] { ++fired; });
  auto cancelled = clock.start(5ms, false, [&] { ++cancelledFired; });
  cancelled->cancel();
  EXPECT_TRUE(waitUntil([&] { return fired == 1; }, 2000));
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(cancelled->isActive());
  EXPECT_EQ(cancelledFired, 0);
}

TEST(SystemClockTimers, AWaitBeyondTheLongestSystemTimerIsNotFiredAtOnce) {
  // 40 days do not fit a QTimer's milliseconds; a wrapped interval would fire at once.
  int fired = 0;
  // 40 days are 3,456,000,000 ms, above the 2,147,483,647 that a signed 32-bit interval can hold.
  auto timer = Clock::system().start(std::chrono::hours(24 * 40), false, [&] { ++fired; });
  QElapsedTimer spin;
  spin.start();
  while (spin.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timer->isActive());
}

TEST(ManualClockTimers, FireInDeadlineOrderSeeingTheirOwnTime) {
  ManualClock clock;
  // Constructing a ManualClock is enough to make it the current clock.
  EXPECT_EQ(&Clock::current(), &clock);
  const QDateTime start = clock.now();
  std::vector<std::pair<QString, qint64>> fired;
  auto every30 = Clock::current().start(
      30s, true, [&] { fired.emplace_back(QStringLiteral("tick"), start.secsTo(clock.now())); });
  auto once = Clock::current().start(
      45s, false, [&] { fired.emplace_back(QStringLiteral("once"), start.secsTo(clock.now())); });
  // One jump of 100 s must still run the callbacks one by one: the repeating timer at 30, 60 and
  // 90 and the single one at 45 between them. Each callback reads its own deadline from the clock,
  // not 100.
  clock.advance(100s);
  EXPECT_EQ(fired, (std::vector<std::pair<QString, qint64>>{
                       {"tick", 30}, {"once", 45}, {"tick", 60}, {"tick", 90}}));
  EXPECT_EQ(start.secsTo(clock.now()), 100);
  EXPECT_FALSE(once->isActive());
  // Destroying the handle stops the repeating timer. The next 100 s would otherwise bring ticks at
  // 120, 150 and 180, so the count staying at 4 proves it.
  every30.reset();
  clock.advance(100s);
  EXPECT_EQ(fired.size(), 4u);
}

// The inner scope ends the manual clock's life, after which Clock::current() must be the system
// clock again and not the destroyed object.
TEST(ManualClockTimers, RemovedWhenDestroyed) {
  {
    ManualClock clock;
    EXPECT_EQ(&Clock::current(), &clock);
  }
  EXPECT_EQ(&Clock::current(), &Clock::system());
}

}  // namespace
