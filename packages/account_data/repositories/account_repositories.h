/*
 * Declares the classes that put the domain's account repository interfaces on top of remote
 * services, local sources and key storage. Calls come in through a domain interface and go out to
 * injected collaborators, which are held by shared pointer, so several repositories can work on
 * one storage and one session. Single answers arrive as coroutine tasks, wrapped in Either where
 * the caller is told of a failure, while changing data is offered as streams. The current user and
 * organisation classes both hold an AuthSession, which is the state they can share.
 */
#pragma once
// The account core's repositories over the service clients and the local sources.
#include "account_data/local/account_local_sources.h"
#include "account_data/local/current_user_local_source.h"
#include "account_data/remote/api_services.h"
#include "account_domain/repositories/current_user_repository.h"
#include "account_domain/repositories/device_manager_repository.h"
#include "account_domain/repositories/organizations_repository.h"
#include "account_domain/repositories/templates_repository.h"
#include "auth_data/local/auth_local_source.h"
#include "common/domain_resources/auth_session.h"

class CurrentUserRepositoryImpl : public CurrentUserRepository {
public:
  CurrentUserRepositoryImpl(std::shared_ptr<CurrentUserApiService> api,
                            std::shared_ptr<MainCurrentUserApiService> mainApi,
                            std::shared_ptr<CurrentUserLocalSource> local,
                            std::shared_ptr<SharedPreferencesSource> preferences,
                            std::shared_ptr<AuthLocalSource> authLocal,
                            std::shared_ptr<AuthSession> session = nullptr);

  // Arguments are taken by value because a coroutine may suspend after the caller's own strings
  // are gone. The result has three outcomes: a failure, a success with a text and a success
  // without one.
  QCoro::Task<Either<std::optional<QString>>> getProfileFromApi(
      QString domainName, BeforeStore beforeStore = {}) override;
  Stream<std::optional<CurrentUserEntity>> streamCurrentUser() override;
  Stream<QList<ApplicationEntity>> streamApplications(QString domainName) override;
  QCoro::Task<std::optional<CurrentUserEntity>> getCurrentUser() override;
  QCoro::Task<Either<void>> updateProfile(Json body) override;
  QCoro::Task<Either<void>> changePassword(QString password, QString newPassword,
                                           QString confirmPassword) override;
  QCoro::Task<Either<void>> logout() override;
  // Also withdraws the applications' tokens from the session at once, so no request of the next
  // member's session can carry them.
  QCoro::Task<void> removeCurrentUser() override;
  // A bare optional has no room for a failure reason, unlike the Either results above, so a caller
  // learns only that there is no token.
  QCoro::Task<std::optional<AccessToken>> getAccessToken() override;
  QCoro::Task<std::optional<QString>> getUserTokenId() override;
  QCoro::Task<void> setUserTokenId(QString userTokenId) override;
  QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() override;
  // First half of a passkey registration: the options returned here are used to create the
  // credential whose JSON then goes to verifyRegisterPassKeyAuth.
  QCoro::Task<Either<PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString name) override;
  QCoro::Task<Either<void>> verifyRegisterPassKeyAuth(QString credentialJson,
                                                      QString name) override;

private:
  std::shared_ptr<CurrentUserApiService> api_;
  std::shared_ptr<MainCurrentUserApiService> mainApi_;
  std::shared_ptr<CurrentUserLocalSource> local_;
  std::shared_ptr<SharedPreferencesSource> preferences_;
  std::shared_ptr<AuthLocalSource> authLocal_;
  // Null when the constructor's last argument is omitted, so check it before use.
  // OrganizationsRepositoryImpl has no such default.
  std::shared_ptr<AuthSession> session_;
};

class OrganizationsRepositoryImpl : public OrganizationsRepository {
public:
  static constexpr auto kOrganizationKey = "organization";
  static constexpr auto kOrganizationIdKey = "organization_id";

  OrganizationsRepositoryImpl(std::shared_ptr<OrganizationsApiService> api,
                              std::shared_ptr<OrganizationSettingsApiService> settingsApi,
                              std::shared_ptr<SecureStorage> storage,
                              std::shared_ptr<AuthSession> session);

  QCoro::Task<CurrentOrganization> getCurrentOrganization() override;
  // The id may be left out, so a current organisation can be known by its domain name alone.
  QCoro::Task<void> setCurrentOrganization(
      QString domainName, std::optional<qint64> organizationId = std::nullopt) override;
  QCoro::Task<void> clearCurrentOrganization() override;
  QCoro::Task<Either<QList<OrganizationEntity>>> getAllOrganizations(QString email) override;
  QCoro::Task<Either<QList<AuthMethodEntity>>> getAuthMethods(QString domainName) override;
  QCoro::Task<Either<CrmIntegrationEntity>> validateCrmIntegration(
      std::optional<QString> applicationToken) override;

private:
  std::shared_ptr<OrganizationsApiService> api_;
  std::shared_ptr<OrganizationSettingsApiService> settingsApi_;
  std::shared_ptr<SecureStorage> storage_;
  std::shared_ptr<AuthSession> session_;
  // Held by value and empty at construction, so it belongs to this instance: a second repository
  // over the same storage_ starts with its own empty copy.
  std::optional<CurrentOrganization> current_;
};

class DeviceManagerRepositoryImpl : public DeviceManagerRepository {
public:
  // Moving the by-value pointers into the members avoids a second change of the reference count.
  DeviceManagerRepositoryImpl(std::shared_ptr<DeviceManagerApiService> api,
                              std::shared_ptr<DeviceManagerLocaleSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}

  // The element type has no place for a failure, so read the outcome of a refresh from the result
  // of syncActiveSessions.
  Stream<QList<AccountSessionEntity>> streamAccountSessions() override;
  // A failed cache write is reported as a failure.
  QCoro::Task<Either<void>> syncActiveSessions() override;
  // An identifier that cannot name one session (empty, "." or "..") fails before any request.
  QCoro::Task<Either<void>> revokeSession(QString id) override;
  QCoro::Task<Either<void>> revokeAllSessions() override;
  QCoro::Task<Either<ScanQrAuthResultEntity>> scanQrAuth(QString nonce, QString sessionId) override;
  // organizationId may be std::nullopt but has no default, so callers must state its absence.
  QCoro::Task<Either<void>> acceptQrAuth(std::optional<qint64> organizationId,
                                         QString sessionId) override;
  QCoro::Task<Either<void>> denyQrAuth(QString sessionId) override;

private:
  std::shared_ptr<DeviceManagerApiService> api_;
  std::shared_ptr<DeviceManagerLocaleSource> local_;
};

class TemplatesRepositoryImpl : public TemplatesRepository {
public:
  // explicit keeps a bare service pointer from turning silently into a repository.
  explicit TemplatesRepositoryImpl(std::shared_ptr<TemplatesDataService> service)
      : service_(std::move(service)) {}
  QCoro::Task<Either<QList<TemplateEntity>>> getSupportedTemplates() override;

private:
  std::shared_ptr<TemplatesDataService> service_;
};
