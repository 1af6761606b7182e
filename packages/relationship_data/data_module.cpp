/*
 * Builds HTTP clients that share their timeouts and differ in host and interceptors, and opens the
 * relationship store. What a client adds to its requests is decided by the interceptor list its
 * callback returns.
 */
#include "relationship_data/data_module.h"

#include "common/api_url.h"
#include "relationship_data/store/store_schema.h"

namespace networking {

namespace {
constexpr Milliseconds kConnect{60000};
constexpr Milliseconds kReceive{120000};
constexpr Milliseconds kSend{60000};
}  // namespace

std::shared_ptr<HttpClient> DataModule::getRelationshipClient(
    std::shared_ptr<AuthSession> session, std::shared_ptr<HeadersInterceptor> headers,
    std::shared_ptr<RefreshInterceptor> refresh) const {
  // The callback receives the client being built because AuthInterceptor needs that same client.
  return networkUtil_.buildDio(
      [session = std::move(session), headers = std::move(headers),
       refresh = std::move(refresh)](HttpClient& client) {
        // The application and access-token interceptors are made per client, while the headers and
        // refresh interceptors are the shared instances handed in.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("networking")),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().relationshipApi, kConnect, kReceive, kSend);
}

std::shared_ptr<HttpClient> DataModule::getMediaClient(
    std::shared_ptr<HeadersInterceptor> headers) const {
  // Uses the same host and timeouts as the relationship client, but leaves out both token
  // interceptors.
  return networkUtil_.buildDio(
      [headers = std::move(headers)](HttpClient&) {
        return QList<std::shared_ptr<Interceptor>>{headers};
      },
      ApiUrl::hosts().relationshipApi, kConnect, kReceive, kSend);
}

std::shared_ptr<HttpClient> DataModule::getMainClient(
    std::shared_ptr<HeadersInterceptor> headers,
    std::shared_ptr<RefreshInterceptor> refresh) const {
  return networkUtil_.buildDio(
      [headers = std::move(headers), refresh = std::move(refresh)](HttpClient& client) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().coreApi, kConnect, kReceive, kSend);
}

QCoro::Task<std::shared_ptr<objectstore::Store>> DataModule::asyncCreateStore() const {
  // A failure to open the store reaches whoever awaits this task.
  co_return co_await networking_store::openStore(objectstore::documentsDirectory() + '/' +
                                                 networking_store::kStoreDirectoryName);
}

}  // namespace networking
