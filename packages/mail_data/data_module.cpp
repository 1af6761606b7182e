/*
 * Puts the organisation header on core service requests and assembles both clients through
 * NetworkUtil. The core client's interceptor waits for a keyring read before it passes the options
 * on, while the JMAP client is given the shared headers interceptor alone.
 */
#include "mail_data/data_module.h"

#include "common/api_url.h"

QCoro::Task<Interceptor::RequestStep> OrganizationDomainInterceptor::onRequest(
    HttpRequestOptions options, HttpClient& client) {
  Q_UNUSED(client);
  // Stays unset when the read throws, so a locked keyring and a missing entry both skip the header
  // below.
  std::optional<QString> domain;
  try {
    domain = co_await storage_->read(QStringLiteral("organization"));
  } catch (const SecureStorageError&) {
    // A locked keyring sends the request without the header; the service then says what it lacks.
  }
  if (domain && !domain->isEmpty()) options.headers.set("X-Organization-Domain", domain->toUtf8());
  co_return options;
}

std::shared_ptr<HttpClient> MailDataModule::mailCoreDio(
    const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh,
    const std::shared_ptr<SecureStorage>& publicStorage) const {
  using std::chrono::seconds;
  return networkUtil_.buildDio(
      [headers, refresh, publicStorage](HttpClient& client) {
        // The list is made inside the callback because AuthInterceptor is constructed with the
        // client handed in here.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<OrganizationDomainInterceptor>(publicStorage),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().coreApi, seconds(30), seconds(60), seconds(60));
}

std::shared_ptr<HttpClient> MailDataModule::jmapDio(
    const std::shared_ptr<HeadersInterceptor>& headers) const {
  using std::chrono::seconds;
  return networkUtil_.buildDio(
      [headers](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{headers}; }, QString(),
      seconds(30), seconds(60), seconds(300));
}
