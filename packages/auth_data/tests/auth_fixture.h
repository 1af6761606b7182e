#pragma once
// What the sign-in tests share: an in-memory secure store, and a TLS stub server on 127.0.0.1
// standing in for the core and chat services, with the pieces of the request chain built on it.
#include "auth_data/data_module.h"
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

#include "support/async.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

// The secure store in memory; counts reads and writes, records every call and can be told to
// fail or to answer on a later turn of the event loop, as a keyring on D-Bus does.
class MemorySecureStorage : public SecureStorage {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    operations << QStringLiteral("read ") + key;
    ++reads;
    if (slow) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (failReads) throw SecureStorageError("read refused");
    auto it = entries.find(key);
    if (it == entries.end()) co_return std::nullopt;
    co_return std::optional<QString>(it.value());
  }
  QCoro::Task<void> write(QString key, QString value) override {
    operations << QStringLiteral("write ") + key + ' ' + value;
    if (slow) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (failWrites) throw SecureStorageError("write refused");
    ++writes;
    entries.insert(key, value);
  }
  QCoro::Task<void> remove(QString key) override {
    operations << QStringLiteral("remove ") + key;
    if (slow) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (failWrites) throw SecureStorageError("delete refused");
    entries.remove(key);
  }

  QHash<QString, QString> entries;
  QStringList operations;
  int reads = 0;
  int writes = 0;
  bool slow = false;
  bool failReads = false;
  bool failWrites = false;
};

// Starts `count` GETs of "items" at once and waits for them all.
inline QCoro::Task<QList<HttpResult>> fetchMany(std::shared_ptr<HttpClient> client, int count) {
  std::vector<QCoro::Task<HttpResult>> running;
  running.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) running.push_back(client->get(QStringLiteral("items")));
  QList<HttpResult> results;
  for (auto& task : running) results.append(co_await std::move(task));
  co_return results;
}

class AuthFixture : public ::testing::Test {
protected:
  void SetUp() override {
    server = std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration());
    DeploymentSettings settings;
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server->port());
    settings.coreHost = host;
    settings.chatHost = host;
    settings.emailOtpLinkHost = QStringLiteral("account.example");
    settings.resetPasswordConfirmHost = QStringLiteral("account.example");
    settings.deepLinkHost = QStringLiteral("link.example");
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);

    session = std::make_shared<AuthSession>();
    storage = std::make_shared<MemorySecureStorage>();
    local = std::make_shared<AuthLocalSourceImpl>(storage);
    headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.4.0", "57"}; });
    authClient = DataModule().getAuthDio(headers);
    api = std::make_shared<AuthApiServiceImpl>(authClient);
    refresher = std::make_shared<RefreshInterceptor>(api, local, session);
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  // A service client as the business areas build them: headers, optionally an application or
  // organisation step, the access-token step; on the stub under /chat/.
  std::shared_ptr<HttpClient> serviceClient(
      const std::optional<QString>& appName = QStringLiteral("chat"), bool organization = false,
      bool withAuth = true) {
    return NetworkUtil().buildDio(
        [=, this](HttpClient& client) {
          QList<std::shared_ptr<Interceptor>> steps{headers};
          if (appName) steps << std::make_shared<AppInterceptor>(session, *appName);
          if (organization) steps << std::make_shared<OrganizationInterceptor>(session);
          if (withAuth) steps << std::make_shared<AuthInterceptor>(client, refresher);
          return steps;
        },
        server->url(QStringLiteral("/chat/")).toString());
  }

  // Tokens stored as a sign-in stores them: in the token store's memory and in the keyring.
  void storeTokens(const QString& access, const QString& refresh) {
    runTask(local->setTokens(access, refresh));
  }
  // The keyring holds these entries (none: that key is missing) when the program starts: a fresh
  // token store, which has not read the keyring yet, and a refresher over it. Clients built before
  // keep the old ones.
  void startWithKeyring(std::optional<QString> access, std::optional<QString> refresh) {
    storage->entries.remove(QStringLiteral("access"));
    storage->entries.remove(QStringLiteral("refresh"));
    if (access) storage->entries.insert(QStringLiteral("access"), *access);
    if (refresh) storage->entries.insert(QStringLiteral("refresh"), *refresh);
    local = std::make_shared<AuthLocalSourceImpl>(storage);
    refresher = std::make_shared<RefreshInterceptor>(api, local, session);
  }
  std::optional<QString> stored(const QString& key) const {
    auto it = storage->entries.find(key);
    return it == storage->entries.end() ? std::nullopt : std::optional<QString>(it.value());
  }
  int requestsTo(const QString& path) const {
    int n = 0;
    for (const auto& r : server->requests()) n += r.path == path;
    return n;
  }

  std::unique_ptr<StubHttpServer> server;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<MemorySecureStorage> storage;
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<HeadersInterceptor> headers;
  std::shared_ptr<HttpClient> authClient;
  std::shared_ptr<AuthApiServiceImpl> api;
  std::shared_ptr<RefreshInterceptor> refresher;
};
