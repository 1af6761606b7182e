// The decisions of a send: what the composer's contents send, what the service is asked to store,
// and how the stored answer's rows take the places of the provisional ones.
#include "conversation/pages/messages/pending_sends.h"
#include "conversation/module/support_controller.h"

#include <gtest/gtest.h>

namespace {

// The two values matter in different places: the outgoing message is checked by the id "q1", while
// the request to the service carries the seq.
MessageEntity quoted(qint64 seq) {
  MessageEntity m;
  m.id = "q1";
  m.seq = seq;
  m.text = "earlier";
  return m;
}

// Replacement goes by position, so a row with nothing but an id is enough to follow where it ends
// up.
ChatRow rowWithId(const QString& id) {
  ChatRow row;
  row.id = id;
  return row;
}

QStringList idsOf(const QList<ChatRow>& rows) {
  QStringList ids;
  for (const auto& row : rows) ids << row.id;
  return ids;
}

AttachmentEntity storedAttachment(const QString& id, const QString& type, const QString& url) {
  AttachmentEntity a;
  a.id = id;
  a.filename = id;
  a.contentType = type;
  a.url = url;
  return a;
}

// Restores the version a support chat reports when a test ends.
struct SupportVersion {
  explicit SupportVersion(const QString& text) { SupportController::setVersionText(text); }
  // A destructor also runs when an ASSERT leaves the test early. It clears the text instead of
  // putting back an earlier one, so two of these must not be nested.
  ~SupportVersion() { SupportController::setVersionText(std::nullopt); }
};

}  // namespace

TEST(PendingSends, TheComposersContentsSendOnlyWhatIsMoreThanBlanks) {
  NameMap ann;
  ann.insert("ann", "Ann");
  struct Case {
    const char* name;
    // Filled by position: the text with its mentions and the flag for mentioning all, then the
    // subject, the pictures, the documents and the quoted message.
    ComposerContents composer;
    bool sends;
    // Expected after trimming: "  hi <@ann> " becomes "hi <@ann>" with the mention's markup
    // untouched, and the subject " Plans " becomes "Plans". A subject of blanks alone does not
    // make a send.
    QString text;
    std::optional<QString> subject;
    // Runs parallel to imageNames. A picture with an empty path is left out of both, so "x.png"
    // vanishes and "holiday.jpg" stays at the index of "/tmp/b.jpg".
    QStringList imagePaths;
    QStringList imageNames;
    int documents = 0;
  };
  const ComposerDocument report{"/data/report.pdf", "report.pdf", 120, "1_0"};
  const Case cases[] = {
      {"nothing typed", {{"", {}, false}, {}, {}, {}, {}}, false, {}, {}, {}, {}},
      {"blanks and a blank subject",
       {{" \n ", {}, false}, QString("  "), {}, {}, {}},
       false,
       {},
       {},
       {},
       {}},
      {"a picture that has no file",
       {{"", {}, false}, {}, {{1, "", "a.png"}}, {}, {}},
       false,
       {},
       {},
       {},
       {}},
      {"a padded text",
       {{"  hi <@ann> ", ann, false}, {}, {}, {}, {}},
       true,
       "hi <@ann>",
       {},
       {},
       {}},
      {"a subject alone",
       {{" ", {}, false}, QString(" Plans "), {}, {}, {}},
       true,
       "",
       QString("Plans"),
       {},
       {}},
      {"the pictures with a file, under their own names",
       {{"", {}, false}, {}, {{1, "", "x.png"}, {2, "/tmp/b.jpg", "holiday.jpg"}}, {}, {}},
       true,
       "",
       {},
       {"/tmp/b.jpg"},
       {"holiday.jpg"}},
      {"a document alone", {{"", {}, false}, {}, {}, {report}, {}}, true, "", {}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<OutgoingMessage> out = PendingSends::outgoingOf(c.composer);
    // Has to be an ASSERT, since the lines below dereference the result. A mismatch ends the whole
    // test, not just this case.
    ASSERT_EQ(out.has_value(), c.sends);
    // For contents that send nothing the empty result is the entire expectation; the remaining
    // fields of such a case are not compared.
    if (!out) continue;
    EXPECT_EQ(out->text, c.text);
    EXPECT_EQ(out->subject, c.subject);
    EXPECT_EQ(out->imagePaths, c.imagePaths);
    EXPECT_EQ(out->imageNames, c.imageNames);
    EXPECT_EQ(out->documents.size(), c.documents);
    // The caller names the send.
    EXPECT_TRUE(out->clientId.isEmpty());
  }

  // The mentions and the reply go with the text.
  ComposerContents composer{{"hi <@ann> @all", ann, true}, {}, {}, {}, quoted(41)};
  const auto out = PendingSends::outgoingOf(composer);
  ASSERT_TRUE(out);
  // The lookup is asserted before its result is dereferenced on the next line.
  ASSERT_TRUE(out->mentionedUsers.find("ann"));
  EXPECT_EQ(*out->mentionedUsers.find("ann"), "Ann");
  EXPECT_TRUE(out->mentionsAll);
  ASSERT_TRUE(out->replyTo);
  EXPECT_EQ(out->replyTo->id, "q1");
}

TEST(PendingSends, TheServiceIsAskedForTheSendInThePagesConversationAndThread) {
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, and the
  // version would be gone before the support case builds its context.
  const SupportVersion version("linux 3.1");
  Json context = Json::object();
  context["frontend_version"] = "linux 3.1";
  OutgoingMessage plain;
  plain.clientId = "c1";
  plain.text = "hello";
  // Copied after the client id and text are set, so both sends share "c1" and "hello" and differ
  // only by the subject and the quoted message.
  OutgoingMessage reply = plain;
  reply.subject = "Plans";
  reply.replyTo = quoted(41);
  struct Case {
    const char* name;
    // A reference, so the messages declared above must outlive the table.
    const OutgoingMessage& out;
    std::optional<qint64> threadSeq;
    QStringList attachmentIds;
    bool support;
    // In order: conversation, text, client id, attachment ids, subject, thread seq, seq of the
    // quoted message, context. In the reply case 7 comes from the thread and 41 from quoted(41),
    // so swapping the two would show.
    SendMessageUseCaseParams expected;
  };
  const Case cases[] = {
      {"a text", plain, {}, {}, false, {"conv", "hello", "c1", {}, {}, {}, {}, {}}},
      {"a reply with a subject and files in a thread",
       reply,
       7,
       {"a1", "a2"},
       false,
       {"conv", "hello", "c1", {"a1", "a2"}, QString("Plans"), 7, 41, {}}},
      {"a support chat's text",
       plain,
       {},
       {},
       true,
       {"conv", "hello", "c1", {}, {}, {}, {}, context}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole request is compared, so the first two cases also prove that no context is sent
    // outside a support chat.
    EXPECT_EQ(PendingSends::requestOf(c.out, "conv", c.threadSeq, c.attachmentIds, c.support),
              c.expected);
  }
}

TEST(PendingSends, TheStoredRowsTakeTheProvisionalRowsPlacesByPosition) {
  struct Case {
    const char* name;
    QStringList provisional;
    QStringList stored;
    QList<std::pair<QString, QString>> inPlace;  // an empty stored id: the row only goes
    // Stored rows left over once each provisional row has its partner. With one provisional row
    // "c1" and two stored ones, "m1" takes its place and "m1:file:b" is added.
    QStringList added;
  };
  const Case cases[] = {
      {"as many rows",
       {"c1:0", "c1:file:0"},
       {"m1:a", "m1:file:b"},
       {{"c1:0", "m1:a"}, {"c1:file:0", "m1:file:b"}},
       {}},
      {"fewer stored rows", {"c1:0", "c1"}, {"m1:a"}, {{"c1:0", "m1:a"}, {"c1", ""}}, {}},
      {"more stored rows", {"c1"}, {"m1", "m1:file:b"}, {{"c1", "m1"}}, {"m1:file:b"}},
      {"no provisional rows left", {}, {"m1"}, {}, {"m1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<ChatRow> stored;
    for (const auto& id : c.stored) stored << rowWithId(id);
    const PendingSends::Replacement replacement =
        PendingSends::replacementOf(c.provisional, stored);
    QList<std::pair<QString, QString>> inPlace;
    // A provisional row without a partner has no stored row to dereference. It is written as an
    // empty id, so the swaps can be compared as plain pairs: for "c1:0" and "c1" against "m1:a"
    // alone, the second pair is "c1" with "".
    for (const auto& swap : replacement.inPlace)
      inPlace << std::pair(swap.provisional, swap.stored ? swap.stored->id : QString());
    EXPECT_EQ(inPlace, c.inPlace);
    EXPECT_EQ(idsOf(replacement.added), c.added);
  }
}

TEST(PendingSends, TheStoredAnswerIsTheMembersOwnAndShownOnce) {
  MessageEntity stored;
  stored.id = "m1";
  stored.seq = 9;
  // One attachment and no text, so exactly one row is expected from this message.
  stored.attachments << storedAttachment("a", "image/png", "https://files/a.png");
  OutgoingMessage out;
  out.clientId = "c1";
  out.imagePaths = {"/data/a.png"};

  // Mine even before the service names the sender: delivered, then seen once the others read it.
  ChatRowContext context;
  // No sender is set on the stored message, so a comparison with this id alone could not make the
  // row the member's own.
  context.myId = "me";
  QList<ChatRow> rows = PendingSends::storedRows(stored, out, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].status, ChatRowStatus::delivered);
  // The row keeps showing the local file that was sent, not the address the service returned for
  // it.
  EXPECT_EQ(rows[0].source, "/data/a.png");
  // Equal to the stored message's seq of 9: having read up to and including the message is enough
  // for seen.
  context.othersSeq = 9;
  rows = PendingSends::storedRows(stored, out, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].status, ChatRowStatus::seen);

  // Shown already when a page brought the stored message under its own id.
  MessageEntity provisional;
  // A provisional message carries the client id as its id, which is how it is told apart from the
  // stored one.
  provisional.id = "c1";
  struct Case {
    const char* name;
    QList<MessageEntity> loaded;
    QString answerId;
    bool alreadyShown;
  };
  // In the last case the answer's id "c1" is found in the loaded list, yet that entry is the
  // provisional message itself. Counting it as shown would confuse the placeholder with the
  // answer, so a match on the client id does not count.
  const Case cases[] = {
      {"only the provisional message", {provisional}, "m1", false},
      {"a page brought it beside the provisional one", {provisional, stored}, "m1", true},
      {"a page brought it and dropped the provisional one", {stored}, "m1", true},
      {"the service kept the client id as its id", {provisional}, "c1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so changing the id for one case leaves the stored message in the other cases alone.
    MessageEntity answer = stored;
    answer.id = c.answerId;
    EXPECT_EQ(PendingSends::alreadyShown(c.loaded, answer, "c1"), c.alreadyShown);
  }

  // A voice send's file rows play the recording; a picture's or a plain document's do not.
  OutgoingMessage voice;
  voice.voiceDurationMs = 4200;
  voice.documents << ComposerDocument{"/data/rec.m4a", "rec.m4a", 10, {}};
  OutgoingMessage document;
  // Same document as the voice send, so the duration is the only difference between the two
  // messages.
  document.documents = voice.documents;
  ChatRow file = rowWithId("m2:file:a");
  file.kind = ChatRowKind::file;
  ChatRow image = rowWithId("m2:a");
  image.kind = ChatRowKind::image;
  // Both conditions are needed: the row is a file and the send has a voice duration. Each of the
  // two checks below takes one of them away.
  EXPECT_TRUE(PendingSends::playsRecording(file, voice));
  EXPECT_FALSE(PendingSends::playsRecording(image, voice));
  EXPECT_FALSE(PendingSends::playsRecording(file, document));
}
