// The assignee picker against a hand-moved clock: the search waits 300 ms after the last
// keystroke, stale answers are dropped, the choice is kept by identifier, and a failed load can be
// asked again.
#include "tasks/assignee_picker.h"
#include "tasks_fakes.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/manual_clock.h"

namespace {

using namespace tms;
using namespace taskstest;
using std::chrono::milliseconds;

TmsUserEntity user(qint64 id, const QString& name) {
  return TmsUserEntity{.id = id, .fullName = name};
}

// The count is the size of this one page, read before the list is moved into the entity. It is no
// total over all pages; whether another page follows is told by `more` alone.
UsersPageEntity usersPage(QList<TmsUserEntity> users, bool more) {
  const qint64 count = users.size();
  return UsersPageEntity{.count = count, .hasMore = more, .users = std::move(users)};
}

// Works on a fresh fake repository and a clock that stands still until a test advances it. With
// `holdUsers` set, each user request stays open until the test answers it by its index in
// `userCalls`, so answers can arrive in whatever order a test needs.
class AssigneePicker : public ::testing::Test {
protected:
  // The picker resumes through the event loop, so the events are processed here; without that the
  // assertions after an answer would still see the state before it.
  void answer(int index, Either<UsersPageEntity> page) {
    repo.releaseUsers(index, std::move(page));
    QCoreApplication::processEvents();
  }
  FakeTmsRepository& repo = freshTmsWorld();
  ManualClock clock{QDateTime(QDate(2026, 5, 12), QTime(10, 0))};
};

TEST_F(AssigneePicker, TypingLoadsOnceWithTheLongerTextAfterTheLastKeystroke) {
  repo.holdUsers = true;
  AssigneeSheetController picker({});
  picker.start();
  ASSERT_EQ(repo.userCalls.size(), 1);
  answer(0, usersPage({user(1, "Ann"), user(2, "Bob")}, false));
  ASSERT_EQ(picker.users().size(), 2);

  // The second keystroke restarts the wait: "an" at 0 ms, "ann" at 200 ms, still nothing at 499
  // ms, and one request with "ann" at 500 ms.
  picker.search(QStringLiteral("an"));
  clock.advance(milliseconds(200));
  picker.search(QStringLiteral("ann"));
  clock.advance(milliseconds(299));
  EXPECT_EQ(repo.userCalls.size(), 1);
  clock.advance(milliseconds(1));
  ASSERT_EQ(repo.userCalls.size(), 2);
  EXPECT_EQ(repo.userCalls[1]->search, QStringLiteral("ann"));
  EXPECT_EQ(repo.userCalls[1]->page, 1);
  answer(1, usersPage({user(1, "Ann")}, false));

  // A trailing space gives the same search as the "ann" already answered, so no request is sent.
  // The empty text further down differs from "ann" and loads the full list again.
  picker.search(QStringLiteral("ann "));
  clock.advance(milliseconds(300));
  EXPECT_EQ(repo.userCalls.size(), 2);

  picker.search(QString());
  clock.advance(milliseconds(300));
  ASSERT_EQ(repo.userCalls.size(), 3);
  EXPECT_EQ(repo.userCalls[2]->search, QString());
}

TEST_F(AssigneePicker, ALatePageOfAnOldSearchIsDropped) {
  repo.holdUsers = true;
  AssigneeSheetController picker({});
  picker.start();
  answer(0, usersPage({user(1, "Ann"), user(2, "Bob")}, true));
  picker.loadMore();
  picker.loadMore();  // one paging load at a time
  ASSERT_EQ(repo.userCalls.size(), 2);
  EXPECT_EQ(repo.userCalls[1]->page, 2);
  picker.search(QStringLiteral("zed"));
  clock.advance(milliseconds(300));
  ASSERT_EQ(repo.userCalls.size(), 3);
  // Page 2 of the old search arrives while "zed" is still open. Cid is not added, the two old
  // users stay, and the picker goes on loading until its own answer comes.
  answer(1, usersPage({user(3, "Cid")}, false));
  EXPECT_TRUE(picker.loading());
  EXPECT_EQ(picker.users().size(), 2);
  answer(2, usersPage({user(9, "Zed")}, false));
  ASSERT_EQ(picker.users().size(), 1);
  EXPECT_EQ(picker.users()[0].id, 9);
  EXPECT_FALSE(picker.loading());
  // The last page ends paging.
  picker.loadMore();
  EXPECT_EQ(repo.userCalls.size(), 3);
}

TEST_F(AssigneePicker, ClosingWithinTheWaitSendsNothing) {
  AssigneeSheetController picker({});
  picker.start();
  picker.search(QStringLiteral("ann"));
  clock.advance(milliseconds(100));
  picker.close();
  clock.advance(milliseconds(1000));
  // The one call is the load made by `start()`; the search was 200 ms short of being sent when the
  // picker closed.
  EXPECT_EQ(repo.userCalls.size(), 1);
}

TEST_F(AssigneePicker, RepeatedUsersShowOnceAndTheChoiceIsKeptById) {
  repo.userPages = {usersPage({user(1, "Ann"), user(2, "Bob")}, true),
                    usersPage({user(2, "Bob again"), user(3, "Cid")}, false)};
  AssigneeSheetController picker({user(2, "Bob"), user(7, "Not on any page")});
  picker.start();
  picker.loadMore();
  // Four entries on two pages make three users, because the second entry with id 2 is dropped.
  ASSERT_EQ(picker.users().size(), 3);
  EXPECT_TRUE(picker.isSelected(user(2, "another name")));
  picker.toggle(user(2, "x"));
  picker.toggle(user(1, "Ann"));
  QList<qint64> ids;
  for (const auto& u : picker.selected()) ids << u.id;
  // User 7 is on neither page and yet stays chosen. Toggling 2 takes it out even though the name
  // differs, and toggling 1 appends it, which gives 7, 1.
  EXPECT_EQ(ids, (QList<qint64>{7, 1}));
}

TEST_F(AssigneePicker, AFailedSearchIsAskedAgainWithTheSameText) {
  repo.holdUsers = true;
  AssigneeSheetController picker({});
  picker.start();
  answer(0, usersPage({user(1, "Ann")}, true));
  picker.search(QStringLiteral("bo"));
  clock.advance(milliseconds(300));
  answer(1, std::unexpected(FakeTmsRepository::lost()));
  EXPECT_EQ(picker.users().size(), 1);
  EXPECT_FALSE(picker.loading());
  // No page 2 of the failed search lands on the old list.
  picker.loadMore();
  EXPECT_EQ(repo.userCalls.size(), 2);
  // Equal text is skipped after an answered search, but a failed one must not count as answered,
  // or the member could not retry without changing the text.
  picker.search(QStringLiteral("bo"));
  clock.advance(milliseconds(300));
  ASSERT_EQ(repo.userCalls.size(), 3);
  EXPECT_EQ(repo.userCalls[2]->search, QStringLiteral("bo"));
}

}  // namespace
