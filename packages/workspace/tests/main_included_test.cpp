// The signed-in member's main page: the chat services follow the chat application, the unread
// summary refreshes once after a burst of unread events, and the compact layout's tabs.
#include "conversation_domain/unread/unread_summary.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/tests/kit_engine.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/main_home/main_included_controller.h"
#include "workspace/member_notices.h"
#include "workspace/member_services.h"

#include "support/async.h"
#include "support/qml_view.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <utility>

namespace {

// Emits applicationsChanged() as the account core does.
class AppsNotifier : public QObject {
  Q_OBJECT
signals:
  void applicationsChanged();
};

struct MainPageWorld {
  QList<ApplicationType> apps;
  AppsNotifier notifier;
  StreamController<RealtimeEvent> realtime;
  int summaryLoads = 0;
  QElapsedTimer sinceLastEvent;
  qint64 loadedAfterMs = -1;
  bool failLoad = false;
  bool conversationsOpen = false;
  QStringList calls;
  int workspaceStarts = 0;
  int keeps = 0;
  int passkeyRefreshes = 0;
  int pendingCleared = 0;
  // The conversation page pushed on the compact layout, as the chat's router keeps it.
  QString pushed;
  // The task and settings pages open over the main page, as the main router keeps them.
  MainIncludedController::CarriedPages open;

  MainIncludedController::Services services() {
    MainIncludedController::Services s;
    s.applicationTypes = [this] { return apps; };
    s.applicationsNotifier = [this]() -> QObject* { return &notifier; };
    s.ssoId = [] { return std::optional<QString>(QStringLiteral("sso-7")); };
    s.loadUnreadSummary = [this]() -> QCoro::Task<Either<UnreadSummaryEntity>> {
      ++summaryLoads;
      if (sinceLastEvent.isValid()) loadedAfterMs = sinceLastEvent.elapsed();
      if (failLoad) co_return left(Failure(OtherFailure("down")));
      UnreadSummaryEntity summary;
      summary.total = {3, 5, 0};
      summary.meetings = {1, 2, 0};
      co_return summary;
    };
    s.realtimeEvents = [this] { return realtime.stream(); };
    s.isUnreadEvent = [](const Json& body) { return body.value("event", "") == "unread.changed"; };
    s.conversationsControllerRegistered = [this] { return conversationsOpen; };
    s.deleteConversationsController = [this] { calls << "delete conversations"; };
    s.keepConversationsController = [this] { ++keeps; };
    s.openAgentsTab = [this] { calls << "agents tab"; };
    s.startWorkspace = [this] { ++workspaceStarts; };
    s.startChatServices = [this](const std::optional<QString>& sso) {
      calls << "start chat services " + sso.value_or("none");
    };
    s.stopChatServices = [this] { calls << "stop chat services"; };
    s.refreshPasskeyFlags = [this] { ++passkeyRefreshes; };
    s.clearPendingSignIn = [this] { ++pendingCleared; };
    s.pushConversation = [this](const QString& id) { pushed = id; };
    s.closePushedConversation = [this] { return std::exchange(pushed, QString()); };
    s.closeCarriedPages = [this] { return std::exchange(open, {}); };
    s.reopenCarriedPages = [this](const MainIncludedController::CarriedPages& pages) {
      open = pages;
    };
    return s;
  }
  void setApps(QList<ApplicationType> list) {
    apps = std::move(list);
    emit notifier.applicationsChanged();
  }
  void unreadEvent() {
    sinceLastEvent.restart();
    realtime.add(RealtimeEvent{Json{{"event", "unread.changed"}}});
  }
};

void spin(int ms) {
  QElapsedTimer t;
  t.start();
  waitUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

const QStringList kChatStart{"start chat services sso-7"};
const QStringList kChatStop{"stop chat services"};

}  // namespace

TEST(MainIncludedPage, ChatServicesFollowTheChatApplication) {
  UnreadSummary::instance().set(std::nullopt);
  MainPageWorld world;
  world.apps = {ApplicationType::tms};
  MainIncludedController page(world.services(), nullptr);
  // Without chat: home first, nothing started, a switch of organisation does nothing.
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Home);
  EXPECT_EQ(page.barTabs(), (QList<int>{2, 1, 4}));
  rootPersistentController().addNewEvent({"organizationChanged", {}});
  spin(20);
  EXPECT_TRUE(world.calls.isEmpty()) << world.calls.join(", ").toStdString();

  // Granted, with no tab picked by hand: conversations, the services start, the summary loads.
  world.setApps({ApplicationType::tms, ApplicationType::chat});
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Conversations);
  EXPECT_EQ(world.calls, kChatStart);
  EXPECT_TRUE(waitUntil([] { return UnreadSummary::instance().loaded(); }));
  EXPECT_EQ(UnreadSummary::instance().conversations(), 4);
  EXPECT_EQ(UnreadSummary::instance().meetings(), 1);
  // The desktop shell's badges read the same summary: every unread message outside meetings for
  // the Dock, unread conversations with meetings for the rail.
  EXPECT_EQ(UnreadSummary::instance().totalUnread(), 5);
  EXPECT_EQ(page.unreadConversations(), 4);
  EXPECT_EQ(page.unreadMessages(), 5);
  EXPECT_EQ(page.unreadMeetings(), 1);

  // An organisation switch restarts them as a whole.
  world.calls.clear();
  rootPersistentController().addNewEvent({"organizationChanged", {}});
  EXPECT_TRUE(
      waitUntil([&] { return world.calls.size() == kChatStop.size() + kChatStart.size(); }));
  EXPECT_EQ(world.calls, kChatStop + kChatStart);

  // Revoked while the calendar shows: home, services stopped, badges gone.
  page.onSelectBottomItem(MainIncludedController::Calendar);
  world.calls.clear();
  world.conversationsOpen = true;
  world.setApps({ApplicationType::tms});
  EXPECT_EQ(world.calls, kChatStop + QStringList{"delete conversations"});
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Home);
  EXPECT_FALSE(UnreadSummary::instance().loaded());
  EXPECT_EQ(page.unreadConversations(), 0);
}

// The member's services start with the workspace and go on past its page: a page made again for
// the same member starts nothing twice (the services themselves ignore a second start), and the
// page's end stops nothing; the member's end does that.
TEST(MainIncludedPage, ThePagesEndLeavesTheMembersServicesRunning) {
  MainPageWorld world;
  world.apps = {ApplicationType::chat};
  {
    MainIncludedController page(world.services(), nullptr);
    EXPECT_GE(world.workspaceStarts, 1);
    EXPECT_EQ(world.calls, kChatStart);
  }
  EXPECT_EQ(world.calls, kChatStart) << "nothing stopped with the page";
}

// The tabs: each change of tab keeps the conversations list on its tab and reads the passkey
// flags again; "AI agents" asks the list for its agents tab when the member has both. The start
// runs the tab's listener before the applications are known, so it makes no list: a desktop start
// shows the office and builds the list only when the member opens the chat.
TEST(MainIncludedPage, ATabChangeRefreshesThePasskeyFlagsAndAgentsOpenTheAgentsTab) {
  MainPageWorld world;
  world.apps = {ApplicationType::chat, ApplicationType::squad};
  MainIncludedController page(world.services(), nullptr);
  EXPECT_EQ(world.keeps, 0) << "no list before the layout is known";
  page.setWidth(600);  // the compact layout, whose conversations tab shows the list
  EXPECT_EQ(world.keeps, 1);
  const int refreshes = world.passkeyRefreshes;
  EXPECT_EQ(refreshes, 1) << "once at start";
  page.onSelectBottomItem(MainIncludedController::Office);
  EXPECT_EQ(world.passkeyRefreshes, refreshes + 1);
  page.onSelectBottomItem(MainIncludedController::Conversations);
  EXPECT_EQ(world.keeps, 2) << "the conversations tab keeps its list";
  page.setWidth(1280);
  page.onSelectBottomItem(MainIncludedController::Office);
  page.onSelectBottomItem(MainIncludedController::Conversations);
  EXPECT_EQ(world.keeps, 2) << "the desktop shell makes its own when its chat opens";
  world.calls.clear();
  page.openAgents();
  EXPECT_EQ(world.calls, QStringList{"agents tab"});
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Conversations);
}

// The notification prompt: the pending sign-in type is cleared once both the prompt has answered
// and the settling wait is over, and not when the page went first.
TEST(MainIncludedPage, ThePendingSignInIsClearedAfterThePromptAndTheWait) {
  bool asked = false;
  QObject release;
  MainIncludedController::notificationPrompt() = [&]() -> QCoro::Task<void> {
    asked = true;
    co_await qCoro(&release, &QObject::objectNameChanged);
  };
  const int savedSettle = std::exchange(MainIncludedController::promptSettleMs(), 50);
  const auto restore = qScopeGuard([&] {
    MainIncludedController::notificationPrompt() = nullptr;
    MainIncludedController::promptSettleMs() = savedSettle;
  });
  MainPageWorld world;
  world.apps = {ApplicationType::tms};
  {
    MainIncludedController page(world.services(), nullptr);
    ASSERT_TRUE(asked);
    spin(100);
    EXPECT_EQ(world.pendingCleared, 0) << "the prompt has not answered";
    release.setObjectName(QStringLiteral("answered"));
    ASSERT_TRUE(waitUntil([&] { return world.pendingCleared == 1; }));
  }
  // A page that goes before its prompt answers clears nothing.
  asked = false;
  {
    MainIncludedController page(world.services(), nullptr);
    ASSERT_TRUE(asked);
  }
  release.setObjectName(QStringLiteral("answered again"));
  spin(100);
  EXPECT_EQ(world.pendingCleared, 1);
}

TEST(MainIncludedPage, ATabPickedByHandStaysUntilItGoes) {
  MainPageWorld world;
  world.apps = {ApplicationType::chat, ApplicationType::tms, ApplicationType::squad};
  MainIncludedController page(world.services(), nullptr);
  // All applications: the bar reads conversations, office, tasks, calendar, home.
  EXPECT_EQ(page.barTabs(), (QList<int>{0, 2, 1, 3, 4}));
  page.selectBarPosition(1);
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Office);
  page.selectBarPosition(2);
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Tasks);
  EXPECT_EQ(page.barPosition(), 2);
  // Picked by hand: a change of applications keeps the tab while it exists...
  world.setApps({ApplicationType::chat, ApplicationType::tms});
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Tasks);
  // ...and leaves it for the first tab when it goes.
  world.setApps({ApplicationType::chat});
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Conversations);
}

// The open conversation across a change of layout: the desktop pane's is pushed over the chats
// tab when the window narrows, and the pushed one goes back to the pane when it widens.
TEST(MainIncludedPage, TheOpenConversationCrossesTheLayoutsThreshold) {
  struct Case {
    const char* name;
    QList<ApplicationType> apps;
    int from, to;
    QString paneBefore;    // the desktop pane's conversation before the change
    QString pushedBefore;  // the conversation page pushed before the change
    QString pushedAfter;
    QString paneAfter;
    int indexAfter;
  };
  const QList<Case> cases{
      {"narrowing pushes the pane's conversation",
       {ApplicationType::chat},
       1280,
       420,
       "c-1",
       {},
       "c-1",
       "c-1",
       MainIncludedController::Conversations},
      {"narrowing with no conversation pushes none",
       {ApplicationType::chat},
       1280,
       899,
       {},
       {},
       {},
       {},
       MainIncludedController::Conversations},
      {"widening takes the pushed one to the pane",
       {ApplicationType::chat},
       420,
       900,
       {},
       "c-2",
       {},
       "c-2",
       MainIncludedController::Conversations},
      {"widening after the page was closed opens none",
       {ApplicationType::chat},
       420,
       1400,
       "c-3",
       {},
       {},
       {},
       MainIncludedController::Conversations},
      {"a change within one layout carries nothing",
       {ApplicationType::chat},
       1280,
       1500,
       "c-4",
       {},
       {},
       "c-4",
       MainIncludedController::Conversations},
      {"without the chat nothing is carried",
       {ApplicationType::tms},
       1280,
       420,
       "c-5",
       {},
       {},
       "c-5",
       MainIncludedController::Home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainPageWorld world;
    world.apps = c.apps;
    MainIncludedController page(world.services(), nullptr);
    page.setWidth(c.from);
    page.onSelectBottomItem(MainIncludedController::Home);
    if (c.apps.contains(ApplicationType::chat)) page.onSelectBottomItem(0);
    page.setOpenConversationId(c.paneBefore);
    world.pushed = c.pushedBefore;
    page.setWidth(c.to);
    spin(20);
    EXPECT_EQ(page.desktopLayout(), c.to >= 900);
    EXPECT_EQ(world.pushed, c.pushedAfter);
    EXPECT_EQ(page.openConversationId(), c.paneAfter);
    EXPECT_EQ(page.currentIndex(), c.indexAfter);
  }
}

// The section or tab shown, the open task and the settings go with the member across the
// threshold: what one layout showed, the other shows.
TEST(MainIncludedPage, TheTaskOfficeAndSettingsCrossTheLayoutsThreshold) {
  using Shell = DesktopShellController;
  const QVariantMap task{{"key", "T-7"}, {"title", "Launch post"}};
  struct Case {
    const char* name;
    int from, to;
    int tabBefore;         // the compact tab shown before (narrow), else ignored
    int sectionBefore;     // the desktop section shown before (wide), else -1
    QVariantMap paneTask;  // the desktop tasks section's open task before
    MainIncludedController::CarriedPages openBefore;
    int tabAfter;      // the compact tab after narrowing, or -1
    int sectionAfter;  // the section the shell is to show after widening
    QVariantMap taskAfter;
    MainIncludedController::CarriedPages openAfter;
  };
  const QList<Case> cases{
      {"widening the pushed task opens it in the tasks section",
       420,
       1280,
       MainIncludedController::Tasks,
       -1,
       {},
       {task, false, false},
       -1,
       Shell::Tasks,
       task,
       {}},
      {"narrowing the tasks section's task pushes it over the tasks tab",
       1280,
       420,
       0,
       Shell::Tasks,
       task,
       {},
       MainIncludedController::Tasks,
       Shell::Tasks,
       task,
       {task, false, false}},
      {"narrowing the tasks section without a task shows the tasks tab only",
       1280,
       899,
       0,
       Shell::Tasks,
       {},
       {},
       MainIncludedController::Tasks,
       Shell::Tasks,
       {},
       {}},
      {"widening the office tab shows the office section",
       420,
       900,
       MainIncludedController::Office,
       -1,
       {},
       {},
       -1,
       Shell::Office,
       {},
       {}},
      {"narrowing the office section shows the office tab",
       1400,
       420,
       0,
       Shell::Office,
       {},
       {},
       MainIncludedController::Office,
       Shell::Office,
       {},
       {}},
      {"widening the settings page opens the settings again",
       420,
       1280,
       MainIncludedController::Home,
       -1,
       {},
       {{}, true, false},
       -1,
       -1,
       {},
       {{}, true, false}},
      {"narrowing the settings dialog and its devices opens both again",
       1280,
       420,
       0,
       Shell::Office,
       {},
       {{}, true, true},
       MainIncludedController::Office,
       Shell::Office,
       {},
       {{}, true, true}},
      {"a closed task page carries no task",
       420,
       1280,
       MainIncludedController::Tasks,
       -1,
       task,
       {},
       -1,
       Shell::Tasks,
       {},
       {}},
      {"a change within one layout carries nothing",
       1280,
       1500,
       0,
       Shell::Tasks,
       task,
       {{}, true, false},
       -1,
       Shell::Tasks,
       task,
       {{}, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainPageWorld world;
    world.apps = {ApplicationType::chat, ApplicationType::tms};
    MainIncludedController page(world.services(), nullptr);
    page.setWidth(c.from);
    page.onSelectBottomItem(c.from < 900 ? c.tabBefore : MainIncludedController::Home);
    page.setDesktopSection(c.sectionBefore);
    page.setOpenTask(c.paneTask);
    world.open = c.openBefore;
    page.setWidth(c.to);
    spin(20);
    if (c.tabAfter >= 0) {
      EXPECT_EQ(page.currentIndex(), c.tabAfter);
    }
    EXPECT_EQ(page.desktopSection(), c.sectionAfter);
    EXPECT_EQ(page.openTask(), c.taskAfter);
    EXPECT_EQ(world.open.task, c.openAfter.task);
    EXPECT_EQ(world.open.settings, c.openAfter.settings);
    EXPECT_EQ(world.open.devices, c.openAfter.devices);
    EXPECT_TRUE(world.pushed.isEmpty()) << "a conversation was pushed";
  }
}

// The calendar badge changes with its pair, the meetings' unread conversations and messages.
TEST(MainIncludedPage, TheMeetingsCountsComeFromTheSummarysMeetings) {
  UnreadSummaryEntity summary;
  summary.total = {3, 5, 0};
  summary.meetings = {1, 7, 0};
  UnreadSummary::instance().set(summary);
  EXPECT_EQ(UnreadSummary::instance().meetings(), 1);
  EXPECT_EQ(UnreadSummary::instance().meetingsTotalUnread(), 7);
  UnreadSummary::instance().set(std::nullopt);
  EXPECT_EQ(UnreadSummary::instance().meetingsTotalUnread(), 0);
}

TEST(MainIncludedPage, ABurstOfUnreadEventsRefreshesOnceAfterTheLast) {
  MainPageWorld world;
  world.apps = {ApplicationType::chat};
  MainIncludedController page(world.services(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return world.summaryLoads == 1; }));  // the load at start

  for (int i = 0; i < 3; ++i) {
    world.unreadEvent();
    spin(100);
  }
  EXPECT_EQ(world.summaryLoads, 1) << "nothing before the quiet period";
  ASSERT_TRUE(waitUntil([&] { return world.summaryLoads == 2; }));
  EXPECT_GE(world.loadedAfterMs, 500) << "the refresh waits 500 ms after the third event";
  spin(700);
  EXPECT_EQ(world.summaryLoads, 2);

  // Other events and events while the conversations list keeps the summary cause no request.
  world.realtime.add(RealtimeEvent{Json{{"event", "message.new"}}});
  world.conversationsOpen = true;
  world.unreadEvent();
  spin(700);
  EXPECT_EQ(world.summaryLoads, 2);

  // A failed refresh keeps the summary shown before.
  world.conversationsOpen = false;
  world.failLoad = true;
  const int before = UnreadSummary::instance().conversations();
  world.unreadEvent();
  ASSERT_TRUE(waitUntil([&] { return world.summaryLoads == 3; }));
  EXPECT_EQ(UnreadSummary::instance().conversations(), before);
}

// A tapped message notification opens its conversation on the member's page in either layout:
// pushed over the compact chats tab, or asked of the desktop shell's chat section; without chat,
// nothing opens.
TEST(MainIncludedPage, ATappedNotificationOpensItsConversationInEitherLayout) {
  MainPageWorld world;
  world.apps = {ApplicationType::chat, ApplicationType::tms};
  MainIncludedController page(world.services(), nullptr);
  QStringList asked;
  QObject::connect(&page, &MainIncludedController::conversationRequested,
                   [&](const QString& id) { asked << id; });
  page.setWidth(600);
  page.onSelectBottomItem(MainIncludedController::Tasks);
  MemberServices::instance().startChat(std::nullopt);
  MemberNotices::instance().tapped("c-1");
  EXPECT_EQ(world.pushed, "c-1");
  EXPECT_EQ(page.currentIndex(), MainIncludedController::Conversations);
  EXPECT_TRUE(asked.isEmpty());

  world.pushed.clear();
  page.setWidth(1280);
  MemberNotices::instance().tapped("c-2");
  EXPECT_EQ(asked, QStringList{"c-2"});
  EXPECT_TRUE(world.pushed.isEmpty()) << "the shell shows it in its own pane";

  world.setApps({ApplicationType::tms});
  MemberNotices::instance().tapped("c-3");
  EXPECT_EQ(asked, QStringList{"c-2"});
  MemberServices::instance().stopChat();
}

// The compact layout's top bar is as high as the top safe-area inset and the bar together, rounded
// up to whole physical pixels, so the tabs under it start on a pixel's edge.
TEST(MainIncludedPage, TheTopBarsHeightIsRoundedUpToWholePhysicalPixels) {
  const struct {
    double inset, bar, ratio, height;
  } cases[] = {
      {0, 64, 1, 64},         // whole already
      {0, 54.4, 1, 55},       // the home bar, 64 scaled in a window 700 high
      {0, 54.4, 2, 54.5},     // 108.8 physical pixels make 109
      {0, 54.4, 1.25, 54.4},  // 68 physical pixels, whole but for the last bits
      {24, 40, 1.5, 64},      // the inset counts: 96 physical pixels
      {20, 47.6, 1.5, 68},    // 101.4 physical pixels make 102
      {0, 54.4, 0, 55},       // no ratio known: one pixel a unit
      {0, 0, 1, 0},           // no bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inset << " + " << c.bar << " at " << c.ratio);
    EXPECT_NEAR(MainIncludedController::topBarHeight(c.inset, c.bar, c.ratio), c.height, 1e-9);
  }
}

// The compact layout itself, with only this package's pages (the other tabs are placeholders): the
// home tab's bar in the top bar, not in the page; a tap on a tab without a bar fades the home bar
// out while the tab itself shows at once; back home, the same bar fades in again.
TEST(MainIncludedView, TheTopBarCrossFadesBetweenTheTabsBars) {
  Translations::instance().initialise();
  MainPageWorld world;
  world.apps = {ApplicationType::tms};
  MainIncludedController page(world.services(), nullptr);
  page.setWidth(600);
  ASSERT_EQ(page.currentIndex(), MainIncludedController::Home);
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto view =
      QmlView::fromUrl(QUrl(QStringLiteral("qrc:/Tarvo/Workspace/main_home/MainCompactLayout.qml")),
                       {{"controller", QVariant::fromValue(&page)}}, &engine);
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(view->showAt(600, 700));
  QQuickItem* topBar = view->item("compactTopBar");
  QQuickItem* tabs = view->item("compactTabs");
  QQuickItem* homeSlot = view->item("compactTopBar_4");
  QQuickItem* officeSlot = view->item("compactTopBar_2");
  ASSERT_TRUE(topBar && tabs && homeSlot && officeSlot);
  const auto barsShown = [](QQuickItem* under) {
    QStringList names;
    for (QQuickItem* item : QmlView::shownItems(under))
      if (item->objectName().endsWith(QLatin1String("NavBar"))) names << item->objectName();
    return names;
  };
  EXPECT_EQ(barsShown(topBar), QStringList{"homeNavBar"});
  EXPECT_TRUE(barsShown(tabs).isEmpty()) << "the home page draws its own bar";
  QPointer<QQuickItem> homeBar = view->item("homeNavBar");
  ASSERT_TRUE(homeBar);
  EXPECT_NEAR(homeBar->height(), 54.4, 1e-9);
  EXPECT_EQ(topBar->height(), 55);
  EXPECT_EQ(tabs->y(), 55);
  view->snapshot(QStringLiteral("compact_top_bar_home"));

  // The bar with the tasks: office, tasks, home. The office is a placeholder here, with no bar.
  ASSERT_TRUE(view->click(QStringLiteral("bottomNavTab0")));
  EXPECT_EQ(tabs->property("currentIndex").toInt(), MainIncludedController::Office);
  EXPECT_TRUE(homeSlot->isVisible()) << "the home bar went without fading";
  EXPECT_TRUE(homeSlot->property("fading").toBool());
  EXPECT_EQ(topBar->height(), 0);
  view->snapshot(QStringLiteral("compact_top_bar_fading"));
  ASSERT_TRUE(waitUntil([&] { return !homeSlot->isVisible(); })) << "the home bar stayed";
  EXPECT_TRUE(barsShown(topBar).isEmpty());
  EXPECT_EQ(tabs->y(), 0);

  // Home again: the bar it had, fading in.
  ASSERT_TRUE(view->click(QStringLiteral("bottomNavTab2")));
  EXPECT_EQ(tabs->property("currentIndex").toInt(), MainIncludedController::Home);
  EXPECT_TRUE(homeSlot->isVisible());
  EXPECT_TRUE(homeSlot->property("fading").toBool());
  EXPECT_LT(homeSlot->opacity(), 1.0);
  ASSERT_TRUE(waitUntil([&] { return !homeSlot->property("fading").toBool(); }));
  EXPECT_DOUBLE_EQ(homeSlot->opacity(), 1.0);
  EXPECT_EQ(view->item("homeNavBar"), homeBar.data()) << "the bar was made again";
  EXPECT_FALSE(officeSlot->isVisible());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

class MainIncludedView : public ::testing::TestWithParam<int> {};

// The page itself: the desktop shell from 900 wide, the tab bar in bar order below.
TEST_P(MainIncludedView, ShowsTheShellOrTheTabsByWidth) {
  const int width = GetParam();
  Translations::instance().initialise();
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto view = QmlView::fromText(QString(R"(import QtQuick
import Tarvo.Workspace
Item { width: %1; height: 700
  MainIncludedPage { anchors.fill: parent } })")
                                    .arg(width)
                                    .toUtf8(),
                                {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->settle();
  const bool desktop = width >= 900;
  EXPECT_EQ(view->item("desktopShell") != nullptr, desktop);
  EXPECT_EQ(view->item("compactTabBar") != nullptr, !desktop);
  if (!desktop) {
    // The tabs and the bar follow the page's controller (whatever member the process holds).
    auto* controller =
        view->find("mainIncludedPage")->property("controller").value<MainIncludedController*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(view->property("compactTabs", "currentIndex").toInt(), controller->currentIndex());
    EXPECT_EQ(view->property("compactTabBar", "selectedIndex").toInt(), controller->barPosition());
    EXPECT_EQ(view->property("compactTabBar", "items").toList().size(),
              controller->barTabs().size());
    EXPECT_TRUE(view->item(controller->currentIndex() == MainIncludedController::Home
                               ? "tab_home"
                               : "tab_conversations")
                    ->isVisible());
  }
  view->snapshot(QStringLiteral("main_included_%1").arg(width));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Widths, MainIncludedView, ::testing::Values(600, 899, 900, 1280));

#include "main_included_test.moc"
