#include "app_shell/modules.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "call/incoming_call.h"
#include "chat_kit/chat_kit.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/calls/active_call.h"
#include "conversation/calls/live_calls.h"
#include "conversation/list/chat_list_lookups.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/module/chat_lookups.h"
#include "conversation/module/chat_services.h"
#include "conversation/module/copied_media.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/pickers/membership_controllers.h"
#include "conversation/router/conversation_app_router.h"
#include "crm/crm_app_router.h"
#include "crm/crm_overview_controller.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "di/conversation.h"
#include "hrm/hrm_app_router.h"
#include "mail/mail_theme.h"
#include "office/office_knocks.h"
#include "tasks/tasks_models.h"
#include "ui_kit/controllers/i_current_user_provider.h"
#include "voice_agent/controllers/voice_agent_controller.h"
#include "workspace/desktop/member_call_presence.h"
#include "workspace/desktop/message_notification_taps.h"
#include "workspace/main_home/main_included_controller.h"
#include "workspace/member_services.h"

QCoro::Task<Either<void>> initConversation(ServiceLocator& locator) {
  // 1. The interface binding is the application object, made before anything runs.
  // 2. The chat data layer and its use cases, the cache store opened and awaited. A failed
  //    registration throws; the registry turns that into the module's remembered failure and no
  //    later step runs.
  co_await initConversationDi(locator);
  // 3. The conversation list's controller is made on first use (`ConversationsController::kept`);
  //    the chat's services learn muting and titles from it.
  installChatListLookups();
  // 4. The call page adds people through the chat's picker.
  CallPageHooks::callPeoplePicker() = &ConversationAppRouter::pickCallPeople;
  // 5. The full-screen picture page copies through the chat's copied media.
  ChatKit::setCopyImage([](QString url) -> QCoro::Task<bool> {
    const QList<CopiedMediaItem> items{CopiedMediaItem{url, QStringLiteral("image"), true}};
    co_return co_await CopiedMedia::copy(items);
  });
  co_return Either<void>();
}

void wireChatServices(CurrentUserController& users) {
  // Deep links, pushes and the home page open chats through the chat's router.
  MainAppRouter::chatOpener() = [](const QString& conversationId, std::optional<qint64> focusSeq) {
    ConversationAppRouter::openMessagesPage(conversationId, focusSeq);
  };
  MainAppRouter::pushedChatCloser() = &ConversationAppRouter::closePushedMessagesPage;
  // Logout waits for the heartbeat's last "away".
  users.sendAwayAndStop = [] { return ActivityHeartbeat::sendAwayAndStop(getIt()); };
  // The member's chat services, whichever layout shows them.
  MemberServices::instance().hooks.startChat = [](const std::optional<QString>& ssoId) {
    ChatServices::instance().start();
    // Incoming calls ring and knocks on the member's door alert for the member signed in.
    if (ssoId) {
      calls::IncomingCallListener::instance().start(*ssoId);
      OfficeKnocks::start(*ssoId);
    }
  };
  // The shell's presence dot reads the live-calls register for the member signed in.
  const auto presence = [] {
    const QString me = chatMemberId();
    MemberCallPresence::instance().set(!me.isEmpty() && LiveCalls::instance().isInAnyCall(me));
  };
  QObject::connect(&LiveCalls::instance(), &LiveCalls::changed, &MemberCallPresence::instance(),
                   presence);
  QObject::connect(&users, &CurrentUserController::currentUserChanged,
                   &MemberCallPresence::instance(), presence);
  MemberServices::instance().hooks.stopChat = [] {
    ChatServices::instance().stop();
    calls::IncomingCallListener::instance().stop();
    OfficeKnocks::stop();
  };
  // The main page leaves the unread summary to the conversation list while one is registered, and
  // ends that list when the chat application goes; the home page's latest messages read that list
  // and its pull to refresh reads it again from the start.
  MainIncludedController::conversationsList() = {
      [] {
        return ControllerRegistry::instance().isRegistered<ConversationsController>(
            QString::fromLatin1(ConversationsController::tag));
      },
      [] {
        ControllerRegistry::instance().remove<ConversationsController>(
            QString::fromLatin1(ConversationsController::tag), true);
      },
      [] { ConversationsController::kept(); },
      [] { ConversationsController::kept()->setProperty("openAgentsTab", true); },
      [] {
        if (auto list = ControllerRegistry::instance().find<ConversationsController>(
                QString::fromLatin1(ConversationsController::tag)))
          detachLogged(list->loadConversations(true), "reloading the conversations");
      }};
  // A tapped chat notification brings the main window forward on that conversation.
  static Subscription taps = DesktopMessageNotifications::taps().listen(
      [](const QString& id) { emit MessageNotificationTaps::instance().tapped(id); });
}

QCoro::Task<Either<void>> initMail(ServiceLocator&) {
  if (!AppRouter::isPageRegistered(QStringLiteral("MailMainPage"))) registerMailPages();
  co_return Either<void>();
}

void wireShellTasks() {
  // The one task controller lives with the member's workspace: the task sheets and the today
  // panel use it before any tasks page is made, and a change of layout keeps it.
  MemberServices::instance().hooks.startWorkspace = &tms::ShellTasks::start;
  MemberServices::instance().hooks.stopWorkspace = &tms::ShellTasks::stop;
}

void wireCrmMember(CurrentUserController& users) {
  CrmMember::instance().ssoIdLookup = [&users]() -> std::optional<QString> {
    const std::optional<CurrentUserModel> user = users.coreUserModel();
    if (!user) return std::nullopt;
    return user->ssoId;
  };
  QObject::connect(&users, &CurrentUserController::currentUserChanged, &CrmMember::instance(),
                   &CrmMember::changed);
}

void wireVoiceAgentMember(const ICurrentUserProvider& users) {
  ElevenAgentController::setUserIdProvider([&users]() -> std::optional<qint64> {
    const std::optional<CurrentUserModel> user = users.coreUserModel();
    if (!user) return std::nullopt;
    return user->userId;
  });
}

void wireConversationView(const ICurrentUserProvider& users) {
  MessagesController::setCurrentUserLookup([&users] { return users.coreUserModel(); });
  // A chat of its own window: the same page in the desktop layout; a second opening focuses it.
  // With one window only, the chat's page comes over the main window, with its way back.
  MessagesController::setWindowOpener([](const QString& conversationId, const QString& title) {
    const QString page = QStringLiteral("qrc:/Tarvo/Conversation/MessagesPage.qml");
    auto& windows = DesktopWindows::instance();
    if (windows.openChat(page, conversationId, title,
                         {{QStringLiteral("conversationId"), conversationId},
                          {QStringLiteral("desktop"), true}}))
      return;
    windows.mainNavigator()->push(QStringLiteral("chat_") + conversationId, page,
                                  {{QStringLiteral("conversationId"), conversationId}});
  });
  // A group's "schedule_meeting" opens the calendar's new-meeting sheet tied to that chat.
  MessagesController::setScheduleMeetingAction(
      [](const QString& title, const QString& conversationId) {
        MainAppRouter::openNewMeetingSheet(title, conversationId);
      });
}

CrmAppModule::CrmAppModule() : WorkspaceModule(QStringLiteral("openCrm"), QString()) {
  setOpen(&CrmAppRouter::openMainPage);
}

HrmAppModule::HrmAppModule() : WorkspaceModule(QStringLiteral("openHrm"), QString()) {
  setOpen(&hrm::HrmAppRouter::openMainPage);
}

QCoro::Task<Either<void>> WorkspaceModule::init(ServiceLocator& locator) {
  if (!init_) co_return Either<void>();
  co_return co_await init_(locator);
}

void WorkspaceModule::open() {
  if (open_) {
    open_();
    return;
  }
  if (mainPage_.isEmpty()) {
    consoleLog(
        QStringLiteral("the %1 module has no screens in this build; nothing was opened").arg(tag_));
    return;
  }
  AppRouter::pushPage(mainPage_);
}

namespace {
std::vector<std::shared_ptr<WorkspaceModule>>& modules() {
  static std::vector<std::shared_ptr<WorkspaceModule>> list{
      std::make_shared<NetworkingAppModule>(),   std::make_shared<ElevenAgentAppModule>(),
      std::make_shared<ConversationAppModule>(), std::make_shared<CrmAppModule>(),
      std::make_shared<HrmAppModule>(),          std::make_shared<MailAppModule>(),
  };
  return list;
}
}  // namespace

WorkspaceModule* workspaceModule(const QString& tag) {
  for (const auto& module : modules())
    if (module->eventTag() == tag) return module.get();
  return nullptr;
}

QStringList workspaceModuleTags() {
  QStringList tags;
  for (const auto& module : modules()) tags << module->eventTag();
  return tags;
}

ModuleRegistry& moduleRegistry() {
  static ModuleRegistry registry(
      std::vector<std::shared_ptr<AppModule>>(modules().begin(), modules().end()));
  return registry;
}
