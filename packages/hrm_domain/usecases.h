/*
 * Declares the hiring use cases through one macro, three over the candidates repository and three
 * over the tasks repository. Each declaration gives the class name, the repository interface, the
 * base type, the signature of call and the repository expression it runs. Parameter structs arrive
 * by value, so their strings and filters can be moved on into the repository call.
 */
#pragma once
// One use case per hiring operation; each forwards its parameter to one repository operation and
// returns its result unchanged. The hiring screens reach the service only through these.
#include "common/domain_resources/core/usecase.h"
#include "hrm_domain/repositories.h"

#include <memory>

namespace hrm {

// The base type stands in parentheses because the comma between its template arguments would
// otherwise split it into two macro arguments. The last argument may use the parameter names of
// the signature before it, so the two must be changed together.
TARVO_FORWARDING_USECASE(GetCandidateUseCase, CandidatesRepository,
                         (UseCase<HrmCandidateEntity, qint64>),
                         HrmResult<HrmCandidateEntity> call(qint64 id), getCandidate(id))

TARVO_FORWARDING_USECASE(AdvanceApplicationUseCase, CandidatesRepository, (UseCaseNoReturn<qint64>),
                         HrmResult<void> call(qint64 id), advanceApplication(id))

TARVO_FORWARDING_USECASE(RefuseApplicationUseCase, CandidatesRepository,
                         (UseCaseNoReturn<RefuseApplicationUseCaseParams>),
                         HrmResult<void> call(RefuseApplicationUseCaseParams params),
                         refuseApplication(params.applicationId, std::move(params.comment),
                                           params.reasonId))

TARVO_FORWARDING_USECASE(GetTasksUseCase, TasksRepository,
                         (UseCase<TasksPageEntity, GetTasksUseCaseParams>),
                         HrmResult<TasksPageEntity> call(GetTasksUseCaseParams params),
                         getTasks(std::move(params.filter), params.page))

TARVO_FORWARDING_USECASE(GetTaskFilterOptionsUseCase, TasksRepository,
                         (UseCase<QList<HrmOptionEntity>, HrmOptionKind>),
                         HrmResult<QList<HrmOptionEntity>> call(HrmOptionKind kind),
                         getOptions(kind))

TARVO_FORWARDING_USECASE(CreateTaskUseCase, TasksRepository,
                         (UseCase<std::optional<TaskEntity>, HrmNewTask>),
                         HrmResult<std::optional<TaskEntity>> call(HrmNewTask task),
                         createTask(std::move(task)))

}  // namespace hrm
