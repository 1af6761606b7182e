#pragma once
// The words a member reads wherever a message is shown as text: the full one-line text, the short
// preview of lists, alerts and quotes, the sender label in front of a preview, the text with its
// mention tokens replaced by names, and the lines of system events and calls.
#include "conversation_domain/entities/chat_entities.h"

#include <QString>
#include <optional>

namespace MessageDisplay {
// `myId`: the signed-in member's sso id (none when nobody is signed in).
QString displayText(const MessageEntity& message, const std::optional<QString>& myId);
QString previewText(const MessageEntity& message, const std::optional<QString>& myId);
std::optional<QString> previewSender(const MessageEntity& message,
                                     const std::optional<QString>& myId);
bool isDeleted(const MessageEntity& message);
// "<!all>" (any letter case) becomes "@" and the all-members word; "<@id>" becomes "@" and the
// name the map holds for the id, or stays as written.
QString textWithMentions(const QString& text, const NameMap& mentionedUsers);
QString textWithMentions(const MessageEntity& message);
QString textWithMentions(const ForwardedMessageEntity& forwarded);
// Below one hour "m:ss", from one hour on "h:mm:ss".
QString callDuration(qint64 seconds);
}  // namespace MessageDisplay
