/*
 * Chains the registrations: the repository asks the locator for the service, and the service asks
 * it for the named client.
 */
#include "notifications_data/injector.h"

#include "notifications_data/data_module.h"
#include "notifications_data/notifications_repository_impl.h"

ServiceLocator& initNotificationsData(ServiceLocator& locator) {
  auto module = std::make_shared<NotificationsDataModule>();
  // The stored lambdas keep this bare pointer, so the locator must outlive their use; the module
  // is shared and lives as long as they do.
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->notificationsDio(l->get<AuthSession>(), l->get<HeadersInterceptor>(),
                                        l->get<RefreshInterceptor>());
      },
      QStringLiteral("notifications_dio"));
  locator.registerLazy<NotificationsApiService>([l] {
    return std::make_shared<NotificationsApiService>(
        l->get<HttpClient>(QStringLiteral("notifications_dio")));
  });
  locator.registerLazy<NotificationsRepository>([l] {
    return std::make_shared<NotificationsRepositoryImpl>(l->get<NotificationsApiService>());
  });
  return locator;
}
