/*
 * Tests the JMAP client over HTTP against a stub mail server, with the fixture's fake core service
 * handing out the tokens. Tokens are numbered as they are issued and the stub records the
 * requests, so a test can tell which token went out, how often and in what order. Core/echo
 * returns its arguments, which lets a numbered call be followed to its answer. The tests cover the
 * session, retries, the limit on parallel requests and what a reset must forget.
 */
#include "mail_fixture.h"

#include "common/domain_resources/member_lifetime.h"
#include "support/jmap_stub_server.h"

namespace {

// The server's answer when it is too busy; sent with status 400, it is the one bad request that
// the client tries again.
Json maxConcurrent() {
  return Json{{"type", "urn:ietf:params:jmap:error:limit"}, {"limit", "maxConcurrentRequests"}};
}

class JmapClientTest : public MailDataFixture {
protected:
  void SetUp() override {
    connect();
    // Reads expiresIn when a token is issued, so a test has to set it before its first request.
    core.mailToken = [this](const Json&) -> std::optional<Json> {
      ++tokensIssued;
      return Json{{"access_token", toStd(QStringLiteral("jt-%1").arg(tokensIssued))},
                  {"expires_in", expiresIn},
                  {"jmap_session_url", toStd(stub.sessionUrl())}};
    };
    stub.methods["Core/echo"] = [](const Json& args) { return args; };
  }

  static Json echo(int n) { return Json::array({Json::array({"Core/echo", {{"n", n}}, "e"})}); }

  JmapStubServer stub;
  int tokensIssued = 0;
  int expiresIn = 900;
};

TEST_F(JmapClientTest, TheSessionIsReadOnceWithItsAddressesResolvedAgainstItsOwn) {
  const auto first = runTask(jmap->session());
  const auto again = runTask(jmap->session());
  EXPECT_EQ(first.accountId, "acc");
  EXPECT_EQ(first.apiUrl, stub.server().url("/jmap/api/").toString());
  // The placeholders keep their plain braces when the address is resolved, because download looks
  // for them later.
  EXPECT_EQ(again.downloadUrl, stub.server().baseUrl().toString() +
                                   "/jmap/download/{accountId}/{blobId}/{name}?accept={type}");
  // Two session calls, one request: the second is answered from what the first one loaded.
  EXPECT_EQ(stub.server().requestCount(), 1);
  EXPECT_EQ(stub.authorizations(), QStringList{"Bearer jt-1"});
  EXPECT_EQ(core.mailTokenRequests, QList<Json>{Json::object()});
}

TEST_F(JmapClientTest, CallsDeclareTheCapabilitiesAndMapResponsesByCallId) {
  const auto answer =
      runTask(jmap->call(Json::array({Json::array({"Core/echo", {{"a", 1}}, "x"}),
                                      Json::array({"Core/echo", {{"b", 2}}, "x"})}),
                         {"urn:ietf:params:jmap:mail", "urn:ietf:params:jmap:metadata"}));
  EXPECT_EQ(answer.size(), 1);  // the later response of the same id wins
  EXPECT_EQ(answer.value("x"), (Json{{"b", 2}}));
  const Json body = stub.apiRequests().first();
  // The caller names mail and metadata. Core and submission are added, mail is not listed twice,
  // and metadata comes last.
  EXPECT_EQ(body["using"],
            (Json::array({"urn:ietf:params:jmap:core", "urn:ietf:params:jmap:mail",
                          "urn:ietf:params:jmap:submission", "urn:ietf:params:jmap:metadata"})));
}

TEST_F(JmapClientTest, AnErrorEntryFailsTheWholeCall) {
  struct Case {
    Json error;
    QString text;
  };
  const QList<Case> cases = {
      {Json{{"type", "invalidArguments"}, {"description", "bad"}},
       "JmapException(invalidArguments: bad)"},
      {Json::object(), "JmapException(serverFail)"},
  };
  for (const auto& c : cases) {
    stub.methods["Fail/it"] = [&c](const Json&) {
      Json e = c.error;
      // Makes the stub answer under the method name "error" in place of the name that was called.
      e["__name"] = "error";
      return e;
    };
    try {
      // The echo succeeds, yet its answer is lost too: one failed method fails the request.
      runTask(jmap->call(Json::array({Json::array({"Core/echo", Json::object(), "m"}),
                                      Json::array({"Fail/it", Json::object(), "s"})})));
      ADD_FAILURE() << "no exception";
    } catch (const JmapException& e) {
      EXPECT_EQ(e.text(), c.text);
    }
  }
}

TEST_F(JmapClientTest, ShortEntriesAreSkippedAndLongOnesFailTheCall) {
  // A two-part entry has no call id to file it under, so it is dropped and the entry after it is
  // still read.
  stub.scripted << StubResponse::json(
      Json{{"methodResponses", Json::array({Json::array({"A/get", Json::object()}),
                                            Json::array({"B/get", {{"ok", true}}, "b"})})}});
  const auto answer = runTask(jmap->call(echo(1)));
  EXPECT_EQ(answer.keys(), QStringList{"b"});
  // A fourth part does not fit the shape of a response, and here the client throws instead of
  // guessing.
  stub.scripted << StubResponse::json(
      Json{{"methodResponses", Json::array({Json::array({"A/get", Json::object(), "a", 4})})}});
  EXPECT_THROW(runTask(jmap->call(echo(2))), JsonTypeError);
}

TEST_F(JmapClientTest, FiveCallsAtOnceLeaveThreeAtATimeInTheOrderTheyCame) {
  // Loaded beforehand, so that the five calls compete for slots at once and do not wait for a
  // session first.
  runTask(jmap->session());
  // The first three answer after 100, 300 and 500 ms: the fourth can only leave after the first
  // answer, the fifth after the second.
  stub.server().on("POST", "/jmap/api/", [](const RecordedRequest& r) {
    const Json call = r.json()["methodCalls"][0];
    const int n = call[1]["n"].get<int>();
    const auto wait = std::chrono::milliseconds(n <= 3 ? 100 + 200 * (n - 1) : 0);
    // The call is sent back as its own response, since both have the form name, arguments, id.
    return StubResponse::json(Json{{"methodResponses", Json::array({call})}}).withDelay(wait);
  });
  QList<int> finished;
  // The closure has to outlive the tasks: a coroutine lambda keeps its captures in the closure
  // object and not in its own frame.
  auto run = [this, &finished](int n) -> QCoro::Task<void> {
    const auto answer = co_await jmap->call(echo(n));
    finished << int(answer.value("e")["n"].get<int>());
  };
  std::vector<QCoro::Task<void>> tasks;
  for (int n = 1; n <= 5; ++n) tasks.push_back(run(n));
  ASSERT_TRUE(waitUntil([this] { return stub.apiRequests().size() == 3; }));
  EXPECT_EQ(jmap->inFlight(), 3);
  QList<int> firstThree;
  for (const auto& body : stub.apiRequests())
    firstThree << body["methodCalls"][0][1]["n"].get<int>();
  // Sorted because the first three leave together and may arrive in any order; the last two are
  // compared as they came.
  std::sort(firstThree.begin(), firstThree.end());
  EXPECT_EQ(firstThree, (QList<int>{1, 2, 3}));
  ASSERT_TRUE(waitUntil([&finished] { return finished.size() == 5; }, 10000));
  QList<int> sent;
  for (const auto& body : stub.apiRequests()) sent << body["methodCalls"][0][1]["n"].get<int>();
  EXPECT_EQ(sent.mid(3), (QList<int>{4, 5}));
  EXPECT_EQ(finished.first(), 1);
  EXPECT_EQ(jmap->inFlight(), 0);
}

TEST_F(JmapClientTest, BusyAnswersAreRetriedOnTheWaitScheduleAlsoAfterARenewal) {
  struct Case {
    QList<int> statuses;  // 401 or 400 (busy) answers before the last one
    QList<int> waits;
    bool succeeds;
    int tokens;
  };
  // The schedule allows four attempts, and a renewal uses one up. For 401, 400, 400, 400 the
  // client renews at once, waits 750, then 2000, and gives up on the fourth answer; the 250 is
  // never used. A second 401 fails without another renewal.
  const QList<Case> cases = {
      {{400, 400, 400, 400}, {250, 750, 2000}, false, 1},
      {{400, 400, 400}, {250, 750, 2000}, true, 1},
      {{401, 400, 400, 400}, {750, 2000}, false, 2},
      {{401, 401}, {}, false, 2},
  };
  for (const auto& c : cases) {
    jmap->reset();
    tokensIssued = 0;
    waits.clear();
    stub.server().clearRequests();
    // Loads the session with the first token before any answer is scripted, so the statuses below
    // meet the call and tokens counts from 1.
    runTask(jmap->session());
    for (int status : c.statuses)
      stub.scripted << (status == 401 ? StubResponse::json(Json{{"error", "unauthorized"}}, 401)
                                      : StubResponse::json(maxConcurrent(), 400));
    bool ok = true;
    try {
      runTask(jmap->call(echo(7)));
    } catch (const ApiRequestError&) {
      ok = false;
    }
    // Drops answers that were not used, which would otherwise reach the next case.
    stub.scripted.clear();
    EXPECT_EQ(ok, c.succeeds) << c.statuses.size();
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(tokensIssued, c.tokens);
  }
}

TEST_F(JmapClientTest, ABadRequestWithoutTheLimitFailsAtOnce) {
  // The status is the same 400 as for a busy server; the type in the body decides that a retry
  // would not help.
  stub.scripted << StubResponse::json(Json{{"type", "urn:ietf:params:jmap:error:notRequest"}}, 400);
  EXPECT_THROW(runTask(jmap->call(echo(1))), ApiRequestError);
  EXPECT_TRUE(waits.isEmpty());
  EXPECT_EQ(stub.apiRequests().size(), 1);
}

TEST_F(JmapClientTest, AShortLivedTokenIsAskedForEachTimeButSharedBySimultaneousCallers) {
  expiresIn = 60;
  runTask(jmap->session());  // one token to load, one for the request that loads
  EXPECT_EQ(tokensIssued, 2);
  // A 60-second token is not kept for the next request, so this call asks for the third one.
  runTask(jmap->call(echo(1)));
  EXPECT_EQ(tokensIssued, 3);
  std::vector<QCoro::Task<JmapResponses>> together;
  // Both calls are started before either is waited for, so the second finds a token request under
  // way and shares it: 3 becomes 4, not 5.
  together.push_back(jmap->call(echo(2)));
  together.push_back(jmap->call(echo(3)));
  for (auto& t : together) runTask(std::move(t));
  EXPECT_EQ(tokensIssued, 4);
}

TEST_F(JmapClientTest, ATokenAskedForBeforeAResetIsNotKeptAfterIt) {
  core.server().on("POST", "/mail/token/", [this](const RecordedRequest& r) {
    const Json body = r.json();
    core.mailTokenRequests << body;
    ++tokensIssued;
    const QString token = QStringLiteral("for-") + fromStd(body.value("address", "none"));
    // The request without an address is answered 200 ms late, so that its token arrives after the
    // reset. Its token would read "for-none".
    return StubResponse::json(
               Json{{"access_token", toStd(token)}, {"jmap_session_url", toStd(stub.sessionUrl())}})
        .withDelay(std::chrono::milliseconds(body.contains("address") ? 0 : 200));
  });
  auto early = jmap->session();
  // The reset must come while the first token request is under way; without this wait it could
  // come before the request was sent.
  ASSERT_TRUE(waitUntil([this] { return core.mailTokenRequests.size() == 1; }));
  jmap->setMailboxAddress(QStringLiteral("alice@example.com"));
  jmap->reset();
  runTask(std::move(early));
  runTask(jmap->call(echo(1)));
  // The early caller still finishes, but with the new mailbox's token; the late one was never
  // shown to the mail server.
  for (const auto& auth : stub.authorizations()) EXPECT_EQ(auth, "Bearer for-alice@example.com");
  EXPECT_EQ(core.mailTokenRequests.last(), (Json{{"address", "alice@example.com"}}));
}

// At the member's end (any kind) the client forgets the member's mailbox, token and session, and
// what the member asked for that has not gone out yet fails instead of going out with the next
// member's token: a request waiting for a slot, and one whose token was still being asked for.
TEST_F(JmapClientTest, WhatTheMemberAskedForNeverGoesOutAfterTheMembersEnd) {
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    jmap->setMailboxAddress(QStringLiteral("alice@example.com"));
    // Gives the client a session and a token in use, so that there is something to forget at the
    // member's end.
    runTask(jmap->call(echo(0)));
    const QString membersToken = stub.authorizations().last();
    const qsizetype sent = stub.apiRequests().size();
    // Three requests take every slot (held by the server); the fourth waits for one.
    auto gate = std::make_shared<StubGate>();
    // Once opened, the gate lets later requests through as well, so echo(5) below and the next
    // round's echo(0) are answered by this handler.
    stub.server().on("POST", "/jmap/api/", [gate](const RecordedRequest& r) {
      const Json call = r.json()["methodCalls"][0];
      return StubResponse::json(Json{{"methodResponses", Json::array({call})}}).heldBy(gate);
    });
    std::vector<QCoro::Task<JmapResponses>> asked;
    for (int n = 1; n <= 4; ++n) asked.push_back(jmap->call(echo(n)));
    ASSERT_TRUE(waitUntil([&] { return stub.apiRequests().size() == sent + 3; }));
    ASSERT_EQ(jmap->inFlight(), 3);

    // Ends the member while the gate is shut, so the fourth call is still waiting for a slot when
    // it happens.
    MemberLifetime::instance().end(why);
    EXPECT_EQ(jmap->mailboxAddress(), std::nullopt) << memberEndName(why).toStdString();
    gate->open();
    int failed = 0;
    for (auto& task : asked) {
      try {
        runTask(std::move(task));
      } catch (const std::runtime_error&) {
        ++failed;
      }
    }
    // The three already on the wire end as the server answers; the waiting one never went out.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(stub.apiRequests().size(), sent + 3);

    // The next member's first request asks for a token of its own, for no one's mailbox.
    const qsizetype tokens = core.mailTokenRequests.size();
    runTask(jmap->call(echo(5)));
    EXPECT_EQ(core.mailTokenRequests.size(), tokens + 1);
    // An empty body shows that the old address is forgotten too, not just the token.
    EXPECT_EQ(core.mailTokenRequests.last(), Json::object());
    EXPECT_NE(stub.authorizations().last(), membersToken);
  }
}

TEST_F(JmapClientTest, TheTokenGoesOnlyToHttpsAddressesOfTheSessionsOrigin) {
  struct Case {
    QString sessionUrl;
    Json apiUrl;
  };
  StubHttpServer plain;
  // Serves a valid session over plain http, so the scheme of its address is the one thing that can
  // stop the client.
  plain.on("GET", "/jmap/session", StubResponse::json(stub.session));
  const QList<Case> cases = {
      {plain.url("/jmap/session").toString(), "/jmap/api/"},
      {stub.sessionUrl(), "https://elsewhere.example/jmap/api/"},
  };
  for (const auto& c : cases) {
    jmap->reset();
    stub.session["apiUrl"] = c.apiUrl;
    core.mailToken = [&c](const Json&) -> std::optional<Json> {
      return Json{{"access_token", "secret"}, {"jmap_session_url", toStd(c.sessionUrl)}};
    };
    EXPECT_ANY_THROW(runTask(jmap->call(echo(1))));
    // The count stays at zero, so the refusal has to come before a request is made, not after the
    // answer.
    EXPECT_EQ(plain.requestCount(), 0);
    EXPECT_TRUE(stub.apiRequests().isEmpty());
  }
}

TEST_F(JmapClientTest, DownloadsFillTheTemplateWithEncodedComponents) {
  // Has blobId twice and two placeholders in the query, so a fill that stops at the first match or
  // skips the query would show.
  stub.session["downloadUrl"] = "/dl/{blobId}/{name}/{blobId}?t={type}&a={accountId}";
  stub.server().on("GET", QRegularExpression("/dl/.*"), StubResponse::bytes("PNG!", "image/png"));
  const QByteArray bytes = runTask(jmap->download("b 1", "a/b (1).png", "image/png"));
  EXPECT_EQ(bytes, "PNG!");
  const auto request = stub.server().requests().last();
  // The slash in the name becomes %2F, so it cannot split the path: "a/b (1).png" turns into
  // a%2Fb%20(1).png. Parentheses stay as they are.
  EXPECT_EQ(request.target, "/dl/b%201/a%2Fb%20(1).png/b%201?t=image%2Fpng&a=acc");
}

TEST_F(JmapClientTest, ASessionWithoutAMailAccountIsNoMailbox) {
  stub.session["primaryAccounts"] = Json::object();
  // The core service does list a mailbox for the member, so the missing account in the JMAP
  // session alone causes the failure.
  core.ownMailboxes = Json::array({ownMailbox("alice@example.com")});
  const auto result = runTask(repository->getMailbox());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(mailAccessErrorOf(result.error()), MailAccessError::noMailbox);
  // The stub never answered 403; the client reports the missing account in the form of a refusal.
  EXPECT_EQ(result.error().as<ServerFailure>()->statusCode, 403);
}

}  // namespace
