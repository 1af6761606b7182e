// An agent chat in the real program: the member opens the chat with Scout from the conversation
// list and writes; the agents service starts a run in that chat, its answer
// streams in over the chat's channel and the stored answer takes the streamed row's place.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_agents_service.h"
#include "support/fake_chat_service.h"

namespace {

const QString kAgentRow = QStringLiteral("list item");
const QString kAgentTab = QStringLiteral("page tab");

class AgentChatRoadTest : public RoadFixture {
protected:
  bool anyLabelContains(const QString& text) { return tree->dump().contains(text); }
};

TEST_F(AgentChatRoadTest, AnAnswerStreamsInAndTheStoredAnswerTakesItsPlace) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("agent-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  const auto chatTab = tree->waitFor(kAgentTab, QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));
  const auto scout = tree->waitFor(kAgentRow, QStringLiteral("Weekly planning"), kPatienceMs);
  ASSERT_TRUE(scout) << context();
  ASSERT_TRUE(desktop->click(scout->centre()));

  const QString channel = QStringLiteral("chat:") + QLatin1String(Sandbox::kAgentConversation);
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(channel).isEmpty(); }, kPatienceMs))
      << context();
  // The empty chat introduces the agent.
  ASSERT_TRUE(
      waitUntil([&] { return anyLabelContains(QStringLiteral("Chat with Scout")); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("agent-2-intro"));

  ASSERT_TRUE(sendFromComposer(QStringLiteral("Plan my week"))) << context();
  auto& agents = sandbox->agents();
  ASSERT_TRUE(waitUntil([&] { return agents.startBodies.size() == 1; }, kPatienceMs)) << context();
  EXPECT_EQ(agents.startBodies.first().value("thread_id", std::string()),
            Sandbox::kAgentConversation);
  EXPECT_EQ(agents.startBodies.first().value("message", std::string()), "Plan my week");

  // The run streams its answer on the chat's channel.
  agents.pushDelta(QLatin1String(Sandbox::kAgentConversation), QStringLiteral("run-1"), 1,
                   Json::array({{{"type", "token"}, {"text", "Monday: reviews. "}},
                                {{"type", "token"}, {"text", "Friday: planning."}}}));
  ASSERT_TRUE(waitUntil(
      [&] { return anyLabelContains(QStringLiteral("Monday: reviews. Friday: planning.")); },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("agent-3-streamed"));

  // The stored answer replaces it.
  auto& chat = sandbox->chat();
  Json stored = chat.addMessage(
      QLatin1String(Sandbox::kAgentConversation),
      Json{{"sender", {{"sso_id", "agent-scout"}, {"display_name", "Scout"}}},
           {"kind", "agent"},
           {"body", "Monday: reviews. Friday: planning. Wednesday stays free."},
           {"payload", {{"run_id", "run-1"}, {"status", "done"}}},
           {"created_at", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))}});
  chat.announce(QLatin1String(Sandbox::kAgentConversation), QStringLiteral("message.new"), stored);
  ASSERT_TRUE(waitUntil([&] { return anyLabelContains(QStringLiteral("Wednesday stays free.")); },
                        kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("agent-4-answered"));
}

}  // namespace
