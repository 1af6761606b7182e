#pragma once
// Builds what every relationship repository stands on: the relationship store and the three
// HTTP clients.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"
#include "object_store/object_store.h"

namespace networking {

class DataModule {
public:
  // The relationship service with sign-in: common headers, the "networking" application's token,
  // the access token (repeated once on this client after a refresh); 60 s / 120 s / 60 s.
  std::shared_ptr<HttpClient> getRelationshipClient(
      std::shared_ptr<AuthSession> session, std::shared_ptr<HeadersInterceptor> headers,
      std::shared_ptr<RefreshInterceptor> refresh) const;
  // Common headers only: uploads to pre-signed addresses carry no sign-in.
  std::shared_ptr<HttpClient> getMediaClient(std::shared_ptr<HeadersInterceptor> headers) const;
  // The core service with the access token.
  std::shared_ptr<HttpClient> getMainClient(std::shared_ptr<HeadersInterceptor> headers,
                                            std::shared_ptr<RefreshInterceptor> refresh) const;
  // Opens "obx-networking_app2" under the documents folder.
  QCoro::Task<std::shared_ptr<objectstore::Store>> asyncCreateStore() const;

private:
  NetworkUtil networkUtil_;
};

}  // namespace networking
