#pragma once
// The rows a conversation view shows for its messages: one message becomes no row (a thread reply
// in the conversation, a deleted system event), one row or several (a file row per document, one
// image row for all pictures, the text last). The rows carry the metadata the chat list reads:
// quote, forwarded label, reactions, pins, edits, post fields and delivery status.
#include "chat_kit/rows/chat_row.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QHash>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(PollEntity)
Q_DECLARE_METATYPE(MeetingNotesEntity)

// What the view knows when it turns a message into rows.
struct ChatRowContext {
  // The signed-in member's sso id (empty when nobody is signed in).
  QString myId;
  // The post whose thread is shown; none in a conversation view.
  std::optional<qint64> threadSeq;
  // The highest seq another member was last seen reading (from live read marks).
  qint64 othersSeq = 0;
  // The conversation once loaded: its members' read marks and its title.
  std::optional<ConversationEntity> conversation;
  // The member's own read seq when the conversation was opened.
  std::optional<qint64> openedReadSeq;
  // Per post seq, the newest reply seq the member has seen.
  QHash<qint64, qint64> seenReplySeqs;
  // Per post seq, the loaded replies of its thread.
  QHash<qint64, QList<MessageEntity>> replies;
  // The loaded messages, oldest first (names and photos of senders are looked up in them).
  QList<MessageEntity> messages;
  QList<ConversationMemberEntity> members;
  QHash<QString, QString> memberPhotos;
  // Told the duration of every file that has one, under its row id (the voice player's map).
  std::function<void(const QString& rowId, Duration duration)> recordDuration;
  // The conversation's display title, for quotes of messages without a sender name.
  QString conversationTitle;
};

namespace ChatRows {
QList<ChatRow> fromMessage(const MessageEntity& message, const ChatRowContext& context,
                           bool asReply = false);
std::optional<ChatRowStatus> statusFor(const MessageEntity& message, const ChatRowContext& context,
                                       bool isMine = false);
// The highest read seq of the other members: the live marks and every member of the
// conversation's preview except the signed-in member.
qint64 othersReadSeq(const ChatRowContext& context);
ReplyQuote quoteOf(const MessageEntity& message, const ChatRowContext& context);
PostReplyPreview replyPreview(const MessageEntity& reply, const ChatRowContext& context);
QString replyAuthorName(const MessageEntity& message, const ChatRowContext& context);
std::optional<QString> senderName(const QString& ssoId, const ChatRowContext& context);
std::optional<QString> senderPhoto(const QString& ssoId, const ChatRowContext& context);
}  // namespace ChatRows
