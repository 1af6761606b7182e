#pragma once
// The application's single point of contact with the push service: initialisation, remote
// configuration, the device token and its registration at the notifications service, and the
// routing of received messages. Static operations over one process-wide state.
#include "notifications_data/push/push_provider.h"
#include "notifications_domain/usecases/notifications_usecases.h"

#include <functional>
#include <memory>

// What the push manager needs of the rest of the application, given once at start-up.
struct FirebaseManagerHooks {
  // The signed-in member's single-sign-on identifier, if any.
  std::function<std::optional<QString>()> currentSsoId;
  // The identifier of the conversation open on screen, if any.
  std::function<std::optional<QString>()> openConversationId;
  // Whether a window (navigation context) exists.
  std::function<bool()> hasNavigationContext;
  // Shows the in-app banner at the top of the window; `onTap` routes the message.
  std::function<void(const QString& title, const QString& body, std::function<void()> onTap)>
      showBanner;
  // Turns a message's data map into a deep link and opens it.
  std::function<void(const QVariantMap& data)> routeMessage;
  // The registration use case (resolved when a token is to be registered).
  std::function<std::shared_ptr<SetDeviceTokenUseCase>()> setDeviceToken;
};

class FirebaseManager {
public:
  static constexpr std::chrono::seconds kRemoteConfigFetchTimeout{30};
  static constexpr std::chrono::seconds kRemoteConfigMinimumFetchInterval{1800};
  static constexpr std::chrono::milliseconds kRouteDelay{1000};

  // Sets the platform layer (when given; until then it is this platform's `NoPushProvider`) and
  // the hooks that are set in `hooks`; hooks left empty keep what an earlier call gave (the
  // notifications registrations give the registration, the application shell the rest).
  static void configure(std::shared_ptr<PushProvider> provider, FirebaseManagerHooks hooks);

  static QCoro::Task<void> initialize();
  static QCoro::Task<void> initRemoteConfig();
  // Registers the current token and follows its refreshes (followed once per process, however
  // often this runs).
  static QCoro::Task<void> requestToken();
  static QCoro::Task<std::optional<QString>> getToken();
  // The same token as getToken; any error gives none.
  static QCoro::Task<std::optional<QString>> getCallPushToken();
  // Installs the message listeners once per process and routes the launch message.
  static void initPushNotifications();
  static QCoro::Task<void> askPushNotifications();

  // Whether a message is a chat message for the conversation open on screen.
  static bool isForOpenChat(const PushMessage& message);
  static bool pushListenersInstalled();

  // Tests only: forget the listeners, the refresh subscription and the configuration.
  static void resetForTesting();
};

// The "conversation_id" of a chat push's "data" (an object, or text holding one), if any.
std::optional<QString> pushConversationId(const QVariant& data);
