#include "tasks_data/dtos.h"

#include "tasks_data/tms_data_module.h"

#include <cmath>

namespace tms {

namespace {
JsonFields tmsFields(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what),
                    JsonFields::OnError::Throw);
}

// The required "id": present, and a number (a fraction dropped).
qint64 tmsId(JsonFields& fields) { return fields.truncatedInteger("id"); }

template <class T>
std::optional<T> tmsObject(JsonFields& fields, const char* key) {
  auto object = fields.optObject(key);
  if (!object) return std::nullopt;
  return T::fromJson(*object);
}

template <class T>
std::optional<ReadOnlyList<T>> tmsList(JsonFields& fields, const char* key) {
  auto list = fields.optObjectList<T>(key, [](const Json& item) { return T::fromJson(item); });
  if (!list) return std::nullopt;
  return ReadOnlyList<T>(std::move(*list));
}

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

TmsUserApiDto TmsUserApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "TmsUserApiDto");
  TmsUserApiDto dto;
  dto.id = tmsId(f);
  dto.ssoId = f.optString("sso_id");
  dto.fullName = f.optString("full_name");
  dto.email = f.optString("email");
  dto.photo = f.optString("photo");
  return dto;
}

TmsUserEntity TmsUserApiDto::toEntity() const {
  return TmsUserEntity{.id = id,
                       .ssoId = ssoId,
                       .fullName = fullName.value_or(QString()),
                       .email = email,
                       .photoUrl = photo};
}

ProjectIconApiDto ProjectIconApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "ProjectIconApiDto");
  return ProjectIconApiDto{.name = f.optString("name"), .color = f.optString("color")};
}

ProjectIconEntity ProjectIconApiDto::toEntity() const {
  return ProjectIconEntity{.name = name.value_or(QString()), .color = color};
}

TaskStatusApiDto TaskStatusApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "TaskStatusApiDto");
  TaskStatusApiDto dto;
  dto.id = tmsId(f);
  dto.name = f.optString("name");
  dto.state = f.optString("state");
  dto.stateGroup = f.optString("state_group");
  dto.color = f.optString("color");
  dto.position = f.optTruncatedInteger("position");
  dto.isClosed = f.optBoolean("is_closed");
  dto.isDefault = f.optBoolean("is_default");
  return dto;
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

TaskTypeApiDto TaskTypeApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "TaskTypeApiDto");
  TaskTypeApiDto dto;
  dto.id = tmsId(f);
  dto.name = f.optString("name");
  dto.icon = tmsObject<ProjectIconApiDto>(f, "icon");
  return dto;
}

TaskTypeEntity TaskTypeApiDto::toEntity() const {
  return TaskTypeEntity{
      .id = id, .name = name.value_or(QString()), .iconName = icon ? icon->name : std::nullopt};
}

TaskProjectApiDto TaskProjectApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "TaskProjectApiDto");
  TaskProjectApiDto dto;
  dto.id = tmsId(f);
  dto.key = f.optString("key");
  dto.name = f.optString("name");
  return dto;
}

TaskProjectEntity TaskProjectApiDto::toEntity() const {
  return TaskProjectEntity{
      .id = id, .key = key.value_or(QString()), .name = name.value_or(QString())};
}

TaskApiDto TaskApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "TaskApiDto");
  TaskApiDto dto;
  dto.id = tmsId(f);
  dto.key = f.optString("key");
  dto.subject = f.optString("subject");
  dto.description = f.optString("description");
  dto.status = tmsObject<TaskStatusApiDto>(f, "status");
  dto.type = tmsObject<TaskTypeApiDto>(f, "type");
  dto.priority = f.optString("priority");
  dto.assignees = tmsList<TmsUserApiDto>(f, "assignees");
  dto.author = tmsObject<TmsUserApiDto>(f, "author");
  dto.modifier = tmsObject<TmsUserApiDto>(f, "modifier");
  dto.project = f.optTruncatedInteger("project");
  dto.projectInfo = tmsObject<TaskProjectApiDto>(f, "project_info");
  dto.startDate = f.optString("start_date");
  dto.dueDate = f.optString("due_date");
  dto.completed = f.optString("completed");
  dto.hasCompleted = f.optBoolean("has_completed");
  dto.isBlocked = f.optBoolean("is_blocked");
  dto.subtaskCount = f.optTruncatedInteger("subtask_count");
  dto.subtaskDoneCount = f.optTruncatedInteger("subtask_done_count");
  dto.commentCount = f.optTruncatedInteger("comment_count");
  dto.trackedMinutes = f.optTruncatedInteger("tracked_minutes");
  dto.created = f.optString("created");
  dto.modified = f.optString("modified");
  dto.webUrl = f.optString("web_url");
  return dto;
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

ProjectApiDto ProjectApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "ProjectApiDto");
  ProjectApiDto dto;
  dto.id = tmsId(f);
  dto.name = f.optString("name");
  dto.key = f.optString("key");
  dto.description = f.optString("description");
  dto.status = f.optString("status");
  dto.color = f.optString("color");
  dto.icon = tmsObject<ProjectIconApiDto>(f, "icon");
  dto.owner = tmsObject<TmsUserApiDto>(f, "owner");
  dto.startDate = f.optString("start_date");
  dto.dueDate = f.optString("due_date");
  dto.completedAt = f.optString("completed_at");
  dto.archivedAt = f.optString("archived_at");
  dto.tasksTotal = f.optTruncatedInteger("tasks_total");
  dto.tasksDone = f.optTruncatedInteger("tasks_done");
  dto.progressPct = f.optNumber("progress_pct");
  dto.overdue = f.optTruncatedInteger("overdue");
  dto.peopleCount = f.optTruncatedInteger("people_count");
  dto.webUrl = f.optString("web_url");
  return dto;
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
  auto f = tmsFields(json, "page");
  TmsPageApiDto page;
  page.count = f.optTruncatedInteger("count");
  page.next = f.value("next");
  page.results = tmsList<Item>(f, "results");
  return page;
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

MyTasksTabsApiDto MyTasksTabsApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "MyTasksTabsApiDto");
  return MyTasksTabsApiDto{.assigned = f.optTruncatedInteger("assigned"),
                           .created = f.optTruncatedInteger("created"),
                           .watching = f.optTruncatedInteger("watching"),
                           .done = f.optTruncatedInteger("done")};
}

MyTasksCountApiDto MyTasksCountApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "MyTasksCountApiDto");
  MyTasksCountApiDto dto;
  dto.count = f.optTruncatedInteger("count");
  dto.oldestDays = f.optTruncatedInteger("oldest_days");
  dto.runningTimers = f.optTruncatedInteger("running_timers");
  dto.from = f.optString("from");
  dto.to = f.optString("to");
  dto.deltaVsLastWeek = f.optTruncatedInteger("delta_vs_last_week");
  return dto;
}

MyTasksSummaryApiDto MyTasksSummaryApiDto::fromJson(const Json& json) {
  auto f = tmsFields(json, "MyTasksSummaryApiDto");
  MyTasksSummaryApiDto dto;
  dto.webUrl = f.optString("web_url");
  dto.today = f.optString("today");
  dto.tabs = tmsObject<MyTasksTabsApiDto>(f, "tabs");
  dto.overdue = tmsObject<MyTasksCountApiDto>(f, "overdue");
  dto.dueToday = tmsObject<MyTasksCountApiDto>(f, "due_today");
  dto.dueThisWeek = tmsObject<MyTasksCountApiDto>(f, "due_this_week");
  dto.doneThisWeek = tmsObject<MyTasksCountApiDto>(f, "done_this_week");
  dto.scheduled = tmsObject<MyTasksCountApiDto>(f, "scheduled");
  dto.highPriority = tmsObject<MyTasksCountApiDto>(f, "high_priority");
  dto.noDate = tmsObject<MyTasksCountApiDto>(f, "no_date");
  return dto;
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
