// Agent chats end to end: the agents service and the chat service are the fakes over TLS, the
// run's streamed output comes over the Centrifugo test server, and the messages page's controller
// turns it into rows.
#include "conversation/agent/agent_chat.h"
#include "agents_data/data_module.h"
#include "agents_data/repositories/repositories_impl.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "conversation_view_fixture.h"
#include "support/fake_agents_service.h"

namespace {

const QString kAgentChat = QStringLiteral("thread-1");

// Adds a fake agents service to the conversation fixture. Both fakes share one realtime server, so
// a run's streamed deltas and the chat's stored messages reach the controller over the same
// connection, as the tests need to check how the two meet.
class AgentChatTest : public ConversationViewFixture {
protected:
  // The use case factories are registered once and outlive a single fixture, so they find the
  // repository of the current test through this pointer instead of capturing one.
  static inline AgentChatTest* running = nullptr;

  void SetUp() override {
    ConversationViewFixture::SetUp();
    // Set before the factories are registered, since they read this pointer each time they make a
    // use case.
    running = this;
    agents = std::make_unique<FakeAgentsService>(TestCertificates::get().serverConfiguration());
    agents->linkRealtime(realtime.get());
    DeploymentSettings settings = DeploymentSettings::current();
    // The port is known once the fake exists, so the host setting is changed after its
    // construction and before the client below is made.
    settings.squadHost = QStringLiteral("127.0.0.1:%1").arg(agents->server().port());
    DeploymentSettings::setCurrent(settings);
    // The session holds a separate token for each of the two services.
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-app-token")},
                      App{QStringLiteral("squad"), QStringLiteral("squad-token")}});
    agentRepository = std::make_shared<ChatRepositoryImpl>(std::make_shared<ChatApiService>(
        SquadDataModule().getSquadDio(session, headers, refresher)));
    registerAgentsOnce();
    chat->conversations << agentConversation(kAgentChat);
  }
  // The pointer is cleared before the fixture is taken down; a use case may be resolved only
  // between SetUp and this point.
  void TearDown() override {
    running = nullptr;
    ConversationViewFixture::TearDown();
  }

  // The name is left empty and the agent is given by id and by object, as for a chat that has no
  // title of its own.
  static Json agentConversation(const QString& id) {
    return Json{{"id", toStd(id)},
                {"kind", "agent"},
                {"name", ""},
                {"agent_id", "ag1"},
                {"agent", {{"id", "ag1"}, {"name", "Scout"}}},
                {"member_count", 1},
                {"my_last_read_seq", 0}};
  }
  static Json agentSender() { return Json{{"sso_id", "agent-ag1"}, {"display_name", "Scout"}}; }

  // A stored message of the agent, announced as the service does.
  Json storeAgentMessage(const QString& conversationId, const QString& kind, const QString& body,
                         const Json& payload) {
    // The message is stored first because the announcement has to carry the stored copy, with the
    // id that the tests later look for.
    Json message =
        chat->addMessage(conversationId, Json{{"sender", agentSender()},
                                              {"kind", toStd(kind)},
                                              {"body", toStd(body)},
                                              {"payload", payload},
                                              {"created_at", "2025-03-05T09:00:00.000Z"}});
    chat->announce(conversationId, QStringLiteral("message.new"), message);
    return message;
  }

  // A controller as a page opened with an agent id makes it.
  std::shared_ptr<MessagesController> newAgentChat() {
    auto controller = std::make_shared<MessagesController>();
    // The number of tags so far makes the tag unique within the test: with an empty list it is
    // "agent:0", and the next call, after the append, gets "agent:1".
    const QString tag = QStringLiteral("agent:%1").arg(tags.size());
    tags << tag;
    ControllerRegistry::instance().put<MessagesController>(controller, tag);
    controller->agent()->startNewAgentChat(QStringLiteral("ag1"));
    return controller;
  }
  // Sends and waits until the started run's conversation is adopted and its channel followed.
  bool sendAndAdopt(const std::shared_ptr<MessagesController>& c, const QString& text) {
    c->send(text);
    // Having the conversation id is not enough: a delta published before the channel has a
    // subscriber could be lost, so the helper also waits for the subscription.
    return waitUntil([&] { return c->conversationId() == kAgentChat; }, 20000) &&
           realtime->waitFor([&] { return !realtime->subscribers("chat:" + kAgentChat).isEmpty(); },
                             20000);
  }

  static QStringList rowIds(const MessagesController& c) {
    QStringList out;
    for (const auto& row : c.chatController()->rows()) out << row.id;
    return out;
  }
  // Names each row by its agent kind, or by its plain chat kind when it has none, so one list can
  // show the member's "text" beside "reasoning", "typing" and "answer".
  static QStringList agentKinds(const MessagesController& c) {
    QStringList out;
    for (const auto& row : c.chatController()->rows()) {
      const auto kind = AgentChatRow::kindOf(row);
      out << (kind ? agentRowKindName(*kind) : chatRowKindName(row.kind));
    }
    return out;
  }
  // Each text becomes an event of its own within one delta: {"Hel", "lo"} gives two token events.
  static Json tokens(std::initializer_list<const char*> texts) {
    Json events = Json::array();
    for (const char* t : texts) events.push_back({{"type", "token"}, {"text", t}});
    return events;
  }

  std::unique_ptr<FakeAgentsService> agents;
  std::shared_ptr<ChatRepositoryImpl> agentRepository;

private:
  template <class T>
  static void agentUseCase() {
    // The container keeps its registrations from one test to the next, so a type that is already
    // there is left alone.
    if (getIt().isRegistered<T>()) return;
    getIt().registerFactory<T>([] { return std::make_shared<T>(running->agentRepository); });
  }
  static void registerAgentsOnce() {
    agentUseCase<StartAgentRunUseCase>();
    agentUseCase<ResumeAgentRunUseCase>();
    agentUseCase<CancelRunUseCase>();
    agentUseCase<ParseApprovalPayloadUseCase>();
  }
};

}  // namespace

// Follows one run from the first send to the stored answer. The steps build on each other:
// sequence numbers rise from 1 to 4, and each wait makes sure that a delta has been applied before
// the next one is judged.
TEST_F(AgentChatTest, ANewChatStreamsAndTheStoredAnswerTakesTheStreamedRowsPlace) {
  auto c = newAgentChat();
  EXPECT_TRUE(c->agent()->isAgentChat());
  EXPECT_EQ(c->agent()->subtitle(), tr(QStringLiteral("new_chat")));
  ASSERT_TRUE(sendAndAdopt(c, QStringLiteral("  Plan my week  ")));

  ASSERT_EQ(agents->startBodies.size(), 1);
  const Json& start = agents->startBodies.first();
  EXPECT_EQ(start.value("agent_id", ""), "ag1");
  // The spaces around the sent text are trimmed before it goes to the service.
  EXPECT_EQ(start.value("message", ""), "Plan my week");
  // The chat has no conversation yet, so the start must not name a thread; the service's reply
  // supplies it.
  EXPECT_FALSE(start.contains("thread_id"));
  EXPECT_FALSE(start.value("timezone", "").empty());
  EXPECT_EQ(c->agent()->newChatTitle(), QStringLiteral("Plan my week"));
  EXPECT_TRUE(c->agent()->running());
  EXPECT_EQ(c->agent()->subtitle(), tr(QStringLiteral("agent_chat_thinking")));
  ASSERT_TRUE(waitUntil([&] { return agentKinds(*c) == QStringList{"text", "typing"}; }));
  // Sent, and possibly already marked delivered by the time the typing row shows.
  const auto firstStatus = c->chatController()->rows().first().status;
  EXPECT_TRUE(firstStatus == ChatRowStatus::sent || firstStatus == ChatRowStatus::delivered)
      << chatRowStatusName(firstStatus).toStdString();

  // The service's copy of the member's text takes the pending row's place.
  chat->postAs(me, kAgentChat, QStringLiteral("Plan my week"));
  // The pending row's id contains a dash and the service's id does not, which is how the test sees
  // that the row was replaced. The row count stays the same, so the text is not shown twice.
  ASSERT_TRUE(waitUntil([&] { return !rowIds(*c).first().contains('-'); }));
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "typing"}));

  // One delta feeds two rows: reasoning gets a row of its own above, while narration becomes the
  // text of the typing row, which is still last at index 2.
  agents->pushDelta(kAgentChat, "run-1", 1,
                    Json::array({{{"type", "narration"}, {"text", "Reading\n"}},
                                 {{"type", "reasoning"}, {"content", "Think first."}}}));
  ASSERT_TRUE(waitUntil([&] { return agentKinds(*c).size() == 3; }));
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "reasoning", "typing"}));
  EXPECT_EQ(AgentChatRow::textOf(c->chatController()->rows()[2]), "Reading\n");

  agents->pushDelta(kAgentChat, "run-1", 2, tokens({"Hel", "lo"}));
  ASSERT_TRUE(waitUntil([&] { return agentKinds(*c).last() == "answer"; }));
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "reasoning", "answer"}));
  // The streamed row's id is kept to compare it with the row that appears after the reset.
  const QString firstStream = rowIds(*c).last();
  EXPECT_TRUE(firstStream.startsWith("agent_stream_"));
  EXPECT_EQ(AgentChatRow::textOf(c->chatController()->rows().last()), "Hello");
  // A re-fetch while the answer streams (a reconnect does one) brings no typing row back.
  runTask(c->reloadLatest());
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "reasoning", "answer"}));

  // A stale seq and another run change nothing; a reset starts the answer over.
  agents->pushDelta(kAgentChat, "run-1", 2, tokens({" stale"}));
  // Its sequence number 3 is newer than the last one applied, so only the run id can rule it out.
  // Were it counted, the reset of run-1 with the same number would look stale.
  agents->pushDelta(kAgentChat, "run-9", 3, tokens({" other"}));
  agents->pushDelta(kAgentChat, "run-1", 3, Json::array({{{"type", "answer_reset"}}}));
  // The reset removes the answer and brings the typing row back, while the reasoning row stays.
  ASSERT_TRUE(waitUntil([&] { return agentKinds(*c).last() == "typing"; }));
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "reasoning", "typing"}));
  agents->pushDelta(kAgentChat, "run-1", 4, tokens({"Here is", " your week"}));
  ASSERT_TRUE(waitUntil([&] { return agentKinds(*c).last() == "answer"; }));
  const QString secondStream = rowIds(*c).last();
  // After a reset the answer streams into a new row with a new id, not into the removed one.
  EXPECT_NE(secondStream, firstStream);
  // The streamed text has no full stop and the stored one below does, so the later check can tell
  // which of the two is shown.
  EXPECT_EQ(AgentChatRow::textOf(c->chatController()->rows().last()), "Here is your week");

  // The stored answer replaces the streamed row in place and ends the run.
  const Json stored = storeAgentMessage(kAgentChat, "agent", "Here is your week.",
                                        Json{{"run_id", "run-1"}, {"status", "done"}});
  const QString storedId = QString::fromStdString(stored["id"].get<std::string>());
  // The end of the run is the sign that the stored message was handled; the row checks that follow
  // rely on it.
  ASSERT_TRUE(waitUntil([&] { return !c->agent()->running(); }));
  EXPECT_EQ(rowIds(*c).last(), storedId);
  EXPECT_EQ(agentKinds(*c), (QStringList{"text", "reasoning", "answer"}));
  EXPECT_EQ(AgentChatRow::textOf(c->chatController()->rows().last()), "Here is your week.");
  // A run that ends by its stored answer must not send a cancel.
  EXPECT_TRUE(agents->cancelledRuns.isEmpty());
  EXPECT_TRUE(snackBars.isEmpty());
}

// Takes a paused run through two approvals, a question and then an action, and compares what each
// answer sends to the service and changes in the rows.
TEST_F(AgentChatTest, QuestionsAndActionsAnsweredResumeTheRunWithTheRightBody) {
  storeAgentMessage(kAgentChat, "agent", "Which day suits you?",
                    Json{{"run_id", "run-5"}, {"status", "paused"}});
  storeAgentMessage(kAgentChat, "approval", "", Json::parse(R"({
    "approval_id": "ap1", "tool": "ask_user_question",
    "value": {"preview": {"question": "Which day suits you?", "allow_multiple": true,
                          "options": ["Monday", "Friday", "Other"]}}})"));
  // Both messages are stored before the view opens, so this pending question comes from loaded
  // history and not from a live event.
  auto c = openView(kAgentChat);
  ASSERT_TRUE(loaded(c, 2));
  ASSERT_TRUE(waitUntil([&] { return c->agent()->isAgentChat(); }));
  const auto question = c->agent()->pendingApproval();
  ASSERT_TRUE(question);
  EXPECT_FALSE(question->isAction);
  EXPECT_EQ(c->agent()->hint(), tr(QStringLiteral("agent_question_answer_hint")));
  // A question leaves the composer open; the action further down closes it.
  EXPECT_TRUE(c->agent()->composerEnabled());
  // The question is already in the agent's answer: the card shows no text of its own.
  EXPECT_EQ(AgentChatRow::textOf(c->chatController()->rows().last()), "");

  // The options are chosen in another order than the card lists them, and both the request and the
  // row must keep the chosen order.
  runTask(c->agent()->answerQuestion(question->rowId, {"Friday", "Monday"}));
  ASSERT_EQ(agents->resumeBodies.size(), 1);
  const Json& resumed = agents->resumeBodies.first();
  EXPECT_EQ(resumed.value("approval_id", ""), "ap1");
  EXPECT_EQ(resumed.value("action", ""), "answer");
  EXPECT_EQ(resumed["overrides"]["selected"], Json::array({"Friday", "Monday"}));
  // Row 0 is the agent's answer and row 1 the question card, which remembers what was selected.
  EXPECT_EQ(AgentChatRow::answerOf(c->chatController()->rows()[1]),
            (QStringList{"Friday", "Monday"}));
  // The selection also appears as a text row, joined with a comma.
  EXPECT_TRUE(rowWithText(*c, "Friday, Monday"));
  EXPECT_TRUE(c->agent()->running());

  // The run pauses again on an action: the composer waits for the member's decision.
  storeAgentMessage(kAgentChat, "approval", "", Json::parse(R"({
    "approval_id": "ap2", "tool": "action_required",
    "value": {"requires": "Book Friday 10:00", "severity": "high"}})"));
  // The new approval pauses the run, so the end of running shows that the card has arrived.
  ASSERT_TRUE(waitUntil([&] { return !c->agent()->running(); }));
  const auto pending = c->agent()->pendingApproval();
  ASSERT_TRUE(pending);
  EXPECT_TRUE(pending->isAction);
  EXPECT_FALSE(c->agent()->composerEnabled());
  EXPECT_EQ(c->agent()->hint(), tr(QStringLiteral("agent_action_pending_hint")));
  // An earlier question followed by later messages shows as closed.
  EXPECT_TRUE(AgentChatRow::answerOf(c->chatController()->rows()[1]));

  // The action card is the last row at this moment, so it is found at rowsBefore - 1 after the
  // typing row is added behind it.
  const int rowsBefore = c->chatController()->count();
  runTask(c->agent()->answerAction(pending->rowId, AgentActionAnswer::alwaysApprove));
  ASSERT_EQ(agents->resumeBodies.size(), 2);
  EXPECT_EQ(agents->resumeBodies[1].value("approval_id", ""), "ap2");
  EXPECT_EQ(agents->resumeBodies[1].value("action", ""), "accept_always");
  // An action's answer is a plain decision, so the body carries no selection.
  EXPECT_FALSE(agents->resumeBodies[1].contains("overrides"));
  // No text row for an action; the typing row shows while the run goes on.
  EXPECT_EQ(c->chatController()->count(), rowsBefore + 1);
  EXPECT_EQ(agentKinds(*c).last(), "typing");
  EXPECT_EQ(AgentChatRow::answerOf(c->chatController()->rows()[rowsBefore - 1]),
            QStringList{"accept_always"});
}

TEST_F(AgentChatTest, AStopBeforeTheRunIdIsKnownCancelsTheRunWhenItArrives) {
  // The fake holds back its reply to the start, which keeps the controller in the state where a
  // run is going on but its id is unknown.
  agents->holdStarts = true;
  auto c = newAgentChat();
  c->send(QStringLiteral("Summarise the inbox"));
  ASSERT_TRUE(waitUntil([&] { return agents->heldStarts() == 1; }));
  EXPECT_TRUE(c->agent()->running());
  // The controller stops showing the run at once, but has no id to cancel yet; the request has to
  // wait for the held reply.
  c->agent()->stopAgentRun();
  EXPECT_FALSE(c->agent()->running());
  EXPECT_TRUE(agents->cancelledRuns.isEmpty());

  agents->releaseStarts();
  ASSERT_TRUE(waitUntil([&] { return agents->cancelledRuns.size() == 1; }));
  EXPECT_EQ(agents->cancelledRuns, QStringList{"run-1"});
  // The stopped run is neither adopted nor shown.
  EXPECT_TRUE(c->conversationId().isEmpty());
  EXPECT_FALSE(c->agent()->running());
  // The member's text stays, and no typing row is left behind.
  EXPECT_EQ(agentKinds(*c), QStringList{"text"});

  // A stop once the id is known cancels at once, and only once.
  agents->holdStarts = false;
  c->send(QStringLiteral("Again"));
  // Here the id is awaited before the stop, so the cancel needs no later reply.
  ASSERT_TRUE(waitUntil([&] { return c->agent()->runId().has_value(); }, 20000));
  c->agent()->stopAgentRun();
  // The list still holds run-1 from the first part, so a size of two means one cancel for run-2.
  ASSERT_TRUE(waitUntil([&] { return agents->cancelledRuns.size() == 2; }));
  EXPECT_EQ(agents->cancelledRuns.last(), "run-2");
}

// The service refuses the start with status 500; the member's text must stay visible and marked,
// with one message about the failure.
TEST_F(AgentChatTest, AFailedStartMarksTheTextAndSaysSo) {
  agents->failWith("api/chat/", 500, {{"detail", "down"}});
  auto c = newAgentChat();
  c->send(QStringLiteral("Hello"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }, 20000));
  EXPECT_EQ(snackBars, QStringList{tr(QStringLiteral("agent_chat_send_error"))});
  EXPECT_FALSE(c->agent()->running());
  // A single row means that the typing row is gone as well.
  ASSERT_EQ(c->chatController()->count(), 1);
  EXPECT_EQ(c->chatController()->rows().first().status, ChatRowStatus::error);
}

// An agent chat has no pins: opened or newly made, it asks for none, and a pin event marks the
// message without putting it in a pin bar.
TEST_F(AgentChatTest, AnAgentChatHasNoPins) {
  const QString pinsPath = "/api/conversations/" + kAgentChat + "/pins/";
  // Stored without an announcement, so the view gets the message through its first load.
  const Json answer =
      chat->addMessage(kAgentChat, Json{{"sender", agentSender()},
                                        {"kind", "agent"},
                                        {"body", "Here is the plan"},
                                        {"created_at", "2025-03-05T09:00:00.000Z"}});
  const QString answerId = QString::fromStdString(answer["id"].get<std::string>());
  auto opened = openView(kAgentChat);
  ASSERT_TRUE(loaded(opened, 1));
  ASSERT_TRUE(waitUntil([&] { return opened->agent()->isAgentChat(); }));
  chat->pinAs(agentSender(), answerId, true);
  // The pin event has to be applied before the empty pin lists prove anything; without this wait
  // they could be empty just because the event had not come yet.
  ASSERT_TRUE(waitUntil([&] { return opened->isPinned(answerId); }));
  EXPECT_TRUE(opened->pins().isEmpty());
  EXPECT_TRUE(opened->pinnedItems().isEmpty());
  EXPECT_EQ(requestCount("GET", pinsPath), 0);
  // The first view is closed before the second one takes up the same conversation.
  closeView(opened);

  // A new chat, adopted once the service made it, asks for none either.
  auto made = newAgentChat();
  // The fake's start leads to the same thread, so the new chat adopts the conversation that
  // already holds the pinned message.
  ASSERT_TRUE(sendAndAdopt(made, QStringLiteral("Plan my week")));
  ASSERT_TRUE(waitUntil(
      [&] {
        // The first view made one request for messages and the adopted chat makes the second.
        // Waiting for that load to finish gives a request for pins its chance to show up before
        // the count below.
        return requestCount("GET", "/api/conversations/" + kAgentChat + "/messages/") == 2 &&
               !made->isLoading() && made->findMessage(answerId);
      },
      20000));
  EXPECT_TRUE(made->pinnedItems().isEmpty());
  // The count covers both views, since requests are counted over the whole test.
  EXPECT_EQ(requestCount("GET", pinsPath), 0);
}
