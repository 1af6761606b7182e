#include "auth_fixture.h"

TEST(TokenStore, WritesAccessThenRefreshAndRemovesBoth) {
  auto storage = std::make_shared<MemorySecureStorage>();
  AuthLocalSourceImpl store(storage);
  EXPECT_FALSE(runTask(store.getAccessToken()).has_value());
  runTask(store.setTokens("a1", ""));
  EXPECT_EQ(runTask(store.getAccessToken()), std::optional<QString>("a1"));
  EXPECT_EQ(runTask(store.getRefreshToken()), std::optional<QString>(""));
  EXPECT_EQ(storage->writes, 2);
  storage->entries.insert("organization_id", "5");
  runTask(store.removeTokens());
  EXPECT_FALSE(runTask(store.getAccessToken()).has_value());
  EXPECT_FALSE(runTask(store.getRefreshToken()).has_value());
  EXPECT_EQ(storage->entries.value("organization_id"), "5");
}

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
  EXPECT_EQ(storage->writes, 0);
}

TEST(TokenStore, StorageFailuresReachTheCaller) {
  auto storage = std::make_shared<MemorySecureStorage>();
  AuthLocalSourceImpl store(storage);
  storage->failReads = true;
  EXPECT_THROW(runTask(store.getAccessToken()), SecureStorageError);
  storage->failWrites = true;
  EXPECT_THROW(runTask(store.setTokens("a", "r")), SecureStorageError);
}

// Without any D-Bus session there is no keyring: entries live in memory for the session, every
// handle of the service sees them, and the member is told once.
TEST(KeychainSecureStorage, WithoutAKeyringEntriesLiveInMemoryAndTheMemberIsToldOnce) {
  const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvo-test-bus");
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
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, QStringList{"tokens_not_remembered"});

  KeychainSecureStorage::resetSessionState();
  if (savedBus.isNull())
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}
