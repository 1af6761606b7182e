#include "conversation_domain/unread/unread_summary.h"

#include <algorithm>
#include <limits>

namespace {
int clamped(qint64 n) { return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max())); }

UnreadCountsEntity stepped(UnreadCountsEntity counts, qint64 before, qint64 after) {
  const auto clamp = [](qint64 v) {
    return std::clamp<qint64>(v, 0, UnreadSummary::counterCeiling);
  };
  counts.totalUnread = clamp(counts.totalUnread + after - before);
  counts.unreadConversations =
      clamp(counts.unreadConversations + (after > 0 ? 1 : 0) - (before > 0 ? 1 : 0));
  return counts;
}
}  // namespace

UnreadSummary& UnreadSummary::instance() {
  static auto* shared = new UnreadSummary;
  return *shared;
}

std::optional<UnreadSummaryEntity> UnreadSummary::adjusted(
    const std::optional<UnreadSummaryEntity>& summary, std::optional<ConversationKind> kind,
    qint64 before, qint64 after) {
  if (!summary || before == after || kind == ConversationKind::agent) return summary;
  UnreadSummaryEntity next = *summary;
  next.total = stepped(next.total, before, after);
  if (kind)
    if (const UnreadCountsEntity* entry = next.byKind.find(*kind))
      next.byKind.insert(*kind, stepped(*entry, before, after));
  return next;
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
