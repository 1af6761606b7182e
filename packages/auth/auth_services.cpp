#include "auth/auth_services.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Fingerprints are enrolled in the desktop's users panel (GNOME's and KDE's); a desktop with
// neither has no settings page to open, which the log says.
void openFingerprintSettings() {
  const QList<QStringList> panels{{QStringLiteral("gnome-control-center"), QStringLiteral("users")},
                                  {QStringLiteral("systemsettings"), QStringLiteral("kcm_users")},
                                  {QStringLiteral("kcmshell6"), QStringLiteral("kcm_users")},
                                  {QStringLiteral("kcmshell5"), QStringLiteral("kcm_users")}};
  for (const QStringList& panel : panels) {
    const QString program = QStandardPaths::findExecutable(panel.first());
    if (!program.isEmpty() && QProcess::startDetached(program, panel.mid(1))) return;
  }
  consoleLog(QStringLiteral("no settings panel for fingerprints on this desktop"));
}
}  // namespace

AuthServices& AuthServices::current() {
  static AuthServices services = defaults();
  return services;
}

ServiceLocator& AuthServices::container() const { return locator ? *locator : getIt(); }

AuthServices AuthServices::defaults() {
  AuthServices s;
  // The pages open through the main router, which names and fills them as the pages read them.
  s.openOtpSignInPage = [](const QString& domainName, const QString& email,
                           const QString& destination, const QString& codeToken) {
    // The mail with the code carries a sign-in link too; checking that link needs the address it
    // went to and this request's token.
    currentUserController().rememberSignInLink(email, codeToken);
    MainAppRouter::openOtpSignInPage(domainName, email, destination, codeToken);
  };
  s.openForgotPasswordPage = [](const QString& email) {
    MainAppRouter::openForgotPasswordPage(email);
  };
  s.openSignInPage = [](const QString& email, const QString& domainName, bool removeUntil) {
    MainAppRouter::openSignInPage(domainName, email, removeUntil);
  };
  s.openSuperMainPage = [] { MainAppRouter::openSuperMainPage(); };
  s.openIncludedOnboardingPage = [] { MainAppRouter::openIncludedOnboardingPage(); };
  s.openOrganizationPickerSheet = [](const QVariantList& organizations,
                                     std::function<void(int)> onSelected) {
    detachLogged(MainAppRouter::openOrganizationPickerSheet(organizations, std::move(onSelected)),
                 "the organisation picker sheet");
  };
  // The legal pages open in the in-app viewer, not the system's browser.
  s.openWebViewPage = [](const QString& url, const QString& titleKey) {
    MainAppRouter::openWebViewPage(url, titleKey);
  };
  s.openCreateNewPasswordPage = [] {
    detachLogged(MainAppRouter::openCreateNewPasswordPage(), "the change-password page");
  };
  s.isSignedIn = [] { return currentUserController().isCurrentUserLoggedIn(); };
  s.back = [] { AppRouter::back(); };
  // Pops back to the page named "sign_in"; without one on the stack, opens a sign-in page.
  s.backToSignIn = [] {
    Navigator* navigator = DesktopWindows::instance().currentNavigator();
    if (!navigator || !navigator->routes().contains(QStringLiteral("sign_in"))) {
      if (auto& open = AuthServices::current().openSignInPage) open(QString(), QString(), false);
      return;
    }
    while (!navigator->routes().isEmpty() && navigator->routes().last() != QLatin1String("sign_in"))
      navigator->pop();
  };
  s.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  s.openSystemSettings = &openFingerprintSettings;
  // The account core's one synchronisation: its busy marks, its error bar and the restart of the
  // application stream come with it.
  s.syncMyProfile = [] { return currentUserController().syncMyProfile(); };
  return s;
}
