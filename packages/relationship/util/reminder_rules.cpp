/*
 * Picks reminders out of a contact's list by start time, and builds the repetition label and the
 * date texts for queries. The current time and day come in as arguments, so the same input picks
 * the same reminder. The two forward-looking searches share one threshold, while the search for a
 * series ignores the current time.
 */
#include "relationship/util/reminder_rules.h"

#include "localization/translations.h"

#include <algorithm>

namespace networking {

namespace {
// Whole minutes from `now` to `start`, truncated toward zero, are above 0.
bool atLeastAMinuteAhead(const QDateTime& start, const QDateTime& now) {
  // The division drops the seconds: 59 seconds ahead gives 0 and fails, 60 gives 1 and passes. A
  // past or invalid start fails too.
  return now.secsTo(start) / 60 > 0;
}
}  // namespace

std::optional<QDateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders,
                                                 const QDateTime& now) {
  QList<ReminderViewModel> candidates;
  for (const auto& reminder : reminders)
    if (!reminder.isSeriesHead()) candidates.append(reminder);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.dateStart < b.dateStart; });
  for (const auto& reminder : candidates)
    if (atLeastAMinuteAhead(reminder.dateStart, now)) return reminder.dateStart;
  return std::nullopt;
}

std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders,
                                                          const QDateTime& now) {
  // Unlike getNextReminderDateTime, this neither sorts nor skips series heads, so the caller's
  // list order decides.
  for (const auto& reminder : reminders)
    if (atLeastAMinuteAhead(reminder.dateStart, now)) return reminder;
  return std::nullopt;
}

std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders) {
  std::optional<ReminderViewModel> found;
  for (const auto& reminder : reminders) {
    if (!reminder.repetitionFreq) continue;
    // The "<=" lets a later entry replace one with an equal start; "<" would keep the first.
    if (!found || reminder.dateStart <= found->dateStart) found = reminder;
  }
  return found;
}

QString getRecurrenceFreq(RecurrenceType type, qint64 interval) {
  // Negative intervals also become 0, so 1 asks for the zero plural form and 2 stays 2.
  const qint64 count = interval <= 1 ? 0 : interval;
  switch (type) {
    case RecurrenceType::day:
      return QStringLiteral("daily");
    case RecurrenceType::week:
      return Translations::instance().plural(QStringLiteral("every_weeks"), count);
    case RecurrenceType::month:
      return Translations::instance().plural(QStringLiteral("every_months"), count);
    case RecurrenceType::year:
      return Translations::instance().plural(QStringLiteral("every_years"), count);
  }
  return {};
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

std::pair<QString, QString> thisWeekRange(const QDate& today) {
  return {dateText(today), dateText(today.addDays(7))};
}

}  // namespace networking
