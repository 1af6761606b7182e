// Runs against a real Secret Service only inside scripts/test-keyring, which starts a private
// D-Bus session with an unlocked gnome-keyring and sets TARVO_REAL_KEYRING to the phase to run.
#include "auth_data/local/auth_local_source.h"
#include "auth_data/local/secure_storage.h"

#include <gtest/gtest.h>

#include "support/async.h"

namespace {

const QString kService = QStringLiteral("app.tarvo.test.real_keyring");

QString phase() { return qEnvironmentVariable("TARVO_REAL_KEYRING"); }

#define REQUIRE_PHASE(name)                                                        \
  do {                                                                             \
    if (phase() == QLatin1String("missing-tools"))                                 \
      GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed"; \
    if (phase() != QLatin1String(name))                                            \
      GTEST_SKIP() << "runs only inside scripts/test-keyring (phase " name ")";    \
  } while (0)

}  // namespace

TEST(RealKeyring, TokensGoIntoTheKeyringNotIntoMemory) {
  REQUIRE_PHASE("write");
  auto storage = std::make_shared<KeychainSecureStorage>(kService);
  AuthLocalSourceImpl tokens(storage);
  runTask(tokens.setTokens("first-access", "first-refresh"), 20000);
  EXPECT_EQ(runTask(tokens.getAccessToken(), 20000), std::optional<QString>("first-access"));
  // A change goes through to the keyring at once.
  runTask(tokens.setTokens("access-in-keyring", "refresh-in-keyring"), 20000);
  EXPECT_EQ(runTask(storage->read("access"), 20000), std::optional<QString>("access-in-keyring"));
  EXPECT_EQ(runTask(storage->read("refresh"), 20000), std::optional<QString>("refresh-in-keyring"));
  EXPECT_FALSE(KeychainSecureStorage::isSessionOnly());
  // Another handle on the same service sees the entries.
  AuthLocalSourceImpl other(std::make_shared<KeychainSecureStorage>(kService));
  EXPECT_EQ(runTask(other.getAccessToken(), 20000), std::optional<QString>("access-in-keyring"));
  EXPECT_EQ(runTask(other.getRefreshToken(), 20000), std::optional<QString>("refresh-in-keyring"));
  EXPECT_FALSE(runTask(storage->read("organization"), 20000).has_value());
}

TEST(RealKeyring, AnotherProcessReadsThemBackAndRemovesThem) {
  REQUIRE_PHASE("read");
  auto storage = std::make_shared<KeychainSecureStorage>(kService);
  AuthLocalSourceImpl tokens(storage);
  EXPECT_EQ(runTask(tokens.getAccessToken(), 20000), std::optional<QString>("access-in-keyring"));
  EXPECT_EQ(runTask(tokens.getRefreshToken(), 20000), std::optional<QString>("refresh-in-keyring"));
  runTask(tokens.removeTokens(), 20000);
  EXPECT_FALSE(runTask(tokens.getAccessToken(), 20000).has_value());
  EXPECT_FALSE(runTask(tokens.getRefreshToken(), 20000).has_value());
  // Gone from the keyring too, not only from memory.
  EXPECT_FALSE(runTask(storage->read("access"), 20000).has_value());
  EXPECT_FALSE(runTask(storage->read("refresh"), 20000).has_value());
  EXPECT_FALSE(runTask(AuthLocalSourceImpl(storage).getAccessToken(), 20000).has_value());
  // Removing what is not there is no error.
  runTask(tokens.removeTokens(), 20000);
  EXPECT_FALSE(KeychainSecureStorage::isSessionOnly());
}
