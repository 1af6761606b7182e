#pragma once
// A fake core service (and CRM integration endpoint) on 127.0.0.1 over TLS, answering from
// in-memory state that a test sets up and reads back: the member's profile per organisation
// domain, organisations per e-mail address (paged by "count"), sign-in methods, password sign-in
// with issued tokens and their refresh, the signed-in member's organisations, device sessions,
// QR approvals and passkey registration. `down` makes every request fail without an answer.
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "common/json.h"
#include "support/stub_http_server.h"

class FakeCoreService {
public:
  FakeCoreService();

  // The address part "127.0.0.1:<port>" that deployment settings take as a host.
  QString host() const;
  StubHttpServer& server() { return *server_; }

  // Profile answers by the "domain_name" the request names (the whole JSON object answered).
  QMap<QString, Json> profiles;
  // Several members on one service: the profile of the member whose access token the request
  // carries, by e-mail address and then domain name; `profiles` answers for anyone else.
  QMap<QString, QMap<QString, Json>> memberProfiles;
  // Organisations that each e-mail address belongs to, served `pageSize` per page; "count" is
  // the list's length unless `countOverride` is set (null: the key is left out).
  QMap<QString, QList<Json>> organizationsByEmail;
  int pageSize = 2;
  std::optional<Json> countOverride;
  // "auth_methods" by domain name.
  QMap<QString, Json> authMethods;
  // Password sign-in ("username", "password", "domain_name"): members by e-mail address. A match
  // answers a fresh access and refresh token (and the organisation's id); anything else 401. A
  // password change (PATCH account/user/ with the current password and the new one twice) from a
  // signed-in member replaces that member's password here.
  struct Member {
    QString password;
    QString domainName;
    std::optional<qint64> organizationId;
  };
  QMap<QString, Member> members;
  // Every token issued by sign-in and refresh, in order; a refresh is answered only for the last
  // refresh token issued, as a rotating server does.
  QStringList issuedTokens;
  QString currentRefreshToken;
  // Whose each issued token is (e-mail address), and the member a request's bearer token names
  // (empty when none or unknown).
  QMap<QString, QString> tokenOwners;
  QString memberOf(const RecordedRequest& request) const;
  // The organisation (domain name) each member last read the profile of: the one the member
  // works in. Reading another's profile moves the member there and tells `onOrganizationLeft`
  // the member and the profile answered for the organisation left (its applications and their
  // tokens), so a test can follow what is still sent under it.
  QMap<QString, QString> currentDomainOf;
  std::function<void(const QString& member, const Json& leftProfile)> onOrganizationLeft;
  // Told the member (e-mail address) whose bearer token a sign-out carried.
  std::function<void(const QString& member)> onLogout;
  // How long a refresh answer waits before it goes out (for requests meeting a refresh in flight).
  std::chrono::milliseconds refreshDelay{0};
  // GET customers/me/organizations/ answers this array (the member's organisations, one marked
  // "current"; for a member in `currentDomainOf`, the one of that domain).
  Json myOrganizations = Json::array();
  // The member's sessions; answered under "results" unless `sessionsAnswer` replaces the body.
  QList<Json> sessions;
  std::optional<Json> sessionsAnswer;
  // The CRM call-recorder configuration answer.
  Json crmConfig = Json::object();
  // Passkey registration options answered to "start".
  Json passkeyOptions = Json::object();
  // What arrived at the QR endpoints and the passkey "verify" endpoint, in order.
  QList<Json> qrScans, qrApprovals, qrDenials, passkeyVerifications;
  // The sign-in side of a QR sign-in: each "start" opens a new session ("qr-<n>", its payload
  // "tarvo://qr-login?sid=qr-<n>"), whose "wait" answers `qrWaitAnswer` (pending by default).
  QList<Json> qrStarts, qrCancels;
  Json qrWaitAnswer = Json{{"status", "pending"}};
  // Mail: "mail/token/" answers what `mailToken` gives for the request's body (403 with
  // `mailTokenRefusal` when it gives none); "mail/own-mailboxes/" and "mail/directory/" answer
  // these bodies as they are. The token requests' bodies are kept in order.
  std::function<std::optional<Json>(const Json& body)> mailToken;
  Json mailTokenRefusal = Json{{"code", "no_mailbox"}};
  QList<Json> mailTokenRequests;
  Json ownMailboxes = Json::array();
  // A member's own mailboxes by e-mail address; for such a member "mail/own-mailboxes/" answers
  // these and "mail/token/" refuses an address that is not among them.
  QMap<QString, Json> ownMailboxesByMember;
  Json mailDirectory = Json::array();
  int logouts = 0;
  // Every request is dropped without an answer while set.
  bool down = false;
  // Status answered by the session and logout endpoints instead of success, when set.
  std::optional<int> failStatus;

  QList<RecordedRequest> requests() const { return server_->requests(); }
  // The access and refresh token a password sign-in of that member would answer, for tests that
  // start signed in.
  std::pair<QString, QString> tokensFor(const QString& email);

private:
  Json profileOf(const QString& member, const QString& domain) const;
  Json issueTokens(std::optional<qint64> organizationId, const QString& member);
  std::unique_ptr<StubHttpServer> server_;
  int nextToken_ = 1;
};
