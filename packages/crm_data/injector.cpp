/*
 * Registers the CRM client and, for each area, an API service over that client and a repository
 * over that service. The closures look their dependencies up in the locator when something is
 * built, so the session, the headers and the refresh interceptor have to be registered by then,
 * not before this call. They keep a plain pointer to the locator, which must therefore outlive
 * them.
 */
#include "crm_data/injector.h"

#include "crm_data/modules/activity.h"
#include "crm_data/modules/contacts.h"
#include "crm_data/modules/conversations.h"
#include "crm_data/modules/custom_fields.h"
#include "crm_data/modules/filters.h"
#include "crm_data/modules/lifecycle.h"
#include "crm_data/modules/meetings.h"
#include "crm_data/modules/opportunities.h"
#include "crm_data/modules/tasks.h"
#include "crm_data/modules/views.h"

namespace {
// Api must be constructible from a shared HttpClient and Impl from a shared Api. The repository is
// registered under Contract, so asking the locator for Impl finds nothing registered here.
template <class Contract, class Impl, class Api>
void addCrmArea(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  locator.registerLazy<Api>(
      [l] { return std::make_shared<Api>(l->get<HttpClient>(QStringLiteral("crm_dio"))); });
  locator.registerLazy<Contract>([l] { return std::make_shared<Impl>(l->get<Api>()); });
}
}  // namespace

ServiceLocator& initCrmData(ServiceLocator& locator, CrmTimeouts timeouts) {
  // Shared with the factory closure below, which keeps the module and its timeouts alive after
  // this function returns.
  auto module = std::make_shared<CrmDataModule>(timeouts);
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getCrmDio(l->get<AuthSession>(), l->get<HeadersInterceptor>(),
                                 l->get<RefreshInterceptor>());
      },
      QStringLiteral("crm_dio"));
  addCrmArea<CrmActivityRepository, CrmActivityRepositoryImpl, CrmActivityApiService>(locator);
  addCrmArea<CrmConversationsRepository, CrmConversationsRepositoryImpl,
             CrmConversationsApiService>(locator);
  addCrmArea<CrmContactsRepository, CrmContactsRepositoryImpl, CrmContactsApiService>(locator);
  addCrmArea<CrmCustomFieldsRepository, CrmCustomFieldsRepositoryImpl, CrmCustomFieldsApiService>(
      locator);
  addCrmArea<CrmFilterOptionsRepository, CrmFilterOptionsRepositoryImpl,
             CrmFilterOptionsApiService>(locator);
  addCrmArea<CrmLifecycleRepository, CrmLifecycleRepositoryImpl, CrmLifecycleApiService>(locator);
  addCrmArea<CrmMeetingsRepository, CrmMeetingsRepositoryImpl, CrmMeetingsApiService>(locator);
  addCrmArea<CrmOpportunitiesRepository, CrmOpportunitiesRepositoryImpl,
             CrmOpportunitiesApiService>(locator);
  addCrmArea<crm::TasksRepository, crm::TasksRepositoryImpl, crm::TasksApiService>(locator);
  // Written out instead of using addCrmArea, because this repository takes the session as a second
  // argument.
  locator.registerLazy<CrmViewsApiService>([l] {
    return std::make_shared<CrmViewsApiService>(l->get<HttpClient>(QStringLiteral("crm_dio")));
  });
  locator.registerLazy<CrmViewsRepository>([l] {
    return std::make_shared<CrmViewsRepositoryImpl>(l->get<CrmViewsApiService>(),
                                                    l->get<AuthSession>());
  });
  return locator;
}
