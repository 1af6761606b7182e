// The composer's modes and signals: which field the page's composer is, the edit loaded into it
// and saved, the message replied to, emoticons and mentions following the text, the typing signal.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/messages_controller.h"

#include <QDateTime>
#include <QPointer>

void MessagesController::attachComposer(ComposerTextController* composer) {
  if (!composer) return;
  disconnect(composerText_);
  disconnect(composerMoved_);
  composer_ = composer;
  composerText_ = connect(composer, &ComposerTextController::textChanged, this,
                          [this, composer] { onComposerChanged(composer); });
  composerMoved_ = connect(composer, &ComposerTextController::selectionMoved, this,
                           [this, composer] { mentionComposer_->onChanged(composer->value()); });
}

void MessagesController::startEdit(const QString& rowId) {
  const auto message = entityFor(rowId);
  if (!message) return;
  replyingTo_.reset();
  edits_.start(*message);
  const QString text = mentionComposer_->load(*message);
  ComposerTextController* field = composer();
  const int end = int(text.size());
  field->setValue(
      ComposerTextController::keepLinksWhole(field->value(), ComposerValue{text, end, end}));
  emit composerModeChanged();
  // The member goes on typing the change in the field.
  emit composerFocusWanted();
}

void MessagesController::cancelEdit() {
  edits_.end();
  composer()->clear();
  mentionComposer_->reset();
  emit composerModeChanged();
}

QCoro::Task<void> MessagesController::saveEdit(MessageEntity message, QString text) {
  const MessageEdits::Save save =
      MessageEdits::save(message, mentionComposer_->encode(text), QDateTime::currentDateTime());
  if (save.keepsOpen) co_return;
  edits_.end();
  mentionComposer_->reset();
  emit composerModeChanged();
  if (!save.shown) co_return;
  onEditedMessage(*save.shown);
  QPointer<MessagesController> self(this);
  auto edit = getIt().get<EditMessageUseCase>();
  EditMessageUseCaseParams params{conversationId_, message.id, save.shown->text};
  auto pending = edit->call(params);
  const Either<MessageEntity> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (answer) {
    onEditedMessage(*answer);
  } else {
    handleResponse(answer.error());
    onEditedMessage(message);  // the screen shows the unedited text again
  }
}

void MessagesController::startReply(const QString& rowId) {
  if (edits_.editing()) cancelEdit();
  replyingTo_ = entityFor(rowId);
  emit composerModeChanged();
  emit composerFocusWanted();
}

void MessagesController::cancelReply() {
  replyingTo_.reset();
  emit composerModeChanged();
}

void MessagesController::onComposerChanged(ComposerTextController* composer) {
  // A replaced emoticon is itself a change of the text and comes back through here.
  if (emoticon_.onChanged(composer)) return;
  mentionComposer_->follow(composer);
  onTextChanged(composer->value().text);
}

void MessagesController::onTextChanged(const QString& text) {
  if (text == lastComposerText_) return;
  lastComposerText_ = text;
  if (!text.trimmed().isEmpty() && !conversationId_.isEmpty() && !edits_.editing()) {
    if (!typingPacer_.due(QDateTime::currentDateTime())) return;
    auto typing = getIt().get<SendTypingUseCase>();
    detachLogged(
        [](std::shared_ptr<SendTypingUseCase> typing, QString id) -> QCoro::Task<void> {
          // A lost typing signal is of no consequence.
          SendTypingUseCaseParams params{id};
          auto pending = typing->call(params);
          const Either<void> ignored = co_await std::move(pending);
          Q_UNUSED(ignored);
        }(typing, conversationId_),
        "the typing signal");
    return;
  }
  typingPacer_.reset();
}
