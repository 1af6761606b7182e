/*
 * Reads a project's tasks page by page and replaces the rows once the reading has completed.
 * Update events patch the rows on show directly; during a load they are also noted with the page
 * counter, so `load` can merge them into what it collected. `project` and `color` keep no copy and
 * look the project up in the registered TaskController at each call.
 */
#include "tasks/task_list_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "tasks/task_controller.h"
#include "tasks_domain/usecases.h"

#include <utility>

namespace tms {

void TaskListController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading a task list");
}

// A call during a running load returns at once, without waiting for that load.
QCoro::Task<void> TaskListController::load() {
  if (loading_) co_return;
  loading_ = true;
  pagesRead_ = 0;
  heard_.clear();
  emit changed();
  QPointer<TaskListController> self(this);
  auto useCase = getIt().get<GetTasksUseCase>();
  // Each task with the number of pages read before its own.
  QList<std::pair<int, TaskEntity>> collected;
  bool complete = false;
  for (int page = 1; page <= kMaxPages; ++page) {
    auto result = co_await useCase->call(GetTasksUseCaseParams{projectId_, page});
    if (!self) co_return;
    // One failed page discards what was collected: `complete` stays false and the previous rows
    // remain.
    if (!result) break;
    // The counter rises after the page is stored, so tasks of page 1 carry 0 and those of page 2
    // carry 1.
    for (const auto& task : result->tasks.toList()) collected.append({pagesRead_, task});
    ++pagesRead_;
    if (!result->hasMore) {
      complete = true;
      break;
    }
    if (page == kMaxPages) {
      // Better the tasks read than an empty list for ever; the rest stay on the service.
      consoleLog(QStringLiteral("more than %1 pages of tasks in a list; showing the first %1")
                     .arg(kMaxPages));
      complete = true;
    }
  }
  // Example: an update heard after page 1 came in carries 1. It replaces a task from page 1 (0 <
  // 1) but not one from page 2 (1 < 1 fails).
  if (complete) {
    // An update heard while the pages came in is newer than the pages read before it; the
    // pages read after it already hold it.
    for (const auto& [pagesBefore, updated] : std::exchange(heard_, {}))
      for (auto& [page, task] : collected)
        if (page < pagesBefore && task.id == updated.id) task = updated;
    // Taken once, so the rows and their grouping agree even if midnight passes in between.
    const QDate today = tmsToday();
    QList<TaskRow> rows;
    for (const auto& [page, task] : collected)
      if (!task.isCompleted) rows << fromTms(task, today);
    tasks_ = groupedByPeriod(rows, today);
  }
  // Drops the notes of a load that broke off; a completed one has already taken them.
  heard_.clear();
  loading_ = false;
  emit changed();
}

TaskRow TaskListController::fromTms(const TaskEntity& task) { return fromTms(task, tmsToday()); }

TaskRow TaskListController::fromTms(const TaskEntity& task, const QDate& today) {
  auto row = std::make_shared<TaskViewItem>();
  // A task with id 42 and no key shows as "TMS-42"; the subtitle leaves such a made-up key out.
  row->key = task.key.isEmpty() ? QStringLiteral("TMS-%1").arg(task.id) : task.key;
  row->title = task.title;
  row->description = task.description.value_or(QString());
  QStringList parts;
  if (!task.key.isEmpty()) parts << task.key;
  if (task.status && !task.status->name.isEmpty()) parts << task.status->name;
  row->subtitle = parts.join(QStringLiteral(" · "));
  row->source = TaskSource::project;
  const QString state = task.status ? task.status->state.value_or(QString()) : QString();
  if (state == QLatin1String("in_progress") || state == QLatin1String("started"))
    row->status = TaskStatus::inProgress;
  else if (state == QLatin1String("in_review") || state == QLatin1String("review"))
    row->status = TaskStatus::inReview;
  else
    row->status = TaskStatus::todo;
  const QString priority = task.priority.value_or(QString());
  if (priority == QLatin1String("urgent") || priority == QLatin1String("high"))
    row->priority = TaskPriority::high;
  else if (priority == QLatin1String("low"))
    row->priority = TaskPriority::low;
  else
    row->priority = TaskPriority::normal;
  row->due = task.dueDate;
  if (task.dueDate) {
    // Local midnight means a due day without a time; seconds are not looked at.
    const QTime time = task.dueDate->toLocalTime().time();
    row->hasDueTime = time.hour() != 0 || time.minute() != 0;
  }
  // Compares calendar days: due yesterday gives -1 and is urgent, due earlier today gives 0 and is
  // not.
  row->isUrgent = priority == QLatin1String("urgent") ||
                  (task.dueDate && today.daysTo(task.dueDate->toLocalTime().date()) < 0);
  // Keeps the whole service task, which `onNewEvent` matches by id and TaskDetailController edits.
  row->tmsTask = task;
  return row;
}

std::optional<ProjectEntity> TaskListController::project() const {
  auto home = TaskController::registered();
  if (!home) return std::nullopt;
  for (const auto& project : home->projects())
    if (project.id == projectId_) return project;
  return std::nullopt;
}

QColor TaskListController::color() const {
  const auto found = project();
  if (!found) return kProjectFallback;
  return projectAccent(*found).value_or(kProjectFallback);
}

// Updates or removes a row that is already listed; a task not found here is not added. The row
// keeps its position, since grouping happens in `load`.
void TaskListController::onNewEvent(const EventViewModel& event) {
  if (event.tag != kTaskUpdated || !event.payload.canConvert<TaskEntity>()) return;
  const TaskEntity task = event.payload.value<TaskEntity>();
  // Noted even if no row matches, because the task may sit in a page already collected but not yet
  // shown.
  if (loading_) heard_.append({pagesRead_, task});
  for (qsizetype i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i]->tmsTask || tasks_[i]->tmsTask->id != task.id) continue;
    if (task.isCompleted)
      tasks_.removeAt(i);
    else
      tasks_[i] = fromTms(task);
    emit changed();
    return;
  }
}

}  // namespace tms

#include "moc_task_list_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
