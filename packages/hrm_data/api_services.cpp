/*
 * Turns each call into a path, with a query or a JSON body where the endpoint takes one, sends it
 * through the `ServiceCaller` and hands back the answer once it is in. Errors are not caught here,
 * so they reach whoever awaits the returned task. The option lists differ only in their path and
 * share one private helper.
 */
#include "hrm_data/api_services.h"

namespace hrm {

namespace {
// Option lists come in one page of up to this many entries.
constexpr qint64 kHrmOptionsPerPage = 500;
}  // namespace

QCoro::Task<Json> CandidatesApiService::getCandidate(qint64 id) {
  QString path = QStringLiteral("candidates/%1").arg(id);
  Json answer = co_await caller_.call("GET", std::move(path));
  co_return answer;
}

QCoro::Task<Json> CandidatesApiService::advanceApplication(qint64 id) {
  QString path = QStringLiteral("applications/%1/advance").arg(id);
  Json answer = co_await caller_.call("POST", std::move(path));
  co_return answer;
}

QCoro::Task<Json> CandidatesApiService::refuseApplication(qint64 id, Json body) {
  QString path = QStringLiteral("applications/%1/refuse").arg(id);
  // The empty braces fill the query's place, since the body is the fourth argument.
  Json answer = co_await caller_.call("POST", std::move(path), {}, std::move(body));
  co_return answer;
}

QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(QueryList query) {
  const Json answer = co_await caller_.call("GET", QStringLiteral("tasks"), std::move(query));
  co_return TasksPageApiDto::fromJson(answer);
}

QCoro::Task<Json> TasksApiService::createTask(Json body) {
  Json answer = co_await caller_.call("POST", QStringLiteral("tasks"), {}, std::move(body));
  co_return answer;
}

// `path` is taken by value so that the coroutine owns it: the getters below return this task
// without awaiting it, and their own temporaries are gone once they return.
QCoro::Task<DropdownPageApiDto> TasksApiService::options(QString path) {
  QueryList query =
      QueryBuilder().add(QStringLiteral("per_page"), std::optional(kHrmOptionsPerPage)).build();
  const Json answer = co_await caller_.call("GET", std::move(path), std::move(query));
  co_return DropdownPageApiDto::fromJson(answer);
}

QCoro::Task<DropdownPageApiDto> TasksApiService::getUsers() {
  return options(QStringLiteral("users/list"));
}
QCoro::Task<DropdownPageApiDto> TasksApiService::getTaskTypes() {
  return options(QStringLiteral("task-types/list"));
}
QCoro::Task<DropdownPageApiDto> TasksApiService::getTaskPriorities() {
  return options(QStringLiteral("task-priorities/list"));
}
QCoro::Task<DropdownPageApiDto> TasksApiService::getRefusalReasons() {
  return options(QStringLiteral("refusal-reasons/list"));
}

}  // namespace hrm
