#include "common/domain_resources/network_util.h"

std::shared_ptr<HttpClient> NetworkUtil::buildDio(const InterceptorsFactory& interceptorsFactory,
                                                  const QString& baseUrl,
                                                  std::optional<Milliseconds> connectTimeout,
                                                  std::optional<Milliseconds> receiveTimeout,
                                                  std::optional<Milliseconds> sendTimeout) const {
  auto client = std::make_shared<HttpClient>(HttpClientOptions{
      .baseUrl = baseUrl,
      .connectTimeout = connectTimeout.value_or(Milliseconds(15000)),
      .receiveTimeout = receiveTimeout.value_or(Milliseconds(30000)),
      .sendTimeout = sendTimeout.value_or(Milliseconds(30000)),
  });
  if (interceptorsFactory)
    for (auto& interceptor : interceptorsFactory(*client))
      client->addInterceptor(std::move(interceptor));
  client->addInterceptor(std::make_shared<LogInterceptor>());
  return client;
}
