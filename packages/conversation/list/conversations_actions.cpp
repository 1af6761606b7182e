// The member's and the app's changes to rows: a conversation added at the top, archived (taken
// off at once, back when the service refuses), read (the selected ones or all), and one
// conversation reloaded from the service, which moves, updates or removes its rows and the
// unread summary with them.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/list/conversations_controller.h"

#include <QPointer>

namespace {

// Compares message ids only, so a newest message whose text changed still counts as the same. Two
// rows without a message are equal too.
bool sameNewest(const ConversationViewItem& a, const ConversationViewItem& b) {
  const auto idOf = [](const ConversationViewItem& r) {
    return r.lastMessage ? std::optional<QString>(r.lastMessage->id) : std::nullopt;
  };
  return idOf(a) == idOf(b);
}

}  // namespace

// ---- Changing ----

void ConversationsController::addConversation(const ConversationViewItem& row) {
  // Rooms get no row in these lists; `updateConversation` keeps to the same rule when it would
  // insert one.
  if (row.kind == ConversationKind::room) return;
  for (ConversationListModel* list : listsFor(row)) {
    // Removing first keeps the conversation to one row per list when it was already there.
    list->removeAll(row.id);
    list->insertTop(row);
  }
}

// The rows and their unread count go before the service answers. On a refusal the conversation is
// read again, and `updateConversation` puts it at the top of each list that no longer has it.
void ConversationsController::archiveConversation(const ConversationViewItem& row) {
  removeConversation(row.id);
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  const QString id = row.id;
  launchUseCase<void, ArchiveConversationUseCaseParams>(
      getIt().get<ArchiveConversationUseCase>(), ArchiveConversationUseCaseParams{id, true}, {},
      [this, self, generation, id](const Either<void>& result) {
        // `self` has to be tested first: `stale` is a member call and the controller may be gone
        // when the answer comes. A changed generation means the answer belongs to a closed
        // session.
        if (!self || stale(generation)) return;
        if (!result) reloadConversation(id, true);
      });
}

// Rows, selection and summary change at once, while the request is still under way; only a failure
// brings the service's counts back. With `readAll` the request names no conversations, otherwise
// it names the selected ones that have something unread.
void ConversationsController::readChats(bool readAll) {
  QList<ConversationViewItem> candidates;
  if (readAll) {
    for (ConversationListModel* list : allLists()) candidates << list->items();
  } else {
    candidates = selectedConversations();
  }
  // Agent conversations are neither requested by id nor set to zero in the rows below.
  candidates.removeIf(
      [](const ConversationViewItem& r) { return r.kind == ConversationKind::agent; });
  QSet<QString> toClear;
  QStringList requested;
  for (const auto& r : candidates) {
    toClear.insert(r.id);
    // With `readAll` one conversation can come from the list of all, its kind's list and the
    // meetings, so its id is taken once.
    if (r.unreadCount != 0 && !requested.contains(r.id)) requested << r.id;
  }
  // Reading all is requested even when no loaded row is unread, since pages not loaded yet may
  // hold some. A selection with nothing unread needs no request.
  if (readAll || !requested.isEmpty()) {
    QPointer<ConversationsController> self(this);
    const quint64 generation = generation_;
    MarkAllConversationsReadUseCaseParams params;
    if (!readAll) params.conversationIds = requested;
    const QSet<QString> affected(requested.cbegin(), requested.cend());
    launchUseCase<void, MarkAllConversationsReadUseCaseParams>(
        getIt().get<MarkAllConversationsReadUseCase>(), params, {},
        [this, self, generation, affected, readAll](const Either<void>& result) {
          // A result that tests true is a success and leaves nothing to do.
          if (!self || stale(generation) || result) return;
          // The service did not mark them read: the counts come back from the service instead of
          // showing read what is not.
          loadUnreadSummary();
          QSet<QString> reload = affected;
          if (readAll)
            for (ConversationListModel* list : allLists())
              for (const auto& r : list->items()) reload.insert(r.id);
          for (const QString& id : reload) reloadConversation(id);
        },
        false);
  }
  if (readAll) {
    clearUnreadSummary();
  } else {
    // Each conversation's count leaves the summary once. A group with 3 unread moves its share
    // from 3 to 0; a second row of it must not take off another 3.
    QSet<QString> adjusted;
    for (const auto& r : candidates)
      if (r.unreadCount != 0 && !adjusted.contains(r.id)) {
        adjusted.insert(r.id);
        adjustUnreadSummary(r.kind, r.unreadCount, 0);
      }
  }
  for (ConversationListModel* list : allLists())
    for (auto& r : list->mutableItems())
      if (toClear.contains(r.id)) {
        r.unreadCount = 0;
        if (!readAll) r.isSelected = false;
      }
  if (!readAll) setSelectionMode(false);
  // Each list is announced once, after all its rows have changed, rather than row by row.
  for (ConversationListModel* list : allLists()) list->reemit();
  notifyChanged();
}

// ---- Keeping the lists current ----

void ConversationsController::reloadConversation(const QString& conversationId,
                                                 bool updateSummary) {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
      getIt().get<GetConversationUseCase>(), GetConversationUseCaseParams{conversationId}, {},
      [this, self, generation, updateSummary](const Either<ConversationEntity>& result) {
        if (!self || stale(generation)) return;
        if (!result) {
          // The caller counted on the summary being put right, so without an entity to compare
          // with, the whole summary is asked for.
          if (updateSummary) scheduleUnreadSummary();
          return;
        }
        applyReloaded(*result, updateSummary);
      },
      false);
}

// Order matters: the count shown so far is read before `updateConversation` overwrites it, as the
// summary moves by the difference. Shown 5 and now 2 adjusts the summary from 5 to 2.
void ConversationsController::applyReloaded(const ConversationEntity& entity, bool updateSummary) {
  if (entity.archivedAt) {
    removeConversation(entity.id);
    return;
  }
  const std::optional<qint64> shown = unreadOf(entity.id);
  if (updateSummary) {
    // Without a shown row there is no earlier count to start from, and `adjustUnreadSummary` is
    // told a kind but not that the conversation is a meeting. Both cases fetch the summary
    // instead.
    if (!shown || entity.isMeeting)
      scheduleUnreadSummary();
    else
      adjustUnreadSummary(entity.kind, *shown, entity.unreadCount);
  }
  // A conversation not shown counts as 0 here, so one without unread messages raises no signal.
  if (entity.unreadCount != shown.value_or(0)) emit unreadChanges(kindName(entity.kind));
  // Nothing unread left (read here or on another device): its notification goes.
  if (entity.unreadCount == 0)
    detachLogged(ChatNotifications::clear(entity.id), "clearing the chat's notifications");
  remember({entity});
  updateConversation(ConversationViewItem::fromEntity(entity));
  notifyChanged();
}

// Works list by list, since the row's place, and whether it is there at all, can differ between
// them. Whatever is kept from the old row is copied before the list is changed.
void ConversationsController::updateConversation(const ConversationViewItem& fresh) {
  for (ConversationListModel* list : listsFor(fresh)) {
    ConversationViewItem row = fresh;
    const qsizetype at = list->indexOf(row.id);
    if (at < 0) {
      if (row.kind != ConversationKind::room) list->insertTop(row);
      continue;
    }
    const ConversationViewItem& old = list->items().at(at);
    // An answer without the agent's id would otherwise blank what the row already knows, so id,
    // name, picture and a title that is only derived are taken from the old row.
    if (row.kind == ConversationKind::agent && !row.agentId) {
      if (old.agentId) row.agentId = old.agentId;
      if (old.agentName) row.agentName = old.agentName;
      if (row.isUntitled) row.title = old.title;
      if (!row.imageUrl) row.imageUrl = old.imageUrl;
    }
    row.isSelected = old.isSelected;
    // The same newest message leaves the row in its place; a different one moves it to the top.
    if (sameNewest(row, old)) {
      list->replaceAt(at, row);
    } else {
      list->removeAt(at);
      list->insertTop(row);
    }
  }
}

void ConversationsController::removeConversation(const QString& conversationId) {
  // The row is copied out before the lists drop it, because its unread count is what leaves the
  // summary. When no list has it the count is unknown, and the summary is asked for anew.
  const std::optional<ConversationViewItem> row = [&]() -> std::optional<ConversationViewItem> {
    for (ConversationListModel* list : allLists())
      if (const qsizetype at = list->indexOf(conversationId); at >= 0) return list->items().at(at);
    return std::nullopt;
  }();
  if (row)
    adjustUnreadSummary(row->kind, row->unreadCount, 0);
  else
    scheduleUnreadSummary();
  for (ConversationListModel* list : allLists()) list->removeAll(conversationId);
  notifyChanged();
}
