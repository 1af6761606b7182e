/*
 * Runs a MailCoreSource against the fixture's fake core service and checks the requests recorded
 * there. One client is used throughout while the keyring entry changes between requests, so a
 * domain remembered from an earlier request would show up as a wrong header. Token requests are
 * then checked with and without an address.
 */
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "mail_fixture.h"

#include <QHash>

#include "support/memory_keyring.h"

namespace {

// The core service's client of mail: the member's access token, and the organisation's domain
// read from the keyring on every request.
TEST_F(MailDataFixture, CoreRequestsCarryTheTokenAndTheCurrentOrganisationDomain) {
  connect();
  auto keyring = std::make_shared<MemoryKeyring>();
  auto session = std::make_shared<AuthSession>();
  auto local = std::make_shared<AuthLocalSourceImpl>(keyring);
  runTask(local->setTokens("access-1", "refresh-1"));
  auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
  auto refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
  MailCoreSource core(MailDataModule().mailCoreDio(headers, refresh, keyring));
  // The local core is the client under test; this->core is the fixture's fake service that answers
  // it.
  this->core.mailDirectory = Json::array();

  struct Case {
    std::optional<QString> domain;
    QByteArray header;
  };
  // A missing entry and an empty one must look the same to the service: no domain value.
  for (const auto& c : {Case{std::nullopt, {}}, Case{QString(), {}},
                        Case{QStringLiteral("acme.example"), "acme.example"}}) {
    if (c.domain)
      keyring->entries.insert("organization", *c.domain);
    else
      keyring->entries.remove("organization");
    runTask(core.directory(" a b "));
    const auto request = this->core.requests().last();
    EXPECT_EQ(request.header("X-Organization-Domain"), c.header);
    EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(request.queryValue("search"), " a b ");  // the source sends it unchanged
  }
  this->core.mailToken = [](const Json&) -> std::optional<Json> {
    return Json{{"access_token", "jt"}, {"jmap_session_url", "https://mail.example/jmap/"}};
  };
  // The answer above has no expires_in, so the lifetime falls back to 900 seconds.
  EXPECT_EQ(runTask(core.token(std::nullopt)).expiresIn, std::chrono::seconds(900));
  EXPECT_EQ(this->core.mailTokenRequests.last(), Json::object());
  runTask(core.token(QStringLiteral("alice@example.com")));
  EXPECT_EQ(this->core.mailTokenRequests.last(), (Json{{"address", "alice@example.com"}}));
}

}  // namespace
