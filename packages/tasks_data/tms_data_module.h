#pragma once
// The task service's HTTP client and what its service clients and repositories share: reading
// the service's dates, writing the days it is sent, and the repository rule.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/api_call.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/network_util.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>

namespace tms {

struct TmsTimeouts {
  Milliseconds connect{60000};
  Milliseconds receive{120000};
  Milliseconds send{60000};
};

class TmsDataModule {
public:
  explicit TmsDataModule(TmsTimeouts timeouts = {}) : timeouts_(timeouts) {}

  // A new client on the task service: the shared headers, the member's "tms" application token,
  // the access token (with the one shared refresh), then logging. No organisation header.
  std::shared_ptr<HttpClient> getTmsDio(const std::shared_ptr<AuthSession>& session,
                                        const std::shared_ptr<HeadersInterceptor>& headers,
                                        const std::shared_ptr<RefreshInterceptor>& refresh) const;

private:
  TmsTimeouts timeouts_;
  NetworkUtil networkUtil_;
};

// The instance name the task client is registered under (a factory: one client per service).
inline const QString kTmsDio = QStringLiteral("tms_dio");

// A date or date-time text of the service as local time. Takes a four- to six-digit year with an
// optional sign, the compact form without hyphens or colons, a fraction after a point or a comma
// and a zone after an optional space; a zone (Z or an offset) is converted to local time, a text
// without one is the local time written. None for the empty text and anything else.
std::optional<QDateTime> tmsDateFrom(const std::optional<QString>& text);

// "0987-03-05": the date's own year padded to four digits, month and day to two.
QString tmsDayText(const QDate& date);

// The repository rule: "error on <operation> <error> <where>" through consoleLog, then a
// ServerFailure for what the HTTP client reported (decoded body and status; -1 without an answer)
// and an OtherFailure for anything else. The line never holds the answer's body.
Failure tmsFailure(const QString& operation, const std::exception_ptr& error);

}  // namespace tms
