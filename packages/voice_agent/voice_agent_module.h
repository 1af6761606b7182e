#pragma once
// The voice agent mini-app ("openElevenAgent"): its QML types, its pages and its one
// registration, the current-user controller it shows the member's messages with.
#include "common/domain_resources/core/failure.h"
#include "common/domain_resources/injector.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class ElevenAgentController;

// The member as the transcript sees them: messages by this user id are the member's own.
class ElevenAgentCurrentUserController : public Controller {
  Q_OBJECT
  Q_PROPERTY(QString userId READ userId CONSTANT)
public:
  using Controller::Controller;
  QString userId() const;
};

// Registers the pages "ElevenAgentPage" and "ConversationAgentPage" with the router (once per
// process). The QML types (module "Tarvo.VoiceAgent") register themselves.
void registerVoiceAgentQml();

// The module's init: the QML side, then ElevenAgentCurrentUserController (permanent, once).
QCoro::Task<Either<void>> initElevenChat(ServiceLocator& locator);

// Opens the transcript from QML.
class ElevenAgentRoutes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  Q_INVOKABLE void openConversation(ElevenAgentController* controller);
};

// The module's routes.
class ElevenAgentRouter {
public:
  static inline const QString kMainPage =
      QStringLiteral("qrc:/Tarvo/VoiceAgent/ElevenAgentPage.qml");
  static inline const QString kConversationPage =
      QStringLiteral("qrc:/Tarvo/VoiceAgent/ConversationPage.qml");
  // Pushes the main page (route "ElevenAgentPage").
  static void openAgent();
  // Pushes the transcript of the main page's conversation (route "ConversationAgentPage").
  static void openConversationAgent(ElevenAgentController* controller);
};
