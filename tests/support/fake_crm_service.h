#pragma once
// A fake CRM service on 127.0.0.1 over TLS, answering from in-memory state a test sets up and
// reads back: lifecycle domains, filter option lists, countries, source assets, custom fields,
// the activity feed, opportunities (list, detail, create, move, one-field and custom-field
// changes, products, stages), tasks (list, detail, create, changes, checklist items, the board),
// the inbox (conversations and messages), meetings, and the records (contacts, companies, leads
// and GDPR permissions). Every request is recorded; a test can script any path's answer (an error
// status and body, a stall, a closed connection, 200 without a body).
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "common/json.h"
#include "support/member_states.h"
#include "support/scripted_service.h"

class FakeCrmService : public ScriptedService {
public:
  FakeCrmService();

  // Back to the state it started with: no scripts, no recorded requests, every list and record
  // empty, so that one test's seed never shows in the next.
  void reset();

  // When set, a request whose "Authorization" it refuses is answered 401 "token_not_valid".
  std::function<bool(const QByteArray& authorization)> acceptsAuthorization;
  // When set, a request whose "SAAS-APP-TOKEN" differs is answered 403 (the call recorder's
  // configuration excepted: it is read without an application token).
  std::optional<QString> applicationToken;
  // Paths whose pages always name a next page (to prove the callers' caps).
  QSet<QString> alwaysNext;

  // Each member has records of their own: `memberOf` names the member a request comes from (the
  // empty text for the first, whose state the fields below hold until another member's request
  // arrives). `useMember` makes the fields below (and the application token) that member's, as a
  // request of theirs does; a test seeds a second member between two calls of it.
  std::function<QString(const RecordedRequest&)> memberOf;
  void useMember(const QString& member);
  QString member() const { return members_.current(); }

  // ---- State ----
  Json domains = Json::array();             // GET lifecycle/domains
  QMap<QString, QList<Json>> options;       // by list path, e.g. "tags/list"
  QList<Json> countries;                    // GET countries, 200 a page
  QList<Json> sourceAssets;                 // GET integrations/source-assets
  QMap<QString, QList<Json>> customFields;  // by entity_type, 200 a page
  QMap<qint64, Json> fieldsByPipeline;      // GET custom-fields/by-pipeline/ answer
  QList<Json> activity;                     // GET logs/inbox/feed results
  QMap<qint64, Json> opportunities;         // details by id (the list serves them too)
  QMap<qint64, QList<Json>> products;       // by opportunity
  QMap<qint64, Json> statusesByPipeline;    // GET opportunities-statuses/list answer
  QMap<qint64, Json> tasks;                 // by id
  Json board = Json{{"columns", Json::array()}};
  QList<Json> conversations;            // 20 a page
  QMap<QString, QList<Json>> messages;  // by conversation id, 20 a page, newest first
  QList<Json> meetings;                 // filtered by the day of "starts_at"
  QMap<qint64, QList<Json>> companyMeetings, contactMeetings;
  QMap<qint64, Json> contacts, companies, leads;
  QMap<qint64, Json> contactPermissions;
  QMap<qint64, Json> leadStatusesByType;  // GET leads-statuses/list answer by "lead_type"
  Json callsConfig = Json::object();      // GET integrations/tarvo-calls/config
  Json profile = Json{{"id", 42}};        // GET users/profile
  Json viewConfigs = Json::object();      // saved views' configuration by record kind
  qint64 nextId = 1000;

private:
  StubResponse handle(const RecordedRequest& request) override;
  // Fills in a task's status, priority and owner given by id alone, as the service answers them.
  void expandTaskReferences(Json& task) const;
  Json page(const QList<Json>& items, const RecordedRequest& request, int defaultSize,
            const QString& path) const;
  // A record's change applied as the service stores it: identifiers become the objects they name.
  void applyRecordChange(Json& record, const Json& body) const;
  std::optional<StubResponse> records(const RecordedRequest& request);

  MemberStates members_;
};
