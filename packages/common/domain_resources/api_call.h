#pragma once
// What service clients throw and repositories catch. A service client's method either answers
// the decoded transfer object or throws: ApiRequestError for what the HTTP client reported (an
// error status, no answer, a time-out), anything else (std::runtime_error) for an answer that
// could not be read. `failureFromApiCall` applies the repository rule to what was thrown.
#include "common/domain_resources/http_client.h"

#include <stdexcept>

class ApiRequestError : public std::runtime_error {
public:
  explicit ApiRequestError(HttpError error);
  HttpError error;
};

// Runs the request; an error becomes ApiRequestError.
QCoro::Task<HttpResponse> fetchOrThrow(HttpClient& client, HttpRequestOptions options);

// ServerFailure (decoded body, status or -1) for an ApiRequestError, OtherFailure otherwise.
Failure failureFromApiCall(std::exception_ptr error);

// The text of what was thrown, for log lines.
QString exceptionText(std::exception_ptr error);
