/*
 * Registers the hiring client, service clients and repositories, each builder fetching its
 * dependencies from the locator when it runs. The session, headers and refresh interceptors must
 * therefore be registered before the first client is built.
 */
#include "hrm_data/injector.h"

#include "hrm_data/repositories_impl.h"

namespace hrm {

ServiceLocator& initHrmData(ServiceLocator& locator, HrmTimeouts timeouts) {
  auto module = std::make_shared<HrmDataModule>(timeouts);
  // The builders capture this plain pointer, so the locator must outlive them and stay at its
  // address.
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getHrmDio(l->get<AuthSession>(), l->get<HeadersInterceptor>(),
                                 l->get<RefreshInterceptor>());
      },
      kHrmDio);
  locator.registerLazy<CandidatesApiService>(
      [l] { return std::make_shared<CandidatesApiService>(l->get<HttpClient>(kHrmDio)); });
  locator.registerLazy<TasksApiService>(
      [l] { return std::make_shared<TasksApiService>(l->get<HttpClient>(kHrmDio)); });
  locator.registerLazy<TasksRepository>(
      [l] { return std::make_shared<TasksRepositoryImpl>(l->get<TasksApiService>()); });
  locator.registerLazy<CandidatesRepository>(
      [l] { return std::make_shared<CandidatesRepositoryImpl>(l->get<CandidatesApiService>()); });
  return locator;
}

}  // namespace hrm
