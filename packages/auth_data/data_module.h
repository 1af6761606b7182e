#pragma once
// Builds what the sign-in data package hands to the container: the secure store and the sign-in
// client.
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/secure_storage.h"
#include "common/domain_resources/network_util.h"

class DataModule {
public:
  // A new handle on the keyring; every handle sees the same entries.
  std::shared_ptr<SecureStorage> publicStorage() const;
  // A new sign-in client on the core service: default time-outs, the common headers only.
  std::shared_ptr<HttpClient> getAuthDio(const std::shared_ptr<HeadersInterceptor>& headers) const;

private:
  NetworkUtil networkUtil_;
};
