/*
 * Works out where a task row stands against a calendar day, and turns row enumerations, project
 * data and service texts into label keys, icon names and colours. The due moment is reduced to a
 * signed number of days, that number to a period, and the dated smart lists, the due colour and
 * the due text go by the period. Looks come from constant tables or from switches. The one piece
 * of changeable state is the probe that can replace the check for the task service.
 */
#include "tasks/task_view_item.h"

#include "account/current_user_controller.h"
#include "common/time/clock.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

namespace tms {

// Local time comes before the date is taken, because the same moment can fall on two dates: 22:30
// UTC is already 01:30 of the next day at UTC+3.
QDate tmsToday() { return Clock::current().now().toLocalTime().date(); }

std::optional<qint64> TaskViewItem::daysUntilDue(const QDate& today) const {
  if (!due) return std::nullopt;
  return today.daysTo(due->toLocalTime().date());
}

// Only dates count, so a task due at 09:00 is still `today` at 17:00 and becomes `overdue` at the
// next local midnight. With today 10 May, a due date of 8 May gives -2 days and so `overdue`.
TaskPeriod TaskViewItem::period(const QDate& today) const {
  const auto days = daysUntilDue(today);
  if (!days) return TaskPeriod::noDate;
  if (*days < 0) return TaskPeriod::overdue;
  if (*days == 0) return TaskPeriod::today;
  return TaskPeriod::next;
}

// Reads the clock on each call. Code that handles several rows should take one date and pass it
// in, so that rows cannot disagree when midnight passes between them.
std::optional<qint64> TaskViewItem::daysUntilDue() const { return daysUntilDue(tmsToday()); }
TaskPeriod TaskViewItem::period() const { return period(tmsToday()); }

// The lists overlap: a high priority row due today is in `today`, `highPriority` and `all`.
// `scheduled` holds later days only, so neither today's nor overdue rows are in it.
bool matches(TaskSmartList list, const TaskViewItem& row, const QDate& today) {
  switch (list) {
    case TaskSmartList::today:
      return row.period(today) == TaskPeriod::today;
    case TaskSmartList::scheduled:
      return row.period(today) == TaskPeriod::next;
    case TaskSmartList::all:
      return true;
    case TaskSmartList::highPriority:
      return row.priority == TaskPriority::high;
    case TaskSmartList::overdue:
      return row.period(today) == TaskPeriod::overdue;
    case TaskSmartList::noDate:
      return row.period(today) == TaskPeriod::noDate;
  }
  return false;
}

std::function<bool()>& taskServiceProbe() {
  static std::function<bool()> probe;
  return probe;
}

QList<TaskSource> availableTaskSources() {
  const auto& probe = taskServiceProbe();
  // Asked anew on each call; nothing is remembered here. Calling an empty `std::function` would
  // throw, hence the test.
  const bool has = probe ? probe() : currentUserController().hasTmsApp();
  if (has) return {TaskSource::project};
  return {};
}

bool hasTaskService() { return availableTaskSources().contains(TaskSource::project); }

// ---- Styles ----

namespace {
struct SourceStyle {
  TaskSource source;
  const char* tagKey;
  QRgb color, background;
  const char* icon;
};
constexpr SourceStyle kSourceStyles[] = {
    {TaskSource::personal, "task_source_personal", 0xFF5B21B6, 0xFFF4EFFE, "person"},
    {TaskSource::crm, "CRM", 0xFF1D4FB8, 0xFFEAF0FD, "twoPeople"},
    {TaskSource::hrm, "HRM", 0xFF9D174D, 0xFFFDEEF5, "briefcase"},
    {TaskSource::project, "task_tag_project", 0xFF115E59, 0xFFE6F2F0, "boxIcon"},
};
// A source without an entry gets the first one, so moving the `personal` entry changes that
// fallback.
const SourceStyle& sourceStyle(TaskSource source) {
  for (const auto& s : kSourceStyles)
    if (s.source == source) return s;
  return kSourceStyles[0];
}

// `name` is the identifier that goes out to the pages and comes back through `smartListFromName`,
// while `labelKey` is the key of the shown text. For `all` they differ: "all" and "all_key".
struct SmartStyle {
  TaskSmartList list;
  const char* name;
  const char* labelKey;
  const char* icon;
  QRgb top, accent;
};
constexpr SmartStyle kSmartStyles[] = {
    {TaskSmartList::today, "today", "today", "calendarToday", 0xFF7DB4F0, 0xFF4A86D9},
    {TaskSmartList::scheduled, "scheduled", "scheduled", "calendar", 0xFFEC9A9A, 0xFFD96A6A},
    {TaskSmartList::all, "all", "all_key", "inbox", 0xFF5A5A5E, 0xFF2C2C2E},
    {TaskSmartList::highPriority, "highPriority", "task_high_priority", "flag", 0xFFF5C99A,
     0xFFE3A15C},
    {TaskSmartList::overdue, "overdue", "task_overdue", "alarmClock", 0xFFEC94B2, 0xFFD5618A},
    {TaskSmartList::noDate, "noDate", "task_no_date", "calendarCrossed", 0xFFADB3BB, 0xFF858C96},
};
const SmartStyle& smartStyle(TaskSmartList list) {
  for (const auto& s : kSmartStyles)
    if (s.list == list) return s;
  return kSmartStyles[0];
}

constexpr std::pair<const char*, QRgb> kProjectPalette[] = {
    {"blue", 0xFF1677FF}, {"geekblue", 0xFF2F54EB}, {"purple", 0xFF722ED1}, {"magenta", 0xFFEB2F96},
    {"red", 0xFFF5222D},  {"volcano", 0xFFFA541C},  {"orange", 0xFFFA8C16}, {"gold", 0xFFFAAD14},
    {"lime", 0xFFA0D911}, {"green", 0xFF52C41A},    {"cyan", 0xFF13C2C2},
};

constexpr std::pair<const char*, const char*> kProjectIcons[] = {
    {"wrench", "toolIcon"},       {"wallet", "tagPrice"},
    {"bed-double", "moon"},       {"bed", "moon"},
    {"heart-pulse", "soundWave"}, {"heart", "soundWave"},
    {"utensils", "widgetIcon"},   {"briefcase", "briefcase"},
    {"rocket", "sparkle"},        {"code", "cpuChip"},
    {"users", "people"},          {"shopping-cart", "boxIcon"},
    {"calendar", "calendar"},     {"star", "star"},
};
}  // namespace

QString sourceTagKey(TaskSource source) { return QString::fromLatin1(sourceStyle(source).tagKey); }
QColor sourceTagColor(TaskSource source) { return QColor::fromRgba(sourceStyle(source).color); }
QColor sourceTagBackground(TaskSource source) {
  return QColor::fromRgba(sourceStyle(source).background);
}
QString sourceIcon(TaskSource source) { return QString::fromLatin1(sourceStyle(source).icon); }

// Each triple is background, text, accent, in the field order of `TaskColors`. A value outside the
// enumeration ends in default `QColor`s, which are invalid colours.
TaskColors statusColors(TaskStatus status) {
  switch (status) {
    case TaskStatus::todo:
      return {QColor(0xFFEAF0FD), QColor(0xFF1D4FB8), QColor(0xFF2F6FED)};
    case TaskStatus::inProgress:
      return {QColor(0xFFE6F2F0), QColor(0xFF115E59), QColor(0xFF0F766E)};
    case TaskStatus::inReview:
      return {QColor(0xFFFFEDD5), QColor(0xFFC2410C), QColor(0xFFF97316)};
  }
  return {};
}

QString statusLabelKey(TaskStatus status) {
  switch (status) {
    case TaskStatus::todo:
      return QStringLiteral("task_status_todo");
    case TaskStatus::inProgress:
      return QStringLiteral("task_status_in_progress");
    case TaskStatus::inReview:
      return QStringLiteral("task_status_in_review");
  }
  return {};
}

QColor priorityFlagColor(TaskPriority priority) {
  switch (priority) {
    case TaskPriority::high:
      return QColor(0xFFC2410C);
    case TaskPriority::normal:
      return QColor(0xFF2F6FED);
    case TaskPriority::low:
      return QColor(0xFF8A95A4);
  }
  return {};
}

QString priorityLabelKey(TaskPriority priority) {
  switch (priority) {
    case TaskPriority::high:
      return QStringLiteral("task_priority_high");
    case TaskPriority::normal:
      return QStringLiteral("task_priority_normal");
    case TaskPriority::low:
      return QStringLiteral("task_priority_low");
  }
  return {};
}

TaskColors priorityColors(TaskPriority priority) {
  switch (priority) {
    case TaskPriority::high:
      return {QColor(0xFFFFEDD5), QColor(0xFFC2410C), QColor(0xFFF97316)};
    case TaskPriority::normal:
      return {QColor(0xFFFFF6DB), QColor(0xFF7A5600), QColor(0xFFE5A500)};
    case TaskPriority::low:
      return {QColor(0xFFF1F5F9), QColor(0xFF5B6675), QColor(0xFF8A95A4)};
  }
  return {};
}

QString smartListLabelKey(TaskSmartList list) {
  return QString::fromLatin1(smartStyle(list).labelKey);
}
QString smartListIcon(TaskSmartList list) { return QString::fromLatin1(smartStyle(list).icon); }
QColor smartListTop(TaskSmartList list) { return QColor::fromRgba(smartStyle(list).top); }
QColor smartListAccent(TaskSmartList list) { return QColor::fromRgba(smartStyle(list).accent); }
QString smartListName(TaskSmartList list) { return QString::fromLatin1(smartStyle(list).name); }

std::optional<TaskSmartList> smartListFromName(const QString& name) {
  for (const auto& s : kSmartStyles)
    if (name == QLatin1String(s.name)) return s.list;
  return std::nullopt;
}

std::optional<QColor> sixDigitColor(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString hex = *text;
  // Example: "#1677ff" becomes "1677ff" and passes the length test; "#fff" becomes "fff" and is
  // refused, as short forms are not expanded.
  if (const auto at = hex.indexOf('#'); at >= 0) hex.remove(at, 1);
  if (hex.size() != 6) return std::nullopt;
  for (QChar c : hex)
    if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F) return std::nullopt;
  // The six digits hold no alpha, and `fromRgba` would read the missing byte as fully transparent;
  // the OR turns 0x1677FF into the opaque 0xFF1677FF.
  return QColor::fromRgba(0xFF000000u | hex.toUInt(nullptr, 16));
}

// An unusable icon colour does not end the search: with icon colour "#fff" and project colour
// "cyan" the result is 0xFF13C2C2. The project's own colour is matched as a palette name only, so
// hexadecimal text there gives none.
std::optional<QColor> projectAccent(const ProjectEntity& project) {
  if (project.icon)
    if (auto color = sixDigitColor(project.icon->color)) return color;
  if (project.color)
    for (const auto& [name, rgb] : kProjectPalette)
      if (*project.color == QLatin1String(name)) return QColor::fromRgba(rgb);
  return std::nullopt;
}

QString projectIcon(const ProjectEntity& project) {
  if (project.icon)
    for (const auto& [name, icon] : kProjectIcons)
      if (project.icon->name == QLatin1String(name)) return QString::fromLatin1(icon);
  return QStringLiteral("boxIcon");
}

// Overdue is tested first, so an urgent row that is late shows the overdue colour.
QColor dueColor(const TaskViewItem& row, const QDate& today) {
  if (row.period(today) == TaskPeriod::overdue) return QColor(0xFFB91C1C);
  if (row.isUrgent) return QColor(0xFFB54708);
  return QColor(0xFF0B1420);
}

QString dueLabel(const TaskViewItem& row, const QDate& today) {
  if (!row.due) return tr(QStringLiteral("task_no_due_date"));
  const QDateTime due = row.due->toLocalTime();
  // `due` is set from here on, so `noDate` cannot occur; it is listed to cover the enumeration. A
  // due time is shown only for today: 14 May 15:30 reads as the word for today plus 15:30 on that
  // day, but as weekday, day and month the day before.
  switch (row.period(today)) {
    case TaskPeriod::overdue:
      return formatDatePattern(due, QStringLiteral("d MMM"));
    case TaskPeriod::today:
      if (row.hasDueTime)
        return tr(QStringLiteral("today")) + ' ' + formatDatePattern(due, QStringLiteral("HH:mm"));
      return tr(QStringLiteral("today"));
    case TaskPeriod::next:
    case TaskPeriod::noDate:
      break;
  }
  return formatDatePattern(due, QStringLiteral("EEE d MMM"));
}

// Unknown or empty text counts as normal, and the match is case-sensitive. `urgent` exists only in
// these texts, not in `TaskPriority`. `priorityTextColor` tests the same words, so a new one has
// to be added to both.
QString priorityTextLabelKey(const QString& text) {
  if (text == QLatin1String("urgent")) return QStringLiteral("task_priority_urgent");
  if (text == QLatin1String("high")) return QStringLiteral("task_priority_high");
  if (text == QLatin1String("low")) return QStringLiteral("task_priority_low");
  return QStringLiteral("task_priority_normal");
}

QColor priorityTextColor(const QString& text) {
  if (text == QLatin1String("urgent")) return QColor(0xFFF5222D);
  if (text == QLatin1String("high")) return QColor(0xFFFA8C16);
  if (text == QLatin1String("low")) return QColor(0xFF8C8C8C);
  return QColor(0xFF1677FF);
}

QColor statusColor(const TaskStatusEntity& status) {
  if (auto own = sixDigitColor(status.color)) return *own;
  // A missing state becomes an empty string, matches none of the names and ends in the last grey.
  // `isClosed` matters only for the finished states, where it picks grey over green.
  const QString state = status.state.value_or(QString());
  if (state == QLatin1String("in_progress") || state == QLatin1String("started"))
    return QColor(0xFF1677FF);
  if (state == QLatin1String("done") || state == QLatin1String("completed"))
    return status.isClosed ? QColor(0xFF8C8C8C) : QColor(0xFF52C41A);
  if (state == QLatin1String("to_do")) return QColor(0xFF64748B);
  return QColor(0xFF8C8C8C);
}

}  // namespace tms
