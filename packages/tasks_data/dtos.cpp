#include "tasks_data/dtos.h"

#include "tasks_data/tms_data_module.h"

#include <cmath>

namespace tms {

TARVO_WIRE_IO(TmsUserApiDto)
TARVO_WIRE_IO(ProjectIconApiDto)
TARVO_WIRE_IO(TaskStatusApiDto)
TARVO_WIRE_IO(TaskTypeApiDto)
TARVO_WIRE_IO(TaskProjectApiDto)
TARVO_WIRE_IO(TaskApiDto)
TARVO_WIRE_IO(ProjectApiDto)
TARVO_WIRE_IO(MyTasksTabsApiDto)
TARVO_WIRE_IO(MyTasksCountApiDto)
TARVO_WIRE_IO(MyTasksSummaryApiDto)

namespace {
template <class Dto>
auto tmsConverted(const std::optional<Dto>& dto) -> std::optional<decltype(dto->toEntity())> {
  if (!dto) return std::nullopt;
  return dto->toEntity();
}

qint64 tmsCount(const std::optional<MyTasksCountApiDto>& counter) {
  return counter ? counter->count.value_or(0) : 0;
}
}  // namespace

qint64 tmsRoundedPercent(double value) { return qint64(std::round(value)); }

TmsUserEntity TmsUserApiDto::toEntity() const {
  return TmsUserEntity{.id = id,
                       .ssoId = ssoId,
                       .fullName = fullName.value_or(QString()),
                       .email = email,
                       .photoUrl = photo};
}

ProjectIconEntity ProjectIconApiDto::toEntity() const {
  return ProjectIconEntity{.name = name.value_or(QString()), .color = color};
}

TaskStatusEntity TaskStatusApiDto::toEntity() const {
  return TaskStatusEntity{
      .id = id,
      .name = name.value_or(QString()),
      .state = state,
      .stateGroup = stateGroup ? stateGroup : state,
      .color = color && !color->isEmpty() ? color : std::nullopt,
      .position = position.value_or(0),
      .isClosed = isClosed.value_or(false),
      .isDefault = isDefault.value_or(false),
  };
}

TaskTypeEntity TaskTypeApiDto::toEntity() const {
  return TaskTypeEntity{
      .id = id, .name = name.value_or(QString()), .iconName = icon ? icon->name : std::nullopt};
}

TaskProjectEntity TaskProjectApiDto::toEntity() const {
  return TaskProjectEntity{
      .id = id, .key = key.value_or(QString()), .name = name.value_or(QString())};
}

TaskEntity TaskApiDto::toEntity() const {
  TaskEntity task;
  task.id = id;
  task.key = key.value_or(QString());
  task.title = subject.value_or(QString());
  task.description = description;
  task.status = tmsConverted(status);
  task.type = tmsConverted(type);
  task.priority = priority;
  QList<TmsUserEntity> people;
  if (assignees)
    for (const auto& user : *assignees) people << user.toEntity();
  task.assignees = std::move(people);
  task.author = tmsConverted(author);
  task.modifier = tmsConverted(modifier);
  task.projectId =
      project ? project : (projectInfo ? std::optional(projectInfo->id) : std::nullopt);
  task.project = tmsConverted(projectInfo);
  task.startDate = tmsDateFrom(startDate);
  task.dueDate = tmsDateFrom(dueDate);
  task.completedAt = tmsDateFrom(completed);
  task.createdAt = tmsDateFrom(created);
  task.modifiedAt = tmsDateFrom(modified);
  if (task.completedAt)
    task.isCompleted = true;
  else if (hasCompleted.value_or(false))
    task.isCompleted = true;
  else
    task.isCompleted = task.status && task.status->isDone();
  task.isBlocked = isBlocked.value_or(false);
  task.subtaskCount = subtaskCount.value_or(0);
  task.subtaskDoneCount = subtaskDoneCount.value_or(0);
  task.commentCount = commentCount.value_or(0);
  task.trackedMinutes = trackedMinutes.value_or(0);
  task.webUrl = webUrl;
  return task;
}

ProjectEntity ProjectApiDto::toEntity() const {
  ProjectEntity project;
  project.id = id;
  project.name = name.value_or(QString());
  project.key = key.value_or(QString());
  project.description = description;
  project.status = status.value_or(QString());
  project.color = color;
  project.icon = tmsConverted(icon);
  project.owner = tmsConverted(owner);
  project.startDate = tmsDateFrom(startDate);
  project.dueDate = tmsDateFrom(dueDate);
  project.completedAt = tmsDateFrom(completedAt);
  project.archivedAt = tmsDateFrom(archivedAt);
  project.tasksTotal = tasksTotal.value_or(0);
  project.tasksDone = tasksDone.value_or(0);
  project.progressPct = progressPct ? tmsRoundedPercent(*progressPct) : 0;
  project.overdue = overdue.value_or(0);
  project.peopleCount = peopleCount.value_or(0);
  project.webUrl = webUrl;
  return project;
}

template <class Item>
TmsPageApiDto<Item> TmsPageApiDto<Item>::fromJson(const Json& json) {
  return wire::read<TmsPageApiDto>(json);
}
template <class Item>
Json TmsPageApiDto<Item>::toJson() const {
  return wire::write(*this);
}

template struct TmsPageApiDto<TaskApiDto>;
template struct TmsPageApiDto<ProjectApiDto>;
template struct TmsPageApiDto<TmsUserApiDto>;
template struct TmsPageApiDto<TaskStatusApiDto>;

namespace {
template <class Item, class Entity>
QList<Entity> tmsEntities(const TmsPageApiDto<Item>& page) {
  QList<Entity> out;
  if (!page.results) return out;
  out.reserve(page.results->size());
  for (const auto& item : *page.results) out << item.toEntity();
  return out;
}
}  // namespace

TasksPageEntity toEntity(const TasksPageApiDto& page) {
  return TasksPageEntity{.count = page.count.value_or(0),
                         .hasMore = page.hasMore(),
                         .tasks = tmsEntities<TaskApiDto, TaskEntity>(page)};
}

ProjectsPageEntity toEntity(const ProjectsPageApiDto& page) {
  return ProjectsPageEntity{.count = page.count.value_or(0),
                            .hasMore = page.hasMore(),
                            .projects = tmsEntities<ProjectApiDto, ProjectEntity>(page)};
}

UsersPageEntity toEntity(const UsersPageApiDto& page) {
  return UsersPageEntity{.count = page.count.value_or(0),
                         .hasMore = page.hasMore(),
                         .users = tmsEntities<TmsUserApiDto, TmsUserEntity>(page)};
}

MyTasksSummaryEntity MyTasksSummaryApiDto::toEntity() const {
  MyTasksSummaryEntity s;
  s.webUrl = webUrl;
  s.today = tmsDateFrom(today);
  if (tabs) {
    s.assigned = tabs->assigned.value_or(0);
    s.created = tabs->created.value_or(0);
    s.watching = tabs->watching.value_or(0);
    s.done = tabs->done.value_or(0);
  }
  s.overdue = tmsCount(overdue);
  s.overdueOldestDays = overdue ? overdue->oldestDays : std::nullopt;
  s.dueToday = tmsCount(dueToday);
  s.runningTimers = dueToday ? dueToday->runningTimers.value_or(0) : 0;
  s.dueThisWeek = tmsCount(dueThisWeek);
  s.dueThisWeekFrom = dueThisWeek ? tmsDateFrom(dueThisWeek->from) : std::nullopt;
  s.dueThisWeekTo = dueThisWeek ? tmsDateFrom(dueThisWeek->to) : std::nullopt;
  s.doneThisWeek = tmsCount(doneThisWeek);
  s.doneDeltaVsLastWeek = doneThisWeek ? doneThisWeek->deltaVsLastWeek.value_or(0) : 0;
  s.scheduled = tmsCount(scheduled);
  s.highPriority = tmsCount(highPriority);
  s.noDate = tmsCount(noDate);
  return s;
}

}  // namespace tms
