/*
 * Checks the reminder date and the day-and-time text against fixed dates, so the results don't
 * depend on when the tests run. The fixture builds its dates in local time and passes the locale
 * explicitly. Day words come from the shared Translations object, so a test sets the table it
 * needs first, and the fixture puts the earlier one back afterwards.
 */
#include "localization/date_format_utils.h"
#include "localization/date_time_l10n.h"
#include "localization/translations.h"

#include "support/local_zone.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

class LocalizedDates : public ::testing::Test {
protected:
  void SetUp() override { savedTable_ = Translations::instance().table(); }
  void TearDown() override { Translations::instance().setTable(savedTable_); }
  static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
  }
  const QLocale english{QLocale::English, QLocale::UnitedKingdom};

private:
  // A zone with daylight saving, which the row about the spring change in DayAndTime relies on.
  const LocalZone zone_{"Europe/Bucharest"};
  Json savedTable_;
};

TEST_F(LocalizedDates, ReminderDate) {
  EXPECT_EQ(DateFormatUtils::formatReminderDateTime(local(2024, 3, 5, 14, 7), english),
            QStringLiteral("2024-03-05"));
  // A year below 1000 is padded to four digits.
  EXPECT_EQ(DateFormatUtils::formatReminderDateTime(local(987, 12, 31), english),
            QStringLiteral("0987-12-31"));
  EXPECT_EQ(DateFormatUtils::formatReminderDateTime(std::nullopt), QString());
  EXPECT_TRUE(DateFormatUtils::formatReminderDateTime(std::nullopt).isEmpty());
}

TEST_F(LocalizedDates, DayAndTime) {
  // The odd capitals show that formatDayAndTime lowers the case itself: "YESTERDAY" must come out
  // as "yesterday".
  Translations::instance().setTable(Json{{"today", "Today"}, {"yesterday", "YESTERDAY"}});
  const QDateTime now = local(2024, 3, 5, 10, 0);
  struct Case {
    const char* name;
    QDateTime now;
    QDateTime date;
    const char* expected;
  };
  // Days are counted by the calendar, not by 24-hour spans. In the last row 31 March 2024 has 23
  // hours in this zone, so dividing the time between the two midnights by 24 hours would give 0
  // and wrongly say "today".
  const Case cases[] = {
      {"today", now, local(2024, 3, 5, 14, 7), "today, 14:07"},
      {"yesterday", now, local(2024, 3, 4, 9, 30), "yesterday, 09:30"},
      {"earlier this year", now, local(2024, 1, 4, 14, 7), "4 Jan, 14:07"},
      {"two days ago", now, local(2024, 3, 3, 23, 59), "3 Mar, 23:59"},
      {"tomorrow", now, local(2024, 3, 6, 8, 0), "6 Mar, 08:00"},
      {"last year", now, local(2023, 3, 4, 14, 7), "4 Mar 2023, 14:07"},
      {"next year", now, local(2025, 1, 1, 0, 0), "1 Jan 2025, 00:00"},
      {"day after the spring change", local(2024, 4, 1, 10, 0), local(2024, 3, 31, 20, 0),
       "yesterday, 20:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatDayAndTime(c.date, c.now, english), QString::fromLatin1(c.expected));
  }
}

TEST_F(LocalizedDates, DayWordsFallBackToTheirKeys) {
  // With an empty table tr() gives back the key, and the keys are themselves the English words.
  Translations::instance().setTable(Json::object());
  const QDateTime now = local(2024, 3, 5, 10, 0);
  EXPECT_EQ(formatDayAndTime(local(2024, 3, 5, 7, 0), now, english),
            QStringLiteral("today, 07:00"));
  EXPECT_EQ(formatDayAndTime(local(2024, 3, 4, 7, 0), now, english),
            QStringLiteral("yesterday, 07:00"));
}

TEST_F(LocalizedDates, MonthNamesComeFromTheLocale) {
  const QDateTime now = local(2024, 3, 5, 10, 0);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QString shown = formatDayAndTime(local(2024, 1, 4, 14, 7), now, german);
  EXPECT_EQ(shown, QStringLiteral("4 ") + german.monthName(1, QLocale::ShortFormat) +
                       QStringLiteral(", 14:07"));
  // Were German's short name for March also "Mar", the check below could not tell the locale's
  // names from fixed English ones.
  EXPECT_NE(german.monthName(3, QLocale::ShortFormat), QStringLiteral("Mar"));
  EXPECT_TRUE(formatDayAndTime(local(2024, 3, 1, 14, 7), now, german)
                  .startsWith(QStringLiteral("1 ") + german.monthName(3, QLocale::ShortFormat)));
}

}  // namespace
