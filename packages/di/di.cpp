#include "di/di.h"

#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/auth_session.h"
#include "di/account.h"
#include "di/agents.h"
#include "di/auth.h"
#include "di/calls.h"
#include "di/crm.h"
#include "di/hrm.h"
#include "di/mail.h"
#include "di/notifications.h"
#include "di/office.h"
#include "realtime/realtime_module.h"
#include "tasks_data/injector.h"

namespace {

// The realtime client's token requests go to the chat service with the common headers, the chat
// application's token and the access token, refreshed through the one shared refresh.
QList<std::shared_ptr<Interceptor>> websocketInterceptors(ServiceLocator& locator,
                                                          HttpClient& client) {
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
  // 4. The account core: its data package (opens the account store), then its domain package.
  co_await initAccountDi(locator);
  // 5. The AI agents (after the account core): opens the agents store.
  co_await initAgentsDi(locator);
  // 6. Hiring: its clients, repositories and use cases (after the agents, before mail; nothing is
  // sent before a hiring screen asks).
  initHrmDi(locator);
  // 7. Mail: the core service's mail endpoints, the JMAP client, the repository, the use cases.
  initMailDi(locator);
  // 8. The task service: its clients, repositories and use cases (after hiring and mail, before
  // the CRM; nothing is sent before a tasks screen asks).
  tms::initTmsDi(locator);
  // 9. The CRM: its clients, repositories and use cases (built when a CRM screen first asks).
  initCrmDi(locator);
  // 10. Notifications: the service client, its use cases and the push manager's platform layer.
  initNotificationsDi(locator);
  // 11. Calls: the calls client, repository and use cases (the call history reads them before the
  // calls module itself starts).
  initCallsDi(locator);
  // 12. The virtual office: its client on the chat service, repository and use cases (nothing is
  // sent before the office page or a knock asks).
  initOfficeDi(locator);
}
