#include "app_shell/modules.h"

#include "common/logger.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "di/conversation.h"
#include "mail/mail_theme.h"
#include "ui_kit/controllers/i_current_user_provider.h"
#include "voice_agent/controllers/voice_agent_controller.h"

QCoro::Task<Either<void>> initConversation(ServiceLocator& locator) {
  // A failed registration throws; the registry turns that into the module's remembered failure.
  initConversationDi(locator);
  co_return Either<void>();
}

QCoro::Task<Either<void>> initMail(ServiceLocator&) {
  if (!AppRouter::isPageRegistered(QStringLiteral("MailMainPage"))) registerMailPages();
  co_return Either<void>();
}

void wireVoiceAgentMember(const ICurrentUserProvider& users) {
  ElevenAgentController::setUserIdProvider([&users]() -> std::optional<qint64> {
    const std::optional<CurrentUserModel> user = users.coreUserModel();
    if (!user) return std::nullopt;
    return user->userId;
  });
}

void wireConversationView(const ICurrentUserProvider& users) {
  MessagesController::setCurrentUserLookup([&users] {
    const std::optional<CurrentUserModel> user = users.coreUserModel();
    return user ? user->ssoId.value_or(QString()) : QString();
  });
  // A chat of its own window: the same page in the desktop layout; a second opening focuses it.
  MessagesController::setWindowOpener([](const QString& conversationId, const QString& title) {
    DesktopWindows::instance().openChat(
        QStringLiteral("qrc:/Tarvo/Conversation/MessagesPage.qml"), conversationId, title,
        {{QStringLiteral("conversationId"), conversationId}, {QStringLiteral("desktop"), true}});
  });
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

ModuleRegistry& moduleRegistry() {
  static ModuleRegistry registry(
      std::vector<std::shared_ptr<AppModule>>(modules().begin(), modules().end()));
  return registry;
}
