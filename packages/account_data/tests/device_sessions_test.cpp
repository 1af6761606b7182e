/*
 * Checks the list of devices a member is signed in on: how it gets from the service's answer into
 * the cache, and how revoking and QR approval reach the service. The test class puts a repository
 * over the fixture's fake service and store; tests set the fake's answer, call syncActiveSessions
 * and look at the rows or the stream. The revocation test needs that sync first, since it compares
 * the cache before and after. A cache that throws stands in where a write has to fail.
 */
#include "account_fixture.h"

using namespace account_store;

namespace {
// When current is not given, the is_current key is absent and not false, which lets a test reach
// the reader's default.
Json sessionJson(const char* id, std::optional<bool> current = std::nullopt) {
  Json s{{"id", id},
         {"device_name", std::string("Device ") + id},
         {"auth_method", "google"},
         {"kind", "web"}};
  if (current) s["is_current"] = *current;
  return s;
}

class DeviceSessionsTest : public AccountFixture {
protected:
  void SetUp() override {
    // Runs first because the lines below use the fixture's store, module, headers and refresh.
    AccountFixture::SetUp();
    local = std::make_shared<DeviceManagerLocaleSourceImpl>(store);
    devices = std::make_shared<DeviceManagerRepositoryImpl>(
        std::make_shared<DeviceManagerApiService>(module.getPlatformUsersDio(headers, refresh)),
        local);
  }
  // Reads the store directly, past the repository, so tests see what was really cached.
  std::vector<AccountSessionBox> rows() { return store->box<AccountSessionBox>().getAll(); }
  // Hides the fixture's member of the same name; in these tests local is the device cache.
  std::shared_ptr<DeviceManagerLocaleSourceImpl> local;
  std::shared_ptr<DeviceManagerRepositoryImpl> devices;
};

// A cache whose write fails.
class BrokenSessionCache : public DeviceManagerLocaleSourceImpl {
public:
  using DeviceManagerLocaleSourceImpl::DeviceManagerLocaleSourceImpl;
  void syncUserSessions(std::vector<AccountSessionBox>) override {
    throw objectstore::StoreError("disk full");
  }
};
}  // namespace

TEST_F(DeviceSessionsTest, SynchronisingReplacesTheCacheInTheServiceOrder) {
  // "b" comes before "a", so sorting by identifier would be noticed.
  fake.sessions = {sessionJson("b", true), sessionJson("a")};
  auto stream = collect(devices->streamAccountSessions());
  ASSERT_TRUE(runTask(devices->syncActiveSessions()).has_value());
  // The stream is opened before the sync and can first emit an empty list, so the wait asks for
  // two entries and not just for a value.
  ASSERT_TRUE(
      waitUntil([&] { return !stream->values.empty() && stream->values.back().size() == 2; }));
  const auto& list = stream->values.back();
  EXPECT_EQ(list[0].id, "b");
  EXPECT_TRUE(list[0].isCurrent);
  EXPECT_FALSE(list[1].isCurrent);  // no "is_current"
  EXPECT_EQ(sessionAuthMethodFromString(list[1].authMethod), SessionAuthMethodType::google);
}

TEST_F(DeviceSessionsTest, AnswersWithoutResultsLeaveTheCacheAndAnEmptyListEmptiesIt) {
  fake.sessions = {sessionJson("a")};
  ASSERT_TRUE(runTask(devices->syncActiveSessions()).has_value());
  // A null or missing list succeeds but keeps the cached row; only an actual empty array, sent
  // further down, clears it.
  for (const Json& answer : {Json{{"results", nullptr}}, Json::object()}) {
    fake.sessionsAnswer = answer;
    ASSERT_TRUE(runTask(devices->syncActiveSessions()).has_value());
    EXPECT_EQ(rows().size(), 1u) << answer.dump();
  }
  fake.sessionsAnswer = Json{{"results", Json::array()}};
  ASSERT_TRUE(runTask(devices->syncActiveSessions()).has_value());
  EXPECT_TRUE(rows().empty());
}

TEST_F(DeviceSessionsTest, AFailedCacheWriteIsAFailure) {
  fake.sessions = {sessionJson("a")};
  // The service answers normally here, so the failure comes from the cache. The StoreError has to
  // be turned into a failure value instead of reaching the caller as an exception.
  DeviceManagerRepositoryImpl broken(
      std::make_shared<DeviceManagerApiService>(module.getPlatformUsersDio(headers, refresh)),
      std::make_shared<BrokenSessionCache>(store));
  const auto result = runTask(broken.syncActiveSessions());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is<OtherFailure>());
}

TEST_F(DeviceSessionsTest, RevokingNeedsAnIdentifierAndTheServiceFirst) {
  fake.sessions = {sessionJson("a"), sessionJson("b"), sessionJson("c", true)};
  ASSERT_TRUE(runTask(devices->syncActiveSessions()).has_value());
  const int before = fake.server().requestCount();
  // Between the slashes of the path these would not name a session: "." and ".." are path segments
  // that URL handling may resolve away, giving a different address.
  for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    const auto refused = runTask(devices->revokeSession(bad));
    ASSERT_FALSE(refused.has_value()) << bad.toStdString();
    EXPECT_TRUE(refused.error().is<OtherFailure>());
  }
  EXPECT_EQ(fake.server().requestCount(), before);  // no "account/sessions//"

  ASSERT_TRUE(runTask(devices->revokeSession("a")).has_value());
  EXPECT_EQ(fake.requests().last().path, "/account/sessions/a/");
  EXPECT_EQ(rows().size(), 2u);
  ASSERT_TRUE(runTask(devices->revokeSession("unknown")).has_value());  // no cached row: still sent

  // The row goes only after the service has agreed: on 403 "b" stays cached and the count remains
  // two.
  fake.failStatus = 403;
  const auto denied = runTask(devices->revokeSession("b"));
  ASSERT_FALSE(denied.has_value());
  EXPECT_EQ(denied.error().as<ServerFailure>()->statusCode, 403);
  EXPECT_EQ(rows().size(), 2u);
  fake.failStatus.reset();

  ASSERT_TRUE(runTask(devices->revokeAllSessions()).has_value());
  EXPECT_EQ(fake.requests().last().path, "/account/sessions/revoke-all-others/");
  // The path speaks of the others, yet the whole cache is emptied, including the row of the
  // current session "c".
  EXPECT_TRUE(rows().empty());
  fake.down = true;
  const auto offline = runTask(devices->revokeAllSessions());
  EXPECT_EQ(offline.error().as<ServerFailure>()->statusCode, -1);
}

TEST_F(DeviceSessionsTest, QrApprovalBodies) {
  // The call takes the nonce first and the session second; the different texts would expose a swap
  // in the body.
  const auto scanned = runTask(devices->scanQrAuth("nonce-1", "sid-1"));
  ASSERT_TRUE(scanned.has_value());
  EXPECT_EQ(fake.qrScans.last(), (Json{{"session_id", "sid-1"}, {"nonce", "nonce-1"}}));
  EXPECT_EQ(scanned->webDevice->deviceName, "Firefox on Linux");
  EXPECT_EQ(scanned->organizationName, "Acme");
  // Without an organisation the key is left out of the body, not sent as null; 42 below is sent as
  // a number.
  ASSERT_TRUE(runTask(devices->acceptQrAuth(std::nullopt, "sid-1")).has_value());
  EXPECT_EQ(fake.qrApprovals.last(), (Json{{"session_id", "sid-1"}}));
  ASSERT_TRUE(runTask(devices->acceptQrAuth(42, "sid-1")).has_value());
  EXPECT_EQ(fake.qrApprovals.last(), (Json{{"session_id", "sid-1"}, {"organization_id", 42}}));
  ASSERT_TRUE(runTask(devices->denyQrAuth("sid-1")).has_value());
  EXPECT_EQ(fake.qrDenials.last(), (Json{{"session_id", "sid-1"}}));
}

TEST(AccountSessionDtos, WrongTypesFailAndTheWriterGivesAllKeys) {
  EXPECT_THROW(AccountSessionApiDto::fromJson(Json{{"id", 5}}), std::runtime_error);
  EXPECT_THROW(AccountSessionApiDto::fromJson(Json{{"organization", "acme"}}), std::runtime_error);
  const auto dto = AccountSessionApiDto::fromJson(Json{{"id", "s"}});
  const Json written = dto.toJson();
  // Only id was set, yet all 15 keys are written, the unset ones as null.
  EXPECT_EQ(written.size(), 15u);
  // Sorted by name, auth_method would come before id, so id in front shows that the writer's own
  // order is kept.
  EXPECT_EQ(written.begin().key(), "id");
  EXPECT_TRUE(written["auth_method"].is_null());
  EXPECT_EQ(AccountSessionApiDto::fromJson(written), dto);
}
