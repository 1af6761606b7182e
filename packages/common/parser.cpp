/*
 * Turns optional texts into date-times and back, and supplies defaults for values that may be
 * missing. Parsing goes through two anchored patterns: parseIso decides first, and toDateTime
 * alone falls back to the looser parsePlainDate. A failed match or a date outside the calendar
 * travels as nullopt rather than as an invalid QDateTime. Functions that depend on the present
 * moment take it from currentOr, so a pinned `now` replaces the clock and is first converted to
 * local time.
 */
#include "common/parser.h"

#include <QRegularExpression>

namespace {

QDateTime currentOr(const std::optional<QDateTime>& now) {
  return now ? now->toLocalTime() : QDateTime::currentDateTime();
}

// \d stays ASCII-only: QRegularExpression without UseUnicodePropertiesOption.
const QRegularExpression& isoPattern() {
  // The separators are optional, so the compact 20240305 matches by backtracking from a six-digit
  // year to 2024, 03, 05. The zone group sits inside the optional time group: a zone right after a
  // bare date does not match. parseIso reads the groups by number, so a new capturing group here
  // shifts its indexes.
  static const QRegularExpression re(
      QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"                        // date
                     R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"  // time, fractions
                     R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?\z)"));           // zone
  return re;
}

const QRegularExpression& plainDatePattern() {
  static const QRegularExpression re(QStringLiteral(R"(^(\d{1,4})-(\d{1,2})-(\d{1,2})\z)"));
  return re;
}

std::optional<QDateTime> parseIso(const QString& text) {
  const auto m = isoPattern().match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;

  // A group that took no part in the match has length 0 and counts as zero, so "T14" reads as
  // 14:00:00.
  auto number = [&](int group) { return m.capturedLength(group) ? m.captured(group).toInt() : 0; };
  int millis = 0;
  // The fraction is padded or cut to exactly three digits: "5" becomes 500 ms and "123456" becomes
  // 123 ms, without rounding.
  if (m.capturedLength(7))
    millis = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
  const QTime time(number(4), number(5), number(6), millis);
  // The pattern admits any two digits, so this check is what turns hour 24 or second 60 into none.
  if (!time.isValid()) return std::nullopt;

  // Without a zone the clock time is taken as local. "Z" fills group 8 but not group 9, so it
  // reaches the UTC result with an offset of 0.
  if (!m.capturedLength(8)) {
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local;
  }
  int offsetSeconds = 0;
  if (m.capturedLength(9)) {
    const int hours = number(10);
    const int minutes = number(11);
    if (hours > 23 || minutes > 59) return std::nullopt;
    offsetSeconds = (hours * 60 + minutes) * 60;
    if (m.captured(9) == QLatin1String("-")) offsetSeconds = -offsetSeconds;
  }
  // The offset is subtracted to get UTC: 14:07+02:00 has offsetSeconds 7200 and gives 12:07 UTC,
  // while 14:07-05:00 has -18000 and gives 19:07 UTC.
  return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

std::optional<QDateTime> parsePlainDate(const QString& text) {
  const auto m = plainDatePattern().match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  // The day's first moment is asked for rather than 00:00, which a zone may skip when its clocks
  // change at midnight.
  const QDateTime local = date.startOfDay(Qt::LocalTime);
  if (!local.isValid()) return std::nullopt;
  return local;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QLocale systemDateLocale() { return QLocale::system(); }

std::optional<QDateTime> toDateTime(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  if (auto iso = parseIso(*text)) return iso;
  return parsePlainDate(*text);
}

// Unlike toDateTime this has no plain-date fallback, so "2024-3-5" gives none here.
std::optional<QDateTime> toLocalDateTime(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  auto parsed = parseIso(*text);
  if (!parsed) return std::nullopt;
  return parsed->toLocalTime();
}

// The locale is fixed, so month names stay English whatever the system's language is.
QString formatToDisplay(const QDateTime& date) {
  const QLocale enUs(QLocale::English, QLocale::UnitedStates);
  return enUs.toString(date, QStringLiteral("MMM d, yyyy")) + QStringLiteral(" - ") +
         enUs.toString(date, QStringLiteral("HH:mm"));
}

std::optional<QString> formatToString(const std::optional<QDateTime>& date) {
  if (!date) return std::nullopt;
  const QDate d = date->date();
  return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

std::optional<QString> formatToCustom(const std::optional<QDateTime>& date) {
  if (!date) return std::nullopt;
  const QDate d = date->date();
  return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString formatHourOnly(const QDateTime& date, const QLocale& locale) {
  // The locale's short time format carries its 12/24-hour preference and the place of the
  // day-period marker, as the "jm" skeleton would.
  return locale.toString(date.time(), locale.timeFormat(QLocale::ShortFormat));
}

QString formatToUtcIso(const QDateTime& date) { return date.toUTC().toString(Qt::ISODateWithMs); }

qint64 daysBeforeToday(const QDateTime& date, const std::optional<QDateTime>& now) {
  // Calendar days, not elapsed time: across a daylight-saving change two midnights can be 23 or
  // 25 hours apart and must still count as one day.
  return date.date().daysTo(currentOr(now).date());
}

// A future date gives a negative day count, misses both branches and is written out in full. The
// dereference at the end holds because formatToString gives none only for a missing date, and here
// one is always passed.
QString formatRelativeTime(const QDateTime& date, const std::optional<QDateTime>& now) {
  const qint64 days = daysBeforeToday(date, now);
  if (days == 0) {
    const QTime t = date.time();
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
  }
  if (days == 1) return QStringLiteral("yesterday");
  return *formatToString(date);
}

bool isSameDate(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
  if (!a || !b) return false;
  return a->date() == b->date();
}

QDateTime orNow(const std::optional<QDateTime>& date, const std::optional<QDateTime>& now) {
  if (date) return *date;
  return currentOr(now);
}

bool notNullEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QString nullOrEmpty(const std::optional<QString>& text,
                    const std::optional<QString>& defaultValue) {
  // A text that is present but empty takes the default too, just like a missing one.
  if (notNullEmpty(text)) return *text;
  return defaultValue.value_or(QString());
}

QString orEmpty(const std::optional<qint64>& number) {
  return number ? QString::number(*number) : QString();
}

// Qt numbers the days from Monday = 1 to Sunday = 7. On a Wednesday (3) this goes back 2 days, and
// findLastDateOfTheWeek goes forward 4; on a Monday this moves by 0.
QDateTime DateTimeParser::findFirstDateOfTheWeek(const std::optional<QDateTime>& now) const {
  const QDateTime current = currentOr(now);
  // Calendar days keep the clock time across a daylight-saving change; 24-hour steps would not.
  return current.addDays(-(current.date().dayOfWeek() - 1));
}

QDateTime DateTimeParser::findLastDateOfTheWeek(const std::optional<QDateTime>& now) const {
  const QDateTime current = currentOr(now);
  return current.addDays(7 - current.date().dayOfWeek());
}
