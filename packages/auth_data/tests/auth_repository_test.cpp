/*
 * Runs the sign-in repository against a local stub server and an in-memory keyring, checking what
 * goes over the wire, what ends up stored and which failure comes back. Calls go through the use
 * cases or straight to the repository, then through the real API service and token store that the
 * base fixture builds. Each test first registers the stub's answers, then runs the task to its
 * end, then inspects the recorded requests and the stored entries. Both recordings pile up within
 * a test, so they are cleared wherever a later check must see one call alone.
 */
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "auth_fixture.h"
#include "common/api_url.h"

namespace {

using namespace std::chrono_literals;

class AuthRepositoryTest : public AuthFixture {
protected:
  // The base SetUp has to run first: it creates `api` and `local`, which are null pointers until
  // then. The repository is new for each test, so no social state is pending when a test begins.
  void SetUp() override {
    AuthFixture::SetUp();
    repository = std::make_shared<AuthRepositoryImpl>(api, local);
  }

  // The one request that reached the stub, checked for method and path.
  RecordedRequest only(const char* method, const char* path) {
    // The checks are EXPECT because ASSERT returns without a value and so cannot stand in a
    // function that returns a request. The empty check then keeps first() from being called on an
    // empty list. Every request counts here, so a test that has already sent one calls
    // clearRequests() before using this.
    const auto requests = server->requests();
    EXPECT_EQ(requests.size(), 1);
    if (requests.isEmpty()) return {};
    EXPECT_EQ(requests.first().method, method);
    EXPECT_EQ(requests.first().path, path);
    EXPECT_TRUE(requests.first().query.isEmpty());
    return requests.first();
  }

  std::shared_ptr<AuthRepositoryImpl> repository;
};

const Json kTokens{{"access", "acc-1"}, {"refresh", "ref-1"}};

}  // namespace

// Every sign-in that answers with tokens stores them, access first.
TEST_F(AuthRepositoryTest, EachSignInSendsItsRequestAndStoresTheTokens) {
  struct Case {
    const char* name;
    const char* path;
    // Holds a function and not a task, because a QCoro task starts running as soon as it is
    // created: tasks put directly in the table would send their requests before the stub has its
    // answer and before the loop clears the recordings.
    std::function<QCoro::Task<Either<void>>()> run;
    const char* body;
    QByteArray authorization;  // empty: no header at all
  };
  // The two passkey cases show that the credential text is parsed and embedded as JSON, not sent
  // as a quoted string, and that any JSON value goes through, even [1,2]. Without a challenge the
  // challenge_id key is left out altogether, not written as null.
  const QList<Case> cases{
      {"password",
       "/authorization/token/",
       [&] {
         return LoginUseCase(repository).call({"me@x.io", "pa55", "acme"});
       },
       R"({"username":"me@x.io","password":"pa55","domain_name":"acme"})",
       {}},
      {"one-time code", "/authorization/token/otp/verify/",
       [&] {
         return VerifyOtpCodeUseCase(repository).call({"123456", "otp-tok"});
       },
       R"({"otp_code":"123456"})", "Token otp-tok"},
      {"e-mail link", "/authorization/token/otp/link/verify/",
       [&] {
         return VerifyOtpLinkUseCase(repository).call({"link-tok", "otp-tok"});
       },
       R"({"token":"link-tok"})", "Token otp-tok"},
      {"passkey with challenge",
       "/authorization/passkey/authenticate/verify/",
       [&] {
         return VerifyPasskeyAuthUseCase(repository)
             .call({"ch-1", R"({"id":"c","type":"public-key"})"});
       },
       R"({"platform":"mobile","challenge_id":"ch-1","credential":{"id":"c","type":"public-key"}})",
       {}},
      {"passkey without challenge",
       "/authorization/passkey/authenticate/verify/",
       [&] {
         return VerifyPasskeyAuthUseCase(repository).call({std::nullopt, "[1,2]"});
       },
       R"({"platform":"mobile","credential":[1,2]})",
       {}},
  };
  // This pattern answers every path with tokens, so a request to a wrong address would still
  // succeed; it is the path check in only() that catches it.
  server->on("POST", QRegularExpression(".*"), StubResponse::json(kTokens));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the entries left by the previous case would satisfy the checks at the end of
    // the loop, since every case stores the same two values.
    storage->entries.clear();
    server->clearRequests();
    auto result = runTask(c.run());
    ASSERT_TRUE(result.has_value()) << result.error().toString().toStdString();
    const RecordedRequest r = only("POST", c.path);
    EXPECT_EQ(r.text(), c.body);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // The header must be truly absent for the password and passkey cases, not merely empty. The
    // one-time code and the link send the token from the code request under the "Token" scheme.
    EXPECT_EQ(r.hasHeader("Authorization"), !c.authorization.isEmpty());
    if (!c.authorization.isEmpty()) {
      EXPECT_EQ(r.header("Authorization"), c.authorization);
    }
    EXPECT_EQ(stored("access"), std::optional<QString>("acc-1"));
    EXPECT_EQ(stored("refresh"), std::optional<QString>("ref-1"));
  }
}

// A missing refresh token does not fail the login. It is written as an empty text, so the keyring
// entry exists and differs from none, which stored() would give had nothing been written.
TEST_F(AuthRepositoryTest, ALoginAnswerWithoutRefreshStoresTheEmptyText) {
  server->on("POST", "/authorization/token/",
             StubResponse::json({{"access", "a"}, {"organization_id", 7.9}}));
  ASSERT_TRUE(runTask(repository->login("u", "p", "d")).has_value());
  EXPECT_EQ(stored("access"), std::optional<QString>("a"));
  EXPECT_EQ(stored("refresh"), std::optional<QString>(""));
}

// The link sign-in hands its tokens back to the caller where the password login returns nothing.
// The organisation number is cut as in the other answers, 7.9 to 7.
TEST_F(AuthRepositoryTest, TheLinkSignInGivesItsTokens) {
  server->on("POST", "/authorization/token/otp/link/verify/",
             StubResponse::json({{"access", "a"}, {"organization_id", 7.9}}));
  auto result = runTask(repository->verifyOtpLinkAuth("l", "o"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (AccessTokenEntity{"a", std::nullopt, "", 7}));
}

TEST_F(AuthRepositoryTest, FailuresAreMappedAndStoreNothing) {
  struct Case {
    const char* name;
    StubResponse answer;
    Failure expected;
  };
  // An answer with an error status keeps its body and code; a connection that closes has neither
  // and gives null and -1. Answers that arrive but cannot be used become OtherFailure. The empty
  // text for "{oops" marks a case where only the kind of failure is compared, as the message is
  // the parser's own. An access of "a b" is refused before anything is stored.
  const QList<Case> cases{
      {"400 with a body", StubResponse::json({{"detail", "bad"}}, 400),
       ServerFailure(Json{{"detail", "bad"}}, 400)},
      {"connection closed", StubResponse::closeConnection(), ServerFailure(nullptr, -1)},
      {"answer without access", StubResponse::json({{"refresh", "r"}}),
       OtherFailure("AccessTokenApiDto: \"access\" is missing")},
      {"answer not JSON", StubResponse::jsonText("{oops"), OtherFailure("")},
      {"empty answer", StubResponse::bytes({}, "application/json"),
       OtherFailure("AccessTokenApiDto: expected an object, found null")},
      {"access that would break a header", StubResponse::json({{"access", "a b"}}),
       OtherFailure("a token holds characters that cannot be sent")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->on("POST", "/authorization/token/", c.answer);
    auto result = runTask(LoginUseCase(repository).call({"u", "p", "d"}), 10000);
    ASSERT_FALSE(result.has_value());
    // An empty expected message means "any OtherFailure"; every other case compares the whole
    // failure, message or body and code included.
    if (const auto* other = c.expected.as<OtherFailure>(); other && other->error.isEmpty())
      EXPECT_TRUE(result.error().is<OtherFailure>()) << result.error().toString().toStdString();
    else
      EXPECT_EQ(result.error(), c.expected) << result.error().toString().toStdString();
    // The entries are not cleared between the cases, so a token stored by one of them would fail
    // this check in all that follow.
    EXPECT_TRUE(storage->entries.isEmpty());
  }
}

// The server accepts the login here and only the keyring write throws. The sign-in must still
// count as failed, with the store's own message, and the exception must not escape from the task.
TEST_F(AuthRepositoryTest, ATokenStoreFailureIsAnOtherFailure) {
  server->on("POST", "/authorization/token/", StubResponse::json(kTokens));
  storage->failWrites = true;
  auto result = runTask(repository->login("u", "p", "d"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), Failure(OtherFailure("write refused")));
}

// With no domain the key is sent as null, unlike the QR start, which leaves it out. The use case
// takes the e-mail first while the repository method takes the domain first, so the body check
// also guards against the two being swapped.
TEST_F(AuthRepositoryTest, OneTimeCodeRequest) {
  server->on("POST", "/authorization/token/otp/request/",
             StubResponse::json({{"sent", true}, {"otp_access_token", "otp"}, {"wait", 30.5}}));
  auto result = runTask(RequestOtpCodeUseCase(repository).call({"me@x.io", std::nullopt}));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (OtpRequestEntity{true, std::nullopt, 30, "otp"}));
  EXPECT_EQ(
      only("POST", "/authorization/token/otp/request/").text(),
      R"({"redirect_url":"https://account.example/authentication/email-otp-link","username":"me@x.io","domain_name":null})");
  EXPECT_TRUE(storage->entries.isEmpty());

  server->clearRequests();
  // The answer says "sent" but lacks otp_access_token, which verifying the code would need, so the
  // request fails even though the server accepted it. The recorded body still shows the domain
  // passed on.
  server->on("POST", "/authorization/token/otp/request/", StubResponse::json({{"sent", true}}));
  auto missing = runTask(SendOtpUseCase(repository).call({"me@x.io", "acme"}));
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().is<OtherFailure>());
  EXPECT_EQ(only("POST", "/authorization/token/otp/request/").json()["domain_name"], "acme");
}

TEST_F(AuthRepositoryTest, PasswordResetAndChange) {
  server->on("POST", "/authorization/v2/password/request/", StubResponse::text("\"mail sent\""));
  auto reset = runTask(ResetPasswordUseCase(repository).call("me@x.io"));
  ASSERT_TRUE(reset.has_value());
  EXPECT_EQ(*reset, "\"mail sent\"");  // the body as text, not decoded
  EXPECT_EQ(
      only("POST", "/authorization/v2/password/request/").text(),
      R"({"redirect_url":"https://account.example/authentication/reset-password-confirm","username":"me@x.io"})");

  server->clearRequests();
  server->on("POST", "/authorization/v2/password/reset/", StubResponse::json({{"ok", true}}));
  // The use case takes the confirmation first, then the password, the reverse of the repository's
  // changePassword. The two texts differ on purpose: "new-pass" has to arrive as password and
  // "again" as confirm_password.
  ASSERT_TRUE(runTask(ResetPasswordConfirmUseCase(repository).call({"again", "new-pass", "rt"}))
                  .has_value());
  EXPECT_EQ(only("POST", "/authorization/v2/password/reset/").text(),
            R"({"password":"new-pass","confirm_password":"again","token":"rt"})");
}

TEST_F(AuthRepositoryTest, SocialStartsSendDomainAndRedirectAndReadTheAnswer) {
  struct Case {
    const char* path;
    std::function<QCoro::Task<Either<SocialProviderEntity>>()> run;
  };
  const QString redirect = ApiUrl::hosts().deepLinkHost;
  const QList<Case> cases{
      {"/authorization/social/google/start/",
       [&] {
         return InitGoogleAuthUseCase(repository).call({"acme", redirect});
       }},
      {"/authorization/social/apple/start/",
       [&] {
         return InitAppleAuthUseCase(repository).call({"acme", redirect});
       }},
      {"/authorization/social/entraid/start/",
       [&] {
         return InitEntraIdAuthUseCase(repository).call({"acme", redirect});
       }},
  };
  // All three starts get the same answer, so the entity reads "google" even for Apple and Entra:
  // the provider name is taken from the answer, not from the method that was called.
  server->on("POST", QRegularExpression(".*"),
             StubResponse::json({{"provider", "google"},
                                 {"auth_url", "https://accounts.example/o?x=1"},
                                 {"state", "st"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server->clearRequests();
    auto result = runTask(c.run());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (SocialProviderEntity{"google", "https://accounts.example/o?x=1", "st"}));
    EXPECT_EQ(only("POST", c.path).text(),
              R"({"domain_name":"acme","redirect_uri":"https://link.example/"})");
  }
}

TEST_F(AuthRepositoryTest, ABrowserAddressThatIsNotHttpsIsRefused) {
  // Each address breaks one condition: plain http, two schemes that are not web addresses, a user
  // name and password in front of the host, and https with an empty host.
  for (const char* address :
       {"http://accounts.example/o", "file:///etc/passwd", "javascript:alert(1)",
        "https://user:pw@accounts.example/", "https:///nohost"}) {
    SCOPED_TRACE(address);
    server->on(
        "POST", "/authorization/social/google/start/",
        StubResponse::json({{"provider", "google"}, {"auth_url", address}, {"state", "st"}}));
    auto result = runTask(repository->initGoogleAuth("acme", "https://link.example/"));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<OtherFailure>());
  }
  // With the start refused, no exchange may follow on its state.
  auto exchange =
      runTask(repository->socialSignIn("code", "st", "https://link.example/", "google"));
  // "st" is the state every refused start received. That no exchange request was sent shows that a
  // refused start does not leave its state pending.
  EXPECT_FALSE(exchange.has_value());
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 0);
}

TEST_F(AuthRepositoryTest, TheSocialExchangeNeedsTheStartsStateOnce) {
  server->on(
      "POST", "/authorization/social/entraid/start/",
      StubResponse::json(
          {{"provider", "entraid"}, {"auth_url", "https://login.example/"}, {"state", "s-42"}}));
  server->on("POST", "/authorization/social/exchange/", StubResponse::json(kTokens));

  // Before any start, and with a foreign state, nothing is sent.
  EXPECT_FALSE(runTask(repository->socialSignIn("c", "s-42", "r", "entraid")).has_value());
  // This start makes "s-42" pending, and the next call uses it up with a state that does not
  // match. Both refusals happen before the network, hence the count of zero and the empty store.
  ASSERT_TRUE(runTask(repository->initEntraAuth("acme", "https://link.example/")).has_value());
  EXPECT_FALSE(runTask(repository->socialSignIn("c", "forged", "r", "entraid")).has_value());
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 0);
  EXPECT_TRUE(storage->entries.isEmpty());

  // The forged attempt used the state up: a new start is needed.
  ASSERT_TRUE(runTask(repository->initEntraAuth("acme", "https://link.example/")).has_value());
  auto ok = runTask(SocialLoginUseCase(repository)
                        .call({"the-code", "s-42", "https://link.example/", "entraid"}));
  ASSERT_TRUE(ok.has_value()) << ok.error().toString().toStdString();
  // Cleared after the successful exchange so that the count at the end covers the replay alone.
  // Repeating the same code and state is refused without a request, because the first exchange
  // already used the state.
  server->clearRequests();
  EXPECT_EQ(stored("access"), std::optional<QString>("acc-1"));
  EXPECT_FALSE(
      runTask(repository->socialSignIn("the-code", "s-42", "https://link.example/", "entraid"))
          .has_value());
  EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(AuthRepositoryTest, TheExchangeSendsItsFourFields) {
  // The answer has no auth_url, yet the start succeeds and its state becomes pending; only an
  // address that is present has to pass the https check.
  server->on("POST", "/authorization/social/google/start/",
             StubResponse::json({{"provider", "google"}, {"state", "st"}}));
  server->on("POST", "/authorization/social/exchange/", StubResponse::json(kTokens));
  ASSERT_TRUE(runTask(repository->initGoogleAuth("acme", "https://link.example/")).has_value());
  // The start above was recorded too, and only() expects exactly one request.
  server->clearRequests();
  ASSERT_TRUE(
      runTask(repository->socialSignIn("cd", "st", "https://link.example/", "google")).has_value());
  EXPECT_EQ(
      only("POST", "/authorization/social/exchange/").text(),
      R"({"provider":"google","code":"cd","state":"st","redirect_uri":"https://link.example/"})");
}

TEST_F(AuthRepositoryTest, PasskeyStartAndBadCredentials) {
  server->on("POST", "/authorization/passkey/authenticate/start/",
             StubResponse::json({{"challenge", "ch"},
                                 {"challenge_id", "id"},
                                 {"rpId", "tarvo.app"},
                                 {"userVerification", "required"},
                                 {"allowCredentials", {"a", "b"}}}));
  auto start = runTask(InitPasskeyAuthUseCase(repository).call({}));
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(*start,
            (PasskeyResponseEntity{"ch", "id", QStringList{"a", "b"}, "tarvo.app", "required"}));
  EXPECT_EQ(only("POST", "/authorization/passkey/authenticate/start/").text(),
            R"({"platform":"mobile"})");

  // One entry that is not a text refuses the whole list; the usable "a" is not kept on its own.
  server->on("POST", "/authorization/passkey/authenticate/start/",
             StubResponse::json({{"allowCredentials", {"a", 1}}}));
  auto bad = runTask(repository->initPassKeyAuth());
  ASSERT_FALSE(bad.has_value());
  EXPECT_TRUE(bad.error().is<OtherFailure>());

  // The credential is parsed before the request is built, so text that is not JSON gives a failure
  // and the stub sees nothing. Clearing the recordings first lets the count of zero prove that.
  server->clearRequests();
  auto invalid = runTask(repository->verifyPassKeyAuth("id", "{not json"));
  ASSERT_FALSE(invalid.has_value());
  EXPECT_TRUE(invalid.error().is<OtherFailure>());
  EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(AuthRepositoryTest, QrStartReadsTheSessionWithDefaults) {
  // With no times in the answer the session gets the defaults, 120 seconds until it expires and 2
  // seconds between polls. With no domain the body is an empty object.
  server->on(
      "POST", "/authorization/qr/start/",
      StubResponse::json(
          {{"session_id", "s"}, {"web_token", "w"}, {"qr_payload", "tarvo://qr-login?sid=s"}}));
  auto start = runTask(StartQrLoginUseCase(repository).call({std::nullopt}));
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->sessionId, "s");
  EXPECT_EQ(start->webToken, "w");
  EXPECT_EQ(start->qrPayload, "tarvo://qr-login?sid=s");
  EXPECT_EQ(start->expiresIn, 120s);
  EXPECT_EQ(start->pollInterval, 2s);
  EXPECT_EQ(only("POST", "/authorization/qr/start/").text(), "{}");

  server->clearRequests();
  server->on("POST", "/authorization/qr/start/",
             StubResponse::json({{"session_id", "s"},
                                 {"web_token", "w"},
                                 {"qr_payload", "p"},
                                 {"expires_in", 90.7},
                                 {"poll_interval", 3}}));
  start = runTask(repository->startQrLogin("acme"));
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->expiresIn, 90s);
  EXPECT_EQ(start->pollInterval, 3s);
  EXPECT_EQ(only("POST", "/authorization/qr/start/").text(), R"({"domain_name":"acme"})");

  // The DTO reads absent parts as none without complaint, so it is the repository that has to
  // refuse a session which lacks its web token and QR payload.
  server->on("POST", "/authorization/qr/start/", StubResponse::json({{"session_id", "s"}}));
  EXPECT_FALSE(runTask(repository->startQrLogin(QString())).has_value());
}

TEST_F(AuthRepositoryTest, QrWaitFindsTheOrganisationOfAnApprovedSignIn) {
  // The organisation is looked for in three steps: the entry with the answer's id, else the one
  // marked current, else the only one. So id 5 gives "x", while id 9 matches nothing here and
  // falls back to the current entry, "y".
  const Json twoOrgs = Json::array(
      {{{"id", 5}, {"domain_name", "x"}}, {{"id", 7}, {"current", true}, {"domain_name", "y"}}});
  struct Case {
    const char* name;
    Json answer;
    StubResponse organizations;
    QrLoginStatus status;
    std::optional<qint64> organizationId;
    std::optional<QString> domain;
    bool stores;
  };
  // The reported organisation id stays 9 even when the domain comes from another entry. In "the
  // only one" the bare 3 is not an organisation and is skipped, leaving one candidate. A failing
  // list request costs the domain but not the sign-in. Status names are case-sensitive: "Approved"
  // counts as pending, and its access token is not handed on.
  const QList<Case> cases{
      {"matching id",
       {{"status", "approved"}, {"access", "a"}, {"organization_id", 5}},
       StubResponse::json(twoOrgs),
       QrLoginStatus::approved,
       5,
       "x",
       true},
      {"current one",
       {{"status", "approved"}, {"access", "a"}, {"organization_id", 9}},
       StubResponse::json(twoOrgs),
       QrLoginStatus::approved,
       9,
       "y",
       true},
      {"the only one",
       {{"status", "approved"}, {"access", "a"}, {"organization_id", 9}},
       StubResponse::json(Json::array({3, {{"id", 1}, {"domain_name", "only"}}})),
       QrLoginStatus::approved,
       9,
       "only",
       true},
      {"none fits",
       {{"status", "approved"}, {"access", "a"}, {"organization_id", 9}},
       StubResponse::json(
           Json::array({{{"id", 1}, {"domain_name", "p"}}, {{"id", 2}, {"domain_name", "q"}}})),
       QrLoginStatus::approved,
       9,
       std::nullopt,
       true},
      {"list request fails",
       {{"status", "approved"}, {"access", "a"}, {"refresh", "r"}},
       StubResponse::json({{"detail", "x"}}, 500),
       QrLoginStatus::approved,
       std::nullopt,
       std::nullopt,
       true},
      {"approved without access",
       {{"status", "approved"}},
       StubResponse::json(twoOrgs),
       QrLoginStatus::approved,
       std::nullopt,
       std::nullopt,
       false},
      {"scanned",
       {{"status", "scanned"}},
       StubResponse::json(twoOrgs),
       QrLoginStatus::scanned,
       std::nullopt,
       std::nullopt,
       false},
      {"unknown status",
       {{"status", "Approved"}, {"access", "a"}},
       StubResponse::json(twoOrgs),
       QrLoginStatus::pending,
       std::nullopt,
       std::nullopt,
       false},
      {"no status", Json::object(), StubResponse::json(twoOrgs), QrLoginStatus::pending,
       std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage->entries.clear();
    server->clearRequests();
    server->on("POST", "/authorization/qr/wait/", StubResponse::json(c.answer));
    // Registered before the wait although only completing the sign-in asks for it; the single
    // recorded request below shows that waiting does not fetch the list.
    server->on("GET", "/customers/me/organizations/", c.organizations);
    auto result = runTask(WaitQrLoginUseCase(repository).call({"sid", "wt"}));
    ASSERT_TRUE(result.has_value()) << result.error().toString().toStdString();
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->organizationId, c.organizationId);
    // Waiting stores nothing: the approval's tokens wait for the pane to accept them.
    EXPECT_EQ(result->grant.has_value(), c.stores);
    EXPECT_FALSE(stored("access").has_value());
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().text(), R"({"session_id":"sid","web_token":"wt"})");
    // Cases without a grant end here, as there is nothing to complete.
    if (!c.stores) continue;
    auto completed =
        runTask(CompleteQrLoginUseCase(repository).call({*result, [] { return true; }}));
    ASSERT_TRUE(completed.has_value()) << completed.error().toString().toStdString();
    EXPECT_EQ(completed->organizationDomain, c.domain);
    // Once stored, the tokens are taken out of the result, so they are not passed on any further.
    EXPECT_FALSE(completed->grant.has_value());
    EXPECT_EQ(stored("access"), std::optional<QString>("a"));
    const auto all = server->requests();
    // The wait and then the organisation list, which is asked for with the access token just
    // granted.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].header("Authorization"), "Bearer a");
    // Counts the headers themselves because a lookup by name could hide a second one. Header names
    // ignore case in HTTP, hence the case-insensitive compare.
    int authorizations = 0;
    for (const auto& [name, value] : all[1].headers)
      authorizations += name.compare("Authorization", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(authorizations, 1);
  }
}

TEST_F(AuthRepositoryTest, AQrApprovalNoLongerWantedOrWithoutTokensStoresNothing) {
  server->on("GET", "/customers/me/organizations/", StubResponse::json(Json::array()));
  // The base for the refusals: status approved and a grant present. "pane gone" keeps it whole and
  // changes only the answer of `wanted`; the others remove the grant or the approved status. Each
  // condition alone must be enough to store nothing.
  QrLoginResultEntity approved{QrLoginStatus::approved, 5, std::nullopt, QrLoginGrant{"a", "r"}};
  struct Case {
    const char* name;
    QrLoginResultEntity result;
    bool wanted;
  };
  const QList<Case> cases{
      {"pane gone", approved, false},
      {"no grant", QrLoginResultEntity{QrLoginStatus::approved, 5, std::nullopt, std::nullopt},
       true},
      {"not approved",
       QrLoginResultEntity{QrLoginStatus::scanned, 5, std::nullopt, QrLoginGrant{"a", "r"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage->entries.clear();
    const bool wanted = c.wanted;
    auto result = runTask(repository->completeQrLogin(c.result, [wanted] { return wanted; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(stored("access").has_value());
    EXPECT_FALSE(stored("refresh").has_value());
  }
}

TEST_F(AuthRepositoryTest, AQrWaitThatTimesOutIsPendingAndOtherErrorsAreFailures) {
  // A second client on the same stub with a limit of 300 ms, so the stalled answer runs out
  // quickly. It has its own API service but shares the fixture's token store.
  auto shortClient = NetworkUtil().buildDio(
      [&](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{headers}; },
      ApiUrl::hosts().coreApi, std::nullopt, 300ms);
  AuthRepositoryImpl shortRepository(std::make_shared<AuthApiServiceImpl>(shortClient), local);
  server->on("POST", "/authorization/qr/wait/", StubResponse::stall());
  auto result = runTask(shortRepository.waitQrLogin("s", "w"), 10000);
  // The wait is a long poll, so running out of time only means that nobody has approved yet; it
  // comes back as pending and the caller can ask again. The 410 that follows is a real answer and
  // stays a failure.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, QrLoginStatus::pending);

  server->on("POST", "/authorization/qr/wait/", StubResponse::json({{"detail", "gone"}}, 410));
  result = runTask(shortRepository.waitQrLogin("s", "w"), 10000);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), Failure(ServerFailure(Json{{"detail", "gone"}}, 410)));
}

TEST_F(AuthRepositoryTest, QrCancelAndClearTokens) {
  // The body is a bare null, which the cancel accepts: it needs the request to succeed and reads
  // nothing from the answer.
  server->on("POST", "/authorization/qr/cancel/", StubResponse::json(nullptr));
  ASSERT_TRUE(runTask(CancelQrLoginUseCase(repository).call({"sid", "wt"})).has_value());
  EXPECT_EQ(only("POST", "/authorization/qr/cancel/").text(),
            R"({"session_id":"sid","web_token":"wt"})");

  storeTokens("a", "r");
  // An entry that is not a token, put straight into the keyring: clearing must remove "access" and
  // "refresh" by name and not empty the whole store.
  storage->entries.insert("organization", "acme");
  runTask(repository->clearTokens());
  EXPECT_FALSE(stored("access"));
  EXPECT_FALSE(stored("refresh"));
  EXPECT_EQ(stored("organization"), std::optional<QString>("acme"));
}

TEST_F(AuthRepositoryTest, NoPasswordCodeOrTokenReachesTheLog) {
  // Every value that must stay out of the log, sent or received, contains the word "secret", so
  // one search covers the password, the code and all the tokens.
  server->on("POST", QRegularExpression(".*"),
             StubResponse::json({{"access", "tok-secret"}, {"refresh", "ref-secret"}}));
  LogCapture log;
  ASSERT_TRUE(runTask(repository->login("me@x.io", "pw-secret", "acme")).has_value());
  ASSERT_TRUE(runTask(repository->verifyOtpCodeAuth("code-secret", "otp-secret")).has_value());
  // The search below would also succeed on an empty log; this shows that the capture did record
  // the two sign-ins.
  EXPECT_FALSE(log.text().isEmpty());
  EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << log.text().toStdString();
}
