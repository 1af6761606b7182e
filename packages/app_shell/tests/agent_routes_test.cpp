// The agent directory's actions over the program's own registrations: a new agent chat and an
// agent's voice call open the pages the chat and the calls registered, and the desktop shell takes
// new agent chats into its own slot while it runs and gives them back when it stops.
#include "workspace/agent/agent_details_controller.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/desktop/desktop_shell_controller.h"

#include <gtest/gtest.h>

#include "production_registrations.h"
#include "route_catcher.h"
#include "support/async.h"

namespace {

const QString kMessagesPage = QStringLiteral("qrc:/Tarvo/Conversation/MessagesPage.qml");

class AgentRoutes : public ::testing::Test {
protected:
  void SetUp() override {
    useProductionRegistrations();
    AgentDirectory::instance().clear();
    AgentMessages::reset();
    AgentEntity voice;
    voice.agentId = QStringLiteral("v");
    voice.title = QStringLiteral("Vox");
    voice.kind = QStringLiteral("voice");
    // A cached agent: the directory reads no stored agents.
    AgentMessages::rememberAgent(voice);
  }
  void TearDown() override {
    AgentDirectory::instance().clear();
    AgentMessages::reset();
  }
  // Waits for the routes to reach `count`, then gives the last.
  CaughtRoute nth(qsizetype count) {
    EXPECT_TRUE(waitUntil([&] { return routes.routes.size() >= count; }));
    EXPECT_EQ(routes.routes.size(), count);
    return routes.routes.isEmpty() ? CaughtRoute{} : routes.routes.constLast();
  }

  RouteCatcher routes{QSize(1200, 800)};
};

TEST_F(AgentRoutes, ANewAgentChatAndAVoiceCallOpenTheRegisteredPages) {
  AgentMessages::connectAgentDirectory();
  AgentDirectory& d = AgentDirectory::instance();

  d.startChat(QStringLiteral("a1"));
  const CaughtRoute chat = nth(1);
  EXPECT_EQ(chat.how, "push");
  EXPECT_EQ(chat.url, kMessagesPage) << "the default opens a new agent chat page";
  EXPECT_EQ(chat.properties.value("agentId").toString(), "a1");
  EXPECT_TRUE(chat.properties.value("conversationId").toString().isEmpty());

  d.callAgent(QStringLiteral("nobody"));  // not in the cache: not called
  d.callAgent(QStringLiteral("v"));
  const CaughtRoute call = nth(2);
  EXPECT_EQ(call.url, "qrc:/Tarvo/Call/RoomPage.qml");
  EXPECT_EQ(call.properties.value("agentId").toString(), "v");
  EXPECT_EQ(call.properties.value("title").toString(), "Vox");

  // A hook that was taken and released gives the default back.
  const int owner = 1;
  QStringList calls;
  AgentMessages::connectAgentDirectory([&](const QString& id) { calls << id; }, &owner);
  d.startChat(QStringLiteral("a2"));
  AgentMessages::releaseStartChat(&owner);
  d.startChat(QStringLiteral("a3"));
  EXPECT_EQ(calls, QStringList{"a2"});
  EXPECT_EQ(nth(3).properties.value("agentId").toString(), "a3");
}

TEST_F(AgentRoutes, TheShellTakesStartChatAndThePanelAndGivesThemBack) {
  DesktopShellController shell;
  // The chat services the shell then starts have no member and no service: they stay idle.
  shell.setChatAvailable(true);
  AgentDirectory& d = AgentDirectory::instance();

  shell.start();
  ASSERT_TRUE(d.startChat && d.agentPanel && d.listAgents);
  d.startChat(QStringLiteral("a1"));
  d.startChat(QStringLiteral("a1"));
  EXPECT_EQ(shell.agentId(), "a1");
  EXPECT_EQ(shell.agentChatKey(), "new_agent_chat_2") << "each start is a fresh chat";
  EXPECT_EQ(shell.selected(), DesktopShellController::Chat);

  shell.stop();
  EXPECT_FALSE(d.agentPanel);
  ASSERT_TRUE(d.startChat);
  d.startChat(QStringLiteral("a2"));
  const CaughtRoute chat = nth(1);  // inside the shell, no page was pushed
  EXPECT_EQ(chat.url, kMessagesPage);
  EXPECT_EQ(chat.properties.value("agentId").toString(), "a2");
  EXPECT_EQ(shell.agentId(), "a1");
}

TEST_F(AgentRoutes, TheDetailsStartAChatInAPageOnlyOutsideAPanel) {
  AgentDetailsController c;
  c.startChat(true);  // a panel without a start-chat action opens nothing
  c.startChat(false);
  EXPECT_EQ(nth(1).url, kMessagesPage);
}

}  // namespace
