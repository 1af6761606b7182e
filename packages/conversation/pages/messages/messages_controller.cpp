#include "conversation/pages/messages/messages_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/extensions/message_display.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/chat_temp_files.h"
#include "conversation/pages/messages/message_pages.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"
#include "realtime/realtime_usecases.h"

#include <qcoro/qcorotimer.h>
#include <QDesktopServices>
#include <QGuiApplication>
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

}  // namespace

QString MessagesController::messagePartOf(const QString& rowId) {
  return rowId.section(QLatin1Char(':'), 0, 0);
}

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
      typing_(new TypingMarks(typingMarkMs, this)),
      outbox_(Outbox::kept()) {
  connect(typing_, &TypingMarks::changed, this, &MessagesController::typingChanged);
  connect(outbox_.get(), &Outbox::sendStarted, this, &MessagesController::onSendStarted);
  connect(outbox_.get(), &Outbox::sendStored, this, &MessagesController::onSendStored);
  connect(outbox_.get(), &Outbox::sendFailed, this, &MessagesController::onSendFailed);
  // The readers sheet follows new member lists as it follows read marks.
  connect(this, &MessagesController::membersChanged, this, &MessagesController::readsChanged);
  connect(this, &MessagesController::conversationChanged, this, [this] {
    if (pinsAwaitKind_ && *pinsAwaitKind_ == conversationId_ && holdsPins())
      askPins(*pinsAwaitKind_);
  });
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

QString MessagesController::senderNameOf(const QString& authorId) const {
  return ChatRows::senderName(authorId, context()).value_or(QString());
}

QString MessagesController::senderPhotoOf(const QString& authorId) const {
  return ChatRows::senderPhoto(authorId, context()).value_or(QString());
}

QString MessagesController::title() const {
  return conversation_ ? conversation_->title : QString();
}

std::optional<ConversationKind> MessagesController::kind() const {
  if (conversation_) return conversation_->kind;
  // Until the conversation loads, its row in the conversation list tells what it is (a channel
  // shows its posts and the new-post button from the start).
  const auto list = ControllerRegistry::instance().find<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag));
  if (!list || conversationId_.isEmpty()) return std::nullopt;
  const std::optional<ConversationViewItem> row = list->listedItem(conversationId_);
  return row ? row->kind : std::nullopt;
}

QString MessagesController::kindName() const {
  const std::optional<ConversationKind> known = kind();
  return known ? wireText(*known) : QString();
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
  c.members = members_.list();
  c.memberPhotos = members_.photos();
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
  // A send in flight or failed draws as the member made it, with its status.
  if (const auto unsent = sends().unsent(message.id))
    return sends().provisionalRows(*unsent, context());
  QList<ChatRow> rows = ChatRows::fromMessage(message, context());
  if (const auto pending = agent_->pendingStatus(message.id))
    for (auto& row : rows) row.status = pending;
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
  // The member's sends written here and not stored yet show below, also on a page opened after
  // they were sent.
  const QSet<QString> shown = MessagePages::idsOf(messages_);
  for (const auto& out : sends().unsentIn(conversationId_, threadSeq_))
    if (!shown.contains(out.clientId))
      messages_ << PendingSends::provisionalMessage(out, conversationId_, userId(), threadSeq_);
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
  if (getIt().isRegistered<WhenSubscribedUseCase>())
    late_ =
        useCase<WhenSubscribedUseCase>()->late().listen([this](const RealtimeSubscribedLate& late) {
          if (!conversationId_.isEmpty() &&
              late.channel == QStringLiteral("chat:") + conversationId_)
            onChannelLate();
        });
}

void MessagesController::onClose() {
  if (openController == this) openController = nullptr;
  if (!threadSeq_ && openConversationId == conversationId_) openConversationId.reset();
  if (resync_) resync_->dispose();
  realtime_.cancel();
  late_.cancel();
  catchUp_.reset();
  pageReads_.reset();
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

void MessagesController::onChannelLate() {
  if (isClosed()) return;
  // The first page on its way went out without the channel as well: the newest page follows it,
  // so that its answer, not the older one, is what stays.
  if (pageReads_.follows(conversationId_)) return;
  if (threadSeq_) {
    detachLogged(initThread(conversationId_, *threadSeq_, true), "re-fetching the thread");
    return;
  }
  detachLogged(reloadLatest(), "re-fetching the newest messages once the channel came");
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
    // Another conversation: nothing of the last one stays on screen.
    messages_.clear();
    chat_->replaceAll({});
    hasMore_ = false;
    unsubscribeChatChannel();
    typing_->clear();
    reads_.reset();
    replies_.reset();
    members_.clearList();
    mentionComposer_->setMembers({}, false, {});
    mentionComposer_->reset();
    replyingTo_.reset();
    edits_.end();
    // What was heard for the last conversation while its page was read is not this one's.
    catchUp_.reset();
    pageReads_.reset();
    emit composerModeChanged();
  }
  conversationId_ = id;
  threadSeq_.reset();
  openController = this;
  openConversationId = id;
  emit conversationChanged();
  clearNotifications();
  listenRealtime();
  // Held before the channel is asked for: what it brings from then on waits for the page.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  if (getIt().isRegistered<SubscribeConversationUseCase>()) {
    useCase<SubscribeConversationUseCase>()->call(id);
    subscribedChannel_ = true;
  }
  loadConversation(id);

  setLoading(true);
  pageReads_.started(id);
  auto firstPageArrived = std::make_shared<bool>(false);
  if (messages_.isEmpty()) detachLogged(showCachedMessages(id, firstPageArrived), "cached rows");

  QPointer<MessagesController> self(this);
  // The page is asked for once the server follows the conversation's channel (when the
  // connection is up; else at once, and again when the channel comes): what is posted, edited,
  // deleted, reacted to or pinned between the two is then on the channel, held until the page is
  // shown and applied after it once.
  if (getIt().isRegistered<WhenSubscribedUseCase>()) {
    co_await useCase<WhenSubscribedUseCase>()->conversation(id);
    if (!self || isClosed()) co_return;
  }
  auto getMessages = useCase<GetMessagesUseCase>();
  GetMessagesUseCaseParams params{id, 50, std::nullopt};
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  *firstPageArrived = true;
  if (conversationId_ != id) {
    catchUp_.release(held);
    co_return;
  }
  if (page) {
    mergeFirstPage(*page);
  } else {
    handleResponse(page.error());
  }
  setLoading(false);
  catchUp_.release(held);
  if (pageReads_.end(id)) detachLogged(reloadLatest(), "the newest messages");
  // A requested message is looked for in what is loaded, also after a failed page.
  if (focusSeq) co_await focusMessage(*focusSeq);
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
  // Changes heard meanwhile wait for the older page: an edit or deletion of one of its messages
  // is applied over the page's copy, not lost because the message was not there yet.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  loadingOlder_ = false;
  if (!isClosed() && conversationId_ == id && page) addOlderPage(*page);
  catchUp_.release(held);
}

void MessagesController::addOlderPage(const MessagesPageEntity& page) {
  QList<MessageEntity> fresh = MessagePages::olderFresh(messages_, page);
  hasMore_ = page.hasMore && !fresh.isEmpty();
  emit loadingChanged();
  if (fresh.isEmpty()) return;
  QList<ChatRow> rows;
  for (const auto& m : fresh) rows += rowsOf(m);
  MessagePages::prepend(messages_, std::move(fresh));
  chat_->insert(rows, 0);
  emit messagesChanged();
}

QCoro::Task<void> MessagesController::reloadLatest() {
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  const RealtimeCatchUp::Read held = catchUp_.hold();
  auto getMessages = useCase<GetMessagesUseCase>();
  GetMessagesUseCaseParams params{id, 50, std::nullopt};
  auto pending = getMessages->call(params);
  const Either<MessagesPageEntity> page = co_await std::move(pending);
  if (!self || isClosed()) co_return;
  if (conversationId_ == id && page) mergeLatest(*page);
  catchUp_.release(held);
  if (conversationId_ == id) loadConversation(id);
}

void MessagesController::mergeLatest(const MessagesPageEntity& page) {
  MessagePages::Merged merged = MessagePages::latestPage(messages_, page);
  // A provisional message whose stored copy came with the page is confirmed: it no longer sends.
  for (const auto& id : std::as_const(merged.pageIds)) outbox_->confirmed(id);
  applyMerged(std::move(merged));
}

void MessagesController::loadConversation(const QString& id) {
  askPins(id);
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
        // The unread-reply marks wait for the member's mark at opening: the posts drawn before it
        // came are drawn again.
        if (answer->id == conversationId_ && reads_.noteOpened(answer->myLastReadSeq))
          refreshPosts();
        loadMentionMembers(*answer);
      },
      false);
}

QCoro::Task<void> MessagesController::loadPins(QString id) {
  if (holdsPins() != true) co_return;
  QPointer<MessagesController> self(this);
  const int read = ++pinReads_;
  auto getPins = useCase<GetPinnedMessagesUseCase>();
  auto pending = getPins->call(id);
  const Either<MessageList> answer = co_await std::move(pending);
  if (!self || isClosed() || conversationId_ != id || read != pinReads_ || !answer ||
      holdsPins() != true)
    co_return;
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

void MessagesController::applyReadSeq() {
  // My rows turn from delivered to seen once another member has read up to them.
  const ChatRowContext c = context();
  for (const auto& m : messages_) {
    if (sends().statusOf(m.id)) continue;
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

bool MessagesController::addMemberAllowed(bool desktopMenu) const {
  if (conversationId_.isEmpty()) return false;
  if (desktopMenu) return !conversation_ || conversation_->kind != ConversationKind::external;
  const auto kind = conversation_ ? conversation_->kind : std::nullopt;
  return kind == ConversationKind::dm || kind == ConversationKind::group ||
         kind == ConversationKind::channel;
}

void MessagesController::addMember() {
  if (!addMemberAllowed(true) && !addMemberAllowed(false)) return;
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

#include "moc_messages_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
