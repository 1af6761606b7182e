#pragma once
// The mini-apps of the workspace and the one registry that holds them, in this order:
// relationship network, voice agent, chat, CRM, hiring, mail.
#include "app_shell/module_registry.h"
#include "relationship/networking_module.h"
#include "voice_agent/voice_agent_module.h"

class ICurrentUserProvider;

#include <QStringList>
#include <functional>

// A module of the workspace. Its package, when built in, supplies how the module registers
// itself (`setInit`) and which page opens it (`setOpen`); a module whose package registers
// everything at start-up has nothing to initialise. A module whose screens are not in this build
// yet has no main page: opening it only says so in the log.
class WorkspaceModule : public AppModule {
public:
  using Init = std::function<QCoro::Task<Either<void>>(ServiceLocator&)>;
  using Open = std::function<void()>;

  WorkspaceModule(QString eventTag, QString mainPage)
      : tag_(std::move(eventTag)), mainPage_(std::move(mainPage)) {}

  QString eventTag() const override { return tag_; }
  QString mainPage() const { return mainPage_; }
  // Whether its package supplied how the module opens (else it pushes its main page, if any).
  bool hasOpen() const { return bool(open_); }
  QCoro::Task<Either<void>> init(ServiceLocator& locator) override;
  void open() override;

  void setInit(Init init) { init_ = std::move(init); }
  void setOpen(Open open) { open_ = std::move(open); }

private:
  QString tag_;
  QString mainPage_;
  Init init_;
  Open open_;
};

// The relationship mini-app: its init registers the data layer (opening the relationship store);
// opening it puts the seven global controllers for the member and pushes its main page.
class NetworkingAppModule : public WorkspaceModule {
public:
  NetworkingAppModule() : WorkspaceModule(QStringLiteral("openNetworking"), QString()) {
    setInit(&networking::initNetworking);
    setOpen(&networking::openNetworking);
  }
};
class ElevenAgentAppModule : public WorkspaceModule {
public:
  // Registers the voice agent's QML types, pages and its current-user controller when first opened.
  ElevenAgentAppModule()
      : WorkspaceModule(QStringLiteral("openElevenAgent"), QStringLiteral("ElevenAgentPage")) {
    setInit(&initElevenChat);
  }
};
// The chat module's initialisation: the chat data layer and its use cases join the container.
QCoro::Task<Either<void>> initConversation(ServiceLocator& locator);

class ConversationAppModule : public WorkspaceModule {
public:
  ConversationAppModule() : WorkspaceModule(QStringLiteral("openConversations"), QString()) {
    setInit(&initConversation);
  }
};
// The CRM's data registrations are added at start-up (di/crm.cpp), so this module has nothing to
// initialise; each opening pushes a new CRM main page.
class CrmAppModule : public WorkspaceModule {
public:
  CrmAppModule();
};
// The hiring area's data registrations are added at start-up (di/hrm.cpp), so this module has
// nothing to initialise; each opening pushes a new hiring main page. The launcher's hiring tile
// posts its tag, "openHrm", on the app-wide bus.
class HrmAppModule : public WorkspaceModule {
public:
  HrmAppModule();
};
// Mail's data is registered at start-up, and so is its page ("MailMainPage"), which the desktop
// shell's mail section embeds; the first opening makes sure the page name is known, then each
// opening pushes the page as a page of its own.
QCoro::Task<Either<void>> initMail(ServiceLocator& locator);

class MailAppModule : public WorkspaceModule {
public:
  MailAppModule() : WorkspaceModule(QStringLiteral("openMail"), QStringLiteral("MailMainPage")) {
    setInit(&initMail);
  }
};

// The voice agent's member turns carry the user id of the member `users` holds at that moment
// ("0" while nobody is signed in). Start-up wires the account's current-user controller here.
void wireVoiceAgentMember(const ICurrentUserProvider& users);
// The CRM's screens learn the signed-in member (and when it changes) from `users`.
class CurrentUserController;
void wireCrmMember(CurrentUserController& users);
// The member's workspace keeps the one task controller, for the today panel and the task sheets.
void wireShellTasks();
// The chat's background services as the member's services, logout's last "away" and taps on chat
// notifications.
class CurrentUserController;
void wireChatServices(CurrentUserController& users);
// The conversation view's signed-in member, its chat windows and its new-meeting sheet.
void wireConversationView(const ICurrentUserProvider& users);

// The modules of the application, by tag, for packages to supply their init and open steps.
WorkspaceModule* workspaceModule(const QString& tag);
// Every module's tag, in the registry's order.
QStringList workspaceModuleTags();

// The one registry of the application, created at first use.
ModuleRegistry& moduleRegistry();
