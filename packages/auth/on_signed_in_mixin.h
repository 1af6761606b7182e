#pragma once
// The closing steps every sign-in shares, and the guard of what needs a signed-in member.
#include <functional>

class OnSignedInMixin {
public:
  // After any successful sign-in (password, one-time code, QR, social, passkey, e-mail link): the
  // profile synchronisation starts without being awaited, the main page replaces the navigation
  // stack, then `onRoute` runs.
  static void onUserSignedIn(const std::function<void()>& onRoute = {});
  // The profile and applications synchronisation, started and not awaited.
  static void startProfileSync();
  // Without a signed-in member the sign-in page opens (it can go back); otherwise `onAccess` runs.
  static void validateAccess(const std::function<void()>& onAccess);
};
