#pragma once
// What a peer's presence, in-call or status event changes in what a chat shows: the open direct
// chat's conversation and the rows of the conversation lists. Each answer is the changed copy, or
// none when the event does not concern it or is older than what it shows (versions order one
// member's events).
#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/realtime_changes.h"

#include <optional>

namespace PresenceChanges {

// The open chat's conversation: a direct chat follows its peer's presence (an equal or older
// version is a repeat) and in-call state (only an older version is dropped); any member of its
// preview takes their new status.
using Conversation = std::optional<ConversationEntity>;
Conversation applied(const ConversationEntity& conversation, const PresenceChange& change);
Conversation applied(const ConversationEntity& conversation, const PresenceInCallChange& change);
Conversation applied(const ConversationEntity& conversation, const UserStatusChange& change);

// A list row, by the same rules, for the row of the direct chat with that member.
using Row = std::optional<ConversationViewItem>;
Row applied(const ConversationViewItem& row, const PresenceChange& change);
Row applied(const ConversationViewItem& row, const PresenceInCallChange& change);
Row applied(const ConversationViewItem& row, const UserStatusChange& change);

}  // namespace PresenceChanges
