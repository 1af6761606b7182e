/*
 * Checks date parsing, formatting, calendar comparisons and text defaults, mostly against tables
 * of cases. The date tests run on a fixture that puts the process in one known zone, so that
 * expected values can rely on its offsets and daylight saving changes, and puts the old zone back
 * afterwards. Local times in the tables are resolved in the zone in force, so the tables are built
 * inside the test bodies, after SetUp. Where a function takes the current moment as an argument,
 * the tables pass a fixed one; the few checks on the real clock allow for it moving on.
 */
#include "common/parser.h"

#include "support/printers.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QLocale>
#include <cstdlib>
#include <ctime>

namespace {

// Runs a test in a zone with daylight saving (UTC+2 in winter, UTC+3 in summer; spring change on
// 31 March 2024 at 03:00, autumn change on 27 October 2024 at 04:00).
class BucharestTime : public ::testing::Test {
protected:
  void SetUp() override {
    // Whether TZ existed is kept apart from its value, because qgetenv returns an empty array both
    // for an unset and for an empty variable.
    hadTz_ = qEnvironmentVariableIsSet("TZ");
    savedTz_ = qgetenv("TZ");
    qputenv("TZ", "Europe/Bucharest");
    // The C library keeps the zone it last read, so a change of TZ needs tzset to be sure to take
    // effect.
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      qputenv("TZ", savedTz_);
    else
      qunsetenv("TZ");
    tzset();
  }

  static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
  }
  static QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
  }

private:
  bool hadTz_ = false;
  QByteArray savedTz_;
};

using Parsing = BucharestTime;

TEST_F(Parsing, ToDateTimeReadsIsoFormsAndThePlainDatePattern) {
  struct Case {
    const char* text;
    std::optional<QDateTime> expected;
  };
  // Text with an offset is expected in UTC, text without one in local time: 10:00 at +02:00 is
  // 08:00 UTC, and 10:00 at -0130 is 11:30 UTC. Fractions end up as milliseconds, so .5 is 500 and
  // .123456 is 123. Impossible dates, hours or offsets and trailing characters, even one space,
  // make the whole text unreadable.
  const Case cases[] = {
      {"2024-03-05", local(2024, 3, 5)},
      {"2024-03-05T10:00:00Z", utc(2024, 3, 5, 10)},
      {"2024-03-05T10:00:00z", utc(2024, 3, 5, 10)},
      {"2024-03-05 10:00:00.123+02:00", utc(2024, 3, 5, 8, 0, 0, 123)},
      {"2024-03-05T10:00:00-0130", utc(2024, 3, 5, 11, 30)},
      {"2024-03-05T10:07", local(2024, 3, 5, 10, 7)},
      {"2024-03-05T10:07:09.5", local(2024, 3, 5, 10, 7, 9, 500)},
      {"2024-03-05T10:07:09.123456Z", utc(2024, 3, 5, 10, 7, 9, 123)},
      {"20240305T100700", local(2024, 3, 5, 10, 7)},
      {"2024-3-5", local(2024, 3, 5)},  // only the plain pattern reads this one
      {"05.03.2024", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"2024-02-30", std::nullopt},
      {"2024-03-05T25:00:00", std::nullopt},
      {"2024-03-05T10:00:00+25:00", std::nullopt},
      {"2024-03-05 ", std::nullopt},
      {"2024-03-05T10:00:00Zjunk", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = toDateTime(QString::fromLatin1(c.text));
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (!parsed) continue;
    EXPECT_EQ(*parsed, *c.expected);
    // QDateTime equality compares moments, so 10:00 UTC and 12:00 local would pass as equal; the
    // spec has to be checked separately.
    EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec());
  }
  EXPECT_FALSE(toDateTime(std::nullopt));
}

TEST_F(Parsing, ToLocalDateTimeConvertsToTheLocalZone) {
  const auto parsed = toLocalDateTime(QStringLiteral("2024-03-05T10:00:00Z"));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(parsed->time(), QTime(12, 0));
  EXPECT_EQ(parsed->date(), QDate(2024, 3, 5));

  // In July the offset is three hours, so 23:30 UTC becomes 02:30 and the date moves to the next
  // day.
  const auto summer = toLocalDateTime(QStringLiteral("2024-07-01T23:30:00Z"));
  ASSERT_TRUE(summer);
  EXPECT_EQ(summer->date(), QDate(2024, 7, 2));
  EXPECT_EQ(summer->time(), QTime(2, 30));

  EXPECT_FALSE(toLocalDateTime(QStringLiteral("05.03.2024")));
  EXPECT_FALSE(toLocalDateTime(std::nullopt));
}

using Formatting = BucharestTime;

TEST_F(Formatting, FixedFormsOfADate) {
  const QDateTime d = local(2024, 3, 5, 14, 7);
  EXPECT_EQ(formatToDisplay(d), QStringLiteral("Mar 5, 2024 - 14:07"));
  EXPECT_EQ(formatToDisplay(local(2023, 12, 25, 9, 3)), QStringLiteral("Dec 25, 2023 - 09:03"));
  EXPECT_EQ(formatToString(d), QStringLiteral("5/3/2024"));
  EXPECT_EQ(formatToString(local(2024, 12, 25)), QStringLiteral("25/12/2024"));
  EXPECT_EQ(formatToCustom(d), QStringLiteral("2024-3-5"));
  EXPECT_EQ(formatToCustom(local(2024, 11, 30)), QStringLiteral("2024-11-30"));
  EXPECT_FALSE(formatToString(std::nullopt));
  EXPECT_FALSE(formatToCustom(std::nullopt));
  EXPECT_EQ(formatToUtcIso(d), QStringLiteral("2024-03-05T12:07:00.000Z"));
  // The summer offset takes 00:30 on 1 July back to 21:30 on 30 June, so the day and the month
  // change too.
  EXPECT_EQ(formatToUtcIso(local(2024, 7, 1, 0, 30, 5, 9)),
            QStringLiteral("2024-06-30T21:30:05.009Z"));
  EXPECT_EQ(formatToUtcIso(utc(2024, 3, 5, 1)), QStringLiteral("2024-03-05T01:00:00.000Z"));
}

TEST_F(Formatting, HourOnlyFollowsTheLocaleClock) {
  const QDateTime d = local(2024, 3, 5, 14, 7);
  const QString us = formatHourOnly(d, QLocale(QLocale::English, QLocale::UnitedStates));
  // Only the two ends are compared, because the space before PM can be an ordinary or a no-break
  // one, depending on the locale data.
  EXPECT_TRUE(us.startsWith(QStringLiteral("2:07"))) << us.toStdString();
  EXPECT_TRUE(us.endsWith(QStringLiteral("PM"))) << us.toStdString();
  EXPECT_EQ(formatHourOnly(d, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("14:07"));
  EXPECT_EQ(formatHourOnly(d, QLocale(QLocale::English, QLocale::UnitedKingdom)),
            QStringLiteral("14:07"));
  const QString morning =
      formatHourOnly(local(2024, 3, 5, 9, 5), QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(morning.startsWith(QStringLiteral("9:05"))) << morning.toStdString();
  EXPECT_TRUE(morning.endsWith(QStringLiteral("AM"))) << morning.toStdString();
}

TEST_F(Formatting, RelativeTimeByCalendarDays) {
  struct Case {
    const char* name;
    QDateTime now;
    QDateTime date;
    const char* expected;
  };
  const QDateTime now = local(2024, 3, 5, 10, 0);
  // The difference in calendar days picks the form: 0 gives the clock time, even for a later hour,
  // one day back gives "yesterday", and the rest, tomorrow included, give day/month/year without
  // padding. Counting whole 24-hour spans between midnights would fail after the spring change: 23
  // hours make 0 days, and 31 March 20:00 would show as "20:00". In the last case, converting to
  // local time first would give "01:30".
  const Case cases[] = {
      {"earlier today", now, local(2024, 3, 5, 9, 5), "09:05"},
      {"just after midnight", now, local(2024, 3, 5, 0, 1), "00:01"},
      {"later today", now, local(2024, 3, 5, 23, 59), "23:59"},
      {"yesterday", now, local(2024, 3, 4, 23, 59), "yesterday"},
      {"yesterday morning", now, local(2024, 3, 4, 0, 0), "yesterday"},
      {"two days ago", now, local(2024, 3, 3, 12, 0), "3/3/2024"},
      {"tomorrow", now, local(2024, 3, 6, 8, 0), "6/3/2024"},
      {"three days ahead", now, local(2024, 3, 8, 8, 0), "8/3/2024"},
      {"last year", now, local(2023, 3, 5, 10, 0), "5/3/2023"},
      // The two midnights around the spring change are 23 hours apart, but it is still a day.
      {"day after the spring change", local(2024, 4, 1, 10, 0), local(2024, 3, 31, 20, 0),
       "yesterday"},
      {"day of the spring change", local(2024, 3, 31, 10, 0), local(2024, 3, 31, 1, 30), "01:30"},
      {"day after the autumn change", local(2024, 10, 28, 10, 0), local(2024, 10, 27, 20, 0),
       "yesterday"},
      // A date in UTC is read on its own calendar: 4 March 23:30 UTC is 5 March locally.
      {"utc date read in its own zone", now, utc(2024, 3, 4, 23, 30), "yesterday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatRelativeTime(c.date, c.now), QString::fromLatin1(c.expected));
  }
}

TEST_F(Formatting, RelativeTimeWithoutAGivenNowUsesTheClock) {
  const QDateTime current = QDateTime::currentDateTime();
  const QString shown = formatRelativeTime(current);
  const QDate day = QDateTime::currentDateTime().date();
  // Midnight may pass between the readings of the clock; the expected text would then be
  // uncertain, so the check is skipped.
  if (day == current.date()) {
    EXPECT_EQ(shown, current.toString(QStringLiteral("HH:mm")));
  }
  EXPECT_EQ(formatRelativeTime(current.addDays(-1), current), QStringLiteral("yesterday"));
}

using Comparisons = BucharestTime;

TEST_F(Comparisons, IsSameDateReadsEachDateInItsOwnZone) {
  struct Case {
    const char* name;
    std::optional<QDateTime> a;
    std::optional<QDateTime> b;
    bool expected;
  };
  // 23:30 UTC on 5 March is already 01:30 on 6 March locally, but the pair still counts as the
  // same date because neither side is converted. A missing date matches nothing, not even another
  // missing one.
  const Case cases[] = {
      {"ends of one day", local(2024, 3, 5, 23, 59), local(2024, 3, 5, 0, 0), true},
      {"consecutive days", local(2024, 3, 5, 23, 59), local(2024, 3, 6, 0, 0), false},
      {"same day and month, other year", local(2024, 3, 5), local(2023, 3, 5), false},
      {"utc and local fields", utc(2024, 3, 5, 23, 30), local(2024, 3, 5, 8), true},
      {"first missing", std::nullopt, local(2024, 3, 5), false},
      {"second missing", local(2024, 3, 5), std::nullopt, false},
      {"both missing", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isSameDate(c.a, c.b), c.expected);
  }
}

TEST_F(Comparisons, OrNowKeepsAGivenDate) {
  const QDateTime d = local(2020, 1, 2, 3, 4);
  EXPECT_EQ(orNow(d), d);
  EXPECT_EQ(orNow(std::nullopt, d), d);
  // With the real clock only bounds can be tested: the result must lie between a reading before
  // the call and one after it.
  const QDateTime before = QDateTime::currentDateTime();
  const QDateTime now = orNow(std::nullopt);
  EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
  EXPECT_LE(before, now);
  EXPECT_LE(now, QDateTime::currentDateTime());
}

TEST(TextDefaults, NotNullEmptyAndNullOrEmpty) {
  struct Case {
    const char* name;
    std::optional<QString> text;
    std::optional<QString> defaultValue;
    bool notEmpty;
    const char* result;
  };
  // The default replaces a text that is missing or empty, but not one made of blanks, since
  // nothing is trimmed. With no default either, the result is an empty text.
  const Case cases[] = {
      {"text", QStringLiteral("Ana"), std::nullopt, true, "Ana"},
      {"text with default", QStringLiteral("Ana"), QStringLiteral("-"), true, "Ana"},
      {"blanks count", QStringLiteral("  "), QStringLiteral("-"), true, "  "},
      {"empty with default", QString(""), QStringLiteral("-"), false, "-"},
      {"empty without default", QString(""), std::nullopt, false, ""},
      {"missing with default", std::nullopt, QStringLiteral("-"), false, "-"},
      {"missing without default", std::nullopt, std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notNullEmpty(c.text), c.notEmpty);
    EXPECT_EQ(nullOrEmpty(c.text, c.defaultValue), QString::fromLatin1(c.result));
  }
}

TEST(TextDefaults, OrEmpty) {
  EXPECT_EQ(orEmpty(0), QStringLiteral("0"));
  EXPECT_EQ(orEmpty(-42), QStringLiteral("-42"));
  // This is 2^53 + 1, which a double cannot hold, so the digits show that the number is printed as
  // an integer.
  EXPECT_EQ(orEmpty(9007199254740993LL), QStringLiteral("9007199254740993"));
  EXPECT_EQ(orEmpty(std::nullopt), QString());
  EXPECT_TRUE(orEmpty(std::nullopt).isEmpty());
}

using Week = BucharestTime;

TEST_F(Week, FirstAndLastDayOfTheWeek) {
  const DateTimeParser parser;
  struct Case {
    const char* name;
    QDateTime now;
    QDateTime first;
    QDateTime last;
  };
  // The week runs from Monday to Sunday and keeps the clock time of now: Wednesday 6 March 18:00
  // goes back two days to 4 March 18:00 and forward four to 10 March 18:00. Adding 24 hours to
  // Saturday 30 March 23:30 would land on Monday 1 April 00:30, since that Sunday has 23 hours;
  // adding a calendar day gives Sunday 23:30.
  const Case cases[] = {
      {"monday", local(2024, 3, 4, 9, 15), local(2024, 3, 4, 9, 15), local(2024, 3, 10, 9, 15)},
      {"wednesday", local(2024, 3, 6, 18, 0), local(2024, 3, 4, 18, 0), local(2024, 3, 10, 18, 0)},
      {"sunday", local(2024, 3, 10, 23, 0), local(2024, 3, 4, 23, 0), local(2024, 3, 10, 23, 0)},
      // Calendar days: the clock time stays across the spring change (Sunday 31 March 2024, 03:00
      // becomes 04:00), and late on Saturday the week still ends on Sunday, not Monday.
      {"week of the spring change", local(2024, 3, 25, 12, 0), local(2024, 3, 25, 12, 0),
       local(2024, 3, 31, 12, 0)},
      {"sunday after the spring change", local(2024, 3, 31, 12, 0), local(2024, 3, 25, 12, 0),
       local(2024, 3, 31, 12, 0)},
      {"saturday night before the spring change", local(2024, 3, 30, 23, 30),
       local(2024, 3, 25, 23, 30), local(2024, 3, 31, 23, 30)},
      {"saturday night before the autumn change", local(2024, 10, 26, 23, 30),
       local(2024, 10, 21, 23, 30), local(2024, 10, 27, 23, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parser.findFirstDateOfTheWeek(c.now), c.first);
    EXPECT_EQ(parser.findLastDateOfTheWeek(c.now), c.last);
  }
}

TEST_F(Week, WithoutAGivenNowUsesTheClock) {
  const DateTimeParser parser;
  const QDateTime first = parser.findFirstDateOfTheWeek();
  const QDateTime last = parser.findLastDateOfTheWeek();
  EXPECT_EQ(first.date().dayOfWeek(), 1);
  EXPECT_EQ(last.date().dayOfWeek(), 7);
  EXPECT_LE(first, QDateTime::currentDateTime());
  // On a Sunday, last is the clock reading of its own call, slightly before the one taken here;
  // the second added and the second taken off leave room for that.
  EXPECT_GE(last.addSecs(1), QDateTime::currentDateTime().addSecs(-1));
}

}  // namespace
