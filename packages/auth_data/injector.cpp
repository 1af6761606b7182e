/*
 * Registers recipes for the sign-in objects; each runs when the locator is asked for its type. The
 * secure store feeds AuthLocalSource and "auth_dio" feeds AuthApiService, and both the refresher
 * and the repository are built on those two. AuthSession is fetched but not registered here, so it
 * must be in the locator before RefreshInterceptor is first asked for.
 */
#include "auth_data/injector.h"

#include "auth_data/biometrics/fprintd_biometric_device.h"
#include "auth_data/data_module.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "common/domain_resources/auth_session.h"

ServiceLocator& initAuthData(ServiceLocator& locator) {
  // The recipes that capture the module share its ownership, so it outlives this call.
  auto module = std::make_shared<DataModule>();
  // The recipes keep this bare pointer: the locator must not move or die before they last run.
  ServiceLocator* l = &locator;
  locator.registerLazy<HeadersInterceptor>([] { return std::make_shared<HeadersInterceptor>(); });
  locator.registerLazy<SecureStorage>([module] { return module->publicStorage(); },
                                      QStringLiteral("secure_storage"));
  locator.registerFactory<HttpClient>(
      [module, l] { return module->getAuthDio(l->get<HeadersInterceptor>()); },
      QStringLiteral("auth_dio"));
  locator.registerLazy<AuthLocalSource>([l] {
    return std::make_shared<AuthLocalSourceImpl>(
        l->get<SecureStorage>(QStringLiteral("secure_storage")));
  });
  locator.registerLazy<AuthApiService>([l] {
    return std::make_shared<AuthApiServiceImpl>(l->get<HttpClient>(QStringLiteral("auth_dio")));
  });
  // The refresh in flight is recorded inside the object, so one refresh at a time holds only among
  // clients sharing the same instance.
  locator.registerLazy<RefreshInterceptor>([l] {
    auto api = l->get<AuthApiService>();
    auto local = l->get<AuthLocalSource>();
    auto session = l->get<AuthSession>();
    return std::make_shared<RefreshInterceptor>(std::move(api), std::move(local),
                                                std::move(session));
  });
  locator.registerLazy<AuthRepository>([l] {
    auto api = l->get<AuthApiService>();
    auto local = l->get<AuthLocalSource>();
    return std::make_shared<AuthRepositoryImpl>(std::move(api), std::move(local));
  });
  // The biometric check: the system's fingerprint daemon, first asked when a gate needs it.
  locator.registerLazy<BiometricDevice>(
      [] { return std::make_shared<FprintdBiometricDevice>(QDBusConnection::systemBus()); });
  return locator;
}
