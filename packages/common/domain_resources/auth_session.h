#pragma once
// The process-wide session state: the session-expired signal, the signed-in member's
// applications with their tokens and the current organisation.
#include "common/domain_resources/member_lifetime.h"
#include "common/stream.h"
#include "common/value_type.h"

#include <optional>

// One application of the member: its kind as wire text ("chat", "squad", ...) and its token.
struct App {
  QString name;
  QString appToken;
  TARVO_VALUE(App, name, appToken)
};

class AuthSession {
public:
  // The sign-in layer adds "sessionExpired_super_app" when a token refresh fails; the entry view
  // is the one listener.
  StreamController<QString> sessionExpired{StreamController<QString>::Kind::SingleListener};
  std::optional<QString> organizationId;

  const QList<App>& apps() const { return apps_; }
  void setApps(QList<App> apps);
  std::optional<App> getAppByName(const QString& name) const;

  // The applications and their tokens are the member's: every member end drops them (the
  // applications of the next member or organisation arrive with its profile).
  AuthSession();

private:
  QList<App> apps_;
  Subscription memberEnd_;
};
