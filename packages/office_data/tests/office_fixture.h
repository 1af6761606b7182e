#pragma once
// The office repository on the fake chat service over TLS, with the sign-in side (tokens in a
// memory keyring, refresh at a fake core service) as the program has it, and the seeded
// workspace of office_seed.h.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/logger.h"
#include "office_data/data_module.h"
#include "office_data/office_repository_impl.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_chat_service.h"
#include "support/fake_core_service.h"
#include "support/test_certificates.h"

#include "office_seed.h"

class OfficeDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.coreHost = core.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-token")}});
    local = std::make_shared<AuthLocalSourceImpl>(keyring);
    runTask(local->setTokens("access-1", "refresh-1"));
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
    setConsoleLogSink([this](const QString& line) { log << line; });
    seedOfficeWorkspace(chat);
    api = std::make_shared<OfficeApiService>(
        OfficeDataModule().officeDio(headers, refresh, session, chat.baseUrl()));
    repository = std::make_shared<OfficeRepositoryImpl>(api);
  }
  void TearDown() override {
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  template <class T>
  T value(QCoro::Task<Either<T>> task) {
    auto result = runTask(std::move(task), 20000);
    if (!result) {
      ADD_FAILURE() << "failed: " << result.error().toString().toStdString();
      throw std::runtime_error("operation failed");
    }
    if constexpr (!std::is_void_v<T>) return std::move(*result);
  }
  template <class T>
  Failure failure(QCoro::Task<Either<T>> task) {
    auto result = runTask(std::move(task), 20000);
    if (result) throw std::runtime_error("expected a failure");
    return result.error();
  }
  bool logged(const QString& start) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& line) { return line.startsWith(start); });
  }

  FakeChatService chat{TestCertificates::get().serverConfiguration()};
  FakeCoreService core;
  std::shared_ptr<MemorySecureStorage> keyring = std::make_shared<MemorySecureStorage>();
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresh;
  std::shared_ptr<OfficeApiService> api;
  std::shared_ptr<OfficeRepositoryImpl> repository;
  QStringList log;
};
