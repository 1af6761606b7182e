/*
 * Checks the CRM registrations on top of the common and auth ones, all made in one plain locator.
 * The client is resolved by name and its chain is walked step by step, then the repository and the
 * use cases are resolved by type. Comparing two resolutions tells the two kinds of registration
 * apart: different pointers mean a factory, equal pointers a single instance.
 */
#include "di/crm.h"

#include "auth_data/interceptors/interceptors.h"
#include "crm_data/crm_data_module.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "di/auth.h"
#include "di/tests/di_fixture.h"

#include <gtest/gtest.h>

TEST(CrmDi, RegistersItsOwnClientsOverTheSharedStepsAndEveryUseCaseOnce) {
  ServiceLocator locator;
  // The order matters to the checks: the CRM chain is expected to hold the very headers instance
  // that this locator hands out, so the shared registrations are made first.
  initCommonDi(locator);
  initAuthDi(locator);
  initCrmDi(locator);

  auto crm = locator.get<HttpClient>("crm_dio");
  EXPECT_NE(crm, locator.get<HttpClient>("crm_dio"));
  const auto& chain = crm->interceptors();
  ASSERT_EQ(chain.size(), 4);
  // Compared by pointer and not by kind, since a second headers step of the same type would pass a
  // cast. The cast to the base type gives both sides of the comparison one type.
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  // The CRM client has an application step of its own in this place; the steps around it are of
  // the shared kinds.
  EXPECT_TRUE(isStep<CrmAppInterceptor>(chain[1]));
  EXPECT_TRUE(isStep<AuthInterceptor>(chain[2]));
  EXPECT_TRUE(isStep<LogInterceptor>(chain[3]));
  EXPECT_EQ(crm->options().connectTimeout, std::chrono::seconds(60));
  EXPECT_EQ(crm->options().receiveTimeout, std::chrono::seconds(120));
  EXPECT_EQ(crm->options().sendTimeout, std::chrono::seconds(60));

  // Asked for twice on purpose: equal pointers show that one instance is kept.
  EXPECT_EQ(locator.get<GetCrmLifecycleDomainsUseCase>(),
            locator.get<GetCrmLifecycleDomainsUseCase>());
  EXPECT_EQ(locator.get<CrmOpportunitiesRepository>(), locator.get<CrmOpportunitiesRepository>());
  // The use cases share no base type that the loop could name, and a braced list needs one element
  // type, so each pointer is cast to `shared_ptr<void>`. The list is built in full before the
  // first check, which means that each use case has been resolved by then.
  for (const auto& use :
       {std::static_pointer_cast<void>(locator.get<GetCrmFilterOptionsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmSourceAssetsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmEntityCustomFieldsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmPipelineCustomFieldsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmActivityFeedUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmOpportunitiesUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmOpportunityUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmOpportunityStatusesUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmOpportunityProductsUseCase>()),
        std::static_pointer_cast<void>(locator.get<CreateCrmOpportunityUseCase>()),
        std::static_pointer_cast<void>(locator.get<MoveCrmOpportunityUseCase>()),
        std::static_pointer_cast<void>(locator.get<UpdateCrmOpportunityUseCase>()),
        std::static_pointer_cast<void>(locator.get<UpdateCrmOpportunityCustomFieldsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmOpportunityMeetingsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmConversationsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmConversationMessagesUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmMeetingsUseCase>()),
        std::static_pointer_cast<void>(locator.get<GetCrmSavedViewsUseCase>()),
        std::static_pointer_cast<void>(locator.get<SaveCrmViewUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::GetTasksUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::GetTaskUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::GetTaskBoardUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::CreateTaskUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::UpdateTaskStatusUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::UpdateTaskPriorityUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::UpdateTaskOwnerUseCase>()),
        std::static_pointer_cast<void>(locator.get<crm::AddTaskChecklistItemUseCase>())})
    EXPECT_NE(use, nullptr);
  // A second CRM start-up in the same container is refused.
  EXPECT_THROW(initCrmDi(locator), LocatorArgumentError);
}
