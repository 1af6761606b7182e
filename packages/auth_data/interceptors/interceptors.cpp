#include "auth_data/interceptors/interceptors.h"

#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"

#ifndef TARVO_APP_VERSION
#define TARVO_APP_VERSION ""
#endif
#ifndef TARVO_BUILD_NUMBER
#define TARVO_BUILD_NUMBER ""
#endif

namespace {

constexpr auto kRetriedWithoutTokens = "auth_foreign_origin";
// Which member's tokens a request went out with: the count of member ends when they were put on it.
constexpr auto kSentForMember = "auth_member_generation";

void markMember(HttpRequestOptions& options) {
  options.extra[QLatin1String(kSentForMember)] =
      QVariant::fromValue(MemberLifetime::instance().generation());
}

// The member whose tokens the request carried has ended since (signed out, expired, switched
// organisation).
bool sentForEndedMember(const HttpRequestOptions& options) {
  const QVariant sentFor = options.extra.value(QLatin1String(kSentForMember));
  return sentFor.isValid() && sentFor.toULongLong() != MemberLifetime::instance().generation();
}

bool isHttpish(const QString& scheme) {
  return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

// The request goes to the client's own service (and not to some other host named by an
// absolute address): only then do credentials go with it.
bool targetsOwnOrigin(const HttpRequestOptions& options) {
  // The common case costs no parsing: a plain relative path (no scheme, not "//host") on a client
  // whose base address is https or http stays on that origin.
  const bool plainRelative = !options.path.startsWith(QLatin1String("//")) &&
                             !options.path.contains(QLatin1Char(':')) &&
                             !options.path.contains(QLatin1Char('\\'));
  if (plainRelative && (options.baseUrl.startsWith(QLatin1String("https://")) ||
                        options.baseUrl.startsWith(QLatin1String("http://"))))
    return true;
  const QUrl base(options.baseUrl);
  if (base.isEmpty() || !base.isValid() || !isHttpish(base.scheme())) return false;
  return sameOrigin(options.uri(), base);
}

QString bodyTypeName(const HttpError& error) {
  if (!error.response) return QStringLiteral("null");
  const Json& data = error.response->data;
  if (data.is_object()) return QStringLiteral("Map");
  if (data.is_array()) return QStringLiteral("List");
  if (data.is_string()) return QStringLiteral("String");
  if (data.is_null()) return QStringLiteral("null");
  return jsonTypeName(data);
}

bool isTokenAnswer(const HttpError& error) {
  if (!error.response) return false;
  const Json& data = error.response->data;
  if (!data.is_object()) return false;
  auto it = data.find("code");
  if (it == data.end() || !it->is_string()) return false;
  const std::string code = it->get<std::string>();
  return code == "token_not_valid" || code == "authentication_failed";
}

HttpError rejection(const HttpRequestOptions& options, bool with401, Json cause) {
  HttpError error;
  error.kind = with401 ? HttpErrorKind::badResponse : HttpErrorKind::unknown;
  error.requestOptions = options;
  error.cause = std::move(cause);
  error.rejected = true;
  if (with401) {
    HttpResponse response;
    response.statusCode = 401;
    response.data = nullptr;
    response.requestOptions = options;
    error.response = std::move(response);
  }
  error.message = error.cause.contains("no_token") ? QStringLiteral("no stored tokens")
                                                   : QStringLiteral("the session has expired");
  return error;
}

}  // namespace

// ---- helpers ----

std::optional<PackageInfo> readPackageInfo() {
  const QString version = QString::fromLatin1(TARVO_APP_VERSION);
  const QString build = QString::fromLatin1(TARVO_BUILD_NUMBER);
  if (version.isEmpty() || build.isEmpty()) return std::nullopt;
  return PackageInfo{version, build};
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  if (!a.isValid() || !b.isValid() || a.host().isEmpty()) return false;
  const QString scheme = a.scheme().toLower();
  if (scheme != b.scheme().toLower()) return false;
  if (a.host().toLower() != b.host().toLower()) return false;
  const int defaultPort = scheme == QLatin1String("https")  ? 443
                          : scheme == QLatin1String("http") ? 80
                                                            : -1;
  return a.port(defaultPort) == b.port(defaultPort);
}

QString describeHttpError(const HttpError& error) {
  QString text =
      QStringLiteral("HttpError(") + enumText(error.kind) + QStringLiteral(", ") + error.message;
  if (error.response)
    text += QStringLiteral(", status ") + QString::number(error.response->statusCode);
  return text + QStringLiteral(", ") + redactedAddress(error.requestOptions.uri()) + ')';
}

// ---- HeadersInterceptor ----

HeadersInterceptor::HeadersInterceptor(PackageInfoReader reader) : reader_(std::move(reader)) {}

QString HeadersInterceptor::userAgentText(const PackageInfo& info) {
  QString text = QStringLiteral("Tarvo/") + info.version + QStringLiteral(" (") + info.buildNumber +
                 QStringLiteral("; linux)");
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) c = QLatin1Char('?');
  return text;
}

const std::optional<QString>& HeadersInterceptor::userAgent() {
  if (!userAgentRead_) {
    userAgentRead_ = true;
    std::optional<PackageInfo> info;
    try {
      if (reader_) info = reader_();
    } catch (...) {
      info.reset();
    }
    if (info) {
      userAgent_ = userAgentText(*info);
      userAgentBytes_ = userAgent_->toLatin1();
    }
  }
  return userAgent_;
}

void HeadersInterceptor::adjustRequest(HttpRequestOptions& options) {
  options.headers.set(QByteArrayLiteral("app-platform"), QByteArrayLiteral(""));
  if (userAgent()) options.headers.set(QByteArrayLiteral("user-agent"), userAgentBytes_);
}

// ---- AppInterceptor ----

AppInterceptor::AppInterceptor(std::shared_ptr<AuthSession> session, QString appName)
    : session_(std::move(session)), appName_(std::move(appName)) {}

void AppInterceptor::adjustRequest(HttpRequestOptions& options) {
  if (targetsOwnOrigin(options)) {
    if (auto app = session_->getAppByName(appName_); app && isSendableToken(app->appToken))
      options.headers.set(QByteArrayLiteral("SAAS-APP-TOKEN"), app->appToken.toLatin1());
  }
}

// ---- OrganizationInterceptor ----

OrganizationInterceptor::OrganizationInterceptor(std::shared_ptr<AuthSession> session)
    : session_(std::move(session)) {}

void OrganizationInterceptor::adjustRequest(HttpRequestOptions& options) {
  if (session_->organizationId)
    options.headers.set(QByteArrayLiteral("saas-org-token"), session_->organizationId->toUtf8());
}

// ---- RefreshInterceptor ----

RefreshInterceptor::RefreshInterceptor(std::shared_ptr<AuthApiService> api,
                                       std::shared_ptr<AuthLocalSource> local,
                                       std::shared_ptr<AuthSession> session)
    : api_(std::move(api)), local_(std::move(local)), session_(std::move(session)) {}

QCoro::Task<void> RefreshInterceptor::regenerateAccessToken() {
  if (inFlight_) {
    consoleLog(QStringLiteral("refresh already in progress, waiting"));
    // A named awaiter: g++ 12 mishandles non-trivial temporaries inside co_await.
    Completion::Awaiter awaiter{inFlight_};
    co_await awaiter;
    co_return;
  }
  // No wait between the test above and taking the flight: that is the whole single-flight rule.
  auto flight = std::make_shared<Completion>();
  inFlight_ = flight;
  co_await regenerate();
  inFlight_.reset();
  flight->complete();
}

QCoro::Task<void> RefreshInterceptor::regenerate() {
  succeeded_ = false;
  consoleLog(QStringLiteral("regenerateAccessToken"));
  // Whose tokens these are: an organisation switch keeps the member and the tokens, so only the
  // end of the session (sign-out, expiry) makes the answer someone else's.
  const quint64 session = MemberLifetime::instance().sessionGeneration();
  try {
    const std::optional<QString> refreshToken = co_await local_->getRefreshToken();
    Json body = Json::object();
    body["refresh"] = refreshToken ? Json(toStd(*refreshToken)) : Json(nullptr);
    const AccessTokenApiDto answer = co_await api_->refresh(std::move(body));
    // Tokens refreshed for a session that ended meanwhile are never kept: the next member, or the
    // sign-in page, would hold them. After a switch they are still the member's, and the service
    // has likely retired the refresh token they replace.
    if (MemberLifetime::instance().sessionGeneration() != session) {
      consoleLog(QStringLiteral("the session ended during the refresh: its tokens are dropped"));
      co_return;
    }
    try {
      QCoro::Task<void> storing =
          local_->setTokens(answer.access, answer.refresh.value_or(QString()));
      co_await std::move(storing);
    } catch (const SecureStorageError&) {
      // The keyring kept the old tokens, but the new ones hold for this session: the service has
      // likely retired the old refresh token, so going on beats signing the member out now. The
      // member is told once, as when there is no keyring at all, that the next start asks for a
      // sign-in again.
      consoleLog(QStringLiteral("the refreshed tokens are kept for this session only"));
      KeychainSecureStorage::tellNotRemembered();
    }
    succeeded_ = true;
  } catch (const ApiRequestError& e) {
    consoleLog(QStringLiteral("regenerate error ") + describeHttpError(e.error));
  } catch (...) {
    consoleLog(QStringLiteral("regenerate error ") + exceptionText(std::current_exception()));
  }
}

// ---- AuthInterceptor ----

AuthInterceptor::AuthInterceptor(HttpClient& client, std::shared_ptr<RefreshInterceptor> refresher)
    : client_(client), refresher_(std::move(refresher)) {}

namespace {
// The "Authorization" value for an access token (tokens are visible ASCII, see isSendableToken).
QByteArray bearerHeader(const QString& accessToken) {
  return QByteArrayLiteral("Bearer ") + accessToken.toLatin1();
}
}  // namespace

bool AuthInterceptor::tryAdjustRequest(HttpRequestOptions& options) {
  if (!targetsOwnOrigin(options)) {
    // An absolute address on another origin (a storage host, say) gets no token.
    options.headers.remove("Authorization");
    options.extra[QLatin1String(kRetriedWithoutTokens)] = true;
    return true;
  }
  const std::optional<QString> access = refresher_->localSource()->accessTokenAtHand();
  if (!access) return false;
  options.headers.set(QByteArrayLiteral("Authorization"), bearerHeader(*access));
  options.sameOriginRedirectsOnly = true;
  markMember(options);
  return true;
}

QCoro::Task<Interceptor::RequestStep> AuthInterceptor::onRequest(HttpRequestOptions options,
                                                                 HttpClient&) {
  if (tryAdjustRequest(options)) co_return options;
  const auto& local = refresher_->localSource();
  const std::optional<QString> access = co_await local->getAccessToken();
  const std::optional<QString> refresh = co_await local->getRefreshToken();
  if (!access || !refresh) co_return rejection(options, true, Json{{"no_token", "no_token"}});
  options.headers.set(QByteArrayLiteral("Authorization"), bearerHeader(*access));
  options.sameOriginRedirectsOnly = true;
  markMember(options);
  co_return options;
}

QCoro::Task<Interceptor::ErrorStep> AuthInterceptor::onError(HttpError error, HttpClient&) {
  consoleLog(QStringLiteral("onError interceptor super app  ") + bodyTypeName(error));
  const bool repeat = error.requestOptions.extra.contains(QLatin1String(kRepeatedMark));
  const bool foreign = error.requestOptions.extra.contains(QLatin1String(kRetriedWithoutTokens));
  // A request that went out with the tokens of a member who has ended since (a call's leave
  // answered after the sign-out) was refused for that member's tokens: it comes back as it is.
  // Refreshing or expiring the session would end the sign-in or the session of whoever came next.
  if (isTokenAnswer(error) && sentForEndedMember(error.requestOptions)) {
    consoleLog(QStringLiteral("refused for a member who has ended: no refresh"));
    co_return error;
  }
  if (isTokenAnswer(error) && !repeat && !foreign) {
    try {
      // The address goes to the log without its query: it can carry codes and tokens.
      consoleLog(QStringLiteral("ERROR AUTH refreshing token  super app ") +
                 redactedAddress(error.requestOptions.uri()));
      co_await refresher_->regenerateAccessToken();
      if (sentForEndedMember(error.requestOptions)) {
        consoleLog(QStringLiteral("the member ended during the refresh: no repeat"));
        co_return error;
      }
      const bool ok = refresher_->lastRefreshSucceeded();
      consoleLog(QStringLiteral("Regenerate access token finish with success ") +
                 (ok ? QStringLiteral("true") : QStringLiteral("false")));
      if (!ok) {
        refresher_->session()->sessionExpired.add(QLatin1String(kSessionExpired));
        consoleLog(QStringLiteral("handler.reject Expire super app "));
        co_return rejection(error.requestOptions, false, Json{{"reason", "all_logged_out"}});
      }
      const std::optional<QString> access = co_await refresher_->localSource()->getAccessToken();
      if (!access) {
        consoleLog(QStringLiteral("handler.reject Expire1"));
        refresher_->session()->sessionExpired.add(QLatin1String(kSessionExpired));
        co_return rejection(error.requestOptions, true, Json{{"reason", "all_logged_out"}});
      }
      HttpRequestOptions again = error.requestOptions;
      again.headers.set("Authorization", bearerHeader(*access));
      again.extra[QLatin1String(kRepeatedMark)] = true;
      auto repeated = co_await client_.fetch(std::move(again));
      if (repeated) co_return std::move(*repeated);
      consoleLog(QStringLiteral("Error console log ") + describeHttpError(repeated.error()));
    } catch (...) {
      consoleLog(QStringLiteral("Error console log ") + exceptionText(std::current_exception()));
    }
  }
  consoleLog(QStringLiteral("handler.reject super app  ") + describeHttpError(error));
  co_return error;
}
