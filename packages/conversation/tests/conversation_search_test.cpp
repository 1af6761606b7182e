// The conversation list's search: blanks search nothing, an answer counts only for the text still
// typed, and closing forgets the text.
#include "conversation/list/conversation_search.h"

#include <gtest/gtest.h>

TEST(ConversationSearch, OnlyTextSearchesAndOnlyTheTextStillTypedIsAnswered) {
  struct Case {
    const char* name;
    QString typed;
    bool searches;
    QString asked;
  };
  const Case cases[] = {
      {"a name", "ann", true, "ann"},
      {"a name among blanks", "  ann lee \n", true, "ann lee"},
      {"nothing but blanks", " \t ", false, ""},
      {"nothing", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversationSearch search;
    search.open();
    EXPECT_EQ(search.type(c.typed), c.searches);
    EXPECT_EQ(search.isSearching(), c.searches);
    EXPECT_EQ(search.query(), c.typed);
    EXPECT_EQ(search.asked(), c.asked);
  }

  ConversationSearch search;
  search.type("an");
  const QString first = search.asked();
  search.type("ann ");
  // The answer for "an" comes after "ann" was typed: it is not the one awaited.
  EXPECT_FALSE(search.wants(first));
  EXPECT_TRUE(search.wants("ann"));
  EXPECT_TRUE(search.isSearching());
  search.settled();
  EXPECT_FALSE(search.isSearching());
  EXPECT_EQ(search.query(), "ann ");
}

TEST(ConversationSearch, ClosingForgetsTheTextAndWhatWasAwaited) {
  ConversationSearch search;
  EXPECT_FALSE(search.isOpen());
  search.open();
  search.type("bob");
  search.close();
  EXPECT_FALSE(search.isOpen());
  EXPECT_FALSE(search.isSearching());
  EXPECT_TRUE(search.query().isEmpty());
  EXPECT_FALSE(search.wants("bob"));
}
