#pragma once
// Where the updater finds the release feed. One instance per process; start-up configures it
// before the first check.
#include <QString>
#include <optional>

class UpdateConfig {
public:
  static UpdateConfig& instance();

  void configure(const QString& updateJsonUrl);
  // The configured feed address; throws std::runtime_error when nothing was configured.
  QString updateJsonUrl() const;
  // Forgets the address (tests start from an unconfigured updater).
  void reset();

  // The feed address of this deployment: https://<releaseFeedHost>/api/app-releases/latest.
  static QString deploymentFeedUrl();

private:
  UpdateConfig() = default;
  std::optional<QString> updateJsonUrl_;
};
