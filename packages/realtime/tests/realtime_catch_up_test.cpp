// Following a state around its read: the wait for the server's subscription before the read, and
// the events kept while it runs, handed over once after it.
#include "realtime/realtime_catch_up.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"
#include "support/async.h"
#include "support/centrifugo_server.h"

#include <gtest/gtest.h>

#include <set>

namespace {

RealtimeEvent numbered(int n) { return RealtimeEvent{Json{{"n", n}}}; }

std::vector<int> numbers(const std::vector<RealtimeEvent>& events) {
  std::vector<int> out;
  out.reserve(events.size());
  for (const auto& e : events) out.push_back(e.body.value("n", -1));
  return out;
}

TEST(RealtimeCatchUp, EventsOfAReadWaitForItsAnswerAndGoOutOnceInTheirOrder) {
  std::vector<RealtimeEvent> delivered;
  RealtimeCatchUp catchUp([&](const RealtimeEvent& e) { delivered.push_back(e); });
  catchUp.offer(numbered(1));  // no read: at once
  EXPECT_EQ(numbers(delivered), std::vector<int>{1});
  const auto first = catchUp.hold();
  const auto second = catchUp.hold();  // a second read overlaps the first
  catchUp.offer(numbered(2));
  catchUp.offer(numbered(3));
  catchUp.release(first);
  EXPECT_EQ(numbers(delivered), std::vector<int>{1}) << "one read still runs";
  catchUp.release(second);
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3}));
  catchUp.release(second);  // a release too many changes nothing
  catchUp.offer(numbered(4));
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3, 4}));
  // A reset forgets the read and what it kept.
  const auto forgotten = catchUp.hold();
  catchUp.offer(numbered(5));
  catchUp.reset();
  catchUp.release(forgotten);
  catchUp.offer(numbered(6));
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3, 4, 6}));
}

// Events that may pass go through while nothing waits, and wait behind one that does: each is
// handed over in the order it came.
TEST(RealtimeCatchUp, EventsThatMayPassKeepTheirPlaceBehindOnesThatWait) {
  std::vector<RealtimeEvent> delivered;
  RealtimeCatchUp catchUp([&](const RealtimeEvent& e) { delivered.push_back(e); },
                          [](const RealtimeEvent& e) { return e.body.value("n", 0) % 2 == 0; });
  const auto read = catchUp.hold();
  catchUp.offer(numbered(2));
  EXPECT_EQ(numbers(delivered), std::vector<int>{2}) << "nothing waits before it";
  catchUp.offer(numbered(3));
  catchUp.offer(numbered(4));
  catchUp.offer(numbered(5));
  EXPECT_EQ(numbers(delivered), std::vector<int>{2}) << "4 came after 3, which waits";
  catchUp.release(read);
  EXPECT_EQ(numbers(delivered), (std::vector<int>{2, 3, 4, 5}));
  catchUp.offer(numbered(7));
  EXPECT_EQ(numbers(delivered), (std::vector<int>{2, 3, 4, 5, 7}));
}

// The follower turned to another organisation while a read of the old one ran: the old read's
// late release does not hand over what the new read keeps.
TEST(RealtimeCatchUp, AReadBegunBeforeAResetEndsNoLaterRead) {
  std::vector<RealtimeEvent> delivered;
  RealtimeCatchUp catchUp([&](const RealtimeEvent& e) { delivered.push_back(e); });
  const auto old = catchUp.hold();
  catchUp.offer(numbered(1));
  catchUp.reset();
  const auto fresh = catchUp.hold();
  catchUp.offer(numbered(2));
  catchUp.release(old);
  EXPECT_TRUE(delivered.empty()) << "the new read still runs";
  EXPECT_TRUE(catchUp.holding());
  catchUp.release(fresh);
  EXPECT_EQ(numbers(delivered), std::vector<int>{2}) << "what was held for the old one is gone";
}

TEST(RealtimeCatchUp, AReadStartedByAHandedOverEventKeepsTheRest) {
  std::vector<RealtimeEvent> delivered;
  RealtimeCatchUp* self = nullptr;
  std::optional<RealtimeCatchUp::Read> again;
  RealtimeCatchUp catchUp([&](const RealtimeEvent& e) {
    delivered.push_back(e);
    if (e.body.value("n", 0) == 1) again = self->hold();  // the event makes its follower read again
  });
  self = &catchUp;
  const auto read = catchUp.hold();
  for (int n : {1, 2, 3}) catchUp.offer(numbered(n));
  catchUp.release(read);
  EXPECT_EQ(numbers(delivered), std::vector<int>{1});
  EXPECT_TRUE(catchUp.holding());
  catchUp.offer(numbered(4));
  ASSERT_TRUE(again.has_value());
  catchUp.release(*again);
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3, 4}));
}

class RealtimeSubscribedWaitTest : public ::testing::Test {
protected:
  void SetUp() override {
    server.setConnectHandler([](const QString&) {
      return CentrifugoTestServer::ConnectDecision{true, "u1"};
    });
    server.setPingInterval(0);
    CentrifugeConfig config = RealtimeRepository::defaultClientConfig();
    // Far longer than any test here: a wait that ended only with the client's time-out would
    // never end in one.
    config.timeout = Milliseconds(600000);
    config.minReconnectDelay = Milliseconds(20);
    config.maxReconnectDelay = Milliseconds(100);
    repo = std::make_shared<RealtimeRepository>(
        server.url().toString(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("tok"); }, config);
  }
  void TearDown() override { runTask(repo->disconnect()); }

  CentrifugoTestServer server;
  std::shared_ptr<RealtimeRepository> repo;
};

// The wait ends with the server's answer to the subscription, not before: a read sent after it
// misses nothing the channel carries from then on.
TEST_F(RealtimeSubscribedWaitTest, EndsWhenTheServerHasSubscribedTheChannel) {
  std::optional<qint64> heldId;
  server.setCommandHook([&](int, const Json& command) -> std::optional<Json> {
    if (command.contains("subscribe") && command["subscribe"].value("channel", "") == "office:o1") {
      heldId = command.value("id", qint64(0));
      return Json(nullptr);  // answered below, by hand
    }
    return std::nullopt;
  });
  runTask(repo->connect(QStringLiteral("u1")));
  ASSERT_TRUE(server.waitFor([&] { return server.subscribers("user:u1").size() == 1; }));
  EXPECT_EQ(repo->personalChannel(), "user:u1");
  // The personal channel is subscribed: no wait.
  runTask(WhenSubscribedUseCase(repo).personal(), 500);

  repo->subscribeChannel(QStringLiteral("office:o1"));
  bool done = false;
  auto wait = [](std::shared_ptr<RealtimeRepository> r, bool* done) -> QCoro::Task<void> {
    co_await WhenSubscribedUseCase(r).office(QStringLiteral("o1"));
    *done = true;
  };
  auto waiting = wait(repo, &done);
  ASSERT_TRUE(server.waitFor([&] { return heldId.has_value(); }));
  waitUntil([] { return false; }, 300);
  EXPECT_FALSE(done) << "the server has not answered the subscription";
  server.sendRaw(
      0, QByteArray::fromStdString(Json{{"id", *heldId}, {"subscribe", Json::object()}}.dump()));
  EXPECT_TRUE(waitUntil([&] { return done; }));
  runTask(std::move(waiting));
  // A channel nobody holds, or one already subscribed, is not waited for.
  runTask(WhenSubscribedUseCase(repo).office(QStringLiteral("o1")), 500);
  runTask(WhenSubscribedUseCase(repo).conversation(QStringLiteral("nobody")), 500);
}

// The realtime address refuses connections while every HTTP service answers (a network that
// blocks WebSockets): a read does not wait for a channel that is not coming. Once the server
// accepts, each channel a read went out without is reported once, and what the server publishes
// from then on arrives once.
TEST_F(RealtimeSubscribedWaitTest, AReadGoesAtOnceWhileTheServerRefusesAndItsChannelIsOwed) {
  std::vector<RealtimeSubscribedLate> late;
  const Subscription lateListener =
      repo->subscribedLate().listen([&](const RealtimeSubscribedLate& l) { late.push_back(l); });
  std::vector<RealtimeEvent> events;
  const Subscription eventListener =
      repo->events().listen([&](const RealtimeEvent& e) { events.push_back(e); });
  int errors = 0;
  // Before any member is connected: the personal channel is owed to whichever comes.
  runTask(WhenSubscribedUseCase(repo).personal(), 5000);
  server.stopListening();
  runTask(repo->connect(QStringLiteral("u1")));
  ASSERT_NE(repo->client(), nullptr);
  const Subscription errorListener =
      repo->client()->error().listen([&](const CentrifugeErrorEvent&) { ++errors; });
  ASSERT_TRUE(waitUntil([&] { return errors >= 1; })) << "the refused attempt is reported";
  repo->subscribeChannel(QStringLiteral("office:o1"));
  repo->subscribeChatChannel(QStringLiteral("c1"));
  WhenSubscribedUseCase subscribed(repo);
  bool done = false;
  auto reads = [](WhenSubscribedUseCase use, bool* done) -> QCoro::Task<void> {
    co_await use.personal();
    co_await use.office(QStringLiteral("o1"));
    co_await use.conversation(QStringLiteral("c1"));
    *done = true;
  };
  auto waiting = reads(subscribed, &done);
  ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
  EXPECT_NE(repo->client()->state(), CentrifugeState::connected);
  EXPECT_EQ(server.connectionCount(), 0);
  runTask(std::move(waiting));
  EXPECT_TRUE(late.empty());

  ASSERT_TRUE(server.resumeListening());
  ASSERT_TRUE(server.waitFor(
      [&] {
        return server.subscribers("user:u1").size() == 1 &&
               server.subscribers("office:o1").size() == 1 &&
               server.subscribers("chat:c1").size() == 1;
      },
      20000));
  ASSERT_TRUE(waitUntil([&] { return late.size() == 3; }));
  std::set<QString> channels;
  for (const auto& l : late) {
    channels.insert(l.channel);
    EXPECT_EQ(l.personal, l.channel == "user:u1") << l.channel.toStdString();
  }
  EXPECT_EQ(channels, (std::set<QString>{"user:u1", "office:o1", "chat:c1"}));
  server.publish(QStringLiteral("office:o1"), Json{{"n", 7}});
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  EXPECT_EQ(events.front().body.value("n", 0), 7);
  // Subscribed now: no wait, nothing owed, nothing reported again.
  runTask(subscribed.office(QStringLiteral("o1")), 5000);
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(late.size(), 3u);
  EXPECT_EQ(events.size(), 1u);
}

// Connected, with the server slow to answer a subscription, the wait ends when the connection is
// lost: the read goes ahead, and the channel is reported when the next connection subscribes it.
TEST_F(RealtimeSubscribedWaitTest, ALostConnectionEndsTheWaitAndTheChannelComesLate) {
  std::vector<RealtimeSubscribedLate> late;
  const Subscription lateListener =
      repo->subscribedLate().listen([&](const RealtimeSubscribedLate& l) { late.push_back(l); });
  runTask(repo->connect(QStringLiteral("u1")));
  ASSERT_TRUE(server.waitFor([&] { return server.subscribers("user:u1").size() == 1; }));
  server.setSubscriptionsHeld(true);
  repo->subscribeChannel(QStringLiteral("office:o1"));
  ASSERT_TRUE(
      server.waitFor([&] { return server.commands(QStringLiteral("subscribe")).size() == 2; }));
  bool done = false;
  auto wait = [](std::shared_ptr<RealtimeRepository> r, bool* done) -> QCoro::Task<void> {
    co_await WhenSubscribedUseCase(r).office(QStringLiteral("o1"));
    *done = true;
  };
  auto waiting = wait(repo, &done);
  EXPECT_FALSE(done);
  server.closeConnection(0, 3001, QStringLiteral("shutdown"));
  ASSERT_TRUE(waitUntil([&] { return done; }, 20000)) << "the subscription is still held";
  runTask(std::move(waiting));
  server.setSubscriptionsHeld(false);
  ASSERT_TRUE(server.waitFor([&] { return server.subscribers("office:o1").size() == 1; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return !late.empty(); }));
  EXPECT_EQ(late.front().channel, "office:o1");
  EXPECT_FALSE(late.front().personal);
}

}  // namespace
