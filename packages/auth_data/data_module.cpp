/*
 * Builds a new keyring store or sign-in client on each call and keeps neither.
 */
#include "auth_data/data_module.h"

#include "common/api_url.h"

std::shared_ptr<SecureStorage> DataModule::publicStorage() const {
  return std::make_shared<KeychainSecureStorage>();
}

std::shared_ptr<HttpClient> DataModule::getAuthDio(
    const std::shared_ptr<HeadersInterceptor>& headers) const {
  // No AuthInterceptor here: the token refresh uses this client and must not set off another
  // refresh.
  return networkUtil_.buildDio(
      [headers](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{headers}; },
      ApiUrl::hosts().coreApi);
}
