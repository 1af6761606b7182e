// The passkey layer with an authenticator that answers.
#include "auth/passkey_authenticator.h"
#include "auth/sign_in_controller.h"
#include "auth_page_fixture.h"

namespace {

// Runs passkey sign-in from a click on the passkey entry to the stored tokens, with the platform
// step replaced by a scripted authenticator that records each request and then answers or throws.
// The fixture puts it into the shared current() slot before the page loads, serves both ends of
// the core service's exchange, and puts the earlier authenticator back afterwards. The page
// fetches a challenge from start, hands it to the authenticator and posts the assertion to verify.
// The assertion's JSON text is checked separately, without a page.
class ScriptedAuthenticator : public PasskeyAuthenticator {
public:
  bool isAvailable() const override { return true; }
  QCoro::Task<PasskeyAssertion> authenticate(PasskeyAuthenticationRequest request) override {
    // Recorded before the cancel check, so a test can also see the request of a cancelled attempt.
    requests << request;
    // The co_return below makes this a coroutine, so the exception is kept in the task and reaches
    // the caller when it awaits.
    if (cancel) throw PasskeyError(PasskeyError::Kind::cancelled, "cancelled by the member");
    co_return PasskeyAssertion{"cred", "cred-raw", "cdj", "ad", "sig", ""};
  }
  QList<PasskeyAuthenticationRequest> requests;
  bool cancel = false;
};

TEST(PasskeyAssertionTest, TheCredentialTextKeepsItsKeyOrderAndDropsAnEmptyUserHandle) {
  PasskeyAssertion a{"i", "r", "c", "a", "s", ""};
  EXPECT_EQ(
      a.toJson(),
      R"({"id":"i","rawId":"r","type":"public-key","response":{"clientDataJSON":"c","authenticatorData":"a","signature":"s"},"clientExtensionResults":{}})");
  // A filled handle goes inside the response object, straight after the signature; an empty one
  // leaves the key out.
  a.userHandle = "u";
  EXPECT_TRUE(a.toJson().contains(R"("signature":"s","userHandle":"u"})"));
}

class PasskeySignInTest : public AuthPageFixture {
protected:
  void SetUp() override {
    AuthPageFixture::SetUp();
    // current() is shared state that outlives the test, so the earlier value is kept for TearDown
    // to restore.
    saved = PasskeyAuthenticator::current();
    PasskeyAuthenticator::current() = authenticator;
    serveQrPending();
    serveOrganizations({{1, "Alpha", "alpha"}});
    serveMethods("alpha", {"password"});
    server->on("POST", "/authorization/passkey/authenticate/start/",
               StubResponse::json(Json{{"challenge", "ch"},
                                       {"challenge_id", "cid"},
                                       {"rpId", "example.org"},
                                       {"allowCredentials", Json::array({"k1"})},
                                       {"userVerification", "preferred"}}));
    server->on("POST", "/authorization/passkey/authenticate/verify/",
               StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
    loadPage("sign_in", {{"email", "ana@example.org"}});
    ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
    settleAnimations();
  }
  void TearDown() override {
    PasskeyAuthenticator::current() = saved;
    AuthPageFixture::TearDown();
  }
  SignInController* controller() {
    return qobject_cast<SignInController*>(view->find("signInController"));
  }
  std::shared_ptr<ScriptedAuthenticator> authenticator = std::make_shared<ScriptedAuthenticator>();
  std::shared_ptr<PasskeyAuthenticator> saved;
};

TEST_F(PasskeySignInTest, AnAssertionIsVerifiedAndSignsIn) {
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_passkey_compact"));
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  ASSERT_EQ(authenticator->requests.size(), 1);
  EXPECT_EQ(authenticator->requests[0].challenge, "ch");
  EXPECT_EQ(authenticator->requests[0].mediation, "required");
  EXPECT_EQ(authenticator->requests[0].relyingPartyId, "example.org");
  EXPECT_EQ(authenticator->requests[0].allowCredentials,
            std::optional<QStringList>(QStringList{"k1"}));
  const Json body = lastRequestTo("/authorization/passkey/authenticate/verify/")->json();
  // The whole body is searched for the challenge id, so the check does not depend on the key it is
  // sent under.
  EXPECT_NE(body.dump().find("cid"), std::string::npos);
  EXPECT_EQ(storage->entries.value("access"), "acc");
}

TEST_F(PasskeySignInTest, ACancelledPlatformStepSaysNoPasskeyIsRegistered) {
  authenticator->cancel = true;
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_passkey_compact"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_EQ(snackBars.last(), "No passkey for this account is registered on this device.");
  // The cancel falls between start and verify, so nothing may reach verify and the main page must
  // stay closed.
  EXPECT_EQ(requestsTo("/authorization/passkey/authenticate/verify/"), 0);
  EXPECT_FALSE(opened.contains("main"));
}

}  // namespace
