/*
 * Checks how ChatRows turns one message entity into the rows a chat list shows: none, one or
 * several, with their ids, kinds, metadata and read status. Each test builds a message with the
 * helpers, adjusts the fields it is about, and passes it to ChatRows with the fixture's context,
 * which holds what the message itself cannot tell, such as who the user is, which thread is open
 * and how far others have read. Metadata is compared by its exact set of keys in several tests, so
 * a key added to a row without need fails them. The translation table is shared by the whole
 * process, so the fixture swaps it in and puts the old one back.
 */
#include "conversation/rows/chat_rows.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

const QDateTime kSent(QDate(2026, 3, 2), QTime(10, 0));

// A plain message from someone other than the user "me". Its seq of 40 is what the read-status and
// quote tests compare against.
MessageEntity msg(const QString& id, const QString& text = {}) {
  MessageEntity m;
  m.id = id;
  m.conversationId = "c1";
  m.senderId = "other";
  m.senderName = "Ana";
  m.text = text;
  m.sentAt = kSent;
  m.seq = 40;
  return m;
}

// An empty url leaves the entity's url unset, which stands for an attachment that has no address
// yet.
AttachmentEntity file(const QString& id, const QString& contentType, const QString& url = {}) {
  AttachmentEntity a;
  a.id = id;
  a.filename = id + ".bin";
  a.contentType = contentType;
  if (!url.isEmpty()) a.url = url;
  a.size = 2048;
  return a;
}

QStringList ids(const QList<ChatRow>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.id;
  return out;
}

// Sorted, so the expected lists in the tests must be written in alphabetical order.
QStringList keys(const ChatRow& row) {
  QStringList out = row.metadata.keys();
  out.sort();
  return out;
}

class RowsFromMessages : public ::testing::Test {
protected:
  void SetUp() override {
    // Kept so that TearDown can restore it: the table belongs to a single shared instance, and
    // later tests would otherwise see only these three strings.
    saved = Translations::instance().table();
    Translations::instance().setTable(
        Json{{"message_deleted", "Deleted"}, {"you_key", "You"}, {"attachment", "Attachment"}});
    context.myId = "me";
  }
  void TearDown() override { Translations::instance().setTable(saved); }
  Json saved;
  ChatRowContext context;
};

TEST_F(RowsFromMessages, ATextIsOneRowWithoutMetadata) {
  const auto rows = ChatRows::fromMessage(msg("m1", "hello"), context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, ChatRowKind::text);
  EXPECT_EQ(rows[0].id, "m1");
  EXPECT_EQ(rows[0].text, "hello");
  EXPECT_EQ(rows[0].authorId, "other");
  EXPECT_EQ(rows[0].createdAt, kSent);
  EXPECT_TRUE(rows[0].metadata.isEmpty());
  EXPECT_EQ(rows[0].status, std::nullopt);
}

// Images are gathered into one row named after the message and the first image, "m1:i1", with the
// message text as its caption.
TEST_F(RowsFromMessages, ATextWithTwoImagesIsOneCaptionedImageRow) {
  // The mention stays as raw markup in the row's text; the name for u1 travels separately in the
  // mentions map.
  MessageEntity m = msg("m1", "look <@u1>");
  m.mentionedUsers.insert("u1", "Ion");
  m.attachments = {file("i1", "image/png", "https://x/1.png"), file("i2", "image/jpeg")};
  const auto rows = ChatRows::fromMessage(m, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, ChatRowKind::image);
  EXPECT_EQ(rows[0].id, "m1:i1");
  EXPECT_EQ(rows[0].source, "https://x/1.png");
  EXPECT_EQ(rows[0].text, "look <@u1>");
  // The second image has no url but keeps its place as an empty string, so positions still match
  // the attachments.
  EXPECT_EQ(rows[0].imageSources(), (QStringList{"https://x/1.png", ""}));
  EXPECT_EQ(rows[0].mentions(), (QVariantMap{{"u1", "Ion"}}));
  // One image without text needs no list of sources: its source field is enough, and the metadata
  // stays empty.
  MessageEntity single = msg("m2");
  single.attachments = {file("i1", "image/png", "https://x/1.png")};
  const auto alone = ChatRows::fromMessage(single, context);
  ASSERT_EQ(alone.size(), 1);
  EXPECT_TRUE(alone[0].metadata.isEmpty());
  EXPECT_TRUE(alone[0].text.isEmpty());
}

// When a message splits, what belongs above it (the quote and the pin) goes on the first row and
// the reactions go on the last, so neither is shown twice. The last row keeps the plain message
// id.
TEST_F(RowsFromMessages, ATextWithAPdfPutsTheFileFirstAndTheReactionsLast) {
  MessageEntity m = msg("m1", "the report");
  m.attachments = {file("f1", "application/pdf", "https://x/r.pdf")};
  // The asterisks are there to show that a quote is reduced to plain text: "**earlier**" becomes
  // "earlier".
  m.replyTo = msg("q1", "**earlier**");
  m.pin = MessagePinEntity{};
  m.reactions = {MessageReactionEntity{"👍", 2, true, {}}};
  const auto rows = ChatRows::fromMessage(m, context);
  ASSERT_EQ(ids(rows), (QStringList{"m1:f1", "m1"}));
  EXPECT_EQ(rows[0].kind, ChatRowKind::file);
  EXPECT_EQ(rows[0].name, "f1.bin");
  EXPECT_EQ(rows[0].size, 2048);
  EXPECT_EQ(rows[0].mimeType, "application/pdf");
  EXPECT_EQ(keys(rows[0]), (QStringList{"pinned", "replyTo"}));
  EXPECT_EQ(rows[0].replyTo()->authorName, "Ana");
  EXPECT_EQ(rows[0].replyTo()->text, "earlier");
  EXPECT_EQ(rows[0].replyTo()->seq, 40);
  EXPECT_EQ(keys(rows[1]), (QStringList{"reactions"}));
  EXPECT_EQ(rows[1].reactions(), (QList<MessageReaction>{{"👍", 2, true}}));
}

TEST_F(RowsFromMessages, AVideoWithoutTypeIsMp4WithItsThumbnail) {
  MessageEntity m = msg("m1");
  AttachmentEntity video = file("v1", "");
  // The helper set an empty string; this removes the type altogether, so only kind can tell that
  // it is a video.
  video.contentType = std::nullopt;
  video.kind = "video";
  video.thumbnailUrl = "https://x/t.jpg";
  video.duration = Duration::fromSeconds(3);
  m.attachments = {video};
  QStringList recorded;
  // The duration is reported through this callback under the row's id, m1:v1, and three seconds
  // read as 3000ms.
  context.recordDuration = [&](const QString& id, Duration d) {
    recorded << id + "=" + d.toString();
  };
  const auto rows = ChatRows::fromMessage(m, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mimeType, "video/mp4");
  EXPECT_EQ(rows[0].metadata.value("video_thumbnail").toString(), "https://x/t.jpg");
  EXPECT_EQ(recorded, (QStringList{"m1:v1=3000ms"}));
}

TEST_F(RowsFromMessages, AForwardedMessageWithACommentComesAsTwoRows) {
  MessageEntity m = msg("m1", "see this");
  // Set so that the edited mark would show up if a forwarded message's rows carried it.
  m.editedAt = kSent;
  ForwardedMessageEntity original;
  original.senderName = "Ion";
  original.text = "original";
  m.forwarded = original;
  const auto rows = ChatRows::fromMessage(m, context);
  // The sender's comment gets a suffixed id and comes first; the forwarded original keeps the
  // message's own id.
  ASSERT_EQ(ids(rows), (QStringList{"m1:comment", "m1"}));
  EXPECT_EQ(rows[0].text, "see this");
  EXPECT_TRUE(rows[0].metadata.isEmpty());
  EXPECT_EQ(rows[1].text, "original");
  EXPECT_EQ(keys(rows[1]), (QStringList{"forwarded"}));  // never "edited"
  EXPECT_EQ(rows[1].forwarded()->senderName, "Ion");
}

TEST_F(RowsFromMessages, DeletedMessagesAndEvents) {
  MessageEntity deleted = msg("m1", "gone");
  deleted.deletedAt = kSent;
  const auto rows = ChatRows::fromMessage(deleted, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, ChatRowKind::system);
  EXPECT_EQ(rows[0].text, "Deleted");
  // The message is still marked deleted, so this shows that a system event is looked at first: it
  // gives no row, not even the "Deleted" one.
  deleted.systemEvent = SystemEventEntity{};
  EXPECT_TRUE(ChatRows::fromMessage(deleted, context).isEmpty());
}

TEST_F(RowsFromMessages, ThreadRepliesShowOnlyInTheirThread) {
  MessageEntity reply = msg("r1", "in thread");
  // The reply belongs to thread 12. It is hidden in the main chat, shown there when the third
  // argument is true, and shown when the context's open thread is also 12.
  reply.threadSeq = 12;
  EXPECT_TRUE(ChatRows::fromMessage(reply, context).isEmpty());
  EXPECT_EQ(ChatRows::fromMessage(reply, context, true).size(), 1);
  context.threadSeq = 12;
  EXPECT_EQ(ChatRows::fromMessage(reply, context).size(), 1);
  MessageEntity post = msg("p1", "the post");
  // A post whose own seq equals the open thread's number is that thread's head, and its row is
  // flagged as such.
  post.seq = 12;
  const auto postRows = ChatRows::fromMessage(post, context);
  ASSERT_EQ(postRows.size(), 1);
  EXPECT_TRUE(postRows[0].flag("threadPost"));
}

TEST_F(RowsFromMessages, MyRowsAreSeenOnceAnotherMemberReadThem) {
  MessageEntity mine = msg("m1", "mine");
  mine.senderId = "me";
  ConversationEntity conversation;
  ConversationMemberEntity other;
  other.ssoId = "other";
  ConversationMemberEntity self;
  self.ssoId = "me";
  self.lastReadSeq = 100;  // my own mark: it must not count as the others'
  // The message has seq 40. Others having read up to 40 or 41 includes it, so it is seen; 39 stops
  // just short, so it is delivered.
  struct Case {
    qint64 othersRead;
    std::optional<ChatRowStatus> status;
  } cases[] = {
      {40, ChatRowStatus::seen}, {39, ChatRowStatus::delivered}, {41, ChatRowStatus::seen}};
  for (const auto& c : cases) {
    other.lastReadSeq = c.othersRead;
    // With the user's own mark of 100 in the list, the 39 case would wrongly become seen if that
    // mark counted.
    conversation.membersPreview = {other, self};
    context.conversation = conversation;
    EXPECT_EQ(ChatRows::fromMessage(mine, context)[0].status, c.status) << c.othersRead;
  }
  // Without a conversation there are no members to look at, and the context's othersSeq takes
  // their place.
  context.conversation = std::nullopt;
  context.othersSeq = 40;
  EXPECT_EQ(ChatRows::statusFor(mine, context), ChatRowStatus::seen);
  EXPECT_EQ(ChatRows::statusFor(msg("m2", "theirs"), context), std::nullopt);
  // A message without a seq cannot be compared with any read mark, so it stays delivered although
  // othersSeq is still 40.
  mine.seq = std::nullopt;
  EXPECT_EQ(ChatRows::statusFor(mine, context), ChatRowStatus::delivered);
}

TEST_F(RowsFromMessages, PostsCarryTheirThreadFields) {
  MessageEntity post = msg("p1", "");
  post.subject = "  Plan  ";
  post.seq = 30;
  post.replyCount = 3;
  post.lastReplySeq = 55;
  MessageEntity latest = msg("r3", "**last**");
  latest.seq = 55;
  post.latestReply = latest;
  // The last reply has seq 55, past the 50 read when the chat was opened, so the post is marked as
  // having an unread reply.
  context.openedReadSeq = 50;
  auto rows = ChatRows::fromMessage(post, context);
  ASSERT_EQ(rows.size(), 1);  // a subject alone is a text row with empty text
  EXPECT_EQ(rows[0].text, "");
  EXPECT_EQ(keys(rows[0]), (QStringList{"latestReply", "replyCount", "subject", "unreadReply"}));
  EXPECT_EQ(rows[0].metadata.value("subject").toString(), "Plan");
  const auto preview = rows[0].metadata.value("latestReply").value<PostReplyPreview>();
  EXPECT_EQ(preview.text, "last");
  EXPECT_TRUE(preview.rows.isEmpty());
  // Keyed by the post's seq, 30. Having seen replies up to 55 covers the latest one, and the mark
  // goes away though openedReadSeq is still 50.
  context.seenReplySeqs.insert(30, 55);
  EXPECT_FALSE(ChatRows::fromMessage(post, context)[0].flag("unreadReply"));
  // Once the replies themselves are loaded, their previews carry full rows, unlike the latestReply
  // preview above, whose rows are empty.
  context.replies.insert(30, {latest});
  rows = ChatRows::fromMessage(post, context);
  const auto replies = previewsOf(rows[0].metadata.value("replies"));
  ASSERT_EQ(replies.size(), 1);
  EXPECT_EQ(replies[0].rows.size(), 1);
}

TEST_F(RowsFromMessages, MyOwnQuoteReadsYou) {
  MessageEntity mine = msg("m1", "x");
  mine.senderId = "me";
  EXPECT_EQ(ChatRows::replyAuthorName(mine, context), "You");
  MessageEntity nameless = msg("m2", "x");
  nameless.senderName = std::nullopt;
  nameless.senderId = "u7";
  // An earlier message from the same sender, u7, does have a name, and the nameless one borrows
  // it.
  context.messages = {msg("m0", "hi")
                          .copyWith(&MessageEntity::senderId, QString("u7"))
                          .copyWith(&MessageEntity::senderName, std::optional<QString>("Dan"))};
  EXPECT_EQ(ChatRows::replyAuthorName(nameless, context), "Dan");
}

}  // namespace
