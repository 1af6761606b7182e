// The repository's channel bookkeeping, the protocol client's handling of bad frames, and the
// registrations, against the Centrifugo test server.
#include "realtime/realtime_repository.h"
#include "common/api_url.h"
#include "common/domain_resources/network_util.h"
#include "realtime/realtime_module.h"
#include "realtime/realtime_usecases.h"
#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/stub_http_server.h"

#include <gtest/gtest.h>

namespace {

// Starts from the repository's own defaults and shortens only the delays and the time-out, so the
// other settings stay as the repository sets them. Reconnects come after 20 to 100 ms, and several
// tests choose their waiting times to fit that.
CentrifugeConfig fastConfig() {
  CentrifugeConfig config = RealtimeRepository::defaultClientConfig();
  config.minReconnectDelay = Milliseconds(20);
  config.maxReconnectDelay = Milliseconds(100);
  config.timeout = Milliseconds(1000);
  return config;
}

// A token provider that counts its calls and answers with the user's token.
struct Tokens {
  int calls = 0;
  // The returned function keeps a pointer to this object, so the object must stay where it is and
  // outlive the repository that calls it. The count shows how often a fresh token was asked for.
  RealtimeRepository::TokenProvider provider() {
    return [this]() -> QCoro::Task<std::optional<QString>> {
      ++calls;
      co_return std::optional<QString>(QStringLiteral("tok"));
    };
  }
};

class RealtimeRepositoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every token is accepted and the answer always names "u1". Tests that connect as "u2" still
    // get "user:u2", because the personal channel follows the id given to connect.
    server.setConnectHandler([](const QString&) {
      return CentrifugoTestServer::ConnectDecision{true, "u1"};
    });
    repo = std::make_unique<RealtimeRepository>(server.url().toString(), tokens.provider(),
                                                fastConfig());
    // Both listeners are attached before any test connects, so the first connection is already
    // under observation when a test checks that no reconnect was signalled.
    listeners.push_back(
        repo->events().listen([this](const RealtimeEvent& e) { events.push_back(e); }));
    listeners.push_back(
        repo->reconnected().listen([this](const RealtimeReconnected&) { ++reconnects; }));
  }

  // Connections are numbered from 0 in the order they were opened, and a closed one keeps its
  // number. The count is compared first, so the other two calls never see a number that does not
  // exist yet. The result is false when the wait runs out.
  bool subscribed(int connection, const QString& channel) {
    return server.waitFor([&] {
      return connection < server.connectionCount() && server.isOpen(connection) &&
             server.subscriptions(connection).contains(channel);
    });
  }
  // The order of these members matters, because they are destroyed from the bottom up: the
  // listeners go before the events they write to, and the repository goes before the tokens and
  // the server it uses.
  LogCapture log;
  CentrifugoTestServer server;
  Tokens tokens;
  std::unique_ptr<RealtimeRepository> repo;
  std::vector<RealtimeEvent> events;
  int reconnects = 0;
  std::vector<Subscription> listeners;
};

TEST_F(RealtimeRepositoryTest, ReconnectedRuleFollowsTheRecoveryFlags) {
  // Each reconnection is answered with scripted flags for the personal channel.
  struct Case {
    bool wasRecovering;
    bool recovered;
    int fires;
  };
  // Only the last pair stays silent: the client was recovering and the server did recover it, so
  // nothing was missed. Each of the other three pairs must fire once.
  const std::vector<Case> cases = {
      {false, false, 1}, {true, false, 1}, {false, true, 1}, {true, true, 0}};
  std::optional<Case> scripted;
  // Returning nullopt leaves the command to the server's normal handling, which is what happens on
  // the first connect while nothing is scripted. A false flag is left out of the reply, so the
  // client has to read a missing flag as false.
  server.setCommandHook([&](int, const Json& command) -> std::optional<Json> {
    if (!scripted || !command.contains("subscribe")) return std::nullopt;
    Json result = {{"recoverable", true}, {"epoch", "e"}, {"offset", 0}};
    if (scripted->wasRecovering) result["was_recovering"] = true;
    if (scripted->recovered) result["recovered"] = true;
    return Json{{"subscribe", result}};
  });
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(0, "user:u1"));
  // The wait above shows only the server's side. This log line shows that the client has taken in
  // the answer, so the first notice is over before the loop closes the connection.
  ASSERT_TRUE(waitUntil([&] { return log.contains("realtime subscribed user:u1"); }));
  EXPECT_EQ(reconnects, 0);  // the first notice after connect never fires
  int connection = 0;
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wasRecovering << " " << c.recovered);
    scripted = c;
    // Counted before the close, since the new line could otherwise already be included and the
    // wait below would never be met.
    const int before = log.count("realtime subscribed user:u1");
    server.closeConnection(connection++, 3000, "restart");
    ASSERT_TRUE(
        server.waitFor([&] { return log.count("realtime subscribed user:u1") == before + 1; }));
    // Lets the event loop run a little longer, so that a signal fired by mistake would be counted.
    // For the silent case there is no condition to wait for.
    waitUntil([] { return false; }, 50);
    // The counter is never reset, so the expected value is a running total: 1, 2, 3 and again 3.
    expected += c.fires;
    EXPECT_EQ(reconnects, expected);
  }
}

TEST_F(RealtimeRepositoryTest, ConnectForAnotherUserDropsClientAndForgetsChannels) {
  // A channel asked for before there is a connection is remembered and subscribed once the
  // connection is up.
  repo->subscribeChannel("office:o1");
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(0, "office:o1"));
  runTask(repo->connect("u2"));
  ASSERT_TRUE(subscribed(1, "user:u2"));
  EXPECT_TRUE(repo->rememberedChannels().isEmpty());
  // The old connection closes in its own time, so the test waits for it instead of checking at
  // once. The new one must carry only the personal channel of "u2".
  EXPECT_TRUE(server.waitFor([&] { return !server.isOpen(0); }));
  EXPECT_EQ(server.subscriptions(1), QStringList{"user:u2"});
}

TEST_F(RealtimeRepositoryTest, SubscribeTwiceSubscribesOnceAndUnknownUnsubscribeDoesNothing) {
  runTask(repo->connect("u1"));
  repo->subscribeChatChannel("c1");
  repo->subscribeChatChannel("c1");
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  runTask(repo->unsubscribeChannel("chat:nope"));
  // Gives a stray command time to reach the server; without the pause the counts below could pass
  // too early.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(server.commands("subscribe", 0).size(), 2);  // personal and c1
  EXPECT_TRUE(server.commands("unsubscribe", 0).isEmpty());
  // The personal channel is never remembered, so it cannot be unsubscribed this way.
  runTask(repo->unsubscribeChannel("user:u1"));
  EXPECT_TRUE(server.subscriptions(0).contains("user:u1"));
}

TEST_F(RealtimeRepositoryTest, ChannelHeldByTwoViewsIsLeftOnlyByTheLastOne) {
  runTask(repo->connect("u1"));
  repo->subscribeChatChannel("c1");  // the main window's view
  repo->subscribeChatChannel("c1");  // the same chat in its own window
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  EXPECT_EQ(repo->holders("chat:c1"), 2);

  // The first leave only lowers the holder count from 2 to 1. No command goes to the server, and
  // the published event shows that the channel still delivers.
  runTask(repo->unsubscribeChatChannel("c1"));
  EXPECT_EQ(repo->holders("chat:c1"), 1);
  EXPECT_EQ(repo->rememberedChannels(), QStringList{"chat:c1"});
  server.publish("chat:c1", Json{{"event", "message.new"}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; })) << "the other view went deaf";
  EXPECT_TRUE(server.commands("unsubscribe", 0).isEmpty());

  // The last holder's leave takes the count to 0, and only now is the unsubscribe command sent.
  // The extra leave after it must not push the count below 0.
  runTask(repo->unsubscribeChatChannel("c1"));
  EXPECT_EQ(repo->holders("chat:c1"), 0);
  EXPECT_TRUE(repo->rememberedChannels().isEmpty());
  ASSERT_TRUE(server.waitFor([&] { return server.commands("unsubscribe", 0).size() == 1; }));
  EXPECT_FALSE(server.subscriptions(0).contains("chat:c1"));
  // A third unsubscribe has nothing left to release.
  runTask(repo->unsubscribeChatChannel("c1"));
  EXPECT_EQ(repo->holders("chat:c1"), 0);
}

TEST_F(RealtimeRepositoryTest, UnsubscribeAndAtOnceSubscribeAgainKeepsTheChannel) {
  runTask(repo->connect("u1"));
  repo->subscribeChatChannel("c1");
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  // Leave and come back without awaiting the leave first, as a conversation reopened at once.
  auto leaving = repo->unsubscribeChatChannel("c1");
  repo->subscribeChatChannel("c1");
  // QCoro tasks start when they are called, so the leave was already under way when the channel
  // was subscribed again. Finishing it afterwards must not take away the newly held channel.
  runTask(std::move(leaving));
  // Three subscribe commands: the personal channel, c1, and c1 once more. The return has to send
  // its own command and not count on the subscription that is being left.
  ASSERT_TRUE(server.waitFor([&] { return server.commands("subscribe", 0).size() == 3; }));
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  EXPECT_EQ(repo->rememberedChannels(), QStringList{"chat:c1"});
  server.publish("chat:c1", Json{{"event", "message.new"}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  // And the same with the leave awaited first.
  runTask(repo->unsubscribeChatChannel("c1"));
  repo->subscribeChatChannel("c1");
  ASSERT_TRUE(server.waitFor([&] { return server.commands("subscribe", 0).size() == 4; }));
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  server.publish("chat:c1", Json{{"event", "message.new"}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
}

TEST_F(RealtimeRepositoryTest, OrganisationSwitchKeepsTheOpenConversationsChannel) {
  runTask(repo->connect("u1"));
  repo->subscribeChatChannel("c1");
  ASSERT_TRUE(subscribed(0, "chat:c1"));
  // disconnect drops the client but keeps the remembered channels. The next connect for the same
  // user subscribes them again, with no new call from the open conversation.
  runTask(repo->disconnect());
  EXPECT_EQ(repo->client(), nullptr);
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(1, "user:u1"));
  ASSERT_TRUE(subscribed(1, "chat:c1"));
  server.publish("chat:c1", Json{{"event", "message.new"}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  // A new connect after disconnect is a first subscription again: no reconnected signal.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(reconnects, 0);
  // Another member after a disconnect does not inherit the channels.
  runTask(repo->disconnect());
  // The channels are tied to the user who held them. Although the disconnect kept them, connecting
  // as someone else discards them.
  runTask(repo->connect("u2"));
  ASSERT_TRUE(subscribed(2, "user:u2"));
  EXPECT_FALSE(server.subscriptions(2).contains("chat:c1"));
}

TEST_F(RealtimeRepositoryTest, BadFramesAreLoggedAndTheConnectionSurvives) {
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(0, "user:u1"));
  // Each raw frame is wrong in a different way, and none may close the connection or produce an
  // event. Frames arrive in order, so the one good event at the end also shows that all the bad
  // ones were handled.
  server.sendRaw(0, "this is not json");
  server.sendRaw(0, "[1,2,3]");
  server.sendRaw(0, R"({"id":9999,"subscribe":{}})");
  server.sendRaw(0, R"({"push":{"channel":"user:u1","pub":"odd"}})");
  server.sendRaw(0, R"({"push":{"channel":7,"join":[]}})");
  // This is well-formed JSON, but the number is too large for a double. It takes a separate path
  // from malformed text and has its own log message.
  server.sendRaw(0, R"({"push":{"channel":"user:u1","pub":{"data":{"n":1e77773888},"offset":1}}})");
  // Two replies in one frame, the first malformed.
  server.sendRaw(0,
                 QByteArray("{broken\n") +
                     R"({"push":{"channel":"user:u1","pub":{"data":{"event":"ok"},"offset":1}}})");
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  // One frame can hold several replies separated by line breaks. The broken first line is dropped
  // alone, and the second still delivers its event.
  EXPECT_EQ(events[0].body["event"], "ok");
  EXPECT_TRUE(log.contains("realtime frame dropped: malformed JSON at byte"));
  EXPECT_TRUE(log.contains("realtime frame dropped: a reply that is an array"));
  EXPECT_TRUE(log.contains("realtime frame dropped: malformed JSON: a number out of range"));
  EXPECT_TRUE(log.contains("realtime reply to unknown command 9999 dropped"));
  // The log names the kind of fault and its position but must not repeat what the frame contained.
  EXPECT_FALSE(log.contains("this is not json"));
  EXPECT_TRUE(server.isOpen(0));
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(RealtimeRepositoryTest, OversizedFrameRestartsTheConnectionCleanly) {
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(0, "user:u1"));
  // The filler alone is 10,485,760 bytes, and the JSON around it adds a little more. Unlike a
  // malformed frame, one of this size costs the connection, and the client returns as connection
  // 1.
  const QByteArray big = R"({"push":{"channel":"user:u1","pub":{"data":{"x":")" +
                         QByteArray(10 * 1024 * 1024, 'a') + R"("},"offset":1}}})";
  server.sendRaw(0, big);
  ASSERT_TRUE(subscribed(1, "user:u1"));
  EXPECT_TRUE(log.contains("realtime frame over the size limit"));
  server.publish("user:u1", Json{{"event", "after"}});
  ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events.back().body["event"], "after");
}

TEST_F(RealtimeRepositoryTest, ExpiringTokenIsRefreshedOnTheOpenConnection) {
  server.setConnectHandler([](const QString&) {
    CentrifugoTestServer::ConnectDecision d{true, "u1"};
    // The connection's token lasts one second, so the refresh comes within the three seconds
    // allowed below.
    d.ttlSeconds = 1;
    return d;
  });
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(0, "user:u1"));
  ASSERT_TRUE(server.waitFor([&] { return server.commands("refresh", 0).size() == 1; }, 3000));
  EXPECT_EQ(server.commands("refresh", 0)[0]["refresh"]["token"], "tok");
  // One call for connecting and one for the refresh. The new token travels over the open
  // connection, so the connection count stays at 1.
  EXPECT_EQ(tokens.calls, 2);
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(RealtimeRepositoryTest, ExpiredTokenAtConnectFetchesANewOneAndReconnects) {
  int connects = 0;
  server.setConnectHandler([&](const QString&) {
    CentrifugoTestServer::ConnectDecision d{true, "u1"};
    // Only the first attempt is refused. It still counts as connection 0, so success shows up on
    // connection 1, after a second token was fetched.
    if (connects++ == 0) {
      d.accept = false;
      d.errorCode = 109;
      d.errorMessage = "token expired";
    }
    return d;
  });
  runTask(repo->connect("u1"));
  ASSERT_TRUE(subscribed(1, "user:u1"));
  EXPECT_EQ(tokens.calls, 2);
}

TEST_F(RealtimeRepositoryTest, TokensRefusedAsExpiredAgainAndAgainAreRetriedWithTheBackOff) {
  server.setConnectHandler([&](const QString&) {
    CentrifugoTestServer::ConnectDecision d{false, "u1"};
    d.errorCode = 109;
    d.errorMessage = "token expired";
    return d;
  });
  runTask(repo->connect("u1"));
  // The first refusal is retried at once with a fresh token; from the second on, a reconnect
  // waits for the back-off (at least the shortest delay) instead of starting at once.
  ASSERT_TRUE(waitUntil([&] {
    // The client is fetched anew on each check because the repository owns it. The delay is empty
    // while no reconnect is scheduled, so both must be present before the comparison. The 20 ms is
    // the shortest delay set in fastConfig.
    const CentrifugeClient* client = repo->client();
    const auto delay = client ? client->pendingReconnectDelay() : std::nullopt;
    return server.connectionCount() >= 2 && delay && *delay >= Milliseconds(20);
  })) << "connections: "
      << server.connectionCount();
  EXPECT_GE(tokens.calls, 2);
  // Leaving must also cancel the scheduled attempt, whether the client is gone or merely has
  // nothing pending.
  runTask(repo->disconnect());
  EXPECT_TRUE(!repo->client() || !repo->client()->pendingReconnectDelay().has_value());
}

TEST_F(RealtimeRepositoryTest, ServerCloseCodesDecideBetweenReconnectAndStop) {
  struct Case {
    int code;
    bool reconnects;
  };
  // The codes lie on both sides of 3500 and 4500: 3001 and 4001 lead to a reconnect, while 3500
  // and 4501 end the connection for good.
  for (const Case c : {Case{3001, true}, Case{4001, true}, Case{3500, false}, Case{4501, false}}) {
    SCOPED_TRACE(c.code);
    // The current count is also the number the next connection will get. The first case uses
    // connections 0 and 1, so the second case starts at 2.
    const int before = server.connectionCount();
    runTask(repo->connect("u1"));
    ASSERT_TRUE(subscribed(before, "user:u1"));
    server.closeConnection(before, c.code, "by server");
    ASSERT_TRUE(waitUntil([&] {
      return log.contains(QStringLiteral("realtime disconnected %1 by server").arg(c.code));
    }));
    if (c.reconnects) {
      ASSERT_TRUE(subscribed(before + 1, "user:u1"));
      // Ends the reconnected session, so that the connect of the next round opens a connection of
      // its own.
      runTask(repo->disconnect());
    } else {
      // That nothing happens can only be shown by waiting. 200 ms is twice the longest reconnect
      // delay in fastConfig, so a scheduled attempt would have shown up by then.
      waitUntil([] { return false; }, 200);
      EXPECT_EQ(server.connectionCount(), before + 1);
      // The client still exists after a final close, but it is idle. The next round's connect for
      // the same user must be able to start it again.
      EXPECT_EQ(repo->client()->state(), CentrifugeState::disconnected);
    }
  }
}

TEST(RealtimeBackoff, StaysWithinBoundsAndGrows) {
  const Milliseconds min(500), max(20000);
  for (int attempt = 0; attempt < 40; ++attempt) {
    // The delay can differ from call to call, so each attempt number is tried many times.
    for (int i = 0; i < 50; ++i) {
      const Milliseconds d = CentrifugeClient::backoff(attempt, min, max);
      EXPECT_GE(d, min);
      EXPECT_LE(d, max);
      // The upper bound doubles with each attempt until the maximum takes over: 500 + 500 = 1000
      // ms for attempt 0, 500 + 4000 = 4500 ms for attempt 3, and 20000 ms from attempt 6 on,
      // where the sum would be 32500.
      EXPECT_LE(d.count(), std::min<qint64>(max.count(),
                                            min.count() + (min.count() << std::min(attempt, 20))));
    }
  }
  Milliseconds late(0);
  // A delay that always stayed near the minimum would pass every check above. The longest of 50
  // late attempts must therefore exceed five seconds, which shows that the delays really grow.
  for (int i = 0; i < 50; ++i) late = std::max(late, CentrifugeClient::backoff(10, min, max));
  EXPECT_GT(late, Milliseconds(5000));
}

TEST(WebsocketRegistrations, RegistersClientFactoryRepositoryAndUseCases) {
  ServiceLocator locator;
  int interceptorCalls = 0;
  initWebsocketDi(locator, [&](ServiceLocator&, HttpClient&) {
    ++interceptorCalls;
    return QList<std::shared_ptr<Interceptor>>{std::make_shared<Interceptor>()};
  });
  // Each lookup of this name builds a new client and asks for its interceptors again, hence two
  // calls. The repository below is a single shared object instead.
  auto a = locator.get<HttpClient>("websocketDio");
  auto b = locator.get<HttpClient>("websocketDio");
  EXPECT_NE(a, b);
  EXPECT_EQ(interceptorCalls, 2);
  ASSERT_EQ(a->interceptors().size(), 2);  // the given one, then the logging step
  EXPECT_NE(dynamic_cast<LogInterceptor*>(a->interceptors()[1].get()), nullptr);
  EXPECT_EQ(a->options().connectTimeout, Milliseconds(30000));
  EXPECT_EQ(a->options().receiveTimeout, Milliseconds(30000));
  EXPECT_EQ(a->options().sendTimeout, Milliseconds(30000));
  EXPECT_EQ(a->options().baseUrl, ApiUrl::hosts().chatApi);
  // The client is registered only under its name, so a lookup without the name must fail and not
  // hand out this one.
  EXPECT_THROW(locator.get<HttpClient>(), LocatorStateError);

  auto repo = locator.get<RealtimeRepository>();
  EXPECT_EQ(repo, locator.get<RealtimeRepository>());
  EXPECT_EQ(repo->serverAddress(), ApiUrl::hosts().realtimeWebsocket);
  // Creating the repository opens nothing; there is no client until connect is called.
  EXPECT_EQ(repo->client(), nullptr);
  EXPECT_NE(locator.get<ConnectRealtimeUseCase>(), nullptr);
  EXPECT_NE(locator.get<DisconnectRealtimeUseCase>(), nullptr);
  EXPECT_NE(locator.get<StreamRealtimeEventsUseCase>(), nullptr);
  EXPECT_NE(locator.get<StreamRealtimeReconnectedUseCase>(), nullptr);
  EXPECT_NE(locator.get<SubscribeConversationUseCase>(), nullptr);
  EXPECT_NE(locator.get<SubscribeOfficeUseCase>(), nullptr);
  EXPECT_NE(locator.get<UnsubscribeConversationUseCase>(), nullptr);
  EXPECT_NE(locator.get<UnsubscribeOfficeUseCase>(), nullptr);
  EXPECT_NE(locator.get<WhenSubscribedUseCase>(), nullptr);
  EXPECT_THROW(initWebsocketDi(locator, {}), LocatorArgumentError);
}

TEST(RealtimeUseCases, ChannelNamesOfConversationsAndOffices) {
  // connect is never called, so the address is not dialled and no token is needed. The test looks
  // only at which channel names are remembered.
  auto repo = std::make_shared<RealtimeRepository>(
      "ws://127.0.0.1:1/connection/websocket",
      []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
  SubscribeConversationUseCase(repo).call("c1");
  SubscribeOfficeUseCase(repo).call("o1");
  EXPECT_EQ(repo->rememberedChannels(), (QStringList{"chat:c1", "office:o1"}));
  // Leaving works without a connection as well: the channel is simply forgotten, and the other one
  // stays.
  runTask(UnsubscribeConversationUseCase(repo).call("c1"));
  EXPECT_EQ(repo->rememberedChannels(), QStringList{"office:o1"});
  runTask(UnsubscribeOfficeUseCase(repo).call("o1"));
  EXPECT_TRUE(repo->rememberedChannels().isEmpty());
}

}  // namespace
