#pragma once
// The task service's transfer objects. Readers are strict: a key of the wrong JSON type, or a
// missing "id", fails the whole read (JsonTypeError). `toEntity` makes the domain's values.
#include "common/json.h"
#include "common/value_type.h"
#include "tasks_domain/entities.h"

namespace tms {

struct TmsUserApiDto {
  qint64 id = 0;
  std::optional<QString> ssoId, fullName, email, photo;
  TARVO_STRICT_VALUE(TmsUserApiDto, id, ssoId, fullName, email, photo)
  static TmsUserApiDto fromJson(const Json& json);
  TmsUserEntity toEntity() const;
};

struct ProjectIconApiDto {
  std::optional<QString> name, color;
  TARVO_STRICT_VALUE(ProjectIconApiDto, name, color)
  static ProjectIconApiDto fromJson(const Json& json);
  ProjectIconEntity toEntity() const;
};

struct TaskStatusApiDto {
  qint64 id = 0;
  std::optional<QString> name, state, stateGroup, color;
  std::optional<qint64> position;
  std::optional<bool> isClosed, isDefault;
  TARVO_STRICT_VALUE(TaskStatusApiDto, id, name, state, stateGroup, color, position, isClosed,
                     isDefault)
  static TaskStatusApiDto fromJson(const Json& json);
  TaskStatusEntity toEntity() const;
};

struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<ProjectIconApiDto> icon;
  TARVO_STRICT_VALUE(TaskTypeApiDto, id, name, icon)
  static TaskTypeApiDto fromJson(const Json& json);
  TaskTypeEntity toEntity() const;
};

struct TaskProjectApiDto {
  qint64 id = 0;
  std::optional<QString> key, name;
  TARVO_STRICT_VALUE(TaskProjectApiDto, id, key, name)
  static TaskProjectApiDto fromJson(const Json& json);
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
  TARVO_STRICT_VALUE(TaskApiDto, id, key, subject, description, status, type, priority, assignees,
                     author, modifier, project, projectInfo, startDate, dueDate, completed,
                     hasCompleted, isBlocked, subtaskCount, subtaskDoneCount, commentCount,
                     trackedMinutes, created, modified, webUrl)
  static TaskApiDto fromJson(const Json& json);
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
  TARVO_STRICT_VALUE(ProjectApiDto, id, name, key, description, status, color, icon, owner,
                     startDate, dueDate, completedAt, archivedAt, tasksTotal, tasksDone,
                     progressPct, overdue, peopleCount, webUrl)
  static ProjectApiDto fromJson(const Json& json);
  ProjectEntity toEntity() const;
};

// One page of a paged answer; `next` is whatever the service put there (null on the last page).
template <class Item>
struct TmsPageApiDto {
  std::optional<qint64> count;
  Json next;
  std::optional<ReadOnlyList<Item>> results;
  TARVO_STRICT_VALUE(TmsPageApiDto, count, next, results)
  static TmsPageApiDto fromJson(const Json& json);
  bool hasMore() const { return !next.is_null(); }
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
  TARVO_STRICT_VALUE(MyTasksTabsApiDto, assigned, created, watching, done)
  static MyTasksTabsApiDto fromJson(const Json& json);
};

struct MyTasksCountApiDto {
  std::optional<qint64> count, oldestDays, runningTimers;
  std::optional<QString> from, to;
  std::optional<qint64> deltaVsLastWeek;
  TARVO_STRICT_VALUE(MyTasksCountApiDto, count, oldestDays, runningTimers, from, to,
                     deltaVsLastWeek)
  static MyTasksCountApiDto fromJson(const Json& json);
};

struct MyTasksSummaryApiDto {
  std::optional<QString> webUrl, today;
  std::optional<MyTasksTabsApiDto> tabs;
  std::optional<MyTasksCountApiDto> overdue, dueToday, dueThisWeek, doneThisWeek, scheduled,
      highPriority, noDate;
  TARVO_STRICT_VALUE(MyTasksSummaryApiDto, webUrl, today, tabs, overdue, dueToday, dueThisWeek,
                     doneThisWeek, scheduled, highPriority, noDate)
  static MyTasksSummaryApiDto fromJson(const Json& json);
  MyTasksSummaryEntity toEntity() const;
};

// Halves away from zero: 33.5 gives 34, -2.5 gives -3.
qint64 tmsRoundedPercent(double value);

}  // namespace tms
