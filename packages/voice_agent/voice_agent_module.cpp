/*
 * Wires the voice agent into the app: initElvenChat first registers the two pages, then puts one
 * shared current-user controller into the registry. Navigation from QML goes through
 * ElevenAgentRoutes to ElevenAgentRouter, which pushes the transcript page with the caller's
 * controller as a page argument, so both pages work on the same conversation.
 */
#include "voice_agent/voice_agent_module.h"

#include "desktop/app_router.h"
#include "voice_agent/controllers/voice_agent_controller.h"

QString ElevenAgentCurrentUserController::userId() const {
  return ElevenAgentController::currentMemberId();
}

void ElevenAgentRoutes::openConversation(ElevenAgentController* controller) {
  ElevenAgentRouter::openConversationAgent(controller);
}

void registerVoiceAgentQml() {
  // The initialiser of a function-local static runs a single time, even under concurrent first
  // calls, so later calls fall straight through.
  static const bool once = [] {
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
  // A repeated init keeps the controller already registered instead of replacing it.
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

#include "moc_voice_agent_module.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
