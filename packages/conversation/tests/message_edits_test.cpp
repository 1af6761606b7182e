// The member's own changes to loaded messages: what saving an edit shows and sends, the reaction a
// toggle shows at once, and what a refused change is taken back to.
#include "conversation/pages/messages/message_edits.h"

#include <gtest/gtest.h>

namespace {

// Passed in as the current time, so the edit, pin and closing times can be compared exactly.
const QDateTime kEditsNow(QDate(2026, 5, 1), QTime(9, 30));

MessageEntity storedMessage(const QString& text) {
  MessageEntity m;
  m.id = "m1";
  m.seq = 7;
  m.senderId = "me";
  m.text = text;
  // Bob is listed although the texts used here do not mention him, which lets a test see whether
  // an edit keeps earlier mentions.
  m.mentionedUsers.insert("bob", "Bob");
  return m;
}

MessageReactionEntity reaction(const QString& emoji, qint64 count, bool me) {
  MessageReactionEntity r;
  r.emoji = emoji;
  r.count = count;
  r.me = me;
  return r;
}

}  // namespace

TEST(MessageEdits, SavingAnEditShowsTheTrimmedTextOnlyWhenItChanged) {
  struct Case {
    const char* name;
    QString typed;
    // Tells apart the two cases that show nothing: blank text keeps the editor open, while
    // unchanged text closes it.
    bool keepsOpen;
    std::optional<QString> shown;
  };
  const Case cases[] = {
      {"nothing but blanks", "  \n ", true, std::nullopt},
      {"the same text, padded", "  hello ", false, std::nullopt},
      {"a new text", " hello there\n", false, QString("hello there")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored text is "hello". "  hello " trims to the same text and changes nothing, while "
    // hello there\n" trims to a new text and yields a message to show.
    const MessageEdits::Save save =
        MessageEdits::save(storedMessage("hello"), MentionEncoding{c.typed, {}, false}, kEditsNow);
    EXPECT_EQ(save.keepsOpen, c.keepsOpen);
    // An assertion, because the lines below read the shown message and must not run when it is
    // absent.
    ASSERT_EQ(save.shown.has_value(), c.shown.has_value());
    if (!save.shown) continue;
    EXPECT_EQ(save.shown->text, *c.shown);
    EXPECT_EQ(save.shown->editedAt, kEditsNow);
  }
}

TEST(MessageEdits, AnEditedTextKeepsEarlierMentionsAndAddsTheNewOnes) {
  // The text differs from the stored "hi"; an equal text would give no message in which to look
  // for mentions.
  MentionEncoding encoded{"hi @ann @all", {}, true};
  encoded.mentionedUsers.insert("ann", "Ann");
  const MessageEdits::Save save = MessageEdits::save(storedMessage("hi"), encoded, kEditsNow);
  ASSERT_TRUE(save.shown);
  EXPECT_TRUE(save.shown->mentionsAll);
  // Both lookups are asserted before a result is read, since a missing user has no name to
  // compare.
  ASSERT_TRUE(save.shown->mentionedUsers.find("bob"));
  ASSERT_TRUE(save.shown->mentionedUsers.find("ann"));
  EXPECT_EQ(*save.shown->mentionedUsers.find("ann"), "Ann");
  EXPECT_EQ(save.shown->id, "m1");
}

TEST(MessageEdits, AToggledReactionIsTheMemberAddingOrTakingBackTheirOwn) {
  struct Case {
    const char* name;
    // The count is worked out from this list: 2 from others becomes 3 when added, 3 with mine
    // becomes 2 when taken back, and a count of 0 stays 0 instead of going below it.
    QList<MessageReactionEntity> reactions;
    bool added;
    qint64 count;
  };
  const Case cases[] = {
      {"no reaction yet", {}, true, 1},
      {"only others reacted", {reaction("👍", 2, false)}, true, 3},
      {"another emoji is mine", {reaction("🎉", 1, true), reaction("👍", 1, false)}, true, 2},
      {"mine with others", {reaction("👍", 3, true)}, false, 2},
      {"mine, the count already lost", {reaction("👍", 0, true)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageEntity message = storedMessage("hello");
    message.reactions = c.reactions;
    // The direction depends on the member's mark on this emoji alone. With their mark on 🎉 but not
    // on 👍, the toggle still adds and 👍 goes from 1 to 2.
    const ReactionChange change = MessageEdits::toggledReaction(message, "👍", "c1", "me");
    EXPECT_EQ(change.added, c.added);
    EXPECT_EQ(change.count, c.count);
    EXPECT_EQ(change.emoji, "👍");
    EXPECT_EQ(change.userId, "me");
    EXPECT_EQ(change.messageId, "m1");
    EXPECT_EQ(change.conversationId, "c1");
  }
}

TEST(MessageEdits, ARefusedChangeTakesBackOnlyWhatItChanged) {
  // The state before the toggle, to which a refusal returns the reactions.
  MessageEntity before = storedMessage("hello");
  before.reactions = {reaction("👍", 1, false)};
  // While the reaction was on its way the message was edited live.
  MessageEntity current = before;
  current.text = "edited meanwhile";
  current.editedAt = kEditsNow;
  current.reactions = {reaction("👍", 2, true)};
  // Only the reactions come from the earlier copy. Putting the whole copy back would lose the text
  // and edit time that arrived in between.
  const MessageEntity restored = MessageEdits::reactionsRestored(current, before);
  EXPECT_EQ(restored.reactions, before.reactions);
  EXPECT_EQ(restored.text, "edited meanwhile");
  EXPECT_EQ(restored.editedAt, kEditsNow);

  MessageEntity pinned = before;
  // The existing pin has a name and the new one below has none, so the two cannot be mistaken for
  // each other.
  pinned.pin = MessagePinEntity{kEditsNow, QString("Ann")};
  struct PinCase {
    const char* name;
    MessageEntity message;
    bool pinsNow;
  };
  const PinCase pins[] = {{"not pinned", before, true}, {"pinned", pinned, false}};
  for (const PinCase& c : pins) {
    SCOPED_TRACE(c.name);
    const MessagePinChange toggled = MessageEdits::toggledPin(c.message, "c1", kEditsNow);
    EXPECT_EQ(toggled.pin.has_value(), c.pinsNow);
    // A new pin carries the time it was made, as the service's will.
    if (c.pinsNow) {
      // The extra parentheses are needed: without them the macro would split its arguments at the
      // comma inside the braces.
      EXPECT_EQ(toggled.pin, (MessagePinEntity{kEditsNow, std::nullopt}));
    }
    EXPECT_EQ(toggled.seq, c.message.seq);
    // Takes the message as it was before the toggle, so the result is no pin in the first case and
    // Ann's pin in the second.
    const MessagePinChange back = MessageEdits::pinRestored(c.message, "c1");
    EXPECT_EQ(back.pin, std::optional<MessagePinEntity>(c.message.pin));
    EXPECT_EQ(back.messageId, "m1");
    EXPECT_EQ(back.conversationId, "c1");
  }
}

TEST(MessageEdits, VotesAndClosingChangeOnlyThePoll) {
  MessageEntity message = storedMessage("a poll");
  // Without a poll both calls give the message back unchanged, so a vote or closing cannot create
  // a poll.
  EXPECT_EQ(MessageEdits::voted(message, {1}), message);
  EXPECT_EQ(MessageEdits::pollClosed(message, kEditsNow), message);

  PollEntity poll;
  poll.question = "lunch?";
  PollOptionEntity yes;
  yes.id = 1;
  PollOptionEntity no;
  no.id = 2;
  poll.options = {yes, no};
  message.poll = poll;
  // The list is the member's complete choice, stored as given.
  const MessageEntity voted = MessageEdits::voted(message, {2});
  ASSERT_TRUE(voted.poll);
  EXPECT_EQ(voted.poll->myVotes, QList<qint64>{2});
  EXPECT_EQ(voted.text, message.text);
  const MessageEntity closed = MessageEdits::pollClosed(message, kEditsNow);
  ASSERT_TRUE(closed.poll);
  EXPECT_EQ(closed.poll->closedAt, kEditsNow);
  // The closing was made on a returned copy; the message passed in keeps its poll open.
  EXPECT_FALSE(message.poll->closedAt);
}
