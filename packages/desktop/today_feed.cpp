/*
 * Holds one process-wide feed whose setters swap in a whole list and emit `changed` without
 * comparing it to the old one; the first call of `instance` also registers a callback that sets
 * both lists to null.
 */
#include "desktop/today_feed.h"

#include "common/domain_resources/member_lifetime.h"

#include <algorithm>

QDateTime TodayConversation::lastActivity() const {
  if (lastMessageSentAt.isValid()) return lastMessageSentAt;
  if (lastMessageAt.isValid()) return lastMessageAt;
  return createdAt;
}

void sortNewestFirst(QList<TodayConversation>& conversations) {
  // An invalid time is the earliest of all.
  std::stable_sort(conversations.begin(), conversations.end(),
                   [](const TodayConversation& a, const TodayConversation& b) {
                     const QDateTime ta = a.lastActivity(), tb = b.lastActivity();
                     // Validity decides first, so a dated conversation precedes an undated one.
                     // Two undated ones rank equal, and the stable sort keeps their order.
                     if (ta.isValid() != tb.isValid()) return ta.isValid();
                     return ta > tb;
                   });
}

TodayFeed& TodayFeed::instance() {
  static TodayFeed feed;
  // The member's tasks and conversations: the next member's panel starts empty.
  static const bool ends = [] {
    // `feed` is static, so the callback can use it without a capture.
    MemberLifetime::instance().addForProcess(QStringLiteral("today feed"), [](MemberEnd) {
      feed.setTasks(std::nullopt);
      feed.setConversations(std::nullopt);
    });
    return true;
  }();
  (void)ends;
  return feed;
}

void TodayFeed::setTasks(std::optional<QList<TodayTask>> tasks) {
  tasks_ = std::move(tasks);
  emit changed();
}

void TodayFeed::setConversations(std::optional<QList<TodayConversation>> conversations) {
  conversations_ = std::move(conversations);
  emit changed();
}

#include "moc_today_feed.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
