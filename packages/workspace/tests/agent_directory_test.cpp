// The agent directory: the chat's agent hooks and who sets them, the process-wide agent cache,
// and the agent details controller, over the agents in memory. The pages the hooks open are the
// app shell's tests' (agent_routes_test), over the program's own registrations.
#include "account/tests/account_fakes.h"
#include "agent_fakes.h"
#include "workspace/agent/agent_details_controller.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/agent/agent_pages.h"
#include "workspace/agent/agent_visuals.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

// `AgentDirectory` and `AgentMessages` keep process-wide state, so both are cleared before and
// after each test; otherwise hooks or cached agents of one test would reach the next.
class AgentDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerAccountFakes();
    registerAgentFakes();
    agentsWorld().reset();
    AgentDirectory::instance().clear();
    AgentMessages::reset();
  }
  void TearDown() override {
    AgentDirectory::instance().clear();
    AgentMessages::reset();
  }
  static QStringList ids(const QList<AgentOption>& options) {
    QStringList out;
    for (const auto& o : options) out << o.id;
    return out;
  }
};

TEST_F(AgentDirectoryTest, StartChatFollowsTheLastConnectionAndOtherHooksTheFirst) {
  AgentDirectory& d = AgentDirectory::instance();
  // A hook set before any connection keeps its value.
  d.agentOption = [](const QString&) { return std::optional<AgentOption>(AgentOption{"mine"}); };

  AgentMessages::connectAgentDirectory();
  ASSERT_TRUE(d.offersAgentChats());
  ASSERT_TRUE(d.isVoiceAgent && d.callAgent && d.openAgentDetails && d.loadAgent);
  // The hook ignores its argument, so "x" answers "mine" only if connecting left the earlier hook
  // in place.
  EXPECT_EQ(d.agentOption("x")->id, "mine");

  QStringList calls;
  // The addresses of these two stand for the owners of a start-chat action. They have to be
  // separate objects, since `releaseStartChat` is given only the address to tell whose action it
  // should let go.
  const int first = 1, second = 2;
  AgentMessages::connectAgentDirectory([&](const QString& id) { calls << "first " + id; }, &first);
  AgentMessages::connectAgentDirectory();  // without an action: keeps the first one's
  d.startChat("a2");
  // Replaces the first owner's action without a release in between: the latest action given wins,
  // so "a3" goes to the second.
  AgentMessages::connectAgentDirectory([&](const QString& id) { calls << "second " + id; },
                                       &second);
  d.startChat("a3");
  EXPECT_EQ(calls, (QStringList{"first a2", "second a3"}));

  AgentMessages::releaseStartChat(&first);  // no longer the first's: nothing changes
  d.startChat("a4");
  AgentMessages::releaseStartChat(&second);
  // Reaches neither lambda, so `calls` still ends with "second a4".
  d.startChat("a5");
  EXPECT_EQ(calls, (QStringList{"first a2", "second a3", "second a4"}))
      << "once released, the default (a new agent chat page) takes it";
}

TEST_F(AgentDirectoryTest, ListAgentsShowsTheStoredAgentsWhenTheSyncFails) {
  agentsWorld().stored = {agentEntity("a", "Ada"), agentEntity("b", "Bo")};
  // The service's agent differs from the stored ones, so the identifiers show which side was
  // listed. The failing sync returns before it copies `server` over `stored`.
  agentsWorld().server = {agentEntity("c", "Cy")};
  agentsWorld().syncFails = true;
  LogCapture log;
  const QList<AgentOption> options = runTask(AgentMessages::listAgents());
  EXPECT_EQ(ids(options), (QStringList{"a", "b"}));
  EXPECT_EQ(log.count("[AgentMessages] agents sync failed; the local copy shows"), 1)
      << log.text().toStdString();
  EXPECT_EQ(AgentMessages::agents().keys().size(), 2);

  agentsWorld().syncFails = false;
  // This sync succeeds and replaces `stored`. "c" stands in it twice to show the difference
  // between the two results: the list keeps both entries, while the cache, keyed by identifier,
  // has room for one.
  agentsWorld().server = {agentEntity("c", "Cy"), agentEntity("d", "Di"), agentEntity("c", "Cy 2")};
  log.clear();
  EXPECT_EQ(ids(runTask(AgentMessages::listAgents())), (QStringList{"c", "d", "c"}));
  EXPECT_FALSE(log.contains("sync failed"));
  EXPECT_FALSE(AgentMessages::agents().contains("a")) << "the cache is replaced as a whole";
  EXPECT_EQ(AgentMessages::agents().value("c").title, "Cy 2") << "the later one stays";
}

TEST_F(AgentDirectoryTest, ListAgentsWithAnUnreadableStoreListsNoneAndKeepsTheCache) {
  // Cached beforehand, so that a cache left alone can be told from one replaced by an empty list.
  AgentMessages::rememberAgent(agentEntity("k", "Kept"));
  agentsWorld().syncFails = true;
  // Makes `streamAgents` throw rather than answer a failure value, so `listAgents` has to turn an
  // exception into an empty list and a log line.
  agentsWorld().storeFails = true;
  LogCapture log;
  EXPECT_TRUE(runTask(AgentMessages::listAgents()).isEmpty());
  EXPECT_TRUE(log.contains("[AgentMessages] the local agents could not be read: "))
      << log.text().toStdString();
  EXPECT_TRUE(AgentMessages::agents().contains("k"));
}

TEST_F(AgentDirectoryTest, OptionsVoiceAndCallsReadTheCache) {
  AgentEntity voice = agentEntity("v", "Vox", "voice");
  voice.avatarUrl = "";
  voice.description = "Talks";
  AgentMessages::rememberAgent(voice);
  AgentMessages::connectAgentDirectory();
  AgentDirectory& d = AgentDirectory::instance();

  const auto option = d.agentOption("v");
  ASSERT_TRUE(option);
  EXPECT_EQ(*option, (AgentOption{"v", "Vox", QString("Talks"), std::nullopt}))
      << "an empty avatar address is none";
  // An identifier that was never cached gives no option, and below it counts as not voice rather
  // than as an error.
  EXPECT_FALSE(d.agentOption("nobody"));
  EXPECT_TRUE(d.isVoiceAgent("v"));
  EXPECT_FALSE(d.isVoiceAgent("nobody"));
}

TEST_F(AgentDirectoryTest, LoadingAgentsRemembersThemAndLogsFailures) {
  agentsWorld().server = {agentEntity("a", "Ada")};
  LogCapture log;
  runTask(AgentMessages::loadAgent("a"));
  EXPECT_EQ(AgentMessages::agents().value("a").title, "Ada");
  // `server` holds only "a", so the fake answers its 404 failure. The log line has to name both
  // the agent and the failure.
  runTask(AgentMessages::loadAgent("zz"));
  EXPECT_EQ(log.count("[AgentMessages] agent zz not loaded: ServerFailure{statusCode: 404}"), 1)
      << log.text().toStdString();

  // The stored copy never overwrites what is already cached.
  agentsWorld().stored = {agentEntity("a", "Old Ada"), agentEntity("b", "Bo")};
  // "a" is cached from the load above and keeps the title "Ada", although the store says "Old
  // Ada"; "b" is not cached yet, so it comes from the store.
  runTask(AgentMessages::readLocalAgents());
  EXPECT_EQ(AgentMessages::agents().value("a").title, "Ada");
  EXPECT_EQ(AgentMessages::agents().value("b").title, "Bo");
}

TEST(AgentVisuals, VoiceGradientAndAvatarAddress) {
  EXPECT_TRUE(AgentVoiceExtension::isVoice(agentEntity("a", "A", "voice")));
  EXPECT_FALSE(AgentVoiceExtension::isVoice(agentEntity("a", "A", "chat")));
  // With the type argument left out, the agent must not count as voice.
  EXPECT_FALSE(AgentVoiceExtension::isVoice(agentEntity("a", "A")));

  const auto [start, end] = agentGradient(agentEntity("a", "Sales helper"));
  // Compared as whole percents, because QColor keeps its components as 16-bit integers and does
  // not give a lightness such as 0.5 back exactly.
  EXPECT_DOUBLE_EQ(std::round(start.lightnessF() * 100), 50);
  EXPECT_DOUBLE_EQ(std::round(end.lightnessF() * 100), 32);
  // The bounds leave a thousandth on either side of 0.45 and 0.85 for the same rounding.
  EXPECT_GE(start.hslSaturationF(), 0.449);
  EXPECT_LE(start.hslSaturationF(), 0.851);
  // Hue is an angle and wraps at 360: a start of 340 has to give an end of 20, not 380.
  EXPECT_EQ((start.hslHue() + 40) % 360, end.hslHue());
  // The two agents differ in identifier, letter case and outer spaces, so equal gradients mean
  // that none of these counts.
  EXPECT_EQ(agentGradient(agentEntity("b", " sales HELPER ")),
            agentGradient(agentEntity("a", "Sales helper")));

  // Each pair is an address given and the one expected. The http and https addresses come back
  // unchanged; the paths and the other schemes give an empty string.
  const std::pair<const char*, const char*> addresses[] = {
      {"https://cdn.example.com/a.png", "https://cdn.example.com/a.png"},
      {"http://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
      {"", ""},
      {"/etc/passwd", ""},
      {"file:///home/a.png", ""},
      {"images/logo_mark.svg", ""},
      {"javascript:alert(1)", ""}};
  for (const auto& [given, shown] : addresses) {
    AgentEntity a = agentEntity("a", "A");
    a.avatarUrl = QString(given);
    EXPECT_EQ(agentAvatarAddress(a), shown) << given;
  }
}

// ---- the details controller ----

class AgentDetails : public AgentDirectoryTest {};

TEST_F(AgentDetails, LoadsOnceAtATimeAndRetriesAfterAFailure) {
  AgentDetailsController c;
  c.init("a");
  // Still loading here, because the fake answers in a later turn of the event loop. That leaves
  // room for the two calls below to arrive during the load.
  EXPECT_TRUE(c.loading());
  c.loadAgent();  // while loading: no second request
  c.init("b");    // the identifier is set once
  ASSERT_TRUE(waitUntil([&] { return !c.loading(); }));
  // The fake counts a request on entry, before it waits, so a second one would show here even if
  // its answer had not come.
  EXPECT_EQ(agentsWorld().getCalls, 1);
  EXPECT_EQ(c.agentId(), "a");
  EXPECT_TRUE(c.failed()) << "the service does not know the agent";
  EXPECT_FALSE(c.hasAgent());

  agentsWorld().server = {agentEntity("a", "Ada", "voice", 3, "gpt-x")};
  c.loadAgent();
  EXPECT_FALSE(c.failed()) << "cleared when a load starts";
  ASSERT_TRUE(waitUntil([&] { return !c.loading(); }));
  ASSERT_TRUE(c.hasAgent());
  EXPECT_EQ(c.agentForView().value("title").toString(), "Ada");
  EXPECT_TRUE(c.agentForView().value("voice").toBool());

  agentsWorld().server.clear();
  c.loadAgent();
  ASSERT_TRUE(waitUntil([&] { return !c.loading(); }));
  EXPECT_TRUE(c.failed());
  EXPECT_TRUE(c.hasAgent()) << "a failed refresh keeps the agent shown";
}

TEST_F(AgentDetails, StartingAChatRemembersTheAgent) {
  agentsWorld().server = {agentEntity("a", "Ada")};
  AgentDetailsController c;
  c.init("a");
  // Waits for the answer first, since the loaded agent is what `startChat` is to remember.
  ASSERT_TRUE(waitUntil([&] { return c.hasAgent(); }));

  c.startChat(true);  // a panel without a start-chat action only remembers
  EXPECT_TRUE(AgentMessages::agents().contains("a"));

  QStringList calls;
  // The close action comes first, the start action second. The single "close" expected below also
  // shows that starting a chat does not close the panel by itself.
  c.setPanelActions([&] { calls << "close"; }, [&] { calls << "start"; });
  c.startChat(true);
  c.closePanel();
  EXPECT_EQ(calls, (QStringList{"start", "close"}));
}

TEST_F(AgentDetails, AClosedControllerIgnoresTheAnswer) {
  agentsWorld().server = {agentEntity("a", "Ada")};
  AgentDetailsController c;
  QSignalSpy changed(&c, &AgentDetailsController::agentChanged);
  // The coroutine runs up to the fake's first wait and returns unfinished, so `close` falls
  // between the request and its answer.
  auto load = c.load();  // waits for the service's answer
  c.close();
  // Lets the answer arrive after the closing. The task still has to finish, but without a signal
  // and without storing the agent.
  runTask(std::move(load));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(c.hasAgent());
}

}  // namespace
