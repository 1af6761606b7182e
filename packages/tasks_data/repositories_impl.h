#pragma once
// The task service's repositories over its service clients: they build the request bodies, page
// through the statuses, convert answers and turn every error into a Failure (after one log line).
#include "tasks_data/api_services.h"
#include "tasks_domain/repositories.h"

namespace tms {

class TasksRepositoryImpl : public TasksRepository {
public:
  // Statuses are read over at most this many pages.
  static constexpr int kMaxStatusPages = 20;

  explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : api_(std::move(api)) {}
  TmsResult<TasksPageEntity> getTasks(int page, qint64 projectId) override;
  TmsResult<std::optional<TaskEntity>> updateTask(qint64 taskId,
                                                  std::optional<QList<qint64>> assigneeIds,
                                                  std::optional<TaskPriorityLevel> priority,
                                                  std::optional<qint64> statusId) override;
  TmsResult<MyTasksSummaryEntity> getMyTasksSummary() override;
  TmsResult<QList<TaskStatusEntity>> getStatuses() override;

  // The PATCH body: "status", "priority", "assignees", each only when given, in that order.
  static Json updateBody(const std::optional<QList<qint64>>& assigneeIds,
                         std::optional<TaskPriorityLevel> priority, std::optional<qint64> statusId);

private:
  std::shared_ptr<TasksApiService> api_;
};

class ProjectsRepositoryImpl : public ProjectsRepository {
public:
  explicit ProjectsRepositoryImpl(std::shared_ptr<ProjectsApiService> api) : api_(std::move(api)) {}
  TmsResult<ProjectsPageEntity> getProjects(int page) override;
  TmsResult<std::optional<ProjectEntity>> createProject(NewProject project) override;

  // The POST body, keys in the order the service documents them; blank description and unset
  // dates or budget left out, "visibility" last.
  static Json projectBody(const NewProject& project);

private:
  std::shared_ptr<ProjectsApiService> api_;
};

class UsersRepositoryImpl : public UsersRepository {
public:
  explicit UsersRepositoryImpl(std::shared_ptr<UsersApiService> api) : api_(std::move(api)) {}
  TmsResult<UsersPageEntity> getUsers(int page, QString search) override;

private:
  std::shared_ptr<UsersApiService> api_;
};

}  // namespace tms
