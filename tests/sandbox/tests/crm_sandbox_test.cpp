// The sandbox's CRM as the program's CRM data layer reads it: over TLS with A's CRM application
// token, the seeded domains, opportunities, tasks, inbox and meetings come back as entities.
#include "crm_data/injector.h"
#include "crm_domain/injector.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "sandbox_service_fixture.h"
#include "support/async.h"
#include "support/fake_crm_service.h"

#include <gtest/gtest.h>

namespace {

// The test body takes its use cases from the locator that registerService fills, so it runs the
// program's own data and domain layers against the sandbox.
class CrmSandboxTest : public SandboxServiceTest {
protected:
  // The second argument is the application token; the loop at the end of the test expects the same
  // text in the SAAS-APP-TOKEN header.
  CrmSandboxTest() : SandboxServiceTest(QStringLiteral("crm"), QStringLiteral("sandbox-app-crm")) {}
  void registerService(ServiceLocator& l) override {
    initCrmData(l);
    initCrmDomain(l);
  }
};

}  // namespace

TEST_F(CrmSandboxTest, TheSeededCrmIsReadThroughTheRegisteredUseCases) {
  const auto domains = runTask(locator.get<GetCrmLifecycleDomainsUseCase>()->call());
  // ASSERT stops the test here on failure, since the lines below dereference the result. The
  // streamed error() is evaluated only when the check fails, so it is not read from a result that
  // holds a value.
  ASSERT_TRUE(domains.has_value()) << domains.error().toString().toStdString();
  ASSERT_EQ(domains->size(), 2);
  EXPECT_TRUE(domains->at(0).isLead);
  const auto sales = domains->at(1).defaultPipeline();
  ASSERT_TRUE(sales.has_value());
  EXPECT_EQ(sales->id, Sandbox::kCrmDealPipeline);
  EXPECT_EQ(sales->stages.size(), 4);
  EXPECT_EQ(sales->stages[2].kind, CrmStageKind::won);

  GetCrmOpportunitiesUseCaseParams query;
  query.pipelineId = Sandbox::kCrmDealPipeline;
  const auto page = runTask(locator.get<GetCrmOpportunitiesUseCase>()->call(query));
  ASSERT_TRUE(page.has_value()) << page.error().toString().toStdString();
  ASSERT_EQ(page->opportunities.size(), 50);
  // The count is compared with the number of seeded opportunities, not with the length of the
  // page, which is 50.
  EXPECT_EQ(page->count, Sandbox::kCrmSeededOpportunities);
  EXPECT_EQ(page->opportunities[0].name, "Acme renewal");
  EXPECT_EQ(page->opportunities[0].currency, "€");
  EXPECT_EQ(page->opportunities[0].stageId, Sandbox::kCrmStageProposal);
  const auto detail =
      runTask(locator.get<GetCrmOpportunityUseCase>()->call(Sandbox::kCrmOpportunityAcme));
  ASSERT_TRUE(detail.has_value());
  EXPECT_EQ(detail->contact->phone, "+40721000111");

  const auto board = runTask(locator.get<crm::GetTaskBoardUseCase>()->call());
  ASSERT_TRUE(board.has_value()) << board.error().toString().toStdString();
  ASSERT_EQ(board->size(), 2);
  const auto& todo = board->at(0).tasks;
  // The task is looked up by its id, so its position in the first column does not matter. The
  // check against end() has to come before the iterator is dereferenced.
  const auto call = std::find_if(todo.begin(), todo.end(),
                                 [](const auto& task) { return task.id == Sandbox::kCrmTaskCall; });
  ASSERT_NE(call, todo.end());
  EXPECT_EQ(call->checklistDone, 1);
  EXPECT_TRUE(board->at(1).hasMore);

  const auto inbox = runTask(locator.get<GetCrmConversationsUseCase>()->call({}));
  ASSERT_TRUE(inbox.has_value());
  const auto& conversation = inbox->conversations.first();
  // The channel code and id come from the first conversation of the inbox just read, so this step
  // depends on that one.
  const auto messages = runTask(locator.get<GetCrmConversationMessagesUseCase>()->call(
      {conversation.channelCode, conversation.id, std::nullopt}));
  ASSERT_TRUE(messages.has_value()) << messages.error().toString().toStdString();
  ASSERT_EQ(messages->messages.size(), 3);
  EXPECT_EQ(messages->messages[1].attachment->contentType, "application/pdf");
  // The brochure is a picture in the storage, at the size the service announced.
  ASSERT_TRUE(messages->messages[2].attachment);
  EXPECT_TRUE(messages->messages[2].attachment->isImage());
  EXPECT_EQ(messages->messages[2].attachment->width, 480);

  // The clock is read once, so both bounds are measured from the same moment: at noon on the 10th
  // the range runs from noon on the 9th to noon on the 11th.
  const QDateTime now = QDateTime::currentDateTime();
  const auto meetings = runTask(
      locator.get<GetCrmMeetingsUseCase>()->call({now.addDays(-1), now.addDays(1), std::nullopt}));
  ASSERT_TRUE(meetings.has_value());
  EXPECT_EQ(meetings->size(), 1);

  EXPECT_TRUE(sandbox->hasServed("crm", "GET", "/lifecycle/domains"));
  EXPECT_TRUE(sandbox->hasServed("crm", "GET", "/integrations/whatsapp/messages"));
  // Every recorded request is checked, not just the two named above, and a failure prints the path
  // that lacked the token.
  for (const auto& r : sandbox->crm().requests())
    EXPECT_EQ(r.header("SAAS-APP-TOKEN"), "sandbox-app-crm") << r.path.toStdString();
}
