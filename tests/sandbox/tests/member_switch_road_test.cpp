// Two members on one computer, end to end: A signs in, reads mail on A's mailbox (the real JMAP
// server), opens the relationship network and the CRM, calls B and opens their conversation in a
// window of its own, then signs out; B signs in on the same home. B's workspace holds nothing of
// A's: no window of A's stays open, B's mail is B's own mailbox, B's CRM, tasks and network list
// B's own records, and no service hears A's tokens after A signed out (every fake refuses them and
// keeps what carried one). Then A alone, with a second organisation: a chat window and a call open
// in the first, A switches organisation from the settings' workspace row, and the workspace is the
// second organisation's with nothing of the first left open, and nothing sent under the first
// organisation's application tokens once the second took A but the call's one leave. And a switch
// the second organisation's service refuses: the window and the call stay, no leave goes out, and
// what is asked next is asked of the first organisation.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_core_service.h"
#include "support/fake_notifications_service.h"
#include "support/livekit_server.h"

#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace member_switch_road {

using atspi_role::button;
using atspi_role::comboBox;
using atspi_role::dialog;
using atspi_role::frame;
using atspi_role::label;
using atspi_role::listItem;
using atspi_role::menuItem;
using atspi_role::pageTab;
using atspi_role::textField;

class MemberSwitchRoadTest : public RoadFixture {
protected:
  // The launcher's Mail tile, once the member's applications have moved the tiles into place.
  void openMail() {
    ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();
    ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Mail"), kPatienceMs)) << context();
    QTest::qWait(500);
    ASSERT_TRUE(press(button, QStringLiteral("Mail"))) << context();
    ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Compose"), kPatienceMs))
        << "the Mail tile opened no mail page\n"
        << context();
  }

  // The relationship mini-app's bar has its close button beside its settings button (the
  // accessibility tree does not name it).
  void closeRelationships() {
    const auto settings = tree->waitFor(button, QStringLiteral("Settings"), kPatienceMs);
    ASSERT_TRUE(settings) << context();
    ASSERT_TRUE(desktop->click(settings->extents.right() + 22, settings->centre().y()));
    ASSERT_TRUE(waitUntil([&] { return !tree->find(button, QStringLiteral("Active reminders")); },
                          kPatienceMs))
        << "the relationship mini-app did not close\n"
        << context();
  }

  // A is connected in the call's room.
  bool aInRoom() const {
    const auto* a = sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
    return a && a->connected;
  }

  // From the conversation with B: a call from its profile panel (B waits in the room), then the
  // conversation in a window of its own. Both windows are dragged aside (this screen has no
  // window manager to raise the main window on a click), so the main window's controls can be
  // reached.
  void callBAndOpenTheirWindow(const QString& shots) {
    ASSERT_TRUE(press(pageTab, QStringLiteral("Chat"))) << context();
    ASSERT_TRUE(press(listItem, QStringLiteral("Bogdan Barbu, 2"))) << context();
    ASSERT_TRUE(press(button, QStringLiteral("Profile"))) << context();
    QTest::qWait(800);  // the profile panel slides in
    ASSERT_TRUE(press(button, QStringLiteral("Call"))) << context();
    ASSERT_TRUE(waitUntil([&] { return aInRoom(); }, kPatienceMs))
        << "A never joined the call's room\n"
        << context();
    ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Bogdan Barbu"), {1000, 480}));
    desktop->saveScreenshot(shots + QStringLiteral("call"));
    // The conversation's own menu: the rightmost "More" (the list has one too).
    std::optional<AccessibleTree::Element> more;
    ASSERT_TRUE(waitUntil(
        [&] {
          for (const auto& b : tree->findAll(button, QStringLiteral("More")))
            if (!more || b.extents.x() > more->extents.x()) more = b;
          return more && more->extents.x() > 640;
        },
        kPatienceMs))
        << context();
    ASSERT_TRUE(desktop->click(more->centre()));
    ASSERT_TRUE(press(menuItem, QStringLiteral("Open in new window"))) << context();
    ASSERT_TRUE(tree->waitFor(frame, QStringLiteral("Bogdan Barbu"), kPatienceMs))
        << "no chat window opened\n"
        << context();
    desktop->saveScreenshot(shots + QStringLiteral("chat-window"));
    ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Bogdan Barbu"), {1000, 480}));
  }

  // A signs in, calls B with the conversation in a window of its own, and opens the settings'
  // workspace row, which lists A's organisations.
  void signInCallAndOpenTheWorkspaceRow(const QString& shots) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString failed =
        sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                             QLatin1String(Sandbox::kPasswordA), shots + QStringLiteral("1-a-"));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
    ASSERT_NO_FATAL_FAILURE(callBAndOpenTheirWindow(shots + QStringLiteral("2-a-")));
    ASSERT_TRUE(press(button, QStringLiteral("Account settings"))) << context();
    const auto workspace = tree->waitFor(comboBox, QStringLiteral("Workspace"), kPatienceMs);
    ASSERT_TRUE(workspace) << "the settings have no workspace row\n" << context();
    ASSERT_TRUE(desktop->click(workspace->centre()));
    ASSERT_TRUE(
        tree->waitFor(listItem, QLatin1String(Sandbox::kSecondOrganizationName), kPatienceMs))
        << "the workspace row did not list the second organisation\n"
        << context();
  }

  // The mailbox addresses the program asked the core service for mail tokens of, in order.
  QStringList mailTokenAddresses() const {
    QStringList addresses;
    for (const Json& body : sandbox->core().mailTokenRequests)
      addresses << fromStd(body.value("address", std::string()));
    return addresses;
  }
};

TEST_F(MemberSwitchRoadTest, TheNextMemberOnTheComputerSeesAndUsesNothingOfThePreviousOne) {
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("members-1-a-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- A's mail: the seed mail of A's mailbox.
  ASSERT_NO_FATAL_FAILURE(openMail());
  ASSERT_TRUE(tree->waitFor(listItem, QStringLiteral("Carol"), kPatienceMs))
      << "A's Inbox never listed A's mail\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("members-2-a-mail"));
  // The mail page was pushed over the shell: back to it.
  ASSERT_TRUE(press(button, QStringLiteral("Back"))) << context();

  // ---- A's network: the relationship mini-app reads A's contacts (the address-book offer is
  // declined), then closes.
  ASSERT_TRUE(press(button, QStringLiteral("Relationships"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Choose a file"), kPatienceMs)) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                     QStringLiteral("/contacts/")))
      << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("members-2-a-network"));
  ASSERT_NO_FATAL_FAILURE(closeRelationships());

  // ---- A's CRM: its section with the pipeline's tabs.
  ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(press(button, QStringLiteral("CRM"))) << context();
  ASSERT_TRUE(tree->waitFor(pageTab, QStringLiteral("Opportunities"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("members-2-a-crm"));
  // Its close button at the window's top right corner (not named in the accessibility tree).
  const auto window = tree->waitFor(frame, QStringLiteral("Tarvo"), kPatienceMs);
  ASSERT_TRUE(window) << context();
  ASSERT_TRUE(desktop->click(window->extents.right() - 37, window->extents.top() + 23));
  ASSERT_TRUE(tree->waitFor(pageTab, QStringLiteral("Chat"), kPatienceMs))
      << "the CRM did not close\n"
      << context();

  // ---- A's conversation with B: a call from its profile panel (B waits in the room), then the
  // conversation in a window of its own.
  ASSERT_NO_FATAL_FAILURE(callBAndOpenTheirWindow(QStringLiteral("members-3-a-")));

  // ---- A signs out from the main window's settings.
  const auto account = tree->waitFor(button, QStringLiteral("Account settings"), kPatienceMs);
  ASSERT_TRUE(account) << context();
  ASSERT_TRUE(desktop->click(account->centre()));
  ASSERT_TRUE(press(button, QStringLiteral("Sign out"))) << context();
  const auto confirmation = tree->waitFor(dialog, QStringLiteral("Log out"), kPatienceMs);
  ASSERT_TRUE(confirmation) << "no logout confirmation\n" << context();
  std::optional<AccessibleTree::Element> confirm;
  for (const auto& b : tree->findAll(button, QStringLiteral("Log out")))
    if (confirmation->extents.contains(b.extents)) confirm = b;
  ASSERT_TRUE(confirm) << context();
  ASSERT_TRUE(desktop->click(confirm->centre()));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("core"), QStringLiteral("GET"),
                                     QStringLiteral("/authorization/token/logout/")))
      << context();

  // A's call ended before A's tokens went: the leave reached the chat service before the
  // sign-out reached the core service, and A left the room.
  EXPECT_TRUE(waitUntil([&] { return !aInRoom(); }, kPatienceMs)) << context();
  const QStringList served = sandbox->served();
  const auto leaveAt = std::find_if(served.begin(), served.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("chat POST /api/calls/")) &&
           line.endsWith(QStringLiteral("/leave/"));
  });
  const auto logoutAt = served.indexOf(QStringLiteral("core GET /authorization/token/logout/"));
  ASSERT_NE(leaveAt, served.end()) << context();
  EXPECT_LT(leaveAt - served.begin(), logoutAt) << context();

  // The sign-in page in the main window, and no window of A's beside it.
  ASSERT_TRUE(tree->waitFor(textField, QStringLiteral("Password"), kPatienceMs))
      << "no sign-in page after signing out\n"
      << context();
  EXPECT_TRUE(
      waitUntil([&] { return !tree->find(frame, QStringLiteral("Bogdan Barbu")); }, kPatienceMs))
      << "a window of A's stayed open\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("members-4-signed-out"));

  // ---- B signs in on the same home.
  const qsizetype tokensBeforeB = sandbox->core().mailTokenRequests.size();
  const qsizetype feedBeforeB = sandbox->notifications().server().requests().size();
  failed = sign_in_road::signInOnPage(*desktop, QLatin1String(Sandbox::kMemberB.email),
                                      QLatin1String(Sandbox::kPasswordB),
                                      QStringLiteral("members-5-b-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Account settings"), kPatienceMs))
      << "no shell after B's sign-in\n"
      << context();
  // B's workspace has mail, a CRM, tasks and a network of B's own: no chat of A's.
  EXPECT_FALSE(tree->find(pageTab, QStringLiteral("Chat"))) << context();

  // ---- B's tasks: B's own list, none of A's.
  ASSERT_TRUE(press(pageTab, QStringLiteral("Tasks"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QLatin1String(Sandbox::kTmsProjectOfBName), kPatienceMs))
      << "B's tasks section does not list B's own list\n"
      << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Website launch"))) << context();
  desktop->saveScreenshot(QStringLiteral("members-6-b-tasks"));

  ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Mail"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("members-6-b-apps"));

  // ---- B's network: B's own contact, none of A's.
  ASSERT_TRUE(press(button, QStringLiteral("Relationships"))) << context();
  const QString contactOfB = QLatin1String(Sandbox::kRelationshipOfBName);
  ASSERT_TRUE(waitUntil(
      [&] {
        return tree->find(button, QStringLiteral("Choose a file")) ||
               tree->find(button, contactOfB);
      },
      kPatienceMs))
      << context();
  // The address-book offer, when B is asked too, is declined as A declined it.
  if (tree->find(button, QStringLiteral("Choose a file"))) {
    ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  }
  ASSERT_TRUE(tree->waitFor(button, contactOfB, kPatienceMs))
      << "B's network does not show B's own contact\n"
      << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Maria Popescu"))) << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Ion Rusu"))) << context();
  desktop->saveScreenshot(QStringLiteral("members-6-b-network"));
  ASSERT_NO_FATAL_FAILURE(closeRelationships());
  ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();

  // ---- B's CRM: B's own deal, none of A's.
  ASSERT_TRUE(press(button, QStringLiteral("CRM"))) << context();
  ASSERT_TRUE(press(pageTab, QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QLatin1String(Sandbox::kCrmOpportunityOfBName), kPatienceMs))
      << "B's CRM does not list B's own deal\n"
      << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Acme renewal"))) << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Globex pilot"))) << context();
  desktop->saveScreenshot(QStringLiteral("members-6-b-crm"));
  const auto bWindow = tree->waitFor(frame, QStringLiteral("Tarvo"), kPatienceMs);
  ASSERT_TRUE(bWindow) << context();
  ASSERT_TRUE(desktop->click(bWindow->extents.right() - 37, bWindow->extents.top() + 23));
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Mail"), kPatienceMs))
      << "the CRM did not close\n"
      << context();

  ASSERT_NO_FATAL_FAILURE(openMail());
  // B's mail reaches B's own mailbox: every token asked for since names it.
  ASSERT_TRUE(waitUntil([&] { return sandbox->core().mailTokenRequests.size() > tokensBeforeB; },
                        kPatienceMs))
      << context();
  EXPECT_EQ(mailTokenAddresses().mid(tokensBeforeB).filter(QLatin1String(Sandbox::kMailboxA)),
            QStringList{})
      << mailTokenAddresses().join(' ').toStdString();
  EXPECT_TRUE(mailTokenAddresses().mid(tokensBeforeB).contains(QLatin1String(Sandbox::kMailboxB)))
      << mailTokenAddresses().join(' ').toStdString();
  // A's mail is not on B's screen.
  EXPECT_FALSE(tree->waitFor(listItem, QStringLiteral("Carol"), 3000)) << context();
  EXPECT_FALSE(tree->find(frame, QStringLiteral("Bogdan Barbu"))) << context();
  desktop->saveScreenshot(QStringLiteral("members-7-b-mail"));

  // B's activity feed is asked for B alone.
  const auto feedRequests = sandbox->notifications().server().requests().mid(feedBeforeB);
  for (const RecordedRequest& r : feedRequests) {
    if (!r.queryValue("user").isEmpty()) {
      EXPECT_EQ(r.queryValue("user"), QLatin1String(Sandbox::kMemberB.ssoId))
          << r.path.toStdString();
    }
  }

  // Nothing went out with A's tokens after A signed out.
  EXPECT_EQ(sandbox->staleRequests(), QStringList{}) << context();
}

TEST_F(MemberSwitchRoadTest, AnOrganisationSwitchLeavesNothingOfTheOrganisationLeft) {
  ASSERT_NO_FATAL_FAILURE(signInCallAndOpenTheWorkspaceRow(QStringLiteral("switch-")));
  desktop->saveScreenshot(QStringLiteral("switch-3-organisations"));
  ASSERT_TRUE(press(listItem, QLatin1String(Sandbox::kSecondOrganizationName))) << context();

  // The second organisation's profile was read; the call ended and no window of the first
  // organisation is open.
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->core().currentDomainOf.value(QLatin1String(Sandbox::kMemberA.email)) ==
               QLatin1String(Sandbox::kSecondDomain);
      },
      kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil([&] { return !aInRoom(); }, kPatienceMs)) << context();
  // The call left once the second organisation had taken A, under the first organisation's
  // tokens, which its services still take: the service and the room each heard one leave.
  const auto& calls = sandbox->chat().calls;
  ASSERT_FALSE(calls.isEmpty()) << context();
  const QString leave = QStringLiteral("chat POST /api/calls/") +
                        QString::fromStdString(calls.last().value("id", std::string())) +
                        QStringLiteral("/leave/");
  EXPECT_TRUE(waitUntil([&] { return sandbox->served().count(leave) == 1; }, kPatienceMs))
      << context();
  EXPECT_EQ(sandbox->rooms().leavesFrom(QLatin1String(Sandbox::kRoomIdentityOfA)), 1) << context();
  // The second organisation's profile was asked for before the leave went.
  qsizetype profileReadsBeforeTheSecond = 0;
  for (const RecordedRequest& r : sandbox->core().requests()) {
    if (r.path != QStringLiteral("/users/login/user/")) continue;
    if (r.json().value("domain_name", std::string()) == Sandbox::kSecondDomain) break;
    ++profileReadsBeforeTheSecond;
  }
  const QStringList served = sandbox->served();
  const qsizetype leaveAt = served.indexOf(leave);
  ASSERT_GE(leaveAt, 0) << context();
  EXPECT_GT(served.mid(0, leaveAt).count(QStringLiteral("core POST /users/login/user/")),
            profileReadsBeforeTheSecond)
      << "the call was left before the second organisation took the member\n"
      << context();
  EXPECT_TRUE(
      waitUntil([&] { return !tree->find(frame, QStringLiteral("Bogdan Barbu")); }, kPatienceMs))
      << "a window of the first organisation stayed open\n"
      << context();

  // ---- The shell shows the second organisation's workspace: its task tracker beside the mail
  // every workspace has, none of the first organisation's chat and CRM.
  // The settings close before the workspace behind them is read.
  if (tree->find(button, QStringLiteral("Close"))) {
    ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  }
  ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Tasks"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("switch-4-second-organisation"));
  ASSERT_TRUE(tree->waitFor(
      label, QStringLiteral("Workspace: ") + QLatin1String(Sandbox::kSecondOrganizationName),
      kPatienceMs))
      << "the shell does not show the second organisation's workspace\n"
      << context();
  EXPECT_FALSE(tree->find(pageTab, QStringLiteral("Chat"))) << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("CRM"))) << context();

  // Nothing but the call's leave went out under the first organisation's application tokens
  // after the second took the member.
  EXPECT_EQ(sandbox->requestsUnderALeftOrganisation(), QStringList{leave}) << context();
  EXPECT_EQ(sandbox->staleRequests(), QStringList{}) << context();
}

TEST_F(MemberSwitchRoadTest, AnOrganisationThatRefusesTheMemberLeavesTheWorkspaceOnTheFirst) {
  // A is no longer a member of the second organisation: its service answers A's profile request
  // there with its "not found" error, as it does for anyone it does not know.
  sandbox->core().memberProfiles[QLatin1String(Sandbox::kMemberA.email)].remove(
      QLatin1String(Sandbox::kSecondDomain));
  ASSERT_NO_FATAL_FAILURE(signInCallAndOpenTheWorkspaceRow(QStringLiteral("refused-")));
  const qsizetype alertsBefore = tree->alerts().size();
  const auto profileAsks = [&] {
    int asked = 0;
    for (const RecordedRequest& r : sandbox->core().requests())
      if (r.path == QStringLiteral("/users/login/user/") &&
          r.json().value("domain_name", std::string()) == Sandbox::kSecondDomain)
        ++asked;
    return asked;
  };
  ASSERT_TRUE(press(listItem, QLatin1String(Sandbox::kSecondOrganizationName))) << context();

  // The service refused, and the member is told.
  ASSERT_TRUE(waitUntil([&] { return profileAsks() == 1; }, kPatienceMs)) << context();
  ASSERT_TRUE(
      tree->waitForAlert(QStringLiteral("The organisation could not be changed. Try again."),
                         alertsBefore, kPatienceMs))
      << "the refused switch said nothing\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("refused-3-refused"));

  // The workspace never left the first organisation: the conversation's window stays open and the
  // member never left the first organisation at the service. The call goes on: no leave reached
  // the service or the room, A is still in the room, and the call page still offers its hang-up.
  EXPECT_TRUE(tree->find(frame, QStringLiteral("Bogdan Barbu"))) << context();
  EXPECT_EQ(sandbox->core().currentDomainOf.value(QLatin1String(Sandbox::kMemberA.email)),
            QLatin1String(Sandbox::kDomain));
  const auto leaves = [&] {
    return sandbox->served().filter(QRegularExpression(QStringLiteral("^chat POST .*/leave/$")));
  };
  EXPECT_EQ(leaves(), QStringList{}) << context();
  EXPECT_EQ(sandbox->rooms().leavesFrom(QLatin1String(Sandbox::kRoomIdentityOfA)), 0) << context();
  EXPECT_TRUE(aInRoom()) << context();
  EXPECT_TRUE(tree->find(button, QStringLiteral("Hang up"))) << "the call is no longer shown\n"
                                                             << context();

  // The next request carries the first organisation: the notification settings read under it.
  const qsizetype asked = sandbox->notifications().server().requests().size();
  ASSERT_TRUE(press(button, QStringLiteral("Notifications"))) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::checkBox, QStringLiteral("Meeting invitations"), kPatienceMs))
      << "no notification settings sheet\n"
      << context();
  const auto later = sandbox->notifications().server().requests().mid(asked);
  ASSERT_FALSE(later.isEmpty()) << context();
  for (const RecordedRequest& r : later)
    EXPECT_EQ(r.header("saas-org-token"), QByteArray::number(Sandbox::kOrganizationId))
        << r.path.toStdString();
  desktop->saveScreenshot(QStringLiteral("refused-4-next-request"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  QTest::qWait(300);
  if (tree->find(button, QStringLiteral("Close"))) {
    ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  }
  ASSERT_TRUE(press(pageTab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("CRM"), kPatienceMs)) << context();
  ASSERT_TRUE(tree->waitFor(
      label, QStringLiteral("Workspace: ") + QLatin1String(Sandbox::kOrganizationName),
      kPatienceMs))
      << "the shell does not show the first organisation's workspace\n"
      << context();
  EXPECT_TRUE(tree->find(pageTab, QStringLiteral("Chat"))) << context();
  desktop->saveScreenshot(QStringLiteral("refused-5-first-organisation"));
  // Still in the call after the member went on working in the first organisation.
  EXPECT_EQ(leaves(), QStringList{}) << context();
  EXPECT_TRUE(aInRoom()) << context();
  EXPECT_EQ(sandbox->requestsUnderALeftOrganisation(), QStringList{}) << context();
  EXPECT_EQ(sandbox->staleRequests(), QStringList{}) << context();
}

}  // namespace member_switch_road
