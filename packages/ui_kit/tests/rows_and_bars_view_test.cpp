// The date field, the two-button row, avatars, the help row, the current-member row, the mini-app
// tab strip and the sheet toolbar, driven offscreen.
#include "ui_kit/widgets/form_kit.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class RowsAndBars : public KitViewFixture {};

// Month and day go in without padding, so 5 March 2025 is looked up as calendarDay_2025_3_5.
QString dayName(const QDate& d) {
  return QString("calendarDay_%1_%2_%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// The field is opened twice on the same bound object, which starts with an error and a null value.
// Cancelling must leave both as they were; confirming must write value and text together and empty
// the error.
TEST_F(RowsAndBars, DateFieldKeepsItsValueWhenClosedAndClearsTheErrorOnAPick) {
  auto& v = load(R"(
Rectangle {
    width: 420; height: 560; color: "#ffffff"
    property var reminder: ({ labelKey: "select", item: { value: null, text: "", error: "field_required" } })
    SelectDateRoundedWidget { objectName: "date"; x: 16; y: 16; width: 388; date: parent.reminder; futureOnly: true }
})");
  ASSERT_TRUE(v.click(child("date", "editTextPressLayer")));
  ASSERT_TRUE(waitUntil(
      [&] {
        return v.find("calendarPicker") && v.find("calendarPicker")->property("opened").toBool();
      },
      1000));
  ASSERT_TRUE(v.click("calendarCancel"));
  EXPECT_EQ(root("reminder").toMap()["item"].toMap()["error"].toString(), "field_required")
      << "closing changes nothing";
  EXPECT_TRUE(root("reminder").toMap()["item"].toMap()["value"].isNull());

  // Once the picker has gone and the field takes presses again.
  ASSERT_TRUE(waitUntil([&] { return !v.find("calendarPicker")->property("visible").toBool(); }));
  ASSERT_TRUE(burstsClosed());
  ASSERT_TRUE(v.click(child("date", "editTextPressLayer")));
  ASSERT_TRUE(
      waitUntil([&] { return v.find("calendarPicker")->property("opened").toBool(); }, 1000));
  v.settle();
  // One date serves the cell's name, the stored value and the expected text, so the three checks
  // below cannot disagree among themselves.
  const QDate today = QDate::currentDate();

  // Days before today cannot be picked in a future-only field; today can.
  if (today.day() > 1) {
    // On the 1st, yesterday belongs to the month before, so this half is left out that day.
    ASSERT_TRUE(v.clickWhenPressable(dayName(today.addDays(-1))));
    // The press on the past day is delivered but picks nothing, which shows in the confirm button
    // staying disabled.
    EXPECT_FALSE(v.item("calendarConfirm")->property("enabled").toBool());
  }
  ASSERT_TRUE(v.clickWhenPressable(dayName(today)));
  v.snapshot("date_picker");
  ASSERT_TRUE(v.click("calendarConfirm"));
  // The map is fetched afresh, because toMap() gives a copy: one taken before the confirm would
  // still hold "field_required".
  const QVariantMap item = root("reminder").toMap()["item"].toMap();
  EXPECT_EQ(item["error"].toString(), "");
  EXPECT_EQ(item["value"].toDate(), today);
  EXPECT_EQ(item["text"].toString(), FormKit::dateFieldText(today, "en"));
  v.settle();
  EXPECT_EQ(child("date", "editTextInput")->property("text").toString(),
            FormKit::dateFieldText(today, "en"));
  QQuickItem* errorLine = child("date", "editTextError");
  ASSERT_NE(errorLine, nullptr);
  // Both conditions are needed: the line must have no height left and its slide must have ended,
  // so the snapshot below shows the field at rest.
  EXPECT_TRUE(waitUntil([&] {
    return errorLine->height() == 0 && !errorLine->property("sliding").toBool();
  })) << "the error line slid shut";
  v.snapshot("date_field");
}

// No left text key is given, so the "Cancel" checked below is the row's own default.
TEST_F(RowsAndBars, TwoButtonsRowDefaultsAndADisabledRightButton) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 80; color: "#ffffff"
    property int leftTaps: 0
    property int rightTaps: 0
    TwoButtonsRowWidget { objectName: "pair"; x: 16; y: 16; width: 328; rightTextKey: "save"; rightEnabled: false
        onLeftPressed: function() { parent.leftTaps++ } onRightPressed: function() { parent.rightTaps++ } }
})");
  EXPECT_EQ(child("twoButtonsLeft", "buttonText")->property("text").toString(), "Cancel");
  EXPECT_EQ(v.item("twoButtonsLeft")->width(), v.item("twoButtonsRight")->width());
  // click() succeeds on the disabled button too, as it only delivers the press. That the press had
  // no effect is shown by rightTaps staying 0.
  ASSERT_TRUE(v.click("twoButtonsRight"));
  ASSERT_TRUE(v.click("twoButtonsLeft"));
  EXPECT_EQ(root("leftTaps").toInt(), 1);
  EXPECT_EQ(root("rightTaps").toInt(), 0);
  EXPECT_EQ(child("twoButtonsRight", "buttonBox")->property("color").value<QColor>(),
            QColor("#e2e4e2"));
  v.snapshot("two_buttons_row");
}

// Avatar a has no photo, b has a path that cannot be loaded, and c has another name, so the
// initials and their colour can be compared across the three cases.
TEST_F(RowsAndBars, AvatarsShowInitialsWithoutAPhotoOrWhenItFails) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 200; color: "#ffffff"
    Row {
        x: 16; y: 16; spacing: 12
        UserAvatarWidget { objectName: "a"; name: "Ana Pop"; size: 48; fontSize: 16 }
        UserAvatarWidget { objectName: "b"; name: "Ana Pop"; photoUrl: "/nonexistent/photo.png"; size: 48; fontSize: 16 }
        UserAvatarWidget { objectName: "c"; name: "Ion Rusu"; size: 48; fontSize: 16 }
    }
    CurrentUserRowWidget { x: 16; y: 90; width: 328; item: ({ photo: "", fullName: "Ana Pop", email: "ana@example.org" }) }
})");
  EXPECT_EQ(child("a", "avatarInitialsText")->property("text").toString(), "AP");
  // The picture item must not exist at all; one that was merely hidden would still be found here.
  EXPECT_EQ(v.item("a")->findChild<QQuickItem*>("avatarPhoto"), nullptr) << "no photo, no picture";
  // The initials of b are waited for because they appear only after the load has failed, while
  // those of a are there from the start.
  ASSERT_TRUE(waitUntil([&] { return child("b", "avatarInitials") != nullptr; }, 1000))
      << "a photo that fails shows the initials";
  EXPECT_EQ(child("a", "avatarInitials")->property("color"),
            child("b", "avatarInitials")->property("color"))
      << "same name, same colour";
  // A different name gives a different colour here, which rules out one constant colour passing
  // the check above.
  EXPECT_NE(child("a", "avatarInitials")->property("color"),
            child("c", "avatarInitials")->property("color"));
  EXPECT_EQ(v.text("currentUserName"), "Ana Pop");
  EXPECT_EQ(child("currentUserPhoto", "avatarInitials")->property("color").value<QColor>(),
            QColor("#dfe0e4"));
  v.snapshot("avatars_and_current_user");
}

TEST_F(RowsAndBars, HelpRowGlowsOnceForEightTicksAndStopsWhenGone) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 120; color: "#eaeef2"
    property int taps: 0
    Loader { id: holder; objectName: "holder"; width: 360
        sourceComponent: SupportRowWidget { objectName: "support"; width: 360; onTap: function() { holder.parent.taps++ } } }
})");
  // The row exposes its counter as a property, so the test can shorten the ticks and watch the
  // glow directly.
  QObject* counter = v.item("support")->property("countdown").value<QObject*>();
  ASSERT_NE(counter, nullptr);
  // Set before initLoop so the loop runs at this pace. Eight ticks of 30 ms come to about 240 ms,
  // well within the waits below.
  counter->setProperty("tickInterval", 30);
  QMetaObject::invokeMethod(v.item("support"), "initLoop");
  ASSERT_TRUE(waitUntil([&] { return counter->property("glowing").toBool(); }, 500));
  // rgb() leaves the alpha out, so the comparison holds however transparent the glow is at this
  // moment.
  EXPECT_EQ(child("support", "supportRowGlow")->property("color").value<QColor>().rgb(),
            QColor("#b4b1de").rgb());
  v.snapshot("support_row_glowing");
  ASSERT_TRUE(waitUntil([&] { return !counter->property("glowing").toBool(); }, 1000));
  ASSERT_TRUE(v.click("support"));
  EXPECT_EQ(root("taps").toInt(), 1);
  // The loop is started again so that the counter is in the middle of its ticks when the row is
  // taken away.
  QMetaObject::invokeMethod(v.item("support"), "initLoop");
  ASSERT_TRUE(waitUntil([&] { return counter->property("glowing").toBool(); }, 500));
  // A QPointer turns null when its object is destroyed. The raw counter pointer must not be used
  // after the next line.
  QPointer<QObject> guard(counter);
  // An inactive Loader destroys its item, but not necessarily within this call, hence the wait.
  v.item("holder")->setProperty("active", false);
  EXPECT_TRUE(waitUntil([&] { return guard.isNull(); })) << "its ticks go with the row";
}

TEST_F(RowsAndBars, MiniAppTabStripScrollsAnOutsideSelectionToTheMiddle) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 60; color: "#ffffff"
    property var picked: []
    MiniAppTabBar {
        objectName: "tabs"; width: 360; fontSize: 15; spacing: 22
        tabs: [ { label: "Overview" }, { label: "Contacts", count: "12" }, { label: "Deals" }, { label: "Tasks", count: "3" },
                { label: "Notes" }, { label: "Files" }, { label: "Calls" }, { label: "Mail" }, { label: "Meetings" },
                { label: "Invoices" }, { label: "History of changes" }, { label: "Settings and preferences" } ]
        onSelected: function(i) { const p = parent.picked.slice(); p.push(i); parent.picked = p }
    }
})");
  QQuickItem* strip = v.item("miniAppTabStrip");
  // At rest the strip stands 16 before its content's zero, which is the gap to the left of the
  // first tab.
  EXPECT_EQ(strip->property("contentX").toDouble(), -16);
  // Two tabs follow tab 9, which leaves the strip room to bring it to the middle; the last tab
  // could not get there.
  v.item("tabs")->setProperty("selectedIndex", 9);
  QQuickItem* tab = v.item("miniAppTab9");
  // Worked out anew at each call, since the tab's place within the strip changes while the strip
  // scrolls. For a strip 360 wide the target is 180, and 179 to 181 is accepted.
  const auto centre = [&] { return tab->mapToItem(strip, QPointF(tab->width() / 2, 0)).x(); };
  // The position alone could match while the strip is still gliding past, and a stopped glide
  // alone could mean it has not begun, so both must hold.
  EXPECT_TRUE(waitUntil([&] {
    return !v.property("miniAppTabGlide", "running").toBool() &&
           std::abs(centre() - strip->width() / 2) <= 1.0;
  })) << "tab 9 scrolled to the middle: "
      << centre();
  const double x = strip->property("contentX").toDouble();
  v.item("tabs")->setProperty("selectedIndex", 9);
  // A scroll may be waiting in the event queue. Without running it first, the two checks below
  // could pass too early.
  settleQueuedCalls();
  EXPECT_FALSE(v.property("miniAppTabGlide", "running").toBool());
  EXPECT_EQ(strip->property("contentX").toDouble(), x) << "the same selection scrolls nothing";
  ASSERT_TRUE(v.click("miniAppTab8"));
  // Only the tap is reported: the selections set from outside above have added nothing to the
  // list.
  EXPECT_EQ(root("picked").toList(), QVariantList{8});
  v.snapshot("mini_app_tab_bar");
}

TEST_F(RowsAndBars, ToolbarMoreButtonRunsItsActionAndTitleSitsInTheMiddle) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 120; color: "#ffffff"
    property int more: 0
    ToolbarWidget { objectName: "withMore"; y: 10; width: 360; titleKey: "notifications"; showBackButton: true; showCloseButton: true
        onMore: function() { parent.more++ } }
    ToolbarWidget { objectName: "plain"; y: 60; width: 360; titleKey: "select"; showCloseButton: true }
})");
  // Both toolbars ask for a close button, but the one with an onMore handler shows the "more" icon
  // in that place, and a press there runs the handler.
  EXPECT_EQ(child("withMore", "toolbarCloseIcon")->property("name").toString(), "moreSquare");
  EXPECT_EQ(child("plain", "toolbarCloseIcon")->property("name").toString(), "closeSquareOption");
  ASSERT_TRUE(v.click(child("withMore", "toolbarClose")));
  EXPECT_EQ(root("more").toInt(), 1);
  QQuickItem* title = child("withMore", "toolbarTitle");
  // The title runs from 80 to 280 in a toolbar 360 wide, so its middle is at 180 whatever buttons
  // stand beside it.
  EXPECT_EQ(title->x(), 80);
  EXPECT_EQ(title->width(), 200);
  QQuickItem* close = child("plain", "toolbarClose");
  // The button's right edge is mapped to the scene because its own x counts from its parent. 340
  // leaves 20 free of the 360.
  EXPECT_NEAR(close->mapToScene(QPointF(close->width(), 0)).x(), 340, 0.5) << "right-aligned";
  v.snapshot("toolbars");
}

// A list of `rows` rows 50 high in a 400-high view, with the load-more footer counting its loads.
QByteArray pagedList(int rows) {
  // The row count is spliced into the QML text. Twenty rows are 1000 high and scroll in the
  // 400-high view; three are 150 high and do not.
  return QByteArray(R"(
Rectangle {
    width: 360; height: 400; color: "#ffffff"
    property int loads: 0
    ListView {
        id: paged; objectName: "list"; anchors.fill: parent
        model: )") +
         QByteArray::number(rows) + R"(
        delegate: Text { height: 50; text: "Row " + index }
        footer: LoadMoreFooter { list: paged; onLoadMore: paged.parent.loads++ }
    }
})";
}

TEST_F(RowsAndBars, PagedListLoadsWithin70OfItsEndAndShowsNoMoreWithoutIcon) {
  auto& v = load(pagedList(20));
  QQuickItem* list = v.item("list");
  QQuickItem* footer = v.item("loadMoreFooter");
  ASSERT_NE(footer, nullptr);
  // The contentY at which the list rests on its end. contentHeight includes the footer, and
  // originY is added because a ListView may move its origin away from 0.
  const double end = list->property("contentHeight").toDouble() - list->height() +
                     list->property("originY").toDouble();
  // 71 and then 70 pin the threshold from both sides. Setting contentY moves the list without any
  // drag, and the handler has run by the time the setter returns.
  list->setProperty("contentY", end - 71);
  EXPECT_EQ(root("loads").toInt(), 0) << "71 from the end: not yet";
  list->setProperty("contentY", end - 70);
  EXPECT_EQ(root("loads").toInt(), 1) << "within 70 of the end, without a pull";
  // Nobody has reported the first load as finished, so coming closer must not ask for a second.
  list->setProperty("contentY", end - 60);
  EXPECT_EQ(root("loads").toInt(), 1) << "one load at a time";
  // The footer does not learn of a load's outcome by itself; the state is set from outside, as
  // here.
  footer->setProperty("loadState", "succeeded");
  EXPECT_EQ(v.text("loadMoreText"), tr("refresh_succeeded"));
  EXPECT_TRUE(v.item("loadMoreMessage")->isVisible());
  // Set before the scroll to the very end, which would otherwise be near enough to ask for another
  // page.
  footer->setProperty("loadState", "noMore");
  list->setProperty("contentY", end);
  EXPECT_EQ(root("loads").toInt(), 1) << "nothing more: no further loads";
  EXPECT_EQ(v.text("loadMoreText"), tr("no_more"));
  EXPECT_FALSE(v.item("loadMoreIcon")->isVisible());
  v.snapshot("load_more_footer");
}

TEST_F(RowsAndBars, AShortListShowsNoLoadingUnderItUntilAPageIsLoading) {
  auto& v = load(pagedList(3));
  // Lets the first layout finish, so that a load asked for during it would be counted below.
  v.settle();
  QQuickItem* footer = v.item("loadMoreFooter");
  ASSERT_NE(footer, nullptr);
  // Three rows never scroll: nothing is asked for, and nothing claims to be loading.
  EXPECT_EQ(root("loads").toInt(), 0);
  EXPECT_FALSE(v.item("loadMoreContent")->isVisible());
  v.snapshot("load_more_footer_short");
  // The state alone brings the footer's content into view, with no scrolling and no load asked
  // for.
  footer->setProperty("loadState", "loading");
  EXPECT_TRUE(v.item("loadMoreContent")->isVisible());
  EXPECT_EQ(v.text("loadMoreText"), tr("loading"));
  // Loaded, with nothing further: the outcome shows, never "Loading…" again.
  footer->setProperty("loadState", "noMore");
  EXPECT_EQ(v.text("loadMoreText"), tr("no_more"));
  // Back in idle the content hides again, so the last outcome does not stay under a short list.
  footer->setProperty("loadState", "idle");
  EXPECT_FALSE(v.item("loadMoreContent")->isVisible());
}

}  // namespace
