#pragma once
// One use case per task-service operation; each forwards to one repository operation and returns
// its result unchanged. The task screens reach the service only through these.
#include "common/domain_resources/core/usecase.h"
#include "tasks_domain/repositories.h"

#include <memory>

namespace tms {

#define TARVO_TMS_UNPAREN(...) __VA_ARGS__
#define TARVO_TMS_USECASE(Name, Repository, Base, Signature, ...)                                 \
  class Name : public TARVO_TMS_UNPAREN Base {                                                    \
  public:                                                                                         \
    using RepositoryType = Repository;                                                            \
    explicit Name(std::shared_ptr<Repository> repository) : repository_(std::move(repository)) {} \
    Signature override { return repository_->__VA_ARGS__; }                                       \
                                                                                                  \
  private:                                                                                        \
    std::shared_ptr<Repository> repository_;                                                      \
  };

TARVO_TMS_USECASE(GetTasksUseCase, TasksRepository,
                  (UseCase<TasksPageEntity, GetTasksUseCaseParams>),
                  TmsResult<TasksPageEntity> call(GetTasksUseCaseParams params),
                  getTasks(params.page, params.projectId))

TARVO_TMS_USECASE(UpdateTaskUseCase, TasksRepository,
                  (UseCase<std::optional<TaskEntity>, UpdateTaskUseCaseParams>),
                  TmsResult<std::optional<TaskEntity>> call(UpdateTaskUseCaseParams params),
                  updateTask(params.taskId, std::move(params.assigneeIds), params.priority,
                             params.statusId))

TARVO_TMS_USECASE(GetTaskStatusesUseCase, TasksRepository,
                  (UseCaseNoParams<QList<TaskStatusEntity>>),
                  TmsResult<QList<TaskStatusEntity>> call(), getStatuses())

TARVO_TMS_USECASE(GetMyTasksSummaryUseCase, TasksRepository,
                  (UseCaseNoParams<MyTasksSummaryEntity>), TmsResult<MyTasksSummaryEntity> call(),
                  getMyTasksSummary())

TARVO_TMS_USECASE(GetProjectsUseCase, ProjectsRepository,
                  (UseCase<ProjectsPageEntity, GetProjectsUseCaseParams>),
                  TmsResult<ProjectsPageEntity> call(GetProjectsUseCaseParams params),
                  getProjects(params.page))

TARVO_TMS_USECASE(CreateProjectUseCase, ProjectsRepository,
                  (UseCase<std::optional<ProjectEntity>, NewProject>),
                  TmsResult<std::optional<ProjectEntity>> call(NewProject project),
                  createProject(std::move(project)))

TARVO_TMS_USECASE(GetUsersUseCase, UsersRepository,
                  (UseCase<UsersPageEntity, GetUsersUseCaseParams>),
                  TmsResult<UsersPageEntity> call(GetUsersUseCaseParams params),
                  getUsers(params.page, std::move(params.search)))

#undef TARVO_TMS_USECASE
#undef TARVO_TMS_UNPAREN

}  // namespace tms
