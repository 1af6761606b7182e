/*
 * Gives callers one small object per member operation, so that they depend on a use case and not
 * on the whole repository. Most classes here inherit their constructor and the repository pointer
 * from a common base, take a parameter struct and return the repository's task or stream
 * unchanged. Signing out is the exception: it joins up to three repositories and fixes the order
 * of the steps. Failures travel inside Either where the return type has one; the other operations
 * have no failure value to return.
 */
#pragma once
// One use case per operation on the signed-in member.
#include "account_domain/repositories/current_user_repository.h"
#include "account_domain/repositories/organizations_repository.h"
#include "auth_domain/repositories/auth_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

// Handed over by value; the callback is moved on to the repository, so a params object serves one
// call.
struct SyncCurrentUserParams {
  QString domainName;
  // What must happen once the service accepted the request, before the new profile lands.
  CurrentUserRepository::BeforeStore beforeStore;
};
struct StreamApplicationsParams {
  QString domainName;
};
// An unset text field is still sent, as null, so unset doesn't mean that the field is skipped.
struct UpdateProfileParams {
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> phone;
  std::optional<QString> position;
  std::optional<QString> linkedinUrl;
  std::optional<QString> birthDate;
  // Unset and 0 are treated alike: the body then has no "photo" at all.
  std::optional<qint64> photoId;
};
// Three strings in a row, filled by position in places; changing their order would silently swap
// passwords.
struct ChangePasswordParams {
  QString password;
  QString newPassword;
  QString confirmPassword;
};
struct GetUserTokenIdParams {
  QString userId;  // not used by the repository
};
struct SetUserTokenIdParams {
  QString userId;
};
struct InitRegisterPasskeyUseCaseParams {
  QString name;
};
// The name comes first here, while the repository wants the credential first; the use case swaps
// them.
struct VerifyRegisterPasskeyUseCaseParams {
  QString name;
  QString credentialJson;
};

// Holds the current-user repository.
using CurrentUserUseCaseBase = RepositoryUseCase<CurrentUserRepository>;

// The repository base is inherited privately, as are those of the classes below, so callers see
// only the use-case interface.
class SyncCurrentUserUseCase : public UseCaseNoReturn<SyncCurrentUserParams>,
                               CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // The success value is empty; the new profile isn't part of the answer.
  QCoro::Task<Either<void>> call(SyncCurrentUserParams p) override;
};

class StreamCurrentUserUseCase
    : public UseCaseStreamNoEitherNoParams<std::optional<CurrentUserEntity>>,
      CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // An empty optional is a regular value of this stream and has to be handled by the listener.
  Stream<std::optional<CurrentUserEntity>> callStream() override {
    return repository_->streamCurrentUser();
  }
};

class StreamApplicationsUseCase
    : public UseCaseStreamNoEither<QList<ApplicationEntity>, StreamApplicationsParams>,
      CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  Stream<QList<ApplicationEntity>> callStream(StreamApplicationsParams p) override {
    // Only the domain name is passed on, so each call asks for the applications of one
    // organisation.
    return repository_->streamApplications(p.domainName);
  }
};

class GetCurrentUserUseCase : public UseCaseNoEitherNoParams<std::optional<CurrentUserEntity>>,
                              CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // Returns the repository's task as it is, without a coroutine of its own.
  QCoro::Task<std::optional<CurrentUserEntity>> call() override {
    return repository_->getCurrentUser();
  }
};

// The server sign-out, then, whatever it answered, the member's local state goes: the stored
// member and applications with their tokens, the sign-in tokens and the organisation identifier.
class LogoutCurrentUserUseCase : public UseCaseNoParams<void> {
public:
  // The organisation repository may be left out. Sign-out then skips that step and does the rest;
  // the other two are used without a check and must not be null.
  LogoutCurrentUserUseCase(
      std::shared_ptr<CurrentUserRepository> repository,
      std::shared_ptr<AuthRepository> authRepository,
      std::shared_ptr<OrganizationsRepository> organizationsRepository = nullptr)
      : repository_(std::move(repository)),
        authRepository_(std::move(authRepository)),
        organizationsRepository_(std::move(organizationsRepository)) {}
  QCoro::Task<Either<void>> call() override;

private:
  std::shared_ptr<CurrentUserRepository> repository_;
  std::shared_ptr<AuthRepository> authRepository_;
  // May be null, so it is tested before use.
  std::shared_ptr<OrganizationsRepository> organizationsRepository_;
};

// The profile body: the six fields (null where absent) and "photo" only for an identifier other
// than 0.
Json updateProfileBody(const UpdateProfileParams& params);

class UpdateProfileUseCase : public UseCaseNoReturn<UpdateProfileParams>, CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  QCoro::Task<Either<void>> call(UpdateProfileParams p) override {
    // The body is built before the task is returned, and the repository takes it by value, so
    // nothing refers to p afterwards.
    return repository_->updateProfile(updateProfileBody(p));
  }
};

class ChangePasswordUseCase : public UseCaseNoReturn<ChangePasswordParams>, CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // Passes all three passwords on without comparing the new one with its confirmation; a mismatch
  // isn't caught at this level.
  QCoro::Task<Either<void>> call(ChangePasswordParams p) override;
};

class GetUserAccessTokensUseCase : public UseCaseNoEitherNoParams<std::optional<AccessToken>>,
                                   CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // An empty optional means that there is no token to give; no reason comes with it.
  QCoro::Task<std::optional<AccessToken>> call() override { return repository_->getAccessToken(); }
};

class GetUserTokenIdUseCase : public UseCaseNoEither<std::optional<QString>, GetUserTokenIdParams>,
                              CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // The parameter is unnamed because the lookup takes no argument: whatever user identifier is
  // given, the answer is the same.
  QCoro::Task<std::optional<QString>> call(GetUserTokenIdParams) override {
    return repository_->getUserTokenId();
  }
};

class SetUserTokenIdUseCase : public UseCaseNoEitherNoReturn<SetUserTokenIdParams>,
                              CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  QCoro::Task<void> call(SetUserTokenIdParams p) override {
    // The string is taken by value, so the task may outlive the parameter struct.
    return repository_->setUserTokenId(p.userId);
  }
};

class InitRegisterPasskeyUseCase
    : public UseCase<PasskeyRegisterEntity, InitRegisterPasskeyUseCaseParams>,
      CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  // First half of adding a passkey: the answer holds the creation options, and the resulting
  // credential then goes to VerifyRegisterPasskeyUseCase with the name.
  QCoro::Task<Either<PasskeyRegisterEntity>> call(InitRegisterPasskeyUseCaseParams p) override {
    return repository_->initRegisterPassKeyAuth(p.name);
  }
};

class VerifyRegisterPasskeyUseCase : public UseCaseNoReturn<VerifyRegisterPasskeyUseCaseParams>,
                                     CurrentUserUseCaseBase {
public:
  using CurrentUserUseCaseBase::CurrentUserUseCaseBase;
  QCoro::Task<Either<void>> call(VerifyRegisterPasskeyUseCaseParams p) override {
    // The arguments are in the reverse order of the struct. Both are strings, so the compiler
    // wouldn't notice a swap.
    return repository_->verifyRegisterPassKeyAuth(p.credentialJson, p.name);
  }
};
