#include "common/bounded_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>
#include <QObject>
#include <QTimer>

#include "support/async.h"

namespace {

using namespace std::chrono_literals;

// Answers 7 once the gate's name changes; throws instead when told to.
QCoro::Task<int> answersAfter(QObject* gate, bool throws, bool* ended) {
  co_await qCoro(gate, &QObject::objectNameChanged);
  *ended = true;
  if (throws) throw std::runtime_error("the socket closed");
  co_return 7;
}

QCoro::Task<int> answersAtOnce() { co_return 3; }

}  // namespace

TEST(BoundedBy, AnswersInTimeThrowsWhatTheTaskThrowsAndGivesNoneOncePastItsLimit) {
  // An answer already there.
  EXPECT_EQ(runTask(boundedBy(answersAtOnce(), 1000ms)), std::optional<int>(3));

  // An answer that comes while the bound runs.
  {
    QObject gate;
    bool ended = false;
    QTimer::singleShot(0, &gate, [&] { gate.setObjectName(QStringLiteral("open")); });
    EXPECT_EQ(runTask(boundedBy(answersAfter(&gate, false, &ended), 60000ms)),
              std::optional<int>(7));
  }

  // A failure in time reaches the awaiter.
  {
    QObject gate;
    bool ended = false;
    QTimer::singleShot(0, &gate, [&] { gate.setObjectName(QStringLiteral("open")); });
    EXPECT_THROW(runTask(boundedBy(answersAfter(&gate, true, &ended), 60000ms)),
                 std::runtime_error);
  }

  // Past the limit: none, and the task runs on to its own end, its answer dropped.
  QObject gate;
  bool ended = false;
  EXPECT_EQ(runTask(boundedBy(answersAfter(&gate, false, &ended), 50ms)), std::nullopt);
  EXPECT_FALSE(ended);
  gate.setObjectName(QStringLiteral("open"));
  EXPECT_TRUE(waitUntil([&] { return ended; }));
}
