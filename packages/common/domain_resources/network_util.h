#pragma once
// Builds every HTTP client of the system from a base address, time-outs and its interceptors.
#include "common/domain_resources/http_client.h"

#include <optional>

class NetworkUtil {
public:
  using InterceptorsFactory =
      std::function<QList<std::shared_ptr<Interceptor>>(HttpClient& client)>;

  // Defaults: 15 s to connect, 30 s to receive, 30 s to send. The factory gets the new client
  // (an interceptor may need it to repeat a request); its interceptors are added in its order,
  // and one logging interceptor last.
  std::shared_ptr<HttpClient> buildDio(
      const InterceptorsFactory& interceptorsFactory, const QString& baseUrl,
      std::optional<Milliseconds> connectTimeout = std::nullopt,
      std::optional<Milliseconds> receiveTimeout = std::nullopt,
      std::optional<Milliseconds> sendTimeout = std::nullopt) const;
};
