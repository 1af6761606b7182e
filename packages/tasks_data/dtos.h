#pragma once
// The task service's transfer objects. Readers are strict: a key of the wrong JSON type, or a
// missing "id", fails the whole read (JsonTypeError). `toEntity` makes the domain's values;
// `toJson` writes the keys back in the order the service sends them.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"
#include "tasks_domain/entities.h"

namespace tms {

struct TmsUserApiDto {
  qint64 id = 0;
  std::optional<QString> ssoId, fullName, email, photo;
  TARVO_WIRE_STRICT_VALUE(TmsUserApiDto, "TmsUserApiDto", (id, "id", wire::truncated),
                          (ssoId, "sso_id"), (fullName, "full_name"), (email, "email"),
                          (photo, "photo"))
  TmsUserEntity toEntity() const;
};

struct ProjectIconApiDto {
  std::optional<QString> name, color;
  TARVO_WIRE_STRICT_VALUE(ProjectIconApiDto, "ProjectIconApiDto", (name, "name"), (color, "color"))
  ProjectIconEntity toEntity() const;
};

struct TaskStatusApiDto {
  qint64 id = 0;
  std::optional<QString> name, state, stateGroup, color;
  std::optional<qint64> position;
  std::optional<bool> isClosed, isDefault;
  TARVO_WIRE_STRICT_VALUE(TaskStatusApiDto, "TaskStatusApiDto", (id, "id", wire::truncated),
                          (name, "name"), (state, "state"), (stateGroup, "state_group"),
                          (color, "color"), (position, "position", wire::truncated),
                          (isClosed, "is_closed"), (isDefault, "is_default"))
  TaskStatusEntity toEntity() const;
};

struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<ProjectIconApiDto> icon;
  TARVO_WIRE_STRICT_VALUE(TaskTypeApiDto, "TaskTypeApiDto", (id, "id", wire::truncated),
                          (name, "name"), (icon, "icon"))
  TaskTypeEntity toEntity() const;
};

struct TaskProjectApiDto {
  qint64 id = 0;
  std::optional<QString> key, name;
  TARVO_WIRE_STRICT_VALUE(TaskProjectApiDto, "TaskProjectApiDto", (id, "id", wire::truncated),
                          (key, "key"), (name, "name"))
  TaskProjectEntity toEntity() const;
};

struct TaskApiDto {
  qint64 id = 0;
  std::optional<QString> key, subject, description;
  std::optional<TaskStatusApiDto> status;
  std::optional<TaskTypeApiDto> type;
  std::optional<QString> priority;
  std::optional<ReadOnlyList<TmsUserApiDto>> assignees;
  std::optional<TmsUserApiDto> author, modifier;
  std::optional<qint64> project;
  std::optional<TaskProjectApiDto> projectInfo;
  std::optional<QString> startDate, dueDate, completed;
  std::optional<bool> hasCompleted, isBlocked;
  std::optional<qint64> subtaskCount, subtaskDoneCount, commentCount, trackedMinutes;
  std::optional<QString> created, modified, webUrl;
  TARVO_WIRE_STRICT_VALUE(TaskApiDto, "TaskApiDto", (id, "id", wire::truncated), (key, "key"),
                          (subject, "subject"), (description, "description"), (status, "status"),
                          (type, "type"), (priority, "priority"), (assignees, "assignees"),
                          (author, "author"), (modifier, "modifier"),
                          (project, "project", wire::truncated), (projectInfo, "project_info"),
                          (startDate, "start_date"), (dueDate, "due_date"),
                          (completed, "completed"), (hasCompleted, "has_completed"),
                          (isBlocked, "is_blocked"),
                          (subtaskCount, "subtask_count", wire::truncated),
                          (subtaskDoneCount, "subtask_done_count", wire::truncated),
                          (commentCount, "comment_count", wire::truncated),
                          (trackedMinutes, "tracked_minutes", wire::truncated),
                          (created, "created"), (modified, "modified"), (webUrl, "web_url"))
  TaskEntity toEntity() const;
};

struct ProjectApiDto {
  qint64 id = 0;
  std::optional<QString> name, key, description, status, color;
  std::optional<ProjectIconApiDto> icon;
  std::optional<TmsUserApiDto> owner;
  std::optional<QString> startDate, dueDate, completedAt, archivedAt;
  std::optional<qint64> tasksTotal, tasksDone;
  std::optional<double> progressPct;
  std::optional<qint64> overdue, peopleCount;
  std::optional<QString> webUrl;
  TARVO_WIRE_STRICT_VALUE(ProjectApiDto, "ProjectApiDto", (id, "id", wire::truncated),
                          (name, "name"), (key, "key"), (description, "description"),
                          (status, "status"), (color, "color"), (icon, "icon"), (owner, "owner"),
                          (startDate, "start_date"), (dueDate, "due_date"),
                          (completedAt, "completed_at"), (archivedAt, "archived_at"),
                          (tasksTotal, "tasks_total", wire::truncated),
                          (tasksDone, "tasks_done", wire::truncated), (progressPct, "progress_pct"),
                          (overdue, "overdue", wire::truncated),
                          (peopleCount, "people_count", wire::truncated), (webUrl, "web_url"))
  ProjectEntity toEntity() const;
};

// One page of a paged answer; `next` is whatever the service put there (null on the last page).
template <class Item>
struct TmsPageApiDto {
  std::optional<qint64> count;
  std::optional<Json> next;
  std::optional<ReadOnlyList<Item>> results;
  TARVO_WIRE_STRICT_VALUE(TmsPageApiDto, "page", (count, "count", wire::truncated), (next, "next"),
                          (results, "results"))
  bool hasMore() const { return next.has_value(); }
  QList<Item> items() const { return results ? results->toList() : QList<Item>{}; }
};
using TasksPageApiDto = TmsPageApiDto<TaskApiDto>;
using ProjectsPageApiDto = TmsPageApiDto<ProjectApiDto>;
using UsersPageApiDto = TmsPageApiDto<TmsUserApiDto>;
using TaskStatusesPageApiDto = TmsPageApiDto<TaskStatusApiDto>;

TasksPageEntity toEntity(const TasksPageApiDto& page);
ProjectsPageEntity toEntity(const ProjectsPageApiDto& page);
UsersPageEntity toEntity(const UsersPageApiDto& page);

struct MyTasksTabsApiDto {
  std::optional<qint64> assigned, created, watching, done;
  TARVO_WIRE_STRICT_VALUE(MyTasksTabsApiDto, "MyTasksTabsApiDto",
                          (assigned, "assigned", wire::truncated),
                          (created, "created", wire::truncated),
                          (watching, "watching", wire::truncated), (done, "done", wire::truncated))
};

struct MyTasksCountApiDto {
  std::optional<qint64> count, oldestDays, runningTimers;
  std::optional<QString> from, to;
  std::optional<qint64> deltaVsLastWeek;
  TARVO_WIRE_STRICT_VALUE(MyTasksCountApiDto, "MyTasksCountApiDto",
                          (count, "count", wire::truncated),
                          (oldestDays, "oldest_days", wire::truncated),
                          (runningTimers, "running_timers", wire::truncated), (from, "from"),
                          (to, "to"), (deltaVsLastWeek, "delta_vs_last_week", wire::truncated))
};

struct MyTasksSummaryApiDto {
  std::optional<QString> webUrl, today;
  std::optional<MyTasksTabsApiDto> tabs;
  std::optional<MyTasksCountApiDto> overdue, dueToday, dueThisWeek, doneThisWeek, scheduled,
      highPriority, noDate;
  TARVO_WIRE_STRICT_VALUE(MyTasksSummaryApiDto, "MyTasksSummaryApiDto", (webUrl, "web_url"),
                          (today, "today"), (tabs, "tabs"), (overdue, "overdue"),
                          (dueToday, "due_today"), (dueThisWeek, "due_this_week"),
                          (doneThisWeek, "done_this_week"), (scheduled, "scheduled"),
                          (highPriority, "high_priority"), (noDate, "no_date"))
  MyTasksSummaryEntity toEntity() const;
};

// Halves away from zero: 33.5 gives 34, -2.5 gives -3.
qint64 tmsRoundedPercent(double value);

}  // namespace tms
