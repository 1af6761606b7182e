#pragma once
// The date rules that decide which of a contact's reminders is its next one and which heads its
// repeating series, the repetition labels and this week's range.
#include "relationship/view_models/view_models.h"

#include <QDate>
#include <utility>

namespace networking {

// The start of the next reminder at least one whole minute ahead of `now`; series heads never
// count.
std::optional<QDateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders,
                                                 const QDateTime& now);
// The first reminder, in list order, at least one whole minute ahead of `now`.
std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders,
                                                          const QDateTime& now);
// The repeating reminder with the earliest start (of equal starts, the later in the list).
std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders);
// The translated label of a repetition: "daily" for days, else the plural form of every n weeks,
// months or years, where an interval of 0 or 1 counts as 0.
QString getRecurrenceFreq(RecurrenceType type, qint64 interval);
// This week's query range: today and today with seven days added to its day of month.
std::pair<QString, QString> thisWeekRange(const QDate& today);
// A date as the reminder queries take it.
QString dateText(const QDate& date);

}  // namespace networking
