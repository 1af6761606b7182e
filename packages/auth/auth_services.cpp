#include "auth/auth_services.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"

#include <QDesktopServices>

QCoro::Task<void> syncProfileWithAccountCore(ServiceLocator& container) {
  // The organisation chosen at sign-in is current by now; without one, the first stored
  // application's domain becomes current. The profile and applications then come from the
  // core service into the account store, whose streams carry them to the pages.
  // Named values rather than temporaries inside the awaited expressions: g++ 12 may destroy such
  // temporaries twice when the coroutine resumes.
  auto ensure = container.get<EnsureOrganizationUseCase>();
  auto sync = container.get<SyncCurrentUserUseCase>();
  auto domain = co_await ensure->call();
  if (!domain) {
    consoleLog(QStringLiteral("syncMyProfile: ") + domain.error().toString());
    co_return;
  }
  const SyncCurrentUserParams params{*domain};
  auto synced = co_await sync->call(params);
  if (!synced) consoleLog(QStringLiteral("syncMyProfile: ") + synced.error().toString());
}

AuthServices& AuthServices::current() {
  static AuthServices services = defaults();
  return services;
}

ServiceLocator& AuthServices::container() const { return locator ? *locator : getIt(); }

AuthServices AuthServices::defaults() {
  AuthServices s;
  s.openOtpSignInPage = [](QString domainName, QString email, QString destination,
                           QString codeToken) {
    AppRouter::pushSlideRight(QStringLiteral("qrc:/Tarvo/Auth/OtpSignInPage.qml"),
                              {{"domainName", domainName},
                               {"identifier", email},
                               {"destination", destination},
                               {"codeAccessToken", codeToken}});
  };
  s.openForgotPasswordPage = [](QString email) {
    AppRouter::pushSlideRight(QStringLiteral("qrc:/Tarvo/Auth/ForgotPasswordPage.qml"),
                              {{"email", email}});
  };
  s.openSignInPage = [](QString email, QString domainName, bool removeUntil) {
    AppRouter::pushSlideRight(
        QStringLiteral("qrc:/Tarvo/Auth/SignInPage.qml"),
        {{"email", email}, {"domainName", domainName}, {"canGoBack", !removeUntil}},
        QStringLiteral("sign_in"), removeUntil);
  };
  s.openSuperMainPage = [] { MainAppRouter::openSuperMainPage(); };
  s.openIncludedOnboardingPage = [] {
    AppRouter::pushSlideRight(QStringLiteral("qrc:/Tarvo/Auth/OnboardingPage.qml"), {}, {}, true);
  };
  s.openCreateNewPasswordPage = [] {
    AppRouter::pushSlideRight(QStringLiteral("qrc:/Tarvo/Auth/CreateNewPasswordPage.qml"), {},
                              QStringLiteral("CreateNewPasswordPage"));
  };
  s.isSignedIn = [] { return currentUserController().isCurrentUserLoggedIn(); };
  s.openWebViewPage = [](const QString& url, const QString&) {
    QDesktopServices::openUrl(QUrl(url));
  };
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
  s.openSystemSettings = [] {};
  s.syncMyProfile = [] { return syncProfileWithAccountCore(AuthServices::current().container()); };
  return s;
}
