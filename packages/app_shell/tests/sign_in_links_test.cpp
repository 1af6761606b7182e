// The whole program started against the fake core service on 127.0.0.1 without a session bus:
// the account start-up still runs, the tokens live in memory for the session (the member is told
// once), and links handed over by a second launch end where they should, once each: the e-mail
// sign-in link signs the member in with the code request's own token, the reset-password link
// opens its page with its token.
#include "account/current_user_controller.h"
#include "account/deep_link/deep_link_routing.h"
#include "app_shell/main.h"
#include "auth/sign_in_controller.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/local/secure_storage.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "desktop/single_instance.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/test_certificates.h"
#include "whole_program.h"

namespace {

struct PushedPage {
  QString name;
  QString url;
  QVariantMap properties;
};

}  // namespace

TEST(SignInLinks, WithoutASessionBusLinksFromASecondLaunchSignInOnceWithTokensInMemory) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();

  FakeCoreService core;
  core.server().on("POST", "/authorization/token/otp/request/", [](const RecordedRequest&) {
    return StubResponse::json(Json{{"sent", true},
                                   {"masked_destination", "a***@acme.example"},
                                   {"waiting_time", 60},
                                   {"otp_access_token", "otp-1"}});
  });
  core.server().on("POST", "/authorization/token/otp/link/verify/", [](const RecordedRequest& r) {
    const Json body = r.json();
    if (r.header("Authorization") != "Token otp-1" || body.value("token", "") != "link-1")
      return StubResponse::json(Json{{"detail", "Invalid link."}}, 401);
    return StubResponse::json(Json{{"access", "acc-link"}, {"refresh", "ref-link"}});
  });
  DeploymentSettings::setCurrent(whole_program::settingsFor(core));

  whole_program::LinkHandOver links;
  ASSERT_TRUE(links.listen());
  QStringList snackBars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
  DeepLinkRouting::latchMs = 50;

  LogCapture log;
  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  EXPECT_TRUE(log.contains("get user session null"));
  EXPECT_FALSE(log.contains("account start-up skipped")) << log.text().toStdString();
  ASSERT_TRUE(waitUntil([&] { return log.contains("get initial deeplink"); }, 20000))
      << "the links are listened to once the first frame is on screen";
  EXPECT_TRUE(KeychainSecureStorage::isSessionOnly());
  const QString notice = ::tr(QStringLiteral("tokens_not_remembered"));
  ASSERT_TRUE(waitUntil([&] { return snackBars.contains(notice); }, 10000));

  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  QList<PushedPage> pushed;
  QObject::connect(navigator, &Navigator::pushRequested,
                   [&](const QString& name, const QString& url, const QVariantMap& p, bool) {
                     pushed << PushedPage{name, url, p};
                   });

  auto deliver = [&](const QString& link) { ASSERT_TRUE(links.launchWith(link)); };
  auto verifications = [&] {
    int n = 0;
    for (const RecordedRequest& r : core.requests())
      if (r.path == QLatin1String("/authorization/token/otp/link/verify/")) ++n;
    return n;
  };

  // A link of a code request this run never made says so and checks nothing.
  const QString emailLink =
      QStringLiteral("https://account.example/authentication/email-otp-link?token=link-1");
  deliver(QStringLiteral("https://account.example/authentication/email-otp-link?token=old"));
  ASSERT_TRUE(waitUntil(
      [&] { return snackBars.contains(::tr(QStringLiteral("sign_in_link_not_requested"))); }));
  EXPECT_EQ(verifications(), 0);

  // The sign-in page asks for a code; the same mail carries the link.
  SignInController signIn;
  signIn.onEmailChanged(QStringLiteral("ana@acme.example"));
  signIn.toggleCodeMode();
  signIn.onLoginUser();
  ASSERT_TRUE(waitUntil([] { return currentUserController().canVerifySignInLink(); }));
  EXPECT_EQ(currentUserController().signInLinkEmail, std::optional<QString>("ana@acme.example"));

  waitUntil([] { return !DeepLinkRouting::latched(); });
  deliver(emailLink);
  ASSERT_TRUE(
      waitUntil([&] { return navigator->routes() == QStringList{"MainIncludedPage"}; }, 20000))
      << navigator->routes().join(", ").toStdString();
  EXPECT_EQ(verifications(), 1);
  auto local = getIt().get<AuthLocalSource>();
  EXPECT_EQ(runTask(local->getAccessToken()), std::optional<QString>("acc-link"));
  EXPECT_EQ(runTask(local->getRefreshToken()), std::optional<QString>("ref-link"));
  EXPECT_TRUE(KeychainSecureStorage::isSessionOnly()) << "kept in memory, never in clear";

  // The same link again does nothing.
  waitUntil([] { return !DeepLinkRouting::latched(); });
  deliver(emailLink);
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(verifications(), 1);

  // A reset-password link opens its page with its token, once.
  const QString resetLink =
      QStringLiteral("https://account.example/authentication/reset-password-confirm?token=r-1");
  for (int i = 0; i < 2; ++i) {
    waitUntil([] { return !DeepLinkRouting::latched(); });
    deliver(resetLink);
    waitUntil([] { return false; }, 300);
  }
  int resetPages = 0;
  for (const PushedPage& page : pushed) {
    if (!page.url.endsWith(QLatin1String("/ResetPasswordPage.qml"))) continue;
    ++resetPages;
    EXPECT_EQ(page.properties.value("token").toString(), "r-1");
  }
  EXPECT_EQ(resetPages, 1);
  EXPECT_EQ(snackBars.count(notice), 1) << "the member is told once";
  EXPECT_FALSE(log.contains("link-1")) << "link tokens stay out of the log";
  EXPECT_FALSE(log.contains("no page is registered"));

  AppRouter::setPresenter({});
  DeepLinkRouting::latchMs = 3000;
}
