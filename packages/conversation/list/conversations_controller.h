#pragma once
// The one controller of the member's conversation lists while the member is signed in, kept in
// the controller registry under "conversations": the all list, one list per kind, the meetings
// list and the search results; cache-first first pages, cursor paging, the tab order, search,
// selection; and everything that keeps the lists current afterwards (realtime events, the app's
// events, reloads, moves and removals) with the unread counts the badges show. Where each list
// is in its pages (`ConversationPaging`), the search's text and what it awaits
// (`ConversationSearch`), what live changes do to the rows (`ConversationListChanges`) and the
// tabs' order (`ChatTabOrder`) are parts of their own. The controller's own work is one file per
// concern: its life, reading and the QML side here, loading and search (conversations_loading.cpp),
// the realtime stream and the app's events (conversations_realtime.cpp), the changes to rows
// (conversations_actions.cpp) and the unread summary (conversations_unread.cpp).
//
// Every answer is checked against the controller's generation before it touches a list: an
// organisation change starts a new generation, so a late answer for the old organisation is
// dropped, and a deleted controller is never touched.
#include "conversation/list/chat_tab_order.h"
#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversation_paging.h"
#include "conversation/list/conversation_search.h"
#include "conversation/resync/reads_in_turn.h"
#include "conversation/resync/realtime_resync.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "realtime/realtime_catch_up.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

class ConversationsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("kept by the registry under \"conversations\"")
  Q_PROPERTY(ConversationListModel* allConversations READ allConversations CONSTANT)
  Q_PROPERTY(ConversationListModel* searchResults READ searchResults CONSTANT)
  Q_PROPERTY(ConversationListModel* meetingConversations READ meetingConversations CONSTANT)
  // The open tab's kind as its wire value; empty for the all tab.
  Q_PROPERTY(QString selectedKind READ selectedKindName NOTIFY selectedKindChanged)
  Q_PROPERTY(QStringList tabOrder READ tabOrder NOTIFY tabOrderChanged)
  Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionModeChanged)
  Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged)
  Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
  Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
  Q_PROPERTY(
      bool meetingsTabOpen READ meetingsTabOpen WRITE setMeetingsTabOpen NOTIFY meetingsChanged)
  Q_PROPERTY(bool meetingsLoading READ meetingsLoading NOTIFY meetingsChanged)
  Q_PROPERTY(bool agentsTabOpen MEMBER agentsTabOpen_ NOTIFY agentsTabChanged)
  Q_PROPERTY(bool openAgentsTab MEMBER openAgentsTab_ NOTIFY agentsTabChanged)
  // Bumped whenever something a whole-controller observer reads changed (loading marks, counts).
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  static constexpr const char* tag = "conversations";
  static constexpr int searchDelayMs = 300;
  static constexpr int summaryDelayMs = 500;

  explicit ConversationsController(QObject* parent = nullptr);
  ~ConversationsController() override;

  // The controller under "conversations", made and registered (permanent) when missing.
  static std::shared_ptr<ConversationsController> kept();

  // ---- The member's one unread summary (`UnreadSummary`, which tells of its changes); this list
  // keeps it while it lives, and it outlives the controller ----
  static const std::optional<UnreadSummaryEntity>& unreadSummary();
  static void setUnreadSummary(std::optional<UnreadSummaryEntity> summary);

  ConversationListModel* allConversations() const { return all_; }
  ConversationListModel* searchResults() const { return search_; }
  ConversationListModel* meetingConversations() const { return meetings_; }
  std::optional<ConversationKind> selectedKind() const { return selectedKind_; }
  QString selectedKindName() const;
  const QStringList& tabOrder() const { return tabOrder_; }
  bool selectionMode() const { return selectionMode_; }
  bool searchOpen() const { return searchState_.isOpen(); }
  const QString& searchQuery() const { return searchState_.query(); }
  bool isSearching() const { return searchState_.isSearching(); }
  bool meetingsTabOpen() const { return meetingsTabOpen_; }
  void setMeetingsTabOpen(bool open);
  bool meetingsLoading() const { return meetingsLoading_; }
  bool meetingsLoaded() const { return meetingsLoaded_; }
  bool agentsTabOpen() const { return agentsTabOpen_; }
  int revision() const { return revision_; }
  quint64 generation() const { return generation_; }
  QHash<QString, std::pair<QString, QString>> hostFolders;

  // ---- Reading ----
  ConversationListModel* listFor(std::optional<ConversationKind> kind) const;
  bool hasListFor(ConversationKind kind) const { return createdKinds_.contains(kind); }
  QList<ConversationKind> tabKinds() const;
  std::optional<ConversationViewItem> listedItem(const QString& conversationId) const;
  // The conversations of the all-conversations list as the service last gave them (for the
  // chat's background services, which need more than a row holds).
  QList<ConversationEntity> listedEntities() const;
  bool hasMoreFor(std::optional<ConversationKind> kind) const;
  bool isLoadingFor(std::optional<ConversationKind> kind) const;
  qint64 unreadFor(std::optional<ConversationKind> kind) const;
  std::optional<bool> isMutedConversation(const QString& conversationId) const;
  QList<ConversationViewItem> selectedConversations() const;

  // ---- Loading ----
  QCoro::Task<void> loadConversations(bool reset = false);
  void selectTab(std::optional<ConversationKind> kind);
  QCoro::Task<void> loadTab(bool reload = false);
  QCoro::Task<bool> loadMore(std::optional<ConversationKind> kind);
  QCoro::Task<void> loadMeetingConversations();
  QCoro::Task<bool> loadMoreMeetingConversations();
  void refreshTab(std::optional<ConversationKind> kind);

  // ---- Changing ----
  void addConversation(const ConversationViewItem& row);
  void saveTabOrder(const QStringList& order);
  void setSearchQuery(const QString& text);
  void readChats(bool readAll = false);
  void archiveConversation(const ConversationViewItem& row);

  // ---- For QML (kinds by wire value; "" is the all list) ----
  Q_INVOKABLE ConversationListModel* list(const QString& kind) const;
  Q_INVOKABLE bool loadingFor(const QString& kind) const;
  Q_INVOKABLE int unreadCountFor(const QString& kind) const;
  // The total unread messages of a tab's summary counts (the all tab with meetings').
  Q_INVOKABLE int unreadMessagesFor(const QString& kind) const;
  Q_INVOKABLE int meetingsUnread() const;
  Q_INVOKABLE void select(const QString& kind);
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void refreshTabFor(const QString& kind);
  // Loads the next page; `moreLoaded` tells whether yet another page remains.
  Q_INVOKABLE void loadNextPage(const QString& kind);
  // The agent conversations: with `reload` false only when they were never loaded.
  Q_INVOKABLE void loadAgents(bool reload);
  Q_INVOKABLE void refreshMeetings();
  Q_INVOKABLE void loadNextMeetingsPage();
  Q_INVOKABLE void toggleSelect();
  Q_INVOKABLE void openSearch();
  Q_INVOKABLE void closeSearch();
  Q_INVOKABLE void search(const QString& text) { setSearchQuery(text); }
  Q_INVOKABLE void readSelected() { readChats(false); }
  Q_INVOKABLE void readAll() { readChats(true); }
  Q_INVOKABLE void archive(const QString& conversationId);
  Q_INVOKABLE void showMoreActions(const QString& conversationId);
  Q_INVOKABLE void saveOrder(const QStringList& order) { saveTabOrder(order); }

  // Handled app event and realtime event (public for the page's tests).
  void handleRealtime(const Json& body);

signals:
  void selectedKindChanged();
  void tabOrderChanged();
  void selectionModeChanged();
  void searchChanged();
  void meetingsChanged();
  void agentsTabChanged();
  void changed();
  void moreLoaded(const QString& kind, bool hasMore);
  // A reloaded conversation's unread count changed: its kind's badge bounces ("" for none).
  void unreadChanges(const QString& kind);

protected:
  void onInit() override;
  void onClose() override;
  void onNewEvent(const EventViewModel& event) override;
  void onResumed() override;

private:
  using ListKey = std::optional<ConversationKind>;
  // A kind's wire value; empty for the all list.
  static QString kindName(ListKey kind);
  // The signed-in member's id, none while unknown.
  static std::optional<QString> myId();
  bool stale(quint64 generation) const { return isClosed() || generation != generation_; }
  QList<ConversationListModel*> allLists() const;
  QList<ConversationListModel*> listsFor(const ConversationViewItem& row) const;
  // The kind's list, counted as made (loaded at least once) from now on.
  ConversationListModel* ensureList(ConversationKind kind);
  // The kind's model, made empty when missing, without counting it as made.
  ConversationListModel* modelFor(ConversationKind kind) const;
  GetConversationsUseCaseParams paramsFor(ListKey key) const;
  QCoro::Task<void> fetch(ListKey key);
  QCoro::Task<void> showCached(ListKey key, quint64 generation, std::shared_ptr<bool> arrived);
  QCoro::Task<void> loadTabOrder();
  QCoro::Task<void> runSearch(QString text);
  void setLoading(ListKey key, bool loading);
  void notifyChanged();

  void reloadConversation(const QString& conversationId, bool updateSummary = false);
  void applyReloaded(const ConversationEntity& entity, bool updateSummary);
  // Keeps the latest of each conversation the service gave, by id.
  void remember(const QList<ConversationEntity>& conversations);
  void updateConversation(const ConversationViewItem& row);
  void removeConversation(const QString& conversationId);
  std::optional<qint64> unreadOf(const QString& conversationId) const;
  void scheduleUnreadSummary();
  void loadUnreadSummary();
  void adjustUnreadSummary(std::optional<ConversationKind> kind, qint64 before, qint64 after);
  void clearUnreadSummary();
  void onReadAll(const QList<ReadAllItem>& entries);
  void onNewMessage(const MessageEntity& message);
  void onConversationRead(const QString& conversationId);
  void onOrganizationChanged();
  void onResync();
  // Every list's rows follow their direct chat's peer (`PresenceChanges`).
  void onUserStatus(const UserStatusChange& change);
  void setSelectionMode(bool on);

  ConversationListModel* all_;
  QHash<QString, ConversationEntity> entities_;
  ConversationListModel* search_;
  ConversationListModel* meetings_;
  mutable std::map<ConversationKind, ConversationListModel*> byKind_;
  QList<ConversationKind> createdKinds_;
  std::optional<ConversationKind> selectedKind_;
  QStringList tabOrder_ = ChatTabOrder::defaults();
  ConversationPaging paging_;
  QSet<int> loadingKinds_;
  bool isLoadingAll_ = false;
  QList<ListKey> staleKinds_;
  bool meetingsLoaded_ = false;
  bool meetingsLoading_ = false;
  std::optional<QString> meetingsCursor_;
  bool meetingsTabOpen_ = false;
  bool agentsTabOpen_ = false;
  bool openAgentsTab_ = false;
  bool selectionMode_ = false;
  ConversationSearch searchState_;
  QTimer searchTimer_;
  QTimer summaryTimer_;
  Subscription realtime_;
  Subscription late_;
  // A list read again while its read is on its way (the channel followed late, a reconnect) is
  // read once that read ends, so that its newer answer is the one that stays.
  ReadsInTurn<ListKey> reads_;
  ReadsInTurn<bool> meetingReads_;
  // What the member's channel brings while a list's page is read waits for the page, which would
  // otherwise put back the rows as they were before it.
  RealtimeCatchUp catchUp_{[this](const RealtimeEvent& event) { handleRealtime(event.body); }};
  std::unique_ptr<RealtimeResync> resync_;
  quint64 generation_ = 0;
  int revision_ = 0;
};

// Registers the conversation list's page ("ConversationsPage") with the router.
void registerConversationListPages();
