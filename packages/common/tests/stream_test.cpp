#include "common/stream.h"

#include <gtest/gtest.h>

#include "support/async.h"

TEST(Stream, BroadcastDeliversLaterInOrderToListenersPresentAtDelivery) {
  StreamController<int> controller;
  QList<int> first, second;
  auto a = controller.stream().listen([&](const int& v) { first << v; });
  controller.add(1);
  controller.add(2);
  EXPECT_TRUE(first.isEmpty()) << "delivery waits for a later turn";
  // Subscribed before delivery, so it still gets both.
  auto b = controller.stream().listen([&](const int& v) { second << v; });
  waitUntil([&] { return first.size() == 2; });
  EXPECT_EQ(first, QList<int>({1, 2}));
  EXPECT_EQ(second, QList<int>({1, 2}));
  b.cancel();
  controller.add(3);
  waitUntil([&] { return first.size() == 3; });
  EXPECT_EQ(second.size(), 2);
}

TEST(Stream, SingleListenerKeepsValuesUntilListenedAndRefusesASecondListener) {
  StreamController<QString> controller(StreamController<QString>::Kind::SingleListener);
  controller.add(QStringLiteral("sessionExpired_super_app"));
  QStringList got;
  auto sub = controller.stream().listen([&](const QString& v) { got << v; });
  waitUntil([&] { return !got.isEmpty(); });
  EXPECT_EQ(got, QStringList({"sessionExpired_super_app"}));
  EXPECT_THROW((void)controller.stream().listen([](const QString&) {}), std::logic_error);
}

TEST(Stream, DestroyedSubscriptionStopsDelivery) {
  StreamController<int> controller;
  int calls = 0;
  {
    auto sub = controller.stream().listen([&](const int&) { ++calls; });
    controller.add(1);
  }
  controller.add(2);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
}

TEST(Stream, ASourcedStreamRunsItsSourcePerListenerAndStopsItOnCancel) {
  int started = 0, stopped = 0;
  std::vector<std::function<void(const int&)>> sinks;
  auto stream = Stream<int>::fromSource([&](std::function<void(const int&)> sink) {
    ++started;
    sinks.push_back(std::move(sink));
    return Subscription([&] { ++stopped; });
  });
  std::vector<int> first, second;
  auto a = stream.listen([&](const int& v) { first.push_back(v); });
  {
    auto b = stream.listen([&](const int& v) { second.push_back(v); });
    EXPECT_EQ(started, 2);
    sinks[0](1);
    sinks[1](2);
  }
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(first, std::vector<int>{1});  // each listener gets its own source's values
  EXPECT_EQ(second, std::vector<int>{2});
  a.cancel();
  EXPECT_EQ(stopped, 2);
}
