#include "auth_data/interceptors/interceptors.h"
#include "call_data/call_app_token_interceptor.h"
#include "call_domain/usecases/call_usecases.h"
#include "di/calls.h"
#include "di/di.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

// The calls client's chain in order: shared headers, the chat application's token, the call's own
// token, the access token, then the traffic log; registered at start-up and once only.
TEST(CallsRegistrations, TheCallsClientChainAndTheUseCasesAreRegisteredOnce) {
  QTemporaryDir documents;
  qputenv("XDG_DATA_HOME", documents.path().toUtf8());
  ServiceLocator locator;
  runTask(initDependencies(locator));
  initCallsDi(locator);  // the calls module's own initialisation finds them made

  auto client = locator.get<HttpClient>("calls_dio");
  const auto& chain = client->interceptors();
  ASSERT_EQ(chain.size(), 5);
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<AppInterceptor>(chain[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<CallAppTokenInterceptor>(chain[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<AuthInterceptor>(chain[3]));
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(chain[4]));
  EXPECT_EQ(client->options().receiveTimeout, std::chrono::seconds(30));
  EXPECT_EQ(locator.get<JoinCallUseCase>(), locator.get<JoinCallUseCase>());
  EXPECT_NE(locator.get<AnswerLobbyGuestUseCase>(), nullptr);
}
