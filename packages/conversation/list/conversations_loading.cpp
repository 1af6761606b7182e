// Loading the lists: a kind's first page shows the cached rows until the service's page arrives,
// later pages follow the list's cursor (a page asked before a reload is dropped), the meetings
// list loads when its tab first opens, and the search asks the service for the text last typed.
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/list/conversations_controller.h"
#include "realtime/realtime_usecases.h"

#include <QPointer>

namespace {

// An archived conversation carries the time it was archived, and that alone keeps it out of the
// all, kind and meetings lists.
bool isListed(const ConversationEntity& c) { return !c.archivedAt.has_value(); }

// Keeps the service's order. Only the search passes false for `listedOnly`, so archived
// conversations can be found there while the other lists leave them out.
QList<ConversationViewItem> rowsOf(const QList<ConversationEntity>& list, bool listedOnly) {
  QList<ConversationViewItem> rows;
  for (const auto& c : list)
    if (!listedOnly || isListed(c)) rows << ConversationViewItem::fromEntity(c);
  return rows;
}

// A later page's listed rows that `list` does not show yet, appended to it.
void appendUnlisted(ConversationListModel* list, const QList<ConversationEntity>& page) {
  // A live change may already have put a conversation of this page into the list, and appending it
  // again would show two rows for one id.
  QList<ConversationViewItem> fresh;
  for (const auto& c : page)
    if (isListed(c) && !list->contains(c.id)) fresh << ConversationViewItem::fromEntity(c);
  list->append(std::move(fresh));
}

// A page of the meetings' conversations, from `cursor` on (none: the first).
GetConversationsUseCaseParams meetingsPage(std::optional<QString> cursor) {
  // First and later pages are built here alike, because a cursor only makes sense with the filter
  // and limit it was given for.
  GetConversationsUseCaseParams params;
  params.meeting = true;
  params.agents = false;
  params.limit = 50;
  params.cursor = std::move(cursor);
  return params;
}

}  // namespace

// With no key the request names no kinds and asks for agents' conversations as well. `fetch` and
// `loadMore` send the agent kind to its own use case, so it does not come through here.
GetConversationsUseCaseParams ConversationsController::paramsFor(ListKey key) const {
  GetConversationsUseCaseParams params;
  params.limit = 50;
  if (key)
    params.kinds = {*key};
  else
    params.agents = true;
  return params;
}

// The all list has no kind to put in the set, hence its separate flag. The marks are not counted:
// one call with false ends the loading however many calls with true came before, which works
// because `reads_` lets one read per list run at a time.
void ConversationsController::setLoading(ListKey key, bool loading) {
  if (!key)
    isLoadingAll_ = loading;
  else if (loading)
    loadingKinds_.insert(int(*key));
  else
    loadingKinds_.remove(int(*key));
  notifyChanged();
}

// Reads the open tab's list, which need not be the all list. With `reset` on the all tab, the list
// emptied here also makes `fetch` show the cached rows first. The unread summary is started
// alongside and not awaited.
QCoro::Task<void> ConversationsController::loadConversations(bool reset) {
  if (reset) all_->clear();
  loadUnreadSummary();
  auto load = fetch(selectedKind_);
  co_await std::move(load);
}

void ConversationsController::selectTab(std::optional<ConversationKind> kind) {
  if (kind == selectedKind_) return;
  // Taken before the early conditions are combined, so the mark goes away even when the tab would
  // be read anyway.
  const bool wasStale = staleKinds_.removeAll(kind) > 0;
  // A kind counts as loaded from the moment its first `fetch` starts, the all list only once a
  // first page was shown.
  const bool neverLoaded =
      kind ? !createdKinds_.contains(*kind) : !paging_.hadFirstPage(std::nullopt);
  // A QCoro task runs at once up to its first wait, so the list is made and marked as loading
  // before `selectedKindChanged` makes observers look at it.
  if (wasStale || neverLoaded) detachLogged(fetch(kind), "loading a conversation tab");
  selectedKind_ = kind;
  emit selectedKindChanged();
}

// Works on the agent list whatever tab is selected. Without `reload`, a list that was ever asked
// for is enough, even if its page is still on its way.
QCoro::Task<void> ConversationsController::loadTab(bool reload) {
  if (!reload && createdKinds_.contains(ConversationKind::agent)) co_return;
  auto load = fetch(ConversationKind::agent);
  co_await std::move(load);
}

QCoro::Task<void> ConversationsController::fetch(ListKey key) {
  // A read of this list is on its way: this one follows it.
  if (!reads_.begin(key)) co_return;
  QPointer<ConversationsController> self(this);
  // Taken before the first wait, so that an organisation change during any of the waits below is
  // noticed.
  const quint64 generation = generation_;
  ConversationListModel* list = key ? ensureList(*key) : all_;
  setLoading(key, true);
  // Every way out that still has the controller must release this hold, or the channel's events
  // would go on waiting.
  const RealtimeCatchUp::Read held = catchUp_.hold();
  // Shared with `showCached`, which runs on its own. An empty page from the service leaves the
  // list empty, so this flag, not the emptiness, keeps late cached rows from covering it.
  auto arrived = std::make_shared<bool>(false);
  if (list->isEmpty())
    detachLogged(showCached(key, generation, arrived), "the cached conversations");
  // The page is asked for once the server follows the member's channel, which carries the
  // list's changes: one made between the two is then on the channel, and waits for the page.
  if (getIt().isRegistered<WhenSubscribedUseCase>()) {
    const auto subscribed = getIt().get<WhenSubscribedUseCase>();
    co_await subscribed->personal();
    if (!self) co_return;
  }
  // A thrown error is turned into a failed page, so both kinds of failure reach the same ending,
  // which clears the loading mark and releases the held events.
  std::optional<Either<ConversationsPageEntity>> page;
  try {
    if (key == ConversationKind::agent) {
      GetAgentConversationsParams params;
      params.limit = 20;
      auto task = getIt().get<GetAgentConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    } else {
      auto task = getIt().get<GetConversationsUseCase>()->call(paramsFor(key));
      page.emplace(co_await std::move(task));
    }
  } catch (...) {
    page.emplace(left(failureFromException(std::current_exception())));
  }
  // Gone, or an answer for the organisation before a switch: nothing is touched.
  if (!self) co_return;
  if (stale(generation)) {
    catchUp_.release(held);
    co_return;
  }
  *arrived = true;
  if (page->has_value()) {
    // The ticks live in the rows that `setItems` replaces. They are gathered after the wait, so a
    // row ticked while the page was read stays ticked if the new page holds it.
    QSet<QString> ticked;
    for (const auto& r : list->items())
      if (r.isSelected) ticked.insert(r.id);
    // All conversations of the page are remembered, archived ones too, while only the listed ones
    // become rows.
    remember((*page)->conversations);
    QList<ConversationViewItem> rows = rowsOf((*page)->conversations, true);
    for (auto& r : rows) r.isSelected = ticked.contains(r.id);
    list->setItems(rows);
    paging_.firstPageShown(key, (*page)->nextCursor);
    staleKinds_.removeAll(key);
    if (resync_) resync_->markSynced();
  } else {
    // The rows, the cursor and any stale mark stay as they were, so the list can still be used and
    // read again.
    handleResponse(page->error());
  }
  setLoading(key, false);
  // Released only after the new rows are in place, so the waiting events change those and are not
  // overwritten by them.
  catchUp_.release(held);
  if (reads_.end(key)) detachLogged(fetch(key), "reading a conversation list again");
}

QCoro::Task<void> ConversationsController::showCached(ListKey key, quint64 generation,
                                                      std::shared_ptr<bool> arrived) {
  if (!getIt().isRegistered<GetCachedConversationsUseCase>()) co_return;
  QPointer<ConversationsController> self(this);
  GetCachedConversationsUseCaseParams params;
  params.kind = key;
  auto task = getIt().get<GetCachedConversationsUseCase>()->call(params);
  const ConversationList cached = co_await std::move(task);
  // The service's page may have arrived during the wait, and then it is the newer answer.
  if (!self || stale(generation) || *arrived) co_return;
  ConversationListModel* list = listFor(key);
  // Looked at again after the wait, since a live change may have added a row meanwhile. No cursor
  // is noted for cached rows: later pages follow the service's first page only.
  if (!list->isEmpty() || cached.isEmpty()) co_return;
  remember(cached);
  list->setItems(rowsOf(cached, true));
}

// Answers whether yet another page remains. It gives false when there is no next page, the kind's
// list was never made, or the answer comes too late for this controller or organisation.
QCoro::Task<bool> ConversationsController::loadMore(std::optional<ConversationKind> kind) {
  const std::optional<ConversationPaging::NextPage> next = paging_.nextPage(kind);
  if (!next) co_return false;
  if (kind && !createdKinds_.contains(*kind)) co_return false;
  const QString cursor = next->cursor;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  std::optional<Either<ConversationsPageEntity>> page;
  try {
    if (kind == ConversationKind::agent) {
      GetAgentConversationsParams params;
      params.limit = 20;
      params.cursor = cursor;
      auto task = getIt().get<GetAgentConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    } else {
      GetConversationsUseCaseParams params = paramsFor(kind);
      // Everything but the cursor equals the first page's request, so the cursor goes on through
      // the same selection.
      params.cursor = cursor;
      auto task = getIt().get<GetConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    }
  } catch (...) {
    page.emplace(left(failureFromException(std::current_exception())));
  }
  if (!self || stale(generation)) co_return false;
  // After a failure the cursor has not moved, so the same page can be asked for again.
  if (!page->has_value()) co_return hasMoreFor(kind);
  // A reload in between changed the cursor: this page belongs to the old list.
  if (!paging_.stillCurrent(kind, *next)) co_return hasMoreFor(kind);
  remember((*page)->conversations);
  appendUnlisted(listFor(kind), (*page)->conversations);
  paging_.nextPageShown(kind, (*page)->nextCursor);
  co_return hasMoreFor(kind);
}

QCoro::Task<void> ConversationsController::loadMeetingConversations() {
  // There is one meetings list, so a single key stands for all its reads. A second call during a
  // read returns here and is made up for at the end.
  if (!meetingReads_.begin(true)) co_return;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  meetingsLoading_ = true;
  emit meetingsChanged();
  auto task = getIt().get<GetConversationsUseCase>()->call(meetingsPage(std::nullopt));
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return;
  meetingsLoading_ = false;
  // A failure keeps the rows already shown and does not count as loaded, so the next opening of
  // the tab tries again.
  if (page) {
    meetings_->setItems(rowsOf(page->conversations, true));
    meetingsCursor_ = ConversationPaging::cursorOf(page->nextCursor);
    meetingsLoaded_ = true;
  }
  emit meetingsChanged();
  if (meetingReads_.end(true))
    detachLogged(loadMeetingConversations(), "reading the meetings' conversations again");
}

QCoro::Task<bool> ConversationsController::loadMoreMeetingConversations() {
  // While the first page is being read, its answer is about to replace both the rows and this
  // cursor.
  if (!meetingsCursor_ || meetingsLoading_) co_return false;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  auto task = getIt().get<GetConversationsUseCase>()->call(meetingsPage(meetingsCursor_));
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return false;
  // The cursor is untouched after a failure, so there is still a page to ask for.
  if (!page) co_return true;
  appendUnlisted(meetings_, page->conversations);
  meetingsCursor_ = ConversationPaging::cursorOf(page->nextCursor);
  co_return meetingsCursor_.has_value();
}

void ConversationsController::setMeetingsTabOpen(bool open) {
  if (meetingsTabOpen_ == open) return;
  meetingsTabOpen_ = open;
  emit meetingsChanged();
  // Once loaded, opening the tab again shows the list as it stands without asking the service.
  if (open && !meetingsLoaded_ && !meetingsLoading_)
    detachLogged(loadMeetingConversations(), "loading the meetings' conversations");
}

// Tells the views of the rows again without asking the service. A kind whose list was never made
// has nothing to show and is passed over.
void ConversationsController::refreshTab(std::optional<ConversationKind> kind) {
  if (kind && !createdKinds_.contains(*kind)) return;
  listFor(kind)->reemit();
}

// ---- Search ----

void ConversationsController::setSearchQuery(const QString& text) {
  // Each change starts the wait anew: typing "a", "an", "ann" quickly leaves one timer running,
  // for the last text.
  searchTimer_.stop();
  if (searchState_.type(text))
    searchTimer_.start();
  else
    search_->clear();
  emit searchChanged();
}

// The text is taken by value because the coroutine outlives its caller's string, and it is
// compared with the wanted text after the wait.
QCoro::Task<void> ConversationsController::runSearch(QString text) {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  GetConversationsUseCaseParams params;
  params.search = text;
  params.agents = true;
  params.limit = 50;
  auto task = getIt().get<GetConversationsUseCase>()->call(params);
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return;
  // An answer for an older text: dropped.
  if (!searchState_.wants(text)) co_return;
  // A failed search empties the results, so rows found for an earlier text do not stand under the
  // new one.
  search_->setItems(page ? rowsOf(page->conversations, false) : QList<ConversationViewItem>{});
  // Settled after the rows are set and before the signal, so observers see the end of the search
  // together with its results.
  searchState_.settled();
  emit searchChanged();
}

// Selecting and searching exclude each other, so the selection mode ends first.
void ConversationsController::openSearch() {
  setSelectionMode(false);
  searchState_.open();
  emit searchChanged();
}

void ConversationsController::closeSearch() {
  // Without this a text typed just before closing would still be searched for.
  searchTimer_.stop();
  searchState_.close();
  search_->clear();
  emit searchChanged();
}
