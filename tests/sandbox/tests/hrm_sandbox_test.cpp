// The sandbox's hiring service as the program's hiring data layer reads it: over TLS with A's
// "hrm" application token, the seeded candidate and tasks come back through the registered use
// cases, and promoting moves the candidate on.
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "hrm_data/injector.h"
#include "hrm_domain/injector.h"
#include "hrm_domain/usecases.h"
#include "sandbox/sandbox.h"
#include "support/async.h"
#include "support/fake_hrm_service.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QTemporaryDir>

namespace {

class HrmSandboxKeyring : public SecureStorage {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    co_return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
  }
  QCoro::Task<void> write(QString key, QString value) override {
    entries.insert(key, value);
    co_return;
  }
  QCoro::Task<void> remove(QString key) override {
    entries.remove(key);
    co_return;
  }
  QHash<QString, QString> entries;
};

class HrmSandboxTest : public ::testing::Test {
protected:
  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    auto settings = DeploymentSettings::fromFile(sandbox->settingsPath());
    ASSERT_TRUE(settings.has_value()) << settings.error().toStdString();
    DeploymentSettings::setCurrent(*settings);
    auto session = std::make_shared<AuthSession>();
    session->setApps({App{QStringLiteral("hrm"), QStringLiteral("sandbox-app-hrm")}});
    auto local = std::make_shared<AuthLocalSourceImpl>(std::make_shared<HrmSandboxKeyring>());
    runTask(local->setTokens(QStringLiteral("access-a"), QStringLiteral("refresh-a")));
    auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    locator.registerLazy<AuthSession>([session] { return session; });
    locator.registerLazy<HeadersInterceptor>([headers] { return headers; });
    locator.registerLazy<RefreshInterceptor>([authApi, local, session] {
      return std::make_shared<RefreshInterceptor>(authApi, local, session);
    });
    hrm::initHrmData(locator);
    hrm::initHrmDomain(locator);
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
  ServiceLocator locator;
};

}  // namespace

TEST_F(HrmSandboxTest, TheSeededHiringIsReadAndTheCandidateMovesOn) {
  const auto page = runTask(locator.get<hrm::GetTasksUseCase>()->call({}));
  ASSERT_TRUE(page.has_value()) << page.error().toString().toStdString();
  ASSERT_EQ(page->tasks.size(), 3);
  EXPECT_EQ(page->tasks[0].candidate->id, Sandbox::kHrmCandidate);

  const auto candidate =
      runTask(locator.get<hrm::GetCandidateUseCase>()->call(Sandbox::kHrmCandidate));
  ASSERT_TRUE(candidate.has_value());
  EXPECT_EQ(candidate->fullName, "Elena Moraru");
  EXPECT_EQ(candidate->application->currentIndex(), 0);
  ASSERT_TRUE(
      runTask(locator.get<hrm::AdvanceApplicationUseCase>()->call(Sandbox::kHrmApplication)));
  const auto moved = runTask(locator.get<hrm::GetCandidateUseCase>()->call(Sandbox::kHrmCandidate));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->application->currentIndex(), 1);
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("hrm"), QStringLiteral("POST"),
                                 QStringLiteral("/applications/2040/advance")));
}
