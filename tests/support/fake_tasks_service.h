#pragma once
// A fake task service on 127.0.0.1 over TLS, answering from in-memory state a test sets up and
// reads back: tasks by project (and their changes), statuses, the member's summary, projects (and
// new ones) and users with a search. Pages are `pageSize` long and name the next page in "next"
// while there is one. Every request is recorded; a test can script any path's answer (an error
// status with a body, a stall, a closed connection) and require the tokens it expects.
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/json.h"
#include "support/member_states.h"
#include "support/scripted_service.h"

class FakeTasksService : public ScriptedService {
public:
  FakeTasksService();

  // When set, a request without exactly this "SAAS-APP-TOKEN", or this "Authorization", is
  // refused (403, 401 "token_not_valid").
  std::optional<QString> applicationToken;
  std::optional<QString> authorization;

  // Each member has tasks of their own: `memberOf` names the member a request comes from (the
  // empty text for the first, whose state the fields below hold until another member's request
  // arrives). `useMember` makes the fields below (and the application token) that member's, as a
  // request of theirs does; a test seeds a second member between two calls of it.
  std::function<QString(const RecordedRequest&)> memberOf;
  void useMember(const QString& member);
  QString member() const { return members_.current(); }

  // ---- State ----
  int pageSize = 20;
  QMap<qint64, Json> tasks;  // by id; a task's "project" says which project lists it
  QList<Json> statuses;      // in the order the service pages them
  QList<Json> projects;      // in the service's order; created ones are appended
  QList<Json> users;         // "search" keeps those whose full name or email holds it
  Json summary = Json::object();
  qint64 nextId = 5000;

private:
  StubResponse handle(const RecordedRequest& request) override;
  Json page(const QList<Json>& items, const RecordedRequest& request) const;

  // The state of a member whose requests are not being answered now.
  MemberStates members_;
};
