#include "desktop/today_feed.h"

TodayFeed& TodayFeed::instance() {
  static TodayFeed feed;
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
