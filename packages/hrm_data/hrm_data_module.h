#pragma once
// The hiring service's HTTP client and what its service clients and repositories share: reading
// the service's dates, writing days and instants, and the repository rule.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/api_call.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/network_util.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>

namespace hrm {

struct HrmTimeouts {
  Milliseconds connect{60000};
  Milliseconds receive{120000};
  Milliseconds send{60000};
};

class HrmDataModule {
public:
  explicit HrmDataModule(HrmTimeouts timeouts = {}) : timeouts_(timeouts) {}

  // A new client on the hiring service: the shared headers, the member's "hrm" application
  // token, the access token (with the one shared refresh), then logging. No organisation header.
  std::shared_ptr<HttpClient> getHrmDio(const std::shared_ptr<AuthSession>& session,
                                        const std::shared_ptr<HeadersInterceptor>& headers,
                                        const std::shared_ptr<RefreshInterceptor>& refresh) const;

private:
  HrmTimeouts timeouts_;
  NetworkUtil networkUtil_;
};

// The instance name the hiring client is registered under (a factory: one client per service).
inline const QString kHrmDio = QStringLiteral("hrm_dio");

// An ISO-8601 date-time text as local time; none for anything that does not parse.
std::optional<QDateTime> hrmDateFrom(const QString& text);

// "2024-03-05": the date's own calendar fields, the year padded to four digits.
QString hrmDayText(const QDate& date);

// "2024-03-05T17:00:00.000Z": the instant in UTC with milliseconds (and microseconds when the
// clock had any, which QDateTime never has).
QString hrmUtcText(const QDateTime& instant);

// The repository rule: "error on <operation> <error> <where>" through consoleLog, then a
// ServerFailure for what the HTTP client reported (decoded body and status; -1 without an answer)
// and an OtherFailure for anything else. The line never holds an answer's body, so no candidate's
// contact details reach the log.
Failure hrmFailure(const QString& operation, const std::exception_ptr& error);

}  // namespace hrm
