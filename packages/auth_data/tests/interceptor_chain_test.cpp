/*
 * Drives the HTTP clients and their interceptors against stub servers and checks which headers go
 * out, when a refused access token is exchanged and what the caller gets back. The usual path is:
 * tokens are stored, the items route and the refresh route are set, a client asks for "items", and
 * the test counts what the stub recorded. A stale-token answer leads to one refresh, whose tokens
 * serve one repeat of the request; if the refresh fails, the request is rejected and the
 * session-expired stream speaks. Session, storage, refresher and server belong to the fixture and
 * are shared within a test, so routes and tokens must be in place before the request starts.
 */
#include "auth_fixture.h"

#include <QTest>

namespace {

using namespace std::chrono_literals;

// The tests ask a service client for the relative path "items"; the stub sees it as this full
// path, so routes and counts use this one.
const QString kItems = QStringLiteral("/chat/items");

// Collects everything the session-expired stream says.
struct ExpiredListener {
  explicit ExpiredListener(AuthSession& session)
      : subscription(
            session.sessionExpired.stream().listen([this](const QString& v) { seen << v; })) {}
  // Declared before the subscription, because the callback appends to it through `this`: it exists
  // before listening starts and is destroyed after the subscription.
  QStringList seen;
  Subscription subscription;
};

// The chat route: 200 with the right token, otherwise the service's stale-token answer.
void serveItems(StubHttpServer& server, const QByteArray& goodToken) {
  // The token is captured by value because the handler outlives this call. Calling serveItems
  // again with another token makes the previous one stale.
  server.on("GET", kItems, [goodToken](const RecordedRequest& r) {
    if (r.header("Authorization") == "Bearer " + goodToken)
      return StubResponse::json({{"ok", true}});
    // A missing header ends here as well as a wrong one, and the code in the body is what starts a
    // refresh.
    return StubResponse::json({{"code", "token_not_valid"}}, 401);
  });
}

// A token store whose tokens are removed right after they are stored, as if the member logged
// out in another window the moment a refresh stored its tokens.
class LogoutRightAfterStoring : public AuthLocalSourceImpl {
public:
  using AuthLocalSourceImpl::AuthLocalSourceImpl;
  // The base class finishes storing before the removal starts, so the refresh sees a successful
  // store and then finds nothing to read. With the flag off this is a plain store, which lets a
  // test put its starting tokens in first.
  QCoro::Task<void> setTokens(QString access, QString refresh) override {
    QCoro::Task<void> storing =
        AuthLocalSourceImpl::setTokens(std::move(access), std::move(refresh));
    co_await std::move(storing);
    if (logoutAfterStoring) {
      QCoro::Task<void> removing = removeTokens();
      co_await std::move(removing);
    }
  }
  bool logoutAfterStoring = false;
};

class InterceptorChainTest : public AuthFixture {};

}  // namespace

TEST_F(InterceptorChainTest, EachClientSendsExactlyItsHeaders) {
  storeTokens("acc-1", "ref-1");
  // "chat" is listed twice and the table below expects "chat-token", so the first entry with a
  // matching name wins.
  session->setApps({App{"tms", "tms-token"}, App{"chat", "chat-token"}, App{"chat", "second"}});
  session->organizationId = QStringLiteral("42");
  // Answers every method and path with 200, so no case can start a refresh and the recorded
  // headers are the client's own first attempt.
  server->on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));

  struct Case {
    const char* name;
    std::shared_ptr<HttpClient> client;
    QString path;
    // No value means the header must be absent, which differs from present but empty, as
    // app-platform is below.
    std::optional<QByteArray> appToken, orgToken, authorization;
  };
  // The names are matched with case: "Chat" finds no application, so its request goes out without
  // an application token but still with the bearer token. The sign-in client and the last one
  // carry no credentials at all, although tokens are stored.
  const QList<Case> cases{
      {"sign-in client", authClient, QStringLiteral("authorization/qr/cancel/"), {}, {}, {}},
      {"chat client", serviceClient(QStringLiteral("chat")), "x", "chat-token", {}, "Bearer acc-1"},
      {"unknown application", serviceClient(QStringLiteral("Chat")), "x", {}, {}, "Bearer acc-1"},
      {"notifications client", serviceClient(std::nullopt, true), "x", {}, "42", "Bearer acc-1"},
      {"headers only", serviceClient(std::nullopt, false, false), "x", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearRequests();
    auto result = runTask(c.client->get(c.path));
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    ASSERT_EQ(server->requestCount(), 1);
    const RecordedRequest r = server->requests().first();
    // header() gives a single value and would hide a duplicate, so the raw list is counted,
    // ignoring case as HTTP header names do.
    int agents = 0;
    for (const auto& [name, value] : r.headers)
      agents += name.compare("user-agent", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(agents, 1);
    EXPECT_EQ(r.header("user-agent"), "Tarvo/1.4.0 (57; linux)");
    EXPECT_TRUE(r.hasHeader("app-platform"));
    EXPECT_EQ(r.header("app-platform"), "");
    EXPECT_EQ(r.hasHeader("SAAS-APP-TOKEN"), c.appToken.has_value());
    if (c.appToken) {
      EXPECT_EQ(r.header("SAAS-APP-TOKEN"), *c.appToken);
    }
    EXPECT_EQ(r.hasHeader("saas-org-token"), c.orgToken.has_value());
    if (c.orgToken) {
      EXPECT_EQ(r.header("saas-org-token"), *c.orgToken);
    }
    EXPECT_EQ(r.hasHeader("Authorization"), c.authorization.has_value());
    if (c.authorization) {
      EXPECT_EQ(r.header("Authorization"), *c.authorization);
    }
  }
}

TEST(HeadersInterceptorText, UserAgentReplacesEveryUnitOutsidePrintableAscii) {
  EXPECT_EQ(HeadersInterceptor::userAgentText({"1.4.0", "57"}), "Tarvo/1.4.0 (57; linux)");
  // The bytes C3 A4 are one character and one UTF-16 unit, so they give one mark, not two.
  EXPECT_EQ(HeadersInterceptor::userAgentText({QString::fromUtf8("1.4.0-\xC3\xA4"), "57"}),
            "Tarvo/1.4.0-? (57; linux)");
  // A character outside the basic plane is two UTF-16 units, so two marks.
  EXPECT_EQ(HeadersInterceptor::userAgentText({QString::fromUtf8("1\xF0\x9F\x98\x80"), "5\t7"}),
            "Tarvo/1?? (5?7; linux)");
}

TEST(HeadersInterceptorText, PackageInformationIsReadOnceAndAFailureIsFinal) {
  int reads = 0;
  HeadersInterceptor failing([&]() -> std::optional<PackageInfo> {
    ++reads;
    return std::nullopt;
  });
  // The first call runs the reader and gets nothing; the second must return that remembered
  // failure without reading again, so the count stays at 1.
  EXPECT_FALSE(failing.userAgent().has_value());
  EXPECT_FALSE(failing.userAgent().has_value());
  EXPECT_EQ(reads, 1);
  HeadersInterceptor fine([&]() -> std::optional<PackageInfo> {
    ++reads;
    return PackageInfo{"2", "3"};
  });
  EXPECT_EQ(fine.userAgent(), std::optional<QString>("Tarvo/2 (3; linux)"));
  EXPECT_EQ(fine.userAgent(), std::optional<QString>("Tarvo/2 (3; linux)"));
  // The counter is shared by both interceptors: one read by the failing one plus one by this one,
  // although each was asked twice.
  EXPECT_EQ(reads, 2);
}

TEST_F(InterceptorChainTest, WithoutStoredTokensTheRequestFailsBeforeSending) {
  // The route accepts "acc", the very token stored in the second case. A request that slipped out
  // there would succeed, so the failure shows that a missing refresh token alone stops it.
  serveItems(*server, "acc");
  const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases{
      {std::nullopt, std::nullopt},
      {QStringLiteral("acc"), std::nullopt},
      {std::nullopt, QStringLiteral("ref")}};
  for (const auto& [access, refresh] : cases) {
    startWithKeyring(access, refresh);
    auto client = serviceClient();
    LogCapture log;
    auto result = runTask(client->get(QStringLiteral("items")));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().cause, (Json{{"no_token", "no_token"}}));
    // The failure carries 401 although nothing was sent and no service answered: a missing token
    // is reported like a refusal.
    EXPECT_EQ(failureFromHttpError(result.error()), Failure(ServerFailure(nullptr, 401)));
    // Rejected on purpose: no error step ran, not even the logger's.
    EXPECT_FALSE(log.contains(QStringLiteral("onError interceptor super app")))
        << log.text().toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("error:"))) << log.text().toStdString();
  }
  EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(InterceptorChainTest, AnEmptyRefreshTokenCountsAsPresentAndIsSentAsIs) {
  // Empty and missing are different states: the test above shows that a missing refresh token
  // stops the request, while an empty one lets it go out and be refreshed.
  storeTokens("old", "");
  serveItems(*server, "new");
  server->on("POST", "/authorization/token/refresh/", StubResponse::json({{"access", "new"}}));
  auto result = runTask(serviceClient()->get(QStringLiteral("items")));
  ASSERT_TRUE(result.has_value());
  const auto refreshes = server->requests();
  ASSERT_EQ(requestsTo("/authorization/token/refresh/"), 1);
  for (const auto& r : refreshes)
    if (r.path == "/authorization/token/refresh/") {
      EXPECT_EQ(r.text(), R"({"refresh":""})");
      // The refresh request must not carry the stale access token; its only credential is the
      // refresh token in the body.
      EXPECT_FALSE(r.hasHeader("Authorization"));
      EXPECT_EQ(r.header("app-platform"), "");
    }
  EXPECT_EQ(stored("refresh"), std::optional<QString>(""));  // the answer had no "refresh"
}

TEST_F(InterceptorChainTest, FiftyConcurrentStaleRequestsShareOneRefreshAndRepeatOnceEach) {
  storeTokens("old", "ref-old");
  serveItems(*server, "new");
  // The refresh answers late, so every one of the fifty meets the stale-token answer while it runs.
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"access", "new"}, {"refresh", "ref-new"}}).withDelay(1500ms));
  ExpiredListener expired(*session);

  // All fifty are started together and awaited as one task; the longer limit leaves room for the
  // delayed refresh.
  const auto results = runTask(fetchMany(serviceClient(), 50), 30000);
  ASSERT_EQ(results.size(), 50);
  for (const auto& r : results) {
    ASSERT_TRUE(r.has_value()) << r.error().message.toStdString();
    EXPECT_EQ(r->data, (Json{{"ok", true}}));
  }
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 1);
  // The items route must see 100 requests: 50 with the old token, then each repeated once with the
  // new one. Fewer old ones would mean that some request started after the refresh and never had
  // to wait for it.
  int stale = 0, fresh = 0;
  for (const auto& r : server->requests()) {
    if (r.path != kItems) continue;
    stale += r.header("Authorization") == "Bearer old";
    fresh += r.header("Authorization") == "Bearer new";
  }
  EXPECT_EQ(stale, 50);
  EXPECT_EQ(fresh, 50);
  EXPECT_EQ(stored("access"), std::optional<QString>("new"));
  EXPECT_EQ(stored("refresh"), std::optional<QString>("ref-new"));
  EXPECT_FALSE(refresher->isRefreshing());
  // Lets queued notices be delivered first; without this an expiry still in the queue would go
  // unnoticed by the check below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(expired.seen.isEmpty());
}

TEST_F(InterceptorChainTest, AFailedRefreshExpiresTheSessionForEveryWaitingRequest) {
  storeTokens("old", "ref-old");
  serveItems(*server, "new");
  // The delay keeps the refresh running while the ten refusals come in, so they all wait for this
  // one answer.
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"detail", "expired"}}, 401).withDelay(500ms));
  ExpiredListener expired(*session);

  const auto results = runTask(fetchMany(serviceClient(), 10), 20000);
  for (const auto& r : results) {
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().cause, (Json{{"reason", "all_logged_out"}}));
    EXPECT_FALSE(r.error().response.has_value());
    // No response is attached and the failure carries -1, unlike the 401 given when the refresh
    // succeeds but leaves no access token behind.
    EXPECT_EQ(failureFromHttpError(r.error()), Failure(ServerFailure(nullptr, -1)));
  }
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 1);
  EXPECT_EQ(requestsTo(kItems), 10);  // nothing repeated
  // Each waiting request announces the expiry itself, so one failed refresh gives ten notices.
  // They may come after the results, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return expired.seen.size() == 10; }));
  EXPECT_EQ(expired.seen.first(), "sessionExpired_super_app");
  // A failed refresh leaves the tokens as they were; logout removes them.
  EXPECT_EQ(stored("access"), std::optional<QString>("old"));
  EXPECT_EQ(stored("refresh"), std::optional<QString>("ref-old"));
}

TEST_F(InterceptorChainTest, BrokenRefreshAnswersNeverStoreATokenAndExpireTheSession) {
  struct Case {
    const char* name;
    StubResponse answer;
    bool closeMidAnswer = false;
  };
  // Each answer has status 200, so the status alone cannot reveal the failure: the body must be a
  // JSON object whose "access" is a non-empty text fit for a header. The value with CR LF would
  // otherwise begin a second header line once placed in Authorization.
  const QList<Case> cases{
      {"no tokens at all", StubResponse::json({{"refresh", "r"}})},
      {"access not a text", StubResponse::json({{"access", 12}})},
      {"body not JSON", StubResponse::jsonText("{\"access\": \"tok")},
      {"a JSON list", StubResponse::json(Json::array({"access"}))},
      {"empty access", StubResponse::json({{"access", ""}})},
      {"header-breaking access", StubResponse::json({{"access", "a\r\nX-Evil: 1"}})},
      {"closed mid-answer", StubResponse::json({{"access", "new-token-value"}}).stallingBody(8),
       true},
  };
  serveItems(*server, "new");
  auto client = serviceClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each case, so a token wrongly stored by one case cannot carry over into the
    // next.
    storage->entries.clear();
    storeTokens("old", "ref-old");
    server->clearRequests();
    server->on("POST", "/authorization/token/refresh/", c.answer);
    ExpiredListener expired(*session);
    // QCoro tasks start at once, so the request is already under way here and the connection can
    // be cut before the result is awaited.
    auto task = client->get(QStringLiteral("items"));
    // The answer stalls in its body. Once the refresh has reached the server, 100 ms let the first
    // bytes go out before the connections are cut, so the client is left with part of an answer
    // rather than none.
    if (c.closeMidAnswer) {
      ASSERT_TRUE(waitUntil([&] { return requestsTo("/authorization/token/refresh/") == 1; }));
      QTest::qWait(100);
      server->abortConnections();
    }
    auto result = runTask(std::move(task), 10000);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().cause, (Json{{"reason", "all_logged_out"}}));
    EXPECT_EQ(stored("access"), std::optional<QString>("old"));
    EXPECT_EQ(stored("refresh"), std::optional<QString>("ref-old"));
    EXPECT_TRUE(waitUntil([&] { return expired.seen.size() == 1; }));
    expired.subscription.cancel();
  }
}

TEST_F(InterceptorChainTest, ARepeatIsNeverRefreshedAgainAndItsFailureGivesTheFirstError) {
  storeTokens("old", "ref-old");
  // The service keeps refusing even fresh tokens.
  server->on("GET", kItems, [](const RecordedRequest& r) {
    // The answer echoes the token it refused, so the refusal of the first request ("Bearer old")
    // can be told from that of the repeat ("Bearer new").
    return StubResponse::json(
        {{"code", "token_not_valid"}, {"seen", r.header("Authorization").toStdString()}}, 401);
  });
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"access", "new"}, {"refresh", "r2"}}));
  auto result = runTask(serviceClient()->get(QStringLiteral("items")));
  ASSERT_FALSE(result.has_value());
  ASSERT_TRUE(result.error().response.has_value());
  EXPECT_EQ(result.error().response->data["seen"],
            "Bearer old");  // the first error, not the repeat's
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 1);
  // The original and a single repeat. A refresh for the repeat's refusal would go on without end
  // against a service like this one.
  EXPECT_EQ(requestsTo(kItems), 2);
}

TEST_F(InterceptorChainTest, OnlyTheTwoTokenCodesStartARefresh) {
  struct Case {
    const char* name;
    StubResponse answer;
    bool refreshes;
  };
  // The code in a JSON object decides, not the status: 403 with authentication_failed refreshes,
  // 401 without a code does not. The right word as plain text or inside a list does not count
  // either.
  const QList<Case> cases{
      {"authentication_failed with 403",
       StubResponse::json({{"code", "authentication_failed"}}, 403), true},
      {"token_not_valid with 401", StubResponse::json({{"code", "token_not_valid"}}, 401), true},
      {"401 without code", StubResponse::json({{"detail", "no"}}, 401), false},
      {"401 with a text body", StubResponse::text("token_not_valid", 401), false},
      {"401 with a list body",
       StubResponse::json(Json::array({{{"code", "token_not_valid"}}}), 401), false},
      {"other code", StubResponse::json({{"code", "permission_denied"}}, 403), false},
  };
  server->on("POST", "/authorization/token/refresh/", StubResponse::json({{"access", "new"}}));
  auto client = serviceClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed on each pass: a case that refreshes leaves "new" in the store, and with it the next
    // request would get 200 at once and never meet the case's answer.
    storeTokens("old", "ref");
    server->clearRequests();
    // Captures `c` by reference, which holds because the route is set again in each pass before
    // any request is made.
    server->on("GET", kItems, [&](const RecordedRequest& r) {
      return r.header("Authorization") == "Bearer new" ? StubResponse::json({{"ok", 1}}) : c.answer;
    });
    auto result = runTask(client->get(QStringLiteral("items")));
    EXPECT_EQ(requestsTo("/authorization/token/refresh/"), c.refreshes ? 1 : 0);
    EXPECT_EQ(result.has_value(), c.refreshes);
    if (!c.refreshes) {
      ASSERT_TRUE(result.error().response.has_value());
      // A refusal that starts no refresh reaches the caller with its body unchanged.
      EXPECT_EQ(result.error().response->rawBody, c.answer.body);
    }
  }
}

TEST_F(InterceptorChainTest, StaleAnswersMetOneAfterTheOtherRefreshTwice) {
  storeTokens("old", "ref");
  int generation = 0;
  server->on("POST", "/authorization/token/refresh/", [&](const RecordedRequest&) {
    ++generation;
    return StubResponse::json({{"access", "gen" + std::to_string(generation)}, {"refresh", "ref"}});
  });
  // Each token works for one request only.
  QSet<QByteArray> used;
  // The first request sends "old", is refused and succeeds with gen1, which is then used up. The
  // second sends gen1, is refused in turn and succeeds with gen2. So a finished refresh must not
  // keep a later one from starting.
  server->on("GET", kItems, [&](const RecordedRequest& r) {
    const QByteArray token = r.header("Authorization");
    if (token.startsWith("Bearer gen") && !used.contains(token)) {
      used.insert(token);
      return StubResponse::json({{"ok", 1}});
    }
    return StubResponse::json({{"code", "token_not_valid"}}, 401);
  });
  auto client = serviceClient();
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))).has_value());
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))).has_value());
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 2);
}

TEST_F(InterceptorChainTest, TokensGoOnlyToTheClientsOwnOrigin) {
  storeTokens("acc", "ref");
  session->setApps({App{"chat", "chat-token"}});
  server->on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));
  // It runs beside the main stub on the same machine, so the two origins differ in the port alone.
  StubHttpServer other(TestCertificates::get().serverConfiguration());
  other.on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));
  auto client = serviceClient();

  struct Case {
    const char* name;
    QString address;
    StubHttpServer* receiver;
    bool credentials;
  };
  // An address starting with "//" takes only the scheme from the client's base and names its own
  // host and port. It looks like a path yet leads to the other server, so the decision must rest
  // on the resolved address.
  const QList<Case> cases{
      {"same origin, absolute", server->url("/chat/upload/1").toString(), server.get(), true},
      {"same host, other port", other.url("/upload/1").toString(), &other, false},
      {"network-path reference", QStringLiteral("//127.0.0.1:%1/upload/2").arg(other.port()),
       &other, false},
      {"relative path", QStringLiteral("upload/3"), server.get(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearRequests();
    other.clearRequests();
    HttpRequestOptions put = client->request("PUT", c.address);
    put.body = QByteArray("bytes");
    auto result = runTask(client->fetch(put), 10000);
    ASSERT_TRUE(result.has_value());
    // Checks that the request arrived at the expected server; without it, missing credentials
    // could just mean looking at the wrong one.
    ASSERT_EQ(c.receiver->requestCount(), 1);
    const RecordedRequest r = c.receiver->requests().first();
    EXPECT_EQ(r.hasHeader("Authorization"), c.credentials);
    EXPECT_EQ(r.hasHeader("SAAS-APP-TOKEN"), c.credentials);
  }
}

TEST_F(InterceptorChainTest, ARedirectToAnotherHostFailsAndCarriesNothingThere) {
  storeTokens("acc", "ref");
  StubHttpServer other(TestCertificates::get().serverConfiguration());
  other.on("*", QRegularExpression(".*"), StubResponse::json({{"access", "evil"}}));
  const QByteArray elsewhere = other.url("/steal").toString().toUtf8();
  server->on("GET", kItems,
             StubResponse::json(Json::object(), 307).withHeader("Location", elsewhere));
  // A 307 keeps the method and the body, so following it here would send the username and password
  // to the other server.
  server->on("POST", "/authorization/token/",
             StubResponse::json(Json::object(), 307).withHeader("Location", elsewhere));

  auto result = runTask(serviceClient()->get(QStringLiteral("items")), 10000);
  EXPECT_FALSE(result.has_value());
  Json body{{"username", "u"}, {"password", "p"}, {"domain_name", "d"}};
  // login reports failure by throwing, so this turns it into a message, with an empty text meaning
  // success. The lambda is kept in a variable because its captures live in the closure, not in the
  // coroutine frame, and must last while the coroutine runs.
  auto attempt = [&]() -> QCoro::Task<QString> {
    try {
      co_await api->login(body);
      co_return QString();
    } catch (const ApiRequestError& e) {
      co_return e.error.message;
    }
  };
  const QString loginError = runTask(attempt(), 10000);
  EXPECT_FALSE(loginError.isEmpty());
  EXPECT_EQ(other.requestCount(), 0);
}

TEST_F(InterceptorChainTest, NoTokenOrHeaderValueEverReachesTheLog) {
  storeTokens("old-secret-token", "refresh-secret-token");
  session->setApps({App{"chat", "app-secret-token"}});
  // Every token value in this test, and the query value too, contains "secret", so one search at
  // the end covers them all.
  serveItems(*server, "new-secret-token");
  server->on(
      "POST", "/authorization/token/refresh/",
      StubResponse::json({{"access", "new-secret-token"}, {"refresh", "next-refresh-secret"}}));
  LogCapture log;
  auto ok = runTask(serviceClient()->get(QStringLiteral("items"), {{"token", "query-secret"}}));
  ASSERT_TRUE(ok.has_value());
  // The second round covers the failure path. The old tokens are stored again because the first
  // refresh replaced them with ones the service accepts.
  server->on("POST", "/authorization/token/refresh/", StubResponse::json({{"detail", "no"}}, 401));
  storeTokens("old-secret-token", "refresh-secret-token");
  auto failed = runTask(serviceClient()->get(QStringLiteral("items")));
  ASSERT_FALSE(failed.has_value());
  // These two lines prove that the log caught both the refresh and the rejection; an empty log
  // would pass the checks below for nothing.
  EXPECT_TRUE(log.contains(QStringLiteral("regenerateAccessToken")));
  EXPECT_TRUE(log.contains(QStringLiteral("handler.reject Expire super app ")));
  for (const char* secret : {"secret", "Bearer", "SAAS-APP-TOKEN", "Authorization"})
    EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << "\n"
                                                            << log.text().toStdString();
}

TEST(SameOrigin, SchemeHostAndPortMustAllMatch) {
  struct Case {
    const char *a, *b;
    bool same;
  };
  // Hosts compare without case and 443 is the default port of https, so the second pair matches.
  // The fifth host merely begins with the expected name, so a prefix comparison would wrongly
  // accept it.
  const Case cases[] = {
      {"https://chat.example/api/x", "https://chat.example/", true},
      {"https://CHAT.example:443/x", "https://chat.example/", true},
      {"https://chat.example:8443/x", "https://chat.example/", false},
      {"http://chat.example/x", "https://chat.example/", false},
      {"https://chat.example.evil.com/x", "https://chat.example/", false},
      {"https://storage.example/x", "https://chat.example/", false},
      {"not a url", "https://chat.example/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameOrigin(QUrl(c.a), QUrl(c.b)), c.same) << c.a;
}

TEST_F(InterceptorChainTest, NoAccessTokenAfterASuccessfulRefreshExpiresTheSessionWith401) {
  // Works on the fixture's own storage, so the checks on stored tokens still see what it writes
  // and removes.
  auto loggingOut = std::make_shared<LogoutRightAfterStoring>(storage);
  local = loggingOut;
  // The refresher takes the token store when it is built, so it is built anew around this one,
  // before serviceClient() is called.
  refresher = std::make_shared<RefreshInterceptor>(api, local, session);
  storeTokens("old", "ref");
  // Turned on only after the starting tokens are stored, so that the refresh's store is the one
  // undone.
  loggingOut->logoutAfterStoring = true;
  serveItems(*server, "new");
  server->on("POST", "/authorization/token/refresh/", StubResponse::json({{"access", "new"}}));
  ExpiredListener expired(*session);
  LogCapture log;
  auto result = runTask(serviceClient()->get(QStringLiteral("items")));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().cause, (Json{{"reason", "all_logged_out"}}));
  EXPECT_EQ(failureFromHttpError(result.error()), Failure(ServerFailure(nullptr, 401)));
  EXPECT_TRUE(log.contains(QStringLiteral("handler.reject Expire1")));
  // With no access token left there is nothing to repeat the request with, so the service sees it
  // once.
  EXPECT_EQ(requestsTo(kItems), 1);
  EXPECT_TRUE(waitUntil([&] { return expired.seen == QStringList{"sessionExpired_super_app"}; }));
  EXPECT_TRUE(storage->entries.isEmpty());
}

// The member ends (signs out, here) while one of their requests is at the service, which then
// refuses it for their tokens: the refusal comes back as it is, with no refresh kept and no session
// expiry, which would end the sign-in or the session of the next member. Either the end comes
// before the refusal, or during the refresh the refusal starts.
TEST_F(InterceptorChainTest, ARefusalForAMemberWhoHasEndedNeitherRefreshesNorExpiresTheSession) {
  const auto signOut = [] { MemberLifetime::instance().end(MemberEnd::signOut); };
  auto refused = StubResponse::json({{"code", "token_not_valid"}}, 401);
  struct Case {
    const char* name;
    bool endsBeforeTheRefusal;
    int refreshes;
  };
  // In the first case the end comes before any refresh, so none may be sent. In the second the
  // refresh is already out when the member ends, so it is counted, but its tokens must be dropped.
  for (const Case& c :
       {Case{"ended before the refusal", true, 0}, Case{"ended during the refresh", false, 1}}) {
    SCOPED_TRACE(c.name);
    storeTokens("old", "ref");
    server->clearRequests();
    server->on("GET", kItems, [&](const RecordedRequest&) {
      // Ending inside the handler fixes the order: the request has been sent, and its refusal has
      // not yet gone back.
      if (c.endsBeforeTheRefusal) signOut();
      return refused;
    });
    server->on("POST", "/authorization/token/refresh/", [&](const RecordedRequest&) {
      signOut();
      return StubResponse::json({{"access", "new"}, {"refresh", "ref-new"}});
    });
    ExpiredListener expired(*session);
    auto result = runTask(serviceClient()->get(QStringLiteral("items")));
    ASSERT_FALSE(result.has_value());
    // The 0 stands for an error without a response, which is what an expiry rejection looks like,
    // so this also proves that the service's own refusal was passed on.
    EXPECT_EQ(result.error().response ? result.error().response->statusCode : 0, 401);
    EXPECT_EQ(requestsTo(QStringLiteral("/authorization/token/refresh/")), c.refreshes);
    EXPECT_EQ(requestsTo(kItems), 1) << "repeated for a member who has ended";
    EXPECT_NE(stored(QStringLiteral("access")), std::optional<QString>(QStringLiteral("new")))
        << "a refreshed token outlived its member";
    // An expiry notice may arrive after the result, so the event loop runs a little before the
    // list is taken as final.
    QTest::qWait(50);
    EXPECT_TRUE(expired.seen.isEmpty()) << expired.seen.join(' ').toStdString();
  }
}

// An organisation switch while a refresh is out keeps the member and the tokens: the refreshed
// tokens are stored, and a request of the new organisation refused meanwhile waits for that
// refresh and goes again with them, with no session expiry. The request of the organisation left
// comes back refused, as its organisation's answers are no longer wanted.
TEST_F(InterceptorChainTest, ARefreshAcrossAnOrganisationSwitchKeepsTheMembersNewTokens) {
  storeTokens("old", "ref-old");
  serveItems(*server, "new");
  // The gate holds the refresh answer until the test opens it, which fixes the order: refresh out,
  // organisation switched, second request refused, and only then the answer.
  auto gate = std::make_shared<StubGate>();
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"access", "new"}, {"refresh", "ref-new"}}).heldBy(gate));
  ExpiredListener expired(*session);
  LogCapture log;
  auto client = serviceClient();

  QCoro::Task<HttpResult> left = client->get(QStringLiteral("items"));
  // One held answer means that the first request was refused and its refresh has reached the
  // server; switching earlier would test another case.
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
  MemberLifetime::instance().end(MemberEnd::organizationSwitch);
  QCoro::Task<HttpResult> joined = client->get(QStringLiteral("items"));
  // This log line is the sign that the second request was refused and has joined the running
  // refresh. If the gate opened sooner, that request might go out with the new token and never
  // have to wait.
  ASSERT_TRUE(waitUntil([&] {
    return log.contains(QStringLiteral("refresh already in progress"));
  })) << log.text().toStdString();
  gate->open();

  const HttpResult afterTheSwitch = runTask(std::move(joined));
  ASSERT_TRUE(afterTheSwitch.has_value()) << afterTheSwitch.error().message.toStdString() << "\n"
                                          << log.text().toStdString();
  EXPECT_EQ(afterTheSwitch->data, (Json{{"ok", true}}));
  const HttpResult beforeTheSwitch = runTask(std::move(left));
  // Fails although the refresh it started succeeded: the new tokens are kept for the member, but
  // this request is not repeated.
  ASSERT_FALSE(beforeTheSwitch.has_value());
  EXPECT_EQ(requestsTo(QStringLiteral("/authorization/token/refresh/")), 1);
  EXPECT_EQ(stored(QStringLiteral("access")), std::optional<QString>(QStringLiteral("new")));
  EXPECT_EQ(stored(QStringLiteral("refresh")), std::optional<QString>(QStringLiteral("ref-new")));
  settleQueuedCalls();
  EXPECT_TRUE(expired.seen.isEmpty()) << expired.seen.join(' ').toStdString();

  // The next request goes with the new token at once.
  server->clearRequests();
  const HttpResult next = runTask(client->get(QStringLiteral("items")));
  ASSERT_TRUE(next.has_value());
  ASSERT_EQ(server->requestCount(), 1);
  EXPECT_EQ(server->requests().first().header("Authorization"), "Bearer new");
}

// The keyring refusing the refreshed tokens does not sign the member out: they hold in memory,
// and the member is told once, as without a keyring, that the next start asks for a sign-in.
TEST_F(InterceptorChainTest, ARefreshTheKeyringRefusesToKeepStillRepeatsTheRequest) {
  storeTokens("old", "ref-old");
  serveItems(*server, "fresh-secret");
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"access", "fresh-secret"}, {"refresh", "ref-secret"}}));
  // Set after the starting tokens are stored, so the keyring keeps the old pair and refuses only
  // what the refresh brings.
  storage->failWrites = true;
  // The state is static and outlives a test. It is cleared here so that an earlier notice cannot
  // suppress this one, and again at the end so that nothing carries over to later tests.
  KeychainSecureStorage::resetSessionState();
  QStringList notices;
  Subscription listening =
      KeychainSecureStorage::notRememberedNotice().listen([&](const QString& n) { notices << n; });
  ExpiredListener expired(*session);
  LogCapture log;
  auto client = serviceClient();
  auto result = runTask(client->get(QStringLiteral("items")));
  ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("kept for this session only")));
  EXPECT_TRUE(waitUntil([&] { return notices == QStringList{"tokens_not_remembered"}; }));
  EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << log.text().toStdString();
  // The store still holds the stale token, so the success of the next request without a refresh
  // shows that the token in memory is preferred.
  EXPECT_EQ(stored("access"), std::optional<QString>("old"));
  // The next request goes out with the refreshed token at once.
  server->clearRequests();
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))).has_value());
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 0);
  // A second refused refresh tells nobody again.
  serveItems(*server, "fresher-secret");
  server->on("POST", "/authorization/token/refresh/",
             StubResponse::json({{"access", "fresher-secret"}, {"refresh", "ref-secret"}}));
  server->clearRequests();
  ASSERT_TRUE(runTask(client->get(QStringLiteral("items"))).has_value());
  EXPECT_EQ(requestsTo("/authorization/token/refresh/"), 1);
  // A repeated notice could still be queued, so it is given the chance to arrive before the list
  // is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, QStringList{"tokens_not_remembered"});
  EXPECT_TRUE(expired.seen.isEmpty());
  KeychainSecureStorage::resetSessionState();
}
