#include "di/auth.h"

#include "auth_data/injector.h"
#include "auth_data/local/secure_storage.h"
#include "auth_domain/injector.h"
#include "desktop/app_router.h"

#include <QTimer>

namespace {
// The keyring is first found missing while the program starts, before any window can show a
// snack bar: the notice waits for the window (a bounded wait) instead of being lost.
void tellOnce(int attemptsLeft = 300) {
  if (!AppRouter::hasNavigationContext()) {
    if (attemptsLeft > 0) QTimer::singleShot(200, [attemptsLeft] { tellOnce(attemptsLeft - 1); });
    return;
  }
  AppRouter::showSnackBar(QStringLiteral("tokens_not_remembered"), true);
}
}  // namespace

void initAuthDi(ServiceLocator& locator) {
  initAuthData(locator);
  initAuthDomain(locator);
  // With no keyring on this machine, tokens live in memory for the session only: tell the member
  // once, so that having to sign in again next time is no surprise.
  static Subscription notice =
      KeychainSecureStorage::notRememberedNotice().listen([](const QString&) { tellOnce(); });
}
