// The desktop shell's state without its view: the Dock badge, the sections and the chat pane's
// selection, and the today panel's blocks.
#include "account/tests/unread_summary_values.h"
#include "common/host/host_channel.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/desktop/dock_badge.h"
#include "workspace/desktop/message_notification_taps.h"
#include "workspace/desktop/today_panel_model.h"
#include "workspace/member_notices.h"
#include "workspace/member_services.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimeZone>
#include <ctime>

namespace {

// A host that records every count the Dock channel receives, or fails every call.
class DockHost {
public:
  // The handler captures `this` and writes to `sent`, so the host has to stay in place for as long
  // as its messenger can deliver a message.
  explicit DockHost(bool failing = false) {
    messenger.setHandler(
        HostMessenger::Side::Host, QStringLiteral("tarvo/dock"),
        [this, failing](const QString& method, const QVariant& arguments,
                        const std::function<void(HostReply)>& reply) {
          // Method and count are joined into one string, such as "setBadge 3", and recorded before
          // the reply, so a call that is then failed is listed as well.
          sent << QStringLiteral("%1 %2").arg(
              method, hostArgumentsMap(arguments).value("count").toString());
          reply(failing ? HostReply::failure("dock", "no tile") : HostReply::success());
        });
  }
  // Every message sent so far has been answered: a later call is delivered after them.
  QStringList delivered() {
    // The ping goes to a channel for which this host sets no handler. Its answer does not matter,
    // only that it comes after the counts sent earlier.
    runTask(messenger.invokeHost(QStringLiteral("tarvo/flush"), QStringLiteral("ping")));
    return sent;
  }
  HostMessenger messenger;
  QStringList sent;
};

// Runs a table of counts against a host that accepts them, then repeats one count against a host
// that refuses it. A count equal to the last one is dropped, but a return to an older one is a
// change: 3, 5, 3 sends three messages. A 0 is sent even when it is the very first count.
TEST(DockBadge, SendsOnlyChangesAndNeverRetriesAFailedCount) {
  struct Case {
    const char* name;
    QList<int> counts;
    QStringList sent;
  };
  const Case cases[] = {
      {"first count", {3}, {"setBadge 3"}},
      {"same count twice", {3, 3}, {"setBadge 3"}},
      {"down to zero", {3, 0}, {"setBadge 3", "setBadge 0"}},
      {"zero first", {0, 0}, {"setBadge 0"}},
      {"up and back", {3, 5, 3}, {"setBadge 3", "setBadge 5", "setBadge 3"}},
  };
  for (const Case& c : cases) {
    // A fresh host and badge for each case, because the badge remembers its last count: the first
    // case ends on 3, and the second begins with 3 and expects it to be sent.
    DockHost host;
    DockBadge badge(host.messenger);
    for (int n : c.counts) badge.set(n);
    EXPECT_EQ(host.delivered(), c.sent) << c.name;
  }

  // Created before the failing badge sends anything, so the log line of the failure is captured.
  LogCapture log;
  DockHost failing(true);
  DockBadge badge(failing.messenger);
  badge.set(4);
  badge.set(4);
  EXPECT_EQ(failing.delivered(), QStringList{"setBadge 4"});
  EXPECT_EQ(log.count("Dock badge failed error dock: no tile"), 1) << log.text().toStdString();
  EXPECT_EQ(badge.lastSent(), 4) << "a failed count counts as sent";
}

// The launcher badge and the notification taps, the member's in every layout.
class MemberNoticesState : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test starts the member's chat and notices itself: an earlier test of this program that
    // showed the main page started the member's services, which only the member's end stops.
    MemberServices::instance().stopChat();
    notices.stop();
    UnreadSummary::instance().set(std::nullopt);
    // The badge is attached last. The notices are one instance for the whole process, and whatever
    // stopping them or clearing the count would send must not appear in this test's list of
    // messages.
    notices.setDockBadge(&badge);
  }
  void TearDown() override {
    notices.stop();
    MemberServices::instance().stopChat();
    // The badge belongs to this fixture and the notices outlive it, so the pointer has to be taken
    // back before the fixture is destroyed. It comes after stop(), which may still send a closing
    // 0 through the badge.
    notices.setDockBadge(nullptr);
    UnreadSummary::instance().set(std::nullopt);
  }
  DockHost host;
  // Declared after `host`, whose messenger it uses, so it is built later and destroyed earlier.
  DockBadge badge{host.messenger};
  MemberNotices& notices = MemberNotices::instance();
};

TEST_F(MemberNoticesState, TheBadgeFollowsTheUnreadTotalWhileTheChatRuns) {
  MemberServices::instance().startChat(std::nullopt);
  // The badge follows the first number, the total. Going from (3, 2) to (3, 1) leaves the total
  // alone, so nothing is sent for it.
  setUnread(3, 2);
  notices.start();
  setUnread(3, 1);  // another field changed
  EXPECT_EQ(host.delivered(), QStringList{"setBadge 3"});
  setUnread(0, 0);
  EXPECT_EQ(host.delivered(), (QStringList{"setBadge 3", "setBadge 0"}));
  // Ending after 0 sends nothing more.
  notices.stop();
  EXPECT_EQ(host.delivered(), (QStringList{"setBadge 3", "setBadge 0"}));
}

// Starting with 7 unread sends 7, and stopChat() sends 0 while the notices keep running. Starting
// the chat again sends 7 once more, since the unread count is still there, and stop() sends the
// last 0. The 9 set afterwards is not sent, because the notices have ended.
TEST_F(MemberNoticesState, TheMembersEndClearsTheBadgeAndTheChatsEndZeroesIt) {
  MemberServices::instance().startChat(std::nullopt);
  setUnread(7, 4);
  notices.start();
  MemberServices::instance().stopChat();
  MemberServices::instance().startChat(std::nullopt);
  notices.stop();
  setUnread(9, 5);
  EXPECT_EQ(host.delivered(),
            (QStringList{"setBadge 7", "setBadge 0", "setBadge 7", "setBadge 0"}));
}

// A desktop shell made and ended, as a window crosses 900 px, leaves the badge as the member's
// unread count has it.
TEST_F(MemberNoticesState, TheShellsComingAndGoingLeavesTheBadge) {
  MemberServices::instance().startChat(std::nullopt);
  setUnread(5, 2);
  notices.start();
  // Two rounds, so that a new shell after an ended one is covered too. A shell that cleared the
  // badge when it stopped would add a "setBadge 0" to the list.
  for (int crossing = 0; crossing < 2; ++crossing) {
    DesktopShellController shell;
    shell.setChatAvailable(true);
    shell.start();
    shell.stop();
  }
  EXPECT_EQ(host.delivered(), QStringList{"setBadge 5"});
}

// Takes the conditions for a tap one by one: the chat must be running, the object given with the
// opener must still exist, and the notices must not have been stopped. A refused tap leaves
// `opened` as it was.
TEST_F(MemberNoticesState, ATapOpensTheConversationOnlyWithChatAndWhileRunning) {
  QStringList opened;
  QObject page;
  notices.setConversationOpener(&page, [&](const QString& id) { opened << id; });
  notices.start();
  emit MessageNotificationTaps::instance().tapped("c-3");
  EXPECT_TRUE(opened.isEmpty()) << "no chat application: only the window comes forward";
  MemberServices::instance().startChat(std::nullopt);
  emit MessageNotificationTaps::instance().tapped("c-3");
  EXPECT_EQ(opened, QStringList{"c-3"});
  {
    QObject later;
    // A second opener replaces the first and does not join it, so c-4 is recorded once, as "later
    // c-4". When `later` is destroyed the first opener does not come back, which is why c-5 opens
    // nothing.
    notices.setConversationOpener(&later, [&](const QString& id) { opened << "later " + id; });
    emit MessageNotificationTaps::instance().tapped("c-4");
  }
  emit MessageNotificationTaps::instance().tapped("c-5");
  EXPECT_EQ(opened, (QStringList{"c-3", "later c-4"})) << "a page gone opens nothing";
  // Gives the notices a live opener again; without it the silence after the next tap would not
  // show the effect of stop().
  notices.setConversationOpener(&page, [&](const QString& id) { opened << id; });
  notices.stop();
  emit MessageNotificationTaps::instance().tapped("c-6");
  EXPECT_EQ(opened, (QStringList{"c-3", "later c-4"})) << "the member's end stops the taps";
}

class DesktopShellState : public ::testing::Test {
protected:
  // The unread summary is shared by the process, so it is cleared on both sides of each test.
  void SetUp() override { UnreadSummary::instance().set(std::nullopt); }
  void TearDown() override { UnreadSummary::instance().set(std::nullopt); }
  DesktopShellController shell;
};

TEST_F(DesktopShellState, RailBadgeText) {
  // Zero and negative counts give no text. 99 is the last number shown exactly; from 100 on the
  // text is "99+".
  const std::pair<int, QString> cases[] = {{0, ""},    {-2, ""},     {1, "1"},
                                           {99, "99"}, {100, "99+"}, {1500, "99+"}};
  for (const auto& [count, text] : cases)
    EXPECT_EQ(DesktopShellController::badgeText(count), text) << count;
}

TEST_F(DesktopShellState, SectionsShownAndKeptAcrossApplicationChanges) {
  using S = DesktopShellController;
  EXPECT_EQ(shell.selected(), S::Office);
  EXPECT_FALSE(shell.crmVisited());
  // What is selected and what is shown are kept apart. Crm stays selected here although the office
  // is shown, and the visit is already noted, so setCrmAvailable(true) alone is enough to bring
  // the section up.
  shell.select(S::Crm);
  EXPECT_TRUE(shell.crmVisited());
  EXPECT_EQ(shell.shown(), S::Office) << "crm without its application shows the office";
  shell.setCrmAvailable(true);
  EXPECT_EQ(shell.shown(), S::Crm) << "the selection came back with the application";
  // Every member has the tasks section: the smart lists and personal tasks need no application.
  shell.select(S::Tasks);
  EXPECT_EQ(shell.shown(), S::Tasks);
  // A number that is no section is ignored, and the selection stays where it was instead of going
  // to a default.
  shell.select(42);
  EXPECT_EQ(shell.selected(), S::Tasks) << "no such section";

  // The today panel's links lead into the tasks section.
  shell.select(S::Calendar);
  shell.openTasks();
  EXPECT_EQ(shell.selected(), S::Tasks);
  shell.select(S::Calendar);
  shell.openTaskElsewhere("t-2");
  EXPECT_EQ(shell.selected(), S::Tasks);
  EXPECT_EQ(shell.selectedTaskId(), "t-2");
}

TEST_F(DesktopShellState, ChatPaneConversationsAndAgentChats) {
  using S = DesktopShellController;
  shell.openChat("c-1");
  EXPECT_EQ(shell.selected(), S::Office) << "no chat application: nothing opens";
  EXPECT_TRUE(shell.conversationId().isEmpty());

  shell.setChatAvailable(true);
  shell.setAgentsAvailable(true);
  // Both applications are available by now, so the missing start() is the only reason left for
  // this call to do nothing.
  shell.startAgentChat("agent-9");
  EXPECT_TRUE(shell.agentId().isEmpty()) << "agent chats open only while the shell runs";
  shell.start();
  shell.openChat("c-1");
  EXPECT_EQ(shell.selected(), S::Chat);
  EXPECT_EQ(shell.conversationId(), "c-1");

  // The key holds a running number, not the agent's id, so asking for agent-9 twice gives two
  // different keys. The call refused before start() used up no number: the first key ends in 1.
  shell.startAgentChat("agent-9");
  EXPECT_EQ(shell.agentChatKey(), "new_agent_chat_1");
  shell.startAgentChat("agent-9");
  EXPECT_EQ(shell.agentChatKey(), "new_agent_chat_2") << "the same agent again: a fresh page";
  EXPECT_EQ(shell.agentId(), "agent-9");
  EXPECT_TRUE(shell.conversationId().isEmpty());

  // The pane holds one thing at a time. Opening a conversation clears the agent, just as starting
  // an agent chat cleared the conversation above.
  shell.openConversation("c-2");
  EXPECT_EQ(shell.conversationId(), "c-2");
  EXPECT_TRUE(shell.agentId().isEmpty());

  // Losing chat leaves the chat section for the office and forgets the pane's selection.
  shell.setChatAvailable(false);
  EXPECT_EQ(shell.selected(), S::Office);
  EXPECT_TRUE(shell.conversationId().isEmpty());

  // The shell no longer hears taps: they are the member's (see MemberNoticesState).
  shell.setChatAvailable(true);
  // Chat is available and the shell is running, so neither of those can be why the tap has no
  // effect here.
  emit MessageNotificationTaps::instance().tapped("c-3");
  EXPECT_TRUE(shell.conversationId().isEmpty());
  shell.stop();
}

// A conversation the member left goes from the pane, which then asks for a pick; leaving another
// one, or leaving after the shell ended, keeps what it shows.
TEST_F(DesktopShellState, LeavingTheOpenConversationEmptiesThePane) {
  // Sends the event through the root controller and then settles queued calls. Without that, the
  // checks that nothing changed could pass before the shell had a chance to hear the event.
  const auto leave = [](const QString& id) {
    rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("conversationLeft"), id});
    settleQueuedCalls();
  };
  shell.setChatAvailable(true);
  shell.start();
  shell.openChat("c-1");
  // Attached after openChat(), whose own change of the pane would otherwise be counted.
  QSignalSpy pane(&shell, &DesktopShellController::chatPaneChanged);
  leave("c-2");
  EXPECT_EQ(shell.conversationId(), "c-1") << "another conversation was left";
  EXPECT_EQ(pane.count(), 0);
  leave("c-1");
  EXPECT_TRUE(shell.conversationId().isEmpty());
  EXPECT_EQ(pane.count(), 1);
  EXPECT_EQ(shell.selected(), DesktopShellController::Chat) << "the chat section stays";

  shell.openChat("c-3");
  shell.stop();
  leave("c-3");
  EXPECT_EQ(shell.conversationId(), "c-3") << "an ended shell hears nothing";
}

// A start while running and a stop after the end must have no effect: four calls lead to one
// attach and one detach.
TEST_F(DesktopShellState, AgentDirectoryHooksAreSetOnStartAndGivenBackOnStop) {
  QStringList calls;
  DesktopShellAgentHooks::attach() = [&](DesktopShellController& s) {
    calls << "attach";
    EXPECT_EQ(&s, &shell);
  };
  DesktopShellAgentHooks::detach() = [&](DesktopShellController&) { calls << "detach"; };
  // The hooks are global and their lambdas refer to locals of this test, so they must be cleared
  // before the test returns; a later shell would otherwise call into variables that are gone.
  const auto restore = qScopeGuard([] {
    DesktopShellAgentHooks::attach() = nullptr;
    DesktopShellAgentHooks::detach() = nullptr;
  });
  shell.start();
  shell.start();
  shell.stop();
  shell.stop();
  EXPECT_EQ(calls, (QStringList{"attach", "detach"}));
}

// The shell only shows the member's services: its start and end, with or without chat, start and
// stop none of them.
TEST_F(DesktopShellState, TheShellStartsAndStopsNoneOfTheMembersServices) {
  QStringList calls;
  MemberServices& services = MemberServices::instance();
  // The member's services are shared by the process, so their real hooks are kept here and put
  // back by the guard. In between, recorders take their place and no real service is started.
  const MemberServices::Hooks saved = services.hooks;
  services.hooks = {[&] { calls << "start workspace"; }, [&] { calls << "stop workspace"; },
                    [&](const std::optional<QString>&) { calls << "start chat"; },
                    [&] { calls << "stop chat"; }};
  const auto restore = qScopeGuard([&] { services.hooks = saved; });
  shell.start();
  shell.setChatAvailable(true);
  rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
  // Delivers what the event has queued while the shell still runs, so that a late reaction to the
  // organisation change is recorded before the final check.
  QCoreApplication::processEvents();
  shell.setChatAvailable(false);
  shell.stop();
  EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

// ---- the today panel ----

QDateTime bucharestAt(int y, int m, int d, int h, int min) {
  // Built in the process's local time zone, which is Bucharest's only while the test below has TZ
  // set.
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

TEST(TodayPanel, DaysAreCalendarDaysAcrossDaylightSavingNights) {
  // Both nights of 2026 in Bucharest: 29 March has 23 hours, 25 October 25.
  const QByteArray saved = qgetenv("TZ");
  qputenv("TZ", "Europe/Bucharest");
  // Makes the C library read TZ again; setting the variable alone need not change a zone it has
  // already loaded.
  tzset();
  const auto restore = qScopeGuard([&] {
    // A null array means TZ was not set at all, so it is removed again; writing back an empty
    // value would be a different setting.
    if (saved.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", saved);
    tzset();
  });
  // 28 March comes before the change to summer time and 30 March after it, so the offsets are two
  // and three hours. Equal offsets would mean that the zone had not taken effect and that the
  // cases below prove nothing.
  ASSERT_NE(bucharestAt(2026, 3, 28, 12, 0).offsetFromUtc(),
            bucharestAt(2026, 3, 30, 12, 0).offsetFromUtc())
      << "the local clock is not Bucharest's";

  using P = TodayPanelModel::Period;
  struct Case {
    QDateTime now, due;
    P period;
  };
  const Case cases[] = {
      // 22.5 hours ahead, but tomorrow: the spring night is an hour short.
      {bucharestAt(2026, 3, 28, 23, 30), bucharestAt(2026, 3, 29, 23, 0), P::next},
      // 24.25 hours ahead, and still today: the autumn night is an hour long.
      {bucharestAt(2026, 10, 25, 0, 30), bucharestAt(2026, 10, 25, 23, 45), P::today},
      {bucharestAt(2026, 10, 25, 0, 30), bucharestAt(2026, 10, 24, 23, 59), P::overdue},
      {bucharestAt(2026, 3, 29, 10, 0), bucharestAt(2026, 3, 29, 1, 0), P::today},
      {bucharestAt(2026, 3, 29, 10, 0), QDateTime(), P::noDate},
  };
  // The result depends on the calendar date, not on the time of day: at 10:00 a task due at 01:00
  // the same morning is still today, while at 00:30 one due at 23:59 the evening before is
  // overdue. A null date gives noDate.
  for (const Case& c : cases)
    EXPECT_EQ(TodayPanelModel::period(c.due, c.now), c.period)
        << c.now.toString(Qt::ISODate).toStdString() << " -> "
        << c.due.toString(Qt::ISODate).toStdString();
}

TEST(TodayPanel, BlocksCountAllAndShowThreeInOrder) {
  Translations::instance().changeLanguage("en");
  // The feed is shared by the process. Setting nullopt returns it to the state in which the model
  // reports no tasks and no chats, which the first two checks rely on.
  const auto clear = qScopeGuard([] {
    TodayFeed::instance().setTasks(std::nullopt);
    TodayFeed::instance().setConversations(std::nullopt);
  });
  TodayPanelModel model;
  EXPECT_FALSE(model.hasTasks()) << "no task controller: no tasks block";
  EXPECT_FALSE(model.hasChats());

  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime today1405(now.date(), QTime(14, 5));
  QList<TodayTask> tasks;
  // late-5 was due five days ago and late-1 yesterday. The rows put the longest overdue first, so
  // late-5, late-4 and late-3 fill the three places.
  for (int i = 5; i >= 1; --i)
    tasks << TodayTask{QString("late-%1").arg(i), "Late", "crm", false, now.addDays(-i), true};
  tasks << TodayTask{"timed", "Call", "crm", true, today1405, true}
        << TodayTask{"allday", "Plan", "crm", false, QDateTime(now.date(), QTime(23, 59)), false}
        << TodayTask{"tomorrow", "Later", "crm", false, now.addDays(1), false}
        << TodayTask{"undated", "Someday", "crm", false, QDateTime(), false};
  TodayFeed::instance().setTasks(tasks);
  EXPECT_TRUE(model.hasTasks());
  // Five late tasks plus "timed" and "allday" make 7; tomorrow's task and the undated one do not
  // count. The count goes past the three rows that are shown.
  EXPECT_EQ(model.dueCount(), 7);
  ASSERT_EQ(model.taskRows().size(), 3);
  QStringList ids;
  for (const QVariant& row : model.taskRows()) {
    ids << row.toMap().value("id").toString();
    EXPECT_TRUE(row.toMap().value("overdue").toBool());
  }
  EXPECT_EQ(ids, (QStringList{"late-5", "late-4", "late-3"}));
  // Indexes 5 and 6 are the tasks added after the five late ones. The 14:05 of the timed task
  // appears in its text, while the 23:59 of the all-day task does not.
  EXPECT_EQ(TodayPanelModel::dueText(tasks[5], TodayPanelModel::Period::today), "Today 14:05");
  EXPECT_EQ(TodayPanelModel::dueText(tasks[6], TodayPanelModel::Period::today), "Today");

  QList<TodayConversation> chats{
      {"old", "Old news", "", 2, false, now.addDays(-2), {}, {}},
      {"muted", "Muted", "", 9, true, now, {}, {}},
      {"read", "Read", "", 0, false, now, {}, {}},
      {"new", "  team   alpha  beta ", "hi", 1, false, {}, now.addSecs(-60), {}},
      {"timeless", "x", "", 1, false, {}, {}, {}},
      {"created", "y", "", 3, false, {}, {}, now.addDays(-1)},
  };
  TodayFeed::instance().setConversations(chats);
  // Counts conversations, not messages: "old", "new", "timeless" and "created" make 4, although
  // their unread messages add up to 7.
  EXPECT_EQ(model.unreadChatCount(), 4) << "muted and read ones do not count";
  ASSERT_EQ(model.chatRows().size(), 3);
  QStringList chatIds;
  for (const QVariant& row : model.chatRows()) chatIds << row.toMap().value("id").toString();
  // The conversations carry their date in different fields, and whichever one is set decides the
  // order: "new" is a minute old, "created" one day and "old" two. "timeless" has no date and
  // falls outside the three rows.
  EXPECT_EQ(chatIds, (QStringList{"new", "created", "old"})) << "newest first, timeless last";
  // The leading and doubled spaces in the title give no letters, and the third word is left out.
  EXPECT_EQ(model.chatRows()[0].toMap().value("initials").toString(), "TA");
}

// A title without any word gives an empty text, and a single word gives a single letter.
TEST(TodayPanel, InitialsSkipEmptyWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"  sales   team  north ", "ST"}, {"ana", "A"}, {"   ", ""}, {"", ""}};
  for (const auto& [title, initials] : cases)
    EXPECT_EQ(TodayPanelModel::initials(title), initials) << title;
}

}  // namespace
