#include "workspace/main_home/main_included_controller.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "account/main_entry_app_controller.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "conversation_domain/unread/unread_summary.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/member_notices.h"
#include "workspace/member_services.h"

#include <qcoro/qcorotimer.h>
#include <QJSEngine>
#include <cmath>

namespace {
// Holds the use case for as long as its call runs.
QCoro::Task<Either<UnreadSummaryEntity>> fetchUnreadSummary() {
  // Read once the server follows the member's channel: an unread change made between the two then
  // comes on the channel and reads the summary again. While the connection is not up the read goes
  // at once, and the summary is read again when the channel comes (`listenUnreadChanges`).
  if (getIt().isRegistered<WhenSubscribedUseCase>()) {
    const auto subscribed = getIt().get<WhenSubscribedUseCase>();
    co_await subscribed->personal();
  }
  auto useCase = getIt().get<GetUnreadSummaryUseCase>();
  co_return co_await useCase->call();
}

QCoro::Task<void> refreshPasskeys() {
  // The shared controller lives as long as the process.
  MainEntryAppController& entry = mainEntryAppController();
  co_await entry.getPasskeyRegistered();
  co_await entry.getPasskeyDismissed();
}
}  // namespace

MainIncludedController::ConversationsList& MainIncludedController::conversationsList() {
  static ConversationsList hooks;
  return hooks;
}

int MainIncludedController::unreadConversations() const {
  return UnreadSummary::instance().conversations();
}

int MainIncludedController::unreadMessages() const {
  return UnreadSummary::instance().totalUnread();
}

int MainIncludedController::unreadMeetings() const { return UnreadSummary::instance().meetings(); }
int MainIncludedController::unreadMeetingMessages() const {
  return UnreadSummary::instance().meetingsTotalUnread();
}

MainIncludedController::Services MainIncludedController::Services::defaults() {
  Services s;
  s.applicationTypes = [] {
    QList<ApplicationType> types;
    for (const auto& app : currentUserController().applications()) types << app.type;
    return types;
  };
  s.applicationsNotifier = []() -> QObject* { return &currentUserController(); };
  s.ssoId = []() -> std::optional<QString> {
    const auto& user = currentUserController().currentUser();
    return user ? user->ssoId : std::nullopt;
  };
  s.loadUnreadSummary = &fetchUnreadSummary;
  // Without the realtime package's registrations (a failed chat module) nothing refreshes live.
  s.realtimeEvents = [] {
    if (!getIt().isRegistered<StreamRealtimeEventsUseCase>())
      return StreamController<RealtimeEvent>().stream();
    return getIt().get<StreamRealtimeEventsUseCase>()->call();
  };
  s.isUnreadEvent = [](const Json& body) {
    auto& locator = getIt();
    if (locator.get<ParseUnreadChangedUseCase>()->call(body)) return true;
    return locator.get<ParseReadAllUseCase>()->call(body).has_value();
  };
  s.conversationsControllerRegistered = [] {
    const auto& registered = conversationsList().registered;
    return registered && registered();
  };
  s.deleteConversationsController = [] {
    if (const auto& remove = conversationsList().remove) remove();
  };
  s.keepConversationsController = [] {
    if (const auto& keep = conversationsList().keep) keep();
  };
  s.openAgentsTab = [] {
    if (const auto& open = conversationsList().openAgentsTab) open();
  };
  s.startWorkspace = [] { MemberServices::instance().startWorkspace(); };
  s.startChatServices = [](const std::optional<QString>& ssoId) {
    MemberServices::instance().startChat(ssoId);
  };
  s.stopChatServices = [] { MemberServices::instance().stopChat(); };
  s.refreshPasskeyFlags = [] { detachLogged(refreshPasskeys(), "the passkey flags"); };
  s.clearPendingSignIn = [] { mainEntryAppController().signInMethodInProgress.reset(); };
  s.connectAgentDirectory = [] { AgentMessages::connectAgentDirectory(); };
  s.pushConversation = [](const QString& id) { MainAppRouter::openMessagesPage(id); };
  s.closePushedConversation = [] {
    const auto& close = MainAppRouter::pushedChatCloser();
    return close ? close() : QString();
  };
  s.closeCarriedPages = [] { return MainAppRouter::closeCarriedPages(); };
  s.reopenCarriedPages = [](const CarriedPages& pages) {
    MainAppRouter::reopenCarriedPages(pages);
  };
  return s;
}

MainIncludedController::MainIncludedController(QObject* parent)
    : MainIncludedController(Services::defaults(), parent) {}

MainIncludedController::MainIncludedController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  connect(&UnreadSummary::instance(), &UnreadSummary::changed, this,
          &MainIncludedController::unreadChanged);
  debounce_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early; the refresh waits the full quiet period.
  debounce_.setTimerType(Qt::PreciseTimer);
  connect(&debounce_, &QTimer::timeout, this,
          [this] { detachLogged(loadUnreadSummary(), "the unread summary"); });
  index_ = Conversations;
  // The member's workspace starts with its main page, whichever layout the width gives it.
  if (services_.startWorkspace) services_.startWorkspace();
  // The tab's listener runs once before the applications are known, so a start keeps no
  // conversation list: it is made when the member comes to the conversations tab.
  onTabChanged();
  onAppsChanged();
  if (QObject* notifier =
          services_.applicationsNotifier ? services_.applicationsNotifier() : nullptr)
    appsConnection_ = connect(notifier, SIGNAL(applicationsChanged()), this, SLOT(onAppsChanged()));
  bus_ = rootPersistentController().eventBus.stream().listen([this](const EventViewModel& event) {
    if (event.tag != QLatin1String("organizationChanged") || !chat_) return;
    stopChat();
    startChat();
  });
  detachLogged(askForNotifications(), "the notification permission prompt");
  // The member's notification taps open their conversation on this page, in the layout it shows.
  MemberNotices::instance().setConversationOpener(
      this, [this](const QString& id) { openTappedConversation(id); });
}

int& MainIncludedController::promptSettleMs() {
  static int ms = 1000;
  return ms;
}

std::function<QCoro::Task<void>()>& MainIncludedController::notificationPrompt() {
  static std::function<QCoro::Task<void>()> prompt;
  return prompt;
}

QCoro::Task<void> MainIncludedController::askForNotifications() {
  QPointer<MainIncludedController> self(this);
  // A copy: the prompt runs on by itself whatever happens to the page meanwhile.
  const auto prompt = notificationPrompt();
  QTimer settle;
  settle.setSingleShot(true);
  settle.start(promptSettleMs());
  if (prompt) {
    try {
      co_await prompt();
    } catch (const std::exception& e) {
      consoleLog(QStringLiteral("Notification permission failed ") + QString::fromUtf8(e.what()));
    }
  }
  if (!self) co_return;
  if (settle.isActive()) co_await qCoro(settle).waitForTimeout();
  // The sign-in that led here is over; its pending type is not acted on.
  if (self && self->services_.clearPendingSignIn) self->services_.clearPendingSignIn();
}

MainIncludedController::~MainIncludedController() {
  disconnect(appsConnection_);
  bus_.cancel();
  // The page's own refresh ends with it; the member's services end with the member.
  realtime_.cancel();
  debounce_.stop();
}

void MainIncludedController::setWidth(int width) {
  if (width == width_) return;
  // The first width only picks the layout; a later crossing of 900 carries the conversation.
  const bool crossed = width_ > 0 && (width >= 900) != desktopLayout();
  width_ = width;
  keepConversationsOnTheirTab();
  if (crossed) {
    carryConversation(desktopLayout());
    carryPages(desktopLayout());
  }
  emit widthChanged();
}

void MainIncludedController::setOpenConversationId(const QString& id) {
  if (id == openConversation_) return;
  openConversation_ = id;
  emit openConversationChanged();
}

void MainIncludedController::carryConversation(bool toDesktop) {
  if (!chat_) return;
  if (toDesktop) {
    // Before the shell is made, so that its chat pane opens on the conversation the member had.
    if (services_.closePushedConversation)
      setOpenConversationId(services_.closePushedConversation());
    return;
  }
  // Only the conversation the shell shows: behind another section it stays in the pane.
  const bool chatShown = desktopSection_ < 0 || desktopSection_ == DesktopShellController::Chat;
  const QString id = openConversation_;
  if (id.isEmpty() || !chatShown || !services_.pushConversation) return;
  setIndex(Conversations);
  // Pushed once the compact layout stands, over the chats tab the member comes back to.
  QTimer::singleShot(0, this, [this, id] {
    if (!desktopLayout() && chat_) services_.pushConversation(id);
  });
}

void MainIncludedController::setOpenTask(const QVariantMap& task) {
  if (task == openTask_) return;
  openTask_ = task;
  emit carriedChanged();
}

void MainIncludedController::setDesktopSection(int section) {
  if (section == desktopSection_) return;
  desktopSection_ = section;
  emit carriedChanged();
}

void MainIncludedController::setOfficeFloorId(const QString& floorId) {
  if (floorId == officeFloor_) return;
  officeFloor_ = floorId;
  emit carriedChanged();
}

void MainIncludedController::carryPages(bool toDesktop) {
  // The pages of the other layout's form close first: over the new layout they would hide it.
  const CarriedPages pages =
      services_.closeCarriedPages ? services_.closeCarriedPages() : CarriedPages{};
  if (toDesktop) {
    // Before the shell is made: it opens on the section of the tab the member had.
    setOpenTask(pages.task);
    if (!openConversation_.isEmpty() && chat_)
      setDesktopSection(DesktopShellController::Chat);
    else if (!openTask_.isEmpty() || index_ == Tasks)
      setDesktopSection(DesktopShellController::Tasks);
    else if (index_ == Office)
      setDesktopSection(DesktopShellController::Office);
    else if (index_ == Conversations && chat_)
      setDesktopSection(DesktopShellController::Chat);
  } else if (desktopSection_ == DesktopShellController::Tasks && tasks_) {
    setIndex(Tasks);
  } else if (desktopSection_ == DesktopShellController::Office) {
    setIndex(Office);
  }
  // Pushed once the new layout stands: the task over the tasks tab, the settings over it all.
  const bool pushTask = !toDesktop && index_ == Tasks && !openTask_.isEmpty();
  if (!pushTask && !pages.settings) return;
  QTimer::singleShot(0, this, [this, toDesktop, pushTask, pages] {
    if (desktopLayout() != toDesktop) return;
    CarriedPages again = pages;
    again.task = pushTask ? openTask_ : QVariantMap();
    if (services_.reopenCarriedPages) services_.reopenCarriedPages(again);
  });
}

QList<int> MainIncludedController::barTabs() const {
  QList<int> tabs;
  if (chat_) tabs << Conversations;
  tabs << Office;
  if (tasks_) tabs << Tasks;
  if (chat_) tabs << Calendar;
  tabs << Home;
  return tabs;
}

QVariantList MainIncludedController::barTabsForQml() const {
  QVariantList tabs;
  for (int tab : barTabs()) tabs << tab;
  return tabs;
}

int MainIncludedController::barPosition() const {
  return std::max(0, int(barTabs().indexOf(index_)));
}

void MainIncludedController::selectBarPosition(int position) {
  const QList<int> tabs = barTabs();
  if (position < 0 || position >= tabs.size()) return;
  pickedByHand_ = true;
  setIndex(tabs[position]);
}

void MainIncludedController::onSelectBottomItem(int index) { setIndex(index); }

void MainIncludedController::openAgents() {
  if (chat_ && agents_) {
    if (services_.openAgentsTab) services_.openAgentsTab();
    onSelectBottomItem(Conversations);
    return;
  }
  MainAppRouter::openAgentsPage();
}

void MainIncludedController::openMeetings() {
  if (chat_) onSelectBottomItem(Calendar);
}

void MainIncludedController::openTappedConversation(const QString& conversationId) {
  if (!chat_ || conversationId.isEmpty()) return;
  if (desktopLayout()) {
    emit conversationRequested(conversationId);
    return;
  }
  setIndex(Conversations);
  if (services_.pushConversation) services_.pushConversation(conversationId);
}

double MainIncludedController::topBarHeight(double topInset, double barHeight, double pixelRatio) {
  const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
  // A product that is a whole number but for the last bits of its binary form stays that number.
  const double physical = (topInset + barHeight) * ratio;
  return std::ceil(physical - 1e-6) / ratio;
}

void MainIncludedController::setIndex(int index) {
  if (index == index_) return;
  index_ = index;
  emit currentIndexChanged();
  onTabChanged();
}

void MainIncludedController::onTabChanged() {
  keepConversationsOnTheirTab();
  if (services_.refreshPasskeyFlags) services_.refreshPasskeyFlags();
}

void MainIncludedController::keepConversationsOnTheirTab() {
  // The compact layout shows the list on its tab, so it keeps it there; the desktop shell makes it
  // when its chat section opens, so a desktop start builds no list (nor reads its summary).
  if (index_ == Conversations && chat_ && width_ > 0 && !desktopLayout() &&
      services_.keepConversationsController)
    services_.keepConversationsController();
}

void MainIncludedController::onAppsChanged() {
  // After an organisation switch ended the member's services, the new applications start them.
  if (services_.startWorkspace) services_.startWorkspace();
  const QList<ApplicationType> types = services_.applicationTypes();
  onChatAppChanged();
  const bool agents = types.contains(ApplicationType::squad);
  if (agents && services_.connectAgentDirectory) services_.connectAgentDirectory();
  const bool tasks = types.contains(ApplicationType::tms);
  const bool changed = agents != agents_ || tasks != tasks_;
  agents_ = agents;
  tasks_ = tasks;
  if (!tasks_ && index_ == Tasks) setIndex(firstTab());
  if (changed) emit appsChanged();
  if (!pickedByHand_ && index_ != firstTab()) setIndex(firstTab());
}

void MainIncludedController::onChatAppChanged() {
  const bool chat = services_.applicationTypes().contains(ApplicationType::chat);
  if (chat == chat_) return;
  chat_ = chat;
  emit appsChanged();
  if (chat_) {
    startChat();
    return;
  }
  stopChat();
  UnreadSummary::instance().set(std::nullopt);
  if (services_.conversationsControllerRegistered()) services_.deleteConversationsController();
  if (index_ == Conversations || index_ == Calendar) setIndex(firstTab());
}

// The chat's services run while `chat_` holds (`MemberServices` knows whether they do); a stop
// follows a start.
void MainIncludedController::startChat() {
  detachLogged(loadUnreadSummary(), "the unread summary");
  listenUnreadChanges();
  if (services_.startChatServices)
    services_.startChatServices(services_.ssoId ? services_.ssoId() : std::nullopt);
}

void MainIncludedController::stopChat() {
  realtime_.cancel();
  late_.cancel();
  debounce_.stop();
  if (services_.stopChatServices) services_.stopChatServices();
}

QCoro::Task<void> MainIncludedController::loadUnreadSummary() {
  QPointer<MainIncludedController> self(this);
  auto summary = co_await services_.loadUnreadSummary();
  // A summary that arrives after the chat application went away is not shown.
  if (!self || !self->chat_) co_return;
  // A failure leaves the previous summary; the next unread event tries again.
  if (summary) UnreadSummary::instance().set(*summary);
}

void MainIncludedController::listenUnreadChanges() {
  realtime_.cancel();
  realtime_ = services_.realtimeEvents().listen([this](const RealtimeEvent& event) {
    if (services_.conversationsControllerRegistered()) return;
    if (!services_.isUnreadEvent(event.body)) return;
    debounce_.start(unreadDebounceMs);
  });
  late_.cancel();
  if (getIt().isRegistered<WhenSubscribedUseCase>())
    late_ = getIt().get<WhenSubscribedUseCase>()->late().listen(
        [this](const RealtimeSubscribedLate& late) {
          if (late.personal && !services_.conversationsControllerRegistered())
            debounce_.start(unreadDebounceMs);
        });
}

#include "moc_main_included_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
