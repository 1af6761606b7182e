#include "di/auth.h"

#include "auth_data/injector.h"
#include "auth_data/local/secure_storage.h"
#include "auth_domain/injector.h"
#include "desktop/app_router.h"

void initAuthDi(ServiceLocator& locator) {
  initAuthData(locator);
  initAuthDomain(locator);
  // With no keyring on this machine, tokens live in memory for the session only: tell the member
  // once, so that having to sign in again next time is no surprise.
  static Subscription notice =
      KeychainSecureStorage::notRememberedNotice().listen([](const QString&) {
        AppRouter::showSnackBar(
            QStringLiteral("No keyring is available: you will have to sign in again next time."),
            true);
      });
}
