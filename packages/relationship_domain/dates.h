#pragma once
// How the relationship service writes and reads date-times.
#include <QDateTime>
#include <optional>

namespace networking {

// ISO 8601 in UTC with "T", milliseconds and "Z": 2025-03-05T14:30:00.000Z.
QString formatToUtcIso(const QDateTime& time);
// The blank-separated UTC form of a new interaction: 2025-03-05 14:30:00.000Z.
QString formatUtcPlain(const QDateTime& time);
// The blank-separated form of the time as it is, without a zone: 2025-03-05 15:30:00.000.
QString formatPlain(const QDateTime& time);
// ISO 8601 ("T" or blank form, with or without zone), else "yyyy-MM-dd" at local midnight, else
// none.
std::optional<QDateTime> toDateTime(const QString& text);
// ISO 8601 only ("T" or blank form); none when it does not read.
std::optional<QDateTime> parseIso(const QString& text);
// The same wall-clock time `years` calendar years later, in the time's own zone; a day that does
// not exist rolls over into the next month (29 February becomes 1 March).
QDateTime addYearsRolling(const QDateTime& time, int years);

}  // namespace networking
