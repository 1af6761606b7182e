// The one-time-code page driven offscreen against the stub core service.
#include "auth/otp_sign_in_controller.h"
#include "auth_page_fixture.h"

#include <QQuickWindow>
#include <QTest>

namespace {

// Opens the page with the values the previous step would hand over and types through the window,
// so the filter, the controller and the requests are tested together.
class OtpPageTest : public AuthPageFixture {
protected:
  void open(QSize size = {1280, 820}) {
    loadPage("OtpSignInPage",
             {{"identifier", "ana@example.org"},
              {"destination", "a***@example.org"},
              {"codeAccessToken", "otp-1"},
              {"domainName", "alpha"}},
             size);
  }
  OtpSignInController* controller() {
    return qobject_cast<OtpSignInController*>(view->find("otpController"));
  }
  // Adds to what the field already holds: "12345" and then "6" make a full code. The field is
  // focused first because the keys go to the window.
  void typeCode(const QString& text) {
    auto* i = view->item("otpInput");
    ASSERT_NE(i, nullptr);
    i->forceActiveFocus();
    view->typeText(text);
  }
};

TEST_F(OtpPageTest, SixDigitsVerifyAtOnceAndOpenTheMainPage) {
  server->on("POST", "/authorization/token/otp/verify/",
             StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
  open();
  EXPECT_EQ(view->text("otpTitle"), "Enter the verification code");
  EXPECT_EQ(view->text("otpDescription"), "We sent a code to a***@example.org");
  typeCode("12345");
  QTest::qWait(50);
  ASSERT_TRUE(view->click("otpSignInButton"));
  // Leaves time for a request to reach the server before the count of zero is trusted.
  QTest::qWait(100);
  EXPECT_EQ(requestsTo("/authorization/token/otp/verify/"), 0);  // five digits do nothing
  snapshot("otp_five_digits");
  // The sixth digit alone sends the code; the button is not pressed again.
  typeCode("6");
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  auto verify = lastRequestTo("/authorization/token/otp/verify/");
  ASSERT_TRUE(verify);
  EXPECT_EQ(verify->json().value("otp_code", ""), "123456");
  // The token handed to the page identifies the sign-in attempt; the access token exists only
  // after this request.
  EXPECT_EQ(verify->header("Authorization"), "Token otp-1");
  EXPECT_EQ(storage->entries.value("access"), "acc");
  EXPECT_EQ(profileSyncs, 1);
}

TEST_F(OtpPageTest, APastedCodeWithASeparatorFillsTheSixCells) {
  server->on("POST", "/authorization/token/otp/verify/",
             StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
  for (const QString& pasted : {QStringLiteral("123-456"), QStringLiteral("123 456")}) {
    // Requests and opened pages are cleared, so the second spelling cannot pass on the results of
    // the first.
    server->clearRequests();
    opened.clear();
    open();
    typeCode(pasted);
    // The separator does not take up a cell: seven characters go in and all six digits stay.
    EXPECT_EQ(view->item("otpInput")->property("text").toString(), "123456");
    ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); })) << pasted.toStdString();
    EXPECT_EQ(lastRequestTo("/authorization/token/otp/verify/")->json().value("otp_code", ""),
              "123456");
  }
  // Spaces, dashes and the tab are dropped wherever they stand, also at both ends.
  EXPECT_EQ(OtpSignInController::filterCode(" 12-3 4\t5-6 "), "123456");
}

TEST_F(OtpPageTest, AWrongCodeShowsTheServiceMessageThenTheRejectionAndKeepsTheCode) {
  server->on("POST", "/authorization/token/otp/verify/",
             StubResponse::json(Json{{"detail", "Code expired"}}, 400));
  open();
  typeCode("654321");
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() >= 2; }));
  // The order matters: the reason given by the service comes first, the general message second.
  EXPECT_EQ(snackBars, (QStringList{"Code expired", "The code could not be used to sign in."}));
  // The field is kept, so the user can correct one digit instead of typing all six again.
  EXPECT_EQ(view->item("otpInput")->property("text").toString(), "654321");
  EXPECT_FALSE(opened.contains("main"));
}

TEST_F(OtpPageTest, TheSameSixDigitsAreVerifiedOnceAChangedCodeAgain) {
  server->on("POST", "/authorization/token/otp/verify/",
             StubResponse::json(Json{{"detail", "Code expired"}}, 400));
  open();
  typeCode("654321");
  // Both messages have appeared, so the first attempt is over before its requests are counted.
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() >= 2; }));
  EXPECT_EQ(requestsTo("/authorization/token/otp/verify/"), 1);
  // A seventh digit is cut back to the same six: nothing is sent again.
  typeCode("9");
  EXPECT_EQ(view->item("otpInput")->property("text").toString(), "654321");
  // Changing the last digit is a new code: it is checked.
  snackBars.clear();
  // Five digits are left, which sends nothing; the "0" then completes 654320, a code not tried
  // before.
  QTest::keyClick(view->window(), Qt::Key_Backspace);
  typeCode("0");
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() >= 2; }));
  // Two in total: one for the first code and one for the changed one, none for the extra digit.
  EXPECT_EQ(requestsTo("/authorization/token/otp/verify/"), 2);
  EXPECT_EQ(lastRequestTo("/authorization/token/otp/verify/")->json().value("otp_code", ""),
            "654320");
}

TEST_F(OtpPageTest, ResendClearsTheFieldReplacesTheTokenAndLeavesTheCountdownRunning) {
  // Short ticks bring the count to 20 or below quickly, so a restart from the top would be
  // noticeable.
  mainEntryAppController().setCountdownTickMs(20);
  server->on("POST", "/authorization/token/otp/request/",
             StubResponse::json(Json{{"sent", true}, {"otp_access_token", "otp-2"}}));
  server->on("POST", "/authorization/token/otp/verify/",
             StubResponse::json(Json{{"access", "acc"}, {"refresh", "ref"}}));
  open();
  auto& entry = mainEntryAppController();
  ASSERT_TRUE(waitUntil([&] { return entry.resendCountdown() && *entry.resendCountdown() <= 20; }));
  EXPECT_TRUE(view->text("resendLine").contains(QStringLiteral("try again (")));
  entry.setCountdownTickMs(1000);  // hold the count still while we look
  // With ticks of a second the count hardly moves, and it can only fall unless something restarts
  // it.
  const int before = entry.resendCountdown().value_or(0);
  snapshot("otp_countdown");
  auto* i = view->item("otpInput");
  i->forceActiveFocus();
  view->typeText("12");
  controller()->resendCode("alpha", "ana@example.org");
  QMetaObject::invokeMethod(view->root(), "resend");
  // Waited for before typing, because the sixth digit sends the code at once with whatever token
  // the controller holds.
  ASSERT_TRUE(waitUntil([&] { return controller()->codeAccessToken() == "otp-2"; }));
  EXPECT_EQ(i->property("text").toString(), "");
  EXPECT_TRUE(entry.isCountdownRunning());
  // Not above the earlier value: asking for a new code leaves the running count alone.
  EXPECT_LE(entry.resendCountdown().value_or(0), before);
  auto request = lastRequestTo("/authorization/token/otp/request/");
  EXPECT_EQ(request->json().value("username", ""), "ana@example.org");
  typeCode("111111");
  ASSERT_TRUE(waitUntil([&] { return opened.contains("main"); }));
  // The new token has replaced "otp-1", which the page was opened with.
  EXPECT_EQ(lastRequestTo("/authorization/token/otp/verify/")->header("Authorization"),
            "Token otp-2");
}

TEST_F(OtpPageTest, TheResendLineCountsDownThenOffersTheLinkAgain) {
  struct Case {
    bool running;
    int seconds;
    QString argument;
  };
  // Seconds are padded to two digits, 5 becoming "05", so the line keeps its length while it
  // counts. When nothing runs, the number and its brackets are gone and the space stays.
  const QList<Case> cases{
      {true, 29, "try again (29)"}, {true, 5, "try again (05)"}, {false, 0, "try again "}};
  for (const auto& c : cases)
    EXPECT_EQ(OtpSignInController::resendArgument(c.running, c.seconds), c.argument);
  mainEntryAppController().setCountdownTickMs(5);
  open({600, 820});
  auto& entry = mainEntryAppController();
  // The start is awaited first; otherwise the next wait could be met before the count had begun.
  ASSERT_TRUE(waitUntil([&] { return entry.isCountdownRunning(); }));
  // Every tick redraws the line: on a busy machine the count can take seconds however short a tick.
  ASSERT_TRUE(waitUntil([&] { return !entry.isCountdownRunning(); }, 30000));
  // A finished count has no value at all, which differs from a count standing at 0.
  EXPECT_FALSE(entry.resendCountdown().has_value());
  view->settle();
  EXPECT_EQ(view->text("resendLine").contains("("), false);
  snapshot("otp_narrow_resend_ready");
  // Narrow, the header sits under a space, the resend line and the button at the foot under one
  // twice as large.
  QQuickItem* top = view->item("otpTopSpace");
  QQuickItem* middle = view->item("otpMiddleSpace");
  QQuickItem* button = view->item("otpSignInButton");
  ASSERT_TRUE(top && middle && button);
  EXPECT_GT(top->height(), 0);
  // One unit of tolerance for rounding in the layout.
  EXPECT_NEAR(middle->height(), 2 * top->height(), 1);
  // The lower edge of the button in window coordinates. It has to lie in the last 60 units of the
  // 820 high window, but not beyond it.
  const QPointF foot = button->mapToScene(QPointF(0, button->height()));
  EXPECT_GT(foot.y(), 820 - 60) << "the button does not sit at the foot";
  EXPECT_LE(foot.y(), 820);
}

}  // namespace
