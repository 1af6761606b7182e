// The member's unread summary as this list keeps it: loaded with the lists and again a moment
// after a change it cannot follow exactly, moved at once by a conversation's known change of
// unread count, cleared by reading all; and the unread conversations a tab counts.
#include "common/domain_resources/injector.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/list/tab_unread.h"
#include "conversation_domain/unread/unread_summary.h"

#include <QPointer>

const std::optional<UnreadSummaryEntity>& ConversationsController::unreadSummary() {
  return UnreadSummary::instance().summary();
}

void ConversationsController::setUnreadSummary(std::optional<UnreadSummaryEntity> summary) {
  UnreadSummary::instance().set(std::move(summary));
}

qint64 ConversationsController::unreadFor(std::optional<ConversationKind> kind) const {
  const bool agentsListed =
      kind == ConversationKind::agent && createdKinds_.contains(ConversationKind::agent);
  return TabUnread::conversations(
      unreadSummary(), kind,
      agentsListed ? modelFor(ConversationKind::agent)->items() : all_->items());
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
