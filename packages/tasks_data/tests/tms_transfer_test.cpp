#include "tasks_data/dtos.h"
#include "tasks_data/tms_data_module.h"
#include "tms_fixture.h"

#include <QTimeZone>

#include "support/local_zone.h"

namespace {

using namespace tms;

TEST(TmsDates, ReadsTheServiceFormsInEveryZone) {
  for (const char* zone : {"Europe/Bucharest", "UTC"}) {
    LocalZone scope(zone);
    struct Row {
      const char* text;
      std::optional<QDateTime> expected;
    };
    const QDateTime bucharestNoon(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc());
    const Row rows[] = {
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"20240305", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05T09:30:15", QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15))},
        {"2024-03-05 0930", QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
        {"2024-03-05T12:00:00Z", bucharestNoon.toLocalTime()},
        {"2024-03-05T12:00:00z", bucharestNoon.toLocalTime()},
        {"2024-03-05T14:00:00+02:00", bucharestNoon.toLocalTime()},
        {"2024-03-05T14:00:00 +0200", bucharestNoon.toLocalTime()},
        {"2024-03-05T12:00:00,5Z", bucharestNoon.addMSecs(500).toLocalTime()},
        {"2024-03-05T12:00:00.123456Z", bucharestNoon.addMSecs(123).toLocalTime()},
        {"+002024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"2024-13-05", std::nullopt},
        {"2024-03-05T25:00", std::nullopt},
        {"24-03-05", std::nullopt},
    };
    for (const auto& row : rows) {
      const auto read = tmsDateFrom(QString::fromLatin1(row.text));
      ASSERT_EQ(read.has_value(), row.expected.has_value()) << zone << " " << row.text;
      if (!read) continue;
      EXPECT_EQ(read->toMSecsSinceEpoch(), row.expected->toMSecsSinceEpoch())
          << zone << " " << row.text;
      EXPECT_EQ(read->timeSpec(), Qt::LocalTime) << row.text;
    }
    EXPECT_FALSE(tmsDateFrom(std::nullopt));
  }
}

TEST(TmsDates, SentDaysPadTheYear) {
  EXPECT_EQ(tmsDayText(QDate(987, 3, 5)), QStringLiteral("0987-03-05"));
  EXPECT_EQ(tmsDayText(QDate(2026, 11, 30)), QStringLiteral("2026-11-30"));
}

TEST(TmsTransfer, TaskConversionRules) {
  struct Row {
    const char* name;
    Json extra;
    std::optional<qint64> projectId;
    bool completed;
  };
  const Row rows[] = {
      {"info only", Json{{"project_info", {{"id", 5}}}}, 5, false},
      {"project wins", Json{{"project", 3}, {"project_info", {{"id", 5}}}}, 3, false},
      {"completed date", Json{{"completed", "2024-03-05T10:00:00Z"}, {"has_completed", false}},
       std::nullopt, true},
      {"closed group",
       Json{{"has_completed", false}, {"status", {{"id", 1}, {"state_group", "closed"}}}},
       std::nullopt, true},
      {"nothing", Json::object(), std::nullopt, false},
      {"word for a date", Json{{"completed", "never"}}, std::nullopt, false},
  };
  for (const auto& row : rows) {
    Json json{{"id", 12.9}};
    for (const auto& [k, v] : row.extra.items()) json[k] = v;
    const TaskEntity task = TaskApiDto::fromJson(json).toEntity();
    EXPECT_EQ(task.id, 12) << row.name;
    EXPECT_EQ(task.projectId, row.projectId) << row.name;
    EXPECT_EQ(task.isCompleted, row.completed) << row.name;
    EXPECT_TRUE(task.key.isEmpty() && task.title.isEmpty() && task.assignees.isEmpty()) << row.name;
  }
  const auto status =
      TaskStatusApiDto::fromJson(Json{{"id", 1}, {"state", "started"}, {"color", ""}}).toEntity();
  EXPECT_EQ(status.stateGroup, QStringLiteral("started"));
  EXPECT_FALSE(status.color);
  EXPECT_THROW(TaskApiDto::fromJson(Json{{"subject", "no id"}}), std::exception);
  EXPECT_THROW(TaskApiDto::fromJson(Json{{"id", 1}, {"is_blocked", "yes"}}), std::exception);
}

TEST(TmsTransfer, PagesAndProgress) {
  const std::pair<Json, bool> nexts[] = {
      {Json(), false}, {Json(false), true}, {Json(0), true}, {Json(""), true}, {Json("p2"), true}};
  for (const auto& [next, more] : nexts) {
    const auto page = toEntity(TasksPageApiDto::fromJson(Json{{"next", next}}));
    EXPECT_EQ(page.hasMore, more) << next.dump();
    EXPECT_TRUE(page.tasks.isEmpty());
    EXPECT_EQ(page.count, 0);
  }
  const std::pair<Json, qint64> percents[] = {
      {Json(33.5), 34}, {Json(2.4), 2}, {Json(), 0}, {Json(-2.5), -3}};
  for (const auto& [pct, rounded] : percents) {
    Json json{{"id", 1}};
    if (!pct.is_null()) json["progress_pct"] = pct;
    EXPECT_EQ(ProjectApiDto::fromJson(json).toEntity().progressPct, rounded) << pct.dump();
  }
}

TEST(TmsTransfer, SummaryTakesEachCounter) {
  const Json json{{"web_url", "https://tms.example/my"},
                  {"tabs", {{"assigned", 7}, {"done", 2}}},
                  {"overdue", {{"count", 3}, {"oldest_days", 9}}},
                  {"due_today", {{"count", 4}, {"running_timers", 1}}},
                  {"done_this_week", {{"count", 5}, {"delta_vs_last_week", -2}}},
                  {"no_date", {{"count", 6}}}};
  const auto s = MyTasksSummaryApiDto::fromJson(json).toEntity();
  EXPECT_EQ(s.assigned, 7);
  EXPECT_EQ(s.watching, 0);
  EXPECT_EQ(s.overdue, 3);
  EXPECT_EQ(s.overdueOldestDays, 9);
  EXPECT_EQ(s.dueToday, 4);
  EXPECT_EQ(s.runningTimers, 1);
  EXPECT_EQ(s.doneThisWeek, 5);
  EXPECT_EQ(s.doneDeltaVsLastWeek, -2);
  EXPECT_EQ(s.noDate, 6);
  EXPECT_EQ(s.scheduled, 0);
  EXPECT_FALSE(s.today);
}

}  // namespace
