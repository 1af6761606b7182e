/*
 * Generates the use case classes for three repositories: tasks, projects and users. A call that
 * needs input takes one parameter object by value and unpacks it into the repository's argument
 * list; list, text and project arguments are moved on from that copy. The calls without input
 * derive from UseCaseNoParams instead. Updating a task and creating a project yield an optional
 * entity, so a caller must handle a result that carries none.
 */
#pragma once
// One use case per task-service operation; each forwards to one repository operation and returns
// its result unchanged. The task screens reach the service only through these.
#include "common/domain_resources/core/usecase.h"
#include "tasks_domain/repositories.h"

#include <memory>

namespace tms {

// The macro takes the class name, the repository type, the base, the signature of call and the
// repository call. The base stands in parentheses because the preprocessor would otherwise split
// it at the comma between its template arguments.
TARVO_FORWARDING_USECASE(GetTasksUseCase, TasksRepository,
                         (UseCase<TasksPageEntity, GetTasksUseCaseParams>),
                         TmsResult<TasksPageEntity> call(GetTasksUseCaseParams params),
                         getTasks(params.page, params.projectId))

TARVO_FORWARDING_USECASE(UpdateTaskUseCase, TasksRepository,
                         (UseCase<std::optional<TaskEntity>, UpdateTaskUseCaseParams>),
                         TmsResult<std::optional<TaskEntity>> call(UpdateTaskUseCaseParams params),
                         updateTask(params.taskId, std::move(params.assigneeIds), params.priority,
                                    params.statusId))

TARVO_FORWARDING_USECASE(GetTaskStatusesUseCase, TasksRepository,
                         (UseCaseNoParams<QList<TaskStatusEntity>>),
                         TmsResult<QList<TaskStatusEntity>> call(), getStatuses())

TARVO_FORWARDING_USECASE(GetMyTasksSummaryUseCase, TasksRepository,
                         (UseCaseNoParams<MyTasksSummaryEntity>),
                         TmsResult<MyTasksSummaryEntity> call(), getMyTasksSummary())

TARVO_FORWARDING_USECASE(GetProjectsUseCase, ProjectsRepository,
                         (UseCase<ProjectsPageEntity, GetProjectsUseCaseParams>),
                         TmsResult<ProjectsPageEntity> call(GetProjectsUseCaseParams params),
                         getProjects(params.page))

TARVO_FORWARDING_USECASE(CreateProjectUseCase, ProjectsRepository,
                         (UseCase<std::optional<ProjectEntity>, NewProject>),
                         TmsResult<std::optional<ProjectEntity>> call(NewProject project),
                         createProject(std::move(project)))

TARVO_FORWARDING_USECASE(GetUsersUseCase, UsersRepository,
                         (UseCase<UsersPageEntity, GetUsersUseCaseParams>),
                         TmsResult<UsersPageEntity> call(GetUsersUseCaseParams params),
                         getUsers(params.page, std::move(params.search)))

}  // namespace tms
