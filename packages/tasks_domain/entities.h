#pragma once
// What the task service knows: tasks, their statuses and types, projects (the member's "lists"),
// the service's users, pages of each and the member's task counters. Values only; the data layer
// builds them from the service's answers.
#include "common/value_type.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace tms {

struct TmsUserEntity {
  qint64 id = 0;
  std::optional<QString> ssoId;
  QString fullName;
  std::optional<QString> email;
  std::optional<QString> photoUrl;
  TARVO_STRICT_VALUE(TmsUserEntity, id, ssoId, fullName, email, photoUrl)
};

struct TaskStatusEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> state;
  std::optional<QString> stateGroup;
  std::optional<QString> color;  // never the empty text
  qint64 position = 0;
  bool isClosed = false;
  bool isDefault = false;
  TARVO_STRICT_VALUE(TaskStatusEntity, id, name, state, stateGroup, color, position, isClosed,
                     isDefault)

  // Closed, or in the "done" or "closed" group.
  bool isDone() const;
};

struct TaskTypeEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> iconName;
  TARVO_STRICT_VALUE(TaskTypeEntity, id, name, iconName)
};

struct TaskProjectEntity {
  qint64 id = 0;
  QString key;
  QString name;
  TARVO_STRICT_VALUE(TaskProjectEntity, id, key, name)
};

struct TaskEntity {
  qint64 id = 0;
  QString key;
  QString title;
  std::optional<QString> description;
  std::optional<TaskStatusEntity> status;
  std::optional<TaskTypeEntity> type;
  std::optional<QString> priority;
  ReadOnlyList<TmsUserEntity> assignees;
  std::optional<TmsUserEntity> author;
  std::optional<TmsUserEntity> modifier;
  std::optional<qint64> projectId;
  std::optional<TaskProjectEntity> project;
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> dueDate;
  std::optional<QDateTime> completedAt;
  bool isCompleted = false;
  bool isBlocked = false;
  qint64 subtaskCount = 0;
  qint64 subtaskDoneCount = 0;
  qint64 commentCount = 0;
  qint64 trackedMinutes = 0;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> modifiedAt;
  std::optional<QString> webUrl;
  TARVO_STRICT_VALUE(TaskEntity, id, key, title, description, status, type, priority, assignees,
                     author, modifier, projectId, project, startDate, dueDate, completedAt,
                     isCompleted, isBlocked, subtaskCount, subtaskDoneCount, commentCount,
                     trackedMinutes, createdAt, modifiedAt, webUrl)
};

struct TasksPageEntity {
  qint64 count = 0;
  bool hasMore = false;
  ReadOnlyList<TaskEntity> tasks;
  TARVO_STRICT_VALUE(TasksPageEntity, count, hasMore, tasks)
};

struct MyTasksSummaryEntity {
  std::optional<QString> webUrl;
  std::optional<QDateTime> today;
  qint64 assigned = 0;
  qint64 created = 0;
  qint64 watching = 0;
  qint64 done = 0;
  qint64 overdue = 0;
  std::optional<qint64> overdueOldestDays;
  qint64 dueToday = 0;
  qint64 runningTimers = 0;
  qint64 dueThisWeek = 0;
  std::optional<QDateTime> dueThisWeekFrom;
  std::optional<QDateTime> dueThisWeekTo;
  qint64 doneThisWeek = 0;
  qint64 doneDeltaVsLastWeek = 0;
  qint64 scheduled = 0;
  qint64 highPriority = 0;
  qint64 noDate = 0;
  TARVO_STRICT_VALUE(MyTasksSummaryEntity, webUrl, today, assigned, created, watching, done,
                     overdue, overdueOldestDays, dueToday, runningTimers, dueThisWeek,
                     dueThisWeekFrom, dueThisWeekTo, doneThisWeek, doneDeltaVsLastWeek, scheduled,
                     highPriority, noDate)
};

struct ProjectIconEntity {
  QString name;
  std::optional<QString> color;
  TARVO_STRICT_VALUE(ProjectIconEntity, name, color)
};

struct ProjectEntity {
  qint64 id = 0;
  QString name;
  QString key;
  std::optional<QString> description;
  QString status;
  std::optional<QString> color;
  std::optional<ProjectIconEntity> icon;
  std::optional<TmsUserEntity> owner;
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> dueDate;
  std::optional<QDateTime> completedAt;
  std::optional<QDateTime> archivedAt;
  qint64 tasksTotal = 0;
  qint64 tasksDone = 0;
  qint64 progressPct = 0;
  qint64 overdue = 0;
  qint64 peopleCount = 0;
  std::optional<QString> webUrl;
  TARVO_STRICT_VALUE(ProjectEntity, id, name, key, description, status, color, icon, owner,
                     startDate, dueDate, completedAt, archivedAt, tasksTotal, tasksDone,
                     progressPct, overdue, peopleCount, webUrl)
};

struct ProjectsPageEntity {
  qint64 count = 0;
  bool hasMore = false;
  ReadOnlyList<ProjectEntity> projects;
  TARVO_STRICT_VALUE(ProjectsPageEntity, count, hasMore, projects)
};

struct UsersPageEntity {
  qint64 count = 0;
  bool hasMore = false;
  ReadOnlyList<TmsUserEntity> users;
  TARVO_STRICT_VALUE(UsersPageEntity, count, hasMore, users)
};

// The priorities a task can be given, most pressing first. Each has one wire text, used alike for
// sending and for reading back.
enum class TaskPriorityLevel { urgent, high, normal, low };
QString enumText(TaskPriorityLevel level);
QString wireText(TaskPriorityLevel level);
// The first level whose wire text equals `text`; none for any other text and for none.
std::optional<TaskPriorityLevel> priorityLevelFromValue(const std::optional<QString>& text);
inline constexpr TaskPriorityLevel kTaskPriorityLevels[] = {
    TaskPriorityLevel::urgent, TaskPriorityLevel::high, TaskPriorityLevel::normal,
    TaskPriorityLevel::low};

// Who sees a new project; offered in this order, `public` first and by default.
enum class ProjectVisibility { public_, private_ };
QString enumText(ProjectVisibility visibility);
QString wireText(ProjectVisibility visibility);

// ---- Parameters of the use cases ----

struct GetTasksUseCaseParams {
  qint64 projectId = 0;
  int page = 1;
};

// A field left none is not changed.
struct UpdateTaskUseCaseParams {
  qint64 taskId = 0;
  std::optional<qint64> statusId;
  std::optional<TaskPriorityLevel> priority;
  std::optional<QList<qint64>> assigneeIds;  // the complete new set
};

struct GetUsersUseCaseParams {
  int page = 1;
  QString search;
};

struct GetProjectsUseCaseParams {
  int page = 1;
};

struct NewProject {
  QString name;
  QString key;
  QString description;
  std::optional<QDate> startDate;
  std::optional<QDate> dueDate;
  std::optional<qint64> budgetMinutes;
  ProjectVisibility visibility = ProjectVisibility::public_;
};

}  // namespace tms
