/*
 * Assembles a client for the chat host. The interceptor list comes from a callback because
 * AuthInterceptor takes the client being built; a given baseUrl replaces the configured host, and
 * one timeout value serves all three limits.
 */
#include "office_data/data_module.h"

#include "common/api_url.h"

std::shared_ptr<HttpClient> OfficeDataModule::officeDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh, const std::shared_ptr<AuthSession>& session,
    const std::optional<QString>& baseUrl) const {
  constexpr Milliseconds kTimeout{30000};
  return networkUtil_.buildDio(
      [=](HttpClient& client) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("chat")),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      baseUrl.value_or(ApiUrl::hosts().chatApi), kTimeout, kTimeout, kTimeout);
}
