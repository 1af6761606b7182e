// The member's unread counts agree everywhere, as a person checks them: the conversation list's
// tabs and rows, the rail's chat tab, the launcher's chat tile, the today panel and the launcher
// badge a dock reads from the session bus. Reading the two unread conversations brings every one
// of them to nothing from the list's own read marks, with no summary asked of the service again;
// the chat service keeps the reads, so a sign-out and a sign-in find nothing unread either. A
// desktop notification for B's message, posted while the program was in the background, goes
// when A opens that conversation.
#include "sandbox/launcher_badge_listener.h"
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/stub_notification_server.h"

#include <QElapsedTimer>
#include <iostream>

// Named: the roads build as one program, whose other files have their own kListItem and kPageTab.
namespace unread_road {

const QString kListItem = QStringLiteral("list item");
const QString kPageTab = QStringLiteral("page tab");
const QString kHeading = QStringLiteral("heading");
const QString kLabel = QStringLiteral("label");
const QString kBPosted = QStringLiteral("Can you check the budget sheet?");

class UnreadRoadTest : public RoadFixture {
protected:
  // What the element with that role and name tells besides its name (a tab's or tile's badge);
  // "(not shown)" when no such element is shown.
  QString descriptionOf(const QString& role, const QString& name) {
    const auto element = tree->find(role, name);
    return element ? tree->description(*element) : QStringLiteral("(not shown)");
  }

  qsizetype summaryRequests() const {
    return sandbox->served().count(QStringLiteral("chat GET /api/conversations/unread-summary/"));
  }

  // The chat section's counts: its list's all tab and the rail's chat tab.
  struct ChatCounts {
    QString allTab, railTab;
  };
  ChatCounts chatCounts() {
    return {descriptionOf(kPageTab, QStringLiteral("All")),
            descriptionOf(kPageTab, QStringLiteral("Chat"))};
  }
  // The apps section's counts: the launcher's chat tile and the today panel's unread chats.
  struct AppsCounts {
    QString chatTile, todayChats;
    bool caughtUp = false;
  };
  AppsCounts appsCounts() {
    return {descriptionOf(atspi_role::button, QStringLiteral("Chat")),
            descriptionOf(kHeading, QStringLiteral("Unread chats")),
            tree->find(kLabel, QStringLiteral("You're all caught up")).has_value()};
  }

  // Every count reads nothing unread: the chat section's, then the apps section's, and the
  // launcher badge's last update. Leaves the chat section shown.
  void expectNothingUnread(LauncherBadgeListener& launcher, const QString& shots) {
    ChatCounts chat;
    EXPECT_TRUE(waitUntil(
        [&] {
          chat = chatCounts();
          return chat.allTab.isEmpty() && chat.railTab.isEmpty();
        },
        kPatienceMs))
        << "all tab \"" << chat.allTab.toStdString() << "\", rail \"" << chat.railTab.toStdString()
        << "\"\n"
        << context();
    desktop->saveScreenshot(shots + QStringLiteral("chat"));
    ASSERT_TRUE(press(kPageTab, QStringLiteral("Apps"))) << context();
    AppsCounts apps;
    EXPECT_TRUE(waitUntil(
        [&] {
          apps = appsCounts();
          return apps.chatTile.isEmpty() && apps.todayChats == QLatin1String("0") && apps.caughtUp;
        },
        kPatienceMs))
        << "chat tile \"" << apps.chatTile.toStdString() << "\", today \""
        << apps.todayChats.toStdString() << "\"\n"
        << context();
    desktop->saveScreenshot(shots + QStringLiteral("apps"));
    ASSERT_FALSE(launcher.updates().isEmpty()) << context();
    EXPECT_EQ(launcher.updates().last().count, 0);
    EXPECT_FALSE(launcher.updates().last().visible);
    ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  }
};

TEST_F(UnreadRoadTest, ReadingBothUnreadChatsClearsEveryCountForGoodAndOpeningOneItsNotification) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString bus = desktop->sessionBusAddress();
  LauncherBadgeListener launcher(bus);
  ASSERT_TRUE(launcher.isListening());
  // The desktop's notification server, on this start's bus.
  StubNotificationServer notifications;
  ASSERT_TRUE(serveNotificationsOn(bus, QStringLiteral("unread-notifications"), notifications));

  QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("unread-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- Seeded: the direct chat with 2 unread and design review with 1; every count says so.
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Bogdan Barbu, 2"), kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review, 1"), kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const ChatCounts c = chatCounts();
        return c.allTab == QLatin1String("2") && c.railTab == QLatin1String("2");
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil(
      [&] { return !launcher.updates().isEmpty() && launcher.updates().last().count == 3; },
      kPatienceMs))
      << context();
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Apps"))) << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const AppsCounts a = appsCounts();
        return a.chatTile == QLatin1String("2") && a.todayChats == QLatin1String("2");
      },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("unread-2-seeded"));
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();

  // ---- A switches to another window; B writes in their direct chat: a desktop notification.
  ASSERT_TRUE(sandbox->realtime().waitFor([&] {
    return !sandbox->realtime().subscribers(Sandbox::personalChannelOfA()).isEmpty();
  })) << context();
  ASSERT_TRUE(waitUntil([&] { return windowActive(); }, kPatienceMs)) << context();
  ASSERT_TRUE(desktop->switchAway());
  ASSERT_TRUE(waitUntil([&] { return !windowActive(); }, kPatienceMs)) << context();
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kDirectConversation), kBPosted));
  ASSERT_TRUE(waitUntil([&] { return !notifications.posted.isEmpty(); }, kPatienceMs))
      << "no desktop notification for B's message\n"
      << context();
  EXPECT_EQ(notifications.posted.first().body, kBPosted);
  const uint shownId = notifications.nextId - 1;
  ASSERT_TRUE(waitUntil([&] { return launcher.updates().last().count == 4; }, kPatienceMs))
      << context();

  // ---- Back in the program, A opens the direct chat: the notification goes.
  const auto direct = tree->waitFor(kListItem, QStringLiteral("Bogdan Barbu, 3"), kPatienceMs);
  ASSERT_TRUE(direct) << context();
  const qsizetype summariesBeforeReading = summaryRequests();
  ASSERT_TRUE(desktop->click(direct->centre()));
  ASSERT_TRUE(waitUntil([&] { return notifications.closed.contains(shownId); }, kPatienceMs))
      << "the notification stayed after the chat was opened\n"
      << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/conv-direct-b/read/"),
                                     kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("unread-3-direct-opened"));

  // ---- A opens design review too: every count is at nothing, from the reads alone.
  const auto design = tree->waitFor(kListItem, QStringLiteral("Design review, 1"), kPatienceMs);
  ASSERT_TRUE(design) << context();
  ASSERT_TRUE(desktop->click(design->centre()));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/conv-design/read/"),
                                     kPatienceMs))
      << context();
  QElapsedTimer sinceRead;
  sinceRead.start();
  ASSERT_TRUE(waitUntil(
      [&] { return !launcher.updates().isEmpty() && launcher.updates().last().count == 0; },
      kPatienceMs))
      << context();
  ASSERT_NO_FATAL_FAILURE(expectNothingUnread(launcher, QStringLiteral("unread-4-read-")));
  std::cout << "every count at 0 " << sinceRead.elapsed() << " ms after the second read\n";
  EXPECT_EQ(summaryRequests(), summariesBeforeReading)
      << "the counts waited for the service's summary instead of the reads\n"
      << context();
  EXPECT_TRUE(tree->find(kListItem, QStringLiteral("Bogdan Barbu"))) << context();
  EXPECT_TRUE(tree->find(kListItem, QStringLiteral("Design review"))) << context();

  // ---- A signs out and in again: the service kept the reads, nothing is unread.
  const auto account =
      tree->waitFor(atspi_role::button, QStringLiteral("Account settings"), kPatienceMs);
  ASSERT_TRUE(account) << context();
  ASSERT_TRUE(desktop->click(account->centre()));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Sign out"))) << context();
  const auto confirmation =
      tree->waitFor(atspi_role::dialog, QStringLiteral("Log out"), kPatienceMs);
  ASSERT_TRUE(confirmation) << "no logout confirmation\n" << context();
  std::optional<AccessibleTree::Element> confirm;
  for (const auto& b : tree->findAll(atspi_role::button, QStringLiteral("Log out")))
    if (confirmation->extents.contains(b.extents)) confirm = b;
  ASSERT_TRUE(confirm) << context();
  ASSERT_TRUE(desktop->click(confirm->centre()));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("core"), QStringLiteral("GET"),
                                     QStringLiteral("/authorization/token/logout/"), kPatienceMs))
      << context();
  const qsizetype summariesBeforeSignIn = summaryRequests();
  failed =
      sign_in_road::signInOnPage(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                 QLatin1String(Sandbox::kPasswordA), QStringLiteral("unread-5-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << "the direct chat came back unread\n"
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return summaryRequests() > summariesBeforeSignIn; }, kPatienceMs))
      << context();
  ASSERT_NO_FATAL_FAILURE(expectNothingUnread(launcher, QStringLiteral("unread-6-signed-in-")));
}

}  // namespace unread_road
