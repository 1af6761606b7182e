#include "common/domain_resources/member_lifetime.h"

#include "common/detached_task.h"
#include "common/domain_resources/api_call.h"
#include "common/logger.h"

#include <qcoro/qcorofuture.h>
#include <QFuture>
#include <QPromise>
#include <QTimer>
#include <algorithm>
#include <memory>

QString memberEndName(MemberEnd why) {
  switch (why) {
    case MemberEnd::signOut:
      return QStringLiteral("sign-out");
    case MemberEnd::sessionExpired:
      return QStringLiteral("session expiry");
    case MemberEnd::organizationSwitch:
      return QStringLiteral("organisation switch");
  }
  return {};
}

MemberLifetime& MemberLifetime::instance() {
  // Never destroyed: objects ended at exit still drop their registration.
  static auto* lifetime = new MemberLifetime;
  return *lifetime;
}

Subscription MemberLifetime::add(QString area, End end) {
  const quint64 id = nextId_++;
  entries_.append(Entry{id, std::move(area), std::move(end)});
  return Subscription(
      [this, id] { entries_.removeIf([id](const Entry& e) { return e.id == id; }); });
}

void MemberLifetime::addForProcess(QString area, End end) {
  entries_.append(Entry{nextId_++, std::move(area), std::move(end)});
}

void MemberLifetime::end(MemberEnd why) {
  if (ending_) {
    queued_.append(why);
    return;
  }
  ending_ = true;
  queued_.append(why);
  while (!queued_.isEmpty()) {
    const MemberEnd now = queued_.takeFirst();
    ++generation_;
    if (now != MemberEnd::organizationSwitch) ++sessionGeneration_;
    const QList<Entry> ends = entries_;
    consoleLog(
        QStringLiteral("member end (%1): %2 areas").arg(memberEndName(now)).arg(ends.size()));
    for (auto it = ends.crbegin(); it != ends.crend(); ++it) {
      // Dropped by an end that ran before it: its object is gone.
      const quint64 id = it->id;
      if (!std::any_of(entries_.cbegin(), entries_.cend(),
                       [id](const Entry& e) { return e.id == id; }))
        continue;
      try {
        it->end(now);
      } catch (...) {
        consoleLog(QStringLiteral("member end of %1 failed: %2")
                       .arg(it->area, exceptionText(std::current_exception())));
      }
    }
  }
  ending_ = false;
}

void MemberLifetime::addFarewellForProcess(QString area, Farewell farewell) {
  farewells_.append({std::move(area), std::move(farewell)});
}

namespace {

// One farewell's end, reached by the farewell itself or by its bound, whichever comes first.
struct FarewellEnd {
  QPromise<void> reached;
  bool said = false;
};

void reach(FarewellEnd& end) {
  if (!end.reached.future().isFinished()) end.reached.finish();
}

// Runs on by itself once the wait for it has given up; the end it reaches then changes nothing.
QCoro::Task<void> sayFarewell(MemberLifetime::Farewell say, QString area,
                              std::shared_ptr<FarewellEnd> end) {
  try {
    co_await say();
  } catch (...) {
    consoleLog(QStringLiteral("member farewell of %1 failed: %2")
                   .arg(area, exceptionText(std::current_exception())));
  }
  end->said = true;
  reach(*end);
}

}  // namespace

QCoro::Task<void> MemberLifetime::farewell() {
  // A copy: the instance lives as long as the process, but a farewell may add another.
  const auto farewells = farewells_;
  const int bound = farewellBoundMs;
  for (const auto& [area, say] : farewells) {
    auto end = std::make_shared<FarewellEnd>();
    end->reached.start();
    QFuture<void> reached = end->reached.future();
    QTimer::singleShot(bound, [end] { reach(*end); });
    detachLogged(sayFarewell(say, area, end), "a member farewell");
    co_await reached;
    if (!end->said)
      consoleLog(QStringLiteral("member farewell of %1 gave no answer within %2 ms; going on")
                     .arg(area)
                     .arg(bound));
  }
}

QStringList MemberLifetime::areas() const {
  QStringList names;
  for (const Entry& e : entries_) names << e.area;
  return names;
}
