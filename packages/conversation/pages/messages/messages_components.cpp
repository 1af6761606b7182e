// The conversation view's side of the message components: polls (vote, close, create), forwarding,
// the reactions and readers sheets and the pinned bar.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/components/meeting_cards.h"
#include "conversation/components/message_components.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

// The sheets' actions run as free coroutines: the action objects holding the callbacks may go
// before the work completes.
QCoro::Task<QVariant> publishPollFor(QPointer<MessagesController> self, QVariant input) {
  // A controller already gone answers false, the same as a poll that could not be created.
  if (!self) co_return false;
  auto created = self->createPollFrom(input.toMap());
  const bool ok = co_await std::move(created);
  co_return ok;
}

QCoro::Task<QVariant> forwardFor(QPointer<MessagesController> self, QString messageId,
                                 QVariant ids) {
  // The ids arrive as one variant from the sheet and are read as a list of strings.
  if (!self) co_return false;
  auto task = self->forwardTo(messageId, ids.toStringList());
  const bool ok = co_await std::move(task);
  co_return ok;
}

QVariantList readerRows(const QList<ConversationMemberEntity>& members) {
  QVariantList list;
  // A member without a photo gets an empty string, so each row has the same three keys.
  for (const auto& member : members)
    list << QVariantMap{{QStringLiteral("id"), member.ssoId},
                        {QStringLiteral("name"), MessagesController::memberName(member)},
                        {QStringLiteral("photo"), member.photoUrl.value_or(QString())}};
  return list;
}

QCoro::Task<QVariant> readersFor(QPointer<MessagesController> self, QString messageId) {
  // Both keys are set before the controller is looked at, so the sheet gets two empty lists when
  // it has gone.
  QVariantMap out{{QStringLiteral("read"), QVariantList()},
                  {QStringLiteral("notRead"), QVariantList()}};
  if (self) {
    const auto readers = self->readersOf(messageId);
    out.insert(QStringLiteral("read"), readerRows(readers.read));
    out.insert(QStringLiteral("notRead"), readerRows(readers.notRead));
  }
  co_return out;
}

}  // namespace

// ---- Meetings ----

void MessagesController::updateMeeting(const QString& rowId, const QVariant& meeting) {
  // The variant must hold exactly a MeetingEntity. Without this test value() would give a default
  // one for a wrong type and wipe the card.
  if (meeting.metaType() != QMetaType::fromType<MeetingEntity>()) return;
  auto message = entityFor(rowId);
  if (!message || !message->meeting) return;
  // Only a message that already has a meeting is changed; the edited entity is then put back and
  // its row redrawn by message id, not by row id.
  message->meeting = meeting.value<MeetingEntity>();
  replaceMessage(*message);
  redrawMessage(message->id);
}

// ---- Polls ----

bool MessagesController::canClosePoll(const QString& rowId) const {
  return actionRules().canClosePoll(actionTarget(rowId));
}

void MessagesController::vote(const QString& rowId, const QVariantList& optionIds) {
  const auto message = entityFor(rowId);
  // A row without a poll, or with a closed one, is ignored without a message.
  if (!message || !message->poll || message->poll->isClosed()) return;
  QList<qint64> ids;
  // The option ids come as variants and are turned into 64-bit numbers; one that is no number
  // becomes 0.
  for (const QVariant& id : optionIds) ids << id.toLongLong();
  detachLogged(votePoll(rowId, ids), "a poll vote");
}

// Shows the poll as closed at once, then asks the service. A refusal puts the earlier message
// back, so both states must be at hand until the answer.
QCoro::Task<void> MessagesController::closePoll(QString rowId) {
  const auto message = entityFor(rowId);
  if (!message || !message->poll || message->poll->isClosed()) co_return;
  // A reference into message, which lives in the coroutine's frame and so outlasts the wait. It is
  // what the rollback restores.
  const MessageEntity& before = *message;
  const MessageEntity closed = MessageEdits::pollClosed(before, QDateTime::currentDateTimeUtc());
  // Replace first, then redraw: the row is drawn from the stored message.
  replaceMessage(closed);
  redrawMessage(closed.id);
  QPointer<MessagesController> self(this);
  auto close = getIt().get<ClosePollUseCase>();
  auto pending = close->call(before.id);
  const Either<OptionalPoll> answer = co_await std::move(pending);
  // With the page gone there is neither a rollback nor a snackbar, as no view is left to correct.
  if (!self || isClosed()) co_return;
  if (answer) {
    // The outer test is for success, the inner one for a poll in the answer. A success without a
    // poll leaves the locally closed one standing.
    if (*answer) onPollChanged(PollChange{conversationId_, before.id, **answer, true});
    co_return;
  }
  AppRouter::showSnackBar(QStringLiteral("poll_close_failed"), true);
  // The call failed: the message goes back to its form from before closing, and the poll shows as
  // open again.
  replaceMessage(before);
  redrawMessage(before.id);
}

void MessagesController::closePollRow(const QString& rowId) {
  detachLogged(closePoll(rowId), "closing a poll");
}

void MessagesController::openCreatePoll() {
  QPointer<MessagesController> self(this);
  // The callback holds a QPointer, not this, so a sheet that outlives the page gets false from
  // publishPollFor.
  auto create = [self](QVariant input) { return publishPollFor(self, std::move(input)); };
  detachLogged(ConversationAppRouter::openCreatePollSheet(title(), std::move(create)),
               "the create-poll sheet");
}

QCoro::Task<bool> MessagesController::createPollFrom(QVariantMap input) {
  // Stays empty when the key is missing or null, which asks for a poll with no closing time.
  std::optional<QDateTime> closesAt;
  if (const QVariant at = input.value(QStringLiteral("closesAt")); at.isValid() && !at.isNull())
    closesAt = at.toDateTime();
  // A missing key gives an empty question, no options or false; these values go on to createPoll
  // as they are.
  auto create = createPoll(input.value(QStringLiteral("question")).toString(),
                           input.value(QStringLiteral("options")).toStringList(),
                           input.value(QStringLiteral("anonymous")).toBool(),
                           input.value(QStringLiteral("multiple")).toBool(), closesAt);
  const bool ok = co_await std::move(create);
  co_return ok;
}

// ---- Forwarding ----

bool MessagesController::canForward(const QString& rowId) const {
  return actionRules().canForward(actionTarget(rowId));
}

QVariantList MessagesController::forwardTargets() const {
  QVariantList out;
  // The targets come from the conversation list's controller. If that is not registered, the
  // result is empty and the sheet still opens.
  const auto list = ControllerRegistry::instance().find<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag));
  if (!list) return out;
  for (const ConversationViewItem& item : list->allConversations()->items()) {
    // Support chats and agent chats are no targets. An agent chat is known by its agent id or by
    // its kind; either is enough.
    if (item.isSupport || item.agentId || item.kind == ConversationKind::agent) continue;
    out << QVariantMap{{QStringLiteral("id"), item.id},
                       {QStringLiteral("title"), item.title},
                       {QStringLiteral("photo"), item.imageUrl.value_or(QString())}};
  }
  return out;
}

QCoro::Task<bool> MessagesController::forwardTo(QString messageId, QStringList conversationIds) {
  auto forward = getIt().get<ForwardMessageUseCase>();
  ForwardMessageUseCaseParams params{messageId, conversationIds, QString()};
  auto pending = forward->call(params);
  const Either<void> answer = co_await std::move(pending);
  // Only success or failure is passed on; the error itself is dropped here.
  co_return bool(answer);
}

void MessagesController::openForward(const QString& rowId) {
  const auto message = entityFor(rowId);
  // The right to forward is asked again on opening, so the call does not depend on the menu having
  // checked it.
  if (!message || !canForward(rowId)) return;
  QPointer<MessagesController> self(this);
  // The sheet runs on its own, so a forward already sent completes when the page goes meanwhile;
  // only a page still open says how it went.
  auto forward = [self, messageId = message->id](QVariant ids) {
    return forwardFor(self, messageId, std::move(ids));
  };
  // The lambda is called on the spot and captures nothing. Its parameters are copied into the
  // coroutine's frame, which lasts while the sheet is open.
  detachLogged(
      [](QPointer<MessagesController> self, QVariantList targets,
         std::function<QCoro::Task<QVariant>(QVariant)> forward) -> QCoro::Task<void> {
        auto sheet = ConversationAppRouter::openForwardMessageSheet(targets, std::move(forward));
        const std::optional<bool> result = co_await std::move(sheet);
        // No result means there is nothing to report. Otherwise true and false each have a
        // snackbar, the second marked as an error.
        if (!self || self->isClosed() || !result) co_return;
        AppRouter::showSnackBar(
            *result ? QStringLiteral("message_forwarded") : QStringLiteral("forward_failed"),
            !*result);
      }(self, forwardTargets(), std::move(forward)),
      "the forward sheet");
}

// ---- Reactions and readers ----

bool MessagesController::canReact(const QString& rowId) const {
  return actionRules().canReact(actionTarget(rowId));
}

QStringList MessagesController::myReactions(const QString& rowId) const {
  QStringList mine;
  // A row with no message gives an empty list, the same as a message without reactions of one's
  // own.
  if (const auto message = entityFor(rowId))
    for (const auto& reaction : message->reactions)
      if (reaction.me) mine << reaction.emoji;
  return mine;
}

void MessagesController::showReactions(const QString& rowId, const QString& emoji) {
  // The sheet opens even when the message is not found, with an empty list of reactions.
  const auto message = entityFor(rowId);
  ConversationAppRouter::openReactionsSheet(
      userId(), emoji, message ? reactionsValue(message->reactions) : QVariantList());
}

MessagesController::Readers MessagesController::readersOf(const QString& messageId) const {
  // Takes a message id, unlike the methods that start from a row id. A message that is not loaded
  // has two empty lists.
  const auto message = findMessage(messageId);
  if (!message) return {};
  return reads_.readersOf(*message, members_.list(), userId(), &MessagesController::memberName);
}

bool MessagesController::canSeeReaders(const QString& rowId) const {
  return actionRules().canSeeReaders(actionTarget(rowId));
}

void MessagesController::showReaders(const QString& rowId) {
  const auto message = entityFor(rowId);
  if (!message) return;
  QPointer<MessagesController> self(this);
  // Keeps the id, not the message, so the readers are worked out from the current state when the
  // sheet asks for them.
  auto load = [self, id = message->id](const QVariant&) { return readersFor(self, id); };
  detachLogged(ConversationAppRouter::openMessageReadersSheet(std::move(load), this),
               "the readers sheet");
}

// ---- Pins ----

std::optional<bool> MessagesController::holdsPins() const {
  // A thread view has no pins of its own, whatever the kind of its conversation.
  if (threadSeq_) return false;
  // The kind of this conversation: loaded, else its row in the conversation list (a conversation
  // loaded before a switch says nothing about this one).
  std::optional<ConversationKind> known;
  // Three cases: the loaded conversation is this one and its kind counts; none is loaded and the
  // list is asked; another one is loaded and the kind stays unknown.
  if (conversation_ && conversation_->id == conversationId_)
    known = conversation_->kind;
  else if (!conversation_)
    known = kind();
  if (known) return *known != ConversationKind::agent;
  // A new chat with an agent has no conversation to know yet.
  if (agent_->isAgentChat()) return false;
  // None means "not known yet", which differs from false: askPins then keeps the request instead
  // of dropping it.
  return std::nullopt;
}

void MessagesController::askPins(const QString& id) {
  // Clears a request still waiting from an earlier call, so that at most the latest id waits.
  pinsAwaitKind_.reset();
  const std::optional<bool> holds = holdsPins();
  if (!holds) {
    // The kind is unknown, so nothing is loaded now and the id is kept for later.
    pinsAwaitKind_ = id;
    return;
  }
  if (*holds) detachLogged(loadPins(id), "the pinned messages");
}

QList<MessageEntity> MessagesController::pinnedMessages() const {
  // Only an ordinary conversation has a pin bar.
  if (holdsPins() != true) return {};
  // The service's pin list, then the loaded messages of this view that carry a pin; each message
  // once, in its loaded (current) form.
  QList<MessageEntity> candidates = pins_;
  // holdsPins was true, so threadSeq_ is empty here and only messages outside threads match.
  for (const auto& message : messages_)
    if (message.pin && message.threadSeq == threadSeq_) candidates << message;
  QList<MessageEntity> out;
  QSet<QString> seen;
  for (const auto& candidate : candidates) {
    // A message both in pins_ and loaded comes twice among the candidates; the first one sets its
    // place and the second is skipped.
    if (seen.contains(candidate.id)) continue;
    seen.insert(candidate.id);
    const MessageEntity message = findMessage(candidate.id).value_or(candidate);
    // Tested on the current form: a message unpinned or deleted since pins_ was loaded drops out,
    // though pins_ still lists it.
    if (!message.pin || message.deletedAt || message.systemEvent) continue;
    out << message;
  }
  // The latest pin first; a pin without a time is older than any; then the higher seq.
  std::stable_sort(out.begin(), out.end(), [](const MessageEntity& a, const MessageEntity& b) {
    // a.pin can be read without a test, since the loop above kept only messages with a pin.
    const std::optional<QDateTime> at = a.pin->pinnedAt;
    const std::optional<QDateTime> bt = b.pin->pinnedAt;
    // When the times differ and b has one, a goes first only if it has a later one. When b has
    // none, a must have one and goes first.
    if (at != bt) return bt ? (at && *at > *bt) : at.has_value();
    // Reached when the times are equal or both missing. A missing seq counts as 0, and the stable
    // sort keeps full ties in candidate order.
    return a.seq.value_or(0) > b.seq.value_or(0);
  });
  return out;
}

QVariantList MessagesController::pinnedItems() const {
  QVariantList out;
  for (const auto& message : pinnedMessages())
    out << QVariantMap{{QStringLiteral("id"), message.id},
                       {QStringLiteral("preview"), PinnedBar::preview(message, userId())}};
  return out;
}

void MessagesController::openPinned(const QString& messageId) {
  // Only a message still in the bar and with a seq can be jumped to; otherwise the tap does
  // nothing.
  for (const auto& message : pinnedMessages())
    if (message.id == messageId && message.seq) focus(*message.seq);
}

void MessagesController::unpin(const QString& messageId) {
  // The loop runs over a list returned by value, so changing pins_ inside it does not disturb the
  // loop.
  for (const auto& message : pinnedMessages()) {
    if (message.id != messageId) continue;
    // A loaded message goes through togglePin like any other; the rest of this method is for one
    // known only from the pin list.
    if (findMessage(messageId)) {
      detachLogged(togglePin(messageId), "unpinning a message");
      return;
    }
    // A pin whose message is not loaded: unpinned on the service, the bar follows at once.
    onMessagePinned(MessagePinChange{conversationId_, messageId, std::nullopt, message.seq});
    QPointer<MessagesController> self(this);
    detachLogged(
        [](QPointer<MessagesController> self, MessageEntity message) -> QCoro::Task<void> {
          if (!self) co_return;
          auto setPinned = getIt().get<SetMessagePinnedUseCase>();
          SetMessagePinnedUseCaseParams params{message.id, false};
          auto pending = setPinned->call(params);
          const Either<void> answer = co_await std::move(pending);
          // Success needs no more work, since the bar has already changed. A closed page is left
          // alone.
          if (!self || self->isClosed() || answer) co_return;
          AppRouter::showSnackBar(QStringLiteral("unpin_failed"), true);
          // The copy still carries its pin, so the bar takes it again. Its place in pins_ matters
          // little, because pinnedMessages sorts by time.
          self->pins_.prepend(message);
          emit self->pinsChanged();
        }(self, message),
        "unpinning a message");
    return;
  }
}

// ---- Attachments ----

void MessagesController::openAttachments() {
  QPointer<MessagesController> self(this);
  ConversationAppRouter::openAttachmentSheet([self](const QVariant& kind) {
    // The sheet gives only the kind chosen; the signal passes it on, and nothing is picked here.
    if (self) emit self->attachmentChosen(kind.toString());
  });
}

// ---- Channel posts ----

void MessagesController::post(const QString& body, const QString& subject) {
  // Takes the pending attachments and mentions before its first wait, so closing the editor
  // right after cannot empty them first.
  detachLogged(sendMessage(body, subject), "a channel post");
}

void MessagesController::newPostClosed() {
  // Runs when the sheet closes, sent or not. The editor shares these lists with the composer, so
  // leftovers would otherwise show up there.
  pendingImages.clear();
  pendingDocuments.clear();
  emit pendingChanged();
  mentionComposer_->reset();
}

void MessagesController::openNewPost() {
  QPointer<MessagesController> self(this);
  ConversationAppRouter::NewPostSheet sheet;
  sheet.title = title();
  sheet.subtitle = subtitle();
  // The controller itself serves as the source of both lists, so the sheet shows the pending
  // attachments as they change.
  sheet.images = this;
  sheet.documents = this;
  sheet.mentionComposer = mentionComposer_;
  sheet.addImages = [self] {
    if (self) emit self->attachmentChosen(QStringLiteral("media"));
  };
  // Each callback tests self, as the sheet may still be open when the controller has gone. A
  // missing text is sent as an empty string.
  sheet.send = [self](const QVariant& value) {
    const QVariantMap texts = value.toMap();
    if (self)
      self->post(texts.value(QStringLiteral("body")).toString(),
                 texts.value(QStringLiteral("subject")).toString());
  };
  // Picture ids are times in milliseconds, such as 1700000000000, which do not fit in 32 bits;
  // hence toLongLong.
  sheet.removeImage = [self](const QVariant& id) {
    if (self) self->onDeleteImg(id.toLongLong());
  };
  // Document ids are strings such as "1700000000000_0" and must not be read as numbers.
  sheet.removeDocument = [self](const QVariant& id) {
    if (self) self->removeDocument(id.toString());
  };
  detachLogged(
      [](QPointer<MessagesController> self,
         ConversationAppRouter::NewPostSheet sheet) -> QCoro::Task<void> {
        // Waits until the sheet is closed; only then are the pending lists and mentions cleared,
        // if the controller is still there.
        co_await ConversationAppRouter::openNewPostSheet(std::move(sheet));
        if (self) self->newPostClosed();
      }(self, std::move(sheet)),
      "the new-post sheet");
}
