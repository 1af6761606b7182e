/*
 * Turns day and date-time texts from QML into written dates. dateLine goes through format, and
 * format through formatIn with an empty language, so parsing happens in one place.
 */
#include "calendar_kit/calendar_look.h"

#include "calendar_kit/calendar_dates.h"
#include "common/time/clock.h"
#include "localization/cldr_date_format.h"

#include <QDateTime>

QString CalendarLook::format(const QString& when, const QString& pattern) {
  return formatIn(when, pattern, {});
}

QString CalendarLook::formatIn(const QString& when, const QString& pattern,
                               const QString& language) {
  QDateTime t = QDateTime::fromString(when, Qt::ISODate);
  // Text that does not parse as a date-time is tried as a plain day at local midnight; if that
  // fails too, an invalid date-time goes to formatDatePattern.
  if (!t.isValid()) t = calendar_dates::dayOf(QDate::fromString(when, Qt::ISODate));
  return formatDatePattern(t, pattern, language);
}

QString CalendarLook::dateLine(const QString& day, const QString& start, const QString& end,
                               bool allDay, const QString& allDayText) {
  const QString date = format(day, QStringLiteral("EEEE, d MMMM"));
  return date + QStringLiteral(" · ") + (allDay ? allDayText : start + QStringLiteral(" – ") + end);
}

QString CalendarLook::todayKey() { return Clock::current().now().date().toString(Qt::ISODate); }

#include "moc_calendar_look.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
