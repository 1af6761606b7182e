#pragma once
// A fake relationship service on 127.0.0.1 over TLS, answering from in-memory state: contacts,
// groups, tags, reminders, interactions, the member ("users/current"), notifications and the home
// statistics. Every request is recorded (requests()). "attachments/" registers an attachment whose
// "upload_url" is an https address on a second stub server, which records the PUT of the bytes.
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/json.h"
#include "support/member_states.h"
#include "support/stub_http_server.h"

class FakeRelationshipService {
public:
  FakeRelationshipService();

  // "127.0.0.1:<port>" of the service.
  QString host() const;
  StubHttpServer& server() { return *server_; }
  StubHttpServer& uploads() { return *uploads_; }
  QList<RecordedRequest> requests() const { return server_->requests(); }
  // The recorded requests with this method and path.
  QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;

  // Each member has a network of their own: `memberOf` names the member a request comes from (the
  // empty text for the first, whose network the fields below hold until another member's request
  // arrives). `useMember` makes the fields below (and the application token) that member's, as a
  // request of theirs does; a test seeds a second member between two calls of it.
  std::function<QString(const RecordedRequest&)> memberOf;
  void useMember(const QString& member);
  QString member() const { return members_.current(); }
  // When set, a request whose "SAAS-APP-TOKEN" is not the requesting member's own is answered
  // 403 and kept in `foreignTokens`: a member's request that carries another member's token.
  std::optional<QString> applicationToken;
  QList<RecordedRequest> foreignTokens;

  // State. Objects are kept as the service sends them.
  QList<Json> contacts;
  QList<Json> groups;  // top-level groups with their "subgroups"
  QList<Json> tags;
  QList<Json> reminders;
  QList<Json> interactions;
  QList<Json> notifications;
  Json currentUser;  // "users/current"
  Json statistics = Json::object();
  QMap<qint64, QList<Json>> connections;          // contact id -> connection nodes
  QMap<qint64, QList<Json>> leadContacts;         // lead id -> small contacts
  QMap<qint64, QList<Json>> opportunityContacts;  // opportunity id -> small contacts
  QByteArray shareCode = QByteArray("\x89PNG\r\n\x1a\n-share", 14);
  int groupPageSize = 2;  // members per page of "groups/{id}/contacts/"

  // Behaviour.
  std::optional<int> failStatus;                // every endpoint answers this status instead
  Json failBody = Json{{"detail", "refused"}};  // the body of those answers
  bool stall = false;                           // every endpoint never answers
  std::shared_ptr<StubGate> detailsGate;        // when set, "contacts/{id}/" answers wait for it
  std::shared_ptr<StubGate> searchGate;         // when set, searches of "contacts/" wait for it
  // GET answers of these paths (as requested, without the query: "/groups/") wait for their gate.
  QMap<QString, std::shared_ptr<StubGate>> readGates;
  // The GET answers of `path` wait behind `gate` while this lives; its end takes the gate away and
  // lets what it held go.
  class HeldReads {
  public:
    HeldReads(FakeRelationshipService& fake, QString path) : fake_(fake), path_(std::move(path)) {
      fake_.readGates.insert(path_, gate);
    }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;
    ~HeldReads() {
      fake_.readGates.remove(path_);
      gate->open();
    }
    const std::shared_ptr<StubGate> gate = std::make_shared<StubGate>();

  private:
    FakeRelationshipService& fake_;
    QString path_;
  };
  [[nodiscard]] HeldReads holdReads(const QString& path) { return HeldReads(*this, path); }
  bool refuseGroupDeletion = false;
  bool refuseTagDeletion = false;
  QStringList refusedTagNames;     // "tags/" answers 400 for these names
  QStringList refusedGroupTitles;  // "groups/" answers 400 for these titles
  // The "attachments/" answer: keys to drop from it ("upload_url", "file").
  QStringList attachmentAnswerWithout;

  // Forgets every state and behaviour set so far (the recorded requests stay), as a new service
  // would start.
  void reset();
  // Seeds a member (id 17) with two contacts, two groups, two tags and a notification each for
  // the member and someone else.
  void seed();
  // Hands the seeded network to another member: the member's own id and every "user" that named
  // the seeded member (contacts, groups at any depth, also inside contacts, notifications).
  void handOver(const std::string& memberId);

private:
  // The network of a member whose requests are not being answered now.
  MemberStates members_;

  // A group of the "groups/" answer: its "contacts_count" when it has none, and with
  // `withContacts` its stored member ids replaced by the first members.
  void describeMembers(Json& group, bool withContacts) const;
  // A contact's tags, groups and photo arrive as ids, and are kept and answered as the records
  // they name (an id that names none is dropped), as the seeded contacts hold them.
  void linkRecords(Json& contact);
  qint64 nextId();
  std::unique_ptr<StubHttpServer> server_;
  std::unique_ptr<StubHttpServer> uploads_;
  qint64 lastId_ = 1000;
  QMap<qint64, Json> attachments_;  // made by "attachments/", by id
};
