// Following a state around its read: the wait for the server's subscription before the read, and
// the events kept while it runs, handed over once after it.
#include "realtime/realtime_catch_up.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"
#include "support/async.h"
#include "support/centrifugo_server.h"

#include <gtest/gtest.h>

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
  catchUp.hold();
  catchUp.hold();  // a second read overlaps the first
  catchUp.offer(numbered(2));
  catchUp.offer(numbered(3));
  catchUp.release();
  EXPECT_EQ(numbers(delivered), std::vector<int>{1}) << "one read still runs";
  catchUp.release();
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3}));
  catchUp.release();  // a release too many changes nothing
  catchUp.offer(numbered(4));
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3, 4}));
  // A reset forgets the read and what it kept.
  catchUp.hold();
  catchUp.offer(numbered(5));
  catchUp.reset();
  catchUp.release();
  catchUp.offer(numbered(6));
  EXPECT_EQ(numbers(delivered), (std::vector<int>{1, 2, 3, 4, 6}));
}

TEST(RealtimeCatchUp, AReadStartedByAHandedOverEventKeepsTheRest) {
  std::vector<RealtimeEvent> delivered;
  RealtimeCatchUp* self = nullptr;
  RealtimeCatchUp catchUp([&](const RealtimeEvent& e) {
    delivered.push_back(e);
    if (e.body.value("n", 0) == 1) self->hold();  // the event makes its follower read again
  });
  self = &catchUp;
  catchUp.hold();
  for (int n : {1, 2, 3}) catchUp.offer(numbered(n));
  catchUp.release();
  EXPECT_EQ(numbers(delivered), std::vector<int>{1});
  EXPECT_TRUE(catchUp.holding());
  catchUp.offer(numbered(4));
  catchUp.release();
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

}  // namespace
