#pragma once
// Registrations of the realtime package: the realtime HTTP client "websocketDio" (a factory), the
// one RealtimeRepository of the process and its eight use cases.
#include "common/domain_resources/injector.h"
#include "common/domain_resources/network_util.h"
#include "realtime/realtime_repository.h"

// Gives the interceptors of one new "websocketDio" client, in order, before the logging step
// that NetworkUtil appends: the headers step, the application step for "chat", the authorisation
// step bound to that client with the shared refresh step. The sign-in package supplies them.
using WebsocketInterceptorsFactory =
    std::function<QList<std::shared_ptr<Interceptor>>(ServiceLocator& locator, HttpClient& client)>;

class WebsocketModule {
public:
  // A new client on the chat service, 30 s to connect, receive and send.
  std::shared_ptr<HttpClient> getWebsocketDio(
      const NetworkUtil::InterceptorsFactory& interceptors) const;
  // A new repository for the realtime server of ApiHosts, its tokens fetched through `dio`.
  std::shared_ptr<RealtimeRepository> getRealtimeRepository(std::shared_ptr<HttpClient> dio) const;

  // The token provider: POST "api/realtime/token/" without a body. A JSON object answer gives the
  // text of its "token" (none when absent or null), any other body none; 401 and 403 give none;
  // every other failure is thrown on.
  static RealtimeRepository::TokenProvider tokenProvider(std::shared_ptr<HttpClient> dio);

private:
  NetworkUtil networkUtil_;
};

// Thrown by the token provider for a failure other than a refusal, so the client retries.
class RealtimeTokenError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline const QString websocketDioName = QStringLiteral("websocketDio");

// Adds the realtime registrations to the container.
void initWebsocketDi(ServiceLocator& locator, const WebsocketInterceptorsFactory& interceptors);
