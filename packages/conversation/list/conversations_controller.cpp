#include "conversation/list/conversations_controller.h"

#include "conversation/list/conversation_list_changes.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/list/chat_tab_order.h"
#include "conversation/list/today_chats.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation/settings/chat_preferences.h"
#include "conversation_domain/unread/unread_summary.h"
#include "desktop/app_router.h"
#include "realtime/realtime_usecases.h"

#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

namespace {

template <class T>
std::shared_ptr<T> chatUseCase() {
  return getIt().get<T>();
}

const std::optional<UnreadSummaryEntity>& summaryValue() {
  return UnreadSummary::instance().summary();
}

bool isListed(const ConversationEntity& c) { return !c.archivedAt.has_value(); }

QList<ConversationViewItem> rowsOf(const QList<ConversationEntity>& list, bool listedOnly) {
  QList<ConversationViewItem> rows;
  for (const auto& c : list)
    if (!listedOnly || isListed(c)) rows << ConversationViewItem::fromEntity(c);
  return rows;
}

std::optional<ConversationKind> kindFromName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String("all")) return std::nullopt;
  return conversationKindFromValue(name);
}

QString kindName(std::optional<ConversationKind> kind) {
  return kind ? wireText(*kind) : QString();
}

std::optional<QString> myId() {
  const QString id = MessagesController::currentUserId();
  return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

bool inForeground() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return !app || app->applicationState() == Qt::ApplicationActive;
}

bool sameNewest(const ConversationViewItem& a, const ConversationViewItem& b) {
  const auto idOf = [](const ConversationViewItem& r) {
    return r.lastMessage ? std::optional<QString>(r.lastMessage->id) : std::nullopt;
  };
  return idOf(a) == idOf(b);
}

}  // namespace

// ---- Static values ----

const std::optional<UnreadSummaryEntity>& ConversationsController::unreadSummary() {
  return summaryValue();
}

void ConversationsController::setUnreadSummary(std::optional<UnreadSummaryEntity> summary) {
  UnreadSummary::instance().set(std::move(summary));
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
  connect(&searchTimer_, &QTimer::timeout, this,
          [this] { detachLogged(runSearch(searchState_.asked()), "a conversation search"); });
  connect(&UnreadSummary::instance(), &UnreadSummary::changed, this, [this] { notifyChanged(); });
}

ConversationsController::~ConversationsController() = default;

std::shared_ptr<ConversationsController> ConversationsController::kept() {
  auto& registry = ControllerRegistry::instance();
  if (auto found = registry.find<ConversationsController>(QString::fromLatin1(tag))) return found;
  // The member's conversations: dropped at the member's end, made again by the next list page.
  return registry.putForMember(std::make_shared<ConversationsController>(),
                               QString::fromLatin1(tag));
}

void ConversationsController::onInit() {
  BaseGetXController::onInit();
  if (getIt().isRegistered<StreamRealtimeReconnectedUseCase>())
    resync_ = std::make_unique<RealtimeResync>(
        [this] { onResync(); }, chatUseCase<StreamRealtimeReconnectedUseCase>()->call());
  detachLogged(loadConversations(), "loading the conversations");
  detachLogged(loadTabOrder(), "reading the tab order");
  // The more menu's meeting-notes choice and the status line under the title show the member's
  // saved values from the start.
  if (getIt().isRegistered<GetAutoNotesUseCase>())
    detachLogged(AutoNotesSetting::instance().load(), "loading the meeting-notes mode");
  if (getIt().isRegistered<GetMyStatusUseCase>())
    detachLogged(MyStatusSetting::instance().load(), "loading the member's status");
  if (getIt().isRegistered<StreamRealtimeEventsUseCase>())
    realtime_ = chatUseCase<StreamRealtimeEventsUseCase>()->call().listen(
        [this](const RealtimeEvent& event) { handleRealtime(event.body); });
  // The desktop shell's today panel follows the list of all conversations while this lives.
  const auto publish = [this] {
    TodayFeed::instance().setConversations(todayConversationsOf(all_->items(), myId()));
  };
  connect(all_, &ConversationListModel::changed, this, publish);
  publish();
}

void ConversationsController::remember(const QList<ConversationEntity>& conversations) {
  for (const ConversationEntity& c : conversations) entities_.insert(c.id, c);
}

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
  ++generation_;
  if (resync_) resync_->dispose();
  realtime_.cancel();
  searchTimer_.stop();
  summaryTimer_.stop();
  BaseGetXController::onClose();
}

void ConversationsController::onResumed() {
  if (resync_) resync_->onResumed();
}

void ConversationsController::notifyChanged() {
  ++revision_;
  emit changed();
}

// ---- Reading ----

QString ConversationsController::selectedKindName() const { return kindName(selectedKind_); }

QList<ConversationListModel*> ConversationsController::allLists() const {
  QList<ConversationListModel*> lists{all_};
  for (ConversationKind kind : createdKinds_) lists << modelFor(kind);
  lists << meetings_;
  return lists;
}

QList<ConversationListModel*> ConversationsController::listsFor(
    const ConversationViewItem& row) const {
  QList<ConversationListModel*> lists{all_};
  if (row.kind && createdKinds_.contains(*row.kind)) lists << modelFor(*row.kind);
  if (row.isMeeting && meetingsLoaded_) lists << meetings_;
  return lists;
}

ConversationListModel* ConversationsController::modelFor(ConversationKind kind) const {
  auto it = byKind_.find(kind);
  if (it == byKind_.end())
    it = byKind_
             .emplace(kind,
                      new ConversationListModel(&myId, const_cast<ConversationsController*>(this)))
             .first;
  return it->second;
}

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

QList<ConversationKind> ConversationsController::tabKinds() const {
  QList<ConversationKind> kinds;
  for (const QString& id : tabOrder_)
    if (auto kind = conversationKindFromValue(id)) kinds << *kind;
  return kinds;
}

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
  return loadingKinds_.contains(int(*kind)) || !createdKinds_.contains(*kind);
}

qint64 ConversationsController::unreadFor(std::optional<ConversationKind> kind) const {
  const auto countUnread = [](const QList<ConversationViewItem>& rows, auto keep) {
    qint64 n = 0;
    for (const auto& r : rows)
      if (keep(r)) n += r.unreadCount;
    return n;
  };
  if (kind == ConversationKind::agent) {
    qint64 n = 0;
    const QList<ConversationViewItem>& rows = createdKinds_.contains(ConversationKind::agent)
                                                  ? modelFor(ConversationKind::agent)->items()
                                                  : all_->items();
    for (const auto& r : rows)
      if (r.kind == ConversationKind::agent && r.unreadCount != 0) ++n;
    return n;
  }
  const auto& summary = summaryValue();
  if (!summary)
    return countUnread(all_->items(),
                       [&](const ConversationViewItem& r) { return !kind || r.kind == kind; });
  if (!kind) return summary->total.unreadConversations + summary->meetings.unreadConversations;
  const UnreadCountsEntity* entry = summary->byKind.find(*kind);
  return entry ? entry->unreadConversations : 0;
}

std::optional<bool> ConversationsController::isMutedConversation(
    const QString& conversationId) const {
  for (ConversationListModel* list : allLists())
    if (const qsizetype at = list->indexOf(conversationId); at >= 0)
      return list->items().at(at).isMuted;
  return std::nullopt;
}

QList<ConversationViewItem> ConversationsController::selectedConversations() const {
  QList<ConversationViewItem> out;
  for (const auto& r : listFor(selectedKind_)->items())
    if (r.isSelected) out << r;
  return out;
}

// ---- Loading ----

GetConversationsUseCaseParams ConversationsController::paramsFor(ListKey key) const {
  GetConversationsUseCaseParams params;
  params.limit = 50;
  if (key)
    params.kinds = {*key};
  else
    params.agents = true;
  return params;
}

void ConversationsController::setLoading(ListKey key, bool loading) {
  if (!key)
    isLoadingAll_ = loading;
  else if (loading)
    loadingKinds_.insert(int(*key));
  else
    loadingKinds_.remove(int(*key));
  notifyChanged();
}

QCoro::Task<void> ConversationsController::loadConversations(bool reset) {
  if (reset) all_->clear();
  loadUnreadSummary();
  auto load = fetch(selectedKind_);
  co_await std::move(load);
}

void ConversationsController::selectTab(std::optional<ConversationKind> kind) {
  if (kind == selectedKind_) return;
  const bool wasStale = staleKinds_.removeAll(kind) > 0;
  const bool neverLoaded =
      kind ? !createdKinds_.contains(*kind) : !paging_.hadFirstPage(std::nullopt);
  if (wasStale || neverLoaded) detachLogged(fetch(kind), "loading a conversation tab");
  selectedKind_ = kind;
  emit selectedKindChanged();
}

QCoro::Task<void> ConversationsController::loadTab(bool reload) {
  if (!reload && createdKinds_.contains(ConversationKind::agent)) co_return;
  auto load = fetch(ConversationKind::agent);
  co_await std::move(load);
}

QCoro::Task<void> ConversationsController::fetch(ListKey key) {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  ConversationListModel* list = key ? ensureList(*key) : all_;
  setLoading(key, true);
  auto arrived = std::make_shared<bool>(false);
  if (list->isEmpty())
    detachLogged(showCached(key, generation, arrived), "the cached conversations");
  std::optional<Either<ConversationsPageEntity>> page;
  try {
    if (key == ConversationKind::agent) {
      GetAgentConversationsParams params;
      params.limit = 20;
      auto task = chatUseCase<GetAgentConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    } else {
      auto task = chatUseCase<GetConversationsUseCase>()->call(paramsFor(key));
      page.emplace(co_await std::move(task));
    }
  } catch (...) {
    page.emplace(left(failureFromException(std::current_exception())));
  }
  // Gone, or an answer for the organisation before a switch: nothing is touched.
  if (!self || stale(generation)) co_return;
  *arrived = true;
  if (page->has_value()) {
    QSet<QString> ticked;
    for (const auto& r : list->items())
      if (r.isSelected) ticked.insert(r.id);
    remember((*page)->conversations);
    QList<ConversationViewItem> rows = rowsOf((*page)->conversations, true);
    for (auto& r : rows) r.isSelected = ticked.contains(r.id);
    list->setItems(std::move(rows));
    paging_.firstPageShown(key, (*page)->nextCursor);
    staleKinds_.removeAll(key);
    if (resync_) resync_->markSynced();
  } else {
    handleResponse(page->error());
  }
  setLoading(key, false);
}

QCoro::Task<void> ConversationsController::showCached(ListKey key, quint64 generation,
                                                      std::shared_ptr<bool> arrived) {
  if (!getIt().isRegistered<GetCachedConversationsUseCase>()) co_return;
  QPointer<ConversationsController> self(this);
  GetCachedConversationsUseCaseParams params;
  params.kind = key;
  auto task = chatUseCase<GetCachedConversationsUseCase>()->call(params);
  const ConversationList cached = co_await std::move(task);
  if (!self || stale(generation) || *arrived) co_return;
  ConversationListModel* list = listFor(key);
  if (!list->isEmpty() || cached.isEmpty()) co_return;
  remember(cached);
  list->setItems(rowsOf(cached, true));
}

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
      auto task = chatUseCase<GetAgentConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    } else {
      GetConversationsUseCaseParams params = paramsFor(kind);
      params.cursor = cursor;
      auto task = chatUseCase<GetConversationsUseCase>()->call(params);
      page.emplace(co_await std::move(task));
    }
  } catch (...) {
    page.emplace(left(failureFromException(std::current_exception())));
  }
  if (!self || stale(generation)) co_return false;
  if (!page->has_value()) co_return hasMoreFor(kind);
  // A reload in between changed the cursor: this page belongs to the old list.
  if (!paging_.stillCurrent(kind, *next)) co_return hasMoreFor(kind);
  ConversationListModel* list = listFor(kind);
  remember((*page)->conversations);
  QList<ConversationViewItem> fresh;
  for (const auto& c : (*page)->conversations)
    if (isListed(c) && !list->contains(c.id)) fresh << ConversationViewItem::fromEntity(c);
  list->append(std::move(fresh));
  paging_.nextPageShown(kind, (*page)->nextCursor);
  co_return hasMoreFor(kind);
}

QCoro::Task<void> ConversationsController::loadMeetingConversations() {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  meetingsLoading_ = true;
  emit meetingsChanged();
  GetConversationsUseCaseParams params;
  params.meeting = true;
  params.agents = false;
  params.limit = 50;
  auto task = chatUseCase<GetConversationsUseCase>()->call(params);
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return;
  meetingsLoading_ = false;
  if (page) {
    meetings_->setItems(rowsOf(page->conversations, true));
    meetingsCursor_ = ConversationPaging::cursorOf(page->nextCursor);
    meetingsLoaded_ = true;
  }
  emit meetingsChanged();
}

QCoro::Task<bool> ConversationsController::loadMoreMeetingConversations() {
  if (!meetingsCursor_ || meetingsLoading_) co_return false;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  GetConversationsUseCaseParams params;
  params.meeting = true;
  params.agents = false;
  params.limit = 50;
  params.cursor = meetingsCursor_;
  auto task = chatUseCase<GetConversationsUseCase>()->call(params);
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return false;
  if (!page) co_return true;
  QList<ConversationViewItem> fresh;
  for (const auto& c : page->conversations)
    if (isListed(c) && !meetings_->contains(c.id)) fresh << ConversationViewItem::fromEntity(c);
  meetings_->append(std::move(fresh));
  meetingsCursor_ = ConversationPaging::cursorOf(page->nextCursor);
  co_return meetingsCursor_.has_value();
}

void ConversationsController::setMeetingsTabOpen(bool open) {
  if (meetingsTabOpen_ == open) return;
  meetingsTabOpen_ = open;
  emit meetingsChanged();
  if (open && !meetingsLoaded_ && !meetingsLoading_)
    detachLogged(loadMeetingConversations(), "loading the meetings' conversations");
}

void ConversationsController::refreshTab(std::optional<ConversationKind> kind) {
  if (kind && !createdKinds_.contains(*kind)) return;
  listFor(kind)->reemit();
}

QCoro::Task<void> ConversationsController::loadTabOrder() {
  if (!getIt().isRegistered<GetConversationTabOrderUseCase>()) co_return;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  auto task = chatUseCase<GetConversationTabOrderUseCase>()->call();
  const QStringList saved = co_await std::move(task);
  if (!self || stale(generation)) co_return;
  tabOrder_ = ChatTabOrder::fromSaved(saved);
  emit tabOrderChanged();
}

void ConversationsController::saveTabOrder(const QStringList& order) {
  tabOrder_ = ChatTabOrder::withMissing(order, tabOrder_);
  emit tabOrderChanged();
  if (getIt().isRegistered<SaveConversationTabOrderUseCase>())
    detachLogged(chatUseCase<SaveConversationTabOrderUseCase>()->call(tabOrder_),
                 "saving the tab order");
}

// ---- Search and selection ----

void ConversationsController::setSearchQuery(const QString& text) {
  searchTimer_.stop();
  if (searchState_.type(text))
    searchTimer_.start();
  else
    search_->clear();
  emit searchChanged();
}

QCoro::Task<void> ConversationsController::runSearch(QString text) {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  GetConversationsUseCaseParams params;
  params.search = text;
  params.agents = true;
  params.limit = 50;
  auto task = chatUseCase<GetConversationsUseCase>()->call(params);
  const Either<ConversationsPageEntity> page = co_await std::move(task);
  if (!self || stale(generation)) co_return;
  // An answer for an older text: dropped.
  if (!searchState_.wants(text)) co_return;
  search_->setItems(page ? rowsOf(page->conversations, false) : QList<ConversationViewItem>{});
  searchState_.settled();
  emit searchChanged();
}

void ConversationsController::openSearch() {
  setSelectionMode(false);
  searchState_.open();
  emit searchChanged();
}

void ConversationsController::closeSearch() {
  searchTimer_.stop();
  searchState_.close();
  search_->clear();
  emit searchChanged();
}

void ConversationsController::setSelectionMode(bool on) {
  selectionMode_ = on;
  emit selectionModeChanged();
}

void ConversationsController::toggleSelect() { setSelectionMode(!selectionMode_); }

// ---- Changing ----

void ConversationsController::addConversation(const ConversationViewItem& row) {
  if (row.kind == ConversationKind::room) return;
  for (ConversationListModel* list : listsFor(row)) {
    list->removeAll(row.id);
    list->insertTop(row);
  }
}

void ConversationsController::archiveConversation(const ConversationViewItem& row) {
  removeConversation(row.id);
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  const QString id = row.id;
  launchUseCase<void, ArchiveConversationUseCaseParams>(
      chatUseCase<ArchiveConversationUseCase>(), ArchiveConversationUseCaseParams{id, true}, {},
      [this, self, generation, id](const Either<void>& result) {
        if (!self || stale(generation)) return;
        if (!result) reloadConversation(id, true);
      });
}

void ConversationsController::readChats(bool readAll) {
  QList<ConversationViewItem> candidates;
  if (readAll) {
    for (ConversationListModel* list : allLists()) candidates << list->items();
  } else {
    candidates = selectedConversations();
  }
  candidates.removeIf(
      [](const ConversationViewItem& r) { return r.kind == ConversationKind::agent; });
  QSet<QString> toClear;
  QStringList requested;
  for (const auto& r : candidates) {
    toClear.insert(r.id);
    if (r.unreadCount != 0 && !requested.contains(r.id)) requested << r.id;
  }
  if (readAll || !requested.isEmpty()) {
    QPointer<ConversationsController> self(this);
    const quint64 generation = generation_;
    MarkAllConversationsReadUseCaseParams params;
    if (!readAll) params.conversationIds = requested;
    const QSet<QString> affected(requested.cbegin(), requested.cend());
    launchUseCase<void, MarkAllConversationsReadUseCaseParams>(
        chatUseCase<MarkAllConversationsReadUseCase>(), params, {},
        [this, self, generation, affected, readAll](const Either<void>& result) {
          if (!self || stale(generation) || result) return;
          // The service did not mark them read: the counts come back from the service instead of
          // showing read what is not.
          loadUnreadSummary();
          QSet<QString> reload = affected;
          if (readAll)
            for (ConversationListModel* list : allLists())
              for (const auto& r : list->items()) reload.insert(r.id);
          for (const QString& id : reload) reloadConversation(id);
        },
        false);
  }
  if (readAll) {
    clearUnreadSummary();
  } else {
    QSet<QString> adjusted;
    for (const auto& r : candidates)
      if (r.unreadCount != 0 && !adjusted.contains(r.id)) {
        adjusted.insert(r.id);
        adjustUnreadSummary(r.kind, r.unreadCount, 0);
      }
  }
  for (ConversationListModel* list : allLists())
    for (auto& r : list->mutableItems())
      if (toClear.contains(r.id)) {
        r.unreadCount = 0;
        if (!readAll) r.isSelected = false;
      }
  if (!readAll) setSelectionMode(false);
  for (ConversationListModel* list : allLists()) list->reemit();
  notifyChanged();
}

// ---- Keeping the lists current ----

void ConversationsController::reloadConversation(const QString& conversationId,
                                                 bool updateSummary) {
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
      chatUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{conversationId}, {},
      [this, self, generation, updateSummary](const Either<ConversationEntity>& result) {
        if (!self || stale(generation)) return;
        if (!result) {
          if (updateSummary) scheduleUnreadSummary();
          return;
        }
        applyReloaded(*result, updateSummary);
      },
      false);
}

void ConversationsController::applyReloaded(const ConversationEntity& entity, bool updateSummary) {
  if (entity.archivedAt) {
    removeConversation(entity.id);
    return;
  }
  const std::optional<qint64> shown = unreadOf(entity.id);
  const std::optional<ConversationViewItem> listed = listedItem(entity.id);
  if (updateSummary) {
    if (!shown || entity.isMeeting)
      scheduleUnreadSummary();
    else
      adjustUnreadSummary(entity.kind, *shown, entity.unreadCount);
  }
  if (entity.unreadCount != shown.value_or(0)) emit unreadChanges(kindName(entity.kind));
  // Nothing unread left (read here or on another device): its notification goes.
  if (entity.unreadCount == 0)
    detachLogged(ChatNotifications::clear(entity.id), "clearing the chat's notifications");
  remember({entity});
  updateConversation(ConversationViewItem::fromEntity(entity));
  notifyChanged();
}

void ConversationsController::updateConversation(const ConversationViewItem& fresh) {
  for (ConversationListModel* list : listsFor(fresh)) {
    ConversationViewItem row = fresh;
    const qsizetype at = list->indexOf(row.id);
    if (at < 0) {
      if (row.kind != ConversationKind::room) list->insertTop(row);
      continue;
    }
    const ConversationViewItem& old = list->items().at(at);
    if (row.kind == ConversationKind::agent && !row.agentId) {
      if (old.agentId) row.agentId = old.agentId;
      if (old.agentName) row.agentName = old.agentName;
      if (row.isUntitled) row.title = old.title;
      if (!row.imageUrl) row.imageUrl = old.imageUrl;
    }
    row.isSelected = old.isSelected;
    if (sameNewest(row, old)) {
      list->replaceAt(at, row);
    } else {
      list->removeAt(at);
      list->insertTop(row);
    }
  }
}

void ConversationsController::removeConversation(const QString& conversationId) {
  const std::optional<ConversationViewItem> row = [&]() -> std::optional<ConversationViewItem> {
    for (ConversationListModel* list : allLists())
      if (const qsizetype at = list->indexOf(conversationId); at >= 0) return list->items().at(at);
    return std::nullopt;
  }();
  if (row)
    adjustUnreadSummary(row->kind, row->unreadCount, 0);
  else
    scheduleUnreadSummary();
  for (ConversationListModel* list : allLists()) list->removeAll(conversationId);
  notifyChanged();
}

std::optional<qint64> ConversationsController::unreadOf(const QString& conversationId) const {
  for (ConversationListModel* list : allLists())
    if (const qsizetype at = list->indexOf(conversationId); at >= 0)
      return list->items().at(at).unreadCount;
  return std::nullopt;
}

void ConversationsController::scheduleUnreadSummary() { summaryTimer_.start(); }

void ConversationsController::loadUnreadSummary() {
  if (!getIt().isRegistered<GetUnreadSummaryUseCase>()) return;
  QPointer<ConversationsController> self(this);
  const quint64 generation = generation_;
  launchUseCaseNoParams<UnreadSummaryEntity>(
      chatUseCase<GetUnreadSummaryUseCase>(), {},
      [self, generation](const Either<UnreadSummaryEntity>& result) {
        if (!self || self->stale(generation) || !result) return;
        setUnreadSummary(*result);
      },
      false);
}

void ConversationsController::adjustUnreadSummary(std::optional<ConversationKind> kind,
                                                  qint64 before, qint64 after) {
  if (!summaryValue() || before == after || kind == ConversationKind::agent) return;
  setUnreadSummary(UnreadSummary::adjusted(summaryValue(), kind, before, after));
}

void ConversationsController::clearUnreadSummary() {
  if (!summaryValue()) return;
  UnreadSummaryEntity cleared;
  for (const auto& [kind, counts] : summaryValue()->byKind) cleared.byKind.insert(kind, {});
  setUnreadSummary(cleared);
}

void ConversationsController::handleRealtime(const Json& body) {
  if (isClosed()) return;
  if (auto added = chatUseCase<ParseAddedConversationUseCase>()->call(body)) {
    QPointer<ConversationsController> self(this);
    const quint64 generation = generation_;
    const ConversationEntity fromEvent = *added;
    launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
        chatUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{fromEvent.id}, {},
        [this, self, generation, fromEvent](const Either<ConversationEntity>& result) {
          if (!self || stale(generation)) return;
          const ConversationEntity added = result ? *result : fromEvent;
          remember({added});
          addConversation(ConversationViewItem::fromEntity(added));
        },
        false);
    return;
  }
  if (auto changed = chatUseCase<ParseUnreadChangedUseCase>()->call(body)) {
    const bool openHere = MessagesController::openConversationId == *changed;
    if (inForeground() && openHere && unreadOf(*changed).value_or(0) == 0) return;
    reloadConversation(*changed, true);
    return;
  }
  if (auto readAll = chatUseCase<ParseReadAllUseCase>()->call(body)) {
    onReadAll(*readAll);
    return;
  }
  if (auto deleted = chatUseCase<ParseDeletedMessageUseCase>()->call(body)) {
    if (ConversationListChanges::showsAsNewest(allLists(), deleted->conversationId,
                                               deleted->messageId))
      reloadConversation(deleted->conversationId);
    return;
  }
  if (auto edited = chatUseCase<ParseEditedMessageUseCase>()->call(body)) {
    if (ConversationListChanges::showsAsNewest(allLists(), edited->conversationId, edited->id))
      reloadConversation(edited->conversationId);
    return;
  }
  if (auto presence = chatUseCase<ParsePresenceChangedUseCase>()->call(body)) {
    ConversationListChanges::applyPresence(allLists(), *presence);
    return;
  }
  if (auto inCall = chatUseCase<ParsePresenceInCallUseCase>()->call(body)) {
    ConversationListChanges::applyPresence(allLists(), *inCall);
    return;
  }
  if (auto status = chatUseCase<ParseUserStatusUseCase>()->call(body)) onUserStatus(*status);
}

void ConversationsController::onUserStatus(const UserStatusChange& change) {
  // Set here or on another of the member's devices: the status line follows.
  if (change.ssoId == myId()) MyStatusSetting::instance().apply(change.status);
  ConversationListChanges::applyPresence(allLists(), change);
}

void ConversationsController::onReadAll(const QList<ReadAllItem>& entries) {
  const auto read = ConversationListChanges::readElsewhere(allLists(), entries);
  for (const auto& cleared : read.cleared) adjustUnreadSummary(cleared.kind, cleared.unread, 0);
  for (const QString& id : read.reload) reloadConversation(id, true);
  // Read elsewhere: a conversation read to its end needs its notification no more.
  for (const auto& e : entries)
    detachLogged(
        ChatNotifications::clear(e.conversationId, read.caughtUp.contains(e.conversationId)
                                                       ? std::nullopt
                                                       : std::optional<qint64>(e.lastReadSeq)),
        "clearing the chat's notifications");
  const auto& summary = summaryValue();
  const bool nothingUnread = summary && summary->total.unreadConversations <= 0;
  if (!nothingUnread)
    for (const auto& e : entries)
      if (!read.listed.contains(e.conversationId)) {
        scheduleUnreadSummary();
        break;
      }
  notifyChanged();
}

void ConversationsController::onNewMessage(const MessageEntity& message) {
  if (!all_->contains(message.conversationId)) {
    reloadConversation(message.conversationId);
    return;
  }
  ConversationListChanges::moveToTop(allLists(), message, QDateTime::currentDateTime());
}

void ConversationsController::onConversationRead(const QString& conversationId) {
  if (const auto row = ConversationListChanges::readHere(allLists(), conversationId)) {
    if (row->isMeeting)
      scheduleUnreadSummary();
    else
      adjustUnreadSummary(row->kind, row->unreadCount, 0);
  }
  notifyChanged();
}

void ConversationsController::onOrganizationChanged() {
  // Answers still on their way belong to the old organisation.
  ++generation_;
  for (ConversationListModel* list : allLists()) list->clear();
  for (auto it = createdKinds_.begin(); it != createdKinds_.end();)
    if (*it != selectedKind_)
      it = createdKinds_.erase(it);
    else
      ++it;
  meetingsLoaded_ = false;
  meetingsLoading_ = false;
  meetingsCursor_.reset();
  paging_.clear();
  staleKinds_.clear();
  loadingKinds_.clear();
  isLoadingAll_ = false;
  searchTimer_.stop();
  searchState_.settled();
  summaryTimer_.stop();
  setUnreadSummary(std::nullopt);
  search_->clear();
  setSelectionMode(false);
  MessagesController::openConversationId.reset();
  emit searchChanged();
  emit meetingsChanged();
  detachLogged(loadConversations(), "loading the conversations");
}

void ConversationsController::onResync() {
  if (paging_.hadFirstPage(std::nullopt) && selectedKind_ && !staleKinds_.contains(std::nullopt))
    staleKinds_ << std::nullopt;
  for (ConversationKind kind : createdKinds_)
    if (selectedKind_ != kind && !staleKinds_.contains(kind)) staleKinds_ << kind;
  detachLogged(loadConversations(), "re-synchronising the conversations");
  if (meetingsLoaded_) detachLogged(loadMeetingConversations(), "re-synchronising the meetings");
}

void ConversationsController::onNewEvent(const EventViewModel& event) {
  const QString& tag = event.tag;
  if (tag == QLatin1String("organizationChanged")) {
    onOrganizationChanged();
    return;
  }
  if (tag == QLatin1String("conversationNewMessage")) {
    if (event.payload.canConvert<MessageEntity>())
      onNewMessage(event.payload.value<MessageEntity>());
    return;
  }
  if (event.payload.typeId() != QMetaType::QString) return;
  const QString id = event.payload.toString();
  if (tag == QLatin1String("conversationUpdated"))
    reloadConversation(id);
  else if (tag == QLatin1String("conversationRead"))
    onConversationRead(id);
  else if (tag == QLatin1String("conversationLeft") || tag == QLatin1String("conversationArchived"))
    removeConversation(id);
}

// ---- For QML ----

ConversationListModel* ConversationsController::list(const QString& kind) const {
  return listFor(kindFromName(kind));
}

bool ConversationsController::loadingFor(const QString& kind) const {
  return isLoadingFor(kindFromName(kind));
}

int ConversationsController::unreadCountFor(const QString& kind) const {
  return int(std::min<qint64>(unreadFor(kindFromName(kind)), std::numeric_limits<int>::max()));
}

int ConversationsController::unreadMessagesFor(const QString& kind) const {
  const auto& summary = summaryValue();
  if (!summary) return 0;
  const auto k = kindFromName(kind);
  qint64 n = 0;
  if (!k) {
    n = summary->total.totalUnread + summary->meetings.totalUnread;
  } else if (const UnreadCountsEntity* entry = summary->byKind.find(*k)) {
    n = entry->totalUnread;
  }
  return int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

int ConversationsController::meetingsUnread() const {
  const auto& summary = summaryValue();
  return summary ? int(std::min<qint64>(summary->meetings.unreadConversations,
                                        std::numeric_limits<int>::max()))
                 : 0;
}

void ConversationsController::select(const QString& kind) { selectTab(kindFromName(kind)); }

void ConversationsController::refreshTabFor(const QString& kind) { refreshTab(kindFromName(kind)); }

void ConversationsController::refresh() {
  detachLogged(loadConversations(), "refreshing the conversations");
}

void ConversationsController::loadNextPage(const QString& kind) {
  QPointer<ConversationsController> self(this);
  detachLogged(
      [](QPointer<ConversationsController> self, QString kind) -> QCoro::Task<void> {
        auto task = self->loadMore(kindFromName(kind));
        const bool more = co_await std::move(task);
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
  if (auto row = listedItem(conversationId)) archiveConversation(*row);
}

void ConversationsController::showMoreActions(const QString& conversationId) {
  const auto row = listedItem(conversationId);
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
