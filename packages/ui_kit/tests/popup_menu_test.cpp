// The drop-down pop-up menu driven offscreen: opening under its anchor, sub-menus by hover and
// click, the sub-menu's side at the window's right edge, picking, Escape and clicks outside.
#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// A window `w` wide with a 32 x 32 anchor whose right edge sits at `anchorRight`.
QByteArray menuWindow(int w, int anchorRight) {
  // QString fills %1 with the window's width and %2 with the anchor's right edge, so a menu with
  // `anchorRight` 500 stands at x 468. note() copies menu.open at the moment an action runs.
  // openWhenPicked starts true, so finding it false later proves that an action ran and that the
  // menu was already closed by then.
  return QString(R"(
import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
Window {
    id: win
    width: %1; height: 600; visible: true; color: "#f4f6f8"
    property var log: []
    property bool openWhenPicked: true
    function note(what) { log = log.concat([what]); openWhenPicked = menu.open }
    Rectangle { objectName: "elsewhere"; x: 20; y: 500; width: 60; height: 40; color: "#dde3ea" }
    DesktopPopupMenu {
        id: menu
        objectName: "menu"
        x: %2 - 32; y: 40
        anchor: Rectangle {
            objectName: "anchor"
            property bool menuOpen: false
            property var toggle: null
            width: 32; height: 32; radius: 8
            color: menuOpen ? "#0f7b5f" : "#ffffff"; border.color: "#e4e7eb"
            MouseArea { anchors.fill: parent; onClicked: parent.toggle() }
        }
        items: [
            { leading: "copy", label: "Mark all read", onTap: () => win.note("read") },
            { leading: "moreSquare", label: "Sort by", children: [
                { leading: "chevronDown", label: "Newest first", onTap: () => win.note("newest") },
                { leading: "chevronDown", label: "Unread first", onTap: () => win.note("unread") } ] },
            { leading: "settings", label: "Filter", children: [
                { leading: "tagPrice", label: "With deals", onTap: () => win.note("deals") } ] },
            { leading: "bin", label: "Archive everything older than a year", onTap: () => win.note("archive") }
        ]
    }
})")
      .arg(w)
      .arg(anchorRight)
      .toUtf8();
}

// The helpers look items up in view_ by object name, so each test calls load() first. A test that
// loads again must fetch its items anew, as every load builds a new window.
class PopupMenu : public KitViewFixture {
protected:
  // The window brings its own imports.
  QmlView& load(int w, int anchorRight) {
    QmlView& v = show(menuWindow(w, anchorRight));
    v.settle();
    return v;
  }
  // A row's object name is this prefix plus its label, so the labels in menuWindow must stay
  // distinct across the main menu and the sub-menus.
  QQuickItem* row(const QString& label) { return view_->item("popupMenuRow_" + label); }
  void hover(QQuickItem* item) {
    // A failed ASSERT leaves hover() alone; the calling test goes on after it.
    ASSERT_TRUE(item);
    // QTest wants window coordinates, which are the scene's. The centre keeps the pointer clear of
    // the row's borders and of its neighbours.
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(view_->window(), c.toPoint());
    view_->settle();
  }
  bool open() { return view_->property("menu", "open").toBool(); }
  // isVisible() counts the parents too, so a card inside a hidden layer also reads as not shown.
  // The card must exist even while it is hidden, or this dereferences null.
  bool submenuShown() { return view_->item("desktopPopupSubmenuCard")->isVisible(); }
  // Gives the label of the first visible row in the sub-menu card, which tells which parent row
  // the one shared card is serving.
  QString shownSubmenuFirst() {
    QList<QQuickItem*> todo{view_->item("desktopPopupSubmenuCard")};
    while (!todo.isEmpty()) {
      QQuickItem* r = todo.takeFirst();
      if (r->objectName().startsWith("popupMenuRow_") && r->isVisible())
        return r->objectName().mid(13);
      // Children join the end of the list, so the search goes level by level and siblings keep
      // their order: "Newest first" is met before "Unread first".
      todo += r->childItems();
    }
    return {};
  }
};

TEST_F(PopupMenu, OpensUnderTheAnchorsRightEdgeAndTheAnchorTogglesIt) {
  auto& v = load(1000, 500);
  EXPECT_FALSE(open());
  ASSERT_TRUE(v.click("anchor"));
  ASSERT_TRUE(open());
  EXPECT_TRUE(v.property("anchor", "menuOpen").toBool());
  QQuickItem* card = v.item("desktopPopupMenuCard");
  const QPointF topRight = card->mapToScene(QPointF(card->width(), 0));
  // The card hangs 8 below the anchor, which starts at y 40 and is 32 high: 40 + 32 + 8 = 80.
  // Right edges line up at 500.
  EXPECT_EQ(topRight, QPointF(500, 40 + 32 + 8));
  EXPECT_EQ(card->width(), 240);
  EXPECT_EQ(row("Mark all read")->height(), 40);
  EXPECT_TRUE(
      v.item("popupMenuRow_Sort by")->findChild<QQuickItem*>("popupMenuRowChevron")->isVisible());
  // The chevron item is present in a plain row as well, merely hidden, so the check is on
  // visibility and not on a missing child.
  EXPECT_FALSE(row("Mark all read")->findChild<QQuickItem*>("popupMenuRowChevron")->isVisible());
  hover(row("Sort by"));
  v.snapshot("desktop_popup_menu_submenu_right");
  // The anchor's own click closes it (through toggle, not as a click outside).
  ASSERT_TRUE(v.click("anchor"));
  EXPECT_FALSE(open());
  EXPECT_FALSE(v.property("anchor", "menuOpen").toBool());
  ASSERT_TRUE(v.click("anchor"));
  EXPECT_TRUE(open());
  EXPECT_FALSE(submenuShown());  // a fresh opening starts without a sub-menu
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join("\n").toStdString();
}

TEST_F(PopupMenu, SubmenuOpensLeftWhenLessThan250RemainRightOfTheRow) {
  // The rows' right edge lies 6 inside the card, whose right edge is the anchor's.
  struct Case {
    int spare;  // window width minus the row's right edge
    bool right;
  };
  for (const Case& c : {Case{400, true}, Case{250, true}, Case{249, false}, Case{120, false}}) {
    SCOPED_TRACE(c.spare);
    const int w = 1000;
    // Moves the anchor so that exactly `spare` remains right of the rows. For 250 the anchor ends
    // at 756 and the rows end at 750, leaving 1000 - 750 = 250: a gap of 10 plus a card 240 wide
    // just fits. For 249 it is one short, and the card goes left.
    auto& v = load(w, w - c.spare + 6);
    ASSERT_TRUE(v.click("anchor"));
    QQuickItem* sortBy = row("Sort by");
    hover(sortBy);
    ASSERT_TRUE(submenuShown());
    QQuickItem* sub = v.item("desktopPopupSubmenuCard");
    const QPointF rowTopLeft = sortBy->mapToScene(QPointF(0, 0));
    const QPointF rowTopRight = sortBy->mapToScene(QPointF(sortBy->width(), 0));
    EXPECT_EQ(rowTopRight.x(), w - c.spare);
    const QPointF subTopLeft = sub->mapToScene(QPointF(0, 0));
    // On either side the card starts 6 above its row; the side changes x alone.
    EXPECT_EQ(subTopLeft.y(), rowTopLeft.y() - 6);
    if (c.right)
      EXPECT_EQ(subTopLeft.x(), rowTopRight.x() + 10);
    else
      EXPECT_EQ(subTopLeft.x() + sub->width(), rowTopLeft.x() - 10);
    if (c.spare == 120) v.snapshot("desktop_popup_menu_submenu_left");
  }
}

TEST_F(PopupMenu, HoverAndClicksChooseTheOneOpenSubmenu) {
  // With the anchor ending at 600 the rows end at 594, which leaves 406 to the right, so the
  // sub-menus here open on the right side.
  auto& v = load(1000, 600);
  ASSERT_TRUE(v.click("anchor"));
  hover(row("Sort by"));
  EXPECT_TRUE(submenuShown());
  EXPECT_EQ(shownSubmenuFirst(), "Newest first");
  EXPECT_EQ(row("Sort by")->property("highlighted").toBool(), true);
  hover(row("Filter"));  // another sub-menu row switches to its sub-menu
  EXPECT_EQ(shownSubmenuFirst(), "With deals");
  EXPECT_FALSE(row("Sort by")->property("highlighted").toBool());
  hover(row("Mark all read"));  // a plain row closes it
  EXPECT_FALSE(submenuShown());
  ASSERT_TRUE(v.click(row("Filter")));  // a click toggles: hovering opened it, the click closes it
  EXPECT_FALSE(submenuShown());
  ASSERT_TRUE(v.click(row("Filter")));
  EXPECT_TRUE(submenuShown());
  EXPECT_TRUE(open());
  // Opening, switching and closing sub-menus must not count as picking: no onTap has run.
  EXPECT_TRUE(v.root()->property("log").toList().isEmpty());
}

TEST_F(PopupMenu, PickingClosesTheWholeMenuBeforeTheActionRuns) {
  struct Case {
    const char* parent;  // the sub-menu to open first, or null
    const char* row;
    const char* logged;
  };
  for (const Case& c :
       {Case{nullptr, "Mark all read", "read"}, Case{"Sort by", "Unread first", "unread"},
        Case{nullptr, "Archive everything older than a year", "archive"}}) {
    SCOPED_TRACE(c.row);
    // Each case gets a fresh window, so the log holds that case's pick alone and openWhenPicked is
    // true again.
    auto& v = load(1000, 600);
    ASSERT_TRUE(v.click("anchor"));
    if (c.parent) hover(row(c.parent));
    ASSERT_TRUE(v.click(row(c.row)));
    EXPECT_FALSE(open());
    // Read from inside the action by note(), unlike the check above, which sees the state after
    // the click is over.
    EXPECT_FALSE(v.root()->property("openWhenPicked").toBool());
    EXPECT_EQ(v.root()->property("log").toStringList(), QStringList{c.logged});
    EXPECT_FALSE(v.item("desktopPopupMenuLayer")->isVisible());
  }
}

TEST_F(PopupMenu, EscapeWithFocusAndClicksOutsideCloseIt) {
  auto& v = load(1000, 600);
  ASSERT_TRUE(v.click("anchor"));
  // Keys go to the item with active focus, and the layer may get it a little after the click.
  // Without the wait Escape could be sent too early and be lost.
  ASSERT_TRUE(waitUntil([&] { return v.item("desktopPopupMenuLayer")->hasActiveFocus(); }, 1000));
  v.pressKey(Qt::Key_Escape, Qt::ShiftModifier);  // only a plain Escape
  EXPECT_TRUE(open());
  v.pressKey(Qt::Key_Escape);
  EXPECT_FALSE(open());

  ASSERT_TRUE(v.click("anchor"));
  hover(row("Sort by"));
  // A click on the sub-menu card's padding is inside the group: the menu stays open.
  QQuickItem* sub = v.item("desktopPopupSubmenuCard");
  // The point 3, 3 falls in the card's border area, before its first row, so no row takes the
  // click.
  QTest::mouseClick(v.window(), Qt::LeftButton, {}, sub->mapToScene(QPointF(3, 3)).toPoint());
  v.settle();
  EXPECT_TRUE(open());
  // This rectangle spans x 20 to 80, while the menu card starts at 600 - 240 = 360, so the click
  // lands outside both cards.
  ASSERT_TRUE(v.click("elsewhere"));
  EXPECT_FALSE(open());
  EXPECT_TRUE(v.root()->property("log").toList().isEmpty());
}

}  // namespace
