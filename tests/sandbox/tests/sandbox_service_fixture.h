#pragma once
// A business service of the sandbox as the program's data layer for it reads it: the sandbox's
// settings in force, then the container as start-up fills it for that service (session with the
// member's application token, shared request steps) and the service's own registrations.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "sandbox/sandbox.h"
#include "support/async.h"
#include "support/memory_keyring.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

class SandboxServiceTest : public ::testing::Test {
protected:
  // `app` and `token` are member A's application entry for the service.
  SandboxServiceTest(QString app, QString token) : app_(std::move(app)), token_(std::move(token)) {}

  // The service's data and domain registrations, as start-up makes them.
  virtual void registerService(ServiceLocator& l) = 0;

  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    auto settings = DeploymentSettings::fromFile(sandbox->settingsPath());
    ASSERT_TRUE(settings.has_value()) << settings.error().toStdString();
    DeploymentSettings::setCurrent(*settings);
    auto session = std::make_shared<AuthSession>();
    session->setApps({App{app_, token_}});
    auto local = std::make_shared<AuthLocalSourceImpl>(std::make_shared<MemoryKeyring>());
    runTask(local->setTokens(QStringLiteral("access-a"), QStringLiteral("refresh-a")));
    auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    locator.registerLazy<AuthSession>([session] { return session; });
    locator.registerLazy<HeadersInterceptor>([headers] { return headers; });
    locator.registerLazy<RefreshInterceptor>([authApi, local, session] {
      return std::make_shared<RefreshInterceptor>(authApi, local, session);
    });
    registerService(locator);
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
  ServiceLocator locator;

private:
  QString app_;
  QString token_;
};
