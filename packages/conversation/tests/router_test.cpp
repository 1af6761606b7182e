// The chat router against the main window's navigator: which page or sheet each opener shows and
// how (pushed, sheet, picker dialog), with what; the picker dialog's size; openers of pages not in
// this build; and the results the pickers hand back.
#include "conversation/pages/calls/calls_controller.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QQuickWindow>
#include <functional>
#include <memory>
#include <optional>

#include "support/async.h"
#include "support/printers.h"
#include "support/route_catcher.h"

namespace {

// Runs five rounds, since handling one posted event may post another, as when a coroutine resumes
// and opens or closes a page. Checks that nothing opened count only after this call. It is a fixed
// number of passes, not a wait for a condition; waitUntil is used where a result must arrive.
void drainRouterQueue() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Where the chat's own registrations put a page the router opens.
QString chatPage(const char* page) {
  // The page name fills %1, so "CallsPage" gives qrc:/Tarvo/Conversation/CallsPage.qml. A page's
  // registered name and its QML file name must therefore stay the same.
  return QStringLiteral("qrc:/Tarvo/Conversation/%1.qml").arg(page);
}

// Every page name the router opens.
const QList<const char*> kRouterPages{ConversationAppRouter::conversationsPage,
                                      ConversationAppRouter::chatInfoPage,
                                      ConversationAppRouter::callsPage,
                                      ConversationAppRouter::conversationsMoreSheet,
                                      ConversationAppRouter::conversationFoldersSheet,
                                      ConversationAppRouter::createConversationSheet,
                                      ConversationAppRouter::newConversationPage,
                                      ConversationAppRouter::agentPickerSheet,
                                      ConversationAppRouter::addCallPeoplePage,
                                      ConversationAppRouter::inviteMembersPage,
                                      ConversationAppRouter::membersPage,
                                      ConversationAppRouter::chatSettingsSheet,
                                      ConversationAppRouter::muteOptionsSheet,
                                      ConversationAppRouter::changeGroupNameSheet,
                                      ConversationAppRouter::attachmentSheet,
                                      ConversationAppRouter::createPollSheet,
                                      ConversationAppRouter::newPostSheet,
                                      ConversationAppRouter::reactionsSheet,
                                      ConversationAppRouter::messageReadersSheet,
                                      ConversationAppRouter::forwardMessageSheet};

// Each test gets its own window and navigator from the catcher, which records the routes shown and
// the snack bars. The page registrations are reached through static calls, so they are run again
// before each test.
class ChatRouter : public ::testing::Test {
protected:
  void SetUp() override {
    catcher.catchSnackBars();
    // The registrations the program's start-up runs for the chat, and nothing of the test's own.
    registerConversationPages();
    // APageNotInThisBuildOpensNothingAndSaysSo replaces the CallsPage entry with an empty URL, so
    // registration belongs here rather than in a step run once for all tests.
    registerCallsPage();
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    // Closing a route can complete a coroutine that waits for its result. Draining here lets that
    // happen while the window and navigator still exist.
    drainRouterQueue();
  }

  // Must stay the first member: the references and the pointer below are bound to its parts, and
  // members are initialized in the order they are declared.
  RouteCatcher catcher{QSize(1200, 900)};
  QQuickWindow& window = catcher.window;
  Navigator* const navigator = catcher.navigator;
  QList<CaughtRoute>& opened = catcher.routes;
  QStringList& snackBars = catcher.snackBars;
};

// One row of the opener table: the window is given its size, run calls the opener, and the single
// route caught is compared with the remaining fields.
struct OpenerCase {
  const char* label;
  QSize window;
  std::function<void()> run;
  QString how;
  QString url;
  // Only the keys listed here are compared, so a route may carry more. An empty map leaves just
  // the page and the way it is shown to be checked.
  QVariantMap properties;
  QString routeName;  // empty: any
};

TEST_F(ChatRouter, EachOpenerShowsItsPageTheWayItsLayoutAsks) {
  const QString messages = QStringLiteral("qrc:/Tarvo/Conversation/MessagesPage.qml");
  // Both sizes are 900 high and differ only in width, so a case that is pushed on one and shown as
  // a dialog or sheet on the other proves that width decides the layout.
  const QSize desktop(1200, 900), phone(600, 900);
  const QList<OpenerCase> cases{
      {"messages",
       desktop,
       [] { ConversationAppRouter::openMessagesPage("c1", 7); },
       "push",
       messages,
       {{"conversationId", "c1"}, {"focusSeq", 7}, {"desktop", false}},
       {}},
      {"thread",
       desktop,
       [] { ConversationAppRouter::openThreadPage("c1", 12); },
       "push",
       messages,
       {{"conversationId", "c1"}, {"threadSeq", 12}},
       {}},
      {"new agent chat",
       desktop,
       [] { ConversationAppRouter::openNewAgentChat("agent-1"); },
       "push",
       messages,
       {{"conversationId", ""}, {"agentId", "agent-1"}},
       {}},
      {"chat info",
       desktop,
       [] { ConversationAppRouter::openChatInfoPage("c1"); },
       "push",
       chatPage("ChatInfoPage"),
       {{"conversationId", "c1"}},
       {}},
      {"calls",
       desktop,
       [] { ConversationAppRouter::openCallsPage(); },
       "push",
       chatPage("CallsPage"),
       {},
       {}},
      {"more sheet",
       desktop,
       [] {
         // The entries need their own key to build a plausible sheet, but only the title is
         // compared below.
         ConversationAppRouter::openConversationsMoreSheet({QVariantMap{{"key", "read_all"}}},
                                                           "More");
       },
       "sheet",
       chatPage("ConversationsMoreSheet"),
       {{"title", "More"}},
       {}},
      {"create sheet",
       desktop,
       [] { ConversationAppRouter::openCreateConversationSheet({}); },
       "sheet",
       chatPage("CreateConversationSheet"),
       {},
       {}},
      {"new group in the picker dialog",
       desktop,
       [] {
         // The 900 high window less 80 would give 820, which is above the dialog's upper limit, so
         // the expected height is 680.
         ConversationAppRouter::openNewConversationPage({}, {}, CreateConversationType::groupChat);
       },
       "dialog",
       chatPage("NewConversationPage"),
       {{"type", "groupChat"}, {"isDialog", true}, {"width", 520}, {"height", 680}},
       {}},
      {"new chat pushed on a narrow window",
       phone,
       [] { ConversationAppRouter::openNewConversationPage({}, {}, CreateConversationType::chat); },
       "push",
       chatPage("NewConversationPage"),
       {{"type", "chat"}, {"isDialog", false}},
       {}},
      {"agent chat opens the agent picker",
       desktop,
       [] {
         // The same opener as in the two cases before, yet agentChat leads to the agent picker
         // sheet and not to NewConversationPage, even on a window wide enough for the dialog.
         ConversationAppRouter::openNewConversationPage({}, {}, CreateConversationType::agentChat);
       },
       "sheet",
       chatPage("AgentPickerSheet"),
       {},
       {}},
      {"invite members",
       desktop,
       [] {
         // The ids go in as b, a and are expected as a, b: the page receives them in sorted order,
         // whatever order the caller wrote them in.
         ConversationAppRouter::openInviteMembersPage("c1", {"b", "a"}, true);
       },
       "dialog",
       chatPage("InviteMembersPage"),
       {{"conversationId", "c1"},
        {"memberSsoIds", QVariantList{"a", "b"}},
        {"startsNewGroup", true},
        {"isDialog", true}},
       {}},
      {"members pushed on a narrow window",
       phone,
       [] { ConversationAppRouter::openMembersPage("c1", ConversationKind::channel, "owner", {}); },
       "push",
       chatPage("MembersPage"),
       {{"conversationId", "c1"}, {"kind", "channel"}, {"myRole", "owner"}, {"isDialog", false}},
       {}},
      {"call people as a 640 high sheet",
       desktop,
       [] { ConversationAppRouter::pickCallPeople({"x"}); },
       "sheet",
       chatPage("AddCallPeoplePage"),
       {{"excludedSsoIds", QVariantList{"x"}}, {"boxHeight", 640}, {"isDialog", false}},
       {}},
      {"call people pushed on a narrow window",
       phone,
       [] { ConversationAppRouter::pickCallPeople({}); },
       "push",
       chatPage("AddCallPeoplePage"),
       {{"excludedSsoIds", QVariantList{}}, {"isDialog", false}},
       {}},
      {"chat settings",
       desktop,
       [] { ConversationAppRouter::openChatSettingsSheet("c1", true, ConversationKind::group); },
       "sheet",
       chatPage("ChatSettingsSheet"),
       {{"conversationId", "c1"}, {"muted", true}, {"kind", "group"}},
       {}},
      {"mute options",
       desktop,
       [] { ConversationAppRouter::openMuteOptionsSheet({}); },
       "sheet",
       chatPage("MuteOptionsSheet"),
       {},
       {}},
      {"group name",
       desktop,
       [] { ConversationAppRouter::openChangeGroupNameSheet("Team", {}); },
       "sheet",
       chatPage("ChangeGroupNameSheet"),
       {{"currentTitle", "Team"}},
       {}},
      {"attachments",
       desktop,
       [] { ConversationAppRouter::openAttachmentSheet({}); },
       "sheet",
       chatPage("AttachmentSheet"),
       {},
       {}},
      {"poll",
       desktop,
       [] { ConversationAppRouter::openCreatePollSheet("Team", {}); },
       "sheet",
       chatPage("CreatePollSheet"),
       {{"conversationTitle", "Team"}},
       {}},
      {"new post",
       desktop,
       [] { ConversationAppRouter::openNewPostSheet({.subtitle = "s", .title = "t"}); },
       "sheet",
       chatPage("NewPostSheet"),
       {{"subtitle", "s"}, {"title", "t"}, {"inline", false}},
       {}},
      {"reactions",
       desktop,
       [] {
         // One reaction entry is needed here, because an empty list opens no sheet at all, as
         // NoReactionsOpenNoSheet checks.
         ConversationAppRouter::openReactionsSheet("me", "👍", {QVariantMap{{"emoji", "👍"}}});
       },
       "sheet",
       chatPage("ReactionsSheet"),
       {{"mySsoId", "me"}, {"initialEmoji", "👍"}},
       {}},
      {"readers",
       desktop,
       [] { ConversationAppRouter::openMessageReadersSheet({}, nullptr); },
       "sheet",
       chatPage("MessageReadersSheet"),
       {},
       {}},
      {"forward",
       desktop,
       [] { ConversationAppRouter::openForwardMessageSheet({}, {}); },
       "sheet",
       chatPage("ForwardMessageSheet"),
       {},
       {}},
      {"folders",
       desktop,
       [] { ConversationAppRouter::openConversationFoldersSheet({}, {}); },
       "sheet",
       chatPage("ConversationFoldersSheet"),
       {{"scrollControlled", false}},
       {}},
  };
  for (const OpenerCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The size has to be set before the opener runs, since the choice between push, sheet and
    // dialog depends on it.
    window.resize(c.window);
    opened.clear();
    c.run();
    drainRouterQueue();
    // Exactly one route: none would make first() below invalid, and two would mean the opener
    // showed its page twice. A failure here ends the whole test, so later cases do not run.
    ASSERT_EQ(opened.size(), 1);
    const CaughtRoute& route = opened.first();
    EXPECT_EQ(route.how, c.how);
    EXPECT_EQ(route.url, c.url);
    if (!c.routeName.isEmpty()) {
      EXPECT_EQ(route.name, c.routeName);
    }
    // A property the route lacks comes back as an invalid QVariant, which does not equal the
    // expected value, so a missing key fails just like a wrong one. The key is printed to tell
    // which one it was.
    for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it)
      EXPECT_EQ(route.properties.value(it.key()), it.value()) << it.key().toStdString();
    // The list is not cleared between cases, so a snack bar shown in one case also fails those
    // after it; the first failing label is the one to look at.
    EXPECT_TRUE(snackBars.isEmpty());
    while (!navigator->routes().isEmpty()) navigator->pop();
    // Lets a picker that was just closed finish before the next case resizes the window and clears
    // the caught routes.
    drainRouterQueue();
  }
}

// Looks the names up without opening anything, so a page added to kRouterPages but not registered,
// or registered under another path, fails here with its name in the trace.
TEST_F(ChatRouter, EveryPageTheRouterOpensIsRegisteredByTheChat) {
  for (const char* page : kRouterPages) {
    SCOPED_TRACE(page);
    EXPECT_EQ(AppRouter::pageUrl(QString::fromLatin1(page)), chatPage(page));
  }
}

TEST_F(ChatRouter, ThePickerDialogIs520WideAndTheWindowLess80HighWithinItsRange) {
  // Window height, then dialog height. 400 - 80 = 320 is raised to 360, 600 - 80 = 520 is kept,
  // 1000 - 80 = 920 is cut to 680, and 440 - 80 = 360 falls exactly on the lower limit.
  const QList<std::pair<int, int>> heights{{400, 360}, {600, 520}, {1000, 680}, {440, 360}};
  for (const auto& [windowHeight, dialogHeight] : heights) {
    SCOPED_TRACE(windowHeight);
    // The width stays at 1200 so that the dialog layout is chosen every time, even when the window
    // is only 400 high.
    window.resize(1200, windowHeight);
    opened.clear();
    ConversationAppRouter::openMembersPage("c1", ConversationKind::group, std::nullopt, {});
    drainRouterQueue();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().how, "dialog");
    EXPECT_EQ(opened.first().properties.value("width"), 520);
    EXPECT_EQ(opened.first().properties.value("height"), dialogHeight);
    navigator->pop();
    drainRouterQueue();
  }
}

TEST_F(ChatRouter, APageNotInThisBuildOpensNothingAndSaysSo) {
  // An empty URL marks the page as absent from the build. It replaces the entry SetUp made, so the
  // opener still finds the name but has nothing to load.
  AppRouter::registerPage(QString::fromLatin1(ConversationAppRouter::callsPage), QString());
  // Has to exist before the opener runs, or the line it logs would be missed.
  LogCapture log;
  ConversationAppRouter::openCallsPage();
  drainRouterQueue();
  EXPECT_TRUE(opened.isEmpty());
  // The expected text goes through the same translation lookup as the snack bar, so the check does
  // not depend on which language table is loaded.
  EXPECT_EQ(snackBars, QStringList{::tr("feature_not_available")});
  EXPECT_TRUE(log.contains("CallsPage is not in this build")) << log.text().toStdString();
}

TEST_F(ChatRouter, NoReactionsOpenNoSheet) {
  ConversationAppRouter::openReactionsSheet("me", "👍", {});
  // An opener that showed its sheet late, through the event loop, would be caught by draining
  // before the check.
  drainRouterQueue();
  EXPECT_TRUE(opened.isEmpty());
}

// What the call-people picker closes with: the ids in pick order, or nothing.
TEST_F(ChatRouter, CallPeopleGiveThePickedIdsOrNothing) {
  struct Case {
    const char* label;
    QVariant closedWith;
    std::optional<QStringList> expected;
  };
  // The picker may close with a QStringList or with a QVariantList of strings. Anything else
  // counts as no choice: the numbers 1 and 2 are not turned into the ids "1" and "2", and 3 is not
  // treated as a list.
  const QList<Case> cases{
      {"picked", QStringList{"b", "a"}, QStringList{"b", "a"}},
      {"picked as a list", QVariantList{"c"}, QStringList{"c"}},
      {"closed without a choice", QVariant(), std::nullopt},
      {"closed with something else", QVariant(3), std::nullopt},
      {"a list of other things", QVariantList{1, 2}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The outer optional tells whether the task has finished, the inner one is its answer. Both
    // are needed because nullopt is itself a valid answer. Shared ownership keeps the slot alive
    // for the coroutine even if a failed assertion leaves the test early.
    auto result = std::make_shared<std::optional<std::optional<QStringList>>>();
    // The lambda captures nothing and takes both arguments by value, so they live in the
    // coroutine's frame. Captures would belong to the lambda object, which can be gone by the time
    // the coroutine resumes.
    auto keep =
        [](QCoro::Task<std::optional<QStringList>> task,
           std::shared_ptr<std::optional<std::optional<QStringList>>> out) -> QCoro::Task<void> {
      out->emplace(co_await std::move(task));
    };
    // The returned task is dropped on purpose: a QCoro task starts running at once and carries on
    // after its Task object is destroyed. It stops at the co_await until the picker closes.
    keep(ConversationAppRouter::pickCallPeople({"x"}), result);
    // The route must already be there without draining the queue; otherwise the pop below would
    // have no picker to close.
    ASSERT_EQ(navigator->routes().size(), 1);
    navigator->pop(c.closedWith);
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(result->value(), c.expected);
  }
}

// The new-conversation page closes with the new row: the row goes to the caller, then the chat
// opens through the caller's opener; a page closed without creating does neither.
TEST_F(ChatRouter, ACreatedConversationReachesTheCallerThenOpens) {
  QVariantMap created;
  QString openedChat;
  ConversationAppRouter::openNewConversationPage([&](const QVariantMap& row) { created = row; },
                                                 [&](const QString& id) { openedChat = id; },
                                                 CreateConversationType::channel);
  ASSERT_EQ(navigator->routes().size(), 1);
  // The result holds two parts with separate uses: "row" goes to the first callback and
  // "conversationId" to the second.
  navigator->pop(QVariantMap{{"conversationId", "c9"}, {"row", QVariantMap{{"id", "c9"}}}});
  // Waits for the later of the two callbacks, so the row has been delivered by the time it is
  // checked.
  ASSERT_TRUE(waitUntil([&] { return !openedChat.isEmpty(); }));
  EXPECT_EQ(created.value("id"), "c9");
  EXPECT_EQ(openedChat, "c9");

  // Both are emptied so that finding them empty at the end proves that neither callback ran for
  // the page closed without a result.
  openedChat.clear();
  created.clear();
  ConversationAppRouter::openNewConversationPage([&](const QVariantMap& row) { created = row; },
                                                 [&](const QString& id) { openedChat = id; },
                                                 CreateConversationType::chat);
  navigator->pop();
  // There is no event to wait for when nothing should happen, so the queue is drained instead of
  // using waitUntil.
  drainRouterQueue();
  EXPECT_TRUE(created.isEmpty());
  EXPECT_TRUE(openedChat.isEmpty());
}

// The create sheet hands the picked kind to the caller through the action it was given.
TEST_F(ChatRouter, TheCreateSheetHandsThePickedKindToTheCaller) {
  // Starts empty so that a callback that never ran cannot be mistaken for one that picked the
  // first kind.
  std::optional<CreateConversationType> picked;
  ConversationAppRouter::openCreateConversationSheet(
      [&](CreateConversationType type) { picked = type; });
  drainRouterQueue();
  ASSERT_EQ(opened.size(), 1);
  // The C++ callback reaches the sheet wrapped in an object under "onPicked". A missing property
  // or another type gives a null pointer here, which the assertion stops before the call.
  auto* action = opened.first().properties.value("onPicked").value<QObject*>();
  ASSERT_NE(action, nullptr);
  // Calls by name with a QVariant, as QML would. The kind travels as the string "channel" and must
  // come back as the enum value. Both objects are on one thread, so the call is direct and picked
  // can be checked on the next line.
  QMetaObject::invokeMethod(action, "call", Q_ARG(QVariant, QVariant("channel")));
  EXPECT_EQ(picked, CreateConversationType::channel);
}

}  // namespace
