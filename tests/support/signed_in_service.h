#pragma once
// A business service's fake over TLS with the sign-in side as the program has it: tokens in a
// memory keyring, refresh at a fake core service, and the service's application ("<app>-token")
// beside the chat among the member's. Header only, for test programs that link auth_data.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/logger.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <type_traits>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/test_certificates.h"

template <class Service>
class SignedInServiceTest : public ::testing::Test {
protected:
  // `host` is the settings' entry that points the program at the service.
  SignedInServiceTest(QString DeploymentSettings::*host, QString app)
      : host_(host), app_(std::move(app)) {}
  // A service on the chat's side: the member holds the chat's application only, and the test
  // builds its client on the service's own address, so no settings entry names it.
  SignedInServiceTest() = default;

  void SetUp() override {
    DeploymentSettings settings;
    if (host_) settings.*host_ = service.host();
    settings.coreHost = core.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    QList<App> apps{App{QStringLiteral("chat"), QStringLiteral("chat-token")}};
    if (!app_.isEmpty()) apps << App{app_, app_ + QStringLiteral("-token")};
    session->setApps(apps);
    local = std::make_shared<AuthLocalSourceImpl>(keyring);
    runTask(local->setTokens("access-1", "refresh-1"));
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
    setConsoleLogSink([this](const QString& line) { log << line; });
  }
  void TearDown() override {
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  bool logged(const QString& start) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& line) { return line.startsWith(start); });
  }

  Service service = overTls();
  FakeCoreService core;
  std::shared_ptr<MemorySecureStorage> keyring = std::make_shared<MemorySecureStorage>();
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresh;
  QStringList log;

private:
  // A fake that can answer plain HTTP too is given the test certificate here.
  static Service overTls() {
    if constexpr (std::is_constructible_v<Service, const QSslConfiguration&>)
      return Service(TestCertificates::get().serverConfiguration());
    else
      return Service();
  }

  QString DeploymentSettings::*host_ = nullptr;
  QString app_;
};
