// Every kind of link the program takes from outside, handed over by a second launch to the whole
// program with a member signed in against the fake services on 127.0.0.1: each opens what it
// opens and nothing more, and none of them approves, signs in, joins or sends anything by itself
// (no request that changes anything reaches any service). The same link twice in a row opens one
// page and asks nothing.
#include "account/current_user_controller.h"
#include "account/deep_link/deep_link_routing.h"
#include "account/device_manager_controller.h"
#include "app_shell/main.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include "support/async.h"
#include "whole_program.h"

namespace {

struct Opened {
  QString kind;  // "page", "dialog" or "sheet"
  QString url;
};

// Requests that could approve, sign in, join or send: everything but reading, and but what the
// signed-in member's chat keeps up whatever links come (its realtime connection's token and the
// member's presence).
QStringList actingRequests(const QList<RecordedRequest>& requests, qsizetype from) {
  static const QStringList background{QStringLiteral("/api/realtime/token/"),
                                      QStringLiteral("/api/me/activity/")};
  QStringList acting;
  for (qsizetype i = from; i < requests.size(); ++i)
    if (requests[i].method != QLatin1String("GET") && !background.contains(requests[i].path))
      acting << requests[i].method + QLatin1Char(' ') + requests[i].path;
  return acting;
}

}  // namespace

TEST(OutsideLinks, EveryKindOpensItsPageAndNoneActsByItself) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();

  FakeCoreService core;
  whole_program::addAna(core, Json::array({whole_program::application(1, "chat", "app-chat")}));
  // The chat service (meetings and calls): one server that records what arrives.
  StubHttpServer chat(TestCertificates::get().serverConfiguration());
  chat.on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));
  DeploymentSettings settings = whole_program::settingsFor(core);
  settings.chatHost = QStringLiteral("127.0.0.1:%1").arg(chat.port());
  DeploymentSettings::setCurrent(settings);

  whole_program::LinkHandOver links;
  ASSERT_TRUE(links.listen());
  QStringList snackBars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
  DeepLinkRouting::latchMs = 100;

  LogCapture log;
  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  ASSERT_TRUE(waitUntil([&] { return log.contains("get initial deeplink"); }, 20000))
      << "the links are listened to once the first frame is on screen";
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);

  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  ASSERT_TRUE(waitUntil([] { return currentUserController().hasChatApp(); }, 20000));

  QList<Opened> opened;
  QObject::connect(navigator, &Navigator::pushRequested,
                   [&](const QString&, const QString& url, const QVariantMap&, bool) {
                     opened << Opened{QStringLiteral("page"), url};
                   });
  QObject::connect(
      navigator, &Navigator::dialogRequested,
      [&](const QString&, const QString& url, const QVariantMap&, bool, const QColor&) {
        opened << Opened{QStringLiteral("dialog"), url};
      });
  QObject::connect(navigator, &Navigator::sheetRequested,
                   [&](const QString&, const QString& url, const QVariantMap&, bool, bool,
                       const QColor&, qreal) {
                     opened << Opened{QStringLiteral("sheet"), url};
                   });
  const auto routed = [&] { return log.text().count(QLatin1String("get model response")); };
  auto deliver = [&](const QString& link) {
    waitUntil([] { return !DeepLinkRouting::latched(); });
    const qsizetype before = routed();
    EXPECT_TRUE(links.launchWith(link));
    // Handed over and routed, and the routing's span is over.
    EXPECT_TRUE(waitUntil([&] { return routed() > before; }, 10000)) << link.toStdString();
    EXPECT_TRUE(waitUntil([] { return !DeepLinkRouting::latched(); }, 10000));
  };

  // Each link with what it opens (a page or dialog, by the end of its address), if anything, and
  // the snack bar it shows, if any.
  struct Case {
    QString name, link;
    std::optional<Opened> opens;
    QString snackBar;
  };
  const Opened devicePage{QStringLiteral("page"), QStringLiteral("/DeviceManagerPage.qml")};
  const Opened joinQuestion{QStringLiteral("dialog"), QStringLiteral("/MeetingJoinDialog.qml")};
  const QList<Case> cases{
      {"meeting", "tarvo://meet/stand-up-1", joinQuestion, {}},
      {"meeting on the web", "https://acme.example/meet/stand-up-2", joinQuestion, {}},
      {"reset",
       "https://account.example/authentication/reset-password-confirm?token=r-1",
       Opened{QStringLiteral("page"), QStringLiteral("/ResetPasswordPage.qml")},
       {}},
      {"e-mail link", "https://account.example/authentication/email-otp-link?token=e-1",
       std::nullopt, ::tr(QStringLiteral("sign_in_link_not_requested"))},
      {"social answer", "tarvo://social-login/google?code=c-1&state=st-1", std::nullopt, {}},
      {"qr-login", "tarvo://qr-login?sid=web-1&n=nonce-1", devicePage, {}},
      {"callrecord", "tarvo://callrecord?sid=rec-1&nonce=nonce-2", devicePage, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const qsizetype coreFrom = core.requests().size();
    const qsizetype chatFrom = chat.requests().size();
    const qsizetype snackFrom = snackBars.size();
    opened.clear();
    // Twice in a row: the second asks nothing and opens nothing more.
    deliver(c.link);
    if (!c.snackBar.isEmpty()) {
      EXPECT_TRUE(waitUntil([&] { return snackBars.mid(snackFrom).contains(c.snackBar); }));
    }
    if (c.opens) {
      EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    }
    deliver(c.link);
    if (c.opens) {
      ASSERT_EQ(opened.size(), 1);
      EXPECT_EQ(opened[0].kind, c.opens->kind);
      EXPECT_TRUE(opened[0].url.endsWith(c.opens->url)) << opened[0].url.toStdString();
    } else {
      EXPECT_TRUE(opened.isEmpty()) << opened.value(0).url.toStdString();
    }
    EXPECT_EQ(actingRequests(core.requests(), coreFrom), QStringList())
        << "the core service heard nothing that acts";
    EXPECT_EQ(actingRequests(chat.requests(), chatFrom), QStringList())
        << "the chat service heard nothing that acts";
    EXPECT_TRUE(core.qrScans.isEmpty() && core.qrApprovals.isEmpty());
    // Whatever opened is closed again before the next link.
    if (c.opens) {
      navigator->pop();
      EXPECT_TRUE(waitUntil([&] {
        return navigator->routes() == QStringList{"MainIncludedPage"} &&
               !DeviceManagerController::pageInFront();
      })) << navigator->routes().join(", ").toStdString();
    }
  }
  // A meeting question closed without joining entered nothing afterwards either.
  EXPECT_EQ(actingRequests(chat.requests(), 0), QStringList());
  EXPECT_FALSE(log.contains("stand-up-1")) << "meeting codes stay out of the log";

  AppRouter::setPresenter({});
  DeepLinkRouting::latchMs = 3000;
}
