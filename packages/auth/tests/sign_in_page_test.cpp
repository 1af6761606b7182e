// The sign-in page driven offscreen against the stub core service.
#include "account/organizations_controller.h"
#include "auth/passkey_authenticator.h"
#include "auth/sign_in_controller.h"
#include "auth_page_fixture.h"

#include "support/dark_theme.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

namespace {

// Walks the sign-in page from the e-mail step through organisation lookup and method loading to
// the ways of signing in, checking the controller, the visible items and the requests the stub
// service saw. Stub answers are registered first, then the page is loaded, then typing and
// clicking drive it; because answers arrive asynchronously, tests wait on the controller's state
// before checking. Successful sign-ins end in stored values and an entry in opened. StubGate holds
// answers back where the order of events matters. Further fixtures cover the narrow page's
// organisation field and the wide drop-down.
class SignInPageTest : public AuthPageFixture {
protected:
  // The pending QR answer is registered before a test can load the page, so a page that asks for
  // it finds an answer.
  void SetUp() override {
    AuthPageFixture::SetUp();
    serveQrPending();
  }
  SignInController* controller() {
    // Looked up anew on each call, so it follows the page when a test loads another one.
    // qobject_cast gives null when the object is missing or of another type.
    return qobject_cast<SignInController*>(view->find("signInController"));
  }
  // Finds organisations for the e-mail with the "next" button and waits for the methods.
  void lookUp(const QString& email) {
    type("emailField", email);
    ASSERT_TRUE(view->click("nextButton"));
    // methodsLoaded() turns true after two answers, the organisations and then the selected one's
    // methods, so a test must serve both before it calls this.
    ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
    settleAnimations();
  }
  // Alpha offers Google: the member looks up their e-mail and starts a Google sign-in, whose start
  // answers with `state` and `authUrl`; waits until the browser was sent there. The exchange
  // answers with the tokens "acc" and "ref".
  void startGoogleSignIn(const std::string& state, const QString& authUrl) {
    serveOrganizations({{1, "Alpha", "alpha"}});
    serveMethods("alpha", {"password", "google"});
    server->on("POST", "/authorization/social/google/start/",
               StubResponse::json(Json{
                   {"provider", "google"}, {"auth_url", authUrl.toStdString()}, {"state", state}}));
    server->on("POST", "/authorization/social/exchange/",
               StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
    loadPage("sign_in");
    lookUp("ana@example.org");
    // The delay belongs to the loaded page's controller, so it is set after loadPage and before
    // the click that starts the sign-in.
    controller()->socialStartDelayMs = 10;
    ASSERT_TRUE(clickIn("socialAuthSection", "oauth_google_compact"));
    ASSERT_TRUE(waitUntil([&] { return opened.contains("external|" + authUrl); }));
  }
  // The browser's answer as the deep-link router puts it on the bus.
  static void postSocialAnswer(NotificationType type, DeeplinkPayload code,
                               std::optional<QString> state) {
    DeeplinkViewItem item{QStringLiteral("1"), type, std::move(code)};
    // The state stays optional up to the bus: nullopt means the link had no state, while an empty
    // QString means it had an empty one.
    item.state = std::move(state);
    rootPersistentController().addNewEvent(
        EventViewModel{QStringLiteral("socialLogin"), QVariant::fromValue(item)});
  }
  QString shown(const QString& name) { return view->text(name); }
  bool visible(const QString& name) {
    auto* i = view->item(name);
    if (!i) return false;
    // An item can report isVisible() while it cannot be seen, for example inside a section
    // collapsed to height 0 or faded to opacity 0. The walk therefore checks the item and every
    // ancestor, and one such hit is enough to call it hidden.
    for (auto* p = i; p; p = p->parentItem())
      if (!p->isVisible() || p->opacity() == 0 || p->height() == 0) return false;
    return true;
  }
  QString fieldError(const QString& field) {
    auto* f = view->item(field);
    auto* e = f ? f->findChild<QQuickItem*>("editTextError") : nullptr;
    // Empty when there is no field, no error item or a hidden one, so "" stands for no message
    // shown.
    return e && e->isVisible() ? e->property("text").toString() : QString();
  }
};

TEST_F(SignInPageTest, EmailStepChecksTheAddressBeforeAnyLookUp) {
  loadPage("sign_in");
  EXPECT_EQ(shown("signInTitle"), "Log in");
  EXPECT_EQ(shown("signInDescription"), "Enter your work e-mail to find your organisation.");
  snapshot("sign_in_email_step");
  struct Case {
    QString typed;
    QString error;
  };
  const QList<Case> cases{{"", "This field is required"},
                          {"not-an-address", "Enter a valid e-mail address"},
                          {"a@b", "Enter a valid e-mail address"}};
  for (const auto& c : cases) {
    retype("emailField", c.typed);
    // For the empty row the controller is handed the empty address directly, so the case does not
    // depend on the field reporting an edit.
    if (c.typed.isEmpty()) controller()->onEmailChanged({});
    ASSERT_TRUE(view->clickWhenPressable("nextButton"));
    view->settle();
    // The controller holds a key and the field its translated text, so the expected key is derived
    // from the sentence: the required message maps to field_required, the others to invalid_email.
    EXPECT_EQ(controller()->emailError(),
              c.error == "This field is required" ? "field_required" : "invalid_email")
        << c.typed.toStdString();
    EXPECT_EQ(fieldError("emailField"), c.error) << c.typed.toStdString();
  }
  // Three presses with bad addresses must leave the count at zero, since the check comes before
  // the request.
  EXPECT_EQ(requestsTo("/applications/networking/organizations/by-email/"), 0);
}

TEST_F(SignInPageTest, TheEmailFieldsCheckTheAddressWhenTheyLoseTheFocusAndShowTheirIcon) {
  struct Case {
    const char* page;
    const char* field;
    const char* icon;
  };
  for (const Case& c : {Case{"sign_in", "emailField", "smsIcon"},
                        Case{"ForgotPasswordPage", "forgotEmailField", "mailIcon"}}) {
    SCOPED_TRACE(c.page);
    loadPage(c.page);
    view->settle();
    auto* icon = view->item(c.field)->findChild<QQuickItem*>("editTextRightIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    QStringList pictures;
    // findChildren searches the whole subtree, and the validity test skips items without a name
    // property. The list then holds picture names, and comparing it with a single name also rules
    // out a second picture.
    for (QQuickItem* child : icon->findChildren<QQuickItem*>())
      if (const QVariant name = child->property("name"); name.isValid())
        pictures << name.toString();
    EXPECT_EQ(pictures, QStringList{c.icon});
    EXPECT_EQ(fieldError(c.field), "");
    type(c.field, "ana@");
    input(c.field)->setFocus(false);  // the focus goes elsewhere
    // Nothing is pressed here: losing the focus is what has to start the check, and the message
    // may come a moment later, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return fieldError(c.field) == ::tr("invalid_email"); }))
        << fieldError(c.field).toStdString();
  }
}

TEST_F(SignInPageTest, InTheDarkThemeThePageAndItsFieldsAreDark) {
  // Declared before the page loads and kept to the end of the test, so both the loading and the
  // colour checks run under it.
  const DarkThemeScope dark;
  const Theme& theme = Theme::instance();
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
  // Methods are served for beta because the page opens with it as the preferred domain.
  serveMethods("beta", {"password", "email_otp"});
  loadPage("sign_in", {{"email", "ana@example.org"}, {"domainName", "beta"}});
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  settleAnimations();
  EXPECT_EQ(view->root()->property("color").value<QColor>(), theme.background());
  EXPECT_EQ(view->property("signInTitle", "color").value<QColor>(), theme.textPrimary());
  EXPECT_EQ(view->property("signInDescription", "color").value<QColor>(), theme.textSubtle());
  // QML reports a faulty binding as a warning and not as a failure, so warnings are checked here
  // and printed when there are any.
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  snapshot("sign_in_password_step_dark");
}

TEST_F(SignInPageTest, OpenedFromSignOutSelectsThePreferredOrganisationAndShowsThePasswordForm) {
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}, {3, "Gamma", "gamma"}});
  serveMethods("beta", {"password", "email_otp"});
  // The false canGoBack is what the last step relies on: with nothing to go back to, the back
  // button opens the onboarding instead.
  loadPage("sign_in", {{"email", "ana@example.org"}, {"domainName", "beta"}, {"canGoBack", false}});
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  settleAnimations();
  EXPECT_EQ(controller()->selectedName(), "Beta");
  EXPECT_EQ(shown("organizationFieldName"), "Beta");
  EXPECT_EQ(shown("organizationFieldDomain"), "beta");
  // The organisation's logo, 40 by 24: without a picture, its initial on the domain's colour.
  QQuickItem* logo = view->item("organizationFieldLogo");
  ASSERT_TRUE(logo && logo->isVisible());
  EXPECT_EQ(logo->size(), QSizeF(40, 24));
  QQuickItem* badge = logo->findChild<QQuickItem*>("organizationBadge");
  ASSERT_TRUE(badge && badge->isVisible());
  // The colour is derived from the domain and not from the name, so it is compared with the same
  // function's result for "beta".
  EXPECT_EQ(badge->property("color").value<QColor>(),
            QColor::fromRgba(organizationBadgeColor("beta")));
  EXPECT_EQ(shown("organizationsCount"), "3 organisations for ana@example.org");
  EXPECT_EQ(shown("signInDescription"), "Enter your password to sign in.");
  EXPECT_TRUE(visible("passwordField"));
  EXPECT_EQ(
      view->item("mainButton")->findChild<QQuickItem*>("buttonText")->property("text").toString(),
      "Log in");
  EXPECT_TRUE(view->text("helpLink").contains("Reset your password"));
  // The organisation became current before any sign-in.
  EXPECT_EQ(storage->entries.value("organization"), "beta");
  // Storage keeps the id as text, and the session must hold the same value: Beta has id 2, so both
  // read "2".
  EXPECT_EQ(storage->entries.value("organization_id"), "2");
  EXPECT_EQ(session->organizationId, std::optional<QString>("2"));
  auto lookUp = lastRequestTo("/applications/networking/organizations/by-email/");
  ASSERT_TRUE(lookUp);
  // The whole object is compared: the lookup sends the address and nothing else, not even the
  // preferred domain.
  EXPECT_EQ(lookUp->json(), (Json{{"email", "ana@example.org"}}));
  snapshot("sign_in_password_step");

  // Back on a page that replaced the stack leads to the onboarding.
  ASSERT_TRUE(view->click("backButton"));
  EXPECT_EQ(opened.last(), "onboarding");
}

TEST_F(SignInPageTest, AnUnknownPreferredDomainSelectsTheFirstOrganisation) {
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
  serveMethods("alpha", {"password"});
  loadPage("sign_in", {{"email", "ana@example.org"}, {"domainName", "nowhere"}});
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  // No domain matches "nowhere", so the choice falls back to the first organisation, whose methods
  // are the ones served.
  EXPECT_EQ(controller()->selectedDomainName(), "alpha");
}

TEST_F(SignInPageTest, NoOrganisationForTheAddressIsSaidOnTheField) {
  serveOrganizations({});
  loadPage("sign_in");
  type("emailField", "nobody@example.org");
  ASSERT_TRUE(view->click("nextButton"));
  // An empty result brings no organisation to wait for, so the error on the e-mail is the sign
  // that the lookup has ended.
  ASSERT_TRUE(waitUntil([&] { return !controller()->emailError().isEmpty(); }));
  view->settle();
  EXPECT_EQ(fieldError("emailField"), "No organisation was found for this e-mail.");
  EXPECT_FALSE(controller()->hasOrganizations());
  EXPECT_TRUE(snackBars.isEmpty());
}

// Return in the e-mail field and the service's answers, held back and let go one by one, in every
// order that can happen: the one lookup's organisations come in and the password form follows,
// with Return on the password step moving the focus to it.
TEST_F(SignInPageTest, ReturnAndTheAnswersInAnyOrderEndOnThePasswordForm) {
  enum Step { pressReturn, answerLookup, answerMethods };
  // Each row is one order. The first is the plain case; the others press Return a second time,
  // before the lookup answers, while the methods are outstanding, or after both. The methods
  // cannot come before the lookup, because their request names the organisation it found.
  const QList<QList<Step>> orders{
      {pressReturn, answerLookup, answerMethods},
      {pressReturn, pressReturn, answerLookup, answerMethods},
      {pressReturn, answerLookup, pressReturn, answerMethods},
      {pressReturn, answerLookup, answerMethods, pressReturn},
  };
  const QString lookUpPath = QStringLiteral("/applications/networking/organizations/by-email/");
  const QString methodsPath = QStringLiteral("/organizations/info/northwind/");
  std::shared_ptr<StubGate> lookUpGate, methodsGate;
  // The gate is captured by reference and read when a request is served, so this handler,
  // registered once, uses the gate of the order now running. Page 1 holds both organisations and
  // any other page none, so the result is 2 organisations either way.
  server->on("POST", lookUpPath, [&](const RecordedRequest& r) {
    return StubResponse::json(
               r.queryValue("page") == "1"
                   ? organizationsPage({{1, "Northwind", "northwind"}, {2, "Contoso", "contoso"}})
                   : organizationsPage({}, 2))
        .heldBy(lookUpGate);
  });
  server->on("GET", methodsPath, [&](const RecordedRequest&) {
    return StubResponse::json(methods({"password", "email_otp"})).heldBy(methodsGate);
  });
  for (int o = 0; o < orders.size(); ++o) {
    SCOPED_TRACE(o);
    // Each order gets its own gates, so its answers are held afresh and a heldCount() of 1 refers
    // to this order's request.
    lookUpGate = std::make_shared<StubGate>();
    methodsGate = std::make_shared<StubGate>();
    // The server's count runs on through the orders, so it is noted here and compared as a
    // difference at the end.
    const int lookUpsBefore = requestsTo(lookUpPath);
    loadPage("sign_in");
    type("emailField", "ana@northwind.test");
    for (const Step step : orders[o]) {
      switch (step) {
        case pressReturn:
          // The focus is set again for each Return, since an earlier step may have moved it out of
          // the e-mail field.
          input("emailField")->forceActiveFocus();
          view->pressKey(Qt::Key_Return);
          break;
        case answerLookup:
          // Waiting for the held answer first makes sure the request has arrived, so the steps
          // really happen in the order the row lists.
          ASSERT_TRUE(waitUntil([&] { return lookUpGate->heldCount() == 1; }));
          lookUpGate->open();
          ASSERT_TRUE(waitUntil([&] { return controller()->hasOrganizations(); }));
          break;
        case answerMethods:
          ASSERT_TRUE(waitUntil([&] { return methodsGate->heldCount() == 1; }));
          methodsGate->open();
          ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
          break;
      }
    }
    settleAnimations();
    EXPECT_EQ(controller()->selectedName(), "Northwind");
    EXPECT_EQ(shown("organizationsCount"), "2 organisations for ana@northwind.test");
    EXPECT_TRUE(controller()->formAllowed());
    EXPECT_TRUE(visible("passwordField"));
    // One lookup per order, also in the three orders that press Return twice.
    EXPECT_EQ(requestsTo(lookUpPath) - lookUpsBefore, 1);
    // Just the last order ends with a Return on the finished password step, so it is the one where
    // the focus must have moved to the password.
    if (orders[o].last() == pressReturn) {
      EXPECT_TRUE(input("passwordField")->hasActiveFocus());
    }
  }
}

TEST_F(SignInPageTest, EditingTheEmailAfterTheMethodsGoesBackToTheEmailStep) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password"});
  loadPage("sign_in");
  lookUp("ana@example.org");
  type("passwordField", "Secret123");
  EXPECT_EQ(controller()->passwordText(), "Secret123");
  type("emailField", "x");
  view->settle();
  EXPECT_FALSE(controller()->hasOrganizations());
  EXPECT_FALSE(controller()->methodsLoaded());
  EXPECT_EQ(controller()->passwordText(), "");
  EXPECT_EQ(shown("signInDescription"), "Enter your work e-mail to find your organisation.");
}

TEST_F(SignInPageTest, PasswordSignInStoresTheTokensAndOpensTheMainPage) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password"});
  server->on("POST", "/authorization/token/",
             StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
  loadPage("sign_in");
  lookUp("ana@example.org");
  // Empty password: the field says so and nothing is sent.
  ASSERT_TRUE(view->click("mainButton"));
  view->settle();
  EXPECT_EQ(fieldError("passwordField"), "This field is required");
  EXPECT_EQ(requestsTo("/authorization/token/"), 0);

  type("passwordField", "Secret123");
  // The first press may still be inside the button's 400 ms guard, so this click waits until the
  // button takes a press again.
  ASSERT_TRUE(view->clickWhenPressable("mainButton"));
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  auto login = lastRequestTo("/authorization/token/");
  ASSERT_TRUE(login);
  EXPECT_EQ(QString::fromStdString(login->json().value("password", "")), "Secret123");
  EXPECT_EQ(storage->entries.value("access"), "acc");
  // One sign-in gives one profile sync; a second would mean that the steps after sign-in had run
  // twice.
  EXPECT_EQ(profileSyncs, 1);
}

TEST_F(SignInPageTest, AWrongPasswordShowsTheServiceMessageAndKeepsThePage) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password"});
  server->on("POST", "/authorization/token/",
             StubResponse::json(Json{{"detail", "Wrong password"}}, 400));
  loadPage("sign_in");
  lookUp("ana@example.org");
  type("passwordField", "nope");
  ASSERT_TRUE(view->click("mainButton"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_EQ(snackBars.last(), "Wrong password");
  EXPECT_FALSE(opened.contains("main"));
  // The refused password stays in the form, so the member can correct it rather than type it
  // again.
  EXPECT_EQ(controller()->passwordText(), "nope");
}

TEST_F(SignInPageTest, CodeModeSendsACodeAndOpensTheCodePage) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password", "email_otp"});
  server->on("POST", "/authorization/token/otp/request/",
             StubResponse::json(Json{{"sent", true},
                                     {"masked_destination", "a***@example.org"},
                                     {"otp_access_token", "otp-t"}}));
  loadPage("sign_in");
  lookUp("ana@example.org");
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_otp_compact"));
  // visible() looks at height and opacity, so the password field can be judged hidden once the
  // change to code mode has finished moving.
  settleAnimations();
  EXPECT_TRUE(controller()->codeMode());
  EXPECT_FALSE(visible("passwordField"));
  EXPECT_EQ(
      view->item("mainButton")->findChild<QQuickItem*>("buttonText")->property("text").toString(),
      "Send code");
  // In code mode the section holds one entry that leads back to the password form, and the last
  // step uses it.
  EXPECT_EQ(itemsIn("socialAuthSection", "oauth_form_compact").size(), 1);
  snapshot("sign_in_code_step");
  ASSERT_TRUE(view->clickWhenPressable("mainButton"));
  ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
  // The entry joins the domain, the address, the masked destination and the one-time token with
  // bars, so this line shows that the service's answer reached the code page.
  EXPECT_EQ(opened.last(), "otp|alpha|ana@example.org|a***@example.org|otp-t");
  EXPECT_TRUE(mainEntryAppController().isCountdownRunning());
  auto request = lastRequestTo("/authorization/token/otp/request/");
  ASSERT_TRUE(request);
  EXPECT_EQ(QString::fromStdString(request->json().value("username", "")), "ana@example.org");
  EXPECT_EQ(QString::fromStdString(request->json().value("domain_name", "")), "alpha");
  // Toggling back restores the password form.
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_form_compact"));
  EXPECT_FALSE(controller()->codeMode());
}

TEST_F(SignInPageTest, TheMethodSectionFollowsTheOrganisationsMethods) {
  struct Case {
    QStringList enabled;
    QString layout;
    QStringList kinds;
    bool divider;
  };
  // Each row gives the enabled methods and the section they must produce. passkey appears even
  // where it is not enabled, as in the second and fourth rows, and entraid is listed as microsoft.
  // apple and password give no entry, so {"apple", "passkey"} leaves passkey alone. The fourth
  // row, the one with a password form, is also the one with a divider.
  const QList<Case> cases{
      {{"email_otp", "google", "entraid", "passkey"},
       "row",
       {"otp", "google", "microsoft", "passkey"},
       false},
      {{"email_otp", "google"}, "buttons", {"otp", "google", "passkey"}, false},
      {{"apple", "passkey"}, "buttons", {"passkey"}, false},
      {{"password"}, "column", {"passkey"}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString domain = QStringLiteral("org%1").arg(n++);
    serveOrganizations({{n, "Org", domain}});
    serveMethods(domain, c.enabled);
    loadPage("sign_in");
    lookUp(QStringLiteral("m%1@example.org").arg(n));
    EXPECT_EQ(controller()->sectionLayout(), c.layout) << c.enabled.join(",").toStdString();
    QStringList kinds;
    for (const auto& e : controller()->sectionEntries())
      kinds << e.toMap().value("kind").toString();
    EXPECT_EQ(kinds, c.kinds) << c.enabled.join(",").toStdString();
    EXPECT_EQ(controller()->showDivider(), c.divider);
    // In this layout each entry carries a text label, so the labels seen must match the entries in
    // number, for example 3 for otp, google and passkey. Hidden and empty labels are left out of
    // the count.
    if (c.layout == "buttons") {
      QStringList labels;
      for (auto* b : itemsIn("socialAuthSection", "oauthLabel"))
        if (b->isVisible() && !b->property("text").toString().isEmpty())
          labels << b->property("text").toString();
      EXPECT_EQ(labels.size(), c.kinds.size());
    }
    if (n == 1) snapshot("sign_in_methods_row");
    if (n == 2) snapshot("sign_in_methods_buttons");
  }
}

TEST_F(SignInPageTest, WithCodesButNoPasswordFormTheCodeButtonRequestsACode) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"email_otp"});
  server->on("POST", "/authorization/token/otp/request/",
             StubResponse::json(Json{{"sent", true}, {"otp_access_token", "otp-t"}}));
  loadPage("sign_in");
  lookUp("ana@example.org");
  EXPECT_EQ(shown("signInDescription"), "Choose how you want to sign in.");
  EXPECT_TRUE(view->text("helpLink").contains("Contact support"));
  // The name has no _compact ending, unlike in the tests with a password form: here the entry
  // requests a code at once instead of switching the form.
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_otp"));
  ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
  // The service gave no masked destination, so its place between the bars stays empty and the
  // token keeps its position.
  EXPECT_EQ(opened.last(), "otp|alpha|ana@example.org||otp-t");
  EXPECT_EQ(requestsTo("/authorization/token/otp/request/"), 1);
}

TEST_F(SignInPageTest, ThePasskeyButtonSaysPasskeysAreUnavailableHere) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password"});
  loadPage("sign_in");
  lookUp("ana@example.org");
  ASSERT_TRUE(clickIn("socialAuthSection", "oauth_passkey_compact"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_EQ(snackBars.last(), "Passkeys are not available on this computer.");
  // The refusal comes before any request, so no challenge is fetched for a sign-in that cannot go
  // on.
  EXPECT_EQ(requestsTo("/authorization/passkey/authenticate/start/"), 0);
  // The method pressed stays noted as the one in progress after the refusal.
  EXPECT_EQ(mainEntryAppController().signInMethodInProgress, NotificationType::passkey);
}

// The browser's answer reaches the page as the app-wide "socialLogin" event (the deep-link side
// turns the provider's link into it): the page exchanges the code with the state value of its own
// start, opens the main page and stores the tokens the core service answered.
TEST_F(SignInPageTest, GoogleSignInFinishesWithTheCodeOnTheBusAndItsOwnState) {
  // The helper's fatal checks end the helper and not the test, so this wrapper is what stops the
  // test when the start fails.
  ASSERT_NO_FATAL_FAILURE(startGoogleSignIn("st-1", "https://accounts.example/auth?x=1"));
  EXPECT_EQ(mainEntryAppController().signInMethodInProgress, NotificationType::googleSignIn);
  auto start = lastRequestTo("/authorization/social/google/start/");
  ASSERT_TRUE(start);
  EXPECT_EQ(QString::fromStdString(start->json().dump()).contains("link.example"), true);
  // Nothing may be stored before the exchange; an absent key reads as an empty string.
  EXPECT_EQ(storage->entries.value("access"), QString());

  // The plus sign shows that the code is passed on as it is: decoding it once more as form data
  // would turn "c+1" into "c 1".
  postSocialAnswer(NotificationType::googleSignIn, QStringLiteral("c+1"), QStringLiteral("st-1"));
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 1);
  const Json body = lastRequestTo("/authorization/social/exchange/")->json();
  EXPECT_EQ(body.value("code", ""), "c+1");
  EXPECT_EQ(body.value("state", ""), "st-1");
  EXPECT_EQ(body.value("provider", ""), "google");
  EXPECT_EQ(storage->entries.value("access"), "acc");
  EXPECT_EQ(profileSyncs, 1);
}

// The deep-link router puts a provider's link on the bus as a link item; the page exchanges its
// code under the provider the item's kind names, and ignores items without a code.
TEST_F(SignInPageTest, ASocialLinkItemFromTheRouterFinishesTheSignInWithItsProvider) {
  ASSERT_NO_FATAL_FAILURE(startGoogleSignIn("st-3", "https://accounts.example/auth"));
  const QString state = QStringLiteral("st-3");
  // The three items share the right state. The first has no code and the second is of a kind that
  // is no sign-in, so the one exchange counted below has to carry "c9".
  postSocialAnswer(NotificationType::googleSignIn, std::monostate{}, state);
  postSocialAnswer(NotificationType::meetingLink, QStringLiteral("not-a-sign-in"), state);
  postSocialAnswer(NotificationType::googleSignIn, QStringLiteral("c9"), state);
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 1);
  const Json body = lastRequestTo("/authorization/social/exchange/")->json();
  EXPECT_EQ(body.value("code", ""), "c9");
  EXPECT_EQ(body.value("state", ""), "st-3");
  EXPECT_EQ(body.value("provider", ""), "google");
}

// A code nobody asked for (no social start on this page) is not exchanged. After a start, only
// the answer with that start's state and from the provider started is exchanged, once: a second
// answer with the same state (a link opened again, or a forged one after it) is refused.
TEST_F(SignInPageTest, OnlyTheStartedProvidersAnswerWithItsStateIsExchangedOnce) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password", "google"});
  server->on("POST", "/authorization/social/exchange/",
             StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
  loadPage("sign_in");
  lookUp("ana@example.org");
  int delivered = 0;
  // Listens on the app-wide bus, so it stays in place when the page is loaded again further down.
  // It is declared after delivered, which its callback holds by reference, and is therefore
  // destroyed first.
  Subscription watch = rootPersistentController().eventBus.stream().listen(
      [&delivered](const EventViewModel&) { ++delivered; });
  // Every listener has the event once this one has: an exchange would have started by now.
  auto refused = [&](NotificationType type, const QString& code, std::optional<QString> state) {
    // The count is taken before posting, so the wait ends on this event and not on an earlier one.
    const int before = delivered;
    postSocialAnswer(type, code, std::move(state));
    EXPECT_TRUE(waitUntil([&] { return delivered == before + 1; }));
    // A running exchange would hold this pending key, so its absence shows that the event started
    // none.
    EXPECT_FALSE(controller()->containPendingKey(QStringLiteral("googleSignIn")))
        << code.toStdString();
  };
  // Google is offered on this page but was not started, so even a complete answer has no start to
  // match.
  refused(NotificationType::googleSignIn, QStringLiteral("unasked"), QStringLiteral("st-2"));
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 0);

  ASSERT_NO_FATAL_FAILURE(startGoogleSignIn("st-2", "https://accounts.example/auth"));
  // Each row departs from the expected answer in one respect: the first three in the state, the
  // last two in the provider, with the right state. The name is also sent as the code, so a
  // failing row shows itself in the message. QString() is a state that is present but empty,
  // unlike nullopt.
  const struct {
    const char* name;
    NotificationType type;
    std::optional<QString> state;
  } forged[] = {
      {"no state", NotificationType::googleSignIn, std::nullopt},
      {"an empty state", NotificationType::googleSignIn, QString()},
      {"another start's state", NotificationType::googleSignIn, QStringLiteral("st-1")},
      {"another provider", NotificationType::entraIdSignIn, QStringLiteral("st-2")},
      {"a provider never offered", NotificationType::apple, QStringLiteral("st-2")},
  };
  for (const auto& row : forged) refused(row.type, QString::fromUtf8(row.name), row.state);
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 0);
  EXPECT_FALSE(opened.contains("main"));
  EXPECT_EQ(storage->entries.value("access"), QString());

  // The same answer is posted twice with no wait between, and "c3" follows once the main page is
  // open. A single exchange carrying "c2" shows that the first use spends the state, both during
  // the sign-in and after it.
  postSocialAnswer(NotificationType::googleSignIn, QStringLiteral("c2"), QStringLiteral("st-2"));
  postSocialAnswer(NotificationType::googleSignIn, QStringLiteral("c2"), QStringLiteral("st-2"));
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  refused(NotificationType::googleSignIn, QStringLiteral("c3"), QStringLiteral("st-2"));
  EXPECT_EQ(requestsTo("/authorization/social/exchange/"), 1);
  const Json body = lastRequestTo("/authorization/social/exchange/")->json();
  EXPECT_EQ(body.value("code", ""), "c2");
  EXPECT_EQ(body.value("provider", ""), "google");
  EXPECT_EQ(body.value("state", ""), "st-2");
}

TEST_F(SignInPageTest, AQrResultWithoutDomainMakesTheSelectedOrganisationCurrentFirst) {
  serveOrganizations({{1, "Alpha", "alpha"}, {7, "Beta", "beta"}});
  serveMethods("alpha", {"password"});
  loadPage("sign_in");
  lookUp("ana@example.org");
  // The lookup already made Alpha current, so the storage is emptied to show that onQrSignedIn
  // writes the organisation itself.
  storage->entries.clear();
  QrLoginResultEntity result;
  result.status = QrLoginStatus::approved;
  // 42 is the id of neither Alpha nor Beta, which tells the sources apart: the stored domain comes
  // from the selection and the stored id from the result.
  result.organizationId = 42;
  runTask(controller()->onQrSignedIn(result));
  EXPECT_EQ(storage->entries.value("organization"), "alpha");
  EXPECT_EQ(storage->entries.value("organization_id"), "42");
  EXPECT_EQ(profileSyncs, 1);
  EXPECT_EQ(opened.last(), "main");
}

TEST_F(SignInPageTest, HelpLinkOpensTheResetPageOrTheSupportMail) {
  serveOrganizations({{1, "Alpha", "alpha"}});
  serveMethods("alpha", {"password"});
  loadPage("sign_in");
  lookUp("ana@example.org");
  controller()->onHelpLink();
  EXPECT_EQ(opened.last(), "forgot|ana@example.org");
  // The same organisation now comes without a password form. Picking it again loads its methods
  // anew, and the help link then leads to the support mail instead of the reset page.
  serveMethods("alpha", {"google"});
  controller()->pickOrganizationInSheet(0);
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  controller()->onHelpLink();
  EXPECT_EQ(opened.last(), "external|mailto:help@example.org");
}

TEST_F(SignInPageTest, NarrowLayoutPicksTheOrganisationInASheet) {
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
  serveMethods("alpha", {"password"});
  serveMethods("beta", {"password", "email_otp"});
  // At 480 wide the page takes its narrow layout, which has controls of its own, such as
  // nextButtonNarrow, and a picker sheet in place of the drop-down.
  loadPage("sign_in", {}, {480, 820});
  type("emailField", "ana@example.org");
  ASSERT_TRUE(view->click("nextButtonNarrow"));
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  snapshot("sign_in_narrow");
  auto* field = view->item("narrowOrganizationField");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(view->click(field->findChild<QQuickItem*>("editTextPressLayer")));
  EXPECT_EQ(opened.last(), "organizationPicker|Alpha,Beta");
  ASSERT_TRUE(pickInSheet);
  // This stands for the member's choice in the opened sheet; the index counts from 0 in the list
  // that sheet showed, so 1 is Beta.
  pickInSheet(1);
  // Alpha's methods were loaded before the choice, so methodsLoaded() alone would not prove the
  // switch; the domain ties the wait to Beta.
  ASSERT_TRUE(waitUntil([&] {
    return controller()->methodsLoaded() && controller()->selectedDomainName() == "beta";
  }));
  EXPECT_TRUE(controller()->methodNames().contains("otp"));
  // A choice made after the organisations were found again picks the organisation it showed.
  ASSERT_TRUE(view->click(field->findChild<QQuickItem*>("editTextPressLayer")));
  // The sheet was opened with Alpha and Beta, and the list then changes to Beta, Gamma, Alpha.
  // Index 0 must still mean Alpha, now at index 2; read against the new list it would pick Beta.
  serveOrganizations({{2, "Beta", "beta"}, {3, "Gamma", "gamma"}, {1, "Alpha", "alpha"}});
  serveMethods("gamma", {"password"});
  controller()->findOrganizations(QStringLiteral("beta"));
  // The old list had 2 entries, so a size of 3 shows that the new one is in place before the
  // choice is made.
  ASSERT_TRUE(waitUntil([&] { return controller()->foundOrganizations().size() == 3; }));
  pickInSheet(0);
  ASSERT_TRUE(waitUntil([&] {
    return controller()->methodsLoaded() && controller()->selectedDomainName() == "alpha";
  }));
  ASSERT_TRUE(view->click("navBarBack"));
  EXPECT_EQ(opened.last(), "back");
}

// The narrow page's organisation field, as a person and assistive tools meet it.
class NarrowOrganisationFieldTest : public SignInPageTest {
protected:
  // The page after "next" with the address; Alpha and Beta are found.
  void lookUpNarrow() {
    // Alpha's methods are left to the test, which may want to hold them back. The helper returns
    // right after the click, so a test can meet the field while it is still growing into place.
    serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
    loadPage("sign_in", {}, {420, 760});
    type("emailField", "ana@example.org");
    ASSERT_TRUE(view->click("nextButtonNarrow"));
  }
  QQuickItem* pressLayer() {
    auto* field = view->item("narrowOrganizationField");
    return field ? field->findChild<QQuickItem*>("editTextPressLayer") : nullptr;
  }
  // Assistive tools hear it enabled (a person hears it can be pressed) exactly when it takes a
  // press.
  bool offered() {
    QQuickItem* layer = pressLayer();
    const bool shown = layer && layer->isVisible();
    QQuickItem* face = layer ? layer->findChild<QQuickItem*>("tapFace") : nullptr;
    // A missing layer, face or accessibility interface counts as not offered, so this can be
    // polled before the field exists.
    QAccessibleInterface* heardAs = face ? QAccessible::queryAccessibleInterface(face) : nullptr;
    const bool heard = shown && heardAs && !heardAs->state().disabled;
    // Checked on each poll, so what assistive tools hear and what the layer accepts must agree at
    // every moment looked at, not just at the end.
    EXPECT_EQ(heard, shown && layer->property("enabled").toBool());
    return heard;
  }
  // The member's one press, the moment the field is offered (and the kit's guard against a
  // double tap, open for 400 ms after the last press, has closed): it opens the picker.
  bool pressOnceOffered() {
    // The two waits have limits of their own, 10 s for the field to be offered and 5 s for the
    // guard to close; running out of either gives false without a press.
    if (!waitUntil([&] { return offered(); }, 10000)) return false;
    if (!waitUntil([&] { return !pressLayer()->property("windowOpen").toBool(); }, 5000))
      return false;
    // Cleared so that an entry left by an earlier press cannot pass for this one. The click is
    // made once and not repeated, so a press that goes nowhere comes back as false.
    opened.clear();
    view->click(pressLayer());
    return !opened.isEmpty() && opened.last() == "organizationPicker|Alpha,Beta";
  }
};

// While the row still grows into place, the part of it not yet shown takes no press.
TEST_F(NarrowOrganisationFieldTest, PressedTheMomentItIsOfferedItOpensThePicker) {
  serveMethods("alpha", {"password"});
  lookUpNarrow();
  EXPECT_TRUE(pressOnceOffered()) << "the press went nowhere";
}

// While the selected organisation is made current and its methods are looked up, the busy
// overlay comes over the row; it is offered again once that ended, also when it failed.
TEST_F(NarrowOrganisationFieldTest, ItIsNotOfferedWhileTheMethodsAreLookedUp) {
  const auto methodsHeld = std::make_shared<StubGate>();
  // Alpha's answer is held until the test lets it go, which keeps the page busy for as long as the
  // checks need, while Beta's is an immediate 503.
  server->on("GET", "/organizations/info/alpha/",
             StubResponse::json(methods({"password"})).heldBy(methodsHeld));
  server->on("GET", "/organizations/info/beta/",
             StubResponse::json(Json{{"detail", "unavailable"}}, 503));
  lookUpNarrow();
  // The held request proves that the look-up is under way. The animations are settled after it, so
  // that the overlay, and not a row still growing, is what withholds the field.
  ASSERT_TRUE(waitUntil([&] { return methodsHeld->heldCount() == 1; }));
  settleAnimations();
  ASSERT_TRUE(view->item("busyOverlay")->isVisible());
  EXPECT_FALSE(offered()) << "offered under the busy overlay";
  methodsHeld->open();
  EXPECT_TRUE(pressOnceOffered()) << "the press went nowhere";

  // Beta's look-up fails.
  ASSERT_TRUE(pickInSheet);
  // Index 1 is Beta in the sheet that the press above opened.
  pickInSheet(1);
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_FALSE(controller()->methodsLoaded());
  EXPECT_TRUE(pressOnceOffered()) << "the row stayed closed after a failed look-up";

  // Alpha cannot be made current, so no look-up starts.
  storage->failWrites = true;
  pickInSheet(0);
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() == 2; }));
  // The one request is Alpha's first look-up, so the failed write stopped the second choice before
  // its methods were asked for.
  EXPECT_EQ(requestsTo("/organizations/info/alpha/"), 1);
  EXPECT_TRUE(pressOnceOffered()) << "the row stayed closed after the organisation was refused";
}

}  // namespace

namespace {

// Covers the wide layout's drop-down. It derives from the shared page fixture and not from the
// sign-in one, so its test has to serve the pending QR answer itself.
class SignInDropdownTest : public AuthPageFixture {
protected:
  SignInController* controller() {
    return qobject_cast<SignInController*>(view->find("signInController"));
  }
  // The options the open list shows, in order; none while it is closed.
  QList<QQuickItem*> options() {
    // Settled first, so a list that is just opening or closing is read in its final state.
    view->settle();
    QList<QQuickItem*> shown;
    for (QQuickItem* item : view->shownItems())
      if (item->objectName() == QLatin1String("organizationOption")) shown << item;
    return shown;
  }
};

TEST_F(SignInDropdownTest, TheWideDropDownSwitchesOrganisationButIgnoresTheSelectedOne) {
  serveQrPending();
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
  serveMethods("alpha", {"password"});
  serveMethods("beta", {"password", "email_otp"});
  loadPage("sign_in", {{"email", "ana@example.org"}});
  ASSERT_TRUE(waitUntil([&] { return controller()->methodsLoaded(); }));
  settleAnimations();
  // Enter in the e-mail field on the password step moves the focus to the password field.
  auto* email = input("emailField");
  email->forceActiveFocus();
  view->pressKey(Qt::Key_Return);
  EXPECT_TRUE(input("passwordField")->hasActiveFocus());

  ASSERT_TRUE(view->click("organizationFieldTap"));
  view->settle();
  // The list is the account's organisation drop-down: logo, name and domain per option, the
  // selected one ticked, and the typed address in bold in the note on organisations missing.
  ASSERT_EQ(options().size(), 2);
  // The "B" is the initial shown in place of a logo picture; the name and the domain follow it.
  EXPECT_EQ(QmlView::shownTexts(options()[1]), (QStringList{"B", "Beta", "beta"}));
  EXPECT_TRUE(options()[0]->findChild<QQuickItem*>("organizationOptionTick")->isVisible());
  EXPECT_FALSE(options()[1]->findChild<QQuickItem*>("organizationOptionTick")->isVisible());
  QQuickItem* note = view->item("organizationNotListed");
  ASSERT_TRUE(note && note->isVisible());
  EXPECT_TRUE(note->property("text").toString().contains("<b>ana@example.org</b>"));
  // A brace left in the note would mean that a placeholder had not been filled in.
  EXPECT_FALSE(note->property("text").toString().contains("{"));
  snapshot("sign_in_organization_dropdown");
  const int before = requestsTo("/organizations/info/alpha/");
  ASSERT_TRUE(view->click(options()[0]));  // already selected
  // Nothing is expected to happen, so there is no state to wait for; the 100 ms give a wrongly
  // sent request time to show up in the count.
  QTest::qWait(100);
  EXPECT_EQ(requestsTo("/organizations/info/alpha/"), before);
  EXPECT_TRUE(controller()->methodsLoaded());
  ASSERT_TRUE(view->click("organizationFieldTap"));
  view->settle();
  view->pressKey(Qt::Key_Escape);  // Escape closes the list
  view->settle();
  EXPECT_TRUE(options().isEmpty());
  ASSERT_TRUE(view->click("organizationFieldTap"));
  view->settle();
  // The list was closed and opened again, so its options are fetched anew before one is clicked.
  ASSERT_EQ(options().size(), 2);
  ASSERT_TRUE(view->click(options()[1]));
  // Alpha's methods were loaded before the click, so the wait also asks for the selected domain,
  // which changes with the switch to Beta.
  ASSERT_TRUE(waitUntil([&] {
    return controller()->methodsLoaded() && controller()->selectedDomainName() == "beta";
  }));
  EXPECT_EQ(storage->entries.value("organization"), "beta");
  EXPECT_TRUE(controller()->methodNames().contains("otp"));
}

}  // namespace
