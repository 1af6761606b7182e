#pragma once
// In-memory stand-ins for the account repositories and the use cases the account screens run,
// registered once in the process's container. Every call lands in one journal, so tests can read
// the order of steps.
#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/device_manager_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "account_domain/usecases/settings_usecases.h"
#include "account_domain/usecases/templates_usecases.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/injector.h"
#include "notifications_domain/usecases/notifications_usecases.h"
#include "realtime/realtime_usecases.h"

#include <QHash>
#include <QPromise>
#include <QStringList>
#include <map>

struct AccountWorld {
  QStringList journal;
  std::optional<CurrentUserEntity> storedMember;
  std::map<QString, QList<ApplicationEntity>> storedApps;
  // What the core service answers.
  std::optional<CurrentUserEntity> serverMember;
  std::map<QString, QList<ApplicationEntity>> serverApps;
  std::optional<Failure> syncFailure;
  int profileDelayMs = 0;  // the service takes this long to answer
  // Set: the service holds its answer until the test finishes this.
  std::shared_ptr<QPromise<void>> profileHold;
  CurrentOrganization organization;
  // Making an organisation current: refused with this text, as a keyring refuses the write, or
  // answered only after this long (as a keyring waiting on its unlock prompt).
  std::optional<QString> organizationWriteRefusal;
  int organizationWriteDelayMs = 0;
  QList<OrganizationEntity> organizations;
  std::optional<Failure> organizationsFailure;
  QList<AuthMethodEntity> authMethods;
  CrmIntegrationEntity crmIntegration;  // what the CRM says of its call recorder
  std::optional<QString> userTokenId;
  QHash<QString, bool> biometricEnabled;  // the stored biometric switch, by member identifier
  std::optional<Failure> otpLinkFailure;
  QList<AccountSessionEntity> sessions;
  std::optional<Failure> sessionsSyncFailure;  // the session synchronisation answers this
  // Set: the session synchronisation holds its answer until the test finishes this.
  std::shared_ptr<QPromise<void>> sessionsSyncHold;
  // Set: revoking a session holds its answer until the test finishes this.
  std::shared_ptr<QPromise<void>> revokeHold;
  std::optional<Failure> scanFailure;
  ScanQrAuthResultEntity scanResult;
  bool termsAccepted = false;            // the stored acceptance of the terms
  bool tutorialPassed = false;           // the tutorial flag of the stored settings
  QList<Json> profileUpdates;            // the bodies of the profile updates sent
  std::optional<QString> realtimeError;  // set: connecting and disconnecting realtime throw it

  std::vector<std::shared_ptr<StreamController<std::optional<CurrentUserEntity>>>> memberStreams;
  std::vector<std::pair<QString, std::shared_ptr<StreamController<QList<ApplicationEntity>>>>>
      appStreams;
  std::vector<std::shared_ptr<StreamController<QList<AccountSessionEntity>>>> sessionStreams;

  void reset() { *this = AccountWorld(); }
  void publishMember() {
    for (auto& s : memberStreams) s->add(storedMember);
  }
  void publishApps(const QString& domain) {
    for (auto& [d, s] : appStreams)
      if (d == domain) s->add(storedApps[domain]);
  }
  void publishSessions() {
    for (auto& s : sessionStreams) s->add(sessions);
  }
};

AccountWorld& world();

// Registers the fakes in the process's container; safe to call from every test.
void registerAccountFakes();

inline ApplicationEntity app(qint64 id, ApplicationType type, const QString& token) {
  ApplicationEntity a;
  a.id = id;
  a.name = applicationTypeName(type);
  a.token = token;
  a.type = type;
  return a;
}

inline CurrentUserEntity member(qint64 id, std::optional<QString> ssoId,
                                const QString& email = QStringLiteral("ana@acme.io")) {
  CurrentUserEntity m;
  m.id = id;
  m.ssoId = std::move(ssoId);
  m.firstName = QStringLiteral("Ana");
  m.lastName = QStringLiteral("Pop");
  m.email = email;
  return m;
}

// The fakes registered and a fresh world in which member 7 (`member(7, "sso-1")`) has signed in
// to the organisation "acme" (id 1); what else the world holds stays each test's.
inline void memberInAcme() {
  registerAccountFakes();
  world().reset();
  world().organization = {QStringLiteral("acme"), 1};
  world().storedMember = member(7, "sso-1");
}
// The same, with "Acme Inc" the one organisation the member's list holds.
inline void memberInListedAcme() {
  memberInAcme();
  world().organizations = {{1, "Acme Inc", "acme", std::nullopt}};
}

// A session of the member's as the service lists it, signed in with `authMethod`.
inline AccountSessionEntity session(std::optional<QString> id, std::optional<QString> authMethod,
                                    bool isCurrent = false) {
  AccountSessionEntity s;
  s.id = std::move(id);
  s.authMethod = std::move(authMethod);
  s.isCurrent = isCurrent;
  return s;
}
