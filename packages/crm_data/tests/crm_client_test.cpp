/*
 * Drives the CRM client against a fake service and checks the headers and queries it sends, the
 * failures it reports, its time-outs and its token refresh. Each test runs a repository or a bare
 * client through runTask, then compares the result with what the fake recorded and what was
 * logged. Requests, scripts and log lines pile up in the fixture during a test, so the loops clear
 * them between cases.
 */
#include "crm_data/modules/lifecycle.h"
#include "crm_data/modules/opportunities.h"
#include "crm_data/modules/tasks.h"
#include "crm_fixture.h"

namespace {
using CrmClientTest = CrmDataTest;

// Takes the client from outside so that a test can choose its time-outs, which the fixture's api()
// leaves at their defaults.
CrmLifecycleRepositoryImpl lifecycleOn(std::shared_ptr<HttpClient> client) {
  return CrmLifecycleRepositoryImpl(std::make_shared<CrmLifecycleApiService>(std::move(client)));
}
}  // namespace

TEST_F(CrmClientTest, TheApplicationTokenIsCrmElseCrmFinanceElseNoneAndReplacesASetValue) {
  struct Case {
    QList<App> apps;
    // A token header already on the request before it is sent; none leaves the header unset.
    std::optional<QByteArray> preset;
    std::optional<QByteArray> sent;
  };
  const App crmApp{"crm", "crm-token"}, finance{"crm_finance", "finance-token"},
      chat{"chat", "chat-token"};
  // The first case lists the finance application ahead of the CRM one, yet expects "crm-token":
  // the choice goes by name, not by position. The last case starts with "stale" and expects it to
  // be replaced.
  const QList<Case> cases{{{finance, crmApp, chat}, std::nullopt, "crm-token"},
                          {{finance, chat}, std::nullopt, "finance-token"},
                          {{chat}, std::nullopt, std::nullopt},
                          {{crmApp}, QByteArray("stale"), "crm-token"}};
  crm.domains = Json::array();
  for (const auto& c : cases) {
    session->setApps(c.apps);
    // Without this, first() below would return the request of an earlier case.
    crm.server().clearRequests();
    auto dio = client();
    HttpRequestOptions options = dio->request("GET", "lifecycle/domains");
    if (c.preset) options.headers.set("SAAS-APP-TOKEN", *c.preset);
    ASSERT_TRUE(runTask(dio->fetch(options)).has_value());
    const auto sent = crm.requests().first();
    // Where no application fits, the header has to be missing altogether, not present and empty.
    EXPECT_EQ(sent.hasHeader("SAAS-APP-TOKEN"), c.sent.has_value());
    if (c.sent) {
      EXPECT_EQ(sent.header("SAAS-APP-TOKEN"), *c.sent);
    }
    EXPECT_FALSE(sent.hasHeader("saas-org-token"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer access-1");
    EXPECT_FALSE(sent.header("user-agent").isEmpty());
  }
}

TEST_F(CrmClientTest, TheOpportunityListQueryGoesKeyForKeyInOrder) {
  CrmOpportunitiesRepositoryImpl repository(api<CrmOpportunitiesApiService>());
  CrmOpportunitiesQuery query;
  query.pipelineId = 3;
  // Two ids become two "owner" pairs, owner=7 and owner=9, not one joined value.
  query.filters.responsibleIds = {7, 9};
  // A whole number is still written as a decimal, so 1000 goes out as "1000.0".
  query.filters.valueMin = 1000;
  query.filters.createdFrom = QDate(2024, 3, 7);
  ASSERT_TRUE(runTask(repository.getOpportunities(query)).has_value());
  // The page was not set and so is absent, while the page size of 50 is sent regardless.
  EXPECT_EQ(crmQueryOf(crm.requestsTo("opportunities").first()),
            (QStringList{"pipeline=3", "owner=7", "owner=9", "created_at_gte=2024-03-07",
                         "value_over=1000.0", "per_page=50"}));

  CrmOpportunitiesQuery all;
  all.pipelineId = 3;
  all.search = "acme";
  all.ordering = "-created_at";
  all.page = 2;
  all.filters.stageIds = {1, 2};
  all.filters.sourceIds = {4};
  all.filters.sourceAssetIds = {"fb-1"};
  all.filters.lostReasonIds = {5};
  all.filters.tagIds = {6};
  all.filters.productIds = {8};
  // A year below 1000 is padded to four digits, giving "0999-01-02".
  all.filters.createdTo = QDate(999, 1, 2);
  all.filters.valueMax = 12.5;
  // This compares the list itself without a request. The order is the query's own and not that of
  // the assignments above: the page is set early but comes next to last.
  EXPECT_EQ(crmOpportunitiesQuery(all), (QueryList{{"pipeline", "3"},
                                                   {"search", "acme"},
                                                   {"ordering", "-created_at"},
                                                   {"status", "1"},
                                                   {"status", "2"},
                                                   {"source", "4"},
                                                   {"source_asset", "fb-1"},
                                                   {"lost_reason", "5"},
                                                   {"tags", "6"},
                                                   {"products", "8"},
                                                   {"created_at_lte", "0999-01-02"},
                                                   {"value_under", "12.5"},
                                                   {"page", "2"},
                                                   {"per_page", "50"}}));
}

TEST_F(CrmClientTest, FailuresComeBackAsClearFailuresWithOneLogLine) {
  struct Case {
    const char* name;
    StubResponse answer;
    // True expects a ServerFailure with the status below; false expects exactly an OtherFailure,
    // and the status is not looked at.
    bool server;
    int status;
  };
  // An answer that arrives with 200 but cannot be used is an OtherFailure, while a closed
  // connection counts as a ServerFailure with status -1. "Wrong kind" has an object where the list
  // of results belongs. The last body is well-formed JSON with a filler of 10 * 1024 * 1024 =
  // 10485760 bytes, so its size is what sets it apart from a good answer.
  const QList<Case> cases{
      {"404", StubResponse::json(Json{{"detail", "Not found."}}, 404), true, 404},
      {"no body", StubResponse::bytes({}, "application/json", 200), false, 0},
      {"broken JSON", StubResponse::jsonText("{\"results\": [", 200), false, 0},
      {"wrong kind", StubResponse::json(Json{{"results", Json{{"id", 1}}}}), false, 0},
      {"closed", StubResponse::closeConnection(), true, -1},
      {"ten megabytes",
       StubResponse::jsonText("{\"results\": [], \"pad\": \"" + QByteArray(10 * 1024 * 1024, 'x') +
                              "\"}"),
       false, 0},
  };
  CrmOpportunitiesRepositoryImpl repository(api<CrmOpportunitiesApiService>());
  for (const auto& c : cases) {
    crm.clearScripts();
    // Scripted after the clearing above, so the answer met is the one of this case.
    crm.script("GET", "opportunities", c.answer);
    log.clear();
    const auto result = runTask(repository.getOpportunities(CrmOpportunitiesQuery{}), 20000);
    ASSERT_FALSE(result.has_value()) << c.name;
    if (c.server) {
      const auto* failure = result.error().as<ServerFailure>();
      ASSERT_NE(failure, nullptr) << c.name;
      EXPECT_EQ(failure->statusCode, c.status) << c.name;
    } else {
      EXPECT_TRUE(result.error().isExactly<OtherFailure>())
          << c.name << result.error().toString().toStdString();
    }
    // The size is compared with 1, so a failure logged twice on its way up would fail here too.
    EXPECT_EQ(log.filter(QStringLiteral("error on getOpportunities ")).size(), 1) << c.name;
  }
  // The 404's body comes back whole; its log line says what the body was, not what it held.
  crm.clearScripts();
  crm.script("GET", "opportunities", StubResponse::json(Json{{"detail", "Jane Doe"}}, 404));
  log.clear();
  const auto result = runTask(repository.getOpportunities(CrmOpportunitiesQuery{}));
  // The caller gets the text of the body, whereas the log assertions below accept a description of
  // it and refuse the name inside it.
  EXPECT_EQ(result.error(), Failure(ServerFailure(Json{{"detail", "Jane Doe"}}, 404)));
  ASSERT_TRUE(logged("error on getOpportunities "));
  EXPECT_TRUE(log.join('\n').contains("an object of"));
  EXPECT_FALSE(log.join('\n').contains("Jane Doe"));
}

TEST_F(CrmClientTest, AStallWithShortTimeOutsEndsAsNoAnswer) {
  crm.script("GET", "lifecycle/domains", StubResponse::stall());
  // All three limits are 300 ms, so the stalled request ends soon instead of holding up the test.
  auto repository = lifecycleOn(client({Milliseconds(300), Milliseconds(300), Milliseconds(300)}));
  const auto result = runTask(repository.getDomains());
  ASSERT_FALSE(result.has_value());
  // No answer looks the same as a closed connection, status -1, here with a null body.
  EXPECT_EQ(result.error(), Failure(ServerFailure(nullptr, -1)));
  EXPECT_TRUE(logged("error on getDomains "));
}

TEST_F(CrmClientTest, TwoServicesMeetingAStaleTokenShareOneRefreshAndRepeatOnceEach) {
  core.currentRefreshToken = "refresh-1";
  // The refresh answers late, so both stale answers meet it while it runs.
  core.refreshDelay = std::chrono::milliseconds(800);
  // Only the first access token is refused, so the repeat with the refreshed one gets through.
  crm.acceptsAuthorization = [](const QByteArray& h) { return h != "Bearer access-1"; };
  crm.domains = Json::array();
  crm.board = Json{{"columns", Json::array()}};
  auto lifecycle = lifecycleOn(client());
  crm::TasksRepositoryImpl tasks(api<crm::TasksApiService>());
  // QCoro tasks start when they are called, so both requests are under way before the first
  // runTask waits for an answer.
  auto a = lifecycle.getDomains();
  auto b = tasks.getBoard();
  const auto domains = runTask(std::move(a));
  const auto board = runTask(std::move(b));
  EXPECT_TRUE(domains.has_value());
  EXPECT_TRUE(board.has_value());
  // Each matching path adds true, which counts as 1.
  int refreshes = 0;
  for (const auto& r : core.requests())
    refreshes += r.path == QLatin1String("/authorization/token/refresh/");
  EXPECT_EQ(refreshes, 1);
  // Two requests for each service: the one refused with the old token and a single repeat.
  EXPECT_EQ(crm.requestsTo("lifecycle/domains").size(), 2);
  EXPECT_EQ(crm.requestsTo("v2/tasks/board").size(), 2);
}
