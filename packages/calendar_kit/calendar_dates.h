#pragma once
// Day arithmetic of every calendar: local days at midnight, weeks from Monday whatever the locale,
// and every step made on year, month and day numbers (never by adding 24-hour spans), so a
// daylight-saving change never moves a day. A day or month number out of range rolls over.
#include <QDate>
#include <QDateTime>

namespace calendar_dates {

// Local midnight of the date.
QDateTime dayOf(const QDate& date);
// `t` reduced to its day.
QDateTime dayOf(const QDateTime& t);
// The date (year, month + months, day) with rollover of both (day 0 is the previous month's last).
QDate rolled(int year, int month, int day);
bool sameDay(const QDateTime& a, const QDateTime& b);
QDate firstOfMonth(const QDate& d);
QDate mondayOf(const QDate& d);
int daysInMonth(int year, int month);
// The day number of `d` clamped into (year, month).
QDate clampedInto(const QDate& d, int year, int month);
// "LLLL" (or another pattern) with its first character upper-cased.
QString capitalized(const QString& text);

}  // namespace calendar_dates
