// The whole program started against a keyring on a private session bus that refuses its first
// search, as a keyring does whose unlock prompt the member cancelled: start-up still reaches its
// last step and follows the member, so a sign-in afterwards publishes the member's applications
// and the chat, CRM and tasks clients send each its own application token.
#include "account/current_user_controller.h"
#include "app_shell/main.h"
#include "auth/sign_in_controller.h"
#include "auth_data/local/secure_storage.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/http_client.h"
#include "common/domain_resources/injector.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "di/conversation.h"
#include "notifications_data/push/firebase_manager.h"

#include <gtest/gtest.h>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_secret_service.h"
#include "support/stub_notification_server.h"
#include "support/test_certificates.h"
#include "whole_program.h"

using whole_program::application;

TEST(KeyringStartUp, AStartWhoseFirstKeyringReadIsRefusedHearsALaterSignIn) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  PrivateSessionBus bus;
  QString why;
  ASSERT_TRUE(bus.start(&why)) << why.toStdString();
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
  FakeSecretService keyring;
  keyring.refuseSearches(1);
  ASSERT_TRUE(keyring.serve(bus.address()));
  KeychainSecureStorage::resetSessionState();

  FakeCoreService core;
  whole_program::addAna(
      core, Json::array({application(1, "chat", "app-chat"), application(2, "crm", "app-crm"),
                         application(3, "tms", "app-tms")}));
  // The chat, CRM and tasks services: one server that records what arrives.
  StubHttpServer services(TestCertificates::get().serverConfiguration());
  services.on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));
  const QString servicesHost = QStringLiteral("127.0.0.1:%1").arg(services.port());
  DeploymentSettings settings = whole_program::settingsFor(core);
  settings.chatHost = servicesHost;
  settings.crmHost = servicesHost;
  settings.tmsHost = servicesHost;
  DeploymentSettings::setCurrent(settings);

  // The main page asks for the notification permission once it opens; this platform grants it,
  // and the push manager starts its listeners.

  LogCapture log;
  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  EXPECT_EQ(keyring.refusedSearches(), 1) << "the keyring was asked and refused once";
  EXPECT_TRUE(log.contains("at start-up failed")) << log.text().toStdString();
  EXPECT_FALSE(log.contains("account start-up skipped")) << log.text().toStdString();
  EXPECT_TRUE(log.contains("get user session null"));
  EXPECT_FALSE(KeychainSecureStorage::isSessionOnly()) << "a refusal is no missing keyring";
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);

  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  auto session = getIt().get<AuthSession>();
  ASSERT_TRUE(waitUntil([&] { return session->apps().size() == 3; }, 20000))
      << "the member stream carried the sign-in's applications: " << log.text().toStdString();
  EXPECT_TRUE(currentUserController().isCurrentUserLoggedIn());
  ASSERT_TRUE(waitUntil([] { return FirebaseManager::pushListenersInstalled(); }))
      << "the main page asked";
  EXPECT_TRUE(keyring.secretsFor(QStringLiteral("access")).size() == 1)
      << "the tokens went into the keyring, not into memory";
  EXPECT_TRUE(keyring.unknownCalls().isEmpty()) << keyring.unknownCalls().join(", ").toStdString();

  // Each area's own client, as the program registered it, sends its application's token.
  const struct {
    const char* client;
    const char* path;
    const char* token;
  } areas[] = {{kChatDio, "probe/chat/", "app-chat"},
               {"crm_dio", "probe/crm/", "app-crm"},
               {"tms_dio", "probe/tasks/", "app-tms"}};
  for (const auto& area : areas) {
    SCOPED_TRACE(area.client);
    auto client = getIt().get<HttpClient>(QString::fromLatin1(area.client));
    runTask(client->get(QString::fromLatin1(area.path)), 20000);
    std::optional<RecordedRequest> sent;
    for (const RecordedRequest& request : services.requests())
      if (request.path.endsWith(QLatin1String(area.path))) sent = request;
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->header("SAAS-APP-TOKEN"), QByteArray(area.token));
  }
}
