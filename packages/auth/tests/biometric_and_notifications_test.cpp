// The biometric gate and toggles, and the notification permission prompt.
#include "auth/biometric_sign_in.h"
#include "auth/permission_handler.h"
#include "auth_page_fixture.h"

#include <qcoro/qcorotimer.h>

namespace {

// Answers without suspending, so one call both counts a prompt and yields the scripted outcome. A
// test changes `outcome` between calls to script the next answer.
class ScriptedBiometrics : public BiometricAuthenticator {
public:
  bool isSupported() const override { return true; }
  QCoro::Task<Outcome> authenticate(QString) override {
    ++prompts;
    co_return outcome;
  }
  Outcome outcome = Outcome::success;
  int prompts = 0;
};

class MemoryPreferences : public BiometricPreferenceStore {
public:
  // A member without an entry counts as switched off, which is how the gate test starts.
  bool enabled(const QString& id) override { return values.value(id, false); }
  void setEnabled(const QString& id, bool on) override { values[id] = on; }
  QHash<QString, bool> values;
};

// Swaps the process-wide preference store for one in memory. The authenticator is saved here but
// chosen by each test, which must do so before loading the popup or calling the gate.
class BiometricTest : public AuthPageFixture {
protected:
  void SetUp() override {
    AuthPageFixture::SetUp();
    savedAuthenticator = BiometricAuthenticator::current();
    savedStore = BiometricPreferenceStore::current();
    // Assigns through the returned reference, so code that asks for the current store now gets the
    // one the test inspects.
    BiometricPreferenceStore::current() = preferences;
  }
  void TearDown() override {
    BiometricAuthenticator::current() = savedAuthenticator;
    BiometricPreferenceStore::current() = savedStore;
    AuthPageFixture::TearDown();
  }
  // Reads the controller's rows, not the drawn items, so a test can compare the model with what is
  // on screen. Row 0 is the standard sign-in; row 1, when present, is the biometric one.
  QVariantList rows() { return view->property("togglesController", "rows").toList(); }

  std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
  std::shared_ptr<BiometricAuthenticator> savedAuthenticator;
  std::shared_ptr<BiometricPreferenceStore> savedStore;
};

TEST_F(BiometricTest, WithoutABiometricServiceTheToggleIsHiddenAndTheGatePasses) {
  BiometricAuthenticator::current() = std::make_shared<UnsupportedBiometricAuthenticator>();
  preferences->values["7"] = true;  // even a switch stored elsewhere cannot hold the member back
  int opened = 0;
  checkBiometrics("7", [&] { ++opened; });
  // Checked without waiting: with no biometric service the action has to run inside the call
  // itself.
  EXPECT_EQ(opened, 1);
  load("BiometricsTogglesPopupWidget.qml", {{"memberId", "7"}}, {480, 320});
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(rows()[0].toMap().value("type"), "jwtLogin");
  EXPECT_EQ(view->item("toggleRow_biometricLogin"), nullptr);
  snapshot("biometrics_toggles");
}

// The cases form a chain, each starting from the state the one before left. From a stored true, a
// cancelled check keeps true, success gives false, a lockout and a failure keep false, and the
// last success gives true again. Reordering them changes the expected values.
TEST_F(BiometricTest, TheSwitchOnScreenAndTheStoredSwitchNeverDisagree) {
  auto biometrics = std::make_shared<ScriptedBiometrics>();
  BiometricAuthenticator::current() = biometrics;
  preferences->values["7"] = true;
  load("BiometricsTogglesPopupWidget.qml", {{"memberId", "7"}}, {480, 320});
  ASSERT_EQ(rows().size(), 2);
  EXPECT_TRUE(rows()[1].toMap().value("value").toBool());  // shows what is stored
  struct Case {
    BiometricAuthenticator::Outcome outcome;
    bool tapTo;
    bool expected;
  };
  const QList<Case> cases{
      {BiometricAuthenticator::Outcome::cancelled, false, true},
      {BiometricAuthenticator::Outcome::success, false, false},
      {BiometricAuthenticator::Outcome::lockedOut, true, false},
      {BiometricAuthenticator::Outcome::failure, true, false},
      {BiometricAuthenticator::Outcome::success, true, true},
  };
  for (const auto& c : cases) {
    biometrics->outcome = c.outcome;
    const int before = biometrics->prompts;
    ASSERT_TRUE(view->click("toggleSwitch_biometricLogin"));
    // Waiting for exactly one more prompt makes sure the check has begun before the view settles
    // and the values are compared.
    ASSERT_TRUE(waitUntil([&] { return biometrics->prompts == before + 1; }));
    view->settle();
    // The model, the store and the drawn switch are compared separately, since a refused change
    // could be undone in one and remain in another.
    EXPECT_EQ(rows()[1].toMap().value("value").toBool(), c.expected) << int(c.outcome);
    EXPECT_EQ(preferences->values.value("7"), c.expected) << int(c.outcome);
    EXPECT_EQ(view->item("toggleSwitch_biometricLogin")->property("on").toBool(), c.expected);
  }
  // The standard row cannot be switched off.
  view->click("toggleSwitch_jwtLogin");
  EXPECT_TRUE(rows()[0].toMap().value("value").toBool());
}

// Goes through three gates with one counter: no stored switch opens at once (1, no prompt), a
// cancelled prompt leaves it at 1, and a match raises it to 2.
TEST_F(BiometricTest, TheGatePromptsWhenTheSwitchIsOnAndOpensOnlyOnSuccess) {
  auto biometrics = std::make_shared<ScriptedBiometrics>();
  BiometricAuthenticator::current() = biometrics;
  int opened = 0;
  checkBiometrics("7", [&] { ++opened; });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(biometrics->prompts, 0);
  preferences->values["7"] = true;
  biometrics->outcome = BiometricAuthenticator::Outcome::cancelled;
  checkBiometrics("7", [&] { ++opened; });
  ASSERT_TRUE(waitUntil([&] { return biometrics->prompts == 1; }));
  // That nothing opens cannot be awaited as an event, so a short wait gives a late callback time
  // to show up.
  QTest::qWait(20);
  EXPECT_EQ(opened, 1);
  biometrics->outcome = BiometricAuthenticator::Outcome::success;
  checkBiometrics("7", [&] { ++opened; });
  ASSERT_TRUE(waitUntil([&] { return opened == 2; }));
}

// Needs no server, engine or page: the prompt's logic is observed purely through the replaced
// service functions.
class NotificationTest : public ::testing::Test {
protected:
  void SetUp() override { saved = NotificationServices::current(); }
  void TearDown() override { NotificationServices::current() = saved; }
  // Records every step; the popup answers `confirm`.
  void script(NotificationPermission status, bool confirm) {
    // Replaces the functions on the shared object itself; TearDown later assigns the whole saved
    // set back.
    auto& s = NotificationServices::current();
    s.requestToken = [this] { steps << "token"; };
    s.status = [status] { return status; };
    s.initPushNotifications = [this] { steps << "init"; };
    s.askPushNotifications = [this]() -> QCoro::Task<void> {
      steps << "ask";
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(50);
      // Suspends for 50 ms so that "answered" is recorded only if the caller waits for the
      // question to finish. The lambda must stay in the services until then, because the coroutine
      // still uses its captured `this` after resuming.
      co_await timer;
      steps << "answered";
    };
    s.openSettings = [this] { steps << "settings"; };
    s.actionPopup = [this, confirm](std::function<void()> onConfirm) -> QCoro::Task<void> {
      steps << "popup";
      // Runs the confirm action before the popup's own task ends, so "init" and "ask" follow
      // "popup", and the question may still be open when the popup is done.
      if (confirm && onConfirm) onConfirm();
      co_return;
    };
  }
  NotificationServices saved;
  QStringList steps;
};

// Granted skips the popup. Denied asks the system after confirmation, permanently denied opens the
// settings instead, and a declined popup ends the sequence there.
TEST_F(NotificationTest, EachPermissionStatusLeadsToItsSteps) {
  struct Case {
    NotificationPermission status;
    bool confirm;
    QStringList steps;
  };
  const QList<Case> cases{
      {NotificationPermission::granted, true, {"token", "init"}},
      {NotificationPermission::denied, true, {"token", "popup", "init", "ask", "answered"}},
      {NotificationPermission::permanentlyDenied, true, {"token", "popup", "init", "settings"}},
      {NotificationPermission::denied, false, {"token", "popup"}},
  };
  for (const auto& c : cases) {
    // All cases run in one fixture, so steps from the previous case would otherwise be counted
    // again.
    steps.clear();
    script(c.status, c.confirm);
    runTask(requestNotificationPermission());
    EXPECT_EQ(steps, c.steps) << int(c.status) << c.confirm;
  }
}

// Runs without script(), hence on the services the program starts with.
TEST_F(NotificationTest, OnThisPlatformNothingIsAskedAndPushListeningStarts) {
  EXPECT_EQ(NotificationServices::current().status(), NotificationPermission::granted);
  runTask(requestNotificationPermission());  // with the defaults: completes without a popup
}

}  // namespace

#include "account/app_popup.h"
#include "ui_kit/tests/kit_view_fixture.h"

namespace {

// The account pages' router opens the sign-in methods as a sheet without a header of its own; the
// sheet's own back button closes it.
class BiometricsSheet : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    // The sheet's QML types must be registered on the engine before it is opened.
    registerAuthQml(*engine_);
    saved = BiometricAuthenticator::current();
    BiometricAuthenticator::current() = std::make_shared<UnsupportedBiometricAuthenticator>();
    showMainWindow();
  }
  void TearDown() override {
    NavigatorWindowFixture::TearDown();
    BiometricAuthenticator::current() = saved;
  }
  std::shared_ptr<BiometricAuthenticator> saved;
};

TEST_F(BiometricsSheet, TheAccountRouterShowsItWithoutAHeaderAndItsBackButtonClosesIt) {
  AppPopup::openBiometricsTogglesPopUp();
  ASSERT_TRUE(waitUntil([&] { return view_->item("biometricsTogglesPopup") != nullptr; }));
  view_->settle();
  EXPECT_FALSE(view_->item("sheetRightButton")->isVisible());
  EXPECT_FALSE(view_->item("sheetTitle")->isVisible());
  EXPECT_NE(view_->item("toggleRow_jwtLogin"), nullptr);
  // Without a header the sheet depends on its content for height, and content that reports none
  // would collapse it.
  EXPECT_GE(view_->item("popupSheetContent")->height(), 320) << "its own height, not none";
  view_->snapshot("account_biometrics_sheet");
  ASSERT_TRUE(view_->click("biometricsBack"));
  EXPECT_TRUE(waitUntil([&] { return view_->item("biometricsTogglesPopup") == nullptr; }));
  // The route must be gone as well as the item, or the navigator would still count a sheet as
  // open.
  EXPECT_TRUE(DesktopWindows::instance().mainNavigator()->routes().isEmpty());
}

// The notification prompt itself, as the main page opens it: it cannot be closed by a tap beside
// it; confirming closes it and then turns notifications on, "cancel" only closes it.
class NotificationPrompt : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    saved = NotificationServices::current();
    showMainWindow();
  }
  void TearDown() override {
    // Restored before the window closes, because the test's functions refer to local variables
    // that no longer exist at this point.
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
  for (const Case& c : {Case{"actionConfirm", {"init", "ask"}}, Case{"actionCancel", {}}}) {
    SCOPED_TRACE(c.press);
    QStringList steps;
    auto& s = NotificationServices::current();
    // `s` is a reference, so this resets the shared services for each round. The real popup and
    // token request stay in place, while the functions assigned below replace the outward steps.
    s = saved;  // the program's own prompt
    s.status = [] { return NotificationPermission::denied; };
    s.initPushNotifications = [&] { steps << "init"; };
    s.askPushNotifications = [&]() -> QCoro::Task<void> {
      steps << "ask";
      co_return;
    };
    s.openSettings = [&] { steps << "settings"; };
    bool done = false;
    // The lambda object is gone after this statement while its coroutine is still suspended, so a
    // capture would dangle. `done` is passed as a reference parameter instead and outlives the
    // wait below.
    auto asking = [](bool& done) -> QCoro::Task<void> {
      co_await requestNotificationPermission();
      done = true;
    }(done);
    ASSERT_TRUE(waitUntil([&] { return view_->item("actionPopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("actionTitle"), "Turn on notifications");
    // The icon may be missing or merely hidden; both satisfy the check.
    QQuickItem* closeIcon = view_->item("sheetRightButton");
    EXPECT_FALSE(closeIcon && closeIcon->isVisible()) << "no close icon";
    // A point near the window's top left corner, beside the popup.
    QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(30, 30));
    view_->settle();
    EXPECT_NE(view_->item("actionPopup"), nullptr) << "a tap beside it keeps it";
    EXPECT_FALSE(done);
    ASSERT_TRUE(view_->clickWhenPressable(c.press));
    // `done` turns true after the whole request has returned, so the steps compared below are
    // complete: "init" and "ask" for confirm, none for cancel.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(view_->item("actionPopup"), nullptr);
    EXPECT_EQ(steps, c.steps);
  }
}

}  // namespace
