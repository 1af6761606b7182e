// The notification permission prompt.
#include "auth/permission_handler.h"
#include "auth_page_fixture.h"

#include <qcoro/qcorotimer.h>

namespace {

// The services are one set shared by the whole process. Each test puts the earlier set back,
// because the scripted functions point into this fixture and must not be called after it is gone.
class NotificationTest : public ::testing::Test {
protected:
  void SetUp() override { saved = NotificationServices::current(); }
  void TearDown() override { NotificationServices::current() = saved; }
  // Records every step; the popup answers `confirm`.
  void script(NotificationPermission status, bool confirm) {
    // A reference, so the assignments below replace the shared functions in place.
    auto& s = NotificationServices::current();
    s.requestToken = [this] { steps << "token"; };
    s.status = [status] { return status; };
    s.initPushNotifications = [this] { steps << "init"; };
    // Suspends for 50 ms in the middle, so "answered" is in the list only if the caller waits for
    // the question to finish. The function stays installed meanwhile, since the suspended
    // coroutine still reaches `this` through it.
    s.askPushNotifications = [this]() -> QCoro::Task<void> {
      steps << "ask";
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(50);
      co_await timer;
      steps << "answered";
    };
    s.openSettings = [this] { steps << "settings"; };
    s.actionPopup = [this, confirm](std::function<void()> onConfirm) -> QCoro::Task<void> {
      steps << "popup";
      // Called before the popup's own task ends; with `confirm` false it is left out, as when the
      // user cancels.
      if (confirm && onConfirm) onConfirm();
      co_return;
    };
  }
  NotificationServices saved;
  QStringList steps;
};

TEST_F(NotificationTest, EachPermissionStatusLeadsToItsSteps) {
  struct Case {
    NotificationPermission status;
    bool confirm;
    QStringList steps;
  };
  // The token is requested in every case. A granted permission skips the popup, a denied one asks
  // the system again after confirming, and a permanently denied one opens the settings instead.
  // Without confirmation nothing follows the popup.
  const QList<Case> cases{
      {NotificationPermission::granted, true, {"token", "init"}},
      {NotificationPermission::denied, true, {"token", "popup", "init", "ask", "answered"}},
      {NotificationPermission::permanentlyDenied, true, {"token", "popup", "init", "settings"}},
      {NotificationPermission::denied, false, {"token", "popup"}},
  };
  for (const auto& c : cases) {
    // The recorded steps would otherwise run on from one case into the next.
    steps.clear();
    script(c.status, c.confirm);
    runTask(requestNotificationPermission());
    EXPECT_EQ(steps, c.steps) << int(c.status) << c.confirm;
  }
}

}  // namespace

#include "account/app_popup.h"
#include "ui_kit/tests/kit_view_fixture.h"

namespace {

// The notification prompt itself, as the main page opens it: it cannot be closed by a tap beside
// it; confirming closes it and then turns notifications on, "cancel" only closes it.
class NotificationPrompt : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    // Kept before the test replaces anything; the test also starts each of its cases from this
    // copy.
    saved = NotificationServices::current();
    showMainWindow();
  }
  void TearDown() override {
    NotificationServices::current() = saved;
    NavigatorWindowFixture::TearDown();
  }
  NotificationServices saved;
};

TEST_F(NotificationPrompt, ConfirmTurnsNotificationsOnAndCancelOnlyClosesIt) {
  struct Case {
    const char* press;
    QStringList steps;
  };
  // No "token" is expected here because that function is not replaced by a recording one.
  for (const Case& c : {Case{"actionConfirm", {"init", "ask"}}, Case{"actionCancel", {}}}) {
    SCOPED_TRACE(c.press);
    QStringList steps;
    auto& s = NotificationServices::current();
    // Also drops the functions of the previous case, which refer to that round's `steps`.
    s = saved;  // the program's own prompt
    s.status = [] { return NotificationPermission::denied; };
    s.initPushNotifications = [&] { steps << "init"; };
    s.askPushNotifications = [&]() -> QCoro::Task<void> {
      steps << "ask";
      co_return;
    };
    s.openSettings = [&] { steps << "settings"; };
    bool done = false;
    // `done` is a parameter, not a capture: the closure is a temporary that is gone after this
    // statement, while the parameter lives in the coroutine and still refers to the outer
    // variable. It turns true only after the whole request has finished.
    auto asking = [](bool& done) -> QCoro::Task<void> {
      co_await requestNotificationPermission();
      done = true;
    }(done);
    ASSERT_TRUE(waitUntil([&] { return view_->item("actionPopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("actionTitle"), "Turn on notifications");
    // The ringing bell over the title is the program's own animation, found and playing.
    QQuickItem* bell = view_->item("actionAnimation");
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->isVisible());
    constexpr int kLottieReady = 2;
    // The animation loads on its own time, so its status is waited for.
    EXPECT_TRUE(waitUntil([&] { return bell->property("status").toInt() == kLottieReady; }))
        << "status " << bell->property("status").toInt();
    view_->snapshot(QStringLiteral("enable_push_prompt"));
    QQuickItem* closeIcon = view_->item("toolbarClose");
    // The icon may be missing or merely hidden; both count as no way to close.
    EXPECT_FALSE(closeIcon && closeIcon->isVisible()) << "no close icon";
    QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(30, 30));
    view_->settle();
    EXPECT_NE(view_->item("actionPopup"), nullptr) << "a tap beside it keeps it";
    // The popup is still there and the request still waits for an answer.
    EXPECT_FALSE(done);
    ASSERT_TRUE(view_->clickWhenPressable(c.press));
    // The recorded steps are complete from here, because the request has returned.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(view_->item("actionPopup"), nullptr);
    EXPECT_EQ(steps, c.steps);
  }
}

}  // namespace
