#pragma once
// The hiring service's clients, one method per endpoint. The candidate client and the create
// request hand back the decoded answer (null for an empty body); the task list and the option
// lists are read into their transfer objects, and an answer that is not a JSON object throws.
// An HTTP error throws ApiRequestError.
#include "common/domain_resources/api_call.h"
#include "hrm_data/dtos.h"

#include <memory>

namespace hrm {

class CandidatesApiService {
public:
  explicit CandidatesApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<Json> getCandidate(qint64 id);
  QCoro::Task<Json> advanceApplication(qint64 id);
  QCoro::Task<Json> refuseApplication(qint64 id, Json body);

private:
  ServiceCaller caller_;
};

class TasksApiService {
public:
  explicit TasksApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  // `query` is already in the service's order, absent values left out.
  QCoro::Task<TasksPageApiDto> getTasks(QueryList query);
  QCoro::Task<Json> createTask(Json body);
  QCoro::Task<DropdownPageApiDto> getUsers();
  QCoro::Task<DropdownPageApiDto> getTaskTypes();
  QCoro::Task<DropdownPageApiDto> getTaskPriorities();
  QCoro::Task<DropdownPageApiDto> getRefusalReasons();

private:
  QCoro::Task<DropdownPageApiDto> options(QString path);
  ServiceCaller caller_;
};

}  // namespace hrm
