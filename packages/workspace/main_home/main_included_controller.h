#pragma once
// The signed-in member's main page: which tabs the compact layout has and in which bar order, the
// unread summary and its live refresh, and when the member's services start (`MemberServices`:
// the task controller at once, the chat's services while the member has the chat application,
// again after an organisation switch). The layouts it shows only read those services.
#include "account/main_app_router.h"
#include "account_domain/entities/application_entity.h"
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"
#include "conversation_domain/entities/chat_entities.h"
#include "realtime/realtime_event.h"

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QJSEngine;
class QQmlEngine;

class MainIncludedController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool desktopLayout READ desktopLayout NOTIFY widthChanged)
  Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
  Q_PROPERTY(bool chatAvailable READ chatAvailable NOTIFY appsChanged)
  Q_PROPERTY(bool tasksAvailable READ tasksAvailable NOTIFY appsChanged)
  Q_PROPERTY(bool agentsAvailable READ agentsAvailable NOTIFY appsChanged)
  // The conversation the chat shows in either layout: the desktop chat pane's (the shell sets
  // it), or the conversation page pushed on the compact layout's chats tab. It goes with the
  // member across a change of layout.
  Q_PROPERTY(QString openConversationId READ openConversationId WRITE setOpenConversationId NOTIFY
                 openConversationChanged)
  // The task whose detail either layout shows (the desktop tasks section's detail column, or the
  // task page pushed over the compact tasks tab), as its row; empty when none. It goes with the
  // member across a change of layout, as do the desktop section shown (the shell sets it, a
  // DesktopShellController section, -1 before any) and the office floor shown.
  Q_PROPERTY(QVariantMap openTask READ openTask WRITE setOpenTask NOTIFY carriedChanged)
  Q_PROPERTY(int desktopSection READ desktopSection WRITE setDesktopSection NOTIFY carriedChanged)
  Q_PROPERTY(QString officeFloorId READ officeFloorId WRITE setOfficeFloorId NOTIFY carriedChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(bool homeSelected READ homeSelected NOTIFY currentIndexChanged)
  // The tab indices in bar order; the bar position of the current tab.
  Q_PROPERTY(QVariantList barTabs READ barTabsForQml NOTIFY appsChanged)
  Q_PROPERTY(int barPosition READ barPosition NOTIFY currentIndexChanged)
  // The bar's badges from the member's unread summary: unread conversations with meetings, their
  // total messages, and the unread meeting chats.
  Q_PROPERTY(int unreadConversations READ unreadConversations NOTIFY unreadChanged)
  Q_PROPERTY(int unreadMessages READ unreadMessages NOTIFY unreadChanged)
  Q_PROPERTY(int unreadMeetings READ unreadMeetings NOTIFY unreadChanged)
  // The meetings' unread messages: with unreadMeetings, the calendar badge's change key.
  Q_PROPERTY(int unreadMeetingMessages READ unreadMeetingMessages NOTIFY unreadChanged)
public:
  // Tab indices of the compact layout; a tab that is not available keeps its index.
  enum Tab { Conversations = 0, Tasks = 1, Office = 2, Calendar = 3, Home = 4 };
  Q_ENUM(Tab)

  // What the page needs from the rest of the program; the defaults read the account core, run
  // the chat data layer's use cases and start the member's services.
  using CarriedPages = MainAppRouter::CarriedPages;
  struct Services {
    std::function<QList<ApplicationType>()> applicationTypes;
    std::function<QObject*()> applicationsNotifier;  // emits applicationsChanged()
    std::function<std::optional<QString>()> ssoId;
    std::function<QCoro::Task<Either<UnreadSummaryEntity>>()> loadUnreadSummary;
    std::function<Stream<RealtimeEvent>()> realtimeEvents;
    // Reads an event as an unread change (a conversation identifier) or a read-all; false when it
    // is neither.
    std::function<bool(const Json&)> isUnreadEvent;
    // The conversations list keeps the summary itself while its controller is registered.
    std::function<bool()> conversationsControllerRegistered;
    std::function<void()> deleteConversationsController;
    // Makes sure the conversations list's controller is kept; asks it to show its agents tab.
    std::function<void()> keepConversationsController;
    std::function<void()> openAgentsTab;
    std::function<void()> connectAgentDirectory;
    // The member's services (`MemberServices`): the workspace's, started once; the chat's, with
    // the member's single-sign-on id, started and stopped as the chat application comes and goes.
    std::function<void()> startWorkspace;
    std::function<void(const std::optional<QString>&)> startChatServices;
    std::function<void()> stopChatServices;
    // The main entry controller: its passkey flags read again, its pending sign-in type cleared.
    std::function<void()> refreshPasskeyFlags;
    std::function<void()> clearPendingSignIn;
    // The compact layout's conversation page: pushes one, and closes the pushed one answering
    // its conversation (empty when none is pushed).
    std::function<void(QString)> pushConversation;
    std::function<QString()> closePushedConversation;
    // The task and settings pages open over the main page, in either layout's form: closes them
    // answering what was open, and opens them again in the form the window's width gives them.
    std::function<CarriedPages()> closeCarriedPages;
    std::function<void(CarriedPages)> reopenCarriedPages;
    static Services defaults();
  };

  // The conversation list's controller as the chat module registers it: whether one is registered
  // under "conversations", and its forced removal. Set at start-up by the chat module; empty
  // without it (then no list keeps the summary, and this page does).
  struct ConversationsList {
    std::function<bool()> registered;
    std::function<void()> remove;
    // `ConversationsController::kept`, and its request to open the agents tab.
    std::function<void()> keep;
    std::function<void()> openAgentsTab;
    // The registered list's reading from the start again; nothing when none is registered.
    std::function<void()> reload;
  };
  static ConversationsList& conversationsList();

  explicit MainIncludedController(QObject* parent = nullptr);
  MainIncludedController(Services services, QObject* parent);
  ~MainIncludedController() override;

  int width() const { return width_; }
  void setWidth(int width);
  bool desktopLayout() const { return width_ >= 900; }
  const QString& openConversationId() const { return openConversation_; }
  void setOpenConversationId(const QString& id);
  const QVariantMap& openTask() const { return openTask_; }
  void setOpenTask(const QVariantMap& task);
  int desktopSection() const { return desktopSection_; }
  void setDesktopSection(int section);
  const QString& officeFloorId() const { return officeFloor_; }
  void setOfficeFloorId(const QString& floorId);
  bool chatAvailable() const { return chat_; }
  bool tasksAvailable() const { return tasks_; }
  bool agentsAvailable() const { return agents_; }
  int currentIndex() const { return index_; }
  bool homeSelected() const { return index_ == Home; }
  QList<int> barTabs() const;
  QVariantList barTabsForQml() const;
  int barPosition() const;
  int firstTab() const { return chat_ ? Conversations : Home; }
  int unreadConversations() const;
  int unreadMessages() const;
  int unreadMeetings() const;
  int unreadMeetingMessages() const;

  // A tap on the bar: the member picked the tab at that position.
  Q_INVOKABLE void selectBarPosition(int position);
  Q_INVOKABLE void onSelectBottomItem(int index);
  // The height of the compact layout's top bar: the top safe-area inset and the bar's own height,
  // rounded up to whole physical pixels at that device pixel ratio, so the tabs under it start on
  // a pixel's edge.
  Q_INVOKABLE static double topBarHeight(double topInset, double barHeight, double pixelRatio);
  // The home page's shortcuts.
  Q_INVOKABLE void openChat() { onSelectBottomItem(Conversations); }
  Q_INVOKABLE void openAgents();
  Q_INVOKABLE void openMeetings();
  // A tapped message notification's conversation, with chat: in the desktop shell's chat section
  // (`conversationRequested`, which the shell answers), or pushed over the compact layout's chats
  // tab.
  void openTappedConversation(const QString& conversationId);

  // The sign-in layer's notification permission prompt, set at start-up; each page runs it once
  // when it opens. A failure is logged and the page goes on.
  static std::function<QCoro::Task<void>()>& notificationPrompt();
  // The unread refresh's delay after the last unread event (500 ms).
  int unreadDebounceMs = 500;
  // How long the page waits with the notification prompt before it clears the pending sign-in.
  static int& promptSettleMs();

signals:
  void widthChanged();
  void openConversationChanged();
  void carriedChanged();
  void appsChanged();
  void currentIndexChanged();
  void unreadChanged();
  void conversationRequested(const QString& conversationId);

private slots:
  void onAppsChanged();

private:
  void onChatAppChanged();
  void onTabChanged();
  // Keeps the conversation list while the compact layout shows its tab.
  void keepConversationsOnTheirTab();
  void setIndex(int index);
  // Carries the open conversation from one layout to the other as the width crosses 900.
  void carryConversation(bool toDesktop);
  // Carries the section or tab shown, the open task and the settings likewise.
  void carryPages(bool toDesktop);
  void startChat();
  void stopChat();
  void listenUnreadChanges();
  QCoro::Task<void> loadUnreadSummary();
  QCoro::Task<void> askForNotifications();

  Services services_;
  int width_ = 0;
  QString openConversation_;
  QVariantMap openTask_;
  int desktopSection_ = -1;
  QString officeFloor_;
  int index_ = Conversations;
  bool pickedByHand_ = false;
  bool chat_ = false;
  bool tasks_ = false;
  bool agents_ = false;
  QTimer debounce_;
  Subscription realtime_;
  Subscription late_;  // the member's channel came after the summary was read without it
  Subscription bus_;
  QMetaObject::Connection appsConnection_;
};
