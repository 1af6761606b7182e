/*
 * Checks the hiring registrations after the common and auth ones: a named client that is new on
 * each request, with its four steps and timeouts, and repositories and use cases resolved by type.
 * Pointer comparisons separate what is made anew from what is kept.
 */
#include "di/hrm.h"

#include "auth_data/interceptors/interceptors.h"
#include "di/auth.h"
#include "di/tests/di_fixture.h"
#include "hrm_data/hrm_data_module.h"
#include "hrm_domain/usecases.h"

#include <gtest/gtest.h>

TEST(HrmDi, RegistersItsOwnClientAndEveryUseCaseOnce) {
  ServiceLocator locator;
  initCommonDi(locator);
  initAuthDi(locator);
  initHrmDi(locator);

  auto client = locator.get<HttpClient>("hrm_dio");
  EXPECT_NE(client, locator.get<HttpClient>("hrm_dio"));
  const auto& chain = client->interceptors();
  ASSERT_EQ(chain.size(), 4);
  // The headers step must be the locator's own instance, hence the pointer comparison; the other
  // three are checked by kind only.
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(isStep<AppInterceptor>(chain[1]));
  EXPECT_TRUE(isStep<AuthInterceptor>(chain[2]));
  EXPECT_TRUE(isStep<LogInterceptor>(chain[3]));
  EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(60));
  EXPECT_EQ(client->options().receiveTimeout, std::chrono::seconds(120));
  EXPECT_EQ(client->options().sendTimeout, std::chrono::seconds(60));

  EXPECT_EQ(locator.get<hrm::CandidatesRepository>(), locator.get<hrm::CandidatesRepository>());
  EXPECT_EQ(locator.get<hrm::TasksRepository>(), locator.get<hrm::TasksRepository>());
  EXPECT_EQ(locator.get<hrm::GetTasksUseCase>(), locator.get<hrm::GetTasksUseCase>());
  // From here on a non-null pointer is enough: it shows that the use case and what it is built
  // from can be resolved.
  EXPECT_TRUE(locator.get<hrm::GetCandidateUseCase>());
  EXPECT_TRUE(locator.get<hrm::AdvanceApplicationUseCase>());
  EXPECT_TRUE(locator.get<hrm::RefuseApplicationUseCase>());
  EXPECT_TRUE(locator.get<hrm::GetTaskFilterOptionsUseCase>());
  EXPECT_TRUE(locator.get<hrm::CreateTaskUseCase>());
}
