// The paged and board pages of the mini-app kit, the preset tints and the Lucide line icons,
// driven offscreen.
#include "ui_kit/widgets/lucide_icon.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class MiniAppPages : public KitViewFixture {};

// A refresh wrapper that shows the page's scroll view as it is.
const char* const kWrapper = R"(refreshWrapper: Component {
                Item {
                    objectName: "wrapper_" + pageIndex
                    property int pageIndex
                    property Item scrollView
                    anchors.fill: parent
                    Component.onCompleted: scrollView.parent = this
                }
            })";

// %1 is the holder type and %2 the refresh wrapper. The builder's Item does not scroll, so the
// page puts it in a scroll view of its own. Twelve cards give the page enough height to be
// scrolled, and their names carry page and index so that cards of different pages cannot be
// confused.
const QByteArray kPaged = R"(
Rectangle {
    width: 390; height: 600; color: "#f5f6f8"
    property var changes: []
    %1 {
        objectName: "holder"
        anchors.fill: parent
        MiniAppPagedScrollPage {
            objectName: "paged"
            gap: 16
            pageCount: 3
            storagePrefix: "deals"
            pageChanged: function(i) { changes = changes.concat([i]) }
            MiniAppPageHeader { objectName: "header"; title: "Deals"; height: 60 }
            MiniAppSearchField { objectName: "search"; hint: "Search" }
            pageBuilder: Component {
                Item {
                    property int pageIndex
                    Repeater {
                        model: 12
                        MiniAppCard {
                            objectName: "card_" + pageIndex + "_" + index
                            MiniAppRow { last: true; content: Component { Text { text: "Deal " + index } } }
                        }
                    }
                }
            }
            %2
        }
    }
})";

TEST_F(MiniAppPages, PagedPagePinsItsHeaderAndKeepsEachPagesOffset) {
  auto& v = load(QString::fromUtf8(kPaged).arg("Item", kWrapper).toUtf8());
  QTest::qWait(30);
  v.settle();
  QQuickItem* pinned = v.item("miniAppPinnedHeader");
  QQuickItem* search = v.item("search");
  ASSERT_TRUE(pinned && search);
  EXPECT_EQ(v.item("header")->parentItem(), pinned);
  // 4 above, 60 for the header and the page's gap of 16 put the search field at 80; the pinned
  // area then ends 8 below that field.
  EXPECT_EQ(search->y(), 4 + 60 + 16);
  EXPECT_EQ(pinned->height(), search->y() + search->height() + 8);
  QQuickItem* pages = v.item("miniAppPages");
  EXPECT_EQ(pages->y(), pinned->height());
  // Page 0's list: spaced by the gap, padded 16, inside the refresh wrapper, always scrollable.
  QQuickItem* scroll = v.item("miniAppPageScroll_0");
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->parentItem()->objectName(), "wrapper_0");
  EXPECT_EQ(v.item("card_0_0")->y(), 8);
  EXPECT_EQ(v.item("card_0_0")->x(), 16);
  // The scroll view was moved into the wrapper, so positions inside it are not enough: this checks
  // where the card really lies in the window, 16 from the left and 8 under the pinned area.
  EXPECT_EQ(v.item("card_0_0")->mapToScene(QPointF(0, 0)), QPointF(16, pages->y() + 8));
  EXPECT_TRUE(v.item("card_0_0")->isVisible());
  EXPECT_EQ(v.item("card_0_0")->width(), 390 - 32);
  EXPECT_EQ(v.item("card_0_1")->y(), v.item("card_0_0")->y() + v.item("card_0_0")->height() + 16);
  // The last of the twelve cards has index 11, and 48 of free space follows it.
  EXPECT_EQ(v.item("miniAppPageBody_0")->height(),
            v.item("card_0_11")->y() + v.item("card_0_11")->height() + 48);
  v.snapshot("mini_app_paged_page");

  // Scroll page 0, go to page 2 (page 0 is dropped), come back: its offset is restored.
  scroll->setProperty("contentY", 150.0);
  // goToPage is a QML function with an untyped parameter, so the call has to pass its argument as
  // a QVariant.
  v.root()->findChild<QObject*>("paged")->metaObject()->invokeMethod(
      v.root()->findChild<QObject*>("paged"), "goToPage", Q_ARG(QVariant, 2));
  v.settle();
  // Waiting until the scroll view is gone proves that the offset checked below was stored and put
  // back, not simply kept by an item that stayed alive. The scroll pointer dangles from here on,
  // so later lines look the view up by name.
  ASSERT_TRUE(waitUntil([&] { return v.item("miniAppPageScroll_0") == nullptr; }, 1000));
  EXPECT_EQ(v.property("paged", "currentPage").toInt(), 2);
  v.root()->findChild<QObject*>("paged")->metaObject()->invokeMethod(
      v.root()->findChild<QObject*>("paged"), "goToPage", Q_ARG(QVariant, 0));
  v.settle();
  ASSERT_TRUE(waitUntil([&] { return v.item("miniAppPageScroll_0") != nullptr; }, 1000));
  EXPECT_EQ(v.property("miniAppPageScroll_0", "contentY").toDouble(), 150.0);
  // Only the two moves are reported; showing page 0 at the start is not a change.
  EXPECT_EQ(v.root()->property("changes").toList(), (QVariantList{2, 0}));
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join("\n").toStdString();
}

// Pages that are long recycling lists: the builder gives the ListView, which is the page's own
// scroll view. Its offset is kept per storage key while another page is shown, while the whole
// page is gone and built again, and while another prefix (another set of lists) is shown.
const QByteArray kListPaged = R"(
Rectangle {
    width: 390; height: 600
    property var changes: []
    property bool shown: true
    property string prefix: "crm_records_21"
    Loader {
        objectName: "holder"
        anchors.fill: parent
        active: shown
        sourceComponent: MiniAppPagedScrollPage {
            objectName: "paged"
            pageCount: 3
            storagePrefix: prefix
            pageChanged: function(i) { changes = changes.concat([i]) }
            Rectangle { objectName: "title"; height: 40 }
            pageBuilder: Component {
                ListView {
                    property int pageIndex
                    objectName: "list_" + pageIndex
                    model: 300
                    delegate: Rectangle { objectName: "row_" + index; width: 390; height: 40 }
                }
            }
            %1
        }
    }
})";

TEST_F(MiniAppPages, PagedListsKeepTheirOffsetsPerKeyAcrossPagesRebuildsAndPrefixes) {
  auto& v = load(QString::fromUtf8(kListPaged).arg(kWrapper).toUtf8());
  QObject* root = v.root();
  // Looked up on every use, because the Loader destroys the page and builds another during the
  // test and a kept pointer would dangle.
  const auto paged = [&] { return root->findChild<QObject*>("paged"); };
  const auto list = [&](int i) { return v.item(QStringLiteral("list_%1").arg(i)); };
  // A ListView may move its origin as it estimates the height of its rows, so the distance from
  // the top is contentY less originY. A missing list gives -1, which cannot be mistaken for a list
  // resting at 0.
  const auto offset = [&](int i) {
    QQuickItem* l = list(i);
    return l ? l->property("contentY").toDouble() - l->property("originY").toDouble() : -1.0;
  };
  const auto goTo = [&](int i) {
    QMetaObject::invokeMethod(paged(), "goToPage", Q_ARG(QVariant, i));
    v.settle();
  };
  ASSERT_TRUE(waitUntil([&] { return list(0) != nullptr; }));
  EXPECT_EQ(list(0)->parentItem()->objectName(), "wrapper_0") << "the list is the scroll view";
  // The list takes just the height the pinned header leaves, so that it scrolls under its own
  // power and the header stays put.
  EXPECT_EQ(list(0)->height(), 600 - v.item("miniAppPinnedHeader")->height());
  EXPECT_FALSE(v.item("miniAppPageScroll_0")) << "no second scroll view around the list";

  // Scrolled, the header stays where it is, above the list.
  list(0)->setProperty("contentY", 900.0);
  v.settle();
  EXPECT_EQ(v.item("title")->mapToScene(QPointF(0, 0)).y(), 4);
  // 4 above, 40 for the title and 8 below make 52, unchanged by the list's offset of 900.
  EXPECT_EQ(v.item("miniAppPages")->y(), 4 + 40 + 8);

  // Another page (page 0 is dropped), and back.
  goTo(2);
  ASSERT_TRUE(waitUntil([&] { return list(0) == nullptr && list(2) != nullptr; }));
  EXPECT_EQ(offset(2), 0);
  // Leaves page 2 of this prefix at an offset other than zero, which gives the check of page 2
  // under the other prefix its meaning.
  list(2)->setProperty("contentY", 300.0);
  goTo(0);
  EXPECT_TRUE(waitUntil([&] { return offset(0) == 900; })) << offset(0);
  EXPECT_EQ(root->property("changes").toList(), (QVariantList{2, 0}));

  // The whole page gone and built again.
  root->setProperty("shown", false);
  v.settle();
  // The page must really be gone before it is shown again; otherwise the offset of 900 could come
  // from the old list and prove nothing about storage.
  ASSERT_TRUE(waitUntil([&] { return paged() == nullptr; }));
  root->setProperty("shown", true);
  EXPECT_TRUE(waitUntil([&] { return offset(0) == 900; })) << offset(0);

  // Another prefix starts its own lists at the top; the first comes back where it was.
  root->setProperty("prefix", "crm_records_22");
  // Waits for an offset of 0 and not merely for a list: the list's name does not contain the
  // prefix, so the old list, standing at 900, would answer to it as well.
  ASSERT_TRUE(waitUntil([&] { return list(0) != nullptr && offset(0) == 0; }));
  list(0)->setProperty("contentY", 200.0);
  root->setProperty("prefix", "crm_records_21");
  ASSERT_TRUE(waitUntil([&] { return list(0) != nullptr && offset(0) == 900; }));
  root->setProperty("prefix", "crm_records_22");
  // Each prefix has kept its own value for the same page number: 900 for the first and 200 for the
  // second.
  ASSERT_TRUE(waitUntil([&] { return list(0) != nullptr && offset(0) == 200; }));
  goTo(2);
  ASSERT_TRUE(waitUntil([&] { return list(2) != nullptr; }));
  EXPECT_EQ(offset(2), 0) << "page 2 of this prefix was never scrolled";
  // The entries are the three goTo calls, 2, 0 and 2. Rebuilding the page added none either.
  EXPECT_EQ(root->property("changes").toList(), (QVariantList{2, 0, 2}))
      << "a new prefix is not a change of page";
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join("\n").toStdString();
}

TEST_F(MiniAppPages, PagedPageUnderATabHostHandsItsTitleHeaderUp) {
  auto& v = load(QString::fromUtf8(kPaged).arg("MiniAppTabHost", kWrapper).toUtf8());
  QTest::qWait(50);
  v.settle();
  EXPECT_EQ(v.item("header")->parentItem(), v.item("tabHostHeader"));
  // The title header takes its gap along when it leaves, so the field moves from 80 up to 4.
  EXPECT_EQ(v.item("search")->y(), 4);  // the search field is now the first pinned component
  // Under a host the body ends with 200 of space.
  EXPECT_EQ(v.item("miniAppPageBody_0")->height(),
            v.item("card_0_11")->y() + v.item("card_0_11")->height() + 200);
}

QByteArray board(int columns, double fraction) {
  // The raw string needs its own delimiter because the QML contains a closing bracket followed by
  // a quote, which would end a plain one. The first arg fills every %1, so the strip's titles and
  // colours are cut to the same number as the columns.
  return QString(R"qml(
Rectangle {
    width: 390; height: 500; color: "#f5f6f8"
    MiniAppBoardPage {
        objectName: "board"
        columnCount: %1
        viewportFraction: %2
        MiniAppBoardStrip {
            columnTitles: ["Lead", "Qualified", "Won"].slice(0, %1)
            columnColors: ["#1d4fb8", "#5b21b6", "#0b6e54"].slice(0, %1)
            currentIndex: board.currentPage
            id: strip
        }
        id: board
        columnBuilder: Component {
            Rectangle {
                property int columnIndex
                property real bottomPadding
                objectName: "column_" + columnIndex
                radius: 16; color: "#ffffff"; border.color: "#e4e7eb"
                Text { x: 14; y: 14; text: "Column " + (parent.columnIndex + 1) + " (bottom " + parent.bottomPadding + ")" }
            }
        }
    }
})qml")
      .arg(columns)
      .arg(fraction)
      .toUtf8();
}

TEST_F(MiniAppPages, BoardColumnsArePaddedAtTheOuterSidesAndBetween) {
  // left and right are the paddings inside one column: 32 at an outer side of the board and 10 at
  // a side facing a neighbour, which leaves 20 between two columns. A single column has two outer
  // sides, hence 32 and 32.
  struct Case {
    int columns;
    int index;
    qreal left, right;
  };
  for (const Case& c :
       {Case{1, 0, 32, 32}, Case{3, 0, 32, 10}, Case{3, 1, 10, 10}, Case{3, 2, 10, 32}}) {
    SCOPED_TRACE(QString("%1 of %2").arg(c.index).arg(c.columns).toStdString());
    auto& v = load(board(c.columns, 1));
    QObject* b = v.root()->findChild<QObject*>("board");
    b->metaObject()->invokeMethod(b, "goToPage", Q_ARG(QVariant, c.index));
    v.settle();
    QQuickItem* column = v.item(QString("miniAppBoardColumn_%1").arg(c.index));
    QQuickItem* content = v.item(QString("miniAppBoardColumnContent_%1").arg(c.index));
    ASSERT_TRUE(column && content);
    EXPECT_EQ(content->x(), c.left);
    // The right padding is what remains of the column. For the first of three that is 390 - 32 -
    // 348 = 10.
    EXPECT_EQ(column->width() - content->x() - content->width(), c.right);
    EXPECT_EQ(content->y(), 7);
    // The space to keep free at the bottom reaches the builder's item as a property, for the
    // column to use in its own layout.
    EXPECT_EQ(v.property(QString("column_%1").arg(c.index), "bottomPadding").toDouble(), 48);
    EXPECT_EQ(v.property("board", "currentPage").toInt(), c.index);
    if (c.columns == 3 && c.index == 1) v.snapshot("mini_app_board_page");
  }
}

TEST_F(MiniAppPages, BoardWithANarrowViewportStartsAtTheLeftAndEndsAtTheRight) {
  auto& v = load(board(3, 0.85));
  QQuickItem* first = v.item("miniAppBoardColumn_0");
  ASSERT_TRUE(first);
  // 0.85 of 390 is 331.5, so part of the next column can be seen beside the first.
  EXPECT_NEAR(first->width(), 390 * 0.85, 0.01);
  EXPECT_EQ(first->mapToScene(QPointF(0, 0)).x(), 0);  // not padded to the middle
  v.snapshot("mini_app_board_page_peek");
  QObject* b = v.root()->findChild<QObject*>("board");
  b->metaObject()->invokeMethod(b, "goToPage", Q_ARG(QVariant, 2));
  v.settle();
  QQuickItem* last = v.item("miniAppBoardColumn_2");
  ASSERT_TRUE(last);
  // At the last page the row stops with its right edge at 390, so that column starts at about 58.5
  // and the one before it shows on the left.
  EXPECT_NEAR(last->mapToScene(QPointF(last->width(), 0)).x(), 390, 0.5);
}

// What a board page with drag-and-drop on it needs: a hidden header takes no room, a slide
// reports only the column it ends on and says when it is over, a new key builds the columns
// afresh without reporting a page, and a point names the column under it.
const QByteArray kKeyedBoard = R"(
Rectangle {
    width: 390; height: 500
    property var changes: []
    property int slidesDone: 0
    property bool searching: false
    property int key: 1
    function slideTo(i) { board.slideToPage(i, 300, function() { slidesDone += 1 }) }
    function columnAt(x) { return board.pageAt(board, x, 200) }
    MiniAppBoardPage {
        id: board
        objectName: "board"
        columnCount: 4
        viewportFraction: 0.86
        boardKey: parent.key
        pageChanged: function(i) { changes = changes.concat([i]) }
        Rectangle { objectName: "title"; height: 40 }
        Rectangle { objectName: "search"; height: 30; visible: searching }
        Rectangle { objectName: "strip"; height: 20 }
        columnBuilder: Component {
            Rectangle {
                property int columnIndex
                property real bottomPadding
                objectName: "column_" + columnIndex
            }
        }
    }
})";

TEST_F(MiniAppPages, ABoardSlidesToAColumnAndTakesANewKeyAfresh) {
  auto& v = load(kKeyedBoard);
  QObject* root = v.root();
  QObject* b = root->findChild<QObject*>("board");
  ASSERT_TRUE(b);
  // The hidden search field leaves no gap; shown, it sits between the two.
  EXPECT_EQ(v.item("strip")->y(), 4 + 40 + 14);
  // The strip sits at 58, is 20 high and has 7 below it, 85 in all. The hidden field adds neither
  // its 30 nor a second gap of 14.
  EXPECT_EQ(v.property("board", "headerHeight").toDouble(), 4 + 40 + 14 + 20 + 7);
  root->setProperty("searching", true);
  v.settle();
  EXPECT_EQ(v.item("search")->y(), 4 + 40 + 14);
  // Shown, the field takes 30 and one more gap of 14, which moves the strip from 58 to 102.
  EXPECT_EQ(v.item("strip")->y(), 4 + 40 + 14 + 30 + 14);

  const auto slideTo = [root](int i) {
    QMetaObject::invokeMethod(root, "slideTo", Q_ARG(QVariant, i));
  };
  // The QML side asks at a height of 200, well under the header, which ends at 102 + 20 + 7 = 129
  // with the search field shown. The result has to be received as a QVariant, as the function
  // declares no return type.
  const auto columnAt = [root](qreal x) {
    QVariant at;
    QMetaObject::invokeMethod(root, "columnAt", Q_RETURN_ARG(QVariant, at), Q_ARG(QVariant, x));
    return at.toInt();
  };
  slideTo(3);
  // The slide runs for 300 ms, so its end is awaited through the counter its callback raises.
  ASSERT_TRUE(waitUntil([&] { return root->property("slidesDone").toInt() == 1; }));
  EXPECT_EQ(root->property("changes").toList(), (QVariantList{3})) << "the columns passed are not";
  EXPECT_EQ(v.property("board", "currentPage").toInt(), 3);
  QQuickItem* last = v.item("miniAppBoardColumn_3");
  ASSERT_TRUE(last);
  EXPECT_NEAR(last->mapToScene(QPointF(last->width(), 0)).x(), 390, 0.5)
      << "the last ends at the edge";
  // The point 10 in from the right edge lies on the last column, the one 10 in from the left
  // on the one before it.
  EXPECT_EQ(columnAt(380), 3);
  // Columns are 0.86 * 390 = 335.4 wide, so with the last one flush right it begins at 54.6; a
  // point at 10 therefore falls on column 2.
  EXPECT_EQ(columnAt(10), 2);

  // A slide cut short by a jump still says it is over.
  slideTo(0);
  QMetaObject::invokeMethod(b, "goToPage", Q_ARG(QVariant, 1));
  // Checked without waiting: the jump has to end the running slide and call its callback before
  // goToPage returns. Page 0, where that slide was heading, is not reported.
  EXPECT_EQ(root->property("slidesDone").toInt(), 2);
  EXPECT_EQ(root->property("changes").toList(), (QVariantList{3, 1}));

  // A QPointer turns null when its object is destroyed. Looking up "column_1" again would not do,
  // since a rebuilt board may hold a new item of that name.
  const QPointer<QQuickItem> column = v.item("column_1");
  ASSERT_TRUE(column);
  root->setProperty("key", 2);
  v.settle();
  // The list view drops its old columns through deferred deletes, which only an event loop runs.
  EXPECT_TRUE(waitUntil([&] { return column.isNull(); }))
      << "another key builds its columns afresh";
  EXPECT_TRUE(v.item("column_0"));
  EXPECT_EQ(root->property("changes").toList(), (QVariantList{3, 1}))
      << "starting again at the first column is not the member's choice";
  EXPECT_TRUE(v.item("miniAppBoardColumns")->property("interactive").toBool());
  // Turning swiping off has to reach the inner list view, whose interactive flag decides whether a
  // drag moves it.
  b->setProperty("swipeEnabled", false);
  EXPECT_FALSE(v.item("miniAppBoardColumns")->property("interactive").toBool());
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join("\n").toStdString();
}

TEST(LucideIcon, SvgCarriesTheColourAsStrokeAndItsAlphaAsOpacity) {
  struct Case {
    QColor color;
    const char* stroke;
    const char* opacity;
  };
  // Half opacity has no exact value in QColor's 16-bit channels, so the text expected is a rounded
  // "0.5". The last case is fully transparent and still has to keep its own colour, #000001, in
  // the stroke.
  for (const Case& c :
       {Case{QColor::fromRgbF(1, 0, 0, 0.5), R"(stroke="#ff0000")", R"(stroke-opacity="0.5")"},
        Case{QColor(0x0f, 0x7b, 0x5f), R"(stroke="#0f7b5f")", R"(stroke-opacity="1")"},
        Case{QColor(0, 0, 1, 0), R"(stroke="#000001")", R"(stroke-opacity="0")"}}) {
    const QString svg = lucideIconSvg(LucideIcon::mic, c.color);
    EXPECT_TRUE(svg.contains(c.stroke)) << svg.toStdString();
    EXPECT_TRUE(svg.contains(c.opacity)) << svg.toStdString();
    EXPECT_TRUE(svg.contains(R"(viewBox="0 0 24 24")"));
    EXPECT_TRUE(svg.contains(R"(fill="none")"));
    EXPECT_TRUE(svg.contains(R"(stroke-linecap="round")") &&
                svg.contains(R"(stroke-linejoin="round")"));
  }
}

TEST(LucideIcon, EveryIconIsAValidPictureStrokedOnlyInItsColour) {
  for (const char* name : {"mic", "micOff", "video", "videoOff", "screenShare", "screenShareOff",
                           "captions", "captionsOff"}) {
    SCOPED_TRACE(name);
    const auto icon = lucideIconFromName(name);
    // An ASSERT_, because the next lines dereference the result.
    ASSERT_TRUE(icon);
    EXPECT_EQ(lucideIconName(*icon), name);
    EXPECT_TRUE(QSvgRenderer(lucideIconSvg(*icon, Qt::black).toUtf8()).isValid());
    const QImage image = renderLucideIcon(*icon, QColor(0x1d, 0x4f, 0xb8), QSize(48, 48));
    ASSERT_EQ(image.size(), QSize(48, 48));
    int inked = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const QColor p = QColor::fromRgba(image.pixel(x, y));
        // Pixels on the edge of a line are partly transparent, and undoing the premultiplication
        // there shifts their colour further, so only fully opaque ones are compared.
        if (p.alpha() < 255) continue;
        ++inked;
        // Premultiplied storage may round a channel by one.
        EXPECT_NEAR(p.red(), 0x1d, 2);
        EXPECT_NEAR(p.green(), 0x4f, 2);
        EXPECT_NEAR(p.blue(), 0xb8, 2);
      }
    // Of the 48 * 48 = 2304 pixels, more than 40 and fewer than 1152 must be opaque. The lower
    // bound also keeps the colour checks above from passing on an empty picture.
    EXPECT_GT(inked, 40);           // something is drawn
    EXPECT_LT(inked, 48 * 48 / 2);  // as lines, not filled
  }
  // The crossed-out forms differ from the plain ones.
  EXPECT_NE(renderLucideIcon(LucideIcon::mic, Qt::black, QSize(24, 24)),
            renderLucideIcon(LucideIcon::micOff, Qt::black, QSize(24, 24)));
  // An unknown name gives an empty result and not some default icon.
  EXPECT_FALSE(lucideIconFromName("camera"));
}

TEST_F(MiniAppPages, LineIconsAndPresetTintsShowTheirColours) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 160; color: "#ffffff"
    Row {
        x: 12; y: 12; spacing: 12
        Repeater {
            model: ["mic", "micOff", "video", "videoOff", "screenShare", "screenShareOff", "captions", "captionsOff"]
            LucideIcon { objectName: "lucide_" + modelData; name: modelData; size: 32; color: "#c9372c" }
        }
    }
    Flow {
        x: 12; y: 64; width: 366; spacing: 8
        Repeater {
            model: MiniAppTints.all
            MiniAppChip { objectName: "tint_" + index; label: "Tint " + index; dot: true; tint: modelData }
        }
    }
})");
  QQuickItem* mic = v.item("lucide_micOff");
  ASSERT_TRUE(mic);
  EXPECT_EQ(mic->width(), 32);
  // The picture must be ready before the window is grabbed, or the count of red pixels would be
  // taken from an empty place.
  ASSERT_TRUE(
      waitUntil([&] { return mic->property("status").toInt() == 1; }, 1000));  // Image.Ready
  const QImage shot = v.window()->grabWindow();
  int red = 0;
  const QPointF at = mic->mapToScene(QPointF(0, 0));
  // Item coordinates are used directly as pixel positions, which holds at a device pixel ratio of
  // 1. The mask drops alpha, and the exact match counts only pixels the line covers fully, not
  // those blended with the white behind.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((shot.pixel(int(at.x()) + x, int(at.y()) + y) & 0xFFFFFF) == 0xc9372c) ++red;
  EXPECT_GT(red, 20);
  // A chip is matched to its tint by index alone, so the list QML sees and the C++ array must have
  // the same order.
  for (size_t i = 0; i < MiniAppTints::all.size(); ++i) {
    QQuickItem* chip = v.item(QString("tint_%1").arg(i));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->property("color").value<QColor>(), MiniAppTints::all[i].background);
    EXPECT_EQ(chip->findChild<QQuickItem*>("miniAppChipLabel")->property("color").value<QColor>(),
              MiniAppTints::all[i].foreground);
  }
  v.snapshot("lucide_icons_and_tints");
}

}  // namespace
