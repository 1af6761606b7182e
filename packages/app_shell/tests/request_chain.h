#pragma once
// The request chain's shared pieces the relationship mini-app's controllers start on, as the
// application's start-up registers them before any module opens: the session, the headers step
// and the one token refresh, with tokens held in memory. Each is registered only when missing.
#include "auth_data/tests/auth_fixture.h"

inline void ensureRequestChain() {
  auto& l = getIt();
  static auto session = std::make_shared<AuthSession>();
  static auto storage = std::make_shared<MemorySecureStorage>();
  static auto local = std::make_shared<AuthLocalSourceImpl>(storage);
  static auto headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.4.0", "57"};
  });
  if (!l.isRegistered<AuthSession>()) l.registerLazy<AuthSession>([] { return session; });
  if (!l.isRegistered<HeadersInterceptor>())
    l.registerLazy<HeadersInterceptor>([] { return headers; });
  if (!l.isRegistered<RefreshInterceptor>()) {
    static auto refresher = std::make_shared<RefreshInterceptor>(
        std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers)), local,
        l.get<AuthSession>());
    runTask(local->setTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1")));
    l.registerLazy<RefreshInterceptor>([] { return refresher; });
  }
  l.get<AuthSession>()->setApps({App{QStringLiteral("networking"), QStringLiteral("net-token")}});
}
