// The office page offscreen over the real controller and data layer, with reduced motion: its
// loading, failed, empty and full floors, a knock from a door card, and the knock popup.
#include "office/office_knocks.h"
#include "office/office_page_state.h"
#include "office_screen_fixture.h"
#include "ui_kit/reduced_motion.h"

#include <QQuickItem>

#include "support/qml_view.h"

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
                                 .replace("%2", QByteArray::number(height)));
    ASSERT_TRUE(view && view->root());
  }
  bool shows(const QString& objectName) {
    QQuickItem* item = view->item(objectName);
    return item && item->isVisible();
  }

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
  // 1280 wide: the floor list stands beside the main column.
  EXPECT_GT(view->item("floor_f1")->mapToScene({0, 0}).x(),
            view->item("office_p2")->mapToScene({0, 0}).x());
  view->snapshot(QStringLiteral("office-full-floor"));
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
  view->snapshot(QStringLiteral("office-failed"));
  // An office that has no floors yet.
  chat.offices = {Json{{"id", "o2"}, {"name", "Annex"}, {"is_main", true}}};
  repository->reset();
  runTask(view->root()->findChild<OfficePageState*>()->controller()->load());
  ASSERT_TRUE(waitUntil([&] { return shows("officeEmpty"); }, 10000));
  view->settle();
  view->snapshot(QStringLiteral("office-empty"));
}

TEST_F(OfficePageViewTest, TheKnockPopupNamesTheKnocker) {
  OfficeKnocks::start(QStringLiteral("me"), &locator);
  realtimeRepository->subscribeChannel(QStringLiteral("office:o1"));
  ASSERT_TRUE(realtime.waitFor([&] { return subscribed("office:o1"); }));
  chat.knockAs(officeUser("bo", "Bo Brown"), QStringLiteral("p1"));
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }));
  view = QmlView::fromUrl(QUrl(QStringLiteral("qrc:/Tarvo/Office/KnockPopup.qml")));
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
