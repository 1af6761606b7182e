/*
 * Registers a factory for each use case with the service locator, pairing it with the repository
 * it works over. One template does every registration; initCrmDomain() calls it directly and then
 * hands over to a helper for contacts, companies, leads and their meetings. Nothing is built at
 * this point, so the repositories may be registered before or after, as long as they are there
 * when a use case is first asked for.
 */
#include "crm_domain/injector.h"

#include "crm_domain/usecases/crm_record_usecases.h"
#include "crm_domain/usecases/crm_usecases.h"

namespace {
// UseCase has to be constructible from what the locator returns for Repository; a pairing that
// does not fit fails to compile.
template <class UseCase, class Repository>
void addCrmUseCase(ServiceLocator& locator) {
  // The factory runs after this function has returned and keeps this pointer, so the locator must
  // stay alive and at the same address for as long as a use case may still be built.
  ServiceLocator* l = &locator;
  // The repository is looked up inside the lambda, at the first request. Looking it up outside
  // would make the order of registration matter.
  locator.registerLazy<UseCase>([l] { return std::make_shared<UseCase>(l->get<Repository>()); });
}

void addCrmRecordUseCases(ServiceLocator& locator) {
  addCrmUseCase<GetCrmContactsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmContactUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmContactPermissionsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmContactUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmContactCustomFieldsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmCompaniesUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmCompanyUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmCompanyUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmCompanyCustomFieldsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmLeadsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmLeadUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmLeadUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<UpdateCrmLeadCustomFieldsUseCase, CrmContactsRepository>(locator);
  addCrmUseCase<GetCrmLeadStatusesUseCase, CrmContactsRepository>(locator);
  // These two work over the meetings repository, not the contacts one, because
  // getContactMeetings() and getCompanyMeetings() are declared there.
  addCrmUseCase<GetCrmContactMeetingsUseCase, CrmMeetingsRepository>(locator);
  addCrmUseCase<GetCrmCompanyMeetingsUseCase, CrmMeetingsRepository>(locator);
}
}  // namespace

// Returns the locator it was given, so that calls can be chained.
ServiceLocator& initCrmDomain(ServiceLocator& locator) {
  addCrmUseCase<GetCrmLifecycleDomainsUseCase, CrmLifecycleRepository>(locator);
  addCrmUseCase<GetCrmFilterOptionsUseCase, CrmFilterOptionsRepository>(locator);
  addCrmUseCase<GetCrmSourceAssetsUseCase, CrmFilterOptionsRepository>(locator);
  addCrmUseCase<GetCrmEntityCustomFieldsUseCase, CrmCustomFieldsRepository>(locator);
  addCrmUseCase<GetCrmPipelineCustomFieldsUseCase, CrmCustomFieldsRepository>(locator);
  addCrmUseCase<GetCrmActivityFeedUseCase, CrmActivityRepository>(locator);
  addCrmUseCase<GetCrmOpportunitiesUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<GetCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<GetCrmOpportunityStatusesUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<GetCrmOpportunityProductsUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<CreateCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<MoveCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<UpdateCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<UpdateCrmOpportunityCustomFieldsUseCase, CrmOpportunitiesRepository>(locator);
  addCrmUseCase<GetCrmOpportunityMeetingsUseCase, CrmMeetingsRepository>(locator);
  addCrmUseCase<GetCrmSavedViewsUseCase, CrmViewsRepository>(locator);
  addCrmUseCase<SaveCrmViewUseCase, CrmViewsRepository>(locator);
  addCrmUseCase<GetCrmConversationsUseCase, CrmConversationsRepository>(locator);
  addCrmUseCase<GetCrmConversationMessagesUseCase, CrmConversationsRepository>(locator);
  addCrmUseCase<GetCrmMeetingsUseCase, CrmMeetingsRepository>(locator);
  // The qualifier is required: these classes live in the namespace `crm`, apart from task classes
  // of the same names elsewhere.
  addCrmUseCase<crm::GetTasksUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::GetTaskUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::GetTaskBoardUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::CreateTaskUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::UpdateTaskStatusUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::UpdateTaskPriorityUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::UpdateTaskOwnerUseCase, crm::TasksRepository>(locator);
  addCrmUseCase<crm::AddTaskChecklistItemUseCase, crm::TasksRepository>(locator);
  addCrmRecordUseCases(locator);
  return locator;
}
