#pragma once
// The sign-in operations. Each results in a failure or a value; the sign-ins store the tokens
// they receive before they report success.
#include "auth_domain/entities/auth_entities.h"
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>
#include <functional>

class AuthRepository {
public:
  virtual ~AuthRepository() = default;

  virtual QCoro::Task<Either<void>> login(QString username, QString password,
                                          QString domainName) = 0;
  virtual QCoro::Task<Either<OtpRequestEntity>> requestOtpCodeAuth(
      std::optional<QString> domainName, QString email) = 0;
  virtual QCoro::Task<Either<void>> verifyOtpCodeAuth(QString code, QString otpAccessToken) = 0;
  virtual QCoro::Task<Either<AccessTokenEntity>> verifyOtpLinkAuth(QString linkToken,
                                                                   QString otpAccessToken) = 0;
  virtual QCoro::Task<Either<QrLoginSessionEntity>> startQrLogin(
      std::optional<QString> domainName) = 0;
  virtual QCoro::Task<Either<QrLoginResultEntity>> waitQrLogin(QString sessionId,
                                                               QString webToken) = 0;
  virtual QCoro::Task<Either<void>> cancelQrLogin(QString sessionId, QString webToken) = 0;
  // An approval from `waitQrLogin` stores nothing by itself: this finds the organisation's domain
  // and then, only while `wanted` still says yes, stores the tokens of its grant. The result
  // carries the domain and no grant; an approval without a grant, or one no longer wanted, fails.
  virtual QCoro::Task<Either<QrLoginResultEntity>> completeQrLogin(
      QrLoginResultEntity approved, std::function<bool()> wanted) = 0;
  virtual QCoro::Task<Either<QString>> resetPassword(QString email) = 0;
  virtual QCoro::Task<Either<void>> changePassword(QString password, QString confirmPassword,
                                                   QString token) = 0;
  virtual QCoro::Task<Either<SocialProviderEntity>> initGoogleAuth(QString domainName,
                                                                   QString redirectUri) = 0;
  virtual QCoro::Task<Either<SocialProviderEntity>> initAppleAuth(QString domainName,
                                                                  QString redirectUri) = 0;
  virtual QCoro::Task<Either<SocialProviderEntity>> initEntraAuth(QString domainName,
                                                                  QString redirectUri) = 0;
  virtual QCoro::Task<Either<PasskeyResponseEntity>> initPassKeyAuth() = 0;
  virtual QCoro::Task<Either<void>> socialSignIn(QString code, QString state, QString redirectUri,
                                                 QString provider) = 0;
  virtual QCoro::Task<Either<void>> verifyPassKeyAuth(std::optional<QString> challengeId,
                                                      QString credentialJson) = 0;
  // Deletes the stored tokens; a storage error reaches the caller as an exception.
  virtual QCoro::Task<void> clearTokens() = 0;
};
