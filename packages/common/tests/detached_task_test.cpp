/*
 * Hands coroutines to detachLogged and checks what reaches the log once they end: one line for an
 * exception or a failure, nothing for a success. A QObject serves as the gate: the test detaches
 * the task first, then renames the object to let it run on, and turns the event loop until the
 * result shows. LogCapture is created before the task is detached, so it sees every line.
 */
#include "common/detached_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>
#include <QObject>

#include "support/async.h"

namespace {

// Each task waits for the gate's signal, so it is still running when detachLogged returns and
// ends only when the test opens the gate.
QCoro::Task<void> throwsAfter(QObject* gate) {
  co_await qCoro(gate, &QObject::objectNameChanged);
  throw std::runtime_error("the socket closed");
}

QCoro::Task<Either<int>> failsAfter(QObject* gate) {
  co_await qCoro(gate, &QObject::objectNameChanged);
  co_return left(OtherFailure(QStringLiteral("no such member")));
}

QCoro::Task<Either<int>> succeedsAfter(QObject* gate, bool* done) {
  co_await qCoro(gate, &QObject::objectNameChanged);
  *done = true;
  co_return 7;
}

}  // namespace

TEST(DetachLogged, LogsWhatADetachedTaskThrowsWhenItEnds) {
  LogCapture log;
  QObject gate;
  detachLogged(throwsAfter(&gate), "connecting");
  EXPECT_FALSE(log.contains(QStringLiteral("connecting")));
  // objectNameChanged is emitted only when the name really changes; going from empty to "open"
  // does that once, which is all the waiting task needs.
  gate.setObjectName(QStringLiteral("open"));
  ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("connecting failed")); }))
      << log.text().toStdString();
  EXPECT_EQ(log.lines(), QStringList{QStringLiteral("connecting failed: the socket closed")});
}

TEST(DetachLogged, LogsTheFailureADetachedTaskAnswers) {
  LogCapture log;
  QObject gate;
  detachLogged(failsAfter(&gate), "loading members");
  gate.setObjectName(QStringLiteral("open"));
  ASSERT_TRUE(waitUntil([&] { return !log.lines().isEmpty(); }));
  EXPECT_EQ(log.lines(),
            QStringList{QStringLiteral("loading members failed: OtherFailure(no such member)")});
}

TEST(DetachLogged, WritesNothingWhenTheTaskSucceeds) {
  LogCapture log;
  QObject gate;
  bool done = false;
  detachLogged(succeedsAfter(&gate, &done), "loading");
  gate.setObjectName(QStringLiteral("open"));
  // An empty log proves nothing while the task still waits, so the test first waits for done,
  // which the task sets right before it returns.
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_TRUE(log.lines().isEmpty()) << log.text().toStdString();
}

// A service's answer body can echo what the member sent: the log line carries its status only.
TEST(DetachLogged, LogsAServiceFailureByItsStatusNotItsBody) {
  LogCapture log;
  // A QCoro task starts at once and this one has no co_await, so it has already ended when
  // detachLogged receives it. The lambda captures nothing, so the coroutine does not depend on the
  // temporary closure.
  detachLogged(
      []() -> QCoro::Task<Either<int>> {
        co_return left(ServerFailure(Json{{"password", "hunter2"}}, 400));
      }(),
      "saving the profile");
  ASSERT_TRUE(waitUntil([&] { return !log.lines().isEmpty(); }));
  EXPECT_EQ(
      log.lines(),
      QStringList{QStringLiteral("saving the profile failed: ServerFailure{statusCode: 400}")});
  EXPECT_FALSE(log.contains(QStringLiteral("hunter2")));
}
