#include "conversation/list/today_chats.h"

#include "conversation/extensions/message_display.h"

QList<TodayConversation> todayConversationsOf(const QList<ConversationViewItem>& items,
                                              const std::optional<QString>& myId) {
  QList<TodayConversation> out;
  out.reserve(items.size());
  for (const ConversationViewItem& item : items) {
    TodayConversation c{.id = item.id,
                        .title = item.title,
                        .unread = int(item.unreadCount),
                        .muted = item.isMuted,
                        .lastMessageAt = item.updatedAt.value_or(QDateTime()),
                        .createdAt = item.createdAt.value_or(QDateTime()),
                        .kind = item.kind ? wireText(*item.kind) : QString(),
                        .photoUrl = item.imageUrl.value_or(QString()),
                        .presence = item.presenceDot()};
    if (item.lastMessage) {
      c.hasLastMessage = true;
      c.sender = MessageDisplay::previewSender(*item.lastMessage, myId).value_or(QString());
      c.preview = MessageDisplay::previewText(*item.lastMessage, myId);
      c.lastMessageSentAt = item.lastMessage->sentAt.value_or(QDateTime());
    }
    out << c;
  }
  return out;
}
