#pragma once
// The hiring repositories on a fake hiring service over TLS, with the sign-in side (tokens in a
// memory keyring, refresh at a fake core service) as the program has it.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/logger.h"
#include "hrm_data/hrm_data_module.h"
#include "hrm_data/repositories_impl.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_hrm_service.h"
#include "support/test_certificates.h"

class HrmDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.hrmHost = service.host();
    settings.coreHost = core.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-token")},
                      App{QStringLiteral("hrm"), QStringLiteral("hrm-token")}});
    local = std::make_shared<AuthLocalSourceImpl>(keyring);
    runTask(local->setTokens("access-1", "refresh-1"));
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
    setConsoleLogSink([this](const QString& line) { log << line; });
    candidates = std::make_shared<hrm::CandidatesRepositoryImpl>(
        std::make_shared<hrm::CandidatesApiService>(client()));
    tasks = std::make_shared<hrm::TasksRepositoryImpl>(
        std::make_shared<hrm::TasksApiService>(client()));
  }
  void TearDown() override {
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  std::shared_ptr<HttpClient> client() {
    return hrm::HrmDataModule().getHrmDio(session, headers, refresh);
  }
  bool logged(const QString& start) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& line) { return line.startsWith(start); });
  }

  FakeHrmService service;
  FakeCoreService core;
  std::shared_ptr<MemorySecureStorage> keyring = std::make_shared<MemorySecureStorage>();
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresh;
  std::shared_ptr<hrm::CandidatesRepositoryImpl> candidates;
  std::shared_ptr<hrm::TasksRepositoryImpl> tasks;
  QStringList log;
};
