#pragma once
// The task service's contracts; the data layer implements them. Every result is a Failure or the
// value.
#include "common/domain_resources/core/failure.h"
#include "tasks_domain/entities.h"

#include <qcoro/qcorotask.h>

namespace tms {

template <class T>
using TmsResult = QCoro::Task<Either<T>>;

class TasksRepository {
public:
  virtual ~TasksRepository() = default;
  virtual TmsResult<TasksPageEntity> getTasks(int page, qint64 projectId) = 0;
  // The updated task, or none when the service's answer holds no readable task.
  virtual TmsResult<std::optional<TaskEntity>> updateTask(qint64 taskId,
                                                          std::optional<QList<qint64>> assigneeIds,
                                                          std::optional<TaskPriorityLevel> priority,
                                                          std::optional<qint64> statusId) = 0;
  virtual TmsResult<MyTasksSummaryEntity> getMyTasksSummary() = 0;
  // Every status, ordered by position.
  virtual TmsResult<QList<TaskStatusEntity>> getStatuses() = 0;
};

class ProjectsRepository {
public:
  virtual ~ProjectsRepository() = default;
  virtual TmsResult<ProjectsPageEntity> getProjects(int page) = 0;
  virtual TmsResult<std::optional<ProjectEntity>> createProject(NewProject project) = 0;
};

class UsersRepository {
public:
  virtual ~UsersRepository() = default;
  virtual TmsResult<UsersPageEntity> getUsers(int page, QString search) = 0;
};

}  // namespace tms
