#pragma once
// The small vocabulary the reminder and interaction screens share: quick choices of a next
// reminder, week days of a repeating reminder, when and how a catch-up happened, the kinds of the
// information tiles and of the set-intent sheet. Each value carries its translation key, the text
// the relationship service stores and, where it has one, its icon and date.
#include "relationship/view_models/view_models.h"
#include "relationship_domain/entities/contact_entities.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace networking {

enum class NextReminderType { today, tomorrow, nextWeek, nextMonth };
QString titleKey(NextReminderType type);  // "today", "tomorrow", "next_week", "next_month"
// Now with five minutes added, then nothing more, a day, seven days or a calendar month; a day of
// the month past the month's end carries into the next month (31 January + 1 month: early March).
QDateTime nextReminderDate(NextReminderType type, const QDateTime& now);
// The label of a quick choice: "today"/"tomorrow" (translated) and the time when the date really
// falls on today or tomorrow, else the "MMMMd" date, a comma and the time.
QString nextReminderText(const QDateTime& date, const QDateTime& now);

enum class WeekDayType { monday, tuesday, wednesday, thursday, friday, saturday, sunday };
QString dayCode(WeekDayType day);  // "MO" ... "SU"
QString dayName(WeekDayType day);  // "monday" ... "sunday"
const QList<WeekDayType>& allWeekDays();

enum class ReminderType { custom };

enum class ReminderCategoryType { missed, thisWeek, upcoming, recent };
QString titleKey(ReminderCategoryType type);      // "missed", "this_week", "upcoming", "recent"
QString emptyListKey(ReminderCategoryType type);  // "empty_reminders", or "empty_contacts"

// How a catch-up happened.
QString titleKey(InteractionType type);
QString iconName(InteractionType type);
// The kind a service text names; a text that names none is a call.
InteractionType interactionTypeOf(const QString& text);

// When the last catch-up happened.
enum class ContactedDateType { today, yesterday, aWeekAgo, twoWeeksAgo, custom, never };
QString wireText(ContactedDateType type);
QString titleKey(ContactedDateType type);
// Calendar arithmetic on the local date with the time of day kept; none for never.
std::optional<QDateTime> contactedDate(ContactedDateType type, const QDateTime& now);

// How the connections map draws a record's kind: its icon and the theme colour of its header.
QString iconName(ConnectionType type);
QString colorRole(ConnectionType type);

// The kinds of information tiles.
enum class InteractionActionType {
  frequency,
  nextReminder,
  lastInteraction,
  call,
  text,
  meet,
  email
};
QString wireText(InteractionActionType type);
std::optional<QString> subtitleKey(InteractionActionType type);
QString iconName(InteractionActionType type);

enum class InteractionPageType { interaction, reminder };

}  // namespace networking
