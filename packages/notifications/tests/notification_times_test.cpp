#include "notifications/notification_rows.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace {

// The local zone for the duration of a test: dates are counted in the member's calendar days.
class BucharestTime : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    if (old) previous = QByteArray(old);
    qputenv("TZ", "Europe/Bucharest");
    tzset();
  }
  void TearDown() override {
    if (previous)
      qputenv("TZ", *previous);
    else
      qunsetenv("TZ");
    tzset();
  }
  static QDateTime at(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Bucharest"));
  }
  std::optional<QByteArray> previous;
};

struct TimeCase {
  const char* name;
  QDateTime now;
  std::optional<QDateTime> sent;
  NotificationPeriod period;
  QString text;
};

TEST_F(BucharestTime, PeriodsAndTimesFollowCalendarDays) {
  using P = NotificationPeriod;
  const QDateTime now = at(2026, 6, 18, 9, 30);  // a Thursday
  const TimeCase cases[] = {
      {"earlier today", now, at(2026, 6, 18, 0, 5), P::today, "00:05"},
      {"late yesterday, under a day ago", now, at(2026, 6, 17, 23, 50), P::yesterday, "23:50"},
      {"early yesterday, over a day ago", now, at(2026, 6, 17, 7, 0), P::yesterday, "07:00"},
      {"three days", now, at(2026, 6, 15, 14, 20), P::thisWeek, "Mon 14:20"},
      {"six days", now, at(2026, 6, 12, 8, 0), P::thisWeek, "Fri 08:00"},
      {"seven days", now, at(2026, 6, 11, 8, 0), P::earlier, "11 Jun"},
      {"ten days", now, at(2026, 6, 8, 18, 0), P::earlier, "8 Jun"},
      {"last year", now, at(2025, 12, 30, 10, 0), P::earlier, "30 Dec 2025"},
      {"the future counts as today", now, at(2026, 6, 20, 16, 45), P::today, "16:45"},
      {"no date", now, std::nullopt, P::earlier, ""},
      // The night the clocks go forward (29 March) is a day of 23 hours; going back (25
      // October) one of 25. Days are still counted by the calendar.
      {"spring: yesterday across the change", at(2026, 3, 29, 12, 0), at(2026, 3, 28, 12, 30),
       P::yesterday, "12:30"},
      {"spring: today before the change", at(2026, 3, 29, 23, 0), at(2026, 3, 29, 0, 30), P::today,
       "00:30"},
      {"autumn: yesterday, 25 hours ago", at(2026, 10, 26, 0, 30), at(2026, 10, 25, 0, 30),
       P::yesterday, "00:30"},
      {"autumn: two days, under 48 hours", at(2026, 10, 26, 0, 30), at(2026, 10, 24, 1, 30),
       P::thisWeek, "Sat 01:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notificationPeriodOf(c.sent, c.now), c.period);
    EXPECT_EQ(notificationTimeOf(c.sent, c.now, QStringLiteral("en")), c.text);
  }
  // A time given in another zone is placed in the member's day.
  const QDateTime utcLateEvening(QDate(2026, 6, 17), QTime(22, 30), Qt::UTC);
  EXPECT_EQ(notificationDaysAgo(utcLateEvening, now), 0) << "01:30 on the 18th in Bucharest";
}

}  // namespace
