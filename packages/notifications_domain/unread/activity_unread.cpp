#include "notifications_domain/unread/activity_unread.h"

#include "common/domain_resources/member_lifetime.h"

ActivityUnread& ActivityUnread::instance() {
  static auto* unread = [] {
    auto* made = new ActivityUnread;
    // The marks are the member's: the next member's count starts from the feed's own entries.
    MemberLifetime::instance().addForProcess(QStringLiteral("activity count"), [made](MemberEnd) {
      made->update(made->entriesTotal_, std::nullopt);
    });
    return made;
  }();
  return *unread;
}

void ActivityUnread::update(int entriesTotal, std::optional<int> total) {
  const int before = this->total();
  entriesTotal_ = entriesTotal;
  total_ = total;
  if (this->total() != before) emit totalChanged();
}

void ActivityUnread::setEntriesTotal(int total) { update(total, total_); }

void ActivityUnread::setTotal(int total) { update(entriesTotal_, total); }

#include "moc_activity_unread.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
