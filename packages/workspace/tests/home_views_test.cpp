// The launcher and the home page offscreen: the desktop grid, the tabbed list and the home tab,
// written to PNG when TARVO_SNAPSHOT_DIR is set.
#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "account/tests/account_fakes.h"
#include "conversation_domain/unread/unread_summary.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/reduced_motion.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/widgets/custom_network_image.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/home/home_controller.h"
#include "workspace/launcher/app_launcher.h"
#include "workspace/main_home/main_included_controller.h"

#include "common/tls_defaults.h"
#include "support/async.h"
#include "support/dark_theme.h"
#include "support/png_picture.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The name is what the tests look for among the cards and rows, so each application gets its own.
ApplicationEntity tile(qint64 id, ApplicationType type, const QString& name) {
  ApplicationEntity a = app(id, type, "t");
  a.name = name;
  return a;
}

class HomeViews : public ::testing::Test {
protected:
  // Everything a page reads is in place before a test opens one: the member, nine applications of
  // different kinds, English texts and the unread counts. The tests' numbers of cards and rows
  // follow from this list, so adding an application here changes them.
  void SetUp() override {
    memberInListedAcme();
    world().storedApps["acme"] = {tile(1, ApplicationType::chat, "chat"),
                                  tile(2, ApplicationType::crm, "Sales CRM"),
                                  tile(3, ApplicationType::crmFinance, "Finance"),
                                  tile(4, ApplicationType::squad, "AI agents"),
                                  tile(5, ApplicationType::networking, "Network"),
                                  tile(6, ApplicationType::hrm, "People"),
                                  tile(7, ApplicationType::calendar, "Calendar"),
                                  tile(8, ApplicationType::tms, "Tasks"),
                                  tile(9, ApplicationType::drive, "Drive")};
    engine_ = kitEngine();
    Translations::instance().changeLanguage("en");
    ReducedMotion::instance().setReduced(true);  // still pictures: every animation at rest
    currentUserController().streamCurrentUser();
    // The applications arrive through a stream; a page opened earlier could be counted with a part
    // of them.
    ASSERT_TRUE(waitUntil([] { return currentUserController().applications().size() == 9; }));
    UnreadSummaryEntity unread;
    unread.total = {4, 9, 0};
    unread.meetings = {1, 1, 0};
    UnreadSummary::instance().set(unread);
    // Stands in for the snack bar on screen and keeps the titles. It captures the fixture, so
    // TearDown has to take it away again.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  }
  // The view goes before the engine that its QML objects run on. The rest is state shared by the
  // whole process, put back so that the next test does not inherit this one's unread counts,
  // services, conversations or reduced motion.
  void TearDown() override {
    view_.reset();
    engine_.reset();
    AppRouter::setPresenter({});
    UnreadSummary::instance().set(std::nullopt);
    HomeController::Services::current() = HomeController::Services::defaults();
    TodayFeed::instance().setConversations(std::nullopt);
    ReducedMotion::instance().setReduced(false);
  }
  // The page the main router registered under `page`, as the program opens it.
  QmlView& load(const char* page, const QVariantMap& properties, QSize size) {
    MainAppRouter::registerPages();
    // The fixture owns the view. The reference returned below is good until view_ is replaced or
    // TearDown resets it.
    view_ = openRegisteredPage(QLatin1String(page), properties, engine_.get());
    // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot stand in a
    // function that has to return one.
    EXPECT_TRUE(view_ && view_->root());
    view_->showAt(size.width(), size.height());
    return *view_;
  }
  // Walks the visual tree of view_'s window, parents before children. isVisible() is false for an
  // item inside a hidden parent, so the contents of a hidden tab are not counted. The order is
  // that of the child items, which need not be their order on screen.
  QList<QQuickItem*> all(const QString& name) {
    QList<QQuickItem*> found;
    // A std::function rather than a plain auto lambda, because the body calls itself by name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == name && item->isVisible()) found << item;
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view_->window()->contentItem());
    return found;
  }

  // Declared before view_, so that the view is destroyed first even when TearDown has not reset
  // them.
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
  QStringList snacks;
};

TEST_F(HomeViews, DesktopGridOfCards) {
  runTask(currentUserController().loadWorkspaceName());
  QmlView& view = load("SuperHomePage", {{"isDesktop", true}}, {1280, 820});
  ASSERT_TRUE(waitUntil([&] { return !view.text("appsWorkspace").isEmpty(); }));
  view.settle();
  EXPECT_EQ(view.text("appsWorkspace"), "Workspace: Acme Inc");
  // 9 applications, one hidden kind among them, and the mail tile.
  const QList<QQuickItem*> cards = all("appCard");
  ASSERT_EQ(cards.size(), 10);
  // 1280 less the margins is 1060 wide at most: four columns of equal cards.
  const qreal w = cards[0]->width();
  // 230 and 12 are scaled by 0.85 here, giving 195.5 as the least width of a card and 10.2 as the
  // second argument of the column count.
  EXPECT_GT(w, 230 * 0.85);
  int firstRow = 0;
  // Cards at the same height as the first one make up the first row. Ten cards are more than one
  // row holds, so that row is full and its length is the number of columns.
  for (QQuickItem* card : cards)
    firstRow += card->mapToScene({0, 0}).y() == cards[0]->mapToScene({0, 0}).y() ? 1 : 0;
  EXPECT_EQ(firstRow, appGridColumns(1060, 12 * 0.85, 230 * 0.85));
  view.snapshot("launcher_desktop_grid");

  // A card of the "more" section answers that it is coming soon.
  QQuickItem* calendar = nullptr;
  // Found by name, since the grid groups the cards by section and an index would depend on that
  // grouping.
  for (QQuickItem* card : cards)
    if (card->property("item").toMap().value("name") == "Calendar") calendar = card;
  ASSERT_TRUE(calendar);
  ASSERT_TRUE(view.click(calendar));
  EXPECT_EQ(snacks, QStringList({"Coming soon"}));

  // The "more apps" filter shows that section alone (hiring is pinned: it opens).
  ASSERT_TRUE(view.click("filterTab2"));
  view.settle();
  EXPECT_EQ(all("appCard").size(), 1);
  view.snapshot("launcher_desktop_more");
  // Errors in QML bindings do not fail a click or a lookup by themselves; they appear as warnings,
  // so the list has to be empty at the end.
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomeViews, PushedListWithOneTabPerSection) {
  QmlView& view = load("SuperHomePage", {{"isPushed", true}, {"isDesktop", false}}, {420, 860});
  EXPECT_TRUE(view.item("launcherNavBar")->isVisible());
  // The same ten entries as the desktop grid shows, this time as rows.
  EXPECT_EQ(all("appItem").size(), 10);
  view.snapshot("launcher_list_all");
  ASSERT_TRUE(view.click("filterTab3"));
  view.settle();
  // Tasks, Drive and the unknown kinds: set up chips, no chevrons.
  int setUp = 0;
  // Counts the rows marked as not set up, read from the row's own property and not from its looks.
  for (QQuickItem* row : all("appItem"))
    if (row->property("notSetUp").toBool()) ++setUp;
  EXPECT_EQ(setUp, 2);
  view.snapshot("launcher_list_not_set_up");

  // A search that matches nothing leaves the empty view.
  auto* page = view.root();
  // The page exposes its state as an object, so the search is driven through its properties
  // without typing into a field.
  auto* state = page->property("launcherState").value<QObject*>();
  ASSERT_TRUE(state);
  state->setProperty("isSearching", true);
  state->setProperty("searchText", "zzz");
  // Leaves the section chosen above for the first tab, so that the empty result comes from the
  // search text and not from a narrow section.
  ASSERT_TRUE(view.click("filterTab0"));
  view.settle();
  EXPECT_FALSE(all("launcherEmpty").isEmpty());
  state->setProperty("isSearching", false);
  view.settle();
  EXPECT_EQ(state->property("searchText").toString(), "") << "closing the search clears it";
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Pulled past the kit's trigger and let go, a launcher tab synchronises the member's profile in
// the background: its header closes at once, and the tiles follow the applications when they come.
TEST_F(HomeViews, PullingALauncherTabReloadsTheApplicationsAndTheHeaderClosesAtOnce) {
  QmlView& view = load("SuperHomePage", {{"isPushed", true}, {"isDesktop", false}}, {420, 860});
  ASSERT_EQ(all("appItem").size(), 10);
  QQuickItem* list = view.item("apps_all");
  ASSERT_NE(list, nullptr);
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  // The service now answers one application fewer, and holds its answer.
  world().serverMember = world().storedMember;
  // The first eight of nine are kept. With the mail tile the launcher then goes from ten rows to
  // nine.
  world().serverApps["acme"] = world().storedApps["acme"].mid(0, 8);  // Drive goes
  // An unfinished promise keeps the profile on its way for as long as the test needs. It has to be
  // started before it can be finished.
  world().profileHold = std::make_shared<QPromise<void>>();
  world().profileHold->start();
  // SetUp may already have caused such calls, so the wait below looks for one more than there were
  // and not for the first.
  const auto syncs = world().journal.count("getProfileFromApi acme");
  // The callback expects the text that invites letting go, which shows that a pull of 200 is past
  // the trigger.
  pullDown(view, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return world().journal.count("getProfileFromApi acme") > syncs; }));
  // Settling inside the condition lets the closing header lay itself out on every try; its height
  // reaches 0 while the promise is still open.
  EXPECT_TRUE(waitUntil([&] {
    view.settle();
    return header->height() == 0;
  })) << "closed while the profile still loads";
  // Still the old ten: the closed header did not wait for the new applications.
  EXPECT_EQ(all("appItem").size(), 10);
  // The world's pointer is cleared before finish() wakes the waiting load, so a further load that
  // starts from it is not held. The promise itself lives until the end of this statement.
  std::exchange(world().profileHold, nullptr)->finish();
  EXPECT_TRUE(waitUntil([&] { return all("appItem").size() == 9; }));
}

TEST_F(HomeViews, APushedLauncherRunsTheActionsItWasGiven) {
  // The names are checked before any page is opened. load() registers the pages again, so a second
  // registration must leave them usable.
  MainAppRouter::registerPages();
  EXPECT_TRUE(AppRouter::isPageRegistered("SuperHomePage"));
  EXPECT_TRUE(AppRouter::isPageRegistered("HomePage"));
  // What the router hands the pushed page: objects whose call() closes it and runs the action.
  int chats = 0;
  // QML gets a bare pointer to this object, which stays owned by the test; the click below calls
  // it while it is in scope.
  Callback chat([&] { ++chats; });
  QmlView& view = load("SuperHomePage",
                       {{"isPushed", true},
                        {"isDesktop", false},
                        {"onOpenChat", QVariant::fromValue<QObject*>(&chat)}},
                       {420, 860});
  QQuickItem* chatRow = nullptr;
  for (QQuickItem* row : all("appItem"))
    if (row->property("item").toMap().value("name") == "chat") chatRow = row;
  ASSERT_TRUE(chatRow);
  ASSERT_TRUE(view.click(chatRow));
  // Exactly one: the click must run the given action, and not run it twice.
  EXPECT_EQ(chats, 1);
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomeViews, TheMainPageWiresTheLauncherAndTheHomeTab) {
  HomeController::Services::current() = HomeController::Services::defaults();
  // The two main pages are kept in locals, not in view_, so items are looked up with find() on
  // each. The width picks the layout: 1280 shows the desktop shell and 600 the compact page with
  // its tabs. Both are gone before TearDown resets the engine.
  auto desktop = QmlView::fromText(R"(import QtQuick
import Tarvo.Workspace
Item { width: 1280; height: 800; MainIncludedPage { anchors.fill: parent } })",
                                   {}, engine_.get());
  ASSERT_TRUE(desktop && desktop->root());
  desktop->settle();
  auto* shell =
      desktop->find("desktopShell")->property("controller").value<DesktopShellController*>();
  ASSERT_TRUE(shell);
  // The launcher is built when its section first shows.
  EXPECT_EQ(desktop->find("superHomePage"), nullptr);
  // Building the section takes a pass of the event loop, so the page is looked up only after
  // settling.
  shell->select(DesktopShellController::Apps);
  desktop->settle();
  ASSERT_TRUE(desktop->find("superHomePage"));
  auto* launcher = desktop->find("superHomePage")->property("appLauncher").value<AppLauncher*>();
  ASSERT_TRUE(launcher);
  // The launcher is called directly, as a tile would call it. The shell is in the Apps section at
  // this point, so ending in Chat can only come from this call.
  launcher->openApp(appViewItemOf(tile(1, ApplicationType::chat, "chat")));
  EXPECT_EQ(shell->selected(), DesktopShellController::Chat)
      << "the chat tile opens the chat section";

  auto compact = QmlView::fromText(R"(import QtQuick
import Tarvo.Workspace
Item { width: 600; height: 800; MainIncludedPage { anchors.fill: parent } })",
                                   {}, engine_.get());
  ASSERT_TRUE(compact && compact->root());
  compact->settle();
  auto* main =
      compact->find("mainIncludedPage")->property("controller").value<MainIncludedController*>();
  ASSERT_TRUE(main);
  // The home tab is selected first. That makes its item available and gives the launch below a
  // different tab to leave.
  main->onSelectBottomItem(MainIncludedController::Home);
  compact->settle();
  QObject* home = compact->find("tab_home");
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->property("homeSelected").toBool());
  auto* homeLauncher = home->property("appLauncher").value<AppLauncher*>();
  homeLauncher->openApp(appViewItemOf(tile(1, ApplicationType::chat, "chat")));
  EXPECT_EQ(main->currentIndex(), MainIncludedController::Conversations);
  EXPECT_TRUE(compact->warnings().isEmpty()) << compact->warnings().join('\n').toStdString();
}

// Fills the meetings and the agent for the returned services, and as a side effect publishes four
// conversations to the shared feed. Call it before opening the page, and change the feed only
// afterwards, or the change is overwritten.
HomeController::Services homeServices() {
  HomeController::Services s;
  const QDateTime now(QDate(2024, 5, 14), QTime(10, 0));
  s.now = [now] { return QDateTime(now); };
  s.loadMeetings = [now](QDateTime, QDateTime) -> QCoro::Task<Either<QList<MeetingEntity>>> {
    QList<MeetingEntity> list;
    const char* titles[] = {"Weekly sync",    "Design review", "Globex pitch",
                            "1:1 with Maria", "Budget Q3",     "Offsite planning"};
    // Minutes from now, one per title. The first meeting began 10 minutes ago and has 20 left, the
    // second starts in 8; these two are within reach of a button. The last, at 60 hours, still
    // falls in the three days the home page asks for, so all six count as upcoming and four get a
    // row.
    const int minutes[] = {-10, 8, 120, 60 * 26, 60 * 50, 60 * 60};
    for (int i = 0; i < 6; ++i) {
      MeetingEntity m;
      m.id = QString::number(i);
      m.title = titles[i];
      m.startsAt = now.addSecs(minutes[i] * 60);
      m.durationMinutes = 30;
      m.conversationId = QStringLiteral("c-%1").arg(i);
      MeetingUserEntity creator;
      // The meeting in 8 minutes has a different creator from the others, so the two meetings with
      // a button do not share one.
      creator.ssoId = i == 1 ? "sso-1" : "sso-9";
      m.createdBy = creator;
      list << m;
    }
    co_return list;
  };
  s.loadDefaultAgent = []() -> QCoro::Task<Either<std::optional<DefaultAgentEntity>>> {
    DefaultAgentEntity agent;
    agent.agent.agentId = "a-1";
    co_return agent;
  };
  // The conversations as the member's kept list publishes them.
  auto make = [now](const QString& title, const QString& kind, int minutesAgo, int unread,
                    bool muted, const QString& presence, const QString& sender,
                    const QString& text) {
    return TodayConversation{.id = title,
                             .title = title,
                             .preview = text,
                             .unread = unread,
                             .muted = muted,
                             .lastMessageSentAt = now.addSecs(-60 * minutesAgo),
                             .kind = kind,
                             .sender = sender,
                             .hasLastMessage = true,
                             .presence = presence};
  };
  // Newest first: 3 minutes, 50 minutes, one day and nine days ago. The page shows three, so "Old"
  // is the one that must not appear. The first has more unread messages than a badge spells out,
  // and the third is muted.
  TodayFeed::instance().setConversations(QList<TodayConversation>{
      make("Design team", "group", 3, 150, false, "", "Maria", "Mock-ups are in the folder"),
      make("Maria Ionescu", "dm", 50, 2, false, "active", "Maria", "See you at ten"),
      make("Announcements", "channel", 60 * 24, 4, true, "", "You", "Office closed on Friday"),
      make("Old", "dm", 60 * 24 * 9, 0, false, "offline", "Maria", "Thanks")});
  return s;
}

TEST_F(HomeViews, HomeTabWithEveryCard) {
  // Set before the page opens, so that its first load already uses these services and finds the
  // conversations published.
  HomeController::Services::current() = homeServices();
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 1180});
  ASSERT_TRUE(waitUntil([&] { return all("homeMessageRow").size() == 3; }));
  view.settle();
  EXPECT_TRUE(view.item("homeAskBar")->isVisible());
  EXPECT_FALSE(view.item("homeAskTrace")->isVisible()) << "at rest when motion is reduced";
  EXPECT_EQ(all("homeMeetingRow").size(), 4);
  EXPECT_EQ(all("homeAppTile").size(), 5) << "chat, two CRMs, AI and networking";
  EXPECT_EQ(all("homeMeetingButton").size(), 2) << "the running meeting and the one in 8 minutes";
  view.snapshot("home_page");

  // Partway through the attention cycle: the trace runs round the ask bar, then a prompt pulses.
  view.root()->setProperty("loop", 0.15);
  view.settle();
  EXPECT_TRUE(view.item("homeAskTrace")->isVisible());
  EXPECT_NE(view.item("homeSparkle")->rotation(), 0);
  view.snapshot("home_page_trace");
  view.root()->setProperty("loop", 0.35);
  view.settle();
  EXPECT_FALSE(view.item("homeAskTrace")->isVisible());
  // At 0.35 the trace is over and the first prompt is enlarged while the third is still at its
  // normal size, so the prompts do not pulse together.
  EXPECT_GT(view.item("homePrompt0")->scale(), 1);
  EXPECT_EQ(view.item("homePrompt2")->scale(), 1);
  view.root()->setProperty("loop", 0.99);

  // The bar answers with a snack bar for now, which the presenter from SetUp collects.
  ASSERT_TRUE(view.click("homeAskBar"));
  EXPECT_EQ(snacks, QStringList({"Coming soon"}));
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// A message arrives in the second of the latest conversations while the home tab shows them: it
// comes first, and every row stays the item it was, showing its conversation's new line.
TEST_F(HomeViews, TheLatestMessagesKeepTheirRowsWhenAMessageArrives) {
  HomeController::Services::current() = homeServices();
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 1180});
  ASSERT_TRUE(waitUntil([&] { return all("homeMessageRow").size() == 3; }));
  view.settle();
  // Looks the row up afresh on each call, by the id in its data, so it tells which item shows a
  // conversation at that moment.
  const auto rowOf = [&](const QString& id) -> QQuickItem* {
    for (QQuickItem* row : all("homeMessageRow"))
      if (row->property("row").toMap().value("id") == id) return row;
    return nullptr;
  };
  const QStringList ids{"Design team", "Maria Ionescu", "Announcements"};
  // A QPointer turns null when its item is destroyed. That tells a row that was deleted from one
  // that merely moved, and spares the test a dangling pointer.
  QMap<QString, QPointer<QQuickItem>> rows;
  for (const QString& id : ids) {
    rows[id] = rowOf(id);
    ASSERT_TRUE(rows[id]) << id.toStdString();
  }
  // A copy of the list is changed and then published whole.
  QList<TodayConversation> listed = *TodayFeed::instance().conversations();
  // One minute after the newest message: 09:57 becomes 09:58. The conversation stays second in the
  // published list, so the page has to sort it to the front itself.
  listed[1].lastMessageSentAt = listed[0].lastMessageSentAt.addSecs(60);
  listed[1].preview = QStringLiteral("On my way");
  listed[1].unread = 3;
  TodayFeed::instance().setConversations(listed);
  view.settle();
  for (const QString& id : ids) {
    EXPECT_TRUE(rows[id]) << id.toStdString() << " kept";
    // The item kept from before must also be the one that now shows this conversation. Rows that
    // survive but swap their contents would fail here.
    EXPECT_EQ(rows[id], rowOf(id)) << id.toStdString();
  }
  ASSERT_TRUE(rows["Maria Ionescu"] && rows["Design team"]);
  // Compared by position on the page, because the order of the child items says nothing about
  // where a kept row has moved.
  EXPECT_LT(rows["Maria Ionescu"]->y(), rows["Design team"]->y()) << "the newest comes first";
  EXPECT_TRUE(
      QmlView::shownTexts(rows["Maria Ionescu"]).contains(QStringLiteral("Maria: On my way")));
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// A meetings load that waits while `held`, until `open` fires.
struct MeetingsGate {
  // Read once, when a load starts. Clearing it lets later loads through, but one that already
  // waits needs the timer's signal.
  bool held = false;
  // Counts loads when they begin, so a held load is seen before it has an answer.
  int loads = 0;
  QTimer open;
};
// A function rather than a capturing lambda: its parameters are kept in the coroutine's own frame,
// so `inner` and the dates are still there after the wait. The gate is passed by pointer and has
// to outlive every load that uses it.
QCoro::Task<Either<QList<MeetingEntity>>> gatedMeetings(
    MeetingsGate* gate,
    std::function<QCoro::Task<Either<QList<MeetingEntity>>>(QDateTime, QDateTime)> inner,
    QDateTime from, QDateTime to) {
  ++gate->loads;
  if (gate->held) co_await qCoro(&gate->open, &QTimer::timeout);
  co_return co_await inner(from, to);
}

// Pulled past the kit's trigger and let go, the home tab loads again; its header closes at once,
// while the loads still run, and its line then tells when it was refreshed; the page follows the
// data when they come.
TEST_F(HomeViews, PullingTheHomeTabDownReloadsItAndTheHeaderClosesAtOnce) {
  // The service answers the applications the member already has.
  world().serverApps["acme"] = world().storedApps["acme"];
  world().serverMember = world().storedMember;
  MeetingsGate gate;
  gate.open.setSingleShot(true);
  HomeController::Services services = homeServices();
  // The capture copies the original loader before the assignment replaces it; reading it from
  // `services` later would find the wrapper itself. `gate` is captured by reference and belongs to
  // the test.
  services.loadMeetings = [&gate, inner = services.loadMeetings](QDateTime from, QDateTime to) {
    return gatedMeetings(&gate, inner, std::move(from), std::move(to));
  };
  HomeController::Services::current() = services;
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 800});
  ASSERT_TRUE(waitUntil([&] { return all("homeMeetingRow").size() == 4; }));
  QQuickItem* scroller = view.item("homeScroller");
  ASSERT_NE(scroller, nullptr);
  QQuickItem* header = refreshHeader(scroller);
  ASSERT_NE(header, nullptr);
  // Opening the page has already loaded the meetings, so the pull is recognised by a count above
  // this one.
  const int loads = gate.loads;

  // Set only after the first meetings are shown; from here on a load stops at the gate.
  gate.held = true;
  pullDown(view, scroller, 200,
           [&] { EXPECT_EQ(refreshHeaderText(scroller), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return gate.loads > loads; })) << "the pull loads the meetings";
  EXPECT_TRUE(waitUntil([&] {
    view.settle();
    return header->height() == 0;
  })) << "closed while the meetings still load";
  // A closed header must not go on saying that it refreshes, even though the load is still held.
  EXPECT_NE(refreshHeaderText(scroller), ::tr("refreshing"));
  QQuickItem* line = header->findChild<QQuickItem*>(QStringLiteral("refreshMessage"));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(waitUntil([&] { return line->isVisible(); })) << "the last-updated line shows";
  const QString time = header->property("message").toString();
  // Only the form of the time is checked, two digits, a colon and two digits, and not its value.
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(time).hasMatch()) << time.toStdString();
  // The translated sentence holds {} where the time goes, so the expected text is built from the
  // time the header itself reports.
  EXPECT_EQ(line->property("text").toString(), ::tr("last_updated").replace("{}", time));
  // First the flag, so that new loads pass, then the timer for the load that waits. With 0 it
  // fires on the next pass of the event loop, which the wait below runs.
  gate.held = false;
  gate.open.start(0);
  EXPECT_TRUE(waitUntil([&] { return all("homeMeetingRow").size() == 4; }));
}

TEST_F(HomeViews, TheAskBarsNudgeWigglesAndComesToRest) {
  HomeController::Services::current() = homeServices();
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 1180});
  // Pairs of progress and angle. The angle runs in straight lines between turning points: up to
  // 0.35 at 0.2, down to -0.3 at 0.45, back to 0.15 at 0.7 and to rest at 1. So 0.1, halfway to
  // the first peak, gives 0.35 / 2 = 0.175, and 0.85, halfway down from 0.15, gives 0.075.
  const std::pair<double, double> cases[] = {{0, 0},      {0.1, 0.175},  {0.2, 0.35}, {0.45, -0.3},
                                             {0.7, 0.15}, {0.85, 0.075}, {1, 0}};
  for (const auto& [progress, angle] : cases) {
    QVariant value;
    // A function written in QML takes and returns QVariant when it is called from C++, hence the
    // types of both arguments.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.root(), "wiggle", Q_RETURN_ARG(QVariant, value),
                                          Q_ARG(QVariant, progress)));
    EXPECT_NEAR(value.toDouble(), angle, 1e-9) << "at " << progress;
  }
}

TEST_F(HomeViews, ACardsCountIsShownInFullAndItsHeaderAloneWithoutExtras) {
  struct Case {
    const char* extras;
    bool count, hint;
    QString countText;
  };
  // The text is pasted into the card's QML as extra properties. 120 must read 120 and not be cut
  // to 99+ as a message badge is. Without extras the count and the hint have to be hidden.
  const Case cases[] = {{"count: 120; hintKey: \"more\"", true, true, "120"},
                        {"", false, false, ""}};
  for (const Case& c : cases) {
    // Each case replaces the view of the one before, while the engine stays the same.
    view_ = QmlView::fromText(QByteArray("import QtQuick\nimport Tarvo.Workspace\n"
                                         "HomeCard { width: 420; icon: \"calendar\"; "
                                         "titleKey: \"meetings\"; tipKey: \"meetings\"; ") +
                                  c.extras + " }",
                              {}, engine_.get());
    ASSERT_TRUE(view_ && view_->root()) << c.extras;
    view_->settle();
    EXPECT_EQ(view_->item("cardCount")->isVisible(), c.count) << c.extras;
    EXPECT_EQ(view_->item("cardHint")->isVisible(), c.hint) << c.extras;
    if (c.count) {
      EXPECT_EQ(view_->text("cardCountText"), c.countText);
    }
  }
}

TEST_F(HomeViews, HomeTabDark) {
  // Declared before the page is opened, so the page is built in the dark theme; the scope lasts
  // until the end of the test, past the snapshot.
  DarkThemeScope dark;
  HomeController::Services::current() = homeServices();
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 1180});
  ASSERT_TRUE(waitUntil([&] { return all("homeMessageRow").size() == 3; }));
  view.settle();
  view.snapshot("home_page_dark");
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

}  // namespace

// The home page's user button opens the settings through the main router: on a narrow window
// the page form is pushed onto the window's navigator.
TEST_F(HomeViews, TheUserButtonOpensTheSettingsPage) {
  HomeController::Services::current() = homeServices();
  QmlView& view = load("HomePage", {{"homeSelected", true}}, {420, 1180});
  // The router pushes onto the navigator of the main window, so the window of this view has to
  // take that part before the button is clicked.
  DesktopWindows::instance().setMainWindow(view.window());
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  QStringList pushed;
  // The connection ends with this test: the navigator outlives it, `pushed` does not.
  QObject listening;
  QObject::connect(navigator, &Navigator::pushRequested, &listening,
                   [&](const QString&, const QString& url, const QVariantMap& p, bool) {
                     pushed << url + (p.value("asDialog").toBool() ? " dialog" : " page");
                   });
  ASSERT_TRUE(view.click("homeUserButton"));
  EXPECT_EQ(pushed, QStringList{QString::fromLatin1(MainAppRouter::settingsPage) + " page"});
  while (!navigator->routes().isEmpty()) navigator->pop();
  // By now the pushed routes are popped. The window is forgotten too, since the view that owns it
  // is destroyed in TearDown.
  DesktopWindows::instance().setMainWindow(nullptr);
}

// The colour `photo` shows at a point of its square.
QColor shownAt(QmlView& view, QQuickItem* photo, QPointF at) {
  const QImage shot = view.window()->grabWindow();
  // The grabbed image is in device pixels while items are placed in logical ones: at a ratio of 2,
  // the scene point (10, 5) is read at pixel (20, 10).
  return shot.pixelColor((photo->mapToScene(at) * shot.devicePixelRatio()).toPoint());
}
// Once `photo` shows its picture (red) in its middle: whether the corners of its square show what
// lies behind it, as a photo cut to its circle does.
::testing::AssertionResult isCutToACircle(QmlView& view, QQuickItem* photo) {
  if (!photo) return ::testing::AssertionFailure() << "no photo";
  const qreal side = photo->width();
  // The picture is loaded in the background, so its middle is polled until it turns red. Checking
  // the corners any earlier would pass on a photo that is not drawn yet.
  if (!waitUntil([&] {
        return photo->isVisible() &&
               shownAt(view, photo, QPointF(side / 2, side / 2)) == QColor(Qt::red);
      }))
    return ::testing::AssertionFailure() << "the picture never showed in its middle";
  view.settle();
  // Points just inside the four corners. On a square of 40 at a whole position, 38.5 rounds to 39,
  // the last pixel; without the margin the reading could land beside the photo. A circle of radius
  // 20 does not reach them: (1, 1) is about 27 away from its centre.
  for (const QPointF corner : {QPointF(1, 1), QPointF(side - 1.5, 1), QPointF(1, side - 1.5),
                               QPointF(side - 1.5, side - 1.5)})
    if (shownAt(view, photo, corner) == QColor(Qt::red))
      return ::testing::AssertionFailure()
             << "the picture fills the corner at " << corner.x() << "," << corner.y();
  return ::testing::AssertionSuccess();
}

// The member's own photo and the conversations' photos come from the web. The compact tabs each
// take their first press with the photos drawn (each cut to its circle), and so does the rail's
// account button in a wide window.
TEST_F(HomeViews, EachCompactTabTakesItsFirstPressWithThePhotosCutToTheirCircles) {
  // A copy, because the settings are shared by the whole process and are put back at the end.
  const NetworkImageSettings saved = NetworkImageProvider::settings();
  QTemporaryDir cache;
  // An empty folder for this test alone, so the pictures come from the server below and not from
  // an earlier run.
  NetworkImageProvider::settings().cacheFolder = cache.path();
  // The stub server presents a certificate signed by the test authority, so the process has to
  // accept that authority before the first picture is requested.
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer pictures(TestCertificates::get().serverConfiguration());
  // Two of the three pictures are not square, one wide and one tall, so they also have to be
  // fitted to the square photo before the cut.
  pictures.on("GET", "/ana.png", StubResponse::bytes(solidPng({64, 48}, Qt::red), "image/png"));
  pictures.on("GET", "/maria.png", StubResponse::bytes(solidPng({48, 48}, Qt::red), "image/png"));
  pictures.on("GET", "/team.png", StubResponse::bytes(solidPng({48, 64}, Qt::red), "image/png"));
  world().storedMember->photo.file = pictures.url("/ana.png").toString();
  // The stored member was changed behind the controller's back; streaming again makes it read the
  // new photo, and the wait makes sure that it did.
  currentUserController().streamCurrentUser();
  ASSERT_TRUE(waitUntil([] { return !currentUserController().photoUrl().isEmpty(); }));
  HomeController::Services::current() = homeServices();
  // Done after homeServices(), which publishes the conversations without photos and would undo
  // this change.
  QList<TodayConversation> conversations = *TodayFeed::instance().conversations();
  conversations[0].photoUrl = pictures.url("/team.png").toString();
  conversations[1].photoUrl = pictures.url("/maria.png").toString();
  TodayFeed::instance().setConversations(conversations);

  // Kept in view_ this time, so that all() searches this page.
  view_ = QmlView::fromText(R"(import QtQuick
import Tarvo.Workspace
Item { width: 420; height: 860; MainIncludedPage { anchors.fill: parent } })",
                            {}, engine_.get());
  ASSERT_TRUE(view_ && view_->root());
  view_->showAt(420, 860);
  ASSERT_TRUE(view_->item("compactTabBar"));
  // Tasks, office, calendar, home, then back to the conversations: one press each.
  for (const int position : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(position);
    QQuickItem* tab = view_->item(QStringLiteral("bottomNavTab%1").arg(position));
    ASSERT_TRUE(tab);
    // One press and no second try: a tab that only wakes up on its first press fails the check on
    // `selected`.
    ASSERT_TRUE(view_->click(tab));
    view_->settle();
    EXPECT_TRUE(tab->property("selected").toBool()) << "the first press was not taken";
    if (position == 4) {
      QQuickItem* bar = view_->item("homeUserButton");
      ASSERT_TRUE(bar);
      // Several photos on the page share one object name, so the search starts from the owner. A
      // missing owner gives null, which isCutToACircle reports as a failure.
      const auto photoIn = [](QQuickItem* owner, const char* name) {
        return owner ? owner->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
      };
      EXPECT_TRUE(isCutToACircle(*view_, photoIn(bar, "avatarPhoto"))) << "the home bar's photo";
      ASSERT_TRUE(waitUntil([&] { return all("homeMessageRow").size() == 3; }));
      // The first row is the group "Design team" and the second the person "Maria Ionescu"; the
      // two kinds draw their photo in differently named items.
      EXPECT_TRUE(isCutToACircle(*view_, photoIn(all("homeMessageRow").at(0), "homeGroupPhoto")))
          << "a group's row";
      EXPECT_TRUE(isCutToACircle(*view_, photoIn(all("homeMessageRow").at(1), "avatarPhoto")))
          << "a person's row";
      view_->snapshot("compact_home_with_photos");
    }
  }
  EXPECT_TRUE(view_->warnings().isEmpty()) << view_->warnings().join('\n').toStdString();

  view_ = QmlView::fromText(R"(import QtQuick
import Tarvo.Workspace
Item { width: 1280; height: 800; MainIncludedPage { anchors.fill: parent } })",
                            {}, engine_.get());
  // The wide page has replaced the compact one in view_, so pointers to the earlier tabs and rows
  // must not be used from here on.
  ASSERT_TRUE(view_ && view_->root());
  view_->showAt(1280, 800);
  QQuickItem* rail = view_->item("railAvatar");
  ASSERT_TRUE(rail);
  EXPECT_TRUE(isCutToACircle(*view_, rail->findChild<QQuickItem*>(QStringLiteral("avatarPhoto"))))
      << "the rail's account button";
  view_->snapshot("rail_with_photo");
  // The view is closed while the server, the cache folder and the test's certificates are still in
  // place. Only then are the process's TLS and image settings put back.
  view_.reset();
  installProcessTls({});
  NetworkImageProvider::settings() = saved;
}
