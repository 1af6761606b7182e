#include "tms_fixture.h"

namespace {

using namespace tms;

Json statusJson(qint64 id, std::optional<qint64> position) {
  Json s{{"id", id}, {"name", "S" + std::to_string(id)}, {"state", "to_do"}};
  if (position) s["position"] = *position;
  return s;
}

Json taskJson(qint64 id, qint64 project) {
  return Json{{"id", id},
              {"key", "T-" + std::to_string(id)},
              {"subject", "Task"},
              {"project", project},
              {"priority", "high"}};
}

TEST_F(TmsDataTest, EveryRequestCarriesTheTaskAppTokenAndTheBearer) {
  service.tasks[1] = taskJson(1, 9);
  service.projects << Json{{"id", 9}, {"name", "Launch"}};
  service.users << Json{{"id", 4}, {"full_name", "Ann"}};
  service.statuses << statusJson(1, 1);
  ASSERT_TRUE(runTask(tasks->getTasks(1, 9)));
  ASSERT_TRUE(runTask(tasks->getMyTasksSummary()));
  ASSERT_TRUE(runTask(tasks->getStatuses()));
  ASSERT_TRUE(runTask(tasks->updateTask(1, std::nullopt, TaskPriorityLevel::low, std::nullopt)));
  ASSERT_TRUE(runTask(projects->getProjects(1)));
  ASSERT_TRUE(runTask(projects->createProject(NewProject{.name = "N", .key = "K"})));
  ASSERT_TRUE(runTask(users->getUsers(1, QString())));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 7);
  for (const auto& r : requests) {
    EXPECT_EQ(r.header("SAAS-APP-TOKEN"), QByteArray("tms-token")) << r.path.toStdString();
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer access-1")) << r.path.toStdString();
    EXPECT_FALSE(r.hasQuery("page_size")) << r.path.toStdString();
  }
  EXPECT_EQ(requests[0].queryValue("project"), QStringLiteral("9"));
  EXPECT_EQ(requests[0].queryValue("page"), QStringLiteral("1"));
}

TEST_F(TmsDataTest, StatusesArePagedUpToTwentyPagesThenSortedByPosition) {
  struct Row {
    int statuses;
    int requests;
    int read;
  };
  for (const Row row : {Row{3, 1, 3}, Row{25, 20, 20}}) {
    service.server().clearRequests();
    service.pageSize = row.statuses == 3 ? 20 : 1;
    service.statuses.clear();
    for (int i = 1; i <= row.statuses; ++i) service.statuses << statusJson(i, i);
    auto result = runTask(tasks->getStatuses());
    ASSERT_TRUE(result);
    EXPECT_EQ(service.requestsTo("tasks/statuses/").size(), row.requests);
    EXPECT_EQ(result->size(), row.read);
    EXPECT_EQ(service.requestsTo("tasks/statuses/").last().queryValue("page"),
              QString::number(row.requests));
  }

  service.pageSize = 20;
  service.statuses = {statusJson(3, 3), statusJson(1, 1), statusJson(2, 2),
                      statusJson(7, std::nullopt)};
  auto sorted = runTask(tasks->getStatuses());
  ASSERT_TRUE(sorted);
  QList<qint64> ids;
  for (const auto& s : *sorted) ids << s.id;
  EXPECT_EQ(ids, (QList<qint64>{7, 1, 2, 3}));
}

TEST_F(TmsDataTest, UpdateSendsOnlyTheChangedFieldsInOrder) {
  service.tasks[5] = taskJson(5, 1);
  service.statuses << statusJson(8, 1);
  service.users << Json{{"id", 4}, {"full_name", "Ann"}};
  struct Row {
    std::optional<QList<qint64>> assignees;
    std::optional<TaskPriorityLevel> priority;
    std::optional<qint64> status;
    std::string body;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt, 8, R"({"status":8})"},
      {QList<qint64>{}, std::nullopt, std::nullopt, R"({"assignees":[]})"},
      {QList<qint64>{4}, TaskPriorityLevel::normal, 8,
       R"({"status":8,"priority":"normal","assignees":[4]})"},
  };
  for (const auto& row : rows) {
    service.server().clearRequests();
    auto result = runTask(tasks->updateTask(5, row.assignees, row.priority, row.status));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->id, 5);
    const auto sent = service.requestsTo("tasks/tasks/5/");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("PATCH"));
    EXPECT_EQ(sent[0].body.toStdString(), row.body);
  }
}

TEST_F(TmsDataTest, UpdateAnswersWithoutATaskSucceedWithNone) {
  const StubResponse answers[] = {StubResponse::bytes({}, "application/json"),
                                  StubResponse::json(Json{{"detail", "ok"}}),
                                  StubResponse::json(Json{{"id", nullptr}}),
                                  StubResponse::json(Json{{"id", 5}, {"subject", 3}})};
  for (const auto& answer : answers) {
    service.script("PATCH", "tasks/tasks/5/", answer, 1);
    auto result = runTask(tasks->updateTask(5, std::nullopt, std::nullopt, 2));
    ASSERT_TRUE(result) << result.error().toString().toStdString();
    EXPECT_FALSE(result->has_value());
  }
}

TEST_F(TmsDataTest, FailuresBecomeServerFailuresAndAreLoggedWithoutTheBody) {
  service.script("GET", "tasks/statuses/",
                 StubResponse::json(Json{{"detail", "secret-body-text"}}, 400), 1);
  auto refused = runTask(tasks->getStatuses());
  ASSERT_FALSE(refused);
  const auto* failure = refused.error().as<ServerFailure>();
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->statusCode, 400);
  EXPECT_EQ(failure->errorObject, (Json{{"detail", "secret-body-text"}}));
  EXPECT_TRUE(logged(QStringLiteral("error on getStatuses "))) << log.join('\n').toStdString();
  for (const auto& line : log) EXPECT_FALSE(line.contains(QStringLiteral("secret-body-text")));

  service.script("GET", "projects/projects/", StubResponse::closeConnection());
  auto lost = runTask(projects->getProjects(1));
  ASSERT_FALSE(lost);
  ASSERT_TRUE(lost.error().is<ServerFailure>());
  EXPECT_EQ(lost.error().as<ServerFailure>()->statusCode, -1);
  EXPECT_TRUE(lost.error().as<ServerFailure>()->errorObject.is_null());
  EXPECT_TRUE(logged(QStringLiteral("error on getProjects ")));
}

TEST_F(TmsDataTest, AnIdAsTextFailsTheWholePage) {
  service.tasks[1] = taskJson(1, 3);
  Json wrong = taskJson(2, 3);
  wrong["id"] = "2";
  service.tasks[2] = wrong;
  auto result = runTask(tasks->getTasks(1, 3));
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is<OtherFailure>());
  EXPECT_TRUE(logged(QStringLiteral("error on getTasks ")));
}

TEST_F(TmsDataTest, NewProjectBodyIsTrimmedOrderedAndSkipsWhatIsUnset) {
  struct Row {
    NewProject project;
    std::string body;
  };
  const Row rows[] = {
      {NewProject{.name = "  Launch  ",
                  .key = " ab-c ",
                  .description = "   ",
                  .startDate = QDate(987, 3, 5),
                  .visibility = ProjectVisibility::private_},
       R"({"name":"Launch","key":"AB-C","start_date":"0987-03-05","visibility":"private"})"},
      {NewProject{.name = "Q3",
                  .key = "Q3",
                  .description = " Plan ",
                  .dueDate = QDate(2026, 12, 1),
                  .budgetMinutes = 90},
       R"({"name":"Q3","key":"Q3","description":"Plan","due_date":"2026-12-01","hours_budget_minutes":90,"visibility":"public"})"},
  };
  for (const auto& row : rows) {
    service.server().clearRequests();
    auto created = runTask(projects->createProject(row.project));
    ASSERT_TRUE(created);
    ASSERT_TRUE(created->has_value());
    EXPECT_EQ((*created)->name, row.project.name.trimmed());
    const auto sent = service.requestsTo("projects/projects/");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body.toStdString(), row.body);
  }
}

TEST_F(TmsDataTest, BlankUserSearchIsLeftOut) {
  service.users << Json{{"id", 1}, {"full_name", "Ann Lee"}}
                << Json{{"id", 2}, {"full_name", "Bob"}};
  auto all = runTask(users->getUsers(1, QStringLiteral("   ")));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->users.size(), 2);
  EXPECT_FALSE(service.requests().last().hasQuery("search"));
  auto some = runTask(users->getUsers(2, QStringLiteral("  ann ")));
  ASSERT_TRUE(some);
  EXPECT_EQ(service.requests().last().queryValue("search"), QStringLiteral("ann"));
  EXPECT_EQ(service.requests().last().queryValue("page"), QStringLiteral("2"));
}

}  // namespace
