// The current-user controller against in-memory repositories: member and application streams,
// the realtime rule, organisation switches, sign-out and the sign-in helpers.
#include "account/current_user_controller.h"
#include "account_fakes.h"
#include "common/domain_resources/member_lifetime.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace {

class CurrentUserControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerAccountFakes();
    world().reset();
    // The session comes from the container, which outlives a test, so applications published by
    // the test before must be cleared before a new controller starts.
    getIt().get<AuthSession>()->setApps({});
    controller = std::make_shared<CurrentUserController>();
    controller->start();
    busSubscription = rootPersistentController().eventBus.stream().listen(
        [this](const EventViewModel& e) { events << e.tag; });
  }
  void TearDown() override {
    // The controller is closed first and the event loop then runs for a while, so work already
    // under way finishes while the fixture still holds the controller.
    controller->close();
    settle();
  }
  static void settle(int ms = 30) {
    // The condition is never true, so this runs the event loop for the full time; it is a pause
    // and not a wait for something.
    waitUntil([] { return false; }, ms);
  }

  // A member signed in to "acme" with chat and crm.
  void signedInToAcme(std::optional<QString> ssoId = QStringLiteral("sso-1")) {
    // Three organisations are laid out although only "acme" is current: "beta" has chat but no
    // crm, "gamma" only tms. A switch test then just changes `organization`.
    world().organization = {QStringLiteral("acme"), 1};
    world().serverMember = member(7, std::move(ssoId));
    world().serverApps["acme"] = {app(1, ApplicationType::chat, "tok-chat"),
                                  app(2, ApplicationType::crm, "tok-crm")};
    world().serverApps["beta"] = {app(3, ApplicationType::chat, "tok-chat-b")};
    world().serverApps["gamma"] = {app(4, ApplicationType::tms, "tok-tms")};
    // The stream is followed before the sync, so that what the sync stores reaches the controller
    // through it.
    controller->streamCurrentUser();
    runTask(controller->syncMyProfile());
    // The organisation's applications come through their stream after the profile: wait for them
    // rather than a fixed time, which a loaded machine outruns.
    waitUntil([] { return !getIt().get<AuthSession>()->apps().isEmpty(); });
    settle();
  }

  // Counts complete lines only: "connect sso-1" matches, "connect" would not. Tests that know just
  // a part of a line join or filter the journal instead.
  int count(const QString& line) const { return int(world().journal.count(line)); }

  // A goodbye registered as the calls area registers a running call's leave: it notes the chat
  // token the request would carry when it goes. Farewells live as long as the process, so it is
  // registered once.
  static void sayGoodbyeLikeACall() {
    // A static initialiser runs once per process however often this is called. The goodbye stays
    // registered for later tests, so one that compares the journal has to pick out the lines it is
    // about.
    static const bool registered = [] {
      MemberLifetime::instance().addFarewellForProcess("call", []() -> QCoro::Task<void> {
        // The token is looked up when the goodbye runs, not when it is registered, so the noted
        // line tells which organisation was in force at that moment.
        const auto chat = getIt().get<AuthSession>()->getAppByName(QStringLiteral("chat"));
        world().journal << "goodbye under " + (chat ? chat->appToken : QStringLiteral("no token"));
        co_return;
      });
      return true;
    }();
    (void)registered;
  }

  std::shared_ptr<CurrentUserController> controller;
  QStringList events;
  Subscription busSubscription;
};

TEST_F(CurrentUserControllerTest, StartWithoutMemberStaysSignedOutAndPublishesNoApps) {
  // An organisation is set but no member is stored: that alone must neither ask for a profile nor
  // connect.
  world().organization = {QStringLiteral("acme"), 1};
  runTask(controller->initCurrentUser());
  controller->streamCurrentUser();
  settle();
  EXPECT_FALSE(controller->isCurrentUserLoggedIn());
  EXPECT_FALSE(controller->coreUserModel().has_value());
  EXPECT_TRUE(getIt().get<AuthSession>()->apps().isEmpty());
  EXPECT_EQ(count("connect sso-1"), 0);
  EXPECT_FALSE(world().journal.join(",").contains("getProfileFromApi"));
}

TEST_F(CurrentUserControllerTest, SignInWithChatAndCrmPublishesTokensAndConnectsRealtime) {
  signedInToAcme();
  EXPECT_TRUE(controller->isCurrentUserLoggedIn());
  EXPECT_TRUE(controller->hasChatApp());
  EXPECT_TRUE(controller->hasCrmApp());
  EXPECT_FALSE(controller->hasTmsApp());
  EXPECT_EQ(controller->coreUserModel()->userId, 7);
  EXPECT_EQ(controller->fullName(), QStringLiteral("Ana Pop"));
  EXPECT_EQ(getIt().get<AuthSession>()->apps(),
            (QList<App>{{QStringLiteral("chat"), QStringLiteral("tok-chat")},
                        {QStringLiteral("crm"), QStringLiteral("tok-crm")}}));
  // Connecting may be noted more than once, so only a lower bound is set, whereas the profile must
  // be asked for exactly once.
  EXPECT_GE(count("connect sso-1"), 1);
  EXPECT_EQ(count("disconnect"), 0);
  EXPECT_EQ(count("getProfileFromApi acme"), 1);
}

TEST_F(CurrentUserControllerTest, MemberWithoutSsoIdIsNeverConnected) {
  signedInToAcme(std::nullopt);
  // The applications arrive after the profile; on a busy machine later than `settle` waits.
  ASSERT_TRUE(waitUntil([&] { return controller->hasChatApp(); }));
  // The trailing space matters: it matches "connect sso-1" but not a plain "disconnect", which has
  // no argument after it.
  EXPECT_FALSE(world().journal.join(",").contains("connect "));
}

TEST_F(CurrentUserControllerTest, RealtimeConnectAndDisconnectThatFailAreLogged) {
  LogCapture log;
  world().realtimeError = QStringLiteral("the socket closed");
  signedInToAcme();
  ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("connectRealtime failed")); }))
      << log.text().toStdString();
  // Every attempt must leave one message, however many attempts there were. The text
  // "connectRealtime failed" is also part of "disconnectRealtime failed", so the counts are
  // compared while no disconnect has failed yet.
  EXPECT_EQ(log.count(QStringLiteral("connectRealtime failed: the socket closed")),
            count("connect sso-1"));
  EXPECT_FALSE(log.contains(QStringLiteral("disconnectRealtime failed")));

  // The member loses the id realtime follows: the connection is closed, and that fails too.
  world().storedMember = member(7, std::nullopt);
  // The stored member is replaced first and announced second, so that the stream delivers the one
  // without an id.
  world().publishMember();
  ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("disconnectRealtime failed")); }))
      << log.text().toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("disconnectRealtime failed: the socket closed")));
  EXPECT_GE(count("disconnect"), 1);
}

TEST_F(CurrentUserControllerTest, SwitchToAnOrganisationWithChatReconnectsAndAnnouncesOnce) {
  signedInToAcme();
  world().journal.clear();
  world().organization = {QStringLiteral("beta"), 2};  // the picker made it current
  // What was kept for the member in the old organisation ends once the new one's service has
  // accepted the member, before its profile lands.
  sayGoodbyeLikeACall();
  const auto ended = MemberLifetime::instance().add("test", [](MemberEnd why) {
    world().journal << "member end " + memberEndName(why);
    if (world().storedApps.contains("beta")) world().journal << "the new profile came first";
  });
  // The switch takes no target: it goes to whatever organisation is current, so that has to be set
  // beforehand.
  EXPECT_TRUE(runTask(controller->switchOrganization()));
  EXPECT_EQ(count("member end organisation switch"), 1);
  // `indexOf` gives -1 for a missing line, which would pass as earlier than anything. The exact
  // counts in this test make sure that each compared line is there.
  EXPECT_LT(world().journal.indexOf("getProfileFromApi beta"),
            world().journal.indexOf("member end organisation switch"));
  // The call's goodbye went once, after the new organisation took the member and before the old
  // organisation's state ended, under the old organisation's chat token.
  EXPECT_EQ(count("goodbye under tok-chat"), 1);
  // All goodbyes are counted whatever their token, so a second one under the new organisation's
  // token would show.
  EXPECT_EQ(world().journal.filter("goodbye").size(), 1);
  EXPECT_LT(world().journal.indexOf("getProfileFromApi beta"),
            world().journal.indexOf("goodbye under tok-chat"));
  EXPECT_LT(world().journal.indexOf("goodbye under tok-chat"),
            world().journal.indexOf("member end organisation switch"));
  EXPECT_EQ(count("the new profile came first"), 0);
  ASSERT_TRUE(waitUntil([&] { return events.contains("organizationChanged"); }));
  // The first event has arrived; the extra time gives a duplicate the chance to show before the
  // count.
  settle(100);
  EXPECT_EQ(events.count("organizationChanged"), 1);
  // The list is replaced and not merged: "acme" had crm, "beta" has none, and no crm token is left
  // over.
  EXPECT_EQ(getIt().get<AuthSession>()->apps(),
            (QList<App>{{QStringLiteral("chat"), QStringLiteral("tok-chat-b")}}));
  // The connection is closed and opened again before the event.
  const int disconnectAt = int(world().journal.indexOf("disconnect"));
  // The last connect is compared with the first disconnect. The journal was cleared after signing
  // in, so the original connection cannot be taken for the new one.
  const int connectAt = int(world().journal.lastIndexOf("connect sso-1"));
  EXPECT_GE(disconnectAt, 0);
  EXPECT_GT(connectAt, disconnectAt);
  EXPECT_EQ(count("getProfileFromApi beta"), 1);
}

TEST_F(CurrentUserControllerTest, ASwitchTheNewOrganisationRefusesKeepsTheOldOneAndItsWorkspace) {
  signedInToAcme();
  world().journal.clear();
  world().organization = {QStringLiteral("beta"), 2};  // the picker made it current
  // The sync is refused with a 403 after the picker has already made "beta" current, so the
  // controller has something to undo.
  world().syncFailure =
      ServerFailure(Json{{"detail", "You do not have permission to perform this action."}}, 403);
  sayGoodbyeLikeACall();
  const auto ended = MemberLifetime::instance().add(
      "test", [](MemberEnd why) { world().journal << "member end " + memberEndName(why); });
  EXPECT_FALSE(runTask(controller->switchOrganization()));
  settle(100);
  // The refusal comes from the service: the request for the new organisation did go out, once.
  EXPECT_EQ(count("getProfileFromApi beta"), 1);
  EXPECT_EQ(count("member end organisation switch"), 0) << "the workspace never left";
  EXPECT_EQ(world().journal.filter("goodbye").size(), 0) << "the member's call goes on";
  // The old organisation is current again everywhere the next request and start read it.
  EXPECT_EQ(count("setCurrentOrganization acme"), 1);
  EXPECT_EQ(world().organization.domainName, QStringLiteral("acme"));
  // Both halves of the organisation must come back, the domain and the identifier, since the
  // picker had changed both.
  EXPECT_EQ(world().organization.organizationId, 1);
  EXPECT_EQ(getIt().get<AuthSession>()->apps(),
            (QList<App>{{QStringLiteral("chat"), QStringLiteral("tok-chat")},
                        {QStringLiteral("crm"), QStringLiteral("tok-crm")}}));
  EXPECT_TRUE(controller->hasCrmApp());
  EXPECT_EQ(events.count("organizationChanged"), 0);
  EXPECT_EQ(count("disconnect"), 0);
}

TEST_F(CurrentUserControllerTest, SwitchToAnOrganisationWithoutChatDisconnectsSilently) {
  signedInToAcme();
  world().journal.clear();
  world().organization = {QStringLiteral("gamma"), 3};
  runTask(controller->switchOrganization());
  settle(100);
  EXPECT_TRUE(controller->hasTmsApp());
  EXPECT_FALSE(controller->hasChatApp());
  // Without a chat application the connection is closed and not opened again, and unlike the
  // switch to "beta" no event is published.
  EXPECT_GE(count("disconnect"), 1);
  EXPECT_EQ(count("connect sso-1"), 0);
  EXPECT_EQ(events.count("organizationChanged"), 0);
}

TEST_F(CurrentUserControllerTest, LogoutRunsItsStepsInOrderAndClearsTheMember) {
  signedInToAcme();
  world().journal.clear();
  controller->readPushToken = []() -> QCoro::Task<std::optional<QString>> {
    co_return QStringLiteral("push-1");
  };
  controller->readCallPushToken = []() -> QCoro::Task<std::optional<QString>> {
    co_return QStringLiteral("call-1");
  };
  // Takes 20 ms on purpose: if sign-out did not wait for it, "logout" would be noted before "away"
  // and the order below would fail.
  controller->sendAwayAndStop = []() -> QCoro::Task<void> {
    QTimer presence;
    presence.setSingleShot(true);
    presence.start(20);
    co_await presence;
    world().journal << "away";
  };
  controller->onLoggedOut = [] { world().journal << "post-logout flag"; };
  bool completed = false;
  controller->logout([&] {
    world().journal << "completion";
    completed = true;
  });
  // Checked straight after the call, before the event loop runs, so the key must be set before
  // sign-out first suspends. That is what lets it turn away the second call.
  EXPECT_TRUE(controller->containPendingKey("logout"));
  controller->logout([&] { world().journal << "second completion"; });  // ignored while pending
  ASSERT_TRUE(waitUntil([&] { return completed; }));
  // Gives a wrongly accepted second sign-out time to note its completion.
  settle();
  const QStringList expected{"deleteDeviceToken push-1",
                             "deleteCallPushToken call-1",
                             "away",
                             "logout",
                             "removeCurrentUser",
                             "clearTokens",
                             "post-logout flag",
                             "completion"};
  // Other lines, such as "disconnect", may fall between the steps and are left out. Order and
  // repeats are kept, so a step that ran twice would fail the comparison.
  QStringList steps;
  for (const QString& line : world().journal)
    if (expected.contains(line)) steps << line;
  EXPECT_EQ(steps, expected);
  EXPECT_FALSE(world().journal.contains("second completion"));
  EXPECT_FALSE(controller->isCurrentUserLoggedIn());
  EXPECT_TRUE(controller->applications().isEmpty());
  EXPECT_TRUE(getIt().get<AuthSession>()->apps().isEmpty());
  EXPECT_GE(count("disconnect"), 1) << "the realtime follow sees the member go";
  EXPECT_FALSE(controller->containPendingKey("logout"));
}

TEST_F(CurrentUserControllerTest, LogoutWithoutPushTokensSendsNoDeletion) {
  signedInToAcme();
  world().journal.clear();
  bool completed = false;
  controller->logout([&] { completed = true; });
  ASSERT_TRUE(waitUntil([&] { return completed; }));
  // One search covers both deletions, "deleteDeviceToken" and "deleteCallPushToken", as neither
  // reader was set.
  EXPECT_FALSE(world().journal.join(",").contains("delete"));
  EXPECT_TRUE(world().journal.contains("logout"));
}

TEST_F(CurrentUserControllerTest, LogoutWithNoMemberStillCompletes) {
  bool completed = false;
  controller->logout([&] { completed = true; });
  // No wait comes before this: with nobody signed in the completion runs before `logout` returns,
  // and the service hears nothing.
  EXPECT_TRUE(completed);
  EXPECT_FALSE(world().journal.contains("logout"));
}

TEST_F(CurrentUserControllerTest, WorkspaceNameIsTheDomainThenTheMatchingOrganisationsName) {
  signedInToAcme();
  // The current organisation has identifier 1 and stands second, so taking the first entry would
  // show "Beta Ltd" instead of "Acme Inc".
  world().organizations = {{2, "Beta Ltd", "beta", std::nullopt},
                           {1, "Acme Inc", "acme", std::nullopt}};
  QStringList shown;
  QObject::connect(controller.get(), &CurrentUserController::workspaceNameChanged,
                   [&] { shown << controller->workspaceNameText(); });
  runTask(controller->loadWorkspaceName());
  ASSERT_TRUE(waitUntil([&] { return controller->workspaceNameText() == "Acme Inc"; }));
  // The domain is shown at once and the name replaces it when the list has arrived: exactly two
  // changes, with no blank between them.
  EXPECT_EQ(shown, (QStringList{"acme", "Acme Inc"}));
  // Without an identifier the domain decides.
  world().organization = {QStringLiteral("beta"), std::nullopt};
  runTask(controller->loadWorkspaceName());
  // The domain "beta" now finds the entry with identifier 2.
  EXPECT_TRUE(waitUntil([&] { return controller->workspaceNameText() == "Beta Ltd"; }));
}

TEST_F(CurrentUserControllerTest, AuthMethodsKeepTheFixedOrderAndOnlyEnabledOnes) {
  // The service's order is deliberately not the expected one: passkey comes first here and last in
  // the result, "password" becomes `form`, and the disabled "google" drops out.
  world().authMethods = {
      {"passkey", true}, {"email_otp", true}, {"google", false}, {"password", true}};
  QList<AuthMethodType> methods;
  bool called = false;
  controller->getAuthMethods("acme", [&](const QList<AuthMethodType>& m) {
    methods = m;
    called = true;
  });
  ASSERT_TRUE(waitUntil([&] { return called; }));
  EXPECT_EQ(methods, (QList<AuthMethodType>{AuthMethodType::otp, AuthMethodType::form,
                                            AuthMethodType::passkey}));
}

TEST_F(CurrentUserControllerTest, SecureTokenOfAnotherMemberAnswersFalse) {
  signedInToAcme();
  struct Case {
    std::optional<QString> stored;
    bool expected;
  };
  // The signed-in member is 7. A stored "99" belongs to someone else and is refused, "7" matches,
  // and nothing stored is accepted.
  for (const Case& c : {Case{QStringLiteral("99"), false}, Case{QStringLiteral("7"), true},
                        Case{std::nullopt, true}}) {
    world().userTokenId = c.stored;
    std::optional<bool> answer;
    controller->checkSecureToken([&](bool ok) { answer = ok; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.expected);
  }
  // The last case began with nothing stored, so the check itself must have written the member's
  // identifier.
  EXPECT_EQ(world().userTokenId, std::optional<QString>("7"));
}

TEST_F(CurrentUserControllerTest, EmailLinkCompletesOnlyWhenItSignedTheMemberIn) {
  world().organization = {QStringLiteral("acme"), 1};
  world().serverMember = member(7, "sso-1");
  world().serverApps["acme"] = {app(1, ApplicationType::chat, "t")};
  int completions = 0;
  controller->verifyCodeOtpAuth([&] { ++completions; }, "tok");
  settle();
  EXPECT_FALSE(world().journal.join(",").contains("verifyOtpLink")) << "no request, no check";
  controller->rememberSignInLink(QStringLiteral("ana@acme.io"), QString());
  // Each call lacks one half. The two must not add up to a usable request, even though together
  // they name both an address and a token.
  controller->rememberSignInLink(QString(), QStringLiteral("otp-1"));
  EXPECT_FALSE(controller->canVerifySignInLink()) << "an address and a token, or nothing";

  // The check presents the code request's own token; the address says whose request it was.
  controller->rememberSignInLink(QStringLiteral("ana@acme.io"), QStringLiteral("otp-1"));
  EXPECT_EQ(controller->signInLinkEmail, std::optional<QString>("ana@acme.io"));
  world().otpLinkFailure = ServerFailure(Json(nullptr), 400);
  controller->verifyCodeOtpAuth([&] { ++completions; }, "bad");
  settle(100);
  EXPECT_EQ(completions, 0);
  // A refused link stops there: the profile is not asked for, so nobody is signed in and the
  // completion stays unused.
  EXPECT_EQ(count("getProfileFromApi acme"), 0);

  world().otpLinkFailure.reset();
  controller->verifyCodeOtpAuth([&] { ++completions; }, "good");
  // The count is shared by all three attempts, so exactly 1 also shows that neither earlier one
  // completed late.
  ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
  // The link's own code comes first, then the token remembered from the code request; the address
  // is not part of the check.
  EXPECT_EQ(count("verifyOtpLink good otp-1"), 1);
  EXPECT_EQ(count("getProfileFromApi acme"), 1);
}

}  // namespace
