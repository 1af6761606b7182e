/*
 * Pins the wording, colours and order that the task formatting functions give for deadlines, board
 * columns, descriptions and activity feeds. The three helpers build local times, tasks and
 * columns; the tests of dated texts pass them on with an explicit `now`, so no result depends on
 * the day of the run. Expected texts are compared as whole strings, so a changed separator,
 * capital or date form shows up here. The test that crosses a clock change sets the local zone
 * before it builds a time, because the helpers build theirs in that zone.
 */
#include "crm/tasks/crm_task_format.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/local_zone.h"

using crm::TaskEntity;

namespace {
QDateTime at(int y, int m, int d, int h, int min) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Sets the deadline alone; the formatters tested with it must cope with a task that has no id,
// title or status.
TaskEntity due(std::optional<QDateTime> deadline) {
  TaskEntity t;
  t.deadline = std::move(deadline);
  return t;
}

crm::TaskBoardColumnEntity column(QList<TaskEntity> cards, const char* code = "todo") {
  crm::TaskBoardColumnEntity c;
  c.key = QStringLiteral("10");
  c.code = QString::fromLatin1(code);
  c.tasks = std::move(cards);
  return c;
}
}  // namespace

TEST(CrmTaskFormat, DueTextsAndTheirColours) {
  const QDateTime now = at(2026, 3, 2, 10, 0);
  struct Case {
    std::optional<QDateTime> deadline;
    const char* text;
    QRgb color;
  };
  // Days are counted by the calendar, not by elapsed hours: 23:00 on 1 March is eleven hours
  // before `now` and still reads "1 day overdue". Months round down, so 45 days give one and 75
  // give two.
  const Case cases[] = {
      {std::nullopt, "No due date", 0xFF5B6470},
      {at(2026, 3, 2, 9, 0), "Overdue 09:00", 0xFFC9372C},
      {at(2026, 3, 2, 11, 30), "Today 11:30", 0xFFB54708},
      {at(2026, 3, 1, 23, 0), "1 day overdue", 0xFFC9372C},
      {at(2026, 2, 27, 12, 0), "3 days overdue", 0xFFC9372C},
      {now.addDays(-45), "1 month overdue", 0xFFC9372C},
      {now.addDays(-75), "2 months overdue", 0xFFC9372C},
      {at(2026, 3, 3, 14, 30), "Tomorrow 14:30", 0xFF3D4550},
      {at(2026, 3, 10, 8, 0), "Tue 10 Mar", 0xFF3D4550},
      {at(2027, 1, 5, 8, 0), "5 Jan 2027", 0xFF3D4550},
  };
  for (const auto& c : cases) {
    const auto d = crmTaskDue(c.deadline, now);
    EXPECT_EQ(d.text, QString::fromUtf8(c.text));
    EXPECT_EQ(d.color.rgba(), c.color) << c.text;
  }
  // The same 09:00 seen before it is due today.
  EXPECT_EQ(crmTaskDue(at(2026, 3, 2, 9, 0), at(2026, 3, 2, 8, 0)).text,
            QStringLiteral("Today 09:00"));
}

TEST(CrmTaskFormat, ColumnLineCountsOverdueAndDueToday) {
  const QDateTime now = at(2026, 3, 2, 10, 0);
  // The card without a deadline adds to neither count. A count of zero drops its part of the line,
  // as `later` shows.
  const auto both = crmTaskColumnLine(
      column({due(at(2026, 3, 2, 9, 0)), due(at(2026, 3, 2, 17, 0)), due(std::nullopt)}), now);
  EXPECT_EQ(both.text, QStringLiteral("1 overdue · 1 due today"));
  EXPECT_TRUE(both.overdue);
  const auto later = crmTaskColumnLine(column({due(at(2026, 3, 2, 17, 0))}), now);
  EXPECT_EQ(later.text, QStringLiteral("1 due today"));
  EXPECT_FALSE(later.overdue);
  EXPECT_EQ(crmTaskColumnLine(column({due(at(2026, 3, 9, 9, 0))}), now).text,
            QStringLiteral("Nothing overdue"));
}

TEST(CrmTaskFormat, TheDoneColumnsCardsCountByTheirDeadlinesToo) {
  const QDateTime now = at(2026, 3, 2, 10, 0);
  // The column's code "done" does not silence the line: 1 March 09:00 still counts as overdue and
  // 17:00 today as due today.
  const auto done = crmTaskColumnLine(
      column({due(at(2026, 3, 2, 17, 0)), due(at(2026, 3, 1, 9, 0))}, "done"), now);
  EXPECT_EQ(done.text, QStringLiteral("1 overdue · 1 due today"));
  EXPECT_TRUE(done.overdue);
}

TEST(CrmTaskFormat, DaysAcrossAClockChangeCountByTheCalendar) {
  LocalZone zone("Europe/Bucharest");
  // The clocks go forward in the night to 29 March 2026: that day has 23 hours.
  const QDateTime now = at(2026, 3, 29, 10, 0);
  EXPECT_EQ(crmTaskDue(at(2026, 3, 28, 9, 0), now).text, QStringLiteral("1 day overdue"));
  EXPECT_EQ(crmTaskDue(at(2026, 3, 30, 0, 30), now).text, QStringLiteral("Tomorrow 00:30"));
  // An hour and a half apart, but the date differs, so the text says tomorrow.
  EXPECT_EQ(crmTaskDue(at(2026, 3, 29, 0, 30), at(2026, 3, 28, 23, 0)).text,
            QStringLiteral("Tomorrow 00:30"));
  EXPECT_EQ(
      crmTaskColumnLine(column({due(at(2026, 3, 28, 9, 0)), due(at(2026, 3, 29, 18, 0))}), now)
          .text,
      QStringLiteral("1 overdue · 1 due today"));
}

TEST(CrmTaskFormat, DeadlineLabels) {
  const QDateTime now = at(2026, 3, 2, 10, 0);
  // Both 23:59 and 00:00 stand for a whole day, so no time is printed. The year appears when it
  // differs from the year of `now`.
  EXPECT_EQ(crmTaskDeadlineLabel(at(2026, 5, 3, 23, 59), now), QStringLiteral("3 May, all day"));
  EXPECT_EQ(crmTaskDeadlineLabel(at(2026, 5, 3, 0, 0), now), QStringLiteral("3 May, all day"));
  EXPECT_EQ(crmTaskDeadlineLabel(at(2026, 5, 3, 14, 30), now), QStringLiteral("3 May, 14:30"));
  EXPECT_EQ(crmTaskDeadlineLabel(at(2024, 5, 3, 14, 30), now), QStringLiteral("3 May 2024, 14:30"));
}

TEST(CrmTaskFormat, DescriptionsAsPlainText) {
  // Entities are decoded twice: "&amp;lt;" becomes "&lt;" and then "<". Five breaks in a row
  // shrink to one blank line, and markup without text gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"<p>First</p><p>Second</p>", "First\nSecond"},
      {"one<BR/>two<br >three", "one\ntwo\nthree"},
      {"a &amp;lt; b &amp; c&nbsp;d &quot;e&quot; &gt;", "a < b & c d \"e\" >"},
      {"top<br><br><br><br><br>bottom", "top\n\nbottom"},
      {"<div><span></span></div>", ""},
      {"<li>x</li><li>y</li>", "x\ny"},
  };
  for (const auto& [html, text] : cases)
    EXPECT_EQ(crmTaskPlainText(QString::fromUtf8(html)), QString::fromUtf8(text)) << html;
  EXPECT_EQ(crmTaskPlainText(std::nullopt), QString());
}

TEST(CrmTaskFormat, FeedTimesAndActivityOrder) {
  const QDateTime now = at(2026, 3, 2, 10, 0);
  EXPECT_EQ(crmTaskWhen(at(2026, 3, 2, 9, 5), now), QStringLiteral("Today, 09:05"));
  EXPECT_EQ(crmTaskWhen(at(2026, 3, 2, 21, 5), now), QStringLiteral("Today, 21:05"));
  EXPECT_EQ(crmTaskWhen(at(2026, 1, 3, 9, 5), now), QStringLiteral("3 Jan, 09:05"));
  EXPECT_EQ(crmTaskWhen(at(2025, 3, 3, 9, 5), now), QStringLiteral("3 Mar 2025, 09:05"));

  TaskEntity t;
  t.comment = QStringLiteral("  moved to Friday ");
  t.completedAt = at(2026, 3, 1, 12, 0);
  t.modifiedAt = at(2026, 2, 20, 8, 0);
  t.createdAt = at(2026, 2, 20, 8, 0);
  t.createdBy = crm::TaskPersonEntity{QStringLiteral("7"), QStringLiteral("Ana")};
  // The feed runs from newest to oldest: comments at 09:00 and 08:00 on 2 March, the completion on
  // 1 March with its trimmed result, then the creation. The change time equals the creation time,
  // so no "Updated" entry appears.
  const QList<CrmTaskComment> comments{{QStringLiteral("b"), at(2026, 3, 2, 9, 0)},
                                       {QStringLiteral("a"), at(2026, 3, 2, 8, 0)}};
  QStringList texts;
  for (const auto& e : crmTaskActivity(t, comments)) texts << e.text;
  EXPECT_EQ(texts, (QStringList{"You commented", "You commented", "Completed",
                                "Result: moved to Friday", "Created by Ana"}));
  // Modified but never created: an update and no creation.
  TaskEntity edited;
  edited.modifiedAt = at(2026, 2, 21, 8, 0);
  texts.clear();
  for (const auto& e : crmTaskActivity(edited, {})) texts << e.text;
  EXPECT_EQ(texts, QStringList{"Updated"});
  EXPECT_TRUE(crmTaskActivity(TaskEntity{}, {}).isEmpty());
}
