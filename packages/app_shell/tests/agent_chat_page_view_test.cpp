// An agent chat's messages page drawn offscreen over the real data layer: the agent's header, its
// answer with the reasoning above it, a question card and an action card, and the intro of a new
// chat.
#include "agents_data/repositories/repositories_impl.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "app_shell/tests/messages_page_view_fixture.h"
#include "conversation_domain/agents/agent_directory.h"

namespace {

const QString kAgentThread = QStringLiteral("thread-7");

class AgentPageView : public MessagesPageView {
protected:
  // The base fixture comes first because the chat service that receives the conversation below is
  // ready only after it.
  void SetUp() override {
    MessagesPageView::SetUp();
    // Approvals are only parsed here: no agents service is asked.
    if (!getIt().isRegistered<ParseApprovalPayloadUseCase>())
      getIt().registerFactory<ParseApprovalPayloadUseCase>([] {
        // The repository gets a null service, which is enough for parsing a payload and for
        // nothing that sends a request.
        return std::make_shared<ParseApprovalPayloadUseCase>(
            std::make_shared<ChatRepositoryImpl>(nullptr));
      });
    // The conversation's own name and its agent's name differ on purpose: the header shows "Scout"
    // as the title and "Weekly plan" as the subtitle, so a mix-up of the two would be seen.
    chat->conversations << Json{{"id", toStd(kAgentThread)},
                                {"kind", "agent"},
                                {"name", "Weekly plan"},
                                {"agent_id", "ag1"},
                                {"agent", {{"id", "ag1"}, {"name", "Scout"}}},
                                {"member_count", 1},
                                {"my_last_read_seq", 0}};
  }
  // A failed ASSERT leaves a test before its own clear(), so the callbacks put into the shared
  // directory are dropped here as well.
  void TearDown() override {
    AgentDirectory::instance().clear();
    // Later tests see keys, not English texts, as they would without this one.
    Translations::instance().setTable(Json::object());
    MessagesPageView::TearDown();
  }
  // Stores a message in the agent's thread without announcing it, so it has to be in place before
  // the page is opened. Each message carries the same fixed time, which keeps the drawn times
  // independent of the day the test runs.
  void store(const Json& sender, const char* kind, const char* body, const Json& payload) {
    chat->addMessage(kAgentThread, Json{{"sender", sender},
                                        {"kind", kind},
                                        {"body", body},
                                        {"payload", payload},
                                        {"created_at", "2025-03-05T09:00:00.000Z"}});
  }
};

const Json kScout{{"sso_id", "agent-ag1"}, {"display_name", "Scout"}};

}  // namespace

// Stores the whole chat first, then draws the same messages twice, in the desktop and the phone
// layout.
TEST_F(AgentPageView, TheAgentsRowsCardsAndHeaderAreDrawn) {
  store(me, "text", "Plan my week", nullptr);
  store(kScout, "agent", "Here is a **draft**:\n\n- Monday: reviews\n- Friday: planning",
        Json::parse(R"({"run_id": "run-1", "status": "done", "working_steps": [
          {"kind": "reasoning", "data": {"text": "The member wants a week plan."}}]})"));
  store(kScout, "approval", "", Json::parse(R"({
    "approval_id": "ap1", "tool": "ask_user_question",
    "value": {"preview": {"question": "Which day should stay free?", "allow_multiple": true,
                          "options": ["Monday", "Wednesday", "Other"]}}})"));
  store(kScout, "approval", "", Json::parse(R"({
    "approval_id": "ap2", "tool": "action_required",
    "value": {"requires": "Block Wednesday in your calendar", "severity": "medium",
              "what_will_happen": ["Creates a busy event", "Declines overlapping invitations"],
              "self_assessment": {"confidence": 0.87}}})"));
  openPage({{"conversationId", kAgentThread}, {"desktop", true}}, {1100, 760});
  // Four stored messages make five rows: the member's text, the reasoning taken from
  // working_steps, the answer, the question card and the action card.
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 5; }, 20000))
      << controller()->chatController()->count();
  ASSERT_TRUE(waitUntil([&] { return view->text("chatTitle") == "Scout"; }));
  EXPECT_EQ(view->text("chatSubtitle"), "Weekly plan");
  view->settle();
  ASSERT_NE(view->item("agentActionCard"), nullptr);
  // The payload's confidence of 0.87 is shown as a whole percentage.
  EXPECT_EQ(view->text("confidenceText"), "87%");
  EXPECT_EQ(view->text("actionHeadline"), "Block Wednesday in your calendar");
  // The last approval is an action still waiting for a decision, and that closes the composer.
  EXPECT_FALSE(controller()->agent()->composerEnabled());
  view->snapshot("agent-chat-desktop");

  // The phone layout: the header's capsule and the joined rows.
  view.reset();
  // Nothing is stored again; the new page loads the same thread, so the count of five must hold
  // here too.
  openPage({{"conversationId", kAgentThread}, {"desktop", false}}, {420, 860});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 5; }, 20000))
      << controller()->chatController()->count();
  view->settle();
  EXPECT_NE(view->item("agentHeaderActions"), nullptr);
  view->snapshot("agent-chat-phone");
}

// Opens a chat that has an agent but no conversation yet, with the agent directory's callbacks
// replaced by local ones.
TEST_F(AgentPageView, ANewChatShowsTheIntro) {
  // The agent directory knows Scout once it has loaded it; Scout takes calls.
  QStringList called;
  AgentDirectory& directory = AgentDirectory::instance();
  // Answers for "ag1" alone; another id gets no option, as an agent the directory does not know.
  directory.agentOption = [](const QString& id) -> std::optional<AgentOption> {
    if (id != QLatin1String("ag1")) return std::nullopt;
    return AgentOption{id, QStringLiteral("Scout"),
                       QStringLiteral("Plans your week and keeps your calendar tidy."),
                       std::nullopt};
  };
  // Loading completes at once and changes nothing, because agentOption above already has the
  // answer.
  directory.loadAgent = [](const QString&) -> QCoro::Task<void> { co_return; };
  directory.isVoiceAgent = [](const QString&) { return true; };
  directory.callAgent = [&called](const QString& id) { called << id; };
  // An empty conversation id together with an agent id is what makes the page a new agent chat.
  openPage({{"conversationId", ""}, {"agentId", "ag1"}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->agent()->isAgentChat(); }));
  view->settle();
  ASSERT_NE(view->item("agentIntro"), nullptr);
  EXPECT_TRUE(view->property("agentIntro", "visible").toBool());
  EXPECT_EQ(view->text("chatSubtitle"), "New chat");
  ASSERT_TRUE(waitUntil([&] { return view->text("agentIntroTitle") == "Chat with Scout"; }));
  // The call action is clicked further down, so the test first waits until the controller allows
  // calls.
  ASSERT_TRUE(waitUntil([&] { return controller()->agent()->canCall(); }));
  // The empty state rises into place.
  ASSERT_TRUE(waitUntil([&] { return view->property("chatEmpty", "opacity").toDouble() == 1.0; }));
  view->settle();
  EXPECT_TRUE(view->property("agentTalkInstead", "visible").toBool());
  view->snapshot("agent-chat-intro");
  ASSERT_TRUE(view->click("agentAction_call"));
  // The click must reach callAgent exactly once and with the agent's id.
  EXPECT_EQ(called, QStringList{"ag1"});
  // The callAgent callback holds a reference to the local list, so it is removed before that list
  // goes out of scope.
  directory.clear();
}
