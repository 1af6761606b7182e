// The member's unread summary as this list keeps it: loaded with the lists and again a moment
// after a change it cannot follow exactly, moved at once by a conversation's known change of
// unread count, cleared by reading all; and the unread conversations a tab counts.
#include "common/domain_resources/injector.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_domain/unread/unread_summary.h"

#include <QPointer>

const std::optional<UnreadSummaryEntity>& ConversationsController::unreadSummary() {
  return UnreadSummary::instance().summary();
}

void ConversationsController::setUnreadSummary(std::optional<UnreadSummaryEntity> summary) {
  UnreadSummary::instance().set(std::move(summary));
}

qint64 ConversationsController::unreadFor(std::optional<ConversationKind> kind) const {
  const auto countUnread = [](const QList<ConversationViewItem>& rows, auto keep) {
    qint64 n = 0;
    for (const auto& r : rows)
      if (keep(r)) n += r.unreadCount;
    return n;
  };
  if (kind == ConversationKind::agent) {
    qint64 n = 0;
    const QList<ConversationViewItem>& rows = createdKinds_.contains(ConversationKind::agent)
                                                  ? modelFor(ConversationKind::agent)->items()
                                                  : all_->items();
    for (const auto& r : rows)
      if (r.kind == ConversationKind::agent && r.unreadCount != 0) ++n;
    return n;
  }
  const auto& summary = unreadSummary();
  if (!summary)
    return countUnread(all_->items(),
                       [&](const ConversationViewItem& r) { return !kind || r.kind == kind; });
  if (!kind) return summary->total.unreadConversations + summary->meetings.unreadConversations;
  const UnreadCountsEntity* entry = summary->byKind.find(*kind);
  return entry ? entry->unreadConversations : 0;
}

std::optional<qint64> ConversationsController::unreadOf(const QString& conversationId) const {
  for (ConversationListModel* list : allLists())
    if (const qsizetype at = list->indexOf(conversationId); at >= 0)
      return list->items().at(at).unreadCount;
  return std::nullopt;
}

void ConversationsController::scheduleUnreadSummary() { summaryTimer_.start(); }

void ConversationsController::loadUnreadSummary() {
  if (!getIt().isRegistered<GetUnreadSummaryUseCase>()) return;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  launchUseCaseNoParams<UnreadSummaryEntity>(
      getIt().get<GetUnreadSummaryUseCase>(), {},
      [self, generation](const Either<UnreadSummaryEntity>& result) {
        if (!self || self->stale(generation) || !result) return;
        setUnreadSummary(*result);
      },
      false);
}

void ConversationsController::adjustUnreadSummary(std::optional<ConversationKind> kind,
                                                  qint64 before, qint64 after) {
  if (!unreadSummary() || before == after || kind == ConversationKind::agent) return;
  setUnreadSummary(UnreadSummary::adjusted(unreadSummary(), kind, before, after));
}

void ConversationsController::clearUnreadSummary() {
  if (!unreadSummary()) return;
  UnreadSummaryEntity cleared;
  for (const auto& [kind, counts] : unreadSummary()->byKind) cleared.byKind.insert(kind, {});
  setUnreadSummary(cleared);
}
