#include "auth_data/remote/auth_api_service.h"

ApiCallError::ApiCallError(HttpError e)
    : std::runtime_error((enumText(e.kind) + QStringLiteral(": ") + e.message).toStdString()),
      error(std::move(e)) {}

AuthApiServiceImpl::AuthApiServiceImpl(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

QCoro::Task<HttpResponse> AuthApiServiceImpl::call(QByteArray method, QString path,
                                                   std::optional<Json> body,
                                                   std::optional<QString> authorization) {
  HttpRequestOptions options = client_->request(std::move(method), std::move(path));
  if (body) options.body = std::move(*body);
  if (authorization) options.headers.set("Authorization", authorization->toUtf8());
  // Passwords, codes and tokens travel here: never follow them to another origin.
  options.sameOriginRedirectsOnly = true;
  auto result = co_await client_->fetch(std::move(options));
  if (!result) throw ApiCallError(std::move(result.error()));
  co_return std::move(*result);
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
  auto r = co_await call("POST", QStringLiteral("authorization/token/otp/request/"), std::move(body));
  co_return OtpRequestApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyOtpRequest(Json body,
                                                                    std::optional<QString> authorization) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/otp/verify/"), std::move(body),
                         std::move(authorization));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyLinkRequest(Json body,
                                                                     std::optional<QString> authorization) {
  auto r = co_await call("POST", QStringLiteral("authorization/token/otp/link/verify/"), std::move(body),
                         std::move(authorization));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<QString> AuthApiServiceImpl::resetPassword(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/v2/password/request/"), std::move(body));
  co_return QString::fromUtf8(r.rawBody);
}

QCoro::Task<Json> AuthApiServiceImpl::resetPasswordConfirm(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/v2/password/reset/"), std::move(body));
  co_return std::move(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initGoogleAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/social/google/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initAppleAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/social/apple/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initEntraAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/social/entraid/start/"), std::move(body));
  co_return SocialProviderApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::socialSignIn(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/social/exchange/"), std::move(body));
  co_return AccessTokenApiDto::fromJson(r.data);
}

QCoro::Task<PasskeyResponseApiDto> AuthApiServiceImpl::startPassKeyAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/passkey/authenticate/start/"), std::move(body));
  co_return PasskeyResponseApiDto::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyPassKeyAuth(Json body) {
  auto r = co_await call("POST", QStringLiteral("authorization/passkey/authenticate/verify/"), std::move(body));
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
