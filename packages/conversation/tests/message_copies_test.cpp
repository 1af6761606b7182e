// What a row copies: the text of text rows and captioned pictures with mentions written out, the
// forwarded text except on the comment row, the agent chat's rows as shown, and the pictures or
// the one file of a row that have an address; nothing for deleted messages and system events.
#include "conversation/pages/messages/message_copies.h"
#include "conversation/agent/agent_chat_row.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// A fixed time, so deletions and agent rows are the same on each run. No expected text below
// contains it.
const QDateTime kCopiedAt(QDate(2026, 5, 3), QTime(10, 30));

// A stored message "m1" by ann mentioning bob, drawn as a text row "m1".
struct CopyScene {
  // The row and the message hold different texts on purpose: a result of "shown text" was read
  // from the row, and "hello @Bob" from the message.
  ChatRow row;
  std::optional<MessageEntity> message;
  bool agentChat = false;
  CopyScene() {
    row.id = "m1";
    row.kind = ChatRowKind::text;
    row.text = "shown text";
    MessageEntity m;
    m.id = "m1";
    m.seq = 4;
    m.senderId = "ann";
    // The outer blanks and the mention token let one text check both trimming and names: "  hello
    // <@bob>  " must become "hello @Bob".
    m.text = "  hello <@bob>  ";
    m.mentionedUsers.insert("bob", "Bob");
    message = m;
  }
};

// The file name is built from the id, "p1" giving "p1.bin". The media test rebuilds that name from
// the last part of the address, so an address passed here has to end in the id.
AttachmentEntity copyAttachment(const QString& id, const QString& type, const QString& url) {
  AttachmentEntity a;
  a.id = id;
  a.filename = id + ".bin";
  a.contentType = type;
  // An empty argument leaves the address unset instead of storing an empty string, which is how
  // "p2" becomes a picture without an address.
  if (!url.isEmpty()) a.url = url;
  return a;
}

struct CopyTextCase {
  const char* name;
  // Runs on a fresh scene, so a case states just its difference from the plain text row and cannot
  // affect the next one.
  std::function<void(CopyScene&)> change;
  QString text;
};

struct CopyMediaCase {
  const char* name;
  std::function<void(CopyScene&)> change;
  QStringList sources;
  // Compared with each copied item, so it has no effect in cases that expect an empty list.
  bool images;
};

// Two pictures (one without an address) and a document, as a message's attachments.
void withAttachments(CopyScene& s) {
  // The message is copied out, changed and put back. The scene must still hold a message here,
  // since reading an empty optional is undefined.
  auto m = *s.message;
  // One attachment for each outcome: an image row keeps p1, drops p2 for want of an address, and
  // drops d1 because it is not a picture.
  m.attachments = {copyAttachment("p1", "image/png", "https://files.example/p1"),
                   copyAttachment("p2", "image/jpeg", ""),
                   copyAttachment("d1", "application/pdf", "https://files.example/d1")};
  s.message = m;
}

}  // namespace

TEST(MessageCopies, EachRowCopiesTheTextItShowsOrNothing) {
  const CopyTextCase cases[] = {
      {"a text row, trimmed, mentions written out", [](CopyScene&) {}, "hello @Bob"},
      {"a captioned picture",
       [](CopyScene& s) {
         s.row.kind = ChatRowKind::image;
         // The row's caption differs from the message's text, and the expected "hello @Bob" shows
         // that the message is what gets copied.
         s.row.text = "caption";
       },
       "hello @Bob"},
      {"a picture without a caption",
       [](CopyScene& s) {
         s.row.kind = ChatRowKind::image;
         // The message still has its text; the empty caption on the row is what makes the result
         // empty.
         s.row.text.clear();
       },
       ""},
      {"a file row", [](CopyScene& s) { s.row.kind = ChatRowKind::file; }, ""},
      {"a deleted message",
       [](CopyScene& s) {
         auto m = *s.message;
         // The text and the row stay as they were, so the empty result can come from the deletion
         // alone.
         m.deletedAt = kCopiedAt;
         s.message = m;
       },
       ""},
      {"a system event",
       [](CopyScene& s) {
         auto m = *s.message;
         m.systemEvent = SystemEventEntity{};
         s.message = m;
       },
       ""},
      {"a message not loaded", [](CopyScene& s) { s.message.reset(); }, ""},
      {"a forwarded message gives the forwarded text",
       [](CopyScene& s) {
         auto m = *s.message;
         ForwardedMessageEntity f;
         f.text = " from <@cy> ";
         // Cy is known to the forward and not to the outer message, so "@Cy" appears only if the
         // forward's own names are used.
         f.mentionedUsers.insert("cy", "Cy");
         m.forwarded = f;
         s.message = m;
       },
       "from @Cy"},
      {"the comment row of a forward gives the member's own text",
       [](CopyScene& s) {
         auto m = *s.message;
         ForwardedMessageEntity f;
         f.text = "from elsewhere";
         m.forwarded = f;
         s.message = m;
         // The suffix on the row id selects the member's own text. With the plain id "m1" the same
         // message would give "from elsewhere", as in the case before.
         s.row.id = "m1:comment";
       },
       "hello @Bob"},
      {"an agent chat's text row as shown",
       [](CopyScene& s) {
         s.agentChat = true;
         s.row.text = " as shown ";
       },
       "as shown"},
      {"an agent chat copies even without a loaded message",
       [](CopyScene& s) {
         s.agentChat = true;
         // In an ordinary chat a missing message copies nothing; here the row alone is enough.
         s.message.reset();
       },
       "shown text"},
      {"an agent's answer",
       [](CopyScene& s) {
         s.agentChat = true;
         // This replaces the whole row, so its id "a1" no longer matches the stored message "m1".
         s.row = AgentChatRow::row("a1", AgentRowKind::answer, kCopiedAt, " the answer ");
       },
       "the answer"},
      {"an agent's reasoning",
       [](CopyScene& s) {
         s.agentChat = true;
         s.row = AgentChatRow::row("a2", AgentRowKind::reasoning, kCopiedAt, "thinking");
       },
       "thinking"},
      {"an agent's typing row",
       [](CopyScene& s) {
         s.agentChat = true;
         // The row does carry text, so it is the typing kind that keeps "working" from being
         // copied.
         s.row = AgentChatRow::row("a3", AgentRowKind::typing, kCopiedAt, "working");
       },
       ""},
      {"a deleted message in an agent chat still copies its row",
       [](CopyScene& s) {
         s.agentChat = true;
         auto m = *s.message;
         m.deletedAt = kCopiedAt;
         s.message = m;
       },
       "shown text"},
  };
  for (const auto& c : cases) {
    CopyScene s;
    c.change(s);
    EXPECT_EQ(MessageCopies::textOf(&s.row, s.message, s.agentChat), c.text) << c.name;
  }
  CopyScene s;
  // A null string compares equal to an empty one in Qt, so these two checks accept either.
  EXPECT_EQ(MessageCopies::textOf(nullptr, s.message, false), QString()) << "no row";
  EXPECT_EQ(MessageCopies::textOf(nullptr, s.message, true), QString()) << "no agent row";
}

TEST(MessageCopies, APictureRowCopiesItsPicturesAndAFileRowItsOneFile) {
  const CopyMediaCase cases[] = {
      {"an image row: the pictures with an address",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::image;
       },
       {"https://files.example/p1"},
       true},
      {"a file row: its own file",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::file;
         // A file row's id is the message id, a colon and the attachment id, so "m1:d1" picks d1
         // out of the three attachments.
         s.row.id = "m1:d1";
       },
       {"https://files.example/d1"},
       false},
      {"a file row of a file without an address",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::file;
         // The attachment p2 exists, so the empty list comes from its missing address and not from
         // a failed lookup.
         s.row.id = "m1:p2";
       },
       {},
       false},
      {"a text row", [](CopyScene& s) { withAttachments(s); }, {}, false},
      {"an agent chat",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::image;
         // Row and attachments match the first case, which copies p1; the agent flag alone empties
         // the list.
         s.agentChat = true;
       },
       {},
       false},
      {"a deleted message",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::image;
         auto m = *s.message;
         m.deletedAt = kCopiedAt;
         s.message = m;
       },
       {},
       false},
      {"a system event",
       [](CopyScene& s) {
         withAttachments(s);
         s.row.kind = ChatRowKind::image;
         auto m = *s.message;
         m.systemEvent = SystemEventEntity{};
         s.message = m;
       },
       {},
       false},
  };
  for (const auto& c : cases) {
    CopyScene s;
    c.change(s);
    const QList<CopiedMediaItem> items = MessageCopies::mediaOf(&s.row, s.message, s.agentChat);
    QStringList sources;
    for (const auto& item : items) {
      sources << item.source;
      EXPECT_EQ(item.isImage, c.images) << c.name;
      EXPECT_EQ(item.name, item.source.section('/', -1) + ".bin") << c.name;
    }
    // Compared after the loop, because the checks inside it do not run for an empty list and would
    // miss a lost item.
    EXPECT_EQ(sources, c.sources) << c.name;
  }
  CopyScene s;
  withAttachments(s);
  EXPECT_TRUE(MessageCopies::mediaOf(nullptr, s.message, false).isEmpty()) << "no row";
}
