/*
 * Turns lifecycle states into update checks by the shared UpdateManager. The feed address has to
 * be configured before the first check, because checkForUpdate reads it as soon as it is called.
 */
#include "desktop_updater/services/update_lifecycle.h"

#include "desktop_updater/config/update_config.h"
#include "desktop_updater/services/update_manager.h"

UpdateRecheckOnResume::UpdateRecheckOnResume(UpdateManager& manager, std::function<QDateTime()> now,
                                             QObject* parent)
    : QObject(parent), manager_(manager), now_(std::move(now)) {
  // The lifecycle tracker's states: on X11 Qt's own application state never says hidden.
  connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
          [this](AppLifecycleState state) { onStateChanged(state); });
}

bool UpdateRecheckOnResume::onStateChanged(AppLifecycleState state) {
  if (state != AppLifecycleState::resumed) {
    // Left at 12:00:00 and back at 12:05:00 makes 300 seconds, which shouldRecheckAfter accepts.
    if (!backgroundedAt_) backgroundedAt_ = now_();
    return false;
  }
  const auto since = backgroundedAt_;
  // Cleared even when no check follows, so several short absences never add up to a long one.
  backgroundedAt_.reset();
  if (!since || !manager_.shouldRecheckAfter(since->secsTo(now_()))) return false;
  manager_.requestCheck();
  return true;
}

void startDesktopUpdater() {
  UpdateConfig::instance().configure(UpdateConfig::deploymentFeedUrl());
  static auto* recheck = new UpdateRecheckOnResume(UpdateManager::instance());
  Q_UNUSED(recheck);
  UpdateManager::instance().requestCheck();
}

#include "moc_update_lifecycle.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
