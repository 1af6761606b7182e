/*
 * Two triggers, a reconnect and a return to the front, lead to tryResync, which calls reload_
 * unless a load or resync was too recent. The owner must call markSynced after a successful load,
 * since reloading does not record one here.
 */
#include "conversation/resync/realtime_resync.h"

#include "desktop/app_lifecycle.h"

RealtimeResync::RealtimeResync(std::function<void()> reload,
                               const Stream<RealtimeReconnected>& reconnected, Now clock)
    : reload_(std::move(reload)), clock_(std::move(clock)) {
  reconnect_ = reconnected.listen([this](const RealtimeReconnected&) { tryResync(); });
  lifecycle_ = QObject::connect(&AppLifecycle::instance(), &AppLifecycle::changed,
                                [this](AppLifecycleState state) {
                                  if (state == AppLifecycleState::resumed) onResumed();
                                });
}

RealtimeResync::~RealtimeResync() { dispose(); }

qint64 RealtimeResync::microsBetween(const QDateTime& from, const QDateTime& to) {
  return from.msecsTo(to) * 1000;
}

QDateTime RealtimeResync::markSynced() {
  lastSync_ = clock_();
  return *lastSync_;
}

void RealtimeResync::onResumed() {
  if (!reload_) return;
  // Exactly 180 s is still fresh. Without any recorded load the return goes on to tryResync.
  if (lastSync_ && microsBetween(*lastSync_, clock_()) <= staleAgeUs) return;
  tryResync();
}

void RealtimeResync::tryResync() {
  if (!reload_) return;
  const QDateTime now = clock_();
  if (lastSync_ && microsBetween(*lastSync_, now) < spacingUs) return;
  if (lastResync_ && microsBetween(*lastResync_, now) < spacingUs) return;
  // Set before the call, so a reload that fails or triggers another is spaced too.
  lastResync_ = now;
  reload_();
}

void RealtimeResync::dispose() {
  reconnect_.cancel();
  if (lifecycle_) QObject::disconnect(lifecycle_);
  lifecycle_ = {};
  // Makes later triggers do nothing, and a second dispose from the destructor harmless.
  reload_ = nullptr;
}
