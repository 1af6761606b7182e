/*
 * Sets up the HTTP client for the notification host with its interceptors and timeouts.
 */
#include "notifications_data/data_module.h"

#include "common/api_url.h"

std::shared_ptr<HttpClient> NotificationsDataModule::notificationsDio(
    const std::shared_ptr<AuthSession>& session, const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  using std::chrono::seconds;
  return networkUtil_.buildDio(
      [session, headers, refresh](HttpClient& client) {
        // Built in a callback because AuthInterceptor needs the client itself, which exists only
        // once buildDio calls back.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<OrganizationInterceptor>(session),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().notificationApi, seconds(60), seconds(120), seconds(60));
}
