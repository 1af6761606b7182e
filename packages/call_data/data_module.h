#pragma once
// Builds the calls HTTP client: the chat service's address; the shared headers, the "chat"
// application's token, the call's own application token where one was recorded, the access token
// with the shared refresh; 30 s to connect, receive and send.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"

class CallDataModule {
public:
  std::shared_ptr<HttpClient> callsDio(const std::shared_ptr<HeadersInterceptor>& headers,
                                       const std::shared_ptr<RefreshInterceptor>& refresh,
                                       const std::shared_ptr<AuthSession>& session,
                                       const std::optional<QString>& baseUrl = std::nullopt) const;

private:
  NetworkUtil networkUtil_;
};
