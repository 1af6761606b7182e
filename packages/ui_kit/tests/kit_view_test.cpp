// The window layer and the kit's overlays, driven offscreen: snack bars, popups, sheets, windows.
#include "common/domain_resources/member_lifetime.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "ui_kit/routing/app_popup.h"
#include "ui_kit/widgets/custom_rich_text.h"
#include "ui_kit/widgets/tarvo_orb.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/async.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// Each test gets a main window of 1000 x 700 with the navigator and the keyboard shortcuts in
// place, and the positions expected below are worked out from that size. The texts are a singleton
// shared with other tests, so the table found at the start is put back at the end.
class KitView : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    saved_ = Translations::instance().table();  // before the fixture turns the texts English
    NavigatorWindowFixture::SetUp();
    // A failed assertion inside showMainWindow leaves only that function. This wrapper ends the
    // set-up as well, so that the shortcuts are not installed for a window that did not load.
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    DesktopWindows::instance().installShortcuts();
  }
  void TearDown() override {
    // The base closes the routes and drops the view first, so no shown item has to follow the
    // change of texts that comes next.
    NavigatorWindowFixture::TearDown();
    Translations::instance().setTable(saved_);
  }
  // Looked up afresh at each call, since a bar may be replaced or removed between two checks; null
  // when none is shown.
  QQuickItem* bar() { return view_->item("topSnackBar"); }
  // Waits until the shown bar has slid in and its stay has begun.
  bool barInPlace() {
    // The hold animation runs between the entry and the exit slide, so its running flag marks the
    // moment when the bar is in its final place. The item is looked for first, as it does not
    // exist until the bar does.
    return waitUntil([&] {
      return view_->find("snackBarHold") &&
             view_->find("snackBarHold")->property("running").toBool();
    });
  }

  // The text table as it was before the test.
  Json saved_;
};

TEST_F(KitView, SnackBarSitsInTheRightCornerStaysAndSlidesOut) {
  // Started before the bar is asked for, so the elapsed time covers its creation too and the lower
  // limits below hold on a slow machine.
  QElapsedTimer clock;
  clock.start();
  AppRouter::showSnackBar("cancel");
  ASSERT_TRUE(waitUntil([&] { return bar() != nullptr; }, 1000));
  // The title is looked up as a text key: "cancel" shows as "Cancel".
  EXPECT_EQ(view_->text("snackBarText"), "Cancel");
  EXPECT_EQ(bar()->width(), 380);
  // The left edge that leaves 16 free at the right of the 1000 wide window: 604.
  EXPECT_EQ(bar()->x(), 1000 - 16 - 380);
  // The bottom edge is compared, not y, because the height follows from the text.
  EXPECT_EQ(bar()->y() + bar()->height(), 700 - 16);
  ASSERT_TRUE(barInPlace());
  view_->snapshot("snack_bar_bottom");
  EXPECT_NEAR(bar()->property("progress").toDouble(), 1.0, 1e-6);
  // Its stay ends with the exit slide, the bar still on screen.
  ASSERT_TRUE(waitUntil(
      [&] { return !bar() || view_->property("snackBarExit", "running").toBool(); }, 6000));
  // The wait above also ends when the bar has vanished without an exit slide; this tells the two
  // apart.
  EXPECT_NE(bar(), nullptr) << "still shown when its stay is over";
  // At least 4100 ms from the call to the start of the exit slide.
  EXPECT_GT(clock.elapsed(), 1200 + 3000 - 100);
  ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }, 3000));
  // How late it goes is the wait's limit above; a busy machine can only make it later.
  EXPECT_GT(clock.elapsed(), 4500);
}

TEST_F(KitView, ASecondBarReplacesTheFirstAtOnce) {
  AppRouter::showSnackBar("first message", /*isError=*/true);
  ASSERT_TRUE(waitUntil([&] { return bar() != nullptr; }, 1000));
  // Both bars carry the same object name, so a lookup could not tell them apart. The guarded
  // pointer turns null when this very item is destroyed.
  QPointer<QQuickItem> first = bar();
  ASSERT_TRUE(waitUntil([&] { return first && first->property("progress").toDouble() > 0; }))
      << "the first is on its way in";
  AppRouter::showSnackBar("second message", /*isError=*/false, /*fromTop=*/true, "A body line");
  // The short limit is the point: the first bar is still on its way in, and it must be destroyed
  // at once and not play out its stay and its exit.
  ASSERT_TRUE(waitUntil([&] { return first.isNull(); }, 200));
  ASSERT_NE(bar(), nullptr);
  // A bar with a body is drawn as a card with its own title and body items, so the texts are read
  // under other names than that of the plain bar. This title is no text key and shows as given.
  EXPECT_EQ(view_->text("notificationTitle"), "second message");
  EXPECT_EQ(view_->text("notificationBody"), "A body line");
  EXPECT_EQ(bar()->y(), 16);
  ASSERT_TRUE(barInPlace());
  view_->snapshot("notification_card_top");
}

TEST_F(KitView, AnAbsentTitleShowsNothingAndATapRunsTheActionThenSlidesOut) {
  AppRouter::showSnackBar(QString());
  // Runs the calls that are still queued, so that a bar created late would be there for the check.
  settleQueuedCalls();
  EXPECT_EQ(bar(), nullptr);
  // The action captures this local by reference. The test therefore does not end before the bar is
  // gone, after which nothing can call it.
  int taps = 0;
  AppRouter::showSnackBar("tap me", false, false, {}, [&] { ++taps; });
  ASSERT_TRUE(waitUntil([&] { return bar() != nullptr; }, 1000));
  ASSERT_TRUE(barInPlace());
  view_->click("snackBarTapArea");
  // The tap must run the action exactly once, and the bar then leaves within 1500 ms, well before
  // the stay of an untouched bar would be over.
  ASSERT_TRUE(waitUntil([&] { return taps == 1; }, 1000));
  ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }, 1500));
}

TEST_F(KitView, SheetIsACentredDialogOnTheDesktopLayoutAndABottomSheetBelow900) {
  struct Case {
    int width;
    const char* frame;
  };
  // The two widths on either side of the switch: 900 is the narrowest with the dialog, 899 the
  // widest with the bottom sheet.
  for (const Case c : {Case{900, "desktopSheetDialog"}, Case{899, "bottomSheet"}}) {
    view_->window()->resize(c.width, 600);
    // The new width must have reached the layout before the sheet is opened, since the width
    // decides which frame is built.
    view_->settle();
    QString chosen;
    auto shown =
        AppRouter::showSheet("qrc:/Tarvo/UiKit/LanguageSheet.qml", {{"currentLanguageCode", "en"}});
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.frame) != nullptr; }, 1000)) << c.frame;
    QQuickItem* frame = view_->item(c.frame);
    if (c.width >= 900) {
      EXPECT_LE(frame->width(), 460);
      // The dialog keeps at least 80 of the window's height free, so it is at most 520 tall here.
      EXPECT_LE(frame->height(), 600 - 80);
      EXPECT_FALSE(view_->item("languageSheet")->childItems().isEmpty());
    } else {
      EXPECT_EQ(frame->width(), c.width);
      // The sheet stands on the window's bottom edge whatever height its content gives it.
      EXPECT_NEAR(frame->y() + frame->height(), 600, 0.5);
      // Its top corners are rounded, its bottom ones stand square on the window's edge.
      view_->settle();
      // The sheet's own colour is the measure: one pixel in from a top corner lies outside the
      // rounding and shows what is behind, while the same spot at a bottom corner must be filled.
      const QColor sheet = frame->property("color").value<QColor>();
      const qreal h = frame->height();
      EXPECT_NE(pixelOf(*view_, frame, QPointF(1, 1)), sheet);
      EXPECT_NE(pixelOf(*view_, frame, QPointF(c.width - 2, 1)), sheet);
      EXPECT_EQ(pixelOf(*view_, frame, QPointF(1, h - 1)), sheet);
      EXPECT_EQ(pixelOf(*view_, frame, QPointF(c.width - 2, h - 1)), sheet);
    }
    view_->settle();
    view_->snapshot(QString("language_sheet_%1").arg(c.width));
    // Connected by signature, because the sheet's signal is declared in QML and has no C++ member
    // to point to. Should the sheet wrongly report a selection for the current language, the
    // connection would delete the root that the rest of the test depends on.
    QObject::connect(view_->find("languageSheet"), SIGNAL(selected(QString)), view_->root(),
                     SLOT(deleteLater()), Qt::UniqueConnection);
    // Tapping the current language only closes the sheet.
    ASSERT_TRUE(view_->click("languageRow_en"));
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.frame) == nullptr; }, 1000));
    // The route must go with the sheet, or the next round would open its sheet over a stale one.
    EXPECT_TRUE(DesktopWindows::instance().mainNavigator()->routes().isEmpty());
    ASSERT_TRUE(view_->root());
  }
  view_->window()->resize(1000, 700);
}

TEST_F(KitView, ConfirmPopupWithoutDismissShowsOnlyConfirmAndIgnoresTheBarrier) {
  int confirms = 0;
  // Two separate settings are at work: canDismiss is a property of the popup and hides its cancel
  // button, while dismissible is the router's and decides whether a press on the barrier or Escape
  // closes it. The last argument is the name under which the route is listed.
  auto shown = AppRouter::showDialog("qrc:/Tarvo/UiKit/ConfirmPopup.qml",
                                     {{"title", "Session expired"},
                                      {"description", "Please sign in again."},
                                      {"confirmText", "logout"},
                                      {"canDismiss", false},
                                      {"iconName", "logoutMainIcon"}},
                                     /*dismissible=*/false, "sessionExpired");
  ASSERT_TRUE(waitUntil([&] { return view_->item("confirmCard") != nullptr; }, 1000));
  QObject::connect(view_->find("confirmPopup"), SIGNAL(confirmed()), view_->root(), SLOT(update()));
  EXPECT_FALSE(view_->item("cancelButton")->isVisible());
  EXPECT_LE(view_->item("confirmCard")->width(), 400);
  view_->click("barrier");
  view_->pressKey(Qt::Key_Escape);
  // A close set off by the press or the key may still be queued. It has to run before the popup
  // can be said to have stayed.
  settleQueuedCalls();
  EXPECT_NE(view_->item("confirmCard"), nullptr);
  EXPECT_EQ(DesktopWindows::instance().mainNavigator()->routes(), QStringList{"sessionExpired"});
  // The popup passes its loading state on to the confirm button, which shows it as busy.
  view_->find("confirmPopup")->setProperty("isLoading", true);
  view_->settle();
  EXPECT_TRUE(view_->property("confirmButton", "busy").toBool());
  view_->snapshot("confirm_popup_busy");
  (void)confirms;
}

TEST_F(KitView, ADialogGivenASizeIsThatSizeCentredAndAPressInsideItKeepsItOpen) {
  // A page in its dialog form (the settings, the device manager) names its size; the window is
  // 1000 x 700.
  auto shown =
      AppRouter::showDialog("qrc:/Tarvo/UiKit/LanguageSheet.qml",
                            {{"currentLanguageCode", "en"}, {"width", 520}, {"height", 400}});
  ASSERT_TRUE(waitUntil([&] { return view_->item("languageSheet") != nullptr; }, 1000));
  view_->settle();
  QQuickItem* frame = view_->item("dialogFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(QSizeF(frame->width(), frame->height()), QSizeF(520, 400));
  // Centred in the window: x is (1000 - 520) / 2 = 240 and y is (700 - 400) / 2 = 150.
  EXPECT_EQ(QPointF(frame->x(), frame->y()), QPointF((1000 - 520) / 2.0, (700 - 400) / 2.0));
  EXPECT_EQ(view_->item("languageSheet")->width(), 520);
  view_->snapshot("sized_dialog");
  // A press on the content where nothing takes it does not fall through to the barrier.
  QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(500, 540));
  // The press at (500, 540) is just inside the frame, which spans 240 to 760 across and 150 to 550
  // down. A close it caused would have happened once the queued calls have run.
  settleQueuedCalls();
  EXPECT_NE(view_->item("languageSheet"), nullptr);
  // Outside it, the barrier closes it.
  QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(40, 40));
  // The point (40, 40) is left of and above the frame, so this press lands on the barrier.
  EXPECT_TRUE(waitUntil([&] { return view_->item("languageSheet") == nullptr; }, 1000));
}

TEST_F(KitView, APageReplacingAllRoutesTakesTheDialogsAndSheetsWithIt) {
  // As signing out from the settings dialog's confirmation does: a dialog, a sheet over it, then
  // a page that replaces every route.
  auto dialog =
      AppRouter::showDialog("qrc:/Tarvo/UiKit/LanguageSheet.qml",
                            {{"currentLanguageCode", "en"}, {"width", 520}, {"height", 400}});
  // Opened without waiting for the dialog, so two routes are stacked when the page arrives. The
  // confirm card is the upper one, and waiting for it covers both.
  auto sheet = AppRouter::showSheet("qrc:/Tarvo/UiKit/ConfirmPopup.qml", {{"title", "Log out"}});
  ASSERT_TRUE(waitUntil([&] { return view_->item("confirmCard") != nullptr; }, 1000));
  // The third argument names the new route, and the last one makes it replace all the routes below
  // it and not only cover them.
  auto page = AppRouter::pushSlideRight("qrc:/Tarvo/UiKit/EmptyDataWidget.qml", {}, "Next", true);
  EXPECT_TRUE(waitUntil(
      [&] { return !view_->item("confirmCard") && !view_->item("languageSheet"); }, 1000));
  EXPECT_EQ(DesktopWindows::instance().mainNavigator()->routes(), QStringList{"Next"});
  // Both tasks must complete although nobody chose anything. Code that awaits a dialog's result
  // would otherwise stay suspended for good after its route was taken away.
  EXPECT_TRUE(dialog.isReady());
  EXPECT_TRUE(sheet.isReady());
}

TEST_F(KitView, DismissibleConfirmPopupClosesThroughCancel) {
  // Neither canDismiss nor dismissible is given, so this covers the defaults: the cancel button is
  // there and closes the popup.
  auto shown = AppRouter::showDialog(
      "qrc:/Tarvo/UiKit/ConfirmPopup.qml",
      {{"title", "Log out"}, {"description", "Are you sure?"}, {"confirmText", "logout"}});
  ASSERT_TRUE(waitUntil([&] { return view_->item("cancelButton") != nullptr; }, 1000));
  view_->settle();
  view_->snapshot("confirm_popup");
  EXPECT_EQ(view_->text("buttonText"), "Cancel");
  ASSERT_TRUE(view_->click("cancelButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("confirmCard") == nullptr; }, 1000));
}

TEST_F(KitView, OpeningAWindowKeyTwiceBringsTheSameWindowForward) {
  auto& windows = DesktopWindows::instance();
  const QString page = "qrc:/Tarvo/UiKit/LanguageSheet.qml";
  // The key is built from the kind and the id, so chat "42" is found as "chat:42" below and by the
  // general open as well.
  windows.openChat(page, "42", "Chat");
  QQuickWindow* first = windows.windowOf("chat:42");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), QSize(900, 720));
  EXPECT_EQ(first->minimumSize(), QSize(480, 480));
  // The key is already open, so the page, sizes and title given here are ignored: the window keeps
  // its title "Chat", and no second one is made.
  windows.open(page, "chat:42", {100, 100}, {300, 300}, "Other");
  EXPECT_EQ(windows.windowOf("chat:42"), first);
  EXPECT_EQ(first->title(), "Chat");
  EXPECT_TRUE(windows.isChatWindow(first));
  EXPECT_EQ(windows.windowKeyOf(view_->window()), "");

  // A click in the secondary window makes its navigator the current one; closing it hands
  // navigation back to the main window.
  QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
  // The click matters because routes opened next go to the navigator of the window used last.
  EXPECT_EQ(windows.currentNavigator(), windows.navigatorOf(first));
  // The window is deleted after it closes, so a plain pointer could not be tested for it; the
  // guarded one turns null.
  QPointer<QQuickWindow> gone = first;
  // Sent as a key press, so this goes through the shortcuts installed in SetUp.
  QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }, 1000));
  EXPECT_EQ(windows.currentNavigator(), windows.mainNavigator());
  // With its window gone the key is free again, and there is nothing to bring forward.
  EXPECT_FALSE(windows.focus("chat:42"));

  // Ctrl+Shift+W is left alone; Ctrl+W in the main window hides it, and showMain brings it back.
  QTest::keyClick(view_->window(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(view_->window()->isVisible());
  // The main window is hidden where a secondary one would be destroyed, so the same window object
  // can be shown again.
  QTest::keyClick(view_->window(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(view_->window()->isVisible());
  windows.showMain();
  EXPECT_TRUE(view_->window()->isVisible());
  // A minimised main window comes back as it was: a second launch or the tray's "Show" restores
  // it rather than only raising it.
  view_->window()->setWindowStates(Qt::WindowMinimized | Qt::WindowMaximized);
  windows.showMain();
  // Only the minimised flag is cleared. A window that was maximised before it was minimised has to
  // come back maximised, not at its normal size.
  EXPECT_EQ(view_->window()->windowStates(), Qt::WindowStates(Qt::WindowMaximized));
  view_->window()->setWindowStates(Qt::WindowNoState);
}

TEST_F(KitView, AGuardedWindowAsksOnceAndStaysWhenDeclined) {
  auto& windows = DesktopWindows::instance();
  windows.open("qrc:/Tarvo/UiKit/LanguageSheet.qml", "call", {420, 480}, {960, 680}, "Call");
  QQuickWindow* call = windows.windowOf("call");
  ASSERT_NE(call, nullptr);
  // One counter goes up when the question starts and the other when it has been answered. While
  // they differ the question is open, which is the state the second close request must meet.
  int asked = 0;
  int answered = 0;
  bool answer = false;
  // A guard is a pair: a plain function, here constantly true, and a coroutine that asks and
  // returns whether the window may close. The coroutine reaches its captures through the stored
  // lambda, so the guard must stay in place while a question is pending.
  windows.setCloseGuard("call", {[] { return true; },
                                 [&]() -> QCoro::Task<bool> {
                                   ++asked;
                                   QTimer timer;
                                   timer.setSingleShot(true);
                                   timer.start(100);
                                   // Suspends until the timer fires, so the question stays open
                                   // for 100 ms while the event loop goes on, as a dialog waiting
                                   // for the user would.
                                   co_await timer;
                                   ++answered;
                                   co_return answer;
                                 }});
  windows.closeFront(call);
  windows.closeFront(call);  // while the question is on screen: ignored
  ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
  settleQueuedCalls();  // the answer has been acted on
  // Two close requests, one question: the second came while the first was unanswered.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(call->isVisible());
  answer = true;
  QPointer<QQuickWindow> gone = call;
  // The earlier refusal is not remembered. A new request asks again, so the count goes to 2, and
  // this time the answer lets the window go.
  windows.closeFront(call);
  ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }, 1000));
  EXPECT_EQ(asked, 2);
  // The guard refers to locals of this test, while the window registry is a singleton that
  // outlives it, so it must not keep the guard.
  windows.removeCloseGuard("call");
}

// The title bar's close button (the window system's close request): the window goes with its
// pages, and the window that takes dialogs next is the main one, at once.
TEST_F(KitView, AWindowClosedByItsTitleBarIsDestroyedWithItsPages) {
  auto& windows = DesktopWindows::instance();
  windows.openChat("qrc:/Tarvo/UiKit/LanguageSheet.qml", "7", "Chat");
  QQuickWindow* chat = windows.windowOf("chat:7");
  ASSERT_NE(chat, nullptr);
  // Makes the chat's navigator the current one first. Without this the main navigator would be
  // current already, and the hand-over below would prove nothing.
  QTest::mouseClick(chat, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(windows.currentNavigator(), windows.navigatorOf(chat));
  // Watched as well as the window, since a navigator left behind would keep its pages alive.
  QPointer<Navigator> navigator = windows.navigatorOf(chat);
  QPointer<QQuickWindow> gone = chat;
  chat->close();
  // Checked with no wait: the hand-over and the removal of the key happen within close(), while
  // the objects themselves are deleted later. A dialog opened right after the close must not land
  // in the dying window.
  EXPECT_EQ(windows.currentNavigator(), windows.mainNavigator());
  EXPECT_EQ(windows.openKeys(), QStringList{});
  ASSERT_TRUE(waitUntil([&] { return gone.isNull() && navigator.isNull(); }, 1000));
  // Opened again, it is a new window.
  windows.openChat("qrc:/Tarvo/UiKit/LanguageSheet.qml", "7", "Chat");
  // The closed window's key must not block a new one or lead to the old pointer.
  EXPECT_NE(windows.windowOf("chat:7"), nullptr);
  windows.close(windows.windowOf("chat:7"));
}

// At the member's end every secondary window closes, a guarded one without asking, and the main
// window takes what comes next.
TEST_F(KitView, EveryMemberEndClosesEverySecondaryWindow) {
  auto& windows = DesktopWindows::instance();
  // The same outcome is required for each of the three reasons, so each round opens both windows
  // again and ends the member in its own way.
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    windows.openChat("qrc:/Tarvo/UiKit/LanguageSheet.qml", "42", "Chat");
    windows.open("qrc:/Tarvo/UiKit/LanguageSheet.qml", "call", {420, 480}, {960, 680}, "Call");
    int asked = 0;
    windows.setCloseGuard("call", {[] { return true; },
                                   [&]() -> QCoro::Task<bool> {
                                     ++asked;
                                     // The guard would refuse if it were asked. A version that
                                     // consulted it would therefore leave the call window open as
                                     // well as count a question.
                                     co_return false;
                                   }});
    QPointer<QQuickWindow> chat = windows.windowOf("chat:42");
    QPointer<QQuickWindow> call = windows.windowOf("call");
    ASSERT_TRUE(chat && call);
    // Puts the current navigator in a window about to close, so that its return to the main one
    // can be seen.
    QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(5, 5));
    // The keys do not come in the order of opening: the chat was opened first and is listed last.
    ASSERT_EQ(windows.openKeys(), (QStringList{"call", "chat:42"}));

    MemberLifetime::instance().end(why);
    // Read straight after end() returns: the keys are gone by then, and the windows are destroyed
    // on a later turn of the loop.
    EXPECT_EQ(windows.openKeys(), QStringList{}) << memberEndName(why).toStdString();
    EXPECT_EQ(windows.currentNavigator(), windows.mainNavigator());
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(waitUntil([&] { return chat.isNull() && call.isNull(); }, 1000));
    EXPECT_TRUE(view_->window()->isVisible());
  }
}

TEST(RichText, SplitsMarkedParts) {
  using S = RichSpan;
  // A span holds its text, whether it was marked, and its index among the marked parts; plain text
  // has -1.
  EXPECT_EQ(splitRichText("plain"), (QList<S>{{"plain", false, -1}}));
  // In a marked part the text up to "||=" is what shows, and the rest is not part of the span:
  // "Ana||=42" gives "Ana".
  EXPECT_EQ(splitRichText("Remove %{Ana||=42%} now"),
            (QList<S>{{"Remove ", false, -1}, {"Ana", true, 0}, {" now", false, -1}}));
  // Plain spans surround the marked ones even where they are empty, so plain and marked alternate
  // and two marks give five spans. A caller can rely on that order, and the marks are numbered 0
  // and 1.
  EXPECT_EQ(
      splitRichText("%{a%}%{b%}"),
      (QList<S>{
          {"", false, -1}, {"a", true, 0}, {"", false, -1}, {"b", true, 1}, {"", false, -1}}));
  // A mark without its end is left as ordinary text, opening signs included.
  EXPECT_EQ(splitRichText("no %{end"), (QList<S>{{"no %{end", false, -1}}));
  // A mark must begin and end on one line; with a line break inside, the whole string stays plain.
  EXPECT_EQ(splitRichText("a %{line\nbreak%}"), (QList<S>{{"a %{line\nbreak%}", false, -1}}));
  // The text is escaped before the bold tags are put round it, so a name that holds angle brackets
  // shows as typed and is not taken for markup.
  EXPECT_EQ(RichTextQml::toStyledText("Delete %{<x>%}?"), "Delete <b>&lt;x&gt;</b>?");
  EXPECT_EQ(RichTextQml::toPlainText("Remove %{Ana||=42%} now"), "Remove Ana now");
  EXPECT_EQ(RichTextQml::toPlainText("plain"), "plain");
}

}  // namespace

namespace {

TEST_F(KitView, ActionMenuPicksByShortcutInAnyCaseAndOpensAboveNearTheBottom) {
  // The entries cover the kinds the menu has to tell apart: with a shortcut, without one, a
  // divider that has no value to return, and a destructive one.
  const QVariantList entries{
      QVariantMap{{"value", "reply"}, {"icon", "chatBlob"}, {"label", "Reply"}, {"shortcut", "R"}},
      QVariantMap{{"value", "copy"}, {"icon", "copy"}, {"label", "Copy"}},
      QVariantMap{{"divider", true}},
      QVariantMap{{"value", "delete"},
                  {"icon", "bin"},
                  {"label", "Delete"},
                  {"shortcut", "D"},
                  {"destructive", true}}};
  auto chosen =
      AppRouter::showDialog("qrc:/Tarvo/UiKit/DesktopActionMenu.qml",
                            {{"entries", entries}, {"anchorRect", QRectF(900, 650, 40, 20)}});
  ASSERT_TRUE(waitUntil([&] { return view_->item("desktopActionMenuCard") != nullptr; }, 1000));
  view_->settle();
  QQuickItem* card = view_->item("desktopActionMenuCard");
  // The anchor ends at y 670, which leaves 30 below it in the 700 high window, too little for
  // three entries. The card therefore opens upwards and ends 6 above the anchor's top, at 644.
  EXPECT_NEAR(card->y() + card->height(), 650 - 6, 0.5);  // above the anchor
  // Starting at the anchor's left edge, 900, a card at least 200 wide would run out of the window,
  // so its right edge is held at 992.
  EXPECT_NEAR(card->x() + card->width(), 1000 - 8, 0.5);  // shifted left, 8 from the edge
  EXPECT_GE(card->width(), 200);
  // The menu fades in; the picture is taken only when it is fully opaque.
  ASSERT_TRUE(waitUntil([&] {
    return view_->property("desktopActionMenu", "opacity").toDouble() == 1.0;
  })) << "faded in";
  view_->snapshot("desktop_action_menu");
  view_->typeText("x");  // no item has it
  EXPECT_NE(view_->item("desktopActionMenuCard"), nullptr);
  // The entry names its shortcut as a capital R, and the lower-case letter must find it too.
  view_->typeText("r");
  ASSERT_TRUE(waitUntil([&] { return chosen.isReady(); }, 1000));
  // The task is moved into runTask and cannot be used afterwards, so its completion is checked
  // before. The result is the value of the entry picked, not its label.
  QVariant result = runTask(std::move(chosen));
  EXPECT_EQ(result.toString(), "reply");
}

TEST(TarvoOrb, LevelRisesQuicklyAndFallsWithTheDecay) {
  TarvoOrbController controller;
  int modeChanges = 0;
  QObject::connect(&controller, &TarvoOrbController::modeChanged, [&] { ++modeChanges; });
  controller.listen();
  controller.listen();
  controller.speak();
  // Three calls but two changes: asking for the mode that is already set sends no signal.
  EXPECT_EQ(modeChanges, 2);
  EXPECT_EQ(controller.mode(), 2);
  TarvoOrbEnvelope orb(&controller);
  orb.tick(-1);  // first frame: nothing advances
  // The first tick has no frame before it to measure from, so the time stays at zero.
  EXPECT_EQ(orb.time(), 0);
  controller.setLevel(1);
  orb.tick(0.5);  // capped at 0.1
  // A step of half a second counts as 0.1, so that a stalled frame does not make the orb jump.
  EXPECT_NEAR(orb.time(), 0.1, 1e-12);
  // The envelope closes in on its target exponentially. One step of 0.1 towards level 1 leaves e
  // to the power -2.2 of the distance, about 0.11, so it reads about 0.89.
  EXPECT_NEAR(orb.envelope(), 1 - std::exp(-2.2), 1e-9);
  controller.setLevel(0);
  const double before = orb.envelope();
  orb.tick(0.05);  // the envelope keeps the target up a little while the level falls slowly
  EXPECT_LT(orb.envelope(), before + 0.2);
  // Five seconds in steps below the cap, long enough for the level to die away.
  for (int i = 0; i < 100; ++i) orb.tick(0.05);
  EXPECT_LT(orb.intensity(), 0.01);
  controller.drive = 0.3;
  for (int i = 0; i < 100; ++i) orb.tick(0.05);
  // The level is still 0 here, so drive alone holds the intensity at 0.3.
  EXPECT_NEAR(orb.intensity(), 0.3, 1e-3);
  controller.gain = 5;
  // With a gain of 5 the 0.3 would come to 1.5; the intensity is limited to exactly 1.
  EXPECT_EQ(orb.intensity(), 1.0);
}

TEST_F(KitView, OrbLoadsItsCompiledShader) {
  // The shader is read from the program's resources, so a build that leaves the compiled file out
  // is caught here by name and not as an empty picture.
  EXPECT_TRUE(QFile::exists(":/packages/ui_kit/res/shaders/tarvo_orb.frag.qsb"));
  auto orb = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Localization\nimport Tarvo.Desktop\n"
      "TarvoOrb { controller: TarvoOrbController { objectName: \"ctl\" } }",
      {}, engine_.get());
  ASSERT_TRUE(orb->root());
  EXPECT_EQ(orb->item("tarvoOrb")->width(), 260);
  // A time above zero shows that frames are drawn and reach the envelope. The limit is generous
  // because the first frame may be slow to come.
  ASSERT_TRUE(
      waitUntil([&] { return orb->property("tarvoOrbEnvelope", "time").toDouble() > 0; }, 10000));
  EXPECT_TRUE(orb->warnings().isEmpty()) << orb->warnings().join("\n").toStdString();
}

// Each shown orb keeps its own time: two orbs of one controller run at the pace of the frames, not
// twice as fast.
TEST_F(KitView, TwoOrbsOfOneControllerEachKeepTheirOwnTime) {
  // Started before the view is made, so the clock is ahead of both orbs from the beginning and can
  // serve as their upper limit.
  QElapsedTimer clock;
  clock.start();
  auto orbs = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\n"
      "Row { TarvoOrbController { id: ctl; objectName: \"ctl\"; level: 0.5 }\n"
      " TarvoOrb { objectName: \"first\"; controller: ctl }\n"
      " TarvoOrb { objectName: \"second\"; controller: ctl } }",
      {}, engine_.get());
  ASSERT_TRUE(orbs->root());
  QQuickItem* first = orbs->item("first");
  QQuickItem* second = orbs->item("second");
  ASSERT_TRUE(first && second);
  // Half a second of orb time is enough to tell the paces apart: if both orbs advanced one shared
  // time, it would run at about twice the clock.
  ASSERT_TRUE(waitUntil([&] { return first->property("time").toDouble() > 0.5; }, 20000));
  // A frame advances an orb by the time since the one before (a tenth of a second at most), so
  // neither orb is ahead of the clock.
  const double passed = clock.elapsed() / 1000.0 + 0.02;
  EXPECT_LE(first->property("time").toDouble(), passed);
  // The second orb must move as well, or a second orb that stood still would meet the upper limit
  // too.
  EXPECT_GT(second->property("time").toDouble(), 0);
  EXPECT_LE(second->property("time").toDouble(), passed);
}

}  // namespace

#include "desktop/single_instance.h"

namespace {

TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItself) {
  // The process id keeps the name apart from a running copy of the program and from another run of
  // the tests on the same machine.
  const QString name = QString("tarvo-test-%1").arg(QCoreApplication::applicationPid());
  SingleInstance first(name);
  SingleInstance second(name);
  // Before listen() there is nobody to answer, so the call returns false. A real launch takes that
  // as being the first.
  EXPECT_FALSE(second.notifyRunning(200));  // nobody there yet
  ASSERT_TRUE(first.listen());
  int shown = 0;
  QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shown; });
  EXPECT_TRUE(second.notifyRunning());
  // The request arrives through the event loop of the listening side, after notifyRunning has
  // returned, so it has to be waited for.
  ASSERT_TRUE(waitUntil([&] { return shown == 1; }, 2000));
}

}  // namespace

namespace {

TEST_F(KitView, ChangeLanguagePageKeepsOneChoiceAndSavesIt) {
  struct Case {
    const char* current;
    const char* tap1;
    const char* tap2;
    const char* saved;
  };
  // Without a tap, saving hands back the code the page was opened with, "de" included. In the last
  // case the first tap is on the current language and the second on another, and the later one is
  // saved.
  for (const Case c : {Case{"ru", nullptr, nullptr, "ru"}, Case{"de", nullptr, nullptr, "de"},
                       Case{"en", "en", "ro", "ro"}}) {
    auto shown = AppRouter::showSheet("qrc:/Tarvo/UiKit/ChangeLanguagePage.qml",
                                      {{"currentLanguageCode", c.current}});
    ASSERT_TRUE(waitUntil([&] { return view_->item("changeLanguagePage") != nullptr; }, 1000));
    view_->settle();
    QObject* page = view_->find("changeLanguagePage");
    EXPECT_EQ(page->property("selectedCode").toString(),
              QString(c.current) == "de" ? "" : c.current);
    // The taps run in order, and a null entry means that the case has none.
    for (const char* tap : {c.tap1, c.tap2}) {
      if (!tap) continue;
      ASSERT_TRUE(view_->clickWhenPressable(QString("languageCard_") + tap));  // a new burst
    }
    if (c.tap2) view_->snapshot("change_language_page");
    // Set up before the save is invoked, because the signal is sent during that call and a later
    // spy would miss it.
    QSignalSpy saved(page, SIGNAL(save(QString)));
    QMetaObject::invokeMethod(page, "saveLanguage");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().first().toString(), c.saved);
    ASSERT_TRUE(waitUntil([&] { return shown.isReady(); }, 1000));  // the sheet closed
  }
}

TEST_F(KitView, LanguageButtonShowsTheCodeInCapitals) {
  auto button = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nSelectLanguageButton { languageCode: \"ro\" }", {},
      engine_.get());
  EXPECT_EQ(button->text("selectLanguageCode"), "RO");
}

TEST_F(KitView, SheetFrameDropsItsHandleInTheDesktopDialogAndItsCancelMayDoNothing) {
  // One width on each side of 900, so that the same sheet is seen as a dialog and as a bottom
  // sheet.
  for (int width : {1000, 600}) {
    view_->window()->resize(width, 700);
    view_->settle();
    auto shown =
        AppRouter::showSheet("qrc:/Tarvo/UiKit/BaseViewBottomSheet.qml",
                             {{"titleKey", "change_language"}, {"allowImplicitBack", false}});
    ASSERT_TRUE(waitUntil([&] { return view_->item("baseViewBottomSheet") != nullptr; }, 1000));
    view_->settle();
    EXPECT_EQ(view_->item("sheetHandle")->isVisible(), width < 900);
    EXPECT_EQ(view_->text("toolbarTitle"), "Change language");
    view_->snapshot(QString("sheet_frame_%1").arg(width));
    // The implicit back was switched off for this sheet, yet a back asked of the router still
    // closes it and completes its task.
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return shown.isReady(); }, 1000));
  }
  view_->window()->resize(1000, 700);
}

// The sheet's header is the kit's toolbar: back, close and options as the opener's flags say.
// Back and close leave the sheet; options runs the content's operation and the sheet stays.
TEST_F(KitView, SheetHeaderShowsBackCloseOrOptionsAsItsFlagsSay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile body(dir.filePath("Body.qml"));
  ASSERT_TRUE(body.open(QIODevice::WriteOnly));
  // The content counts the calls of its own function, which is how the test sees that the options
  // button reached it.
  body.write(
      "import QtQuick\nItem { objectName: \"headerTestBody\"; property int opened: 0;"
      " function more() { opened++ } implicitHeight: 40 }\n");
  // Closed before the sheet is opened, so that the whole text is on disk when the engine reads the
  // file.
  body.close();
  struct Case {
    bool showBack;
    bool showCancel;
    bool details;
    const char* press;  // the button pressed, or none
    bool closes;        // whether that press ends the sheet
  };
  const Case cases[] = {
      {true, true, false, "toolbarBack", true},
      {false, true, false, "toolbarClose", true},
      {true, true, true, "toolbarClose", false},
      {false, false, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "back " << c.showBack << ", close " << c.showCancel
                                    << ", options " << c.details);
    QVariantMap frame{{"contentUrl", QUrl::fromLocalFile(body.fileName()).toString()},
                      {"titleKey", "change_language"},
                      {"showBack", c.showBack},
                      {"showCancelButton", c.showCancel}};
    // Naming a method of the content turns the close button into the options button. It keeps its
    // object name and place but shows another icon and calls that method, which is why the third
    // case presses toolbarClose and expects the sheet to stay.
    if (c.details) frame.insert("detailsMethod", "more");
    // The frame is a page of its own, which loads the file given as contentUrl below the toolbar.
    auto shown = AppRouter::showSheet(ui_kit::AppPopup::kSheetFrame, frame);
    ASSERT_TRUE(waitUntil([&] { return view_->item("headerTestBody") != nullptr; }, 5000));
    view_->settle();
    QQuickItem* back = view_->item("toolbarBack");
    QQuickItem* close = view_->item("toolbarClose");
    // Both buttons exist in each case; the flags change whether they can be seen, not whether they
    // are created.
    ASSERT_NE(back, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(back->isVisible(), c.showBack);
    EXPECT_EQ(close->isVisible(), c.showCancel);
    EXPECT_EQ(view_->property("toolbarCloseIcon", "name").toString(),
              c.details ? "moreSquare" : "closeSquareOption");
    EXPECT_EQ(view_->text("toolbarTitle"), "Change language");
    if (c.press) {
      ASSERT_TRUE(view_->clickWhenPressable(c.press));
      if (c.closes) {
        EXPECT_TRUE(waitUntil([&] { return shown.isReady(); }, 5000));
      } else {
        ASSERT_TRUE(waitUntil(
            [&] { return view_->property("headerTestBody", "opened").toInt() == 1; }, 5000));
        EXPECT_FALSE(shown.isReady()) << "options leave the sheet open";
      }
    }
    // The cases whose press did not close the sheet are closed here, so that each round starts
    // without a route.
    if (!shown.isReady()) {
      AppRouter::back();
      ASSERT_TRUE(waitUntil([&] { return shown.isReady(); }, 5000));
    }
    // The task can complete before the content is destroyed. Waiting for the content too keeps the
    // next round from finding the old one under the same name.
    ASSERT_TRUE(waitUntil([&] { return view_->item("headerTestBody") == nullptr; }, 5000));
  }
}

}  // namespace

#include "ui_kit/scanner/scanner_corners.h"

namespace {

// The area of the bracket in one corner: the path intersected with that quadrant.
qreal cornerArea(const QPainterPath& path, QRectF quadrant) {
  // Cuts the path down to the quadrant, flattens its curves into polygons and adds up their areas
  // with the shoelace formula.
  QPainterPath box;
  box.addRect(quadrant);
  const QPainterPath part = path.intersected(box);
  qreal area = 0;
  for (const QPolygonF& poly : part.toFillPolygons()) {
    for (int i = 0; i < poly.size(); ++i) {
      // The remainder joins the last point to the first and so closes the polygon.
      const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
      // For a unit square the four terms are 0, 1, 1 and 0; their sum of 2, halved, is the area 1.
      area += a.x() * b.y() - b.x() * a.y();
    }
  }
  // The sum is negative when the points run the other way round, hence the absolute value.
  return std::abs(area) / 2;
}

TEST(ScannerCorners, FourEqualBracketsWhateverTheBoxSize) {
  for (QSizeF box : {QSizeF(300, 400), QSizeF(600, 500)}) {
    // The span is 65 for both boxes and does not follow their size, so the brackets must come out
    // alike in the tall box and in the wide one.
    const qreal span = 390 / 6.0;
    const QPainterPath path =
        scannerCornersPath(box, box.width() * 0.8, box.height() * 0.8, 2, span, span);
    const qreal w = box.width() / 2, h = box.height() / 2;
    const qreal a = cornerArea(path, {0, 0, w, h});
    EXPECT_GT(a, 0);
    // The quadrants are given as x, y, width and height, so {w, 0, w, h} is the right upper one
    // and not an empty strip. The tolerance takes in the flattening of the curves.
    EXPECT_NEAR(cornerArea(path, {w, 0, w, h}), a, 0.5);
    EXPECT_NEAR(cornerArea(path, {0, h, w, h}), a, 0.5);
    EXPECT_NEAR(cornerArea(path, {w, h, w, h}), a, 0.5);
    // Each arm is span/2 long on both edges: the bracket fits in a span/2 square at the frame's
    // corner.
    const QRectF corner = path.intersected([&] {
                                QPainterPath p;
                                p.addRect(0, 0, w, h);
                                return p;
                              }())
                              .boundingRect();
    // Half the span is 32.5 in both directions; a longer arm on one side would pass the comparison
    // of areas if all four corners had it.
    EXPECT_NEAR(corner.width(), span / 2, 0.5);
    EXPECT_NEAR(corner.height(), span / 2, 0.5);
  }
}

TEST_F(KitView, ScannerOverlayMovesItsLineAndSweepsOnceWhenDone) {
  // Over a dark box standing in for the camera picture.
  auto overlay = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nRectangle { width: 360; height: 360; color: '#26323f'\n"
      " property alias scanning: o.scanning\n signal done()\n"
      " ScannerOverlay { id: o; anchors.fill: parent; onDone: parent.done() } }",
      {}, engine_.get());
  ASSERT_TRUE(overlay->root());
  QQuickItem* line = overlay->item("horizontalScanLine");
  // The line runs between 15 % of the box's height and the height less a sixth of the width, and
  // never stops: it turns at the foot and then at the top again.
  const qreal top = 360 * 0.15, foot = 360 - 360.0 / 6, margin = (foot - top) / 4;
  // Laid out, the line starts at the top of its run.
  ASSERT_TRUE(waitUntil([&] { return line->y() >= top - 0.5; }, 10000));
  // In the 360 x 360 box the run goes from 54 to 300, and the margin is a quarter of that, 61.5.
  // The extremes are kept while waiting and checked against the run afterwards.
  qreal highest = line->y(), lowest = line->y();
  enum { down, up, downAgain } leg = down;
  ASSERT_TRUE(waitUntil(
      [&] {
        const qreal y = line->y();
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        // The turn at the foot counts once the line has been below 238.5 and has then come back by
        // more than 2, so a small jitter on the way down is not taken for a turn.
        if (leg == down && highest > foot - margin && y < highest - 2) leg = up;
        if (leg == up && y < top + margin && y > lowest + 2) leg = downAgain;
        return leg == downAgain;
      },
      20000))
      << "the line stopped at " << line->y();
  // The half pixel on either end allows for rounding, not for leaving the run.
  EXPECT_GE(lowest, top - 0.5);
  EXPECT_LE(highest, foot + 0.5);
  overlay->snapshot("scanner_overlay");
  // A taller box (a window made taller) gives the running line its longer run at once.
  overlay->root()->setProperty("height", 600);
  // The foot moves from 300 to 540. Passing 340 is out of reach for the old run, so it proves that
  // the line took up the new one without being restarted.
  const qreal tallFoot = 600 - 360.0 / 6;
  qreal tallest = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        tallest = std::max(tallest, line->y());
        return tallest > foot + 40;
      },
      20000))
      << "the line kept its old run";
  EXPECT_LE(tallest, tallFoot + 0.5);
  overlay->root()->setProperty("height", 360);
  // Once a code is read the line gives way to one sweep across, from 15 % of the width to the
  // width less a sixth of it, and the overlay says it is done once.
  QSignalSpy done(overlay->root(), SIGNAL(done()));
  overlay->root()->setProperty("scanning", false);
  QQuickItem* bar = overlay->item("verticalScanBar");
  // Line and bar change places as soon as the property is set, before a frame is drawn.
  EXPECT_FALSE(line->isVisible());
  EXPECT_TRUE(bar->isVisible());
  ASSERT_TRUE(done.wait(20000));
  // The signal comes at the end of the sweep, so the bar stands at its last position, 360 - 60 =
  // 300.
  EXPECT_NEAR(bar->x(), 360 - 360.0 / 6, 0.5);
  EXPECT_EQ(done.size(), 1);
}

}  // namespace

namespace {

TEST_F(KitView, NavBarTitleKeepsItsMarginsAndEmptyStateHidesAButtonWithoutAction) {
  // Long titles fill the room the inset leaves: 16 on each side with no control, else 70.
  const QString longTitle = QStringLiteral("notifications_and_a_title_long_enough_to_wrap");
  auto bars = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nColumn { width: 600\n"
      " SimpleNavBar { objectName: 'plain'; titleKey: 'notifications'; showBack: false }\n"
      " SimpleNavBar { objectName: 'plainLong'; titleKey: '" +
          longTitle.toUtf8() +
          "'.repeat(3); showBack: false }\n"
          " SimpleNavBar { objectName: 'withBack'; titleKey: '" +
          longTitle.toUtf8() +
          "'.repeat(3) }\n"
          " SimpleNavBar { objectName: 'withRightButton'; titleKey: '" +
          longTitle.toUtf8() +
          "'.repeat(3); showBack: false\n"
          "   rightButton: Component { Rectangle { width: 20; height: 20 } } }\n"
          " SimpleNavBar { objectName: 'withMiddle'; titleKey: 'notifications'; showBack: false\n"
          "   middleWidget: Component { Rectangle { objectName: 'middleMark'; width: 24; height: 24 } } }\n"
          " EmptyDataWidget { width: 600; text: 'no_data'; buttonText: 'refresh' } }",
      {}, engine_.get());
  ASSERT_TRUE(bars->root());
  bars->settle();
  // Every bar has a title of the same name, so the search is kept to the one bar.
  auto titleOf = [&](const char* bar) {
    return bars->item(bar)->findChild<QQuickItem*>("navBarTitle");
  };
  struct Case {
    const char* bar;
    qreal inset;
  };
  for (const Case& c : {Case{"plainLong", 16}, Case{"withBack", 70}, Case{"withRightButton", 70}}) {
    SCOPED_TRACE(c.bar);
    QQuickItem* title = titleOf(c.bar);
    ASSERT_NE(title, nullptr);
    // The title may sit inside other items, so its own x says little; it is mapped to the bar
    // before it is compared with the inset.
    const QPointF left = title->mapToItem(bars->item(c.bar), QPointF(0, 0));
    EXPECT_NEAR(left.x(), c.inset, 0.5);
    // The inset is kept on both sides even if a control stands on one, so that the title stays
    // centred: 568 wide without a control, 460 with one.
    EXPECT_NEAR(title->width(), 600 - 2 * c.inset, 0.5);
    EXPECT_LE(title->property("lineCount").toInt(), 3);
  }
  // A short title is as wide as its text, centred.
  QQuickItem* shortTitle = titleOf("plain");
  const QPointF shortLeft = shortTitle->mapToItem(bars->item("plain"), QPointF(0, 0));
  // The middle of the 600 wide bar.
  EXPECT_NEAR(shortLeft.x() + shortTitle->width() / 2, 300, 0.5);
  EXPECT_EQ(shortTitle->property("text").toString(), "Notifications");
  // The middle widget comes before the title, the two centred together.
  QQuickItem* mark = bars->item("middleMark");
  ASSERT_NE(mark, nullptr);
  QQuickItem* middleTitle = titleOf("withMiddle");
  // The two may have different parents, so both are mapped to the bar before their positions are
  // compared.
  EXPECT_LT(mark->mapToItem(bars->item("withMiddle"), QPointF(0, 0)).x(),
            middleTitle->mapToItem(bars->item("withMiddle"), QPointF(0, 0)).x());
  // The empty state is given a button text but no action, and a button that would do nothing is
  // not shown.
  EXPECT_FALSE(bars->item("emptyDataButton")->isVisible());
  EXPECT_EQ(bars->text("emptyDataText"), "Nothing here yet");
  bars->snapshot("nav_bars_and_empty_state");
}

TEST_F(KitView, PagesOpenByTheirRegisteredNameAndAnUnknownNameIsLogged) {
  QTemporaryDir dir;
  QFile page(dir.filePath("Profile.qml"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write(
      "import QtQuick\nRectangle { objectName: 'profilePage'; property string routeName }\n");
  page.close();
  // The page is registered by name with the address of its file, so pushing it needs no knowledge
  // of where the page lives.
  AppRouter::registerPage("ProfileTestPage", QUrl::fromLocalFile(page.fileName()).toString());
  auto* nav = DesktopWindows::instance().mainNavigator();
  ASSERT_TRUE(nav);

  // Set up before the first lookup, so that the count at the end covers everything logged in
  // between.
  LogCapture log;
  EXPECT_FALSE(AppRouter::isPageRegistered("NobodysPage"));
  AppRouter::pushPage("NobodysPage");
  EXPECT_TRUE(log.contains("no page is registered as \"NobodysPage\"; nothing was opened"))
      << log.text().toStdString();
  // An unknown name must leave the navigator as it was, with no empty route that the user would
  // have to leave.
  EXPECT_TRUE(nav->routes().isEmpty());

  EXPECT_TRUE(AppRouter::isPageRegistered("ProfileTestPage"));
  AppRouter::pushPage("ProfileTestPage");
  ASSERT_TRUE(waitUntil([&] { return view_->find("profilePage") != nullptr; }, 2000));
  // The route is listed under the registered name, not under the file's address.
  EXPECT_EQ(nav->routes(), QStringList{"ProfileTestPage"});
  AppRouter::back();
  EXPECT_TRUE(waitUntil([&] { return nav->routes().isEmpty(); }, 2000));
  // Still one message: neither asking whether a name is registered nor opening a known page logs
  // anything of the kind.
  EXPECT_EQ(log.count("no page is registered"), 1);
}

}  // namespace
