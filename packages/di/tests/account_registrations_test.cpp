/*
 * Runs the real registrations of sign-in, the account core and notifications against local fake
 * servers and a temporary data folder, then checks what the container hands out. The fixture
 * points the settings at the fakes, registers in start-up order and seeds the session and tokens.
 * The tests then send probe requests to see which headers each named client carries, compare
 * instances to tell factories from singles, and follow a write through to the keyring storage and
 * the session.
 */
#include "account_data/local/current_user_local_source.h"
#include "account_data/remote/api_services.h"
#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/device_manager_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "account_domain/usecases/settings_usecases.h"
#include "account_domain/usecases/templates_usecases.h"
#include "auth_data/local/auth_local_source.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "di/account.h"
#include "di/auth.h"
#include "di/notifications.h"
#include "notifications_data/notifications_api_service.h"
#include "notifications_domain/usecases/notifications_usecases.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_notifications_service.h"
#include "support/test_certificates.h"

using std::chrono::seconds;

namespace {

// Members are destroyed in reverse order, so the container goes first, with the store it holds,
// then the fake servers, and the temporary folder last.
class RegistrationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to be set before initAccountDi, which opens the account store under this folder.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    DeploymentSettings settings;
    // Each service gets a fake server of its own, so a request sent to the wrong host is missing
    // from the server a test looks at.
    settings.coreHost = core.host();
    settings.crmHost = crm.host();
    settings.squadHost = agents.host();
    settings.relationshipHost = relationship.host();
    settings.notificationHost = notifications.host();
    // Lets the clients accept the certificates that the fake hosts present.
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    // Takes effect for the whole process, so it comes before the registrations and is undone in
    // TearDown.
    DeploymentSettings::setCurrent(settings);
    initCommonDi(locator);
    initAuthDi(locator);
    // Runs the coroutine to its end, so the store is open before the next registrations start.
    runTask(initAccountDi(locator));
    initNotificationsDi(locator);
    auto session = locator.get<AuthSession>();
    // Seeds what the header checks rely on: the organisation id that the notifications client
    // sends, and application tokens that none of the probed clients may send. With tokens present
    // in the session, their absence from a request really comes from the client's own steps.
    session->organizationId = QStringLiteral("42");
    session->setApps({App{"ai_chat", "ai-chat-token"}, App{"squad", "squad-token"}});
    // The probes expect exactly this access token, as "Bearer access-1".
    runTask(locator.get<AuthLocalSource>()->setTokens("access-1", "refresh-1"));
  }
  // Puts default settings back, so that later tests in the same process don't keep the hosts of
  // servers that are gone.
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  QTemporaryDir data;
  FakeCoreService core, crm, agents, relationship;
  FakeNotificationsService notifications;
  ServiceLocator locator;
};

}  // namespace

TEST_F(RegistrationsTest, EachNamedClientHasItsServiceTimeOutsAndHeaders) {
  // One row for each named client: the server it must reach, its three time-outs, and which of the
  // token and organisation headers its requests carry.
  struct Case {
    const char* name;
    StubHttpServer* server;
    seconds connect, receive, send;
    bool accessToken;
    QByteArray applicationToken;  // empty: none
    bool organization;
  };
  // Three rows share the core server and differ in details. For instance, super_platform_main_dio
  // allows 120 seconds for sending and carries no access token, while super_platform_user_dio
  // allows 60 and does carry it.
  const Case cases[] = {
      {"crm_main_dio", &crm.server(), seconds(60), seconds(120), seconds(120), true, "", false},
      {"super_user_dio", &core.server(), seconds(60), seconds(120), seconds(60), true, "", false},
      {"super_platform_main_dio", &core.server(), seconds(60), seconds(120), seconds(120), false,
       "", false},
      {"super_platform_user_dio", &core.server(), seconds(60), seconds(120), seconds(60), true, "",
       false},
      {"notifications_dio", &notifications.server(), seconds(60), seconds(120), seconds(60), true,
       "", true},
  };
  // The agents' and the relationship service's clients come with their own areas' registrations;
  // the account core registers none for them.
  for (const char* gone : {"ai_chat_dio", "super_main_dio"})
    EXPECT_FALSE(locator.isRegistered<HttpClient>(QString::fromLatin1(gone))) << gone;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = locator.get<HttpClient>(QString::fromLatin1(c.name));
    EXPECT_NE(client,
              locator.get<HttpClient>(QString::fromLatin1(c.name)));  // a new client each time
    EXPECT_EQ(client->options().connectTimeout, c.connect);
    EXPECT_EQ(client->options().receiveTimeout, c.receive);
    EXPECT_EQ(client->options().sendTimeout, c.send);
    EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(client->interceptors().last()));

    // The core server is probed by three rows; without clearing, the second of them would count 2
    // requests instead of 1.
    c.server->clearRequests();
    runTask(client->get(QStringLiteral("probe/")));
    // Stops here if nothing arrived, because first() below needs a non-empty list.
    ASSERT_EQ(c.server->requestCount(), 1);
    const auto request = c.server->requests().first();
    EXPECT_EQ(request.path, "/probe/");
    EXPECT_TRUE(request.header("user-agent").startsWith("Tarvo/"));
    // Compares two truth values, so one line covers both cases. Where accessToken is false, a
    // request without the header gives false == false and passes, while one carrying "Bearer
    // access-1" fails.
    EXPECT_EQ(request.header("Authorization") == "Bearer access-1", c.accessToken)
        << request.header("Authorization").toStdString();
    EXPECT_EQ(request.header("SAAS-APP-TOKEN"), c.applicationToken);
    // True for the notifications row alone: the other clients must leave the organisation out
    // although the session has one.
    EXPECT_EQ(request.hasHeader("saas-org-token"), c.organization);
  }
}

TEST_F(RegistrationsTest, ServicesAreSingleInstancesEachOnItsOwnClient) {
  EXPECT_EQ(locator.get<DeviceManagerApiService>(), locator.get<DeviceManagerApiService>());
  // The two services asked a client factory separately, so neither shares a client with the other.
  EXPECT_NE(locator.get<MainCurrentUserApiService>()->client(),
            locator.get<DeviceManagerApiService>()->client());
  EXPECT_EQ(locator.get<objectstore::Store>("superAppStore"),
            locator.get<objectstore::Store>("superAppStore"));
  // The account store was created under the (empty) data folder.
  EXPECT_TRUE(QFileInfo(locator.get<objectstore::Store>("superAppStore")->directory()).isDir());
  // Shows that the store followed XDG_DATA_HOME instead of opening in the real user's data folder.
  EXPECT_TRUE(
      locator.get<objectstore::Store>("superAppStore")->directory().startsWith(data.path()));
  EXPECT_TRUE(
      locator.get<objectstore::Store>("superAppStore")->directory().endsWith("/obx-super_app2"));
  EXPECT_EQ(locator.get<CurrentUserRepository>(), locator.get<CurrentUserRepository>());
  EXPECT_EQ(locator.get<NotificationsApiService>(), locator.get<NotificationsApiService>());
  EXPECT_NE(locator.get<SecureStorage>("public_storage"), nullptr);
  EXPECT_NE(locator.get<SharedPreferencesSource>(), nullptr);
  // Every use case resolves, once.
  auto same = [&](auto tag) {
    using U = typename decltype(tag)::type;
    // The type arrives through an empty type_identity tag, so no use case has to be constructed to
    // name it. A type that was never registered makes get throw, which fails the test as well.
    EXPECT_EQ(locator.get<U>(), locator.get<U>()) << typeid(U).name();
  };
  // Calls the check above for each type in the pack, in order. The types can't be deduced because
  // there are no arguments, hence the explicit operator() call below.
  auto each = [&]<class... U>() { (same(std::type_identity<U>{}), ...); };
  // The list mixes account and notifications use cases, so it needs both registrations from SetUp.
  // A new use case is covered only once it is added here.
  each.operator()<
      EnsureOrganizationUseCase, InitRegisterPasskeyUseCase, VerifyRegisterPasskeyUseCase,
      GetAuthMethodsUseCase, GetCurrentOrganizationUseCase, GetOrganizationsUseCase,
      SetOrganizationUseCase, ValidateCrmIntegrationUseCase, ChangePasswordUseCase,
      GetCurrentUserUseCase, GetUserAccessTokensUseCase, GetUserTokenIdUseCase,
      SetUserTokenIdUseCase, StreamApplicationsUseCase, StreamCurrentUserUseCase,
      SyncCurrentUserUseCase, UpdateProfileUseCase, SyncAccountSessionsUseCase, AcceptQrAuthUseCase,
      DenyQrAuthUseCase, RevokeAllSessionsUseCase, RevokeSessionUseCase, ScanQrAuthUseCase,
      StreamAccountSessionUseCase, LogoutCurrentUserUseCase, GetSupportedTemplatesUseCase,
      GetEnableBiometricsUseCase, SetEnableBiometricsUseCase, GetLanguageUseCase,
      SetLanguageUseCase, GetOnboardingUseCase, GetTutorialsPassedUseCase, SetOnboardingUseCase,
      GetPasskeyDismissedUseCase, GetPasskeyRegisteredUseCase, SetPasskeyDismissedUseCase,
      SetPasskeyRegisteredUseCase, DeleteCallPushTokenUseCase, DeleteDeviceTokenUseCase,
      GetDisabledNotificationsUseCase, GetNotificationTemplatesUseCase, GetNotificationsUseCase,
      SaveDisabledNotificationsUseCase, SetDeviceTokenUseCase>();
}

TEST_F(RegistrationsTest, TheOrganisationsLookupCarriesNoAccessTokenWhileTheMembersRequestsDo) {
  // The fake answers the lookup for this address with one organisation.
  core.organizationsByEmail["ana@example.org"] = {
      Json{{"id", 1}, {"name", "Acme"}, {"domain_name", "acme"}}};
  const auto orgs = runTask(locator.get<GetOrganizationsUseCase>()->call({"ana@example.org"}));
  ASSERT_TRUE(orgs.has_value());
  // A token is stored by SetUp, so the missing header shows that this lookup goes through a client
  // without the access token step.
  EXPECT_FALSE(core.requests().last().hasHeader("Authorization"));
  // Gives the sessions request something to return; it is the authorised counterpart to the lookup
  // above.
  core.sessions = {Json{{"id", "s1"}}};
  ASSERT_TRUE(runTask(locator.get<SyncAccountSessionsUseCase>()->call()).has_value());
  EXPECT_TRUE(core.requests().last().hasHeader("Authorization"));
  // The organisations repository writes "public_storage", which reaches the same keyring entries
  // as the sign-in package's "secure_storage".
  runTask(locator.get<SetOrganizationUseCase>()->call({"acme", 7}));
  // The id 7 is passed as a number and stored as the text "7".
  EXPECT_EQ(runTask(locator.get<SecureStorage>("secure_storage")->read("organization_id")), "7");
  // The session held "42" from SetUp, so this shows that the use case updates the live session as
  // well as the storage.
  EXPECT_EQ(locator.get<AuthSession>()->organizationId, "7");
}
