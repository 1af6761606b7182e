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
                        .createdAt = item.createdAt.value_or(QDateTime())};
    if (item.lastMessage) {
      c.preview = MessageDisplay::previewText(*item.lastMessage, myId);
      c.lastMessageSentAt = item.lastMessage->sentAt.value_or(QDateTime());
    }
    out << c;
  }
  return out;
}
