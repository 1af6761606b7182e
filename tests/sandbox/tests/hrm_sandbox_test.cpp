// The sandbox's hiring service as the program's hiring data layer reads it: over TLS with A's
// "hrm" application token, the seeded candidate and tasks come back through the registered use
// cases, and promoting moves the candidate on.
#include "hrm_data/injector.h"
#include "hrm_domain/injector.h"
#include "hrm_domain/usecases.h"
#include "sandbox_service_fixture.h"
#include "support/async.h"
#include "support/fake_hrm_service.h"

#include <gtest/gtest.h>

namespace {

class HrmSandboxTest : public SandboxServiceTest {
protected:
  HrmSandboxTest() : SandboxServiceTest(QStringLiteral("hrm"), QStringLiteral("sandbox-app-hrm")) {}
  void registerService(ServiceLocator& l) override {
    hrm::initHrmData(l);
    hrm::initHrmDomain(l);
  }
};

}  // namespace

TEST_F(HrmSandboxTest, TheSeededHiringIsReadAndTheCandidateMovesOn) {
  const auto page = runTask(locator.get<hrm::GetTasksUseCase>()->call({}));
  ASSERT_TRUE(page.has_value()) << page.error().toString().toStdString();
  ASSERT_EQ(page->tasks.size(), 3);
  EXPECT_EQ(page->tasks[0].candidate->id, Sandbox::kHrmCandidate);

  const auto candidate =
      runTask(locator.get<hrm::GetCandidateUseCase>()->call(Sandbox::kHrmCandidate));
  ASSERT_TRUE(candidate.has_value());
  EXPECT_EQ(candidate->fullName, "Elena Moraru");
  EXPECT_EQ(candidate->application->currentIndex(), 0);
  ASSERT_TRUE(
      runTask(locator.get<hrm::AdvanceApplicationUseCase>()->call(Sandbox::kHrmApplication)));
  const auto moved = runTask(locator.get<hrm::GetCandidateUseCase>()->call(Sandbox::kHrmCandidate));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->application->currentIndex(), 1);
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("hrm"), QStringLiteral("POST"),
                                 QStringLiteral("/applications/2040/advance")));
}
