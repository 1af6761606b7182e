// The shared kit's popup openers on the window's navigator, driven offscreen: the message with
// its actions and route name, the confirmation its caller waits for, and the question sheet.
#include "ui_kit/routing/app_popup.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class KitPopups : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
  // Names of the open routes, the lowest first and the topmost last. An empty list means that no
  // popup is open on the main navigator.
  QStringList routes() const { return DesktopWindows::instance().mainNavigator()->routes(); }
  // A press on a bouncing control, then its burst window closing.
  void press(const QString& name) {
    // A failed ASSERT returns from press() alone. The calling test goes on with the failure
    // recorded, so callers still check the effect they wanted.
    ASSERT_TRUE(view_->clickWhenPressable(name));
    ASSERT_TRUE(burstsClosed());
  }
};

TEST_F(KitPopups, AMessageRunsItsActionsAndIsNamedByTheCallerOrTheClock) {
  QStringList log;
  struct Case {
    bool doubleButton;
    const char* press;
    QString routeName;
    QStringList expected;
  };
  // The three buttons differ in what they run: Yes calls the confirm callback, No calls neither,
  // and the single Close button calls the cancel callback. The first case also passes a route
  // name, the others leave it empty to get a generated one.
  const Case cases[] = {{true, "messagePopupYes", "askFirst", {"confirm"}},
                        {true, "messagePopupNo", "", {}},
                        {false, "messagePopupClose", "", {"cancel"}}};
  // A generated name is "route" and thirteen digits, the length of a present-day clock reading in
  // milliseconds since 1970.
  const QRegularExpression generated("^route\\d{13}$");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // The callbacks write to this one list through a reference, so it is emptied for each case. It
    // outlives them because the popup is waited away before the next round.
    log.clear();
    ui_kit::AppPopup::openMessagePopupWidget(
        {}, {}, "cancel", c.doubleButton, false, "closeCircle", [&] { log << "cancel"; },
        [&] { log << "confirm"; }, c.routeName, "confirm");
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
    view_->settle();
    ASSERT_EQ(routes().size(), 1);
    if (c.routeName.isEmpty())
      EXPECT_TRUE(generated.match(routes().first()).hasMatch()) << routes().first().toStdString();
    else
      EXPECT_EQ(routes().first(), c.routeName);
    EXPECT_EQ(view_->text("messagePopupTitle"), "Confirm");
    EXPECT_EQ(view_->text("messagePopupDescription"), "Cancel");
    // The Yes button exists in the single-button form too and is only hidden there, so its
    // visibility is compared rather than its presence.
    EXPECT_EQ(view_->item("messagePopupYes")->isVisible(), c.doubleButton);
    press(c.press);
    // Here the popup goes away by itself after a button press, unlike the confirmation popup
    // below, which its caller has to close.
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(KitPopups, TheConfirmationsCallerWaitsUntilItClosesAndItMayRefuseTapsOutside) {
  for (const bool canDismiss : {false, true}) {
    SCOPED_TRACE(canDismiss);
    int confirmed = 0;
    bool closed = false;
    ui_kit::ConfirmPopupOptions options;
    options.canDismiss = canDismiss;
    // The coroutine gets its state as parameters and captures nothing. Parameters live in the
    // coroutine's frame, while captures would live in the temporary lambda object, which is gone
    // after this statement although the coroutine is still suspended. The two references stay
    // valid because the round does not end before closed is true.
    auto waiting = [](bool& closed, int& confirmed,
                      ui_kit::ConfirmPopupOptions options) -> QCoro::Task<void> {
      co_await ui_kit::AppPopup::openConfirmPopup(
          "Delete", "It cannot come back", [&confirmed] { ++confirmed; }, "Delete the list",
          options);
      closed = true;
    }(closed, confirmed, options);
    ASSERT_TRUE(waitUntil([&] { return view_->item("confirmPopup") != nullptr; }));
    view_->settle();
    EXPECT_TRUE(routes().first().startsWith("dialog ")) << "no route name given: unnamed";
    // The cancel button follows the same option as the tap outside: a popup that may not be
    // dismissed offers neither way out.
    EXPECT_EQ(view_->item("cancelButton")->isVisible(), canDismiss);
    // A tap on the dimmed backdrop, away from the card.
    QTest::mouseClick(view_->window(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Queued work runs first, so that the refusing case is judged after the tap was handled and
    // not before.
    settleQueuedCalls();
    // canDismiss true expects an empty route list after the tap, false expects the popup's route
    // to be still there.
    EXPECT_EQ(routes().isEmpty(), canDismiss);
    if (canDismiss)
      EXPECT_TRUE(waitUntil([&] { return view_->item("confirmPopup") == nullptr; }));
    else
      EXPECT_NE(view_->item("confirmPopup"), nullptr);
    if (!canDismiss) {
      press("confirmButton");
      EXPECT_EQ(confirmed, 1);
      EXPECT_FALSE(closed) << "confirming leaves closing to the caller";
      // The confirm callback only counts, so the route is still open here. Going back removes it,
      // and that lets the awaiting coroutine continue.
      AppRouter::back();
    }
    // Both ways of closing end here, the tap outside and the step back. The wait also keeps closed
    // and confirmed alive until the coroutine has finished with them.
    ASSERT_TRUE(waitUntil([&] { return closed; }));
  }
}

TEST_F(KitPopups, AMessageClosesOnATapBesideItsCardAndOnEscapeAfterATapOnIt) {
  struct Case {
    const char* name;
    bool tapOnCardFirst;  // a tap on the card's empty part first, which takes a field's focus
    bool escape;          // closed by Escape rather than by a tap beside the card
  };
  for (const Case& c :
       {Case{"a tap beside the card", false, false}, Case{"Escape at once", false, true},
        Case{"Escape after a tap on the card", true, true}}) {
    SCOPED_TRACE(c.name);
    int cancelled = 0;
    ui_kit::AppPopup::openMessagePopupWidget(
        {}, {}, "cancel", true, false, "closeCircle", [&] { ++cancelled; }, [] {}, {}, "confirm");
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
    view_->settle();
    QQuickItem* card = view_->item("messagePopupCard");
    ASSERT_NE(card, nullptr);
    // The middle of the card's width, 4 pixels below its top edge, in scene coordinates so that it
    // can be used for a click in the window.
    const QPointF top = card->mapToScene(QPointF(card->width() / 2, 4));
    if (c.tapOnCardFirst) {
      QTest::mouseClick(view_->window(), Qt::LeftButton, Qt::NoModifier, top.toPoint());
      // The tap must be fully handled before the routes are read, or a card that closes a moment
      // later would pass as one that stayed.
      settleQueuedCalls();
      ASSERT_FALSE(routes().isEmpty()) << "a tap on the card keeps it";
      ASSERT_NE(view_->item("messagePopup"), nullptr);
    }
    if (c.escape) {
      QTest::keyClick(view_->window(), Qt::Key_Escape);
    } else {
      // Beside the card, on the same height: inside the popup's own area, outside its card.
      const QPointF card0 = card->mapToScene(QPointF(0, card->height() / 2));
      // Half of the card's left edge lies midway between the window's edge and the card: with a
      // card starting at x = 200 the click lands at x = 100.
      QTest::mouseClick(view_->window(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(int(card0.x()) / 2, int(card0.y())));
    }
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_EQ(cancelled, 0) << "closing from outside runs neither button";
  }
}

TEST_F(KitPopups, TheQuestionSheetHasACloseIconAndADividerButNoTitleAndConfirmsOnce) {
  struct Case {
    const char* name;
    bool succeeds;
    // Null stands for no answer at all and gives the failure status -1; an object is taken as the
    // body of a 403.
    Json answer;        // the service's error body when it fails
    const char* shown;  // what the sheet then says
  };
  for (const Case& c :
       {Case{"the service refuses: the sheet stays with its words", false,
             Json{{"detail", "Only admins may do this."}}, "Only admins may do this."},
        Case{"no answer came: the sheet stays with the general words", false, nullptr,
             "Something went wrong"},
        Case{"the action succeeds: the sheet closes", true, nullptr, ""}}) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so the count of failure lines further down covers this sheet
    // alone.
    LogCapture log;
    int started = 0;
    // Shared with the action by value, so the flag the action polls stays valid even if a failed
    // ASSERT leaves the test early.
    auto release = std::make_shared<bool>(false);
    ui_kit::AppPopup::actionPopup(
        "delete", "logout_description",
        [&started, release, succeeds = c.succeeds,
         answer = c.answer]() -> QCoro::Task<Either<void>> {
          ++started;
          // Runs until the test lets it end.
          while (!*release) {
            // Awaiting a 10 ms timer hands control back to the event loop on every turn. A plain
            // loop would block the thread, and the test could never press again or set the flag.
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(10);
            co_await tick;
          }
          // The values succeeds and answer are read here from the lambda object and not from the
          // coroutine's frame, so that object has to live until the action ends.
          if (!succeeds) co_return left(ServerFailure(answer, answer.is_null() ? -1 : 403));
          co_return Either<void>{};
        },
        "logout");
    ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") != nullptr; }));
    view_->settle();
    EXPECT_TRUE(view_->item("toolbarClose")->isVisible()) << "the close icon";
    // The title item is present in the toolbar but not shown; the question's heading is the
    // sheet's own actionTitle.
    EXPECT_FALSE(view_->item("toolbarTitle")->isVisible());
    EXPECT_EQ(view_->text("actionTitle"), "Log out");
    // QColor ignores the alpha bits of a plain RGB number, so the expected red is fully opaque.
    EXPECT_EQ(view_->item("actionConfirm")->property("fillColor").value<QColor>(),
              QColor(0xEF4444));
    if (c.succeeds) view_->snapshot("kit_action_sheet");
    press("actionConfirm");
    // The action has begun and now waits for the flag, which holds the sheet in its busy state for
    // the checks that follow.
    ASSERT_EQ(started, 1);
    EXPECT_NE(view_->item("kitActionSheet"), nullptr) << "open while the action runs";
    EXPECT_TRUE(view_->item("actionConfirm")->property("busy").toBool());
    press("actionConfirm");
    EXPECT_EQ(started, 1) << "a second press while it runs starts nothing";
    *release = true;
    if (c.succeeds) {
      ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") == nullptr; }));
    } else {
      // The end of busy marks the end of the action. The sheet never closes in the failing cases,
      // so its disappearance could not be waited for.
      ASSERT_TRUE(
          waitUntil([&] { return !view_->item("actionConfirm")->property("busy").toBool(); }));
      view_->settle();
      EXPECT_NE(view_->item("kitActionSheet"), nullptr) << "a failed action leaves it open";
      EXPECT_TRUE(view_->item("actionFailure")->isVisible());
      EXPECT_EQ(view_->text("actionFailure"), c.shown);
      // The failure line names the failure, never what the service wrote.
      const QStringList failed = log.lines().filter(QStringLiteral("a popup's action failed: "));
      // One attempt has failed so far, so there is exactly one line. The whole log is printed if
      // the count differs.
      ASSERT_EQ(failed.size(), 1) << log.text().toStdString();
      // The comparison is exact, so a line that also carried the service's text, such as "Only
      // admins may do this.", would fail it.
      EXPECT_EQ(failed.first(),
                QStringLiteral("a popup's action failed: ServerFailure{statusCode: %1}")
                    .arg(c.answer.is_null() ? -1 : 403));
      if (c.answer.is_object()) view_->snapshot("kit_action_sheet_refused");
      // Tried again: the old words go while it runs.
      *release = false;
      // The flag was lowered before this press. If it were still up, the second attempt would end
      // at once and the hidden failure text could not be observed.
      press("actionConfirm");
      EXPECT_EQ(started, 2);
      view_->settle();
      EXPECT_FALSE(view_->item("actionFailure")->isVisible());
      *release = true;
      // The second attempt fails like the first and leaves the sheet open. It is waited for before
      // the step back, so that no action is still running when the sheet closes.
      ASSERT_TRUE(
          waitUntil([&] { return !view_->item("actionConfirm")->property("busy").toBool(); }));
      AppRouter::back();
      ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") == nullptr; }));
    }
  }
}

// The question closes itself, and nothing else, once its action succeeded: a route shown over it
// meanwhile (its action's own follow-up, or another window's) stays, and the asker learns the
// answer only after the question has gone.
TEST_F(KitPopups, ASucceededQuestionClosesItselfAndNotTheRouteOverIt) {
  // The flag keeps the action running until the message lies over the question.
  auto release = std::make_shared<bool>(false);
  QStringList seenWhenAnswered;
  bool answered = false;
  ui_kit::ActionPopupOptions options;
  options.confirmTextKey = "delete";
  options.onConfirm = [release]() -> QCoro::Task<Either<void>> {
    while (!*release) {
      QTimer tick;
      tick.setSingleShot(true);
      tick.start(10);
      co_await tick;
    }
    co_return Either<void>{};
  };
  // The options are taken by value and so belong to the coroutine's frame. The two pointers refer
  // to locals of the test, which are not gone before the answer has been waited for.
  auto asking = [](ui_kit::ActionPopupOptions options, QStringList* seen,
                   bool* answered) -> QCoro::Task<void> {
    // The answer and the route list are written with no suspension between them, so once the test
    // sees answered, the list is filled as well.
    const bool confirmed = co_await ui_kit::AppPopup::showActionPopup("logout_description",
                                                                      "logout", std::move(options));
    *answered = confirmed;
    *seen = DesktopWindows::instance().mainNavigator()->routes();
  };
  // The coroutine is left to run on its own, which frees the test to press buttons while the asker
  // is suspended.
  detachLogged(asking(std::move(options), &seenWhenAnswered, &answered), "the question");
  ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") != nullptr; }));
  view_->settle();
  // The question was opened without a route name, so the one it got is remembered for the
  // comparison below.
  const QString question = routes().last();
  press("actionConfirm");
  // Opened while the question's action is still running, which puts the message on top. A question
  // that simply removed the topmost route would then close the message instead of itself.
  ui_kit::AppPopup::openMessagePopupWidget({}, {}, "cancel", false, false, "closeCircle", {}, {},
                                           "over", "confirm");
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
  ASSERT_EQ(routes(), (QStringList{question, "over"}));
  *release = true;
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  // The list was taken at the moment the asker continued. It holds "over" alone, which shows both
  // that the question had gone by then and that the message had not.
  EXPECT_EQ(seenWhenAnswered, QStringList{"over"}) << "the question went before the answer";
  EXPECT_EQ(routes(), QStringList{"over"});
  // The route list is already correct at this point, but the drawn sheet may take longer to go, so
  // its item is waited for.
  ASSERT_TRUE(waitUntil([&] { return view_->item("kitActionSheet") == nullptr; }));
  EXPECT_NE(view_->item("messagePopup"), nullptr);
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
}

}  // namespace
