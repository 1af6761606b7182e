#pragma once
// The CRM service's HTTP client and what every CRM service client and repository shares: the
// application-token step, the way a request is sent and its answer taken, and the repository
// rule (one log line, then a ServerFailure or an OtherFailure).
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/api_call.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/network_util.h"

#include <memory>

// "SAAS-APP-TOKEN": the token of the member's application "crm", else of "crm_finance", looked
// up at every request (so a change of applications counts from the next request) and replacing
// any value already set; without either application the request goes out without it.
class CrmAppInterceptor : public Interceptor {
public:
  explicit CrmAppInterceptor(std::shared_ptr<AuthSession> session) : session_(std::move(session)) {}
  void adjustRequest(HttpRequestOptions& options) override;
  int hooks() const override { return SyncRequest; }

private:
  std::shared_ptr<AuthSession> session_;
};

struct CrmTimeouts {
  Milliseconds connect{60000};
  Milliseconds receive{120000};
  Milliseconds send{60000};
};

class CrmDataModule {
public:
  explicit CrmDataModule(CrmTimeouts timeouts = {}) : timeouts_(timeouts) {}

  // A new client on the CRM service: headers, the CRM application token, the access token (with
  // the one shared refresh), then logging. No organisation header.
  std::shared_ptr<HttpClient> getCrmDio(const std::shared_ptr<AuthSession>& session,
                                        const std::shared_ptr<HeadersInterceptor>& headers,
                                        const std::shared_ptr<RefreshInterceptor>& refresh) const;

private:
  CrmTimeouts timeouts_;
  NetworkUtil networkUtil_;
};

// Sends one CRM service's requests on its client. The query is given in its order with absent
// values already left out; bodies are JSON objects. An HTTP error throws ApiRequestError; a typed
// answer without a body throws std::runtime_error.
class CrmCaller {
public:
  // Answers larger than this are refused unread (a page of the CRM is far smaller).
  static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;

  explicit CrmCaller(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

  // The decoded answer, whatever it is (null without a body).
  QCoro::Task<Json> untyped(const char* method, QString path, QueryList query = {},
                            std::optional<Json> body = std::nullopt);
  // The decoded answer, which must be there.
  QCoro::Task<Json> typed(const char* method, QString path, QueryList query = {},
                          std::optional<Json> body = std::nullopt);

private:
  std::shared_ptr<HttpClient> client_;
};

// The repository rule: writes "error on <operation> <error>" through consoleLog and gives a
// ServerFailure for what the HTTP client reported (answer body and status, -1 without an
// answer), an OtherFailure for anything else. The long form adds what the answer's body was:
// its kind and size, never its content (CRM bodies carry personal data).
enum class CrmLogForm { brief, withBody };
Failure crmFailure(const QString& operation, const std::exception_ptr& error,
                   CrmLogForm form = CrmLogForm::brief);

// A path segment made from outside input: percent-encoded as one segment.
QString crmPathSegment(const QString& segment);
