// Mail as a member reaches it, end to end: signed in, the desktop shell's Apps section shows the
// launcher, whose Mail tile opens the mail page on member A's mailbox on the real JMAP server;
// the Inbox lists the seed mail; a message marked unread the moment it opens stays unread after
// a reload; a conversation opens in the reader and its card's menu follows the star and read
// changes made from it.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/jmap_server.h"

#include <QTest>

namespace {

class MailRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  // Of the shown controls with that role and name, the one furthest right (`byX`) or furthest
  // down, once there is one.
  std::optional<AccessibleTree::Element> furthest(const QString& role, const QString& name,
                                                  bool byX) {
    std::optional<AccessibleTree::Element> best;
    waitUntil(
        [&] {
          for (const auto& e : tree->findAll(role, name))
            if (!best ||
                (byX ? e.centre().x() > best->centre().x() : e.centre().y() > best->centre().y()))
              best = e;
          return best.has_value();
        },
        kPatienceMs);
    return best;
  }
  // Whether the list row of that name comes to be described so (its read and star marks) or, with
  // `start`, with a description that begins so.
  bool rowReads(const QString& name, const QString& description, bool start = false) {
    return waitUntil(
        [&] {
          const auto row = tree->find(QStringLiteral("list item"), name);
          const QString now = row ? tree->description(*row) : QString();
          return start ? now.startsWith(description) : now == description;
        },
        kPatienceMs);
  }
  // Opens the lowest card's "More" menu (of the reader's and the cards' "More" buttons, the
  // lowest) and waits for the entry `expected`.
  bool cardMenuShows(const QString& expected) {
    // A menu still closing takes the next press for its own: the card's button is pressed once
    // the last menu is gone.
    if (!waitUntil([&] { return tree->findAll(QStringLiteral("menu item")).isEmpty(); },
                   kPatienceMs))
      return false;
    const auto more = furthest(atspi_role::button, QStringLiteral("More"), false);
    return more && desktop->click(more->centre()) &&
           tree->waitFor(QStringLiteral("menu item"), expected, kPatienceMs);
  }
};

TEST_F(MailRoadTest, TheLauncherOpensMailOnTheMembersMailbox) {
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("mail-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The shell's Apps section holds the launcher; its Mail tile opens the mail page.
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(tree->waitFor(tab, QStringLiteral("Apps"), kPatienceMs)) << context();
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Apps"))) << context();
  // The member's applications arrive a moment later and move the tiles; the Mail tile is clicked
  // once they are in place.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      << context();
  QTest::qWait(500);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Mail"))) << context();
  desktop->saveScreenshot(QStringLiteral("mail-2-launcher"));

  // The mail page on A's mailbox: the Compose button, the folders and the seed mail.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Compose"), kPatienceMs))
      << "the Mail tile opened no mail page\n"
      << context();
  const auto carol =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Carol"), kPatienceMs);
  ASSERT_TRUE(carol) << "the Inbox never listed the seed mail\n" << context();
  // The mailbox was reached with a token the core service handed out for it.
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("core"), QStringLiteral("POST"),
                                 QStringLiteral("/mail/token/")))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Archive"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("mail-3-inbox"));

  // Carol's message, marked unread the moment it opens: the reader's button (right of the row's
  // own hover buttons) while the opening still reads and marks it.
  ASSERT_TRUE(rowReads(QStringLiteral("Carol"), QStringLiteral("Unread"))) << context();
  ASSERT_TRUE(desktop->click(carol->centre()));
  const auto unread = furthest(atspi_role::button, QStringLiteral("Mark as unread"), true);
  ASSERT_TRUE(unread) << "the message did not open\n" << context();
  ASSERT_TRUE(desktop->click(unread->centre()));
  desktop->saveScreenshot(QStringLiteral("mail-4-marked-unread"));

  // Bob's conversation opens in the reader with its answer buttons.
  const auto bob = tree->waitFor(QStringLiteral("list item"), QStringLiteral("Bob"), kPatienceMs);
  ASSERT_TRUE(bob) << context();
  ASSERT_TRUE(desktop->click(bob->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Reply"), kPatienceMs))
      << "the conversation did not open\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Forward"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("mail-5-reader"));

  // The lowest card's menu offers the opposite of each change made from it.
  ASSERT_TRUE(cardMenuShows(QStringLiteral("Star"))) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("menu item"), QStringLiteral("Star"))) << context();
  ASSERT_TRUE(cardMenuShows(QStringLiteral("Unstar"))) << "the card kept its old star\n"
                                                       << context();
  desktop->saveScreenshot(QStringLiteral("mail-6-card-starred"));
  ASSERT_TRUE(clickOn(QStringLiteral("menu item"), QStringLiteral("Mark as unread"))) << context();
  ASSERT_TRUE(cardMenuShows(QStringLiteral("Mark as read"))) << "the card kept its old read mark\n"
                                                             << context();
  desktop->saveScreenshot(QStringLiteral("mail-7-card-unread"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));

  // After a reload from the list's menu, both rows read as the server holds them.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("More actions"))) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("menu item"), QStringLiteral("Refresh"))) << context();
  EXPECT_TRUE(rowReads(QStringLiteral("Carol"), QStringLiteral("Unread")))
      << "marked unread at once, the message came back read\n"
      << context();
  // (The row stands for one message of the conversation, starred or not; unread is all of it.)
  EXPECT_TRUE(rowReads(QStringLiteral("Bob"), QStringLiteral("Unread"), true)) << context();
  desktop->saveScreenshot(QStringLiteral("mail-8-reloaded"));
}

// With eighty more messages in the Inbox, the member scrolls the list down and opens a message low
// in it: the list keeps its place, and the opened message stays in sight beside the reader.
TEST_F(MailRoadTest, AMessageOpenedLowInTheScrolledListStaysInSight) {
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  const QString added = JmapServer::get()->addOldMessages(QStringLiteral("alice"), 80);
  ASSERT_TRUE(added.isEmpty()) << added.toStdString();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("mail-low-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(tree->waitFor(tab, QStringLiteral("Apps"), kPatienceMs)) << context();
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      << context();
  QTest::qWait(500);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Mail"))) << context();
  const auto carol =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Carol"), kPatienceMs);
  ASSERT_TRUE(carol) << "the Inbox never listed the seed mail\n" << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("list item"), QStringLiteral("Sender 5"), kPatienceMs))
      << "the older messages are not listed\n"
      << context();
  const int listTop = carol->extents.top();
  const int screenBottom = desktop->screenshot().height();

  // Scrolled down by the wheel over the list, two pages in.
  ASSERT_TRUE(desktop->scroll(carol->centre(), 25)) << context();
  std::optional<AccessibleTree::Element> low;
  const auto lowestShown = [&] {
    low.reset();
    for (const auto& row : tree->findAll(QStringLiteral("list item")))
      // Whole rows only: the one the window's bottom edge cuts (its extents end there) is not
      // what a person picks.
      if (row.name.startsWith(QLatin1String("Sender ")) && row.extents.top() >= listTop &&
          row.extents.bottom() < screenBottom - 1 && row.has(AccessibleTree::Showing) &&
          (!low || row.extents.top() > low->extents.top()))
        low = row;
    return low.has_value() && low->name != QLatin1String("Sender 1");
  };
  // The wheel's scroll runs on a moment: the row is taken once two looks find the list at rest.
  std::optional<AccessibleTree::Element> before;
  ASSERT_TRUE(waitUntil(
      [&] {
        if (!lowestShown()) return false;
        const bool resting = before && before->name == low->name && before->extents == low->extents;
        before = low;
        return resting;
      },
      kPatienceMs))
      << "the list did not scroll\n"
      << context();
  const QString name = low->name;
  desktop->saveScreenshot(QStringLiteral("mail-low-2-scrolled"));
  ASSERT_TRUE(desktop->click(low->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Reply"), kPatienceMs))
      << "the message did not open\n"
      << context();
  // The opened row is where it was, in sight.
  const auto opened = tree->waitFor(QStringLiteral("list item"), name, kPatienceMs);
  ASSERT_TRUE(opened) << context();
  const auto now = tree->settle(*opened);
  ASSERT_TRUE(now) << context();
  desktop->saveScreenshot(QStringLiteral("mail-low-3-opened"));
  EXPECT_GE(now->extents.top(), listTop) << context();
  EXPECT_LE(now->extents.bottom(), screenBottom) << context();
  EXPECT_EQ(now->extents.top(), low->extents.top()) << "the list moved\n" << context();
}

}  // namespace
