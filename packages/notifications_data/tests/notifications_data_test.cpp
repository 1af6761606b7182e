/*
 * Runs the repository against a fake notifications service through the module's own HTTP client,
 * and checks the transfer objects separately on plain JSON. The fixture points the deployment
 * settings at the fake host, accepts its test certificate, stores tokens and builds the client
 * with the session, header and refresh interceptors. Repository tests can therefore check both
 * ends: the Either that the caller gets and the requests that the fake recorded. The
 * transfer-object tests need no server and cover defaults, refusals and the exact text written
 * back.
 */
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "common/logger.h"
#include "notifications_data/data_module.h"
#include "notifications_data/notifications_repository_impl.h"

#include <gtest/gtest.h>
#include <QHash>

#include "support/async.h"
#include "support/fake_notifications_service.h"
#include "support/memory_keyring.h"
#include "support/test_certificates.h"

namespace {

// The extra keys are assigned after the "id", so an "id" among them would replace the number. With
// no extras this is the smallest entry that the readers accept.
Json item(int id, Json extra = Json::object()) {
  Json j{{"id", id}};
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}

class NotificationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.notificationHost = fake.host();
    settings.coreHost = fake.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    // Comes back as the "saas-org-token" header that the feed test checks.
    session->organizationId = QStringLiteral("42");
    auto local = std::make_shared<AuthLocalSourceImpl>(keyring);
    runTask(local->setTokens("access-1", "refresh-1"));
    auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    auto refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
    client = NotificationsDataModule().notificationsDio(session, headers, refresh);
    repository = std::make_shared<NotificationsRepositoryImpl>(
        std::make_shared<NotificationsApiService>(client));
  }
  void TearDown() override {
    // The settings and the log sink are shared by the whole process, so both return to their
    // defaults for the next test.
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  // Declared first and so destroyed last, after the fixture has released its client and
  // repository.
  FakeNotificationsService fake;
  std::shared_ptr<MemoryKeyring> keyring = std::make_shared<MemoryKeyring>();
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<HttpClient> client;
  std::shared_ptr<NotificationsRepositoryImpl> repository;
};

}  // namespace

TEST_F(NotificationsTest, TheFeedIsReadPageByPageFollowingNext) {
  // Entry 1 has a subject to trim, entry 2 falls back from a null distribution date to the
  // creation date, entry 3 has no date at all and a blank link that counts as none, and entry 4
  // has a link to trim.
  fake.feed["sso-7"] = {
      item(1, {{"message_subject", "  Hi  "}, {"distribution_date", "2026-03-01T10:00:00Z"}}),
      item(2, {{"distribution_date", nullptr}, {"created_at", "2026-03-02T09:30:00Z"}}),
      item(3, {{"redirect_url", "   "}, {"is_read", true}}),
      item(4, {{"redirect_url", " /tasks/4 "}})};
  QList<NotificationEntity> all;
  std::optional<qint64> page = 1;
  int requests = 0;
  while (page) {
    const auto result = runTask(repository->getNotifications(*page, "sso-7"));
    ASSERT_TRUE(result.has_value());
    // The count is the total of the feed and not the size of the page, so it is 4 on both pages.
    EXPECT_EQ(result->count, 4);
    all += result->items;
    page = result->nextPage;
    // Bounds the loop: a "next" that kept naming a page would fail here instead of running
    // forever.
    ASSERT_LT(++requests, 5);
  }
  EXPECT_EQ(requests, 2);
  ASSERT_EQ(all.size(), 4);
  EXPECT_EQ(all[0].subject, "Hi");
  // The service sends UTC and the entity holds local time; converting the expected value too makes
  // the check independent of the machine's time zone.
  EXPECT_EQ(all[0].sentAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC).toLocalTime());
  EXPECT_EQ(all[1].sentAt, QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC).toLocalTime());
  EXPECT_EQ(all[2].sentAt, std::nullopt);
  EXPECT_EQ(all[2].redirectUrl, std::nullopt);
  EXPECT_TRUE(all[2].isRead);
  EXPECT_EQ(all[3].redirectUrl, "/tasks/4");
  const auto first = fake.requests().first();
  EXPECT_EQ(first.queryValue("user"), "sso-7");
  EXPECT_EQ(first.queryValue("status"), "distributed");
  EXPECT_EQ(first.header("saas-org-token"), "42");
  EXPECT_TRUE(first.hasHeader("Authorization"));
}

TEST(NotificationDtos, CountFallsBackToTheResultsAndBadEntriesFailThePage) {
  const auto page =
      NotificationsPageApiDto::fromJson(Json{{"results", Json::array({item(1), item(2)})}});
  // The page has no "count", so the entity reports the number of its results, here 2.
  EXPECT_EQ(page.toEntity().count, 2);
  EXPECT_EQ(page.toEntity().nextPage, std::nullopt);
  EXPECT_EQ(NotificationsPageApiDto::fromJson(page.toJson()), page);
  // The entry has no "id", and this one entry is enough to refuse the page; nothing is skipped.
  EXPECT_THROW(
      NotificationsPageApiDto::fromJson(Json{{"results", Json::array({Json{{"subject", "x"}}})}}),
      std::runtime_error);
  EXPECT_THROW(NotificationsPageApiDto::fromJson(
                   Json{{"results", Json::array({item(1, {{"is_read", "yes"}})})}}),
               std::runtime_error);
  // The number 5.0 is accepted as an identifier and becomes 5. Missing texts turn into empty ones,
  // missing channels into an empty list, and a missing "enabled" into true.
  const auto t = NotificationTemplateApiDto::fromJson(Json{{"id", 5.0}});
  EXPECT_EQ(t.toEntity(), (NotificationTemplateEntity{5, "", "", "", true, {}}));
}

TEST_F(NotificationsTest, TheTemplateCatalogueFollowsNextAndStops) {
  for (int i = 1; i <= 3; ++i)
    fake.templates << item(i,
                           {{"category", "chat"}, {"channels_available", Json::array({"push"})}});
  const auto all = runTask(repository->getNotificationTemplates(QStringLiteral("chat-token")));
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 3);
  // Three templates in two requests: the first page names a next one and the second ends the read.
  EXPECT_EQ(fake.server().requestCount(), 2);
  EXPECT_EQ(fake.requests().first().queryValue("forced_delivery"), "false");
  EXPECT_EQ(fake.requests().last().header("SAAS-APP-TOKEN"), "chat-token");

  // A "next" that does not move forward, and an empty page, end the read.
  fake.server().clearRequests();
  // The stub gives the same answer to each request. On page 1 a next of 1 is not higher, so the
  // read stops after one request with one template.
  fake.server().on("GET", "/template/",
                   StubResponse::json(Json{{"next", 1}, {"results", Json::array({item(9)})}}));
  EXPECT_EQ(runTask(repository->getNotificationTemplates(std::nullopt))->size(), 1);
  EXPECT_EQ(fake.server().requestCount(), 1);
  // Without an application token the header is left out, not sent empty.
  EXPECT_FALSE(fake.requests().last().hasHeader("SAAS-APP-TOKEN"));
  // A next of 5 would lead forward, so here it is the empty list that ends the read.
  fake.server().on("GET", "/template/",
                   StubResponse::json(Json{{"next", 5}, {"results", Json::array()}}));
  EXPECT_TRUE(runTask(repository->getNotificationTemplates(std::nullopt))->isEmpty());
}

TEST_F(NotificationsTest, DisabledCategoriesReadAndSave) {
  // The null under "tasks" must not lose the category: it is read as an entry without channels.
  fake.organizationSettings = Json{
      {"disabled_categories", Json{{"chat", Json::array({"push", "email"})}, {"tasks", nullptr}}}};
  const auto read = runTask(repository->getDisabledNotifications(std::nullopt));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->entries(),
            (QList<DisabledCategories::Entry>{{"chat", {"push", "email"}}, {"tasks", {}}}));
  EXPECT_FALSE(fake.requests().last().hasHeader("SAAS-APP-TOKEN"));
  // A list, a text where the map belongs and a bare null are successful answers that read as
  // nothing disabled, not failures.
  for (const Json& odd : {Json::array(), Json{{"disabled_categories", "none"}}, Json(nullptr)}) {
    fake.organizationSettings = odd;
    const auto empty = runTask(repository->getDisabledNotifications(QStringLiteral("t")));
    ASSERT_TRUE(empty.has_value()) << odd.dump();
    EXPECT_TRUE(empty->isEmpty());
  }
  DisabledCategories map;
  // "chat" is set before "calls" although it sorts after it, so the expected body below shows that
  // insertion order is kept. The empty list must arrive as [] so that the category is not lost.
  map.set("chat", {});
  map.set("calls", {"push"});
  ASSERT_TRUE(runTask(repository->saveDisabledNotifications(QStringLiteral("t"), map)).has_value());
  EXPECT_EQ(fake.requests().last().method, "PUT");
  EXPECT_EQ(fake.organizationSettings.dump(),
            R"({"disabled_categories":{"chat":[],"calls":["push"]}})");
  // An HTTP error must come back as a value carrying its status; runTask would otherwise end with
  // the exception.
  fake.failStatus = 500;
  const auto failed = runTask(repository->saveDisabledNotifications(QStringLiteral("t"), map));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().as<ServerFailure>()->statusCode, 500);
}

TEST_F(NotificationsTest, PushTokensAreRegisteredAndRemovedWithoutReachingTheLog) {
  QStringList lines;
  setConsoleLogSink([&](const QString& line) { lines << line; });
  ASSERT_TRUE(runTask(repository->setFirebaseToken("push-secret-1", "sso-7")).has_value());
  EXPECT_EQ(fake.deviceTokens.value("push-secret-1"), "sso-7");
  // The body holds exactly these two keys, the token and the member it belongs to.
  EXPECT_EQ(fake.requests().last().json(), (Json{{"token", "push-secret-1"}, {"sso_id", "sso-7"}}));
  ASSERT_TRUE(runTask(repository->deleteFirebaseToken("push-secret-1")).has_value());
  ASSERT_TRUE(runTask(repository->deleteCallPushToken("push-secret-1")).has_value());
  // Both deletions use the same token text; the two separate lists show that each went to its own
  // kind of token.
  EXPECT_EQ(fake.deletedDeviceTokens, QStringList{"push-secret-1"});
  EXPECT_EQ(fake.deletedCallTokens, QStringList{"push-secret-1"});
  // With the service unreachable there is no HTTP status, and the failure carries -1 in its place.
  fake.down = true;
  const auto offline = runTask(repository->deleteFirebaseToken("push-secret-1"));
  ASSERT_FALSE(offline.has_value());
  EXPECT_EQ(offline.error().as<ServerFailure>()->statusCode, -1);
  EXPECT_TRUE(lines.filter("deleteFirebaseToken error ").size() == 1);
  // The failed deletion has written an error line by now, so this also covers error text, where a
  // token from the request could turn up.
  for (const auto& line : lines) EXPECT_FALSE(line.contains("push-secret")) << line.toStdString();
}

// Pages read and written again: every key, in the service's order, nulls included, numbers cut
// and a missing list written as an empty one.
TEST(NotificationDtos, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // The keys are shuffled, so the expected text shows that the order comes from the wire table.
  // The identifier 3.7 becomes 3, the count 2.5 becomes 2, and the unknown key "other" is dropped.
  const Json feed = Json::parse(R"({"results": [{"message_body": "b", "id": 3.7, "is_read": false,
      "distribution_date": "2026-03-01T10:00:00Z", "redirect_url": null, "other": [1]}, {"id": 4}],
      "next": 2, "count": 2.5})");
  EXPECT_EQ(jsonText(NotificationsPageApiDto::fromJson(feed).toJson()),
            R"({"count":2,"next":2,"results":[{"id":3,"created_at":null,"distribution_date":"2026-)"
            R"(03-01T10:00:00Z","is_read":false,"is_seen":null,"message_category":null,"message_su)"
            R"(bject":null,"message_body":"b","redirect_url":null},{"id":4,"created_at":null,"dist)"
            R"(ribution_date":null,"is_read":null,"is_seen":null,"message_category":null,"message_)"
            R"(subject":null,"message_body":null,"redirect_url":null}]})");
  EXPECT_EQ(jsonText(NotificationsPageApiDto::fromJson(Json{{"results", nullptr}}).toJson()),
            R"({"count":null,"next":null,"results":[]})");
  // The first template lacks "description" and the second has null channels; a missing key and a
  // null one are both written as null.
  const Json templates = Json::parse(R"({"count": 2, "results": [{"enabled": false, "id": 1,
      "channels_available": ["push", "email"], "name": "Chat"}, {"id": 2.0,
      "channels_available": null}]})");
  EXPECT_EQ(jsonText(NotificationTemplatesPageApiDto::fromJson(templates).toJson()),
            R"({"count":2,"next":null,"results":[{"id":1,"name":"Chat","description":null,"categor)"
            R"(y":null,"enabled":false,"channels_available":["push","email"]},{"id":2,"name":null,)"
            R"("description":null,"category":null,"enabled":null,"channels_available":null}]})");
}

TEST(NotificationDtos, WronglyShapedPagesAreRefusedWhole) {
  // Four places where the shape can be wrong: "results" as an object, "count" as text, an entry
  // that is itself a list, and a page that is a list.
  const Json feeds[] = {Json{{"results", {{"id", 1}}}}, Json{{"count", "2"}},
                        Json{{"results", Json::array({Json::array()})}}, Json::array()};
  for (const Json& feed : feeds)
    EXPECT_THROW(NotificationsPageApiDto::fromJson(feed), std::runtime_error) << feed.dump();
  // A channel that is a number, channels given as one text, and an entry without "id": each lies
  // inside a single entry and still refuses the page.
  const Json templates[] = {
      Json{{"results", Json::array({Json{{"id", 1}, {"channels_available", {1}}}})}},
      Json{{"results", Json::array({Json{{"id", 1}, {"channels_available", "push"}}})}},
      Json{{"results", Json::array({Json{{"name", "no id"}}})}}};
  for (const Json& page : templates)
    EXPECT_THROW(NotificationTemplatesPageApiDto::fromJson(page), std::runtime_error)
        << page.dump();
}
