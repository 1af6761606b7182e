/*
 * Checks the agents' registrations on a real store in a private folder: which instances are
 * shared, which steps each client's chain holds and in what order, and what remains when the store
 * can't open. Each test fills a container of its own, common and sign-in registrations first,
 * because the agents' clients use the headers and refresh steps from there.
 */
#include "di/agents.h"

#include "agents_data/remote/api_services.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "auth_data/interceptors/interceptors.h"
#include "di/auth.h"
#include "di/tests/di_fixture.h"
#include "object_store/object_store.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

// The agents store opens under a private documents folder.
class SquadDi : public PrivateDataHome {};

// Covers the successful path, from the open store through the client chains to the use cases.
TEST_F(SquadDi, RegistersTheStoreClientsAndUseCases) {
  ServiceLocator locator;
  initCommonDi(locator);
  initAuthDi(locator);
  runTask(initAgentsDi(locator));

  auto store = locator.get<objectstore::Store>("squadStore");
  EXPECT_EQ(store, locator.get<objectstore::Store>("squadStore"));
  EXPECT_TRUE(store->directory().startsWith(dir_.path())) << store->directory().toStdString();
  EXPECT_TRUE(store->directory().endsWith("/obx-squad"));

  // Clients: a new one at every request; the squad client sends the "squad" token.
  auto squad = locator.get<HttpClient>("squad_dio");
  EXPECT_NE(squad, locator.get<HttpClient>("squad_dio"));
  const auto& chain = squad->interceptors();
  // Asserted, not just expected, since the lines below index into the list.
  ASSERT_EQ(chain.size(), 4);
  // Compares pointers: the client must hold the container's own headers step, not an equal copy.
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(isStep<AppInterceptor>(chain[1]));
  EXPECT_TRUE(isStep<AuthInterceptor>(chain[2]));
  EXPECT_TRUE(isStep<LogInterceptor>(chain[3]));
  EXPECT_EQ(squad->options().connectTimeout, std::chrono::seconds(60));
  EXPECT_EQ(squad->options().receiveTimeout, std::chrono::seconds(120));
  EXPECT_EQ(squad->options().sendTimeout, std::chrono::seconds(60));
  // The list is copied because the client is a temporary and is released at the end of this
  // statement. Its chain has 3 steps against the squad client's 4: the authorisation step follows
  // the headers directly, with no application token step between them.
  const auto common = locator.get<HttpClient>("common_squad_dio")->interceptors();
  ASSERT_EQ(common.size(), 3);
  EXPECT_TRUE(isStep<HeadersInterceptor>(common[0]));
  EXPECT_TRUE(isStep<AuthInterceptor>(common[1]));

  // Every service gets its own client; use cases are single instances.
  EXPECT_NE(locator.get<AgentsApiService>()->client(), locator.get<ChatApiService>()->client());
  // These calls also build each use case for the first time, so a dependency missing from the
  // container would make one of them throw.
  EXPECT_EQ(locator.get<GetAgentUseCase>(), locator.get<GetAgentUseCase>());
  EXPECT_NE(locator.get<GetDefaultAgentUseCase>(), nullptr);
  EXPECT_NE(locator.get<SyncAgentsUseCase>(), nullptr);
  EXPECT_NE(locator.get<StreamAgentsUseCase>(), nullptr);
  EXPECT_NE(locator.get<SyncProvidersUseCase>(), nullptr);
  EXPECT_NE(locator.get<StreamProvidersUseCase>(), nullptr);
  EXPECT_NE(locator.get<StartAgentRunUseCase>(), nullptr);
  EXPECT_NE(locator.get<ResumeAgentRunUseCase>(), nullptr);
  EXPECT_NE(locator.get<CancelRunUseCase>(), nullptr);
  EXPECT_NE(locator.get<ParseApprovalPayloadUseCase>(), nullptr);
  EXPECT_NE(locator.get<OpenVoiceSessionUseCase>(), nullptr);
  EXPECT_NE(locator.get<GetCardPauseUseCase>(), nullptr);
  EXPECT_NE(locator.get<ResumeChatUseCase>(), nullptr);
  EXPECT_NE(locator.get<GetThreadMessagesUseCase>(), nullptr);
  EXPECT_NE(locator.get<GetThreadOptionsUseCase>(), nullptr);
  EXPECT_NE(locator.get<StreamRecentChatsUseCase>(), nullptr);
  EXPECT_NE(locator.get<SyncRecentChatsUseCase>(), nullptr);
}

// A store that cannot be opened fails the registrations, and nothing of the agents is left.
TEST_F(SquadDi, AStoreThatCannotOpenFailsTheRegistrations) {
  // An ordinary file takes the place of the data folder. No directory can be created beneath a
  // file, so opening the store has to fail.
  QFile blocker(dir_.path() + "/not-a-folder");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Replaces the folder chosen by the fixture, and must do so before initAgentsDi opens the store.
  qputenv("XDG_DATA_HOME", (dir_.path() + "/not-a-folder").toUtf8());
  ServiceLocator locator;
  initCommonDi(locator);
  initAuthDi(locator);
  // The failure passes out of the awaited data step, through initAgentsDi, to the caller.
  EXPECT_ANY_THROW(runTask(initAgentsDi(locator)));
  // Looks at one type from each step: the repository from data and the use case from domain, which
  // is never reached.
  EXPECT_FALSE(locator.isRegistered<AgentsRepository>());
  EXPECT_FALSE(locator.isRegistered<GetAgentUseCase>());
}

}  // namespace
