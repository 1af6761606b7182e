#pragma once
// The task service's clients, one method per endpoint. Typed answers are read by their transfer
// object's reader (an empty body or a failed read throws, an HTTP error throws ApiRequestError);
// the two untyped methods hand back the decoded answer (null for an empty body).
#include "common/domain_resources/api_call.h"
#include "tasks_data/dtos.h"

#include <memory>

namespace tms {

// Sends one service's requests; what it adds beyond ServiceCaller is the typed read.
class TmsCaller {
public:
  explicit TmsCaller(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<Json> untyped(QByteArray method, QString path, QueryList query = {},
                            std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> typed(QByteArray method, QString path, QueryList query = {});

private:
  ServiceCaller caller_;
};

class TasksApiService {
public:
  explicit TasksApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<TasksPageApiDto> getTasks(int page, qint64 project);
  QCoro::Task<Json> updateTask(qint64 id, Json body);
  QCoro::Task<MyTasksSummaryApiDto> getMyTasksSummary();
  QCoro::Task<TaskStatusesPageApiDto> getStatuses(int page);

private:
  TmsCaller caller_;
};

class ProjectsApiService {
public:
  explicit ProjectsApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<ProjectsPageApiDto> getProjects(int page);
  QCoro::Task<Json> createProject(Json body);

private:
  TmsCaller caller_;
};

class UsersApiService {
public:
  explicit UsersApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  // `search` none leaves the key out of the query.
  QCoro::Task<UsersPageApiDto> getUsers(int page, std::optional<QString> search);

private:
  TmsCaller caller_;
};

}  // namespace tms
