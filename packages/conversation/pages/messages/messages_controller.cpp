#include "conversation/pages/messages/messages_controller.h"

#include "chat_kit/chat_kit.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/extensions/message_display.h"
#include "conversation/module/copied_media.h"
#include "conversation/module/support_controller.h"
#include "conversation/pages/messages/chat_temp_files.h"
#include "conversation/pages/messages/message_live_changes.h"
#include "conversation/pages/messages/message_pages.h"
#include "conversation/presence/presence_changes.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"
#include "realtime/realtime_usecases.h"

#include <qcoro/qcorotimer.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUuid>
#include <algorithm>

QPointer<MessagesController> MessagesController::openController;
std::optional<QString> MessagesController::openConversationId;

namespace {

MessagesController::UserLookup& userLookup() {
  static MessagesController::UserLookup lookup;
  return lookup;
}
MessagesController::WindowOpener& windowOpener() {
  static MessagesController::WindowOpener opener;
  return opener;
}
MessagesController::ScheduleMeetingAction& scheduleMeetingAction() {
  static MessagesController::ScheduleMeetingAction action;
  return action;
}
MessagesController::Launcher& launcher() {
  static MessagesController::Launcher l = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return l;
}
MessagesController::ActiveCheck& activeCheck() {
  static MessagesController::ActiveCheck check = [] {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return !app || app->applicationState() == Qt::ApplicationActive;
  };
  return check;
}

RealtimeResync::Now& resyncClock() {
  static RealtimeResync::Now clock = [] { return Clock::current().now(); };
  return clock;
}

template <class T>
std::shared_ptr<T> useCase() {
  return getIt().get<T>();
}

QString newClientId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString messagePartOf(const QString& rowId) { return rowId.section(QLatin1Char(':'), 0, 0); }

}  // namespace

void MessagesController::setCurrentUserLookup(UserLookup lookup) {
  userLookup() = std::move(lookup);
}
void MessagesController::setWindowOpener(WindowOpener opener) {
  windowOpener() = std::move(opener);
}
void MessagesController::setScheduleMeetingAction(ScheduleMeetingAction action) {
  scheduleMeetingAction() = std::move(action);
}
void MessagesController::setLauncher(Launcher l) { launcher() = std::move(l); }
void MessagesController::setActiveCheck(ActiveCheck check) { activeCheck() = std::move(check); }
void MessagesController::setResyncClock(RealtimeResync::Now clock) {
  resyncClock() =
      clock ? std::move(clock) : RealtimeResync::Now([] { return Clock::current().now(); });
}

MessagesController::MessagesController(QObject* parent)
    : BaseGetXController(parent),
      chat_(new ChatRowModel(this)),
      agent_(new AgentChat(this)),
      voicePlayer_(new VoicePlayer(this)),
      recorder_(new VoiceRecorder(this)),
      text_(new ComposerTextController(this)),
      mentionComposer_(new MentionComposer(this)),
      typing_(new TypingMarks(typingMarkMs, this)) {
  connect(typing_, &TypingMarks::changed, this, &MessagesController::typingChanged);
  // The readers sheet follows new member lists as it follows read marks.
  connect(this, &MessagesController::membersChanged, this, &MessagesController::readsChanged);
}

MessagesController::~MessagesController() = default;

QString MessagesController::userId() const { return currentUserId(); }
std::optional<CurrentUserModel> MessagesController::currentUser() {
  return userLookup() ? userLookup()() : std::nullopt;
}

QString MessagesController::currentUserId() {
  const std::optional<CurrentUserModel> user = currentUser();
  return user ? user->ssoId.value_or(QString()) : QString();
}

QVariantMap MessagesController::currentUserMap() {
  const std::optional<CurrentUserModel> user = currentUser();
  if (!user) return {};
  return {{QStringLiteral("firstName"), user->firstName.value_or(QString())},
          {QStringLiteral("lastName"), user->lastName.value_or(QString())},
          {QStringLiteral("photo"),
           QVariantMap{{QStringLiteral("file"), user->photo.file.value_or(QString())}}}};
}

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

QString MessagesController::senderNameOf(const QString& authorId) const {
  return ChatRows::senderName(authorId, context()).value_or(QString());
}

QString MessagesController::senderPhotoOf(const QString& authorId) const {
  return ChatRows::senderPhoto(authorId, context()).value_or(QString());
}

void MessagesController::react(const QString& rowId, const QString& emoji) {
  detachLogged(toggleReaction(rowId, emoji), "a reaction");
}

QString MessagesController::title() const {
  return conversation_ ? conversation_->title : QString();
}

QString MessagesController::kindName() const {
  if (!conversation_ || !conversation_->kind) return {};
  return wireText(*conversation_->kind);
}

bool MessagesController::isChannel() const {
  return conversation_ && conversation_->kind == ConversationKind::channel;
}

bool MessagesController::isSupportChat() const {
  return conversation_ && conversation_->support.has_value();
}

QString MessagesController::memberName(const ConversationMemberEntity& member) {
  return MentionComposer::shownName(member);
}

QStringList MessagesController::typingNames() const { return typing_->names(); }

QString MessagesController::replyingToText() const {
  return replyingTo_ ? MessageDisplay::previewText(*replyingTo_, userId()) : QString();
}

// ---- Rows ----

ChatRowContext MessagesController::context() const {
  ChatRowContext c;
  c.myId = userId();
  c.threadSeq = threadSeq_;
  c.othersSeq = reads_.othersSeq();
  c.conversation = conversation_;
  c.openedReadSeq = reads_.opened();
  c.seenReplySeqs = reads_.seenReplies();
  c.replies = replies_.loaded();
  c.messages = messages_;
  c.members = members_;
  c.memberPhotos = memberPhotos_;
  c.conversationTitle = title();
  // Voice bubbles show a file's stated length before anything is played.
  c.recordDuration = [player = QPointer<VoicePlayer>(voicePlayer_)](const QString& rowId,
                                                                    Duration duration) {
    if (player) player->recordDuration(rowId, duration.milliseconds);
  };
  return c;
}

QList<ChatRow> MessagesController::rowsOf(const MessageEntity& message) const {
  if (message.kind == MessageKind::agent || message.kind == MessageKind::approval)
    return agent_->rowsFor(message);
  QList<ChatRow> rows = ChatRows::fromMessage(message, context());
  // A send in flight or failed keeps its status through every redraw.
  if (const auto sending = sends_.statusOf(message.id)) {
    for (auto& row : rows) row.status = *sending;
  } else if (const auto pending = agent_->pendingStatus(message.id)) {
    for (auto& row : rows) row.status = pending;
  }
  return rows;
}

QStringList MessagesController::rowIdsOf(const QString& messageId) const {
  QStringList ids;
  for (const auto& row : chat_->rows())
    if (messagePartOf(row.id) == messageId) ids << row.id;
  return ids;
}

std::optional<MessageEntity> MessagesController::findMessage(const QString& id) const {
  return findMessageNear(id, 0);
}

std::optional<MessageEntity> MessagesController::findMessageNear(const QString& id,
                                                                 qsizetype hint) const {
  // Outwards from where the message is likely to lie, alternately later and earlier, so a
  // delegate asking about its row does not walk a long history from one end.
  const qsizetype n = messages_.size();
  const qsizetype start = std::clamp<qsizetype>(hint, 0, std::max<qsizetype>(n - 1, 0));
  for (qsizetype step = 0; step < n; ++step) {
    const qsizetype later = start + step;
    const qsizetype earlier = start - step - 1;
    if (later < n && messages_[later].id == id) return messages_[later];
    if (earlier >= 0 && messages_[earlier].id == id) return messages_[earlier];
    if (later >= n && earlier < 0) break;
  }
  return std::nullopt;
}

std::optional<MessageEntity> MessagesController::entityFor(const QString& rowId) const {
  return findMessage(messagePartOf(rowId));
}

void MessagesController::setChatMessages(QList<MessageEntity> list) {
  messages_ = agent_->beforeReload(std::move(list));
  QList<ChatRow> rows;
  for (const auto& m : messages_) rows += rowsOf(m);
  chat_->replaceAll(std::move(rows));
  agent_->restoreRows();
  emit messagesChanged();
}

void MessagesController::replaceMessage(const MessageEntity& message) {
  for (auto& m : messages_)
    if (m.id == message.id) m = message;
}

void MessagesController::redrawMessage(const QString& id) {
  const auto message = findMessage(id);
  if (!message) return;
  const QStringList old = rowIdsOf(id);
  const QList<ChatRow> fresh = rowsOf(*message);
  int at = old.isEmpty() ? -1 : chat_->indexOfId(old.first());
  for (const auto& rowId : old) {
    bool kept = false;
    for (const auto& row : fresh) kept |= row.id == rowId;
    if (!kept) chat_->remove(rowId);
  }
  for (const auto& row : fresh) {
    if (chat_->update(row)) {
      at = chat_->indexOfId(row.id) + 1;
      continue;
    }
    chat_->insert(row, at);
    if (at >= 0) ++at;
  }
  emit messagesChanged();
}

void MessagesController::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  emit loadingChanged();
}

// ---- Lifecycle ----

void MessagesController::onInit() {
  BaseGetXController::onInit();
  chat_->setCurrentUserId(userId());
  // The page may have handed over its own composer already.
  if (!composer_) attachComposer(text_);
  if (getIt().isRegistered<StreamRealtimeReconnectedUseCase>())
    resync_ = std::make_unique<RealtimeResync>(
        [this] { onResync(); }, useCase<StreamRealtimeReconnectedUseCase>()->call(), resyncClock());
}

void MessagesController::onClose() {
  if (openController == this) openController = nullptr;
  if (!threadSeq_ && openConversationId == conversationId_) openConversationId.reset();
  if (resync_) resync_->dispose();
  realtime_.cancel();
  conversationWatch_.cancel();
  watchedConversationId_.reset();
  typing_->clear();
  if (highlightTimer_) highlightTimer_->stop();
  highlighted_.reset();
  // Leaving the conversation during a recording discards it.
  detachLogged(recorder_->dispose(), "discarding a recording");
  voicePlayer_->dispose();
  BaseGetXController::onClose();
}

void MessagesController::onResumed() { resumed(); }

void MessagesController::resumed() {
  // Back in front: what this conversation shows needs no notification any more.
  clearNotifications();
  if (const auto seq = reads_.takeWaiting()) markRead(*seq);
}

void MessagesController::onNewEvent(const EventViewModel& event) {
  if (event.tag == QLatin1String("conversationUpdated") &&
      event.payload.toString() == conversationId_ && !conversationId_.isEmpty())
    loadConversation(conversationId_);
}

void MessagesController::onResync() {
  if (conversationId_.isEmpty() || isLoading_) return;
  if (threadSeq_) {
    detachLogged(initThread(conversationId_, *threadSeq_, true), "re-fetching the thread");
    return;
  }
  detachLogged(reloadLatest(), "re-fetching the newest messages");
}

// ---- Loading ----

void MessagesController::open(const QString& conversationId, const QVariant& focusSeq,
                              const QVariant& threadSeq) {
  auto optional = [](const QVariant& v) {
    return v.isValid() && !v.isNull() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
  };
  detachLogged(initMessages(conversationId, optional(focusSeq), optional(threadSeq)),
               "opening a conversation");
}

QCoro::Task<void> MessagesController::initMessages(QString id, std::optional<qint64> focusSeq,
                                                   std::optional<qint64> threadSeq) {
  if (threadSeq) {
    co_await initThread(id, *threadSeq);
    co_return;
  }
  if (id != conversationId_) {
    hasMore_ = false;
    unsubscribeChatChannel();
    typing_->clear();
    reads_.reset();
    replies_.reset();
    members_.clear();
    mentionComposer_->setMembers({}, false, {});
    mentionComposer_->reset();
    replyingTo_.reset();
    edits_.end();
    emit composerModeChanged();
  }
  conversationId_ = id;
  threadSeq_.reset();
  openController = this;
  openConversationId = id;
  emit conversationChanged();
  clearNotifications();
  listenRealtime();
  if (getIt().isRegistered<SubscribeConversationUseCase>()) {
    useCase<SubscribeConversationUseCase>()->call(id);
    subscribedChannel_ = true;
  }
  loadConversation(id);

  setLoading(true);
  auto firstPageArrived = std::make_shared<bool>(false);
  if (messages_.isEmpty()) detachLogged(showCachedMessages(id, firstPageArrived), "cached rows");

  QPointer<MessagesController> self(this);
  auto getMessages = useCase<GetMessagesUseCase>();
  GetMessagesUseCaseParams params{id, 50, std::nullopt};
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  *firstPageArrived = true;
  if (conversationId_ != id) co_return;
  if (page) {
    mergeFirstPage(*page);
  } else {
    handleResponse(page.error());
  }
  setLoading(false);
  // A requested message is looked for in what is loaded, also after a failed page.
  if (focusSeq) co_await focusMessage(*focusSeq);
}

QCoro::Task<void> MessagesController::initThread(QString id, qint64 postSeq, bool quiet) {
  conversationId_ = id;
  threadSeq_ = postSeq;
  emit conversationChanged();
  listenRealtime();
  loadConversation(id);
  setLoading(true);
  QPointer<MessagesController> self(this);
  auto getThread = useCase<GetThreadUseCase>();
  GetThreadUseCaseParams params;
  params.conversationId = id;
  params.seq = postSeq;
  auto pending = getThread->call(params);
  const Either<ThreadPageEntity> page = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (!page) {
    handleResponse(page.error(), !quiet);
  } else {
    hasMore_ = page->hasMore;
    const QList<MessageEntity> list = QList<MessageEntity>{page->post} + page->replies;
    reads_.noteOthersMessages(list, userId());
    setChatMessages(list);
    qint64 highest = 0;
    for (const auto& m : list) highest = std::max(highest, m.seq.value_or(0));
    markRead(highest);
    if (resync_) resync_->markSynced();
  }
  setLoading(false);
}

QCoro::Task<void> MessagesController::loadOlderReplies() {
  if (messages_.isEmpty() || !hasMore_ || isLoading_ || loadingOlder_) co_return;
  const MessageEntity post = messages_.first();
  std::optional<qint64> anchor;
  for (qsizetype i = 1; i < messages_.size() && !anchor; ++i) anchor = messages_[i].seq;
  if (!anchor || !threadSeq_) co_return;
  loadingOlder_ = true;
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  auto getThread = useCase<GetThreadUseCase>();
  GetThreadUseCaseParams params;
  params.conversationId = id;
  params.seq = *threadSeq_;
  params.beforeSeq = anchor;
  auto pending = getThread->call(params);
  const Either<ThreadPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  loadingOlder_ = false;
  if (isClosed() || conversationId_ != id || !page) co_return;
  QList<MessageEntity> fresh;
  for (const auto& reply : page->replies)
    if (!findMessage(reply.id)) fresh << reply;
  hasMore_ = page->hasMore && !fresh.isEmpty();
  emit loadingChanged();
  if (fresh.isEmpty()) co_return;
  const int postRows = int(rowsOf(post).size());
  QList<ChatRow> rows;
  for (const auto& m : fresh) rows += rowsOf(m);
  for (qsizetype i = 0; i < fresh.size(); ++i) messages_.insert(1 + i, fresh[i]);
  chat_->insert(rows, postRows);
  emit messagesChanged();
}

QString MessagesController::threadTitle() const {
  if (!threadSeq_ || messages_.isEmpty()) return {};
  const MessageEntity& post = messages_.first();
  QString subject = post.subject.value_or(QString()).trimmed();
  if (!subject.isEmpty()) return subject;
  return MessageDisplay::previewText(post, userId()).trimmed().section(QLatin1Char('\n'), 0, 0);
}

std::optional<qint64> MessagesController::postSeqOf(const QString& rowId) const {
  const auto message = entityFor(rowId);
  return message ? message->seq : std::nullopt;
}

void MessagesController::loadReplies(const QString& rowId) {
  detachLogged(loadPostReplies(rowId), "loading a post's replies");
}

QCoro::Task<void> MessagesController::loadPostReplies(QString rowId) {
  const std::optional<qint64> postSeq = postSeqOf(rowId);
  if (!postSeq || !replies_.startLoading(*postSeq)) co_return;
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  GetThreadUseCaseParams params;
  params.conversationId = id;
  params.seq = *postSeq;
  auto pending = useCase<GetThreadUseCase>()->call(params);
  const Either<ThreadPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  replies_.finishLoading(*postSeq);
  // A failure is dropped: the card asks again at its next update.
  if (isClosed() || conversationId_ != id || !page) co_return;
  replies_.store(*postSeq, page->replies);
  for (const auto& m : std::as_const(messages_))
    if (m.seq == postSeq) redrawMessage(m.id);
}

void MessagesController::markThreadSeen(qint64 postSeq) {
  for (const auto& post : std::as_const(messages_)) {
    if (post.seq != postSeq) continue;
    const std::optional<qint64> newest = replies_.newestSeq(postSeq, post);
    if (!newest) return;
    reads_.noteReplySeen(postSeq, *newest);
    redrawMessage(post.id);
    return;
  }
}

void MessagesController::openThread(const QString& rowId) {
  const std::optional<qint64> postSeq = postSeqOf(rowId);
  if (!postSeq) return;
  markThreadSeen(*postSeq);
  ConversationAppRouter::openThreadPage(conversationId_, *postSeq);
}

void MessagesController::replyInlineThen(const QString& rowId, const QString& text,
                                         const QJSValue& done) {
  auto run = [](QPointer<MessagesController> self, std::optional<qint64> postSeq, QString body,
                QJSValue callback) -> QCoro::Task<void> {
    bool sent = false;
    if (self && postSeq) {
      auto sending = self->sendThreadReply(*postSeq, body);
      sent = co_await std::move(sending);
    }
    if (callback.isCallable()) callback.call({QJSValue(sent)});
  };
  detachLogged(run(QPointer<MessagesController>(this), postSeqOf(rowId), text, done),
               "an inline reply");
}

QCoro::Task<bool> MessagesController::sendThreadReply(qint64 postSeq, QString text) {
  const QString body = text.trimmed();
  if (body.isEmpty()) co_return false;
  const QString clientId = newClientId();
  replies_.noteSent(clientId);
  QPointer<MessagesController> self(this);
  SendMessageUseCaseParams params;
  params.conversationId = conversationId_;
  params.body = body;
  params.clientMsgId = clientId;
  params.threadSeq = postSeq;
  auto pending = useCase<SendMessageUseCase>()->call(params);
  const Either<MessageEntity> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return false;
  if (!answer) {
    replies_.sendFailed(clientId);
    handleResponse(answer.error());
    co_return false;
  }
  replies_.noteSent(answer->id);
  if (answer->seq) reads_.noteReplySeen(postSeq, *answer->seq);
  addReply(postSeq, *answer);
  co_return true;
}

void MessagesController::focus(qint64 seq) {
  detachLogged(focusMessage(seq), "focusing a message");
}

QCoro::Task<void> MessagesController::focusMessage(qint64 seq) {
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  auto find = [this, seq]() -> std::optional<MessageEntity> {
    for (const auto& m : messages_)
      if (m.seq == seq) return m;
    return std::nullopt;
  };
  std::optional<MessageEntity> target = find();
  for (int pages = 0; !target && pages < maxFocusPages && hasMore_; ++pages) {
    co_await loadOlderMessages();
    if (!self || isClosed() || conversationId_ != id) co_return;
    target = find();
  }
  if (!target) co_return;
  const QList<ChatRow> rows = rowsOf(*target);
  if (rows.isEmpty()) co_return;
  const QString rowId = rows.first().id;
  co_await QCoro::sleepFor(std::chrono::milliseconds(300));
  if (!self || isClosed()) co_return;
  auto firstScroll = scrollToCenter(rowId, 400, id);
  if (!co_await std::move(firstScroll) || !self) co_return;
  highlighted_ = target->id;
  emit highlightChanged();
  co_await QCoro::sleepFor(std::chrono::milliseconds(600));
  if (!self || isClosed() || conversationId_ != id) co_return;
  auto secondScroll = scrollToCenter(rowId, 200, id);
  if (!co_await std::move(secondScroll) || !self) co_return;
  if (!highlightTimer_) {
    highlightTimer_ = new QTimer(this);
    highlightTimer_->setSingleShot(true);
    connect(highlightTimer_, &QTimer::timeout, this, [this] {
      highlighted_.reset();
      emit highlightChanged();
    });
  }
  highlightTimer_->start(2000);
}

QCoro::Task<bool> MessagesController::scrollToCenter(QString rowId, int durationMs,
                                                     QString conversationId) {
  QPointer<MessagesController> self(this);
  chat_->scrollToId(rowId, durationMs, 0.5, 0);
  co_await QCoro::sleepFor(std::chrono::milliseconds(durationMs));
  co_return self && !isClosed() && conversationId_ == conversationId;
}

QCoro::Task<void> MessagesController::showCachedMessages(QString id,
                                                         std::shared_ptr<bool> firstPageArrived) {
  QPointer<MessagesController> self(this);
  auto cached = useCase<GetCachedMessagesUseCase>();
  GetCachedMessagesUseCaseParams params{id};
  auto pending = cached->call(params);
  const QList<MessageEntity> list = co_await std::move(pending);
  if (!self || isClosed() || *firstPageArrived || conversationId_ != id || !messages_.isEmpty() ||
      list.isEmpty())
    co_return;
  reads_.noteOthersMessages(list, userId());
  setChatMessages(list);
}

void MessagesController::mergeFirstPage(const MessagesPageEntity& page) {
  applyMerged(MessagePages::firstPage(messages_, page));
}

void MessagesController::applyMerged(MessagePages::Merged merged) {
  if (merged.hasMore) hasMore_ = *merged.hasMore;
  reads_.noteOthersMessages(merged.messages, userId());
  setChatMessages(std::move(merged.messages));
  emit loadingChanged();
  markRead(merged.lastSeq);
  if (resync_) resync_->markSynced();
}

void MessagesController::loadOlder() { detachLogged(loadOlderMessages(), "an older page"); }

QCoro::Task<void> MessagesController::loadOlderMessages() {
  if (threadSeq_) {
    co_await loadOlderReplies();
    co_return;
  }
  if (loadingOlder_) co_return;
  const std::optional<qint64> anchor = MessagePages::olderAnchor(messages_);
  if (!hasMore_ || !anchor || isLoading_) co_return;
  loadingOlder_ = true;
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  auto getMessages = useCase<GetMessagesUseCase>();
  GetMessagesUseCaseParams params{id, 50, anchor};
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  loadingOlder_ = false;
  if (isClosed() || conversationId_ != id || !page) co_return;
  QList<MessageEntity> fresh = MessagePages::olderFresh(messages_, *page);
  hasMore_ = page->hasMore && !fresh.isEmpty();
  emit loadingChanged();
  if (fresh.isEmpty()) co_return;
  QList<ChatRow> rows;
  for (const auto& m : fresh) rows += rowsOf(m);
  MessagePages::prepend(messages_, std::move(fresh));
  chat_->insert(rows, 0);
  emit messagesChanged();
}

QCoro::Task<void> MessagesController::reloadLatest() {
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  auto getMessages = useCase<GetMessagesUseCase>();
  GetMessagesUseCaseParams params{id, 50, std::nullopt};
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self || isClosed() || conversationId_ != id) co_return;
  if (page) mergeLatest(*page);
  loadConversation(id);
}

void MessagesController::mergeLatest(const MessagesPageEntity& page) {
  MessagePages::Merged merged = MessagePages::latestPage(messages_, page);
  // A provisional message whose stored copy came with the page is confirmed: it no longer sends.
  for (const auto& id : std::as_const(merged.pageIds)) sends_.finished(id);
  applyMerged(std::move(merged));
}

void MessagesController::loadConversation(const QString& id) {
  detachLogged(loadPins(id), "the pinned messages");
  if (watchedConversationId_ != id && getIt().isRegistered<WatchConversationUseCase>()) {
    conversationWatch_.cancel();
    watchedConversationId_ = id;
    conversationWatch_ = useCase<WatchConversationUseCase>()->call(id).listen(
        [this, id](const ConversationEntity& c) {
          if (isClosed() || c.id != id || watchedConversationId_ != id) return;
          conversation_ = c;
          emit conversationChanged();
          applyReadSeq();
        });
  }
  launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
      useCase<GetConversationUseCase>(), GetConversationUseCaseParams{id}, {},
      [this, id](const Either<ConversationEntity>& answer) {
        if (!answer || isClosed()) return;
        if (!conversation_ || conversation_->id != answer->id) {
          conversation_ = *answer;
          emit conversationChanged();
          applyReadSeq();
        }
        if (answer->id == conversationId_) reads_.noteOpened(answer->myLastReadSeq);
        loadMentionMembers(*answer);
      },
      false);
}

QCoro::Task<void> MessagesController::loadPins(QString id) {
  QPointer<MessagesController> self(this);
  auto getPins = useCase<GetPinnedMessagesUseCase>();
  auto pending = getPins->call(id);
  const Either<MessageList> answer = co_await std::move(pending);
  if (!self || isClosed() || conversationId_ != id || !answer) co_return;
  pins_ = *answer;
  emit pinsChanged();
}

void MessagesController::unsubscribeChatChannel() {
  if (!subscribedChannel_ || conversationId_.isEmpty() || threadSeq_) return;
  subscribedChannel_ = false;
  if (!getIt().isRegistered<UnsubscribeConversationUseCase>()) return;
  detachLogged(useCase<UnsubscribeConversationUseCase>()->call(conversationId_),
               "leaving a chat channel");
}

bool MessagesController::openFile(const QString& rowId) {
  const int index = chat_->indexOfId(rowId);
  if (index < 0) return false;
  const ChatRow& row = chat_->rows()[index];
  if (row.source.isEmpty()) return false;
  QUrl url(row.source, QUrl::StrictMode);
  if (url.scheme().isEmpty()) url = QUrl::fromLocalFile(row.source);
  if (!ChatTempFiles::isOpenable(url)) {
    consoleLog(QStringLiteral("a file address that is neither web nor temporary was not opened"));
    return false;
  }
  // Videos play on the app's own full-screen page, and like voices only from https or the
  // member's own temporary files.
  if (row.mimeType.startsWith(QLatin1String("video/"))) {
    if (!VoicePlayer::isPlayableSource(row.source)) {
      consoleLog(
          QStringLiteral("a video address that is neither https nor temporary was not "
                         "played"));
      return false;
    }
    AppRouter::pushPage(
        QStringLiteral("VideoPlayerPage"),
        {{QStringLiteral("source"), url.toString()}, {QStringLiteral("name"), row.name}});
    return true;
  }
  if (launcher()) launcher()(url);
  return true;
}

// ---- Realtime ----

void MessagesController::listenRealtime() {
  realtime_.cancel();
  if (!getIt().isRegistered<StreamRealtimeEventsUseCase>()) return;
  realtime_ = useCase<StreamRealtimeEventsUseCase>()->call().listen(
      [this](const RealtimeEvent& event) { handleRealtime(event.body); });
}

void MessagesController::handleRealtime(const Json& body) {
  if (isClosed()) return;
  const auto here = [this](const QString& conversationId) {
    return conversationId == conversationId_;
  };
  if (auto delta = useCase<ParseAgentDeltaUseCase>()->call(body)) {
    if (!conversationId_.isEmpty() && here(delta->conversationId)) agent_->onDelta(*delta);
    return;
  }
  if (auto read = useCase<ParseMemberReadUseCase>()->call(body)) {
    if (!here(read->conversationId) || read->ssoId == userId()) return;
    reads_.noteMemberRead(read->ssoId, read->lastReadSeq);
    emit readsChanged();
    applyReadSeq();
    return;
  }
  if (auto typing = useCase<ParseTypingEventUseCase>()->call(body)) {
    if (here(typing->conversationId)) onTyping(*typing);
    return;
  }
  if (auto deletion = useCase<ParseDeletedMessageUseCase>()->call(body)) {
    if (here(deletion->conversationId)) markDeleted(deletion->messageId);
    return;
  }
  if (auto update = useCase<ParseUpdatedAttachmentUseCase>()->call(body)) {
    onAttachmentUpdated(*update);
    return;
  }
  if (auto edited = useCase<ParseEditedMessageUseCase>()->call(body)) {
    if (!here(edited->conversationId)) return;
    if (edited->kind == MessageKind::agent || edited->kind == MessageKind::approval) {
      emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), conversationId_});
      detachLogged(agent_->onAgentMessage(*edited), "an edited agent message");
      return;
    }
    onEditedMessage(*edited);
    return;
  }
  if (auto reaction = useCase<ParseReactionChangedUseCase>()->call(body)) {
    if (here(reaction->conversationId)) onReactionChanged(*reaction);
    return;
  }
  // Presence and status changes redraw the header.
  if (auto presence = useCase<ParsePresenceChangedUseCase>()->call(body)) {
    applyPresence(*presence);
    return;
  }
  if (auto inCall = useCase<ParsePresenceInCallUseCase>()->call(body)) {
    applyPresence(*inCall);
    return;
  }
  if (auto status = useCase<ParseUserStatusUseCase>()->call(body)) {
    applyPresence(*status);
    return;
  }
  if (auto poll = useCase<ParsePollChangedUseCase>()->call(body)) {
    if (here(poll->conversationId)) onPollChanged(*poll);
    return;
  }
  if (auto pin = useCase<ParseMessagePinnedUseCase>()->call(body)) {
    if (here(pin->conversationId)) onMessagePinned(*pin);
    return;
  }
  if (auto message = useCase<ParseRealtimeMessageUseCase>()->call(body)) {
    if (!threadSeq_)
      emitEvent(
          EventViewModel{QStringLiteral("conversationNewMessage"), QVariant::fromValue(*message)});
    if (here(message->conversationId)) onNewMessage(*message);
  }
}

void MessagesController::onNewMessage(const MessageEntity& message) {
  for (const auto& m : messages_)
    if (m.id == message.id || (message.clientMsgId && m.id == *message.clientMsgId)) return;
  if (message.kind == MessageKind::agent || message.kind == MessageKind::approval) {
    if (!threadSeq_) detachLogged(agent_->onAgentMessage(message), "an agent message");
    return;
  }
  if (!threadSeq_ && agent_->replacePendingMessage(message)) return;
  if (replies_.isOwnEcho(message)) return;
  if (message.threadSeq == threadSeq_) {
    typing_->remove(message.senderId);
    messages_ << message;
    insertAboveTyping(rowsOf(message));
    if (reads_.noteOthersMessages({message}, userId())) applyReadSeq();
    emit messagesChanged();
    markRead(message.seq);
    return;
  }
  if (message.threadSeq) addReply(*message.threadSeq, message);
}

void MessagesController::insertAboveTyping(const QList<ChatRow>& rows) {
  QList<ChatRow> fresh;
  for (const auto& row : rows)
    if (chat_->indexOfId(row.id) < 0) fresh << row;
  if (fresh.isEmpty()) return;
  chat_->insert(fresh, chat_->indexOfId(QStringLiteral("agent_typing")));
}

void MessagesController::addReply(qint64 postSeq, const MessageEntity& reply) {
  for (auto& post : messages_) {
    if (post.seq != postSeq) continue;
    replies_.add(postSeq, reply);
    post.replyCount += 1;
    if (reply.seq) post.lastReplySeq = reply.seq;
    post.latestReply = reply;
    redrawMessage(post.id);
    return;
  }
}

void MessagesController::applyReadSeq() {
  // My rows turn from delivered to seen once another member has read up to them.
  const ChatRowContext c = context();
  for (const auto& m : messages_) {
    if (sends_.statusOf(m.id)) continue;
    const auto status = ChatRows::statusFor(m, c);
    if (!status) continue;
    for (const auto& rowId : rowIdsOf(m.id)) {
      const int index = chat_->indexOfId(rowId);
      if (index < 0 || chat_->rows()[index].status == status) continue;
      ChatRow row = chat_->rows()[index];
      row.status = status;
      chat_->update(row);
    }
  }
}

void MessagesController::markRead(std::optional<qint64> seq) {
  if (conversationId_.isEmpty()) return;
  const std::optional<qint64> report = reads_.toReport(seq, activeCheck()());
  if (!report) return;
  detachLogged(reportRead(conversationId_, *report), "a read report");
  clearNotifications();
}

void MessagesController::clearNotifications() {
  if (conversationId_.isEmpty()) return;
  detachLogged(ChatNotifications::clear(conversationId_), "clearing the chat's notifications");
}

QCoro::Task<void> MessagesController::reportRead(QString id, qint64 seq) {
  QPointer<MessagesController> self(this);
  auto mark = useCase<MarkConversationReadUseCase>();
  MarkConversationReadUseCaseParams params{id, seq};
  auto pending = mark->call(params);
  const Either<void> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (!answer) {
    // Not reported: the next read mark (or this one again) goes out with the next message.
    if (conversationId_ == id) reads_.reportFailed(seq);
    co_return;
  }
  emitEvent(EventViewModel{QStringLiteral("conversationRead"), id});
}

// ---- Live updates ----

void MessagesController::onTyping(const TypingEventEntity& typing) {
  if (typing.userId.isEmpty() || typing.userId == userId()) return;
  if (typing.isTyping)
    typing_->note(typing.userId, typing.name);
  else
    typing_->remove(typing.userId);
}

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
  if (MessageLiveChanges::asksPins(pins_, message.has_value(), change)) {
    detachLogged(loadPins(conversationId_), "the pinned messages");
    return;
  }
  if (message) {
    message->pin = change.pin;
    replaceMessage(*message);
    redrawMessage(message->id);
  }
  pins_ = MessageLiveChanges::pinsAfter(std::move(pins_), message, change);
  emit pinsChanged();
}

void MessagesController::onAttachmentUpdated(const AttachmentUpdate& update) {
  const auto message = findMessage(update.messageId);
  if (!message) return;
  const auto updated = MessageLiveChanges::attachmentUpdated(*message, update);
  if (!updated) return;
  replaceMessage(*updated);
  redrawMessage(message->id);
}

// ---- Sending ----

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
  out->clientId = newClientId();
  out->now = QDateTime::currentDateTime();
  co_await deliver(std::move(*out));
}

QCoro::Task<void> MessagesController::deliver(Outgoing out) {
  const QString clientId = out.clientId;
  const QString id = conversationId_;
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
  auto upload = useCase<UploadAttachmentUseCase>();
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
    const SendMessageUseCaseParams params = PendingSends::requestOf(
        out, id, threadSeq_, attachmentIds, conversation_ && conversation_->support);
    auto sendUseCase = useCase<SendMessageUseCase>();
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
    sends_.failed(out);
    setRowsStatus(rowIdsOf(clientId), ChatRowStatus::error);
    co_return;
  }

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

MessageActionTarget MessagesController::actionTarget(const QString& rowId) const {
  MessageActionTarget t;
  t.rowId = rowId;
  const int index = chat_->indexOfId(rowId);
  if (index >= 0) t.row = &chat_->rows()[index];
  // Rows follow the messages' order (a message may draw more than one row).
  const qsizetype rows = chat_->rows().size();
  const qsizetype hint = index >= 0 && rows > 0 ? qsizetype(index) * messages_.size() / rows : 0;
  t.message = findMessageNear(messagePartOf(rowId), hint);
  if (t.message) {
    t.sending = sends_.isSending(t.message->id);
    t.failed = sends_.isFailed(t.message->id);
  }
  return t;
}

bool MessagesController::canEdit(const QString& rowId) const {
  return actionRules().canEdit(actionTarget(rowId));
}

QString MessagesController::lastEditable() const {
  const auto& rows = chat_->rows();
  for (auto it = rows.crbegin(); it != rows.crend(); ++it)
    if (canEdit(it->id)) return it->id;
  return {};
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
  auto edit = useCase<EditMessageUseCase>();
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

bool MessagesController::canReply(const QString& rowId) const {
  return actionRules().canReply(actionTarget(rowId));
}

void MessagesController::startReply(const QString& rowId) {
  if (edits_.editing()) cancelEdit();
  replyingTo_ = entityFor(rowId);
  emit composerModeChanged();
}

void MessagesController::cancelReply() {
  replyingTo_.reset();
  emit composerModeChanged();
}

QCoro::Task<bool> MessagesController::createPoll(QString question, QStringList options,
                                                 bool anonymous, bool multiple,
                                                 std::optional<QDateTime> closesAt) {
  QPointer<MessagesController> self(this);
  CreatePollUseCaseParams params;
  params.conversationId = conversationId_;
  params.clientMsgId = newClientId();
  params.question = question;
  params.options = options;
  params.anonymous = anonymous;
  params.multiple = multiple;
  params.closesAt = closesAt;
  params.threadSeq = threadSeq_;
  auto create = useCase<CreatePollUseCase>();
  auto pending = create->call(params);
  const Either<MessageEntity> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return false;
  if (!answer) {
    handleResponse(answer.error());
    co_return false;
  }
  if (!findMessage(answer->id)) {
    messages_ << *answer;
    QList<ChatRow> rows = ChatRows::fromMessage(*answer, context());
    for (auto& row : rows) row.status = ChatRows::statusFor(*answer, context(), true);
    insertAboveTyping(rows);
    emit messagesChanged();
  }
  co_return true;
}

// ---- Presence for the header ----

template <class Change>
void MessagesController::applyPresence(const Change& change) {
  if (!conversation_) return;
  auto next = PresenceChanges::applied(*conversation_, change);
  if (!next) return;
  conversation_ = std::move(*next);
  emit conversationChanged();
}

void MessagesController::onComposerChanged(ComposerTextController* composer) {
  // A replaced emoticon is itself a change of the text and comes back through here.
  if (emoticon_.onChanged(composer)) return;
  mentionComposer_->follow(composer);
  onTextChanged(composer->value().text);
}

void MessagesController::loadMentionMembers(const ConversationEntity& conversation) {
  const bool groupLike = conversation.kind == ConversationKind::group ||
                         conversation.kind == ConversationKind::channel;
  if (!groupLike) {
    // No suggestions here, but the other member's read mark still turns the ticks to seen.
    mentionComposer_->setMembers({}, false, userId());
    reads_.noteMembers(conversation.membersPreview);
    return;
  }
  auto take = [this](const QList<ConversationMemberEntity>& members) {
    mentionComposer_->setMembers(members, true, userId());
    noteMemberPhotos(members);
    setMembers(members);
  };
  take(conversation.membersPreview);
  const QString id = conversation.id;
  launchUseCase<MemberList, GetConversationMembersUseCaseParams>(
      useCase<GetConversationMembersUseCase>(), GetConversationMembersUseCaseParams{id}, {},
      [this, id, take](const Either<MemberList>& answer) {
        if (!answer || isClosed() || conversationId_ != id) return;
        take(*answer);
      },
      false);
}

void MessagesController::setMembers(const QList<ConversationMemberEntity>& members) {
  members_ = members;
  reads_.noteMembers(members);
  if (members.isEmpty()) reads_.forgetMembers();
  ++membersVersion_;
  emit membersChanged();
}

void MessagesController::noteMemberPhotos(const QList<ConversationMemberEntity>& members) {
  bool changed = false;
  for (const auto& member : members) {
    const QString photo = member.photoUrl.value_or(QString());
    if (photo.isEmpty() || memberPhotos_.value(member.ssoId) == photo) continue;
    memberPhotos_[member.ssoId] = photo;
    changed = true;
  }
  if (!changed || replies_.isEmpty()) return;
  // Reply previews under posts show the repliers' photos.
  for (const auto& message : std::as_const(messages_))
    if (message.seq && replies_.isLoaded(*message.seq)) redrawMessage(message.id);
}

void MessagesController::onTextChanged(const QString& text) {
  if (text == lastComposerText_) return;
  lastComposerText_ = text;
  if (!text.trimmed().isEmpty() && !conversationId_.isEmpty() && !edits_.editing()) {
    if (!typingPacer_.due(QDateTime::currentDateTime())) return;
    auto typing = useCase<SendTypingUseCase>();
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

// ---- Actions ----

QStringList MessagesController::menuValues(const QString& rowId) const {
  return actionRules().menuValues(actionTarget(rowId), !copyText(rowId).isEmpty(),
                                  !copyableMediaOf(rowId).isEmpty());
}

void MessagesController::onMenuAction(const QString& rowId, const QString& value) {
  if (value.startsWith(QLatin1String("react:"))) {
    detachLogged(toggleReaction(rowId, value.mid(6)), "a reaction");
  } else if (value == QLatin1String("copy")) {
    const QString text = copyText(rowId);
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
  const auto message = entityFor(rowId);
  const int index = chat_->indexOfId(rowId);
  if (agent_->isAgentChat() || !message || index < 0 || message->deletedAt || message->systemEvent)
    return {};
  const ChatRow& row = chat_->rows()[index];
  auto isImage = [](const AttachmentEntity& a) {
    return a.contentType.value_or(QString()).startsWith(QStringLiteral("image/"));
  };
  QList<CopiedMediaItem> items;
  for (const AttachmentEntity& a : message->attachments) {
    const bool wanted =
        row.kind == ChatRowKind::image
            ? isImage(a)
            : row.kind == ChatRowKind::file && message->id + QLatin1Char(':') + a.id == rowId;
    if (wanted && !a.url.value_or(QString()).isEmpty())
      items << CopiedMediaItem{*a.url, a.filename, isImage(a)};
  }
  return items;
}

void MessagesController::copyMedia(const QString& rowId) {
  auto run = [](QList<CopiedMediaItem> items) -> QCoro::Task<void> {
    const bool images = items.first().isImage;
    const bool several = items.size() >= 2;
    auto copying = CopiedMedia::copy(items);
    if (!co_await std::move(copying)) {
      AppRouter::showSnackBar(QStringLiteral("copy_failed"), true);
      co_return;
    }
    AppRouter::showSnackBar(
        images ? (several ? QStringLiteral("images_copied") : QStringLiteral("image_copied"))
               : QStringLiteral("file_copied"));
  };
  const QList<CopiedMediaItem> items = copyableMediaOf(rowId);
  if (!items.isEmpty()) detachLogged(run(items), "copying media");
}

QString MessagesController::copyText(const QString& rowId) const {
  const auto message = entityFor(rowId);
  const int index = chat_->indexOfId(rowId);
  // In an agent chat the member's texts and the agent's answers and reasoning are copied as shown.
  if (agent_->isAgentChat()) {
    if (index < 0) return {};
    const ChatRow& row = chat_->rows()[index];
    if (row.kind == ChatRowKind::text) return row.text.trimmed();
    const auto kind = AgentChatRow::kindOf(row);
    return kind == AgentRowKind::answer || kind == AgentRowKind::reasoning
               ? AgentChatRow::textOf(row).trimmed()
               : QString();
  }
  if (!message || index < 0 || message->deletedAt || message->systemEvent) return {};
  const ChatRow& row = chat_->rows()[index];
  if (row.kind != ChatRowKind::text && !(row.kind == ChatRowKind::image && !row.text.isEmpty()))
    return {};
  if (message->forwarded && !rowId.endsWith(QLatin1String(":comment")))
    return MessageDisplay::textWithMentions(*message->forwarded).trimmed();
  return MessageDisplay::textWithMentions(*message).trimmed();
}

bool MessagesController::canDelete(const QString& rowId) const {
  return actionRules().canDelete(actionTarget(rowId));
}

bool MessagesController::canPin(const QString& rowId) const {
  return actionRules().canPin(actionTarget(rowId));
}

void MessagesController::openInNewWindow() {
  if (conversationId_.isEmpty() || !windowOpener()) return;
  windowOpener()(conversationId_, title());
}

bool MessagesController::canScheduleMeeting() const {
  return scheduleMeetingAction() && conversation_ &&
         conversation_->kind == ConversationKind::group && !conversation_->support &&
         !conversation_->isMeeting;
}

void MessagesController::scheduleMeeting() {
  if (canScheduleMeeting()) scheduleMeetingAction()(title(), conversationId_);
}

bool MessagesController::canAddMember() const {
  return !conversationId_.isEmpty() &&
         (!conversation_ || conversation_->kind != ConversationKind::external);
}

void MessagesController::addMember() {
  if (!canAddMember()) return;
  QSet<QString> ids;
  if (conversation_)
    for (const ConversationMemberEntity& m : conversation_->membersPreview)
      if (!m.ssoId.isEmpty()) ids.insert(m.ssoId);
  const bool direct = conversation_ && conversation_->kind == ConversationKind::dm;
  ConversationAppRouter::openInviteMembersPage(conversationId_, ids, direct);
}

void MessagesController::call(bool video) {
  if (canCall()) CallsAppRouter::openCallPage(conversationId_, title(), video);
}

QCoro::Task<void> MessagesController::toggleReaction(QString rowId, QString emoji) {
  const auto message = entityFor(rowId);
  if (!message) co_return;
  const MessageEntity& before = *message;
  const ReactionChange change =
      MessageEdits::toggledReaction(before, emoji, conversationId_, userId());
  onReactionChanged(change);
  QPointer<MessagesController> self(this);
  auto react = useCase<SetReactionUseCase>();
  SetReactionUseCaseParams params{before.id, emoji, change.added};
  auto pending = react->call(params);
  const Either<void> answer = co_await std::move(pending);
  // Refused: the reactions go back to what they were before this toggle, without a word.
  if (!self || isClosed() || answer || !findMessage(before.id)) co_return;
  replaceMessage(MessageEdits::reactionsRestored(*findMessage(before.id), before));
  redrawMessage(before.id);
}

QCoro::Task<void> MessagesController::togglePin(QString rowId) {
  const auto message = entityFor(rowId);
  if (!message) co_return;
  const MessageEntity& before = *message;
  const bool pin = !before.pin;
  onMessagePinned(MessageEdits::toggledPin(before, conversationId_));
  QPointer<MessagesController> self(this);
  auto setPinned = useCase<SetMessagePinnedUseCase>();
  SetMessagePinnedUseCaseParams params{before.id, pin};
  auto pending = setPinned->call(params);
  const Either<void> answer = co_await std::move(pending);
  if (!self || isClosed() || answer) co_return;
  AppRouter::showSnackBar(pin ? QStringLiteral("pin_failed") : QStringLiteral("unpin_failed"),
                          true);
  onMessagePinned(MessageEdits::pinRestored(before, conversationId_));
}

QCoro::Task<void> MessagesController::votePoll(QString rowId, QList<qint64> optionIds) {
  const auto message = entityFor(rowId);
  if (!message || !message->poll) co_return;
  const MessageEntity& before = *message;
  const MessageEntity voted = MessageEdits::voted(before, optionIds);
  replaceMessage(voted);
  redrawMessage(voted.id);
  QPointer<MessagesController> self(this);
  auto vote = useCase<VotePollUseCase>();
  VotePollUseCaseParams params{before.id, optionIds};
  auto pending = vote->call(params);
  const Either<OptionalPoll> answer = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (answer) {
    if (*answer) onPollChanged(PollChange{conversationId_, before.id, **answer, true});
    co_return;
  }
  AppRouter::showSnackBar(QStringLiteral("poll_vote_failed"), true);
  replaceMessage(before);
  redrawMessage(before.id);
}

QCoro::Task<bool> MessagesController::deleteMessage(QString rowId) {
  const auto message = entityFor(rowId);
  if (!message) co_return false;
  const QString id = message->id;
  QPointer<MessagesController> self(this);
  auto remove = useCase<DeleteMessageUseCase>();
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
  const auto message = entityFor(rowId);
  return message && message->pin.has_value();
}

#include "moc_messages_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
