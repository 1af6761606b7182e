/*
 * Drives the run, approval, card pause and voice session operations through their real
 * repositories against a fake service. The tests check the exact request sent, the entity or
 * failure that comes back, and how many log lines were written. The fake's fields both set the
 * next answer and record what was received, so a test fills them before a call and reads them
 * after it. LogCapture is created just before the calls whose lines are counted. Approval parsing
 * is the one operation here that sends no request.
 */
#include "agents_fixture.h"

#include "agents_domain/usecases/agent_use_cases.h"

namespace {

class ChatRepositoryTest : public SquadFixture {};

// The bodies go out with their keys in the service's order.
TEST_F(ChatRepositoryTest, StartRunBodies) {
  StartAgentRunUseCase useCase(chatRepository());
  // The braces fill StartAgentRunParams by position: agent, thread, message, language, timezone,
  // files.
  auto fresh = runTask(
      useCase.call({"agent-1", std::nullopt, "Hello \"there\"", "en", "Europe/Chisinau", {}}));
  ASSERT_TRUE(fresh.has_value()) << fresh.error().toString().toStdString();
  EXPECT_EQ(*fresh, (AgentRunEntity{"run-1", "thread-1"}));
  auto existing = runTask(useCase.call({"agent-1", "t-9", "Next", "ro", "", {"f1", "f2"}}));
  ASSERT_TRUE(existing.has_value());
  EXPECT_EQ(existing->threadId, "t-9");

  ASSERT_EQ(fake->startBodies.size(), 2);
  // Without a thread the thread_id key is left out rather than sent as null, while an empty file
  // list still goes out as []. The quotes in the message check the escaping.
  EXPECT_EQ(
      jsonText(fake->startBodies[0]),
      R"({"agent_id":"agent-1","message":"Hello \"there\"","language":"en","timezone":"Europe/Chisinau","file_ids":[],"stream":false})");
  // A given thread_id goes right after agent_id. The empty timezone is sent as an empty string,
  // not dropped.
  EXPECT_EQ(
      jsonText(fake->startBodies[1]),
      R"({"agent_id":"agent-1","thread_id":"t-9","message":"Next","language":"ro","timezone":"","file_ids":["f1","f2"],"stream":false})");
  EXPECT_EQ(fake->server().requests().first().path, "/api/chat/");
}

TEST_F(ChatRepositoryTest, ResumeRunBodies) {
  ResumeAgentRunUseCase useCase(chatRepository());
  // By position: approval id, action, selected options, language, timezone.
  ASSERT_TRUE(runTask(useCase.call({"ap-1", std::nullopt, {}, "en", "UTC"})).has_value());
  ASSERT_TRUE(
      runTask(useCase.call({"ap-2", std::nullopt, {"Yes", "Tomorrow"}, "en", "UTC"})).has_value());
  ASSERT_TRUE(runTask(useCase.call({"", "approve", {}, "ru", "UTC"})).has_value());
  ASSERT_EQ(fake->resumeBodies.size(), 3);
  // With no action given the body says "answer", and with nothing selected it has no overrides
  // key.
  EXPECT_EQ(
      jsonText(fake->resumeBodies[0]),
      R"({"approval_id":"ap-1","action":"answer","language":"en","timezone":"UTC","stream":false})");
  // Selected options add overrides, holding them in their order next to an empty "other".
  EXPECT_EQ(
      jsonText(fake->resumeBodies[1]),
      R"({"approval_id":"ap-2","action":"answer","overrides":{"selected":["Yes","Tomorrow"],"other":""},"language":"en","timezone":"UTC","stream":false})");
  // A given action replaces "answer". The empty approval id is sent as it is, so the repository
  // does not refuse it.
  EXPECT_EQ(
      jsonText(fake->resumeBodies[2]),
      R"({"approval_id":"","action":"approve","language":"ru","timezone":"UTC","stream":false})");
  EXPECT_EQ(fake->server().requests().first().path, "/api/chat/resume/");
}

TEST_F(ChatRepositoryTest, RunAnswersWithoutBothIdentifiersAreFailuresHoldingTheBody) {
  auto repository = chatRepository();
  auto start = [&] {
    // The repository takes its arguments in another order than StartAgentRunParams holds them:
    // files, language and message come before the thread.
    return runTask(repository->startRun("a", {}, "en", "m", std::nullopt, "UTC"));
  };

  // A numeric identifier is accepted and read as text: 42 becomes "42".
  fake->runAnswer = Json{{"run_id", 42}, {"thread_id", "t-1"}};
  auto numeric = start();
  ASSERT_TRUE(numeric.has_value());
  EXPECT_EQ(*numeric, (AgentRunEntity{"42", "t-1"}));

  // Three ways to lack an identifier: an empty run id, no thread id, and an answer that is not an
  // object. The second also holds reply text, which gives the log checks below something to find.
  const Json broken[] = {Json{{"run_id", ""}, {"thread_id", "t-1"}},
                         Json{{"run_id", "r"}, {"reply", "Ann is on +371 2000"}},
                         Json::array({1, 2})};
  for (const auto& answer : broken) {
    SCOPED_TRACE(jsonText(answer).toStdString());
    fake->runAnswer = answer;
    LogCapture log;
    auto result = start();
    ASSERT_FALSE(result.has_value());
    // The answer goes back with the failure; its text, which a log line may carry, keeps it out.
    ASSERT_TRUE(result.error().is<UnexpectedAnswerFailure>());
    EXPECT_EQ(result.error().as<UnexpectedAnswerFailure>()->answer, answer);
    EXPECT_FALSE(failureLogText(result.error()).contains(jsonText(answer)));
    // The check above would miss a text that quotes only part of the answer, so a fragment of the
    // reply is looked for as well.
    EXPECT_FALSE(failureLogText(result.error()).contains(QStringLiteral("+371")));
    EXPECT_EQ(log.count("error on"), 0);  // only the client's request lines
  }

  // A refusal by the service is another kind of failure: it carries the status and body and writes
  // one error line, where the malformed answers above write none.
  fake->failWith("api/chat/", 400, {{"detail", "bad"}});
  LogCapture log;
  auto refused = start();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(server(refused.error()), (std::pair<int, Json>{400, {{"detail", "bad"}}}));
  EXPECT_EQ(log.count("error on agent run "), 1);
}

TEST_F(ChatRepositoryTest, CancelSendsTheRunAndAnswersTrue) {
  CancelRunUseCase useCase(chatRepository());
  auto result = runTask(useCase.call({"run-7"}));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_EQ(fake->cancelledRuns, QStringList{"run-7"});

  // No body is given for this failure, so only the status is compared below.
  fake->failWith("api/runs/", 500);
  LogCapture log;
  auto failed = runTask(useCase.call({"run-8"}));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(server(failed.error())->first, 500);
  EXPECT_EQ(log.count("error on cancelRun "), 1);
}

// One row of the parse table. A payload that is no approval request expects none and 0 log lines;
// a broken one expects none and 1 line.
struct ApprovalCase {
  const char* name;
  const char* payload;
  std::optional<ApprovalsEntity> expected;
  int logLines;
};

TEST_F(ChatRepositoryTest, ApprovalPayloadsParse) {
  ApprovalsEntity question;
  question.approvalId = "ap-1";
  question.threadId = "t-1";
  // The payload has tool "ask_user" but value.type "ask_user_question": the type inside the value
  // wins.
  question.toolName = ApprovalToolType::askUserQuestion;
  question.question = "Which day?";
  question.allowMultiple = true;
  question.options = QStringList{"Mon", "Tue"};

  ApprovalsEntity action;
  action.approvalId = "ap-2";
  action.toolName = ApprovalToolType::actionRequired;
  action.actionRequires = "crm.write";
  action.severity = ApprovalSeverityType::high;
  action.actionDescription = QStringList{"Create a deal", "Notify Ann"};
  // The payload holds the integer 1, which must be read as a double. It has no thread_id, so
  // threadId stays unset here.
  action.confidence = 1.0;

  // Leaves every field but the id and tool at its default, so these rows also prove that parsing
  // filled in nothing else.
  auto only = [](const char* id, std::optional<ApprovalToolType> tool) {
    ApprovalsEntity e;
    e.approvalId = id;
    e.toolName = tool;
    return e;
  };

  // Keep the question and action rows first: the isAction checks after the loop use them as
  // cases[0] and cases[1]. An unknown type or severity only leaves its own field empty, as "dance"
  // does for ap-5, whereas a value of the wrong JSON type, such as the number among the options of
  // ap-8, discards the whole approval.
  const ApprovalCase cases[] = {
      {"question",
       R"({"approval_id":"ap-1","tool":"ask_user","thread_id":"t-1","run_id":"r-1","value":{"type":"ask_user_question","preview":{"question":"Which day?","allow_multiple":true,"options":["Mon","Tue"]}}})",
       question, 0},
      {"action",
       R"({"approval_id":"ap-2","tool":"ask_user","value":{"type":"action_required","requires":"crm.write","severity":"high","what_will_happen":["Create a deal","Notify Ann"],"self_assessment":{"confidence":1}}})",
       action, 0},
      {"tool when the value has no type", R"({"approval_id":"ap-3","tool":"ask_user","value":{}})",
       only("ap-3", ApprovalToolType::askUser), 0},
      {"tool when there is no value", R"({"approval_id":"ap-4","tool":"note_create"})",
       only("ap-4", ApprovalToolType::noteCreate), 0},
      {"an unknown type does not fall back to the tool",
       R"({"approval_id":"ap-5","tool":"ask_user","value":{"type":"dance"}})",
       only("ap-5", std::nullopt), 0},
      {"severity compared exactly", R"({"approval_id":"ap-6","value":{"severity":"HIGH"}})",
       only("ap-6", std::nullopt), 0},
      {"self assessment without confidence",
       R"({"approval_id":"ap-7","value":{"self_assessment":{}}})", only("ap-7", std::nullopt), 0},
      {"no approval id", R"({"tool":"ask_user"})", std::nullopt, 0},
      {"empty approval id", R"({"approval_id":"","tool":"ask_user"})", std::nullopt, 0},
      {"numeric approval id passes the check, then fails the read", R"({"approval_id":7})",
       std::nullopt, 1},
      {"options holding a number",
       R"({"approval_id":"ap-8","value":{"preview":{"options":["a",1]}}})", std::nullopt, 1},
      {"value not an object", R"({"approval_id":"ap-9","value":"x"})", std::nullopt, 1},
  };
  ParseApprovalPayloadUseCase useCase(chatRepository());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The text is turned into Json by the test itself, so the use case judges the payload's shape
    // and not its syntax.
    const auto parsed = useCase.call(Json::parse(c.payload));
    EXPECT_EQ(parsed, c.expected) << (parsed ? parsed->toString().toStdString() : "none");
    EXPECT_EQ(log.count("approval payload parse failed "), c.logLines) << log.text().toStdString();
    // Together with the count above this shows that parsing writes no line other than the expected
    // one.
    EXPECT_EQ(log.lines().size(), c.logLines);
  }
  EXPECT_TRUE(useCase.call(Json::parse(cases[1].payload))->isAction());
  EXPECT_FALSE(useCase.call(Json::parse(cases[0].payload))->isAction());
  EXPECT_EQ(enumText(ApprovalToolType::askUser), "ApprovalToolType.askUser");
}

TEST_F(ChatRepositoryTest, CardPauseAnswers) {
  // Card pauses have a repository and API service of their own, so chatRepository() does not serve
  // here.
  auto repository =
      std::make_shared<CardPauseRepositoryImpl>(std::make_shared<CardPauseApiService>(squadDio()));
  GetCardPauseUseCase useCase(repository);
  // An empty object is a valid answer and gives an entity with all defaults.
  fake->cardPauses[1] = Json::object();
  fake->cardPauses[2] = {{"paused", true},
                         {"source", "member"},
                         {"paused_by_sso_id", "sso-1"},
                         {"reason", "manual"},
                         {"paused_at", "2026-03-05T12:07:00+02:00"},
                         {"has_agent", true}};
  // A null flag reads as false and an unreadable date as no date. Neither fails the request, and
  // has_agent beside them is still read.
  fake->cardPauses[3] = {{"paused", nullptr}, {"has_agent", true}, {"paused_at", "yesterday"}};

  auto empty = runTask(useCase.call(1));
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, CardPauseEntity{});
  EXPECT_EQ(fake->server().requests().first().target, "/api/card-pause/?opportunity_id=1");

  auto paused = runTask(useCase.call(2));
  ASSERT_TRUE(paused.has_value());
  EXPECT_TRUE(paused->isPaused);
  EXPECT_EQ(paused->pausedBySsoId, "sso-1");
  ASSERT_TRUE(paused->pausedAt.has_value());
  // 12:07 at +02:00 is 10:07 UTC. Comparing in UTC keeps the test independent of the machine's
  // time zone; the next check makes sure that the entity itself holds local time.
  EXPECT_EQ(paused->pausedAt->toUTC(), QDateTime(QDate(2026, 3, 5), QTime(10, 7), Qt::UTC));
  EXPECT_EQ(paused->pausedAt->timeSpec(), Qt::LocalTime);

  auto noTime = runTask(useCase.call(3));
  ASSERT_TRUE(noTime.has_value());
  EXPECT_FALSE(noTime->isPaused);
  EXPECT_TRUE(noTime->hasAgent);
  EXPECT_FALSE(noTime->pausedAt.has_value());

  LogCapture log;
  // No pause was set for card 4, and the fake answers such a card with 404.
  auto missing = runTask(useCase.call(4));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(server(missing.error())->first, 404);
  EXPECT_EQ(log.count("error on getCardPause "), 1);
}

TEST_F(ChatRepositoryTest, VoiceSessions) {
  OpenVoiceSessionUseCase useCase(chatRepository());
  fake->voiceSession = {
      {"livekit_url", "wss://rooms"}, {"token", "jwt"}, {"room", "r1"}, {"run_id", "run-1"}};
  auto opened = runTask(useCase.call({"agent-1", "en", ""}));
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(*opened, (VoiceSessionEntity{"wss://rooms", "jwt", "r1", "run-1"}));
  EXPECT_EQ(jsonText(fake->server().requests().first().json()),
            R"({"agent_id":"agent-1","language":"en","timezone":""})");

  // A session answer lacking run_id gives OtherFailure and one error line, unlike a run start
  // without its identifiers, which gives UnexpectedAnswerFailure and no error line.
  fake->voiceSession.erase("run_id");
  LogCapture log;
  auto partial = runTask(useCase.call({"agent-1", "en", "UTC"}));
  ASSERT_FALSE(partial.has_value());
  EXPECT_TRUE(partial.error().is<OtherFailure>());
  EXPECT_EQ(log.count("error on openVoiceSession "), 1);

  // On a refusal both the status and the body must reach the caller, so that it can read the code.
  fake->voiceSession = {{"code", "agent_busy"}};
  fake->voiceSessionStatus = 403;
  auto refused = runTask(useCase.call({"agent-1", "en", "UTC"}));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(server(refused.error()), (std::pair<int, Json>{403, {{"code", "agent_busy"}}}));
}

}  // namespace
