#include "tasks_data/tms_data_module.h"

#include "common/api_url.h"
#include "common/logger.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tms {

std::shared_ptr<HttpClient> TmsDataModule::getTmsDio(
    const std::shared_ptr<AuthSession>& session, const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return networkUtil_.buildDio(
      [session, headers, refresh](HttpClient& client) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, QStringLiteral("tms")),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().tmsApi, timeouts_.connect, timeouts_.receive, timeouts_.send);
}

namespace {
const QRegularExpression& tmsDatePattern() {
  // year, month, day; then hours, minutes, seconds, fraction; then the zone.
  static const QRegularExpression pattern(
      QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                     R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d))?)?(?:[.,](\d+))?)"
                     R"((?: ?([zZ]|[+-]\d\d(?::?\d\d)?))?)?$)"));
  return pattern;
}

// The offset of a zone text ("+02", "-0530", "+05:30") in seconds.
int tmsOffsetSeconds(const QString& zone) {
  const int sign = zone.startsWith('-') ? -1 : 1;
  QString digits = zone.mid(1);
  digits.remove(':');
  const int hours = digits.left(2).toInt();
  const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
  return sign * (hours * 3600 + minutes * 60);
}
}  // namespace

std::optional<QDateTime> tmsDateFrom(const std::optional<QString>& text) {
  const auto match = tmsDatePattern().match(text.value_or(QString()));
  if (!match.hasMatch()) return std::nullopt;
  int year = match.captured(1).toInt();
  // The written year 0 is 1 BC; QDate has no year 0.
  if (year <= 0) year -= 1;
  const QDate date(year, match.captured(2).toInt(), match.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  const int hours = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
  const int minutes = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
  const int seconds = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
  const QString fraction = match.captured(7);
  const int millis = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
  const QTime time(hours, minutes, seconds, millis);
  if (!time.isValid()) return std::nullopt;
  const QString zone = match.captured(8);
  if (zone.isEmpty()) {
    QDateTime local(date, time);
    if (!local.isValid()) return std::nullopt;
    return local;
  }
  const QTimeZone offset = (zone == QStringLiteral("Z") || zone == QStringLiteral("z"))
                               ? QTimeZone::utc()
                               : QTimeZone(tmsOffsetSeconds(zone));
  QDateTime instant(date, time, offset);
  if (!instant.isValid()) return std::nullopt;
  return instant.toLocalTime();
}

QString tmsDayText(const QDate& date) {
  const int year = date.year();
  const QString yearText = QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
  return (year < 0 ? QStringLiteral("-") : QString()) + yearText +
         QStringLiteral("-%1-%2")
             .arg(date.month(), 2, 10, QLatin1Char('0'))
             .arg(date.day(), 2, 10, QLatin1Char('0'));
}

Failure tmsFailure(const QString& operation, const std::exception_ptr& error) {
  consoleLog(QStringLiteral("error on ") + operation + ' ' + exceptionText(error));
  return failureFromApiCall(error);
}

}  // namespace tms
