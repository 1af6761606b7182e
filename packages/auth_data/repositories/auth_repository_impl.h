#pragma once
// The sign-in repository: builds the request bodies, reads the answers into entities, stores the
// tokens of every successful sign-in and turns every error into a failure value. Logs nothing.
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_domain/repositories/auth_repository.h"

class AuthRepositoryImpl : public AuthRepository {
public:
  AuthRepositoryImpl(std::shared_ptr<AuthApiService> api, std::shared_ptr<AuthLocalSource> local);

  QCoro::Task<Either<void>> login(QString username, QString password, QString domainName) override;
  QCoro::Task<Either<OtpRequestEntity>> requestOtpCodeAuth(std::optional<QString> domainName,
                                                           QString email) override;
  QCoro::Task<Either<void>> verifyOtpCodeAuth(QString code, QString otpAccessToken) override;
  QCoro::Task<Either<AccessTokenEntity>> verifyOtpLinkAuth(QString linkToken,
                                                           QString otpAccessToken) override;
  QCoro::Task<Either<QrLoginSessionEntity>> startQrLogin(
      std::optional<QString> domainName) override;
  QCoro::Task<Either<QrLoginResultEntity>> waitQrLogin(QString sessionId,
                                                       QString webToken) override;
  QCoro::Task<Either<void>> cancelQrLogin(QString sessionId, QString webToken) override;
  QCoro::Task<Either<QrLoginResultEntity>> completeQrLogin(QrLoginResultEntity approved,
                                                           std::function<bool()> wanted) override;
  QCoro::Task<Either<QString>> resetPassword(QString email) override;
  QCoro::Task<Either<void>> changePassword(QString password, QString confirmPassword,
                                           QString token) override;
  QCoro::Task<Either<SocialProviderEntity>> initGoogleAuth(QString domainName,
                                                           QString redirectUri) override;
  QCoro::Task<Either<SocialProviderEntity>> initAppleAuth(QString domainName,
                                                          QString redirectUri) override;
  QCoro::Task<Either<SocialProviderEntity>> initEntraAuth(QString domainName,
                                                          QString redirectUri) override;
  QCoro::Task<Either<PasskeyResponseEntity>> initPassKeyAuth() override;
  // Exchanges the code only when `state` is the one the last social start received; that state
  // is used up by the attempt, whatever its outcome.
  QCoro::Task<Either<void>> socialSignIn(QString code, QString state, QString redirectUri,
                                         QString provider) override;
  QCoro::Task<Either<void>> verifyPassKeyAuth(std::optional<QString> challengeId,
                                              QString credentialJson) override;
  QCoro::Task<void> clearTokens() override;

private:
  QCoro::Task<void> storeTokens(const AccessTokenApiDto& answer);
  QCoro::Task<std::optional<QString>> organizationDomain(QString accessToken,
                                                         std::optional<qint64> organizationId);
  QCoro::Task<Either<SocialProviderEntity>> startSocial(int provider, QString domainName,
                                                        QString redirectUri);

  std::shared_ptr<AuthApiService> api_;
  std::shared_ptr<AuthLocalSource> local_;
  // The state value of the last social start, until one exchange uses it.
  std::optional<QString> pendingSocialState_;
};
