#pragma once
// The signed-in member, the member's applications and account operations at the core service.
#include "account_domain/entities/application_entity.h"
#include "account_domain/entities/current_user_entity.h"
#include "account_domain/entities/passkey_register_entity.h"
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <functional>

class CurrentUserRepository {
public:
  virtual ~CurrentUserRepository() = default;

  // Runs once the service has accepted the profile request and is awaited before its answer is
  // stored: what still belongs to the organisation the member is in goes out then.
  using BeforeStore = std::function<QCoro::Task<void>()>;
  // Fetches the profile for the organisation, stores the member and replaces that organisation's
  // applications; answers the answer's organisation domain (absent when it had none). A refused
  // request stores nothing and never runs `beforeStore`.
  virtual QCoro::Task<Either<std::optional<QString>>> getProfileFromApi(
      QString domainName, BeforeStore beforeStore = {}) = 0;
  // Emits the stored member (or none) at once and after every change.
  virtual Stream<std::optional<CurrentUserEntity>> streamCurrentUser() = 0;
  // Emits the stored applications of exactly that organisation domain at once and after every
  // change.
  virtual Stream<QList<ApplicationEntity>> streamApplications(QString domainName) = 0;
  virtual QCoro::Task<std::optional<CurrentUserEntity>> getCurrentUser() = 0;
  // Sends the profile fields for the stored member (id 0 when none is stored).
  virtual QCoro::Task<Either<void>> updateProfile(Json body) = 0;
  virtual QCoro::Task<Either<void>> changePassword(QString password, QString newPassword,
                                                   QString confirmPassword) = 0;
  // The server sign-out.
  virtual QCoro::Task<Either<void>> logout() = 0;
  // Removes the stored member, the applications and their tokens.
  virtual QCoro::Task<void> removeCurrentUser() = 0;
  virtual QCoro::Task<std::optional<AccessToken>> getAccessToken() = 0;
  // The member for whom biometric sign-in was set up.
  virtual QCoro::Task<std::optional<QString>> getUserTokenId() = 0;
  virtual QCoro::Task<void> setUserTokenId(QString userTokenId) = 0;
  // The organisation domain stored with the first stored application.
  virtual QCoro::Task<std::optional<QString>> getCachedOrganizationDomain() = 0;
  virtual QCoro::Task<Either<PasskeyRegisterEntity>> initRegisterPassKeyAuth(QString name) = 0;
  virtual QCoro::Task<Either<void>> verifyRegisterPassKeyAuth(QString credentialJson,
                                                              QString name) = 0;
};
