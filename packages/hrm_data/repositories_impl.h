#pragma once
// The hiring service's repositories over its service clients: they build the query and the
// request bodies, convert answers and turn every error into a Failure (after one log line).
#include "hrm_data/api_services.h"
#include "hrm_domain/repositories.h"

namespace hrm {

class CandidatesRepositoryImpl : public CandidatesRepository {
public:
  explicit CandidatesRepositoryImpl(std::shared_ptr<CandidatesApiService> api)
      : api_(std::move(api)) {}
  HrmResult<HrmCandidateEntity> getCandidate(qint64 id) override;
  HrmResult<void> advanceApplication(qint64 applicationId) override;
  HrmResult<void> refuseApplication(qint64 applicationId, QString comment,
                                    std::optional<qint64> reasonId) override;

  // {"refusal_reason": id or null, "comment": trimmed text, only when not empty}.
  static Json refusalBody(const QString& comment, std::optional<qint64> reasonId);

private:
  // Runs an application action: any answer is a success.
  HrmResult<void> send(QString operation, QCoro::Task<Json> request);
  std::shared_ptr<CandidatesApiService> api_;
};

class TasksRepositoryImpl : public TasksRepository {
public:
  explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : api_(std::move(api)) {}
  HrmResult<TasksPageEntity> getTasks(HrmTasksFilter filter, std::optional<qint64> page) override;
  HrmResult<std::optional<TaskEntity>> createTask(HrmNewTask task) override;
  HrmResult<QList<HrmOptionEntity>> getOptions(HrmOptionKind kind) override;

  // The list's query in the service's order; absent values left out.
  static QueryList tasksQuery(const HrmTasksFilter& filter, std::optional<qint64> page);
  // The create body in the service's order; a blank description and absent values left out.
  static Json taskBody(const HrmNewTask& task);

private:
  std::shared_ptr<TasksApiService> api_;
};

}  // namespace hrm
