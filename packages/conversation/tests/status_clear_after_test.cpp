// The expiry each clear-after choice gives, in a zone with a clock change (Europe/Bucharest).
#include "conversation/list/status_clear_after.h"

#include <gtest/gtest.h>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>

#include "support/printers.h"

namespace {

// Local time is Bucharest's for the test, and what it was afterwards.
class InBucharest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    if (old) previous_ = old;
    setenv("TZ", "Europe/Bucharest", 1);
    tzset();
  }
  void TearDown() override {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> previous_;
};

QDateTime local(int y, int m, int d, int h, int min) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

TEST_F(InBucharest, EachChoiceEndsWhereItSays) {
  struct Case {
    const char* label;
    StatusClearAfter choice;
    QDateTime now;
    std::optional<QDateTime> expected;
  };
  const QList<Case> cases{
      {"never", StatusClearAfter::never, local(2026, 3, 25, 10, 0), std::nullopt},
      {"thirty minutes", StatusClearAfter::thirtyMinutes, local(2026, 3, 25, 10, 0),
       local(2026, 3, 25, 10, 30)},
      {"today", StatusClearAfter::today, local(2026, 3, 25, 10, 0),
       QDateTime(QDate(2026, 3, 25), QTime(23, 59, 59), Qt::LocalTime)},
      // Wednesday 25 March 2026; the clocks go forward early on Sunday 29 March.
      {"this week on a Wednesday before a clock change", StatusClearAfter::thisWeek,
       local(2026, 3, 25, 10, 0), QDateTime(QDate(2026, 3, 29), QTime(23, 59, 59), Qt::LocalTime)},
      {"this week on the Sunday of the change", StatusClearAfter::thisWeek,
       local(2026, 3, 29, 9, 0), QDateTime(QDate(2026, 3, 29), QTime(23, 59, 59), Qt::LocalTime)},
      // Wednesday 21 October 2026; the clocks go back early on Sunday 25 October.
      {"this week on a Wednesday before the autumn change", StatusClearAfter::thisWeek,
       local(2026, 10, 21, 18, 0),
       QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59), Qt::LocalTime)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto at = statusExpiresAt(c.choice, c.now);
    ASSERT_EQ(at.has_value(), c.expected.has_value());
    if (!at) continue;
    EXPECT_EQ(*at, *c.expected);
    EXPECT_EQ(at->toLocalTime().time(), c.expected->time()) << "the wall clock reads the same";
  }
}

}  // namespace
