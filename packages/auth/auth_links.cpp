/*
 * Turns taps on the shared signed-out links into calls on the replaceable hooks of
 * AuthServices::current(). A hook is tested before it is called, so a link whose hook is empty
 * does nothing; the language sheet alone goes straight to AppPopup.
 */
#include "auth/auth_links.h"

#include "account/app_popup.h"
#include "auth/auth_services.h"
#include "common/deployment_settings.h"

namespace {
// The host comes without a scheme, and the paths appended to the result begin with a slash.
QString website() { return QStringLiteral("https://") + DeploymentSettings::current().websiteHost; }
}  // namespace

void AuthLinks::onBack(bool canGoBack) {
  auto& services = AuthServices::current();
  if (canGoBack) {
    // An empty back hook ends the tap here; the onboarding is not tried in its place.
    if (services.back) services.back();
  } else if (services.openIncludedOnboardingPage) {
    services.openIncludedOnboardingPage();
  }
}

void AuthLinks::openPrivacyPolicy() {
  if (auto& open = AuthServices::current().openWebViewPage)
    open(website() + QStringLiteral("/en/privacy-policy"), QStringLiteral("privacy_policy"));
}

void AuthLinks::openCookies() {
  if (auto& open = AuthServices::current().openWebViewPage)
    open(website() + QStringLiteral("/en/cookies"), QStringLiteral("cookies_notice"));
}

void AuthLinks::openSignInPage() {
  if (auto& open = AuthServices::current().openSignInPage) open(QString(), QString(), false);
}

void AuthLinks::openForgotPassword(const QString& email) {
  if (auto& open = AuthServices::current().openForgotPasswordPage) open(email);
}

void AuthLinks::backToSignIn() {
  if (auto& back = AuthServices::current().backToSignIn) back();
}

void AuthLinks::openLanguageSheet() { AppPopup::openChangeLanguagePage(); }

#include "moc_auth_links.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
