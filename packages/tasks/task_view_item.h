#pragma once
// One shape for every task a tasks screen shows, wherever it came from: a task of the task
// service (a project task) or one written down in the app. Also the enumerations of rows, the
// rule that sorts a row into a period, the six smart lists and the colour tables of sources,
// statuses, priorities, smart lists and projects.
#include "tasks_domain/entities.h"

#include <QColor>
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace tms {

enum class TaskSource { personal, crm, hrm, project };
enum class TaskStatus { todo, inProgress, inReview };
enum class TaskPriority { high, normal, low };
enum class TaskPeriod { overdue, today, next, noDate };
enum class TaskSmartList { today, scheduled, all, highPriority, overdue, noDate };

inline constexpr TaskSmartList kTaskSmartLists[] = {
    TaskSmartList::today,        TaskSmartList::scheduled, TaskSmartList::all,
    TaskSmartList::highPriority, TaskSmartList::overdue,   TaskSmartList::noDate};

struct TaskViewItem {
  QString key;
  QString title;
  QString description;
  QString subtitle;
  TaskSource source = TaskSource::personal;
  TaskStatus status = TaskStatus::todo;
  TaskPriority priority = TaskPriority::normal;
  std::optional<QDateTime> due;
  bool hasDueTime = false;
  bool isUrgent = false;
  std::optional<TaskEntity> tmsTask;

  // Whole calendar days from `today` to the due date; none without a due moment. Calendar dates
  // are compared, so a day that is 23 or 25 hours long still counts as one.
  std::optional<qint64> daysUntilDue(const QDate& today) const;
  TaskPeriod period(const QDate& today) const;
  // The same against the clock's current local date.
  std::optional<qint64> daysUntilDue() const;
  TaskPeriod period() const;
};

// Rows are shared and never changed: a changed task is shown by a new row.
using TaskRow = std::shared_ptr<const TaskViewItem>;

// The clock's current local date.
QDate tmsToday();

bool matches(TaskSmartList list, const TaskViewItem& row, const QDate& today);

// Whether the member can use the task service: the signed-in member's applications include one of
// the task application's type. The only source a member can "have" is a project.
QList<TaskSource> availableTaskSources();
bool hasTaskService();
// What `availableTaskSources` asks; tests put their own answer here (null asks the signed-in
// member's applications).
std::function<bool()>& taskServiceProbe();

// ---- Styles ----

struct TaskColors {
  QColor background, text, accent;
};

QString sourceTagKey(TaskSource source);
QColor sourceTagColor(TaskSource source);
QColor sourceTagBackground(TaskSource source);
QString sourceIcon(TaskSource source);

TaskColors statusColors(TaskStatus status);
QString statusLabelKey(TaskStatus status);

QColor priorityFlagColor(TaskPriority priority);
QString priorityLabelKey(TaskPriority priority);
TaskColors priorityColors(TaskPriority priority);

QString smartListLabelKey(TaskSmartList list);
QString smartListIcon(TaskSmartList list);
QColor smartListTop(TaskSmartList list);
QColor smartListAccent(TaskSmartList list);
QString smartListName(TaskSmartList list);
std::optional<TaskSmartList> smartListFromName(const QString& name);

// A colour given as "#rrggbb" (the first "#" optional): exactly six hexadecimal digits, else none.
std::optional<QColor> sixDigitColor(const std::optional<QString>& text);
// The project's icon colour when it is six hex digits, else its palette colour by name, else none.
std::optional<QColor> projectAccent(const ProjectEntity& project);
inline const QColor kProjectFallback = QColor(0xFF0F766E);
QString projectIcon(const ProjectEntity& project);

// The due line: colour and text (dates in the current locale of the localisation layer).
QColor dueColor(const TaskViewItem& row, const QDate& today);
QString dueLabel(const TaskViewItem& row, const QDate& today);

// The detail page's priority label key and colour of a service priority text.
QString priorityTextLabelKey(const QString& text);
QColor priorityTextColor(const QString& text);
// The status colour: its own colour when six hex digits, else by its state.
QColor statusColor(const TaskStatusEntity& status);

}  // namespace tms
