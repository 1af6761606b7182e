/*
 * Maps each account operation to one HTTP request and decodes its answer. The service methods
 * build a path and pass the JSON body through unread; the shared send adds the optional
 * application token and hands everything to the caller object, and fromJson of the expected
 * transfer object reads the data that comes back. Operations without a result wait for the
 * response and ignore its content. Nothing is caught or stored here, so errors of the request and
 * of the decoding reach whoever awaits the task.
 */
#include "account_data/remote/api_services.h"

#include "common/url_path.h"

// The parameters are taken by value so that they live in the coroutine's frame while it is
// suspended; references could outlive the caller's arguments.
QCoro::Task<HttpResponse> SuperApiServiceBase::send(QByteArray method, QString path,
                                                    std::optional<Json> body,
                                                    QList<std::pair<QString, QString>> query,
                                                    std::optional<QString> applicationToken) {
  // Tokens and passwords travel here: the caller never follows them to another origin.
  QList<std::pair<QByteArray, QByteArray>> headers;
  // Tests presence, not content: an empty string still sends the header, and only nullopt leaves
  // it out.
  if (applicationToken) headers.append({"SAAS-APP-TOKEN", applicationToken->toUtf8()});
  // The caller object takes the query before the body, the other way round from this method's own
  // parameters.
  co_return co_await caller_.send(std::move(method), std::move(path), std::move(query),
                                  std::move(body), std::move(headers));
}

// The body carries what selects the profile; the answer brings the member, the pinned applications
// and, if there is one, the organisation.
QCoro::Task<CurrentUserResponseApiDtoDto> CurrentUserApiService::getProfile(Json body) {
  auto r = co_await send("POST", QStringLiteral("users/login/user/"), std::move(body));
  co_return CurrentUserResponseApiDtoDto::fromJson(r.data);
}

// With userId 42 the path is users/42/. The body is sent as a partial change, and the answer is
// read as a member without applications or organisation.
QCoro::Task<CurrentUserApiDto> CurrentUserApiService::updateProfile(qint64 userId, Json body) {
  auto r =
      co_await send("PATCH", QStringLiteral("users/") + pathSegment(userId) + '/', std::move(body));
  co_return CurrentUserApiDto::fromJson(r.data);
}

// The path names no member, unlike updateProfile. The response data is not read, so its form does
// not matter.
QCoro::Task<void> CurrentUserApiService::changePassword(Json body) {
  co_await send("PATCH", QStringLiteral("account/user/"), std::move(body));
}

QCoro::Task<void> CurrentUserApiService::userLogout() {
  co_await send("GET", QStringLiteral("authorization/token/logout/"));
}

// First of two steps: the options answered here are what the device needs to create the credential
// that verifyRegisterPassKeyAuth then sends.
QCoro::Task<PasskeyRegisterApiDto> MainCurrentUserApiService::startRegisterPassKeyAuth(Json body) {
  auto r =
      co_await send("POST", QStringLiteral("account/passkeys/register/start/"), std::move(body));
  co_return PasskeyRegisterApiDto::fromJson(r.data);
}

QCoro::Task<VerifyRegisterResponseApiDto> MainCurrentUserApiService::verifyRegisterPassKeyAuth(
    Json body) {
  auto r =
      co_await send("POST", QStringLiteral("account/passkeys/register/verify/"), std::move(body));
  co_return VerifyRegisterResponseApiDto::fromJson(r.data);
}

// Fetches a single page; going through the pages is left to the caller. The page number travels in
// the query and the e-mail in the body.
QCoro::Task<OrganizationResponseApiDto> OrganizationsApiService::getOrganizationsByEmail(
    Json body, qint64 page) {
  // (built outside the co_await: g++ 12 miscompiles a braced list inside one)
  const QueryList query = QueryBuilder().add("page", std::optional<qint64>(page)).build();
  auto r = co_await send("POST", QStringLiteral("applications/networking/organizations/by-email/"),
                         std::move(body), query);
  co_return OrganizationResponseApiDto::fromJson(r.data);
}

// The closing slash is added after the encoding, so it stays a separator, while a slash inside the
// typed name does not become one.
QCoro::Task<OrganizationInfoApiDto> OrganizationsApiService::getAuthMethods(QString domainName) {
  // The domain name comes from what the member typed: one encoded path segment, never a path.
  auto r =
      co_await send("GET", QStringLiteral("organizations/info/") + pathSegment(domainName) + '/');
  co_return OrganizationInfoApiDto::fromJson(r.data);
}

// The only request here that passes an application token. Its path has no closing slash, unlike
// the others.
QCoro::Task<IntegrationConfigDto> OrganizationSettingsApiService::validateCrmIntegration(
    std::optional<QString> applicationToken) {
  // The empty query must be given because the token is the last of send's positional parameters.
  auto r = co_await send("GET", QStringLiteral("integrations/tarvo-calls/config"), std::nullopt, {},
                         std::move(applicationToken));
  co_return IntegrationConfigDto::fromJson(r.data);
}

QCoro::Task<ResponseAccountSessionDto> DeviceManagerApiService::getSessions() {
  auto r = co_await send("GET", QStringLiteral("account/sessions/"));
  co_return ResponseAccountSessionDto::fromJson(r.data);
}

QCoro::Task<void> DeviceManagerApiService::revokeSession(QString id) {
  // Taken before the request so that a refusal sends nothing. An empty id would otherwise leave
  // the path of the whole session list, and ".." would point above it. The exception is kept in
  // the task and appears when that is awaited.
  const QString segment = pathSegment(id);  // refuses "", "." and ".."
  co_await send("DELETE", QStringLiteral("account/sessions/") + segment + '/');
}

// A fixed word stands in the path where revokeSession puts an identifier.
QCoro::Task<void> DeviceManagerApiService::revokeAllSessions() {
  co_await send("DELETE", QStringLiteral("account/sessions/revoke-all-others/"));
}

// Comes before approveQrAuth or denyQrAuth: its answer describes the device that asks to be signed
// in.
QCoro::Task<ScanQrAuthResponseApiDto> DeviceManagerApiService::scanQrAuth(Json body) {
  auto r = co_await send("POST", QStringLiteral("authorization/qr/scan/"), std::move(body));
  co_return ScanQrAuthResponseApiDto::fromJson(r.data);
}

QCoro::Task<void> DeviceManagerApiService::approveQrAuth(Json body) {
  co_await send("POST", QStringLiteral("authorization/qr/approve/"), std::move(body));
}

QCoro::Task<void> DeviceManagerApiService::denyQrAuth(Json body) {
  co_await send("POST", QStringLiteral("authorization/qr/deny/"), std::move(body));
}
