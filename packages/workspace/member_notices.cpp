/*
 * Between `start` and `stop` this object keeps the launcher badge at the unread total and turns a
 * notification tap into an opened conversation. Both paths ask `MemberServices` whether the chat
 * runs at the moment they act, so that class has to change its flag before it calls
 * `onChatChanged`.
 */
#include "workspace/member_notices.h"

#include "conversation_domain/unread/unread_summary.h"
#include "desktop/desktop_windows.h"
#include "workspace/desktop/dock_badge.h"
#include "workspace/desktop/message_notification_taps.h"
#include "workspace/member_services.h"

MemberNotices& MemberNotices::instance() {
  // Never destroyed: it ends with the member, not with the process's statics.
  static auto* notices = new MemberNotices;
  return *notices;
}

MemberNotices::MemberNotices() : badge_(&DockBadge::instance()) {}

void MemberNotices::setDockBadge(DockBadge* badge) {
  // Null goes back to the process's own badge, so `badge_` can be used without a check. The new
  // badge shows nothing until the next update.
  badge_ = badge ? badge : &DockBadge::instance();
}

void MemberNotices::start() {
  if (running_) return;
  running_ = true;
  connections_ << connect(&UnreadSummary::instance(), &UnreadSummary::changed, this,
                          &MemberNotices::updateBadge);
  connections_ << connect(&MessageNotificationTaps::instance(), &MessageNotificationTaps::tapped,
                          this, &MemberNotices::tapped);
  // The signals report only later changes, so the count already there is drawn now.
  updateBadge();
}

void MemberNotices::stop() {
  if (!running_) return;
  running_ = false;
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  badge_->set(0);
}

void MemberNotices::onChatChanged() {
  if (running_) updateBadge();
}

void MemberNotices::setConversationOpener(QObject* owner,
                                          std::function<void(const QString&)> open) {
  // Held weakly: once the owner is destroyed, a tap still raises the window but no longer calls
  // `open_`.
  openerOwner_ = owner;
  open_ = std::move(open);
}

void MemberNotices::tapped(const QString& conversationId) {
  DesktopWindows::instance().showMain();
  if (!MemberServices::instance().chatRunning() || !openerOwner_ || !open_) return;
  // A copy: the page may go while it opens the conversation.
  const auto open = open_;
  open(conversationId);
}

void MemberNotices::updateBadge() {
  badge_->set(MemberServices::instance().chatRunning() ? UnreadSummary::instance().totalUnread()
                                                       : 0);
}

#include "moc_member_notices.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
