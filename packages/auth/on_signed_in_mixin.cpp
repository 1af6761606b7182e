/*
 * Runs the hooks held in AuthServices after a sign-in, or opens the sign-in page when access is
 * refused; a hook that is not set is skipped and the steps after it still run.
 */
#include "auth/on_signed_in_mixin.h"

#include "auth/auth_services.h"
#include "common/detached_task.h"

void OnSignedInMixin::startProfileSync() {
  // The sign-in has happened whatever the synchronisation meets; it reports its own failures.
  if (auto& sync = AuthServices::current().syncMyProfile) detachLogged(sync(), "syncMyProfile");
}

void OnSignedInMixin::onUserSignedIn(const std::function<void()>& onRoute) {
  startProfileSync();
  if (auto& open = AuthServices::current().openSuperMainPage) open();
  if (onRoute) onRoute();
}

void OnSignedInMixin::validateAccess(const std::function<void()>& onAccess) {
  auto& services = AuthServices::current();
  // An unset `isSignedIn` hook counts as not signed in, so `onAccess` stays uncalled.
  if (!services.isSignedIn || !services.isSignedIn()) {
    if (services.openSignInPage) services.openSignInPage(QString(), QString(), false);
    return;
  }
  if (onAccess) onAccess();
}
