#pragma once
// One entry of any calendar (a meeting of the member's calendar, a CRM meeting...), its guests,
// the source that decides its colours, the member's answer to an invitation, and the three views.
// An entry is shared, never copied into another value: two entries are the same only when they are
// the same object.
#include <QColor>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <any>
#include <memory>
#include <optional>

enum class CalendarView { month, week, day };
QString calendarViewName(CalendarView view);  // "CalendarView.month"

enum class CalendarSource { work, personal, birthdays, crm, team };
QString calendarSourceName(CalendarSource source);  // "CalendarSource.crm"
QString calendarSourceLabelKey(CalendarSource source);
QColor calendarSourceColor(CalendarSource source);
QColor calendarSourceSoft(CalendarSource source);
inline size_t qHash(CalendarSource source, size_t seed = 0) noexcept {
  return ::qHash(int(source), seed);
}

// The member's answer to an invitation, in answer order.
enum class CalendarRsvp { accepted, tentative, declined };
QString calendarRsvpValue(CalendarRsvp answer);     // the wire value ("accepted")
QString calendarRsvpLabelKey(CalendarRsvp answer);  // "calendar_rsvp_going"
std::optional<CalendarRsvp> calendarRsvpFromValue(const QString& value);

struct CalendarGuest {
  QString name;
  std::optional<QString> photoUrl;
};

struct CalendarEntryViewItem {
  QString id;
  QString title;
  QDateTime startsAt;
  std::optional<QDateTime> endsAt;  // none: an all-day entry of its start day
  CalendarSource source = CalendarSource::work;
  int guestsCount = 0;
  QList<CalendarGuest> guests;
  bool needsReply = false;
  bool canRespond = false;
  std::optional<CalendarRsvp> response;
  bool isOrganizer = false;
  bool isMember = false;
  std::optional<QString> location;
  bool canJoin = false;
  int reminderMinutes = 0;
  // What the entry was made from (a meeting...); only the page that opens or joins it reads it.
  std::any origin;
  bool isCanceled = false;
  std::optional<QString> cancelComment;

  bool isAllDay() const { return !endsAt.has_value(); }
  QColor color() const;
  QColor soft() const;
  QColor onColor() const;
};

using CalendarEntry = std::shared_ptr<const CalendarEntryViewItem>;
using CalendarEntries = QList<CalendarEntry>;
