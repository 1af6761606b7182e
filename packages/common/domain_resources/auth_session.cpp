#include "common/domain_resources/auth_session.h"

#include "common/logger.h"

void AuthSession::setApps(QList<App> apps) {
  QStringList names;
  for (const App& app : apps) names << app.name;
  consoleLog(QStringLiteral("apps: (") + names.join(QStringLiteral(", ")) + ')');
  apps_ = std::move(apps);
}

std::optional<App> AuthSession::getAppByName(const QString& name) const {
  for (const App& app : apps_)
    if (app.name == name) return app;
  return std::nullopt;
}

void AuthSession::signOut() {
  setApps({});
  for (const auto& listener : signOutListeners_) listener();
}

void AuthSession::addSignOutListener(std::function<void()> listener) {
  signOutListeners_.append(std::move(listener));
}
