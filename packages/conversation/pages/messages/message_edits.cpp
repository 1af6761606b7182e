/*
 * Works out what to show for an edit, reaction, pin or vote, and sends nothing itself. Each toggle
 * reads the present state and gives its opposite. The two restoring functions need the message
 * from before the toggle, so the caller has to keep that copy until the answer is in.
 */
#include "conversation/pages/messages/message_edits.h"

#include <algorithm>

MessageEdits::Save MessageEdits::save(const MessageEntity& message, const MentionEncoding& encoded,
                                      const QDateTime& now) {
  Save out;
  const QString trimmed = encoded.text.trimmed();
  if (trimmed.isEmpty()) {
    out.keepsOpen = true;
    return out;
  }
  if (trimmed == message.text) return out;
  MessageEntity edited = message;
  edited.text = trimmed;
  edited.editedAt = now;
  edited.mentionsAll = encoded.mentionsAll;
  // Names are merged into those the message already has; none is taken out.
  for (const auto& [ssoId, name] : encoded.mentionedUsers)
    edited.mentionedUsers.insert(ssoId, name);
  out.shown = std::move(edited);
  return out;
}

ReactionChange MessageEdits::toggledReaction(const MessageEntity& message, const QString& emoji,
                                             const QString& conversationId, const QString& myId) {
  bool mine = false;
  qint64 count = 0;
  for (const auto& r : message.reactions) {
    if (r.emoji != emoji) continue;
    mine |= r.me;
    count = r.count;
  }
  ReactionChange change{conversationId, message.id, emoji, 0, !mine, myId, {}};
  // A count of 3 that includes the member becomes 2, and an emoji not there yet goes from 0 to 1.
  // A count of 0 still marked as the member's stays 0 instead of turning into -1.
  change.count = std::max<qint64>(0, count + (mine ? -1 : 1));
  return change;
}

MessageEntity MessageEdits::reactionsRestored(MessageEntity current, const MessageEntity& before) {
  // Only the reactions go back, so an edit or pin that arrived during the request is kept.
  current.reactions = before.reactions;
  return current;
}

MessagePinChange MessageEdits::toggledPin(const MessageEntity& message,
                                          const QString& conversationId, const QDateTime& now) {
  return MessagePinChange{
      conversationId, message.id,
      message.pin ? std::nullopt : std::optional(MessagePinEntity{now, std::nullopt}), message.seq};
}

MessagePinChange MessageEdits::pinRestored(const MessageEntity& before,
                                           const QString& conversationId) {
  return MessagePinChange{conversationId, before.id, before.pin, before.seq};
}

MessageEntity MessageEdits::voted(const MessageEntity& message, const QList<qint64>& optionIds) {
  MessageEntity out = message;
  if (message.poll) out.poll = message.poll->withMyVotes(optionIds);
  return out;
}

MessageEntity MessageEdits::pollClosed(const MessageEntity& message, const QDateTime& now) {
  MessageEntity out = message;
  if (message.poll) out.poll = message.poll->copyWith(&PollEntity::closedAt, std::optional(now));
  return out;
}
