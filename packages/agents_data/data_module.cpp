#include "agents_data/data_module.h"

#include "agents_data/store/store_schema.h"
#include "common/api_url.h"

namespace {
constexpr Milliseconds kConnect{60000};
constexpr Milliseconds kReceive{120000};
constexpr Milliseconds kSend{60000};
}  // namespace

std::shared_ptr<HttpClient> SquadDataModule::getSquadDio(
    const std::shared_ptr<AuthSession>& session, const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return networkUtil_.buildDio(
      [=](HttpClient& client) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("squad")),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().squadApi, kConnect, kReceive, kSend);
}

std::shared_ptr<HttpClient> SquadDataModule::getCommonSquadDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return networkUtil_.buildDio(
      [=](HttpClient& client) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().squadApi, kConnect, kReceive, kSend);
}

QCoro::Task<std::shared_ptr<objectstore::Store>> SquadDataModule::asyncCreateStore() const {
  co_return co_await agents_store::openStore(objectstore::documentsDirectory() + '/' +
                                             agents_store::kStoreDirectoryName);
}
