#pragma once
// Builds what the account core's data package hands to the container: its HTTP clients, the
// account store and the keyring storage "public_storage".
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/secure_storage.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/network_util.h"
#include "object_store/object_store.h"

namespace account_data {

class DataModule {
public:
  // A new handle on the keyring, with the same settings as the sign-in package's "secure_storage",
  // so both reach the same entries.
  std::shared_ptr<SecureStorage> publicStorage() const;
  // Opens the account store "obx-super_app2" under the documents directory.
  QCoro::Task<std::shared_ptr<objectstore::Store>> asyncCreateStore() const;

  // CRM service: headers, access token; 60 s, 120 s, 120 s.
  std::shared_ptr<HttpClient> getCrmMainDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresh) const;
  // Core service: headers, access token; 60 s, 120 s, 60 s.
  std::shared_ptr<HttpClient> getUsersDio(const std::shared_ptr<HeadersInterceptor>& headers,
                                          const std::shared_ptr<RefreshInterceptor>& refresh) const;
  // Core service: headers only (no access token); 60 s, 120 s, 120 s.
  std::shared_ptr<HttpClient> getPlatformMainDio(
      const std::shared_ptr<HeadersInterceptor>& headers) const;
  // Core service: headers, access token; 60 s, 120 s, 60 s.
  std::shared_ptr<HttpClient> getPlatformUsersDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresh) const;

private:
  // Headers and access token, 60 s to connect and 120 s to receive.
  std::shared_ptr<HttpClient> signedInDio(const std::shared_ptr<HeadersInterceptor>& headers,
                                          const std::shared_ptr<RefreshInterceptor>& refresh,
                                          const QString& baseUrl, Milliseconds sendTimeout) const;

  NetworkUtil networkUtil_;
};

}  // namespace account_data
