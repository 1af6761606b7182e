/*
 * Checks how `AuthLocalSourceImpl` keeps the access and refresh token in memory in front of a
 * slower, fallible secure storage. The plain tests put it directly on a `MemorySecureStorage`,
 * whose counters and failure switches show which storage calls happened. The fixture tests add a
 * stub server, so they also see which token a request carries. The last test leaves the in-memory
 * double and runs `KeychainSecureStorage` itself with no reachable D-Bus session.
 */
#include "auth_fixture.h"

// An empty refresh token is valid and reads back as an empty text, which differs from no token at
// all. One `setTokens` costs two writes, one for each key.
TEST(TokenStore, WritesAccessThenRefreshAndRemovesBoth) {
  auto storage = std::make_shared<MemorySecureStorage>();
  AuthLocalSourceImpl store(storage);
  EXPECT_FALSE(runTask(store.getAccessToken()).has_value());
  runTask(store.setTokens("a1", ""));
  EXPECT_EQ(runTask(store.getAccessToken()), std::optional<QString>("a1"));
  EXPECT_EQ(runTask(store.getRefreshToken()), std::optional<QString>(""));
  EXPECT_EQ(storage->writes, 2);
  // An entry of another owner in the same storage: `removeTokens` must delete its own two keys and
  // leave this one.
  storage->entries.insert("organization_id", "5");
  runTask(store.removeTokens());
  EXPECT_FALSE(runTask(store.getAccessToken()).has_value());
  EXPECT_FALSE(runTask(store.getRefreshToken()).has_value());
  EXPECT_EQ(storage->entries.value("organization_id"), "5");
}

// The list covers an empty access token, a space, a line break in either token and a non-ASCII
// letter. An Authorization header is one line of text, so such values could not travel in it
// intact.
TEST(TokenStore, RefusesTokensThatCannotBeSentAndWritesNothing) {
  auto storage = std::make_shared<MemorySecureStorage>();
  AuthLocalSourceImpl store(storage);
  const std::pair<const char*, const char*> bad[] = {
      {"", "r"}, {"a b", "r"}, {"a\r\nX: 1", "r"}, {"a", "r\n"}, {"\xC3\xA4", "r"}};
  for (const auto& [access, refresh] : bad) {
    EXPECT_THROW(runTask(store.setTokens(QString::fromUtf8(access), QString::fromUtf8(refresh))),
                 InvalidTokenError)
        << access;
  }
  // The pair "a" and "r\n" has a good access token, so zero writes also proves that both tokens
  // are checked before the first one is stored.
  EXPECT_EQ(storage->writes, 0);
}

// A failed read throws instead of giving `nullopt`, because callers take `nullopt` to mean that no
// token is stored.
TEST(TokenStore, StorageFailuresReachTheCaller) {
  auto storage = std::make_shared<MemorySecureStorage>();
  AuthLocalSourceImpl store(storage);
  storage->failReads = true;
  EXPECT_THROW(runTask(store.getAccessToken()), SecureStorageError);
  storage->failWrites = true;
  EXPECT_THROW(runTask(store.setTokens("a", "r")), SecureStorageError);
}

namespace {

// The stub route echoes the Authorization header it received, and the server's request list keeps
// it for the assertions.
class TokenMemoryTest : public AuthFixture {
protected:
  void SetUp() override {
    AuthFixture::SetUp();
    server->on("GET", QStringLiteral("/chat/items"), [](const RecordedRequest& r) {
      return StubResponse::json({{"authorization", r.header("Authorization").toStdString()}});
    });
  }
  // What the last request to the stub carried as its access token.
  QByteArray lastAuthorization() const {
    // `last()` must not be called on an empty list, so no request yet gives an empty value.
    const auto requests = server->requests();
    return requests.isEmpty() ? QByteArray() : requests.last().header("Authorization");
  }
};

}  // namespace

// Every first request waits for the same keyring read; later ones cost none.
TEST_F(TokenMemoryTest, ManyRequestsReadTheKeyringOnce) {
  startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
  // Slow storage keeps the first read unfinished while the other requests start, so they have to
  // share it.
  storage->slow = true;
  auto client = serviceClient();
  const auto results = runTask(fetchMany(client, 20), 20000);
  for (const auto& r : results) ASSERT_TRUE(r.has_value()) << r.error().message.toStdString();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))));
  // 20 parallel and 5 later requests make 25 on the server, yet each key is read a single time.
  EXPECT_EQ(storage->operations, QStringList({"read access", "read refresh"}));
  EXPECT_EQ(server->requestCount(), 25);
  for (const auto& r : server->requests()) EXPECT_EQ(r.header("Authorization"), "Bearer acc");
}

TEST_F(TokenMemoryTest, AChangeIsWrittenThroughAndTheNextRequestCarriesIt) {
  startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
  auto client = serviceClient();
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))));
  runTask(local->setTokens("acc-2", "ref-2"));
  EXPECT_EQ(stored("access"), std::optional<QString>("acc-2"));
  EXPECT_EQ(stored("refresh"), std::optional<QString>("ref-2"));
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))));
  EXPECT_EQ(lastAuthorization(), "Bearer acc-2");
  // Both reads belong to the first request, one per key. The change updates memory itself, so the
  // second request needs no further read.
  EXPECT_EQ(storage->reads, 2);
}

TEST_F(TokenMemoryTest, ClearingRemovesTheTokensFromMemoryAndKeyring) {
  startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
  storage->entries.insert("organization", "acme");
  auto client = serviceClient();
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))));
  runTask(local->removeTokens());
  EXPECT_FALSE(stored("access"));
  EXPECT_FALSE(stored("refresh"));
  EXPECT_EQ(stored("organization"), std::optional<QString>("acme"));
  // Emptying the list first makes the later count of 0 show that a request without a token fails
  // before it is sent.
  server->clearRequests();
  auto result = runTask(client->get(QStringLiteral("items")));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().cause, (Json{{"no_token", "no_token"}}));
  EXPECT_EQ(server->requestCount(), 0);
  EXPECT_EQ(storage->reads, 2);  // known to be gone, not read again
}

// A change made while the first read is still on its way is what the store keeps.
TEST_F(TokenMemoryTest, AChangeDuringTheFirstReadIsNotUndoneByIt) {
  struct Case {
    const char* name;
    std::function<QCoro::Task<void>()> change;
    std::optional<QString> access;
  };
  // The lambdas use `local` when they are called, which is after `startWithKeyring` has prepared
  // that case.
  const QList<Case> cases{
      {"set", [&] { return local->setTokens("acc-2", "ref-2"); }, QStringLiteral("acc-2")},
      {"remove", [&] { return local->removeTokens(); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
    storage->slow = true;
    // A `QCoro::Task` starts running when it is created, so the read is already under way before
    // the change begins.
    QCoro::Task<std::optional<QString>> reading = local->getAccessToken();
    runTask(c.change());
    // In the "set" case the read began while the keyring held "acc", but it must return "acc-2".
    // Handing out the value it loaded would bring back a replaced or removed token.
    EXPECT_EQ(runTask(std::move(reading)), c.access);
    EXPECT_EQ(runTask(local->getAccessToken()), c.access);
    EXPECT_EQ(stored("access"), c.access);
  }
}

TEST_F(TokenMemoryTest, AFailedReadReachesEveryoneWaitingAndTheNextCallReadsAgain) {
  startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
  storage->slow = true;
  storage->failReads = true;
  QCoro::Task<std::optional<QString>> first = local->getAccessToken();
  QCoro::Task<std::optional<QString>> second = local->getRefreshToken();
  EXPECT_THROW(runTask(std::move(first)), SecureStorageError);
  EXPECT_THROW(runTask(std::move(second)), SecureStorageError);
  // Both callers wait on one load, and it stops at the first failing key, so only one read is
  // counted.
  EXPECT_EQ(storage->reads, 1);
  storage->failReads = false;
  EXPECT_EQ(runTask(local->getRefreshToken()), std::optional<QString>("ref"));
  // The failure is not remembered: the retry reads both keys, and 1 + 2 gives 3.
  EXPECT_EQ(storage->reads, 3);
}

// The keyring refusing a change is logged without the token, reaches the caller, and the memory
// copy follows the change all the same.
TEST_F(TokenMemoryTest, AChangeTheKeyringRefusesIsLoggedAndMemoryFollowsIt) {
  startWithKeyring(QStringLiteral("acc"), QStringLiteral("ref"));
  ASSERT_EQ(runTask(local->getAccessToken()), std::optional<QString>("acc"));
  storage->failWrites = true;
  LogCapture log;
  EXPECT_THROW(runTask(local->setTokens("acc-secret", "ref-secret")), SecureStorageError);
  EXPECT_EQ(runTask(local->getAccessToken()), std::optional<QString>("acc-secret"));
  EXPECT_EQ(runTask(local->getRefreshToken()), std::optional<QString>("ref-secret"));
  // Memory and keyring now differ on purpose: callers get "acc-secret" while the keyring still
  // holds "acc".
  EXPECT_EQ(stored("access"), std::optional<QString>("acc"));
  EXPECT_TRUE(log.contains(QStringLiteral("write refused")));
  EXPECT_THROW(runTask(local->removeTokens()), SecureStorageError);
  EXPECT_FALSE(runTask(local->getAccessToken()).has_value());
  EXPECT_TRUE(log.contains(QStringLiteral("delete refused")));
  // Both new tokens contain "secret", so one search covers the two of them.
  EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << log.text().toStdString();
}

// Changes reach the keyring one after the other, never one's access token beside another's
// refresh token; a change overtaken while it waited for its turn is not written at all.
TEST_F(TokenMemoryTest, ChangesReachTheKeyringOneAtATimeAndTheLastOneWins) {
  // All three changes are started before any is awaited. The first is already writing, the removal
  // is overtaken by the third while it waits, and so no delete appears in the operations.
  storage->slow = true;
  QCoro::Task<void> first = local->setTokens("a1", "r1");
  QCoro::Task<void> second = local->removeTokens();
  QCoro::Task<void> third = local->setTokens("a3", "r3");
  runTask(std::move(first));
  runTask(std::move(second));
  runTask(std::move(third));
  EXPECT_EQ(storage->operations, QStringList({"write access a1", "write refresh r1",
                                              "write access a3", "write refresh r3"}));
  EXPECT_EQ(stored("access"), std::optional<QString>("a3"));
  EXPECT_EQ(runTask(local->getRefreshToken()), std::optional<QString>("r3"));
  // After a change the store knows both values, so even the first get needs no read.
  EXPECT_EQ(storage->reads, 0);
}

// Without any D-Bus session there is no keyring: entries live in memory for the session, every
// handle of the service sees them, and the member is told once.
TEST(KeychainSecureStorage, WithoutAKeyringEntriesLiveInMemoryAndTheMemberIsToldOnce) {
  const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvo-test-bus");
  // The session-only state is shared by all handles in the process, so it is reset before the test
  // and again after it.
  KeychainSecureStorage::resetSessionState();
  QStringList notices;
  Subscription sub =
      KeychainSecureStorage::notRememberedNotice().listen([&](const QString& n) { notices << n; });

  KeychainSecureStorage first(QStringLiteral("tarvo.test.nokeyring"));
  KeychainSecureStorage second(QStringLiteral("tarvo.test.nokeyring"));
  runTask(first.write("access", "a1"), 20000);
  EXPECT_TRUE(KeychainSecureStorage::isSessionOnly());
  EXPECT_EQ(runTask(second.read("access")), std::optional<QString>("a1"));
  runTask(second.write("refresh", "r1"));
  runTask(first.remove("access"));
  EXPECT_FALSE(runTask(second.read("access")).has_value());
  EXPECT_EQ(runTask(first.read("refresh")), std::optional<QString>("r1"));
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  // One more round of events lets a second notice arrive, so that the comparison with a single
  // entry would catch it.
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, QStringList{"tokens_not_remembered"});

  KeychainSecureStorage::resetSessionState();
  // A null value means the variable was not set, which differs from set but empty, so it is
  // removed again instead of being set to an empty text.
  if (savedBus.isNull())
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}
