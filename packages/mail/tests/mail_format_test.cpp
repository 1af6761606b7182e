// The mail screens' pure rules: sizes, date groups and formats (also across a daylight-saving
// change), file kinds, the highlighter, the avatar colour and the icons.
#include "mail/mail_format.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QSvgRenderer>
#include <QTimeZone>

#include "support/local_zone.h"
#include "support/printers.h"

namespace {

// Checks the functions that turn plain values into display text, colours and SVG, mostly by
// running a table of inputs and expected results through one function and naming the input when a
// row fails. The grouping, list and reader dates take the current day as an argument, so their
// results do not hang on the machine's clock. English month and day names depend on the
// process-wide default QLocale, so the date tests set it before formatting.
TEST(MailFormat, SizesUseDecimalUnits) {
  // Rounding stays within the unit picked from the byte count: 1499 gives 1 KB, 1500 gives 2 KB,
  // and 999999 gives 1000 KB, not 1.0 MB. Megabytes keep one decimal, and 1250000 rounds up to
  // 1.3.
  const struct {
    qint64 bytes;
    const char* text;
  } table[] = {{0, "0 B"},          {999, "999 B"},      {1000, "1 KB"},
               {1499, "1 KB"},      {1500, "2 KB"},      {999999, "1000 KB"},
               {1000000, "1.0 MB"}, {1240000, "1.2 MB"}, {1250000, "1.3 MB"}};
  for (const auto& row : table) EXPECT_EQ(mailFileSize(row.bytes), row.text) << row.bytes;
}

TEST(MailFormat, DateGroupsCountCalendarDays) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  // The zone has to be in force before the table is built, because at() makes local times. 29
  // March has only 23 hours here, so 00:30 that day is 22.5 hours before the next midnight, and
  // dividing elapsed hours by 24 would lose the day.
  const LocalZone zone("Europe/Bucharest");
  const QDate today(2026, 3, 30);  // the day after spring-forward (29 March 2026)
  auto at = [](int y, int m, int d, int h = 12, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
  };
  const struct {
    QDateTime date;
    const char* group;
  } table[] = {
      {at(2026, 3, 31), "Upcoming"},          {at(2026, 3, 30, 0, 5), "Today"},
      {at(2026, 3, 29, 23, 30), "Yesterday"},  // 23 h 30 before midnight today, one day ago
      {at(2026, 3, 29, 0, 30), "Yesterday"},   // before the clocks moved: still one day
      {at(2026, 3, 28, 23, 59), "This week"}, {at(2026, 3, 24), "This week"},  // 6 days
      {at(2026, 3, 22), "This month"},                                         // 8 days, same month
      {at(2026, 2, 10), "February"},          {at(2025, 12, 31), "December 2025"},
  };
  for (const auto& row : table)
    EXPECT_EQ(mailDateGroup(row.date, today), row.group) << row.date.toString().toStdString();
}

TEST(MailFormat, ListAndReaderDatesFollowTheDayDistance) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const QDate today(2026, 3, 30);
  const QDateTime now(today, QTime(9, 5));
  EXPECT_EQ(mailListDate(now, today), "09:05");
  EXPECT_EQ(mailReaderDate(now, today), "Today, 09:05");
  const QDateTime friday(QDate(2026, 3, 27), QTime(18, 40));
  EXPECT_EQ(mailListDate(friday, today), "Fri");
  EXPECT_EQ(mailReaderDate(friday, today), "Fri 18:40");
  // A future date never gets the clock time or the weekday form, even one day ahead.
  const QDateTime tomorrow(QDate(2026, 3, 31), QTime(8, 0));
  EXPECT_EQ(mailListDate(tomorrow, today), "31 Mar");  // a day and a month, not a time
  const QDateTime lastYear(QDate(2025, 7, 4), QTime(7, 3));
  EXPECT_EQ(mailListDate(lastYear, today), "4 Jul 2025");
  EXPECT_EQ(mailReaderDate(lastYear, today), "4 Jul 2025, 07:03");
  EXPECT_EQ(mailFullDate(lastYear), "Fri, 4 Jul 2025, 07:03");
}

TEST(MailFormat, FileKindsComeFromTheLastExtension) {
  const struct {
    const char* name;
    const char* icon;
    QRgb color;
  } table[] = {{"REPORT.PDF", "file", 0xFFB91C1C},    {"notes.md", "fileText", 0xFF1D4ED8},
               {"sheet.csv", "fileGrid", 0xFF047857}, {"deck.pptx", "file", 0xFFC2410C},
               {"photo.HEIC", "picture", 0xFF6D28D9}, {"pack.7z", "file", 0xFFB45309},
               {"backup.tar.gz", "file", 0xFF5B6675}, {"README", "file", 0xFF5B6675}};
  for (const auto& row : table) {
    const MailFileKind kind = mailFileKind(row.name);
    EXPECT_EQ(kind.icon, row.icon) << row.name;
    EXPECT_EQ(kind.color.rgba(), row.color) << row.name;
  }
}

TEST(MailFormat, TheHighlighterMarksWholeWordsLiterallyAndEscapesTheRest) {
  const QString mark =
      QStringLiteral("<span style=\"background-color:#ffedd5;color:#0b1420;font-weight:600\">");
  // A search word matches at the start of a word, whatever its case, and the marked text keeps its
  // own capitals: "mar" marks "Mar" in both Mary and Maria. Dots and pluses are plain characters,
  // so "v1.2" leaves "v1x2" alone.
  const struct {
    const char* text;
    const char* search;
    QString expected;
  } table[] = {
      {"a b c", " a b ", "a b c"},  // one-letter words mark nothing
      {"Mary and Jon met Maria", "mar JO",
       mark + "Mar</span>y and " + mark + "Jo</span>n met " + mark + "Mar</span>ia"},
      {"v1.2 v1x2", "v1.2", mark + "v1.2</span> v1x2"},
      {"c++ cxx", "c++", mark + "c++</span> cxx"},
      {"<b>bold</b>", "bold", "&lt;b&gt;" + mark + "bold</span>&lt;/b&gt;"},
  };
  for (const auto& row : table)
    EXPECT_EQ(mailHighlighted(row.text, row.search), row.expected) << row.text;
}

TEST(MailFormat, TheAvatarColourIsFixedAndIgnoresLetterCase) {
  EXPECT_EQ(mailAvatarColor("Ana@Example.com"), mailAvatarColor("ana@example.com"));
  // FNV-1a of the lower-cased address, modulo 8 (worked out by hand): the same in every run.
  EXPECT_EQ(mailAvatarColor("ana@example.com").rgba(), 0xFF1D4ED8u);
  EXPECT_EQ(mailAvatarColor("bob@example.com").rgba(), 0xFF6D28D9u);
  QSet<QRgb> seen;
  // 64 fixed addresses must reach all eight colours; the hash has no random part, so the outcome
  // cannot vary between runs.
  for (int i = 0; i < 64; ++i)
    seen.insert(mailAvatarColor(QStringLiteral("p%1@x.org").arg(i)).rgba());
  EXPECT_EQ(seen.size(), 8);
}

TEST(MailFormat, IconsAreValidSvgInTheirColour) {
  for (const char* role : {"inbox", "star", "archive", "trash", "reply", "folderMove", "pen"}) {
    const QStringList paths = mailIconPaths(role);
    ASSERT_FALSE(paths.isEmpty()) << role;
    // The colour is ARGB with alpha 0x80, and 128 / 255 is about 0.502. The hex colour in the SVG
    // carries no alpha, so it is looked for in stroke-opacity, without a closing quote to allow
    // further digits.
    const QByteArray svg = mailIconSvg(paths, QColor::fromRgba(0x800F766E), true);
    EXPECT_TRUE(QSvgRenderer(svg).isValid()) << role;
    EXPECT_TRUE(svg.contains("stroke=\"#0f766e\"")) << role;
    EXPECT_TRUE(svg.contains("fill=\"#0f766e\"")) << role;
    EXPECT_TRUE(svg.contains("stroke-opacity=\"0.50")) << role;
  }
  EXPECT_TRUE(mailIconSvg(mailIconPaths("star"), Qt::black, false).contains("fill=\"none\""));
}

}  // namespace
