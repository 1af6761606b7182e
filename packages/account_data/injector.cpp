/*
 * Wires the account core's data layer into the service locator, from storage and HTTP clients up
 * to the repositories. The builders look up their dependencies when they run, mostly by type and,
 * for the clients, the store and the keyring, by a name that must match the registered one
 * exactly. HeadersInterceptor, RefreshInterceptor, AuthLocalSource and AuthSession are looked up
 * but not registered here, so they must be in the locator before a builder that needs them runs.
 */
#include "account_data/injector.h"

#include "account_data/data_module.h"
#include "account_data/repositories/account_repositories.h"

QCoro::Task<void> initSuperData(ServiceLocator& locator) {
  // The builders that capture this pointer keep the module alive after the coroutine has ended.
  auto module = std::make_shared<account_data::DataModule>();
  // The builders hold the locator by plain pointer, so it must outlive them.
  ServiceLocator* l = &locator;
  const QString publicStorage = QStringLiteral("public_storage");
  const QString store = QStringLiteral("superAppStore");
  // The name is resolved when a service is built, not here, so a misspelt client name shows up
  // only at that service's first use.
  auto client = [l](const char* name) { return l->get<HttpClient>(QString::fromLatin1(name)); };

  locator.registerLazy<SecureStorage>([module] { return module->publicStorage(); }, publicStorage);
  locator.registerLazy<SharedPreferencesSource>([l, publicStorage] {
    return std::make_shared<SharedPreferencesSourceImpl>(l->get<SecureStorage>(publicStorage));
  });
  locator.registerLazy<TemplatesDataService>(
      [] { return std::make_shared<TemplatesDataServiceImpl>(); });
  // Named, not written into the co_await: g++ 12 destroys a temporary inside a co_await expression
  // twice, and with this builder the data module its copy holds, which every later builder shares.
  auto opening = locator.registerAsync<objectstore::Store>(
      [module] { return module->asyncCreateStore(); }, store);
  // Everything below waits for the store. If opening throws, no client, store-backed source or
  // repository gets registered.
  co_await std::move(opening);
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getCrmMainDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>());
      },
      QStringLiteral("crm_main_dio"));
  locator.registerLazy<OrganizationSettingsApiService>([client] {
    return std::make_shared<OrganizationSettingsApiService>(client("crm_main_dio"));
  });
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getUsersDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>());
      },
      QStringLiteral("super_user_dio"));
  locator.registerFactory<HttpClient>(
      [module, l] { return module->getPlatformMainDio(l->get<HeadersInterceptor>()); },
      QStringLiteral("super_platform_main_dio"));
  // This service and MainCurrentUserApiService use differently named clients, though both are
  // built for the core host with the same timeouts and steps.
  locator.registerLazy<CurrentUserApiService>(
      [client] { return std::make_shared<CurrentUserApiService>(client("super_user_dio")); });
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getPlatformUsersDio(l->get<HeadersInterceptor>(),
                                           l->get<RefreshInterceptor>());
      },
      QStringLiteral("super_platform_user_dio"));
  locator.registerLazy<UserSettingsRepository>([l, store] {
    return std::make_shared<SettingsLocaleSource>(l->get<objectstore::Store>(store));
  });
  // Besides the store, the keyring: the applications' tokens are kept there, not in the store file.
  locator.registerLazy<CurrentUserLocalSource>([l, store, publicStorage] {
    return std::make_shared<CurrentUserLocalSourceImpl>(l->get<objectstore::Store>(store),
                                                        l->get<SecureStorage>(publicStorage));
  });
  locator.registerLazy<TemplatesRepository>(
      [l] { return std::make_shared<TemplatesRepositoryImpl>(l->get<TemplatesDataService>()); });
  locator.registerLazy<DeviceManagerLocaleSource>([l, store] {
    return std::make_shared<DeviceManagerLocaleSourceImpl>(l->get<objectstore::Store>(store));
  });
  locator.registerLazy<MainCurrentUserApiService>([client] {
    return std::make_shared<MainCurrentUserApiService>(client("super_platform_user_dio"));
  });
  locator.registerLazy<DeviceManagerApiService>([client] {
    return std::make_shared<DeviceManagerApiService>(client("super_platform_user_dio"));
  });
  // The organisations service uses the client without an access token, while
  // OrganizationSettingsApiService goes to the CRM host with one. OrganizationsRepository joins
  // the two.
  locator.registerLazy<OrganizationsApiService>([client] {
    return std::make_shared<OrganizationsApiService>(client("super_platform_main_dio"));
  });
  locator.registerLazy<DeviceManagerRepository>([l] {
    return std::make_shared<DeviceManagerRepositoryImpl>(l->get<DeviceManagerApiService>(),
                                                         l->get<DeviceManagerLocaleSource>());
  });
  locator.registerLazy<OrganizationsRepository>([l, publicStorage] {
    return std::make_shared<OrganizationsRepositoryImpl>(
        l->get<OrganizationsApiService>(), l->get<OrganizationSettingsApiService>(),
        l->get<SecureStorage>(publicStorage), l->get<AuthSession>());
  });
  // Combines two remote services with the stored member, the keyring preference and the sign-in
  // session, so its first use can set off a whole chain of the builders above.
  locator.registerLazy<CurrentUserRepository>([l] {
    return std::make_shared<CurrentUserRepositoryImpl>(
        l->get<CurrentUserApiService>(), l->get<MainCurrentUserApiService>(),
        l->get<CurrentUserLocalSource>(), l->get<SharedPreferencesSource>(),
        l->get<AuthLocalSource>(), l->get<AuthSession>());
  });
}
