/*
 * Obtains connection tokens for the realtime server over HTTP and wires the package into the
 * service locator. A token request goes from the repository's provider through the named HTTP
 * client, and its outcome is sorted into a text, a refusal (none) or a thrown error. Registration
 * only hands over builders; each use case builder resolves the repository, whose own builder
 * resolves the client.
 */
#include "realtime/realtime_module.h"

#include "common/api_url.h"
#include "realtime/realtime_usecases.h"

namespace {

// The client is taken by value so that the coroutine frame keeps it alive while the request is in
// flight.
QCoro::Task<std::optional<QString>> requestToken(std::shared_ptr<HttpClient> dio) {
  HttpRequestOptions options = dio->request("POST", QStringLiteral("api/realtime/token/"));
  HttpResult result = co_await dio->fetch(std::move(options));
  if (!result) {
    const HttpError& error = result.error();
    // Without a response, as after a time-out, the status is -1; it matches neither refusal code,
    // so the failure is thrown.
    const int status = error.response ? error.response->statusCode : -1;
    if (status == 401 || status == 403) co_return std::nullopt;
    throw RealtimeTokenError(QStringLiteral("token request failed: %1 %2")
                                 .arg(enumText(error.kind))
                                 .arg(status)
                                 .toStdString());
  }
  const Json& body = result->data;
  if (!body.is_object()) co_return std::nullopt;
  auto it = body.find("token");
  if (it == body.end() || it->is_null()) co_return std::nullopt;
  // A token that is not a string is passed on as its JSON text: {"token": 42} gives "42".
  co_return it->is_string() ? fromStd(it->get<std::string>()) : fromStd(it->dump());
}

}  // namespace

std::shared_ptr<HttpClient> WebsocketModule::getWebsocketDio(
    const NetworkUtil::InterceptorsFactory& interceptors) const {
  return networkUtil_.buildDio(interceptors, ApiUrl::hosts().chatApi, Milliseconds(30000),
                               Milliseconds(30000), Milliseconds(30000));
}

RealtimeRepository::TokenProvider WebsocketModule::tokenProvider(std::shared_ptr<HttpClient> dio) {
  return [dio = std::move(dio)] { return requestToken(dio); };
}

std::shared_ptr<RealtimeRepository> WebsocketModule::getRealtimeRepository(
    std::shared_ptr<HttpClient> dio) const {
  return std::make_shared<RealtimeRepository>(ApiUrl::hosts().realtimeWebsocket,
                                              tokenProvider(std::move(dio)));
}

void initWebsocketDi(ServiceLocator& locator, const WebsocketInterceptorsFactory& interceptors) {
  auto module = std::make_shared<WebsocketModule>();
  // The builders below keep this raw pointer, so the locator must outlive them.
  ServiceLocator* l = &locator;
  locator.registerFactory<HttpClient>(
      [module, l, interceptors] {
        return module->getWebsocketDio([l, interceptors](HttpClient& client) {
          // An empty factory gives a client no interceptors here; calling an empty std::function
          // would throw.
          return interceptors ? interceptors(*l, client) : QList<std::shared_ptr<Interceptor>>{};
        });
      },
      websocketDioName);
  locator.registerLazy<RealtimeRepository>(
      [module, l] { return module->getRealtimeRepository(l->get<HttpClient>(websocketDioName)); });
  // Resolved inside each builder, not here, so registering the use cases does not itself ask for
  // the repository.
  auto repo = [l] { return l->get<RealtimeRepository>(); };
  locator.registerLazy<ConnectRealtimeUseCase>(
      [repo] { return std::make_shared<ConnectRealtimeUseCase>(repo()); });
  locator.registerLazy<DisconnectRealtimeUseCase>(
      [repo] { return std::make_shared<DisconnectRealtimeUseCase>(repo()); });
  locator.registerLazy<StreamRealtimeEventsUseCase>(
      [repo] { return std::make_shared<StreamRealtimeEventsUseCase>(repo()); });
  locator.registerLazy<StreamRealtimeReconnectedUseCase>(
      [repo] { return std::make_shared<StreamRealtimeReconnectedUseCase>(repo()); });
  locator.registerLazy<SubscribeConversationUseCase>(
      [repo] { return std::make_shared<SubscribeConversationUseCase>(repo()); });
  locator.registerLazy<SubscribeOfficeUseCase>(
      [repo] { return std::make_shared<SubscribeOfficeUseCase>(repo()); });
  locator.registerLazy<UnsubscribeConversationUseCase>(
      [repo] { return std::make_shared<UnsubscribeConversationUseCase>(repo()); });
  locator.registerLazy<UnsubscribeOfficeUseCase>(
      [repo] { return std::make_shared<UnsubscribeOfficeUseCase>(repo()); });
  locator.registerLazy<WhenSubscribedUseCase>(
      [repo] { return std::make_shared<WhenSubscribedUseCase>(repo()); });
}
