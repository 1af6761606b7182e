#include "conversation_domain/unread/unread_summary.h"

#include <algorithm>
#include <limits>

namespace {
int clamped(qint64 n) { return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max())); }
}  // namespace

UnreadSummary& UnreadSummary::instance() {
  static auto* shared = new UnreadSummary;
  return *shared;
}

void UnreadSummary::set(std::optional<UnreadSummaryEntity> summary) {
  if (summary == summary_) return;
  summary_ = std::move(summary);
  emit changed();
}

int UnreadSummary::conversations() const {
  return summary_
             ? clamped(summary_->total.unreadConversations + summary_->meetings.unreadConversations)
             : 0;
}

int UnreadSummary::meetings() const {
  return summary_ ? clamped(summary_->meetings.unreadConversations) : 0;
}

int UnreadSummary::meetingsTotalUnread() const {
  return summary_ ? clamped(summary_->meetings.totalUnread) : 0;
}

int UnreadSummary::totalUnread() const {
  return summary_ ? clamped(summary_->total.totalUnread) : 0;
}

#include "moc_unread_summary.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
