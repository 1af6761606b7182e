// The realtime repository and our protocol client against the Centrifugo test server, with the
// connection token served by a stub of the chat service.
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "common/tls_defaults.h"
#include "realtime/realtime_module.h"
#include "realtime/realtime_repository.h"
#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

namespace {

// Ties three parts together for the tests: the HTTP stub hands out connection tokens, the
// Centrifugo test server accepts or refuses them, and the repository under test sits between the
// two. Tests steer it by changing tokenAnswer or the server's settings, then check what reached
// events, reconnects and the captured log.
class RealtimeScenario : public ::testing::Test {
protected:
  void SetUp() override {
    // The handler reads tokenAnswer when a request arrives, so a test can assign a new answer
    // halfway through and the next request gets it.
    http.on("POST", "/api/realtime/token/", [this](const RecordedRequest&) {
      ++tokenRequests;
      return tokenAnswer;
    });
    server.setConnectHandler([this](const QString& token) {
      CentrifugoTestServer::ConnectDecision d;
      // Any token starting with "tok-" is accepted, so tok-1, tok-2 and tok-3 all connect, and
      // each of them as user u1, the member the tests pass to connect().
      d.accept = token.startsWith(QLatin1String("tok-"));
      d.user = QStringLiteral("u1");
      d.ttlSeconds = tokenTtl;
      return d;
    });
    // In seconds. Together with the 300 ms grace from fastConfig() a missing ping would be noticed
    // only after about 25.3 s, so ping timeouts stay out of the tests that do not shorten the
    // interval.
    server.setPingInterval(25);
  }

  // A repository whose waits are short enough for a test.
  void makeRepository(const CentrifugeConfig& config = fastConfig()) {
    dio = NetworkUtil().buildDio({}, http.baseUrl().toString() + "/");
    repo = std::make_unique<RealtimeRepository>(server.url().toString(),
                                                WebsocketModule::tokenProvider(dio), config);
    // Both callbacks capture the fixture and write to its members. The returned subscriptions are
    // stored in listeners, which keeps them for as long as the test runs.
    listeners.push_back(
        repo->events().listen([this](const RealtimeEvent& e) { events.push_back(e); }));
    listeners.push_back(
        repo->reconnected().listen([this](const RealtimeReconnected&) { ++reconnects; }));
  }

  // Starts from the repository's own defaults and changes only the waits. Retries come 20 to 100
  // ms apart, which is why fixed waits of 200 to 400 ms elsewhere are long enough to expose an
  // unwanted reconnect.
  static CentrifugeConfig fastConfig() {
    CentrifugeConfig config = RealtimeRepository::defaultClientConfig();
    config.minReconnectDelay = Milliseconds(20);
    config.maxReconnectDelay = Milliseconds(100);
    config.maxServerPingDelay = Milliseconds(300);
    config.timeout = Milliseconds(2000);
    return config;
  }

  // `connection` counts from zero in the order the server accepted sockets, so 1 means the first
  // reconnect. The bound is checked before subscriptions() is asked, because the connection may
  // not exist yet while waiting.
  bool personalSubscribed(int connection) {
    return server.waitFor([&] {
      return connection < server.connectionCount() &&
             server.subscriptions(connection).contains("user:u1");
    });
  }

  // A failed ASSERT in here returns from this helper only; the calling test carries on with its
  // next line.
  void connectAndWait() {
    runTask(repo->connect("u1"));
    ASSERT_TRUE(personalSubscribed(0));
    // The server knows of the subscription before the client has handled the reply. Waiting for
    // the client's log line as well means both sides agree before a test publishes or cuts the
    // connection.
    ASSERT_TRUE(
        waitUntil([&] { return log.contains("realtime subscribed user:u1 recovered=false"); }));
  }

  // Members are destroyed in reverse order: the listeners go first, then the recorded events, the
  // repository and the HTTP client, then the two servers, and the log last. Keep log at the top
  // and the repository below the servers it talks to.
  LogCapture log;
  CentrifugoTestServer server;
  StubHttpServer http;
  StubResponse tokenAnswer = StubResponse::json(Json{{"token", "tok-1"}});
  int tokenRequests = 0;
  qint64 tokenTtl = 0;
  std::shared_ptr<HttpClient> dio;
  std::unique_ptr<RealtimeRepository> repo;
  std::vector<RealtimeEvent> events;
  int reconnects = 0;
  std::vector<Subscription> listeners;
};

TEST_F(RealtimeScenario, HappyPathConnectsSubscribesAndDeliversEvents) {
  makeRepository();
  repo->subscribeChatChannel("c1");  // before any connection: carried into the first one
  connectAndWait();

  const auto connect = server.commands("connect", 0);
  // ASSERT rather than EXPECT, since the next lines index into the result.
  ASSERT_EQ(connect.size(), 1);
  EXPECT_EQ(connect[0]["connect"]["token"], "tok-1");
  EXPECT_EQ(connect[0]["connect"]["name"], "tarvo");
  EXPECT_FALSE(connect[0]["connect"].contains("version"));
  const auto subscribes = server.commands("subscribe", 0);
  ASSERT_EQ(subscribes.size(), 2);
  // The personal channel goes first even though the chat channel was asked for earlier, before
  // connect().
  EXPECT_EQ(subscribes[0]["subscribe"]["channel"], "user:u1");
  EXPECT_EQ(subscribes[1]["subscribe"]["channel"], "chat:c1");
  ASSERT_EQ(http.requestCount(), 1);
  EXPECT_EQ(http.requests()[0].method, "POST");
  EXPECT_TRUE(http.requests()[0].body.isEmpty());
  EXPECT_TRUE(log.contains("realtime connected client-1"));

  // connectAndWait() covers only the personal channel, so the chat channel needs its own wait
  // before something is published to it.
  ASSERT_TRUE(server.waitFor([&] { return server.subscribers("chat:c1").size() == 1; }));
  server.publish("chat:c1",
                 Json{{"event", "message.new"}, {"data", {{"id", "m1"}, {"secret", "pizza"}}}});
  server.publish("user:u1",
                 Json{{"event", "unread.changed"}, {"data", {{"conversation_id", "c1"}}}});
  // Publications from both channels arrive in the one events list, in the order they were
  // published.
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[0].body["event"], "message.new");
  EXPECT_EQ(events[0].body["data"]["id"], "m1");
  EXPECT_EQ(events[1].body["event"], "unread.changed");
  EXPECT_EQ(reconnects, 0);
  // No publication content reaches the log.
  EXPECT_FALSE(log.contains("pizza")) << log.text().toStdString();
  EXPECT_TRUE(log.contains("onPublication chat:c1"));

  // A second connect for the same member changes nothing.
  CentrifugeClient* client = repo->client();
  runTask(repo->connect("u1"));
  EXPECT_EQ(repo->client(), client);
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(RealtimeScenario, SecureConnectionWithTheTestCertificateAuthority) {
  CentrifugoTestServer tlsServer(TestCertificates::get().serverConfiguration());
  DeploymentSettings settings;
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  // Settings are process-wide and outlive the fixture, so the last line of the test puts the
  // defaults back.
  DeploymentSettings::setCurrent(settings);
  dio = NetworkUtil().buildDio({}, http.baseUrl().toString() + "/");
  RealtimeRepository secure(tlsServer.url().toString(), WebsocketModule::tokenProvider(dio),
                            fastConfig());
  runTask(secure.connect("u1"));
  // EXPECT lets the test go on after a failure, so the reset below still runs. An ASSERT would
  // return first and leave the test authority set for later tests.
  EXPECT_TRUE(tlsServer.waitFor([&] {
    return tlsServer.connectionCount() == 1 && tlsServer.subscriptions(0).contains("user:u1");
  }));
  DeploymentSettings::setCurrent(DeploymentSettings{});
}

// The process's one TLS configuration decides: a server no trusted authority vouches for is
// refused; the deployment's authority installed process-wide is trusted without per-client lists.
TEST_F(RealtimeScenario, TheProcessAuthoritiesDecideWhichServerIsTrusted) {
  // Clears the deployment's own authorities, so that the outcome below rests on what
  // installProcessTls() installs.
  DeploymentSettings::setCurrent(DeploymentSettings{});
  installProcessTls({TestCertificates::get().caCertificate});
  dio = NetworkUtil().buildDio({}, http.baseUrl().toString() + "/");
  CentrifugoTestServer stranger(TestCertificates::get().selfSignedServerConfiguration());
  RealtimeRepository refused(stranger.url().toString(), WebsocketModule::tokenProvider(dio),
                             fastConfig());
  runTask(refused.connect("u1"));
  // A condition that never holds turns waitUntil into a fixed wait. With at most 100 ms between
  // attempts, 300 ms leaves room for several tries, and none of them may become a connection.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(stranger.connectionCount(), 0);
  runTask(refused.disconnect());

  CentrifugoTestServer trusted(TestCertificates::get().serverConfiguration());
  RealtimeRepository secure(trusted.url().toString(), WebsocketModule::tokenProvider(dio),
                            fastConfig());
  runTask(secure.connect("u1"));
  EXPECT_TRUE(trusted.waitFor([&] { return trusted.connectionCount() == 1; }));
  runTask(secure.disconnect());
  // An empty list takes the test authority out again, since the installed configuration belongs to
  // the process and not to this test.
  installProcessTls({});
}

TEST_F(RealtimeScenario, CloseThatNeedsReconnectionFiresReconnectedOnce) {
  makeRepository();
  connectAndWait();
  // This one publication moves the stream to offset 1, the position the client has to send when it
  // resubscribes below.
  server.publish("user:u1", Json{{"n", 1}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));

  // The server loses the stream while the client is away: recovery cannot succeed.
  server.closeConnection(0, 3001, "shutdown");
  // Has to happen before the client is back. If it resubscribed while the history was still there,
  // recovery could succeed and no reconnected event would fire.
  server.resetHistory("user:u1");
  ASSERT_TRUE(personalSubscribed(1));
  ASSERT_TRUE(waitUntil([&] { return reconnects == 1; }));
  // Commands are recorded per connection, so index 1 shows only what the client sent after the
  // reconnect.
  const auto resubscribe = server.commands("subscribe", 1);
  ASSERT_EQ(resubscribe.size(), 1);
  EXPECT_EQ(resubscribe[0]["subscribe"]["recover"], true);
  EXPECT_EQ(resubscribe[0]["subscribe"]["offset"], 1);
  EXPECT_TRUE(log.contains("realtime disconnected 3001 shutdown"));
  // Exactly once: nothing more arrives later.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(reconnects, 1);
  EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(RealtimeScenario, RecoveredReconnectionFiresNothingAndDeliversMissedPublications) {
  makeRepository();
  connectAndWait();
  server.publish("user:u1", Json{{"n", 1}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));

  // Here the connection is cut but the history is kept, unlike in the test above. The client
  // resubscribes from offset 1, and the server can hand over the publication it missed.
  server.abortConnection(0);
  server.publish("user:u1", Json{{"n", 2}});  // missed while away
  ASSERT_TRUE(personalSubscribed(1));
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1].body["n"], 2);
  // A reconnected event would come late if at all, so the count is checked only after a pause;
  // checked at once, it could pass too early.
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(reconnects, 0);
  EXPECT_TRUE(log.contains("realtime subscribed user:u1 recovered=true"));
}

TEST_F(RealtimeScenario, RefusedTokenOpensNoSocketAndDoesNotRetry) {
  // A 401 ends the attempt for good, whereas a 500 is retried, as
  // TokenServiceFailureIsRetriedWithBackoff shows.
  tokenAnswer = StubResponse::json(Json{{"detail", "no"}}, 401);
  makeRepository();
  runTask(repo->connect("u1"));
  ASSERT_TRUE(waitUntil([&] { return log.contains("realtime disconnected 1 unauthorized"); }));
  waitUntil([] { return false; }, 400);  // several back-off periods
  EXPECT_EQ(tokenRequests, 1);
  EXPECT_EQ(server.connectionCount(), 0);
  // The client object still exists after a refusal, only in the disconnected state. After an
  // explicit disconnect() client() is null instead.
  EXPECT_EQ(repo->client()->state(), CentrifugeState::disconnected);

  // A later connect for the same member starts again.
  tokenAnswer = StubResponse::json(Json{{"token", "tok-2"}});
  // For a connected client a repeated connect does nothing; for one stopped by a refusal it asks
  // for a new token. The socket is number 0 because the refused attempt opened none.
  runTask(repo->connect("u1"));
  ASSERT_TRUE(personalSubscribed(0));
  EXPECT_EQ(tokenRequests, 2);
}

// Calls the token provider directly, without a repository. An empty optional means the service
// gave no token, while an exception means the request failed and is worth repeating.
TEST_F(RealtimeScenario, TokenAnswersWithoutTokenGiveNone) {
  struct Case {
    const char* name;
    StubResponse answer;
  };
  const std::vector<Case> cases = {
      {"403", StubResponse::json(Json::object(), 403)},
      {"no token key", StubResponse::json(Json{{"other", 1}})},
      {"null token", StubResponse::json(Json{{"token", nullptr}})},
      {"array body", StubResponse::json(Json::array({"tok-1"}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tokenAnswer = c.answer;
    auto client = NetworkUtil().buildDio({}, http.baseUrl().toString() + "/");
    EXPECT_EQ(runTask(WebsocketModule::tokenProvider(client)()), std::nullopt);
  }
  // A token that is a number is not refused but turned into text, so 42 becomes "42".
  tokenAnswer = StubResponse::json(Json{{"token", 42}});
  auto client = NetworkUtil().buildDio({}, http.baseUrl().toString() + "/");
  EXPECT_EQ(runTask(WebsocketModule::tokenProvider(client)()), std::optional<QString>("42"));
  // Any other failure is passed on, and the client retries after its back-off.
  tokenAnswer = StubResponse::json(Json{{"detail", "down"}}, 500);
  EXPECT_THROW(runTask(WebsocketModule::tokenProvider(client)()), RealtimeTokenError);
}

TEST_F(RealtimeScenario, DisconnectWhileTheTokenIsOnItsWayOpensNothing) {
  // The 200 ms delay opens the gap this test needs: the request has reached the stub, but its
  // answer has not left yet when disconnect() runs.
  tokenAnswer =
      StubResponse::json(Json{{"token", "tok-1"}}).withDelay(std::chrono::milliseconds(200));
  makeRepository();
  runTask(repo->connect("u1"));
  ASSERT_TRUE(http.waitForRequests(1));
  runTask(repo->disconnect());
  // Twice the answer's delay, so the late token has had time to arrive and be ignored before the
  // server is checked.
  waitUntil([] { return false; }, 400);
  EXPECT_EQ(server.connectionCount(), 0);
  EXPECT_EQ(repo->client(), nullptr);
}

TEST_F(RealtimeScenario, TokenServiceFailureIsRetriedWithBackoff) {
  tokenAnswer = StubResponse::json(Json{{"detail", "down"}}, 500);
  makeRepository();
  runTask(repo->connect("u1"));
  // Three requests prove at least two retries. Only then does the answer change, and the next
  // retry picks up the good token without another connect().
  ASSERT_TRUE(waitUntil([&] { return tokenRequests >= 3; }));
  EXPECT_TRUE(log.contains("realtime error connection token"));
  tokenAnswer = StubResponse::json(Json{{"token", "tok-3"}});
  ASSERT_TRUE(personalSubscribed(0));
}

TEST_F(RealtimeScenario, SilentServerIsLeftAfterPingIntervalAndGrace) {
  // Replaces the 25 s from SetUp and is set before connecting, so that the first connection
  // already runs with it.
  server.setPingInterval(1);
  makeRepository();
  connectAndWait();
  // A pong shows that pings arrive and are answered, so the later silence comes from the pause and
  // not from a ping that never started.
  ASSERT_TRUE(server.waitFor([&] { return server.pongCount(0) >= 1; }, 3000));
  server.setPingsPaused(true);
  QElapsedTimer since;
  since.start();
  ASSERT_TRUE(server.waitFor([&] { return !server.isOpen(0); }, 4000));
  // Not before one interval (1 s) plus the grace (0.3 s) after the last ping.
  EXPECT_GE(since.elapsed(), 300);
  EXPECT_TRUE(log.contains("realtime disconnected 2 no ping"));
  server.setPingsPaused(false);
  ASSERT_TRUE(personalSubscribed(1));
  ASSERT_TRUE(waitUntil([&] { return log.contains("recovered=true"); }));
  EXPECT_EQ(reconnects, 0);
}

TEST_F(RealtimeScenario, PresenceJoinOnServerSideSubscription) {
  // Registered before the connection is made. The client never asks for this channel itself, which
  // is what sets it apart from user:u1 below.
  server.addServerSideSubscription("u1", "office:o1");
  makeRepository();
  connectAndWait();
  server.pushJoin("office:o1", "u7", "client-77");
  server.pushLeave("office:o1", "u7", "client-77");
  // Notices for the client's own subscriptions are not presence events.
  server.pushJoin("user:u1", "u8", "client-88");
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[0].body,
            (Json{{"type", "presence_join"}, {"user", "u7"}, {"client", "client-77"}}));
  EXPECT_EQ(events[1].body,
            (Json{{"type", "presence_leave"}, {"user", "u7"}, {"client", "client-77"}}));
  // Presence events carry "type" and publications such as message.new carry "event", so a listener
  // can tell the two apart by key.
  EXPECT_FALSE(events[0].body.contains("event"));
  EXPECT_TRUE(log.contains("_onJoin office:o1 user=u7"));
  EXPECT_TRUE(log.contains("_onLeave office:o1 user=u7"));
  // The join on user:u1 was pushed last, so a short wait is needed before the unchanged count of 2
  // means anything.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(RealtimeScenario, PublicationsThatAreNotObjectsAreDropped) {
  makeRepository();
  connectAndWait();
  server.publish("user:u1", Json::array({1, 2}));
  server.publish("user:u1", "text");
  server.publish("user:u1", 5);
  server.publish("user:u1", nullptr);
  // Serves as a marker: it follows the four dropped values on the same channel, so once it arrives
  // they have been handled too.
  server.publish("user:u1", Json{{"event", "last"}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  EXPECT_EQ(events[0].body["event"], "last");
  // Arrays, text, numbers and null are valid JSON, so they are dropped without a parse failure in
  // the log.
  EXPECT_FALSE(log.contains("realtime payload parse failed"));
}

TEST(RealtimePublicationDecoding, InvalidBytesAreLoggedWithTheChannelAndDropped) {
  LogCapture log;
  EXPECT_EQ(RealtimeRepository::decodePublication("chat:c1", "{not json"), std::nullopt);
  EXPECT_TRUE(log.contains("realtime payload parse failed on \"chat:c1\": malformed JSON at byte"));
  // The log names the channel and the byte position but repeats none of the payload.
  EXPECT_FALSE(log.contains("not json"));
  // The JSON is well formed here, but the bytes inside the string are not valid UTF-8, which
  // counts as a parse failure too.
  EXPECT_EQ(RealtimeRepository::decodePublication("chat:c1", QByteArray("{\"a\":\"\xff\xfe\"}")),
            std::nullopt);
  EXPECT_EQ(log.count("realtime payload parse failed"), 2);
  // The number is too large for a double, so the payload is refused rather than read as infinity.
  EXPECT_EQ(RealtimeRepository::decodePublication("chat:c1", "{\"n\":1e999999}"), std::nullopt);
  EXPECT_EQ(log.count("realtime payload parse failed"), 3);
  EXPECT_FALSE(parseJson("[1e999999]").has_value());
  // A valid array gives no event either, but the failure count stays at 3 because nothing was
  // malformed.
  EXPECT_EQ(RealtimeRepository::decodePublication("chat:c1", "[1]"), std::nullopt);
  EXPECT_EQ(log.count("realtime payload parse failed"), 3);
  auto event = RealtimeRepository::decodePublication("chat:c1", "{\"event\":\"x\"}");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->body, (Json{{"event", "x"}}));
}

}  // namespace
