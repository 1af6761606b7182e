// The hiring repositories against the fake hiring service over TLS.
#include "hrm_fixture.h"

#include <QTimeZone>

namespace {

using namespace hrm;

// Gives the query as "key=value" strings in the order the request recorded them, so comparing with
// a list checks order as well as content.
QStringList queryOf(const RecordedRequest& r) {
  QStringList out;
  for (const auto& [key, value] : r.query) out << key + '=' + value;
  return out;
}

TEST_F(HrmDataTest, EveryRequestCarriesTheHiringTokenAndNoOrganisation) {
  // Candidate 3 and its application 8 supply the ids that the calls below use.
  service.candidates[3] = Json{{"id", 3}, {"latest_job_application", {{"id", 8}}}};
  ASSERT_TRUE(runTask(candidates->getCandidate(3)));
  ASSERT_TRUE(runTask(candidates->advanceApplication(8)));
  ASSERT_TRUE(runTask(candidates->refuseApplication(8, QString(), 1)));
  ASSERT_TRUE(runTask(tasks->getTasks({}, std::nullopt)));
  ASSERT_TRUE(runTask(tasks->createTask(HrmNewTask{.title = "T", .typeId = 1, .candidateId = 3})));
  // The order of kinds here gives the last four entries of the expected list; each kind has its
  // own path and asks for 500 entries at once.
  for (auto kind : {HrmOptionKind::users, HrmOptionKind::taskTypes, HrmOptionKind::priorities,
                    HrmOptionKind::refusalReasons})
    ASSERT_TRUE(runTask(tasks->getOptions(kind)));
  const auto requests = service.requests();
  QStringList seen;
  for (const auto& r : requests) {
    // The three header checks run on each recorded request, reads and writes alike, and print the
    // path so that a failure shows which call broke the rule.
    EXPECT_EQ(r.header("SAAS-APP-TOKEN"), QByteArray("hrm-token")) << r.path.toStdString();
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer access-1")) << r.path.toStdString();
    EXPECT_FALSE(r.hasHeader("saas-org-token")) << r.path.toStdString();
    // The target includes the query string, so the plain "GET /tasks" below also shows that an
    // empty filter with no page adds no parameters.
    seen << r.method + ' ' + QString::fromUtf8(r.target);
  }
  EXPECT_EQ(seen, QStringList({"GET /candidates/3", "POST /applications/8/advance",
                               "POST /applications/8/refuse", "GET /tasks", "POST /tasks",
                               "GET /users/list?per_page=500", "GET /task-types/list?per_page=500",
                               "GET /task-priorities/list?per_page=500",
                               "GET /refusal-reasons/list?per_page=500"}));
}

// Each row pairs a filter and page with the exact query they must give. An unset field adds no
// parameter, and the page comes before the filter's own parameters.
TEST_F(HrmDataTest, TheTaskFilterBecomesQueryParametersInOrder) {
  struct Row {
    HrmTasksFilter filter;
    std::optional<qint64> page;
    QStringList query;
  };
  // The second row tells false from unset: completed=false is sent, while a search of three blanks
  // is trimmed to nothing and left out. In the third row "  call  " is sent as "call".
  const Row rows[] = {
      {{}, std::nullopt, {}},
      {{.completed = false, .search = QStringLiteral("   ")}, std::nullopt, {"completed=false"}},
      {{.completed = true,
        .assigneeId = QStringLiteral("u1"),
        .authorId = QStringLiteral("u2"),
        .deadlineFrom = QDate(2024, 3, 5),
        .deadlineTo = QDate(2024, 3, 7),
        .typeId = 4,
        .priorityId = 2,
        .candidateId = 9,
        .search = QStringLiteral("  call  ")},
       3,
       {"page=3", "completed=true", "owner=u1", "created_by=u2", "deadline_start=2024-03-05",
        "deadline_end=2024-03-07", "type=4", "priority=2", "candidate=9", "search=call"}},
  };
  for (const auto& row : rows) {
    // Emptying the record for each row makes the size check below mean one request per getTasks
    // call, and makes index 0 this row's request.
    service.server().clearRequests();
    ASSERT_TRUE(runTask(tasks->getTasks(row.filter, row.page)));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(queryOf(service.requests()[0]), row.query);
  }
  // A range picked as 5 March 23:30 to 7 March sends the days of the local calendar fields.
  const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 30));
  // Only the calendar day goes into the filter, so 23:30 on 5 March stays 2024-03-05. Converting
  // the moment to UTC first could change the day: at UTC-5 it would be 04:30 on 6 March.
  EXPECT_EQ(TasksRepositoryImpl::tasksQuery({.deadlineFrom = lateEvening.date()}, std::nullopt),
            (QueryList{{"deadline_start", "2024-03-05"}}));
}

TEST_F(HrmDataTest, RefusalAndCreateBodiesKeepOnlyWhatIsSet) {
  service.candidates[3] = Json{{"id", 3}, {"latest_job_application", {{"id", 8}}}};
  struct Refusal {
    QString comment;
    std::optional<qint64> reason;
    const char* body;
  };
  // The reason key is written even when unset, as null, whereas a comment that is empty after
  // trimming drops its key. "   " with reason 4 therefore gives a body with the reason alone.
  const Refusal refusals[] = {
      {"   ", 4, R"({"refusal_reason":4})"},
      {"", std::nullopt, R"({"refusal_reason":null})"},
      {"  Too junior ", std::nullopt, R"({"refusal_reason":null,"comment":"Too junior"})"}};
  for (const auto& row : refusals) {
    service.server().clearRequests();
    ASSERT_TRUE(runTask(candidates->refuseApplication(8, row.comment, row.reason)));
    // The bodies are compared as raw bytes, so key order and the absence of spaces are part of
    // what is checked.
    EXPECT_EQ(service.requests().at(0).body, QByteArray(row.body));
  }

  // The zone is 3600 seconds ahead of UTC, so 18:00 here must be sent as 17:00:00.000Z.
  const QDateTime deadline(QDate(2024, 3, 5), QTime(18, 0), QTimeZone(3600));
  struct Create {
    HrmNewTask task;
    const char* body;
  };
  // Unlike a refusal's reason, the unset owner, priority and deadline leave no key at all, and
  // neither does a description of blanks. The second row sets every field to fix the full key
  // order.
  const Create creates[] = {
      {{.title = "Call", .typeId = 2, .candidateId = 3, .description = "  "},
       R"({"title":"Call","type":2,"candidate":3})"},
      {{.title = "Call",
        .typeId = 2,
        .candidateId = 3,
        .description = " Ask ",
        .ownerId = QStringLiteral("u1"),
        .priorityId = 5,
        .deadline = deadline},
       R"({"title":"Call","type":2,"candidate":3,"description":"Ask","owner":"u1","priority":5,)"
       R"("deadline":"2024-03-05T17:00:00.000Z"})"},
  };
  for (const auto& row : creates) {
    service.server().clearRequests();
    const auto created = runTask(tasks->createTask(row.task));
    ASSERT_TRUE(created);
    // The fake's normal answer to a create holds a readable task, so the optional is filled; the
    // next test covers answers where it stays empty.
    EXPECT_TRUE(created->has_value());
    EXPECT_EQ(service.requests().at(0).body, QByteArray(row.body));
  }
}

TEST_F(HrmDataTest, AnswersThatAreNotWhatWasAskedFor) {
  // A candidate answer that is no object goes back with the failure, without a log line; the
  // failure's text, which a caller may log, names the answer's shape but not what it holds.
  for (const char* answer : {R"(["ann@example.org"])", "\"+3712\"", ""}) {
    // The three answers are a list, a bare string and an empty body; none is the object that a
    // candidate is read from.
    service.script("GET", "candidates/1", StubResponse::jsonText(answer), 1);
    const auto result = runTask(candidates->getCandidate(1));
    ASSERT_FALSE(result) << answer;
    ASSERT_TRUE(result.error().is<UnexpectedAnswerFailure>()) << answer;
    // An empty text is no JSON document, so only the other two answers are parsed for the
    // comparison.
    if (*answer) {
      EXPECT_EQ(result.error().as<UnexpectedAnswerFailure>()->answer, Json::parse(answer));
    }
    for (const char* secret : {"ann@example.org", "+3712"})
      EXPECT_FALSE(failureLogText(result.error()).contains(QLatin1String(secret))) << answer;
  }
  // The log has gathered lines from all three rounds, so one check covers them. It has to come
  // before the unknown candidate below, which does log.
  EXPECT_FALSE(logged("error on")) << log.join('\n').toStdString();

  // An unknown candidate: the status and the body, after one line.
  const auto unknown = runTask(candidates->getCandidate(404));
  ASSERT_FALSE(unknown);
  ASSERT_TRUE(unknown.error().is<ServerFailure>());
  EXPECT_EQ(unknown.error().as<ServerFailure>()->statusCode, 404);
  EXPECT_EQ(unknown.error().as<ServerFailure>()->errorObject["detail"], "Not found.");
  EXPECT_TRUE(logged("error on getCandidate "));

  // Advancing succeeds on an empty answer.
  service.script("POST", "applications/8/advance", StubResponse::text(""), 1);
  // Success here depends on the status alone, since there is no body to read.
  EXPECT_TRUE(runTask(candidates->advanceApplication(8)));

  // A create answer without a readable task is still a success, without a line.
  log.clear();
  // The log is emptied first because the 404 above left an "error on" line that would fail the
  // check after this loop. The first answer has no id; the second has a number as its title.
  for (const char* answer : {R"({"title":"x"})", R"({"id":1,"title":5})"}) {
    service.script("POST", "tasks", StubResponse::jsonText(answer), 1);
    const auto created = runTask(tasks->createTask({.title = "T", .typeId = 1, .candidateId = 1}));
    ASSERT_TRUE(created) << answer;
    EXPECT_FALSE(created->has_value()) << answer;
  }
  EXPECT_FALSE(logged("error on"));

  // One malformed task fails the whole page.
  service.script("GET", "tasks",
                 StubResponse::json(
                     Json{{"results", Json::array({Json{{"id", 1}}, Json{{"title", "no id"}}})}}),
                 1);
  // The first task has an id and could be read, yet the caller gets a failure and no partial page.
  // Unlike the unreadable create answer, this one is also logged.
  const auto page = runTask(tasks->getTasks({}, std::nullopt));
  ASSERT_FALSE(page);
  EXPECT_TRUE(page.error().is<OtherFailure>());
  EXPECT_TRUE(logged("error on getTasks "));

  // A failed option list names its kind.
  service.script("GET", "refusal-reasons/list", StubResponse::json(Json::object(), 500), 1);
  EXPECT_FALSE(runTask(tasks->getOptions(HrmOptionKind::refusalReasons)));
  EXPECT_TRUE(logged("error on getOptions HrmOptionKind.refusalReasons "));
}

TEST_F(HrmDataTest, WithoutTokensNothingIsSent) {
  // The fixture starts with tokens in the local store, so they have to be removed before the first
  // call.
  runTask(local->removeTokens());
  service.candidates[3] = Json{{"id", 3}};
  // The candidate exists in the fake, so the failure cannot come from an unknown id, which would
  // give 404.
  const auto candidate = runTask(candidates->getCandidate(3));
  ASSERT_FALSE(candidate);
  ASSERT_TRUE(candidate.error().is<ServerFailure>());
  EXPECT_EQ(candidate.error().as<ServerFailure>()->statusCode, 401);
  const auto page = runTask(tasks->getTasks({}, std::nullopt));
  ASSERT_FALSE(page);
  EXPECT_EQ(page.error().as<ServerFailure>()->statusCode, 401);
  // With no request recorded, both 401 failures must have been produced on the client's side, not
  // answered by the service.
  EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(HrmDataTest, LogLinesNeverHoldTheCandidatesContactDetails) {
  service.script(
      "GET", "candidates/5",
      StubResponse::json(
          Json{{"email", "ann@example.org"}, {"phone_number", "+3712"}, {"gender", "female"}},
          500));
  EXPECT_FALSE(runTask(candidates->getCandidate(5)));
  // The line must exist before its content is checked; with an empty log the loop below would pass
  // without testing anything.
  ASSERT_TRUE(logged("error on getCandidate "));
  for (const auto& line : log)
    for (const char* secret : {"ann@example.org", "+3712", "female"})
      EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
}

}  // namespace
