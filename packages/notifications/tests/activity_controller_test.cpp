/*
 * Checks the activity feed's controller against the built-in sample entries, and the process-wide
 * unread total that it shares with the rail. The fixture starts a controller before each of its
 * tests and closes it afterwards; the tests then select, toggle and filter entries and compare
 * both the controller's counts and the shared total. That total has two sources, the entries' own
 * count and the member's marks, and the marks win until the member's lifetime ends. Because it
 * sits in a singleton, it carries over from one test to the next unless a test resets it.
 */
#include "notifications/activity_controller.h"

#include "common/domain_resources/member_lifetime.h"
#include "notifications/notifications_pages.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of visible(), so comparisons against the result check the order of the rows as
// well as which rows are shown.
QStringList visibleIds(const ActivityController& c) {
  QStringList ids;
  for (const auto& item : c.visible()) ids << item.id;
  return ids;
}

// Returns a copy, which does not follow later changes to the feed. An unknown id marks the test as
// failed but does not stop it: the caller goes on with a default entry.
ActivityViewItem entry(const ActivityController& c, const QString& id) {
  for (const auto& item : c.items())
    if (item.id == id) return item;
  ADD_FAILURE() << "no entry " << id.toStdString();
  return {};
}

// Filled by position, so the order of the fields matters: {6, 2, 1, 3} is six in all, made up of
// two calls, one mention and three apps.
struct Counts {
  int all, calls, mentions, apps;
};

// Compares the shared total with the controller's own count as well, so a change that updates one
// and forgets the other fails here.
void expectCounts(const ActivityController& c, Counts expected) {
  using F = ActivityFilter;
  EXPECT_EQ(c.unreadCount(F::all), expected.all);
  EXPECT_EQ(c.unreadCount(F::calls), expected.calls);
  EXPECT_EQ(c.unreadCount(F::mentions), expected.mentions);
  EXPECT_EQ(c.unreadCount(F::apps), expected.apps);
  EXPECT_EQ(ActivityController::unreadTotal(), expected.all);
}

class ActivityControllerTest : public ::testing::Test {
protected:
  void SetUp() override { controller.start(); }
  // A test may already have closed the controller itself, as TheTotalOutlivesTheFeed does, so
  // close() has to bear being called twice.
  void TearDown() override { controller.close(); }
  ActivityController controller;
};

TEST_F(ActivityControllerTest, TheSampleFeedStartsWithSixUnread) {
  EXPECT_EQ(controller.items().size(), 11);
  expectCounts(controller, {6, 2, 1, 3});
  EXPECT_EQ(visibleIds(controller),
            (QStringList{"c1", "m1", "c2", "c3", "i1", "r1", "c4", "o1", "h1", "t1", "o2"}));
  EXPECT_FALSE(controller.selected().has_value());
}

// The three filters split the feed without overlap: 4 calls, 2 mentions and 5 apps make the 11
// entries.
TEST_F(ActivityControllerTest, FiltersChooseTheirEntries) {
  using F = ActivityFilter;
  const std::pair<F, QStringList> cases[] = {
      {F::calls, {"c1", "c2", "c3", "c4"}},
      {F::mentions, {"m1", "r1"}},
      {F::apps, {"i1", "o1", "h1", "t1", "o2"}},
  };
  for (const auto& [filter, ids] : cases) {
    controller.setFilter(filter);
    EXPECT_EQ(visibleIds(controller), ids);
  }
  // The loop leaves the apps filter set, and the unread switch narrows it further: of its five
  // entries t1 and o2 came read, so three remain.
  controller.setUnreadOnly(true);
  EXPECT_EQ(visibleIds(controller), (QStringList{"i1", "o1", "h1"}));
  EXPECT_EQ(ActivityController::unreadTotal(), 6) << "filters never change the total";
}

// Each step builds on the marks left by the one before. Selecting c1 takes calls from 2 to 1 and
// the total from 6 to 5; toggling c3, which came read, brings both back up.
TEST_F(ActivityControllerTest, SelectingReadsTogglingFlipsAndMarkAllClears) {
  controller.select(entry(controller, "c1"));
  expectCounts(controller, {5, 1, 1, 3});
  EXPECT_EQ(controller.selected()->id, "c1");

  controller.toggleRead(entry(controller, "c3"));  // came read: now unread
  expectCounts(controller, {6, 2, 1, 3});
  EXPECT_TRUE(controller.isUnread(entry(controller, "c3")));

  controller.markAllAsRead();
  expectCounts(controller, {0, 0, 0, 0});
  // Toggling works from the current mark and not from how the entry arrived: m1 was just read by
  // markAllAsRead(), so the first toggle makes it unread and the second reads it again.
  controller.toggleRead(entry(controller, "m1"));
  expectCounts(controller, {1, 0, 1, 0});
  controller.toggleRead(entry(controller, "m1"));
  expectCounts(controller, {0, 0, 0, 0});
}

// Selecting m1 also reads it, so it drops out of the unread list at once. The selection is held
// apart from the visible rows, which keeps the detail open while its row is gone.
TEST_F(ActivityControllerTest, AHiddenSelectionStaysSelected) {
  controller.setFilter(ActivityFilter::mentions);
  controller.setUnreadOnly(true);
  EXPECT_EQ(visibleIds(controller), QStringList{"m1"});
  controller.select(entry(controller, "m1"));
  EXPECT_TRUE(visibleIds(controller).isEmpty());
  ASSERT_TRUE(controller.selected().has_value());
  EXPECT_EQ(controller.selected()->id, "m1");
  EXPECT_EQ(controller.selectedEntry().value("id"), "m1");
}

// Reading o1 leaves 5, and close() does not take that back. Starting another controller does,
// since it begins with fresh marks and counts 6 again.
TEST_F(ActivityControllerTest, TheTotalOutlivesTheFeed) {
  controller.select(entry(controller, "o1"));
  controller.close();
  EXPECT_EQ(ActivityController::unreadTotal(), 5);
  ActivityController another;
  another.start();
  EXPECT_EQ(ActivityController::unreadTotal(), 6) << "a new feed starts from its own entries";
  another.close();
  // But not the member: every member end drops the marks, and the next member's count is the
  // feed's own entries again.
  ActivityUnread::instance().setEntriesTotal(unreadEntries(sampleActivity()));
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    // Stands in for a member's marks, with a number that differs from the entries' 6, so falling
    // back to the entries shows as a change.
    ActivityUnread::instance().setTotal(4);
    EXPECT_EQ(ActivityController::unreadTotal(), 4);
    MemberLifetime::instance().end(why);
    EXPECT_EQ(ActivityController::unreadTotal(), 6) << memberEndName(why).toStdString();
  }
}

// The rail counts the feed's unread entries before any feed was opened: the package gives the
// count of its own entries at start-up, and only a change of the count is told.
TEST(ActivityUnreadCount, TheFeedsOwnEntriesCountBeforeAnyFeedOpens) {
  // Earlier tests leave marks in the singleton, and marks would hide the entries' count. Ending
  // the member drops them, and the zero below makes the registration a visible change from 0 to 6.
  MemberLifetime::instance().end(MemberEnd::signOut);
  ActivityUnread::instance().setEntriesTotal(0);
  ASSERT_EQ(ActivityUnread::instance().total(), 0);
  int told = 0;
  const QMetaObject::Connection telling =
      QObject::connect(&ActivityUnread::instance(), &ActivityUnread::totalChanged,
                       &ActivityUnread::instance(), [&told] { ++told; });
  registerNotificationsPages();
  EXPECT_EQ(ActivityUnread::instance().total(), 6);
  EXPECT_EQ(unreadEntries(sampleActivity()), 6);
  EXPECT_EQ(told, 1);
  registerNotificationsPages();
  EXPECT_EQ(told, 1) << "the same count again is no change";
  // An open feed's marks win over the entries; the count is the feed's from then on.
  ActivityController feed;
  // Starting finds the same six unread, so nothing is told. Marking all as read then tells once
  // for the whole step, not once for each entry, which is why told goes from 1 to 2.
  feed.start();
  feed.markAllAsRead();
  EXPECT_EQ(ActivityUnread::instance().total(), 0);
  EXPECT_EQ(told, 2);
  feed.close();
  // The 9 is stored but stays hidden behind the marks, so no change is told until the member ends
  // and the total moves from 0 to 9.
  ActivityUnread::instance().setEntriesTotal(9);
  EXPECT_EQ(ActivityUnread::instance().total(), 0) << "the member's marks outlive the feed";
  EXPECT_EQ(told, 2);
  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_EQ(ActivityUnread::instance().total(), 9);
  EXPECT_EQ(told, 3);
  // The lambda holds a reference to the local told, while the singleton outlives this test. Left
  // connected, a later change of the total would write to a dead variable.
  QObject::disconnect(telling);
}

// Selects by id, as opposed to passing the entry, and reads the map handed to the detail view.
// Calls carry their list, records a field with old and new values, and an invitation facts without
// a change.
TEST_F(ActivityControllerTest, TheSelectedEntryCarriesItsDetail) {
  controller.select(QStringLiteral("c1"));
  QVariantMap c1 = controller.selectedEntry();
  EXPECT_EQ(c1.value("missed").toInt(), 4);
  EXPECT_EQ(c1.value("calls").toList().size(), 6);
  EXPECT_EQ(c1.value("calls").toList().last().toMap().value("video").toBool(), true);

  controller.select(QStringLiteral("o1"));
  const QVariantMap record = controller.selectedEntry().value("record").toMap();
  EXPECT_EQ(record.value("field"), "Stage");
  EXPECT_EQ(record.value("oldValue"), "New");
  EXPECT_EQ(record.value("newValue"), "Negotiation");
  EXPECT_EQ(record.value("actions").toStringList(),
            (QStringList{"notifications_open_opportunity", "activity_message"}));

  controller.select(QStringLiteral("i1"));
  const QVariantMap invite = controller.selectedEntry().value("record").toMap();
  EXPECT_FALSE(invite.value("hasChange").toBool());
  EXPECT_EQ(invite.value("facts").toList().size(), 4);
  EXPECT_EQ(invite.value("actions").toStringList(),
            (QStringList{"calendar_accept", "activity_tentative", "calendar_decline"}));

  controller.select(QStringLiteral("r1"));
  EXPECT_EQ(controller.selectedEntry().value("firstName"), "Maria");
  controller.select(QStringLiteral("nope"));
  EXPECT_EQ(controller.selectedId(), "r1") << "an unknown id changes nothing";
}

}  // namespace
