// The sandbox as the program sees it: the settings it writes, sign-in and refresh on the core
// fake, B's post arriving through the real realtime client, and the real program started against
// it on an X server of its own.
#include <qcoro/qcorotask.h>

#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "realtime/realtime_event_decoding.h"
#include "realtime/realtime_module.h"
#include "realtime/realtime_repository.h"
#include "sandbox/desktop_session.h"
#include "sandbox/sandbox.h"
#include "support/async.h"
#include "support/build_paths.h"
#include "support/centrifugo_server.h"
#include "support/fake_agents_service.h"
#include "support/fake_chat_service.h"
#include "support/fake_core_service.h"
#include "support/fake_crm_service.h"
#include "support/fake_notifications_service.h"
#include "support/test_certificates.h"
#include "support/test_main.h"
#include "support/voice_agent_server.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Gives a test a fresh sandbox in a temporary directory and makes that sandbox's settings the
// process-wide current ones, so code under test that reads them talks to the fakes. Tests then
// drive the fakes through the program's own HTTP client with `call` and `send`, and compare the
// answers with what the sandbox itself recorded: issued tokens, stale requests, stored messages.
// TearDown puts default settings back, because the current settings outlive the fixture and would
// otherwise point a later test at a sandbox that is gone.
class SandboxTest : public ::testing::Test {
protected:
  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    // The sandbox has to exist first, since it supplies the path of the settings file read here.
    auto settings = DeploymentSettings::fromFile(sandbox->settingsPath());
    // A fatal failure here leaves SetUp before the settings are replaced. GoogleTest then skips
    // the test body but still runs TearDown.
    ASSERT_TRUE(settings.has_value()) << settings.error().toStdString();
    DeploymentSettings::setCurrent(*settings);
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  // Sends the body as given, with no extra headers. A refusal comes back as the error side of the
  // result, so callers test `has_value()` or read the status from the error's response.
  HttpResult call(const QString& base, QByteArray method, const QString& path, Json body) {
    auto client = NetworkUtil().buildDio({}, base);
    HttpRequestOptions options = client->request(std::move(method), path);
    options.body = std::move(body);
    return runTask(client->fetch(std::move(options)));
  }

  // Static, so that it depends on nothing but its arguments and the const helpers below can use
  // it. Headers are set on top of what `request` prepared.
  static HttpResult send(const QString& base, QByteArray method, const QString& path,
                         const QList<std::pair<QByteArray, QByteArray>>& headers, Json body,
                         QList<std::pair<QString, QString>> query = {}) {
    auto client = NetworkUtil().buildDio({}, base);
    HttpRequestOptions options = client->request(std::move(method), path);
    for (const auto& [name, value] : headers) options.headers.set(name, value);
    options.queryParameters = std::move(query);
    // A null Json means "no body": the GET requests pass `Json()` and leave the options' body
    // untouched.
    if (!body.is_null()) options.body = std::move(body);
    return runTask(client->fetch(std::move(options)));
  }
  // Folds both sides of the result into one number, so a test can compare 200 and 401 alike. It
  // reads the response out of the error, so it is meant for requests that the server did answer.
  static int status(const HttpResult& answer) {
    return answer ? answer->statusCode : answer.error().response->statusCode;
  }
  // The notification templates asked for with that application token (the service checks it):
  // the answer's status.
  int catalogueWith(const QByteArray& token) const {
    return status(send(QStringLiteral("https://") + sandbox->notifications().host() + '/', "GET",
                       QStringLiteral("template/"), {{"SAAS-APP-TOKEN", token}}, Json(),
                       {{"page", "1"}}));
  }
  // A's password sign-in at the core service: the "Authorization" value of its access token.
  QByteArray signInA() const {
    // A refused sign-in gives an empty value, which is why the tests assert that the result is not
    // empty before using it as a header.
    const auto tokens = send(QStringLiteral("https://") + sandbox->core().host() + '/', "POST",
                             QStringLiteral("authorization/token/"), {},
                             Json{{"username", Sandbox::kMemberA.email},
                                  {"password", Sandbox::kPasswordA},
                                  {"domain_name", Sandbox::kDomain}});
    if (!tokens) return {};
    return "Bearer " + QByteArray::fromStdString(tokens->data.value("access", std::string()));
  }
  // The token of the chat application in a profile answer.
  static QByteArray chatTokenOf(const HttpResult& profile) {
    // Dereferences the profile, so the caller must have asserted that it holds a value. The first
    // application of type "chat" wins; a profile without one gives an empty token.
    for (const Json& app : profile->data.value("pinned_applications", Json::array()))
      if (app["instance_type"].value("type", std::string()) == "chat")
        return QByteArray::fromStdString(app.value("token", std::string()));
    return {};
  }

  // Declared before `sandbox` on purpose: members are destroyed in reverse order, so the sandbox
  // goes before the directory it works in is removed.
  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
};

TEST_F(SandboxTest, SettingsPointEveryServiceAtTheSandboxAndTrustItsAuthority) {
  const auto& s = DeploymentSettings::current();
  EXPECT_EQ(s.coreHost, sandbox->core().host());
  // The release feed has no host of its own; the core fake serves it too.
  EXPECT_EQ(s.releaseFeedHost, sandbox->core().host());
  EXPECT_EQ(s.chatHost, sandbox->chat().host());
  EXPECT_EQ(s.crmHost, sandbox->crm().host());
  EXPECT_EQ(s.realtimeHost, QStringLiteral("127.0.0.1:%1").arg(sandbox->realtime().port()));
  EXPECT_EQ(s.squadHost, sandbox->agents().baseUrl().authority());
  EXPECT_EQ(s.voiceAgentHost, sandbox->voice().host());
  EXPECT_FALSE(s.voiceAgentId.isEmpty());
  // Compares the whole list, so an additional certificate would fail here just as a missing one
  // would.
  EXPECT_EQ(s.extraCaCertificates, QList{TestCertificates::get().caCertificate});
}

TEST_F(SandboxTest, PasswordSignInIssuesTokensThatRefreshRotates) {
  // Created before the first request, so that the log examined at the end covers the sign-ins as
  // well as the refreshes.
  const LogCapture log;
  const QString core = QStringLiteral("https://") + sandbox->core().host() + '/';
  const QString email = QLatin1String(Sandbox::kMemberA.email);
  struct Case {
    const char* password;
    const char* domain;
    int status;
  };
  // Only the first case may succeed. The other two change one field each, so a wrong password and
  // a wrong domain are shown to be refused independently.
  const Case cases[] = {
      {Sandbox::kPasswordA, Sandbox::kDomain, 200},
      {"wrong", Sandbox::kDomain, 401},
      {Sandbox::kPasswordA, "elsewhere", 401},
  };
  for (const auto& c : cases) {
    const auto answer =
        call(core, "POST", QStringLiteral("authorization/token/"),
             Json{{"username", toStd(email)}, {"password", c.password}, {"domain_name", c.domain}});
    const int status = answer ? answer->statusCode : answer.error().response->statusCode;
    EXPECT_EQ(status, c.status) << c.password << " " << c.domain;
  }
  // One successful sign-in issues two tokens: the access token at index 0 and the refresh token at
  // index 1. The two refused attempts add nothing, and the access token from the refresh then
  // lands at index 2.
  ASSERT_EQ(sandbox->core().issuedTokens.size(), 2);
  const std::string refresh = toStd(sandbox->core().issuedTokens[1]);
  const auto refreshed = call(core, "POST", QStringLiteral("authorization/token/refresh/"),
                              Json{{"refresh", refresh}});
  ASSERT_TRUE(refreshed.has_value());
  EXPECT_EQ(refreshed->data.value("access", std::string()), toStd(sandbox->core().issuedTokens[2]));
  // The used refresh token was replaced: a second use is refused as a stale token.
  const auto again = call(core, "POST", QStringLiteral("authorization/token/refresh/"),
                          Json{{"refresh", refresh}});
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().response->statusCode, 401);
  // The refreshed token must already be among the secrets, or the loop below would pass without
  // ever looking for it.
  EXPECT_TRUE(sandbox->secrets().contains(sandbox->core().issuedTokens[2]));
  // The client's log of all this names the requests, never what they carried.
  ASSERT_TRUE(log.contains(QStringLiteral("authorization/token/refresh/")));
  // The assertion before this loop proves that the capture recorded the requests; with an empty
  // log these checks would pass without meaning anything.
  for (const QString& secret : sandbox->secrets())
    EXPECT_FALSE(log.contains(secret)) << log.text().toStdString();
}

TEST_F(SandboxTest, EachSignInGetsApplicationTokensOfItsOwnAndASignOutEndsThem) {
  const QString core = QStringLiteral("https://") + sandbox->core().host() + '/';
  // The chat application's token reaches the notification settings: the service checks it.
  QSet<QString> earlier;
  // Empty in the first round, which therefore has no earlier token to try.
  QByteArray lastChatToken;
  for (int signIn = 1; signIn <= 3; ++signIn) {
    SCOPED_TRACE(signIn);
    const QByteArray bearer = signInA();
    ASSERT_FALSE(bearer.isEmpty());
    const auto profile = send(core, "POST", QStringLiteral("users/login/user/"),
                              {{"Authorization", bearer}}, Json{{"domain_name", Sandbox::kDomain}});
    ASSERT_TRUE(profile.has_value());
    QByteArray chatToken;
    int applications = 0;
    for (const Json& app : profile->data.value("pinned_applications", Json::array())) {
      const QString token = fromStd(app.value("token", std::string()));
      ++applications;
      EXPECT_FALSE(token.isEmpty());
      // `earlier` spans all three rounds and is filled as the loop goes, so a token repeated
      // within one profile fails as well as one reused from a previous sign-in.
      EXPECT_FALSE(earlier.contains(token)) << token.toStdString();
      earlier.insert(token);
      if (app["instance_type"].value("type", std::string()) == "chat") chatToken = token.toUtf8();
    }
    // The count keeps the loop above honest: an empty application list would otherwise satisfy its
    // checks.
    EXPECT_EQ(applications, 7);
    ASSERT_FALSE(chatToken.isEmpty());
    EXPECT_EQ(catalogueWith(chatToken), 200);
    // What the last sign-in was given is refused since its sign-out.
    if (!lastChatToken.isEmpty()) {
      // A new sign-in is in force at this point, and it must not bring the previous round's token
      // back to life.
      EXPECT_EQ(catalogueWith(lastChatToken), 401);
    }
    lastChatToken = chatToken;
    EXPECT_EQ(status(send(core, "GET", QStringLiteral("authorization/token/logout/"),
                          {{"Authorization", bearer}}, Json())),
              200);
    // The same token was answered with 200 a moment ago, so the sign-out alone accounts for the
    // refusal.
    EXPECT_EQ(catalogueWith(chatToken), 401);
  }
  // Round one makes one refused request, after its sign-out. Rounds two and three make two each,
  // one with the previous token and one after their own sign-out: 1 + 2 + 2 = 5.
  EXPECT_EQ(sandbox->staleRequests().count(QStringLiteral("notifications GET /template/")), 5);
}

TEST_F(SandboxTest, AnOrganisationsApplicationTokensStayGoodWhileTheMemberWorksInAnother) {
  const QString core = QStringLiteral("https://") + sandbox->core().host() + '/';
  const QByteArray bearer = signInA();
  ASSERT_FALSE(bearer.isEmpty());
  // Asking for the profile with another domain is what moves the member to that organisation; the
  // bearer token stays the same throughout.
  const auto profileIn = [&](const char* domain) {
    return send(core, "POST", QStringLiteral("users/login/user/"), {{"Authorization", bearer}},
                Json{{"domain_name", domain}});
  };
  const auto first = profileIn(Sandbox::kDomain);
  ASSERT_TRUE(first.has_value());
  const QByteArray chatToken = chatTokenOf(first);
  ASSERT_FALSE(chatToken.isEmpty());
  EXPECT_EQ(catalogueWith(chatToken), 200);
  // Checked before the switch, so the entry expected later can only come from the request made in
  // the second organisation.
  EXPECT_EQ(sandbox->requestsUnderALeftOrganisation(), QStringList{});

  // In the second organisation, the first one's chat token is still taken, and noted.
  ASSERT_TRUE(profileIn(Sandbox::kSecondDomain).has_value());
  EXPECT_EQ(catalogueWith(chatToken), 200);
  EXPECT_EQ(sandbox->requestsUnderALeftOrganisation(),
            QStringList{QStringLiteral("notifications GET /template/")});

  // Back in the first, its profile answers the same tokens, and using them is no longer noted.
  const auto back = profileIn(Sandbox::kDomain);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(chatTokenOf(back), chatToken);
  EXPECT_EQ(catalogueWith(chatToken), 200);
  // Three catalogue requests were made with this token, but the list still has one entry, from the
  // middle one.
  EXPECT_EQ(sandbox->requestsUnderALeftOrganisation(),
            QStringList{QStringLiteral("notifications GET /template/")});
  // Stale requests are a separate record: a token of the organisation that was left is noted
  // there, not here.
  EXPECT_EQ(sandbox->staleRequests(), QStringList{});
}

TEST_F(SandboxTest, NotificationSettingsOfTheChatApplicationAreStoredAndReadBack) {
  const QString base = QStringLiteral("https://") + sandbox->notifications().host() + '/';
  auto client = NetworkUtil().buildDio({}, base);
  // Hides the fixture's `send` within this test. The token is optional so that a request can go
  // out with no token header at all, which differs from sending an empty one.
  auto send = [&](QByteArray method, const QString& path, std::optional<QByteArray> token,
                  Json body, QList<std::pair<QString, QString>> query = {}) {
    HttpRequestOptions options = client->request(std::move(method), path);
    options.queryParameters = std::move(query);
    if (token) options.headers.set("SAAS-APP-TOKEN", *token);
    if (!body.is_null()) options.body = std::move(body);
    return runTask(client->fetch(std::move(options)));
  };
  // This test never signs in; the service takes this token from the start.
  const QByteArray chatToken = "sandbox-app-chat";
  // One category has two entries and the other an empty list. The empty list must survive storage,
  // as the comparisons below cover the whole object.
  const Json saved{{"disabled_categories",
                    Json{{Sandbox::kNotificationCategoryMeetings, Json::array({"push", "email"})},
                         {Sandbox::kNotificationCategoryMessages, Json::array()}}}};
  // Another application's token, or none, reaches neither the catalogue nor the settings.
  for (const std::optional<QByteArray>& token :
       {std::optional<QByteArray>(), std::optional<QByteArray>("sandbox-app-crm")}) {
    const auto refused = send("PUT", QStringLiteral("users/organization-settings/"), token, saved);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().response->statusCode, 403);
  }
  // Shows that the two refused PUT requests stored nothing.
  EXPECT_EQ(*sandbox->command(QStringLiteral("notification-settings")),
            QStringLiteral("disabled categories {}"));

  const auto catalogue =
      send("GET", QStringLiteral("template/"), chatToken, Json(), {{"page", "1"}});
  ASSERT_TRUE(catalogue.has_value());
  // The first page names a following one, so a client has to page to see the whole catalogue.
  EXPECT_EQ(catalogue->data["next"], 2);
  EXPECT_EQ(catalogue->data["results"][0].value("category", std::string()),
            Sandbox::kNotificationCategoryMessages);
  ASSERT_TRUE(
      send("PUT", QStringLiteral("users/organization-settings/"), chatToken, saved).has_value());
  EXPECT_EQ(sandbox->notifications().disabledCategories(), saved["disabled_categories"]);
  const auto answer = sandbox->command(QStringLiteral("notification-settings"));
  ASSERT_TRUE(answer.has_value());
  // The command prints the settings as compact JSON, and the text must match exactly.
  EXPECT_EQ(*answer,
            QStringLiteral("disabled categories ") + fromStd(saved["disabled_categories"].dump()));
}

TEST_F(SandboxTest, PostsOfBReachTheRealtimeClientAsEventsItDecodes) {
  auto dio = NetworkUtil().buildDio({}, sandbox->chat().baseUrl());
  RealtimeRepository repository(
      QStringLiteral("wss://127.0.0.1:%1/connection/websocket").arg(sandbox->realtime().port()),
      WebsocketModule::tokenProvider(dio), RealtimeRepository::defaultClientConfig());
  std::vector<RealtimeEvent> events;
  // Attached before connecting so that no event is missed, and kept in a variable for the length
  // of the test.
  auto listener = repository.events().listen([&](const RealtimeEvent& e) { events.push_back(e); });
  runTask(repository.connect(QLatin1String(Sandbox::kMemberA.ssoId)));
  // Waits until the server itself counts A's subscription; a post made earlier could find nobody
  // on the channel.
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return sandbox->realtime().subscribers(Sandbox::personalChannelOfA()).size() == 1; }));

  const auto answer = sandbox->command(QStringLiteral("post %1 Are we still on for the sync?")
                                           .arg(QLatin1String(Sandbox::kReadConversation)));
  ASSERT_TRUE(answer.has_value()) << answer.error().toStdString();
  // One post yields two events, and the checks below rely on their order: the message itself, then
  // the incoming-message notice.
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
  const auto message = realtime_events::realtimeMessage(events[0].body);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->message.value("body", std::string()), "Are we still on for the sync?");
  EXPECT_EQ(message->message["sender"].value("sso_id", std::string()), Sandbox::kMemberB.ssoId);
  const auto incoming = realtime_events::incomingMessage(events[1].body);
  ASSERT_TRUE(incoming.has_value());
  EXPECT_EQ(incoming->conversationId, QLatin1String(Sandbox::kReadConversation));
  // The shared sequence number ties the notice to the message that came before it.
  EXPECT_EQ(incoming->messageSeq, message->message["seq"].get<qint64>());
  // Stored too: a later read of the conversation and the unread summary see it.
  EXPECT_EQ(sandbox->chat().messages.value(Sandbox::kReadConversation).last(), message->message);
  EXPECT_EQ(sandbox->chat().unreadSummaryNow().value("total_unread", 0), 4);

  // Three ways to be refused: no arguments, an unknown conversation, and an unknown command.
  for (const char* wrong : {"post", "post nowhere hello", "wave"})
    EXPECT_FALSE(sandbox->command(QLatin1String(wrong)).has_value()) << wrong;
  runTask(repository.disconnect());
}

TEST_F(SandboxTest, TheProgramStartsAgainstTheSandboxWithNoSecretInItsOutput) {
  // The program's home lies inside the temporary directory, so what it writes there goes away with
  // the test.
  DesktopSession desktop({besideThisProgram(TARVO_PROGRAM), sandbox->settingsPath(),
                          dir.filePath(QStringLiteral("home"))});
  ASSERT_TRUE(desktop.hasDisplay());
  ASSERT_TRUE(desktop.start());
  ASSERT_TRUE(desktop.waitForFirstFrame()) << desktop.output().toStdString();
  // The program read the release feed from the sandbox, through TLS with the sandbox's CA.
  EXPECT_TRUE(sandbox->waitForServed("core", "GET", QStringLiteral("/api/app-releases/latest")))
      << sandbox->served().join('\n').toStdString();
  // Taken before the quit shortcut, while the window is still up.
  const QImage screen = desktop.screenshot();
  EXPECT_FALSE(screen.isNull());
  desktop.saveScreenshot(QStringLiteral("sandbox-first-frame"));
  EXPECT_TRUE(desktop.key(QStringLiteral("ctrl+q")));
  desktop.stop();
  // Read after `stop()`, so the search for secrets also covers what the program printed while
  // shutting down.
  const QString output = desktop.output();
  for (const QString& secret : sandbox->secrets())
    EXPECT_FALSE(output.contains(secret)) << "the program's output holds a secret";
}

}  // namespace

int main(int argc, char** argv) { return runGuiTests(argc, argv); }
