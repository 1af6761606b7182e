// The whole program started against a keyring on a private session bus that refuses its first
// search, as a keyring does whose unlock prompt the member cancelled: start-up still reaches its
// last step and follows the member, so a sign-in afterwards publishes the member's applications
// and the chat, CRM and tasks clients send each its own application token.
#include "account/current_user_controller.h"
#include "app_shell/main.h"
#include "auth/permission_handler.h"
#include "auth/sign_in_controller.h"
#include "auth_data/local/secure_storage.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/http_client.h"
#include "common/domain_resources/injector.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "di/conversation.h"

#include <gtest/gtest.h>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_secret_service.h"
#include "support/stub_notification_server.h"
#include "support/test_certificates.h"

namespace {

Json application(qint64 id, const char* type, const char* token) {
  return Json{
      {"id", id}, {"name", type}, {"instance_type", Json{{"type", type}}}, {"token", token}};
}

}  // namespace

TEST(KeyringStartUp, AStartWhoseFirstKeyringReadIsRefusedHearsALaterSignIn) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
  PrivateSessionBus bus;
  QString why;
  ASSERT_TRUE(bus.start(&why)) << why.toStdString();
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
  FakeSecretService keyring;
  keyring.refuseSearches(1);
  ASSERT_TRUE(keyring.serve(bus.address()));
  KeychainSecureStorage::resetSessionState();

  FakeCoreService core;
  const Json organization{{"id", 3}, {"name", "Acme"}, {"domain_name", "acme"}, {"logo", nullptr}};
  core.organizationsByEmail["ana@acme.example"] = {organization};
  core.authMethods["acme"] = Json::array({Json{{"method", "password"}, {"enabled", true}}});
  core.members.insert("ana@acme.example", {"secret-pass", "acme", 3});
  core.profiles["acme"] =
      Json{{"user", Json{{"id", 7},
                         {"sso_id", "sso-7"},
                         {"first_name", "Ana"},
                         {"last_name", "Pop"},
                         {"email", "ana@acme.example"},
                         {"phone", nullptr},
                         {"photo", nullptr},
                         {"position", nullptr}}},
           {"organization", organization},
           {"pinned_applications",
            Json::array({application(1, "chat", "app-chat"), application(2, "crm", "app-crm"),
                         application(3, "tms", "app-tms")})}};
  // The chat, CRM and tasks services: one server that records what arrives.
  StubHttpServer services(TestCertificates::get().serverConfiguration());
  services.on("*", QRegularExpression(".*"), StubResponse::json(Json::object()));
  const QString servicesHost = QStringLiteral("127.0.0.1:%1").arg(services.port());
  DeploymentSettings settings = *DeploymentSettings::fromJson(R"({"hosts": {
      "releaseFeedHost": "127.0.0.1:9", "notificationApi": "127.0.0.1:9",
      "realtimeWebsocket": "127.0.0.1:9"}})");
  settings.coreHost = core.host();
  settings.chatHost = servicesHost;
  settings.crmHost = servicesHost;
  settings.tmsHost = servicesHost;
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);

  // The main page asks for the notification permission once it opens; this platform grants it.
  const NotificationServices savedNotifications = NotificationServices::current();
  int pushStarts = 0;
  NotificationServices::current().initPushNotifications = [&] { ++pushStarts; };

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

  SignInController signIn;
  signIn.onEmailChanged(QStringLiteral("ana@acme.example"));
  signIn.findOrganizations();
  ASSERT_TRUE(waitUntil([&] { return signIn.methodsLoaded(); }, 20000));
  signIn.onPasswordChanged(QStringLiteral("secret-pass"));
  signIn.onLoginUser();
  ASSERT_TRUE(
      waitUntil([&] { return navigator->routes() == QStringList{"MainIncludedPage"}; }, 20000))
      << navigator->routes().join(", ").toStdString();
  auto session = getIt().get<AuthSession>();
  ASSERT_TRUE(waitUntil([&] { return session->apps().size() == 3; }, 20000))
      << "the member stream carried the sign-in's applications: " << log.text().toStdString();
  EXPECT_TRUE(currentUserController().isCurrentUserLoggedIn());
  ASSERT_TRUE(waitUntil([&] { return pushStarts == 1; })) << "the main page asked once";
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
  NotificationServices::current() = savedNotifications;
}
