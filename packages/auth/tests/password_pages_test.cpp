// The forgot, reset and change password pages offscreen, and the password rules.
#include "auth/password_controllers.h"
#include "auth_page_fixture.h"

namespace {

// Types into the pages' fields, presses their buttons and checks both what the member sees and
// what the stub service received. Each page test goes from rejected input to an accepted form and
// its request, with the stub's answer registered before the press that needs it. press() paces the
// clicks and error() reads the message under a field, while the rule table calls PasswordCriteria
// directly, without a page.
class PasswordPagesTest : public AuthPageFixture {
protected:
  // A missing field, a missing error item and a hidden one all give an empty string, so a check
  // against "" means that no message is shown, not that the field exists.
  QString error(const QString& field) {
    auto* f = view->item(field);
    auto* e = f ? f->findChild<QQuickItem*>("editTextError") : nullptr;
    return e && e->isVisible() ? e->property("text").toString() : QString();
  }
  void press(const QString& button) {
    QTest::qWait(420);  // one press per 400 ms on the kit's button, and time for what it started
    ASSERT_TRUE(view->clickWhenPressable(button));
  }
};

TEST(PasswordCriteriaTest, EachRuleOnItsOwn) {
  struct Case {
    QString text;
    bool length, digit, mixed;
  };
  // The accented rows show which letters count: "Ábcdefg1" has a capital Á and small letters but
  // fails mixedCase, while "Abcdefg1" passes. Length is met from 8 characters, as "ABCDEFGH"
  // shows, and "aB1" with 3 fails that rule alone.
  const QList<Case> cases{
      {"Abcdefg1", true, true, true},   {"abcdefg1", true, true, false},
      {"ABCDEFGH", true, false, false}, {"aB1", false, true, true},
      {"Ábcdefg1", true, true, false},  {"", false, false, false},
      {"ÄÖÜäöü12", true, true, false},
  };
  for (const auto& c : cases) {
    const auto r = PasswordCriteria::of(c.text);
    EXPECT_EQ(r.length, c.length) << c.text.toStdString();
    EXPECT_EQ(r.digit, c.digit) << c.text.toStdString();
    EXPECT_EQ(r.mixedCase, c.mixed) << c.text.toStdString();
  }
}

TEST_F(PasswordPagesTest, ForgotPageChecksTheAddressSendsAndCountsDown) {
  server->on("POST", "/authorization/v2/password/request/", StubResponse::text("sent"));
  loadPage("ForgotPasswordPage", {{"email", "not an address"}});
  press("forgotButton");
  view->settle();
  EXPECT_EQ(error("forgotEmailField"), "Enter a valid e-mail address");
  auto* f = view->item("forgotEmailField")->findChild<QQuickItem*>("editTextInput");
  f->forceActiveFocus();
  // Typing adds to the text already there, so the old address is selected and deleted first; that
  // leaves the field empty for the required check.
  view->pressKey(Qt::Key_A, Qt::ControlModifier);
  view->pressKey(Qt::Key_Backspace);
  press("forgotButton");
  view->settle();
  EXPECT_EQ(error("forgotEmailField"), "This field is required");
  EXPECT_EQ(requestsTo("/authorization/v2/password/request/"), 0);
  snapshot("forgot_password_error");

  view->typeText("ana@example.org");
  press("forgotButton");
  ASSERT_TRUE(waitUntil([&] { return view->property("forgotController", "sent").toBool(); }));
  EXPECT_EQ(lastRequestTo("/authorization/v2/password/request/")->json().value("username", ""),
            "ana@example.org");
  EXPECT_TRUE(mainEntryAppController().isCountdownRunning());
  snapshot("forgot_password_sent");
  // Another e-mail from the resend line while the countdown runs does not restart it.
  auto* line = view->item("forgotResendLine");
  QMetaObject::invokeMethod(line, "tapPart", Q_ARG(QVariant, 0));
  // The count of 2 shows that the resend line did send a second request although the countdown was
  // running.
  ASSERT_TRUE(waitUntil([&] { return requestsTo("/authorization/v2/password/request/") == 2; }));
  EXPECT_TRUE(mainEntryAppController().isCountdownRunning());
  // With external opening set to fail, the button tries the mail program first and then web mail,
  // so the last two entries are checked in that order.
  externalOpens = false;
  press("forgotButton");
  EXPECT_EQ(opened.mid(opened.size() - 2),
            (QStringList{"external|mailto:", "external|https://mail.google.com/"}));
}

TEST_F(PasswordPagesTest, ResetPageShowsTheFirstFailingRuleOnlyAndThenSetsThePassword) {
  server->on("POST", "/authorization/v2/password/reset/", StubResponse::json(Json::object()));
  loadPage("ResetPasswordPage", {{"token", "tok-9"}});
  // "aB1" has a digit and both cases but 3 characters, and "zz" does not match it. Two fields are
  // wrong, yet the message belongs under the first alone.
  type("newPasswordField", "aB1");
  type("repeatPasswordField", "zz");
  press("resetButton");
  view->settle();
  EXPECT_EQ(error("newPasswordField"), "The password needs at least 8 characters");
  EXPECT_EQ(error("repeatPasswordField"), "");
  snapshot("reset_password_error");
  type("newPasswordField", "cdefgh");  // now "aB1cdefgh"
  press("resetButton");
  view->settle();
  EXPECT_EQ(error("newPasswordField"), "");
  EXPECT_EQ(error("repeatPasswordField"), "The passwords do not match");
  EXPECT_EQ(requestsTo("/authorization/v2/password/reset/"), 0);
  // retype replaces the text where type adds to it, so "zz" is gone and both fields hold
  // "aB1cdefgh".
  retype("repeatPasswordField", "aB1cdefgh");
  press("resetButton");
  ASSERT_TRUE(waitUntil([&] { return view->property("resetController", "done").toBool(); }));
  const Json body = lastRequestTo("/authorization/v2/password/reset/")->json();
  EXPECT_EQ(body.value("password", ""), "aB1cdefgh");
  EXPECT_EQ(body.value("confirm_password", ""), "aB1cdefgh");
  EXPECT_EQ(body.value("token", ""), "tok-9");
  snapshot("reset_password_done");
  press("resetButton");
  EXPECT_EQ(opened.last(), "backToSignIn");
}

// The change page against the account core's current-user repository, whose client carries the
// signed-in member's access token to the stub core service.
TEST_F(PasswordPagesTest, ChangePageEnablesTheButtonOnlyForAValidFormAndReportsFailure) {
  useAccountCoreCurrentUser();
  server->on("PATCH", "/account/user/",
             StubResponse::json(Json{{"detail", "Current password is wrong"}}, 400));

  loadPage("CreateNewPasswordPage", {{"memberEmail", "ana@example.org"}});
  auto* controller = qobject_cast<CreateNewPasswordController*>(view->find("changeController"));
  type("newPasswordField", "short");
  EXPECT_FALSE(controller->canSubmit());
  EXPECT_FALSE(controller->validateFields());
  view->settle();
  EXPECT_EQ(error("currentPasswordField"), "This field is required");
  EXPECT_EQ(error("newPasswordField"), "The password needs at least 8 characters");
  retype("newPasswordField", "Abcdefg1");
  type("repeatPasswordField", "Abcdefg1");
  // Both new password fields are valid and equal here, so the empty current password is what still
  // keeps the button disabled.
  EXPECT_FALSE(view->property("changePasswordButton", "enabled").toBool());
  type("currentPasswordField", "old-pass");
  view->settle();
  EXPECT_TRUE(view->property("changePasswordButton", "enabled").toBool());
  snapshot("change_password_ready");
  press("changePasswordButton");
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() == 2; }));
  // A refusal gives two messages in this order: the service's own detail, then the page's general
  // one.
  EXPECT_EQ(snackBars,
            (QStringList{"Current password is wrong", "The password could not be changed."}));
  // Registering the same method and path again replaces the 400 answer, so the second press with
  // unchanged fields succeeds.
  server->on("PATCH", "/account/user/", StubResponse::json(Json{{"detail", "ok"}}));
  press("changePasswordButton");
  ASSERT_TRUE(waitUntil([&] { return opened.contains("back"); }));
  const auto request = lastRequestTo("/account/user/");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "PATCH");
  EXPECT_EQ(request->json(), (Json{{"password", "old-pass"},
                                   {"new_password", "Abcdefg1"},
                                   {"confirm_password", "Abcdefg1"}}));
  EXPECT_TRUE(request->hasHeader("Authorization"));
  QMetaObject::invokeMethod(view->item("resetRedirect"), "tapPart", Q_ARG(QVariant, 0));
  EXPECT_EQ(opened.last(), "forgot|ana@example.org");
}

}  // namespace
