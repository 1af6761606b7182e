// The account pages' popup router on the window's navigator, offscreen: the yes-or-no question
// completes only once its sheet has closed, and says whether it was confirmed; the call-recorder
// offer, the scanner and the pairing question; and the device manager reaching the last two as a
// member does.
#include "account/app_popup.h"
#include "account/app_deep_link_actions.h"
#include "account/device_manager_controller.h"
#include "account/main_app_router.h"
#include "account_fakes.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>
#include <optional>

#include "support/async.h"
#include "ui_kit/tests/kit_view_fixture.h"

namespace {

class AccountPopups : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
};

TEST_F(AccountPopups, TheQuestionCompletesOnceItsSheetHasClosedWithTheAnswer) {
  struct Case {
    const char* press;
    bool confirmed;
  };
  // Both passes use the same window, so the second question opens only after the first sheet is
  // gone.
  for (const Case& c : {Case{"actionConfirm", true}, Case{"actionCancel", false}}) {
    SCOPED_TRACE(c.press);
    QStringList log;
    std::optional<bool> answer;
    AccountActionOptions options;
    options.confirmTextKey = QStringLiteral("change");
    options.onConfirm = [&] { log << "confirm"; };
    options.onCancel = [&] { log << "cancel"; };
    // The lambda captures nothing and takes what it needs as parameters. A coroutine's parameters
    // live in its own frame, whereas captures would die with this temporary closure at the first
    // suspension. `answer` is a reference, so the result lands in this pass's variable.
    auto waiting = [](std::optional<bool>& answer,
                      AccountActionOptions options) -> QCoro::Task<void> {
      answer = co_await AppPopup::actionPopup("logout_description", "logout", std::move(options));
    }(answer, std::move(options));
    ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("actionTitle"), "Log out");
    EXPECT_FALSE(view_->item("toolbarClose")->isVisible()) << "no header of its own";
    EXPECT_EQ(view_->text("actionConfirm"), "change") << "the label key the caller gave";
    EXPECT_FALSE(answer.has_value()) << "the caller waits while the sheet is up";
    ASSERT_TRUE(view_->clickWhenPressable(c.press));
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    // Nothing is awaited between the answer and this check, which is what proves that the sheet
    // went first.
    EXPECT_EQ(view_->item("kitActionSheet"), nullptr);
    EXPECT_EQ(*answer, c.confirmed);
    // The whole list is compared: the chosen callback ran once and the other not at all.
    EXPECT_EQ(log, QStringList{c.confirmed ? "confirm" : "cancel"});
  }
}

// Names run in the order the routes were pushed: the page at the bottom is at 0, what opened over
// it at 1.
QStringList routes() { return DesktopWindows::instance().mainNavigator()->routes(); }

// Outside any centred popup of the 1000 x 700 window: on its barrier.
void tapBeside(QmlView& view) {
  // A centred popup would have to be at least 940 wide and 640 high to reach this point.
  QTest::mouseClick(view.window(), Qt::LeftButton, {}, QPoint(30, 30));
}

TEST_F(AccountPopups, TheCallRecorderOfferHasNoHeaderAndRunsItsActionOnlyOnConfirm) {
  struct Case {
    const char* press;
    std::optional<QString> version;
    int done;
  };
  for (const Case& c :
       {Case{"crmConfirm", QStringLiteral("2.4.1"), 1}, Case{"crmCancel", std::nullopt, 0}}) {
    SCOPED_TRACE(c.press);
    int done = 0;
    // Starts as true so that only the action itself, run with no route left, can make it false. An
    // action that never ran would fail the check as well.
    bool shownWhenDone = true;
    AppPopup::openCrmIntegrationPopUpWidgetPopUp(
        [&] {
          ++done;
          shownWhenDone = !routes().isEmpty();
        },
        c.version);
    ASSERT_TRUE(waitUntil([&] { return view_->item("crmIntegrationPopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->item("crmVersion")->isVisible(), c.version.has_value());
    EXPECT_FALSE(view_->item("toolbarClose")->isVisible()) << "no close mark";
    EXPECT_FALSE(view_->item("toolbarTitle")->isVisible());
    // `value(0)` gives an empty string when there is no route, so a missing route fails the check
    // instead of reading past the list. The offer goes up without a page name, unlike the scanner.
    EXPECT_TRUE(routes().value(0).startsWith("route")) << routes().join(",").toStdString();
    if (c.version) view_->snapshot("account_call_recorder_sheet");
    ASSERT_TRUE(view_->clickWhenPressable(c.press));
    ASSERT_TRUE(waitUntil([&] { return view_->item("crmIntegrationPopup") == nullptr; }));
    // Read as soon as the sheet's item is gone, with no further wait, so a confirmed action must
    // have run by then. A cancelled offer leaves the count at 0.
    EXPECT_EQ(done, c.done);
    if (c.done) {
      EXPECT_FALSE(shownWhenDone) << "the action runs once the sheet's route has gone";
    }
    EXPECT_TRUE(routes().isEmpty());
  }
}

TEST_F(AccountPopups, TheScannerHandsOnEachCodeItReadsUnderItsNamedRoute) {
  QStringList codes;
  AppPopup::openScanCardWidgetPopUp([&](const QString& code) { codes << code; });
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") != nullptr; }));
  view_->settle();
  EXPECT_EQ(routes(), QStringList{"PageRoutes.qrScannerPage"});
  EXPECT_FALSE(view_->item("toolbarClose")->isVisible()) << "only the scanner's own mark";
  QQuickItem* content = view_->item("popupSheetContent");
  ASSERT_TRUE(content);
  // The frame gives 16 of the 24 on each side, which leaves 8 for the content to add: 8 + 8 = 16
  // less than the body.
  EXPECT_EQ(content->width(), view_->item("popupSheetBody")->width() - 16)
      << "24 at each side, where the frame's body already keeps 16";
  view_->snapshot("account_scanner_sheet");
  // The QML function is called by name through the meta-object, which exposes its untyped
  // parameter as a QVariant. A wrong name would not fail to compile; it would show only as the
  // wait below running out.
  QMetaObject::invokeMethod(view_->item("codeScanner"), "scan",
                            Q_ARG(QVariant, "tarvo://qr-login?sid=web-1&n=n-1"));
  ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty(); }, 4000));
  EXPECT_EQ(codes, QStringList{"tarvo://qr-login?sid=web-1&n=n-1"});
  // Whoever opens the scanner must close it from the callback, as the device manager does in the
  // scan test further down.
  EXPECT_NE(view_->item("scannerPagePopUp"), nullptr) << "closing is the caller's";
}

TEST_F(AccountPopups, ThePairingQuestionRunsTheChosenActionAfterClosingAndNoneWhenTappedBeside) {
  struct Case {
    const char* press;  // none: a tap beside the dialog
    QStringList log;
  };
  const SessionDeviceViewItem device{"web-1", QStringLiteral("Chrome on Linux"),
                                     QStringLiteral("10.0.0.7"), true};
  // The close mark counts as a refusal, but a tap on the barrier is no answer at all: the popup
  // goes and neither callback runs.
  for (const Case& c : {Case{"pairAllow", {"allow"}}, Case{"pairDeny", {"deny"}},
                        Case{"pairClose", {"deny"}}, Case{nullptr, {}}}) {
    SCOPED_TRACE(c.press ? c.press : "beside");
    QStringList log;
    AppPopup::openDeviceParingPopupWidget(
        "pairDevicesIcon", [&] { log << "allow"; }, [&] { log << "deny"; }, std::nullopt, device);
    ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("pairTitle"), tr("allow_device_to_connect"));
    EXPECT_TRUE(view_->text("pairDescription").contains("Chrome on Linux"));
    EXPECT_EQ(view_->text("pairDeviceAddress"), "10.0.0.7");
    EXPECT_TRUE(view_->item("pairNearby")->isVisible());
    if (c.press) {
      ASSERT_TRUE(view_->click(c.press));
    } else {
      view_->snapshot("account_device_pair_question");
      tapBeside(*view_);
    }
    ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") == nullptr; }));
    // The popup's item can vanish before the chosen action runs. The pause lets that action, or an
    // unwanted second one, reach the log; without it the empty log of the tap beside would prove
    // little.
    QTest::qWait(50);
    EXPECT_EQ(log, c.log);
  }
  // Named only by a device name: no device card.
  AppPopup::openDeviceParingPopupWidget("pairDevicesIcon", {}, {}, QStringLiteral("Call recorder"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") != nullptr; }));
  view_->settle();
  EXPECT_TRUE(view_->text("pairDescription").contains("Call recorder"));
  // With no device given, the name appears in the description alone and the card that would show
  // an address stays hidden.
  EXPECT_FALSE(view_->item("pairDeviceCard")->isVisible());
  ASSERT_TRUE(view_->click("pairAllow")) << "an absent action is no fault";
  ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") == nullptr; }));
}

// The device manager as a member reaches these: the add-device button opens the scanner, a code
// read closes it and asks about the device the service names; the answer goes to the service.
class DeviceManagerScan : public AccountPopups {
protected:
  void SetUp() override {
    // The member is in place before the window is built and shown. The import path follows the
    // base set-up but comes before any test opens a page, so that QML modules held in the
    // resources can be found when the page loads.
    memberInAcme();
    AccountPopups::SetUp();
    engine_->addImportPath("qrc:/");
  }
  // The pair question about `deviceName` is up: `press` answers it, and the service hears
  // `journal`.
  void answerThePairQuestion(const char* deviceName, const char* press, const char* journal) {
    ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") != nullptr; }, 4000));
    view_->settle();
    EXPECT_EQ(view_->text("pairDeviceName"), deviceName);
    ASSERT_TRUE(view_->click(press));
    // The journal is a list of strings, so `contains` wants the complete line, arguments included:
    // "acceptQrAuth web-1" alone would not match "acceptQrAuth web-1 1".
    ASSERT_TRUE(waitUntil([&] { return world().journal.contains(journal); }))
        << world().journal.join("\n").toStdString();
    EXPECT_EQ(view_->item("devicePairPopup"), nullptr);
  }
};

TEST_F(DeviceManagerScan, TheAddDeviceButtonScansAndTheAnswerGoesToTheService) {
  struct Case {
    const char* press;
    const char* journal;
  };
  // The `web-1` in each expected line is the `sid` of the scanned link, so the answer is tied to
  // the code that was read. The close mark is reported to the service as a denial.
  for (const Case& c :
       {Case{"pairAllow", "acceptQrAuth web-1 1"}, Case{"pairClose", "denyQrAuth web-1"}}) {
    SCOPED_TRACE(c.press);
    // Emptied for each pass, so that a matching line can come only from this one.
    world().journal.clear();
    // The question shows the name the service gives here; the scanned link itself holds no device
    // name.
    world().scanResult.webDevice = WebDeviceEntity{"Chrome on Linux", "10.0.0.7", {}, {}, {}};
    auto page = AppRouter::pushSlideRight(QString::fromLatin1(MainAppRouter::deviceManagerPage),
                                          {{"asDialog", false}});
    ASSERT_TRUE(waitUntil([&] { return view_->item("openScannerButton") != nullptr; }));
    view_->settle();
    ASSERT_TRUE(view_->clickWhenPressable("openScannerButton"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("codeScanner") != nullptr; }));
    EXPECT_EQ(routes().value(1), "PageRoutes.qrScannerPage");
    QMetaObject::invokeMethod(view_->item("codeScanner"), "scan",
                              Q_ARG(QVariant, "tarvo://qr-login?sid=web-1&n=n-1"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("devicePairPopup") != nullptr; }, 4000));
    EXPECT_EQ(view_->item("scannerPagePopUp"), nullptr) << "the scanner closed on the code";
    // The page and the question. A third route would mean the scanner was still lying beneath the
    // question.
    EXPECT_EQ(routes().size(), 2) << routes().join(",").toStdString();
    // A fatal assertion inside the helper returns only from the helper; this wrapper makes it stop
    // the test too.
    ASSERT_NO_FATAL_FAILURE(answerThePairQuestion("Chrome on Linux", c.press, c.journal));
    // The pairing is over: the page still in front takes no recorder link to the question.
    ASSERT_NE(DeviceManagerController::pageInFront(), nullptr);
    // The page was just shown to be in front, so null here means that the pairing ended and not
    // that the page went away.
    EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr) << "still armed";
    closeRoutes();
    // The next pass waits for `openScannerButton`, which it would find at once on this page if it
    // were still there.
    ASSERT_TRUE(waitUntil([&] { return view_->item("deviceManagerPage") == nullptr; }));
  }
}

// The member opens the scanner and closes it without a code: the pairing started ends with it, so
// a recorder link arriving later, with the page still in front, asks nothing.
TEST_F(DeviceManagerScan, AScannerClosedWithoutACodeEndsThePairing) {
  auto page = AppRouter::pushSlideRight(QString::fromLatin1(MainAppRouter::deviceManagerPage),
                                        {{"asDialog", false}});
  ASSERT_TRUE(waitUntil([&] { return view_->item("openScannerButton") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("openScannerButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerClose") != nullptr; }));
  view_->settle();
  // Without this the null expected after closing would also hold for a pairing that never began.
  ASSERT_NE(DeviceManagerController::expectingCallRecord(), nullptr) << "the pairing started";
  ASSERT_TRUE(view_->clickWhenPressable("scannerClose"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") == nullptr; }));
  // The scanner's item may be gone while calls are still queued, so those run before the
  // controller's state is read.
  settleQueuedCalls();
  ASSERT_NE(DeviceManagerController::pageInFront(), nullptr);
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr) << "still armed";
  world().journal.clear();
  AppDeepLinkActions().startCallRecordApproval(QStringLiteral("s9"), QStringLiteral("n9"));
  settleQueuedCalls();
  // The lines are joined to look for the name anywhere, whatever arguments follow it; a list's own
  // `contains` would miss a line with arguments.
  EXPECT_FALSE(world().journal.join(",").contains("scanQrAuth"))
      << world().journal.join("\n").toStdString();
  EXPECT_EQ(view_->item("devicePairPopup"), nullptr);
  closeRoutes();
}

// A qr-login link, as the link routing hands it over: anyone can send one, so it only brings up
// the device page, once, where the member starts a pairing, and tells the service nothing.
TEST_F(DeviceManagerScan, AQrLoginLinkOnlyBringsUpTheDevicePageOnceAndAsksNothing) {
  AppDeepLinkActions actions;
  world().journal.clear();
  actions.openDeviceManagerForQrLogin();
  ASSERT_TRUE(waitUntil([&] { return view_->item("deviceManagerPage") != nullptr; }));
  // The second link comes once the page is up, the case in which pushing blindly would stack
  // another one. The single route below shows that the open page was kept.
  actions.openDeviceManagerForQrLogin();
  settleQueuedCalls();
  EXPECT_EQ(routes().size(), 1) << routes().join(",").toStdString();
  EXPECT_EQ(view_->item("devicePairPopup"), nullptr);
  EXPECT_FALSE(world().journal.join(",").contains("scanQrAuth"))
      << world().journal.join("\n").toStdString();
  closeRoutes();
}

}  // namespace
