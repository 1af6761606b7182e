// What live changes do to the loaded lists: a conversation shown in two lists (all chats and its
// kind's) changes in both, and the unread summary moves once for it.
#include "conversation/list/conversation_list_changes.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace {

ConversationViewItem row(const QString& id, qint64 lastSeq, qint64 unread,
                         const QString& lastMessageId = {}) {
  ConversationViewItem item;
  item.id = id;
  item.kind = ConversationKind::group;
  item.lastSeq = lastSeq;
  item.unreadCount = unread;
  if (!lastMessageId.isEmpty()) {
    MessageEntity last;
    last.id = lastMessageId;
    last.conversationId = id;
    item.lastMessage = last;
  }
  return item;
}

QStringList ids(const ConversationListModel& list) {
  QStringList out;
  for (const auto& item : list.items()) out << item.id;
  return out;
}

qint64 unreadOf(const ConversationListModel& list, const QString& id) {
  return list.items().at(list.indexOf(id)).unreadCount;
}

// The member's "all" list and the groups list, each holding `a` and `b`.
struct TwoLists {
  ConversationListModel all;
  ConversationListModel groups;
  TwoLists() {
    all.setItems({row("a", 10, 3, "a-10"), row("b", 8, 2, "b-8"), row("c", 4, 0)});
    groups.setItems({row("a", 10, 3, "a-10"), row("b", 8, 2, "b-8")});
  }
  ConversationListChanges::Lists lists() { return {&all, &groups}; }
};

}  // namespace

TEST(ConversationListChanges, ReadElsewhereClearsRowsReadToTheirEndAndReloadsTheOthers) {
  TwoLists t;
  // `a` read to its newest message, `b` to an older one, `z` listed nowhere.
  const auto read =
      ConversationListChanges::readElsewhere(t.lists(), {{"a", 10}, {"b", 5}, {"z", 3}});

  EXPECT_EQ(read.caughtUp, QSet<QString>({"a"}));
  EXPECT_EQ(read.reload, QSet<QString>({"b"}));
  EXPECT_EQ(read.listed, QSet<QString>({"a", "b"}));
  // Once for `a`, though two lists show it.
  ASSERT_EQ(read.cleared.size(), 1);
  EXPECT_EQ(read.cleared.first(),
            (ConversationListChanges::UnreadCleared{ConversationKind::group, 3}));
  EXPECT_EQ(unreadOf(t.all, "a"), 0);
  EXPECT_EQ(unreadOf(t.groups, "a"), 0);
  // The service counts what came after the read mark: the row waits for its reload.
  EXPECT_EQ(unreadOf(t.all, "b"), 2);

  // Read again: nothing left to take from the summary.
  EXPECT_TRUE(ConversationListChanges::readElsewhere(t.lists(), {{"a", 10}}).cleared.isEmpty());
}

TEST(ConversationListChanges, ReadHereGivesTheRowAsItWasOnce) {
  TwoLists t;
  const auto first = ConversationListChanges::readHere(t.lists(), "b");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->unreadCount, 2);
  EXPECT_EQ(unreadOf(t.all, "b"), 0);
  EXPECT_EQ(unreadOf(t.groups, "b"), 0);
  EXPECT_FALSE(ConversationListChanges::readHere(t.lists(), "b").has_value());
  EXPECT_FALSE(ConversationListChanges::readHere(t.lists(), "c").has_value());
}

TEST(ConversationListChanges, ANewMessageMovesItsRowsToTheTopOnce) {
  TwoLists t;
  MessageEntity message;
  message.id = "b-9";
  message.conversationId = "b";
  message.seq = 9;
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
  ConversationListChanges::moveToTop(t.lists(), message, now);

  EXPECT_EQ(ids(t.all), QStringList({"b", "a", "c"}));
  EXPECT_EQ(ids(t.groups), QStringList({"b", "a"}));
  const auto& moved = t.all.items().first();
  EXPECT_EQ(moved.lastSeq, 9);
  EXPECT_EQ(moved.lastMessage->id, "b-9");
  // No send time: the row is as new as the moment it arrived.
  EXPECT_EQ(moved.updatedAt, now);
  EXPECT_TRUE(ConversationListChanges::showsAsNewest(t.lists(), "b", "b-9"));
  EXPECT_FALSE(ConversationListChanges::showsAsNewest(t.lists(), "b", "b-8"));

  // `a` gets a newer message; then `b-9` again, from a second view: it does not move `b` back up.
  MessageEntity later = message;
  later.id = "a-11";
  later.conversationId = "a";
  later.seq = 11;
  ConversationListChanges::moveToTop(t.lists(), later, now);
  ConversationListChanges::moveToTop(t.lists(), message, now);
  EXPECT_EQ(ids(t.all), QStringList({"a", "b", "c"}));
  EXPECT_EQ(ids(t.groups), QStringList({"a", "b"}));
}
