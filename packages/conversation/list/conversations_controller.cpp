// The controller's life, what it reads of its lists and its QML side; loading and search
// (conversations_loading.cpp), the realtime stream and the app's events
// (conversations_realtime.cpp), the changes to rows (conversations_actions.cpp) and the unread
// summary (conversations_unread.cpp) are files of their own.
#include "conversation/list/conversations_controller.h"

#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "conversation/list/chat_tab_order.h"
#include "conversation/list/tab_unread.h"
#include "conversation/list/today_chats.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation/settings/chat_preferences.h"
#include "conversation_domain/unread/unread_summary.h"
#include "realtime/realtime_usecases.h"

#include <QPointer>

namespace {

// No kind is the key of the list of all conversations, which "" and "all" both stand for. A name
// that `conversationKindFromValue` gives no kind for ends up there too.
std::optional<ConversationKind> kindFromName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String("all")) return std::nullopt;
  return conversationKindFromValue(name);
}

}  // namespace

QString ConversationsController::kindName(ListKey kind) {
  return kind ? wireText(*kind) : QString();
}

std::optional<QString> ConversationsController::myId() {
  const QString id = MessagesController::currentUserId();
  return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// ---- Life ----

ConversationsController::ConversationsController(QObject* parent)
    : BaseGetXController(parent),
      all_(new ConversationListModel(&myId, this)),
      search_(new ConversationListModel(&myId, this)),
      meetings_(new ConversationListModel(&myId, this)) {
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(searchDelayMs);
  summaryTimer_.setSingleShot(true);
  summaryTimer_.setInterval(summaryDelayMs);
  connect(&summaryTimer_, &QTimer::timeout, this, [this] { loadUnreadSummary(); });
  // The text is read when the timer fires, not when it was started, so the search runs for what
  // the field holds at that moment.
  connect(&searchTimer_, &QTimer::timeout, this,
          [this] { detachLogged(runSearch(searchState_.asked()), "a conversation search"); });
  // The summary is shared by the whole app, so a change made elsewhere has to refresh what this
  // controller shows as well.
  connect(&UnreadSummary::instance(), &UnreadSummary::changed, this, [this] { notifyChanged(); });
}

ConversationsController::~ConversationsController() = default;

// Callers share one controller under `tag`: a registered one is returned, and only when there is
// none is another made.
std::shared_ptr<ConversationsController> ConversationsController::kept() {
  auto& registry = ControllerRegistry::instance();
  if (auto found = registry.find<ConversationsController>(QString::fromLatin1(tag))) return found;
  // The member's conversations: dropped at the member's end, made again by the next list page.
  return registry.putForMember(std::make_shared<ConversationsController>(),
                               QString::fromLatin1(tag));
}

// Loads are started but not awaited, so the lists may still be empty when this returns. Each
// service is looked up only where it is registered, and without it that feature simply stays off.
void ConversationsController::onInit() {
  BaseGetXController::onInit();
  if (getIt().isRegistered<StreamRealtimeReconnectedUseCase>())
    resync_ = std::make_unique<RealtimeResync>(
        [this] { onResync(); }, getIt().get<StreamRealtimeReconnectedUseCase>()->call());
  detachLogged(loadConversations(), "loading the conversations");
  detachLogged(loadTabOrder(), "reading the tab order");
  // The more menu's meeting-notes choice and the status line under the title show the member's
  // saved values from the start.
  if (getIt().isRegistered<GetAutoNotesUseCase>())
    detachLogged(AutoNotesSetting::instance().load(), "loading the meeting-notes mode");
  if (getIt().isRegistered<GetMyStatusUseCase>())
    detachLogged(MyStatusSetting::instance().load(), "loading the member's status");
  if (getIt().isRegistered<StreamRealtimeEventsUseCase>())
    realtime_ = getIt().get<StreamRealtimeEventsUseCase>()->call().listen(
        [this](const RealtimeEvent& event) { catchUp_.offer(event); });
  // A page read while the connection was not up went out without the member's channel: once the
  // server follows it, the lists are read again, and what the channel brings waits for them.
  if (getIt().isRegistered<WhenSubscribedUseCase>())
    late_ = getIt().get<WhenSubscribedUseCase>()->late().listen(
        [this](const RealtimeSubscribedLate& late) {
          if (late.personal && !isClosed()) onResync();
        });
  // The desktop shell's today panel follows the list of all conversations while this lives.
  const auto publish = [this] {
    TodayFeed::instance().setConversations(todayConversationsOf(all_->items(), myId()));
  };
  connect(all_, &ConversationListModel::changed, this, publish);
  // The signal tells only of later changes; this first call gives the panel the list as it stands.
  publish();
}

// An entity with an id already known replaces the earlier one, so the latest answer is what
// `listedEntities` hands out.
void ConversationsController::remember(const QList<ConversationEntity>& conversations) {
  for (const ConversationEntity& c : conversations) entities_.insert(c.id, c);
}

// Follows the order of the rows in the list of all. A row whose entity was not remembered, such as
// one added straight from a view item, is skipped.
QList<ConversationEntity> ConversationsController::listedEntities() const {
  QList<ConversationEntity> out;
  for (const ConversationViewItem& row : all_->items())
    if (const auto it = entities_.constFind(row.id); it != entities_.constEnd()) out << *it;
  return out;
}

void ConversationsController::onClose() {
  // The app-wide unread count, the today panel and the own status were this member's.
  setUnreadSummary(std::nullopt);
  MyStatusSetting::instance().apply(std::nullopt);
  TodayFeed::instance().setConversations(std::nullopt);
  // Requests still under way took the old number with them, so their `stale` checks drop the
  // answers instead of filling a closed controller. The streams and timers are then stopped so
  // that they start nothing new.
  ++generation_;
  if (resync_) resync_->dispose();
  realtime_.cancel();
  late_.cancel();
  catchUp_.reset();
  reads_.reset();
  meetingReads_.reset();
  searchTimer_.stop();
  summaryTimer_.stop();
  BaseGetXController::onClose();
}

void ConversationsController::onResumed() {
  // There is no `resync_` where the reconnect stream is not registered.
  if (resync_) resync_->onResumed();
}

void ConversationsController::notifyChanged() {
  // Counted up before the signal, so a handler that reads the revision sees the new one.
  ++revision_;
  emit changed();
}

// ---- Reading ----

QString ConversationsController::selectedKindName() const { return kindName(selectedKind_); }

// Search results are left out, so changes made through this leave those rows alone. Kinds come
// from `createdKinds_`, not `byKind_`: a model that was merely asked for is not included. One
// conversation can therefore sit in up to three of these lists.
QList<ConversationListModel*> ConversationsController::allLists() const {
  QList<ConversationListModel*> lists{all_};
  for (ConversationKind kind : createdKinds_) lists << modelFor(kind);
  lists << meetings_;
  return lists;
}

// A kind's list takes part only once created, and the meetings only once loaded. Otherwise a
// single arriving row would stand in a list whose first page has not come and look like all of it.
QList<ConversationListModel*> ConversationsController::listsFor(
    const ConversationViewItem& row) const {
  QList<ConversationListModel*> lists{all_};
  if (row.kind && createdKinds_.contains(*row.kind)) lists << modelFor(*row.kind);
  if (row.isMeeting && meetingsLoaded_) lists << meetings_;
  return lists;
}

// Makes the model on first use and gives the same one from then on, so a pointer QML already holds
// stays right when the kind loads. Creating it here does not mark the kind as created;
// `ensureList` does. The controller becomes the model's parent and so deletes it, and as that
// parent cannot be const, the cast is needed.
ConversationListModel* ConversationsController::modelFor(ConversationKind kind) const {
  auto it = byKind_.find(kind);
  if (it == byKind_.end())
    it = byKind_
             .emplace(kind,
                      new ConversationListModel(&myId, const_cast<ConversationsController*>(this)))
             .first;
  return it->second;
}

// Entering the kind in `createdKinds_` is what lets `allLists` and `listsFor` reach its list, and
// what ends the "never loaded" state in `isLoadingFor`.
ConversationListModel* ConversationsController::ensureList(ConversationKind kind) {
  if (!createdKinds_.contains(kind)) createdKinds_ << kind;
  return modelFor(kind);
}

ConversationListModel* ConversationsController::listFor(
    std::optional<ConversationKind> kind) const {
  if (!kind) return all_;
  // A kind never loaded reads as an empty list; the same model fills once it loads.
  return modelFor(*kind);
}

// Keeps the saved order and passes over ids that name no conversation kind.
QList<ConversationKind> ConversationsController::tabKinds() const {
  QList<ConversationKind> kinds;
  for (const QString& id : tabOrder_)
    if (auto kind = conversationKindFromValue(id)) kinds << *kind;
  return kinds;
}

// The lists come before the search results, since row changes reach the lists and not the search.
// A conversation found in both is thus returned in its more current form.
std::optional<ConversationViewItem> ConversationsController::listedItem(
    const QString& conversationId) const {
  for (ConversationListModel* list : allLists())
    if (const qsizetype at = list->indexOf(conversationId); at >= 0) return list->items().at(at);
  if (const qsizetype at = search_->indexOf(conversationId); at >= 0)
    return search_->items().at(at);
  return std::nullopt;
}

bool ConversationsController::hasMoreFor(std::optional<ConversationKind> kind) const {
  return paging_.hasMore(kind);
}

bool ConversationsController::isLoadingFor(std::optional<ConversationKind> kind) const {
  if (!kind) return isLoadingAll_;
  // A kind that was never created counts as loading, so its empty model is not taken for a tab
  // without conversations.
  return loadingKinds_.contains(int(*kind)) || !createdKinds_.contains(*kind);
}

// Unlike `listedItem` this does not look in the search results; none means that no list has the
// conversation, which is different from not muted.
std::optional<bool> ConversationsController::isMutedConversation(
    const QString& conversationId) const {
  for (ConversationListModel* list : allLists())
    if (const qsizetype at = list->indexOf(conversationId); at >= 0)
      return list->items().at(at).isMuted;
  return std::nullopt;
}

// Only the open tab is looked at: marks on rows of another list do not count. The rows are copies,
// so `readChats` can change the lists while it goes through them.
QList<ConversationViewItem> ConversationsController::selectedConversations() const {
  QList<ConversationViewItem> out;
  for (const auto& r : listFor(selectedKind_)->items())
    if (r.isSelected) out << r;
  return out;
}

// ---- Tab order and selection ----

QCoro::Task<void> ConversationsController::loadTabOrder() {
  if (!getIt().isRegistered<GetConversationTabOrderUseCase>()) co_return;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  auto task = getIt().get<GetConversationTabOrderUseCase>()->call();
  const QStringList saved = co_await std::move(task);
  // The controller may have been destroyed or closed during the wait, so both are checked before a
  // member is touched.
  if (!self || stale(generation)) co_return;
  tabOrder_ = ChatTabOrder::fromSaved(saved);
  emit tabOrderChanged();
}

// The new order shows at once and the saving is not awaited, so a failed save leaves the order on
// screen as chosen.
void ConversationsController::saveTabOrder(const QStringList& order) {
  tabOrder_ = ChatTabOrder::withMissing(order, tabOrder_);
  emit tabOrderChanged();
  if (getIt().isRegistered<SaveConversationTabOrderUseCase>())
    detachLogged(getIt().get<SaveConversationTabOrderUseCase>()->call(tabOrder_),
                 "saving the tab order");
}

void ConversationsController::setSelectionMode(bool on) {
  selectionMode_ = on;
  emit selectionModeChanged();
}

void ConversationsController::toggleSelect() { setSelectionMode(!selectionMode_); }

// ---- For QML ----

ConversationListModel* ConversationsController::list(const QString& kind) const {
  // Never null: a kind not loaded yet gives its empty model.
  return listFor(kindFromName(kind));
}

bool ConversationsController::loadingFor(const QString& kind) const {
  return isLoadingFor(kindFromName(kind));
}

int ConversationsController::unreadCountFor(const QString& kind) const {
  return TabUnread::forQml(unreadFor(kindFromName(kind)));
}

int ConversationsController::unreadMessagesFor(const QString& kind) const {
  return TabUnread::forQml(TabUnread::messages(unreadSummary(), kindFromName(kind)));
}

int ConversationsController::meetingsUnread() const { return UnreadSummary::instance().meetings(); }

void ConversationsController::select(const QString& kind) { selectTab(kindFromName(kind)); }

void ConversationsController::refreshTabFor(const QString& kind) { refreshTab(kindFromName(kind)); }

void ConversationsController::refresh() {
  detachLogged(loadConversations(), "refreshing the conversations");
}

// The coroutine takes what it needs as parameters, because these are copied into its frame, while
// captures would vanish with the lambda once this method returns. It runs up to its first wait at
// once, so `self` is still alive when `loadMore` is called.
void ConversationsController::loadNextPage(const QString& kind) {
  QPointer<ConversationsController> self(this);
  detachLogged(
      [](QPointer<ConversationsController> self, QString kind) -> QCoro::Task<void> {
        auto task = self->loadMore(kindFromName(kind));
        const bool more = co_await std::move(task);
        // Sent whether or not there is more, with the name just as QML passed it, so the caller
        // can match the signal to its request.
        if (self) emit self->moreLoaded(kind, more);
      }(self, kind),
      "the next page of conversations");
}

void ConversationsController::loadAgents(bool reload) {
  detachLogged(loadTab(reload), "the agent conversations");
}

void ConversationsController::refreshMeetings() {
  detachLogged(loadMeetingConversations(), "refreshing the meetings' conversations");
}

// Built like `loadNextPage`, with parameters instead of captures for the same reason. Meetings are
// not one of the kinds, so the signal carries a fixed name for them.
void ConversationsController::loadNextMeetingsPage() {
  QPointer<ConversationsController> self(this);
  detachLogged(
      [](QPointer<ConversationsController> self) -> QCoro::Task<void> {
        auto task = self->loadMoreMeetingConversations();
        const bool more = co_await std::move(task);
        if (self) emit self->moreLoaded(QStringLiteral("meetings"), more);
      }(self),
      "the next page of meetings");
}

void ConversationsController::archive(const QString& conversationId) {
  // The row may come from the search results too, so a conversation found only there can be
  // archived. An id that is nowhere listed does nothing.
  if (auto row = listedItem(conversationId)) archiveConversation(*row);
}

void ConversationsController::showMoreActions(const QString& conversationId) {
  const auto row = listedItem(conversationId);
  // The sheet has to be told the kind, so a row without one opens nothing.
  if (!row || !row->kind) return;
  ConversationAppRouter::openChatSettingsSheet(row->id, row->isMuted, *row->kind);
}

void registerConversationListPages() {
  ConversationAppRouter::registerPages(
      {ConversationAppRouter::conversationsPage, ConversationAppRouter::conversationsMoreSheet,
       ConversationAppRouter::createConversationSheet,
       ConversationAppRouter::conversationFoldersSheet, ConversationAppRouter::agentPickerSheet,
       "SetStatusSheet", "AgentsPage"});
}

#include "moc_conversations_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
