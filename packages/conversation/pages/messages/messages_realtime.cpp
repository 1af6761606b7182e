// The realtime stream as the open conversation sees it: each event goes to the one change it
// stands for (agent deltas, read marks, typing, deletions, edits, reactions, presence, polls, pins,
// new messages). Events of other conversations are passed over, but for presence (the header's
// peer), attachment updates (found by their message) and new messages, which the view hands the
// app-wide bus outside a thread view.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/message_live_changes.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/presence/presence_changes.h"
#include "realtime/realtime_usecases.h"

#include <QDateTime>

// The old subscription is cancelled first, so calling this again does not handle events twice.
// Events go to catchUp_ rather than straight to handleRealtime.
void MessagesController::listenRealtime() {
  realtime_.cancel();
  if (!getIt().isRegistered<StreamRealtimeEventsUseCase>()) return;
  realtime_ = getIt().get<StreamRealtimeEventsUseCase>()->call().listen(
      [this](const RealtimeEvent& event) { catchUp_.offer(event); });
}

bool MessagesController::isNewMessageEvent(const Json& body) {
  return getIt().get<ParseRealtimeMessageUseCase>()->call(body).has_value();
}

// Tries one parser after another, and the first that accepts the body settles it, even if the
// event is then ignored as another conversation's. Order therefore matters: a body two parsers
// accept goes to the earlier one, and the new message parser comes last.
void MessagesController::handleRealtime(const Json& body) {
  if (isClosed()) return;
  const auto here = [this](const QString& conversationId) {
    return conversationId == conversationId_;
  };
  if (auto delta = getIt().get<ParseAgentDeltaUseCase>()->call(body)) {
    // The extra test matters before a conversation is open: an empty id in the delta would
    // otherwise equal the empty conversationId_.
    if (!conversationId_.isEmpty() && here(delta->conversationId)) agent_->onDelta(*delta);
    return;
  }
  if (auto read = getIt().get<ParseMemberReadUseCase>()->call(body)) {
    // The member's own read mark is skipped, as it says nothing about whether others have seen
    // their messages.
    if (!here(read->conversationId) || read->ssoId == userId()) return;
    reads_.noteMemberRead(read->ssoId, read->lastReadSeq);
    emit readsChanged();
    applyReadSeq();
    return;
  }
  if (auto typing = getIt().get<ParseTypingEventUseCase>()->call(body)) {
    if (here(typing->conversationId)) onTyping(*typing);
    return;
  }
  if (auto deletion = getIt().get<ParseDeletedMessageUseCase>()->call(body)) {
    if (here(deletion->conversationId)) markDeleted(deletion->messageId);
    return;
  }
  if (auto update = getIt().get<ParseUpdatedAttachmentUseCase>()->call(body)) {
    onAttachmentUpdated(*update);
    return;
  }
  if (auto edited = getIt().get<ParseEditedMessageUseCase>()->call(body)) {
    if (!here(edited->conversationId)) return;
    if (edited->kind == MessageKind::agent || edited->kind == MessageKind::approval) {
      emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), conversationId_});
      detachLogged(agent_->onAgentMessage(*edited), "an edited agent message");
      return;
    }
    onEditedMessage(*edited);
    return;
  }
  if (auto reaction = getIt().get<ParseReactionChangedUseCase>()->call(body)) {
    if (here(reaction->conversationId)) onReactionChanged(*reaction);
    return;
  }
  // Presence and status changes redraw the header.
  if (auto presence = getIt().get<ParsePresenceChangedUseCase>()->call(body)) {
    applyPresence(*presence);
    return;
  }
  if (auto inCall = getIt().get<ParsePresenceInCallUseCase>()->call(body)) {
    applyPresence(*inCall);
    return;
  }
  if (auto status = getIt().get<ParseUserStatusUseCase>()->call(body)) {
    applyPresence(*status);
    return;
  }
  if (auto poll = getIt().get<ParsePollChangedUseCase>()->call(body)) {
    if (here(poll->conversationId)) onPollChanged(*poll);
    return;
  }
  if (auto pin = getIt().get<ParseMessagePinnedUseCase>()->call(body)) {
    if (here(pin->conversationId)) onMessagePinned(*pin);
    return;
  }
  if (auto message = getIt().get<ParseRealtimeMessageUseCase>()->call(body)) {
    // Sent before onNewMessage looks for duplicates, so the bus also hears of messages this page
    // already holds.
    if (!threadSeq_)
      emitEvent(
          EventViewModel{QStringLiteral("conversationNewMessage"), QVariant::fromValue(*message)});
    if (here(message->conversationId)) onNewMessage(*message);
  }
}

// Sorts a new message by where it belongs. An empty threadSeq_ means the main view and equals an
// empty threadSeq. In the main view a message with threadSeq 12 is added as a reply to 12; in a
// thread view a message without one matches neither branch and is dropped.
void MessagesController::onNewMessage(const MessageEntity& message) {
  // The typist's message ends their mark, also one the page read meanwhile already holds.
  if (message.threadSeq == threadSeq_) typing_->remove(message.senderId);
  // The second test catches the member's own send. Its provisional message has the client id as
  // its id, so a stored message with clientMsgId "k7" is skipped while "k7" is shown, and
  // onSendStored does the swap.
  for (const auto& m : messages_)
    if (m.id == message.id || (message.clientMsgId && m.id == *message.clientMsgId)) return;
  if (message.kind == MessageKind::agent || message.kind == MessageKind::approval) {
    if (!threadSeq_) detachLogged(agent_->onAgentMessage(message), "an agent message");
    return;
  }
  if (!threadSeq_ && agent_->replacePendingMessage(message)) return;
  if (replies_.isOwnEcho(message)) return;
  if (message.threadSeq == threadSeq_) {
    messages_ << message;
    insertAboveTyping(rowsOf(message));
    if (reads_.noteOthersMessages({message}, userId())) applyReadSeq();
    emit messagesChanged();
    markRead(message.seq);
    return;
  }
  if (message.threadSeq) addReply(*message.threadSeq, message);
}

// Rows whose ids are already listed are left out, so a repeated event adds nothing. With the
// "agent_typing" row at index 8, the new rows go in at 8 and that row stays below them.
void MessagesController::insertAboveTyping(const QList<ChatRow>& rows) {
  QList<ChatRow> fresh;
  for (const auto& row : rows)
    if (chat_->indexOfId(row.id) < 0) fresh << row;
  if (fresh.isEmpty()) return;
  chat_->insert(fresh, chat_->indexOfId(QStringLiteral("agent_typing")));
}

void MessagesController::onTyping(const TypingEventEntity& typing) {
  // The member's own typing, echoed back from the stream, must not show as someone else's.
  if (typing.userId.isEmpty() || typing.userId == userId()) return;
  if (typing.isTyping)
    typing_->note(typing.userId, typing.name);
  else
    typing_->remove(typing.userId);
}

// The pattern of the handlers below: a message that is not found is ignored, and the changed copy
// is stored before the redraw, because redrawMessage gets only an id.
void MessagesController::markDeleted(const QString& messageId) {
  const auto message = findMessage(messageId);
  if (!message) return;
  replaceMessage(MessageLiveChanges::deleted(*message, QDateTime::currentDateTime()));
  redrawMessage(messageId);
}

void MessagesController::onEditedMessage(const MessageEntity& edited) {
  const auto message = findMessage(edited.id);
  if (!message) return;
  replaceMessage(MessageLiveChanges::edited(*message, edited));
  redrawMessage(edited.id);
}

void MessagesController::onReactionChanged(const ReactionChange& change) {
  const auto message = findMessage(change.messageId);
  if (!message) return;
  replaceMessage(MessageLiveChanges::reacted(*message, change, userId()));
  redrawMessage(message->id);
}

void MessagesController::onPollChanged(const PollChange& change) {
  const auto message = findMessage(change.messageId);
  if (!message) return;
  replaceMessage(MessageLiveChanges::pollChanged(*message, change, userId()));
  redrawMessage(message->id);
}

void MessagesController::onMessagePinned(const MessagePinChange& change) {
  auto message = findMessage(change.messageId);
  // A thread or an agent chat marks its shown messages; it keeps no pins of its own.
  const bool keepsPins = holdsPins() != false;
  // When the local list can't be brought up to date from this event, the pins are loaded anew and
  // nothing is patched here.
  if (keepsPins && MessageLiveChanges::asksPins(pins_, message.has_value(), change)) {
    detachLogged(loadPins(conversationId_), "the pinned messages");
    return;
  }
  if (message) {
    message->pin = change.pin;
    replaceMessage(*message);
    redrawMessage(message->id);
  }
  if (!keepsPins) return;
  // By now message carries the new pin state. The list is moved through pinsAfter and assigned
  // back, so pins_ is not left in its moved-from state.
  pins_ = MessageLiveChanges::pinsAfter(std::move(pins_), message, change);
  emit pinsChanged();
}

void MessagesController::onAttachmentUpdated(const AttachmentUpdate& update) {
  const auto message = findMessage(update.messageId);
  if (!message) return;
  const auto updated = MessageLiveChanges::attachmentUpdated(*message, update);
  // An empty result means there is nothing to change, which saves a redraw.
  if (!updated) return;
  replaceMessage(*updated);
  redrawMessage(message->id);
}

// One body for the three presence events. An empty result leaves the conversation alone and the
// header is not redrawn. The definition is in this source file, so a call from another one would
// not find it to instantiate.
template <class Change>
void MessagesController::applyPresence(const Change& change) {
  if (!conversation_) return;
  auto next = PresenceChanges::applied(*conversation_, change);
  if (!next) return;
  conversation_ = std::move(*next);
  emit conversationChanged();
}
