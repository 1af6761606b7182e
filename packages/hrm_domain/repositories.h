#pragma once
// The hiring service's contracts; the data layer implements them. Every result is a Failure or the
// value.
#include "common/domain_resources/core/failure.h"
#include "hrm_domain/entities.h"

#include <qcoro/qcorotask.h>

namespace hrm {

template <class T>
using HrmResult = QCoro::Task<Either<T>>;

class CandidatesRepository {
public:
  virtual ~CandidatesRepository() = default;
  virtual HrmResult<HrmCandidateEntity> getCandidate(qint64 id) = 0;
  virtual HrmResult<void> advanceApplication(qint64 applicationId) = 0;
  virtual HrmResult<void> refuseApplication(qint64 applicationId, QString comment,
                                            std::optional<qint64> reasonId) = 0;
};

class TasksRepository {
public:
  virtual ~TasksRepository() = default;
  virtual HrmResult<TasksPageEntity> getTasks(HrmTasksFilter filter,
                                              std::optional<qint64> page) = 0;
  // The created task, or none when the answer holds no readable task.
  virtual HrmResult<std::optional<TaskEntity>> createTask(HrmNewTask task) = 0;
  virtual HrmResult<QList<HrmOptionEntity>> getOptions(HrmOptionKind kind) = 0;
};

}  // namespace hrm
