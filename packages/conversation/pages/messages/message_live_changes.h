#pragma once
// What a change from the realtime stream does to a loaded message: an edit, a deletion, a
// reaction, a poll's new state, an attachment finished on the service, a pin. Each gives the
// message as it is after the change; the messages controller finds the message, keeps the result
// and redraws its rows.
#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/entities/realtime_changes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace MessageLiveChanges {

// The edit's text, mentions and edit time; its attachments only when it carries some.
MessageEntity edited(MessageEntity message, const MessageEntity& edit);
MessageEntity deleted(MessageEntity message, const QDateTime& now);
// The reaction's count and voters as the change says; a reaction left with no one goes, and
// `myId` decides whether the member's own mark follows.
MessageEntity reacted(MessageEntity message, const ReactionChange& change, const QString& myId);
// The poll as the change carries it. Another member's vote carries no votes of the member: an
// anonymous poll keeps the member's as shown, any other names them among its options' voters.
MessageEntity pollChanged(MessageEntity message, const PollChange& change, const QString& myId);
// The attachment's fields the update carries; none when the message has no such attachment.
std::optional<MessageEntity> attachmentUpdated(MessageEntity message,
                                               const AttachmentUpdate& update);

// A pin of a message neither loaded nor in the pin bar: the pins are asked for again.
bool asksPins(const QList<MessageEntity>& pins, bool messageLoaded, const MessagePinChange& change);
// The pin bar after the change, the latest pin first. `message` is the loaded message with the
// change applied (none when it is not loaded).
QList<MessageEntity> pinsAfter(QList<MessageEntity> pins,
                               const std::optional<MessageEntity>& message,
                               const MessagePinChange& change);

}  // namespace MessageLiveChanges
