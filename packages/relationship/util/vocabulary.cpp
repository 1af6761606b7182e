/*
 * Maps the enums of the reminder and interaction screens to translation keys, stored texts, icon
 * names and dates. Most functions are plain lookups that return keys, leaving the translation to
 * the caller; nextReminderText is the exception and returns finished text. The dates are worked
 * out from a `now` the caller passes in, through two helpers that move the calendar date and keep
 * the time of day. Several lookups index an array by the enum's value, so those arrays and the
 * enum declarations must change together.
 */
#include "relationship/util/vocabulary.h"

#include "localization/translations.h"

#include <QLocale>

namespace networking {

namespace {
// Calendar fields added the way a wall clock counts them: a day past the month's end carries on.
QDateTime withMonthsAdded(const QDateTime& at, int months) {
  const QDate date = at.date();
  // Months are counted from zero here, so that division and remainder give the year and the month:
  // December plus 1 is index 12, which is January of the next year.
  const int index = date.month() - 1 + months;
  // Integer division truncates toward zero, so a negative index is shifted by 11 first to round
  // down: index -1 gives -12 / 12 = -1, the previous year, and the next line turns it into month
  // 12.
  const int year = date.year() + (index >= 0 ? index / 12 : (index - 11) / 12);
  const int month = ((index % 12) + 12) % 12 + 1;
  // Starting from the first of the month keeps the date valid whatever the day is. For 31 January
  // 2025 plus one month this is 1 February plus 30 days, 3 March.
  const QDate carried = QDate(year, month, 1).addDays(date.day() - 1);
  return QDateTime(carried, at.time(), at.timeSpec());
}

QDateTime withDaysAdded(const QDateTime& at, int days) {
  // Moves the date rather than adding 24-hour spans, so the clock time stays the same across a
  // daylight saving change.
  return QDateTime(at.date().addDays(days), at.time(), at.timeSpec());
}

QString t(const QString& key) { return Translations::instance().translate(key); }
}  // namespace

QString titleKey(NextReminderType type) {
  switch (type) {
    case NextReminderType::today:
      return QStringLiteral("today");
    case NextReminderType::tomorrow:
      return QStringLiteral("tomorrow");
    case NextReminderType::nextWeek:
      return QStringLiteral("next_week");
    case NextReminderType::nextMonth:
      return QStringLiteral("next_month");
  }
  return {};
}

QDateTime nextReminderDate(NextReminderType type, const QDateTime& now) {
  // Every choice starts from this shifted time, so near midnight "today" can land on the next
  // date: 23:58 becomes 00:03, which nextReminderText then labels as tomorrow.
  QDateTime base = now.addSecs(5 * 60);
  switch (type) {
    case NextReminderType::today:
      return base;
    case NextReminderType::tomorrow:
      return withDaysAdded(base, 1);
    case NextReminderType::nextWeek:
      return withDaysAdded(base, 7);
    case NextReminderType::nextMonth:
      return withMonthsAdded(base, 1);
  }
  // Reached only by a value outside the enum; the switch has no default, which lets a compiler
  // warn when a new enum value is not handled.
  return base;
}

QString nextReminderText(const QDateTime& date, const QDateTime& now) {
  const QString time = date.toString(QStringLiteral("HH:mm"));
  // Counts calendar dates, not elapsed hours: from 23:50 to 00:10 is one day. A past date gives a
  // negative number and takes the month-and-day form below.
  const qint64 days = now.date().daysTo(date.date());
  if (days == 0) return t(QStringLiteral("today")) + QLatin1Char(' ') + time;
  if (days == 1) return t(QStringLiteral("tomorrow")) + QLatin1Char(' ') + time;
  // The month name is in English whatever the program's language, and the year is left out, as in
  // "March 3, 09:30".
  return QLocale(QStringLiteral("en_US")).toString(date.date(), QStringLiteral("MMMM d")) +
         QStringLiteral(", ") + time;
}

QString dayCode(WeekDayType day) {
  // Indexed by the enum's value, so the order must match WeekDayType, with monday at 0. Reordering
  // either one would shift the codes without a compile error.
  static const char* codes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  return QString::fromLatin1(codes[static_cast<int>(day)]);
}

QString dayName(WeekDayType day) {
  static const char* names[] = {"monday", "tuesday",  "wednesday", "thursday",
                                "friday", "saturday", "sunday"};
  return QString::fromLatin1(names[static_cast<int>(day)]);
}

const QList<WeekDayType>& allWeekDays() {
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const QList<WeekDayType> days{
      WeekDayType::monday, WeekDayType::tuesday,  WeekDayType::wednesday, WeekDayType::thursday,
      WeekDayType::friday, WeekDayType::saturday, WeekDayType::sunday};
  return days;
}

QString titleKey(ReminderCategoryType type) {
  switch (type) {
    case ReminderCategoryType::missed:
      return QStringLiteral("missed");
    case ReminderCategoryType::thisWeek:
      return QStringLiteral("this_week");
    case ReminderCategoryType::upcoming:
      return QStringLiteral("upcoming");
    case ReminderCategoryType::recent:
      return QStringLiteral("recent");
  }
  return {};
}

QString emptyListKey(ReminderCategoryType type) {
  return type == ReminderCategoryType::recent ? QStringLiteral("empty_contacts")
                                              : QStringLiteral("empty_reminders");
}

QString titleKey(InteractionType type) {
  switch (type) {
    case InteractionType::contacted:
      return QStringLiteral("contacted");
    case InteractionType::emailed:
      return QStringLiteral("emailed");
    case InteractionType::messaged:
      return QStringLiteral("messaged");
    case InteractionType::called:
      return QStringLiteral("called");
    case InteractionType::inPerson:
      return QStringLiteral("met_in_person");
  }
  return {};
}

QString iconName(ConnectionType type) {
  switch (type) {
    case ConnectionType::lead:
      return QStringLiteral("call");
    case ConnectionType::contact:
      return QStringLiteral("user");
    case ConnectionType::opportunity:
      return QStringLiteral("briefcase");
  }
  return {};
}

// Returns the name of a theme colour, not a colour value; the caller has to look it up in the
// theme.
QString colorRole(ConnectionType type) {
  switch (type) {
    case ConnectionType::lead:
      return QStringLiteral("accent");
    case ConnectionType::contact:
      return QStringLiteral("textIndigo");
    case ConnectionType::opportunity:
      return QStringLiteral("successStrong");
  }
  return {};
}

QString iconName(InteractionType type) {
  switch (type) {
    case InteractionType::contacted:
      return QStringLiteral("calendar");
    case InteractionType::emailed:
      return QStringLiteral("smsIcon");
    case InteractionType::messaged:
      return QStringLiteral("dialogIcon");
    case InteractionType::called:
      return QStringLiteral("call");
    case InteractionType::inPerson:
      return QStringLiteral("meetIcon");
  }
  return {};
}

InteractionType interactionTypeOf(const QString& text) {
  // Finds the kind by comparing with interactionTypeText, so the stored texts are not repeated
  // here. The comparison is exact, including case. A new kind must be added to this list too, or
  // its text reads back as a call.
  for (auto type : {InteractionType::contacted, InteractionType::emailed, InteractionType::messaged,
                    InteractionType::called, InteractionType::inPerson})
    if (interactionTypeText(type) == text) return type;
  return InteractionType::called;
}

QString wireText(ContactedDateType type) {
  static const char* texts[] = {"today",         "yesterday", "week_ago",
                                "two_weeks_ago", "custom",    "never"};
  return QString::fromLatin1(texts[static_cast<int>(type)]);
}

QString titleKey(ContactedDateType type) {
  // The keys differ from wireText for the two week choices ("contacted_week_ago" against
  // "week_ago"), so the two functions can't stand in for each other.
  static const char* keys[] = {
      "today", "yesterday", "contacted_week_ago", "contacted_two_weeks_ago", "custom", "never"};
  return QString::fromLatin1(keys[static_cast<int>(type)]);
}

std::optional<QDateTime> contactedDate(ContactedDateType type, const QDateTime& now) {
  switch (type) {
    case ContactedDateType::today:
    // A custom choice has no date of its own at this point and gets `now`, just as today does.
    case ContactedDateType::custom:
      return now;
    case ContactedDateType::yesterday:
      return withDaysAdded(now, -1);
    case ContactedDateType::aWeekAgo:
      return withDaysAdded(now, -7);
    case ContactedDateType::twoWeeksAgo:
      return withDaysAdded(now, -14);
    case ContactedDateType::never:
      return std::nullopt;
  }
  return std::nullopt;
}

QString wireText(InteractionActionType type) {
  // In the order of InteractionActionType. The text for `meet` is "in_person", not the enum's
  // name.
  static const char* texts[] = {"frequency", "next_reminder", "last_interaction", "call", "text",
                                "in_person", "email"};
  return QString::fromLatin1(texts[static_cast<int>(type)]);
}

std::optional<QString> subtitleKey(InteractionActionType type) {
  switch (type) {
    case InteractionActionType::frequency:
      return QStringLiteral("select_recurrence");
    case InteractionActionType::nextReminder:
      return QStringLiteral("one_time_reminder");
    case InteractionActionType::lastInteraction:
      return QStringLiteral("last_interaction");
    // The call, text, meet and email tiles have no subtitle.
    default:
      return std::nullopt;
  }
}

QString iconName(InteractionActionType type) {
  switch (type) {
    case InteractionActionType::frequency:
      return QStringLiteral("repeat");
    case InteractionActionType::nextReminder:
      return QStringLiteral("calendar");
    case InteractionActionType::lastInteraction:
      return QStringLiteral("dialogIcon");
    case InteractionActionType::call:
      return QStringLiteral("call");
    case InteractionActionType::text:
      return QStringLiteral("message");
    case InteractionActionType::meet:
      return QStringLiteral("briefcase");
    case InteractionActionType::email:
      return QStringLiteral("smsIcon");
  }
  // Unlike the other icon lookups, which return an empty name here, an unknown value gets a
  // generic icon.
  return QStringLiteral("dotsIcon");
}

}  // namespace networking
