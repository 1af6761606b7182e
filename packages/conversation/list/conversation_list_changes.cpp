/*
 * Applies new messages and read marks to the rows of the given lists, which it changes through
 * their models so that the views are told. Unread counts are edited in place and need a reemit
 * afterwards; moved rows are taken out and inserted again.
 */
#include "conversation/list/conversation_list_changes.h"

#include <QHash>

namespace ConversationListChanges {

bool showsAsNewest(const Lists& lists, const QString& conversationId, const QString& messageId) {
  for (const ConversationListModel* list : lists)
    for (const auto& row : list->items())
      if (row.id == conversationId && row.lastMessage && row.lastMessage->id == messageId)
        return true;
  return false;
}

void moveToTop(const Lists& lists, const MessageEntity& message, const QDateTime& now) {
  for (ConversationListModel* list : lists) {
    const qsizetype at = list->indexOf(message.conversationId);
    if (at < 0) continue;
    const ConversationViewItem& old = list->items().at(at);
    if (old.lastMessage && old.lastMessage->id == message.id) continue;
    // The row is copied because `old` refers into the list and would dangle after removeAt.
    ConversationViewItem row = old;
    row.lastMessage = message;
    row.lastSeq = message.seq.value_or(old.lastSeq);
    row.updatedAt = message.sentAt.value_or(now);
    list->removeAt(at);
    list->insertTop(row);
  }
}

ReadElsewhere readElsewhere(const Lists& lists, const QList<ReadAllItem>& entries) {
  QHash<QString, qint64> readTo;
  // If a conversation occurs twice in the entries, the later mark wins.
  for (const auto& e : entries) readTo.insert(e.conversationId, e.lastReadSeq);
  ReadElsewhere out;
  QSet<QString> counted;
  for (ConversationListModel* list : lists) {
    bool changed = false;
    for (auto& row : list->mutableItems()) {
      const auto it = readTo.constFind(row.id);
      if (it == readTo.constEnd()) continue;
      out.listed.insert(row.id);
      // With a newest message at 10, a mark of 8 asks for a reload and leaves the count alone; a
      // mark of 10 clears it.
      if (*it < row.lastSeq) {
        out.reload.insert(row.id);
        continue;
      }
      out.caughtUp.insert(row.id);
      if (row.unreadCount == 0) continue;
      // A second list's row is zeroed as well, but its count is not reported again, or the summary
      // would drop twice.
      if (!counted.contains(row.id)) {
        counted.insert(row.id);
        out.cleared.append({row.kind, row.unreadCount});
      }
      row.unreadCount = 0;
      changed = true;
    }
    if (changed) list->reemit();
  }
  return out;
}

std::optional<ConversationViewItem> readHere(const Lists& lists, const QString& conversationId) {
  std::optional<ConversationViewItem> first;
  for (ConversationListModel* list : lists) {
    for (auto& row : list->mutableItems()) {
      if (row.id != conversationId || row.unreadCount == 0) continue;
      // Copied before the count is zeroed, as the caller needs the old number.
      if (!first) first = row;
      row.unreadCount = 0;
      list->reemit();
      break;
    }
  }
  return first;
}

}  // namespace ConversationListChanges
