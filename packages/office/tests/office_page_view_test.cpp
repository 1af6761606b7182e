// The office page offscreen over the real controller and data layer, with reduced motion: its
// loading, failed, empty and full floors, a knock from a door card, and the knock popup.
#include "desktop/app_lifecycle.h"
#include "office/office_knocks.h"
#include "office/office_page_state.h"
#include "office_screen_fixture.h"
#include "ui_kit/reduced_motion.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"
#include "support/route_catcher.h"

namespace {

class OfficePageViewTest : public OfficeScreenTest {
protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    ReducedMotion::instance().setReduced(true);
    OfficePageState::useLocator(&locator);
  }
  void TearDown() override {
    view.reset();
    OfficePageState::useLocator(nullptr);
    ReducedMotion::instance().setReduced(false);
    OfficeScreenTest::TearDown();
  }
  void open(int width = 1280, int height = 820) {
    view = QmlView::fromText(QByteArrayLiteral("import QtQuick\nimport Tarvo.Office\n"
                                               "Item { width: %1; height: %2\n"
                                               "  OfficePage { anchors.fill: parent } }")
                                 .replace("%1", QByteArray::number(width))
                                 .replace("%2", QByteArray::number(height)),
                             {}, engine.get());
    ASSERT_TRUE(view && view->root());
  }
  // The shown items named `name` inside the item named `holder`.
  QList<QQuickItem*> itemsIn(const char* holder, const char* name) {
    QQuickItem* root = view->item(QLatin1String(holder));
    QList<QQuickItem*> out;
    for (QQuickItem* item : view->shownItems()) {
      if (item->objectName() != QLatin1String(name)) continue;
      for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up == root) {
          out << item;
          break;
        }
    }
    return out;
  }
  bool shows(const QString& objectName) {
    QQuickItem* item = view->item(objectName);
    return item && item->isVisible();
  }

  // The program's engine draws with the kit's picture providers.
  std::unique_ptr<QQmlEngine> engine = kitEngine();
  std::unique_ptr<QmlView> view;
};

TEST_F(OfficePageViewTest, TheFullFloorShowsRoomsOfficesAndFloors) {
  open();
  ASSERT_TRUE(waitUntil([&] { return shows("room_meet"); }, 10000));
  view->settle();
  EXPECT_TRUE(shows("room_stage"));
  EXPECT_TRUE(shows("office_p1"));
  EXPECT_TRUE(shows("office_p2"));
  EXPECT_TRUE(shows("floor_f1"));
  EXPECT_TRUE(shows("floor_f2"));
  EXPECT_FALSE(shows("officeSkeleton"));
  EXPECT_EQ(view->text("officesCount"), "2 online · 0 offline");
  EXPECT_EQ(view->text("officePresence"), "2 of 2 online");
  // The floor list's title carries the building, the floor's own title the layers.
  const auto titleIcon = [&](const char* title) {
    QQuickItem* item = view->item(QString::fromLatin1(title));
    auto* icon = item ? item->findChild<QQuickItem*>("sectionIcon") : nullptr;
    return icon && icon->isVisible() ? icon->property("name").toString() : QString();
  };
  EXPECT_EQ(titleIcon("floorsTitle"), "building");
  EXPECT_EQ(view->property("floorsTitle", "text").toString(), "Floors");
  for (const char* swatch : {"floorKey_Online", "floorKey_Offline", "floorKey_Live room"})
    EXPECT_TRUE(shows(QString::fromLatin1(swatch))) << swatch;
  // 1280 wide: the floor list stands beside the main column.
  EXPECT_GT(view->item("floor_f1")->mapToScene({0, 0}).x(),
            view->item("office_p2")->mapToScene({0, 0}).x());
  view->snapshot(QStringLiteral("office-full-floor"));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// Presence news reloads the floor; the cards of rooms and offices that stay are the same items,
// changed in place, so their decorations keep running instead of starting over.
TEST_F(OfficePageViewTest, AReloadChangesTheCardsThatStayInPlace) {
  open();
  ASSERT_TRUE(waitUntil([&] { return shows("office_p2"); }, 10000));
  view->settle();
  QQuickItem* room = view->item("room_meet");
  QQuickItem* office = view->item("office_p2");
  QQuickItem* floor = view->item("floor_f1");
  ASSERT_TRUE(room && office && floor);
  const double roomHeight = room->height();
  ASSERT_TRUE(realtime.waitFor([&] { return subscribed("office:o1"); }));
  // Bo leaves the office for the meeting room.
  chat.officePresence["o1"]["occupancy"]["meet"].push_back(Json{{"sso_id", "bo"}});
  const int loads = served("GET", "/api/offices/o1/presence/");
  chat.announceOffice("o1", "presence.changed", Json::object());
  settle(200);
  clock.advance(std::chrono::milliseconds(1100));
  ASSERT_TRUE(waitUntil([&] { return served("GET", "/api/offices/o1/presence/") == loads + 1; }));
  view->settle();
  EXPECT_EQ(view->item("room_meet"), room);
  EXPECT_EQ(view->item("office_p2"), office);
  EXPECT_EQ(view->item("floor_f1"), floor);
  ASSERT_TRUE(waitUntil([&] { return room->property("room").toMap().value("count") == 2; }));
  EXPECT_GE(room->height(), roomHeight);
  // Another floor replaces the rooms and offices; a floor card stays.
  ASSERT_TRUE(view->click("floor_f2"));
  ASSERT_TRUE(waitUntil([&] { return shows("office_p3"); }, 10000));
  view->settle();
  EXPECT_EQ(view->item("room_meet"), nullptr);
  EXPECT_EQ(view->item("floor_f1"), floor);
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(OfficePageViewTest, AKnockFromTheDoorCardGoesOutAndCanBeWithdrawn) {
  open();
  ASSERT_TRUE(waitUntil([&] { return shows("floor_f2"); }, 10000));
  view->settle();
  ASSERT_TRUE(view->click("floor_f2"));
  ASSERT_TRUE(waitUntil([&] { return shows("office_p3"); }, 10000));
  view->settle();
  ASSERT_TRUE(waitUntil([&] { return shows("knock_p3"); }));
  ASSERT_TRUE(view->click("knock_p3"));
  ASSERT_TRUE(waitUntil([&] { return served("POST", "/api/rooms/p3/knocks/") == 1; }));
  ASSERT_TRUE(waitUntil([&] { return shows("cancelKnock_p3"); }));
  view->settle();
  view->snapshot(QStringLiteral("office-knocking"));
  ASSERT_TRUE(view->click("cancelKnock_p3"));
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& r : chat.requests)
      if (r.method == "DELETE" && r.path.startsWith("/api/rooms/p3/knocks/")) return true;
    return false;
  }));
}

// Faces with photos: Bo's desk on the floor card shows his photo cut to a circle; Dee, in the
// meeting room, has a photo that cannot be had, and her face is left an empty shape, with no
// initials behind it; the member, without a photo, shows their initials.
TEST_F(OfficePageViewTest, FacesCutTheirPhotosAndLeaveAFailedOneEmpty) {
  PhotoServer photos;
  Json& members = chat.officePresence["o1"]["members"];
  members[0]["user"]["photo"] = Json{{"url", photos.url("/photo.png").toStdString()}};
  members.push_back(
      Json{{"sso_id", "dee"},
           {"user", Json{{"sso_id", "dee"},
                         {"display_name", "Dee Dunn"},
                         {"photo", {{"url", photos.url("/gone.png").toStdString()}}}}},
           {"level", "active"}});
  chat.officePresence["o1"]["occupancy"]["meet"].push_back(Json{{"sso_id", "dee"}});
  open();
  ASSERT_TRUE(waitUntil([&] { return shows("room_meet") && shows("floor_f1"); }, 10000));
  view->settle();
  // The faces under `holder` whose person has a photo.
  const auto photosIn = [&](const char* holder) { return itemsIn(holder, "facePhoto"); };
  const QList<QQuickItem*> desks = photosIn("floor_f1");
  ASSERT_EQ(desks.size(), 1) << "Bo's desk";
  ASSERT_TRUE(waitUntil([&] { return desks[0]->property("ready").toBool(); }, 5000));
  const qreal r = desks[0]->width() / 2;
  EXPECT_TRUE(isCutToItsCorners(*view, desks[0], {r, r, r, r}, Qt::red));

  const QList<QQuickItem*> room = photosIn("room_meet");
  ASSERT_EQ(room.size(), 1) << "Dee's face";
  QQuickItem* dee = room[0];
  ASSERT_TRUE(waitUntil([&] { return dee->property("failed").toBool(); }, 5000));
  view->settle();
  QQuickItem* deeFace = dee->parentItem();
  for (QQuickItem* initials : itemsIn("room_meet", "faceInitials"))
    EXPECT_NE(initials->parentItem(), deeFace) << "no initials behind Dee's photo";
  const qreal mid = dee->width() / 2;
  EXPECT_EQ(pixelOf(*view, dee, {mid, mid}), pixelOf(*view, dee, {0.5, 0.5}))
      << "the card shows through where the photo would be";
  EXPECT_EQ(itemsIn("room_meet", "faceInitials").size(), 1) << "the member's, who has no photo";
  view->snapshot("office_faces_with_photos");
}

TEST_F(OfficePageViewTest, LoadingFailedAndEmptyStates) {
  chat.officePresence["o1"]["occupancy"] = Json{{"meet", nullptr}};
  chat.holdIf = [](const RecordedRequest& r) { return r.path.endsWith("/presence/"); };
  open(900, 700);
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 10000));
  view->settle();
  EXPECT_TRUE(shows("officeSkeleton"));
  view->snapshot(QStringLiteral("office-loading"));
  chat.holdIf = nullptr;
  chat.releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return shows("officeFailed"); }, 10000));
  view->settle();
  // "Try again" is a text button: its label in accent, nothing filled around it.
  ASSERT_TRUE(shows("officeRetry"));
  EXPECT_EQ(view->property("officeRetry", "color").value<QColor>().alpha(), 0);
  QQuickItem* retryLabel = view->item("officeRetry")->findChild<QQuickItem*>("textBtnLabel");
  ASSERT_NE(retryLabel, nullptr);
  EXPECT_EQ(retryLabel->property("text").toString(), "Try again");
  EXPECT_EQ(retryLabel->property("color").value<QColor>(), QColor(0x0F, 0x76, 0x6E));
  view->snapshot(QStringLiteral("office-failed"));
  // An office that has no floors yet.
  chat.offices = {Json{{"id", "o2"}, {"name", "Annex"}, {"is_main", true}}};
  repository->reset();
  runTask(view->root()->findChild<OfficePageState*>()->controller()->load());
  ASSERT_TRUE(waitUntil([&] { return shows("officeEmpty"); }, 10000));
  view->settle();
  view->snapshot(QStringLiteral("office-empty"));
}

// The loading placeholder's light band lights its grey blocks as it passes and leaves the page
// between them as it is.
TEST_F(OfficePageViewTest, TheShimmerLightsOnlyThePlaceholdersBlocks) {
  ReducedMotion::instance().setReduced(false);
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Office\n"
      "Rectangle { width: 900; height: 700; color: OfficeKit.background\n"
      "  OfficeSkeleton { objectName: \"skeleton\"; contentWidth: 900; width: 900 } }");
  ASSERT_TRUE(view && view->root());
  QQuickItem* skeleton = view->item("skeleton");
  QObject* loop = view->find("shimmerLoop");
  ASSERT_TRUE(skeleton && loop);
  EXPECT_TRUE(loop->property("running").toBool()) << "the band moves";
  loop->setProperty("paused", true);
  // Three room placeholders of (900 - 20) / 3 across, 10 apart, from 26 down: the band's middle
  // on the gap between the first two.
  const double gap = (900.0 - 20) / 3 + 5;
  skeleton->setProperty("bandX", gap - 60);
  view->settle();
  const QImage image = view->window()->grabWindow();
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
  };
  const QColor background(0xF4, 0xF6, 0xF8), placeholder(0xE9, 0xED, 0xF2);
  const double scale = image.width() / 900.0;
  const auto at = [&](double x, double y) {
    return image.pixelColor(int(x * scale), int(y * scale));
  };
  EXPECT_TRUE(near(at(gap, 86), background)) << at(gap, 86).name().toStdString();
  EXPECT_TRUE(near(at(5, 7), placeholder))
      << "far from the band: " << at(5, 7).name().toStdString();
  // The second card's title bar, from 12 inside it, 38 down: lit by the band.
  const QColor lit = at(gap + 5 + 12 + 4, 44);
  EXPECT_GT(lit.red(), placeholder.red() + 3) << lit.name().toStdString();
  EXPECT_GT(lit.blue(), placeholder.blue() + 2) << lit.name().toStdString();
  view->snapshot(QStringLiteral("office-shimmer"));
}

// A plain card casts its soft shadow; a muted card, a focused one and an orbit do not.
TEST_F(OfficePageViewTest, OnlyPlainCardsCastTheCardShadow) {
  struct Case {
    const char* frame;
    bool muted, shadow;
  };
  for (const Case& c : {Case{"none", false, true}, Case{"none", true, false},
                        Case{"focus", false, false}, Case{"self", false, false}}) {
    view = QmlView::fromText(
        QByteArrayLiteral("import QtQuick\nimport Tarvo.Office\n"
                          "Rectangle { width: 200; height: 120; color: \"white\"\n"
                          "  CardFrame { x: 20; y: 20; width: 160; height: 80; frame: \"%F\";"
                          " muted: %M; onScreen: false } }")
            .replace("%F", c.frame)
            .replace("%M", c.muted ? "true" : "false"));
    ASSERT_TRUE(view && view->root());
    view->settle();
    QQuickItem* shadow = view->item("cardShadow");
    ASSERT_NE(shadow, nullptr) << c.frame;
    EXPECT_EQ(shadow->isVisible(), c.shadow) << c.frame << (c.muted ? " muted" : "");
    if (c.shadow) {
      const QImage image = view->window()->grabWindow();
      const double scale = image.width() / 200.0;
      // Below the card's bottom edge, a faint dark line; far from it, white.
      const QColor under = image.pixelColor(int(100 * scale), int(100.5 * scale));
      EXPECT_LT(qGray(under.rgb()), 255) << under.name().toStdString();
      EXPECT_GT(qGray(under.rgb()), 230) << "soft: " << under.name().toStdString();
      EXPECT_EQ(image.pixelColor(int(100 * scale), int(110 * scale)), QColor(Qt::white));
    }
  }
}

// On a stage, a free place offers its seat and a taken one names who sits there, as tooltips.
TEST_F(OfficePageViewTest, StagePlacesOfferTheSeatOrNameWhoSitsThere) {
  chat.officePresence["o1"]["occupancy"]["stage"] = Json::array({Json{{"sso_id", "bo"}}});
  open();
  ASSERT_TRUE(waitUntil([&] { return shows("stagePlace1"); }, 10000));
  view->settle();
  const auto hoverOver = [&](const char* name, double across) {
    QQuickItem* place = view->item(QString::fromLatin1(name));
    const QPointF at = place->mapToScene({place->width() * across, place->height() / 2});
    QTest::mouseMove(view->window(), at.toPoint());
  };
  hoverOver("stagePlace1", 0.5);
  ASSERT_TRUE(waitUntil([&] { return view->shownTexts().contains("Take a seat in Town hall"); }))
      << view->shownTexts().join(" | ").toStdString();
  view->snapshot(QStringLiteral("office-stage-seat-tooltip"));
  hoverOver("stagePlace0", 0.85);  // beside the face, on the place itself
  ASSERT_TRUE(waitUntil([&] { return view->shownTexts().contains("Bo Brown"); }))
      << view->shownTexts().join(" | ").toStdString();
  EXPECT_FALSE(view->shownTexts().contains("Take a seat in Town hall"));
}

TEST_F(OfficePageViewTest, TheKnockPopupNamesTheKnocker) {
  // The program in front with its main window: a knock opens the popup over it, as it does for a
  // person, and the popup the knocks asked for is the one shown here.
  RouteCatcher router({1280, 820});
  AppLifecycle::instance().setWindowShown(true);
  AppLifecycle::instance().setApplicationActive(true);
  const auto restore = qScopeGuard([] { AppLifecycle::instance().resetForTesting(); });
  OfficeKnocks::start(QStringLiteral("me"), &locator);
  realtimeRepository->subscribeChannel(QStringLiteral("office:o1"));
  ASSERT_TRUE(realtime.waitFor([&] { return subscribed("office:o1"); }));
  chat.knockAs(officeUser("bo", "Bo Brown"), QStringLiteral("p1"));
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }));
  ASSERT_TRUE(waitUntil([&] { return !router.routes.isEmpty(); }));
  ASSERT_EQ(router.routes.constLast().how, "dialog");
  view =
      QmlView::fromUrl(QUrl(router.routes.constLast().url), router.routes.constLast().properties);
  ASSERT_TRUE(view && view->root());
  settle(300);  // the icons
  view->settle();
  EXPECT_EQ(view->text("knockText"), "Bo Brown is knocking");
  view->snapshot(QStringLiteral("office-knock-popup"));
  ASSERT_TRUE(view->click("letIn"));
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& r : chat.requests)
      if (r.path.startsWith("/api/rooms/p1/knocks/") && r.path.endsWith("/admit/")) return true;
    return false;
  }));
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value());
  OfficeKnocks::stop();
}

}  // namespace

TEST_F(OfficePageViewTest, TheCompactTabsBarShowsTheOfficeAndSwitchesSpaces) {
  // Alone, the bar says "Office" and its switch opens nothing.
  auto bare = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Office\n"
      "Item { width: 390; height: 60\n  OfficeNavBar {} }");
  ASSERT_TRUE(bare && bare->root());
  EXPECT_EQ(bare->text("officeNavBarTitle"), "Office");
  ASSERT_TRUE(bare->click("officeNavBarSwitch"));
  EXPECT_FALSE(bare->property("spacesPopup", "visible").toBool());
  bare.reset();

  // Built after the page, as the compact layout's tab does: the page's office and its spaces.
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Office\n"
      "Item { width: 390; height: 820\n"
      "  OfficePage { y: 60; width: 390; height: 760; withHeader: false; bottomInset: 64 }\n"
      "  OfficeNavBar { width: 390 } }");
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return view->text("officeNavBarTitle") == "HQ"; }, 10000));
  EXPECT_FALSE(shows("officeHeader")) << "the tab's page has no header of its own";
  view->settle();
  ASSERT_TRUE(view->click("officeNavBarSwitch"));
  ASSERT_TRUE(waitUntil([&] { return view->property("spacesPopup", "visible").toBool(); }));
  view->settle();
  view->snapshot(QStringLiteral("office-compact-tab"));
}

TEST_F(OfficePageViewTest, FreeSeatsAreDashedAndTheirLookMovesOverAFifthOfASecond) {
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Office\n"
      "Rectangle { width: 80; height: 80; color: \"white\"\n"
      "  Seat { objectName: \"seat\"; x: 10; y: 10; size: 60; tip: \"Take a seat\" } }");
  ASSERT_TRUE(view && view->root());
  view->settle();
  QQuickItem* outline = view->item("seatOutline");
  ASSERT_NE(outline, nullptr);
  EXPECT_FALSE(outline->property("solid").toBool());
  EXPECT_EQ(outline->property("color").value<QColor>(), QColor(0x8A, 0x95, 0xA4)) << "faint";

  // Along the outline's circle: a sample is inked when the pixel nearest it (or, `near`, any of
  // the four around it) is darker than the background.
  const auto ring = [&](bool near) {
    const QImage image = view->window()->grabWindow();
    int inked = 0;
    int gaps = 0;
    for (int a = 0; a < 360; a += 2) {
      const double x = 40 + 29.5 * std::cos(a * M_PI / 180);
      const double y = 40 + 29.5 * std::sin(a * M_PI / 180);
      bool dark = qGray(image.pixel(int(std::lround(x)), int(std::lround(y)))) < 235;
      if (near)
        for (int dx = 0; dx < 2; ++dx)
          for (int dy = 0; dy < 2; ++dy)
            dark = dark || qGray(image.pixel(int(std::floor(x - 0.5)) + dx,
                                             int(std::floor(y - 0.5)) + dy)) < 235;
      (dark ? inked : gaps)++;
    }
    return std::pair{inked, gaps};
  };
  const auto [restInk, restGaps] = ring(false);
  EXPECT_GT(restInk, 20);
  EXPECT_GT(restGaps, 20) << "a free seat's outline is dashed";

  // Lit: the outline turns whole and accent, gradually.
  QQuickItem* seat = view->item("seat");
  const int paintsBefore = outline->property("paints").toInt();
  seat->setProperty("lit", true);
  EXPECT_TRUE(outline->property("solid").toBool());
  EXPECT_NE(outline->property("color").value<QColor>(), QColor(0x0F, 0x76, 0x6E))
      << "the colour is still on its way";
  ASSERT_TRUE(waitUntil(
      [&] { return outline->property("color").value<QColor>() == QColor(0x0F, 0x76, 0x6E); },
      1000));
  view->settle();
  EXPECT_GT(outline->property("paints").toInt(), paintsBefore);
  const auto [litInk, litGaps] = ring(true);
  EXPECT_EQ(litGaps, 0) << "a lit seat's outline is whole";
  EXPECT_EQ(litInk, 180);
  // Nothing changed: no repaint.
  const int paintsLit = outline->property("paints").toInt();
  outline->setProperty("radius", outline->property("radius"));
  view->settle();
  EXPECT_EQ(outline->property("paints").toInt(), paintsLit);
}

// The spaces popup opens with its left edge at its button's, kept 8 from the window's edges.
// The outline is drawn in bands along its edges once it is large enough for them, in one picture
// while it is small: each of its four edges stays drawn as it grows past that and shrinks back.
TEST_F(OfficePageViewTest, AnOutlineKeepsEveryEdgeAsItGrowsAndShrinks) {
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Office\n"
      "Rectangle { width: 200; height: 100; color: \"white\"\n"
      "  OfficeDashedOutline { objectName: \"outline\"; x: 10; y: 10; width: 16; height: 60;"
      " radius: 6; solid: true } }");
  ASSERT_TRUE(view && view->root());
  QQuickItem* outline = view->item("outline");
  ASSERT_NE(outline, nullptr);
  for (const int width : {16, 120, 60, 16}) {
    SCOPED_TRACE(width);
    outline->setWidth(width);
    view->settle();
    const QImage image = view->window()->grabWindow();
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    const int right = 10 + width - 1;
    EXPECT_TRUE(dark(10 + width / 2, 10)) << "top";
    EXPECT_TRUE(dark(10 + width / 2, 69)) << "bottom";
    EXPECT_TRUE(dark(10, 40)) << "left";
    EXPECT_TRUE(dark(right, 40)) << "right";
    EXPECT_FALSE(dark(10 + width / 2, 40)) << "inside";
  }
}

TEST_F(OfficePageViewTest, TheSpacesPopupOpensFromItsButtonsLeftEdgeAndStaysOnScreen) {
  // (window width, button left, popup left)
  const std::vector<std::tuple<int, int, double>> cases{
      {1000, 300, 300},  // room enough: under the button
      {1000, 900, 772},  // 100 from the right edge: the popup's right edge 8 from it
      {1000, 2, 8},      // never closer than 8 to the left edge
      {200, 40, 8},      // narrower than 236: the left edge at 8
  };
  for (const auto& [windowWidth, buttonLeft, popupLeft] : cases) {
    view = QmlView::fromText(
        QByteArrayLiteral("import QtQuick\nimport Tarvo.Office\n"
                          "Item { width: %1; height: 400\n"
                          "  IconBtn { id: b; objectName: \"btn\"; x: %2; y: 10;"
                          " icon: \"chevronDown\" }\n"
                          "  SpacesPopup { objectName: \"spacesPopup\"; anchor: b } }")
            .replace("%1", QByteArray::number(windowWidth))
            .replace("%2", QByteArray::number(buttonLeft)));
    ASSERT_TRUE(view && view->root());
    view->settle();
    QObject* popup = view->find(QStringLiteral("spacesPopup"));
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(waitUntil([&] { return popup->property("visible").toBool(); }));
    const double left = view->item("btn")->mapToScene({0, 0}).x() + popup->property("x").toDouble();
    EXPECT_DOUBLE_EQ(left, popupLeft) << windowWidth << " wide, button at " << buttonLeft;
  }
}
