/*
 * Writes the service's date-time forms and reads them back, with the ISO reader serving as the
 * first attempt of the more lenient one.
 */
#include "relationship_domain/dates.h"

#include <QTimeZone>

namespace networking {

QString formatToUtcIso(const QDateTime& time) {
  // The quoted 'Z' is literal text, so toUTC() must come first or local hours would be labelled
  // UTC.
  return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString formatUtcPlain(const QDateTime& time) {
  return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz'Z'"));
}

QString formatPlain(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

std::optional<QDateTime> parseIso(const QString& text) {
  // Qt reads the blank form too; a date alone is not a date-time here.
  if (text.size() < 16) return std::nullopt;
  QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time;
}

std::optional<QDateTime> toDateTime(const QString& text) {
  if (auto iso = parseIso(text)) return iso;
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return QDateTime(date, QTime(0, 0));
}

QDateTime addYearsRolling(const QDateTime& time, int years) {
  const QDate d = time.date();
  // Counting from the first of the month avoids an invalid date: 2024-02-29 plus six years is
  // 2030-02-01 plus 28 days, 2030-03-01.
  const QDate moved = QDate(d.year() + years, d.month(), 1).addDays(d.day() - 1);
  QDateTime out = time;
  out.setDate(moved);
  return out;
}

}  // namespace networking
