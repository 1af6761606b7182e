#pragma once
// The task service's repositories on a fake task service over TLS, with the sign-in side (tokens
// in a memory keyring, refresh at a fake core service) as the program has it.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/logger.h"
#include "tasks_data/repositories_impl.h"
#include "tasks_data/tms_data_module.h"

#include <gtest/gtest.h>
#include <QHash>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_tasks_service.h"
#include "support/test_certificates.h"

class TmsDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.tmsHost = service.host();
    settings.coreHost = core.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-token")},
                      App{QStringLiteral("tms"), QStringLiteral("tms-token")}});
    local = std::make_shared<AuthLocalSourceImpl>(keyring);
    runTask(local->setTokens("access-1", "refresh-1"));
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
    setConsoleLogSink([this](const QString& line) { log << line; });
    tasks = std::make_shared<tms::TasksRepositoryImpl>(
        std::make_shared<tms::TasksApiService>(client()));
    projects = std::make_shared<tms::ProjectsRepositoryImpl>(
        std::make_shared<tms::ProjectsApiService>(client()));
    users = std::make_shared<tms::UsersRepositoryImpl>(
        std::make_shared<tms::UsersApiService>(client()));
  }
  void TearDown() override {
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  std::shared_ptr<HttpClient> client() {
    return tms::TmsDataModule().getTmsDio(session, headers, refresh);
  }
  bool logged(const QString& start) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& line) { return line.startsWith(start); });
  }

  FakeTasksService service;
  FakeCoreService core;
  std::shared_ptr<MemorySecureStorage> keyring = std::make_shared<MemorySecureStorage>();
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresh;
  std::shared_ptr<tms::TasksRepositoryImpl> tasks;
  std::shared_ptr<tms::ProjectsRepositoryImpl> projects;
  std::shared_ptr<tms::UsersRepositoryImpl> users;
  QStringList log;
};

// Runs the rest of a test with the process in another time zone.
class TmsZoneScope {
public:
  explicit TmsZoneScope(const char* zone)
      : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~TmsZoneScope() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray old_;
  bool had_;
};
