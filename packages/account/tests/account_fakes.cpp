/*
 * Answers the account use cases from one shared AccountWorld, whose fields the repositories read
 * while a call runs, so a test changes an answer by assigning a field. Writes go back into that
 * world, and changes to the member, the applications and the sessions are pushed to the stream
 * controllers that earlier subscriptions left in it. registerAccountFakes binds real use cases to
 * these repositories and puts fakes in place of those that would need the network layers. The
 * registered objects outlive world().reset(), which works because they keep their state in the
 * world, the settings' language excepted.
 */
#include "account_fakes.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace {

class FakeCurrentUserRepository : public CurrentUserRepository {
public:
  // The order is that of a real synchronisation: the wait, the failure, the caller's beforeStore,
  // the store, then the streams. The call is journalled ahead of the waits, so a test can see that
  // it has begun while its answer is still held.
  QCoro::Task<Either<std::optional<QString>>> getProfileFromApi(QString domain,
                                                                BeforeStore beforeStore) override {
    world().journal << "getProfileFromApi " + domain;
    if (world().profileDelayMs > 0) {
      QTimer delay;
      delay.setSingleShot(true);
      delay.start(world().profileDelayMs);
      co_await delay;
    }
    // The local copy keeps the promise alive while this coroutine is suspended, so a test may
    // clear profileHold in the world before finishing it.
    if (const auto hold = world().profileHold) co_await hold->future();
    // Read after the waits, so a failure set while the call is held still counts. It returns
    // before beforeStore, leaving the stored data untouched and the streams silent.
    if (world().syncFailure) co_return left(*world().syncFailure);
    if (beforeStore) co_await beforeStore();
    world().storedMember = world().serverMember;
    // A domain the server has no entry for gets an empty list on both sides, because operator[]
    // inserts one; the former stored list is replaced, not merged.
    world().storedApps[domain] = world().serverApps[domain];
    world().publishMember();
    world().publishApps(domain);
    co_return std::optional<QString>(domain);
  }
  // Each subscription gets its own controller, seeded with the stored member and kept in the world
  // for publishMember. After world().reset() the list is empty, so a stream taken earlier hears
  // nothing more and its owner has to subscribe again.
  Stream<std::optional<CurrentUserEntity>> streamCurrentUser() override {
    auto s = std::make_shared<StreamController<std::optional<CurrentUserEntity>>>();
    world().memberStreams.push_back(s);
    s->add(world().storedMember);
    return s->stream();
  }
  // The controller is filed with its domain, so that publishApps("acme") leaves a "beta.io"
  // subscriber alone. Asking for an unknown domain also creates its empty entry in storedApps.
  Stream<QList<ApplicationEntity>> streamApplications(QString domain) override {
    auto s = std::make_shared<StreamController<QList<ApplicationEntity>>>();
    world().appStreams.emplace_back(domain, s);
    s->add(world().storedApps[domain]);
    return s->stream();
  }
  QCoro::Task<std::optional<CurrentUserEntity>> getCurrentUser() override {
    co_return std::optional<CurrentUserEntity>(world().storedMember);
  }
  // Records the body and reports success; the stored member stays as it was and no stream emits,
  // so a test reads the outcome from profileUpdates.
  QCoro::Task<Either<void>> updateProfile(Json body) override {
    world().journal << "updateProfile";
    world().profileUpdates << body;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> changePassword(QString, QString, QString) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> logout() override {
    world().journal << "logout";
    co_return Either<void>{};
  }
  // Empties the lists but keeps their domains, so that each domain's subscribers can be told. The
  // streams hear of it after the loop: a listener that reads the world then finds no domain with
  // applications left.
  QCoro::Task<void> removeCurrentUser() override {
    world().journal << "removeCurrentUser";
    world().storedMember.reset();
    std::vector<QString> domains;
    for (auto& [d, list] : world().storedApps) {
      list.clear();
      domains.push_back(d);
    }
    world().publishMember();
    for (const QString& d : domains) world().publishApps(d);
    co_return;
  }
  QCoro::Task<std::optional<AccessToken>> getAccessToken() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> getUserTokenId() override {
    co_return std::optional<QString>(world().userTokenId);
  }
  QCoro::Task<void> setUserTokenId(QString id) override {
    world().journal << "setUserTokenId " + id;
    world().userTokenId = id;
    co_return;
  }
  // Takes the first domain, in the map's key order, that holds an application. With "acme" empty
  // and "beta.io" holding one, the answer is "beta.io"; entries emptied by removeCurrentUser or
  // created by a mere subscription don't count.
  QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() override {
    for (auto& [d, list] : world().storedApps)
      if (!list.isEmpty()) co_return d;
    co_return std::nullopt;
  }
  QCoro::Task<Either<PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString) override {
    co_return left(OtherFailure(QStringLiteral("unused")));
  }
  QCoro::Task<Either<void>> verifyRegisterPassKeyAuth(QString, QString) override {
    co_return Either<void>{};
  }
};

class FakeOrganizationsRepository : public OrganizationsRepository {
public:
  QCoro::Task<CurrentOrganization> getCurrentOrganization() override {
    co_return CurrentOrganization(world().organization);
  }
  // The journal entry marks the request, not its success: it is written before the delay and the
  // refusal, and a refused write leaves the organisation unchanged.
  QCoro::Task<void> setCurrentOrganization(QString domain, std::optional<qint64> id) override {
    world().journal << "setCurrentOrganization " + domain;
    if (world().organizationWriteDelayMs > 0) {
      QTimer wait;
      wait.setSingleShot(true);
      wait.start(world().organizationWriteDelayMs);
      co_await wait;
    }
    // The task has no Either to carry a failure, so the refusal is an exception, which reaches the
    // caller where it awaits the task.
    if (world().organizationWriteRefusal)
      throw std::runtime_error(world().organizationWriteRefusal->toStdString());
    world().organization.domainName = domain;
    // Without an id the former one stays: from acme with id 1, setting "gamma" alone leaves gamma
    // with id 1.
    if (id) world().organization.organizationId = id;
    co_return;
  }
  // Drops the id and keeps the domain name.
  QCoro::Task<void> clearCurrentOrganization() override {
    world().organization.organizationId.reset();
    co_return;
  }
  // The email is journalled but selects nothing: any address gets the same list, or the same
  // failure.
  QCoro::Task<Either<QList<OrganizationEntity>>> getAllOrganizations(QString email) override {
    world().journal << "getAllOrganizations " + email;
    if (world().organizationsFailure) co_return left(*world().organizationsFailure);
    co_return QList<OrganizationEntity>(world().organizations);
  }
  QCoro::Task<Either<QList<AuthMethodEntity>>> getAuthMethods(QString) override {
    co_return QList<AuthMethodEntity>(world().authMethods);
  }
  QCoro::Task<Either<CrmIntegrationEntity>> validateCrmIntegration(
      std::optional<QString> token) override {
    // An absent token is journalled as an empty text, so the entry then ends with the space after
    // the name.
    world().journal << "validateCrmIntegration " + token.value_or(QString());
    co_return CrmIntegrationEntity(world().crmIntegration);
  }
};

class FakeSettingsRepository : public UserSettingsRepository {
public:
  // Held by the repository instead of the world, so world().reset() leaves it: a language stored
  // by one test is still there in the next unless it is set back.
  QString language = QStringLiteral("en");
  QCoro::Task<QString> getLanguage() override { co_return QString(language); }
  QCoro::Task<void> setLanguage(QString iso, QString memberId) override {
    world().journal << "setLanguage " + iso + " " + memberId;
    language = iso;
    co_return;
  }
  QCoro::Task<bool> getAcceptedTerms() override { co_return world().termsAccepted; }
  QCoro::Task<void> setAcceptedTerms() override {
    world().journal << "setAcceptedTerms";
    world().termsAccepted = true;
    co_return;
  }
  // A member with no stored switch counts as disabled.
  QCoro::Task<bool> getBiometricEnabled(QString memberId) override {
    co_return world().biometricEnabled.value(memberId, false);
  }
  QCoro::Task<void> setBiometricEnabled(bool enabled, QString memberId) override {
    // The flag is written as a number: enabling it for member "7" gives "setBiometricEnabled 1 7".
    world().journal << QStringLiteral("setBiometricEnabled %1 %2").arg(enabled).arg(memberId);
    world().biometricEnabled[memberId] = enabled;
    co_return;
  }
  // The key goes to the journal, "(none)" standing for an absent one; the answer is the world's
  // single flag whatever the key.
  QCoro::Task<bool> getTutorialPassed(std::optional<QString> key) override {
    world().journal << "getTutorialPassed " + key.value_or(QStringLiteral("(none)"));
    co_return world().tutorialPassed;
  }
  QCoro::Task<bool> getPasskeyRegistered(QString) override { co_return false; }
  QCoro::Task<void> setPasskeyRegistered(QString) override { co_return; }
  QCoro::Task<bool> getPasskeyDismissed(QString) override { co_return false; }
  QCoro::Task<void> setPasskeyDismissed(QString) override { co_return; }
};

class FakeTemplatesRepository : public TemplatesRepository {
public:
  QCoro::Task<Either<QList<TemplateEntity>>> getSupportedTemplates() override {
    co_return QList<TemplateEntity>{};
  }
};

class FakeDeviceManagerRepository : public DeviceManagerRepository {
public:
  Stream<QList<AccountSessionEntity>> streamAccountSessions() override {
    auto s = std::make_shared<StreamController<QList<AccountSessionEntity>>>();
    world().sessionStreams.push_back(s);
    s->add(world().sessions);
    return s->stream();
  }
  // The journal entry comes before the hold, and the failure is read after it. On success the
  // sessions as they stand at that moment are published; on failure nothing is, so a subscriber
  // keeps the list it had.
  QCoro::Task<Either<void>> syncActiveSessions() override {
    world().journal << "syncActiveSessions";
    if (const auto hold = world().sessionsSyncHold) co_await hold->future();
    if (world().sessionsSyncFailure) co_return left(*world().sessionsSyncFailure);
    world().publishSessions();
    co_return Either<void>{};
  }
  // The session stays listed until the hold is finished. An unknown id removes nothing and still
  // succeeds, and a session without an id can't match.
  QCoro::Task<Either<void>> revokeSession(QString id) override {
    world().journal << "revokeSession " + id;
    if (const auto hold = world().revokeHold) co_await hold->future();
    // As the repository does: the session leaves the stored list, whose stream tells the page.
    world().sessions.removeIf([&id](const AccountSessionEntity& s) { return s.id == id; });
    world().publishSessions();
    co_return Either<void>{};
  }
  // Keeps the sessions marked current and publishes what is left.
  QCoro::Task<Either<void>> revokeAllSessions() override {
    world().journal << "revokeAllSessions";
    world().sessions.removeIf([](const AccountSessionEntity& s) { return !s.isCurrent; });
    world().publishSessions();
    co_return Either<void>{};
  }
  QCoro::Task<Either<ScanQrAuthResultEntity>> scanQrAuth(QString nonce,
                                                         QString sessionId) override {
    world().journal << "scanQrAuth " + sessionId + " " + nonce;
    if (world().scanFailure) co_return left(*world().scanFailure);
    co_return ScanQrAuthResultEntity(world().scanResult);
  }
  QCoro::Task<Either<void>> acceptQrAuth(std::optional<qint64> organizationId,
                                         QString sessionId) override {
    // The session comes first in the entry although it is the second parameter, and an absent
    // organisation reads "none": "acceptQrAuth s9 none".
    world().journal << "acceptQrAuth " + sessionId + " " +
                           (organizationId ? QString::number(*organizationId)
                                           : QStringLiteral("none"));
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> denyQrAuth(QString sessionId) override {
    world().journal << "denyQrAuth " + sessionId;
    co_return Either<void>{};
  }
};

// Runs the sign-out on the fake repository alone. The base gets a null second dependency, which
// the overridden call doesn't touch. The journal reads "logout", "removeCurrentUser",
// "clearTokens", and the local data goes whatever logout answered, since its result is returned
// last.
class FakeLogout : public LogoutCurrentUserUseCase {
public:
  FakeLogout(const std::shared_ptr<CurrentUserRepository>& repository)
      : LogoutCurrentUserUseCase(repository, nullptr), repo_(repository) {}
  QCoro::Task<Either<void>> call() override {
    auto result = co_await repo_->logout();
    co_await repo_->removeCurrentUser();
    world().journal << "clearTokens";
    co_return result;
  }

private:
  std::shared_ptr<CurrentUserRepository> repo_;
};

// The base is built on a null pointer, which works because call is overridden and doesn't reach
// for it; the use case fakes below do the same.
class FakeConnect : public ConnectRealtimeUseCase {
public:
  FakeConnect() : ConnectRealtimeUseCase(nullptr) {}
  QCoro::Task<void> call(ConnectRealtimeUseCaseParams p) override {
    world().journal << "connect " + p.userId;
    // Thrown after the journal entry, so a failed attempt is still on record.
    if (world().realtimeError) throw std::runtime_error(world().realtimeError->toStdString());
    co_return;
  }
};
class FakeDisconnect : public DisconnectRealtimeUseCase {
public:
  FakeDisconnect() : DisconnectRealtimeUseCase(nullptr) {}
  QCoro::Task<void> call() override {
    world().journal << "disconnect";
    if (world().realtimeError) throw std::runtime_error(world().realtimeError->toStdString());
    co_return;
  }
};
class FakeDeleteDeviceToken : public DeleteDeviceTokenUseCase {
public:
  FakeDeleteDeviceToken() : DeleteDeviceTokenUseCase(nullptr) {}
  QCoro::Task<Either<void>> call(DeleteDeviceTokenParams p) override {
    world().journal << "deleteDeviceToken " + p.token;
    co_return Either<void>{};
  }
};
class FakeDeleteCallToken : public DeleteCallPushTokenUseCase {
public:
  FakeDeleteCallToken() : DeleteCallPushTokenUseCase(nullptr) {}
  QCoro::Task<Either<void>> call(QString token) override {
    world().journal << "deleteCallPushToken " + token;
    co_return Either<void>{};
  }
};
class FakeVerifyOtpLink : public VerifyOtpLinkUseCase {
public:
  FakeVerifyOtpLink() : VerifyOtpLinkUseCase(nullptr) {}
  QCoro::Task<Either<void>> call(VerifyOtpLinkParams p) override {
    world().journal << "verifyOtpLink " + p.linkToken + " " + p.accessToken;
    if (world().otpLinkFailure) co_return left(*world().otpLinkFailure);
    co_return Either<void>{};
  }
};

// R is deduced from the fake passed in, so a registration names just the use case. The factory's
// copy of the pointer keeps the repository alive and makes the use cases registered with it share
// one instance.
template <class U, class R>
void add(ServiceLocator& l, std::shared_ptr<R> repository) {
  l.registerLazy<U>([repository] { return std::make_shared<U>(repository); });
}

}  // namespace

// Built at the first use and kept for the process. A reset assigns into the same object, so
// references to it stay valid.
AccountWorld& world() {
  static AccountWorld w;
  return w;
}

void registerAccountFakes() {
  auto& l = getIt();
  // This one use case stands for the whole set: once it is registered, a later call changes
  // nothing.
  if (l.isRegistered<GetCurrentUserUseCase>()) return;
  // Has its own check because it is no fake of this file: a session already in the container is
  // kept.
  if (!l.isRegistered<AuthSession>())
    l.registerLazy<AuthSession>([] { return std::make_shared<AuthSession>(); });
  auto users = std::make_shared<FakeCurrentUserRepository>();
  auto orgs = std::make_shared<FakeOrganizationsRepository>();
  auto settings = std::make_shared<FakeSettingsRepository>();
  auto devices = std::make_shared<FakeDeviceManagerRepository>();
  add<GetCurrentUserUseCase>(l, users);
  add<StreamCurrentUserUseCase>(l, users);
  add<StreamApplicationsUseCase>(l, users);
  add<SyncCurrentUserUseCase>(l, users);
  add<UpdateProfileUseCase>(l, users);
  add<GetUserTokenIdUseCase>(l, users);
  add<SetUserTokenIdUseCase>(l, users);
  add<GetCurrentOrganizationUseCase>(l, orgs);
  add<SetOrganizationUseCase>(l, orgs);
  add<GetOrganizationsUseCase>(l, orgs);
  add<ValidateCrmIntegrationUseCase>(l, orgs);
  add<GetAuthMethodsUseCase>(l, orgs);
  // Registered by hand, since add passes one repository and this use case takes two, the
  // organisations first.
  l.registerLazy<EnsureOrganizationUseCase>(
      [users, orgs] { return std::make_shared<EnsureOrganizationUseCase>(orgs, users); });
  l.registerLazy<LogoutCurrentUserUseCase>([users] { return std::make_shared<FakeLogout>(users); });
  add<GetEnableBiometricsUseCase>(l, settings);
  add<SetEnableBiometricsUseCase>(l, settings);
  add<GetLanguageUseCase>(l, settings);
  add<SetLanguageUseCase>(l, settings);
  add<GetOnboardingUseCase>(l, settings);
  add<GetTutorialsPassedUseCase>(l, settings);
  add<SetOnboardingUseCase>(l, settings);
  l.registerLazy<GetSupportedTemplatesUseCase>([] {
    return std::make_shared<GetSupportedTemplatesUseCase>(
        std::make_shared<FakeTemplatesRepository>());
  });
  add<StreamAccountSessionUseCase>(l, devices);
  add<SyncAccountSessionsUseCase>(l, devices);
  add<RevokeSessionUseCase>(l, devices);
  add<RevokeAllSessionsUseCase>(l, devices);
  add<ScanQrAuthUseCase>(l, devices);
  add<AcceptQrAuthUseCase>(l, devices);
  add<DenyQrAuthUseCase>(l, devices);
  l.registerLazy<ConnectRealtimeUseCase>([] { return std::make_shared<FakeConnect>(); });
  l.registerLazy<DisconnectRealtimeUseCase>([] { return std::make_shared<FakeDisconnect>(); });
  l.registerLazy<DeleteDeviceTokenUseCase>(
      [] { return std::make_shared<FakeDeleteDeviceToken>(); });
  l.registerLazy<DeleteCallPushTokenUseCase>(
      [] { return std::make_shared<FakeDeleteCallToken>(); });
  l.registerLazy<VerifyOtpLinkUseCase>([] { return std::make_shared<FakeVerifyOtpLink>(); });
}
