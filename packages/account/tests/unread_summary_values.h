#pragma once
// The member's unread summary set from the two totals the desktop shell shows: every unread
// message outside meetings (the Dock), and the unread conversations, no meeting chats among them
// (the rail).
#include "conversation_domain/unread/unread_summary.h"

inline void setUnread(int totalUnread, int conversations) {
  UnreadSummaryEntity summary;
  summary.total = UnreadCountsEntity{conversations, totalUnread, 0};
  UnreadSummary::instance().set(summary);
}
