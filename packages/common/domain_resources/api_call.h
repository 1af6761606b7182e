#pragma once
// What service clients throw and repositories catch. A service client's method either answers
// the decoded transfer object or throws: ApiRequestError for what the HTTP client reported (an
// error status, no answer, a time-out), anything else (std::runtime_error) for an answer that
// could not be read. `failureFromApiCall` applies the repository rule to what was thrown.
#include "common/domain_resources/http_client.h"

#include <memory>
#include <stdexcept>

// The HTTP client's error as thrown: its kind, message and the answer (status and body) if any.
class ApiRequestError : public std::runtime_error {
public:
  explicit ApiRequestError(HttpError error);
  HttpError error;

  // The answer's status, when the service answered.
  std::optional<int> status() const;
};

// Runs the request; an error becomes ApiRequestError.
QCoro::Task<HttpResponse> fetchOrThrow(HttpClient& client, HttpRequestOptions options);

// ServerFailure (decoded body, status or -1) for an ApiRequestError, OtherFailure otherwise.
Failure failureFromApiCall(std::exception_ptr error);

// The text of what was thrown, for log lines.
QString exceptionText(std::exception_ptr error);

using QueryList = QList<std::pair<QString, QString>>;

// Builds a query: null values are left out, lists repeat their key, booleans are "true"/"false".
class QueryBuilder {
public:
  QueryBuilder& add(const QString& key, const std::optional<QString>& value);
  QueryBuilder& add(const QString& key, const std::optional<qint64>& value);
  QueryBuilder& add(const QString& key, const std::optional<bool>& value);
  QueryBuilder& addAll(const QString& key, const QStringList& values);
  QueryList build() const { return items_; }

private:
  QueryList items_;
};

// Sends a service's requests on one client; an HTTP error throws ApiRequestError. Requests carry
// tokens, so by default a redirect is followed only within the request's own origin.
class ServiceCaller {
public:
  enum class Redirects { sameOriginOnly, any };

  explicit ServiceCaller(std::shared_ptr<HttpClient> client,
                         Redirects redirects = Redirects::sameOriginOnly)
      : client_(std::move(client)), redirects_(redirects) {}

  // The whole answer. `headers` are set on the request in the order given.
  QCoro::Task<HttpResponse> send(QByteArray method, QString path, QueryList query = {},
                                 std::optional<Json> body = std::nullopt,
                                 QList<std::pair<QByteArray, QByteArray>> headers = {});
  // The decoded body of the answer.
  QCoro::Task<Json> call(QByteArray method, QString path, QueryList query = {},
                         std::optional<Json> body = std::nullopt);

  const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
  std::shared_ptr<HttpClient> client_;
  Redirects redirects_;
};
