#pragma once
// Builds mail's two HTTP clients: the core service's (the member's access token and organisation
// domain) and the JMAP server's (no base address, no credentials of its own: JmapClient puts the
// JMAP token on each request).
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/secure_storage.h"
#include "common/domain_resources/network_util.h"

// Sets "X-Organization-Domain" from the keyring entry "organization", read on every request (the
// member may switch organisations at any time); nothing when the entry is missing or empty.
class OrganizationDomainInterceptor : public Interceptor {
public:
  explicit OrganizationDomainInterceptor(std::shared_ptr<SecureStorage> storage)
      : storage_(std::move(storage)) {}
  QCoro::Task<RequestStep> onRequest(HttpRequestOptions options, HttpClient& client) override;
  int hooks() const override { return RequestOnly; }

private:
  std::shared_ptr<SecureStorage> storage_;
};

class MailDataModule {
public:
  // Core service: headers, organisation domain, access token; 30 s, 60 s, 60 s.
  std::shared_ptr<HttpClient> mailCoreDio(
      const std::shared_ptr<HeadersInterceptor>& headers,
      const std::shared_ptr<RefreshInterceptor>& refresh,
      const std::shared_ptr<SecureStorage>& publicStorage) const;
  // JMAP server: headers only, no base address; 30 s to connect, 60 s to receive, 300 s to send.
  std::shared_ptr<HttpClient> jmapDio(const std::shared_ptr<HeadersInterceptor>& headers) const;

private:
  NetworkUtil networkUtil_;
};
