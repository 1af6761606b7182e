/*
 * Carries HTTP errors across the service layer as exceptions and turns them back into failure
 * values or log text. ServiceCaller::call goes through send, which fills the options and hands
 * them to fetchOrThrow, where an error result becomes an ApiRequestError.
 */
#include "common/domain_resources/api_call.h"

// The base is initialised before the member, so the text is read from `e` before the move empties
// it. A 404 gives "badResponse: the service answered 404".
ApiRequestError::ApiRequestError(HttpError e)
    : std::runtime_error((enumText(e.kind) + QStringLiteral(": ") + e.message).toStdString()),
      error(std::move(e)) {}

std::optional<int> ApiRequestError::status() const {
  if (!error.response) return std::nullopt;
  return error.response->statusCode;
}

QCoro::Task<HttpResponse> fetchOrThrow(HttpClient& client, HttpRequestOptions options) {
  auto result = co_await client.fetch(std::move(options));
  if (!result) throw ApiRequestError(std::move(result.error()));
  co_return std::move(*result);
}

Failure failureFromApiCall(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const ApiRequestError& e) {
    // A malformed or oversized body also arrives as an ApiRequestError, yet it becomes an
    // OtherFailure.
    return failureFromHttpError(e.error);
  } catch (...) {
    // `error` was moved from above, so the exception being handled is fetched again.
    return failureFromException(std::current_exception());
  }
}

QString exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (const QString& text) {
    return text;
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

QueryBuilder& QueryBuilder::add(const QString& key, const std::optional<QString>& value) {
  // Only nullopt is left out; an empty string still adds its key.
  if (value) items_.append({key, *value});
  return *this;
}
QueryBuilder& QueryBuilder::add(const QString& key, const std::optional<qint64>& value) {
  if (value) items_.append({key, QString::number(*value)});
  return *this;
}
QueryBuilder& QueryBuilder::add(const QString& key, const std::optional<bool>& value) {
  if (value) items_.append({key, *value ? QStringLiteral("true") : QStringLiteral("false")});
  return *this;
}
QueryBuilder& QueryBuilder::addAll(const QString& key, const QStringList& values) {
  // The values "a" and "b" under "id" give id=a&id=b, and an empty list adds nothing.
  for (const auto& v : values) items_.append({key, v});
  return *this;
}

QCoro::Task<HttpResponse> ServiceCaller::send(QByteArray method, QString path, QueryList query,
                                              std::optional<Json> body,
                                              QList<std::pair<QByteArray, QByteArray>> headers) {
  HttpRequestOptions options = client_->request(std::move(method), std::move(path));
  options.queryParameters = std::move(query);
  // A body holding JSON null is still sent, as the text null; only nullopt sends none.
  if (body) options.body = std::move(*body);
  for (const auto& [name, value] : headers) options.headers.set(name, value);
  options.sameOriginRedirectsOnly = redirects_ == Redirects::sameOriginOnly;
  co_return co_await fetchOrThrow(*client_, std::move(options));
}

QCoro::Task<Json> ServiceCaller::call(QByteArray method, QString path, QueryList query,
                                      std::optional<Json> body) {
  auto answer =
      co_await send(std::move(method), std::move(path), std::move(query), std::move(body));
  co_return std::move(answer.data);
}
