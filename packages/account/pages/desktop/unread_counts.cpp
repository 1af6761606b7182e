/*
 * Keeps one process-wide pair of unread counts: set() stores both and marks them known, clear()
 * zeroes them, and both emit changed() after the update.
 */
#include "account/pages/desktop/unread_counts.h"

UnreadCounts& UnreadCounts::instance() {
  static UnreadCounts counts;
  return counts;
}

void UnreadCounts::set(int totalUnread, int unreadWithMeetings) {
  known_ = true;
  totalUnread_ = totalUnread;
  unreadWithMeetings_ = unreadWithMeetings;
  emit changed();
}

void UnreadCounts::clear() {
  known_ = false;
  totalUnread_ = 0;
  unreadWithMeetings_ = 0;
  emit changed();
}

#include "moc_unread_counts.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
