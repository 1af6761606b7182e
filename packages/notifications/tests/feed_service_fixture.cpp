/*
 * Builds the data layer under the notifications page from real classes, with only the service
 * faked. SetUp() points the settings at the fake host, makes a session with stored tokens, and
 * stacks client, API service and repository on them. The use case reaches the repository through a
 * shared slot, which each test fills and empties.
 */
#include "feed_service_fixture.h"

#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "notifications_data/data_module.h"
#include "notifications_domain/usecases/notifications_usecases.h"

#include <qcoro/qcorosignal.h>

#include "support/async.h"
#include "support/test_certificates.h"

namespace feedtest {

QCoro::Task<Either<NotificationsPageEntity>> HoldingRepository::getNotifications(qint64 page,
                                                                                 QString ssoId) {
  // The answer is fetched before the wait, so a held page carries the feed as it was when asked
  // for, and the fake has already counted the request.
  auto result = co_await NotificationsRepositoryImpl::getNotifications(page, ssoId);
  if (heldPage == page) {
    // Cleared before waiting, which holds one answer only and lets a test poll heldPage to learn
    // that the page has arrived. Opening the gate earlier is lost, since a signal is not kept.
    heldPage.reset();
    PageGate* held = &gate;
    co_await qCoro(held, &PageGate::opened);
  }
  co_return result;
}

Json notice(int id, Json extra) {
  Json j{{"id", id}, {"is_read", false}, {"message_category", "CRM_DEAL"}};
  // Runs after the defaults are set, so a key in extra replaces the default of the same name.
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}

namespace {
// The injector's factory is registered once per process but reads this slot on each call, so it
// serves the current test's repository and not the first one's.
std::shared_ptr<NotificationsRepository>& servedRepository() {
  static std::shared_ptr<NotificationsRepository> repository;
  return repository;
}
}  // namespace

void FeedServiceTest::SetUp() {
  DeploymentSettings settings;
  settings.notificationHost = fake.host();
  settings.coreHost = fake.host();
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);
  auto session = std::make_shared<AuthSession>();
  session->organizationId = QStringLiteral("42");
  auto keyring = std::make_shared<MemoryKeyring>();
  auto local = std::make_shared<AuthLocalSourceImpl>(keyring);
  runTask(local->setTokens("access-1", "refresh-1"));
  auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
  auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
  auto refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
  auto client = NotificationsDataModule().notificationsDio(session, headers, refresh);
  repository =
      std::make_shared<HoldingRepository>(std::make_shared<NotificationsApiService>(client));
  servedRepository() = repository;
  if (!getIt().isRegistered<GetNotificationsUseCase>())
    getIt().registerFactory<GetNotificationsUseCase>(
        [] { return std::make_shared<GetNotificationsUseCase>(servedRepository()); });
}

void FeedServiceTest::TearDown() {
  servedRepository().reset();
  DeploymentSettings::setCurrent(DeploymentSettings{});
}

}  // namespace feedtest

#include "moc_feed_service_fixture.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
