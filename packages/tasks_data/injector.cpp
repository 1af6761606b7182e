#include "tasks_data/injector.h"

#include "tasks_data/repositories_impl.h"
#include "tasks_domain/injector.h"

namespace tms {

namespace {
template <class Api>
void addTmsApi(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  locator.registerLazy<Api>([l] { return std::make_shared<Api>(l->get<HttpClient>(kTmsDio)); });
}
template <class Contract, class Impl, class Api>
void addTmsRepository(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  locator.registerLazy<Contract>([l] { return std::make_shared<Impl>(l->get<Api>()); });
}
}  // namespace

ServiceLocator& initTmsData(ServiceLocator& locator, TmsTimeouts timeouts) {
  auto module = std::make_shared<TmsDataModule>(timeouts);
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getTmsDio(l->get<AuthSession>(), l->get<HeadersInterceptor>(),
                                 l->get<RefreshInterceptor>());
      },
      kTmsDio);
  addTmsApi<ProjectsApiService>(locator);
  addTmsApi<TasksApiService>(locator);
  addTmsApi<UsersApiService>(locator);
  addTmsRepository<ProjectsRepository, ProjectsRepositoryImpl, ProjectsApiService>(locator);
  addTmsRepository<TasksRepository, TasksRepositoryImpl, TasksApiService>(locator);
  addTmsRepository<UsersRepository, UsersRepositoryImpl, UsersApiService>(locator);
  return locator;
}

void initTmsDi(ServiceLocator& locator) {
  initTmsData(locator);
  initTmsDomain(locator);
}

}  // namespace tms
