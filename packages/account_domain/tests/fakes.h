/*
 * Stands in for the real repositories so that a test can see which calls a use case made, with
 * which arguments and in which order. Calls that matter to the tests append a line of text to a
 * list, and the tests compare the whole list. Plain reads answer from public fields or with empty
 * values and leave no line. Results are ready at once, as no method here waits for anything. The
 * account repositories own their lists, while the sign-in repository writes into a list lent by
 * the test.
 */
#pragma once
// Recording repositories for the use-case tests.
#include "account_domain/repositories/current_user_repository.h"
#include "account_domain/repositories/device_manager_repository.h"
#include "account_domain/repositories/organizations_repository.h"
#include "auth_domain/repositories/auth_repository.h"

#include <QStringList>

// Logs the operations that change something or go to the service; the local reads stay out of the
// log, so exact list comparisons don't depend on them.
class RecordingCurrentUserRepository : public CurrentUserRepository {
public:
  // One entry per logged call, the method's name followed by its arguments. The wording is part of
  // the tests' expectations.
  QStringList calls;
  // Success by default; a test puts a failure here to play a server that refuses the sign-out.
  Either<void> logoutResult{};
  // Empty by default, which means that no stored application offers a domain.
  std::optional<QString> cachedDomain;
  // The body of the latest updateProfile call. It is kept apart because the log line carries only
  // the method's name.
  Json lastBody;

  // Answers with the domain it was given. The BeforeStore callback is ignored, so nothing a test
  // puts there will run.
  QCoro::Task<Either<std::optional<QString>>> getProfileFromApi(QString d, BeforeStore) override {
    calls << "getProfileFromApi " + d;
    co_return std::optional<QString>(d);
  }
  // The stream comes from the public controller below; the fake itself never emits a value.
  Stream<std::optional<CurrentUserEntity>> streamCurrentUser() override { return users.stream(); }
  Stream<QList<ApplicationEntity>> streamApplications(QString) override { return apps.stream(); }
  QCoro::Task<std::optional<CurrentUserEntity>> getCurrentUser() override {
    co_return std::nullopt;
  }
  QCoro::Task<Either<void>> updateProfile(Json body) override {
    lastBody = body;
    calls << "updateProfile";
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> changePassword(QString a, QString b, QString c) override {
    // The three texts are joined in parameter order, so swapped passwords would show:
    // "old,new,new2".
    calls << "changePassword " + a + "," + b + "," + c;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> logout() override {
    calls << "logout";
    // Returns a copy, which leaves the configured result in place for another call.
    co_return Either<void>(logoutResult);
  }
  QCoro::Task<void> removeCurrentUser() override {
    calls << "removeCurrentUser";
    co_return;
  }
  QCoro::Task<std::optional<AccessToken>> getAccessToken() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> getUserTokenId() override { co_return std::nullopt; }
  QCoro::Task<void> setUserTokenId(QString id) override {
    calls << "setUserTokenId " + id;
    co_return;
  }
  // Not logged, so looking up the domain never appears in the expected calls.
  QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() override {
    co_return std::optional<QString>(cachedDomain);
  }
  QCoro::Task<Either<PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString n) override {
    calls << "initRegisterPassKeyAuth " + n;
    co_return PasskeyRegisterEntity{};
  }
  // The credential comes before the name, the reverse of the use case's parameter struct.
  QCoro::Task<Either<void>> verifyRegisterPassKeyAuth(QString credential, QString n) override {
    calls << "verifyRegisterPassKeyAuth " + credential + "," + n;
    co_return Either<void>{};
  }

  StreamController<std::optional<CurrentUserEntity>> users;
  StreamController<QList<ApplicationEntity>> apps;
};

// Besides logging, it keeps a small state: setting and clearing change the current organisation,
// so a test can check the outcome as well as the calls.
class RecordingOrganizationsRepository : public OrganizationsRepository {
public:
  QStringList calls;
  // Tests fill this in beforehand and read it again afterwards.
  CurrentOrganization current;

  // An unlogged read that hands out a copy; later changes to the state don't reach a caller that
  // already has its answer.
  QCoro::Task<CurrentOrganization> getCurrentOrganization() override {
    co_return CurrentOrganization(current);
  }
  QCoro::Task<void> setCurrentOrganization(QString d, std::optional<qint64> id) override {
    // A missing identifier is written as "null", which makes "beta null" distinct from a call that
    // passed a number.
    calls << "setCurrentOrganization " + d + " " +
                 (id ? QString::number(*id) : QStringLiteral("null"));
    // Keeps the contract that a missing identifier leaves the old one. With 9 held, setting "beta"
    // without an identifier gives "beta" and 9. The new value is built in full before the
    // assignment, so the old identifier is still readable.
    current = {d, id ? id : current.organizationId};
    co_return;
  }
  QCoro::Task<void> clearCurrentOrganization() override {
    calls << "clearCurrentOrganization";
    // The domain name is left alone, as the contract demands.
    current.organizationId.reset();
    co_return;
  }
  QCoro::Task<Either<QList<OrganizationEntity>>> getAllOrganizations(QString) override {
    co_return QList<OrganizationEntity>{};
  }
  QCoro::Task<Either<QList<AuthMethodEntity>>> getAuthMethods(QString) override {
    co_return QList<AuthMethodEntity>{};
  }
  QCoro::Task<Either<CrmIntegrationEntity>> validateCrmIntegration(
      std::optional<QString>) override {
    co_return CrmIntegrationEntity{};
  }
};

// Only clearTokens matters to the account use cases, so it alone is logged; the other methods give
// fixed answers.
class RecordingAuthRepository : public AuthRepository {
public:
  // Borrowed, not owned: the list must outlive every clearTokens call. Pointing it at another
  // fake's list puts the calls of both in one sequence. While it is null, nothing is logged.
  QStringList* calls = nullptr;
  QCoro::Task<Either<void>> login(QString, QString, QString) override { co_return Either<void>{}; }
  QCoro::Task<Either<OtpRequestEntity>> requestOtpCodeAuth(std::optional<QString>,
                                                           QString) override {
    co_return OtpRequestEntity{};
  }
  QCoro::Task<Either<void>> verifyOtpCodeAuth(QString, QString) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<AccessTokenEntity>> verifyOtpLinkAuth(QString, QString) override {
    co_return AccessTokenEntity{};
  }
  QCoro::Task<Either<QrLoginSessionEntity>> startQrLogin(std::optional<QString>) override {
    co_return QrLoginSessionEntity{};
  }
  QCoro::Task<Either<QrLoginResultEntity>> waitQrLogin(QString, QString) override {
    co_return left(OtherFailure("x"));
  }
  QCoro::Task<Either<void>> cancelQrLogin(QString, QString) override { co_return Either<void>{}; }
  // The callback is never asked; the answer is the same fixed failure as for waitQrLogin.
  QCoro::Task<Either<QrLoginResultEntity>> completeQrLogin(QrLoginResultEntity,
                                                           std::function<bool()>) override {
    co_return left(OtherFailure("x"));
  }
  QCoro::Task<Either<QString>> resetPassword(QString) override { co_return QString(); }
  QCoro::Task<Either<void>> changePassword(QString, QString, QString) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<SocialProviderEntity>> initGoogleAuth(QString, QString) override {
    co_return SocialProviderEntity{};
  }
  QCoro::Task<Either<SocialProviderEntity>> initAppleAuth(QString, QString) override {
    co_return SocialProviderEntity{};
  }
  QCoro::Task<Either<SocialProviderEntity>> initEntraAuth(QString, QString) override {
    co_return SocialProviderEntity{};
  }
  QCoro::Task<Either<PasskeyResponseEntity>> initPassKeyAuth() override {
    co_return PasskeyResponseEntity{};
  }
  QCoro::Task<Either<void>> socialSignIn(QString, QString, QString, QString) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> verifyPassKeyAuth(std::optional<QString>, QString) override {
    co_return Either<void>{};
  }
  QCoro::Task<void> clearTokens() override {
    if (calls) *calls << "clearTokens";
    co_return;
  }
};

// Logs every operation except opening the session stream.
class RecordingDeviceManagerRepository : public DeviceManagerRepository {
public:
  QStringList calls;
  Stream<QList<AccountSessionEntity>> streamAccountSessions() override { return sessions.stream(); }
  QCoro::Task<Either<void>> syncActiveSessions() override {
    calls << "syncActiveSessions";
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> revokeSession(QString id) override {
    calls << "revokeSession " + id;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> revokeAllSessions() override {
    calls << "revokeAllSessions";
    co_return Either<void>{};
  }
  QCoro::Task<Either<ScanQrAuthResultEntity>> scanQrAuth(QString nonce,
                                                         QString sessionId) override {
    // Both arguments are strings, so the line labels them; a swap between nonce and session would
    // otherwise be hard to spot.
    calls << "scanQrAuth nonce=" + nonce + " session=" + sessionId;
    co_return ScanQrAuthResultEntity{};
  }
  QCoro::Task<Either<void>> acceptQrAuth(std::optional<qint64> org, QString sessionId) override {
    // A missing organisation is written as "null", giving "acceptQrAuth null sess".
    calls << "acceptQrAuth " + (org ? QString::number(*org) : QStringLiteral("null")) + " " +
                 sessionId;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> denyQrAuth(QString sessionId) override {
    calls << "denyQrAuth " + sessionId;
    co_return Either<void>{};
  }
  StreamController<QList<AccountSessionEntity>> sessions;
};
