// The member's actions on a row: what the menu offers (`MessageActionRules`), what it copies
// (`MessageCopies`), and the reactions, pins, votes and deletions with their reverts when refused.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/message_copies.h"
#include "conversation/pages/messages/messages_controller.h"
#include "desktop/app_router.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>

void MessagesController::react(const QString& rowId, const QString& emoji) {
  detachLogged(toggleReaction(rowId, emoji), "a reaction");
}

// Built anew for each question, so an answer follows the present state of the page. `kind` stays
// empty until the conversation has loaded.
MessageActionRules MessagesController::actionRules() const {
  MessageActionRules rules;
  rules.myId = userId();
  rules.loaded = conversation_.has_value();
  if (conversation_) rules.kind = conversation_->kind;
  rules.supportChat = isSupportChat();
  rules.agentChat = agent_->isAgentChat();
  rules.inThread = threadSeq_.has_value();
  return rules;
}

// `t.row` points into the chat's own row list, so a target is for immediate use and must not be
// kept across a change of the rows.
MessageActionTarget MessagesController::actionTarget(const QString& rowId) const {
  MessageActionTarget t;
  t.rowId = rowId;
  const int index = chat_->indexOfId(rowId);
  if (index >= 0) t.row = &chat_->rows()[index];
  // Rows follow the messages' order (a message may draw more than one row).
  const qsizetype rows = chat_->rows().size();
  // Scales the row's index to the message list as a starting point for the search: row 30 of 40
  // with 20 messages gives 15. An unknown row starts at 0, and the test on `rows` keeps the
  // division from meeting zero.
  const qsizetype hint = index >= 0 && rows > 0 ? qsizetype(index) * messages_.size() / rows : 0;
  t.message = findMessageNear(messagePartOf(rowId), hint);
  if (t.message) {
    // Both states are asked by the message's id, not the row's, so the rows of one message agree.
    t.sending = sends().isSending(t.message->id);
    t.failed = sends().isFailed(t.message->id);
  }
  return t;
}

bool MessagesController::canEdit(const QString& rowId) const {
  return actionRules().canEdit(actionTarget(rowId));
}

QString MessagesController::lastEditable() const {
  const auto& rows = chat_->rows();
  // Goes from the last row backwards and stops at the first one the rules let the member edit; an
  // empty id means there is none.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it)
    if (canEdit(it->id)) return it->id;
  return {};
}

bool MessagesController::canReply(const QString& rowId) const {
  return actionRules().canReply(actionTarget(rowId));
}

void MessagesController::onMenuAction(const QString& rowId, const QString& value) {
  // The emoji is what follows the six characters of the prefix. A value that matches no branch
  // does nothing.
  if (value.startsWith(QLatin1String("react:"))) {
    detachLogged(toggleReaction(rowId, value.mid(6)), "a reaction");
  } else if (value == QLatin1String("copy")) {
    const QString text = copyText(rowId);
    // The cast gives null when the application object is not a GUI one, where there is no
    // clipboard to use. The notice comes last, so it is shown only after the text has been set.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (text.isEmpty() || !app || !QGuiApplication::clipboard()) return;
    QGuiApplication::clipboard()->setText(text);
    AppRouter::showSnackBar(QStringLiteral("agent_chat_copied"));
  } else if (value == QLatin1String("copy_media")) {
    copyMedia(rowId);
  } else if (value == QLatin1String("reply")) {
    startReply(rowId);
  } else if (value == QLatin1String("pin")) {
    detachLogged(togglePin(rowId), "pinning a message");
  } else if (value == QLatin1String("forward")) {
    openForward(rowId);
  } else if (value == QLatin1String("readers")) {
    showReaders(rowId);
  } else if (value == QLatin1String("edit")) {
    startEdit(rowId);
  } else if (value == QLatin1String("delete")) {
    // This small coroutine drops the bool deleteMessage returns. The pointer and the id are
    // parameters and not captures, because parameters are copied into the coroutine's frame while
    // the temporary lambda is gone after this statement.
    detachLogged(
        [](QPointer<MessagesController> self, QString id) -> QCoro::Task<void> {
          if (self) co_await self->deleteMessage(id);
        }(this, rowId),
        "deleting a message");
  } else if (value == QLatin1String("resend")) {
    resendRow(rowId);
  } else if (value == QLatin1String("remove")) {
    removeFailed(rowId);
  }
}

QList<CopiedMediaItem> MessagesController::copyableMediaOf(const QString& rowId) const {
  const int index = chat_->indexOfId(rowId);
  const ChatRow* row = index >= 0 ? &chat_->rows()[index] : nullptr;
  return MessageCopies::mediaOf(row, entityFor(rowId), agent_->isAgentChat());
}

void MessagesController::copyMedia(const QString& rowId) {
  // The copy runs to its end, but only a page still open says how it went.
  auto run = [](QPointer<MessagesController> self,
                QList<CopiedMediaItem> items) -> QCoro::Task<void> {
    // Needs a non-empty list, which the check before the start of `run` ensures. The first item
    // speaks for all of them, since an image row yields pictures only and a file row just the
    // attachment its id names.
    const bool images = items.first().isImage;
    const bool several = items.size() >= 2;
    auto copying = CopiedMedia::copy(items);
    const bool copied = co_await std::move(copying);
    if (!self || self->isClosed()) co_return;
    if (!copied) {
      AppRouter::showSnackBar(QStringLiteral("copy_failed"), true);
      co_return;
    }
    AppRouter::showSnackBar(
        images ? (several ? QStringLiteral("images_copied") : QStringLiteral("image_copied"))
               : QStringLiteral("file_copied"));
  };
  // The items are collected before the task starts, so the copy no longer depends on the row or
  // its message. `run` captures nothing for the same reason: it is a local that ends with this
  // function while its coroutine may go on.
  const QList<CopiedMediaItem> items = copyableMediaOf(rowId);
  if (!items.isEmpty()) detachLogged(run(this, items), "copying media");
}

QString MessagesController::copyText(const QString& rowId) const {
  const int index = chat_->indexOfId(rowId);
  const ChatRow* row = index >= 0 ? &chat_->rows()[index] : nullptr;
  return MessageCopies::textOf(row, entityFor(rowId), agent_->isAgentChat());
}

bool MessagesController::canDelete(const QString& rowId) const {
  return actionRules().canDelete(actionTarget(rowId));
}

bool MessagesController::canPin(const QString& rowId) const {
  return actionRules().canPin(actionTarget(rowId));
}

// Shows the new state first and asks the service afterwards. The arguments are taken by value
// because the coroutine can outlast the caller's strings.
QCoro::Task<void> MessagesController::toggleReaction(QString rowId, QString emoji) {
  const auto message = entityFor(rowId);
  if (!message) co_return;
  // Refers to the copy held in this coroutine, not to the loaded list, so it still has the old
  // reactions after the change is shown.
  const MessageEntity& before = *message;
  const ReactionChange change =
      MessageEdits::toggledReaction(before, emoji, conversationId_, userId());
  onReactionChanged(change);
  // The page may be destroyed while the request runs. After the wait `self` has to be tested
  // before anything else, since even isClosed() needs a living object.
  QPointer<MessagesController> self(this);
  auto react = getIt().get<SetReactionUseCase>();
  // The request carries the direction worked out for the display, so both agree even if the
  // message changes in between.
  SetReactionUseCaseParams params{before.id, emoji, change.added};
  auto pending = react->call(params);
  const Either<void> answer = co_await std::move(pending);
  // Refused: the reactions go back to what they were before this toggle, without a word.
  if (!self || isClosed() || answer || !findMessage(before.id)) co_return;
  // Looked up again because the list may have changed during the wait.
  replaceMessage(MessageEdits::reactionsRestored(*findMessage(before.id), before));
  redrawMessage(before.id);
}

QCoro::Task<void> MessagesController::togglePin(QString rowId) {
  const auto message = entityFor(rowId);
  if (!message) co_return;
  const MessageEntity& before = *message;
  // The wanted state is fixed here once: it goes into the request and later picks the notice for a
  // refusal.
  const bool pin = !before.pin;
  onMessagePinned(MessageEdits::toggledPin(before, conversationId_, QDateTime::currentDateTime()));
  QPointer<MessagesController> self(this);
  auto setPinned = getIt().get<SetMessagePinnedUseCase>();
  SetMessagePinnedUseCaseParams params{before.id, pin};
  auto pending = setPinned->call(params);
  const Either<void> answer = co_await std::move(pending);
  if (!self || isClosed() || answer) co_return;
  AppRouter::showSnackBar(pin ? QStringLiteral("pin_failed") : QStringLiteral("unpin_failed"),
                          true);
  // The earlier pin goes back with its own time, or the message is unpinned again if it had none.
  onMessagePinned(MessageEdits::pinRestored(before, conversationId_));
}

QCoro::Task<void> MessagesController::votePoll(QString rowId, QList<qint64> optionIds) {
  const auto message = entityFor(rowId);
  if (!message || !message->poll) co_return;
  const MessageEntity& before = *message;
  const MessageEntity voted = MessageEdits::voted(before, optionIds);
  // The votes appear at once, before the service has been asked.
  replaceMessage(voted);
  redrawMessage(voted.id);
  QPointer<MessagesController> self(this);
  auto vote = getIt().get<VotePollUseCase>();
  VotePollUseCaseParams params{before.id, optionIds};
  auto pending = vote->call(params);
  const Either<OptionalPoll> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (answer) {
    // An accepted vote may come back without a poll; the votes already shown then stay as they
    // are.
    if (*answer) onPollChanged(PollChange{conversationId_, before.id, **answer, true});
    co_return;
  }
  AppRouter::showSnackBar(QStringLiteral("poll_vote_failed"), true);
  replaceMessage(before);
  redrawMessage(before.id);
}

// Unlike the toggles, this changes nothing on the page until the service has agreed, so a refusal
// needs no revert. False covers a message that is not found, a refusal and a page closed during
// the wait, so it does not prove that the message still exists.
QCoro::Task<bool> MessagesController::deleteMessage(QString rowId) {
  const auto message = entityFor(rowId);
  if (!message) co_return false;
  const QString id = message->id;
  QPointer<MessagesController> self(this);
  auto remove = getIt().get<DeleteMessageUseCase>();
  DeleteMessageUseCaseParams params{id};
  auto pending = remove->call(params);
  const Either<void> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return false;
  if (!answer) {
    handleResponse(answer.error());
    co_return false;
  }
  markDeleted(id);
  co_return true;
}

bool MessagesController::isPinned(const QString& rowId) const {
  // A row without a message counts as not pinned.
  const auto message = entityFor(rowId);
  return message && message->pin.has_value();
}
