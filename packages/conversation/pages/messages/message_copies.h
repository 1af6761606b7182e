#pragma once
// What a row of the conversation view copies: its text (the "copy" entry) or its media (the
// "copy_media" entry). An empty answer means the row offers nothing to copy, so the menu leaves
// the entry out. The messages controller finds the row and its message and puts the answer on the
// clipboard.
#include "chat_kit/rows/chat_row.h"
#include "conversation/module/copied_media.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QList>
#include <QString>
#include <optional>

namespace MessageCopies {

// In an agent chat the member's texts and the agent's answers and reasoning, as shown. Elsewhere
// a text row or a captioned picture of a message neither deleted nor a system event, with its
// mentions written out; a forwarded message gives the forwarded text, its comment row its own.
QString textOf(const ChatRow* row, const std::optional<MessageEntity>& message, bool agentChat);
// The pictures of an image row, or the one file of a file row, that have an address; nothing in
// an agent chat nor for a deleted message or a system event.
QList<CopiedMediaItem> mediaOf(const ChatRow* row, const std::optional<MessageEntity>& message,
                               bool agentChat);

}  // namespace MessageCopies
