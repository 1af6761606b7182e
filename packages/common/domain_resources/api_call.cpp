#include "common/domain_resources/api_call.h"

ApiRequestError::ApiRequestError(HttpError e)
    : std::runtime_error((enumText(e.kind) + QStringLiteral(": ") + e.message).toStdString()),
      error(std::move(e)) {}

QCoro::Task<HttpResponse> fetchOrThrow(HttpClient& client, HttpRequestOptions options) {
  auto result = co_await client.fetch(std::move(options));
  if (!result) throw ApiRequestError(std::move(result.error()));
  co_return std::move(*result);
}

Failure failureFromApiCall(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    return failureFromHttpError(e.error);
  } catch (...) {
    return failureFromException(std::current_exception());
  }
}

QString exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (const QString& text) {
    return text;
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}
