#include "di/di.h"

#include "auth_data/interceptors/interceptors.h"
#include "auth_di/di.h"
#include "conversation_di/di.h"
#include "common/domain_resources/auth_session.h"
#include "websocket/websocket_module.h"

namespace {

// The realtime client's token requests go to the chat service with the common headers, the chat
// application's token and the access token, refreshed through the one shared refresh.
QList<std::shared_ptr<Interceptor>> websocketInterceptors(ServiceLocator& locator, HttpClient& client) {
  auto session = locator.get<AuthSession>();
  return {
      locator.get<HeadersInterceptor>(),
      std::make_shared<AppInterceptor>(session, QStringLiteral("chat")),
      std::make_shared<AuthInterceptor>(client, locator.get<RefreshInterceptor>()),
  };
}

}  // namespace

QCoro::Task<void> initDependencies(ServiceLocator& locator) {
  // 1. The common package: the session object.
  initCommonDi(locator);
  // 2. Sign-in: its data package, then its domain package.
  initAuthDi(locator);
  // 3. The realtime client and its use cases.
  initWebsocketDi(locator, &websocketInterceptors);
  // 4. The chat area: its data package, then its use cases.
  initConversationDi(locator);
  co_return;
}
