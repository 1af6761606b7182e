#pragma once
// Builds what the agents data package hands to the container: the two agents-service clients and
// the agents store.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"
#include "object_store/object_store.h"

class SquadDataModule {
public:
  // The agents-service client sending the "squad" application's token: common headers, the
  // application token, the access token (retried once through this client after a refresh).
  std::shared_ptr<HttpClient> getSquadDio(const std::shared_ptr<AuthSession>& session,
                                          const std::shared_ptr<HeadersInterceptor>& headers,
                                          const std::shared_ptr<RefreshInterceptor>& refresh) const;
  // The same client without the application token.
  std::shared_ptr<HttpClient> getCommonSquadDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresh) const;
  // Opens the agents store in "obx-squad" under the documents folder.
  QCoro::Task<std::shared_ptr<objectstore::Store>> asyncCreateStore() const;

private:
  NetworkUtil networkUtil_;
};
