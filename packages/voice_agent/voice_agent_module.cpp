#include "voice_agent/voice_agent_module.h"

#include "desktop/app_router.h"
#include "voice_agent/controllers/voice_agent_controller.h"
#include "voice_agent/controllers/voice_agent_orb_state.h"

#include <QQmlEngine>

QString ElevenAgentCurrentUserController::userId() const {
  return ElevenAgentController::currentMemberId();
}

namespace {
// Opens the transcript from QML.
class ElevenAgentRoutes : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE void openConversation(ElevenAgentController* controller) {
    ElevenAgentRouter::openConversationAgent(controller);
  }
};
}  // namespace

void registerVoiceAgentQml() {
  static const bool once = [] {
    const char* uri = "Tarvo.ElevenAgent";
    qmlRegisterType<ElevenAgentController>(uri, 1, 0, "ElevenAgentController");
    qmlRegisterType<ElevenAgentOrbState>(uri, 1, 0, "ElevenAgentOrbState");
    qmlRegisterUncreatableType<AgentChatMessages>(uri, 1, 0, "AgentChatMessages",
                                                  QStringLiteral("made by the controller"));
    qmlRegisterSingletonType<ElevenAgentRoutes>(
        uri, 1, 0, "ElevenAgentRoutes",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new ElevenAgentRoutes; });
    AppRouter::registerPage(QStringLiteral("ElevenAgentPage"), ElevenAgentRouter::kMainPage);
    AppRouter::registerPage(QStringLiteral("ConversationAgentPage"),
                            ElevenAgentRouter::kConversationPage);
    return true;
  }();
  (void)once;
}

QCoro::Task<Either<void>> initElevenChat(ServiceLocator&) {
  registerVoiceAgentQml();
  auto& registry = ControllerRegistry::instance();
  if (!registry.isRegistered<ElevenAgentCurrentUserController>())
    registry.put(std::make_shared<ElevenAgentCurrentUserController>(), {}, true);
  co_return Either<void>();
}

void ElevenAgentRouter::openAgent() {
  AppRouter::pushSlideRight(kMainPage, {}, QStringLiteral("ElevenAgentPage"));
}

void ElevenAgentRouter::openConversationAgent(ElevenAgentController* controller) {
  AppRouter::pushSlideRight(kConversationPage,
                            {{QStringLiteral("controller"), QVariant::fromValue(controller)}},
                            QStringLiteral("ConversationAgentPage"));
}

#include "voice_agent_module.moc"
