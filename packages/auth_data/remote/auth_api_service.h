#pragma once
// The sign-in endpoints of the core service, one method per endpoint, on the sign-in client
// (common headers only: no access token, no refresh). Every call sends JSON. A status outside
// 2xx, a transport failure or a time-out throws ApiRequestError with the client's error; an answer
// that does not read as the expected transfer object throws ApiReadError.
#include "auth_data/remote/auth_dtos.h"
#include "common/domain_resources/api_call.h"

#include <memory>

class AuthApiService {
public:
  virtual ~AuthApiService() = default;
  virtual QCoro::Task<AccessTokenApiDto> login(Json body) = 0;
  virtual QCoro::Task<AccessTokenApiDto> refresh(Json body) = 0;
  virtual QCoro::Task<OtpRequestApiDto> sendOtpRequest(Json body) = 0;
  virtual QCoro::Task<AccessTokenApiDto> verifyOtpRequest(Json body,
                                                          std::optional<QString> authorization) = 0;
  virtual QCoro::Task<AccessTokenApiDto> verifyLinkRequest(
      Json body, std::optional<QString> authorization) = 0;
  // The answer body as plain text, not decoded.
  virtual QCoro::Task<QString> resetPassword(Json body) = 0;
  virtual QCoro::Task<Json> resetPasswordConfirm(Json body) = 0;
  virtual QCoro::Task<SocialProviderApiDto> initGoogleAuth(Json body) = 0;
  virtual QCoro::Task<SocialProviderApiDto> initAppleAuth(Json body) = 0;
  virtual QCoro::Task<SocialProviderApiDto> initEntraAuth(Json body) = 0;
  virtual QCoro::Task<AccessTokenApiDto> socialSignIn(Json body) = 0;
  virtual QCoro::Task<PasskeyResponseApiDto> startPassKeyAuth(Json body) = 0;
  virtual QCoro::Task<AccessTokenApiDto> verifyPassKeyAuth(Json body) = 0;
  virtual QCoro::Task<Json> startQrLogin(Json body) = 0;
  virtual QCoro::Task<Json> waitQrLogin(Json body) = 0;
  virtual QCoro::Task<Json> cancelQrLogin(Json body) = 0;
  virtual QCoro::Task<Json> myOrganizations(std::optional<QString> authorization) = 0;
};

class AuthApiServiceImpl : public AuthApiService {
public:
  explicit AuthApiServiceImpl(std::shared_ptr<HttpClient> client);

  QCoro::Task<AccessTokenApiDto> login(Json body) override;
  QCoro::Task<AccessTokenApiDto> refresh(Json body) override;
  QCoro::Task<OtpRequestApiDto> sendOtpRequest(Json body) override;
  QCoro::Task<AccessTokenApiDto> verifyOtpRequest(Json body,
                                                  std::optional<QString> authorization) override;
  QCoro::Task<AccessTokenApiDto> verifyLinkRequest(Json body,
                                                   std::optional<QString> authorization) override;
  QCoro::Task<QString> resetPassword(Json body) override;
  QCoro::Task<Json> resetPasswordConfirm(Json body) override;
  QCoro::Task<SocialProviderApiDto> initGoogleAuth(Json body) override;
  QCoro::Task<SocialProviderApiDto> initAppleAuth(Json body) override;
  QCoro::Task<SocialProviderApiDto> initEntraAuth(Json body) override;
  QCoro::Task<AccessTokenApiDto> socialSignIn(Json body) override;
  QCoro::Task<PasskeyResponseApiDto> startPassKeyAuth(Json body) override;
  QCoro::Task<AccessTokenApiDto> verifyPassKeyAuth(Json body) override;
  QCoro::Task<Json> startQrLogin(Json body) override;
  QCoro::Task<Json> waitQrLogin(Json body) override;
  QCoro::Task<Json> cancelQrLogin(Json body) override;
  QCoro::Task<Json> myOrganizations(std::optional<QString> authorization) override;

  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

private:
  QCoro::Task<HttpResponse> call(QByteArray method, QString path, std::optional<Json> body,
                                 std::optional<QString> authorization = std::nullopt);
  // A POST whose answer is read as `Answer` (Json: the body as it came).
  template <typename Answer>
  QCoro::Task<Answer> post(QString path, Json body,
                           std::optional<QString> authorization = std::nullopt);

  ServiceCaller caller_;
};
