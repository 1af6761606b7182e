#pragma once
// One CRM client per test on a fake CRM service over TLS, with the sign-in side (tokens in a
// memory keyring, refresh at a fake core service) as the program has it.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/logger.h"
#include "crm_data/crm_data_module.h"

#include <gtest/gtest.h>
#include <QHash>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_crm_service.h"
#include "support/test_certificates.h"

class CrmDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.crmHost = crm.host();
    settings.coreHost = core.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-token")},
                      App{QStringLiteral("crm"), QStringLiteral("crm-token")}});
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

  // A new CRM client, as every service client gets one.
  std::shared_ptr<HttpClient> client(CrmTimeouts timeouts = {}) {
    return CrmDataModule(timeouts).getCrmDio(session, headers, refresh);
  }
  template <class Api>
  std::shared_ptr<Api> api() {
    return std::make_shared<Api>(client());
  }
  bool logged(const QString& start) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& line) { return line.startsWith(start); });
  }

  FakeCrmService crm;
  FakeCoreService core;
  std::shared_ptr<MemorySecureStorage> keyring = std::make_shared<MemorySecureStorage>();
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresh;
  QStringList log;
};

// The query of a request as "key=value" texts, in order.
inline QStringList crmQueryOf(const RecordedRequest& request) {
  QStringList out;
  for (const auto& [key, value] : request.query) out << key + '=' + value;
  return out;
}
