#pragma once
// What the chat data package builds for the container: its three HTTP clients and its store.
//   getSquadDio    the chat service: common headers, the "chat" application token, the access
//                  token with the shared refresh; 60 s to connect, 120 s to receive, 60 s to send;
//   getCoreDio     the core service: common headers and the access token; the same time-outs;
//   getUploadDio   absolute addresses of storage hosts: no headers and no tokens; 300 s to send.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"
#include "object_store/object_store.h"

class ConversationDataModule {
public:
  std::shared_ptr<HttpClient> getSquadDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<AuthSession>& session,
      const std::shared_ptr<RefreshInterceptor>& refresher,
      const std::optional<QString>& baseUrl = std::nullopt) const;
  std::shared_ptr<HttpClient> getCoreDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresher,
      const std::optional<QString>& baseUrl = std::nullopt) const;
  std::shared_ptr<HttpClient> getUploadDio() const;
  // Opens "obx-conversation" in the application's documents folder.
  QCoro::Task<std::shared_ptr<objectstore::Store>> asyncCreateStore() const;

private:
  NetworkUtil networkUtil_;
};
