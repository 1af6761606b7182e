// The member's sends: a message (with its pictures and documents) shown at once as provisional
// rows, uploaded and sent, then swapped for the stored rows; a failed one resent or removed; polls.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/messages_controller.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

void MessagesController::send(const QString& text) {
  detachLogged(sendMessage(text), "sending a message");
}

QCoro::Task<void> MessagesController::sendMessage(QString text, std::optional<QString> subject) {
  if (edits_.editing()) {
    const MessageEntity message = *edits_.editing();
    co_await saveEdit(message, text);
    co_return;
  }
  if (agent_->agentId() && !threadSeq_) {
    mentionComposer_->reset();
    co_await agent_->send(text.trimmed());
    co_return;
  }
  const MentionEncoding encoded = mentionComposer_->encode(text);
  mentionComposer_->reset();
  std::optional<Outgoing> out = PendingSends::outgoingOf(
      {encoded, std::move(subject), pendingImages, pendingDocuments, replyingTo_});
  if (!out) co_return;
  typingPacer_.reset();
  replyingTo_.reset();
  emit composerModeChanged();
  pendingImages.clear();
  pendingDocuments.clear();
  emit pendingChanged();
  out->clientId = PendingSends::newClientId();
  out->now = QDateTime::currentDateTime();
  co_await deliver(std::move(*out));
}

QCoro::Task<void> MessagesController::deliver(Outgoing out) {
  // A new send goes where it was written, whatever this view shows or whether it stays open; a
  // send again keeps where it was first written.
  if (out.conversationId.isEmpty()) {
    out.conversationId = conversationId_;
    out.threadSeq = threadSeq_;
    out.supportChat = conversation_ && conversation_->support;
  }
  // The send is the member's from here on: the outbox runs it, and this view draws its outcome
  // while it shows the conversation.
  auto outbox = outbox_;
  co_await outbox->deliver(std::move(out));
}

void MessagesController::showProvisional(const Outgoing& out) {
  messages_ << PendingSends::provisionalMessage(out, out.conversationId, userId(), out.threadSeq);
  for (const auto& row : sends().provisionalRows(out, context())) {
    if (PendingSends::playsRecording(row, out))
      voicePlayer_->recordDuration(row.id, *out.voiceDurationMs);
    chat_->insert(row);
  }
  emit messagesChanged();
}

void MessagesController::onSendStarted(const Outgoing& out) {
  if (isClosed() || !showsSend(out)) return;
  // The provisional message and rows, unless they are still there from a failed attempt.
  if (!findMessage(out.clientId))
    showProvisional(out);
  else
    setRowsStatus(rowIdsOf(out.clientId), ChatRowStatus::sending);
}

void MessagesController::onSendFailed(const Outgoing& out, const Failure& failure) {
  // The member is told where the conversation shows; elsewhere the send waits, failed, in its
  // conversation.
  if (isClosed() || !showsSend(out)) return;
  handleResponse(failure);
  if (!findMessage(out.clientId)) showProvisional(out);
  setRowsStatus(rowIdsOf(out.clientId), ChatRowStatus::error);
}

void MessagesController::onSendStored(const Outgoing& out, const MessageEntity& stored) {
  if (isClosed() || !showsSend(out)) return;
  const QString clientId = out.clientId;
  if (PendingSends::alreadyShown(messages_, stored, clientId)) {
    removeProvisional(clientId);
    return;
  }
  // Not drawn here yet (the view is still loading): it comes with the view's page.
  if (!findMessage(clientId)) return;
  replaceMessage(MessageEntity(stored));
  for (auto& m : messages_)
    if (m.id == clientId) m = stored;
  const QList<ChatRow> fresh = PendingSends::storedRows(stored, out, context());
  // A voice message plays from the recording on this computer.
  for (const auto& row : fresh)
    if (PendingSends::playsRecording(row, out))
      voicePlayer_->recordDuration(row.id, *out.voiceDurationMs);
  const auto replacement = PendingSends::replacementOf(rowIdsOf(clientId), fresh);
  for (const auto& swap : replacement.inPlace) {
    const int index = chat_->indexOfId(swap.provisional);
    chat_->remove(swap.provisional);
    if (swap.stored) chat_->insert(*swap.stored, index);
  }
  for (const auto& row : replacement.added) chat_->insert(row);
  emit messagesChanged();
}

void MessagesController::removeProvisional(const QString& clientId) {
  messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                 [&](const MessageEntity& m) { return m.id == clientId; }),
                  messages_.end());
  for (const auto& rowId : rowIdsOf(clientId)) chat_->remove(rowId);
  emit messagesChanged();
}

void MessagesController::setRowsStatus(const QStringList& rowIds, ChatRowStatus status) {
  for (const auto& rowId : rowIds) {
    const int index = chat_->indexOfId(rowId);
    if (index < 0) continue;
    ChatRow row = chat_->rows()[index];
    row.status = status;
    if (status == ChatRowStatus::error)
      row.metadata.insert(QStringLiteral("failedAt"), QDateTime::currentDateTime());
    chat_->update(row);
  }
}

bool MessagesController::isFailed(const QString& rowId) const {
  return sends().isFailed(messagePartOf(rowId));
}

void MessagesController::resendRow(const QString& rowId) {
  detachLogged(resend(rowId), "sending a message again");
}

QCoro::Task<void> MessagesController::resend(QString rowId) {
  const QString clientId = messagePartOf(rowId);
  std::optional<Outgoing> out = sends().failedSend(clientId);
  if (!out) co_return;
  co_await deliver(std::move(*out));
}

bool MessagesController::removeFailed(const QString& rowId) {
  const QString clientId = messagePartOf(rowId);
  if (!outbox_->drop(clientId)) return false;
  removeProvisional(clientId);
  return true;
}

QCoro::Task<bool> MessagesController::createPoll(QString question, QStringList options,
                                                 bool anonymous, bool multiple,
                                                 std::optional<QDateTime> closesAt) {
  QPointer<MessagesController> self(this);
  CreatePollUseCaseParams params;
  params.conversationId = conversationId_;
  params.clientMsgId = PendingSends::newClientId();
  params.question = question;
  params.options = options;
  params.anonymous = anonymous;
  params.multiple = multiple;
  params.closesAt = closesAt;
  params.threadSeq = threadSeq_;
  auto create = getIt().get<CreatePollUseCase>();
  auto pending = create->call(params);
  const Either<MessageEntity> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return false;
  if (!answer) {
    handleResponse(answer.error());
    co_return false;
  }
  if (!shows(params.conversationId)) co_return true;
  if (!findMessage(answer->id)) {
    messages_ << *answer;
    QList<ChatRow> rows = ChatRows::fromMessage(*answer, context());
    for (auto& row : rows) row.status = ChatRows::statusFor(*answer, context(), true);
    insertAboveTyping(rows);
    emit messagesChanged();
  }
  co_return true;
}
