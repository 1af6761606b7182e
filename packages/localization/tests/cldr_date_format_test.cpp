// Dates written by standard pattern letters in each language the program speaks.
#include "localization/cldr_date_format.h"

#include "support/printers.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include <vector>

namespace {

struct PatternCase {
  const char* pattern;
  const char* language;
  const char* expected;
};

TEST(CldrDatePattern, LettersInEachLanguage) {
  // A Thursday; the offset is part of the date, so the wall-clock time is written as given.
  const QDateTime date(QDate(2026, 3, 5), QTime(14, 7), QTimeZone(7200));
  const std::vector<PatternCase> cases{
      {"HH:mm", "en", "14:07"},
      {"EEE", "en", "Thu"},
      {"EEEE, d MMMM", "en", "Thursday, 5 March"},
      {"d MMM", "en", "5 Mar"},
      {"d MMM yyyy", "en", "5 Mar 2026"},
      {"LLLL y", "en", "March 2026"},
      // Stand-alone month names differ from the month inside a date in Russian.
      {"LLLL", "ru", "март"},
      {"d MMMM", "ru", "5 марта"},
      {"EEEE", "ro", "joi"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatDatePattern(date, QString::fromUtf8(c.pattern), QString::fromUtf8(c.language)),
              QString::fromUtf8(c.expected))
        << c.pattern << " " << c.language;
}

TEST(CldrDatePattern, InvalidDateGivesNothingAndTheZoneOfTheDateIsKept) {
  EXPECT_EQ(formatDatePattern(QDateTime(), QStringLiteral("HH:mm"), QStringLiteral("en")),
            QString());
  const QDateTime utc(QDate(2026, 1, 1), QTime(23, 30), QTimeZone::utc());
  const QDateTime east = utc.toOffsetFromUtc(3 * 3600);
  EXPECT_EQ(formatDatePattern(utc, QStringLiteral("d HH:mm"), QStringLiteral("en")),
            QStringLiteral("1 23:30"));
  EXPECT_EQ(formatDatePattern(east, QStringLiteral("d HH:mm"), QStringLiteral("en")),
            QStringLiteral("2 02:30"));
}

}  // namespace
