/*
 * Connects a push provider to the application through one process-wide state that holds the
 * provider, the hooks and the live subscriptions. Tokens, whether requested or refreshed, pass
 * through one function that hands them to the registration use case when a member is signed in. A
 * foreground message may show a banner whose tap routes it, while an opened or launch message is
 * routed after a delay. configure() belongs before requestToken() and initPushNotifications():
 * both subscribe to the provider held at that moment and do not move to a later one.
 */
#include "notifications_data/push/firebase_manager.h"

#include "common/domain_resources/api_call.h"
#include "common/logger.h"

#include <qcoro/qcorotimer.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

struct State {
  // Stays non-null: configure() ignores a null provider and the test reset installs a new one, so
  // the callers below use it unchecked.
  std::shared_ptr<PushProvider> provider = std::make_shared<NoPushProvider>();
  FirebaseManagerHooks hooks;
  bool listenersInstalled = false;
  Subscription tokenRefresh;
  Subscription foreground;
  Subscription opened;
};

State& state() {
  static State s;
  return s;
}

// A chat push is logged as {data: ..., type: message}; QVariantMap iterates in key order.
QString dataText(const QVariantMap& data) {
  // The data map names the kind and the target, never a credential; keys only for anything else.
  QStringList parts;
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    const bool shown = it.key() == QLatin1String("type") || it.key() == QLatin1String("contact_id");
    parts << it.key() + QStringLiteral(": ") +
                 (shown ? it.value().toString() : QStringLiteral("..."));
  }
  return '{' + parts.join(QStringLiteral(", ")) + '}';
}

// Without a signed-in member or a registration hook the token is dropped, not queued. It gets
// registered when requestToken() runs again after sign-in.
void sendToken(const QString& token) {
  auto& s = state();
  const auto ssoId = s.hooks.currentSsoId ? s.hooks.currentSsoId() : std::nullopt;
  if (!ssoId || ssoId->isEmpty() || !s.hooks.setDeviceToken) return;
  auto useCase = s.hooks.setDeviceToken();
  if (useCase)
    useCase->call(SetDeviceTokenParams{token, *ssoId});  // not awaited; failures are logged there
}

void route(const PushMessage& message) {
  auto& s = state();
  if (s.hooks.routeMessage) s.hooks.routeMessage(message.data);
}

void routeLater(const PushMessage& message) {
  // The message is copied into the lambda because the caller's reference is gone when the timer
  // fires. The application object as context cancels the call if it is destroyed first. The
  // routing hook is looked up on firing, so one configured during the delay is still used.
  QTimer::singleShot(FirebaseManager::kRouteDelay, QCoreApplication::instance(),
                     [message] { route(message); });
}

void onForeground(const PushMessage& message) {
  auto& s = state();
  consoleLog(QStringLiteral("onMessage listen ") +
             (message.notification && message.notification->title ? *message.notification->title
                                                                  : QStringLiteral("null")) +
             ' ' + dataText(message.data));
  // Data-only messages end here, after being logged.
  if (!message.notification) return;
  if (FirebaseManager::isForOpenChat(message)) return;
  if (!s.hooks.hasNavigationContext || !s.hooks.hasNavigationContext()) return;
  if (!message.notification->title) return;
  // The tap routes at once, without the delay given to opened messages; a missing body is shown as
  // empty text.
  if (s.hooks.showBanner)
    s.hooks.showBanner(*message.notification->title, message.notification->body.value_or(QString()),
                       [message] { route(message); });
}

// Takes the provider by value so that the coroutine keeps it alive across the await even if the
// state gets another one.
QCoro::Task<void> routeInitialMessage(std::shared_ptr<PushProvider> provider) {
  const auto initial = co_await provider->getInitialMessage();
  if (!initial) co_return;
  consoleLog(QStringLiteral("initial push ") + dataText(initial->data));
  routeLater(*initial);
}

}  // namespace

// A numeric identifier is turned into text, so {"conversation_id": 7} gives "7". A missing, null
// or empty one gives none, and so does text that is not a JSON object.
std::optional<QString> pushConversationId(const QVariant& data) {
  QVariantMap map;
  if (data.typeId() == QMetaType::QVariantMap) {
    map = data.toMap();
  } else if (data.typeId() == QMetaType::QString) {
    const auto doc = QJsonDocument::fromJson(data.toString().toUtf8());
    if (!doc.isObject()) return std::nullopt;
    map = doc.object().toVariantMap();
  } else {
    return std::nullopt;
  }
  const QVariant id = map.value(QStringLiteral("conversation_id"));
  if (!id.isValid() || id.isNull()) return std::nullopt;
  const QString text = id.toString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

void FirebaseManager::configure(std::shared_ptr<PushProvider> provider,
                                FirebaseManagerHooks hooks) {
  auto& s = state();
  if (provider) s.provider = std::move(provider);
  auto keep = [](auto& current, auto& given) {
    if (given) current = std::move(given);
  };
  keep(s.hooks.currentSsoId, hooks.currentSsoId);
  keep(s.hooks.openConversationId, hooks.openConversationId);
  keep(s.hooks.hasNavigationContext, hooks.hasNavigationContext);
  keep(s.hooks.showBanner, hooks.showBanner);
  keep(s.hooks.routeMessage, hooks.routeMessage);
  keep(s.hooks.setDeviceToken, hooks.setDeviceToken);
}

QCoro::Task<void> FirebaseManager::initialize() {
  try {
    // A failure ends in the log and the awaiting caller sees a normal completion, so start-up can
    // go on without push.
    co_await state().provider->initialize();
  } catch (...) {
    consoleLog(QStringLiteral("Firebase initialization failed ") +
               exceptionText(std::current_exception()));
  }
}

QCoro::Task<void> FirebaseManager::initRemoteConfig() {
  try {
    co_await state().provider->fetchAndActivateRemoteConfig(kRemoteConfigFetchTimeout,
                                                            kRemoteConfigMinimumFetchInterval);
  } catch (...) {
    consoleLog(
        QStringLiteral("Unable to fetch remote config. Cached or default values will be used ") +
        exceptionText(std::current_exception()));
  }
}

QCoro::Task<void> FirebaseManager::requestToken() {
  auto& s = state();
  consoleLog(QStringLiteral("requestFirebaseToken"));
  // One follower of the refreshes for the whole process: a refresh registers the token once.
  if (!s.tokenRefresh.active()) {
    s.tokenRefresh = s.provider->onTokenRefresh().listen([](const QString& token) {
      consoleLog(QStringLiteral("OnFirebaseToken refresh: received"));
      sendToken(token);
    });
  }
  // The local copy keeps the provider alive while the call is suspended, even if configure()
  // replaces it meanwhile; getToken() and askPushNotifications() do the same.
  auto provider = s.provider;
  try {
    const auto token = co_await provider->getToken();
    // Logs that a token came, not its text.
    consoleLog(QStringLiteral("OnFirebaseToken ") +
               (token ? QStringLiteral("received") : QStringLiteral("null")));
    if (token) sendToken(*token);
  } catch (...) {
    consoleLog(QStringLiteral("getToken failed ") + exceptionText(std::current_exception()));
  }
}

// Errors of the provider pass through to the awaiting caller here; getCallPushToken() is the
// variant that turns them into none.
QCoro::Task<std::optional<QString>> FirebaseManager::getToken() {
  auto provider = state().provider;
  co_return co_await provider->getToken();
}

QCoro::Task<std::optional<QString>> FirebaseManager::getCallPushToken() {
  try {
    co_return co_await getToken();
  } catch (...) {
    co_return std::nullopt;
  }
}

void FirebaseManager::initPushNotifications() {
  auto& s = state();
  // Guards all the steps below: a second run would subscribe again and ask for the launch message
  // again.
  if (s.listenersInstalled) return;
  s.listenersInstalled = true;
  s.foreground = s.provider->onMessage().listen([](const PushMessage& m) { onForeground(m); });
  s.opened = s.provider->onMessageOpenedApp().listen([](const PushMessage& m) {
    consoleLog(QStringLiteral("onMessage listen  ") + dataText(m.data));
    routeLater(m);
  });
  // Not awaited: a QCoro task starts at once and continues by itself when the provider answers.
  routeInitialMessage(s.provider);
}

QCoro::Task<void> FirebaseManager::askPushNotifications() {
  auto provider = state().provider;
  co_await provider->requestPermission();
}

// With "c1" open, a push of type "message" whose data names "c1" gives true; one naming "c2", one
// of type "task" or one without an identifier gives false, and so may show a banner.
bool FirebaseManager::isForOpenChat(const PushMessage& message) {
  auto& s = state();
  const auto open = s.hooks.openConversationId ? s.hooks.openConversationId() : std::nullopt;
  if (!open) return false;
  if (message.data.value(QStringLiteral("type")).toString() != QLatin1String("message"))
    return false;
  const auto id = pushConversationId(message.data.value(QStringLiteral("data")));
  return id && *id == *open;
}

bool FirebaseManager::pushListenersInstalled() { return state().listenersInstalled; }

void FirebaseManager::resetForTesting() {
  auto& s = state();
  s.tokenRefresh.cancel();
  s.foreground.cancel();
  s.opened.cancel();
  // Clearing the flag lets initPushNotifications() subscribe again, on the provider that the next
  // configure() gives.
  s.listenersInstalled = false;
  s.provider = std::make_shared<NoPushProvider>();
  s.hooks = {};
}
