/*
 * Serves a hiring API from in-memory state. For each request a scripted answer wins, then the two
 * token checks run, then the routes are tried in turn, and a request that fits none gets a 404
 * naming its path. Reads copy out of the same candidates, tasks and option lists that the advance,
 * refuse and create requests write to, so a change shows in the next read and in the fields a test
 * inspects.
 */
#include "support/fake_hrm_service.h"

#include <QRegularExpression>

FakeHrmService::FakeHrmService() = default;

// Compares JSON values, so an application id stored as 7 matches but the text "7" does not. The
// pointer leads into `candidates`, which lets callers change the stored record; don't hold it
// across insertions or removals. If two candidates hold the same application id, the lower
// candidate id wins.
Json* FakeHrmService::candidateWithApplication(qint64 id) {
  for (auto& candidate : candidates) {
    const Json& application = candidate.value("latest_job_application", Json());
    if (application.is_object() && application.value("id", Json()) == Json(id)) return &candidate;
  }
  return nullptr;
}

namespace {
// Gives numbers as their JSON text (7 becomes "7") so that ids can be compared with query
// parameters. A missing key and a null both give empty text.
QString hrmFakeText(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  const Json& value = object[key];
  if (value.is_string()) return fromStd(value.get<std::string>());
  if (value.is_null()) return {};
  return fromStd(value.dump());
}

// Expects the expanded form: {"owner": {"id": 7}} gives "7", while a bare "owner": 7 gives empty
// text and so fails a filter on 7.
QString hrmFakeNestedId(const Json& task, const char* key) {
  if (!task.is_object() || !task.contains(key) || !task[key].is_object()) return {};
  return hrmFakeText(task[key], "id");
}

// "count" is the size of the whole list, not of what is returned: 25 entries without "per_page"
// give 20 results and a count of 25.
Json hrmFakeOptions(const QList<Json>& entries, const RecordedRequest& r) {
  const int perPage = r.hasQuery("per_page") ? r.queryValue("per_page").toInt() : 20;
  Json results = Json::array();
  for (qsizetype i = 0; i < entries.size() && i < perPage; ++i) results.push_back(entries[i]);
  return Json{{"count", entries.size()}, {"results", results}};
}

// Moves the application to the stage after its current one.
void hrmFakeAdvance(Json& application) {
  const Json& stages = application["hiring_flow"]["stages"];
  // Sorts a copy, so the stages stored in the application keep their own order.
  QList<Json> ordered(stages.begin(), stages.end());
  // A stage without "order" counts as 0, and equal orders stay as listed.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Json& a, const Json& b) {
    return a.value("order", 0) < b.value("order", 0);
  });
  const Json current = application.value("hiring_flow_stage", Json());
  const Json currentId = current.is_object() ? current["application_stage"]["id"] : Json();
  // Stops one short of the end because the last stage has no successor: with orders 1, 2, 3, a
  // current stage of 2 moves to 3, and one at 3 stays put. An unknown current stage changes
  // nothing either.
  for (qsizetype i = 0; i + 1 < ordered.size(); ++i) {
    if (ordered[i]["application_stage"]["id"] == currentId) {
      application["hiring_flow_stage"] = ordered[i + 1];
      return;
    }
  }
}
}  // namespace

// The filters combine: a task must pass every parameter that is present, and an absent one
// restricts nothing.
QList<Json> FakeHrmService::filteredTasks(const RecordedRequest& r) const {
  QList<Json> out;
  for (const auto& task : tasks) {
    const QString status = hrmFakeText(task, "status").toLower();
    const bool done = status == QLatin1String("done") || status == QLatin1String("completed");
    // Any value other than "true" asks for the tasks that are not done.
    if (r.hasQuery("completed") && (r.queryValue("completed") == QLatin1String("true")) != done)
      continue;
    if (r.hasQuery("owner") && hrmFakeNestedId(task, "owner") != r.queryValue("owner")) continue;
    if (r.hasQuery("created_by") &&
        hrmFakeNestedId(task, "created_by") != r.queryValue("created_by"))
      continue;
    // Only the first ten characters, the day, are compared, as text, so days must be written year
    // first with padded months and days. Both bounds are inclusive: a deadline at 18:00 on the end
    // day passes. A task without a deadline fails either bound.
    const QString day = hrmFakeText(task, "deadline").left(10);
    if (r.hasQuery("deadline_start") && (day.isEmpty() || day < r.queryValue("deadline_start")))
      continue;
    if (r.hasQuery("deadline_end") && (day.isEmpty() || day > r.queryValue("deadline_end")))
      continue;
    if (r.hasQuery("type") && hrmFakeNestedId(task, "type") != r.queryValue("type")) continue;
    if (r.hasQuery("priority") && hrmFakeNestedId(task, "priority") != r.queryValue("priority"))
      continue;
    if (r.hasQuery("candidate") && hrmFakeNestedId(task, "candidate") != r.queryValue("candidate"))
      continue;
    if (r.hasQuery("search") &&
        !hrmFakeText(task, "title").contains(r.queryValue("search"), Qt::CaseInsensitive))
      continue;
    out << task;
  }
  return out;
}

StubResponse FakeHrmService::handle(const RecordedRequest& r) {
  // Comes before the token checks, so a scripted path answers even when the tokens are wrong.
  if (auto answer = scripted(r)) return *answer;
  if (authorization && r.header("Authorization") != authorization->toUtf8())
    return StubResponse::json(Json{{"code", "token_not_valid"}}, 401);
  if (applicationToken && r.header("SAAS-APP-TOKEN") != applicationToken->toUtf8())
    return StubResponse::json(Json{{"detail", "unknown application"}}, 403);

  const QString path = r.path.mid(1);
  const bool get = r.method == QLatin1String("GET");
  const bool post = r.method == QLatin1String("POST");
  const Json notFound{{"detail", "Not found."}};

  static const QRegularExpression candidatePath(QStringLiteral("^candidates/(\\d+)$"));
  if (const auto match = candidatePath.match(path); get && match.hasMatch()) {
    const qint64 id = match.captured(1).toLongLong();
    // Checked first because operator[] on the map would insert an empty candidate for an unknown
    // id.
    if (!candidates.contains(id)) return StubResponse::json(notFound, 404);
    return StubResponse::json(candidates[id]);
  }
  static const QRegularExpression actionPath(
      QStringLiteral("^applications/(\\d+)/(advance|refuse)$"));
  if (const auto match = actionPath.match(path); post && match.hasMatch()) {
    // The number in the path is the application's id, not the candidate's.
    Json* candidate = candidateWithApplication(match.captured(1).toLongLong());
    if (!candidate) return StubResponse::json(notFound, 404);
    Json& application = (*candidate)["latest_job_application"];
    if (match.captured(2) == QLatin1String("advance")) {
      hrmFakeAdvance(application);
    } else {
      application["status"] = "refused";
      application["refusal"] = r.json();
    }
    return StubResponse::json(Json::object());
  }
  if (get && path == QLatin1String("tasks")) {
    const QList<Json> items = filteredTasks(r);
    const int number = r.hasQuery("page") ? r.queryValue("page").toInt() : 1;
    Json results = Json::array();
    // With 45 tasks and a page size of 20, page 2 holds indexes 20 to 39 and names 3 as next; page
    // 3 holds 40 to 44 and has a null next. A page below 1, or one that isn't a number, gives no
    // results.
    for (qsizetype i = qsizetype(number - 1) * pageSize;
         number >= 1 && i < qsizetype(number) * pageSize && i < items.size(); ++i)
      results.push_back(items[i]);
    const bool more = number >= 1 && qsizetype(number) * pageSize < items.size();
    return StubResponse::json(Json{{"count", items.size()},
                                   {"next", more ? Json(number + 1) : Json()},
                                   {"previous", number > 1 ? Json(number - 1) : Json()},
                                   {"results", results}});
  }
  if (post && path == QLatin1String("tasks")) {
    const Json body = r.json();
    Json task{{"id", nextId++},
              {"title", body.value("title", Json())},
              {"status", "todo"},
              {"description", body.value("description", Json())},
              {"deadline", body.value("deadline", Json())}};
    // Compares keys as text, so a body's 3 finds an entry whose key is "3".
    const auto option = [](const QList<Json>& entries, const Json& key) -> Json {
      for (const auto& entry : entries)
        if (hrmFakeText(entry, "key") ==
            (key.is_string() ? fromStd(key.get<std::string>()) : fromStd(key.dump())))
          return entry;
      return Json();
    };
    // The id keeps the form the body sent and the name comes from the entry's label. An unknown
    // key leaves the field out of the task instead of failing the request.
    if (const Json type = option(taskTypes, body.value("type", Json())); type.is_object())
      task["type"] = Json{{"id", body["type"]}, {"name", type["label"]}};
    if (body.contains("priority"))
      if (const Json p = option(priorities, body["priority"]); p.is_object())
        task["priority"] = Json{{"id", body["priority"]}, {"name", p["label"]}};
    if (body.contains("owner"))
      if (const Json u = option(users, body["owner"]); u.is_object())
        task["owner"] = Json{{"id", body["owner"]}, {"name", u["label"]}};
    const qint64 candidateId = body.value("candidate", qint64(0));
    if (candidates.contains(candidateId)) {
      const Json& c = candidates[candidateId];
      // Trimming keeps a stray space out when either name is missing.
      task["candidate"] = Json{
          {"id", candidateId},
          {"name",
           toStd((hrmFakeText(c, "first_name") + ' ' + hrmFakeText(c, "last_name")).trimmed())}};
    }
    tasks.prepend(task);
    return StubResponse::json(task, 201);
  }
  if (get && path == QLatin1String("users/list"))
    return StubResponse::json(hrmFakeOptions(users, r));
  if (get && path == QLatin1String("task-types/list"))
    return StubResponse::json(hrmFakeOptions(taskTypes, r));
  if (get && path == QLatin1String("task-priorities/list"))
    return StubResponse::json(hrmFakeOptions(priorities, r));
  if (get && path == QLatin1String("refusal-reasons/list"))
    return StubResponse::json(hrmFakeOptions(refusalReasons, r));
  return StubResponse::json(Json{{"detail", "Not found."}, {"path", toStd(r.path)}}, 404);
}
