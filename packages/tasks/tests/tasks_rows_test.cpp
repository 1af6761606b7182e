// Rows of tasks: the period rule against calendar dates (also across a change of daylight saving
// time), the due texts, the mapping of service tasks, smart lists and the colour tables.
#include "localization/translations.h"
#include "tasks/task_list_controller.h"
#include "tasks/task_view_item.h"
#include "tasks/tasks_models.h"
#include "tasks_fakes.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include "support/local_zone.h"
#include "support/manual_clock.h"

namespace {

using namespace tms;
using namespace taskstest;

TEST(TaskRows, PeriodsFollowCalendarDates) {
  // The day is passed to each call below, so the test needs no clock.
  const QDate today(2026, 5, 12);
  struct Row {
    const char* name;
    std::optional<QDateTime> due;
    TaskPeriod period;
  };
  const Row rows[] = {
      {"yesterday 23:59", QDateTime(today.addDays(-1), QTime(23, 59)), TaskPeriod::overdue},
      {"today 00:00", QDateTime(today, QTime(0, 0)), TaskPeriod::today},
      {"today earlier", QDateTime(today, QTime(0, 1)), TaskPeriod::today},
      {"tomorrow", QDateTime(today.addDays(1), QTime(9, 0)), TaskPeriod::next},
      {"none", std::nullopt, TaskPeriod::noDate},
  };
  for (const auto& row : rows) {
    // High priority on each row puts it in the highPriority list whatever its date, so only the
    // due date decides the other lists.
    const auto item = localRow(QStringLiteral("t"), row.due, TaskPriority::high);
    EXPECT_EQ(item->period(today), row.period) << row.name;
    EXPECT_TRUE(matches(TaskSmartList::all, *item, today)) << row.name;
    EXPECT_TRUE(matches(TaskSmartList::highPriority, *item, today)) << row.name;
    // Compared as booleans to check both directions: the "tomorrow" row must be in scheduled and
    // also absent from today, overdue and noDate.
    EXPECT_EQ(matches(TaskSmartList::today, *item, today), row.period == TaskPeriod::today);
    EXPECT_EQ(matches(TaskSmartList::overdue, *item, today), row.period == TaskPeriod::overdue);
    EXPECT_EQ(matches(TaskSmartList::scheduled, *item, today), row.period == TaskPeriod::next);
    EXPECT_EQ(matches(TaskSmartList::noDate, *item, today), row.period == TaskPeriod::noDate);
  }
}

TEST(TaskRows, TheSpringChangeOfTimeMovesNoTaskIntoTheWrongPeriod) {
  // Set before the dates are built: the QDateTime values below name no zone, so they are read in
  // local time.
  LocalZone zone("Europe/Bucharest");
  // 29 March 2026 is 23 hours long in Bucharest: its midnight and the next lie 23 hours apart.
  {
    ManualClock clock(QDateTime(QDate(2026, 3, 29), QTime(12, 0)));
    // From midnight to midnight is 23 hours here. Counted in whole blocks of 24 hours that is 0
    // days, which would file the task under today; the calendar dates give 1.
    const auto dueTomorrow =
        localRow(QStringLiteral("t"), QDateTime(QDate(2026, 3, 30), QTime(10, 0)));
    EXPECT_EQ(dueTomorrow->period(), TaskPeriod::next);
    EXPECT_EQ(dueTomorrow->daysUntilDue(), 1);
  }
  {
    ManualClock clock(QDateTime(QDate(2026, 3, 30), QTime(12, 0)));
    // The same short day seen from behind: -23 hours divided by 24 truncates to 0, which would
    // make yesterday's task due today instead of -1.
    const auto dueYesterday =
        localRow(QStringLiteral("t"), QDateTime(QDate(2026, 3, 29), QTime(10, 0)));
    EXPECT_EQ(dueYesterday->period(), TaskPeriod::overdue);
    EXPECT_EQ(dueYesterday->daysUntilDue(), -1);
  }
}

TEST(TaskRows, DueTextsAndColours) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  const QDate today(2026, 5, 12);
  // localRow leaves hasDueTime at its default, so the label is the day alone.
  auto dueToday = localRow(QStringLiteral("t"), QDateTime(today, QTime(0, 0)));
  EXPECT_EQ(dueLabel(*dueToday, today), ::tr(QStringLiteral("today")));
  // The variants change copies, because dueToday and overdue are read again as the plain cases.
  auto withTime = std::make_shared<TaskViewItem>(*dueToday);
  withTime->due = QDateTime(today, QTime(15, 5));
  withTime->hasDueTime = true;
  EXPECT_EQ(dueLabel(*withTime, today), ::tr(QStringLiteral("today")) + QStringLiteral(" 15:05"));
  // A past day is written without its weekday, and its 09:00 stays out of the label because
  // hasDueTime was not set.
  auto overdue = localRow(QStringLiteral("t"), QDateTime(QDate(2026, 5, 3), QTime(9, 0)));
  EXPECT_EQ(dueLabel(*overdue, today), QStringLiteral("3 May"));
  EXPECT_EQ(dueColor(*overdue, today), QColor(0xFFB91C1C));
  auto urgent = std::make_shared<TaskViewItem>(*withTime);
  urgent->isUrgent = true;
  EXPECT_EQ(dueColor(*urgent, today), QColor(0xFFB54708));
  // Overdue wins over urgent: the colour stays that of the plain overdue row, not the one urgent
  // gives a task due today.
  auto overdueUrgent = std::make_shared<TaskViewItem>(*overdue);
  overdueUrgent->isUrgent = true;
  EXPECT_EQ(dueColor(*overdueUrgent, today), QColor(0xFFB91C1C));
  EXPECT_EQ(dueColor(*dueToday, today), QColor(0xFF0B1420));
  // A coming day carries its weekday, unlike the past one above.
  auto tomorrow = localRow(QStringLiteral("t"), QDateTime(QDate(2026, 5, 13), QTime(9, 0)));
  EXPECT_EQ(dueLabel(*tomorrow, today), QStringLiteral("Wed 13 May"));
  EXPECT_EQ(dueLabel(*localRow(QStringLiteral("t"), std::nullopt), today),
            ::tr(QStringLiteral("task_no_due_date")));
}

TEST(TaskRows, ServiceTasksBecomeRows) {
  const QDate today(2026, 5, 12);
  struct Row {
    const char* name;
    TaskEntity task;
    QString key, subtitle;
    TaskPriority priority;
    TaskStatus status;
    // hasDueTime looks at hours and minutes: 09:30 sets it, 00:00:45 does not. urgent comes from
    // the priority "urgent" or from a due date already past, so the low task two days late is
    // urgent while its priority stays low.
    bool hasDueTime, urgent;
  };
  // Sets just the fields the mapping is checked on; the others keep their defaults.
  auto task = [](qint64 id, QString key, std::optional<QString> priority,
                 std::optional<QDateTime> due, std::optional<TaskStatusEntity> st) {
    TaskEntity t;
    t.id = id;
    t.key = std::move(key);
    t.priority = std::move(priority);
    t.dueDate = std::move(due);
    t.status = std::move(st);
    return t;
  };
  const Row rows[] = {
      {"no key", task(42, QString(), std::nullopt, std::nullopt, status(1, "Open", "to_do")),
       "TMS-42", "Open", TaskPriority::normal, TaskStatus::todo, false, false},
      {"urgent, no date", task(1, "A-1", QStringLiteral("urgent"), std::nullopt, std::nullopt),
       "A-1", "A-1", TaskPriority::high, TaskStatus::todo, false, true},
      {"high tomorrow",
       task(2, "A-2", QStringLiteral("high"), QDateTime(today.addDays(1), QTime(9, 30)),
            status(2, "Doing", "started")),
       "A-2", "A-2 · Doing", TaskPriority::high, TaskStatus::inProgress, true, false},
      {"seconds only",
       task(3, "A-3", QStringLiteral("medium"), QDateTime(today.addDays(2), QTime(0, 0, 45)),
            status(3, "", "review")),
       "A-3", "A-3", TaskPriority::normal, TaskStatus::inReview, false, false},
      {"overdue low",
       task(4, "A-4", QStringLiteral("low"), QDateTime(today.addDays(-2), QTime(8, 0)),
            std::nullopt),
       "A-4", "A-4", TaskPriority::low, TaskStatus::todo, true, true},
  };
  for (const auto& row : rows) {
    const TaskRow item = TaskListController::fromTms(row.task, today);
    EXPECT_EQ(item->key, row.key) << row.name;
    EXPECT_EQ(item->subtitle, row.subtitle) << row.name;
    EXPECT_EQ(item->priority, row.priority) << row.name;
    EXPECT_EQ(item->status, row.status) << row.name;
    EXPECT_EQ(item->hasDueTime, row.hasDueTime) << row.name;
    EXPECT_EQ(item->isUrgent, row.urgent) << row.name;
    EXPECT_EQ(item->source, TaskSource::project) << row.name;
    // ASSERT, because the next check dereferences the pointer.
    ASSERT_TRUE(item->tmsTask) << row.name;
    EXPECT_EQ(item->tmsTask->id, row.task.id) << row.name;
  }
}

TEST(TaskRows, ProjectAndStatusColours) {
  struct Row {
    std::optional<QString> iconColor, color;
    std::optional<QColor> accent;
  };
  // The icon's colour comes first, if it is six hex digits with or without "#". "#2F54E" has five,
  // so the project's colour name cyan decides. Names are matched by case, so "Green" finds
  // nothing. "+12345" has six characters, but a sign is no digit, though a number parser could
  // accept it.
  const Row rows[] = {
      {QStringLiteral("#2F54EB"), QStringLiteral("red"), QColor(0xFF2F54EB)},
      {QStringLiteral("2f54eb"), std::nullopt, QColor(0xFF2F54EB)},
      {QStringLiteral("#2F54E"), QStringLiteral("cyan"), QColor(0xFF13C2C2)},
      {QStringLiteral("blue"), QStringLiteral("green"), QColor(0xFF52C41A)},
      {QStringLiteral("#12345G"), QStringLiteral("Green"), std::nullopt},
      {QStringLiteral("+12345"), std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    ProjectEntity p = project(1, QStringLiteral("P"));
    p.color = row.color;
    // Without an icon colour the project gets no icon at all, so the fallback boxIcon is checked
    // both for a missing icon and for an unknown name.
    if (row.iconColor) p.icon = ProjectIconEntity{QStringLiteral("nope"), row.iconColor};
    EXPECT_EQ(projectAccent(p), row.accent) << row.iconColor.value_or("none").toStdString();
    EXPECT_EQ(projectIcon(p), QStringLiteral("boxIcon"));
  }
  ProjectEntity rocket = project(2, QStringLiteral("R"));
  rocket.icon = ProjectIconEntity{QStringLiteral("rocket"), std::nullopt};
  EXPECT_NE(projectIcon(rocket), QStringLiteral("boxIcon"));

  EXPECT_EQ(statusColor(status(1, "x", "started")), QColor(0xFF1677FF));
  // The closed flag outranks the state: the same "done" is grey when closed and green when not.
  EXPECT_EQ(statusColor(status(1, "x", "done", true)), QColor(0xFF8C8C8C));
  EXPECT_EQ(statusColor(status(1, "x", "done", false)), QColor(0xFF52C41A));
  EXPECT_EQ(statusColor(status(1, "x", "to_do")), QColor(0xFF64748B));
  auto own = status(1, "x", "to_do");
  own.color = QStringLiteral("#ABCDEF");
  EXPECT_EQ(statusColor(own), QColor(0xFFABCDEF));
  // One digit short, so the status's own colour is dropped and the colour of its "to_do" state
  // returns.
  own.color = QStringLiteral("#ABCDE");
  EXPECT_EQ(statusColor(own), QColor(0xFF64748B));

  EXPECT_EQ(sourceTagKey(TaskSource::project), QStringLiteral("task_tag_project"));
  EXPECT_EQ(sourceTagKey(TaskSource::crm), QStringLiteral("CRM"));
}

TEST(TaskRows, SourcesFollowTheTaskApplication) {
  // Each call replaces the probe's answer, so one test can see both cases: no source without the
  // task service, the project source with it.
  freshTmsWorld(false);
  EXPECT_TRUE(availableTaskSources().isEmpty());
  freshTmsWorld(true);
  EXPECT_EQ(availableTaskSources(), QList<TaskSource>{TaskSource::project});
}

}  // namespace
