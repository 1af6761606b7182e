/*
 * Turns each endpoint method into one HTTP call: the method builds a path and perhaps a query,
 * then awaits its TmsCaller. Reads go through typed, which itself awaits untyped, and the
 * resulting JSON is handed to a fromJson reader. The two writes call untyped directly and return
 * the JSON as it came. Arguments taken by value live in the coroutine frame across suspension, but
 * the service is reached through this, so it must outlive the task.
 */
#include "tasks_data/api_services.h"

namespace tms {

QCoro::Task<Json> TmsCaller::untyped(QByteArray method, QString path, QueryList query,
                                     std::optional<Json> body) {
  Json answer =
      co_await caller_.call(std::move(method), std::move(path), std::move(query), std::move(body));
  co_return answer;
}

QCoro::Task<Json> TmsCaller::typed(QByteArray method, QString path, QueryList query) {
  Json answer = co_await untyped(std::move(method), std::move(path), std::move(query));
  // Stops a null answer here, so no fromJson reader is handed one.
  if (answer.is_null()) throw std::runtime_error("the answer has no body");
  co_return answer;
}

// Fetches a single page; getTasks(2, 7) adds project 7, then page 2. The page number is passed on
// without a range check.
QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(int page, qint64 project) {
  QueryList query = QueryBuilder()
                        .add(QStringLiteral("project"), std::optional<qint64>(project))
                        .add(QStringLiteral("page"), std::optional<qint64>(page))
                        .build();
  const Json answer = co_await caller_.typed("GET", QStringLiteral("tasks/tasks/"), query);
  co_return TasksPageApiDto::fromJson(answer);
}

QCoro::Task<Json> TasksApiService::updateTask(qint64 id, Json body) {
  // An id of 42 gives tasks/tasks/42/.
  QString path = QStringLiteral("tasks/tasks/%1/").arg(id);
  // The empty braces fill the query slot so that the body lands in the fourth parameter.
  Json answer = co_await caller_.untyped("PATCH", std::move(path), {}, std::move(body));
  co_return answer;
}

QCoro::Task<MyTasksSummaryApiDto> TasksApiService::getMyTasksSummary() {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("tasks/my-tasks/summary/"));
  co_return MyTasksSummaryApiDto::fromJson(answer);
}

QCoro::Task<TaskStatusesPageApiDto> TasksApiService::getStatuses(int page) {
  QueryList query = QueryBuilder().add(QStringLiteral("page"), std::optional<qint64>(page)).build();
  const Json answer = co_await caller_.typed("GET", QStringLiteral("tasks/statuses/"), query);
  co_return TaskStatusesPageApiDto::fromJson(answer);
}

QCoro::Task<ProjectsPageApiDto> ProjectsApiService::getProjects(int page) {
  QueryList query = QueryBuilder().add(QStringLiteral("page"), std::optional<qint64>(page)).build();
  const Json answer = co_await caller_.typed("GET", QStringLiteral("projects/projects/"), query);
  co_return ProjectsPageApiDto::fromJson(answer);
}

QCoro::Task<Json> ProjectsApiService::createProject(Json body) {
  Json answer =
      co_await caller_.untyped("POST", QStringLiteral("projects/projects/"), {}, std::move(body));
  co_return answer;
}

QCoro::Task<UsersPageApiDto> UsersApiService::getUsers(int page, std::optional<QString> search) {
  // An empty search string is not none: it still reaches the builder as a value.
  QueryList query = QueryBuilder()
                        .add(QStringLiteral("page"), std::optional<qint64>(page))
                        .add(QStringLiteral("search"), search)
                        .build();
  const Json answer = co_await caller_.typed("GET", QStringLiteral("users/users/"), query);
  co_return UsersPageApiDto::fromJson(answer);
}

}  // namespace tms
