#include "conversation/list/tab_unread.h"

#include <algorithm>
#include <limits>

namespace TabUnread {

qint64 conversations(const Summary& summary, std::optional<ConversationKind> kind,
                     const Rows& rows) {
  if (kind == ConversationKind::agent)
    return std::ranges::count_if(rows, [](const ConversationViewItem& r) {
      return r.kind == ConversationKind::agent && r.unreadCount != 0;
    });
  if (!summary) {
    qint64 n = 0;
    for (const auto& r : rows)
      if (!kind || r.kind == kind) n += r.unreadCount;
    return n;
  }
  if (!kind) return summary->total.unreadConversations + summary->meetings.unreadConversations;
  const UnreadCountsEntity* entry = summary->byKind.find(*kind);
  return entry ? entry->unreadConversations : 0;
}

qint64 messages(const Summary& summary, std::optional<ConversationKind> kind) {
  if (!summary) return 0;
  if (!kind) return summary->total.totalUnread + summary->meetings.totalUnread;
  const UnreadCountsEntity* entry = summary->byKind.find(*kind);
  return entry ? entry->totalUnread : 0;
}

int forQml(qint64 count) { return int(std::min<qint64>(count, std::numeric_limits<int>::max())); }

}  // namespace TabUnread
