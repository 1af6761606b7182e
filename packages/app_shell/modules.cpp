#include "app_shell/modules.h"

#include "common/logger.h"
#include "desktop/app_router.h"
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
