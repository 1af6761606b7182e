// What keeps the lists current after they loaded: each realtime event to its change (an added
// conversation, unread changes, reads on another device, edited or deleted newest messages,
// presence and status), the app's events (a new message, a conversation read, updated, left or
// archived, the organisation switched) and a reconnect, which reloads what may have been missed.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/list/conversation_list_changes.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/settings/chat_preferences.h"
#include "realtime/realtime_usecases.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

bool inForeground() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return !app || app->applicationState() == Qt::ApplicationActive;
}

}  // namespace

void ConversationsController::handleRealtime(const Json& body) {
  if (isClosed()) return;
  if (auto added = getIt().get<ParseAddedConversationUseCase>()->call(body)) {
    QPointer<ConversationsController> self(this);
    const quint64 generation = generation_;
    const ConversationEntity fromEvent = *added;
    launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
        getIt().get<GetConversationUseCase>(), GetConversationUseCaseParams{fromEvent.id}, {},
        [this, self, generation, fromEvent](const Either<ConversationEntity>& result) {
          if (!self || stale(generation)) return;
          const ConversationEntity added = result ? *result : fromEvent;
          remember({added});
          addConversation(ConversationViewItem::fromEntity(added));
        },
        false);
    return;
  }
  if (auto changed = getIt().get<ParseUnreadChangedUseCase>()->call(body)) {
    const bool openHere = MessagesController::openConversationId == *changed;
    if (inForeground() && openHere && unreadOf(*changed).value_or(0) == 0) return;
    reloadConversation(*changed, true);
    return;
  }
  if (auto readAll = getIt().get<ParseReadAllUseCase>()->call(body)) {
    onReadAll(*readAll);
    return;
  }
  if (auto deleted = getIt().get<ParseDeletedMessageUseCase>()->call(body)) {
    if (ConversationListChanges::showsAsNewest(allLists(), deleted->conversationId,
                                               deleted->messageId))
      reloadConversation(deleted->conversationId);
    return;
  }
  if (auto edited = getIt().get<ParseEditedMessageUseCase>()->call(body)) {
    if (ConversationListChanges::showsAsNewest(allLists(), edited->conversationId, edited->id))
      reloadConversation(edited->conversationId);
    return;
  }
  if (auto presence = getIt().get<ParsePresenceChangedUseCase>()->call(body)) {
    ConversationListChanges::applyPresence(allLists(), *presence);
    return;
  }
  if (auto inCall = getIt().get<ParsePresenceInCallUseCase>()->call(body)) {
    ConversationListChanges::applyPresence(allLists(), *inCall);
    return;
  }
  if (auto status = getIt().get<ParseUserStatusUseCase>()->call(body)) onUserStatus(*status);
}

void ConversationsController::onUserStatus(const UserStatusChange& change) {
  // Set here or on another of the member's devices: the status line follows.
  if (change.ssoId == myId()) MyStatusSetting::instance().apply(change.status);
  ConversationListChanges::applyPresence(allLists(), change);
}

void ConversationsController::onReadAll(const QList<ReadAllItem>& entries) {
  const auto read = ConversationListChanges::readElsewhere(allLists(), entries);
  for (const auto& cleared : read.cleared) adjustUnreadSummary(cleared.kind, cleared.unread, 0);
  for (const QString& id : read.reload) reloadConversation(id, true);
  // Read elsewhere: a conversation read to its end needs its notification no more.
  for (const auto& e : entries)
    detachLogged(
        ChatNotifications::clear(e.conversationId, read.caughtUp.contains(e.conversationId)
                                                       ? std::nullopt
                                                       : std::optional<qint64>(e.lastReadSeq)),
        "clearing the chat's notifications");
  const auto& summary = unreadSummary();
  const bool nothingUnread = summary && summary->total.unreadConversations <= 0;
  if (!nothingUnread)
    for (const auto& e : entries)
      if (!read.listed.contains(e.conversationId)) {
        scheduleUnreadSummary();
        break;
      }
  notifyChanged();
}

void ConversationsController::onNewMessage(const MessageEntity& message) {
  if (!all_->contains(message.conversationId)) {
    reloadConversation(message.conversationId);
    return;
  }
  ConversationListChanges::moveToTop(allLists(), message, QDateTime::currentDateTime());
}

void ConversationsController::onConversationRead(const QString& conversationId) {
  if (const auto row = ConversationListChanges::readHere(allLists(), conversationId)) {
    if (row->isMeeting)
      scheduleUnreadSummary();
    else
      adjustUnreadSummary(row->kind, row->unreadCount, 0);
  }
  notifyChanged();
}

void ConversationsController::onOrganizationChanged() {
  // Answers still on their way belong to the old organisation, and so do the events held for
  // them: they are dropped, not applied to the new organisation's lists.
  ++generation_;
  catchUp_.reset();
  reads_.reset();
  meetingReads_.reset();
  for (ConversationListModel* list : allLists()) list->clear();
  for (auto it = createdKinds_.begin(); it != createdKinds_.end();)
    if (*it != selectedKind_)
      it = createdKinds_.erase(it);
    else
      ++it;
  meetingsLoaded_ = false;
  meetingsLoading_ = false;
  meetingsCursor_.reset();
  paging_.clear();
  staleKinds_.clear();
  loadingKinds_.clear();
  isLoadingAll_ = false;
  searchTimer_.stop();
  searchState_.settled();
  summaryTimer_.stop();
  setUnreadSummary(std::nullopt);
  search_->clear();
  setSelectionMode(false);
  MessagesController::openConversationId.reset();
  emit searchChanged();
  emit meetingsChanged();
  detachLogged(loadConversations(), "loading the conversations");
}

void ConversationsController::onResync() {
  if (paging_.hadFirstPage(std::nullopt) && selectedKind_ && !staleKinds_.contains(std::nullopt))
    staleKinds_ << std::nullopt;
  for (ConversationKind kind : createdKinds_)
    if (selectedKind_ != kind && !staleKinds_.contains(kind)) staleKinds_ << kind;
  detachLogged(loadConversations(), "re-synchronising the conversations");
  if (meetingsLoaded_) detachLogged(loadMeetingConversations(), "re-synchronising the meetings");
}

void ConversationsController::onNewEvent(const EventViewModel& event) {
  const QString& tag = event.tag;
  if (tag == QLatin1String("organizationChanged")) {
    onOrganizationChanged();
    return;
  }
  if (tag == QLatin1String("conversationNewMessage")) {
    if (event.payload.canConvert<MessageEntity>())
      onNewMessage(event.payload.value<MessageEntity>());
    return;
  }
  if (event.payload.typeId() != QMetaType::QString) return;
  const QString id = event.payload.toString();
  if (tag == QLatin1String("conversationUpdated"))
    reloadConversation(id);
  else if (tag == QLatin1String("conversationRead"))
    onConversationRead(id);
  else if (tag == QLatin1String("conversationLeft") || tag == QLatin1String("conversationArchived"))
    removeConversation(id);
}
