#pragma once
// What the tabs' badges count. Unread conversations come from the member's unread summary, the
// all tab's with the meeting chats'; the agents tab counts its rows instead (the summary holds no
// agent chats), one for each agent chat with anything unread; before a summary loaded, a tab adds
// up the unread messages of the rows listed. Unread messages come from the summary alone.
#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QList>
#include <optional>

namespace TabUnread {

using Summary = std::optional<UnreadSummaryEntity>;
using Rows = QList<ConversationViewItem>;

// The unread conversations of `kind`'s tab (none: the all tab). `rows` are the rows listed: the
// agent list's once it loaded, otherwise the all list's.
qint64 conversations(const Summary& summary, std::optional<ConversationKind> kind,
                     const Rows& rows);
// The unread messages of `kind`'s tab (none: the all tab, meeting chats' included).
qint64 messages(const Summary& summary, std::optional<ConversationKind> kind);
// A count as QML reads it: at most the largest int.
int forQml(qint64 count);

}  // namespace TabUnread
