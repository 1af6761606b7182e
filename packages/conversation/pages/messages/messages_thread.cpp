// The thread view (a post and its replies, older replies page by page) and the replies under a
// channel post's card: loaded once, marked seen, opened on a page of their own, answered inline.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/pages/messages/thread_view.h"
#include "conversation/router/conversation_app_router.h"

#include <QPointer>

// Reads threads through one use case in three ways: the whole thread page, older replies slipped
// in behind the post, and the replies kept for a post's card. The page's message list holds the
// post first and its replies after it, and paging depends on that order. Each read holds a
// QPointer and looks at it after the wait, because the controller can be deleted while the
// coroutine is suspended. Inline replies are sent from here too and then written into their post,
// whose rows are redrawn.
QCoro::Task<void> MessagesController::initThread(QString id, qint64 postSeq, bool quiet) {
  conversationId_ = id;
  threadSeq_ = postSeq;
  emit conversationChanged();
  listenRealtime();
  loadConversation(id);
  setLoading(true);
  pageReads_.started(id);
  // What the channel brings while the thread is read waits for it: a live edit or deletion is not
  // undone by the answer's older copy.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  QPointer<MessagesController> self(this);
  auto getThread = getIt().get<GetThreadUseCase>();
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
    // The post must stay first: loadOlderReplies takes it with first(), and addOlderReplies
    // inserts right behind it.
    const QList<MessageEntity> list = QList<MessageEntity>{page->post} + page->replies;
    reads_.noteOthersMessages(list, userId());
    setChatMessages(list);
    markRead(ThreadView::newestSeq(list));
    if (resync_) resync_->markSynced();
  }
  setLoading(false);
  // Released on failure too, and only after the new list is in place, so that what was held lands
  // on the fresh copy.
  catchUp_.release(held);
  // The id is the coroutine's own copy, so it is still valid after the wait and can start the read
  // again.
  if (pageReads_.end(id))
    detachLogged(initThread(id, postSeq, true), "re-fetching the thread once the channel came");
}

QCoro::Task<void> MessagesController::loadOlderReplies() {
  // Scrolling can call this many times; while the first page or an older one is being read,
  // further calls end here.
  if (messages_.isEmpty() || !hasMore_ || isLoading_ || loadingOlder_) co_return;
  const MessageEntity post = messages_.first();
  const std::optional<qint64> anchor = ThreadView::olderAnchor(messages_);
  if (!anchor || !threadSeq_) co_return;
  loadingOlder_ = true;
  // Kept to compare after the wait: replies of a conversation no longer shown must not enter the
  // list.
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  auto getThread = getIt().get<GetThreadUseCase>();
  GetThreadUseCaseParams params;
  params.conversationId = id;
  params.seq = *threadSeq_;
  params.beforeSeq = anchor;
  // Changes heard meanwhile wait for the older replies, which they may concern.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  auto pending = getThread->call(params);
  const Either<ThreadPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  // Cleared before the other checks, so a failed or outdated answer does not block later paging.
  // After a failure hasMore_ is unchanged and the same page can be asked for again.
  loadingOlder_ = false;
  if (!isClosed() && conversationId_ == id && page)
    addOlderReplies(post, page->replies, page->hasMore);
  catchUp_.release(held);
}

// Messages and rows are counted separately, since one message may draw several rows. With messages
// [P, r5, r6], fresh replies [r3, r4] and P drawn as 2 rows, the messages become [P, r3, r4, r5,
// r6] and the new rows go in at row 2.
void MessagesController::addOlderReplies(const MessageEntity& post,
                                         const QList<MessageEntity>& replies, bool more) {
  const QList<MessageEntity> fresh = ThreadView::olderFresh(messages_, replies);
  // A page with nothing new ends the paging even when more is announced; the anchor would not move
  // and the same page would be asked for again.
  hasMore_ = more && !fresh.isEmpty();
  emit loadingChanged();
  if (fresh.isEmpty()) return;
  const int postRows = int(rowsOf(post).size());
  QList<ChatRow> rows;
  for (const auto& m : fresh) rows += rowsOf(m);
  for (qsizetype i = 0; i < fresh.size(); ++i) messages_.insert(1 + i, fresh[i]);
  chat_->insert(rows, postRows);
  emit messagesChanged();
}

QString MessagesController::threadTitle() const {
  return threadSeq_ ? ThreadView::title(messages_, userId()) : QString();
}

// None when the row has no message or its message has no seq, as with a provisional one; the
// callers then do nothing or report false.
std::optional<qint64> MessagesController::postSeqOf(const QString& rowId) const {
  const auto message = entityFor(rowId);
  return message ? message->seq : std::nullopt;
}

void MessagesController::loadReplies(const QString& rowId) {
  detachLogged(loadPostReplies(rowId), "loading a post's replies");
}

QCoro::Task<void> MessagesController::loadPostReplies(QString rowId) {
  const std::optional<qint64> postSeq = postSeqOf(rowId);
  // startLoading comes before the wait, so a repeated request for the same post can be turned away
  // while the first is under way.
  if (!postSeq || !replies_.startLoading(*postSeq)) co_return;
  const QString id = conversationId_;
  QPointer<MessagesController> self(this);
  GetThreadUseCaseParams params;
  params.conversationId = id;
  params.seq = *postSeq;
  auto pending = getIt().get<GetThreadUseCase>()->call(params);
  const Either<ThreadPageEntity> page = co_await std::move(pending);
  if (!self) co_return;
  // Done before the checks below, so that a failure or a change of conversation does not leave the
  // post marked as loading.
  replies_.finishLoading(*postSeq);
  // A failure is dropped: the card asks again at its next update.
  if (isClosed() || conversationId_ != id || !page) co_return;
  replies_.store(*postSeq, page->replies);
  for (const auto& m : std::as_const(messages_))
    if (m.seq == postSeq) redrawMessage(m.id);
}

// Redraws the posts that show replies. The ids are gathered first, so the walk over the messages
// is over before the first redraw.
void MessagesController::refreshPosts() {
  QStringList posts;
  for (const auto& m : std::as_const(messages_))
    if (m.replyCount > 0 || m.latestReply) posts << m.id;
  for (const auto& id : std::as_const(posts)) redrawMessage(id);
}

void MessagesController::markThreadSeen(qint64 postSeq) {
  for (const auto& post : std::as_const(messages_)) {
    // A post without a seq differs from every number and is passed over.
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
  // Marked before the page opens, so the card left behind is already redrawn as seen.
  markThreadSeen(*postSeq);
  ConversationAppRouter::openThreadPage(conversationId_, *postSeq);
}

void MessagesController::replyInlineThen(const QString& rowId, const QString& text,
                                         const QJSValue& done) {
  // The lambda captures nothing: it is destroyed when this method returns, while its coroutine may
  // still wait. What the coroutine needs is passed by value and lives in its frame.
  auto run = [](QPointer<MessagesController> self, std::optional<qint64> postSeq, QString body,
                QJSValue callback) -> QCoro::Task<void> {
    bool sent = false;
    if (self && postSeq) {
      auto sending = self->sendThreadReply(*postSeq, body);
      sent = co_await std::move(sending);
    }
    // The callback also hears false when the row has no seq or the controller was already gone.
    if (callback.isCallable()) callback.call({QJSValue(sent)});
  };
  detachLogged(run(QPointer<MessagesController>(this), postSeqOf(rowId), text, done),
               "an inline reply");
}

QCoro::Task<bool> MessagesController::sendThreadReply(qint64 postSeq, QString text) {
  const QString body = text.trimmed();
  if (body.isEmpty()) co_return false;
  const QString clientId = PendingSends::newClientId();
  // Noted under the client id before the request leaves, and under the stored id once the answer
  // brings it, so the reply is known by either.
  replies_.noteSent(clientId);
  QPointer<MessagesController> self(this);
  SendMessageUseCaseParams params;
  params.conversationId = conversationId_;
  params.body = body;
  params.clientMsgId = clientId;
  params.threadSeq = postSeq;
  auto pending = getIt().get<SendMessageUseCase>()->call(params);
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

// Updates the post in place: with 3 replies it then counts 4 and shows this one as the latest. If
// the post is not in the list nothing changes, and a reply without a seq leaves lastReplySeq as it
// was.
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
