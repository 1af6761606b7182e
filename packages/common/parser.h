#pragma once
// Conversions between texts, dates and possibly-missing values, shared by every package.
//
// Dates formatted without an explicit locale use the operating system's locale (QLocale::system()),
// not the language chosen in the application. Operations that depend on the current moment take an
// optional `now` so that callers (and tests) can pin it; without one they read the clock.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// The locale of date patterns that name none: the operating system's.
QLocale systemDateLocale();

// ---- Parsing (on a possibly-missing text) ----

// ISO 8601: a date alone, or date and time separated by "T" or a blank, with optional fractions of
// a second and an optional "Z" or offset (the result is then in UTC, otherwise local). When that
// fails, the plain pattern "yyyy-MM-dd" read as a local date. Anything else, or a date that does
// not exist in the calendar, gives none.
std::optional<QDateTime> toDateTime(const std::optional<QString>& text);

// An ISO 8601 date-time converted to the local zone; none when missing or unreadable.
std::optional<QDateTime> toLocalDateTime(const std::optional<QString>& text);

// ---- Formatting (on a date-time) ----

// "Mar 5, 2024 - 14:07": the date as "yMMMd" and the time as "Hm", both in en_US.
QString formatToDisplay(const QDateTime& date);

// "5/3/2024": day/month/year without leading zeros; none when the date is missing.
std::optional<QString> formatToString(const std::optional<QDateTime>& date);

// "2024-3-5": year-month-day without leading zeros; none when the date is missing.
std::optional<QString> formatToCustom(const std::optional<QDateTime>& date);

// Hour and minute in the locale's preferred clock ("2:07 PM" in en_US, "14:07" in de_DE).
QString formatHourOnly(const QDateTime& date, const QLocale& locale = systemDateLocale());

// "2024-03-05T12:07:00.000Z": the moment in UTC, ISO 8601 extended form with milliseconds.
QString formatToUtcIso(const QDateTime& date);

// Calendar days from `date` to today (positive when `date` lies in the past): both are cut to
// their calendar day, each read in its own zone.
qint64 daysBeforeToday(const QDateTime& date, const std::optional<QDateTime>& now = std::nullopt);

// Today: "HH:mm" of the date; one day ago: the key "yesterday" (callers translate every result);
// any other day, also in the future: day/month/year without leading zeros.
QString formatRelativeTime(const QDateTime& date,
                           const std::optional<QDateTime>& now = std::nullopt);

// ---- Comparisons and defaults ----

// Same year, month and day, each read in its own zone; false when either is missing.
bool isSameDate(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

// The date itself, or the current local date-time when missing.
QDateTime orNow(const std::optional<QDateTime>& date,
                const std::optional<QDateTime>& now = std::nullopt);

// True when present and not empty (blanks count as content).
bool notNullEmpty(const std::optional<QString>& text);

// The text when notNullEmpty holds, else `defaultValue`, else the empty text.
QString nullOrEmpty(const std::optional<QString>& text,
                    const std::optional<QString>& defaultValue = std::nullopt);

// The decimal text of the number, or the empty text when missing.
QString orEmpty(const std::optional<qint64>& number);

// First and last day of the current week (Monday to Sunday), at the current time of day. Both
// move by whole multiples of 24 hours, so across a daylight-saving change the time of day of the
// result differs from now by one hour.
class DateTimeParser {
public:
  QDateTime findFirstDateOfTheWeek(const std::optional<QDateTime>& now = std::nullopt) const;
  QDateTime findLastDateOfTheWeek(const std::optional<QDateTime>& now = std::nullopt) const;
};
