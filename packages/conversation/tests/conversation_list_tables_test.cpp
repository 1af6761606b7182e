// The conversation list's rules as tables: titles of rows, tab order completion, the unread
// summary's local arithmetic in 64 bits, where each list is in its pages.
#include "conversation/list/chat_list_lookups.h"
#include "conversation/list/chat_tab_order.h"
#include "conversation/list/conversation_paging.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/module/chat_lookups.h"
#include "conversation_domain/unread/unread_summary.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

// The ssoId is the name parts joined, so "Red" and "Fox" give "RedFox" and members with different
// names get different ids. A member made from an e-mail alone has an empty id, which is enough
// here because the titles under test come from names and e-mails.
ConversationMemberEntity listMember(const QString& first, const QString& last,
                                    const QString& display = {}, const QString& email = {}) {
  ConversationMemberEntity m;
  m.ssoId = first + last + display;
  m.firstName = first;
  m.lastName = last;
  m.displayName = display;
  m.email = email;
  return m;
}

// The lookups are process-wide slots: once installed, chatDisplayTitle gives the list's short
// group names, and with the slots emptied it builds full names itself. Muting has three answers,
// and nullopt means that no list can tell, which differs from "not muted".
TEST(ChatListLookups, TheServicesTitleAsTheRowsAndAskMutingOnlyOfAListThatIsThere) {
  installChatListLookups();
  ConversationEntity group;
  group.id = "g1";
  group.kind = ConversationKind::group;
  group.membersPreview = {listMember("Red", "Fox"), listMember("", "", "Grey Owl Lake")};
  EXPECT_EQ(chatDisplayTitle(group), "Red F., Grey L.");
  EXPECT_EQ(ChatListLookups::muted()("g1"), std::nullopt) << "no list is kept yet";
  // Emptying the slots serves two ends: the last expectation needs the title slot empty, and tests
  // that run later in this process must not find the lookups still installed.
  ChatListLookups::muted() = nullptr;
  ChatListLookups::title() = nullptr;
  EXPECT_EQ(chatDisplayTitle(group), "Red Fox, Grey Owl Lake") << "without the list: full names";
}

// One row of the title table. `fallback` keeps "none given" apart from a given text, and
// `untitled` tells whether the conversation lacks a title of its own, so it is true even where
// `expected` holds a name built from members.
struct TitleCase {
  const char* label;
  std::optional<ConversationKind> kind;
  QString title;
  QList<ConversationMemberEntity> members;
  std::optional<QString> fallback;
  QString expected;
  bool untitled;
};

// An own title wins, then the members' names, then the fallback, then an empty string. Groups
// shorten each name to its first word and the initial of its last, so "Grey Owl Lake" reads "Grey
// L.", while a single word such as "Zed" stays whole. Channels and direct chats keep full names.
// The result starts with a capital, "é" included, which a change limited to ASCII letters would
// miss.
TEST(ConversationRowTitles, FollowTheKindAndTheMembers) {
  const QList<ConversationMemberEntity> redAndGrey{listMember("Red", "Fox"),
                                                   listMember("", "", "Grey Owl Lake")};
  const QList<TitleCase> cases{
      {"group short names", ConversationKind::group, "", redAndGrey, {}, "Red F., Grey L.", true},
      {"channel full names",
       ConversationKind::channel,
       "",
       redAndGrey,
       {},
       "Red Fox, Grey Owl Lake",
       true},
      {"dm full names", ConversationKind::dm, "", {listMember("Red", "Fox")}, {}, "Red Fox", true},
      {"nameless member by e-mail",
       ConversationKind::group,
       "",
       {listMember("", "", "", "ann@acme.example")},
       {},
       "Ann@acme.example",
       true},
      {"one-word display name in a group",
       ConversationKind::group,
       "",
       {listMember("", "", "Zed")},
       {},
       "Zed",
       true},
      {"own title trimmed, first letter upper",
       ConversationKind::group,
       "  weekly sync ",
       {},
       {},
       "Weekly sync",
       false},
      {"empty dm with fallback",
       ConversationKind::dm,
       "",
       {},
       QString("new chat"),
       "New chat",
       true},
      {"empty dm without fallback", ConversationKind::dm, "", {}, {}, "", true},
      {"first code point upper-cased", ConversationKind::group, "élan", {}, {}, "Élan", false},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.label);
    ConversationEntity e;
    e.id = "c";
    e.kind = c.kind;
    e.title = c.title;
    e.membersPreview = c.members;
    const auto row = ConversationViewItem::fromEntity(e, c.fallback);
    EXPECT_EQ(row.title, c.expected);
    EXPECT_EQ(row.isUntitled, c.untitled);
  }
}

// An agent chat takes the agent's trimmed name, then the fallback, then the translated word. A
// support chat is recognised by its support entity although its kind is group, and it ignores the
// fallback. The expected words go through the same tr and capitalized calls, so the test holds in
// whatever language is loaded.
TEST(ConversationRowTitles, AgentsAndSupportHaveTheirOwnRules) {
  ConversationEntity agent;
  agent.kind = ConversationKind::agent;
  EXPECT_EQ(ConversationViewItem::fromEntity(agent).title,
            conversation_titles::capitalized(::tr("ai_agent")));
  EXPECT_EQ(ConversationViewItem::fromEntity(agent, QString("helper")).title, "Helper");
  agent.agent = ConversationAgentEntity{"a1", "  Scout ", QString("scout.png")};
  const auto named = ConversationViewItem::fromEntity(agent);
  EXPECT_EQ(named.title, "Scout");
  EXPECT_EQ(named.agentName, "Scout");
  EXPECT_EQ(named.imageUrl, "scout.png");

  ConversationEntity support;
  support.kind = ConversationKind::group;
  support.support = ConversationSupportEntity{};
  // A provider name of blanks counts as no name, so the title falls through to the translated
  // word. The line name set further down then replaces that word.
  support.support->providerName = " ";
  EXPECT_EQ(ConversationViewItem::fromEntity(support, QString("ignored")).title,
            conversation_titles::capitalized(::tr("support")));
  support.support->lineName = "sales line";
  EXPECT_EQ(ConversationViewItem::fromEntity(support).title, "Sales line");
}

// The entity can carry both flags at once, and the row shows the call only while the peer is
// online. The peer's id is not there either when the members preview is empty, so users of
// dmPeerId must handle its absence.
TEST(ConversationRowTitles, AnOfflinePeerIsNeverInACall) {
  ConversationEntity dm;
  dm.kind = ConversationKind::dm;
  dm.isOnline = false;
  dm.isInCall = true;
  EXPECT_FALSE(ConversationViewItem::fromEntity(dm).isInCall);
  dm.isOnline = true;
  EXPECT_TRUE(ConversationViewItem::fromEntity(dm).isInCall);
  EXPECT_FALSE(ConversationViewItem::fromEntity(dm).dmPeerId.has_value()) << "empty preview";
}

// A missing id goes right behind the id that precedes it in the reference order, or to the front
// if none does. From {"agents", "agents", "dm"} the repeat is dropped, channel follows agents,
// group follows channel, and meetings follows dm. Unknown ids are dropped on reading; if none
// remain, the default order is the result.
TEST(ConversationTabOrder, SavedOrdersAreCompletedAgainstTheDefault) {
  const QList<std::pair<QStringList, QStringList>> cases{
      {{"group", "dm"}, {"group", "dm", "meetings", "agents", "channel"}},
      {{"channel"}, {"dm", "meetings", "agents", "channel", "group"}},
      {{"bogus", "other"}, ChatTabOrder::defaults()},
      {{}, ChatTabOrder::defaults()},
      {{"agents", "agents", "dm"}, {"agents", "channel", "group", "dm", "meetings"}},
  };
  for (const auto& [saved, expected] : cases) {
    SCOPED_TRACE(saved.join(",").toStdString());
    EXPECT_EQ(ChatTabOrder::fromSaved(saved), expected);
  }
  // Saving completes against the current order and keeps ids outside the default.
  EXPECT_EQ(ChatTabOrder::withMissing({"x", "group"}, {"dm", "group", "channel"}),
            (QStringList{"dm", "x", "group", "channel"}));
}

// The total and the group entry start with the same counts, so one expected pair checks both. The
// single mention and the meetings entry are there to show that an adjustment leaves them alone.
UnreadSummaryEntity summaryOf(qint64 conversations, qint64 messages) {
  UnreadSummaryEntity s;
  s.total = {conversations, messages, 0};
  s.byKind.insert(ConversationKind::group, {conversations, messages, 1});
  s.meetings = {1, 1, 0};
  return s;
}

// The message count moves by after minus before; the conversation count moves only when a chat
// crosses between zero and some unread. Reading 4 turns 3 and 10 into 2 and 6, while going from 2
// to 5 leaves 3 conversations and gives 13 messages. Both results are held between zero and the
// ceiling.
TEST(ConversationUnreadSummary, MovesByOneConversationWithinItsBounds) {
  // The cases are written relative to the ceiling, so they follow it if it changes. Near it, sums
  // no longer fit a signed 32-bit integer, so every step of the arithmetic has to stay in qint64.
  const qint64 ceiling = UnreadSummary::counterCeiling;
  struct Case {
    const char* label;
    UnreadSummaryEntity start;
    std::optional<ConversationKind> kind;
    qint64 before, after;
    qint64 conversations, messages;
  };
  const QList<Case> cases{
      {"read", summaryOf(3, 10), ConversationKind::group, 4, 0, 2, 6},
      {"new unread", summaryOf(3, 10), ConversationKind::group, 0, 2, 4, 12},
      {"more unread", summaryOf(3, 10), ConversationKind::group, 2, 5, 3, 13},
      {"never below zero", summaryOf(0, 1), ConversationKind::group, 5, 0, 0, 0},
      {"stops at 2^31", summaryOf(ceiling, ceiling), ConversationKind::group, 0, 9, ceiling,
       ceiling},
      {"past 32 bits", summaryOf(ceiling - 1, ceiling - 10), ConversationKind::group, 0, 5, ceiling,
       ceiling - 5},
      {"agent chats are left alone", summaryOf(3, 10), ConversationKind::agent, 4, 0, 3, 10},
      {"unchanged count", summaryOf(3, 10), ConversationKind::group, 4, 4, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto next = UnreadSummary::adjusted(c.start, c.kind, c.before, c.after);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->total.unreadConversations, c.conversations);
    EXPECT_EQ(next->total.totalUnread, c.messages);
    EXPECT_EQ(next->byKind.find(ConversationKind::group)->unreadConversations, c.conversations);
    EXPECT_EQ(next->byKind.find(ConversationKind::group)->totalUnreadMentions, 1);
    EXPECT_EQ(next->meetings, c.start.meetings);
  }
  // With no summary to start from, the result stays empty: a single chat's change cannot tell what
  // the totals are.
  EXPECT_FALSE(UnreadSummary::adjusted(std::nullopt, ConversationKind::group, 1, 0));
}

}  // namespace

// Each list key has its own paging state. nextPage hands out a request holding the cursor, and the
// caller asks stillCurrent when the answer arrives, before it adds the rows. Skipping that check
// would append a page that belongs to an earlier state of the list.
TEST(ConversationPaging, ANextPageFollowsItsFirstPageAndIsDroppedAfterAReload) {
  ConversationPaging paging;
  const ConversationPaging::ListKey groups = ConversationKind::group;
  EXPECT_FALSE(paging.hadFirstPage(groups));
  EXPECT_FALSE(paging.nextPage(groups));

  paging.firstPageShown(groups, QString("c1"));
  EXPECT_TRUE(paging.hadFirstPage(groups));
  EXPECT_FALSE(paging.hadFirstPage(std::nullopt));
  EXPECT_TRUE(paging.hasMore(groups));
  const auto asked = paging.nextPage(groups);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->cursor, "c1");
  EXPECT_TRUE(paging.stillCurrent(groups, *asked));

  // A reload whose cursor reads the same still makes the page asked before it stale.
  paging.firstPageShown(groups, QString("c1"));
  // Both cursors read "c1", so comparing cursors alone would accept the old request. The request
  // has to remember which first page it followed as well.
  EXPECT_FALSE(paging.stillCurrent(groups, *asked));
  const auto again = paging.nextPage(groups);
  ASSERT_TRUE(again);
  EXPECT_TRUE(paging.stillCurrent(groups, *again));
  paging.nextPageShown(groups, QString("c2"));
  EXPECT_FALSE(paging.stillCurrent(groups, *again)) << "the cursor moved on";

  // An empty or missing cursor is the last page.
  paging.nextPageShown(groups, QString());
  EXPECT_FALSE(paging.hasMore(groups));
  EXPECT_FALSE(paging.nextPage(groups));
  // A list can be loaded and have nothing further: hadFirstPage is true while hasMore is false.
  // Code that reads a false hasMore as "not loaded yet" would confuse the two.
  paging.firstPageShown(std::nullopt, std::nullopt);
  EXPECT_TRUE(paging.hadFirstPage(std::nullopt));
  EXPECT_FALSE(paging.hasMore(std::nullopt));

  // Clearing forgets every list, the one under the nullopt key included, so each needs a first
  // page again before nextPage gives anything.
  paging.clear();
  EXPECT_FALSE(paging.hadFirstPage(groups));
  EXPECT_FALSE(paging.hadFirstPage(std::nullopt));
}
