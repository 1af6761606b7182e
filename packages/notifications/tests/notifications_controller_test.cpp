/*
 * Drives the notifications controller through the real repository against a local fake service,
 * checking both the rows it holds and the requests it sends. load() fetches page one and replaces
 * the rows; loadMore() appends the next page. The latter has three answers: true when a further
 * page exists or is on its way, false when none is known, and no value when the request failed.
 * Read marks live in the controller and last until the next load. Tests on overlapping requests
 * hold one page back at the repository's gate and open it at a chosen moment.
 */
#include "notifications/notifications_controller.h"

#include "notifications_domain/usecases/notifications_usecases.h"

#include <gtest/gtest.h>

#include "feed_service_fixture.h"
#include "support/async.h"

namespace {

using feedtest::notice;

// Keeps the rows' order, so the comparisons also catch rows that were appended in the wrong place.
QStringList idsOf(const QList<NotificationViewItem>& rows) {
  QStringList ids;
  for (const auto& r : rows) ids << r.id;
  return ids;
}

class NotificationsControllerTest : public feedtest::FeedServiceTest {
protected:
  void SetUp() override {
    FeedServiceTest::SetUp();
    // The lookup reads the member field on each call, so a test can change who is signed in
    // between two loads.
    controller.setMemberLookup([this] { return member; });
  }
  void TearDown() override {
    // Closed first, while the repository behind its use case is still in the shared slot; the base
    // class empties that slot.
    controller.close();
    FeedServiceTest::TearDown();
  }

  // Gives the member notices with ids 1 to count, all unread. With the usual page size, seed(5)
  // makes the pages {1, 2}, {3, 4} and {5}.
  void seed(int count, int pageSize = 2) {
    QList<Json> all;
    for (int i = 1; i <= count; ++i) all << notice(i);
    fake.feed["sso-7"] = all;
    fake.pageSize = pageSize;
  }

  // Declared before the controller, whose lookup reads it: members are destroyed in reverse order,
  // so the controller goes first.
  std::optional<QString> member = QStringLiteral("sso-7");
  NotificationsController controller;
};

// One load sends one request, and the next page becomes 2 because the third notice did not fit on
// the first page.
TEST_F(NotificationsControllerTest, LoadAsksForTheMembersDistributedFirstPage) {
  seed(3);
  runTask(controller.load());
  ASSERT_EQ(fake.server().requestCount(), 1);
  const RecordedRequest r = fake.requests().first();
  EXPECT_EQ(r.path, "/notification/items/");
  EXPECT_EQ(r.queryValue("user"), "sso-7");
  EXPECT_EQ(r.queryValue("status"), "distributed");
  EXPECT_EQ(r.queryValue("page"), "1");
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2"}));
  EXPECT_EQ(controller.nextPage(), 2);
  EXPECT_FALSE(controller.loading());
  EXPECT_FALSE(controller.failed());
}

TEST_F(NotificationsControllerTest, RedirectAddressesChooseTheButtonAndAreNeverLogged) {
  fake.feed["sso-7"] = {
      notice(1, {{"redirect_url", "https://crm.example.com/crm/opportunities/9?token=s3cret"}}),
      notice(2, {{"redirect_url", "https://hooks.example.com/leads/4"}})};
  fake.pageSize = 10;
  // Capturing starts before the load, so it covers fetching, mapping and marking a row as read.
  LogCapture log;
  runTask(controller.load());
  ASSERT_EQ(controller.items().size(), 2);
  EXPECT_EQ(controller.items()[0].action, NotificationAction::openOpportunity);
  EXPECT_EQ(controller.items()[1].action, NotificationAction::openLead);
  controller.markAsRead(QStringLiteral("1"));
  for (const char* part : {"s3cret", "crm.example.com", "hooks.example.com"})
    EXPECT_FALSE(log.contains(part)) << part;
}

// A missing member and each of the strings in the list count as nobody signed in. That is not a
// failure: no request goes out, failed() stays false, and the page is simply empty.
TEST_F(NotificationsControllerTest, NothingIsAskedWithoutAMemberOrWithAnEmptySsoId) {
  const std::optional<QString> members[] = {std::nullopt, QString(), QStringLiteral("")};
  for (const auto& m : members) {
    member = m;
    runTask(controller.load());
    EXPECT_EQ(runTask(controller.loadMore()), false) << "no next page is known";
  }
  // The page's own controller asks the signed-in member, and this test program signed nobody in.
  NotificationsController unsigned_;
  runTask(unsigned_.load());
  EXPECT_EQ(fake.server().requestCount(), 0);
  EXPECT_TRUE(controller.items().isEmpty());
  EXPECT_FALSE(controller.failed());
}

// Pages are cut by position, so the inserted row shifts the rest. The feed becomes 1, 2, 2, 3, 4,
// 5 and page two is {2, 3}, of which just 3 is new; page three is {4, 5}. Without the check on
// ids, row 2 would be shown twice.
TEST_F(NotificationsControllerTest, LoadMoreAppendsOnlyNewIdsAndStopsAfterTheLastPage) {
  seed(5);
  runTask(controller.load());
  // The second page repeats a row already held (the feed moved on between the two reads).
  fake.feed["sso-7"].insert(2, notice(2));
  EXPECT_EQ(runTask(controller.loadMore()), true);
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(runTask(controller.loadMore()), false) << "the third page is the last";
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2", "3", "4", "5"}));
  const int asked = fake.server().requestCount();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(fake.requests().last().queryValue("page"), "3");
  EXPECT_EQ(runTask(controller.loadMore()), false);
  EXPECT_EQ(fake.server().requestCount(), asked) << "after the last page nothing is asked";
}

// A failed load leaves the rows and the next page untouched, and a failed loadMore() does not move
// on either, so trying again asks for page 2 and skips nothing.
TEST_F(NotificationsControllerTest, AFailureKeepsTheRowsAndTheNextPage) {
  seed(4);
  runTask(controller.load());
  fake.failStatus = 500;
  runTask(controller.load());
  EXPECT_TRUE(controller.failed());
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2"}));
  EXPECT_EQ(runTask(controller.loadMore()), std::nullopt);
  EXPECT_EQ(controller.nextPage(), 2) << "the next attempt asks for the same page";
  EXPECT_EQ(fake.requests().last().queryValue("page"), "2");
  fake.failStatus.reset();
  // The answer is false although the request succeeded: four rows at two a page end with page 2.
  // The success also clears the failed mark.
  EXPECT_EQ(runTask(controller.loadMore()), false);
  EXPECT_FALSE(controller.failed());
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2", "3", "4"}));
}

// Six rows make three pages, so the second try at page 2 returns true: page 3 is still to come.
TEST_F(NotificationsControllerTest, OneFailingPageLeavesTheOthersReadable) {
  seed(6);
  fake.failingPage = 2;
  runTask(controller.load());
  EXPECT_EQ(runTask(controller.loadMore()), std::nullopt);
  EXPECT_TRUE(controller.failed());
  fake.failingPage.reset();
  EXPECT_EQ(runTask(controller.loadMore()), true);
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2", "3", "4"}));
}

// Rows 1, 2 and 4 are unread. Row 4 belongs to no known app, so it counts in the overall 3 but
// under none of the apps, whose counts add up to 2.
TEST_F(NotificationsControllerTest, ReadAllIsLocalAndARefreshBringsTheServicesUnreadRowsBack) {
  fake.feed["sso-7"] = {notice(1, {{"message_category", "CRM_DEAL"}}),
                        notice(2, {{"message_category", "chat_mention"}}),
                        notice(3, {{"message_category", "TASK_STATUS"}, {"is_read", true}}),
                        notice(4, {{"message_category", "billing"}})};
  fake.pageSize = 10;
  runTask(controller.load());
  using A = NotificationApp;
  const std::pair<std::optional<A>, int> before[] = {
      {std::nullopt, 3}, {A::crm, 1}, {A::chat, 1}, {A::tms, 0}, {A::hrm, 0}};
  for (const auto& [app, count] : before) EXPECT_EQ(controller.unreadCount(app), count);
  EXPECT_EQ(idsOf(controller.itemsFor(A::crm)), QStringList{"1"});
  EXPECT_EQ(idsOf(controller.itemsFor(std::nullopt)).size(), 4);

  controller.markAsRead(controller.items()[0]);
  EXPECT_EQ(controller.unreadCount(), 2);
  EXPECT_EQ(controller.unreadCount(A::crm), 0);
  controller.markAllAsRead();
  for (const auto& [app, count] : before) EXPECT_EQ(controller.unreadCount(app), 0);
  EXPECT_EQ(fake.server().requestCount(), 1) << "read marks are never sent";

  // The service was not told of the marks and still sends the rows as unread, so a reload brings
  // back the counts from before.
  runTask(controller.load());
  for (const auto& [app, count] : before) EXPECT_EQ(controller.unreadCount(app), count);
}

// The first load is stopped after its answer has arrived but before the controller gets it, which
// keeps the controller in its loading state while the other calls are made.
TEST_F(NotificationsControllerTest, ALoadWhileLoadingIsIgnoredAndLoadMoreReportsTrue) {
  seed(4);
  repository->heldPage = 1;
  auto first = controller.load();
  ASSERT_TRUE(fake.server().waitForRequests(1));
  // An emptied heldPage means that the answer is now waiting at the gate. Opening the gate before
  // this point would release nothing, and the load would then wait for good.
  ASSERT_TRUE(waitUntil([&] { return !repository->heldPage; }));
  runTask(controller.load());
  EXPECT_EQ(runTask(controller.loadMore()), false) << "no page known yet";
  repository->gate.open();
  runTask(std::move(first));
  EXPECT_EQ(fake.server().requestCount(), 1);
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"1", "2"}));

  // The same again with page 2. The second loadMore() returns true at once and sends nothing,
  // while the first, once released, returns false because page 2 is the last. The two requests
  // counted are page 1 and page 2.
  repository->heldPage = 2;
  auto more = controller.loadMore();
  ASSERT_TRUE(waitUntil([&] { return !repository->heldPage; }));
  EXPECT_EQ(runTask(controller.loadMore()), true) << "a next page is on its way";
  repository->gate.open();
  EXPECT_EQ(runTask(std::move(more)), false);
  EXPECT_EQ(fake.server().requestCount(), 2);
}

// The held answer contains rows 3 and 4 of the old feed. By the time it is let through, the reload
// has put 10 and 11 in place, and appending would mix two states of the feed.
TEST_F(NotificationsControllerTest, APageAskedForBeforeAReloadIsNotAddedToTheReloadedRows) {
  seed(4);
  runTask(controller.load());
  repository->heldPage = 2;
  auto more = controller.loadMore();
  ASSERT_TRUE(waitUntil([&] { return !repository->heldPage; }));
  // The feed changed; the reload (the error block's retry, say) replaces every row.
  fake.feed["sso-7"] = {notice(10), notice(11), notice(12)};
  runTask(controller.load());
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"10", "11"}));
  repository->gate.open();
  // The late page is dropped, and the answer describes the rows now held: 12 is still to be
  // fetched, so there is more. The next page stays at 2, as the dropped page must not advance it.
  EXPECT_EQ(runTask(std::move(more)), true) << "the reloaded rows still have a next page";
  EXPECT_EQ(idsOf(controller.items()), (QStringList{"10", "11"}));
  EXPECT_EQ(controller.nextPage(), 2);
}

// The service sends a ten-day-old row, one from today and one without a date; the rows come out as
// 2, 1, 3.
TEST_F(NotificationsControllerTest, QmlRowsAreGroupedByDayAndCarryTheirMarks) {
  // The real clock is used because the test gives the controller no time of its own to group the
  // days by.
  const QDateTime now = QDateTime::currentDateTime();
  fake.feed["sso-7"] = {
      notice(1,
             {{"distribution_date", now.addDays(-10).toUTC().toString(Qt::ISODate).toStdString()}}),
      notice(2, {{"distribution_date", now.toUTC().toString(Qt::ISODate).toStdString()}}),
      notice(3, {{"message_category", "chat_mention"}, {"redirect_url", "/chat/1"}})};
  fake.pageSize = 10;
  runTask(controller.load());
  // QML passes the app as a number, and -1 stands for all apps, both here and in unreadCountFor().
  const QVariantList rows = controller.rowsFor(-1);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap().value("id"), "2") << "today first";
  EXPECT_EQ(rows[1].toMap().value("id"), "1");
  EXPECT_EQ(rows[2].toMap().value("id"), "3") << "no date: earlier, after the older dated row";
  EXPECT_EQ(controller.rowsFor(int(NotificationApp::chat)).size(), 1);
  EXPECT_EQ(rows[2].toMap().value("actionKey"), "notifications_open");
  EXPECT_EQ(rows[0].toMap().value("actionKey"), "");
  controller.markAsRead(QStringLiteral("3"));
  EXPECT_FALSE(controller.rowsFor(0).first().toMap().value("unread").toBool());
  // Row 3 was marked by its id alone, which leaves two of the three rows unread.
  EXPECT_EQ(controller.unreadCountFor(-1), 2);
}

}  // namespace
