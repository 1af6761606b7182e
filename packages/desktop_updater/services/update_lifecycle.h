#pragma once
// When the updater runs: once at start-up, and again when the application comes back to the
// front after at least 300 seconds away, unless an update is being prepared or waits for a
// restart. There is no periodic timer.
#include "desktop/app_lifecycle.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class UpdateManager;

class UpdateRecheckOnResume : public QObject {
  Q_OBJECT

public:
  // Follows the lifecycle tracker's states; tests feed states by hand.
  explicit UpdateRecheckOnResume(UpdateManager& manager,
                                 std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc,
                                 QObject* parent = nullptr);

  // The first departure from the active state is noted (later inactive states keep it); the
  // return clears the note and re-checks when the time away allows. True when it re-checked.
  bool onStateChanged(AppLifecycleState state);

private:
  UpdateManager& manager_;
  std::function<QDateTime()> now_;
  std::optional<QDateTime> backgroundedAt_;
};

// Start-up's part: configures the feed address from the deployment settings, installs the
// re-check on return to the front and starts the first check without waiting for it. QML reads
// the manager as the singleton `Updater` of module "Tarvo.Updater" (UpdateBanner { manager: Updater
// }).
void startDesktopUpdater();
