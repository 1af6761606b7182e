// What the task service's bodies read as: every field of every transfer object, nested ones,
// lists, nulls, missing keys and numbers cut to whole ones.
#include "tasks_data/dtos.h"

#include <gtest/gtest.h>

#include "support/json_refusal.h"

namespace {

using namespace tms;

const char* const kUser =
    R"({"id": 5.7, "sso_id": "s5", "full_name": "Ann Pop", "email": null, "photo": "a.png"})";

TEST(TmsWire, BodiesReadWithEveryField) {
  const Json tasks = Json::parse(std::string(R"({"count": 2.6, "next": "p2", "results": [
      {"id": 12.9, "key": "T-12", "subject": "Ship", "description": null,
       "status": {"id": 1, "name": "Open", "state": "started", "state_group": null,
                  "color": "#0f0", "position": 3.5, "is_closed": false, "is_default": true},
       "type": {"id": 2, "name": "Bug", "icon": {"name": "bug", "color": null}},
       "priority": "high", "assignees": [)") +
                                 kUser + R"(, {"id": 6}],
       "author": )" + kUser + R"(, "modifier": null, "project": 9.1,
       "project_info": {"id": 9, "key": "P", "name": "Plan"},
       "start_date": "2024-03-01", "due_date": "2024-03-09", "completed": null,
       "has_completed": false, "is_blocked": true, "subtask_count": 4.2,
       "subtask_done_count": 1, "comment_count": 0, "tracked_minutes": 95.9,
       "created": "2024-03-01T08:00:00Z", "modified": "2024-03-02T08:00:00Z",
       "web_url": "https://tms.example/T-12", "unknown": [1]},
      {"id": 13}]})");
  EXPECT_EQ(
      TasksPageApiDto::fromJson(tasks).toString(),
      R"(TmsPageApiDto(count: 2, next: p2, results: [TaskApiDto(id: 12, key: T-12, subject: S)"
      R"(hip, description: null, status: TaskStatusApiDto(id: 1, name: Open, state: started, )"
      R"(stateGroup: null, color: #0f0, position: 3, isClosed: false, isDefault: true), type:)"
      R"( TaskTypeApiDto(id: 2, name: Bug, icon: ProjectIconApiDto(name: bug, color: null)), )"
      R"(priority: high, assignees: [TmsUserApiDto(id: 5, ssoId: s5, fullName: Ann Pop, email)"
      R"(: null, photo: a.png), TmsUserApiDto(id: 6, ssoId: null, fullName: null, email: null)"
      R"(, photo: null)], author: TmsUserApiDto(id: 5, ssoId: s5, fullName: Ann Pop, email: n)"
      R"(ull, photo: a.png), modifier: null, project: 9, projectInfo: TaskProjectApiDto(id: 9)"
      R"(, key: P, name: Plan), startDate: 2024-03-01, dueDate: 2024-03-09, completed: null, )"
      R"(hasCompleted: false, isBlocked: true, subtaskCount: 4, subtaskDoneCount: 1, commentC)"
      R"(ount: 0, trackedMinutes: 95, created: 2024-03-01T08:00:00Z, modified: 2024-03-02T08:)"
      R"(00:00Z, webUrl: https://tms.example/T-12), TaskApiDto(id: 13, key: null, subject: nu)"
      R"(ll, description: null, status: null, type: null, priority: null, assignees: null, au)"
      R"(thor: null, modifier: null, project: null, projectInfo: null, startDate: null, dueDa)"
      R"(te: null, completed: null, hasCompleted: null, isBlocked: null, subtaskCount: null, )"
      R"(subtaskDoneCount: null, commentCount: null, trackedMinutes: null, created: null, mod)"
      R"(ified: null, webUrl: null)]))");

  const Json projects = Json::parse(std::string(R"({"next": null, "results": [
      {"id": 9, "name": "Plan", "key": "P", "description": "The plan", "status": "active",
       "color": "#00f", "icon": {"name": "rocket", "color": "#fff"}, "owner": )") +
                                    kUser + R"(,
       "start_date": "2024-01-01", "due_date": null, "completed_at": null,
       "archived_at": "2024-06-01", "tasks_total": 10.5, "tasks_done": 4, "progress_pct": 33.5,
       "overdue": 1, "people_count": 3, "web_url": "https://tms.example/P"},
      {"id": 10.2, "progress_pct": 7}]})");
  EXPECT_EQ(
      ProjectsPageApiDto::fromJson(projects).toString(),
      R"(TmsPageApiDto(count: null, next: null, results: [ProjectApiDto(id: 9, name: Plan, ke)"
      R"(y: P, description: The plan, status: active, color: #00f, icon: ProjectIconApiDto(na)"
      R"(me: rocket, color: #fff), owner: TmsUserApiDto(id: 5, ssoId: s5, fullName: Ann Pop, )"
      R"(email: null, photo: a.png), startDate: 2024-01-01, dueDate: null, completedAt: null,)"
      R"( archivedAt: 2024-06-01, tasksTotal: 10, tasksDone: 4, progressPct: 33.5, overdue: 1)"
      R"(, peopleCount: 3, webUrl: https://tms.example/P), ProjectApiDto(id: 10, name: null, )"
      R"(key: null, description: null, status: null, color: null, icon: null, owner: null, st)"
      R"(artDate: null, dueDate: null, completedAt: null, archivedAt: null, tasksTotal: null,)"
      R"( tasksDone: null, progressPct: 7.0, overdue: null, peopleCount: null, webUrl: null)])"
      R"())");

  const Json users =
      Json::parse(std::string(R"({"count": 1, "next": 0, "results": [)") + kUser + "]}");
  EXPECT_EQ(
      UsersPageApiDto::fromJson(users).toString(),
      R"(TmsPageApiDto(count: 1, next: 0, results: [TmsUserApiDto(id: 5, ssoId: s5, fullName:)"
      R"( Ann Pop, email: null, photo: a.png)]))");
  const Json statuses = Json::parse(R"({"results": [{"id": 1, "is_closed": true}]})");
  EXPECT_EQ(
      TaskStatusesPageApiDto::fromJson(statuses).toString(),
      R"(TmsPageApiDto(count: null, next: null, results: [TaskStatusApiDto(id: 1, name: null,)"
      R"( state: null, stateGroup: null, color: null, position: null, isClosed: true, isDefau)"
      R"(lt: null)]))");
  EXPECT_EQ(TasksPageApiDto::fromJson(Json::object()).toString(),
            R"(TmsPageApiDto(count: null, next: null, results: null))");

  const Json summary = Json::parse(R"({"web_url": "https://tms.example/my", "today": "2024-03-05",
      "tabs": {"assigned": 7.5, "created": 1, "watching": null, "done": 2},
      "overdue": {"count": 3, "oldest_days": 9.9},
      "due_today": {"count": 4, "running_timers": 1},
      "due_this_week": {"count": 5, "from": "2024-03-04", "to": "2024-03-10"},
      "done_this_week": {"count": 6, "delta_vs_last_week": -2.5},
      "scheduled": null, "high_priority": {}, "no_date": {"count": 0}})");
  EXPECT_EQ(
      MyTasksSummaryApiDto::fromJson(summary).toString(),
      R"(MyTasksSummaryApiDto(webUrl: https://tms.example/my, today: 2024-03-05, tabs: MyTask)"
      R"(sTabsApiDto(assigned: 7, created: 1, watching: null, done: 2), overdue: MyTasksCount)"
      R"(ApiDto(count: 3, oldestDays: 9, runningTimers: null, from: null, to: null, deltaVsLa)"
      R"(stWeek: null), dueToday: MyTasksCountApiDto(count: 4, oldestDays: null, runningTimer)"
      R"(s: 1, from: null, to: null, deltaVsLastWeek: null), dueThisWeek: MyTasksCountApiDto()"
      R"(count: 5, oldestDays: null, runningTimers: null, from: 2024-03-04, to: 2024-03-10, d)"
      R"(eltaVsLastWeek: null), doneThisWeek: MyTasksCountApiDto(count: 6, oldestDays: null, )"
      R"(runningTimers: null, from: null, to: null, deltaVsLastWeek: -2), scheduled: null, hi)"
      R"(ghPriority: MyTasksCountApiDto(count: null, oldestDays: null, runningTimers: null, f)"
      R"(rom: null, to: null, deltaVsLastWeek: null), noDate: MyTasksCountApiDto(count: 0, ol)"
      R"(destDays: null, runningTimers: null, from: null, to: null, deltaVsLastWeek: null)))");
}

// Written bodies carry every field in the service's order, so they read back as the same object.
TEST(TmsWire, WrittenBodiesReadBackAsTheSameObjects) {
  const auto task = TaskApiDto::fromJson(Json::parse(std::string(R"({"id": 3, "key": "T-3",
      "status": {"id": 1, "position": 2, "is_closed": true},
      "type": {"id": 2, "icon": {"name": "bug"}}, "assignees": [)") +
                                                     kUser + R"(],
      "project_info": {"id": 9, "key": "P"}, "tracked_minutes": 95, "web_url": "u"})"));
  EXPECT_EQ(TaskApiDto::fromJson(task.toJson()), task);
  EXPECT_EQ(jsonText(task.toJson()["type"]),
            R"({"id":2,"name":null,"icon":{"name":"bug","color":null}})");
  const auto page = ProjectsPageApiDto::fromJson(Json::parse(std::string(R"({"count": 1,
      "next": "p2", "results": [{"id": 9, "progress_pct": 33.5, "owner": )") +
                                                             kUser + "}]}"));
  EXPECT_EQ(ProjectsPageApiDto::fromJson(page.toJson()), page);
  const auto summary = MyTasksSummaryApiDto::fromJson(
      Json::parse(R"({"tabs": {"done": 2}, "due_this_week": {"count": 5, "from": "2024-03-04"}})"));
  EXPECT_EQ(MyTasksSummaryApiDto::fromJson(summary.toJson()), summary);
}

TEST(TmsWire, WronglyTypedFieldsNameTheirObjectAndKey) {
  const std::pair<const char*, QString> cases[] = {
      {R"({"id": 1, "status": {"id": 2, "position": "3"}})",
       R"(TaskStatusApiDto: field "position" is a string, not a number)"},
      {R"({"id": 1, "type": {"id": 2, "icon": {"name": 4}}})",
       R"(ProjectIconApiDto: field "name" is an integer, not a string)"},
      {R"({"id": 1, "assignees": [{"id": 1, "email": 2}]})",
       R"(TmsUserApiDto: field "email" is an integer, not a string)"},
      {R"({"id": 1, "project_info": {"key": "no id"}})",
       R"(TaskProjectApiDto: field "id" is missing)"},
      {R"({"id": 1, "due_date": 20240301})",
       R"(TaskApiDto: field "due_date" is an integer, not a string)"},
  };
  for (const auto& [body, refusal] : cases)
    EXPECT_EQ(jsonRefusal([&] { TaskApiDto::fromJson(Json::parse(body)); }), refusal) << body;
  EXPECT_THROW(MyTasksSummaryApiDto::fromJson(Json::parse(R"({"tabs": {"done": true}})")),
               JsonTypeError);
  EXPECT_THROW(ProjectsPageApiDto::fromJson(Json::parse(R"({"results": [{"id": 1,
      "progress_pct": "33"}]})")),
               JsonTypeError);
}

}  // namespace
