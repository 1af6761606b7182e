/*
 * Builds the hiring client and holds the date conversions and the failure rule shared around it.
 * Dates are read into local time and instants written in UTC, while a calendar day is written from
 * its own fields and never shifts with the zone.
 */
#include "hrm_data/hrm_data_module.h"

#include "common/api_url.h"
#include "common/logger.h"

namespace hrm {

std::shared_ptr<HttpClient> HrmDataModule::getHrmDio(
    const std::shared_ptr<AuthSession>& session, const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return networkUtil_.buildDio(
      [session, headers, refresh](HttpClient& client) {
        // Built inside the callback because AuthInterceptor needs the client it serves. The
        // headers and refresh objects are the caller's shared ones; the other two are made anew
        // here.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("hrm")),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().hrmApi, timeouts_.connect, timeouts_.receive, timeouts_.send);
}

std::optional<QDateTime> hrmDateFrom(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
  if (!parsed.isValid()) {
    // A date alone is midnight of that day.
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    parsed = day.startOfDay();
  }
  return parsed.toLocalTime();
}

QString hrmDayText(const QDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString hrmUtcText(const QDateTime& instant) {
  // The pattern writes no zone, so the appended Z is true only because toUTC comes first.
  return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

Failure hrmFailure(const QString& operation, const std::exception_ptr& error) {
  consoleLog(QStringLiteral("error on ") + operation + ' ' + exceptionText(error));
  return failureFromApiCall(error);
}

}  // namespace hrm
