#include "calendar_kit/calendar_dates.h"

#include <QTime>

namespace calendar_dates {

QDateTime dayOf(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

QDateTime dayOf(const QDateTime& t) { return dayOf(t.date()); }

QDate rolled(int year, int month, int day) {
  // Months first (month 13 is January of the next year, month 0 December of the last), then the
  // day as an offset from the first, so day 0 is the last day of the month before.
  const int zeroBased = month - 1;
  const int yearShift = zeroBased >= 0 ? zeroBased / 12 : (zeroBased - 11) / 12;
  const int m = zeroBased - yearShift * 12 + 1;
  return QDate(year + yearShift, m, 1).addDays(day - 1);
}

bool sameDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate mondayOf(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }

int daysInMonth(int year, int month) { return rolled(year, month + 1, 0).day(); }

QDate clampedInto(const QDate& d, int year, int month) {
  const QDate first = rolled(year, month, 1);
  const int last = daysInMonth(first.year(), first.month());
  return QDate(first.year(), first.month(), std::clamp(d.day(), 1, last));
}

QString capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

}  // namespace calendar_dates
