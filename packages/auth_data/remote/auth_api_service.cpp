/*
 * Turns each sign-in operation into one HTTP request and its answer into a typed result. Most
 * methods only supply a path and a body to post, which sends them through call and converts the
 * decoded answer. resetPassword and myOrganizations use call directly, since one wants the raw
 * text and the other is a GET. Nothing but the HTTP caller is kept between calls, and no error is
 * caught here, so errors reach whoever awaits the task.
 */
#include "auth_data/remote/auth_api_service.h"

#include <type_traits>

AuthApiServiceImpl::AuthApiServiceImpl(std::shared_ptr<HttpClient> client)
    : caller_(std::move(client)) {}

// Every request of this class passes through here. The arguments are taken by value, so the
// coroutine frame owns them while the send is suspended.
QCoro::Task<HttpResponse> AuthApiServiceImpl::call(QByteArray method, QString path,
                                                   std::optional<Json> body,
                                                   std::optional<QString> authorization) {
  // Passwords, codes and tokens travel here: the caller never follows them to another origin.
  QList<std::pair<QByteArray, QByteArray>> headers;
  // The value is sent as given, so the caller must include the scheme, as in "Token abc" or
  // "Bearer abc"; with nullopt no such header is added here.
  if (authorization) headers.append({"Authorization", authorization->toUtf8()});
  co_return co_await caller_.send(std::move(method), std::move(path), {}, std::move(body),
                                  std::move(headers));
}

// The answer type picks the conversion at compile time: post<Json> hands back the decoded body
// untouched, while post<AccessTokenApiDto> runs that type's fromJson, which throws ApiReadError
// when, say, "access" is missing.
template <typename Answer>
QCoro::Task<Answer> AuthApiServiceImpl::post(QString path, Json body,
                                             std::optional<QString> authorization) {
  auto task = call("POST", std::move(path), std::move(body), std::move(authorization));
  auto r = co_await std::move(task);
  if constexpr (std::is_same_v<Answer, Json>)
    co_return std::move(r.data);
  else
    co_return Answer::fromJson(r.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::login(Json body) {
  // Not a coroutine: it returns post's task directly, and the body moves into post's own frame, so
  // nothing here has to outlive the return. The other methods that only forward to post work the
  // same way.
  return post<AccessTokenApiDto>(QStringLiteral("authorization/token/"), std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::refresh(Json body) {
  return post<AccessTokenApiDto>(QStringLiteral("authorization/token/refresh/"), std::move(body));
}

QCoro::Task<OtpRequestApiDto> AuthApiServiceImpl::sendOtpRequest(Json body) {
  return post<OtpRequestApiDto>(QStringLiteral("authorization/token/otp/request/"),
                                std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyOtpRequest(
    Json body, std::optional<QString> authorization) {
  return post<AccessTokenApiDto>(QStringLiteral("authorization/token/otp/verify/"), std::move(body),
                                 std::move(authorization));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyLinkRequest(
    Json body, std::optional<QString> authorization) {
  return post<AccessTokenApiDto>(QStringLiteral("authorization/token/otp/link/verify/"),
                                 std::move(body), std::move(authorization));
}

QCoro::Task<QString> AuthApiServiceImpl::resetPassword(Json body) {
  auto r =
      co_await call("POST", QStringLiteral("authorization/v2/password/request/"), std::move(body));
  // Uses the raw bytes and not the decoded data, so a JSON string in the answer would keep its
  // quotes.
  co_return QString::fromUtf8(r.rawBody);
}

QCoro::Task<Json> AuthApiServiceImpl::resetPasswordConfirm(Json body) {
  return post<Json>(QStringLiteral("authorization/v2/password/reset/"), std::move(body));
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initGoogleAuth(Json body) {
  return post<SocialProviderApiDto>(QStringLiteral("authorization/social/google/start/"),
                                    std::move(body));
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initAppleAuth(Json body) {
  return post<SocialProviderApiDto>(QStringLiteral("authorization/social/apple/start/"),
                                    std::move(body));
}

QCoro::Task<SocialProviderApiDto> AuthApiServiceImpl::initEntraAuth(Json body) {
  return post<SocialProviderApiDto>(QStringLiteral("authorization/social/entraid/start/"),
                                    std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::socialSignIn(Json body) {
  return post<AccessTokenApiDto>(QStringLiteral("authorization/social/exchange/"), std::move(body));
}

QCoro::Task<PasskeyResponseApiDto> AuthApiServiceImpl::startPassKeyAuth(Json body) {
  return post<PasskeyResponseApiDto>(QStringLiteral("authorization/passkey/authenticate/start/"),
                                     std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiServiceImpl::verifyPassKeyAuth(Json body) {
  return post<AccessTokenApiDto>(QStringLiteral("authorization/passkey/authenticate/verify/"),
                                 std::move(body));
}

QCoro::Task<Json> AuthApiServiceImpl::startQrLogin(Json body) {
  return post<Json>(QStringLiteral("authorization/qr/start/"), std::move(body));
}

QCoro::Task<Json> AuthApiServiceImpl::waitQrLogin(Json body) {
  return post<Json>(QStringLiteral("authorization/qr/wait/"), std::move(body));
}

QCoro::Task<Json> AuthApiServiceImpl::cancelQrLogin(Json body) {
  return post<Json>(QStringLiteral("authorization/qr/cancel/"), std::move(body));
}

QCoro::Task<Json> AuthApiServiceImpl::myOrganizations(std::optional<QString> authorization) {
  // The one request here without a body; the authorization value is all the caller contributes.
  auto r = co_await call("GET", QStringLiteral("customers/me/organizations/"), std::nullopt,
                         std::move(authorization));
  co_return std::move(r.data);
}
