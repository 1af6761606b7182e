/*
 * Compares calendar days to choose between a translated day word and a date written by the locale,
 * then appends the time.
 */
#include "localization/date_time_l10n.h"

#include "localization/translations.h"

QString formatDayAndTime(const QDateTime& date, const std::optional<QDateTime>& now,
                         const QLocale& locale) {
  const QDateTime current = now ? now->toLocalTime() : QDateTime::currentDateTime();
  const qint64 days = daysBeforeToday(date, current);
  QString day;
  if (days == 0) {
    day = tr(QStringLiteral("today")).toLower();
  } else if (days == 1) {
    day = tr(QStringLiteral("yesterday")).toLower();
  } else {
    // Future days come here too: on 5 March 2024 tomorrow is "6 Mar", while 1 January 2025 gets
    // its year.
    const bool thisYear = date.date().year() == current.date().year();
    day = locale.toString(date, thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
  }
  return day + QStringLiteral(", ") + locale.toString(date, QStringLiteral("HH:mm"));
}
