// The mini-app kit driven offscreen: page frames and hand-up, the board strip, the search field,
// chips, icons, avatars and buttons.
#include "ui_kit/util/screen_scaler.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class MiniAppKit : public KitViewFixture {
protected:
  void SetUp() override {
    KitViewFixture::SetUp();
    // Read after the base SetUp, so that it is the factor in force once the fixture is prepared.
    // Tests of parts that scale multiply by it; the page test compares plain numbers.
    k_ = ScreenScaler::instance().r(1.0);
  }
  qreal k_ = 1;  // the scaler's factor for the kit's logical sizes
};

// The placeholders are types: %1 is the holder around the page and %2 the page's first child, the
// one that may be pinned or handed up. Both keep fixed object names, so the same lookups serve
// every combination.
const QByteArray kPage = R"(
Rectangle {
    width: 390; height: 700; color: "#f5f6f8"
    %1 {
        objectName: "holder"
        anchors.fill: parent
        MiniAppScrollPage {
            gap: 16
            %2 { objectName: "header"; title: "Deals"; subtitle: "12 open"; height: 60 }
            MiniAppCard {
                objectName: "card"
                MiniAppCardTitle { title: "Pipeline"; count: 3 }
                MiniAppRow { content: Component { Text { text: "First deal" } } }
                MiniAppRow { last: true; content: Component { Text { text: "Second deal" } } }
            }
            MiniAppFullBleed { objectName: "bleed"; Rectangle { width: 390; height: 40; color: "#e7f4ef" } }
            MiniAppEmptyCard { objectName: "empty"; title: "No tasks"; subtitle: "Nothing is due today" }
        }
    }
})";

QByteArray page(const char* holder, const char* header) {
  // One arg call with both names replaces the two placeholders in a single pass over the text.
  return QString::fromUtf8(kPage)
      .arg(QString::fromLatin1(holder), QString::fromLatin1(header))
      .toUtf8();
}

TEST_F(MiniAppKit, PageHeaderIsPinnedOrHandedUpToATabHost) {
  // bodyBottom is the space left under the last child: 48 in a plain Item and 200 under a tab
  // host. The third case shows that the two outcomes are separate: its first child is not a page
  // header, so it stays pinned, yet the body still ends with 200.
  struct Case {
    const char* holder;
    const char* header;
    bool handedUp;
    qreal bodyBottom;
  };
  for (const Case& c : {Case{"Item", "MiniAppPageHeader", false, 48},
                        Case{"MiniAppTabHost", "MiniAppPageHeader", true, 200},
                        Case{"MiniAppTabHost", "MiniAppEmptyCard", false, 200}}) {
    SCOPED_TRACE(std::string(c.holder) + " / " + c.header);
    auto& v = load(page(c.holder, c.header));
    settleQueuedCalls();  // a page hands its header up on a later call
    v.settle();
    QQuickItem* header = v.item("header");
    QQuickItem* pinned = v.item("miniAppPinnedHeader");
    ASSERT_TRUE(header && pinned);
    if (c.handedUp) {
      EXPECT_EQ(header->parentItem(), v.item("tabHostHeader"));
      // With its header handed up, the pinned area collapses fully and keeps none of its own
      // padding.
      EXPECT_EQ(pinned->height(), 0);
    } else {
      EXPECT_EQ(header->parentItem(), pinned);
      // 4 above the header, 60 for the header itself and 8 below make 72.
      EXPECT_EQ(pinned->height(), 4 + 60 + 8);
      EXPECT_EQ(header->x(), 16);
    }
    // The body: card at 16 from the sides, the full-bleed child at 0 with 4 less above it.
    QQuickItem* card = v.item("card");
    QQuickItem* bleed = v.item("bleed");
    QQuickItem* empty = v.item("empty");
    EXPECT_EQ(card->y(), 8);
    EXPECT_EQ(card->x(), 16);
    EXPECT_EQ(card->width(), 390 - 32);
    EXPECT_EQ(bleed->x(), 0);
    EXPECT_EQ(bleed->width(), 390);
    // The page's gap is 16, so the full-bleed child starts 16 - 4 = 12 under the card, while the
    // card after it gets the whole 16 again.
    EXPECT_EQ(bleed->y(), card->y() + card->height() + 12);
    EXPECT_EQ(empty->y(), bleed->y() + bleed->height() + 16);
    EXPECT_EQ(v.item("miniAppBody")->height(), empty->y() + empty->height() + c.bodyBottom);
    // Always scrollable, even when the content is shorter than the view.
    EXPECT_GT(v.property("miniAppScrollBody", "contentHeight").toDouble(),
              v.item("miniAppScrollBody")->height());
    v.snapshot(QString("mini_app_page_%1_%2").arg(c.holder, c.header));
  }
}

TEST_F(MiniAppKit, BoardStripShowsCurrentColumnAndPosition) {
  // The callback records the tapped index and writes currentIndex, so one click covers the whole
  // round from the tap to the caller and back to what the strip displays.
  auto& v = load(R"(
Rectangle {
    width: 390; height: 60; color: "#ffffff"
    property int picked: -1
    MiniAppBoardStrip {
        objectName: "strip"; y: 16; x: 16; width: 358
        columnTitles: ["Lead", "Qualified", "Proposal", "Won"]
        columnColors: ["#1d4fb8", "#5b21b6", "#b54708", "#0b6e54"]
        selectCallback: function(i) { parent.picked = i; currentIndex = i }
    }
})");
  // The segment is the named item that takes the click; the bar that is seen is its first child.
  // The lookup goes by child order, so another item placed ahead of the bar would be measured in
  // its stead.
  auto bar = [&](int i) { return v.item(QString("boardSegment%1").arg(i))->childItems().at(0); };
  EXPECT_EQ(v.text("boardStripPosition"), "1/4");
  EXPECT_EQ(v.text("boardStripTitle"), "Lead");
  EXPECT_DOUBLE_EQ(bar(0)->height(), 6 * k_);
  EXPECT_EQ(bar(0)->property("color").value<QColor>(), QColor("#1d4fb8"));
  for (int i = 1; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(bar(i)->height(), 4 * k_);
    EXPECT_EQ(bar(i)->property("color").value<QColor>(), QColor("#e9ecef"));
  }
  v.snapshot("mini_app_board_strip_first");
  ASSERT_TRUE(v.click("boardSegment3"));
  EXPECT_EQ(v.root()->property("picked").toInt(), 3);
  const QStringList colours{"#1d4fb8", "#5b21b6", "#b54708", "#0b6e54"};
  // Height and colour are polled together because they take time to arrive. The exact comparisons
  // below hold only once both have reached their end values.
  EXPECT_TRUE(waitUntil([&] {
    return bar(3)->height() == 6 * k_ &&
           bar(3)->property("color").value<QColor>() == QColor(colours[3]);
  })) << "the chosen segment grows into its colour";
  // Colour fills every segment up to the current one: with index 3 all four show their own,
  // whereas at index 0 the last three were grey.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(bar(i)->property("color").value<QColor>(), QColor(colours[i])) << i;
  EXPECT_DOUBLE_EQ(bar(3)->height(), 6 * k_);
}

TEST_F(MiniAppKit, SearchFieldReportsEveryChangeAndClearsOnlyWithText) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 80; color: "#f5f6f8"
    property var seen: []
    MiniAppSearchField {
        objectName: "field"; x: 16; y: 16; width: 358; hint: "Search deals"; autofocus: true
        changeCallback: function(t) { const s = parent.seen.slice(); s.push(t); parent.seen = s }
    }
})");
  auto seen = [&] { return v.root()->property("seen").toStringList(); };
  // The click itself succeeds, since the button exists even while it is fully transparent; what
  // matters is that no report follows.
  ASSERT_TRUE(v.click("miniAppSearchClear"));  // empty: deaf to taps
  EXPECT_TRUE(seen().isEmpty());
  EXPECT_EQ(v.property("miniAppSearchClear", "opacity").toDouble(), 0);
  v.click("miniAppSearchInput");
  v.typeText("ab");
  // Each keystroke reports the whole text so far, not the character added.
  EXPECT_EQ(seen(), (QStringList{"a", "ab"}));
  EXPECT_TRUE(waitUntil([&] {
    return v.property("miniAppSearchClear", "opacity").toDouble() == 1;
  })) << "the clear button fades in";
  v.snapshot("mini_app_search_field");
  ASSERT_TRUE(v.click("miniAppSearchClear"));
  // Clearing counts as a change too and reports the empty string.
  EXPECT_EQ(seen(), (QStringList{"a", "ab", ""}));
  EXPECT_EQ(v.text("miniAppSearchInput"), "");
}

TEST_F(MiniAppKit, ChipsIconsAvatarsAndButtons) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 300; color: "#f5f6f8"
    Column {
        x: 16; y: 16; spacing: 12
        Row {
            spacing: 8
            MiniAppTintedIcon { objectName: "textIcon"; text: "AB"; icon: "people"; tint: ({background: "#eaf0fd", foreground: "#1d4fb8"}) }
            MiniAppTintedIcon { objectName: "plainIcon"; icon: "people"; tint: ({background: "#fff4e5", foreground: "#b54708"}) }
            MiniAppAvatar { objectName: "squareBig"; text: "JD"; square: true; size: 64; backgroundColor: "#0b5e48" }
            MiniAppAvatar { objectName: "squareSmall"; text: "KL"; square: true; size: 24; fontSize: 10 }
            MiniAppAvatar { objectName: "round"; text: "MN"; size: 40; backgroundColor: "#5b21b6" }
        }
        Row {
            spacing: 8
            MiniAppChip { objectName: "chipFree"; label: "Open"; dot: true; tint: ({background: "#e7f4ef", foreground: "#0b5e48"}) }
            MiniAppChip { objectName: "chipTall"; label: "Due"; chipHeight: 30; icon: "clockIcon"; tint: ({background: "#fdecea", foreground: "#c9372c"}) }
            MiniAppTaskRing { color: "#1d4fb8" }
        }
        Row {
            spacing: 8
            MiniAppSquareButton { objectName: "squareIdle"; icon: "headerSearch" }
            MiniAppSquareButton { objectName: "squareActive"; icon: "slidersIcon"; active: true }
        }
        MiniAppNavBarWidget { width: 358; title: "Customer relationships with a very long name"; appIcon: "tileCrm" }
        MiniAppNavBarWidget { width: 358; title: "Network"; dark: true; barColor: "#0b1420"; appIcon: "tileNetworking" }
    }
})");
  // Both tinted icons use the same inner object names, so the search starts from each icon and not
  // from the root. With text and icon both set, as here, the text is shown and the icon hidden.
  EXPECT_TRUE(v.item("textIcon")->findChild<QQuickItem*>("tintedIconText")->isVisible());
  EXPECT_FALSE(v.item("textIcon")->findChild<QQuickItem*>("tintedIconIcon")->isVisible());
  EXPECT_TRUE(v.item("plainIcon")->findChild<QQuickItem*>("tintedIconIcon")->isVisible());
  EXPECT_DOUBLE_EQ(v.property("squareBig", "radius").toDouble(), 12 * k_);
  // A square avatar keeps a radius of 12 whatever its size, which at size 24 is already half the
  // side. The round one takes half its size, 40 / 2 = 20.
  EXPECT_DOUBLE_EQ(v.property("squareSmall", "radius").toDouble(), 12 * k_);
  EXPECT_DOUBLE_EQ(v.property("round", "radius").toDouble(), 20 * k_);
  EXPECT_DOUBLE_EQ(v.item("chipTall")->height(), 30 * k_);
  QQuickItem* label = v.item("chipFree")->findChild<QQuickItem*>("miniAppChipLabel");
  // Without a chipHeight the chip follows its label, whose height depends on the font, so the
  // expected value is built from the measured label plus 6.
  EXPECT_DOUBLE_EQ(v.item("chipFree")->height(), label->height() + 6 * k_);
  EXPECT_EQ(v.property("squareActive", "color").value<QColor>(), QColor("#0f7b5f"));
  EXPECT_EQ(v.property("squareIdle", "color").value<QColor>(), QColor("#ffffff"));
  // No tap callback: the tap is taken and nothing happens.
  EXPECT_TRUE(v.click("squareIdle"));
  // The task ring and the two navigation bars have no checks of their own; this one and the
  // snapshot are what cover them.
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join("\n").toStdString();
  v.snapshot("mini_app_parts");
}

}  // namespace
