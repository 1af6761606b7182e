// The member's sends: a message (with its pictures and documents) shown at once as provisional
// rows, uploaded and sent, then swapped for the stored rows; a failed one resent or removed; polls.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/messages_controller.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <vector>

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
  const QString clientId = out.clientId;
  // Where the message was written: it goes there even when the view has moved on meanwhile.
  const QString id = conversationId_;
  const std::optional<qint64> thread = threadSeq_;
  const bool supportChat = conversation_ && conversation_->support;
  sends_.started(clientId);

  // The provisional message and rows, unless they are still there from a failed attempt.
  if (!findMessage(clientId)) {
    messages_ << PendingSends::provisionalMessage(out, id, userId(), threadSeq_);
    for (const auto& row : sends_.provisionalRows(out, context())) {
      if (PendingSends::playsRecording(row, out))
        voicePlayer_->recordDuration(row.id, *out.voiceDurationMs);
      chat_->insert(row);
    }
    emit messagesChanged();
  } else {
    setRowsStatus(rowIdsOf(clientId), ChatRowStatus::sending);
  }

  QPointer<MessagesController> self(this);
  const QList<UploadAttachmentUseCaseParams> uploadFiles = PendingSends::uploadsOf(out);
  auto upload = getIt().get<UploadAttachmentUseCase>();
  // Every upload starts at once; the answers are read in list order.
  std::vector<QCoro::Task<Either<AttachmentEntity>>> uploads;
  for (const auto& file : uploadFiles) uploads.push_back(upload->call(file));
  std::optional<Failure> failure;
  QStringList attachmentIds;
  for (auto& task : uploads) {
    const Either<AttachmentEntity> result = co_await std::move(task);
    if (!result && !failure) failure = result.error();
    if (result) attachmentIds << result->id;
  }
  if (!self || isClosed()) co_return;

  std::optional<MessageEntity> stored;
  if (!failure) {
    const SendMessageUseCaseParams params =
        PendingSends::requestOf(out, id, thread, attachmentIds, supportChat);
    auto sendUseCase = getIt().get<SendMessageUseCase>();
    auto pending = sendUseCase->call(params);
    const Either<MessageEntity> answer = co_await std::move(pending);
    if (!self || isClosed()) co_return;
    if (answer)
      stored = *answer;
    else
      failure = answer.error();
  }
  sends_.finished(clientId);

  if (failure) {
    handleResponse(*failure);
    // The view has moved on: its rows are gone, and the member has been told.
    if (!shows(id) || threadSeq_ != thread) co_return;
    sends_.failed(out);
    setRowsStatus(rowIdsOf(clientId), ChatRowStatus::error);
    co_return;
  }
  // Stored in its own conversation, which this view no longer shows.
  if (!shows(id) || threadSeq_ != thread) co_return;

  if (PendingSends::alreadyShown(messages_, *stored, clientId)) {
    removeProvisional(clientId);
    co_return;
  }
  replaceMessage(MessageEntity(*stored));
  for (auto& m : messages_)
    if (m.id == clientId) m = *stored;
  const QList<ChatRow> fresh = PendingSends::storedRows(*stored, out, context());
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
  return sends_.isFailed(messagePartOf(rowId));
}

void MessagesController::resendRow(const QString& rowId) {
  detachLogged(resend(rowId), "sending a message again");
}

QCoro::Task<void> MessagesController::resend(QString rowId) {
  const QString clientId = messagePartOf(rowId);
  std::optional<Outgoing> out = sends_.failedSend(clientId);
  if (!out) co_return;
  co_await deliver(std::move(*out));
}

bool MessagesController::removeFailed(const QString& rowId) {
  const QString clientId = messagePartOf(rowId);
  if (!sends_.drop(clientId)) return false;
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
