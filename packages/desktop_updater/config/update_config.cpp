/*
 * Keeps the feed address for the process: `configure` must run before `updateJsonUrl`, which
 * throws while no address is set, and `reset` returns to that state.
 */
#include "desktop_updater/config/update_config.h"

#include "common/deployment_settings.h"

#include <stdexcept>

UpdateConfig& UpdateConfig::instance() {
  static UpdateConfig config;
  return config;
}

void UpdateConfig::configure(const QString& updateJsonUrl) { updateJsonUrl_ = updateJsonUrl; }

QString UpdateConfig::updateJsonUrl() const {
  if (!updateJsonUrl_)
    throw std::runtime_error(
        "UpdateConfig not initialized!\n"
        "Please call UpdateConfig().configure(updateJsonUrl: \"...\") in your main() function "
        "before using the update system.");
  return *updateJsonUrl_;
}

void UpdateConfig::reset() { updateJsonUrl_.reset(); }

// Only builds the text from the current deployment settings; the configured address stays
// unchanged.
QString UpdateConfig::deploymentFeedUrl() {
  return QStringLiteral("https://") + DeploymentSettings::current().releaseFeedHost +
         QStringLiteral("/api/app-releases/latest");
}
