// What the tabs' badges count from the unread summary and, where it cannot tell, the rows listed.
#include "conversation/list/tab_unread.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Only the fields the tab counts depend on are given: the kind picks the tab and the unread count
// is added up or tested for being above zero.
ConversationViewItem tabRow(const QString& id, ConversationKind kind, qint64 unread) {
  ConversationViewItem row;
  row.id = id;
  row.kind = kind;
  row.unreadCount = unread;
  return row;
}

// Groups and direct chats in the summary; channels not in it at all.
UnreadSummaryEntity tabSummary() {
  // In each counter the first number is conversations and the second is messages, as the expected
  // values show. The all tab gives 5 + 2 = 7 conversations and 40 + 7 = 47 messages once the
  // meetings are added.
  UnreadSummaryEntity summary;
  summary.total = {5, 40, 1};
  summary.meetings = {2, 7, 0};
  summary.byKind.insert(ConversationKind::group, {3, 30, 1});
  summary.byKind.insert(ConversationKind::dm, {2, 10, 0});
  // Set far from the agent rows on purpose: 9 here against two unread rows, so a count read from
  // the wrong source is noticed.
  summary.byKind.insert(ConversationKind::agent, {9, 90, 0});
  return summary;
}

// Two agent chats with something unread (one of them a single message), one read, and others.
const TabUnread::Rows tabRows{
    tabRow("a1", ConversationKind::agent, 4),  tabRow("a2", ConversationKind::agent, 0),
    tabRow("a3", ConversationKind::agent, 1),  tabRow("g1", ConversationKind::group, 6),
    tabRow("g2", ConversationKind::group, 0),  tabRow("d1", ConversationKind::dm, 3),
    tabRow("c1", ConversationKind::channel, 2)};

// A kind of nullopt means the all tab. The rows passed are the same in every case, so only the
// summary and the kind change the result.
struct ConversationsCase {
  const char* what;
  bool withSummary;
  std::optional<ConversationKind> kind;
  qint64 expected;
};

}  // namespace

TEST(TabUnread, CountsEachTabsUnreadConversations) {
  // With no summary, the all tab gives 4 + 0 + 1 + 6 + 0 + 3 + 2 = 16. The agents tab counts rows,
  // not messages: a1 and a3 give 2, where adding their messages would give 5.
  const ConversationsCase cases[] = {
      {"the all tab adds the meeting chats to the summary's total", true, std::nullopt, 7},
      {"a kind's tab reads its kind's summary count", true, ConversationKind::group, 3},
      {"a kind the summary does not hold has none", true, ConversationKind::channel, 0},
      {"the agents tab counts its unread rows, not the summary's", true, ConversationKind::agent,
       2},
      {"agents are counted by rows before a summary too", false, ConversationKind::agent, 2},
      {"before a summary the all tab adds up every row's unread messages", false, std::nullopt, 16},
      {"before a summary a kind's tab adds up its own rows only", false, ConversationKind::group,
       6},
      {"before a summary a kind without rows has none", false, ConversationKind::external, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TabUnread::Summary summary =
        c.withSummary ? TabUnread::Summary(tabSummary()) : std::nullopt;
    EXPECT_EQ(TabUnread::conversations(summary, c.kind, tabRows), c.expected);
  }
}

TEST(TabUnread, CountsEachTabsUnreadMessagesFromTheSummaryAlone) {
  // No rows are passed to messages(), so without a summary the answer is 0 even where
  // conversations() falls back on the rows.
  const struct {
    const char* what;
    bool withSummary;
    std::optional<ConversationKind> kind;
    qint64 expected;
  } cases[] = {
      {"the all tab adds the meeting chats' messages", true, std::nullopt, 47},
      {"a kind's tab reads its kind's messages", true, ConversationKind::dm, 10},
      {"a kind the summary does not hold has none", true, ConversationKind::channel, 0},
      {"nothing before a summary", false, std::nullopt, 0},
      {"nothing for a kind before a summary", false, ConversationKind::group, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TabUnread::Summary summary =
        c.withSummary ? TabUnread::Summary(tabSummary()) : std::nullopt;
    EXPECT_EQ(TabUnread::messages(summary, c.kind), c.expected);
  }
}

TEST(TabUnread, ACountBeyondAnIntShowsAsTheLargestInt) {
  // Held as a 64-bit value so that largest + 1 and the sums below can be written without overflow.
  constexpr qint64 largest = std::numeric_limits<int>::max();
  const struct {
    qint64 count;
    int shown;
  } cases[] = {{0, 0},
               {12, 12},
               {largest, int(largest)},
               {largest + 1, int(largest)},
               {qint64(1) << 40, int(largest)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(TabUnread::forQml(c.count), c.shown);
  }
  // The all tab's sum of two counters near the ceiling stays within an int as well.
  UnreadSummaryEntity full;
  // Total plus meetings comes to 4294967294, which fits in 64 bits but not in an int, so the sum
  // has to be made in 64 bits and capped afterwards.
  full.total = {largest, largest, 0};
  full.meetings = {largest, largest, 0};
  EXPECT_EQ(TabUnread::forQml(TabUnread::conversations(full, std::nullopt, {})), int(largest));
  EXPECT_EQ(TabUnread::forQml(TabUnread::messages(full, std::nullopt)), int(largest));
}
