/*
 * Opens two registered QML pages, the notifications list and the activity page, in test windows
 * and checks what they show after clicks, swipes, pulls and reloads. A shared fixture builds the
 * engine, registers the pages and collects snack bar titles; a fixture for each page adds an
 * open() that loads the page, sizes it and takes the controller from its root item. Tests of the
 * notifications page fill the fake service's feed before open(), because opening the page starts
 * its first load. Items are looked up by object name, and view->settle() runs between an action
 * and the checks on the picture it leaves.
 */
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "notifications/activity_controller.h"
#include "notifications/notifications_controller.h"
#include "notifications/notifications_pages.h"
#include "ui_kit/reduced_motion.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <optional>

#include "feed_service_fixture.h"
#include "support/async.h"
#include "support/dark_theme.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

using feedtest::notice;

// The first item named `name` inside `root`, depth first.
QQuickItem* inside(QQuickItem* root, const QString& name) {
  // A null root finds nothing, so calls can be nested: a tab or row that does not exist ends in a
  // null item.
  if (!root) return nullptr;
  // Walks the visual children, so rows that a view creates are found whatever their QObject parent
  // is. The root itself is not compared.
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = inside(child, name)) return found;
  }
  return nullptr;
}

// A null item counts as not shown, so a block that was never created and one that is hidden pass
// the same check. isVisible() takes the ancestors into account, opacity() only the item's own
// value.
bool shown(QQuickItem* item) { return item && item->isVisible() && item->opacity() > 0; }

class ViewsTest : public feedtest::FeedServiceTest {
protected:
  void SetUp() override {
    FeedServiceTest::SetUp();
    // Some expectations spell out English text, such as "Incoming call · 12 min", so the language
    // is fixed.
    Translations::instance().changeLanguage("en");
    ReducedMotion::instance().setReduced(true);  // still pictures: every animation at rest
    engine = kitEngine();
    registerNotificationsPages();
    // Titles are kept in the order they are presented. The lambda holds `this`, so TearDown has to
    // replace it before the fixture is gone.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
  }
  void TearDown() override {
    // The view goes before the engine, since its items were created by that engine and need it
    // until they are destroyed.
    view.reset();
    engine.reset();
    // The lookup and the presenter are static and would otherwise carry over into the next test.
    NotificationsController::setPageMemberLookup({});
    AppRouter::setPresenter({});
    FeedServiceTest::TearDown();
  }
  QStringList snackBars;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

// Works as the member "sso-7", the key under which the tests fill fake.feed. The helpers take
// either a tab's index, counted from 0 with the "all" tab first, or its `app`, which is that index
// less one.
class NotificationsPageView : public ViewsTest {
protected:
  void open() {
    // In place before the page opens, so that the first load can already ask for this member's
    // feed.
    NotificationsController::setPageMemberLookup([] { return QStringLiteral("sso-7"); });
    view = openRegisteredPage("NotificationsPage", {}, engine.get());
    ASSERT_TRUE(view);
    // The window and the root item are sized separately to the same 720 by 900, which fixes the
    // layout that the scrolling and snapshot tests work with.
    view->window()->resize(720, 900);
    view->root()->setProperty("width", 720);
    view->root()->setProperty("height", 900);
    controller = view->root()->property("controller").value<NotificationsController*>();
    ASSERT_TRUE(controller);
    // Waits for the first load to end, not to succeed: a test that makes the service answer 500
    // gets past this line too.
    ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
    view->settle();
  }
  // The "all" tab has app -1 and so the name "notificationsTab-1"; the tab at index 2 has app 1.
  QQuickItem* tab(int app) { return view->item("notificationsTab" + QString::number(app)); }
  void selectTab(int index) {
    ASSERT_TRUE(view->click("notificationsTabButton" + QString::number(index)));
    const int app = index - 1;
    // The tab turns current and the pages must also have come to rest at its x. Without the second
    // condition the checks and snapshots could catch the slide half way.
    ASSERT_TRUE(waitUntil([&] {
      QQuickItem* t = tab(app);
      return t && t->property("current").toBool() &&
             view->item("notificationsPages")->property("contentX").toReal() == t->x();
    }));
    view->settle();
  }
  // A hidden or absent pill gives an empty string, so "" in an expectation means that the tab
  // shows no count.
  QString pill(int index) {
    QQuickItem* p = view->item("notificationsTabPill" + QString::number(index));
    return shown(p) ? inside(p, "countPillText")->property("text").toString() : QString();
  }
  // Searched under one tab only, because a notice can have a row under "all" and another, with the
  // same name, under its application.
  QQuickItem* row(int app, const QString& id) { return inside(tab(app), "notificationRow_" + id); }
  // Five notices that cover the cases: 1 (CRM), 2 (chat) and 5 (no application) are unread, 3
  // (task) and 4 (HRM) are read. Notice 1 and notice 3 carry a change line after "Changes:", and 4
  // and 5 have no address. The counts expected in the tests follow from this mix.
  void seedMixedFeed() {
    // Reckoned from the time of the run, so the feed spans today and yesterday whenever the test
    // is started.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString yesterday = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
    fake.feed["sso-7"] = {
        notice(1, {{"message_category", "CRM_OPPORTUNITY_WON"},
                   {"distribution_date", now.toStdString()},
                   {"message_body",
                    "<p>Northwind renewal closed. Changes:</p><li>• Stage: "
                    "Negotiation → Won</li>"},
                   {"redirect_url", "https://crm.example.com/opportunities/1"}}),
        notice(2, {{"message_category", "chat_mention"},
                   {"message_subject", "Ana mentioned you"},
                   {"distribution_date", now.toStdString()},
                   {"message_body", "Can you look at the numbers &amp; the plan?"},
                   {"redirect_url", "/chat/c1"}}),
        notice(3,
               {{"message_category", "TASK_STATUS"},
                {"is_read", true},
                {"distribution_date", yesterday.toStdString()},
                {"message_body", "Dan finished the task. Changes:\n• Status: In progress → Done"},
                {"redirect_url", "/tms/tasks/3"}}),
        notice(4, {{"message_category", "HRM_CANDIDATE_APPLIED"},
                   {"is_read", true},
                   {"message_body", "A new application for Frontend developer."}}),
        notice(5, {{"message_category", "billing_invoice"},
                   {"distribution_date", now.toStdString()},
                   {"message_body", "Your invoice is ready."}})};
    // Larger than the five notices, so one request brings them all and a later reload is request
    // number 2.
    fake.pageSize = 10;
  }
  NotificationsController* controller = nullptr;
};

TEST_F(NotificationsPageView, TabsCountUnreadRowsAndListTheirApps) {
  seedMixedFeed();
  open();
  EXPECT_EQ(view->text("notificationsCount"), tr("notifications_unread_count", {"3"}));
  // Tab 0 counts notices 1, 2 and 5, tab 1 the chat mention and tab 2 the CRM one. Notices 3 and 4
  // are read, so the last two tabs show no pill. The applications add up to 2 and not 3 because
  // notice 5 belongs to none of them.
  EXPECT_EQ((QStringList{pill(0), pill(1), pill(2), pill(3), pill(4)}),
            (QStringList{"3", "1", "1", "", ""}));
  // Every application's rows are under the first tab, the one without an app only there.
  for (const char* id : {"1", "2", "3", "4", "5"}) EXPECT_TRUE(row(-1, id)) << id;
  // The "• Stage" line of notice 1 gets a block of its own; notice 2 has no such line and so no
  // block.
  EXPECT_TRUE(shown(inside(row(-1, "1"), "notificationChange")));
  EXPECT_FALSE(shown(inside(row(-1, "2"), "notificationChange")));
  // The "&amp;" in the seeded body has to arrive as a plain "&".
  EXPECT_EQ(inside(row(-1, "2"), "notificationBody")->property("text"),
            "Can you look at the numbers & the plan?");
  EXPECT_FALSE(shown(inside(row(-1, "5"), "notificationButton"))) << "no address, no button";
  view->snapshot("notifications-all");

  const std::pair<int, QStringList> tabs[] = {{1, {"2"}}, {2, {"1"}}, {3, {"3"}}, {4, {"4"}}};
  for (const auto& [index, ids] : tabs) {
    selectTab(index);
    for (const QString& id : ids) EXPECT_TRUE(row(index - 1, id)) << index;
    EXPECT_FALSE(row(index - 1, "5")) << "the bell row is only under all";
    // Holds for tabs 3 and 4 as well, whose only row is read: a tab without a count is not an
    // empty tab.
    EXPECT_FALSE(shown(inside(tab(index - 1), "notificationsEmpty")));
    view->snapshot("notifications-tab-" + QString::number(index));
  }
}

TEST_F(NotificationsPageView, CountsAreNeverCappedAndSwipesMoveTheSelectedTab) {
  // 120 notices fit in one page of 200, so all of them are loaded and counted after a single
  // request.
  QList<Json> all;
  for (int i = 1; i <= 120; ++i) all << notice(i);
  fake.feed["sso-7"] = all;
  fake.pageSize = 200;
  open();
  EXPECT_EQ(view->text("notificationsCount"), tr("notifications_unread_count", {"120"}));
  EXPECT_EQ(pill(0), "120");
  EXPECT_EQ(pill(2), "120") << "every row is a CRM one";
  // A swipe lands on another page: the tab styles follow it.
  view->item("notificationsPages")->setProperty("currentIndex", 3);
  view->settle();
  // Setting the pages' index stands in for the finger. Index 3 is app 2, which is why tab(2) has
  // to be current and tab(-1) no longer.
  EXPECT_EQ(view->root()->property("selectedIndex").toInt(), 3);
  EXPECT_TRUE(tab(2)->property("current").toBool());
  EXPECT_FALSE(tab(-1)->property("current").toBool());
}

TEST_F(NotificationsPageView, TheRowButtonReadsTheRowThenSaysComingSoon) {
  seedMixedFeed();
  open();
  ASSERT_TRUE(row(-1, "1"));
  EXPECT_TRUE(shown(inside(row(-1, "1"), "notificationDot")));
  EXPECT_TRUE(row(-1, "1")->property("unread").toBool());
  ASSERT_TRUE(view->click(inside(row(-1, "1"), "notificationButton")));
  // The row is looked up afresh at each poll, so the wait does not rest on a pointer taken before
  // the notice changed.
  ASSERT_TRUE(
      waitUntil([&] { return row(-1, "1") && !row(-1, "1")->property("unread").toBool(); }));
  view->settle();
  EXPECT_FALSE(shown(inside(row(-1, "1"), "notificationDot")));
  EXPECT_LT(inside(row(-1, "1"), "notificationSubject")->property("font").value<QFont>().weight(),
            QFont::Bold);
  // The pale ground fades out, leaving the page's own under the read row.
  ASSERT_TRUE(
      waitUntil([&] { return row(-1, "1")->property("color").value<QColor>().alpha() == 0; }));
  EXPECT_EQ(snackBars, QStringList{tr("coming_soon")});
  // Of the three unread notices, 2 and 5 are left.
  EXPECT_EQ(pill(0), "2");
  EXPECT_EQ(pill(2), "") << "the CRM row was the only unread one";
  // A tap on the row itself reads it too, without a notice.
  ASSERT_TRUE(view->click(row(-1, "5")));
  // Only notice 2 is still unread, and the list of snack bars has not grown since the button was
  // clicked.
  EXPECT_EQ(pill(0), "1");
  EXPECT_EQ(snackBars.size(), 1);
  view->snapshot("notifications-read-and-unread");
}

// How far apart two colours lie in lightness, 0 to 1.
qreal lightnessGap(const QColor& a, const QColor& b) {
  // The order of the two colours does not matter: white and black are 1 apart either way round,
  // two equal greys 0.
  return std::abs(a.lightnessF() - b.lightnessF());
}

// The unread row's pale ground follows the dark set, so the theme's own text on it stays readable.
TEST_F(NotificationsPageView, AnUnreadRowsTextStandsOutOfItsGroundInBothThemes) {
  seedMixedFeed();
  for (const bool darkSet : {false, true}) {
    SCOPED_TRACE(darkSet ? "dark" : "light");
    // Empty in the light pass. In the dark pass it is filled before open(), so the page is built
    // under the dark set, and it lasts until the end of the loop body.
    std::optional<DarkThemeScope> dark;
    if (darkSet) dark.emplace();
    open();
    QQuickItem* unread = row(-1, "2");
    ASSERT_TRUE(unread);
    // The pale ground belongs to unread rows only, so a read row here would make the comparison
    // pointless.
    ASSERT_TRUE(unread->property("unread").toBool());
    const QColor ground = unread->property("color").value<QColor>();
    const QColor text = inside(unread, "notificationSubject")->property("color").value<QColor>();
    // The two must lie more than half the lightness range apart; dark text on a dark ground fails
    // however different the hues are.
    EXPECT_GT(lightnessGap(ground, text), 0.5)
        << ground.name().toStdString() << " under " << text.name().toStdString();
    if (darkSet) view->snapshot("notifications-dark");
    // Dropped while `dark` is still in force, so the next pass starts with a page of its own.
    view.reset();
  }
}

TEST_F(NotificationsPageView, ReadAllClearsEveryCountAndARefreshBringsThemBack) {
  seedMixedFeed();
  open();
  ASSERT_TRUE(view->click("notificationsReadAll"));
  view->settle();
  EXPECT_EQ(view->text("notificationsCount"), tr("notifications_all_caught_up"));
  EXPECT_EQ((QStringList{pill(0), pill(1), pill(2), pill(3), pill(4)}),
            (QStringList{"", "", "", "", ""}));
  // Still only the first load: reading all did not send a request. The fake feed therefore keeps
  // its unread notices, and the reload below brings the count back to 3.
  EXPECT_EQ(fake.server().requestCount(), 1);
  QMetaObject::invokeMethod(controller, "reload");
  // Waiting for the second request first makes the loading check below judge the reload, and not
  // the idle state before it.
  ASSERT_TRUE(fake.server().waitForRequests(2));
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  view->settle();
  EXPECT_EQ(view->text("notificationsCount"), tr("notifications_unread_count", {"3"}));
  EXPECT_EQ(pill(0), "3");
}

// Pulled past the header's trigger and let go, the list reads its first page again; the header
// stays open saying "refreshing" until that page is in, then closes with the list at its top.
TEST_F(NotificationsPageView, PullingTheListDownReloadsIt) {
  seedMixedFeed();
  open();
  // With every count cleared, the "3" at the end of the test can only come from a page that was
  // read again.
  ASSERT_TRUE(view->click("notificationsReadAll"));
  EXPECT_EQ(pill(0), "");
  QQuickItem* list = inside(tab(-1), "notificationsList");
  ASSERT_TRUE(list);
  // findChild() follows QObject parents, unlike inside(), which follows the visual tree.
  QQuickItem* header = list->findChild<QQuickItem*>(QStringLiteral("pullToRefresh"));
  ASSERT_TRUE(header);
  const auto headerText = [&] {
    auto* text = header->findChild<QQuickItem*>(QStringLiteral("refreshText"));
    return text ? text->property("text").toString() : QString();
  };
  // Makes the repository stop at page 1 until gate.open(), so the refreshing state lasts long
  // enough to be checked. The field is empty again once the page is being held, which the test
  // waits for below.
  repository->heldPage = 1;
  // In the middle of the list and 40 below its top edge, turned into the window's coordinates,
  // which the mouse events use.
  const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
  QTest::mousePress(view->window(), Qt::LeftButton, {}, start);
  // Thirty moves of 8 each, so the list sees a steady drag down to 240 instead of one jump.
  for (int dy = 8; dy <= 240; dy += 8) QTest::mouseMove(view->window(), start + QPoint(0, dy));
  view->settle();
  // Read with the button still down: the header says it is ready before anything is let go.
  EXPECT_EQ(headerText(), tr("release_ready"));
  QTest::mouseRelease(view->window(), Qt::LeftButton, {}, start + QPoint(0, 240));
  ASSERT_TRUE(fake.server().waitForRequests(2)) << "the pull asked for the first page again";
  EXPECT_EQ(fake.requests().last().queryValue("page"), "1");
  ASSERT_TRUE(waitUntil([&] { return !repository->heldPage; }));
  view->settle();
  // The service has answered by now, but the page is still held in the repository, so the
  // controller has to count as loading.
  EXPECT_TRUE(controller->loading());
  EXPECT_EQ(headerText(), tr("refreshing"));
  EXPECT_GT(header->height(), 0) << "open while the page is read";
  view->snapshot("notifications_refreshing");
  repository->gate.open();
  // The header closes some frames after the load ends, so each poll lets the view settle and asks
  // for both conditions.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return !controller->loading() && header->height() == 0;
  }));
  // A list's top is at originY, which need not be 0, so the position is compared with that.
  EXPECT_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble())
      << "back at the top of the list";
  EXPECT_EQ(pill(0), "3") << "the service's unread rows count again";
}

TEST_F(NotificationsPageView, AFailedFirstLoadShowsTheErrorBlockWhoseRetryReloads) {
  seedMixedFeed();
  // Set before open(), so it is the very first load that fails and no rows are held.
  fake.failStatus = 500;
  open();
  EXPECT_TRUE(shown(inside(tab(-1), "notificationsError")));
  // Having no rows because of a failure must not read as having no notifications.
  EXPECT_FALSE(shown(inside(tab(-1), "notificationsEmpty")));
  view->snapshot("notifications-error");
  fake.failStatus.reset();
  ASSERT_TRUE(view->click(inside(tab(-1), "notificationsRetry")));
  // Waits for rows and not just for the end of loading, which a second failure would satisfy as
  // well.
  ASSERT_TRUE(waitUntil([&] { return controller->holdsRows(); }));
  view->settle();
  EXPECT_FALSE(shown(inside(tab(-1), "notificationsError")));
  EXPECT_TRUE(row(-1, "1"));
  // With rows held, a failing refresh leaves them on screen and shows no error block.
  fake.failStatus = 500;
  QMetaObject::invokeMethod(controller, "reload");
  // Request 1 failed, request 2 was the retry and this reload is the third.
  ASSERT_TRUE(fake.server().waitForRequests(3));
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  view->settle();
  // The controller does report the failure, so the missing error block below comes from the held
  // rows and not from a load that went well.
  EXPECT_TRUE(controller->failed());
  EXPECT_TRUE(row(-1, "1"));
  EXPECT_FALSE(shown(inside(tab(-1), "notificationsError")));
}

TEST_F(NotificationsPageView, AnAppWithoutRowsShowsTheEmptyBlock) {
  // One chat notice: "all" has a row, while the CRM tab at index 2, app 1, has none.
  fake.feed["sso-7"] = {notice(1, {{"message_category", "chat_mention"}})};
  open();
  EXPECT_FALSE(shown(inside(tab(-1), "notificationsEmpty")));
  selectTab(2);
  EXPECT_TRUE(shown(inside(tab(1), "notificationsEmpty")));
  view->snapshot("notifications-empty");
  // Its check mark is drawn in the accent colour on the pale disc, not white and so unseen.
  QQuickItem* check = inside(tab(1), "notificationsDoneCheck");
  ASSERT_TRUE(check);
  // For a QML Image 1 is Ready. A grab taken earlier could miss a mark that is still loading.
  ASSERT_TRUE(waitUntil([&] { return check->property("status").toInt() == 1; }));
  const QImage shot = view->window()->grabWindow();
  // The grabbed picture is in device pixels and the item's box in scene units. With a ratio of 2,
  // an edge at 100 lies at pixel 200.
  const qreal dpr = view->window()->effectiveDevicePixelRatio();
  const QRectF box = check->mapRectToScene(QRectF(0, 0, check->width(), check->height()));
  // Counts the pixels in the mark's box whose lightness, from 0 to 255, is below 130. A white mark
  // on the pale disc would leave next to none.
  int inked = 0;
  for (int y = int(box.top() * dpr); y < int(box.bottom() * dpr); ++y)
    for (int x = int(box.left() * dpr); x < int(box.right() * dpr); ++x)
      if (shot.pixelColor(x, y).lightness() < 130) ++inked;
  EXPECT_GT(inked, 10) << "the check mark shows";
}

TEST_F(NotificationsPageView, TheFooterLoadsTheNextPage) {
  QList<Json> all;
  // With a page size of 12 these arrive as 12, 12 and 6, which makes the three requests expected
  // at the end.
  for (int i = 1; i <= 30; ++i) all << notice(i, {{"message_body", "One of many notices."}});
  fake.feed["sso-7"] = all;
  fake.pageSize = 12;
  open();
  ASSERT_EQ(controller->items().size(), 12);
  QQuickItem* list = inside(tab(-1), "notificationsList");
  ASSERT_TRUE(list);
  // Scrolling to the end asks for the next page, and again until there is none.
  for (int round = 0; round < 4 && controller->hasMore(); ++round) {
    // Taken before the scroll, so any growth after it is noticed: 12 becomes 24, then 30. Two
    // rounds are enough, and the limit of four keeps a list that never ends from looping on.
    const int before = int(controller->items().size());
    // The content's height less the visible height is the lowest scroll position, which brings the
    // footer into sight.
    list->setProperty("contentY",
                      list->property("contentHeight").toReal() - list->property("height").toReal());
    ASSERT_TRUE(waitUntil([&] { return int(controller->items().size()) > before; }));
    view->settle();
  }
  EXPECT_EQ(controller->items().size(), 30);
  EXPECT_FALSE(controller->hasMore());
  EXPECT_EQ(fake.server().requestCount(), 3);
}

TEST_F(NotificationsPageView, ReadingARowLowInAScrolledListKeepsThatRowAndThePlace) {
  QList<Json> all;
  // Fourteen notices in a page of 20: there is no next page, so scrolling to the bottom loads
  // nothing and the content keeps its height.
  for (int i = 1; i <= 14; ++i) all << notice(i, {{"message_body", "One of many notices."}});
  fake.feed["sso-7"] = all;
  fake.pageSize = 20;
  open();
  ASSERT_FALSE(controller->hasMore());
  QQuickItem* list = inside(tab(-1), "notificationsList");
  ASSERT_TRUE(list);
  const qreal bottom = list->property("contentHeight").toReal() - list->property("height").toReal();
  // The start of the list has to be well out of reach, or a jump back to the top would hardly
  // show.
  ASSERT_GT(bottom, 200) << "the list scrolls";
  list->setProperty("contentY", bottom);
  view->settle();
  // The lowest row, now in sight at the bottom of the list.
  QQuickItem* last = nullptr;
  QString lastId;
  // Picked by position and not by id, since the order on screen is the list's own. This also makes
  // sure that all 14 rows exist as items.
  for (int i = 1; i <= 14; ++i) {
    QQuickItem* r = row(-1, QString::number(i));
    ASSERT_TRUE(r) << i;
    if (!last || r->y() > last->y()) last = r, lastId = QString::number(i);
  }
  ASSERT_TRUE(last->property("unread").toBool());
  // A mark put on the item itself and not on the notice. If the row were rebuilt after the click,
  // the new item would not have it.
  last->setProperty("keptMark", true);
  ASSERT_TRUE(view->click(last));
  ASSERT_TRUE(waitUntil([&] { return !row(-1, lastId)->property("unread").toBool(); }));
  view->settle();
  EXPECT_TRUE(row(-1, lastId)->property("keptMark").toBool()) << "the same row item, read";
  // Compared exactly: even a small shift of the list counts as losing the place.
  EXPECT_EQ(list->property("contentY").toReal(), bottom) << "the list stays where it was";
}

// The tests here fill no feed and open() waits for no load: the entries they click, such as c1 and
// m1, are there as soon as the page has settled.
class ActivityPageView : public ViewsTest {
protected:
  void open() {
    view = openRegisteredPage("ActivityPage", {}, engine.get());
    ASSERT_TRUE(view);
    view->window()->resize(1200, 1500);
    view->root()->setProperty("width", 1200);
    view->root()->setProperty("height", 1500);
    controller = view->root()->property("controller").value<ActivityController*>();
    ASSERT_TRUE(controller);
    view->settle();
  }
  QString pill(int index) {
    QQuickItem* p = view->item("activityTabPill" + QString::number(index));
    return shown(p) ? inside(p, "countPillText")->property("text").toString() : QString();
  }
  ActivityController* controller = nullptr;
};

TEST_F(ActivityPageView, EachEntryOpensItsDetailForm) {
  open();
  EXPECT_EQ(view->text("activityCount"), tr("notifications_unread_count", {"6"}));
  // The three narrower tabs add up to the first: 2 + 1 + 3 = 6.
  EXPECT_EQ((QStringList{pill(0), pill(1), pill(2), pill(3)}), (QStringList{"6", "2", "1", "3"}));
  EXPECT_EQ(view->root()->property("unreadTotal").toInt(), 6);
  // Shown as long as no entry is selected; the first click below replaces it with a form.
  EXPECT_TRUE(shown(view->item("activityPick")));
  for (int period = 0; period < 3; ++period)
    EXPECT_TRUE(shown(view->item("activityPeriod" + QString::number(period))));
  view->snapshot("activity-start");

  struct Case {
    const char* id;
    const char* form;
    int total;
  };
  // The totals run on from case to case, so the order matters: 6 falls to 5, 4, 3 and 2 as c1, m1,
  // o1 and i1 are opened. c3 is read already and leaves it at 2.
  const Case cases[] = {{"c1", "activityCallForm", 5},
                        {"m1", "activityConversationForm", 4},
                        {"o1", "activityRecordForm", 3},
                        {"i1", "activityRecordForm", 2},
                        {"c3", "activityCallForm", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(view->click(QStringLiteral("activityRow_") + c.id));
    view->settle();
    EXPECT_TRUE(shown(view->item(c.form)));
    EXPECT_FALSE(shown(view->item("activityPick")));
    EXPECT_EQ(view->root()->property("unreadTotal").toInt(), c.total);
    EXPECT_EQ(ActivityUnread::instance().total(), c.total) << "the rail's count follows the page";
    EXPECT_TRUE(view->item(QStringLiteral("activityRow_") + c.id)->property("selected").toBool());
    EXPECT_FALSE(
        shown(inside(view->item(QStringLiteral("activityRow_") + c.id), "activityRowDot")));
    // Only the selected row draws its left bar.
    for (const auto& other : cases) {
      QQuickItem* bar =
          inside(view->item(QStringLiteral("activityRow_") + other.id), "activityRowBar");
      ASSERT_TRUE(bar);
      // Both sides are booleans: the bar may have colour exactly when the row's id is the one just
      // clicked.
      EXPECT_EQ(bar->property("color").value<QColor>().alpha() > 0, qstrcmp(other.id, c.id) == 0)
          << other.id;
    }
    view->snapshot(QStringLiteral("activity-") + c.id);
  }
  // c3 was the last case, so its call form is the one still open.
  EXPECT_EQ(view->text("activityCallSummary"), "Incoming call · 12 min") << "c3 missed nothing";
}

TEST_F(ActivityPageView, RecordFormsShowTheirChangeFactsAndButtons) {
  open();
  // The strings are the keys that end the buttons' object names; `change` tells whether the entry
  // has a before and after to show, which the invitation i1 has not.
  struct Case {
    const char* id;
    bool change;
    QStringList filled, outlined;
  };
  const Case cases[] = {
      {"i1", false, {"calendar_accept"}, {"activity_tentative", "calendar_decline"}},
      {"o1", true, {"notifications_open_opportunity"}, {"activity_message"}},
      {"t1", true, {"notifications_open_task"}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(view->click(QStringLiteral("activityRow_") + c.id));
    view->settle();
    QQuickItem* form = view->item("activityRecordForm");
    ASSERT_TRUE(shown(form));
    EXPECT_EQ(shown(inside(form, "activityRecordChange")), c.change);
    int facts = 0;
    // A std::function, because the lambda has to call itself by name. It visits the whole tree,
    // where inside() would stop at the first fact.
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
      for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == "activityFact") ++facts;
        count(child);
      }
    };
    count(form);
    // The same number for all three entries, whatever their kind.
    EXPECT_EQ(facts, 4);
    for (const QString& key : c.filled)
      EXPECT_TRUE(inside(form, "activityAction_" + key)->property("filled").toBool())
          << key.toStdString();
    for (const QString& key : c.outlined)
      EXPECT_FALSE(inside(form, "activityAction_" + key)->property("filled").toBool())
          << key.toStdString();
  }
}

TEST_F(ActivityPageView, TheCallFormCountsMissedCallsAndListsTheLog) {
  open();
  ASSERT_TRUE(view->click("activityRow_c1"));
  view->settle();
  // Four, in line with the four missed entries in the log below.
  EXPECT_EQ(view->text("activityCallSummary"), tr("activity_missed_count", {"4"}));
  QQuickItem* form = view->item("activityCallForm");
  QStringList labels, durations;
  // Collects both texts in one walk, so the two lists run in the same order and entry i of one
  // belongs to entry i of the other.
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) {
      if (child->objectName() == "activityCallLabel") labels << child->property("text").toString();
      if (child->objectName() == "activityCallDuration")
        durations << child->property("text").toString();
      walk(child);
    }
  };
  walk(form);
  const QString missed = tr("activity_missed_call");
  EXPECT_EQ(labels, (QStringList{missed, missed, missed, missed, tr("activity_outgoing_call"),
                                 tr("activity_incoming_call") + " · " + tr("video").toLower()}));
  // A missed call has no length and shows a dash: four dashes for the four missed calls, then the
  // outgoing and the incoming one.
  EXPECT_EQ(durations, (QStringList{"—", "—", "—", "—", "6 min", "24 min"}));
}

TEST_F(ActivityPageView, TheReadToggleAndTheFollowUpButtons) {
  open();
  ASSERT_TRUE(view->click("activityRow_o1"));
  view->settle();
  QQuickItem* toggle = view->item("activityToggleRead");
  // Opening the entry has already read it, so the toggle offers the way back.
  EXPECT_EQ(toggle->property("label"), tr("activity_mark_unread"));
  ASSERT_TRUE(view->click(toggle));
  view->settle();
  EXPECT_EQ(toggle->property("label"), tr("mark_as_read"));
  EXPECT_TRUE(shown(inside(view->item("activityRow_o1"), "activityRowDot")));
  // Opening o1 took this tab from 3 to 2; marking it unread makes it 3 again, and the second click
  // on the toggle returns it to 2.
  EXPECT_EQ(pill(3), "3");
  ASSERT_TRUE(view->click(toggle));
  view->settle();
  EXPECT_EQ(pill(3), "2");

  for (const char* button : {"activityAction_notifications_open_opportunity",
                             "activityAction_activity_message", "activitySeeOlder"})
    ASSERT_TRUE(view->click(QString::fromLatin1(button))) << button;
  // Three copies of one title: each of the three buttons gave one notice.
  EXPECT_EQ(snackBars, QStringList(3, tr("coming_soon")));
  EXPECT_EQ(controller->selectedId(), "o1") << "nothing else changes";
}

TEST_F(ActivityPageView, TheReplyFieldBelongsToOneEntryAndSendsNothing) {
  open();
  ASSERT_TRUE(view->click("activityRow_m1"));
  view->settle();
  // The click gives the field the focus, so that the typed text and the Return key go there.
  ASSERT_TRUE(view->click("activityReply"));
  view->typeText("on my way");
  EXPECT_EQ(view->text("activityReply"), "on my way");
  view->pressKey(Qt::Key_Return);
  ASSERT_TRUE(view->click("activitySend"));
  ASSERT_TRUE(view->click("activityOpenConversation"));
  // One notice each for the Return key, the send button and the button that opens the
  // conversation.
  EXPECT_EQ(snackBars, QStringList(3, tr("coming_soon")));
  EXPECT_EQ(view->text("activityReply"), "on my way") << "nothing was sent or cleared";

  ASSERT_TRUE(view->click("activityRow_r1"));
  view->settle();
  EXPECT_EQ(view->text("activityReply"), "") << "another entry starts with an empty field";
  view->snapshot("activity-r1");
}

// The unread and the selected rows' grounds follow the dark set under the theme's own titles.
TEST_F(ActivityPageView, UnreadAndSelectedRowsKeepTheirTitlesReadableInBothThemes) {
  for (const bool darkSet : {false, true}) {
    SCOPED_TRACE(darkSet ? "dark" : "light");
    std::optional<DarkThemeScope> dark;
    if (darkSet) dark.emplace();
    open();
    // Selects r1 and leaves o1 unread, so the two rows checked below have the two different
    // grounds.
    ASSERT_TRUE(view->click("activityRow_r1"));
    view->settle();
    for (const char* id : {"r1", "o1"}) {
      QQuickItem* entry = view->item(QStringLiteral("activityRow_") + id);
      ASSERT_TRUE(entry);
      const QColor ground = entry->property("color").value<QColor>();
      const QColor text = inside(entry, "activityRowTitle")->property("color").value<QColor>();
      EXPECT_GT(lightnessGap(ground, text), 0.5)
          << id << ": " << ground.name().toStdString() << " under " << text.name().toStdString();
    }
    if (darkSet) view->snapshot("activity-dark");
    // As in the notifications test, the page goes before the theme of this pass ends.
    view.reset();
  }
}

TEST_F(ActivityPageView, UnreadOnlyEmptiesTheMentionsAfterReadingTheMention) {
  open();
  // Tab 2 is the mentions, whose one unread entry is m1. Reading it under the filter takes the
  // last row out of the list, while its form stays open.
  ASSERT_TRUE(view->click("activityTab2"));
  ASSERT_TRUE(view->click("activityUnreadOnly"));
  view->settle();
  EXPECT_TRUE(controller->unreadOnly());
  ASSERT_TRUE(view->click("activityRow_m1"));
  view->settle();
  EXPECT_TRUE(shown(view->item("activityEmpty")));
  EXPECT_TRUE(shown(view->item("activitySeeOlder")));
  EXPECT_TRUE(shown(view->item("activityConversationForm"))) << "the selection is kept";
  // The filter does not change the counts: 6 less the one mention is 5.
  EXPECT_EQ(pill(0), "5");
  view->snapshot("activity-unread-only-empty");
}

}  // namespace
