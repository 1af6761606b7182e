/*
 * Keeps the member's applications in memory until the next setApps or member end, which replaces
 * the list with an empty one.
 */
#include "common/domain_resources/auth_session.h"

#include "common/logger.h"

AuthSession::AuthSession()
    : memberEnd_(MemberLifetime::instance().add(QStringLiteral("applications"),
                                                [this](MemberEnd) { setApps({}); })) {}

void AuthSession::setApps(QList<App> apps) {
  QStringList names;
  // Only names go into the log line, because appToken is a credential.
  for (const App& app : apps) names << app.name;
  consoleLog(QStringLiteral("apps: (") + names.join(QStringLiteral(", ")) + ')');
  apps_ = std::move(apps);
}

std::optional<App> AuthSession::getAppByName(const QString& name) const {
  // With duplicate names the first match is returned, as a copy.
  for (const App& app : apps_)
    if (app.name == name) return app;
  return std::nullopt;
}
