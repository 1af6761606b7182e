/*
 * Assembles the keyring handle, the store and the HTTP clients of the account core. Three of the
 * four clients go through signedInDio, which fixes the interceptor order and the connect and
 * receive timeouts and leaves the host and send timeout to its caller; getPlatformMainDio builds
 * its own step list without the token step. The module keeps none of what it builds, so sharing an
 * instance is up to whoever asks for it.
 */
#include "account_data/data_module.h"

#include "account_data/store/store_schema.h"
#include "common/api_url.h"

namespace account_data {

namespace {
using std::chrono::seconds;
using Steps = QList<std::shared_ptr<Interceptor>>;
}  // namespace

std::shared_ptr<SecureStorage> DataModule::publicStorage() const {
  return std::make_shared<KeychainSecureStorage>();
}

QCoro::Task<std::shared_ptr<objectstore::Store>> DataModule::asyncCreateStore() const {
  co_return co_await account_store::openStore(
      objectstore::storeDirectory(QString::fromLatin1(account_store::kStoreDirectoryName)));
}

std::shared_ptr<HttpClient> DataModule::signedInDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh, const QString& baseUrl,
    Milliseconds sendTimeout) const {
  // The steps come from a callback because AuthInterceptor takes the very client being built,
  // which the caller cannot have beforehand.
  return networkUtil_.buildDio(
      [headers, refresh](HttpClient& client) {
        // AuthInterceptor is made per client, while headers and refresh are shared with whatever
        // else holds them.
        return Steps{headers, std::make_shared<AuthInterceptor>(client, refresh)};
      },
      baseUrl, seconds(60), seconds(120), sendTimeout);
}

std::shared_ptr<HttpClient> DataModule::getCrmMainDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return signedInDio(headers, refresh, ApiUrl::hosts().crmApi, seconds(120));
}

std::shared_ptr<HttpClient> DataModule::getUsersDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return signedInDio(headers, refresh, ApiUrl::hosts().coreApi, seconds(60));
}

std::shared_ptr<HttpClient> DataModule::getPlatformMainDio(
    const std::shared_ptr<HeadersInterceptor>& headers) const {
  // No RefreshInterceptor is asked for, since only AuthInterceptor would use it.
  return networkUtil_.buildDio([headers](HttpClient&) { return Steps{headers}; },
                               ApiUrl::hosts().coreApi, seconds(60), seconds(120), seconds(120));
}

std::shared_ptr<HttpClient> DataModule::getPlatformUsersDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return signedInDio(headers, refresh, ApiUrl::hosts().coreApi, seconds(60));
}

}  // namespace account_data
