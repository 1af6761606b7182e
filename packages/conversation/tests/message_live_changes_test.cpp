// What the realtime stream's changes do to a loaded message: edits keep what they do not carry,
// reactions follow their counts and the member's own mark, a poll keeps or finds the member's
// votes, an attachment takes only the fields its update carries, and the pin bar follows pins.
#include "conversation/pages/messages/message_live_changes.h"

#include <gtest/gtest.h>

namespace {

// One fixed time for edits, deletions and pins, so results can be compared exactly.
const QDateTime kLiveAt(QDate(2026, 5, 2), QTime(14, 0));

MessageEntity liveMessage(const QString& id) {
  MessageEntity m;
  m.id = id;
  m.seq = 3;
  m.senderId = "ann";
  m.text = "first";
  return m;
}

AttachmentEntity liveAttachment(const QString& id) {
  AttachmentEntity a;
  a.id = id;
  a.filename = id + ".png";
  return a;
}

MessageReactionEntity liveReaction(const QString& emoji, qint64 count, bool me,
                                   const QStringList& users) {
  MessageReactionEntity r;
  r.emoji = emoji;
  r.count = count;
  r.me = me;
  // Names are the ids in capitals, "bob" giving "BOB", to agree with the names in the reaction
  // changes below.
  for (const QString& u : users) r.users.insert(u, u.toUpper());
  return r;
}

// Gives the ids in the map's own order. Comparing two reactions through it leaves their names
// unchecked.
QStringList usersOf(const MessageReactionEntity& r) {
  QStringList ids;
  for (const auto& [id, name] : r.users) ids << id;
  return ids;
}

}  // namespace

TEST(MessageLiveChanges, AnEditKeepsTheAttachmentsItDoesNotCarry) {
  MessageEntity message = liveMessage("m1");
  message.attachments = {liveAttachment("a1")};
  // An edit arrives as a whole message with the same id. Its attachment list is empty here, which
  // is read as not carried rather than as all removed.
  MessageEntity edit = liveMessage("m1");
  edit.text = "second";
  edit.editedAt = kLiveAt;
  edit.mentionsAll = true;
  const MessageEntity textOnly = MessageLiveChanges::edited(message, edit);
  EXPECT_EQ(textOnly.text, "second");
  EXPECT_EQ(textOnly.editedAt, kLiveAt);
  EXPECT_TRUE(textOnly.mentionsAll);
  EXPECT_EQ(textOnly.attachments, message.attachments);

  // Once the edit does carry attachments they replace the old list: a2 stands alone and a1 is not
  // kept beside it.
  edit.attachments = {liveAttachment("a2")};
  EXPECT_EQ(MessageLiveChanges::edited(message, edit).attachments, edit.attachments);
  EXPECT_EQ(MessageLiveChanges::deleted(message, kLiveAt).deletedAt, kLiveAt);
}

TEST(MessageLiveChanges, AReactionFollowsItsCountAndOnlyTheMembersOwnMark) {
  struct Case {
    const char* name;
    QList<MessageReactionEntity> before;
    // Its count is the new total, not a difference. Bob adding to a count of 1 therefore arrives
    // as 2.
    ReactionChange change;
    // The 👍 reaction after the change; none when it went.
    std::optional<MessageReactionEntity> after;
  };
  const ReactionChange bobAdds{"c1", "m1", "👍", 2, true, "bob", "BOB"};
  const ReactionChange meAdds{"c1", "m1", "👍", 1, true, "me", "ME"};
  const ReactionChange bobTakesBack{"c1", "m1", "👍", 1, false, "bob", "BOB"};
  // Used twice: once to remove a reaction that is there, and once on a message without it, where
  // no entry with a count of 0 may appear.
  const ReactionChange lastTakesBack{"c1", "m1", "👍", 0, false, "me", "ME"};
  const Case cases[] = {
      {"another member adds to mine",
       {liveReaction("👍", 1, true, {"me"})},
       bobAdds,
       liveReaction("👍", 2, true, {"me", "bob"})},
      {"the member's first", {}, meAdds, liveReaction("👍", 1, true, {"me"})},
      {"another member's first",
       {},
       ReactionChange{"c1", "m1", "👍", 1, true, "bob", "BOB"},
       liveReaction("👍", 1, false, {"bob"})},
      {"another member takes theirs back",
       {liveReaction("👍", 2, true, {"me", "bob"})},
       bobTakesBack,
       liveReaction("👍", 1, true, {"me"})},
      {"the last one taken back",
       {liveReaction("👍", 1, true, {"me"})},
       lastTakesBack,
       std::nullopt},
      {"taken back from nothing", {}, lastTakesBack, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageEntity message = liveMessage("m1");
    message.reactions = c.before;
    // A second emoji is added in each case, including those that start empty, to show that a
    // change leaves other reactions alone.
    message.reactions << liveReaction("🎉", 1, false, {"cid"});
    // The last argument is the signed-in member. Bob's change leaves their mark as it was: still
    // set in the first case, and unset when Bob is the first to react.
    const MessageEntity after = MessageLiveChanges::reacted(message, c.change, "me");
    std::optional<MessageReactionEntity> thumbs;
    bool partyKept = false;
    for (const auto& r : after.reactions) {
      if (r.emoji == "👍") thumbs = r;
      // The two comparisons join before the result is gathered, so one 🎉 with its count intact
      // sets the flag and later reactions cannot clear it.
      partyKept |= r.emoji == "🎉" && r.count == 1;
    }
    EXPECT_TRUE(partyKept);
    // Both must be present or both absent before the fields are compared; when both are absent the
    // case is done.
    ASSERT_EQ(thumbs.has_value(), c.after.has_value());
    if (!thumbs) continue;
    EXPECT_EQ(thumbs->count, c.after->count);
    EXPECT_EQ(thumbs->me, c.after->me);
    EXPECT_EQ(usersOf(*thumbs), usersOf(*c.after));
  }
}

TEST(MessageLiveChanges, APollKeepsOrFindsTheMembersVotes) {
  PollOptionEntity yes;
  yes.id = 1;
  // The member's votes differ by source, so the result tells which was used: 1 from the named
  // voters, 2 from the poll already shown, 7 from the change itself.
  yes.voterIds = {"me", "ann"};
  PollOptionEntity no;
  no.id = 2;
  no.voterIds = {"bob"};
  PollEntity shown;
  shown.myVotes = {2};
  PollEntity incoming;
  incoming.options = {yes, no};
  incoming.myVotes = {7};
  struct Case {
    const char* name;
    bool anonymous;
    // Decides first. When it is false the votes in the change are ignored, and the voter lists or
    // the poll already shown supply them instead.
    bool hasMyVotes;
    QList<qint64> mine;
  };
  const Case cases[] = {
      {"the change carries the member's votes", false, true, {7}},
      {"another member's vote, named voters", false, false, {1}},
      {"another member's vote, anonymous", true, false, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageEntity message = liveMessage("m1");
    message.poll = shown;
    PollEntity poll = incoming;
    // Anonymity is what separates the last two cases: named voters can be searched for "me", and
    // an anonymous poll falls back on the votes already shown.
    poll.anonymous = c.anonymous;
    const MessageEntity after =
        MessageLiveChanges::pollChanged(message, PollChange{"c1", "m1", poll, c.hasMyVotes}, "me");
    ASSERT_TRUE(after.poll);
    EXPECT_EQ(after.poll->myVotes, c.mine);
    // The shown poll has no options, so two of them prove that the rest of the poll was taken from
    // the change.
    EXPECT_EQ(after.poll->options.size(), 2);
  }
  // An anonymous poll not shown before: no votes of the member yet.
  PollEntity anonymous = incoming;
  anonymous.anonymous = true;
  const MessageEntity first = MessageLiveChanges::pollChanged(
      liveMessage("m2"), PollChange{"c1", "m2", anonymous, false}, "me");
  ASSERT_TRUE(first.poll);
  // The change still holds a vote for 7, but it is not marked as the member's, and there is no
  // earlier poll to take votes from.
  EXPECT_TRUE(first.poll->myVotes.isEmpty());
}

TEST(MessageLiveChanges, AnAttachmentTakesOnlyTheFieldsItsUpdateCarries) {
  MessageEntity message = liveMessage("m1");
  AttachmentEntity uploading = liveAttachment("a1");
  uploading.url = QString("https://files.test/a1");
  uploading.width = 40;
  message.attachments = {uploading, liveAttachment("a2")};

  // Only the id, thumbnail and height are filled in. The address, width and file name are left
  // unset and must not wipe the stored values.
  AttachmentEntity done;
  done.id = "a1";
  done.thumbnailUrl = QString("https://files.test/a1-thumb");
  done.height = 30;
  const auto updated = MessageLiveChanges::attachmentUpdated(message, AttachmentUpdate{"m1", done});
  // The result is empty when the message has no attachment with that id, so it is asserted before
  // use.
  ASSERT_TRUE(updated);
  // Refers into the result above, so it is valid only while that result lives.
  const AttachmentEntity& a1 = updated->attachments.at(0);
  EXPECT_EQ(a1.url, uploading.url);
  EXPECT_EQ(a1.width, uploading.width);
  EXPECT_EQ(a1.thumbnailUrl, done.thumbnailUrl);
  EXPECT_EQ(a1.height, done.height);
  EXPECT_EQ(a1.filename, "a1.png");
  EXPECT_EQ(updated->attachments.at(1), message.attachments.at(1));

  // An unknown id gives no result at all, rather than a new attachment or an unchanged message.
  done.id = "a9";
  EXPECT_FALSE(MessageLiveChanges::attachmentUpdated(message, AttachmentUpdate{"m1", done}));
}

TEST(MessageLiveChanges, ThePinBarFollowsPinsTheLatestFirst) {
  const MessagePinEntity pin{kLiveAt, QString("Ann")};
  MessageEntity older = liveMessage("old");
  // A default pin, different from the one above, so a later check can tell that it was replaced.
  older.pin = MessagePinEntity{};
  const QList<MessageEntity> bar{older};
  MessageEntity loaded = liveMessage("m1");

  // A pin of a message neither loaded nor in the bar asks the bar again; an unpin never does.
  EXPECT_TRUE(MessageLiveChanges::asksPins(bar, false, MessagePinChange{"c1", "m9", pin, 9}));
  // The second argument says that the message is loaded, so the bar can be built from it without
  // asking.
  EXPECT_FALSE(MessageLiveChanges::asksPins(bar, true, MessagePinChange{"c1", "m1", pin, 3}));
  // Not loaded, but already in the bar, so the copy there is enough.
  EXPECT_FALSE(MessageLiveChanges::asksPins(bar, false, MessagePinChange{"c1", "old", pin, 3}));
  EXPECT_FALSE(
      MessageLiveChanges::asksPins(bar, false, MessagePinChange{"c1", "m9", std::nullopt, 9}));

  // The pin is put on the loaded message first, since that message is what enters the bar.
  loaded.pin = pin;
  const QList<MessageEntity> pinned =
      MessageLiveChanges::pinsAfter(bar, loaded, MessagePinChange{"c1", "m1", pin, 3});
  ASSERT_EQ(pinned.size(), 2);
  EXPECT_EQ(pinned.at(0).id, "m1");
  EXPECT_EQ(pinned.at(1).id, "old");

  // Pinned again while in the bar (not loaded): moved to the front with the new pin.
  const QList<MessageEntity> again =
      MessageLiveChanges::pinsAfter(pinned, std::nullopt, MessagePinChange{"c1", "old", pin, 3});
  // Still two, so the repeated pin moved the message instead of listing it twice.
  ASSERT_EQ(again.size(), 2);
  EXPECT_EQ(again.at(0).id, "old");
  EXPECT_EQ(std::optional<MessagePinEntity>(again.at(0).pin), std::optional(pin));

  const QList<MessageEntity> unpinned = MessageLiveChanges::pinsAfter(
      again, std::nullopt, MessagePinChange{"c1", "m1", std::nullopt, 3});
  // The unpin removes m1 by its id alone; the message did not have to be loaded.
  ASSERT_EQ(unpinned.size(), 1);
  EXPECT_EQ(unpinned.at(0).id, "old");
}
