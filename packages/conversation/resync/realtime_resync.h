#pragma once
// Decides when a screen fed by realtime events must reload what it shows: after a reconnect the
// server did not recover, and on a return to the front after more than 180 s since the last
// successful load. The reload action never runs twice within 5 s, nor within 5 s of a load.
#include "common/time/clock.h"
#include "realtime/realtime_repository.h"

#include <QDateTime>
#include <QMetaObject>
#include <functional>
#include <optional>

class RealtimeResync {
public:
  using Now = std::function<QDateTime()>;
  // `reconnected` is the realtime connection's reconnect stream; `clock` answers "now" (the
  // process clock unless given). Returns to the front come from the application's lifecycle.
  RealtimeResync(
      std::function<void()> reload, const Stream<RealtimeReconnected>& reconnected,
      Now clock = [] { return Clock::current().now(); });
  ~RealtimeResync();
  RealtimeResync(const RealtimeResync&) = delete;
  RealtimeResync& operator=(const RealtimeResync&) = delete;

  // Records now as the last successful load and returns it.
  QDateTime markSynced();
  // The application came back to the front.
  void onResumed();
  void dispose();

  static constexpr qint64 staleAgeUs = 180'000'000;
  static constexpr qint64 spacingUs = 5'000'000;

private:
  void tryResync();
  static qint64 microsBetween(const QDateTime& from, const QDateTime& to);

  std::function<void()> reload_;
  Now clock_;
  Subscription reconnect_;
  QMetaObject::Connection lifecycle_;
  std::optional<QDateTime> lastSync_;
  std::optional<QDateTime> lastResync_;
};
