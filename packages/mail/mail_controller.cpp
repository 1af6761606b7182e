/*
 * Holds a mailbox, its message list, an open conversation and the compose drafts, and brings them
 * up to date through use cases awaited in coroutines. Loading the mailbox settles which folder is
 * chosen and, if that had to change, starts the message load. Moves and bulk read changes finish
 * by loading both again, so the server's view replaces the local one. A generation number
 * separates the current list load from overtaken ones, and a QPointer tells a resumed coroutine
 * whether the controller still exists. Views learn of new state through the one changed signal.
 */
#include "mail/mail_controller.h"

#include "common/detached_task.h"

#include <qcoro/qcorotask.h>
#include <QPointer>

namespace {
// A query that named at least this many conversations is taken to have more behind it: 30 sets
// hasMore, 29 ends the list.
constexpr qsizetype kFullPage = 30;
constexpr int kSuggestions = 6;

// Passes on just the two flags, so the entry keeps its other contents; an id that is not in the
// list changes nothing.
void replaceIn(QList<MailMessageEntity>& list, const MailMessageEntity& updated) {
  for (auto& m : list)
    if (m.id == updated.id) m = m.copyWith(std::nullopt, updated.isRead, updated.isStarred);
}
}  // namespace

MailController::MailController(ServiceLocator& locator, UserLookup currentUser)
    : locator_(locator), currentUser_(std::move(currentUser)) {
  // Each change of the search text restarts the wait, so a load begins once typing has paused for
  // 300 ms.
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(300);
  connect(&searchTimer_, &QTimer::timeout, this,
          [this] { detachLogged(loadMessages(), "mail: load messages"); });
}

MailController::~MailController() = default;

void MailController::onInit() {
  BaseGetXController::onInit();
  detachLogged(loadMailbox(), "mail: load mailbox");
}

void MailController::onClose() {
  searchTimer_.stop();
  draft.reset();
  newMessageDraft.reset();
  BaseGetXController::onClose();
}

std::optional<MailFolderEntity> MailController::folder() const {
  if (!mailbox) return std::nullopt;
  for (const auto& f : mailbox->folders)
    if (f.id == folderId) return f;
  return std::nullopt;
}

bool MailController::isSearching() const {
  return !query.trimmed().isEmpty() || filter.unread || filter.withAttachments || filter.starred;
}

// The tag narrows what is already loaded and sends no query. Paging must therefore count from
// messages, not from this shorter list.
QList<MailMessageEntity> MailController::shownMessages() const {
  if (!tagId) return messages;
  QList<MailMessageEntity> out;
  for (const auto& m : messages)
    if (m.tags.contains(*tagId)) out << m;
  return out;
}

std::optional<MailTagEntity> MailController::tagOf(const QString& id) const {
  if (!mailbox) return std::nullopt;
  for (const auto& t : mailbox->tags)
    if (t.id == id) return t;
  return std::nullopt;
}

std::optional<QString> MailController::idOf(MailFolderKind kind) const {
  if (!mailbox) return std::nullopt;
  if (auto f = mailbox->folderOf(kind)) return f->id;
  return std::nullopt;
}

std::optional<MailAddressEntity> MailController::me() const {
  // The look-up function may be empty or return null, and the user may have no email; all of these
  // fall through to the mailbox's own address.
  if (const ICurrentUserProvider* provider = currentUser_ ? currentUser_() : nullptr) {
    if (const auto user = provider->coreUserModel()) {
      const QString email = user->email.value_or(QString()).trimmed();
      if (!email.isEmpty()) {
        const QString full =
            user->firstName.value_or(QString()) + ' ' + user->lastName.value_or(QString());
        return MailAddressEntity{email, trimMailText(full)};
      }
    }
  }
  if (mailbox) return mailbox->address;
  return std::nullopt;
}

QCoro::Task<void> MailController::loadMailbox() {
  // Means that no mailbox has been loaded yet. Only then do loading and the error fields change on
  // the way; a failed refresh keeps the old mailbox and reports nothing.
  const bool first = !mailbox.has_value();
  if (first) {
    loading = true;
    emit changed();
  }
  auto action = useCase<GetMailboxUseCase>();
  QPointer<MailController> self(this);
  const Either<MailboxEntity> result = co_await action->call();
  if (!self) co_return;
  if (!result) {
    if (first) {
      loading = false;
      accessError = mailAccessErrorOf(result.error());
      loadFailed = !accessError.has_value();
      emit changed();
    }
    co_return;
  }
  mailbox = *result;
  accessError.reset();
  loadFailed = false;
  // The chosen folder still exists, so a refresh of the mailbox leaves the message list alone.
  // Otherwise the choice falls to the inbox, or failing that to the first folder, and its messages
  // are loaded.
  if (!folderId.isEmpty() && folder()) {
    emit changed();
    co_return;
  }
  if (auto inbox = mailbox->folderOf(MailFolderKind::inbox))
    folderId = inbox->id;
  else
    folderId = mailbox->folders.isEmpty() ? QString() : mailbox->folders.first().id;
  emit changed();
  detachLogged(loadMessages(), "mail: load messages");
}

QCoro::Task<void> MailController::loadMessages() {
  if (folderId.isEmpty()) co_return;
  // If load 4 starts while load 3 is waiting, load 3 later finds 4 in loadGeneration_ and leaves
  // without touching the list or the loading flag.
  const quint64 generation = ++loadGeneration_;
  loading = true;
  emit changed();
  auto action = useCase<GetMailMessagesUseCase>();
  GetMailMessagesParams params{folderId, query, filter, 0};
  QPointer<MailController> self(this);
  const Either<MailMessagesPage> page = co_await action->call(params);
  if (!self || generation != loadGeneration_) co_return;  // gone, or a newer list was asked for
  loading = false;
  // A loadMore overtaken by this load returns before it resets its own flag, so the flag is
  // cleared here; left set, it would block later paging.
  loadingMore = false;
  if (page) {
    messages = page->messages;
    // Whether more may follow is the query's answer: conversations it named that the server did
    // not return do not make a full page look short.
    hasMore = page->queried >= kFullPage;
    position_ = page->queried;
  } else {
    messages.clear();
    hasMore = false;
    position_ = 0;
  }
  // A new folder, search or move can leave the open message out of the list, and then it is
  // closed. A failed load empties the list and so closes it too.
  if (openMessage && std::none_of(messages.cbegin(), messages.cend(),
                                  [this](const auto& m) { return m.id == openMessage->id; }))
    openMessage.reset();
  emit changed();
}

QCoro::Task<void> MailController::loadMore() {
  if (!hasMore || loading || loadingMore) co_return;
  // Read but not raised: fetching a further page must not make the current list load stale, yet it
  // has to be dropped itself once a new list is asked for.
  const quint64 generation = loadGeneration_;
  loadingMore = true;
  emit changed();
  auto action = useCase<GetMailMessagesUseCase>();
  // Where the next page starts: after every conversation the queries named so far.
  GetMailMessagesParams params{folderId, query, filter, std::max(position_, messages.size())};
  QPointer<MailController> self(this);
  const Either<MailMessagesPage> page = co_await action->call(params);
  if (!self || generation != loadGeneration_) co_return;
  loadingMore = false;
  if (!page) {
    // Ends the paging but keeps what was loaded; the next successful loadMessages sets hasMore
    // afresh.
    hasMore = false;
  } else {
    // New mail can shift the list between two requests, so that a page begins with messages
    // already shown. Those are skipped by id.
    QSet<QString> known;
    for (const auto& m : messages) known.insert(m.id);
    for (const auto& m : page->messages)
      if (!known.contains(m.id)) messages << m;
    hasMore = page->queried >= kFullPage;
    // Advances by what was queried, not by what was added: from position 30, a page that names 30
    // but returns 28 moves on to 60.
    position_ = params.position + page->queried;
  }
  emit changed();
}

// Shows the message as listed at once, then replaces it with the full message or its whole
// conversation when the answer arrives. A draft that does not answer this message is closed first.
QCoro::Task<void> MailController::open(MailMessageEntity message) {
  if (draft && !draft->answers(message)) closeCompose();
  openMessage = message;
  thread = {message};
  expandedIds = {message.id};
  const bool markRead = !message.isRead;
  // A count rather than a flag, since the same message can be opened again before the first
  // marking is answered. While it stands, markRead holds its own request back.
  if (markRead) ++markingRead_[message.id];
  if (markRead && !message.threadId) detachLogged(markOpenedRead(message), "mail: mark read");
  opening = true;
  emit changed();
  const QString id = message.id;
  QPointer<MailController> self(this);
  if (!message.threadId) {
    auto action = useCase<GetMailMessageUseCase>();
    const Either<MailMessageEntity> whole = co_await action->call(id);
    // Another message may have been opened, or this one closed, during the wait; the late answer
    // must not replace what is shown now.
    if (!self || !openMessage || openMessage->id != id) co_return;
    opening = false;
    if (whole) {
      openMessage = whole->copyWith(std::nullopt, true);
      thread = {*openMessage};
    }
    emit changed();
    co_return;
  }
  auto action = useCase<GetMailThreadUseCase>();
  const Either<QList<MailMessageEntity>> conversation = co_await action->call(*message.threadId);
  if (!self) co_return;
  // Marking read marks the whole conversation read: only once it has been read as it stood, so
  // that its unread messages open expanded whichever request the server answers first.
  if (markRead) detachLogged(markOpenedRead(message), "mail: mark read");
  // Tested after the marking has started, so a message left early is still marked read and its
  // entry in markingRead_ is released.
  if (!openMessage || openMessage->id != id) co_return;
  opening = false;
  if (conversation && !conversation->isEmpty()) {
    thread = *conversation;
    // Of five messages with the second opened and the fourth unread, the second, fourth and fifth
    // end up expanded.
    expandedIds = {thread.last().id, id};
    for (const auto& m : thread) {
      if (!m.isRead) expandedIds.insert(m.id);
      if (m.id == id) openMessage = m.copyWith(std::nullopt, true);
    }
  }
  emit changed();
}

void MailController::closeMessage() {
  openMessage.reset();
  thread.clear();
  emit changed();
}

void MailController::toggleExpanded(const MailMessageEntity& message) {
  if (!expandedIds.remove(message.id)) expandedIds.insert(message.id);
  emit changed();
}

void MailController::search(const QString& text) {
  query = text;
  searchTimer_.start();
  emit changed();
}

void MailController::setFilter(MailFilter value) {
  filter = value;
  detachLogged(loadMessages(), "mail: load messages");
}

void MailController::selectFolder(const QString& id) {
  // Choosing the current folder again still has an effect while a tag is active: it removes the
  // tag and reloads.
  if (id == folderId && !tagId) return;
  folderId = id;
  tagId.reset();
  openMessage.reset();
  checkedIds.clear();
  detachLogged(loadMessages(), "mail: load messages");
}

void MailController::selectTag(const QString& id) {
  if (tagId == id)
    tagId.reset();
  else
    tagId = id;
  // Bulk moves work on all checked ids, so a check left on a message the tag hides would move it
  // unseen.
  checkedIds.clear();
  emit changed();
}

void MailController::toggleChecked(const MailMessageEntity& message) {
  if (!checkedIds.remove(message.id)) checkedIds.insert(message.id);
  emit changed();
}

void MailController::toggleCheckAll() {
  QSet<QString> shown;
  for (const auto& m : shownMessages()) shown.insert(m.id);
  // Asks whether all shown ids are checked. With two of three checked, the first call checks all
  // three and the next one clears them.
  if (!shown.isEmpty() && checkedIds.contains(shown))
    checkedIds.clear();
  else
    checkedIds = shown;
  emit changed();
}

// A flag passed as nullopt is not part of the change. The lists take the new flags from the
// answer, not in advance, so a refused update leaves them as they were.
QCoro::Task<void> MailController::update(MailMessageEntity message, std::optional<bool> isRead,
                                         std::optional<bool> isStarred) {
  auto action = useCase<UpdateMailMessageUseCase>();
  UpdateMailMessageParams params{message.id, isRead, isStarred, std::nullopt};
  QPointer<MailController> self(this);
  ++flagChanges_;
  const Either<MailMessageEntity> result = co_await action->call(params);
  if (!self) co_return;
  --flagChanges_;
  if (!result) {
    emit changed();
    co_return;
  }
  // The starred folder lists only starred messages, so one that has just lost its star leaves the
  // list.
  if (folderId == QLatin1String("starred") && !result->isStarred)
    messages.removeIf([&result](const MailMessageEntity& m) { return m.id == result->id; });
  else
    replaceIn(messages, *result);
  replaceIn(thread, *result);  // the conversation's cards show the confirmed flags too
  if (openMessage && openMessage->id == result->id)
    openMessage = openMessage->copyWith(std::nullopt, result->isRead, result->isStarred);
  emit changed();
  detachLogged(loadMailbox(), "mail: load mailbox");
}

QCoro::Task<void> MailController::toggleStar(MailMessageEntity message) {
  co_await update(message, std::nullopt, !message.isStarred);
}

QCoro::Task<void> MailController::toggleRead(MailMessageEntity message) {
  co_await update(message, !message.isRead, std::nullopt);
}

// The last wish counts while an opening's request is pending: asking for unread and then for read
// again removes the note, and nothing more is sent.
QCoro::Task<void> MailController::markRead(MailMessageEntity message, bool isRead) {
  if (markingRead_.contains(message.id)) {
    // Sent once the opening's mark-read is answered (`markOpenedRead`).
    if (isRead)
      unreadAfter_.remove(message.id);
    else
      unreadAfter_.insert(message.id);
    co_return;
  }
  co_await update(message, isRead, std::nullopt);
}

QCoro::Task<void> MailController::markOpenedRead(MailMessageEntity message) {
  const QString id = message.id;
  QPointer<MailController> self(this);
  // If unread was asked for while the conversation was still loading, marking it read first would
  // be pointless: that request is skipped, the count drops to 0 and the unread one is sent below.
  if (!unreadAfter_.contains(id)) {
    co_await update(message, true, std::nullopt);
    if (!self) co_return;
  }
  if (--markingRead_[id] > 0) co_return;  // the same message opened again meanwhile
  markingRead_.remove(id);
  if (unreadAfter_.remove(id)) co_await update(message, false, std::nullopt);
}

QCoro::Task<void> MailController::reloadBoth() {
  // QCoro tasks start when called, so the two loads overlap. If the mailbox load has to change the
  // folder, it starts a newer list load and the generation check drops this one.
  QCoro::Task<void> list = loadMessages();
  QCoro::Task<void> box = loadMailbox();
  // Each load checks on its own that the controller is still there.
  co_await list;
  co_await box;
}

QCoro::Task<void> MailController::move(MailMessageEntity message, QString target) {
  auto action = useCase<UpdateMailMessageUseCase>();
  UpdateMailMessageParams params{message.id, std::nullopt, std::nullopt, target};
  QPointer<MailController> self(this);
  const Either<MailMessageEntity> result = co_await action->call(params);
  // The result is not looked at, because the reload below shows where the message really is, moved
  // or not.
  Q_UNUSED(result);
  if (!self) co_return;
  if (openMessage && openMessage->id == message.id) openMessage.reset();
  checkedIds.remove(message.id);
  emit changed();
  co_await reloadBoth();
}

QCoro::Task<void> MailController::moveTo(MailMessageEntity message, MailFolderKind kind) {
  const auto target = idOf(kind);
  if (!target) co_return;
  co_await move(message, *target);
}

QCoro::Task<void> MailController::readChecked() {
  QList<MailMessageEntity> chosen;
  for (const auto& m : messages)
    if (checkedIds.contains(m.id)) chosen << m;
  // One unread message among the checked ones makes all of them read; only when all are read do
  // they become unread.
  const bool allRead = std::all_of(chosen.cbegin(), chosen.cend(),
                                   [](const MailMessageEntity& m) { return m.isRead; });
  auto action = useCase<UpdateMailMessageUseCase>();
  QPointer<MailController> self(this);
  for (const auto& m : chosen) {
    UpdateMailMessageParams params{m.id, !allRead, std::nullopt, std::nullopt};
    const Either<MailMessageEntity> done = co_await action->call(params);
    Q_UNUSED(done);
    if (!self) co_return;
  }
  checkedIds.clear();
  emit changed();
  co_await reloadBoth();
}

QCoro::Task<void> MailController::moveChecked(QString target) {
  // A copy, so that checks changed during the waits below do not alter which messages are moved.
  const QList<QString> ids = checkedIds.values();
  auto action = useCase<UpdateMailMessageUseCase>();
  QPointer<MailController> self(this);
  for (const auto& id : ids) {
    UpdateMailMessageParams params{id, std::nullopt, std::nullopt, target};
    const Either<MailMessageEntity> done = co_await action->call(params);
    Q_UNUSED(done);
    if (!self) co_return;
  }
  if (openMessage && ids.contains(openMessage->id)) openMessage.reset();
  checkedIds.clear();
  emit changed();
  co_await reloadBoth();
}

QCoro::Task<void> MailController::moveCheckedTo(MailFolderKind kind) {
  const auto target = idOf(kind);
  if (!target) co_return;
  co_await moveChecked(*target);
}

QCoro::Task<void> MailController::markAllRead() {
  if (folderId.isEmpty() || folderId == QLatin1String("scheduled")) co_return;
  auto action = useCase<MarkMailFolderReadUseCase>();
  QPointer<MailController> self(this);
  const Either<void> done = co_await action->call(folderId);
  Q_UNUSED(done);
  if (!self) co_return;
  co_await reloadBoth();
}

QCoro::Task<void> MailController::starMessages(QList<MailMessageEntity> list) {
  QPointer<MailController> self(this);
  for (const auto& m : list) {
    if (!m.isStarred) co_await update(m, std::nullopt, true);
    if (!self) co_return;
  }
  checkedIds.clear();
  emit changed();
}

QCoro::Task<void> MailController::moveMessages(QList<MailMessageEntity> list, QString target) {
  QSet<QString> ids;
  for (const auto& m : list) ids.insert(m.id);
  // The messages leave the list before the server is asked, so the view reacts at once, unlike
  // moveChecked, which waits for the answers.
  messages.removeIf([&ids](const MailMessageEntity& m) { return ids.contains(m.id); });
  if (openMessage && ids.contains(openMessage->id)) closeMessage();
  checkedIds.subtract(ids);
  emit changed();
  auto action = useCase<UpdateMailMessageUseCase>();
  QPointer<MailController> self(this);
  for (const auto& m : list) {
    UpdateMailMessageParams params{m.id, std::nullopt, std::nullopt, target};
    const Either<MailMessageEntity> done = co_await action->call(params);
    Q_UNUSED(done);
    if (!self) co_return;
  }
  co_await reloadBoth();  // a refused move comes back with the reload
}

// The empty lambda's one task is to hold the captured pointer; the draft is freed when the timer
// lets go of it, unless someone else still shares it.
void MailController::drop(const std::shared_ptr<MailDraft>& old) {
  // The compose view may still show it during this frame: let go of it on the next turn.
  if (old) QTimer::singleShot(0, this, [old] {});
}

void MailController::startCompose(const std::optional<MailMessageEntity>& replyTo,
                                  std::optional<MailReplyKind> kind) {
  // The new-message draft is held apart in newMessageDraft, so its text is there again when
  // composing resumes; a reply or forward draft is built anew each time.
  if (draft && draft != newMessageDraft) drop(draft);
  if (!replyTo) {
    if (!newMessageDraft) newMessageDraft = std::make_shared<MailDraft>();
    draft = newMessageDraft;
  } else {
    draft =
        std::make_shared<MailDraft>(replyTo, kind, mailbox ? mailbox->address.email : QString());
  }
  emit changed();
}

void MailController::closeCompose() {
  auto old = std::exchange(draft, nullptr);
  if (old != newMessageDraft) drop(old);
  emit changed();
}

void MailController::discardCompose() {
  auto old = std::exchange(draft, nullptr);
  // This is the difference from closeCompose, which keeps an unfinished new message for later.
  if (old == newMessageDraft) newMessageDraft.reset();
  drop(old);
  emit changed();
}

QCoro::Task<bool> MailController::send(QList<MailAddressEntity> to, QList<MailAddressEntity> cc,
                                       QString subject, QString body,
                                       QList<MailAddressEntity> bcc) {
  auto action = useCase<SendMailUseCase>();
  SendMailParams params{to, cc, subject, body, bcc};
  QPointer<MailController> self(this);
  const Either<MailMessageEntity> sent = co_await action->call(params);
  if (!self) co_return false;  // sent or not, there is nothing left to update
  if (!sent) co_return false;
  detachLogged(loadMailbox(), "mail: load mailbox");
  // The new message belongs in the sent folder's list, so other folders need no reload. Both loads
  // are detached, so the caller gets its answer without waiting for them.
  if (const auto f = folder(); f && f->kind == MailFolderKind::sent)
    detachLogged(loadMessages(), "mail: load messages");
  co_return true;
}

QCoro::Task<QList<MailAddressEntity>> MailController::suggestRecipients(
    QString text, QList<MailAddressEntity> leaveOut) {
  const QString needle = text.trimmed().toLower();
  if (needle.isEmpty()) co_return QList<MailAddressEntity>{};
  QSet<QString> excluded;
  if (const auto own = me()) excluded.insert(own->email.toLower());
  for (const auto& a : leaveOut) excluded.insert(a.email.toLower());
  QList<MailAddressEntity> found;
  QSet<QString> keys;
  auto add = [&](const MailAddressEntity& a) {
    const QString key = a.email.toLower();
    // Addresses are compared in lower case and the first hit wins. Directory entries are added
    // before those from messages, so the directory's name is the one kept.
    if (key.isEmpty() || excluded.contains(key) || keys.contains(key)) return;
    keys.insert(key);
    found << a;
  };
  auto action = useCase<SearchMailDirectoryUseCase>();
  QPointer<MailController> self(this);
  const Either<QList<MailAddressEntity>> directory = co_await action->call(needle);
  if (!self) co_return QList<MailAddressEntity>{};
  // A failed directory search is not the end: the open conversation and the loaded list can still
  // supply matches.
  if (directory)
    for (const auto& a : *directory) add(a);
  for (const auto& list : {thread, messages}) {
    for (const auto& m : list) {
      QList<MailAddressEntity> parties{m.from};
      parties << m.to << m.cc;
      // Matches anywhere in the email or name, so "ann" also finds "Joanna".
      for (const auto& a : parties)
        if (a.email.toLower().contains(needle) || a.name.toLower().contains(needle)) add(a);
    }
  }
  co_return found.mid(0, kSuggestions);
}

std::shared_ptr<MailController> mailController(MailController::UserLookup currentUser) {
  auto& registry = ControllerRegistry::instance();
  const QString tag = QString::fromLatin1(MailController::kTag);
  // A controller already registered is returned as it is, and the currentUser passed in goes
  // unused.
  if (auto found = registry.find<MailController>(tag)) return found;
  // The mailbox on screen is the member's: the next member's mail page makes its own.
  return registry.putForMember(std::make_shared<MailController>(getIt(), std::move(currentUser)),
                               tag);
}

#include "moc_mail_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
