/*
 * Carries a send from upload to stored message, recording each step in the pending sends before
 * signalling it, so a listener that looks there finds the new state. A failed upload or a failed
 * request ends in the same place, with the send kept as failed.
 */
#include "conversation/pages/messages/outbox.h"

#include "common/domain_resources/injector.h"

#include <QPointer>
#include <vector>

std::shared_ptr<Outbox> Outbox::kept() {
  auto& registry = ControllerRegistry::instance();
  if (auto found = registry.find<Outbox>()) return found;
  return registry.putForMember(std::make_shared<Outbox>());
}

void Outbox::onClose() {
  // Nothing unsent of this member is sent or shown for the next one.
  sends_.clear();
  Controller::onClose();
}

QCoro::Task<void> Outbox::deliver(OutgoingMessage out) {
  if (isClosed()) co_return;
  sends_.started(out);
  emit sendStarted(out);

  QPointer<Outbox> self(this);
  const QList<UploadAttachmentUseCaseParams> uploadFiles = PendingSends::uploadsOf(out);
  auto upload = getIt().get<UploadAttachmentUseCase>();
  // Every upload starts at once; the answers are read in list order.
  std::vector<QCoro::Task<Either<AttachmentEntity>>> uploads;
  for (const auto& file : uploadFiles) uploads.push_back(upload->call(file));
  std::optional<Failure> failure;
  QStringList attachmentIds;
  // Every task is awaited even after a failure, and the first error in list order is kept. If
  // files 2 and 3 of three fail, file 2's error is reported and no message is sent.
  for (auto& task : uploads) {
    const Either<AttachmentEntity> result = co_await std::move(task);
    if (!result && !failure) failure = result.error();
    if (result) attachmentIds << result->id;
  }
  if (!self || isClosed()) co_return;

  if (!failure) {
    const SendMessageUseCaseParams params = PendingSends::requestOf(
        out, out.conversationId, out.threadSeq, attachmentIds, out.supportChat);
    auto sendUseCase = getIt().get<SendMessageUseCase>();
    auto pending = sendUseCase->call(params);
    const Either<MessageEntity> answer = co_await std::move(pending);
    if (!self || isClosed()) co_return;
    if (answer) {
      sends_.finished(out.clientId);
      emit sendStored(out, *answer);
      co_return;
    }
    failure = answer.error();
  }
  // Both ways here have set the failure, so reading it below is valid.
  sends_.failed(out);
  emit sendFailed(out, *failure);
}

#include "moc_outbox.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
