// The desktop shell offscreen: the rail, the eight kept-alive sections, badges and the today panel,
// written to PNG when TARVO_SNAPSHOT_DIR is set.
#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "account/tests/account_fakes.h"
#include "account/tests/unread_summary_values.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "desktop/today_feed.h"
#include "localization/translations.h"
#include "notifications_domain/unread/activity_unread.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/theme/theme.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/desktop/member_call_presence.h"

#include "support/async.h"
#include "support/qml_view.h"

#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Loads the desktop shell's QML offscreen and checks what a member sees after clicking the rail or
// after a change in the shell's controller. The fixture prepares a member with the chat, task and
// CRM applications; a test then loads the view, acts on it, and settles it before reading items.
// Counts, today's entries and call presence reach the view through objects shared by the process,
// so a test sets them directly and what it leaves there would be seen by the next one. Pointers to
// items are compared before and after a change to show that nothing was rebuilt.
const QUrl shellUrl(QStringLiteral("qrc:/Tarvo/Workspace/desktop/DesktopShell.qml"));

class DesktopShellView : public ::testing::Test {
protected:
  void SetUp() override {
    memberInListedAcme();
    world().storedApps["acme"] = {app(1, ApplicationType::chat, "t"),
                                  app(2, ApplicationType::tms, "t"),
                                  app(3, ApplicationType::crm, "t")};
    engine_ = kitEngine();
    Translations::instance().changeLanguage("en");
    UnreadSummary::instance().set(std::nullopt);
    currentUserController().streamCurrentUser();
    // The stored applications reach the controller on a later turn, so a view loaded without this
    // wait could still lack the CRM tile.
    ASSERT_TRUE(waitUntil([] { return currentUserController().hasCrmApp(); }));
  }
  void TearDown() override {
    view_.reset();
    engine_.reset();
    // The shared count and feeds are cleared after the view has gone, so no item has to react to
    // the change.
    UnreadSummary::instance().set(std::nullopt);
    TodayFeed::instance().setTasks(std::nullopt);
    TodayFeed::instance().setConversations(std::nullopt);
  }
  // Chat is given to the root as an initial property and not taken from the stored applications:
  // load(false) shows a shell without chat although this member has the chat application.
  QmlView& load(bool chat, QSize size = {1280, 800}) {
    view_ = QmlView::fromUrl(shellUrl, {{"chatAvailable", chat}}, engine_.get());
    EXPECT_TRUE(view_ && view_->root());
    view_->showAt(size.width(), size.height());
    return *view_;
  }
  // Usable once view_ has been set, by load() or by the test itself, since it reads the controller
  // from the root item.
  DesktopShellController& shell() {
    return *qobject_cast<DesktopShellController*>(
        view_->root()->property("controller").value<QObject*>());
  }
  QQuickItem* section(const char* name) { return view_->item(QString::fromLatin1(name)); }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
};

TEST_F(DesktopShellView, RailSwitchesSectionsThatAllStayAlive) {
  QmlView& view = load(true);
  using S = DesktopShellController;
  const std::pair<const char*, const char*> rail[] = {
      {"railOffice", "officeSection"}, {"railChat", "chatSection"},
      {"railTasks", "tasksSection"},   {"railCalendar", "calendarSection"},
      {"railMail", "mailSection"},     {"railApps", "appsSection"},
      {"railCrm", "crmSection"}};
  // Lists eight sections while `rail` has seven tiles. The activity section is not opened here, so
  // it is checked to stay hidden after each click.
  const char* all[] = {"officeSection",   "chatSection", "activitySection", "tasksSection",
                       "calendarSection", "mailSection", "crmSection",      "appsSection"};
  QList<QQuickItem*> before;
  for (const char* name : all) before << section(name);
  // A section that was missing would be null in both lists and compare equal at the end, so null
  // is ruled out first.
  ASSERT_FALSE(before.contains(nullptr));
  EXPECT_TRUE(section("crmSection")->property("empty").toBool())
      << "the crm page is not built before the member first opens it";

  for (const auto& [tile, name] : rail) {
    ASSERT_TRUE(view.click(QString::fromLatin1(tile))) << tile;
    view.settle();
    // Checks all eight after each click, so a section that failed to hide when the next one opened
    // is found as well.
    for (const char* other : all)
      EXPECT_EQ(section(other)->isVisible(), QByteArray(other) == name) << tile << " " << other;
    view.snapshot(QStringLiteral("desktop_shell_") + QString::fromLatin1(name));
  }
  // The CRM tile is the last in the table, so the loop ends there and its page has been built by
  // now.
  EXPECT_EQ(shell().selected(), S::Crm);
  EXPECT_FALSE(section("crmSection")->property("empty").toBool());
  // Every section is the same item it was: none was rebuilt by switching.
  QList<QQuickItem*> after;
  for (const char* name : all) after << section(name);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DesktopShellView, ASectionsPageIsBuiltWhenFirstOpenedAndKeptFromThen) {
  // A section the member never opens costs nothing; one opened once keeps its page (and state).
  // The rail's activity count needs no page: it reads the feed's count.
  const auto stub = [this](const char* name) {
    // The engine is the component's parent and deletes it, so the component outlasts the view that
    // uses it and needs no delete here.
    auto* component = new QQmlComponent(engine_.get(), engine_.get());
    // The objectName is what find() looks for later, so it tells whether the page has been built.
    component->setData(QByteArray("import QtQuick\nItem { objectName: \"") + name + "\" }", QUrl());
    return component;
  };
  // Set before the view exists, so the badge has to read the current count when it is created and
  // cannot rely on a change signal alone.
  ActivityUnread::instance().setEntriesTotal(6);
  view_ = QmlView::fromUrl(shellUrl,
                           {{"chatAvailable", true},
                            {"mailPage", QVariant::fromValue(stub("mailStub"))},
                            {"activityPage", QVariant::fromValue(stub("activityStub"))}},
                           engine_.get());
  ASSERT_TRUE(view_ && view_->root());
  view_->show();
  view_->settle();
  // Gives the text of a visible badge, an empty text for a hidden one, and "(no badge)" when the
  // item is absent. A badge that had gone missing therefore cannot pass the last check, which
  // expects an empty text.
  const auto railBadge = [this] {
    for (QQuickItem* child : view_->item("railActivity")->childItems())
      if (child->objectName() == "railBadge")
        return child->isVisible() ? child->property("text").toString() : QString();
    return QStringLiteral("(no badge)");
  };
  EXPECT_EQ(railBadge(), "6") << "the rail's activity count waits for no page";
  ActivityUnread::instance().setTotal(2);
  view_->settle();
  EXPECT_EQ(railBadge(), "2");
  ActivityUnread::instance().setTotal(0);
  view_->settle();
  EXPECT_EQ(railBadge(), "");

  for (const auto& [tile, name] :
       {std::pair{"railMail", "mailStub"}, {"railActivity", "activityStub"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(view_->find(name), nullptr) << "built before its section was opened";
    ASSERT_TRUE(view_->click(tile));
    view_->settle();
    QObject* built = view_->find(name);
    ASSERT_NE(built, nullptr);
    // Leaving for the office hides the section. Finding the same pointer after coming back shows
    // that the page was kept while hidden and not built a second time.
    ASSERT_TRUE(view_->click("railOffice"));
    view_->settle();
    ASSERT_TRUE(view_->click(tile));
    view_->settle();
    EXPECT_EQ(view_->find(name), built) << "switching rebuilt the page";
  }
}

TEST_F(DesktopShellView, TheChatListIsBuiltWhenChatOrAppsFirstShowsAndKeptFromThen) {
  // The list fetches what the today panel beside the launcher shows, so either section builds it;
  // the office alone never does. Once built it is the same list wherever the member goes.
  for (const char* opening : {"railChat", "railApps"}) {
    SCOPED_TRACE(opening);
    auto* list = new QQmlComponent(engine_.get(), engine_.get());
    // The stub declares a `shell` property because the section hands the controller to the list it
    // builds, which is checked below.
    list->setData("import QtQuick\nItem { objectName: \"chatListStub\"; property var shell }",
                  QUrl());
    // Each round loads a new view, so building the list is tested from a fresh start once for chat
    // and once for the launcher.
    view_ = QmlView::fromUrl(shellUrl,
                             {{"chatAvailable", true}, {"chatListPage", QVariant::fromValue(list)}},
                             engine_.get());
    ASSERT_TRUE(view_ && view_->root());
    view_->show();
    view_->settle();
    for (const char* elsewhere : {"railTasks", "railMail", "railOffice"}) {
      ASSERT_TRUE(view_->click(elsewhere));
      view_->settle();
      EXPECT_EQ(view_->find("chatListStub"), nullptr) << "built in " << elsewhere;
    }
    ASSERT_TRUE(view_->click(opening));
    view_->settle();
    QObject* built = view_->find("chatListStub");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->property("shell").value<QObject*>(), &shell()) << "given the shell";
    // The walk passes through both chat and apps, whichever of them built the list, and ends in
    // the section where it began.
    for (const char* next : {"railOffice", "railChat", "railApps", "railOffice", opening}) {
      ASSERT_TRUE(view_->click(next));
      view_->settle();
      EXPECT_EQ(view_->find("chatListStub"), built) << "rebuilt after " << next;
    }
  }
}

TEST_F(DesktopShellView, ChatBadgeAndTheChatPane) {
  QmlView& view = load(true);
  struct Case {
    int conversations;
    bool shown;
    QString text;
  };
  // The counts fall back to 7 after 100, so the badge also has to leave "99+" again.
  const Case cases[] = {{0, false, ""}, {99, true, "99"}, {100, true, "99+"}, {7, true, "7"}};
  QQuickItem* chatTile = view.item("railChat");
  ASSERT_TRUE(chatTile);
  for (const Case& c : cases) {
    // The total is twice the number of conversations, so a badge that followed the total would
    // show 14 in the last case and not 7.
    setUnread(c.conversations * 2, c.conversations);
    view.settle();
    QQuickItem* badge = nullptr;
    // Tiles have a badge of the same name, railActivity among them, so the search stays within the
    // children of the chat tile.
    for (QQuickItem* child : chatTile->childItems())
      if (child->objectName() == "railBadge") badge = child;
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->isVisible(), c.shown) << c.conversations;
    EXPECT_EQ(badge->property("text").toString(), c.text) << c.conversations;
    if (c.text == "99+") view.snapshot("desktop_shell_rail_badge_99plus");
  }
  view.snapshot("desktop_shell_rail_badge");

  shell().select(DesktopShellController::Chat);
  view.settle();
  EXPECT_TRUE(view.item("pickConversation")->isVisible());
  view.snapshot("desktop_shell_chat_empty");
  shell().setAgentsAvailable(true);
  // An agent chat opens only while the shell runs. The test does not call start() itself, so this
  // also shows that the loaded view has started its controller.
  shell().startAgentChat("agent-1");
  view.settle();
  EXPECT_FALSE(view.item("pickConversation")->isVisible());
  EXPECT_EQ(view.property("agentChatSlot", "pageKey").toString(), "new_agent_chat_1");
  shell().openConversation("c-9");
  view.settle();
  EXPECT_EQ(view.property("conversationSlot", "pageKey").toString(), "c-9");
  // The agent's slot has been removed and not merely hidden, since find() no longer returns it.
  EXPECT_EQ(view.find("agentChatSlot"), nullptr);
}

TEST_F(DesktopShellView, WithoutChatTheRailHasNoChatTile) {
  QmlView& view = load(false);
  setUnread(12, 5);
  view.settle();
  EXPECT_FALSE(view.item("railChat")->isVisible());
  EXPECT_TRUE(view.item("railTasks")->isVisible());
  EXPECT_TRUE(view.item("railCrm")->isVisible());
  // Five conversations are unread, yet the count is 0 while chat is not available.
  EXPECT_EQ(shell().chatBadge(), 0);
  // The workspace's name on a second line once it is known (the settings and organisation
  // screens load it; here the test does, so it does not rest on an earlier test having done so).
  runTask(currentUserController().loadWorkspaceName());
  ASSERT_TRUE(waitUntil([] { return !currentUserController().workspaceNameText().isEmpty(); }));
  EXPECT_EQ(shell().accountTooltip(), "Settings\nWorkspace: Acme Inc");
  view.snapshot("desktop_shell_without_chat");
}

TEST_F(DesktopShellView, TodayPanelBesideTheLauncher) {
  const QDateTime now = QDateTime::currentDateTime();
  // The feed is filled before the view is loaded, so the panel has to pick up what is already
  // there. The task due in three days and the muted room are entries that do not count as due or
  // unread.
  TodayFeed::instance().setTasks(QList<TodayTask>{
      {"a", "Send the offer to Globex", "crm", false, now.addDays(-2), false},
      {"b", "Review the Q3 budget", "crm", true, QDateTime(now.date(), QTime(23, 30)), true},
      {"c", "Plan the offsite", "crm", false, QDateTime(now.date(), QTime(23, 59)), false},
      {"d", "Not yet", "crm", false, now.addDays(3), false}});
  TodayFeed::instance().setConversations(QList<TodayConversation>{
      {"1", "Design team", "Mock-ups are in the folder", 4, false, now.addSecs(-120), {}, {}},
      {"2", "Maria Ionescu", "See you at ten", 1, false, now.addSecs(-3600), {}, {}},
      {"3", "Muted room", "", 12, true, now, {}, {}}});
  QmlView& view = load(true);
  shell().select(DesktopShellController::Apps);
  view.settle();
  EXPECT_TRUE(view.item("todayPanel")->isVisible());
  EXPECT_TRUE(view.item("todayTasks")->isVisible());
  EXPECT_TRUE(view.item("todayChats")->isVisible());
  EXPECT_FALSE(view.text("todayDate").isEmpty());
  view.snapshot("desktop_shell_today_panel");

  // Its links lead into the shell's sections.
  ASSERT_TRUE(view.click("todayChatRow"));
  EXPECT_EQ(shell().selected(), DesktopShellController::Chat);
  // Conversation 1 is two minutes old and conversation 2 an hour, so the row that was clicked is
  // the newest one.
  EXPECT_EQ(shell().conversationId(), "1");
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// A message arrives in the second unread chat and a task is renamed while the panel shows them:
// the chat comes first, and every row stays the item it was, showing what changed.
TEST_F(DesktopShellView, TheTodayPanelKeepsItsRowsWhenTheyChange) {
  const QDateTime now = QDateTime::currentDateTime();
  QList<TodayTask> tasks{{"a", "Send the offer", "crm", false, now.addDays(-2), false},
                         {"b", "Review the budget", "crm", true, now.addDays(-1), false}};
  QList<TodayConversation> chats{
      {"1", "Design team", "Mock-ups are in the folder", 4, false, now.addSecs(-120), {}, {}},
      {"2", "Maria Ionescu", "See you at ten", 1, false, now.addSecs(-3600), {}, {}}};
  TodayFeed::instance().setTasks(tasks);
  TodayFeed::instance().setConversations(chats);
  QmlView& view = load(true);
  shell().select(DesktopShellController::Apps);
  view.settle();
  // The panel's rows named `name`, by their row's id.
  const auto rows = [&](const QString& name) {
    // QPointer turns null when its item is destroyed, so a row that was rebuilt is noticed later
    // even if the new item took the same address.
    QMap<QString, QPointer<QQuickItem>> out;
    for (QQuickItem* item : view.shownItems())
      if (item->objectName() == name)
        out[item->property("row").toMap().value("id").toString()] = item;
    return out;
  };
  const auto taskRows = rows(QStringLiteral("todayTaskRow"));
  const auto chatRows = rows(QStringLiteral("todayChatRow"));
  // The map sorts its keys by id, so this check says which rows are there and nothing about their
  // order on the screen. That is why the order is read from y at the end.
  ASSERT_EQ(taskRows.keys(), (QStringList{"a", "b"}));
  ASSERT_EQ(chatRows.keys(), (QStringList{"1", "2"}));
  tasks[0].title = QStringLiteral("Send the signed offer");
  chats[1].preview = QStringLiteral("On my way");
  chats[1].unread = 2;
  // Conversation 2 was an hour old against two minutes for conversation 1; dated `now`, it has to
  // move to the top.
  chats[1].lastMessageSentAt = now;
  // The changes above were made to this test's own lists. The panel learns of them only when the
  // whole lists are given to the feed again, and it has to match them to its rows by id.
  TodayFeed::instance().setTasks(tasks);
  TodayFeed::instance().setConversations(chats);
  view.settle();
  EXPECT_EQ(rows(QStringLiteral("todayTaskRow")), taskRows);
  EXPECT_EQ(rows(QStringLiteral("todayChatRow")), chatRows);
  ASSERT_TRUE(taskRows["a"] && chatRows["1"] && chatRows["2"]) << "a row was built again";
  EXPECT_TRUE(QmlView::shownTexts(taskRows["a"]).contains(QStringLiteral("Send the signed offer")));
  EXPECT_TRUE(QmlView::shownTexts(chatRows["2"]).contains(QStringLiteral("On my way")));
  EXPECT_LT(chatRows["2"]->y(), chatRows["1"]->y()) << "the newest comes first";
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

}  // namespace

// The shell's account button opens the settings through the main router: from 900 wide as a
// dialog 520 wide, its height the window's less 80 within 400..760.
TEST_F(DesktopShellView, TheAccountButtonOpensTheSettingsDialog) {
  QmlView& view = load(true, {1280, 800});
  // The dialog is requested from the main window's navigator, so this view's window has to be the
  // main one before the button is clicked.
  DesktopWindows::instance().setMainWindow(view.window());
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  QList<QVariantMap> dialogs;
  // The connection ends with this test: the navigator outlives it, `dialogs` does not.
  QObject listening;
  QObject::connect(
      navigator, &Navigator::dialogRequested, &listening,
      [&](const QString&, const QString& url, const QVariantMap& p, bool, const QColor&) {
        QVariantMap seen = p;
        seen.insert("url", url);
        dialogs << seen;
      });
  ASSERT_TRUE(view.click("railAccount"));
  // Stops the test here if no dialog was requested, since the checks below read the first entry of
  // the list.
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0].value("url").toString(), QString::fromLatin1(MainAppRouter::settingsPage));
  EXPECT_TRUE(dialogs[0].value("asDialog").toBool());
  EXPECT_EQ(dialogs[0].value("width").toInt(), 520);
  // The window is 800 high, and 800 - 80 = 720 lies between 400 and 760, so neither bound applies.
  EXPECT_EQ(dialogs[0].value("height").toInt(), 720);
  while (!navigator->routes().isEmpty()) navigator->pop();
  // The window belongs to view_, which TearDown destroys, so it is withdrawn here. The navigator
  // is shared too, and the loop before this leaves it without routes for the next test.
  DesktopWindows::instance().setMainWindow(nullptr);
}

// The account button's initials come from the first name and the last name, whatever words
// each holds, and follow the member's profile.
TEST_F(DesktopShellView, TheAccountButtonDrawsTheInitialsOfTheFirstAndLastName) {
  // Each name gives its first letter in capitals: "Ana Maria" with "Pop" is AP and not AM. An
  // empty name gives no letter, so only the P of "Pop Ionescu" is left, and a letter outside ASCII
  // is capitalised as well.
  const struct {
    const char* first;
    const char* last;
    const char* drawn;
  } cases[] = {{"Ana Maria", "Pop", "AP"},
               {"ana", "pop ionescu", "AP"},
               {"", "Pop Ionescu", "P"},
               {"\u00e9lise", "", "\u00c9"}};
  QmlView& view = load(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Starts from a copy of the stored member, so the other fields of the profile keep their
    // values. Storing the copy is not enough: publishMember() has to announce it before the
    // controller takes the names.
    CurrentUserEntity named = *world().storedMember;
    named.firstName = QString::fromUtf8(c.first);
    named.lastName = QString::fromUtf8(c.last);
    world().storedMember = named;
    world().publishMember();
    // Each first name differs from the one before it, and the first from the fixture's "Ana", so
    // this wait cannot be met by the previous profile.
    ASSERT_TRUE(waitUntil(
        [&] { return currentUserController().firstName() == QString::fromUtf8(c.first); }));
    view.settle();
    QQuickItem* rail = view.item("railAvatar");
    ASSERT_NE(rail, nullptr);
    // A std::function and not `auto`, because the lambda calls itself by name. It searches depth
    // first below the rail's avatar, so an avatar elsewhere in the shell cannot be taken for this
    // one.
    std::function<QQuickItem*(QQuickItem*)> drawn = [&](QQuickItem* item) -> QQuickItem* {
      if (item->objectName() == QLatin1String("avatarInitialsText")) return item;
      for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = drawn(child)) return found;
      return nullptr;
    };
    QQuickItem* text = drawn(rail);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(c.drawn));
  }
  view.snapshot("desktop_shell_rail_initials");
}

// The presence dot is red exactly while the member is in a live call, and green again after.
TEST_F(DesktopShellView, ThePresenceDotIsRedDuringALiveCall) {
  QmlView& view = load(true);
  // The colours are read from the theme, so the test checks which role the dot takes and not a
  // fixed value.
  const Theme& theme = Theme::instance();
  const struct {
    bool inCall;
    QColor colour;
  } cases[] = {
      {false, theme.presenceOnline()}, {true, theme.danger()}, {false, theme.presenceOnline()}};
  // The last case goes back to no call, which checks the return to the first colour and also
  // leaves the shared presence off for the tests that follow.
  for (const auto& c : cases) {
    MemberCallPresence::instance().set(c.inCall);
    view.settle();
    QQuickItem* dot = view.item("railPresence");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->property("color").value<QColor>(), c.colour) << "in a call: " << c.inCall;
    if (c.inCall) view.snapshot("desktop_shell_rail_presence_in_call");
  }
}

namespace {

TEST_F(DesktopShellView, WithoutTheTaskApplicationTheTasksSectionStays) {
  // The smart lists and personal tasks need no task application; only its lists do.
  world().storedApps["acme"] = {app(1, ApplicationType::chat, "t")};
  // SetUp has already waited for the full set of applications, so the shorter list has to be
  // published and awaited before the view is loaded.
  world().publishApps("acme");
  ASSERT_TRUE(waitUntil([] { return !currentUserController().hasTmsApp(); }));
  QmlView& view = load(true);
  EXPECT_TRUE(view.item("railTasks")->isVisible());
  shell().openTasks();
  // Reads what is shown, not only what is selected: a CRM selection without its application falls
  // back to the office, and the tasks section must not.
  EXPECT_EQ(shell().shown(), int(DesktopShellController::Tasks));
}

}  // namespace
