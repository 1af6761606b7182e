/*
 * Builds the chat package's HTTP clients and opens its store. The two service clients differ in
 * their interceptors and default host, while the headers and refresher come from the caller, so
 * both can share them. The upload client has neither interceptors nor a base address.
 */
#include "conversation_data/data_module.h"

#include "common/api_url.h"
#include "conversation_data/store/store_schema.h"

namespace {
constexpr Milliseconds kConnect{60000};
constexpr Milliseconds kReceive{120000};
constexpr Milliseconds kSend{60000};
constexpr Milliseconds kUploadSend{300000};
}  // namespace

std::shared_ptr<HttpClient> ConversationDataModule::getSquadDio(
    const std::shared_ptr<HeadersInterceptor>& headers, const std::shared_ptr<AuthSession>& session,
    const std::shared_ptr<RefreshInterceptor>& refresher,
    const std::optional<QString>& baseUrl) const {
  return networkUtil_.buildDio(
      [=](HttpClient& client) {
        // The list is made inside the callback because AuthInterceptor needs the client being
        // built. The callback captures copies of the shared pointers, so they live as long as it
        // does.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("chat")),
            std::make_shared<AuthInterceptor>(client, refresher)};
      },
      baseUrl.value_or(ApiUrl::hosts().chatApi), kConnect, kReceive, kSend);
}

std::shared_ptr<HttpClient> ConversationDataModule::getCoreDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresher,
    const std::optional<QString>& baseUrl) const {
  return networkUtil_.buildDio(
      [=](HttpClient& client) {
        // Unlike the chat client, this one adds no AppInterceptor, so it needs no session.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AuthInterceptor>(client, refresher)};
      },
      baseUrl.value_or(ApiUrl::hosts().coreApi), kConnect, kReceive, kSend);
}

std::shared_ptr<HttpClient> ConversationDataModule::getUploadDio() const {
  // Sending may take five minutes here against one for the other clients.
  return networkUtil_.buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               QString(), kConnect, kReceive, kUploadSend);
}

QCoro::Task<std::shared_ptr<objectstore::Store>> ConversationDataModule::asyncCreateStore() const {
  co_return co_await conversation_store::openStore(
      objectstore::storeDirectory(QString::fromLatin1(conversation_store::kStoreDirectoryName)));
}
