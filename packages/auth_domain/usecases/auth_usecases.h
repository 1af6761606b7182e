/*
 * Wraps the sign-in operations in objects with a single call method, so callers depend on a use
 * case and its parameter struct instead of the whole repository. A call unpacks the struct into
 * the repository's positional arguments and returns the repository's task. The use cases add no
 * state beyond the repository they hold, and the order between them is the caller's to keep: a QR
 * login starts a session, waits on it, then completes or cancels it.
 */
#pragma once
// One use case per sign-in operation; each forwards to the repository and hands back its result
// unchanged.
#include "auth_domain/repositories/auth_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

struct LoginParams {
  QString username;
  QString password;
  QString domainName;
};

// The address is required, while the domain may be left out; an absent domain is passed on as
// absent, not as an empty string.
struct RequestOtpCodeParams {
  QString email;
  std::optional<QString> domainName;
};

struct VerifyOtpCodeParams {
  QString code;
  QString accessToken;  // the one-time-code access token of the code request's answer
};

// Both values are needed together: the token from the link and the access token that goes with the
// one-time-code request.
struct VerifyOtpLinkParams {
  QString linkToken;
  QString accessToken;
};

struct StartQrLoginParams {
  std::optional<QString> domainName;
};

// Identifies one QR login session. Waiting and cancelling share this struct, so a cancel must
// carry the same pair as the wait it is meant to end.
struct QrLoginSessionParams {
  QString sessionId;
  QString webToken;
};

// Mind the field order: the repeated password comes first. With positional initialisation {"a",
// "b", "t"}, password is "b" and repeatPassword is "a", and the compiler cannot notice a swap
// because all three are strings. Naming the fields avoids it.
struct ResetPasswordConfirmParams {
  QString repeatPassword;
  QString password;
  QString token;
};

// Has the same two fields as the Entra ID and Apple structs but is a type of its own, so a value
// built for one provider does not convert to another's.
struct InitGoogleAuthUseCaseParams {
  QString domainName;
  QString redirectUri;
};
struct InitEntraIdAuthUseCaseParams {
  QString domainName;
  QString redirectUri;
};
struct InitAppleAuthUseCaseParams {
  QString domainName;
  QString redirectUri;
};

// All four fields are plain strings, so a mix-up in their order compiles without complaint;
// provider tells the one shared sign-in call which service the code came from.
struct SocialLoginUseCaseParams {
  QString code;
  QString state;
  QString redirectUri;
  QString provider;
};

// Empty because the operation needs no input, yet the use case base still takes a parameter type.
struct InitPasskeyAuthUseCaseParams {};

struct VerifyPasskeyAuthUseCaseParams {
  std::optional<QString> challengeId;
  QString credentialJson;
};

// Holds the repository for every sign-in use case.
using AuthUseCaseBase = RepositoryUseCase<AuthRepository>;

class LoginUseCase : public UseCase<void, LoginParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(LoginParams p) override {
    // This is not a coroutine: it returns the repository's own task. The parameters of the
    // repository methods are taken by value, so the strings are copied before p goes away; turning
    // them into references would leave a suspended task with dangling ones.
    return repository_->login(p.username, p.password, p.domainName);
  }
};

class RequestOtpCodeUseCase : public UseCase<OtpRequestEntity, RequestOtpCodeParams>,
                              AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<OtpRequestEntity>> call(RequestOtpCodeParams p) override {
    // The argument order is the reverse of the struct's: the domain goes first, then the address.
    return repository_->requestOtpCodeAuth(p.domainName, p.email);
  }
};

// Registered beside RequestOtpCodeUseCase and doing the same; nothing requests it today.
class SendOtpUseCase : public UseCase<OtpRequestEntity, RequestOtpCodeParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<OtpRequestEntity>> call(RequestOtpCodeParams p) override {
    return repository_->requestOtpCodeAuth(p.domainName, p.email);
  }
};

class VerifyOtpCodeUseCase : public UseCase<void, VerifyOtpCodeParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(VerifyOtpCodeParams p) override {
    return repository_->verifyOtpCodeAuth(p.code, p.accessToken);
  }
};

class VerifyOtpLinkUseCase : public UseCase<void, VerifyOtpLinkParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(VerifyOtpLinkParams p) override {
    // The one call here that awaits instead of forwarding the task, because the result type
    // changes: the repository answers with an access token entity, the use case only with success
    // or failure. An error is carried over as it is, and on success the entity is dropped. Since p
    // lives in the coroutine frame, it stays valid across the wait.
    auto result = co_await repository_->verifyOtpLinkAuth(p.linkToken, p.accessToken);
    if (!result) co_return left(result.error());
    co_return Either<void>{};
  }
};

class StartQrLoginUseCase : public UseCase<QrLoginSessionEntity, StartQrLoginParams>,
                            AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<QrLoginSessionEntity>> call(StartQrLoginParams p) override {
    return repository_->startQrLogin(p.domainName);
  }
};

class WaitQrLoginUseCase : public UseCase<QrLoginResultEntity, QrLoginSessionParams>,
                           AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<QrLoginResultEntity>> call(QrLoginSessionParams p) override {
    // An approval in this answer has stored no tokens yet; hand it to CompleteQrLoginUseCase to
    // finish the sign-in.
    return repository_->waitQrLogin(p.sessionId, p.webToken);
  }
};

struct CompleteQrLoginParams {
  QrLoginResultEntity approved;
  // Asked right before the tokens are stored: the pane that was waiting may have gone meanwhile.
  std::function<bool()> wanted;
};

class CompleteQrLoginUseCase : public UseCase<QrLoginResultEntity, CompleteQrLoginParams>,
                               AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<QrLoginResultEntity>> call(CompleteQrLoginParams p) override {
    // The check is passed on, not called here, so it is evaluated at the moment of storing and not
    // when the use case starts. Whatever it captures must still be valid then, and an empty
    // function would throw std::bad_function_call once invoked.
    return repository_->completeQrLogin(p.approved, p.wanted);
  }
};

class CancelQrLoginUseCase : public UseCase<void, QrLoginSessionParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(QrLoginSessionParams p) override {
    return repository_->cancelQrLogin(p.sessionId, p.webToken);
  }
};

// The parameter is the e-mail address itself.
class ResetPasswordUseCase : public UseCase<QString, QString>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<QString>> call(QString email) override {
    return repository_->resetPassword(email);
  }
};

class ResetPasswordConfirmUseCase : public UseCase<void, ResetPasswordConfirmParams>,
                                    AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(ResetPasswordConfirmParams p) override {
    // Password first, then its repetition: the order the repository expects, not the order of the
    // struct.
    return repository_->changePassword(p.password, p.repeatPassword, p.token);
  }
};

class InitGoogleAuthUseCase : public UseCase<SocialProviderEntity, InitGoogleAuthUseCaseParams>,
                              AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<SocialProviderEntity>> call(InitGoogleAuthUseCaseParams p) override {
    return repository_->initGoogleAuth(p.domainName, p.redirectUri);
  }
};

class InitEntraIdAuthUseCase : public UseCase<SocialProviderEntity, InitEntraIdAuthUseCaseParams>,
                               AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<SocialProviderEntity>> call(InitEntraIdAuthUseCaseParams p) override {
    return repository_->initEntraAuth(p.domainName, p.redirectUri);
  }
};

class InitAppleAuthUseCase : public UseCase<SocialProviderEntity, InitAppleAuthUseCaseParams>,
                             AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<SocialProviderEntity>> call(InitAppleAuthUseCaseParams p) override {
    return repository_->initAppleAuth(p.domainName, p.redirectUri);
  }
};

class SocialLoginUseCase : public UseCase<void, SocialLoginUseCaseParams>, AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(SocialLoginUseCaseParams p) override {
    // One call serves every social provider; only the starting step has a use case per provider.
    return repository_->socialSignIn(p.code, p.state, p.redirectUri, p.provider);
  }
};

class InitPasskeyAuthUseCase : public UseCase<PasskeyResponseEntity, InitPasskeyAuthUseCaseParams>,
                               AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<PasskeyResponseEntity>> call(InitPasskeyAuthUseCaseParams) override {
    return repository_->initPassKeyAuth();
  }
};

class VerifyPasskeyAuthUseCase : public UseCase<void, VerifyPasskeyAuthUseCaseParams>,
                                 AuthUseCaseBase {
public:
  using AuthUseCaseBase::AuthUseCaseBase;
  QCoro::Task<Either<void>> call(VerifyPasskeyAuthUseCaseParams p) override {
    // The challenge id stays optional all the way through, so a missing one reaches the repository
    // as missing.
    return repository_->verifyPassKeyAuth(p.challengeId, p.credentialJson);
  }
};
