#include "common/domain_resources/member_lifetime.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QPromise>

#include "support/async.h"

namespace {
MemberLifetime& lifetime() { return MemberLifetime::instance(); }
}  // namespace

// Every registered end runs, newest first, told why; a dropped one no longer runs; one that
// throws is logged and the others still run.
TEST(MemberLifetime, EveryEndRunsNewestFirstAndAFailingOneStopsNoOther) {
  QStringList ran;
  auto data = lifetime().add("data", [&](MemberEnd why) { ran << "data " + memberEndName(why); });
  auto broken = lifetime().add(
      "broken", [](MemberEnd) -> void { throw std::runtime_error("the store is locked"); });
  auto gone = lifetime().add("gone", [&](MemberEnd) { ran << "gone"; });
  auto screens = lifetime().add("screens", [&](MemberEnd) { ran << "screens"; });
  gone.cancel();
  EXPECT_TRUE(lifetime().areas().contains("data"));
  EXPECT_FALSE(lifetime().areas().contains("gone"));
  LogCapture log;
  const quint64 before = lifetime().generation();

  lifetime().end(MemberEnd::organizationSwitch);
  EXPECT_EQ(ran, (QStringList{"screens", "data organisation switch"}));
  EXPECT_TRUE(log.contains("member end of broken failed: the store is locked"));
  EXPECT_TRUE(log.contains("member end (organisation switch)"));
  EXPECT_EQ(lifetime().generation(), before + 1);
}

// Every end moves the member count; only the ends of the session (sign-out, expiry) move the
// session count, since a switch keeps the member and the sign-in tokens.
TEST(MemberLifetime, OnlyTheEndOfTheSessionMovesTheSessionCount) {
  struct Case {
    MemberEnd why;
    quint64 sessionEnds;
  };
  for (const Case& c : {Case{MemberEnd::organizationSwitch, 0}, Case{MemberEnd::signOut, 1},
                        Case{MemberEnd::sessionExpired, 1}}) {
    SCOPED_TRACE(memberEndName(c.why).toStdString());
    const quint64 ends = lifetime().generation();
    const quint64 sessions = lifetime().sessionGeneration();
    lifetime().end(c.why);
    EXPECT_EQ(lifetime().generation(), ends + 1);
    EXPECT_EQ(lifetime().sessionGeneration(), sessions + c.sessionEnds);
  }
}

// An end that ends another object drops its registration before its turn; an end asked for while
// one runs comes after it, whole.
TEST(MemberLifetime, EndsDroppedOrAskedForWhileEndingAreHonoured) {
  QStringList ran;
  std::optional<Subscription> later;
  later = lifetime().add("later", [&](MemberEnd) { ran << "later"; });
  auto first = lifetime().add("first", [&](MemberEnd why) {
    ran << "first " + memberEndName(why);
    later.reset();
    if (why == MemberEnd::sessionExpired) lifetime().end(MemberEnd::signOut);
  });
  lifetime().end(MemberEnd::sessionExpired);
  EXPECT_EQ(ran, (QStringList{"first session expiry", "first sign-out"}));
}

// The sign-out's farewells run one after the other; one that throws is logged and the next runs.
QStringList& said() {
  static QStringList lines;
  return lines;
}

TEST(MemberLifetime, FarewellsRunInTurnAndAFailingOneStopsNoOther) {
  lifetime().addFarewellForProcess("first", []() -> QCoro::Task<void> {
    said() << "first";
    co_return;
  });
  lifetime().addFarewellForProcess("broken", []() -> QCoro::Task<void> {
    throw std::runtime_error("no answer");
    co_return;
  });
  lifetime().addFarewellForProcess("last", []() -> QCoro::Task<void> {
    said() << "last";
    co_return;
  });
  LogCapture log;
  runTask(lifetime().farewell());
  EXPECT_EQ(said(), (QStringList{"first", "last"}));
  EXPECT_TRUE(log.contains("member farewell of broken failed: no answer"));
}

// A farewell whose service never answers holds the sign-out and the switch up no longer than the
// bound: the wait goes on to the next farewell and says so, and the held one, answered later,
// still ends by itself.
TEST(MemberLifetime, AFarewellThatGetsNoAnswerIsWaitedForNoLongerThanTheBound) {
  static QPromise<void> answer;
  answer.start();
  static bool heldEnded = false;
  lifetime().addFarewellForProcess("held", []() -> QCoro::Task<void> {
    co_await answer.future();
    heldEnded = true;
  });
  lifetime().addFarewellForProcess("after the held one", []() -> QCoro::Task<void> {
    said() << "after the held one";
    co_return;
  });
  said().clear();
  const int bound = lifetime().farewellBoundMs;
  lifetime().farewellBoundMs = 50;
  LogCapture log;
  // Throws, failing the test, when the farewells have not ended by then.
  runTask(lifetime().farewell(), 20000);
  lifetime().farewellBoundMs = bound;
  EXPECT_TRUE(said().contains("after the held one"));
  EXPECT_TRUE(log.contains("member farewell of held gave no answer within 50 ms; going on"))
      << log.text().toStdString();
  EXPECT_FALSE(heldEnded);
  answer.finish();
  EXPECT_TRUE(waitUntil([] { return heldEnded; }, 5000));
}
