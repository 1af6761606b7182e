// The biometric gate in front of the mini-apps and the security sheet's toggles, in a window with
// the program's navigator: the prompt sheet, its cancel button, the outcome popups, the
// prompt-required flag and the member's token identifier. The device answers as the fingerprint
// daemon's client does (its own tests run it against the real daemon): a check waits until the
// finger's verdict comes or the check is cancelled.
#include "auth/biometric_sign_in.h"
#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/main_entry_app_controller.h"
#include "account/tests/account_fakes.h"
#include "auth/auth_qml.h"
#include "auth/auth_services.h"
#include "auth_domain/repositories/biometric_device.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <qcoro/qcorosignal.h>

#include "support/async.h"

namespace {

class WaitingDevice : public QObject, public BiometricDevice {
  Q_OBJECT
public:
  bool reader = true;
  bool service = true;
  QList<BiometricKind> enrolled{BiometricKind::fingerprint, BiometricKind::strong};
  int checks = 0;
  bool waiting = false;

  QCoro::Task<bool> canCheckBiometrics() override { co_return reader; }
  QCoro::Task<bool> isDeviceSupported() override { co_return service; }
  QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() override {
    co_return reader ? enrolled : QList<BiometricKind>{};
  }
  QCoro::Task<std::expected<bool, BiometricError>> authenticate(
      std::function<void()> onWaiting) override {
    ++checks;
    verdict_.reset();
    waiting = true;
    if (onWaiting) onWaiting();
    co_await qCoro(this, &WaitingDevice::answered);
    waiting = false;
    co_return *verdict_;
  }
  void cancel() override {
    if (waiting)
      answer(std::unexpected(BiometricError{BiometricError::Kind::cancelled, "cancelled"}));
  }
  void answer(std::expected<bool, BiometricError> verdict) {
    verdict_ = std::move(verdict);
    emit answered();
  }

signals:
  void answered();

private:
  std::optional<std::expected<bool, BiometricError>> verdict_;
};

BiometricError error(BiometricError::Kind kind) { return {kind, QStringLiteral("scripted")}; }

class BiometricGate : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    registerAuthQml(*engine_);
    memberInAcme();
    currentUserController().streamCurrentUser();
    ASSERT_TRUE(waitUntil([] { return currentUserController().isCurrentUserLoggedIn(); }));
    saved = AuthServices::current();
    locator.registerLazy<BiometricDevice>([d = device] { return d; });
    AuthServices::current().locator = &locator;
    AuthServices::current().openSystemSettings = [this] { ++settingsOpened; };
    // A fresh start of the program.
    mainEntryAppController().biometricCheckPending = true;
    showMainWindow();
  }
  void TearDown() override {
    if (device->waiting) device->cancel();
    NavigatorWindowFixture::TearDown();
    AuthServices::current() = saved;
    mainEntryAppController().biometricCheckPending = true;
  }

  // The gate with an action that counts what it opened.
  void gate() {
    BiometricSignInMixin::checkBiometrics([this] { ++opened; });
  }
  bool promptShown() const { return view_->item("biometricPrompt") != nullptr; }
  // Waits for the prompt; false when it never came.
  bool waitForPrompt() {
    return waitUntil([&] { return promptShown() && device->waiting; }, 10000);
  }
  // What the routes on the main navigator are (sheets and dialogs included).
  static QStringList routes() { return DesktopWindows::instance().mainNavigator()->routes(); }
  // The message popup's title and text, once it is up; empty when none came.
  QStringList popup() {
    if (!waitUntil([&] { return view_->item("messagePopupTitle") != nullptr; }, 10000)) return {};
    view_->settle();
    return {view_->text("messagePopupTitle"), view_->text("messagePopupDescription")};
  }
  static QString tr(const char* key) { return ::tr(QLatin1String(key)); }

  std::shared_ptr<WaitingDevice> device = std::make_shared<WaitingDevice>();
  ServiceLocator locator;
  AuthServices saved;
  int opened = 0;
  int settingsOpened = 0;
};

TEST_F(BiometricGate, WithTheSwitchOffTheAppOpensWithoutPromptOrTokenCheck) {
  gate();
  ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
  settleQueuedCalls();
  EXPECT_EQ(device->checks, 0);
  EXPECT_FALSE(world().journal.contains("setUserTokenId 7")) << "no token check ran";
  EXPECT_FALSE(promptShown());
}

TEST_F(BiometricGate, TheFirstGateAfterAStartPromptsAndAMatchLetsThroughWithoutAPromptAfter) {
  world().biometricEnabled["7"] = true;
  world().userTokenId = QStringLiteral("7");
  gate();
  ASSERT_TRUE(waitForPrompt()) << "the flag of a fresh start asks for the finger";
  view_->settle();
  EXPECT_EQ(view_->text("biometricPromptTitle"), tr("authenticate"));
  EXPECT_EQ(view_->text("biometricPromptReason"), tr("use_biometrics"));
  view_->snapshot("biometric_prompt");
  EXPECT_EQ(opened, 0);
  device->answer(true);
  ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
  EXPECT_TRUE(waitUntil([&] { return !promptShown(); })) << "the prompt closes with the verdict";
  EXPECT_FALSE(mainEntryAppController().biometricCheckPending);
  // The flag is clear and the token is the member's: the next app opens at once.
  gate();
  ASSERT_TRUE(waitUntil([&] { return opened == 2; }));
  EXPECT_EQ(device->checks, 1);
}

TEST_F(BiometricGate, AfterASignOutAndANewSignInThePromptComesBack) {
  // The program's own wiring of the sign-out, as its start runs it.
  const auto before = currentUserController().onLoggedOut;
  runTask(RootBinding::dependencies());
  world().biometricEnabled["7"] = true;
  world().userTokenId = QStringLiteral("7");
  mainEntryAppController().biometricCheckPending = false;
  gate();
  ASSERT_TRUE(waitUntil([&] { return opened == 1; })) << "the flag is clear: no prompt";
  EXPECT_EQ(device->checks, 0);

  bool signedOut = false;
  currentUserController().logout([&] { signedOut = true; });
  ASSERT_TRUE(waitUntil([&] { return signedOut; }));
  ASSERT_TRUE(waitUntil([] { return !currentUserController().isCurrentUserLoggedIn(); }));
  world().storedMember = member(7, "sso-1");
  world().publishMember();
  ASSERT_TRUE(waitUntil([] { return currentUserController().isCurrentUserLoggedIn(); }));
  gate();
  const bool prompted = waitForPrompt();
  currentUserController().onLoggedOut = before;
  ASSERT_TRUE(prompted) << "the sign-out asks for the finger again";
  EXPECT_EQ(device->checks, 1);
  device->answer(true);
  ASSERT_TRUE(waitUntil([&] { return opened == 2; }));
}

TEST_F(BiometricGate, TheOutcomesThatKeepTheAppClosed) {
  world().biometricEnabled["7"] = true;
  world().userTokenId = QStringLiteral("7");
  using Kind = BiometricError::Kind;
  struct Case {
    const char* name;
    std::expected<bool, BiometricError> verdict;
    bool pressCancel;
    QStringList popup;  // title and text keys, empty: nothing shown
    bool flagAfter;     // the prompt-required flag after the check (it was set before)
  };
  const Case cases[] = {
      {"the member cancels on the sheet", false, true, {}, true},
      {"a mismatch", false, false, {}, true},
      {"too many mismatches",
       std::unexpected(error(Kind::lockedOut)),
       false,
       {"temporary_lockout", "temporary_lockout_description"},
       true},
      {"the reader went away",
       std::unexpected(error(Kind::noHardware)),
       false,
       {"biometrics_login", "undefined_biometrics"},
       true},
      {"another error", std::unexpected(error(Kind::other)), false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainEntryAppController().biometricCheckPending = true;
    gate();
    ASSERT_TRUE(waitForPrompt());
    view_->settle();
    if (c.pressCancel)
      ASSERT_TRUE(view_->click("biometricPromptCancel"));
    else
      device->answer(c.verdict);
    ASSERT_TRUE(waitUntil([&] { return !device->waiting && !promptShown(); }));
    if (c.popup.isEmpty()) {
      settleQueuedCalls();
      EXPECT_EQ(view_->item("messagePopup"), nullptr) << "nothing is shown";
    } else {
      EXPECT_EQ(popup(), (QStringList{tr(c.popup[0].toLatin1()), tr(c.popup[1].toLatin1())}));
      ASSERT_TRUE(view_->click("messagePopupButton"));
      ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(mainEntryAppController().biometricCheckPending, c.flagAfter);
    EXPECT_TRUE(routes().isEmpty());
  }
  // After a cancel the next gate prompts again.
  EXPECT_EQ(device->checks, 5);
}

TEST_F(BiometricGate, NoEnrolledFingerSaysSoAndItsButtonOpensTheSystemSettings) {
  world().biometricEnabled["7"] = true;
  device->enrolled.clear();
  mainEntryAppController().biometricCheckPending = false;
  world().userTokenId = QStringLiteral("someone else");
  gate();
  EXPECT_EQ(popup(), (QStringList{tr("biometrics_login"), tr("not_found_biometrics")}));
  view_->snapshot("biometric_not_enrolled");
  EXPECT_TRUE(mainEntryAppController().biometricCheckPending);
  ASSERT_TRUE(view_->click("messagePopupButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_EQ(device->checks, 0);
  EXPECT_EQ(opened, 0);
}

TEST_F(BiometricGate, WithoutAnyBiometricServiceNothingIsShownAndNothingOpens) {
  world().biometricEnabled["7"] = true;
  device->reader = false;
  device->service = false;
  gate();
  // The switch is read (the journal's first step) and the device answers before anything else.
  settleQueuedCalls();
  ASSERT_TRUE(waitUntil([&] { return routes().isEmpty(); }));
  settleQueuedCalls();
  EXPECT_EQ(view_->item("messagePopup"), nullptr);
  EXPECT_EQ(device->checks, 0);
  EXPECT_EQ(opened, 0);
}

TEST_F(BiometricGate, TheTokenIdentifierDecidesAfterTheFinger) {
  world().biometricEnabled["7"] = true;
  // Another member set biometric sign-in up on this computer: even a match does not let through.
  world().userTokenId = QStringLiteral("12");
  mainEntryAppController().biometricCheckPending = false;
  gate();
  ASSERT_TRUE(waitForPrompt()) << "a token of another member asks for the finger";
  device->answer(true);
  ASSERT_TRUE(waitUntil([&] { return !promptShown(); }));
  settleQueuedCalls();
  EXPECT_EQ(opened, 0);
  // No token stored yet: the member's is stored and the app opens without a prompt.
  world().userTokenId.reset();
  gate();
  ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
  EXPECT_EQ(world().userTokenId, QStringLiteral("7"));
  EXPECT_EQ(device->checks, 1);
}

class SecuritySheet : public BiometricGate {
protected:
  QVariantList rows() {
    QQuickItem* sheet = view_->item("biometricsTogglesPopup");
    return sheet ? sheet->property("controller").value<QObject*>()->property("rows").toList()
                 : QVariantList{};
  }
  QQuickItem* biometricSwitch() {
    QQuickItem* row = view_->item("optionToggle1");
    return row ? row->findChild<QQuickItem*>("optionToggleSwitch") : nullptr;
  }
  bool open() {
    AppPopup::openBiometricsTogglesPopUp();
    if (!waitUntil([&] { return biometricSwitch() != nullptr; })) return false;
    view_->settle();
    return true;
  }
  // A tap on the biometric row's switch, once the switch takes taps again (taps in one burst
  // count once).
  void tapBiometricRow() {
    QQuickItem* tap = view_->item("optionToggle1")->findChild<QQuickItem*>("optionToggleTap");
    ASSERT_TRUE(waitUntil([&] { return !tap->property("windowOpen").toBool(); }));
    ASSERT_TRUE(view_->click(tap));
  }
};

TEST_F(SecuritySheet, TheBiometricRowStartsOffAndGoesBackWhenTheCheckDoesNotPass) {
  world().biometricEnabled["7"] = true;
  ASSERT_TRUE(open());
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(rows()[0].toMap().value("type").toInt(), 9) << "the standard sign-in first";
  EXPECT_TRUE(rows()[0].toMap().value("value").toBool());
  EXPECT_FALSE(rows()[0].toMap().value("enabled").toBool());
  EXPECT_FALSE(biometricSwitch()->property("checked").toBool()) << "off whatever is stored";
  EXPECT_FALSE(view_->item("biometricsUnavailable")->isVisible());
  view_->snapshot("security_sheet");

  // Switched on, then the prompt cancelled: back off on screen, the stored switch stays on.
  world().biometricEnabled["7"] = false;
  tapBiometricRow();
  ASSERT_TRUE(waitForPrompt());
  EXPECT_TRUE(world().biometricEnabled.value("7")) << "stored before the check";
  ASSERT_TRUE(view_->click("biometricPromptCancel"));
  ASSERT_TRUE(waitUntil([&] { return !biometricSwitch()->property("checked").toBool(); }));
  EXPECT_FALSE(rows()[1].toMap().value("value").toBool());
  EXPECT_TRUE(world().biometricEnabled.value("7"));
  EXPECT_FALSE(world().journal.contains("setUserTokenId 7"));

  // On again, and the finger matches: it stays on and the member's token is stored.
  tapBiometricRow();
  ASSERT_TRUE(waitForPrompt());
  device->answer(true);
  ASSERT_TRUE(waitUntil([&] { return world().journal.contains("setUserTokenId 7"); }));
  EXPECT_TRUE(biometricSwitch()->property("checked").toBool());
  EXPECT_TRUE(rows()[1].toMap().value("value").toBool());

  // The standard row ignores taps.
  view_->click(view_->item("optionToggle0")->findChild<QQuickItem*>("optionToggleTap"));
  settleQueuedCalls();
  EXPECT_TRUE(rows()[0].toMap().value("value").toBool());
  EXPECT_EQ(device->checks, 2);
}

TEST_F(SecuritySheet, WithoutAReaderTheSheetSaysSoAndOffersTheSwitchOnlyToTurnItOff) {
  struct Case {
    const char* name;
    bool service;  // the fingerprint daemon runs
    bool stored;   // the member's switch is stored on
    bool offered;  // the biometric row takes taps
  };
  const Case cases[] = {
      {"the daemon without a reader", true, false, false},
      {"no daemon at all", false, false, false},
      {"the daemon without a reader, a stored switch to turn off", true, true, true},
      {"no daemon, a stored switch to turn off", false, true, true},
  };
  device->reader = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->service = c.service;
    world().biometricEnabled["7"] = c.stored;
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitUntil([&] { return view_->item("biometricsUnavailable")->isVisible(); }));
    EXPECT_EQ(view_->text("biometricsUnavailable"), tr("biometrics_unavailable"));
    ASSERT_TRUE(waitUntil([&] {
      return rows().size() == 2 && rows()[1].toMap().value("enabled").toBool() == c.offered;
    }));
    if (!c.offered) {
      if (c.service) view_->snapshot("security_sheet_no_reader");
      // A tap changes nothing: no switch is stored and no popup about enrolling a finger comes.
      tapBiometricRow();
      settleQueuedCalls();
      EXPECT_FALSE(biometricSwitch()->property("checked").toBool());
      EXPECT_FALSE(world().biometricEnabled.value("7"));
      EXPECT_EQ(view_->item("messagePopup"), nullptr);
    }
    ASSERT_TRUE(view_->click("biometricsBack"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("biometricsTogglesPopup") == nullptr; }));
  }
  EXPECT_EQ(device->checks, 0);
}

}  // namespace

#include "biometric_sign_in_test.moc"
