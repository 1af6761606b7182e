/*
 * Runs the agents repository, directly and through its use cases, against a fake service and a
 * real store. A test sets the fake's answers, runs a call to its end with runTask, and then checks
 * the Either, the requests the fake recorded or the rows in the store. Watchers hear of changes
 * later than the call that made them, so the stream tests wait for a condition before they look.
 */
#include "agents_fixture.h"

#include "agents_domain/usecases/agent_use_cases.h"

using namespace agents_store;

namespace {

class AgentsRepositoryTest : public SquadFixture {};

// One service object and the entity it must become. The entity is compared whole and filled by
// position: id, title, description, system prompt, avatar address, model, application, skill
// count, voice flag, kind.
struct AgentCase {
  const char* name;
  Json agent;
  AgentEntity expected;
};

TEST_F(AgentsRepositoryTest, AgentObjectsBecomeEntitiesWithTheirDefaults) {
  // A missing name or model becomes the empty text, while description, system prompt, avatar
  // address, application and kind stay without a value. A skill_count of 3.9 gives 3, cut and not
  // rounded.
  const AgentCase cases[] = {
      {"all absent", {{"id", "a1"}}, AgentEntity{"a1", "", {}, {}, {}, "", {}, 0, false, {}}},
      {"every field",
       {{"id", "a2"},
        {"name", "Ada"},
        {"description", "d"},
        {"system_prompt", "p"},
        {"avatar_url", "https://x/a.png"},
        {"model", "gpt"},
        {"application", "crm"},
        {"skill_count", 4},
        {"settings", {{"voice", {{"enabled", true}}}}},
        {"kind", "voice"}},
       AgentEntity{"a2", "Ada", "d", "p", "https://x/a.png", "gpt", "crm", 4, true, "voice"}},
      {"skill count truncated",
       {{"id", "a3"}, {"skill_count", 3.9}},
       AgentEntity{"a3", "", {}, {}, {}, "", {}, 3, false, {}}},
      {"settings without voice",
       {{"id", "a4"}, {"settings", Json::object()}},
       AgentEntity{"a4", "", {}, {}, {}, "", {}, 0, false, {}}},
      {"voice enabled null",
       {{"id", "a5"}, {"settings", {{"voice", {{"enabled", nullptr}}}}}},
       AgentEntity{"a5", "", {}, {}, {}, "", {}, 0, false, {}}},
      {"enabled wins over the other voice flags",
       {{"id", "a6"},
        {"settings",
         {{"voice", {{"enabled", true}, {"autoplay", false}, {"input_enabled", false}}}}}},
       AgentEntity{"a6", "", {}, {}, {}, "", {}, 0, true, {}}},
  };
  // The fake holds all the agents before the first read, so each read has to pick its own by id.
  for (const auto& c : cases) fake->agents.push_back(c.agent);
  auto repository = agentsRepository();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = fromStd(c.agent["id"].get<std::string>());
    auto result = runTask(repository->getAgent(id));
    ASSERT_TRUE(result.has_value()) << result.error().toString().toStdString();
    EXPECT_EQ(*result, c.expected) << result->toString().toStdString();
  }
  EXPECT_EQ(fake->server().requests().last().path, "/api/agents/a6/");
}

TEST_F(AgentsRepositoryTest, AgentRequestCarriesTheSquadTokenAndTheAccessToken) {
  fake->agents.push_back({{"id", "a1"}, {"name", "Ada"}});
  ASSERT_TRUE(runTask(agentsRepository()->getAgent("a1")).has_value());
  // Both tokens were put in place by the fixture: squad-token as the app's token, access-1 as the
  // signed-in member's.
  const auto request = fake->server().requests().first();
  EXPECT_EQ(request.header("SAAS-APP-TOKEN"), "squad-token");
  EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
}

TEST_F(AgentsRepositoryTest, AnIdentifierCannotReachAnotherPath) {
  auto result = runTask(agentsRepository()->getAgent("../default"));
  ASSERT_FALSE(result.has_value());
  // The slash is encoded as %2F, so the id stays one segment of the path; unencoded, the two dots
  // would lead out of agents/. The raw target is checked because a decoded path would hide the
  // encoding.
  EXPECT_EQ(fake->server().requests().first().target, "/api/agents/..%2Fdefault/");
}

TEST_F(AgentsRepositoryTest, WrongTypesFailTheWholeReadWithAnOtherFailure) {
  fake->agents = Json::array({{{"id", "a1"}, {"skill_count", "3"}}});
  auto one = runTask(agentsRepository()->getAgent("a1"));
  ASSERT_FALSE(one.has_value());
  EXPECT_TRUE(one.error().is<OtherFailure>()) << one.error().toString().toStdString();

  // The first row is well formed, yet the 7 beside it fails the whole sync. The request itself
  // succeeded, so the failure is an OtherFailure and not one with a status.
  fake->agents = Json::array({{{"id", "a1"}}, 7});
  auto all = runTask(agentsRepository()->syncAgents());
  ASSERT_FALSE(all.has_value());
  EXPECT_TRUE(all.error().is<OtherFailure>()) << all.error().toString().toStdString();
}

TEST_F(AgentsRepositoryTest, DefaultAgentAnsweredOrAbsent) {
  auto repository = agentsRepository();
  GetDefaultAgentUseCase useCase(repository);

  // 404: the member has no default agent.
  auto none = runTask(useCase.call());
  // The outer has_value() tells that the call succeeded, the inner one whether there is an agent.
  ASSERT_TRUE(none.has_value()) << none.error().toString().toStdString();
  EXPECT_FALSE(none->has_value());

  // "agent" null, whatever "source" says: no value either.
  fake->defaultAgent = {{"agent", nullptr}, {"source", "workspace"}};
  auto nullAgent = runTask(useCase.call());
  ASSERT_TRUE(nullAgent.has_value());
  EXPECT_FALSE(nullAgent->has_value());

  fake->defaultAgent = {{"agent", {{"id", "a1"}, {"name", "Ada"}}},
                        {"source", "personal"},
                        {"workspace_agent_id", "w1"},
                        {"personal_agent_id", "p1"}};
  auto some = runTask(useCase.call());
  ASSERT_TRUE(some.has_value() && some->has_value());
  // The first star opens the Either, the second the optional.
  EXPECT_EQ(**some, (DefaultAgentEntity{AgentEntity{"a1", "Ada", {}, {}, {}, "", {}, 0, false, {}},
                                        "personal", "w1", "p1"}));

  // Any status but 404 stays a failure, with the status and body the service sent.
  fake->failWith("api/agents/default/", 500, {{"detail", "down"}});
  auto failed = runTask(useCase.call());
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(server(failed.error()), (std::pair<int, Json>{500, {{"detail", "down"}}}));
}

TEST_F(AgentsRepositoryTest, WithoutTokensNoRequestLeavesAndTheResultIs401) {
  runTask(local->removeTokens());  // signed out
  auto result = runTask(agentsRepository()->getAgent("a1"));
  ASSERT_FALSE(result.has_value());
  // The 401 is made on the client's side, which is why its body is null and the fake has counted
  // no request.
  EXPECT_EQ(server(result.error()), (std::pair<int, Json>{401, nullptr}));
  EXPECT_EQ(fake->server().requestCount(), 0);
}

// The stored list is replaced by each sync and every watcher hears of it.
TEST_F(AgentsRepositoryTest, SyncReplacesTheCacheAndTheWatchFires) {
  auto repository = agentsRepository();
  StreamAgentsUseCase stream(repository);
  QList<QList<AgentEntity>> seen;
  auto subscription =
      stream.callStream().listen([&](const QList<AgentEntity>& list) { seen << list; });
  // Waiting for the first emission before any sync keeps the counts clear: 1 is the untouched
  // store, 2 the first sync, 3 the second.
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  EXPECT_TRUE(seen[0].isEmpty());  // an untouched store: an empty list at once

  fake->agents = Json::array({{{"id", "a1"}, {"name", "One"}}, {{"id", "a2"}, {"name", "Two"}}});
  LogCapture log;
  ASSERT_TRUE(runTask(SyncAgentsUseCase(repository).call({})).has_value());
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  ASSERT_EQ(seen[1].size(), 2);
  EXPECT_EQ(seen[1][0].title, "One");
  EXPECT_EQ(seen[1][1].title, "Two");
  // The 2 is the number of agents in the answer; the capture began just before this sync, so no
  // earlier lines are in it.
  EXPECT_EQ(log.lines().filter("syncAgents"),
            (QStringList{"syncAgents with token null", "syncAgents 2"}));

  fake->agents = Json::array({{{"id", "a3"}, {"name", "Three"}}});
  ASSERT_TRUE(runTask(repository->syncAgents()).has_value());
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 3; }));
  ASSERT_EQ(seen[2].size(), 1);
  EXPECT_EQ(seen[2][0].agentId, "a3");
  // One row and not three shows that the sync removed a1 and a2 instead of adding to them.
  EXPECT_EQ(store->box<AgentBox>().count(), 1u);

  // A failing request leaves the list as it was and the watch silent.
  fake->failWith("api/agents/", 502);
  auto failed = runTask(repository->syncAgents());
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(server(failed.error())->first, 502);
  // Silence cannot be waited for as a condition, so the test gives a late emission 50 ms to arrive
  // before it checks that the count is still 3.
  QTest::qWait(50);
  EXPECT_EQ(seen.size(), 3);
  EXPECT_EQ(store->box<AgentBox>().count(), 1u);
}

TEST_F(AgentsRepositoryTest, AnEmptyAnswerEmptiesTheStoredList) {
  auto repository = agentsRepository();
  fake->agents = Json::array({{{"id", "a1"}}});
  ASSERT_TRUE(runTask(repository->syncAgents()).has_value());
  fake->agents = Json::array();
  ASSERT_TRUE(runTask(repository->syncAgents()).has_value());
  // Starts with one entity in it, so the final check can pass only if the watcher really delivered
  // an empty list.
  QList<AgentEntity> last{AgentEntity{}};
  bool heard = false;
  auto subscription = repository->streamAgents().listen([&](const QList<AgentEntity>& l) {
    last = l;
    heard = true;
  });
  ASSERT_TRUE(waitUntil([&] { return heard; }));
  EXPECT_TRUE(last.isEmpty());
}

}  // namespace
