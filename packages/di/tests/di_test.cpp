#include "di/di.h"
#include "auth_data/interceptors/interceptors.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/domain_resources/auth_session.h"
#include "realtime/realtime_repository.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

// The registrations of start-up, in their order, wired together: every HTTP client is its own,
// while the headers step and the one refresh step are shared by all of them.
TEST(StartUpRegistrations, ClientsAreOwnButHeadersAndRefreshAreShared) {
  // The local stores open under a private documents folder.
  QTemporaryDir documents;
  qputenv("XDG_DATA_HOME", documents.path().toUtf8());
  ServiceLocator locator;
  runTask(initDependencies(locator));

  EXPECT_EQ(locator.get<AuthSession>(), locator.get<AuthSession>());
  EXPECT_NE(locator.get<LoginUseCase>(), nullptr);
  EXPECT_EQ(locator.get<RealtimeRepository>(), locator.get<RealtimeRepository>());

  auto websocketDio = locator.get<HttpClient>("websocketDio");
  auto authDio = locator.get<HttpClient>("auth_dio");
  EXPECT_NE(websocketDio, locator.get<HttpClient>("websocketDio"));
  EXPECT_THROW(locator.get<HttpClient>(), LocatorStateError);

  const auto& chain = websocketDio->interceptors();
  ASSERT_EQ(chain.size(), 4);
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<AppInterceptor>(chain[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<AuthInterceptor>(chain[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(chain[3]));
  EXPECT_EQ(authDio->interceptors().first(), chain[0]);
  EXPECT_EQ(websocketDio->options().connectTimeout, std::chrono::seconds(30));

  // A second start-up in the same container is refused at its first registration.
  EXPECT_THROW(runTask(initDependencies(locator)), LocatorArgumentError);
}
