/*
 * Runs the agent side of a chat page: it sends the member's texts, follows the run each one
 * starts, and turns streamed and stored output into chat rows. Messages, rows and the conversation
 * id belong to the owning controller, which this class reads and changes directly. A run starts in
 * beginRun, gets its id from whichever comes first of the service's reply, a delta or a stored
 * message, and ends in finishRun. Because requests suspend, each one remembers its generation
 * number, so a late reply can't disturb a newer run. Around a reload, beforeReload settles pending
 * texts and the run state, and restoreRows puts back rows that exist in memory alone.
 */
#include "conversation/agent/agent_chat.h"

#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation_domain/agents/agent_directory.h"
#include "desktop/app_router.h"
#include "localization/localization_loader.h"
#include "localization/translations.h"
#include "realtime/realtime_usecases.h"

#include <QJSValue>
#include <QTimeZone>
#include <QUuid>

namespace {

const QString typingId = QString::fromLatin1(AgentChat::typingRowId);
// Marks answer rows built from streamed tokens. onAnswer looks for this prefix to find the row a
// stored message should replace.
const QString streamPrefix = QStringLiteral("agent_stream_");
const QString sendErrorKey = QStringLiteral("agent_chat_send_error");

// Treats whitespace as absent, so fallback chains move on to the next source: "  Ada " gives "Ada"
// and "   " gives nothing.
std::optional<QString> nonBlank(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString t = text->trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A paused run counts as over here, because continuing it goes through resume, which begins a new
// run. A message without a status is not final.
bool isFinalStatus(const std::optional<QString>& status) {
  return status == QLatin1String("done") || status == QLatin1String("error") ||
         status == QLatin1String("paused");
}

QString eventText(const Json& event) {
  const JsonFields fields(event);
  if (auto text = fields.optTextForm("text")) return *text;
  return fields.optTextForm("content").value_or(QString());
}

// A new chat has an empty id until its first run is accepted, so it has no list row.
std::optional<ConversationViewItem> listedRow(const QString& conversationId) {
  if (conversationId.isEmpty()) return std::nullopt;
  // Only a list that is already kept is asked: reading must not start one.
  const auto lists = ControllerRegistry::instance().find<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag));
  return lists ? lists->listedItem(conversationId) : std::nullopt;
}

}  // namespace

// The owner is also the QObject parent, which ties this object's lifetime to it; that is why
// owner_ is used without null checks.
AgentChat::AgentChat(MessagesController* owner) : QObject(owner), owner_(owner) {
  connect(owner, &MessagesController::conversationChanged, this, &AgentChat::touch);
  connect(owner, &MessagesController::messagesChanged, this, &AgentChat::touch);
  // The agent of an opened agent chat is loaded once its conversation says which it is.
  connect(owner, &MessagesController::conversationChanged, this, [this] {
    // The signal can fire many times for one chat; loadAgent itself drops requests for an agent it
    // has already asked for.
    if (!closed() && isAgentChat()) detachLogged(loadAgent(), "loading the agent");
  });
}

// The version goes up before the signal, so a listener reading it sees the new value.
void AgentChat::touch() {
  ++version_;
  emit changed();
}

bool AgentChat::closed() const { return owner_->isClosed(); }

// ---- What the page shows ----

bool AgentChat::isAgentChat() const {
  // Three sources are tried because they become known at different times: a chat started here, the
  // loaded conversation, and the list row that can answer before the conversation has loaded.
  if (newAgentId_) return true;
  if (owner_->conversation_ && owner_->conversation_->kind == ConversationKind::agent) return true;
  const auto row = listedRow(owner_->conversationId_);
  return row && row->kind == ConversationKind::agent;
}

// An agent chosen by startNewAgentChat wins, also after the chat has received its conversation id.
// Otherwise the conversation or the list row must be of the agent kind; the conversation's own
// agent id is preferred, and the row fills in when that is missing.
std::optional<QString> AgentChat::agentId() const {
  if (newAgentId_) return newAgentId_;
  const auto& conversation = owner_->conversation_;
  const auto row = listedRow(owner_->conversationId_);
  const bool conversationIsAgent = conversation && conversation->kind == ConversationKind::agent;
  if (!conversationIsAgent && !(row && row->kind == ConversationKind::agent)) return std::nullopt;
  if (conversation && conversation->agentId) return conversation->agentId;
  return row ? row->agentId : std::nullopt;
}

namespace {
std::optional<AgentOption> optionOf(const std::optional<QString>& agentId) {
  const AgentDirectory& directory = AgentDirectory::instance();
  // The directory's functions are optional hooks, so an unset one is treated as an unknown agent.
  if (!agentId || !directory.agentOption) return std::nullopt;
  return directory.agentOption(*agentId);
}
}  // namespace

// Returns photo and name, each picked separately from the first source with a non-blank value, so
// they may come from different places. For example, a conversation agent with a name but no avatar
// keeps its name and takes the conversation's photo. The name ends in a translated label, while
// the photo can stay unset.
std::pair<std::optional<QString>, QString> AgentChat::agentFace() const {
  // Read so that the face follows the agent once it has loaded.
  (void)loadedAgentId_;
  const auto& conversation = owner_->conversation_;
  const auto row = listedRow(owner_->conversationId_);
  const auto option = optionOf(agentId());
  const std::optional<ConversationAgentEntity> agent =
      conversation ? conversation->agent : std::nullopt;
  QString name = nonBlank(agent ? std::optional<QString>(agent->name) : std::nullopt)
                     .value_or(nonBlank(row ? row->agentName : std::nullopt)
                                   .value_or(nonBlank(option ? std::optional<QString>(option->name)
                                                             : std::nullopt)
                                                 .value_or(QString())));
  if (name.isEmpty()) name = ::tr(QStringLiteral("ai_agent"));
  std::optional<QString> photo = nonBlank(agent ? agent->avatarUrl : std::nullopt);
  if (!photo) photo = nonBlank(conversation ? conversation->photoUrl : std::nullopt);
  if (!photo) photo = nonBlank(row ? row->imageUrl : std::nullopt);
  if (!photo) photo = nonBlank(option ? option->avatarUrl : std::nullopt);
  return {photo, name};
}

QString AgentChat::description() const {
  const auto option = optionOf(agentId());
  return option ? option->description.value_or(QString()) : QString();
}

// Falls back from the conversation to a titled list row and then to the first text sent in a new
// chat. With none of these the result is unset, and subtitle shows the translated new chat label.
std::optional<QString> AgentChat::chatTitle() const {
  const auto& conversation = owner_->conversation_;
  if (conversation && !conversation->title.trimmed().isEmpty())
    return conversation->title.trimmed();
  const auto row = listedRow(owner_->conversationId_);
  if (row && !row->isUntitled && !row->title.trimmed().isEmpty()) return row->title.trimmed();
  return newChatTitle_;
}

QString AgentChat::subtitle() const {
  if (running_) return ::tr(QStringLiteral("agent_chat_thinking"));
  return chatTitle().value_or(::tr(QStringLiteral("new_chat")));
}

// loadedAgentId_ is also set after a load that failed, so it says the attempt has ended; whether
// the agent takes calls is left to isVoiceAgent.
bool AgentChat::canCall() const {
  const AgentDirectory& directory = AgentDirectory::instance();
  const auto id = agentId();
  if (!id || !loadedAgentId_ || !directory.callAgent || !directory.isVoiceAgent) return false;
  return directory.isVoiceAgent(*id);
}

// Walks from the newest message back and lets the first approval it meets decide. If that one is
// answered or can't be shown, nothing is pending, even when an older approval was left open.
std::optional<AgentChat::PendingApproval> AgentChat::pendingApproval() const {
  const auto& messages = owner_->messages_;
  for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
    if (it->kind != MessageKind::approval) continue;
    const auto row = approvalRow(*it);
    if (!row) return std::nullopt;
    const auto approval = AgentChatRow::approvalOf(*row);
    if (!approval || AgentChatRow::answerOf(*row)) return std::nullopt;
    return PendingApproval{*approval, AgentChatRow::kindOf(*row) == AgentRowKind::action, row->id};
  }
  return std::nullopt;
}

QString AgentChat::hint() const {
  const auto pending = pendingApproval();
  if (pending && pending->isAction) return ::tr(QStringLiteral("agent_action_pending_hint"));
  if (pending) return ::tr(QStringLiteral("agent_question_answer_hint"));
  return ::tr(QStringLiteral("agent_chat_hint"), {name()});
}

// A pending question leaves the composer usable because send turns the text into its answer. A
// pending action blocks it, since send drops text in that state.
bool AgentChat::composerEnabled() const {
  const auto pending = pendingApproval();
  return !(pending && pending->isAction);
}

QVariantList AgentChat::gradientOf(const QString& name) const {
  const auto [first, second] = AgentRows::agentGradient(name);
  return {first, second};
}

// ---- Loading the agent and new chats ----

QCoro::Task<void> AgentChat::loadAgent() {
  const auto id = agentId();
  const AgentDirectory& directory = AgentDirectory::instance();
  if (!id || !directory.loadAgent || id == requestedAgentId_) co_return;
  // Set before the wait, so further conversationChanged signals during the load don't start a
  // second one. It stays set after a failure, so the same agent isn't requested again on each
  // signal.
  requestedAgentId_ = id;
  // The object can be destroyed while the coroutine is suspended, so self must be checked before a
  // member is touched.
  QPointer<AgentChat> self(this);
  try {
    auto load = directory.loadAgent(*id);
    co_await std::move(load);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("[Messages] loading the agent %1 failed: %2")
                   .arg(*id, QString::fromUtf8(e.what())));
  }
  if (!self || closed()) co_return;
  // Reached after a failed load as well; the page is refreshed either way and shows whatever the
  // directory knows.
  loadedAgentId_ = id;
  touch();
}

// Turns the open page into an empty chat with the given agent, without creating a conversation:
// the service does that when the first text is sent. The old run is stopped first, while its id
// and rows still exist, and the signals come last, when listeners can read a complete new state.
void AgentChat::startNewAgentChat(const QString& agentId) {
  MessagesController& c = *owner_;
  if (running_) stopAgentRun();
  c.unsubscribeChatChannel();
  // The shared id is cleared if it still names this chat; when it names another conversation it
  // must be left alone.
  if (MessagesController::openConversationId == c.conversationId_)
    MessagesController::openConversationId.reset();
  c.conversationId_.clear();
  newAgentId_ = agentId;
  // The coroutine starts at once and asks agentId() which agent to load, so newAgentId_ has to be
  // set before this line.
  detachLogged(loadAgent(), "loading the agent");
  c.conversationWatch_.cancel();
  c.watchedConversationId_.reset();
  c.conversation_.reset();
  newChatTitle_.reset();
  c.hasMore_ = false;
  c.reads_.forgetOwn();
  reasoning_.clear();
  answers_.clear();
  pendingTexts_.clear();
  c.composer()->clear();
  c.messages_.clear();
  c.chat_->replaceAll({});
  c.setLoading(false);
  MessagesController::openController = owner_;
  c.listenRealtime();
  emit c.conversationChanged();
  emit c.messagesChanged();
}

void AgentChat::startNewChat() {
  // The id is a copy, so it stays valid while startNewAgentChat resets the conversation it may
  // have come from.
  if (const auto id = agentId()) {
    startNewAgentChat(*id);
    emit owner_->composerFocusWanted();
  }
}

void AgentChat::call() {
  const AgentDirectory& directory = AgentDirectory::instance();
  if (const auto id = agentId(); id && directory.callAgent) directory.callAgent(*id);
}

// Either form of details is enough: openDetails uses the first hook and buildPanel the second.
bool AgentChat::hasDetails() const {
  const AgentDirectory& directory = AgentDirectory::instance();
  return agentId() && (directory.openAgentDetails || directory.agentPanel);
}

void AgentChat::openDetails() {
  const AgentDirectory& directory = AgentDirectory::instance();
  if (const auto id = agentId(); id && directory.openAgentDetails) directory.openAgentDetails(*id);
}

// Gives null when there is no agent or no panel hook. The script callback is copied into the
// lambda because the panel can be closed long after this call has returned.
QObject* AgentChat::buildPanel(QObject* parent, const QJSValue& onClose) {
  const AgentDirectory& directory = AgentDirectory::instance();
  const auto id = agentId();
  if (!id || !directory.agentPanel) return nullptr;
  return directory.agentPanel(
      *id,
      [onClose]() mutable {
        if (onClose.isCallable()) onClose.call();
      },
      parent);
}

// ---- Sending and runs ----

QString AgentChat::timezone() {
  const QByteArray zone = QTimeZone::systemTimeZoneId();
  if (!zone.isEmpty()) return QString::fromUtf8(zone);
  return QDateTime::currentDateTime().timeZoneAbbreviation();
}

// Does nothing for empty text or during a run. With a question pending the text becomes its answer
// and resumes the agent; with an action pending it is dropped. Otherwise the text is shown at once
// as pending, a run begins, and the service's reply settles both.
QCoro::Task<void> AgentChat::send(QString text) {
  if (text.isEmpty() || running_) co_return;
  if (const auto pending = pendingApproval()) {
    if (!pending->isAction) {
      const QStringList answers{text};
      auto answering = answerQuestion(pending->rowId, answers);
      co_await std::move(answering);
    }
    co_return;
  }
  if (owner_->conversationId_.isEmpty() && !newChatTitle_) newChatTitle_ = text;
  QPointer<AgentChat> self(this);
  auto adding = addPendingMessage(text);
  const QString clientId = co_await std::move(adding);
  if (!self) co_return;
  beginRun();
  // Read after beginRun, which raises the number; taken earlier it would belong to the previous
  // run.
  const quint64 generation = runGeneration_;
  StartAgentRunParams params;
  params.agentId = agentId().value_or(QString());
  // Left unset for the first text of a new chat. The reply then names the thread, and onRunStarted
  // adopts it.
  if (!owner_->conversationId_.isEmpty()) params.threadId = owner_->conversationId_;
  params.message = text;
  params.language = LocalizationLoader::instance().currentLanguage();
  params.timezone = timezone();
  const auto start = getIt().get<StartAgentRunUseCase>();
  auto task = start->call(params);
  const Either<AgentRunEntity> run = co_await std::move(task);
  if (!self || closed()) co_return;
  // Done before any check of the generation: the text was accepted or refused regardless of
  // whether the member has stopped the run since.
  markPendingMessage(clientId, run.has_value());
  if (!run) {
    consoleLog(QStringLiteral("[Messages] send to the agent failed: ") +
               failureLogText(run.error()));
    // A failure that arrives after a newer run has begun must not end that run, so it marks its
    // own text and leaves the run alone.
    if (generation == runGeneration_) finishRun(sendErrorKey);
    co_return;
  }
  onRunStarted(*run, generation);
}

void AgentChat::beginRun() {
  answerRowId_.reset();
  answerText_.clear();
  runId_.reset();
  // Starts below zero so that a first delta numbered 0 is accepted.
  lastDeltaSeq_ = -1;
  narration_.clear();
  typingShown_ = true;
  running_ = true;
  ++runGeneration_;
  showTyping();
  touch();
}

// Leaves the generation and the collected reasoning as they are. Late replies are turned away by
// running_, and reasoningRowFor still needs the text when the stored messages are shown. Without
// an error it ends quietly.
void AgentChat::finishRun(const std::optional<QString>& error) {
  running_ = false;
  hideTyping();
  narration_.clear();
  answerRowId_.reset();
  answerText_.clear();
  runId_.reset();
  typingShown_ = false;
  if (error && !error->isEmpty()) AppRouter::showSnackBar(*error, true);
  touch();
}

void AgentChat::stopAgentRun() {
  // Copied first, because finishRun clears runId_.
  const std::optional<QString> known = runId_;
  // A run whose id has not arrived yet is cancelled when it does: the member asked it to stop.
  if (running_ && !known) stoppedGenerations_.insert(runGeneration_);
  finishRun();
  if (!known) return;
  auto cancel = getIt().get<CancelRunUseCase>();
  detachLogged(cancel->call(CancelRunParams{*known}), "cancelling an agent run");
}

// The stopped set is checked before anything else, since by now running_ may be false or belong to
// a newer run. For example, if generation 3 is stopped before its id arrives, its reply finds 3 in
// the set, cancels the run and goes no further.
void AgentChat::onRunStarted(const AgentRunEntity& run, quint64 generation) {
  if (stoppedGenerations_.remove(generation)) {
    auto cancel = getIt().get<CancelRunUseCase>();
    detachLogged(cancel->call(CancelRunParams{run.runId}), "cancelling a stopped agent run");
    return;
  }
  if (!running_ || generation != runGeneration_) return;
  // A delta or stored message may already have supplied this id. The sequence counter is then
  // kept, because resetting it would let deltas that were already shown be appended again.
  if (run.runId != runId_) {
    runId_ = run.runId;
    lastDeltaSeq_ = -1;
  }
  if (run.threadId != owner_->conversationId_) adoptConversation(run.threadId);
}

// Gives a chat the thread the service created for it. The id is set before the signal and the
// reload, as both lead to code that reads it.
void AgentChat::adoptConversation(const QString& threadId) {
  MessagesController& c = *owner_;
  c.conversationId_ = threadId;
  MessagesController::openController = owner_;
  MessagesController::openConversationId = threadId;
  detachLogged(ChatNotifications::clear(threadId), "clearing the chat's notifications");
  if (getIt().isRegistered<SubscribeConversationUseCase>()) {
    getIt().get<SubscribeConversationUseCase>()->call(threadId);
    c.subscribedChannel_ = true;
  }
  emit c.conversationChanged();
  detachLogged(c.reloadLatest(), "re-fetching the adopted agent chat");
}

// ---- Streamed output ----

void AgentChat::onDelta(const AgentDeltaEntity& delta) {
  if (!running_) return;
  // Deltas can overtake the reply to the start request, so the first one names the run.
  if (!runId_) runId_ = delta.runId;
  if (delta.runId != runId_) return;
  // Drops repeated and late deltas, whose tokens would otherwise appear twice or out of order.
  // After 4, another 4 or a 3 is ignored, while 6 is taken even if 5 never came.
  if (delta.seq <= lastDeltaSeq_) return;
  lastDeltaSeq_ = delta.seq;
  for (const Json& event : delta.events) {
    const QString type = JsonFields(event).optTextForm("type").value_or(QString());
    const QString text = eventText(event);
    if (type == QLatin1String("token")) {
      appendToAnswer(text);
    } else if (type == QLatin1String("reasoning")) {
      appendToReasoning(delta.runId, text);
    } else if (type == QLatin1String("narration")) {
      narration_ += text;
      if (typingShown_) showTyping();
    } else if (type == QLatin1String("answer_reset")) {
      // The agent discards what it has written so far: the answer row goes and typing returns,
      // while reasoning and narration are kept.
      if (answerRowId_) owner_->chat_->remove(*answerRowId_);
      answerRowId_.reset();
      answerText_.clear();
      typingShown_ = true;
      showTyping();
    }
  }
  touch();
}

void AgentChat::appendToAnswer(const QString& text) {
  if (text.isEmpty()) return;
  // The answer has begun: a re-fetch must not bring the typing row back below it.
  typingShown_ = false;
  hideTyping();
  ChatRowModel* chat = owner_->chat_;
  const int at = answerRowId_ ? chat->indexOfId(*answerRowId_) : -1;
  // The row may have gone from the model since the last token; the text then starts again together
  // with a new row.
  if (at < 0) answerText_.clear();
  answerText_ += text;
  QString id;
  QDateTime time;
  if (at >= 0) {
    id = chat->rows()[at].id;
    time = chat->rows()[at].createdAt;
  } else {
    time = QDateTime::currentDateTime();
    // Microseconds since the epoch, never the same twice.
    lastStreamMicros_ = std::max(lastStreamMicros_ + 1, time.toMSecsSinceEpoch() * 1000);
    id = streamPrefix + QString::number(lastStreamMicros_);
  }
  const ChatRow row = AgentChatRow::row(id, AgentRowKind::answer, time, answerText_);
  answerRowId_ = id;
  if (at >= 0)
    chat->update(row);
  else
    chat->insert(row);
}

// Text is collected per run and the row is rebuilt from the whole of it. The row id comes from the
// run, so later tokens and the stored version find the same row.
void AgentChat::appendToReasoning(const QString& runId, const QString& text) {
  if (text.isEmpty()) return;
  reasoning_[runId] += text;
  ChatRowModel* chat = owner_->chat_;
  const QString id = reasoningId(runId);
  const int at = chat->indexOfId(id);
  if (at >= 0) {
    chat->update(AgentChatRow::row(id, AgentRowKind::reasoning, chat->rows()[at].createdAt,
                                   reasoning_[runId]));
    return;
  }
  const ChatRow row = AgentChatRow::row(id, AgentRowKind::reasoning, QDateTime::currentDateTime(),
                                        reasoning_[runId]);
  // Reasoning belongs above the answer it led to, or above the typing row while there is no answer
  // yet.
  int above = answerRowId_ ? chat->indexOfId(*answerRowId_) : -1;
  if (above < 0) above = chat->indexOfId(typingId);
  chat->insert(row, above);
}

void AgentChat::showTyping() {
  ChatRowModel* chat = owner_->chat_;
  const ChatRow row =
      AgentChatRow::row(typingId, AgentRowKind::typing, QDateTime::currentDateTime(), narration_);
  const int at = chat->indexOfId(typingId);
  if (at >= 0) {
    ChatRow kept = row;
    // Keeps the time at which typing began, so growing narration doesn't change the row's
    // timestamp.
    kept.createdAt = chat->rows()[at].createdAt;
    chat->update(kept);
    return;
  }
  chat->insert(row);
}

void AgentChat::hideTyping() { owner_->chat_->remove(typingId); }

// ---- Stored messages ----

bool AgentChat::isCurrentRun(const MessageEntity& message) const {
  const auto run = message.runId();
  // Both ids must be known; two missing ids are not a match.
  return run && runId_ && *run == *runId_;
}

QCoro::Task<void> AgentChat::onAgentMessage(MessageEntity message) {
  auto handling = message.kind == MessageKind::approval ? onApproval(message) : onAnswer(message);
  co_await std::move(handling);
}

namespace {
// A message delivered again replaces its earlier copy in place, so the list keeps one entry per
// id; a new one goes to the end.
void putMessage(QList<MessageEntity>& messages, const MessageEntity& message) {
  for (auto& m : messages)
    if (m.id == message.id) {
      m = message;
      return;
    }
  messages << message;
}
}  // namespace

// Stores the message and swaps the streamed row for the stored one. A message with blank text
// changes no rows but can still end the run through its status.
QCoro::Task<void> AgentChat::onAnswer(MessageEntity message) {
  MessagesController& c = *owner_;
  putMessage(c.messages_, message);
  if (running_ && !runId_ && message.runId()) runId_ = message.runId();
  const bool current = isCurrentRun(message);
  ChatRowModel* chat = c.chat_;
  if (!message.text.trimmed().isEmpty()) {
    std::optional<QString> replaced;
    // Picks the row to replace: the message's own row if it is shown already, else the current
    // run's answer row, else the newest streamed row left by a run that has ended and whose
    // answerRowId_ was cleared.
    if (chat->indexOfId(message.id) >= 0) {
      replaced = message.id;
    } else if (current) {
      replaced = answerRowId_;
    } else {
      for (auto it = chat->rows().crbegin(); it != chat->rows().crend(); ++it)
        if (it->id.startsWith(streamPrefix)) {
          replaced = it->id;
          break;
        }
    }
    if (current) {
      // Set before answerRows, which takes answerText_ for this id during a run. Later tokens also
      // continue in the stored row from here on.
      answerRowId_ = message.id;
      answerText_ = message.text.trimmed();
      typingShown_ = false;
      hideTyping();
    }
    const QList<ChatRow> rows = answerRows(message);
    const int at = replaced ? chat->indexOfId(*replaced) : -1;
    if (!rows.isEmpty() && at >= 0) {
      chat->remove(*replaced);
      // The answer is the last of the rows and takes the exact place of the one it replaces; a
      // reasoning row before it is added separately.
      chat->insert(rows.last(), at);
      if (rows.size() > 1) c.insertAboveTyping(rows.mid(0, rows.size() - 1));
    } else if (!rows.isEmpty()) {
      c.insertAboveTyping(rows);
    }
  }
  // Comes after the row swap because finishRun clears answerRowId_, which the swap needs.
  if (current && isFinalStatus(message.runStatus()))
    finishRun(message.runStatus() == QLatin1String("error") ? std::optional<QString>(sendErrorKey)
                                                            : std::nullopt);
  c.markRead(message.seq);
  emit c.messagesChanged();
  co_return;
}

QCoro::Task<void> AgentChat::onApproval(MessageEntity message) {
  MessagesController& c = *owner_;
  // Must come first: approvalRow looks up the message's position in this list, and reasoningRowFor
  // looks for the run's first visible message there.
  putMessage(c.messages_, message);
  if (const auto row = approvalRow(message)) {
    if (c.chat_->indexOfId(message.id) < 0) {
      QList<ChatRow> rows;
      if (const auto reasoning = reasoningRowFor(message)) rows << *reasoning;
      rows << *row;
      c.insertAboveTyping(rows);
    } else {
      c.chat_->update(*row);
    }
    // The agent now waits for the member, so the run ends here and the answer starts a new one
    // through resume.
    if (running_) finishRun();
  }
  c.markRead(message.seq);
  emit c.messagesChanged();
  co_return;
}

// While a message is still being streamed, the text collected here is used, as it may be ahead of
// the stored copy. The answer is the last row returned, which onAnswer relies on.
QList<ChatRow> AgentChat::answerRows(const MessageEntity& message) const {
  const QString text =
      message.id == answerRowId_ && running_ ? answerText_ : message.text.trimmed();
  if (text.isEmpty()) return {};
  QList<ChatRow> rows;
  if (const auto reasoning = reasoningRowFor(message)) rows << *reasoning;
  rows << AgentChatRow::row(message.id, AgentRowKind::answer,
                            message.sentAt.value_or(QDateTime::currentDateTime()), text);
  return rows;
}

// Shows a run's reasoning once, above its first visible message. If a run has a blank agent
// message, then "Hi", then an approval, the row goes with "Hi" and the approval gets none.
// Streamed text is preferred over the stored steps.
std::optional<ChatRow> AgentChat::reasoningRowFor(const MessageEntity& message) const {
  const auto run = message.runId();
  if (!run) return std::nullopt;
  std::optional<QString> text;
  if (reasoning_.contains(*run)) text = reasoning_.value(*run);
  if (!text) text = storedReasoning(*run);
  if (!text) return std::nullopt;
  for (const auto& m : std::as_const(owner_->messages_)) {
    if (m.runId() != run) continue;
    const bool first = (m.kind == MessageKind::agent && !m.text.trimmed().isEmpty()) ||
                       m.kind == MessageKind::approval;
    if (!first) continue;
    if (m.id != message.id) return std::nullopt;
    break;
  }
  return AgentChatRow::row(reasoningId(*run), AgentRowKind::reasoning,
                           message.sentAt.value_or(QDateTime::currentDateTime()), *text);
}

// Gathers the reasoning steps from the payloads of the run's agent messages, in message order,
// with a blank line between them. Payload parts of an unexpected shape are skipped, so one odd
// step doesn't lose the rest.
std::optional<QString> AgentChat::storedReasoning(const QString& runId) const {
  QStringList parts;
  for (const auto& m : std::as_const(owner_->messages_)) {
    if (m.kind != MessageKind::agent || m.runId() != runId || !m.payload) continue;
    const Json& payload = *m.payload;
    if (!payload.is_object()) continue;
    const auto steps = payload.find("working_steps");
    if (steps == payload.end() || !steps->is_array()) continue;
    for (const Json& step : *steps) {
      if (!step.is_object()) continue;
      const auto kind = step.find("kind");
      const auto data = step.find("data");
      if (kind == step.end() || !kind->is_string() || kind->get<std::string>() != "reasoning" ||
          data == step.end() || !data->is_object())
        continue;
      const QString text = JsonFields(*data).optTextForm("text").value_or(QString()).trimmed();
      if (!text.isEmpty()) parts << text;
    }
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral("\n\n"));
}

std::optional<ChatRow> AgentChat::approvalRow(const MessageEntity& message) const {
  if (!message.payload || !getIt().isRegistered<ParseApprovalPayloadUseCase>()) return std::nullopt;
  const auto approval = getIt().get<ParseApprovalPayloadUseCase>()->call(*message.payload);
  if (!approval) return std::nullopt;
  const bool action = approval->isAction();
  const bool noOptions = !approval->options || approval->options->isEmpty();
  // A question with neither text nor options gives the member nothing to answer, so it gets no
  // row.
  if (!action && noOptions && !nonBlank(approval->question)) return std::nullopt;
  QString text = approval->question.value_or(QString()).trimmed();
  const auto& messages = owner_->messages_;
  int index = -1;
  for (int i = 0; i < messages.size(); ++i)
    if (messages[i].id == message.id) index = i;
  // When the agent message just above already contains the question, it isn't repeated in the row.
  if (index > 0 && messages[index - 1].kind == MessageKind::agent &&
      messages[index - 1].text.contains(text))
    text.clear();
  std::optional<QStringList> answer;
  // Must be the same key that markAnswered writes, or a recorded answer would not be found.
  const QString key = approval->approvalId.value_or(message.id);
  if (answers_.contains(key))
    answer = answers_.value(key);
  else if (index >= 0 && index < messages.size() - 1)
    answer = QStringList();
  return AgentChatRow::row(message.id, action ? AgentRowKind::action : AgentRowKind::question,
                           message.sentAt.value_or(QDateTime::currentDateTime()), text, answer,
                           approval);
}

QList<ChatRow> AgentChat::rowsFor(const MessageEntity& message) const {
  if (message.kind == MessageKind::agent) return answerRows(message);
  QList<ChatRow> rows;
  const auto row = approvalRow(message);
  if (!row) return rows;
  if (const auto reasoning = reasoningRowFor(message)) rows << *reasoning;
  rows << *row;
  return rows;
}

// ---- Answering ----

std::optional<ApprovalsEntity> AgentChat::markAnswered(const QString& messageId,
                                                       const QStringList& answers) {
  if (running_) return std::nullopt;
  const auto message = owner_->findMessage(messageId);
  if (!message) return std::nullopt;
  const auto row = approvalRow(*message);
  if (!row) return std::nullopt;
  auto approval = AgentChatRow::approvalOf(*row);
  if (!approval || AgentChatRow::answerOf(*row)) return std::nullopt;
  answers_[approval->approvalId.value_or(messageId)] = answers;
  // Built again after the answer is recorded, because approvalRow reads it from answers_.
  if (const auto fresh = approvalRow(*message)) owner_->chat_->update(*fresh);
  emit owner_->messagesChanged();
  return approval;
}

QCoro::Task<void> AgentChat::answerQuestion(QString messageId, QStringList answers) {
  if (answers.isEmpty()) co_return;
  // Must come before the pending text is added: that text would follow the approval in the list,
  // and approvalRow would then treat the question as closed.
  const auto approval = markAnswered(messageId, answers);
  if (!approval) co_return;
  QPointer<AgentChat> self(this);
  auto adding = addPendingMessage(answers.join(QStringLiteral(", ")));
  co_await std::move(adding);
  if (!self) co_return;
  auto resuming = resume(*approval, answers, std::nullopt);
  co_await std::move(resuming);
}

// Unlike a question, an action adds no text of the member's to the chat; the choice is shown in
// the action's own row and sent as its wire value.
QCoro::Task<void> AgentChat::answerAction(QString messageId, AgentActionAnswer answer) {
  const QStringList recorded{wireValue(answer)};
  const auto approval = markAnswered(messageId, recorded);
  if (!approval) co_return;
  auto resuming = resume(*approval, QStringList(), wireValue(answer));
  co_await std::move(resuming);
}

void AgentChat::answerQuestionThen(const QString& rowId, const QStringList& answers) {
  detachLogged(answerQuestion(rowId, answers), "answering the agent's question");
}

void AgentChat::answerActionThen(const QString& rowId, const QString& wire) {
  // A value that matches no known answer is ignored.
  if (const auto answer = agentActionAnswerFrom(wire))
    detachLogged(answerAction(rowId, *answer), "answering the agent's action");
}

// The counterpart of send for a paused run: questions fill selected, actions fill action. The
// service replies with a run that is handled like a newly started one.
QCoro::Task<void> AgentChat::resume(ApprovalsEntity approval, QStringList selected,
                                    std::optional<QString> action) {
  beginRun();
  const quint64 generation = runGeneration_;
  const QString zone = timezone();
  // beginRun emits changed(), and a listener may stop or replace the run before control returns
  // here.
  if (!running_ || generation != runGeneration_) co_return;
  ResumeAgentRunParams params;
  params.approvalId = approval.approvalId.value_or(QString());
  params.action = action;
  params.selected = selected;
  params.language = LocalizationLoader::instance().currentLanguage();
  params.timezone = zone;
  QPointer<AgentChat> self(this);
  const auto resumeRun = getIt().get<ResumeAgentRunUseCase>();
  auto task = resumeRun->call(params);
  const Either<AgentRunEntity> run = co_await std::move(task);
  if (!self || closed()) co_return;
  if (!run) {
    consoleLog(QStringLiteral("[Messages] resuming the agent failed: ") +
               failureLogText(run.error()));
    if (generation == runGeneration_) finishRun(sendErrorKey);
    co_return;
  }
  onRunStarted(*run, generation);
}

// ---- The member's texts before the service has them ----

QCoro::Task<QString> AgentChat::addPendingMessage(QString text) {
  MessagesController& c = *owner_;
  const QString clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  MessageEntity message;
  message.conversationId = c.conversationId_;
  message.id = clientId;
  message.kind = MessageKind::text;
  message.senderId = c.userId();
  message.sentAt = QDateTime::currentDateTime();
  message.text = text;
  c.messages_ << message;
  ChatRow row;
  row.kind = ChatRowKind::text;
  row.id = clientId;
  row.authorId = message.senderId;
  row.createdAt = *message.sentAt;
  row.status = ChatRowStatus::sending;
  row.text = text;
  pendingTexts_ << PendingText{clientId, row, text};
  c.insertAboveTyping({row});
  emit c.messagesChanged();
  co_return clientId;
}

// A sent text stays in the pending list until its stored copy arrives. A failed one leaves the
// list, as no copy will follow, but its row remains with the error status. If the stored copy has
// already replaced the text, nothing is found and nothing changes.
void AgentChat::markPendingMessage(const QString& clientId, bool sent) {
  for (int i = 0; i < pendingTexts_.size(); ++i) {
    if (pendingTexts_[i].clientId != clientId) continue;
    ChatRow row = pendingTexts_[i].row;
    row.status = sent ? ChatRowStatus::sent : ChatRowStatus::error;
    if (!sent) row.metadata.insert(QStringLiteral("failed_at"), QDateTime::currentDateTime());
    owner_->chat_->update(row);
    if (sent)
      pendingTexts_[i].row = row;
    else
      pendingTexts_.removeAt(i);
    return;
  }
}

std::optional<ChatRowStatus> AgentChat::pendingStatus(const QString& messageId) const {
  for (const auto& pending : pendingTexts_)
    if (pending.clientId == messageId) return pending.row.status;
  return std::nullopt;
}

// Matches by text because the stored message has an id of its own. The oldest match is taken, so
// two pending "ok" texts are settled in the order they were sent. Returns true when the message
// has been dealt with here.
bool AgentChat::replacePendingMessage(const MessageEntity& message) {
  if (pendingTexts_.isEmpty() || (message.kind && message.kind != MessageKind::text)) return false;
  const QString body = message.text.trimmed();
  for (int i = 0; i < pendingTexts_.size(); ++i) {
    if (pendingTexts_[i].text != body) continue;
    const PendingText entry = pendingTexts_.takeAt(i);
    MessagesController& c = *owner_;
    for (auto& m : c.messages_)
      if (m.id == entry.clientId) m = message;
    QList<ChatRow> rows = ChatRows::fromMessage(message, c.context());
    ChatRowModel* chat = c.chat_;
    // Remembered so the stored row appears where the pending one stood.
    const int at = chat->indexOfId(entry.row.id);
    if (!rows.isEmpty()) {
      ChatRow row = rows.first();
      row.status = ChatRows::statusFor(message, c.context(), true);
      chat->remove(entry.row.id);
      chat->insert(row, at);
    }
    c.markRead(message.seq);
    emit c.messagesChanged();
    return true;
  }
  return false;
}

// ---- After a reload ----

QList<MessageEntity> AgentChat::beforeReload(QList<MessageEntity> messages) {
  // Texts the new list confirms are no longer pending: their stored copies take their place.
  for (int i = 0; i < pendingTexts_.size();) {
    bool confirmed = false;
    for (const auto& m : messages)
      if (m.id != pendingTexts_[i].clientId && m.senderId == owner_->userId() &&
          (!m.kind || m.kind == MessageKind::text) && m.text.trimmed() == pendingTexts_[i].text)
        confirmed = true;
    if (!confirmed) {
      ++i;
      continue;
    }
    // takeAt moves the next entry to this index, so i is not advanced.
    const QString clientId = pendingTexts_.takeAt(i).clientId;
    messages.removeIf([&](const MessageEntity& m) { return m.id == clientId; });
  }
  syncRun(messages);
  return messages;
}

// Brings the run state in line with a reloaded list, in both directions: it picks up a run that is
// already under way and ends one whose result arrived unnoticed.
void AgentChat::syncRun(const QList<MessageEntity>& messages) {
  if (!running_) {
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
      // System messages say nothing about a run, so the newest message of another kind decides
      // alone; an older one marked running is not picked up.
      if (it->kind == MessageKind::system) continue;
      if (it->kind == MessageKind::agent && it->runStatus() == QLatin1String("running")) {
        beginRun();
        // Follows beginRun, which would otherwise clear the id again.
        runId_ = it->runId();
        if (!it->text.trimmed().isEmpty()) {
          answerRowId_ = it->id;
          answerText_ = it->text.trimmed();
          typingShown_ = false;
          hideTyping();
        }
      }
      break;
    }
    return;
  }
  if (!runId_) return;
  for (const auto& m : messages)
    if (m.runId() == runId_ && ((m.kind == MessageKind::agent && isFinalStatus(m.runStatus())) ||
                                m.kind == MessageKind::approval)) {
      finishRun();
      return;
    }
}

// Adds the rows of the active run that the rebuilt list lacks, in reading order: reasoning,
// answer, typing. The checks by id prevent duplicates of rows that stored messages already
// supplied.
void AgentChat::restoreRows() {
  if (!running_) return;
  ChatRowModel* chat = owner_->chat_;
  const QDateTime now = QDateTime::currentDateTime();
  QList<ChatRow> rows;
  if (runId_ && reasoning_.contains(*runId_) && chat->indexOfId(reasoningId(*runId_)) < 0)
    rows << AgentChatRow::row(reasoningId(*runId_), AgentRowKind::reasoning, now,
                              reasoning_.value(*runId_));
  if (answerRowId_ && !answerText_.isEmpty() && chat->indexOfId(*answerRowId_) < 0)
    rows << AgentChatRow::row(*answerRowId_, AgentRowKind::answer, now, answerText_);
  if (typingShown_ && chat->indexOfId(typingId) < 0)
    rows << AgentChatRow::row(typingId, AgentRowKind::typing, now, narration_);
  for (const auto& row : rows) chat->insert(row);
}

// ---- Row views ----

namespace {
// Null stands for no neighbour, which lets joinsAbove and joinsBelow ask past the first and last
// row. The pointer leads into the model's own list and must not be kept across a change to it.
const ChatRow* rowAt(const ChatRowModel* chat, int index) {
  return index >= 0 && index < chat->count() ? &chat->rows()[index] : nullptr;
}
}  // namespace

bool AgentChat::joinsAbove(const QString& rowId) const {
  const ChatRowModel* chat = owner_->chat_;
  const int at = chat->indexOfId(rowId);
  return at >= 0 && AgentChatRow::joins(rowAt(chat, at - 1), rowAt(chat, at));
}

bool AgentChat::joinsBelow(const QString& rowId) const {
  const ChatRowModel* chat = owner_->chat_;
  const int at = chat->indexOfId(rowId);
  return at >= 0 && AgentChatRow::joins(rowAt(chat, at), rowAt(chat, at + 1));
}

QVariantMap AgentChat::questionView(const QString& rowId, const QStringList& selection) const {
  const ChatRow* row = rowAt(owner_->chat_, owner_->chat_->indexOfId(rowId));
  if (!row) return {};
  const auto approval = AgentChatRow::approvalOf(*row);
  if (!approval) return {};
  // Answering is switched off during a run, in step with markAnswered, which would refuse it.
  return AgentRows::questionView(AgentChatRow::textOf(*row), *approval,
                                 AgentChatRow::answerOf(*row), !running_, selection);
}

QVariantMap AgentChat::actionView(const QString& rowId) const {
  const ChatRow* row = rowAt(owner_->chat_, owner_->chat_->indexOfId(rowId));
  if (!row) return {};
  const auto approval = AgentChatRow::approvalOf(*row);
  if (!approval) return {};
  QVariantMap view =
      AgentRows::actionView(AgentChatRow::textOf(*row), *approval, AgentChatRow::answerOf(*row));
  view.insert(QStringLiteral("enabled"), !running_);
  return view;
}

#include "moc_agent_chat.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
