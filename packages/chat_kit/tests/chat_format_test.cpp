/*
 * Pins the chat's formatting rules: file sizes, the size of emoji-only texts, clock times, which
 * rows join, day labels and which links open. Most tests walk a table of inputs and expected
 * results through one static `ChatFormat` call and print the failing case. The day label test also
 * depends on the time zone and the shared translation table, so it sets both itself.
 */
#include "chat_kit/text/chat_format.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include "support/local_zone.h"
#include "support/printers.h"

namespace {

struct SizeCase {
  std::optional<qint64> bytes;
  const char* text;
};

TEST(ChatFormatFileSize, FollowsTheThresholds) {
  const SizeCase cases[] = {{std::nullopt, ""},   {0, "0 B"},          {512, "512 B"},
                            {1023, "1023 B"},     {1024, "1.0 KB"},    {1536, "1.5 KB"},
                            {10239, "10.0 KB"},   {10240, "10 KB"},    {20480, "20 KB"},
                            {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {5347737, "5.1 MB"}};
  for (const auto& c : cases) EXPECT_EQ(ChatFormat::fileSize(c.bytes), c.text) << c.text;
}

struct JumboCase {
  const char* text;
  int size;  // 0: none
};

// What counts is the emoji as seen, not its code points, and spaces are ignored: one gives 56, two
// 46, three 38, four none. Digits and "#" are in the table because Unicode gives them the Emoji
// property too, so a test of that property alone would take them.
TEST(ChatFormatJumbo, SizesOneToThreeEmojiAlone) {
  const JumboCase cases[] = {
      {"👍", 56},
      {" ❤️ ❤️ ", 46},
      {"😀😃😄", 38},
      {"😀😃😄😁", 0},
      {"123", 0},
      {"#", 0},
      {"👍 ok", 0},
      {"🇷🇴", 56},                         // two regional indicators, one flag
      {"👨‍👩‍👧‍👦", 56},  // a family joined by zero-width joiners
      {"👨‍👩‍👧‍👦🇷🇴", 46},
      {"", 0},
      {"   ", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChatFormat::jumboEmojiSize(QString::fromUtf8(c.text)).value_or(0), c.size) << c.text;
}

TEST(ChatFormatTime, PadsHoursAndMinutes) {
  EXPECT_EQ(ChatFormat::timeOfDay(QDateTime(QDate(2026, 3, 2), QTime(9, 5))), "09:05");
  EXPECT_EQ(ChatFormat::timeOfDay(QDateTime(QDate(2026, 3, 2), QTime(21, 30))), "21:30");
}

// The id comes from the time, so rows built for the same second share it; tell them apart by other
// fields.
ChatRow rowAt(const QString& author, const QDateTime& at, ChatRowKind kind = ChatRowKind::text) {
  ChatRow r;
  r.id = at.toString();
  r.kind = kind;
  r.authorId = author;
  r.createdAt = at;
  return r;
}

// The gap counts in both directions and must stay under 300 seconds: 299 joins, 300 does not.
TEST(ChatFormatGrouping, JoinsOneAuthorWithinFiveMinutesOfOneDay) {
  const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0));
  struct Case {
    const char* name;
    ChatRow other;
    bool joins;
  } cases[] = {
      {"4:59 later", rowAt("a", noon.addSecs(299)), true},
      {"5:00 later", rowAt("a", noon.addSecs(300)), false},
      {"4:59 earlier", rowAt("a", noon.addSecs(-299)), true},
      {"another author", rowAt("b", noon.addSecs(10)), false},
      {"a system row", rowAt("a", noon.addSecs(10), ChatRowKind::system), false},
      {"a thread post", rowAt("a", noon.addSecs(10)).withMetadata({{"threadPost", true}}), false},
  };
  const ChatRow first = rowAt("a", noon);
  for (const auto& c : cases) EXPECT_EQ(ChatFormat::joins(&first, &c.other), c.joins) << c.name;
  EXPECT_FALSE(ChatFormat::joins(&first, nullptr));
  // 23:58 and 00:01 are three minutes apart but on two days.
  const ChatRow late = rowAt("a", QDateTime(QDate(2026, 3, 2), QTime(23, 58)));
  const ChatRow early = rowAt("a", QDateTime(QDate(2026, 3, 3), QTime(0, 1)));
  EXPECT_FALSE(ChatFormat::joins(&late, &early));
}

TEST(ChatFormatDayLabel, CountsCalendarDaysAcrossADaylightSavingChange) {
  // The dates below are in local time, so the 23-hour Sunday exists only in a zone with this
  // change.
  LocalZone zone("Europe/Bucharest");
  const Json saved = Translations::instance().table();
  Translations::instance().setTable(Json{{"today", "Today"}, {"yesterday", "Yesterday"}});
  // Summer time began at 03:00 on 29 March 2026: that Sunday had 23 hours.
  const QDateTime now(QDate(2026, 3, 30), QTime(0, 30));
  // Elapsed time divided by 24 hours would give 0 days for both 22h50 and 23h40, where the labels
  // need one day and two.
  struct Case {
    QDateTime row;
    const char* label;
  } cases[] = {
      {QDateTime(QDate(2026, 3, 30), QTime(0, 10)), "Today"},
      {QDateTime(QDate(2026, 3, 29), QTime(0, 40)), "Yesterday"},   // 22h50 before: one day
      {QDateTime(QDate(2026, 3, 28), QTime(23, 50)), "28/3/2026"},  // 23h40 before: two days
      {QDateTime(QDate(2026, 3, 31), QTime(9, 0)), "31/3/2026"},    // tomorrow shows its date
      {QDateTime(QDate(2025, 12, 1), QTime(9, 0)), "1/12/2025"},
  };
  // EXPECT lets the loop run on after a mismatch, so the saved table is always put back for later
  // tests.
  for (const auto& c : cases) EXPECT_EQ(ChatFormat::dayLabel(c.row, now), c.label) << c.label;
  Translations::instance().setTable(saved);
}

TEST(ChatFormatLinks, OpensOnlyWebAddresses) {
  EXPECT_EQ(ChatFormat::openableLink("WWW.a.com/x")->toString(), "https://www.a.com/x");
  EXPECT_EQ(ChatFormat::openableLink("https://a.com")->toString(), "https://a.com");
  EXPECT_TRUE(ChatFormat::openableLink("http://a.com/b?c=1"));
  EXPECT_FALSE(ChatFormat::openableLink("javascript:alert(1)"));
  EXPECT_FALSE(ChatFormat::openableLink("file:///etc/passwd"));
  EXPECT_FALSE(ChatFormat::openableLink("ftp://a.com"));
  EXPECT_FALSE(ChatFormat::openableLink("https://"));
}

}  // namespace
