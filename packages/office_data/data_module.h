#pragma once
// Builds the office HTTP client: the chat service's address; the shared headers, the "chat"
// application's token, the access token with the shared refresh (the logger last); 30 s to
// connect, receive and send.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"

class OfficeDataModule {
public:
  std::shared_ptr<HttpClient> officeDio(const std::shared_ptr<HeadersInterceptor>& headers,
                                        const std::shared_ptr<RefreshInterceptor>& refresh,
                                        const std::shared_ptr<AuthSession>& session,
                                        const std::optional<QString>& baseUrl = std::nullopt) const;

private:
  NetworkUtil networkUtil_;
};
