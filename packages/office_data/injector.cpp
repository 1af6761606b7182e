/*
 * Chains the office objects through the locator: the named client feeds the API service, which
 * feeds the repository. Each closure looks up its dependencies when it runs.
 */
#include "office_data/injector.h"

#include "common/domain_resources/injector.h"
#include "office_data/data_module.h"
#include "office_data/office_repository_impl.h"

ServiceLocator& initOfficeData(ServiceLocator& locator) {
  auto module = std::make_shared<OfficeDataModule>();
  // The closures keep this raw pointer, so the locator must outlive them.
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->officeDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>(),
                                 l->get<AuthSession>());
      },
      QStringLiteral("office_dio"));
  locator.registerLazy<OfficeApiService>([l] {
    return std::make_shared<OfficeApiService>(l->get<HttpClient>(QStringLiteral("office_dio")));
  });
  locator.registerLazy<OfficeRepository>(
      [l] { return std::make_shared<OfficeRepositoryImpl>(l->get<OfficeApiService>()); });
  return locator;
}
