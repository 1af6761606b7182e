#pragma once
// The request steps every service client installs, and the one shared token refresher:
//   HeadersInterceptor      "app-platform" and "user-agent" (one shared instance, always first);
//   AppInterceptor          "SAAS-APP-TOKEN" of the member's application of a given name;
//   OrganizationInterceptor "saas-org-token", the current organisation's identifier;
//   AuthInterceptor         "Authorization: Bearer <access>", and on a token answer one shared
//                           refresh through RefreshInterceptor, then the request once more.
// A client assembles them with NetworkUtil::buildDio, e.g. for a chat-service client:
//   util.buildDio([&](HttpClient& c) { return QList<std::shared_ptr<Interceptor>>{
//       headers, std::make_shared<AppInterceptor>(session, "chat"),
//       std::make_shared<AuthInterceptor>(c, refresher)}; }, hosts.chatApi);
#include "auth_data/completion.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/http_client.h"

#include <functional>
#include <memory>

// The running application's version and build number.
struct PackageInfo {
  QString version;
  QString buildNumber;
};
using PackageInfoReader = std::function<std::optional<PackageInfo>()>;
// This build's package information (the version and build number it was built with).
std::optional<PackageInfo> readPackageInfo();

// Whether two addresses share scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl& a, const QUrl& b);

class HeadersInterceptor : public Interceptor {
public:
  explicit HeadersInterceptor(PackageInfoReader reader = readPackageInfo);

  void adjustRequest(HttpRequestOptions& options) override;
  int hooks() const override { return SyncRequest; }

  // "Tarvo/<version> (<build>; linux)", every UTF-16 unit outside space..tilde replaced by "?".
  static QString userAgentText(const PackageInfo& info);
  // Computed on first use and kept for the life of this instance; none when the package
  // information could not be read (then never tried again).
  const std::optional<QString>& userAgent();

private:
  PackageInfoReader reader_;
  bool userAgentRead_ = false;
  std::optional<QString> userAgent_;
  QByteArray userAgentBytes_;
};

class AppInterceptor : public Interceptor {
public:
  AppInterceptor(std::shared_ptr<AuthSession> session, QString appName);
  void adjustRequest(HttpRequestOptions& options) override;
  int hooks() const override { return SyncRequest; }

private:
  std::shared_ptr<AuthSession> session_;
  QString appName_;
};

class OrganizationInterceptor : public Interceptor {
public:
  explicit OrganizationInterceptor(std::shared_ptr<AuthSession> session);
  void adjustRequest(HttpRequestOptions& options) override;
  int hooks() const override { return SyncRequest; }

private:
  std::shared_ptr<AuthSession> session_;
};

// One token refresh at a time for every client of the process. Not a step of any chain.
class RefreshInterceptor {
public:
  RefreshInterceptor(std::shared_ptr<AuthApiService> api, std::shared_ptr<AuthLocalSource> local,
                     std::shared_ptr<AuthSession> session);

  // Completes, never with an error, when a refresh has ended: the one it started or the one
  // already running. The caller then reads lastRefreshSucceeded().
  QCoro::Task<void> regenerateAccessToken();
  // The outcome of the last refresh; false until one succeeds, reset when the next one starts.
  bool lastRefreshSucceeded() const { return succeeded_; }
  bool isRefreshing() const { return inFlight_ != nullptr; }

  const std::shared_ptr<AuthLocalSource>& localSource() const { return local_; }
  const std::shared_ptr<AuthSession>& session() const { return session_; }

private:
  QCoro::Task<void> regenerate();

  std::shared_ptr<AuthApiService> api_;
  std::shared_ptr<AuthLocalSource> local_;
  std::shared_ptr<AuthSession> session_;
  std::shared_ptr<Completion> inFlight_;
  bool succeeded_ = false;
};

class AuthInterceptor : public Interceptor {
public:
  // `client` is the client this step is installed in: a request refused for a stale token is
  // sent again through it.
  AuthInterceptor(HttpClient& client, std::shared_ptr<RefreshInterceptor> refresher);

  QCoro::Task<RequestStep> onRequest(HttpRequestOptions options, HttpClient& client) override;
  // At once when the tokens are in memory or the request goes to another origin.
  bool tryAdjustRequest(HttpRequestOptions& options) override;
  QCoro::Task<ErrorStep> onError(HttpError error, HttpClient& client) override;
  int hooks() const override { return ErrorHook | QuickRequest; }

  // The text put on the session-expired stream.
  static constexpr auto kSessionExpired = "sessionExpired_super_app";
  // Mark on a request that is itself the repeat after a refresh: it is never refreshed again.
  static constexpr auto kRepeatedMark = "auth_repeated";

private:
  HttpClient& client_;
  std::shared_ptr<RefreshInterceptor> refresher_;
};

// A request error as it may appear in a log: kind, message, status and the address without its
// query values. Never a header, a body or a token.
QString describeHttpError(const HttpError& error);
