/*
 * Tells the locator how to build the calls' client, API service and repository, each asking for
 * what it needs only when it is made. It also ties the recorded call tokens to the member's
 * session.
 */
#include "call_data/injector.h"

#include "call_data/call_app_token_interceptor.h"
#include "call_data/call_repository_impl.h"
#include "call_data/data_module.h"

ServiceLocator& initCallData(ServiceLocator& locator) {
  // Shared with the factory below, which keeps the module alive after this function has returned.
  auto module = std::make_shared<CallDataModule>();
  // The factories keep this address, so the locator must outlive them and must not be moved.
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->callsDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>(),
                                l->get<AuthSession>());
      },
      QStringLiteral("calls_dio"));
  locator.registerLazy<CallApiService>([l] {
    return std::make_shared<CallApiService>(l->get<HttpClient>(QStringLiteral("calls_dio")));
  });
  locator.registerLazy<CallRepository>(
      [l] { return std::make_shared<CallRepositoryImpl>(l->get<CallApiService>()); });
  // The tokens of single calls are the member's.
  MemberLifetime::instance().addForProcess(QStringLiteral("call tokens"),
                                           [](MemberEnd) { CallAppTokenInterceptor::forgetAll(); });
  return locator;
}
