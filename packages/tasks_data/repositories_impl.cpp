#include "tasks_data/repositories_impl.h"

#include "tasks_data/tms_data_module.h"

#include <algorithm>
#include <numeric>

namespace tms {

namespace {
// A created or updated object: read when it is an object with a non-null "id"; any other answer,
// or one that does not read, is a success without a value.
template <class Dto>
auto tmsAnswered(const Json& answer) -> std::optional<decltype(Dto().toEntity())> {
  if (!answer.is_object() || !answer.contains("id") || answer["id"].is_null()) return std::nullopt;
  try {
    return Dto::fromJson(answer).toEntity();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Sorted by position, equal positions in reading order. Indexes move, not the statuses (g++ 12
// warns falsely about moved optionals inside std::stable_sort).
QList<TaskStatusEntity> tmsByPosition(const QList<TaskStatusEntity>& statuses) {
  QList<qsizetype> order(statuses.size());
  std::iota(order.begin(), order.end(), qsizetype(0));
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    return statuses[a].position < statuses[b].position;
  });
  QList<TaskStatusEntity> out;
  out.reserve(statuses.size());
  for (qsizetype i : order) out.append(statuses[i]);
  return out;
}
}  // namespace

TmsResult<TasksPageEntity> TasksRepositoryImpl::getTasks(int page, qint64 projectId) {
  try {
    const TasksPageApiDto dto = co_await api_->getTasks(page, projectId);
    co_return toEntity(dto);
  } catch (...) {
    co_return std::unexpected(tmsFailure(QStringLiteral("getTasks"), std::current_exception()));
  }
}

Json TasksRepositoryImpl::updateBody(const std::optional<QList<qint64>>& assigneeIds,
                                     std::optional<TaskPriorityLevel> priority,
                                     std::optional<qint64> statusId) {
  Json body = Json::object();
  if (statusId) body["status"] = *statusId;
  if (priority) body["priority"] = toStd(wireText(*priority));
  if (assigneeIds) {
    Json ids = Json::array();
    for (qint64 id : *assigneeIds) ids.push_back(id);
    body["assignees"] = std::move(ids);
  }
  return body;
}

TmsResult<std::optional<TaskEntity>> TasksRepositoryImpl::updateTask(
    qint64 taskId, std::optional<QList<qint64>> assigneeIds,
    std::optional<TaskPriorityLevel> priority, std::optional<qint64> statusId) {
  try {
    Json body = updateBody(assigneeIds, priority, statusId);
    const Json answer = co_await api_->updateTask(taskId, std::move(body));
    co_return tmsAnswered<TaskApiDto>(answer);
  } catch (...) {
    co_return std::unexpected(tmsFailure(QStringLiteral("updateTask"), std::current_exception()));
  }
}

TmsResult<MyTasksSummaryEntity> TasksRepositoryImpl::getMyTasksSummary() {
  try {
    const MyTasksSummaryApiDto dto = co_await api_->getMyTasksSummary();
    co_return dto.toEntity();
  } catch (...) {
    co_return std::unexpected(
        tmsFailure(QStringLiteral("getMyTasksSummary"), std::current_exception()));
  }
}

TmsResult<QList<TaskStatusEntity>> TasksRepositoryImpl::getStatuses() {
  try {
    QList<TaskStatusEntity> statuses;
    for (int page = 1; page <= kMaxStatusPages; ++page) {
      const TaskStatusesPageApiDto dto = co_await api_->getStatuses(page);
      for (const auto& status : dto.items()) statuses << status.toEntity();
      if (!dto.hasMore()) break;
    }
    co_return tmsByPosition(statuses);
  } catch (...) {
    co_return std::unexpected(tmsFailure(QStringLiteral("getStatuses"), std::current_exception()));
  }
}

TmsResult<ProjectsPageEntity> ProjectsRepositoryImpl::getProjects(int page) {
  try {
    const ProjectsPageApiDto dto = co_await api_->getProjects(page);
    co_return toEntity(dto);
  } catch (...) {
    co_return std::unexpected(tmsFailure(QStringLiteral("getProjects"), std::current_exception()));
  }
}

Json ProjectsRepositoryImpl::projectBody(const NewProject& project) {
  Json body = Json::object();
  body["name"] = toStd(project.name.trimmed());
  body["key"] = toStd(project.key.trimmed().toUpper());
  const QString description = project.description.trimmed();
  if (!description.isEmpty()) body["description"] = toStd(description);
  if (project.startDate) body["start_date"] = toStd(tmsDayText(*project.startDate));
  if (project.dueDate) body["due_date"] = toStd(tmsDayText(*project.dueDate));
  if (project.budgetMinutes) body["hours_budget_minutes"] = *project.budgetMinutes;
  body["visibility"] = toStd(wireText(project.visibility));
  return body;
}

TmsResult<std::optional<ProjectEntity>> ProjectsRepositoryImpl::createProject(NewProject project) {
  try {
    Json body = projectBody(project);
    const Json answer = co_await api_->createProject(std::move(body));
    co_return tmsAnswered<ProjectApiDto>(answer);
  } catch (...) {
    co_return std::unexpected(
        tmsFailure(QStringLiteral("createProject"), std::current_exception()));
  }
}

TmsResult<UsersPageEntity> UsersRepositoryImpl::getUsers(int page, QString search) {
  try {
    const QString trimmed = search.trimmed();
    std::optional<QString> query = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    const UsersPageApiDto dto = co_await api_->getUsers(page, query);
    co_return toEntity(dto);
  } catch (...) {
    co_return std::unexpected(tmsFailure(QStringLiteral("getUsers"), std::current_exception()));
  }
}

}  // namespace tms
