/*
 * Answers each request in fixed stages: a scripted answer first, then the switch to the requesting
 * member's state, then the token checks, and only then the paths. Reads filter the in-memory lists
 * and send them through one paging step; changes write straight into the same state, so the test
 * and later requests see them. What matches no path ends in a 404 that names it.
 */
#include "support/fake_tasks_service.h"

#include <QRegularExpression>

// State registered here is swapped when the member changes. `authorization` and `pageSize` are not
// registered, so they stay the same for every member.
FakeTasksService::FakeTasksService() {
  members_.keep(tasks);
  members_.keep(statuses);
  members_.keep(projects);
  members_.keep(users);
  members_.keep(summary, Json::object());
  members_.keep(nextId, qint64(5000));
  members_.keep(applicationToken);
}

void FakeTasksService::useMember(const QString& member) { members_.use(member); }

// Pages count from 1: with 45 items and a `pageSize` of 20, page 3 holds items 40 to 44 and "next"
// is null, as 60 is not below 45. A page number that is not a number reads as 0 and gives no
// results, though "count" still tells the full size.
Json FakeTasksService::page(const QList<Json>& items, const RecordedRequest& r) const {
  const int number = r.hasQuery("page") ? r.queryValue("page").toInt() : 1;
  Json results = Json::array();
  for (qsizetype i = qsizetype(number - 1) * pageSize;
       number >= 1 && i < qsizetype(number) * pageSize && i < items.size(); ++i)
    results.push_back(items[i]);
  const bool more = number >= 1 && qsizetype(number) * pageSize < items.size();
  return Json{
      {"count", items.size()},
      {"next", more ? Json("https://tms.invalid/?page=" + std::to_string(number + 1)) : Json()},
      {"previous", Json()},
      {"results", results}};
}

namespace {
QString tmsText(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return fromStd(object[key].get<std::string>());
}
}  // namespace

StubResponse FakeTasksService::handle(const RecordedRequest& r) {
  if (auto answer = scripted(r)) return *answer;
  // Comes before the token checks because the application token belongs to the member being
  // switched to.
  if (memberOf) useMember(memberOf(r));
  if (authorization && r.header("Authorization") != authorization->toUtf8())
    return StubResponse::json(Json{{"code", "token_not_valid"}}, 401);
  if (applicationToken && r.header("SAAS-APP-TOKEN") != applicationToken->toUtf8())
    return StubResponse::json(Json{{"detail", "unknown application"}}, 403);

  const QString path = r.path.mid(1);
  const bool get = r.method == QLatin1String("GET");
  if (get && path == QLatin1String("tasks/tasks/")) {
    const QString project = r.queryValue("project");
    QList<Json> items;
    for (const auto& task : tasks)
      if (project.isNull() || (task.contains("project") && task["project"].is_number() &&
                               QString::number(task["project"].get<qint64>()) == project))
        items << task;
    return StubResponse::json(page(items, r));
  }
  static const QRegularExpression onePath(QStringLiteral("^tasks/tasks/(\\d+)/$"));
  if (const auto match = onePath.match(path);
      match.hasMatch() && r.method == QLatin1String("PATCH")) {
    const qint64 id = match.captured(1).toLongLong();
    // Checked first because `tasks[id]` would insert an empty task for an unknown id.
    if (!tasks.contains(id)) return StubResponse::json(Json{{"detail", "Not found."}}, 404);
    Json& task = tasks[id];
    const Json body = r.json();
    // The request gives a status id, the task stores the whole status object. An id that matches
    // none leaves the status as it was.
    if (body.contains("status")) {
      for (const auto& status : statuses)
        if (status["id"] == body["status"]) task["status"] = status;
    }
    if (body.contains("priority")) task["priority"] = body["priority"];
    if (body.contains("assignees")) {
      // The new list replaces the old one, in the order of the ids sent; ids of unknown users are
      // left out.
      Json people = Json::array();
      for (const auto& id : body["assignees"])
        for (const auto& user : users)
          if (user["id"] == id) people.push_back(user);
      task["assignees"] = people;
    }
    return StubResponse::json(task);
  }
  if (get && path == QLatin1String("tasks/my-tasks/summary/")) return StubResponse::json(summary);
  if (get && path == QLatin1String("tasks/statuses/")) return StubResponse::json(page(statuses, r));
  if (get && path == QLatin1String("projects/projects/"))
    return StubResponse::json(page(projects, r));
  if (r.method == QLatin1String("POST") && path == QLatin1String("projects/projects/")) {
    Json project = r.json();
    // Overrides any id in the body; the first project created gets 5000 by default, the next 5001.
    project["id"] = nextId++;
    projects << project;
    return StubResponse::json(project, 201);
  }
  if (get && path == QLatin1String("users/users/")) {
    const QString search = r.queryValue("search");
    QList<Json> items;
    for (const auto& user : users)
      if (search.isNull() || tmsText(user, "full_name").contains(search, Qt::CaseInsensitive) ||
          tmsText(user, "email").contains(search, Qt::CaseInsensitive))
        items << user;
    return StubResponse::json(page(items, r));
  }
  return StubResponse::json(Json{{"detail", "Not found."}, {"path", toStd(r.path)}}, 404);
}
