// The CRM pages and sheets offscreen over the fake CRM service. Snapshots go to
// TARVO_SNAPSHOT_DIR.
#include "calendar_kit/mobile_event_sheet.h"
#include "common/time/clock.h"
#include "crm/calendar/crm_calendar_controller.h"
#include "crm/calendar/crm_new_meeting_form.h"
#include "crm/crm_app_router.h"
#include "crm/crm_qml.h"
#include "crm/inbox/crm_chats_model.h"
#include "crm/inbox/crm_conversation_controller.h"
#include "crm/tasks/crm_task_models.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"
#include "crm_view_fixture.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/util/variant_rows_model.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "common/tls_defaults.h"
#include "support/manual_clock.h"
#include "support/png_picture.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"
#include "support/top_row.h"

namespace {
// The fake service holds times as the real JSON would carry them, in UTC with a trailing Z. A
// deadline meant as a local time has to pass through here, or the page would show it shifted by
// the machine's offset.
QString viewIso(const QDateTime& local) { return local.toUTC().toString(Qt::ISODate); }

// The system's clock and timers with the time of day moved to noon, so that the seeded day (a
// meeting running now, tasks due later today) lies within one calendar day whenever a test runs,
// also just after midnight.
class NoonClock : public Clock {
public:
  // Time still runs, because the offset is added to the system's time at every call. A test that
  // reads the clock twice can get two different times, unlike under a ManualClock.
  QDateTime now() const override { return Clock::system().now().addSecs(offset_); }
  std::unique_ptr<ClockTimer> start(std::chrono::milliseconds delay, bool repeating,
                                    std::function<void()> onFire) override {
    // A delay is a length of time, not a time of day, so it goes to the system's clock unchanged.
    // Timers therefore fire after their real delay, however far the time of day was moved.
    return Clock::system().start(delay, repeating, std::move(onFire));
  }

private:
  // Worked out once, when the object is made, and kept from then on. Made at 00:10 it is 42600
  // seconds forward, made at 15:00 it is 10800 seconds back; in both cases the date stays the
  // current one.
  qint64 offset_ =
      QDateTime::currentDateTime().secsTo(QDateTime(QDate::currentDate(), QTime(12, 0)));
};

// Adds a seeded working day to the offscreen view fixture. Seeding is a separate call and not part
// of SetUp, since several tests need an emptier service or a clock of their own. A test calls it
// before loading a page, because the pages ask for their data as they open.
class CrmViews : public CrmViewFixture {
protected:
  // `seedDay` installs the address of `noon_`, a member of this object. The body of a destructor
  // runs before the members are destroyed, so the clock is taken out while it still exists;
  // without this, later code could ask a clock that is gone.
  ~CrmViews() override { Clock::install(nullptr); }
  void seedDay() {
    Clock::install(&noon_);
    seedCrmDomains(crm);
    // Read after the clock is installed, so `now` is about noon and the meeting below that spans
    // it stays clear of midnight. `today` is the same date at 00:00, the base for deadlines that
    // must fall on a given side of the day's edge.
    const QDateTime now = Clock::current().now();
    const QDateTime today(now.date(), QTime(0, 0));
    // Deals 1 and 2 share stage 211 and deal 3 stands in 212, which gives a first column of two
    // cards and a second of one. The ages matter too: 13 days must read "13d in stage" and the 60
    // days of deal 3 "2mo in stage".
    crm.opportunities[1] = crmOpportunity(
        1, "Acme renewal", 211,
        Json{{"value", "12000"},
             {"currency", "EUR"},
             {"owner", Json{{"id", "7"}, {"first_name", "Ana"}, {"last_name", "Avram"}}},
             {"contact", Json{{"id", 4}, {"first_name", "Irina"}, {"last_name", "Pop"}}},
             {"company", Json{{"id", 3}, {"name", "Acme"}}},
             {"status_since", toStd(viewIso(now.addDays(-13)))}});
    crm.opportunities[2] = crmOpportunity(2, "Globex pilot", 211, Json{{"value", "4500"}});
    crm.opportunities[3] =
        crmOpportunity(3, "Initech", 212, Json{{"status_since", toStd(viewIso(now.addDays(-60)))}});
    // The first meeting began five minutes ago and runs for another fifty, so it can be joined.
    // The cancelled one lasts from 00:01 to 00:30 and therefore sorts ahead of it; the tests rely
    // on that order when they look for a join button by its index.
    crm.meetings << Json{{"id", 1},
                         {"title", "Pipeline review"},
                         {"starts_at", toStd(viewIso(now.addSecs(-300)))},
                         {"ends_at", toStd(viewIso(now.addSecs(3000)))},
                         {"online_meeting_url", "https://meet.example/r"},
                         {"is_online_meeting", true},
                         {"organizer", Json{{"id", "sso-ana"}}}}
                 << Json{{"id", 2},
                         {"title", "Old sync"},
                         {"status", "canceled"},
                         {"starts_at", toStd(viewIso(today.addSecs(60)))},
                         {"ends_at", toStd(viewIso(today.addSecs(1800)))},
                         {"location", "Room 4"},
                         {"organizer", Json{{"id", "sso-ana"}}}};
    // One hour before midnight of today is 23:00 yesterday, which makes this task overdue at any
    // time of the run. The second task is due at 23:59 today, so the Overview has one task for
    // each of its two headings.
    crm.tasks[1] = Json{{"id", 1},
                        {"title", "Call Irina"},
                        {"owner", Json{{"id", "sso-ana"}}},
                        {"deadline", toStd(viewIso(today.addSecs(-3600)))},
                        {"opportunity", Json{{"id", 1}, {"name", "Acme renewal"}}}};
    crm.tasks[2] = Json{{"id", 2},
                        {"title", "Send the offer"},
                        {"owner", Json{{"id", "sso-ana"}}},
                        {"deadline", toStd(viewIso(today.addSecs(23 * 3600 + 59 * 60)))}};
    // Eight entries, each an hour older than the one before. The Overview test expects the sixth
    // and not the seventh, so the seed has to hold more than the feed shows.
    for (int i = 0; i < 8; ++i)
      crm.activity << Json{{"id", i + 1},
                           {"category", i % 2 ? "chat" : "lifecycle"},
                           {"description", toStd(QStringLiteral("Activity %1").arg(i + 1))},
                           {"created_at", toStd(viewIso(now.addSecs(-3600 * (i + 1))))}};
  }

  NoonClock noon_;
};
}  // namespace

TEST_F(CrmViews, TheMainPageOpensOnTheOverviewAndSwitchesTabs) {
  seedDay();
  loadPage("CrmMainPage", {}, 420, 860);
  // The cards of the Overview load on their own, so one text of the tasks card and one of the feed
  // are awaited before anything is checked. A check that a text is absent would pass too early on
  // a page that is still empty.
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Call Irina")); }));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Activity 6")); }));
  EXPECT_FALSE(showsText(QStringLiteral("Activity 7")));
  EXPECT_TRUE(showsText(QStringLiteral("Overdue")));
  EXPECT_TRUE(showsText(QStringLiteral("Today")));
  // Sorted by start: the cancelled one first, never joinable; the running one can be joined.
  EXPECT_FALSE(shown(QStringLiteral("crmJoin0")));
  EXPECT_TRUE(shown(QStringLiteral("crmJoin1")));
  view->snapshot("crm_main_overview");

  tab(1);
  // The chats page needs both its own item and its note, as the page exists before its content is
  // ready. Settling inside the condition lets the layout catch up between two looks.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmChatsPage")) != nullptr &&
           shown(QStringLiteral("crmChatsNote")) != nullptr;
  }));
  view->snapshot("crm_main_chats");

  tab(2);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmListCard_1")) != nullptr;
  }));
  // The title holds the plural of the domain, the pipeline and the number of deals, which counts
  // the three seeded ones over both stages.
  EXPECT_TRUE(showsText(QStringLiteral("Deals · Sales · 3")));
  EXPECT_TRUE(showsText(QStringLiteral("Stage: All")));
  EXPECT_TRUE(showsText(QStringLiteral("13d in stage")));
  EXPECT_TRUE(showsText(QStringLiteral("2mo in stage")));
  view->snapshot("crm_main_opportunities");

  tab(3);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmModule_Opportunities")) != nullptr;
  }));
  view->snapshot("crm_main_more");
  // "Opportunities" on the more page switches the tab and opens nothing.
  ASSERT_TRUE(view->click(QStringLiteral("crmModule_Opportunities")));
  // Tabs are counted from zero in the order Overview, Chats, Opportunities, More, so 2 is the tab
  // that the module should select.
  ASSERT_TRUE(waitUntil([&] { return view->root()->property("current").toInt() == 2; }));
  EXPECT_TRUE(snacks.isEmpty());
  // "Tasks" and "Meetings" push their own pages in the CRM's frame.
  DesktopWindows::instance().setMainWindow(view->window());
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  QStringList pushed;
  QObject listening;  // the navigator outlives this test: its hearing ends with the test
  QObject::connect(navigator, &Navigator::pushRequested, &listening,
                   [&](const QString&, const QString&, const QVariantMap& p, bool) {
                     pushed << p.value("pageUrl").toString();
                   });
  // Each round goes back to the More tab first: the tap on "Opportunities" left tab 2 selected,
  // and the modules can be tapped only while their page is shown.
  for (const char* module : {"crmModule_Tasks", "crmModule_Meetings"}) {
    tab(3);
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return shown(QLatin1String(module)) != nullptr;
    }));
    ASSERT_TRUE(view->click(QLatin1String(module)));
  }
  // The pushes are compared as a list, so the order of the taps and the absence of a third push
  // are checked along with the addresses.
  ASSERT_TRUE(waitUntil([&] { return pushed.size() == 2; }));
  EXPECT_EQ(pushed, (QStringList{AppRouter::pageUrl("CrmTasksPage"),
                                 AppRouter::pageUrl("CrmCalendarPage")}));
  EXPECT_TRUE(snacks.isEmpty());
  while (!navigator->routes().isEmpty()) navigator->pop();
  // The window belongs to `view`, which TearDown destroys, while the object that remembers the
  // main window lives on. Clearing it here, after the pushed routes were popped, keeps both from
  // reaching into the next test.
  DesktopWindows::instance().setMainWindow(nullptr);
}

// A tap on More from the Overview slides across Chats and Opportunities without selecting or
// building them on the way; a tap on the selected tab starts nothing.
TEST_F(CrmViews, ATapOnAFarTabSelectsItAloneAndTheSelectedTabStaysPut) {
  seedDay();
  loadPage("CrmMainPage", {}, 420, 860);
  QObject* root = view->root();
  // The root's type is declared in QML and has no C++ signal to point at, so the spy takes the
  // signal by its text. `currentChanged` is the notification QML makes for the property `current`.
  QSignalSpy selections(root, SIGNAL(currentChanged()));
  ASSERT_TRUE(view->click(QStringLiteral("crmNavPill3")));
  // Read straight after the tap, without settling: it proves that a slide began, so the wait below
  // really waits for its end and does not pass before the start.
  EXPECT_TRUE(root->property("animating").toBool());
  ASSERT_TRUE(waitUntil([&] { return !root->property("animating").toBool(); }));
  view->settle();
  EXPECT_EQ(root->property("current").toInt(), 3);
  EXPECT_EQ(selections.size(), 1) << "a tab crossed on the way was selected";
  // One flag per tab, telling whether its page has been asked for. Only the start and the target
  // may be true; a flag set on the way would build a page and send its requests for a tab that was
  // merely crossed.
  const QVariantList visited = root->property("visited").toList();
  EXPECT_EQ(visited, (QVariantList{true, false, false, true})) << "a crossed tab was built";
  EXPECT_FALSE(view->item(QStringLiteral("crmChatsPage")));
  ASSERT_TRUE(view->click(QStringLiteral("crmNavPill3")));
  EXPECT_FALSE(root->property("animating").toBool());
  EXPECT_EQ(selections.size(), 1);
}

// The Chats badge: hidden at nothing unread, else the whole count.
TEST_F(CrmViews, TheChatsBadgeShowsTheWholeUnreadCount) {
  // The bar is loaded alone and gets its tabs and its unread number as plain properties, so no
  // inbox and no service answer is needed to reach a certain count.
  QVariantList tabs;
  for (const char* label : {"Overview", "Chats", "Opportunities", "More"})
    tabs << QVariantMap{{"label", label}, {"icon", "category"}};
  // An empty text means that no badge is expected. The 100 is there to catch a shortened form: the
  // badge must print the number itself.
  const std::pair<int, const char*> cases[] = {{0, ""}, {7, "7"}, {100, "100"}};
  for (const auto& [unread, shownCount] : cases) {
    loadPart("CrmBottomNav.qml", {{"tabs", tabs}, {"unread", unread}, {"current", 1}}, 420, 90);
    QQuickItem* badge = shown(QStringLiteral("crmChatsBadge"));
    // `*shownCount != 0` asks whether the expected text has a first character, so for 0 unread the
    // badge has to be missing and for 7 and 100 present. The text is looked at only if a badge was
    // found, which keeps a failure from becoming a crash.
    EXPECT_EQ(badge != nullptr, *shownCount != 0) << unread;
    if (badge) {
      EXPECT_TRUE(QmlView::shownTexts(badge).contains(QLatin1String(shownCount))) << unread;
    }
  }
  view->snapshot("crm_bottom_nav_badge");
}

// A card's time in stage keeps counting while the board stays open, in a column nothing else
// touches: the day it turns two weeks, the card says so.
TEST_F(CrmViews, ABoardCardsTimeInStageFollowsTheClock) {
  // Made before the page, so that the page's times and timers come from it. Time then moves only
  // through `advance`, and the edge between 13 and 14 days can be hit exactly.
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  seedCrmDomains(crm);
  const QDateTime now = clock.now();
  // 13 days and one hour old. After 22 hours the age is 13 days 23 hours and still reads 13d; one
  // hour more makes 14 days, which reads 2w.
  crm.opportunities[1] =
      crmOpportunity(1, "Acme renewal", 211,
                     Json{{"status_since", toStd(viewIso(now.addDays(-13).addSecs(-3600)))}});
  // Forty days are five whole weeks and five days, so this card reads 5w before and after the 23
  // hours. It stands in a different column and shows that the change of the first card leaves it
  // alone.
  crm.opportunities[3] =
      crmOpportunity(3, "Initech", 212, Json{{"status_since", toStd(viewIso(now.addDays(-40)))}});
  loadPage("CrmPipelinePage", {{"asList", false}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_1")) != nullptr;
  }));
  EXPECT_TRUE(showsText(QStringLiteral("13d in stage")));
  EXPECT_TRUE(showsText(QStringLiteral("5w in stage")));
  // Taken once both cards are shown. The comparison at the end proves that the new text comes from
  // the clock alone and not from a reload.
  const int requests = int(crm.requests().size());

  clock.advance(std::chrono::hours(22));
  view->settle();
  EXPECT_TRUE(showsText(QStringLiteral("13d in stage"))) << "a day is not over yet";
  clock.advance(std::chrono::hours(1));
  view->settle();
  EXPECT_TRUE(showsText(QStringLiteral("2w in stage")));
  EXPECT_FALSE(showsText(QStringLiteral("13d in stage")));
  EXPECT_TRUE(showsText(QStringLiteral("5w in stage")));
  EXPECT_EQ(int(crm.requests().size()), requests) << "the service is not asked again";
  view->snapshot("crm_board_aged");
}

TEST_F(CrmViews, TheBoardMovesADroppedCardOnScreenOnly) {
  seedDay();
  loadPage("CrmPipelinePage", {{"asList", false}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_1")) != nullptr;
  }));
  EXPECT_EQ(view->text("crmColumnBadgeText_211"), "2") << "the New column holds two deals";
  // The header, the chips and the stage strip stay pinned above the columns.
  QQuickItem* header = shown(QStringLiteral("crmPipelineHeader"));
  QQuickItem* strip = shown(QStringLiteral("crmStageStrip"));
  ASSERT_TRUE(header && strip && shown(QStringLiteral("crmChipRow")));
  // Positions are mapped to the scene because the items have different parents, whose own
  // coordinates cannot be compared. The bottom of the strip may touch the top of the column but
  // not overlap it.
  EXPECT_LT(header->mapToScene(QPointF(0, 0)).y(), strip->mapToScene(QPointF(0, 0)).y());
  EXPECT_LE(strip->mapToScene(QPointF(0, strip->height())).y(),
            shown(QStringLiteral("crmColumn_211"))->mapToScene(QPointF(0, 0)).y());
  EXPECT_TRUE(showsText(QStringLiteral("Open · 10% probability")));
  view->snapshot("crm_board");
  // The number of requests before the first drag. A move that told the service about itself would
  // raise it, and the last line of the test would fail.
  const int requests = int(crm.requests().size());
  QObject* page = view->root();
  QQuickItem* card = shown(QStringLiteral("crmBoardCard_2"));
  ASSERT_TRUE(card);
  // The drag is given the same map the card itself draws from, so what is dragged and what the
  // model holds agree on id and stage.
  QVariantMap data = card->property("card").toMap();
  // Functions written in QML take their arguments as QVariant, so each one is wrapped, even the
  // item and the plain numbers. With other types the call by name would find no match and do
  // nothing.
  QMetaObject::invokeMethod(page, "startDrag", Q_ARG(QVariant, QVariant::fromValue(card)),
                            Q_ARG(QVariant, data), Q_ARG(QVariant, 211), Q_ARG(QVariant, 10),
                            Q_ARG(QVariant, 10));
  view->settle();
  EXPECT_TRUE(shown(QStringLiteral("crmDragGhost")));
  view->snapshot("crm_board_dragging");
  // Over the first column (its own): refused.
  QMetaObject::invokeMethod(page, "dragMove", Q_ARG(QVariant, QPointF(100, 400)));
  // A column reports itself as hovered even when it is the one the card came from. That the drop
  // changes nothing is decided at `endDrag`, not here.
  EXPECT_EQ(page->property("hoverStage").toLongLong(), 211);
  QMetaObject::invokeMethod(page, "endDrag");
  view->settle();
  // The card has to be back in its column before the second drag begins, since that drag looks it
  // up again and passes it on.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_2")) != nullptr;
  }));
  // Onto the next column, which shows at the board's right edge.
  QMetaObject::invokeMethod(
      page, "startDrag",
      Q_ARG(QVariant, QVariant::fromValue(shown(QStringLiteral("crmBoardCard_2")))),
      Q_ARG(QVariant, data), Q_ARG(QVariant, 211), Q_ARG(QVariant, 10), Q_ARG(QVariant, 10));
  // The page is 420 wide, so x = 395 lies within its last 25 pixels, where the second column peeks
  // in. A different page width or column width would need another point here.
  QMetaObject::invokeMethod(page, "dragMove", Q_ARG(QVariant, QPointF(395, 400)));
  EXPECT_EQ(page->property("hoverStage").toLongLong(), 212);
  QMetaObject::invokeMethod(page, "endDrag");
  auto pm = qvariant_cast<CrmPipelineModel*>(page->property("pm"));
  ASSERT_TRUE(pm);
  ASSERT_TRUE(waitUntil([&] { return pm->columnCards(212).size() == 2; }));
  // A dropped card goes to the top of the target column, ahead of the deal that was there.
  EXPECT_EQ(pm->columnCards(212).first().toMap().value("id").toLongLong(), 2);
  EXPECT_EQ(pm->columnState(212).value("badge"), "2");
  // The move shifts a card between two columns and leaves the total alone: the badge of 212 rises
  // to 2, while the title still ends in 3.
  EXPECT_TRUE(pm->subtitle().endsWith(" · 3"));
  EXPECT_EQ(crm.requests().size(), requests);
}

// A reload that brings what is shown redraws nothing, and a move redraws the two columns it
// touches only: the other columns and every card left in place keep their items, so a tap on one
// is not lost while the board takes the change.
TEST_F(CrmViews, TheBoardRedrawsOnlyTheColumnsAChangeTouches) {
  seedDay();
  crm.opportunities[4] = crmOpportunity(4, "Umbrella", 213);
  loadPage("CrmPipelinePage", {{"asList", false}}, 420, 860);
  auto pm = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  ASSERT_TRUE(pm);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_1")) != nullptr;
  }));
  // Items drawn, shown on screen or not.
  const std::function<QQuickItem*(QQuickItem*, const QString&)> find =
      [&find](QQuickItem* at, const QString& name) -> QQuickItem* {
    // Walks the tree of visual children depth first and stops at the first match. `shown` would
    // not do here, as it leaves out items off the screen, and two of the three columns may lie
    // there.
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  };
  const auto item = [&](const QString& name) {
    // A QPointer turns null when its item is destroyed. A plain pointer could compare equal to a
    // new item built at the same address and hide that the old one was lost.
    return QPointer<QQuickItem>(find(view->window()->contentItem(), name));
  };
  // Every column drawn once, so each has its model.
  for (qint64 stage : {212, 213}) {
    // Brings the columns in turn onto the screen: index 1 is stage 212 with card 3, index 2 is
    // stage 213 with card 4. Their cards must exist before the items are recorded below.
    QMetaObject::invokeMethod(view->root(), "selectStage", Q_ARG(QVariant, stage == 212 ? 1 : 2));
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return item(QStringLiteral("crmBoardCard_%1").arg(stage == 212 ? 3 : 4)) != nullptr;
    }));
  }
  const QStringList names{"crmColumn_211",  "crmColumn_212",  "crmColumn_213", "crmBoardCard_1",
                          "crmBoardCard_2", "crmBoardCard_3", "crmBoardCard_4"};
  QMap<QString, QPointer<QQuickItem>> items;
  for (const QString& name : names) {
    items[name] = item(name);
    ASSERT_TRUE(items[name]) << name.toStdString();
  }
  // What each column's cards told their view.
  QMap<qint64, int> told;
  // Listens to every way in which a column can report a change, rows as well as its own state. A
  // key appears in `told` only when a signal arrives, so the set of keys is the set of columns
  // that said anything.
  for (qint64 stage : {211, 212, 213}) {
    QAbstractItemModel* cards = pm->column(stage)->cards();
    const auto count = [&told, stage] { ++told[stage]; };
    QObject::connect(cards, &QAbstractItemModel::rowsInserted, count);
    QObject::connect(cards, &QAbstractItemModel::rowsRemoved, count);
    QObject::connect(cards, &QAbstractItemModel::rowsMoved, count);
    QObject::connect(cards, &QAbstractItemModel::modelReset, count);
    QObject::connect(cards, &QAbstractItemModel::dataChanged, count);
    QObject::connect(pm->column(stage), &CrmBoardColumnModel::stateChanged, count);
  }
  // Counted apart from the columns, because these signals make the page draw its header, strip or
  // set of columns again. A move has to get by without them.
  int pageTold = 0;
  const auto toldPage = [&pageTold] { ++pageTold; };
  QObject::connect(pm, &CrmPipelineModel::changed, toldPage);
  QObject::connect(pm, &CrmPipelineModel::stagesChanged, toldPage);
  QObject::connect(pm, &CrmPipelineModel::stageIndexChanged, toldPage);

  // The service still holds what it held at the first load, so the answer is equal to what is
  // shown. The model has to compare the two, for a plain replacement would reset the rows and lose
  // the items.
  runTask(pm->controller()->loadRecords(21));
  view->settle();
  EXPECT_EQ(pageTold, 0) << "an equal reload tells the page nothing";
  EXPECT_TRUE(told.isEmpty()) << "and no column";
  for (const QString& name : names)
    EXPECT_EQ(items[name], item(name)) << name.toStdString() << " kept";

  ASSERT_TRUE(pm->moveCard(2, 211, 212));
  view->settle();
  EXPECT_EQ(pageTold, 0) << "a move keeps the count and the columns";
  // A QMap gives its keys in ascending order, so the list can be compared directly. Stage 213 must
  // be missing: it took no part in the move.
  EXPECT_EQ(told.keys(), (QList<qint64>{211, 212})) << "the two columns it touches";
  EXPECT_EQ(pm->column(212)->cards()->rowCount(), 2);
  EXPECT_EQ(pm->column(211)->state().value("badge"), "1");
  EXPECT_EQ(pm->column(212)->state().value("badge"), "2");
  for (const QString& name : names) {
    // The moved card may be built anew in its new column, so its item is not compared. Every other
    // name must still lead to the item recorded at the start.
    if (name == QLatin1String("crmBoardCard_2")) continue;  // it left its column
    EXPECT_EQ(items[name], item(name)) << name.toStdString() << " kept";
  }
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_2")) != nullptr;
  }));
}

TEST_F(CrmViews, TheListFiltersByStagesAndShowsItsEmptyStates) {
  seedDay();
  loadPage("CrmPipelinePage", {{"asList", true}, {"hasBack", true}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmListCard_3")) != nullptr;
  }));
  auto pm = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  CrmOpportunityFilter::Changes changes;
  // Two stages in one filter. The chip for the stages counts the values, "Stage · 2", while the
  // chip for all filters counts the kinds of filter in use, "Filters · 1".
  changes.stageIds = QList<qint64>{211, 212};
  pm->controller()->filterBy(CrmOpportunityFilter::empty()->copyWith(changes));
  pm->controller()->sortBy(CrmOpportunitySort::title, true);
  // Both calls above start loading the records again, so the test waits for pipeline 21 to finish
  // before it looks at the chips and takes its picture.
  ASSERT_TRUE(waitUntil([&] { return !pm->controller()->recordsOf(21)->loading; }));
  EXPECT_EQ(pm->chips().value("stage"), "Stage · 2");
  EXPECT_EQ(pm->chips().value("filters"), "Filters · 1");
  EXPECT_EQ(pm->chips().value("sort"), "Title ↓");
  view->settle();
  view->snapshot("crm_list_filtered");
  // Empties the fake service after the page has loaded from it, so the reload turns a filled list
  // into an empty one. This also covers that old cards are taken away.
  crm.opportunities.clear();
  pm->reload();
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("No deals yet")); }));
  view->snapshot("crm_list_empty");
}

// Each pipeline's list keeps its own scroll position: scrolled, switched to another pipeline
// (which starts at the top) and back, it shows the card it showed, scrolled as far.
TEST_F(CrmViews, EachPipelinesListKeepsItsScrollPosition) {
  seedCrmDomains(crm);
  // Thirty deals in each pipeline make both lists longer than the page, so there is something to
  // scroll. The ids 1 to 30 and 101 to 130 do not overlap, which lets a card's name tell which
  // pipeline it came from.
  for (int i = 1; i <= 30; ++i) {
    crm.opportunities[i] = crmOpportunity(i, "Sales deal", 211);
    crm.opportunities[100 + i] =
        crmOpportunity(100 + i, "Partner deal", 221,
                       Json{{"status", Json{{"id", 221}, {"pipeline", Json{{"id", 22}}}}}});
  }
  loadPage("CrmPipelinePage", {{"asList", true}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmListCard_1")) != nullptr;
  }));
  auto pm = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  // Selects by id through the controller, as its `select` wants the pipeline itself. An id that no
  // domain holds would select nothing, and the wait after the call would then fail.
  const auto select = [&](qint64 id) {
    for (const auto& domain : pm->controller()->domains())
      for (const auto& pipeline : domain.pipelines)
        if (pipeline.id == id) pm->controller()->select(pipeline);
  };
  // Looked up at every use, since the page may build another list when the pipeline changes and a
  // kept pointer would then be stale.
  const auto list = [&] { return view->item(QStringLiteral("crmPipelineList")); };
  // The card at the top of the list and how far the list is scrolled past its top.
  struct Top {
    QString card;
    double past = 0;
  };
  const auto top = [&]() -> Top {
    QQuickItem* l = list();
    if (!l) return {};
    // Takes the visible card with the smallest y among those whose lower edge is still below the
    // scroll offset, which is the card cut by the top edge or next under it. The order of
    // `childItems` says nothing about position, hence the comparison of y.
    const double y = l->property("contentY").toDouble();
    QQuickItem* first = nullptr;
    for (QQuickItem* card : l->property("contentItem").value<QQuickItem*>()->childItems())
      if (card->objectName().startsWith(QLatin1String("crmListCard_")) && card->isVisible() &&
          card->y() + card->height() > y && (!first || card->y() < first->y()))
        first = card;
    // A card at y = 560 under an offset of 610 gives 50: the list is scrolled 50 pixels past that
    // card's top. An empty list gives an empty name and 0.
    return first ? Top{first->objectName(), y - first->y()} : Top{};
  };
  const auto scrollTo = [&](double y) {
    // A list knows its full height only after its rows have come in and been laid out. Waiting
    // until the content exceeds the list's height by more than `y` makes sure the wanted offset
    // can be reached.
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return list() && list()->property("contentHeight").toDouble() > list()->height() + y;
    }));
    // In a ListView the resting top is at `originY` minus the top margin, and `originY` itself can
    // move away from 0 as rows are created. Counting from there makes `y` the distance really
    // scrolled.
    list()->setProperty("contentY", list()->property("originY").toDouble() -
                                        list()->property("topMargin").toDouble() + y);
    view->settle();
  };
  const auto showsAgain = [&](const Top& was) {
    return waitUntil([&] {
      view->settle();
      const Top now = top();
      // Card and distance are compared, not `contentY`, because a list built again may place the
      // same rows at another origin. Half a pixel is left for rounding.
      return now.card == was.card && std::abs(now.past - was.past) < 0.5;
    });
  };
  // The header stays pinned above the list as it scrolls.
  const double headerY = view->item(QStringLiteral("crmPipelineHeader"))->mapToScene({0, 0}).y();
  // Far enough that the first card has left the top, which is checked below; at the top, a
  // position that was lost and one that was kept would look the same.
  scrollTo(610);
  EXPECT_EQ(view->item(QStringLiteral("crmPipelineHeader"))->mapToScene({0, 0}).y(), headerY);
  const Top sales = top();
  ASSERT_FALSE(sales.card.isEmpty());
  EXPECT_NE(sales.card, QStringLiteral("crmListCard_1"));

  select(22);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return top().card == QStringLiteral("crmListCard_101");
  })) << "another pipeline's list starts at its top";
  // A different offset from the first list's 610. If both pipelines shared one position, one of
  // the two returns below would come out wrong.
  scrollTo(330);
  const Top partners = top();
  ASSERT_FALSE(partners.card.isEmpty());

  select(21);
  EXPECT_TRUE(showsAgain(sales)) << top().card.toStdString() << " " << top().past;
  select(22);
  EXPECT_TRUE(showsAgain(partners)) << top().card.toStdString() << " " << top().past;
}

// Every avatar with a photo cuts it to its shape: the middle shows the photo, the corners of its
// square what lies behind. While the photo loads its initials stand in (a person's avatar shows
// the picture's spinner instead), and when it fails its initials do.
TEST_F(CrmViews, AvatarPhotosAreCutToTheirShapeWithInitialsUntilTheyLoad) {
  const NetworkImageSettings saved = NetworkImageProvider::settings();
  QTemporaryDir cache;
  // An empty folder of its own makes the provider fetch every picture from the server below. A
  // picture left from an earlier run would otherwise be shown at once and the loading state would
  // not be seen.
  NetworkImageProvider::settings().cacheFolder = cache.path();
  NetworkImageProvider::settings().retries = 0;  // a missing picture fails at once
  // The stub server serves HTTPS with a test certificate, so the process has to trust that
  // certificate's authority before the first picture is asked for. An empty list is installed at
  // the end of the test.
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer pictures(TestCertificates::get().serverConfiguration());
  // Wider than high: the photo covers the shape with its middle.
  pictures.on("GET", "/photo.png", StubResponse::bytes(solidPng({64, 48}, Qt::red), "image/png"));
  // Each case's held picture is answered once the case has looked at it, as a slow service
  // would answer in the end: a held answer keeps one of the few connections to its host, which
  // the later cases' pictures would otherwise queue behind.
  std::vector<std::shared_ptr<StubGate>> gates;
  const auto heldAddress = [&](size_t n) { return QStringLiteral("/held%1.png").arg(n); };
  pictures.on("GET", "/gone.png", StubResponse::text("gone", 404));

  struct Avatar {
    const char* what;
    const char* photoName;  // the photo inside the avatar
    const char* qml;        // %1: object name, %2: photo address
  };
  // Each row is one line of QML with two places to fill, the object name and the picture's
  // address. The photo inside is named separately, as the avatars use different names for it.
  const Avatar avatars[] = {
      {"a person's avatar", "avatarPhoto",
       R"(UserAvatarWidget { objectName: "%1"; name: "Ana Pop"; photoUrl: "%2"; size: 48; fontSize: 16 })"},
      {"a record's round avatar", "crmAvatarPhoto",
       R"(CrmPhotoAvatar { objectName: "%1"; name: "Ana Pop"; colorKey: "7"; photoUrl: "%2"; size: 42 })"},
      {"a record's square avatar", "crmAvatarPhoto",
       R"(CrmPhotoAvatar { objectName: "%1"; name: "Acme"; colorKey: "company:7"; photoUrl: "%2"; size: 60; square: true })"},
      {"an inbox conversation's avatar", "crmConversationPhoto",
       R"(CrmConversationAvatar { objectName: "%1"; size: 44; conversation: ({ title: "Ana Pop", initials: "AP", color: "#1d4fb8", photo: "%2" }) })"},
      {"a card's owner", "crmOwnerPhoto",
       R"(CrmOpportunityCard { objectName: "%1"; width: 320; card: ({ id: 1, name: "Acme renewal", hasOwner: true, ownerInitials: "AA", ownerColor: "#1d4fb8", ownerPhoto: "%2" }) })"},
  };
  const QString shown = pictures.url("/photo.png").toString();
  const QString gone = pictures.url("/gone.png").toString();
  for (const Avatar& avatar : avatars) {
    SCOPED_TRACE(avatar.what);
    // The new gate is added before the address is built, so `gates.size()` is 1 for the first
    // avatar and its picture is "/held1.png". An address per avatar keeps a picture already loaded
    // for one case from answering the next.
    const auto gate = gates.emplace_back(std::make_shared<StubGate>());
    const QString held = pictures.url(heldAddress(gates.size())).toString();
    pictures.on("GET", heldAddress(gates.size()),
                StubResponse::bytes(solidPng({48, 48}, Qt::red), "image/png").heldBy(gate));
    const QString one = QString::fromLatin1(avatar.qml);
    // Three copies of the same avatar under one another, one for each state of its picture. All
    // three stand in one window, so a single picture of that window is enough to compare them. The
    // `arg` calls with several texts fill every place in one pass and do not scan what they have
    // inserted.
    const QString qml =
        QStringLiteral(
            "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Crm\n"
            "Rectangle { width: 360; height: 420; color: \"#f0f0f0\"\n"
            "  Column { x: 16; y: 16; spacing: 16\n%1\n%2\n%3\n  }\n}\n")
            .arg(one.arg("shown", shown), one.arg("held", held), one.arg("gone", gone));
    view = QmlView::fromText(qml.toUtf8(), {}, engine.get());
    ASSERT_TRUE(view && view->root());
    view->showAt(360, 420);
    const auto photo = [&](const char* which) {
      return view->item(QLatin1String(which))->findChild<QQuickItem*>(avatar.photoName);
    };
    ASSERT_TRUE(photo("shown") && photo("held") && photo("gone"));
    // The three states are reached before the window is captured: the first photo ready, the
    // second failed, the third asked for and held by its gate. Capturing sooner could show
    // initials where the photo was about to appear.
    ASSERT_TRUE(waitUntil([&] { return photo("shown")->property("ready").toBool(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return photo("gone")->property("failed").toBool(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() > 0; }, 5000));
    view->settle();
    const QImage shot = view->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    // A point of the photo's square, and the colour just left of it (what lies behind).
    const auto at = [&](const char* which, qreal x, qreal y) {
      // The capture is in device pixels while items are laid out in logical ones, so the point is
      // multiplied by the window's ratio. On a screen with ratio 2, the point (30, 40) is read at
      // pixel (60, 80).
      const QPointF p = photo(which)->mapToScene(QPointF(x, y)) * ratio;
      return shot.pixelColor(p.toPoint());
    };
    const qreal side = photo("shown")->width();
    // Guards the points below. They are fractions of the side, so on a photo without size they
    // would fall together and the comparisons would mean nothing.
    ASSERT_GT(side, 10);
    const QColor behind = at("shown", -3, side / 2);
    // Above the initials' text, inside any of the shapes.
    const QPointF inside(side / 2, side * 0.15);
    EXPECT_EQ(at("shown", side / 2, side / 2), QColor(Qt::red));
    EXPECT_EQ(at("shown", inside.x(), inside.y()), QColor(Qt::red));
    // The points lie just within the square, at 1 and at 46.5 for a side of 48. Seeing the
    // background there proves that the photo itself was cut and not merely laid over a shape.
    for (const QPointF corner : {QPointF(1, 1), QPointF(side - 1.5, 1), QPointF(1, side - 1.5),
                                 QPointF(side - 1.5, side - 1.5)})
      EXPECT_EQ(at("shown", corner.x(), corner.y()), behind) << corner.x() << "," << corner.y();
    // Two comparisons are needed. Differing from red shows that no photo was drawn, and differing
    // from the colour beside the avatar shows that something stands in its place.
    for (const char* initials : {"held", "gone"}) {
      const QColor colour = at(initials, inside.x(), inside.y());
      EXPECT_NE(colour, QColor(Qt::red)) << initials << ": not the photo";
      EXPECT_NE(colour, at(initials, -3, side / 2)) << initials << ": not nothing";
    }
    view->snapshot(QStringLiteral("avatar_photos_%1").arg(&avatar - avatars));
    // The view goes before the gate opens, so the released picture no longer has an avatar to
    // arrive in and cannot disturb the next round.
    view.reset();
    gate->open();
  }
  installProcessTls({});
  NetworkImageProvider::settings() = saved;
}

TEST_F(CrmViews, SheetsAsDialogAndAsSheet) {
  // The same sheet is shown in both of its frames. The handle for pulling it down belongs to the
  // sheet form, so it must be missing in the dialog.
  for (bool dialog : {true, false}) {
    loadPage("CrmCreateSheet", {{"inDesktopDialog", dialog}}, 460, 560);
    EXPECT_EQ(shown(QStringLiteral("crmSheetHandle")) != nullptr, !dialog);
    EXPECT_TRUE(showsText(QStringLiteral("QUICK CAPTURE")));
    view->snapshot(dialog ? "crm_create_dialog" : "crm_create_sheet");
  }
  seedCrmDomains(crm);
  // The picker draws from plain maps, so the rows are written by hand here. One of the two
  // pipelines is the default, which puts the word "Default" on the sheet.
  QVariantList pipelines{QVariantMap{{"id", 21},
                                     {"name", "Sales"},
                                     {"color", QColor(0xFF0F7B5F)},
                                     {"stagesText", "3 stages"},
                                     {"isDefault", true},
                                     {"current", true}},
                         QVariantMap{{"id", 22},
                                     {"name", "Partners"},
                                     {"color", QColor(0xFFB5BCC5)},
                                     {"stagesText", "1 stage"},
                                     {"isDefault", false},
                                     {"current", false}}};
  QVariantList domains{QVariantMap{{"label", "DEALS"},
                                   {"plural", "Deals"},
                                   {"color", QColor(0xFFB5BCC5)},
                                   {"pipelines", pipelines}}};
  loadPage("CrmPipelinePickerSheet", {{"domains", domains}}, 460, 600);
  EXPECT_TRUE(showsText(QStringLiteral("Default")));
  view->snapshot("crm_pipeline_picker");

  QVariantList sorts;
  // Name and label come from the program's own functions, so an order added to the list shows up
  // in this sheet without a change here.
  for (auto sort : kCrmOpportunitySorts)
    sorts << QVariantMap{{"name", crmSortName(sort)}, {"label", crmSortLabel(sort)}};
  loadPage("CrmOpportunitySortSheet",
           {{"options", sorts}, {"current", "value"}, {"descending", false}}, 460, 600);
  EXPECT_TRUE(showsText(QStringLiteral("Clear sorting")));
  view->snapshot("crm_sort_sheet");

  QVariantList options;
  // Seven options bring the search field. One is removed below, and the sheet is opened again as a
  // single choice with nothing picked: then neither the search nor "Clear" is there.
  for (int i = 1; i <= 7; ++i)
    options << QVariantMap{{"id", QString::number(i)}, {"label", QStringLiteral("Tag %1").arg(i)}};
  loadPage("CrmMultiSelectSheet",
           {{"options", options}, {"picked", QStringList{"2"}}, {"title", "Tags"}}, 460, 700);
  EXPECT_TRUE(shown(QStringLiteral("crmMultiSelectSearch")));
  EXPECT_TRUE(showsText(QStringLiteral("Clear")));
  view->snapshot("crm_multi_select");
  options.removeLast();
  loadPage("CrmMultiSelectSheet",
           {{"options", options}, {"picked", QStringList{}}, {"title", "Tags"}, {"single", true}},
           460, 700);
  EXPECT_FALSE(shown(QStringLiteral("crmMultiSelectSearch")));
  EXPECT_FALSE(showsText(QStringLiteral("Clear")));
}

// The option picker opened as the CRM opens it, tapped and typed into: what each way of closing
// it gives back, and which options a search leaves.
TEST_F(CrmViews, TheMultiSelectSheetGivesBackThePickedIdsInTheOrderTheyWereAdded) {
  const QStringList labels{"Hot lead", "Cold", "Partner", "VIP", "hotel chain", "Retail", "Export"};
  QVariantList options;
  // The ids start at 11, so "Hot lead" is 11, "Cold" 12, "Partner" 13 and "hotel chain" 15. Ids
  // that differ from the positions show a mix-up of the two at once.
  for (qsizetype i = 0; i < labels.size(); ++i) {
    QVariantMap option{{"id", QString::number(11 + i)}, {"label", labels[i]}};
    if (i == 0) option.insert("color", QColor(0xFFC9372C));
    options << option;
  }
  // Steps: an id taps that option, "clear" and "done" tap those actions, "?text" types a search.
  struct Case {
    const char* name;
    bool single;
    QStringList picked;
    QStringList steps;
    // An answer can be an empty list, which means that nothing is ticked, or no value at all,
    // which means that the sheet was dismissed. The cases here end with a list; the dismissal is
    // tested after the loop.
    std::optional<QStringList> result;
  };
  // In the first case 13 is picked on opening, then 15 and 11 are tapped, and the answer is 13,
  // 15, 11: the order of picking, not the order of the options. In the fourth, the search "HOT"
  // leaves 11 and 15 on screen, yet the hidden 13 is still part of the answer.
  const Case cases[] = {
      {"ticks keep their order, the first picked first",
       false,
       {"13"},
       {"15", "11", "done"},
       QStringList{"13", "15", "11"}},
      {"a second tap takes the tick away", false, {"13"}, {"11", "13", "done"}, QStringList{"11"}},
      {"nothing ticked is an empty answer", false, {"13", "14"}, {"clear", "done"}, QStringList{}},
      {"picks the search hides are given back",
       false,
       {"13"},
       {"?HOT", "15", "done"},
       QStringList{"13", "15"}},
      {"one tap answers with that option alone", true, {"13"}, {"12"}, QStringList{"12"}},
      {"clearing a single choice closes nothing", true, {"13"}, {"clear", "13"}, QStringList{"13"}},
  };
  for (const Case& c : cases) {
    SheetDesk desk;
    // The outer optional tells whether the sheet has ended, the inner one whether it gave an
    // answer. It is shared with the coroutine, which writes into it when the sheet ends, perhaps
    // after this scope has moved on.
    auto answer = std::make_shared<std::optional<std::optional<QStringList>>>();
    QCoro::Task<void> pick =
        keepAnswer(crmPickOptions(options, c.picked, QStringLiteral("Tags"), c.single), answer);
    ASSERT_TRUE(desk.waitForSheet(1)) << c.name;
    // `SheetDesk` stands in for the presenter and keeps the address and the properties the program
    // asked to show. Loading exactly those here tests the real sheet with the real arguments.
    showUrl(QUrl(desk.sheets[0].url), desk.sheets[0].properties, 460, 800);
    EXPECT_EQ(shown(QStringLiteral("crmMultiSelectDone")) != nullptr, !c.single) << c.name;
    for (const QString& step : c.steps) {
      // A sheet that answered too soon would make the remaining taps pointless, so every step
      // first checks that no answer has come. In the single case "clear, then 13" this is what
      // proves that clearing does not close.
      ASSERT_FALSE(answer->has_value()) << c.name << ": closed before " << step.toStdString();
      if (step.startsWith('?')) {
        ASSERT_TRUE(view->click(QStringLiteral("miniAppSearchInput"))) << c.name;
        view->typeText(step.mid(1));
      } else if (step == QLatin1String("clear") || step == QLatin1String("done")) {
        ASSERT_TRUE(view->click(QStringLiteral("crmMultiSelect") +
                                (step == QLatin1String("clear") ? "Clear" : "Done")))
            << c.name;
      } else {
        ASSERT_TRUE(view->click(QStringLiteral("crmOption_") + step))
            << c.name << " " << step.toStdString();
      }
      view->settle();
    }
    ASSERT_TRUE(waitUntil([&] { return answer->has_value(); })) << c.name;
    // The first star reaches through the shared pointer and the second through the outer optional.
    // What is left is the sheet's own answer, compared with the expected one including the order
    // of its ids.
    EXPECT_EQ(**answer, c.result) << c.name;
  }

  // A search matches labels whatever their case, never ids; what nothing matches is quoted as
  // typed, without its blanks.
  SheetDesk desk;
  auto answer = std::make_shared<std::optional<std::optional<QStringList>>>();
  QCoro::Task<void> pick =
      keepAnswer(crmPickOptions(options, {}, QStringLiteral("Tags"), false), answer);
  ASSERT_TRUE(desk.waitForSheet(1));
  showUrl(QUrl(desk.sheets[0].url), desk.sheets[0].properties, 460, 800);
  const auto shownOptions = [&] {
    QStringList ids;
    // The shown rows are read from their object names. The prefix "crmOption_" has ten characters,
    // so cutting there leaves the id; the list follows the order in which the items are found.
    for (auto* item : shownItems())
      if (item->objectName().startsWith(QLatin1String("crmOption_")))
        ids << item->objectName().mid(10);
    return ids;
  };
  EXPECT_EQ(shownOptions().size(), labels.size());
  ASSERT_TRUE(view->click(QStringLiteral("miniAppSearchInput")));
  view->typeText(QStringLiteral("hOt"));
  ASSERT_TRUE(waitUntil([&] {
    return shownOptions() == QStringList{"11", "15"};
  })) << shownOptions().join(' ').toStdString();
  ASSERT_TRUE(view->click(QStringLiteral("miniAppSearchClear")));
  ASSERT_TRUE(waitUntil([&] { return shownOptions().size() == labels.size(); }));
  // 12 is the id of "Cold" but part of no label, so a search that also looked at ids would leave
  // one row here. The blanks around it must not appear in the message below.
  view->typeText(QStringLiteral(" 12 "));
  ASSERT_TRUE(waitUntil([&] { return shownOptions().isEmpty(); }));
  EXPECT_EQ(view->text(QStringLiteral("crmMultiSelectNothing")),
            QString::fromUtf8("Nothing matches \u201c12\u201d"));
  view->snapshot("crm_multi_select_nothing_matches");
  // An empty QVariant is what the presenter reports when a sheet is closed without a choice. The
  // coroutine then ends with an outer value and no inner one.
  desk.answer(QVariant());
  ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
  EXPECT_FALSE(answer->value().has_value()) << "a dismissal gives nothing";

  loadPage("CrmMultiSelectSheet", {{"options", QVariantList{}}, {"title", "Tags"}}, 460, 800);
  EXPECT_EQ(view->text(QStringLiteral("crmMultiSelectNothing")),
            QStringLiteral("Nothing to pick yet"));
  EXPECT_FALSE(shown(QStringLiteral("crmMultiSelectSearch")));
}

TEST_F(CrmViews, TheFilterPageEditsAWorkingCopyAndSavesViews) {
  seedCrmDomains(crm);
  crm.options[QStringLiteral("tags/list")] = {
      Json{{"key", 1}, {"label", "Hot"}}, Json{{"key", 2}, {"label", "Cold"}},
      Json{{"key", 3}, {"label", "Partner"}}, Json{{"key", 4}, {"label", "VIP"}}};
  // One list fails while the others load, so the page must show the retry line in that filter's
  // place and stay usable as a whole.
  crm.script("GET", "sources/list", StubResponse::json(Json{{"detail", "down"}}, 500));
  // A saved view as the service stores it, with ids written as texts. `applyView` below has to
  // turn "22" into the pipeline and "1" into the tag's number.
  crm.viewConfigs["opportunity"] =
      Json{{"view:1",
            Json{{"name", "Hot in Partners"},
                 {"filters", Json{{"pipeline", Json::array({"22"})}, {"tags", Json::array({"1"})}}},
                 {"created_at", "2026-01-01T00:00:00Z"}}}};
  const auto domains = runTask(getIt().get<GetCrmLifecycleDomainsUseCase>()->call());
  ASSERT_TRUE(domains.has_value());
  const CrmPipelineEntity sales = domains->at(0).pipelines.at(0);
  // The page is handed a bare pointer as a property and the test keeps the ownership. It must
  // outlive the page, which is why the view is reset before the `delete` at the end.
  auto* state = new CrmFilterPageState(*domains, CrmOpportunityFilter::empty(), sales);
  loadPage("CrmOpportunityFilterPage", {{"filterState", QVariant::fromValue<QObject*>(state)}}, 420,
           900);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Hot in Partners")); }));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Couldn't load — tap to retry")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Apply")));
  EXPECT_FALSE(state->isChanged());
  view->snapshot("crm_filter_page");

  CrmOpportunityFilter::Changes changes;
  // Picked in the order 4, 1, 2, while the page reads "Hot, Cold +1". The names follow the order
  // of the options, where 1 and 2 come first, and the third is counted.
  changes.tagIds = QList<qint64>{4, 1, 2};
  // The bound is passed as a function that returns an optional, so a change can also carry "no
  // bound" and still differ from a field that was left out.
  changes.valueMin = [] { return std::optional<double>(5000); };
  state->set(state->filter()->copyWith(changes));
  EXPECT_TRUE(state->isChanged());
  // Counts the filters that are set, here tags and the lowest value; the three tags count once.
  // The upper text shows 1.000.000 although no upper bound was given.
  EXPECT_EQ(state->applyLabel(), "Apply (2)");
  EXPECT_EQ(state->valueLowText(), "5.000");
  EXPECT_EQ(state->valueHighText(), "1.000.000");
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Hot, Cold +1")); }));
  EXPECT_EQ(state->scope(), "domain:2");
  view->snapshot("crm_filter_page_edited");
  // Comes back to the state the page was opened with, the empty filter. The page then counts as
  // unchanged again, even though edits were made in between.
  state->clearAll();
  EXPECT_FALSE(state->isChanged());

  state->applyView(0);
  EXPECT_EQ(state->pipeline().id, 22);
  EXPECT_EQ(state->filter()->tagIds, QList<qint64>{1});
  view.reset();
  delete state;
}

TEST(CrmFilterSummary, NamesTheFirstTwoAndCountsTheRest) {
  struct Case {
    QStringList names;
    const char* text;
  };
  // With five names, two are written out and the other three become "+3". Exactly two names get no
  // counter.
  const Case cases[] = {{{}, ""},
                        {{"A"}, "A"},
                        {{"A", "B"}, "A, B"},
                        {{"A", "B", "C"}, "A, B +1"},
                        {{"A", "B", "C", "D", "E"}, "A, B +3"}};
  for (const auto& c : cases)
    EXPECT_EQ(CrmFilterPageState::summary(c.names), QLatin1String(c.text)) << c.text;
}

TEST_F(CrmViews, ClearAllOnAPageGivenTheEmptyFilterComesBackUnchanged) {
  seedCrmDomains(crm);
  const auto domains = runTask(getIt().get<GetCrmLifecycleDomainsUseCase>()->call());
  ASSERT_TRUE(domains.has_value());
  CrmFilterPageState state(*domains, CrmOpportunityFilter::empty(), domains->at(0).pipelines.at(0));
  CrmOpportunityFilter::Changes tags;
  tags.tagIds = QList<qint64>{1};
  // A first edit, so that the clearing below has something to undo and the result is not simply
  // the starting state.
  state.set(state.filter()->copyWith(tags));
  EXPECT_TRUE(state.isChanged());
  // The page was given the empty filter, so clearing returns it to where it began. `isChanged`
  // must go back to false, as there is nothing left to apply.
  state.clearAll();
  EXPECT_FALSE(state.isChanged());
  // Any confirmed edit counts, even one to the same values.
  state.set(state.filter()->copyWith({}));
  EXPECT_TRUE(state.isChanged());
  // A pipeline no domain holds gives no scope.
  CrmPipelineEntity orphan;
  orphan.id = 999;
  // The scope is derived from the domain that holds the pipeline. No loaded domain holds 999, so
  // there is nothing to name and the value stays empty.
  CrmFilterPageState lonely(*domains, CrmOpportunityFilter::empty(), orphan);
  EXPECT_EQ(lonely.scope(), std::nullopt);
}

TEST_F(CrmViews, OverviewCardsShowTheirOwnStates) {
  // No member yet: meetings and tasks fail with "Try again"; the feed is simply empty.
  CrmMember::instance().ssoIdLookup = [] { return std::optional<QString>(); };
  // The lookup is replaced before the page loads, because the cards ask for the member as they
  // open. The fixture's TearDown removes the replacement again.
  loadPart("CrmOverviewPage.qml", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Nothing happened yet")); }));
  view->settle();
  // Exactly two, one for the meetings and one for the tasks. A third would mean that the feed had
  // failed too, although it can do without a member.
  EXPECT_EQ(texts().count(QStringLiteral("Couldn't load them")), 2);
  EXPECT_EQ(texts().count(QStringLiteral("Try again")), 2);
  view->snapshot("crm_overview_states");
}

namespace {
// Leaves the deadline out when there is none, so the service sends no such field at all. `extra`
// is copied last and replaces a field of the same name.
Json boardCard(qint64 id, const char* title, std::optional<QDateTime> deadline,
               Json extra = Json::object()) {
  Json t{{"id", id}, {"title", title}};
  if (deadline) t["deadline"] = toStd(viewIso(*deadline));
  for (const auto& [k, v] : extra.items()) t[k] = v;
  return t;
}

// A board of two statuses: every due state in the first, a long done column with more on the web.
void seedBoard(FakeCrmService& crm) {
  // Reads the system's time and not the installed clock. On a board seeded together with `seedDay`
  // the deadlines are therefore still relative to the real moment of the run.
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime today(now.date(), QTime(0, 0));
  const Json todo{{"id", 10}, {"name", "To do"}, {"code", "todo"}, {"color", "#94A3B8"}};
  const Json high{{"id", 2}, {"name", "High"}, {"color", "#EF4444"}};
  crm.tasks[1] = boardCard(1, "Call Irina", now.addSecs(-3600),
                           {{"status", todo},
                            {"priority", high},
                            {"owner", Json{{"id", "7"}, {"name", "Ana Avram"}}},
                            {"type", Json{{"id", 1}, {"name", "Call"}, {"icon_color", "#1D4FB8"}}},
                            {"company", Json{{"id", 3}, {"name", "  Acme   Industries "}}},
                            {"description", "<p>First</p><p>a &amp;lt; b</p>"},
                            {"checklist_progress", Json{{"completed", 2}, {"total", 5}}}});
  // Tomorrow at 14:30: one day after midnight plus 14 hours and 1800 seconds. The third task lies
  // 45 days back, which the board words as "1 month overdue".
  crm.tasks[2] = boardCard(2, "Send the offer", today.addDays(1).addSecs(14 * 3600 + 1800),
                           {{"status", todo}});
  crm.tasks[3] = boardCard(3, "Quarterly review", today.addDays(-45), {{"status", todo}});
  crm.tasks[4] = boardCard(4, "Book the venue", std::nullopt, {{"status", todo}});
  crm.tasks[5] = boardCard(5, "Sign the lease", today.addDays(9).addSecs(23 * 3600 + 59 * 60),
                           {{"status", todo}});
  Json done = Json::array();
  // These ten cards exist on the board only, not in `crm.tasks`, so they can be listed but not
  // opened as tasks of their own.
  for (int i = 0; i < 10; ++i) done.push_back(boardCard(100 + i, "Archived", std::nullopt));
  // The board keeps copies of the tasks made above. A test that changes a task afterwards has to
  // change its card here as well if the board is to show it. Only the done column says that it
  // holds more.
  crm.board = Json{
      {"columns", Json::array({Json{{"key", 10},
                                    {"label", "To do"},
                                    {"code", "todo"},
                                    {"color", "#94A3B8"},
                                    {"cards", Json::array({crm.tasks[1], crm.tasks[2], crm.tasks[3],
                                                           crm.tasks[4], crm.tasks[5]})}},
                               Json{{"key", 30},
                                    {"label", "Done"},
                                    {"code", "done"},
                                    {"color", "#22C55E"},
                                    {"cards", done},
                                    {"has_more", true}}})}};
}
}  // namespace

TEST_F(CrmViews, TheTaskBoardShowsEveryDueStateAndARefusedMoveSaysSo) {
  seedBoard(crm);
  loadPage("CrmTasksPage", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmTaskCard_1")) != nullptr;
  }));
  // Five open cards and ten done ones are loaded. The plus stands for the column that has more on
  // the service.
  EXPECT_TRUE(showsText(QStringLiteral("15+ tasks")));
  EXPECT_TRUE(showsText(QStringLiteral("1 month overdue")));
  EXPECT_TRUE(showsText(QStringLiteral("No due date")));
  EXPECT_TRUE(showsText(QStringLiteral("Company · Acme Industries")));
  EXPECT_TRUE(showsText(QStringLiteral("2/5")));
  // The header, the filter chips and the strip stay pinned above the columns.
  QQuickItem* tasksHeader = shown(QStringLiteral("crmTasksHeader"));
  QQuickItem* taskStrip = shown(QStringLiteral("crmTaskStrip"));
  ASSERT_TRUE(tasksHeader && taskStrip && shown(QStringLiteral("crmTaskFilters")));
  EXPECT_LT(tasksHeader->mapToScene(QPointF(0, 0)).y(), taskStrip->mapToScene(QPointF(0, 0)).y());
  view->snapshot("crm_task_board");
  // Only the column the service says holds more tells where the rest are.
  QQuickItem* more = view->item(QStringLiteral("crmTaskColumnMore_30"));
  ASSERT_TRUE(more);
  EXPECT_TRUE(more->isVisible());
  EXPECT_EQ(more->property("text").toString(), QStringLiteral("More tasks in Done on the web"));
  QQuickItem* none = view->item(QStringLiteral("crmTaskColumnMore_10"));
  // A column without more may have no such item or a hidden one; both are accepted.
  EXPECT_TRUE(!none || !none->isVisible());
  // The chips and the add buttons change nothing but say that they are coming.
  ASSERT_TRUE(view->click(QStringLiteral("crmTasksAdd")));
  // Notices are shown translated; an earlier test may have loaded the texts.
  ASSERT_TRUE(waitUntil([&] { return snacks.contains(::tr(QStringLiteral("coming_soon"))); }));

  auto* board = view->root()->property("bm").value<CrmTaskBoardModel*>();
  ASSERT_TRUE(board);
  // The refusal is set up just before the move, so the loads before it are answered normally.
  crm.script("PATCH", "tasks/2", StubResponse::json(Json::object(), 500));
  // The card changes its column before the service has answered, so a refusal has something to
  // undo. Task 2 was the second card of its column and afterwards stands first: the undo puts it
  // at the top and not at its former place.
  board->move(2, QStringLiteral("10"), QStringLiteral("30"));
  ASSERT_TRUE(
      waitUntil([&] { return snacks.contains(QStringLiteral("Couldn't move “Send the offer”")); }));
  EXPECT_EQ(board->controller()->find(2)->column.key, QStringLiteral("10"));
  EXPECT_EQ(board->controller()->columns().first().tasks.first().id, 2);
}

// A board whose first load failed says so under its pinned header, and "Try again" there
// reaches the service although the board's empty pager lies over that place.
TEST_F(CrmViews, ABoardThatFailedToLoadTriesAgainFromUnderItsHeader) {
  struct Case {
    QString page;
    QVariantMap properties;
    QString path, failed, header, empty, card;
  };
  // The two boards run through the same steps and differ only in names and paths. Each row carries
  // the request that fails first and the card that proves the second attempt worked.
  for (const Case& c : {Case{"CrmPipelinePage",
                             {{"asList", false}},
                             "lifecycle/domains",
                             "Couldn't load the pipelines",
                             "crmPipelineHeader",
                             "crmPipelinesEmpty",
                             "crmBoardCard_1"},
                        Case{"CrmTasksPage",
                             {},
                             "v2/tasks/board",
                             "Couldn't load the tasks",
                             "crmTasksHeader",
                             "crmTasksEmpty",
                             "crmTaskCard_1"}}) {
    SCOPED_TRACE(c.page.toStdString());
    seedDay();
    seedBoard(crm);
    // Scripted for a single answer: the first load fails and the one started by the tap gets the
    // real data. The script is set before the page loads, since loading starts at once.
    crm.script("GET", c.path, StubResponse::json(Json{{"detail", "down"}}, 500), 1);
    // The UTF-8 bytes are a temporary that lives until the end of this whole statement, which
    // covers the call that reads the pointer. Kept in a variable, the pointer would dangle.
    loadPage(c.page.toUtf8().constData(), c.properties, 420, 860);
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return showsText(c.failed);
    }));
    QQuickItem* header = shown(c.header);
    QQuickItem* empty = shown(c.empty);
    ASSERT_TRUE(header && empty);
    // Compares the top of the message with the lower edge of the header, so the two may not
    // overlap.
    EXPECT_GT(empty->mapToScene(QPointF(0, 0)).y(),
              header->mapToScene(QPointF(0, header->height())).y());
    const qsizetype asked = crm.requestsTo(c.path).size();
    QQuickItem* retry = nullptr;
    // The button is found by its `name`, as this test knows no object name for it. It is then
    // tapped as an item, which means at its place on screen, so something lying over it would
    // swallow the tap.
    for (QQuickItem* it : shownItems())
      if (it->property("name").toString() == QLatin1String("Try again")) retry = it;
    ASSERT_TRUE(retry);
    ASSERT_TRUE(view->click(retry));
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return shown(c.card) != nullptr;
    }));
    // One more request and not two: the tap must reach the service, but a single time.
    EXPECT_EQ(crm.requestsTo(c.path).size(), asked + 1);
    crm.clearScripts();
  }
}

// A task's responsible is drawn with the initials of its place's rule: on the board the first
// character of each of the first two words as written, on the detail letters and digits only, in
// the heaviest weight.
TEST_F(CrmViews, TheTaskOwnersInitialsAreDrawnByTheBoardsAndTheDetailsRules) {
  seedBoard(crm);
  // The name is changed in two places because the board holds its own copy of the card. The
  // board's page draws from that copy, and the detail reads the task itself.
  crm.tasks[1]["owner"]["name"] = "'olga o'neil";
  crm.board["columns"][0]["cards"][0]["owner"]["name"] = "'olga o'neil";
  const auto initialsIn = [&](const QString& card, const char* owner) -> QQuickItem* {
    QQuickItem* holder = shown(card);
    // Looks for the avatar within the card and for the text within the avatar, so another card's
    // initials cannot be taken by mistake. A missing step gives null, which the waiting code
    // treats as "not yet".
    QQuickItem* avatar = holder ? holder->findChild<QQuickItem*>(QLatin1String(owner)) : nullptr;
    return avatar ? avatar->findChild<QQuickItem*>(QStringLiteral("avatarInitialsText")) : nullptr;
  };
  loadPage("CrmTasksPage", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return initialsIn(QStringLiteral("crmTaskCard_1"), "crmTaskCardOwner") != nullptr;
  }));
  QQuickItem* onCard = initialsIn(QStringLiteral("crmTaskCard_1"), "crmTaskCardOwner");
  EXPECT_EQ(onCard->property("text").toString(), QStringLiteral("'O"));
  // Copied as a number because the item dies with the view on the next line. The detail's weight
  // is compared with it later.
  const int cardWeight = onCard->property("font").value<QFont>().weight();
  view.reset();

  const QString tag = QStringLiteral("crm_tasks_initials_test");
  // The detail page finds its controller by the tag, so it has to be registered, and done loading,
  // before the page is opened.
  auto controller = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), tag);
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  loadPage("CrmTaskDetailPage", {{"controllerTag", tag}, {"taskId", 1}}, 420, 1200);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item(QStringLiteral("crmTaskDetailOwner")) != nullptr;
  }));
  QQuickItem* owner = view->item(QStringLiteral("crmTaskDetailOwner"));
  QQuickItem* onDetail = owner->findChild<QQuickItem*>(QStringLiteral("avatarInitialsText"));
  ASSERT_TRUE(onDetail && onDetail->isVisible());
  // The apostrophe is skipped here: "'olga" gives O and "o'neil" gives O. The board took the same
  // name as written and drew "'O".
  EXPECT_EQ(onDetail->property("text").toString(), QStringLiteral("OO"));
  const QFont font = onDetail->property("font").value<QFont>();
  EXPECT_EQ(font.weight(), QFont::Black) << "the heaviest weight";
  EXPECT_GT(font.weight(), cardWeight);
  view->snapshot("crm_task_detail_initials");
  view.reset();
  ControllerRegistry::instance().remove<CrmTasksController>(tag);
}

TEST_F(CrmViews, TheTaskDetailItsFeedsAndTheComposer) {
  seedBoard(crm);
  const QString tag = QStringLiteral("crm_tasks_view_test");
  auto controller = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), tag);
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  // Written before the page opens, so the page has to show what the controller already holds and
  // not just what arrives later.
  controller->addComment(1, QStringLiteral("Called, no answer"));
  loadPage("CrmTaskDetailPage", {{"controllerTag", tag}, {"taskId", 1}}, 420, 1200);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmTaskTitle")) != nullptr;
  }));
  // Opening the page reads the whole task from the service. The wait ends that load, so the texts
  // below are those that remain and not those of the first drawing.
  ASSERT_TRUE(waitUntil([&] { return controller->loadingTaskIds().isEmpty(); }));
  // The seeded description holds two paragraphs and a sign that was escaped twice. It arrives as
  // two plain lines with "<".
  EXPECT_TRUE(showsText(QStringLiteral("First\na < b")));
  EXPECT_TRUE(showsText(QStringLiteral("2 of 5 subtasks done")));
  EXPECT_TRUE(showsText(QStringLiteral("Ana Avram")));
  EXPECT_TRUE(showsText(QStringLiteral("High")));
  EXPECT_TRUE(showsText(QStringLiteral("To do")));
  EXPECT_TRUE(showsText(QStringLiteral("Called, no answer")));
  EXPECT_TRUE(showsText(QStringLiteral("You commented")));
  view->snapshot("crm_task_detail");
  view.reset();
  // These pages share the controller under the same tag, so they show the comment without loading
  // it. They show different parts of the task, which is why any one of the three texts is enough.
  for (const char* page :
       {"CrmTaskActivityPage", "CrmTaskCommentsPage", "CrmTaskCommentComposerPage"}) {
    loadPage(page, {{"controllerTag", tag}, {"taskId", 1}}, 420, 860);
    view->settle();
    EXPECT_TRUE(showsText(QStringLiteral("Called, no answer")) ||
                showsText(QStringLiteral("You commented")) ||
                showsText(QStringLiteral("On “Call Irina”")))
        << page;
    view->snapshot(QString::fromLatin1(page));
    view.reset();
  }
  // The registry outlives the test. It is emptied after the views are gone, so no page is left
  // with a controller that has been removed.
  ControllerRegistry::instance().remove<CrmTasksController>(tag);
}

// Subtasks ticked and added and a comment written on the task's page: each subtask, comment and
// activity entry already shown stays the item it was.
TEST_F(CrmViews, TheTaskDetailKeepsItsRowsWhileSubtasksAndCommentsChange) {
  seedBoard(crm);
  // Set after the board was seeded, so the card on the board lacks these items and the page gets
  // them when it reads the task.
  crm.tasks[1]["checklist_items"] =
      Json::array({Json{{"id", 71}, {"name", "Draft"}}, Json{{"id", 72}, {"name", "Review"}},
                   Json{{"id", 73}, {"name", "Send"}}});
  const QString tag = QStringLiteral("crm_tasks_checklist_test");
  auto controller = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), tag);
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  // Two comments written a minute apart.
  const QDateTime second = QDateTime::currentDateTime();
  const auto writeComment = [&](const QDateTime& at, const QString& text) {
    // The clock is replaced for the length of this call only, which gives the comment the wanted
    // time. The entries are ordered by time, so two comments of the same moment would leave their
    // order open.
    const ManualClock clock(at);
    controller->addComment(1, text);
  };
  writeComment(second.addSecs(-60), QStringLiteral("Called, no answer"));
  loadPage("CrmTaskDetailPage", {{"controllerTag", tag}, {"taskId", 1}}, 420, 1200);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item(QStringLiteral("crmSubtask_73")) != nullptr;
  }));
  // The shown item whose map `property` holds `value` under `field`.
  const auto rowWith = [&](const char* property, const char* field, const QString& value) {
    // Comments and entries carry no object name that tells them apart, so they are found by the
    // map they draw from. An item without that property yields an empty map and is passed over.
    for (QQuickItem* item : view->shownItems())
      if (item->property(property).toMap().value(QLatin1String(field)) == value)
        return QPointer<QQuickItem>(item);
    return QPointer<QQuickItem>();
  };
  const QPointer<QQuickItem> comment =
      rowWith("comment", "text", QStringLiteral("Called, no answer"));
  const QPointer<QQuickItem> commented = rowWith("entry", "text", QStringLiteral("You commented"));
  ASSERT_TRUE(comment && commented);
  // After the second comment two entries read "You commented", so the text no longer finds the
  // first one. Its key is kept now, while the text is still unique.
  const QString commentedKey = commented->property("entry").toMap().value("key").toString();
  ASSERT_TRUE(waitUntil([&] { return controller->loadingTaskIds().isEmpty(); }));
  QMap<qint64, QPointer<QQuickItem>> items;
  // Recorded only once the task's load has ended. Rows taken earlier could be replaced by that
  // load, and the test would blame the tick for it.
  for (qint64 id : {71, 72, 73}) {
    items[id] = view->item(QStringLiteral("crmSubtask_%1").arg(id));
    ASSERT_TRUE(items[id]) << id;
  }
  ASSERT_TRUE(view->click(items[72].data()));
  // One, because the count comes from the three listed items, of which one is now ticked. The 2 of
  // 5 in the seeded progress no longer counts once the items are known.
  ASSERT_TRUE(waitUntil([&] { return controller->find(1)->task.checklistDone == 1; }));
  auto* detail = view->root()->property("dm").value<QObject*>();
  ASSERT_TRUE(detail);
  QMetaObject::invokeMethod(detail, "addSubtask", Q_ARG(QString, QStringLiteral("Follow up")));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Follow up")); }));
  // A new subtask is shown first under a temporary id below zero. The positive id shows that the
  // service's item has taken its place, a second moment at which the rows could be rebuilt.
  ASSERT_TRUE(waitUntil([&] { return controller->find(1)->task.checklist.last().id > 0; }));
  writeComment(second, QStringLiteral("Left a message"));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Left a message")); }));
  view->settle();
  for (qint64 id : {71, 72, 73}) {
    // First that the old item is alive, then that its name still leads to it. The second check
    // would catch a new row drawn beside an old one that is kept but no longer used.
    EXPECT_TRUE(items[id]) << id << " kept";
    EXPECT_EQ(items[id], view->item(QStringLiteral("crmSubtask_%1").arg(id))) << id;
  }
  EXPECT_TRUE(comment) << "the first comment was built again";
  EXPECT_EQ(comment, rowWith("comment", "text", QStringLiteral("Called, no answer")));
  EXPECT_TRUE(commented) << "its activity entry was built again";
  // Looked up by its key, as the second comment's entry has the same text and stands above this
  // one.
  EXPECT_EQ(commented, rowWith("entry", "key", commentedKey));
  view.reset();
  ControllerRegistry::instance().remove<CrmTasksController>(tag);
}

// The new meeting form tapped through: the end time of each length, the box of each place, the
// invitation summary as attendees go and come, outside addresses refused and added, and the
// sample deal linked and unlinked; none of it asks the service anything.
TEST_F(CrmViews, TheNewMeetingFormFollowsEveryTap) {
  loadPage("CrmNewMeetingPage", {}, 420, 1400);
  // Taken after the page has loaded and before the first tap, so the final comparison covers the
  // taps alone.
  const qsizetype requests = crm.requests().size();
  struct Step {
    const char* tap;
    const char* typed;  // into the outside address field first, over its text
    QStringList shows;
    QStringList hides;
  };
  // The steps build on one another and cannot be reordered. With three attendees two are invited,
  // as the member gets no mail; after two removals one attendee and no invitation remain. The two
  // bad addresses leave that as it is, the good one brings it to two and one, and removing
  // attendee 0, the member, changes nothing.
  const Step steps[] = {
      {"crmDuration_60", "", {"12:00 – 13:00"}, {"12:00 – 12:30"}},
      {"crmDuration_15", "", {"12:00 – 12:15"}, {"12:00 – 13:00"}},
      {"crmPlace_2", "", {"You'll call the attendees from your phone."}, {"Tarvo video"}},
      {"crmPlace_1",
       "",
       {"Address or meeting room"},
       {"You'll call the attendees from your phone.", "Tarvo video"}},
      {"crmInvitationsSwitch",
       "",
       {"2 attendees will get an email invitation"},
       {"Attendees won't get an invitation"}},
      {"crmRemoveAttendee_2",
       "",
       {"1 attendee will get an email invitation", "ATTENDEES · 2"},
       {"d.ionescu@example.com"}},
      {"crmRemoveAttendee_1",
       "",
       {"0 attendees will get an email invitation", "ATTENDEES · 1"},
       {"Irina Pop"}},
      {"crmMeetingAddEmail", "@nobody.test", {"ATTENDEES · 1"}, {"Outside the CRM"}},
      {"crmMeetingAddEmail", "no address", {"ATTENDEES · 1"}, {"Outside the CRM"}},
      {"crmMeetingAddEmail",
       "  dan@example.com ",
       {"dan@example.com", "D", "Outside the CRM", "Email", "ATTENDEES · 2",
        "1 attendee will get an email invitation"},
       {}},
      {"crmRemoveAttendee_0", "", {"Ana Avram", "ATTENDEES · 2"}, {}},
      {"crmLinkRecord", "", {"Deal · Northwind"}, {"Link a contact, company or deal"}},
      {"crmUnlinkRecord", "", {"Link a contact, company or deal"}, {"Deal · Northwind"}},
  };
  EXPECT_TRUE(showsText(QStringLiteral("Attendees won't get an invitation")));
  EXPECT_TRUE(showsText(QStringLiteral("Tarvo video")));
  for (const Step& step : steps) {
    // A refused address stays in the field, so the whole text is selected first and the typing
    // replaces it. Steps without a text leave the field alone.
    if (*step.typed) {
      ASSERT_TRUE(view->click(QStringLiteral("crmMeetingEmail"))) << step.tap;
      view->pressKey(Qt::Key_A, Qt::ControlModifier);
      view->typeText(QLatin1String(step.typed));
    }
    ASSERT_TRUE(view->click(QLatin1String(step.tap))) << step.tap;
    for (const QString& text : step.shows)
      EXPECT_TRUE(showsText(text)) << step.tap << " " << step.typed << ": " << text.toStdString();
    for (const QString& text : step.hides)
      EXPECT_FALSE(showsText(text)) << step.tap << " " << step.typed << ": " << text.toStdString();
  }
  EXPECT_EQ(view->property("crmMeetingEmail", "text").toString(), QString())
      << "an added address leaves the field empty";
  view->snapshot("crm_new_meeting_tapped");
  EXPECT_EQ(crm.requests().size(), requests);
}

TEST_F(CrmViews, TheNewMeetingFormAndTheCalendarSendNothingOfTheirOwn) {
  // The expected texts are English, and an earlier test in the same process may have chosen
  // another language.
  Translations::instance().changeLanguage("en");
  seedDay();
  loadPage("CrmNewMeetingPage", {}, 420, 1400);
  const int requests = int(crm.requests().size());
  EXPECT_TRUE(showsText(QStringLiteral("12:00 – 12:30")));
  EXPECT_TRUE(showsText(QStringLiteral("ATTENDEES · 3")));
  view->snapshot("crm_new_meeting");
  // Laid out and scheduled: the page closes, says nothing and asks the service nothing.
  auto* form = view->root()->property("form").value<CrmNewMeetingForm*>();
  ASSERT_TRUE(form);
  form->setDuration(60);
  form->setInvitations(true);
  // The fourth attendee, and therefore the third invitation. The call returns whether the address
  // was accepted.
  EXPECT_TRUE(form->addEmail(QStringLiteral("dan@example.com")));
  EXPECT_TRUE(showsText(QStringLiteral("12:00 – 13:00")));
  EXPECT_TRUE(showsText(QStringLiteral("3 attendees will get an email invitation")));
  SheetDesk desk;
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  // The page under test was loaded directly and is on no navigator. A route is pushed in its place
  // so that scheduling has something to close, which the empty list of routes then shows.
  navigator->push(QStringLiteral("meeting"),
                  registeredPageUrl(QStringLiteral("CrmNewMeetingPage")).toString());
  ASSERT_TRUE(view->click(QStringLiteral("crmScheduleMeeting")));
  EXPECT_TRUE(navigator->routes().isEmpty()) << "the form stayed open";
  // A notice could be queued and arrive a moment after the tap. Running the queued calls first
  // makes the empty list of notices mean something.
  settleQueuedCalls();
  EXPECT_TRUE(snacks.isEmpty()) << snacks.join(", ").toStdString();
  EXPECT_EQ(int(crm.requests().size()), requests);
  view.reset();
  loadPage("CrmCalendarPage", {}, 420, 860);
  auto* cm = view->root()->property("cm").value<CrmCalendarModel*>();
  ASSERT_TRUE(cm);
  // Both seeded meetings, the cancelled one included.
  ASSERT_TRUE(waitUntil([&] { return cm->controller()->entries().size() == 2; }));
  view->settle();
  view->snapshot("crm_calendar");
  // At a phone's width the top bar's buttons stay within the page.
  QQuickItem* add = view->item(QStringLiteral("crmCalendarNew"));
  ASSERT_TRUE(add);
  EXPECT_LE(add->mapToScene(QPointF(add->width(), 0)).x(), 420);
  // A meeting opens the shared event sheet: its call to join, and no answers to give.
  cm->openEntry(QStringLiteral("crm_meeting:1"));
  ASSERT_TRUE(desk.waitForSheet(1));
  // The calendar hands the sheet a finished model among its properties. It is checked here
  // directly, before anything is drawn: the running meeting has an address for its call, so
  // joining is offered.
  auto* sheetModel = desk.sheets[0].properties.value("sheetModel").value<MobileEventSheetModel*>();
  ASSERT_TRUE(sheetModel);
  EXPECT_TRUE(sheetModel->showJoin());
  // Shown in a view of its own, so the calendar page in `view` stays alive beneath it, as it does
  // in the program.
  auto sheet = QmlView::fromUrl(QUrl(desk.sheets[0].url), desk.sheets[0].properties, engine.get());
  ASSERT_TRUE(sheet && sheet->root());
  sheet->window()->resize(420, 700);
  qobject_cast<QQuickItem*>(sheet->root())->setWidth(420);
  sheet->show();
  sheet->settle();
  sheet->snapshot("crm_calendar_sheet");
  // The sheet's view is closed before the answer ends the sheet, so nothing is still drawing from
  // its model when the waiting code goes on.
  sheet.reset();
  desk.answer(QVariant());
  // The calendar loaded the meetings once, and opening one of them read nothing again.
  EXPECT_EQ(crm.requestsTo("meetings").size(), 1);
}

TEST_F(CrmViews, TheInboxListsAndAConversationShowsItsHistory) {
  Translations::instance().changeLanguage("en");
  const QDateTime now = QDateTime::currentDateTime();
  // Twenty-two conversations are more than one page of the list, so a second page exists. Each is
  // ten minutes older than the one before, which makes number 1 the first row; it alone has unread
  // messages.
  for (int i = 1; i <= 22; ++i)
    crm.conversations << Json{{"conversation_id", toStd(QStringLiteral("c%1").arg(i))},
                              {"channel", "whatsapp"},
                              {"title", toStd(QStringLiteral("Customer %1").arg(i))},
                              {"unread_count", i == 1 ? 3 : 0},
                              {"last_message_text", "Hello **there**"},
                              {"last_message_at", toStd(viewIso(now.addSecs(-600 * i)))}};
  // The messages are stored newest first. One holds a bold span and the other markup that must not
  // be interpreted, the two cases checked at the end of the test.
  crm.messages[QStringLiteral("c1")] = {Json{{"id", 2},
                                             {"direction", "INBOUND"},
                                             {"text", "Can we talk **tomorrow**?"},
                                             {"created_at", toStd(viewIso(now.addSecs(-600)))}},
                                        Json{{"id", 1},
                                             {"direction", "OUTBOUND"},
                                             {"author_name", "Ana"},
                                             {"text", "<b>Sure</b>"},
                                             {"created_at", toStd(viewIso(now.addDays(-2)))}}};
  loadPage("CrmMainPage", {}, 420, 860);
  auto* chats = view->root()->property("chats").value<CrmChatsModel*>();
  ASSERT_TRUE(chats);
  ASSERT_TRUE(waitUntil([&] { return chats->unreadTotal() == 3; }));
  tab(1);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Customer 1")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Hello there")));
  // Twenty are loaded and more remain, hence the plus. Once the second page is in, the same place
  // reads a plain 22.
  EXPECT_EQ(chats->tabs()[0].toMap()["count"].toString(), QStringLiteral("20+"));
  view->snapshot("crm_inbox_all");
  // Scrolled to its end, the list asks for the next page by itself and shows it.
  auto* list = shown(QStringLiteral("crmChatsList_0"));
  ASSERT_TRUE(list);
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return chats->tabs()[0].toMap()["count"].toString() == QStringLiteral("22");
  }));
  // The first jump ended at row 20, the last one known then. The new rows lie below it, so the
  // list has to be sent to its end again before the last customer can be seen.
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  EXPECT_TRUE(showsText(QStringLiteral("Customer 22")));
  QQuickItem* inbox = shown(QStringLiteral("crmChatsPage"));
  ASSERT_TRUE(inbox);
  for (int i = 1; i < 4; ++i) {
    // As a tap on the tab: the list slides to its page and loads the first time.
    QMetaObject::invokeMethod(inbox, "selectTab", Q_ARG(QVariant, i));
    ASSERT_TRUE(waitUntil([&] {
      // "Not loading" is also true before a load begins, so `started` is asked as well. The slide
      // has to end too, or the picture would show two tabs at once.
      return chats->controller()->listOf(kCrmChatsFilters[i])->started &&
             !chats->controller()->listOf(kCrmChatsFilters[i])->loading &&
             !inbox->property("animating").toBool();
    }));
    view->settle();
    view->snapshot(QStringLiteral("crm_inbox_tab%1").arg(i));
  }
  view.reset();

  CrmConversationEntity conversation;
  conversation.id = QStringLiteral("c1");
  conversation.channel = conversation.channelCode = QStringLiteral("whatsapp");
  conversation.title = QStringLiteral("Customer 1");
  // The page is opened with an id alone. The conversation itself is handed over here beforehand,
  // so this call has to come before the page is loaded.
  CrmConversationModel::stage(conversation);
  loadPage("CrmConversationPage", {{"conversationId", "c1"}}, 420, 860);
  auto run = [&](const QString& text) -> QQuickItem* {
    // A message is drawn as several text items, one for each change of style. Asking for a
    // `textFormat` property keeps out other items whose `text` happens to be the same.
    for (auto* item : shownItems())
      if (item->metaObject()->indexOfProperty("textFormat") >= 0 &&
          item->property("text").toString() == text)
        return item;
    return nullptr;
  };
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return run(QStringLiteral("tomorrow")) != nullptr;
  }));
  // The customer's "**" span in bold, the rest plain; markup they typed is shown as written.
  EXPECT_TRUE(run(QStringLiteral("tomorrow"))->property("font").value<QFont>().bold());
  // The blank at the end belongs to the plain part before the bold word. Without it the two runs
  // would be drawn together as one word.
  ASSERT_TRUE(run(QStringLiteral("Can we talk ")));
  EXPECT_FALSE(run(QStringLiteral("Can we talk "))->property("font").value<QFont>().bold());
  ASSERT_TRUE(run(QStringLiteral("<b>Sure</b>")));
  // The format is checked as well as the text: under another format the same string would be drawn
  // as a bold "Sure".
  EXPECT_EQ(run(QStringLiteral("<b>Sure</b>"))->property("textFormat").toInt(), int(Qt::PlainText));
  // Every bubble has room: the text is never squeezed below its own width.
  for (auto* item : shownItems()) {
    if (item->objectName() == QLatin1String("crmBubbleText")) {
      EXPECT_GE(item->width(), 40);
    }
  }
  const int requests = int(crm.requests().size());
  view->snapshot("crm_conversation");
  EXPECT_EQ(int(crm.requests().size()), requests);
}

TEST_F(CrmViews, TheConversationsAiBarTakeOverPillAndComposerActOnTheScreenOnly) {
  Translations::instance().changeLanguage("en");
  // Keyed by the opportunity. The conversation below carries the same number 77, and this is how
  // the page learns that an agent is there and not paused.
  agents.cardPauses[77] = Json{{"paused", false}, {"has_agent", true}};
  crm.conversations << Json{{"conversation_id", "c7"}, {"channel", "whatsapp"}};
  crm.messages[QStringLiteral("c7")] = {
      Json{{"id", 1},
           {"direction", "INBOUND"},
           {"text", "Is the offer still valid?"},
           {"created_at", toStd(viewIso(QDateTime::currentDateTime().addSecs(-300)))}}};
  CrmConversationEntity conversation;
  conversation.id = QStringLiteral("c7");
  conversation.channel = conversation.channelCode = QStringLiteral("whatsapp");
  conversation.title = QStringLiteral("Irina Pop");
  conversation.opportunityId = 77;
  conversation.assignee =
      CrmConversationPersonEntity{QStringLiteral("sso-dan"), QStringLiteral("Dan Pavel")};
  CrmConversationModel::stage(conversation);
  SheetDesk desk;
  loadPage("CrmConversationPage", {{"conversationId", "c7"}}, 420, 860);
  auto* cm = view->root()->property("cm").value<CrmConversationModel*>();
  ASSERT_TRUE(cm);
  // The AI answers this one: the view-only bar stands where the composer would.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmViewOnlyBar")) &&
           showsText(QStringLiteral("Is the offer still valid?"));
  }));
  EXPECT_FALSE(shown(QStringLiteral("crmComposerInput")));
  EXPECT_TRUE(showsText(::tr(QStringLiteral("crm_conversation_ai_answering"))));
  EXPECT_EQ(cm->pill()["label"].toString(), QStringLiteral("Dan Pavel"));
  ASSERT_EQ(agents.server().requests().size(), 1);
  // The state is asked for once, for the opportunity and not for the conversation. The last line
  // of the test checks that none of the taps led to another request.
  EXPECT_EQ(agents.server().requests().first().target, "/api/card-pause/?opportunity_id=77");
  // The switch's knob slides to the side of the AI's state.
  const auto knobAtRest = [&] {
    QQuickItem* knob = view->item(QStringLiteral("crmAiKnob"));
    if (!knob || !knob->parentItem()) return false;
    // Two pixels are kept free on either side. On a track 40 wide, a knob of 16 rests at 22 when
    // the AI answers and at 2 when it is paused.
    const qreal end = cm->aiAnswering() ? knob->parentItem()->width() - knob->width() - 2 : 2;
    return knob->x() == end;
  };
  ASSERT_TRUE(waitUntil(knobAtRest));
  view->settle();
  view->snapshot("crm_conversation_ai");
  // From here on the requests are looked at one by one, as opening the list of people is allowed
  // to read but nothing may write.
  const auto crmRequests = crm.requests().size();

  // The switch turns off and back on; taking over brings the composer and keeps the AI paused.
  ASSERT_TRUE(view->click(QStringLiteral("crmAiSwitch")));
  EXPECT_FALSE(cm->aiAnswering());
  ASSERT_TRUE(view->click(QStringLiteral("crmAiSwitch")));
  EXPECT_TRUE(cm->aiAnswering());
  view->settle();
  // Taking over is tried with the AI switched on again, so the pause that follows comes from this
  // tap and not from the switch.
  ASSERT_TRUE(view->click(QStringLiteral("crmTakeOver")));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmComposerInput")) != nullptr;
  }));
  EXPECT_TRUE(showsText(::tr(QStringLiteral("crm_conversation_taken"))));
  EXPECT_TRUE(showsText(::tr(QStringLiteral("crm_conversation_ai_paused"))));
  EXPECT_EQ(cm->pill()["label"].toString(), ::tr(QStringLiteral("crm_chat_you")));
  ASSERT_TRUE(view->click(QStringLiteral("crmAiSwitch")));
  EXPECT_FALSE(cm->aiAnswering()) << "taken over: the switch stays paused";

  // A note keeps its text through a change of mode; send empties the input and sends nothing.
  ASSERT_TRUE(view->click(QStringLiteral("crmComposerMode1")));
  QQuickItem* input = shown(QStringLiteral("crmComposerInput"));
  ASSERT_TRUE(input);
  // The text is set on the field directly, since the test is about what happens to it afterwards.
  // The change of mode must not lose it and sending must clear it.
  input->setProperty("text", QStringLiteral("Call her back at 5"));
  ASSERT_TRUE(view->click(QStringLiteral("crmComposerMode0")));
  // The chat hint names the conversation's channel.
  EXPECT_EQ(input->property("placeholderText").toString(), QStringLiteral("Reply on WhatsApp"));
  ASSERT_TRUE(view->click(QStringLiteral("crmComposerSend")));
  EXPECT_EQ(input->property("text").toString(), QString());
  settleQueuedCalls();
  EXPECT_TRUE(snacks.isEmpty()) << snacks.join(", ").toStdString();
  // Still the single message from the service: what was typed is not added to the history on
  // screen either.
  EXPECT_EQ(cm->controller()->messages().size(), 1);
  ASSERT_TRUE(waitUntil(knobAtRest));
  view->settle();
  view->snapshot("crm_conversation_composer");

  // The pill: dismissing changes nothing; a person shows in violet; "unassigned" shows "?".
  struct Pick {
    QVariant answer;
    QString label;
    const char* initials;
  };
  // The rows run one after another on the same pill. The first is a dismissal and leaves what
  // taking over made of it, the label for the member with the initials DP still in place. The last
  // has `picked` without an id, which means nobody, and that differs from the empty answer.
  const Pick picks[] = {
      {QVariant(), ::tr(QStringLiteral("crm_chat_you")), "DP"},
      {QVariantMap{{"picked", true}, {"id", 9}, {"label", "Bogdan Barbu"}},
       QStringLiteral("Bogdan Barbu"), "BB"},
      {QVariantMap{{"picked", true}}, ::tr(QStringLiteral("unassigned")), "?"},
  };
  for (const auto& pick : picks) {
    // The desk keeps the sheets it has seen, so the new one is recognised by the count growing by
    // one.
    const qsizetype before = desk.sheets.size();
    cm->pickResponsible();
    ASSERT_TRUE(desk.waitForSheet(before + 1));
    desk.answer(pick.answer);
    ASSERT_TRUE(waitUntil([&] { return cm->pill()["label"].toString() == pick.label; }))
        << pick.label.toStdString();
    EXPECT_EQ(cm->pill()["initials"].toString(), QLatin1String(pick.initials));
  }
  // Nothing of it reached a service beyond the responsible sheet's list of people.
  for (qsizetype i = crmRequests; i < crm.requests().size(); ++i)
    EXPECT_EQ(crm.requests()[i].method, QStringLiteral("GET"))
        << crm.requests()[i].path.toStdString();
  EXPECT_EQ(agents.server().requests().size(), 1);
}

// An opportunity card draws its owner by the card's own rule: the first character of each of the
// first two words as written, on one of six colours by the owner's id.
TEST_F(CrmViews, ACardsOwnerTakesTheFirstCharacterOfTwoWordsOnSixColours) {
  seedCrmDomains(crm);
  struct Case {
    qint64 id;
    const char* first;
    const char* last;
    const char* ownerId;
    const char* initials;
    QRgb color;
  };
  // Signs count as characters: "(+1) 555" gives "(5". The letters are made capitals, also outside
  // ASCII, and a name of one word gives a single character. The ids 12 and 3 share a colour.
  const Case cases[] = {
      {1, "Ana", "Avram", "7", "AA", 0xFF1D4FB8},
      {2, "'olga", "o'neil", "12", "'O", 0xFFB54708},
      {3, "(+1)", "555", "3", "(5", 0xFFB54708},
      {4, "\xC3\xA9lise", "", "4", "\xC3\x89", 0xFF5B21B6},
  };
  for (const Case& c : cases)
    crm.opportunities[c.id] = crmOpportunity(
        c.id, "Deal", 211,
        Json{{"owner", Json{{"id", c.ownerId}, {"first_name", c.first}, {"last_name", c.last}}}});
  loadPage("CrmPipelinePage", {{"asList", true}}, 420, 860);
  auto pm = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  ASSERT_TRUE(pm);
  // Waits until all rows are in the model, as the test reads the model and not the screen, where
  // some cards may lie below the edge.
  ASSERT_TRUE(waitUntil([&] { return pm->listRows()->rowCount() == int(std::size(cases)); }));
  const QVariantList& rows = static_cast<VariantRowsModel*>(pm->listRows())->rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // Searched by id, because the order of the list is not what this test is about.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const QVariant& r) {
      return r.toMap().value("id").toLongLong() == c.id;
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->toMap().value("ownerInitials").toString(), QString::fromUtf8(c.initials));
    EXPECT_EQ(row->toMap().value("ownerColor").value<QColor>(), QColor::fromRgba(c.color));
  }
}

namespace {
// Where a column's list stands: the card at its top, how far the list is scrolled past that card's
// top, and the list's offset.
struct ColumnTop {
  // Becomes null when the card's item is destroyed, so comparing it later tells a kept item from
  // one built again under the same name.
  QPointer<QQuickItem> card;
  QString name;
  double past = 0;
  double contentY = 0;
};
ColumnTop columnTop(QQuickItem* list, const QString& prefix) {
  ColumnTop top;
  // Without a list or a card the rest keeps its defaults, and the waiting code can ask again
  // without a check for null.
  if (!list) return top;
  top.contentY = list->property("contentY").toDouble();
  top.card = topRow(list, prefix);
  if (!top.card) return top;
  top.name = top.card->objectName();
  // With the list at 900 and its top card at y = 840 this is 60.
  top.past = top.contentY - top.card->y();
  return top;
}
}  // namespace

// Scrolled down a board column, the member meets a changed card, the next page and a card opened,
// and the card at the top stays the same item at the same place; the board built again for another
// pipeline and back shows the column where the member left it.
TEST_F(CrmViews, ABoardColumnKeepsItsPlaceAndItsCardsWhileTheBoardChanges) {
  seedCrmDomains(crm);
  // The partners' pipeline has a stage of its own, so its board has a column.
  Json partners = crm.domains[0]["pipelines"][1];
  partners["stages"] = Json::array({Json{{"id", 221},
                                         {"name", "Talks"},
                                         {"code", "Talks"},
                                         {"color", "#0F7B5F"},
                                         {"kind", "OPEN"},
                                         {"probability", "10"},
                                         {"order", "1"}}});
  crm.domains[0]["pipelines"][1] = partners;
  // More deals than the first load brings, so that `loadMore` has a next page to fetch; afterwards
  // the column holds all 60.
  for (int i = 1; i <= 60; ++i) crm.opportunities[i] = crmOpportunity(i, "Sales deal", 211);
  crm.opportunities[101] =
      crmOpportunity(101, "Partner deal", 221,
                     Json{{"status", Json{{"id", 221}, {"pipeline", Json{{"id", 22}}}}}});
  loadPage("CrmPipelinePage", {{"asList", false}}, 420, 860);
  auto pm = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  ASSERT_TRUE(pm);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_1")) != nullptr;
  }));
  const auto list = [&] { return view->item(QStringLiteral("crmColumnList_211")); };
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    // The rows must reach more than 900 pixels beyond the list's height before the list can be
    // scrolled that far.
    return list()->property("contentHeight").toDouble() > list()->height() + 900;
  }));
  list()->setProperty("contentY", list()->property("originY").toDouble() + 900);
  view->settle();
  const ColumnTop was = columnTop(list(), QStringLiteral("crmBoardCard_"));
  ASSERT_TRUE(was.card);
  // Makes sure the scrolling took effect. At the very top, the checks below would also pass for a
  // board that had lost its place.
  ASSERT_NE(was.name, QStringLiteral("crmBoardCard_1"));
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    view->settle();
    const ColumnTop now = columnTop(list(), QStringLiteral("crmBoardCard_"));
    // The same item, the same name and exactly the same offset. No tolerance is given, since
    // nothing here may move the list, not even by a part of a pixel.
    EXPECT_EQ(now.card, was.card);
    EXPECT_EQ(now.name, was.name);
    EXPECT_EQ(now.contentY, was.contentY);
    EXPECT_EQ(now.past, was.past);
  };

  // Card 40 lies below the visible part, so its change reaches the model without touching the card
  // at the top.
  crm.opportunities[40]["name"] = "Renamed deal";
  runTask(pm->controller()->loadRecords(21));
  stays("a card below changed");
  pm->loadMore();
  ASSERT_TRUE(waitUntil([&] { return pm->column(211)->count() == 60; }));
  stays("the next page arrived");
  // "crmBoardCard_" has thirteen characters, and what follows is the deal's id. The card at the
  // top is the one opened, so the item being watched is also the one tapped.
  pm->open(was.name.mid(13).toLongLong());
  stays("a card opened");

  const auto select = [&](qint64 id) {
    for (const auto& domain : pm->controller()->domains())
      for (const auto& pipeline : domain.pipelines)
        if (pipeline.id == id) pm->controller()->select(pipeline);
  };
  // Watches the column's model and not its item, to see whether the board lets go of the columns
  // of a pipeline that is no longer shown.
  const QPointer<CrmBoardColumnModel> sales = pm->column(211);
  select(22);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmBoardCard_101")) != nullptr;
  }));
  // The other pipeline's columns leave with their cards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sales) << "the hidden stage's column model is still kept";
  // The one left belongs to stage 221, the partners' only stage.
  EXPECT_EQ(pm->findChildren<CrmBoardColumnModel*>().size(), 1);
  select(21);
  EXPECT_TRUE(waitUntil([&] {
    view->settle();
    const ColumnTop now = columnTop(list(), QStringLiteral("crmBoardCard_"));
    // After the return the items are new ones, so the card is compared by name and the distance
    // with half a pixel of tolerance.
    return now.name == was.name && std::abs(now.past - was.past) < 0.5;
  })) << columnTop(list(), QStringLiteral("crmBoardCard_")).name.toStdString();
}

// The same for a task column: a changed card, more cards with the next load and a card opened keep
// the card at the top; the board built again (it gained a column) shows the column where it was.
TEST_F(CrmViews, ATaskColumnKeepsItsPlaceAndItsCardsWhileTheBoardChanges) {
  const Json todo{{"id", 10}, {"name", "To do"}, {"code", "todo"}, {"color", "#94A3B8"}};
  const auto cardsUpTo = [&](int last) {
    Json cards = Json::array();
    for (int i = 1; i <= last; ++i) {
      // A task that exists is not made again, so a title changed by the test survives when the
      // column is put together a second time.
      if (!crm.tasks.contains(i))
        crm.tasks[i] = boardCard(i, "Task", std::nullopt, {{"status", todo}});
      cards.push_back(crm.tasks[i]);
    }
    return cards;
  };
  const auto column = [](int key, const char* label, Json cards) {
    return Json{{"key", key}, {"label", label}, {"color", "#94A3B8"}, {"cards", std::move(cards)}};
  };
  // The second column stays empty; it makes this a board of two columns, to which a third is added
  // at the end.
  crm.board =
      Json{{"columns",
            Json::array({column(10, "To do", cardsUpTo(30)), column(30, "Done", Json::array())})}};
  loadPage("CrmTasksPage", {}, 420, 860);
  auto* board = view->root()->property("bm").value<CrmTaskBoardModel*>();
  ASSERT_TRUE(board);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown(QStringLiteral("crmTaskCard_1")) != nullptr;
  }));
  const auto list = [&] { return view->item(QStringLiteral("crmTaskColumnList_10")); };
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return list()->property("contentHeight").toDouble() > list()->height() + 900;
  }));
  list()->setProperty("contentY", list()->property("originY").toDouble() + 900);
  view->settle();
  const ColumnTop was = columnTop(list(), QStringLiteral("crmTaskCard_"));
  ASSERT_TRUE(was.card);
  ASSERT_NE(was.name, QStringLiteral("crmTaskCard_1"));
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    view->settle();
    const ColumnTop now = columnTop(list(), QStringLiteral("crmTaskCard_"));
    EXPECT_EQ(now.card, was.card);
    EXPECT_EQ(now.name, was.name);
    EXPECT_EQ(now.contentY, was.contentY);
    EXPECT_EQ(now.past, was.past);
  };

  crm.tasks[25]["title"] = "Renamed task";
  // The board holds copies of the tasks, so the renamed one reaches the page only when its column
  // is put together again.
  crm.board["columns"][0] = column(10, "To do", cardsUpTo(30));
  runTask(board->controller()->load());
  stays("a card below changed");
  crm.board["columns"][0] = column(10, "To do", cardsUpTo(40));
  runTask(board->controller()->load());
  ASSERT_EQ(board->controller()->columns().first().tasks.size(), 40);
  stays("more cards arrived");
  // The prefix "crmTaskCard_" has twelve characters, one fewer than the pipeline board's.
  board->open(was.name.mid(12).toLongLong());
  stays("a card opened");

  // A new column makes the board build its columns again, so this time the items are lost and the
  // position has to be restored.
  crm.board["columns"].push_back(column(40, "Blocked", Json::array()));
  runTask(board->controller()->load());
  ASSERT_EQ(board->controller()->columns().size(), 3);
  EXPECT_TRUE(waitUntil([&] {
    view->settle();
    const ColumnTop now = columnTop(list(), QStringLiteral("crmTaskCard_"));
    // The card must be a different item, or the board was not built again and the case tested
    // nothing. Name and distance must be what they were.
    return now.card != was.card && now.name == was.name && std::abs(now.past - was.past) < 0.5;
  })) << columnTop(list(), QStringLiteral("crmTaskCard_")).name.toStdString();
}

// Every list a member pulls down says "refreshing" through the kit's header for as long as the
// load the pull started runs, and closes once that load is in.
TEST_F(CrmViews, APulledListSaysRefreshingUntilItsLoadIsIn) {
  struct Case {
    const char* name;
    const char* page;
    QVariantMap properties;
    QString list, loaded, path;
    // Where the finger goes down: not on a text the member can select by dragging.
    int from = 40;
  };
  const QString tag = QStringLiteral("crm_tasks_pull_test");
  // Each row names the list to pull, an item that shows the page has loaded, and the request the
  // pull must repeat. Three rows use the same page with different kinds of record, as each kind
  // asks the service at a path of its own.
  const Case cases[] = {
      {"a pipeline board column",
       "CrmPipelinePage",
       {{"asList", false}},
       "crmColumnList_211",
       "crmBoardCard_1",
       "opportunities"},
      {"a task board column",
       "CrmTasksPage",
       {},
       "crmTaskColumnList_10",
       "crmTaskCard_1",
       "v2/tasks/board"},
      {"the task detail",
       "CrmTaskDetailPage",
       {{"controllerTag", tag}, {"taskId", 1}},
       "crmTaskDetailBody",
       "crmTaskTitle",
       "tasks/1",
       160},
      {"a contact page",
       "CrmRecordPage",
       {{"recordKind", "contact"}, {"recordId", 41}},
       "crmRecordBody",
       "crmRecordName",
       "contacts/41"},
      {"a company page",
       "CrmRecordPage",
       {{"recordKind", "company"}, {"recordId", 31}},
       "crmRecordBody",
       "crmRecordName",
       "companies/31"},
      {"a lead page",
       "CrmRecordPage",
       {{"recordKind", "lead"}, {"recordId", 61}},
       "crmRecordBody",
       "crmRecordName",
       "leads/61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every case from a fresh service, so requests and seeds of the last one cannot answer
    // for this one.
    CrmWorld::get().reset();
    seedDay();
    seedBoard(crm);
    crm.contacts[41] = Json{{"id", 41}, {"first_name", "Irina"}, {"last_name", "Pop"}};
    crm.companies[31] = Json{{"id", 31}, {"name", "Acme"}};
    crm.leads[61] = Json{{"id", 61}, {"name", "Website enquiry"}};
    // Registered in every round although the detail page alone uses it, which keeps the rounds
    // alike. It has to finish loading before the next request is held, or its own load could be
    // the one caught.
    auto tasks = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), tag);
    ASSERT_TRUE(waitUntil([&] { return !tasks->loading(); }));
    loadPage(c.page, c.properties, 420, 860);
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return shown(c.loaded) != nullptr;
    }));
    QQuickItem* list = view->item(c.list);
    ASSERT_TRUE(list);
    QQuickItem* header = refreshHeader(list);
    ASSERT_TRUE(header) << "the kit's header";

    auto gate = std::make_shared<StubGate>();
    // Set after the page has loaded, so the request it catches is the one the pull starts. The
    // answer stays back until the gate opens, which keeps the refreshing state open for as long as
    // the test needs.
    crm.hold("GET", c.path, gate, 1);
    // The check within the call runs while the finger is still down: pulled this far, the header
    // promises to refresh on release. `c.from` moves the starting point for the page whose text
    // could be selected instead.
    pullDown(
        *view, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); },
        c.from);
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; })) << "the pull asked again";
    view->settle();
    EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
    // The text alone is not enough, as a closed header could hold it too. Its height shows that it
    // is open, and height 0 later shows that it has closed.
    EXPECT_GT(header->height(), 0) << "open while the load runs";
    view->snapshot(QStringLiteral("crm_pull_refreshing_") + c.list);
    gate->open();
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return header->height() == 0;
    })) << "closed once the load is in";
    // The page goes first and the controller it may use after it, so the next round can register a
    // new one under the same tag.
    view.reset();
    ControllerRegistry::instance().remove<CrmTasksController>(tag);
  }
}
