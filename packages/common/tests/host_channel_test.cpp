/*
 * Exercises HostMessenger, which carries method calls and events between a Host and a Library
 * side, and HostEventChannel, which builds an event stream on top of it. A call names the side
 * whose handler should answer; both the call and its reply travel through the event loop, so the
 * tests must turn the loop with waitUntil or runTask before they look at a result. An event stream
 * starts with "listen", which hands the channel's owner a sink to post into, and ends with a
 * cancel.
 */
#include "common/host/host_channel.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QObject>
#include <QPoint>
#include <thread>

#include "support/async.h"

namespace {

using Side = HostMessenger::Side;

TEST(HostChannel, CallReachesTheHandlerOnALaterTurnAndTheReplyComesBack) {
  HostMessenger messenger;
  QString seenMethod;
  QVariant seenArguments;
  messenger.setHandler(Side::Host, "tarvo/test",
                       [&](const QString& method, const QVariant& arguments, auto reply) {
                         seenMethod = method;
                         seenArguments = arguments;
                         reply(HostReply::success(QVariantMap{{"ok", true}}));
                       });
  std::optional<HostReply> reply;
  messenger.send(Side::Host, "tarvo/test", "ping", QVariantMap{{"n", 3}},
                 [&](const HostReply& r) { reply = r; });
  // No event loop has run since send(), so a handler that had already been called would mean
  // delivery on the sender's own stack, where it could re-enter the sender halfway through its
  // work.
  EXPECT_TRUE(seenMethod.isEmpty()) << "delivered inside the sender's call";
  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(seenMethod, "ping");
  EXPECT_EQ(seenArguments.toMap().value("n").toLongLong(), 3);
  EXPECT_EQ(reply->kind, HostReply::Kind::Value);
  EXPECT_EQ(reply->value.toMap().value("ok").toBool(), true);
}

TEST(HostChannel, EachKindOfReplyArrivesAsGiven) {
  HostMessenger messenger;
  // The method name picks the kind of reply, so one handler covers an error, a double answer and
  // the fallback for unknown names.
  messenger.setHandler(Side::Library, "tarvo/test",
                       [](const QString& method, const QVariant&, auto reply) {
                         if (method == "fail")
                           return reply(HostReply::failure("relaunch_failed", "no shell"));
                         if (method == "twice") {
                           reply(HostReply::success(1));
                           return reply(HostReply::success(2));  // a second answer is ignored
                         }
                         reply(HostReply::notImplemented());
                       });
  auto fail = runTask(messenger.call(Side::Library, "tarvo/test", "fail"));
  EXPECT_EQ(fail.kind, HostReply::Kind::Error);
  EXPECT_EQ(fail.error.code, "relaunch_failed");
  EXPECT_EQ(fail.error.message, "no shell");
  auto other = runTask(messenger.call(Side::Library, "tarvo/test", "whatever"));
  EXPECT_EQ(other.kind, HostReply::Kind::NotImplemented);
  auto twice = runTask(messenger.call(Side::Library, "tarvo/test", "twice"));
  EXPECT_EQ(twice.value.toLongLong(), 1);
  // The handler belongs to one side only.
  auto wrongSide = runTask(messenger.call(Side::Host, "tarvo/test", "fail"));
  EXPECT_EQ(wrongSide.kind, HostReply::Kind::MissingHandler);
}

// A handler that keeps its reply: a bounded call ends with "no_answer" in time, and the answer
// given after that reaches nobody; an unbounded call still gets an answer that comes late.
TEST(HostChannel, ABoundedCallThatIsNeverAnsweredEndsWithNoAnswer) {
  HostMessenger messenger;
  // Holding the reply functions lets the test decide when, and whether, a call is answered.
  QList<std::function<void(HostReply)>> kept;
  messenger.setHandler(Side::Host, "tarvo/test",
                       [&](const QString&, const QVariant&, std::function<void(HostReply)> reply) {
                         kept.append(std::move(reply));
                       });
  // The handler does run and keeps its reply, so after 50 ms the call ends by its own limit. This
  // is an Error with the code "no_answer", which differs from the MissingHandler kind given when
  // nobody is registered.
  const auto unanswered = runTask(
      messenger.call(Side::Host, "tarvo/test", "createOffer", {}, std::chrono::milliseconds(50)));
  EXPECT_EQ(unanswered.kind, HostReply::Kind::Error);
  EXPECT_EQ(unanswered.error.code, "no_answer");
  EXPECT_EQ(unanswered.error.message, "createOffer had no answer in time");
  ASSERT_EQ(kept.size(), 1);
  kept.takeFirst()(HostReply::success(1));
  // Gives a late reply the chance to be delivered, so that any harm it did would show here and not
  // in a later step.
  settleQueuedCalls();

  // No limit is given, so this call waits as long as it takes. The earlier reply was taken out of
  // the list, which is why a size of 1 below means that this call has arrived.
  auto late = messenger.call(Side::Host, "tarvo/test", "createOffer");
  ASSERT_TRUE(waitUntil([&] { return kept.size() == 1; }));
  kept.takeFirst()(HostReply::success(2));
  EXPECT_EQ(runTask(std::move(late)).value.toLongLong(), 2);
}

TEST(HostChannel, ArgumentsAreCopiedAndOnlyWhatAChannelCarriesPasses) {
  HostMessenger messenger;
  QVariantMap received;
  messenger.setHandler(Side::Host, "tarvo/test",
                       [&](const QString&, const QVariant& arguments, auto reply) {
                         received = arguments.toMap();
                         reply(HostReply::success());
                       });
  // Covers nesting (a map inside a list inside a map), a null entry and raw bytes.
  QVariantMap sent{{"list", QVariantList{1, "two", QVariantMap{{"three", 3.5}}}},
                   {"none", QVariant()},
                   {"bytes", QByteArray("ab")}};
  auto reply = runTask(messenger.call(Side::Host, "tarvo/test", "m", sent));
  ASSERT_TRUE(reply.isValue());
  sent["list"] = QVariantList{};  // the sender changing its map changes nothing on the other side
  EXPECT_EQ(received.value("list").toList().size(), 3);
  EXPECT_EQ(received.value("list").toList().at(2).toMap().value("three").toDouble(), 3.5);
  // A null value travels as a key that is present with an invalid QVariant; it is not the same as
  // a key left out.
  EXPECT_TRUE(received.contains("none"));
  EXPECT_FALSE(received.value("none").isValid());

  // A QObject pointer is no plain data, so the call is answered with an error instead of carrying
  // it.
  QObject object;
  auto refused = runTask(messenger.call(Side::Host, "tarvo/test", "m",
                                        QVariantMap{{"o", QVariant::fromValue(&object)}}));
  EXPECT_EQ(refused.kind, HostReply::Kind::Error);
  EXPECT_EQ(refused.error.code, "invalid_arguments");
}

TEST(HostChannel, ArgumentsMapIsEmptyForAnythingButAMap) {
  EXPECT_TRUE(hostArgumentsMap(QVariant()).isEmpty());
  EXPECT_TRUE(hostArgumentsMap(QVariant(5)).isEmpty());
  EXPECT_TRUE(hostArgumentsMap(QVariantList{1, 2}).isEmpty());
  EXPECT_EQ(hostArgumentsMap(QVariantMap{{"a", 1}}).value("a").toInt(), 1);
  // A QVariantHash counts as a map too and is converted; other values, such as 5 or a list, give
  // an empty map.
  EXPECT_EQ(hostArgumentsMap(QVariantHash{{"a", 2}}).value("a").toInt(), 2);
}

}  // namespace

namespace {

TEST(HostEventChannel, EventsArriveInPostingOrderFromAnyThreadWhileSomeoneListens) {
  HostMessenger messenger;
  HostEventChannel::Sink sink;
  int cancels = 0;
  // The first callback receives the sink when someone listens, the second runs on cancel. Both
  // write to locals declared above the channel, which therefore outlive it.
  HostEventChannel channel(messenger, Side::Host, "tarvo/events",
                           {[&](HostEventChannel::Sink s) { sink = std::move(s); },
                            [&] {
                              ++cancels;
                              sink = {};
                            }});
  QVariantList seen;
  std::optional<HostReply> listened;
  messenger.listen(
      Side::Host, "tarvo/events", [&](const QVariant& e) { seen.append(e); },
      [&](const HostReply& r) { listened = r; });
  // The sink is usable only after the listen call has been handled on a later turn; posting before
  // that would call an empty function.
  ASSERT_TRUE(waitUntil([&] { return listened.has_value(); }));
  EXPECT_TRUE(listened->isValue());
  ASSERT_TRUE(sink);
  sink(QVariantMap{{"event", "a"}});
  std::thread worker([s = sink] {
    for (int i = 0; i < 50; ++i) s(i);
  });
  // Joining before "z" is posted fixes the order across the threads: "a", then the worker's 0 to
  // 49, then "z", which makes 1 + 50 + 1 = 52 events.
  worker.join();
  sink(QVariantMap{{"event", "z"}});
  EXPECT_TRUE(seen.isEmpty()) << "delivered inside the poster's call";
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 52; }));
  EXPECT_EQ(seen.first().toMap().value("event"), "a");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(seen.at(i + 1).toLongLong(), i);
  EXPECT_EQ(seen.last().toMap().value("event"), "z");

  // After cancel the listener is gone at once: an event already on its way is dropped.
  const auto keep = sink;
  keep(QStringLiteral("late"));
  std::optional<HostReply> cancelled;
  messenger.cancel(Side::Host, "tarvo/events", [&](const HostReply& r) { cancelled = r; });
  ASSERT_TRUE(waitUntil([&] { return cancelled.has_value(); }));
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(seen.size(), 52);
  // The stream was asked of Host, so its listener sits on the Library side, and that is the side
  // to ask about here.
  EXPECT_FALSE(messenger.hasListener(Side::Library, "tarvo/events"));
}

TEST(HostEventChannel, OtherMethodsAreNotImplementedAndAClearedChannelHasNoHandler) {
  HostMessenger messenger;
  HostEventChannel channel(messenger, Side::Host, "tarvo/events", {});
  auto other = runTask(messenger.call(Side::Host, "tarvo/events", "push"));
  EXPECT_EQ(other.kind, HostReply::Kind::NotImplemented);
  channel.clearStreamHandler();
  auto gone = runTask(messenger.call(Side::Host, "tarvo/events", "listen"));
  EXPECT_EQ(gone.kind, HostReply::Kind::MissingHandler);
  // An event that a channel cannot carry is dropped rather than sent half.
  QVariantList seen;
  // listen names the side that is asked for events and postEvent the side that receives them, so
  // listening to Library is matched by posting to Host.
  messenger.listen(Side::Library, "tarvo/up", [&](const QVariant& e) { seen.append(e); });
  messenger.postEvent(Side::Host, "tarvo/up", QVariant(QPoint(1, 2)));
  // Events keep their order, so once 7 has arrived the QPoint posted before it would have been
  // seen already; a list holding only 7 proves that it was dropped.
  messenger.postEvent(Side::Host, "tarvo/up", 7);
  ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
  EXPECT_EQ(seen, QVariantList{7});
}

}  // namespace
