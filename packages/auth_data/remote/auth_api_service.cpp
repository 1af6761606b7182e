#include "auth_data/remote/auth_api_service.h"

AuthApiServiceImpl::AuthApiServiceImpl(std::shared_ptr<HttpClient> client)
    : caller_(std::move(client)) {}

QCoro::Task<HttpResponse> AuthApiServiceImpl::call(QByteArray method, QString path,
                                                   std::optional<Json> body,
                                                   std::optional<QString> authorization) {
  // Passwords, codes and tokens travel here: the caller never follows them to another origin.
  QList<std::pair<QByteArray, QByteArray>> headers;
  if (authorization) headers.append({"Authorization", authorization->toUtf8()});
  co_return co_await caller_.send(std::move(method), std::move(path), {}, std::move(body),
                                  std::move(headers));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::login(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/"), std::move(body));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::refresh(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/refresh/"), std::move(body));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<OtpRequestApiDto> AuthApiServiceImpl::sendOtpRequest(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/token/otp/request/"), std::move(body));
  co_return OtpRequestApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyOtpRequest(
    Json body, std::optional<QString> authorization) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/otp/verify/"), std::move(body),
                         std::move(authorization));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyLinkRequest(
    Json body, std::optional<QString> authorization) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/otp/link/verify/"),
                         std::move(body), std::move(authorization));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<QString> AuthApiServiceImpl::resetPassword(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/v2/password/request/"), std::move(body));
  co_return QString::fromUtf8(r.rawBody);
}

QCoro::Task<Json> AuthApiServiceImpl::resetPasswordConfirm(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/v2/password/reset/"), std::move(body));
  co_return std::move(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initGoogleAuth(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/social/google/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initAppleAuth(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/social/apple/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initEntraAuth(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/social/entraid/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::socialSignIn(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/social/exchange/"), std::move(body));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<PasskeyResponseApiDto> AuthApiServiceImpl::startPassKeyAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/passkey/authenticate/start/"),
                         std::move(body));
  co_return PasskeyResponseApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyPassKeyAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/passkey/authenticate/verify/"),
                         std::move(body));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<Json> AuthApiServiceImpl::startQrLogin(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/qr/start/"), std::move(body));
  co_return std::move(r.data);
}

QCoro::Task<Json> AuthApiServiceImpl::waitQrLogin(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/qr/wait/"), std::move(body));
  co_return std::move(r.data);
}

QCoro::Task<Json> AuthApiServiceImpl::cancelQrLogin(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/qr/cancel/"), std::move(body));
  co_return std::move(r.data);
}

QCoro::Task<Json> AuthApiServiceImpl::myOrganizations(std::optional<QString> authorization) {
  auto r = co_await call("GET", QStringLiteral("customers/me/organizations/"), std::nullopt,
                         std::move(authorization));
  co_return std::move(r.data);
}
