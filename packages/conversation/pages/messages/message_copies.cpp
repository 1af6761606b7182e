/*
 * Chooses what a row gives to the clipboard, as text or as media items, and answers with an empty
 * value where there is nothing. In an agent chat the text comes from the row alone; elsewhere the
 * row decides what is wanted and the message supplies it.
 */
#include "conversation/pages/messages/message_copies.h"

#include "conversation/agent/agent_chat_row.h"
#include "conversation/extensions/message_display.h"

namespace MessageCopies {

QString textOf(const ChatRow* row, const std::optional<MessageEntity>& message, bool agentChat) {
  if (agentChat) {
    if (!row) return {};
    if (row->kind == ChatRowKind::text) return row->text.trimmed();
    const auto kind = AgentChatRow::kindOf(*row);
    return kind == AgentRowKind::answer || kind == AgentRowKind::reasoning
               ? AgentChatRow::textOf(*row).trimmed()
               : QString();
  }
  if (!message || !row || message->deletedAt || message->systemEvent) return {};
  if (row->kind != ChatRowKind::text && !(row->kind == ChatRowKind::image && !row->text.isEmpty()))
    return {};
  // The row ending in ":comment" falls through to the message's own text below.
  if (message->forwarded && !row->id.endsWith(QLatin1String(":comment")))
    return MessageDisplay::textWithMentions(*message->forwarded).trimmed();
  return MessageDisplay::textWithMentions(*message).trimmed();
}

QList<CopiedMediaItem> mediaOf(const ChatRow* row, const std::optional<MessageEntity>& message,
                               bool agentChat) {
  if (agentChat || !message || !row || message->deletedAt || message->systemEvent) return {};
  auto isImage = [](const AttachmentEntity& a) {
    return a.contentType.value_or(QString()).startsWith(QStringLiteral("image/"));
  };
  QList<CopiedMediaItem> items;
  for (const AttachmentEntity& a : message->attachments) {
    // An image row takes all the pictures of its message, a file row the attachment its id names:
    // message "m1" with attachment "a2" matches row "m1:a2". Other kinds take nothing.
    const bool wanted =
        row->kind == ChatRowKind::image
            ? isImage(a)
            : row->kind == ChatRowKind::file && message->id + QLatin1Char(':') + a.id == row->id;
    if (wanted && !a.url.value_or(QString()).isEmpty())
      items << CopiedMediaItem{*a.url, a.filename, isImage(a)};
  }
  return items;
}

}  // namespace MessageCopies
