#pragma once
// A fake hiring service on 127.0.0.1 over TLS, answering from in-memory state a test sets up and
// reads back: candidates (with their latest application and its hiring flow), tasks filtered by
// the list's query parameters and paged with the number of the next page in "next", the four
// option lists, and the advance and refuse actions on applications. Every request is recorded; a
// test can script any path's answer (an error status, a held answer) and require the tokens it
// expects.
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "common/json.h"
#include "support/scripted_service.h"

class FakeHrmService : public ScriptedService {
public:
  FakeHrmService();

  // When set, a request without exactly this "SAAS-APP-TOKEN", or this "Authorization", is
  // refused (403, 401 "token_not_valid").
  std::optional<QString> applicationToken;
  std::optional<QString> authorization;

  // ---- State ----
  int pageSize = 20;
  // By id. An application's "hiring_flow" "stages" give the order advancing follows; refusing
  // sets its "status" to "refused" and keeps the body under "refusal".
  QMap<qint64, Json> candidates;
  // In the service's order. The list filters on "completed" (a task is done when its "status" is
  // "done" or "completed"), "owner" and "created_by" (their "id"), "deadline_start" and
  // "deadline_end" (the day of "deadline"), "type", "priority", "candidate" (their "id") and
  // "search" (in the title, any letter case). Created tasks are put first.
  QList<Json> tasks;
  QList<Json> users, taskTypes, priorities, refusalReasons;  // {"key", "label"} entries
  qint64 nextId = 9000;

  // The candidate that holds the application `id`, or null.
  Json* candidateWithApplication(qint64 id);

private:
  StubResponse handle(const RecordedRequest& request) override;
  QList<Json> filteredTasks(const RecordedRequest& request) const;
};
