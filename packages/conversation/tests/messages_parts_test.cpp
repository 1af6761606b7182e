// The parts the messages controller hands its rules to: which actions a row offers, when the
// member's read mark goes out and who read a message, and the bookkeeping of sends in flight or
// failed with their provisional rows, how the service's pages join what is loaded, and the
// replies under channel posts.
#include "chat_kit/chat_kit.h"
#include "conversation/pages/messages/message_action_rules.h"
#include "conversation/pages/messages/message_pages.h"
#include "conversation/pages/messages/pending_sends.h"
#include "conversation/pages/messages/post_replies.h"
#include "conversation/pages/messages/read_marks.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QDateTime kPartsSentAt(QDate(2026, 5, 1), QTime(9, 0));

// The member's own stored text in a loaded group.
struct MessageActionCase {
  const char* name;
  // Gets the rules, the row and the target together, because an action can depend on the
  // conversation, on what is drawn or on what is stored.
  std::function<void(MessageActionRules&, ChatRow&, MessageActionTarget&)> change;
  // Must be in the order in which the helper below collects the names, since the two lists are
  // compared in order.
  QStringList allowed;
  // Kept apart from the list, because reacting does not follow the other actions: a support chat
  // still allows four of them but no reaction.
  bool canReact;
};

// The names of the row actions the rules allow, in one fixed order.
QStringList allowedBy(const MessageActionRules& rules, const MessageActionTarget& t) {
  // Reacting and closing a poll are not collected here; they have checks of their own.
  QStringList out;
  if (rules.canReply(t)) out << "reply";
  if (rules.canPin(t)) out << "pin";
  if (rules.canForward(t)) out << "forward";
  if (rules.canSeeReaders(t)) out << "readers";
  if (rules.canEdit(t)) out << "edit";
  if (rules.canDelete(t)) out << "delete";
  return out;
}

MessageActionRules rulesIn(ConversationKind kind) {
  MessageActionRules rules;
  // The base for the cases: signed in, loaded, and with the thread, support and agent flags left
  // at their defaults.
  rules.myId = "me";
  rules.loaded = true;
  rules.kind = kind;
  return rules;
}

// A stored text "m1" by `author`, drawn as `row`.
MessageActionTarget storedText(ChatRow& row, const QString& author) {
  // The caller owns the row and the target keeps its address. The row must outlive the target, and
  // a later change to the row is seen through it.
  row.id = "m1";
  row.kind = ChatRowKind::text;
  row.authorId = author;
  row.status = ChatRowStatus::delivered;
  MessageActionTarget t{"m1", &row, MessageEntity{}};
  t.message->id = "m1";
  // The sequence number is what marks the message as stored. A case that clears it gets no actions
  // and no reaction.
  t.message->seq = 5;
  // The author is set on the row and on the message, so a case about someone else's message has to
  // change both.
  t.message->senderId = author;
  t.message->text = "hi";
  t.message->sentAt = kPartsSentAt;
  return t;
}

}  // namespace

TEST(MessageActionRules, EachRowOffersTheActionsItsConversationAndMessageAllow) {
  using R = MessageActionRules;
  using T = MessageActionTarget;
  // In the order the helper collects them; cases that lose nothing expect this whole list.
  const QStringList all{"reply", "pin", "forward", "readers", "edit", "delete"};
  const MessageActionCase cases[] = {
      {"the member's own message in a group", [](R&, ChatRow&, T&) {}, all, true},
      {"someone else's message",
       [](R&, ChatRow& row, T& t) {
         // Readers, editing and deletion go away for another author, while replying, pinning and
         // forwarding remain.
         row.authorId = "ann";
         t.message->senderId = "ann";
       },
       {"reply", "pin", "forward"},
       true},
      {"a failed send",
       [](R&, ChatRow&, T& t) { t.failed = true; },
       {"reply", "pin", "forward", "readers", "delete"},
       true},
      {"not stored yet", [](R&, ChatRow&, T& t) { t.message->seq.reset(); }, {}, false},
      // A deleted message draws as a system row.
      {"deleted",
       [](R&, ChatRow& row, T& t) {
         // The row kind changes as well, to match how a deletion is drawn. The system row case
         // further down shows that this kind alone already removes all actions.
         t.message->deletedAt = kPartsSentAt;
         row.kind = ChatRowKind::system;
       },
       {},
       false},
      {"a row still sending",
       [](R&, ChatRow& row, T& t) {
         // Both signs of sending are set. With the row still sending, deletion is withheld; the
         // next case has only the send in flight and offers it again. Editing is withheld in both.
         row.status = ChatRowStatus::sending;
         t.sending = true;
       },
       {"reply", "pin", "forward", "readers"},
       true},
      {"its send in flight while the row shows delivered",
       [](R&, ChatRow&, T& t) { t.sending = true; },
       {"reply", "pin", "forward", "readers", "delete"},
       true},
      {"in a thread",
       [](R& r, ChatRow&, T&) { r.inThread = true; },
       {"pin", "forward", "readers", "edit", "delete"},
       true},
      {"a support chat",
       [](R& r, ChatRow&, T&) { r.supportChat = true; },
       {"pin", "forward", "readers", "delete"},
       false},
      {"an agent conversation",
       [](R& r, ChatRow&, T&) {
         // An agent chat offers nothing, even though the message is stored and is the member's
         // own.
         r.kind = ConversationKind::agent;
         r.agentChat = true;
       },
       {},
       false},
      {"a direct chat",
       [](R& r, ChatRow&, T&) { r.kind = ConversationKind::dm; },
       {"reply", "pin", "forward", "edit", "delete"},
       true},
      {"a channel",
       [](R& r, ChatRow&, T&) { r.kind = ConversationKind::channel; },
       {"pin", "forward", "edit", "delete"},
       true},
      {"a kind the app does not know",
       [](R& r, ChatRow&, T&) { r.kind.reset(); },
       {"pin", "forward", "edit", "delete"},
       true},
      {"the conversation still loading",
       [](R& r, ChatRow&, T&) {
         // The kind is unset here and in the case before, but the answers differ: an unknown kind
         // in a loaded conversation refuses replies, while one that is still loading allows them.
         r.loaded = false;
         r.kind.reset();
       },
       {"reply", "pin", "forward", "edit", "delete"},
       true},
      {"a system row", [](R&, ChatRow& row, T&) { row.kind = ChatRowKind::system; }, {}, false},
      {"a system event",
       [](R&, ChatRow&, T& t) { t.message->systemEvent = SystemEventEntity{}; },
       {"reply", "edit", "delete"},
       false},
      {"a custom row (a card)",
       [](R&, ChatRow& row, T&) { row.kind = ChatRowKind::custom; },
       {"reply", "pin", "edit", "delete"},
       false},
      {"no row shown", [](R&, ChatRow&, T& t) { t.row = nullptr; }, {"reply"}, false},
      {"a forwarded message's own row",
       [](R&, ChatRow&, T& t) { t.message->forwarded = ForwardedMessageEntity{}; },
       {"reply", "pin", "forward", "readers", "delete"},
       true},
      {"a forwarded message's comment",
       [](R&, ChatRow&, T& t) {
         t.message->forwarded = ForwardedMessageEntity{};
         // The row id brings editing back: it now means the member's own comment instead of the
         // forwarded content shown by the row in the case before.
         t.rowId = "m1:comment";
       },
       all, true},
      {"no text and no files",
       [](R&, ChatRow&, T& t) { t.message->text.clear(); },
       {"reply", "pin", "readers", "delete"},
       true},
      // Blank text is nothing to forward or edit.
      {"blank text",
       [](R&, ChatRow&, T& t) { t.message->text = "  "; },
       {"reply", "pin", "readers", "delete"},
       true},
      {"files without text",
       [](R&, ChatRow&, T& t) {
         // Attachments alone are enough to forward, but editing needs text, so forwarding returns
         // and editing does not.
         t.message->text.clear();
         t.message->attachments << AttachmentEntity{};
       },
       {"reply", "pin", "forward", "readers", "delete"},
       true},
      {"nobody signed in",
       [](R& r, ChatRow& row, T& t) {
         // All three ids are empty and therefore equal. That must not count as the member's own
         // message, or readers, editing and deletion would be offered.
         r.myId.clear();
         row.authorId.clear();
         t.message->senderId.clear();
       },
       {"reply", "pin", "forward"},
       true},
  };
  for (const auto& c : cases) {
    MessageActionRules rules = rulesIn(ConversationKind::group);
    ChatRow row;
    // The base row is filled before the case changes it; the other way round, these values would
    // overwrite the change.
    MessageActionTarget t = storedText(row, "me");
    c.change(rules, row, t);
    EXPECT_EQ(allowedBy(rules, t), c.allowed) << c.name;
    EXPECT_EQ(rules.canReact(t), c.canReact) << c.name;
  }
}

TEST(MessageActionRules, APollClosesOnlyByItsAuthor) {
  MessageActionRules rules = rulesIn(ConversationKind::dm);
  ChatRow row;
  struct Case {
    const char* name;
    QString sender;
    QString myId;
    std::optional<QDateTime> closedAt;
    bool hasPoll;
    bool canClose;
  } cases[] = {
      {"the member's open poll", "me", "me", std::nullopt, true, true},
      {"someone else's poll", "ann", "me", std::nullopt, true, false},
      {"a closed poll", "me", "me", kPartsSentAt, true, false},
      {"nobody signed in", "", "", std::nullopt, true, false},
      {"no poll", "me", "me", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    // The rules are shared by all cases here, so the member is set each time before use.
    rules.myId = c.myId;
    MessageActionTarget poll{"p1", &row, MessageEntity{}};
    poll.message->senderId = c.sender;
    // Without this the poll stays unset, which differs from a poll that has no closing time.
    if (c.hasPoll) {
      PollEntity entity;
      // An unset time means open. The author may close an open poll, but not one that already has
      // a time.
      entity.closedAt = c.closedAt;
      poll.message->poll = entity;
    }
    EXPECT_EQ(rules.canClosePoll(poll), c.canClose) << c.name;
  }
}

TEST(ReadMarks, TheMemberReportsEachHigherMarkOnceAndOneThatWaitedWhenBackInFront) {
  ReadMarks marks;
  // No mark to report gives nothing, even in front.
  EXPECT_EQ(marks.toReport(std::nullopt, true), std::nullopt);
  EXPECT_EQ(marks.toReport(4, true), 4);
  EXPECT_EQ(marks.toReport(4, true), std::nullopt);
  // A lower mark is dropped, so scrolling back from 4 to 3 sends nothing and leaves 4 as reported.
  EXPECT_EQ(marks.toReport(3, true), std::nullopt);
  EXPECT_EQ(marks.reported(), 4);

  // Behind other windows the highest mark waits and nothing is reported.
  EXPECT_EQ(marks.toReport(9, false), std::nullopt);
  EXPECT_EQ(marks.toReport(7, false), std::nullopt);
  // The later 7 does not lower the waiting 9.
  EXPECT_EQ(marks.waiting(), 9);
  EXPECT_EQ(marks.reported(), 4);
  // Handing over the waiting mark also clears it, so the next call gives nothing.
  EXPECT_EQ(marks.takeWaiting(), 9);
  EXPECT_EQ(marks.takeWaiting(), std::nullopt);
  // Taking the waiting mark does not count as reporting it. The caller passes it back in while in
  // front, and only then does it become the reported one.
  EXPECT_EQ(marks.toReport(9, true), 9);

  // A failed report of an older mark changes nothing; of the last one, it goes out again.
  marks.reportFailed(4);
  // The failure of 4 is ignored because 9 has been reported since, so 9 is not sent a second time.
  EXPECT_EQ(marks.toReport(9, true), std::nullopt);
  // This is the last reported mark, so its failure makes the same value reportable again.
  marks.reportFailed(9);
  EXPECT_EQ(marks.toReport(9, true), 9);

  marks.noteOpened(2);
  // The first opening mark is kept, so this later 6 has no effect.
  marks.noteOpened(6);
  EXPECT_EQ(marks.opened(), 2);
  marks.noteReplySeen(5, 8);
  // Called for its effect alone: it leaves 12 waiting, so the next call has both a reported and a
  // waiting mark to forget.
  marks.toReport(12, false);
  // Drops the member's own marks but keeps the opening mark, which goes only with the full reset
  // below.
  marks.forgetOwn();
  EXPECT_EQ(marks.reported(), 0);
  EXPECT_EQ(marks.waiting(), std::nullopt);
  EXPECT_EQ(marks.opened(), 2);
  marks.reset();
  EXPECT_EQ(marks.opened(), std::nullopt);
  EXPECT_TRUE(marks.seenReplies().isEmpty());
}

TEST(ReadMarks, OthersMarksDecideWhoReadAMessage) {
  ReadMarks marks;
  MessageEntity mine;
  mine.senderId = "me";
  // The member's own 20 and the system row's 30 are both above Ann's 10, so the result shows that
  // neither was counted.
  mine.seq = 20;
  MessageEntity system;
  system.senderId = "ann";
  system.seq = 30;
  system.systemEvent = SystemEventEntity{};
  MessageEntity anns;
  anns.senderId = "ann";
  anns.seq = 10;
  // Only the others' messages count, system rows aside.
  EXPECT_TRUE(marks.noteOthersMessages({mine, system, anns}, "me"));
  EXPECT_EQ(marks.othersSeq(), 10);
  // Returns whether the mark rose. The same message again changes nothing.
  EXPECT_FALSE(marks.noteOthersMessages({anns}, "me"));

  auto member = [](const char* id, const char* name, qint64 lastRead) {
    ConversationMemberEntity m;
    m.ssoId = id;
    m.displayName = name;
    m.isActive = true;
    m.lastReadSeq = lastRead;
    // Joined a day before the message was sent, so these members could have read it.
    m.joinedAt = kPartsSentAt.addDays(-1);
    return m;
  };
  ConversationMemberEntity late = member("late", "Late", 99);
  // Joined a minute after the message was sent, so this member is in neither list although the
  // mark of 99 is past it.
  late.joinedAt = kPartsSentAt.addSecs(60);
  ConversationMemberEntity gone = member("gone", "Gone", 99);
  // An inactive member is left out of both lists too, whatever the mark.
  gone.isActive = false;
  // Given out of name order on purpose, since the readers are expected sorted. For the message at
  // 20, the marks alone put zoe and ann past it, and bob and cat short of it.
  const QList<ConversationMemberEntity> members{member("me", "Me", 99),
                                                member("zoe", "zoe", 25),
                                                member("bob", "Bob", 3),
                                                member("cat", "Cat", 19),
                                                member("ann", "Ann", 30),
                                                late,
                                                gone};
  marks.noteMembers(members);
  // A live mark holds as told, and counts as a new mark.
  marks.noteMemberRead("cat", 21);
  // Rises from 10 to 21 through the live mark. Ann's 30 in the member list noted just before does
  // not raise it.
  EXPECT_EQ(marks.othersSeq(), 21);
  EXPECT_EQ(marks.revision(), 1);
  // An older member list does not take a mark back.
  marks.noteMembers({member("cat", "Cat", 2)});

  MessageEntity sent = mine;
  // The sending time is needed to tell who joined too late to count.
  sent.sentAt = kPartsSentAt;
  const auto nameOf = [](const ConversationMemberEntity& m) { return m.displayName; };
  // The names come from the caller's function, so sorting follows what is displayed rather than
  // the ids.
  const ReadMarks::Readers readers = marks.readersOf(sent, members, "me", nameOf);
  auto ids = [](const QList<ConversationMemberEntity>& list) {
    QStringList out;
    for (const auto& m : list) out << m.ssoId;
    return out;
  };
  // Cat's listed 19 falls short of 20, but the live 21 is past it and wins. The member asking is
  // left out despite a mark of 99.
  EXPECT_EQ(ids(readers.read), (QStringList{"ann", "cat", "zoe"}));
  EXPECT_EQ(ids(readers.notRead), (QStringList{"bob"}));
  // A message not stored has no readers; forgetting the members falls back on the list's marks.
  MessageEntity unsent = sent;
  unsent.seq.reset();
  EXPECT_TRUE(marks.readersOf(unsent, members, "me", nameOf).read.isEmpty());
  marks.forgetMembers();
  // With the live marks forgotten, cat falls back to the listed 19 and joins bob among those who
  // have not read the message at 20.
  EXPECT_EQ(ids(marks.readersOf(sent, members, "me", nameOf).notRead), (QStringList{"bob", "cat"}));
}

TEST(PendingSends, ASendKeepsItsStatusUntilItEndsAndAFailedOneWhatItNeedsAgain) {
  PendingSends sends;
  OutgoingMessage out;
  out.clientId = "c1";
  out.text = "hello";
  // An id that was not sent has no status, which differs from a finished or failed one only by
  // what came before.
  EXPECT_EQ(sends.statusOf("c1"), std::nullopt);
  sends.started(out);
  EXPECT_EQ(sends.statusOf("c1"), ChatRowStatus::sending);
  sends.failed(out);
  EXPECT_EQ(sends.statusOf("c1"), ChatRowStatus::error);
  EXPECT_FALSE(sends.isSending("c1"));
  // The whole outgoing message is kept after a failure, since its text and files are needed to
  // send it again.
  ASSERT_TRUE(sends.failedSend("c1"));
  EXPECT_EQ(sends.failedSend("c1")->text, "hello");
  EXPECT_EQ(sends.failedSend("c2"), std::nullopt);
  // Sent again: sending, no longer failed.
  sends.started(out);
  EXPECT_EQ(sends.statusOf("c1"), ChatRowStatus::sending);
  EXPECT_FALSE(sends.isFailed("c1"));
  sends.finished("c1");
  // A finished send leaves no status behind, because the stored message now stands for it.
  EXPECT_EQ(sends.statusOf("c1"), std::nullopt);
  sends.failed(out);
  // Returns whether there was something to drop, so the second call is harmless and gives false.
  EXPECT_TRUE(sends.drop("c1"));
  EXPECT_FALSE(sends.drop("c1"));
  EXPECT_EQ(sends.statusOf("c1"), std::nullopt);
}

TEST(PendingSends, TheLocalEchoShowsTheSendAsTheMemberMadeIt) {
  ChatRowContext context;
  context.myId = "me";
  context.threadSeq = 7;
  OutgoingMessage out;
  out.clientId = "c1";
  out.text = "look <@ann>";
  out.mentionedUsers.insert("ann", "Ann");
  out.subject = "Plans";
  out.imagePaths = {"/data/a.png", "/data/b.png"};
  // One name for two pictures. The first uses it, and the second has to fall back on its file
  // name, "b.png".
  out.imageNames = {"holiday.png"};
  out.documents << ComposerDocument{"/data/report.pdf", "report.pdf", 120, "1_0"};
  // Becomes the provisional message's sending time.
  out.now = kPartsSentAt;

  const MessageEntity provisional =
      PendingSends::provisionalMessage(out, "conv", context.myId, context.threadSeq);
  // Until the message is stored, the client's own id serves as its id, so the rows and the send's
  // status can be found by it.
  EXPECT_EQ(provisional.id, "c1");
  EXPECT_EQ(provisional.conversationId, "conv");
  EXPECT_EQ(provisional.senderId, "me");
  EXPECT_EQ(provisional.threadSeq, 7);
  EXPECT_EQ(provisional.subject, "Plans");
  EXPECT_EQ(provisional.sentAt, kPartsSentAt);
  ASSERT_TRUE(provisional.mentionedUsers.find("ann"));
  EXPECT_EQ(*provisional.mentionedUsers.find("ann"), "Ann");

  PendingSends sends;
  // This send was not marked as started, yet its rows show as sending: an id without a status is
  // drawn that way.
  QList<ChatRow> rows = sends.provisionalRows(out, context);
  // Two pictures share one row and the document gets another, so three files make two rows.
  ASSERT_EQ(rows.size(), 2);
  // The pictures' row holds the text; the document has its own; the subject is on the first.
  EXPECT_EQ(rows[0].id, "c1:0");
  EXPECT_EQ(rows[0].kind, ChatRowKind::image);
  // The row keeps the raw text with its token; the picked name travels beside it in the row's
  // mentions.
  EXPECT_EQ(rows[0].text, out.text);
  EXPECT_EQ(rows[0].source, "/data/a.png");
  EXPECT_EQ(rows[0].metadata.value(ChatRowKeys::imageSources).toStringList(), out.imagePaths);
  EXPECT_EQ(rows[0].metadata.value(ChatRowKeys::subject).toString(), "Plans");
  // Its caption shows the picked name, not the token, while it is sent.
  EXPECT_EQ(rows[0].mentions().value("ann").toString(), "Ann");
  // Documents are numbered on their own from 0, behind a "file" part that keeps them apart from
  // the pictures' "c1:0".
  EXPECT_EQ(rows[1].id, "c1:file:0");
  EXPECT_TRUE(rows[1].mentions().isEmpty());
  EXPECT_EQ(rows[1].name, "report.pdf");
  EXPECT_EQ(rows[1].size, 120);
  // An ordinary document gets no type here; the recording below does.
  EXPECT_TRUE(rows[1].mimeType.isEmpty());
  for (const auto& row : rows) {
    EXPECT_EQ(row.authorId, "me");
    EXPECT_EQ(row.status, ChatRowStatus::sending);
  }

  // Pictures first under the names the member knows, then documents.
  const QList<UploadAttachmentUseCaseParams> uploads = PendingSends::uploadsOf(out);
  // Here each file counts separately, two pictures and one document, unlike the two rows above.
  ASSERT_EQ(uploads.size(), 3);
  EXPECT_EQ(uploads[0].fileName, "holiday.png");
  EXPECT_EQ(uploads[1].fileName, "b.png");
  EXPECT_EQ(uploads[2].filePath, "/data/report.pdf");
  EXPECT_FALSE(uploads[2].voice);

  // A text alone is one text row with the picked names; a failed send's rows show the error.
  OutgoingMessage text;
  text.clientId = "c2";
  text.text = "hi <@ann>";
  text.mentionedUsers.insert("ann", "Ann");
  // The failure is noted before the rows are built, because they take their status from it.
  sends.failed(text);
  rows = sends.provisionalRows(text, context);
  ASSERT_EQ(rows.size(), 1);
  // A text alone keeps the plain client id; the numbered suffixes appear only with files.
  EXPECT_EQ(rows[0].id, "c2");
  EXPECT_EQ(rows[0].kind, ChatRowKind::text);
  EXPECT_EQ(rows[0].status, ChatRowStatus::error);
  EXPECT_EQ(rows[0].mentions().value("ann").toString(), "Ann");

  // A recording: a voice upload with its length, drawn as a voice bubble, played from this
  // computer once stored.
  OutgoingMessage voice;
  voice.clientId = "c3";
  // The length is what makes the document a recording: its row gets an audio type and its upload
  // is marked as voice.
  voice.voiceDurationMs = 4200;
  voice.documents << ComposerDocument{"/data/rec.m4a", "rec.m4a", 10, {}};
  rows = sends.provisionalRows(voice, context);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mimeType, "audio/mp4");
  const auto voiceUploads = PendingSends::uploadsOf(voice);
  ASSERT_EQ(voiceUploads.size(), 1);
  EXPECT_TRUE(voiceUploads[0].voice);
  EXPECT_EQ(voiceUploads[0].duration, Duration{4200});
  QList<ChatRow> stored(1);
  stored[0].kind = ChatRowKind::file;
  stored[0].source = "https://files/rec.m4a";
  // Changes the given rows in place. A file row takes the path of the sent document instead of the
  // stored address.
  PendingSends::keepLocalFiles(stored, voice);
  EXPECT_EQ(stored[0].source, "/data/rec.m4a");
  stored[0].kind = ChatRowKind::image;
  stored[0].source = "https://files/a.png";
  // The same row is used again as a picture row, so it now takes the first picture's path and the
  // full list of picture paths.
  PendingSends::keepLocalFiles(stored, out);
  EXPECT_EQ(stored[0].source, "/data/a.png");
  EXPECT_EQ(stored[0].metadata.value(ChatRowKeys::imageSources).toStringList(), out.imagePaths);
}

namespace {

// A message "id" at `seq` (none: not stored yet), sent under `clientId` when given.
MessageEntity pageMessage(const QString& id, std::optional<qint64> seq,
                          const QString& clientId = {}) {
  MessageEntity m;
  m.id = id;
  // An empty value stands for a message that is not stored yet, as with the "local" ones below.
  m.seq = seq;
  // Left unset when not given, so two messages without a client id cannot match on an empty one.
  if (!clientId.isEmpty()) m.clientMsgId = clientId;
  return m;
}

QStringList idsIn(const QList<MessageEntity>& list) {
  QStringList ids;
  for (const auto& m : list) ids << m.id;
  return ids;
}

struct PageMergeCase {
  const char* name;
  bool latest;  // the newest page after a reconnect, else the first page
  QList<MessageEntity> loaded;
  MessagesPageEntity page;
  QStringList shown;
  // Comes from the page and not from what is loaded: 5 in the first case although a message at 9
  // is kept, and 0 for an empty page.
  qint64 lastSeq;
  // Empty when the older history stays, because the newest page then says nothing about whether
  // more lies before it.
  std::optional<bool> hasMore;
};

}  // namespace

TEST(MessagePages, APageJoinsWhatIsLoadedByItsSeqs) {
  // A short name for the table. Passing the arguments on as they come keeps the client id
  // optional.
  const auto m = [](const auto&... fields) { return pageMessage(fields...); };
  // Pages list their messages out of order and the result must rise by number, with unsent ones
  // last. In the first case the page covers 3 to 5, so the cached 1 goes, 4 appears once, and 9
  // and the unsent message stay.
  const PageMergeCase cases[] = {
      {"the first page replaces cached rows and keeps newer and unsent ones",
       false,
       {m("c1", 1), m("c4", 4), m("live", 9), m("local", std::nullopt)},
       {{m("p5", 5), m("p3", 3), m("c4", 4)}, true, 0},
       {"p3", "c4", "p5", "live", "local"},
       5,
       true},
      {"a provisional message whose stored copy came with the page goes",
       false,
       {m("client-1", std::nullopt)},
       {{m("s7", 7, "client-1")}, false, 0},
       {"s7"},
       7,
       false},
      {"an empty first page keeps everything loaded",
       false,
       {m("a", 2), m("b", std::nullopt)},
       {{}, false, 0},
       {"a", "b"},
       0,
       false},
      {"the newest page reaching into the history keeps what is older",
       true,
       {m("o1", 1), m("o2", 2), m("o3", 3)},
       {{m("n4", 4), m("o3", 3)}, true, 0},
       {"o1", "o2", "o3", "n4"},
       4,
       std::nullopt},
      {"the newest page past the history starts it again",
       true,
       {m("o1", 1), m("o2", 2), m("local", std::nullopt)},
       {{m("n9", 9), m("n8", 8)}, true, 0},
       {"n8", "n9", "local"},
       9,
       true},
      {"the newest page with nothing older keeps the history",
       true,
       {m("o1", 1), m("o2", 2)},
       {{m("n9", 9)}, false, 0},
       {"o1", "o2", "n9"},
       9,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The newest page is joined only if no gap is possible. A page from 3 meets history ending at
    // 3 and joins it. A page from 8 with more before it may leave a gap after 2, so the old
    // history is dropped. With nothing more before the page, the history stays.
    const MessagePages::Merged merged = c.latest ? MessagePages::latestPage(c.loaded, c.page)
                                                 : MessagePages::firstPage(c.loaded, c.page);
    EXPECT_EQ(idsIn(merged.messages), c.shown);
    EXPECT_EQ(merged.lastSeq, c.lastSeq);
    EXPECT_EQ(merged.hasMore, c.hasMore);
    // Lists what the page brought, including messages that were loaded already.
    EXPECT_EQ(merged.pageIds, MessagePages::idsOf(c.page.messages));
  }
}

TEST(MessagePages, AnOlderPageAddsOnlyWhatIsNotLoadedBeforeTheLoadedOnes) {
  QList<MessageEntity> loaded{pageMessage("local", std::nullopt), pageMessage("m5", 5),
                              pageMessage("m6", 6)};
  // The first stored message gives the anchor. The unsent one in front has no number to ask from
  // and is skipped.
  EXPECT_EQ(MessagePages::olderAnchor(loaded), 5);
  EXPECT_EQ(MessagePages::olderAnchor({pageMessage("local", std::nullopt)}), std::nullopt);
  const MessagesPageEntity page{
      {pageMessage("m4", 4), pageMessage("m5", 5), pageMessage("m2", 2)}, true, 0};
  QList<MessageEntity> fresh = MessagePages::olderFresh(loaded, page);
  // The message at 5 is loaded already and is left out; the rest is sorted, so 4 and 2 become 2
  // and 4.
  EXPECT_EQ(idsIn(fresh), (QStringList{"m2", "m4"}));
  // The new messages are moved in, so that list must not be used afterwards. The loaded ones keep
  // their order, including the unsent one.
  MessagePages::prepend(loaded, std::move(fresh));
  EXPECT_EQ(idsIn(loaded), (QStringList{"m2", "m4", "local", "m5", "m6"}));
  // Exact capacity shows that joining leaves no spare room allocated.
  EXPECT_EQ(loaded.capacity(), loaded.size());
}

TEST(PostReplies, APostsRepliesAreAskedOnceAndTheMembersOwnEchoIsNotShownAgain) {
  PostReplies replies;
  // True tells the caller to ask the service now; while that is under way, a second call gives
  // false.
  EXPECT_TRUE(replies.startLoading(3));
  EXPECT_FALSE(replies.startLoading(3)) << "asked again while loading";
  replies.finishLoading(3);
  EXPECT_TRUE(replies.startLoading(3)) << "after a failure it can be asked again";
  // Ends the loading without storing anything, which is how a failure looks. Storing replies is
  // what stops later asking.
  replies.finishLoading(3);
  replies.store(3, {pageMessage("r1", 4)});
  EXPECT_FALSE(replies.startLoading(3)) << "asked again once loaded";

  // The same id is already stored, so this adds nothing; r2 on the next line is new and is
  // appended.
  replies.add(3, pageMessage("r1", 4));
  replies.add(3, pageMessage("r2", 6));
  // The replies of post 8 were not loaded, so this one is not kept. A list holding it alone would
  // pass for the complete replies.
  replies.add(8, pageMessage("r9", 9));
  EXPECT_EQ(idsIn(replies.loaded().value(3)), (QStringList{"r1", "r2"}));
  EXPECT_FALSE(replies.isLoaded(8));
  MessageEntity post = pageMessage("p8", 8);
  // Loaded replies give the answer themselves, here 6 from r2.
  EXPECT_EQ(replies.newestSeq(3, pageMessage("p3", 3)), 6);
  EXPECT_EQ(replies.newestSeq(8, post), std::nullopt);
  // Without loaded replies, the post's own latest reply is used instead.
  post.latestReply = pageMessage("r9", 9);
  EXPECT_EQ(replies.newestSeq(8, post), 9);

  replies.noteSent("client-1");
  // The stored copy has its own id, "s1", and is recognised by the client id it was sent under.
  EXPECT_TRUE(replies.isOwnEcho(pageMessage("s1", 10, "client-1")));
  // A failed send is forgotten, so a message that later arrives under that client id would be
  // shown.
  replies.sendFailed("client-1");
  EXPECT_FALSE(replies.isOwnEcho(pageMessage("s1", 10, "client-1")));
  replies.noteSent("s2");
  // This message has no client id, so it is recognised by its own id, noted just before.
  EXPECT_TRUE(replies.isOwnEcho(pageMessage("s2", 11)));

  replies.reset();
  EXPECT_TRUE(replies.isEmpty());
  // The loaded replies are gone after the reset, so the post can be asked for again.
  EXPECT_TRUE(replies.startLoading(3));
  EXPECT_TRUE(replies.isOwnEcho(pageMessage("s2", 11))) << "sent replies outlive a reset";
}
