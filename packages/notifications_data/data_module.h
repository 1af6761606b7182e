#pragma once
// Builds the notifications service's HTTP client.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/network_util.h"

class NotificationsDataModule {
public:
  // Notifications service: headers, organisation, access token; 60 s, 120 s, 60 s.
  std::shared_ptr<HttpClient> notificationsDio(
      const std::shared_ptr<AuthSession>& session,
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresh) const;

private:
  NetworkUtil networkUtil_;
};
