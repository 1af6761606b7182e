#pragma once
// The process-wide session state: the session-expired signal, the signed-in member's
// applications with their tokens and the current organisation.
#include "common/stream.h"
#include "common/value_type.h"

#include <functional>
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

  // Sign-out: the applications are dropped and every listener runs, so that what a feature keeps
  // for the signed-in member (tokens of single calls, for one) is not kept for the next one.
  void signOut();
  void addSignOutListener(std::function<void()> listener);

private:
  QList<App> apps_;
  QList<std::function<void()>> signOutListeners_;
};
