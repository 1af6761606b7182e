/*
 * Keeps the task lists, a summary of counts from the service and the tasks added here, and answers
 * which rows a view shows. onInit loads lists and summary side by side. The lists have one load at
 * a time; lists created during it are remembered and merged into its result. For reading, tasksFor
 * applies the search, groupedByPeriod orders the rows, and visibleTasks and smartList build on
 * both.
 */
#include "tasks/task_controller.h"

#include "account/current_user_controller.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "tasks_domain/usecases.h"

#include <QUrl>
#include <algorithm>
#include <utility>

namespace tms {

std::shared_ptr<TaskController> TaskController::registered() {
  return ControllerRegistry::instance().find<TaskController>();
}

void TaskController::setSearch(const QString& text) {
  if (search_ == text) return;
  search_ = text;
  emit changed();
}

void TaskController::onInit() {
  BaseGetXController::onInit();
  loadAll();
  appsWorker_ = connect(&currentUserController(), &CurrentUserController::applicationsChanged, this,
                        [this] { applicationsChanged(); });
}

void TaskController::onClose() {
  disconnect(appsWorker_);
  BaseGetXController::onClose();
}

void TaskController::loadAll() {
  detachLogged(loadProjects(), "loading the task lists");
  detachLogged(loadSummary(), "loading the task summary");
}

QCoro::Task<void> TaskController::reload() {
  // Both tasks start when called, so the two requests run side by side; the waits below only
  // collect them.
  auto projects = loadProjects();
  auto summary = loadSummary();
  co_await projects;
  co_await summary;
}

QCoro::Task<void> TaskController::loadProjects() {
  if (!hasTaskService()) {
    projects_.clear();
    emit changed();
    co_return;
  }
  // One load at a time; a second would clear addedMeanwhile_ under the first.
  if (loading_) co_return;
  loading_ = true;
  addedMeanwhile_.clear();
  emit changed();
  QPointer<TaskController> self(this);
  auto useCase = getIt().get<GetProjectsUseCase>();
  QList<ProjectEntity> collected;
  bool complete = false;
  for (int page = 1; page <= kMaxPages; ++page) {
    auto result = co_await useCase->call(GetProjectsUseCaseParams{page});
    if (!self) co_return;
    // A failed page leaves complete false, so the pages read so far are dropped and the old lists
    // stay.
    if (!result) break;
    collected.append(result->projects.toList());
    if (!result->hasMore) {
      complete = true;
      break;
    }
    if (page == kMaxPages) {
      // Better the lists read than none at all; the rest stay on the service.
      consoleLog(
          QStringLiteral("more than %1 pages of task lists; showing the first %1").arg(kMaxPages));
      complete = true;
    }
  }
  if (complete) {
    // A list created during the load may be missing from pages read before it. Added as A, then B,
    // the missing ones end up as B, A, then the service's, the same order addProject gives.
    for (const auto& added : std::as_const(addedMeanwhile_))
      if (std::none_of(collected.begin(), collected.end(),
                       [&](const ProjectEntity& p) { return p.id == added.id; }))
        collected.prepend(added);
    projects_ = collected;
  }
  addedMeanwhile_.clear();
  loading_ = false;
  emit changed();
  // Several reload requests during one load lead to one more load; the flag is cleared before it
  // starts.
  if (std::exchange(loadAgain_, false)) detachLogged(loadProjects(), "reloading the task lists");
}

QCoro::Task<void> TaskController::loadSummary() {
  if (!hasTaskService()) {
    summary_.reset();
    emit changed();
    co_return;
  }
  QPointer<TaskController> self(this);
  auto useCase = getIt().get<GetMyTasksSummaryUseCase>();
  auto result = co_await useCase->call();
  // A failed request keeps the last summary.
  if (!self || !result) co_return;
  summary_ = *result;
  emit changed();
}

void TaskController::addProject(const std::optional<ProjectEntity>& project) {
  if (!project) {
    // A load on its way may have read its pages before the creation.
    if (loading_)
      loadAgain_ = true;
    else
      detachLogged(loadProjects(), "reloading the task lists");
    return;
  }
  // Shown at once and also remembered, since the running load will replace projects_.
  if (loading_) addedMeanwhile_ << *project;
  // Once, also when a load brought it first.
  projects_.removeIf([&](const ProjectEntity& p) { return p.id == project->id; });
  projects_.prepend(*project);
  emit changed();
}

void TaskController::addTask(TaskRow row) {
  tasks_.prepend(std::move(row));
  emit changed();
}

QList<TaskRow> TaskController::tasksFor() const {
  const QString query = search_.trimmed();
  if (query.isEmpty()) return tasks_;
  QList<TaskRow> out;
  for (const auto& row : tasks_)
    if (row->title.contains(query, Qt::CaseInsensitive)) out << row;
  return out;
}

// One pass per period keeps the given order within each: no date, today 1, overdue, today 2
// becomes overdue, today 1, today 2, no date.
QList<TaskRow> groupedByPeriod(const QList<TaskRow>& rows, const QDate& today) {
  QList<TaskRow> out;
  out.reserve(rows.size());
  for (TaskPeriod period :
       {TaskPeriod::overdue, TaskPeriod::today, TaskPeriod::next, TaskPeriod::noDate})
    for (const auto& row : rows)
      if (row->period(today) == period) out << row;
  return out;
}

QList<TaskRow> TaskController::visibleTasks() const {
  return groupedByPeriod(tasksFor(), tmsToday());
}

QList<TaskRow> TaskController::smartList(TaskSmartList list) const {
  const QDate today = tmsToday();
  QList<TaskRow> out;
  for (const auto& row : groupedByPeriod(tasksFor(), today))
    if (matches(list, *row, today)) out << row;
  return out;
}

// Adds the service's count to the matching rows held here: a dueToday of 5 and two matching rows
// give 7. Without a summary only the rows count.
qint64 TaskController::countOf(TaskSmartList list) const {
  qint64 counter = 0;
  if (summary_) {
    switch (list) {
      case TaskSmartList::today:
        counter = summary_->dueToday;
        break;
      case TaskSmartList::scheduled:
        counter = summary_->scheduled;
        break;
      case TaskSmartList::all:
        counter = summary_->assigned;
        break;
      case TaskSmartList::highPriority:
        counter = summary_->highPriority;
        break;
      case TaskSmartList::overdue:
        counter = summary_->overdue;
        break;
      case TaskSmartList::noDate:
        counter = summary_->noDate;
        break;
    }
  }
  // Only how many: the rows need no grouping to be counted.
  const QDate today = tmsToday();
  const QList<TaskRow> rows = tasksFor();
  return counter + std::count_if(rows.begin(), rows.end(),
                                 [&](const TaskRow& row) { return matches(list, *row, today); });
}

bool isWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

std::optional<QString> TaskController::tmsWebUrl() const {
  // The first list with "/projects/" inside its address decides; if the part before it is no web
  // address, later lists are not tried. An address that starts with "/projects/" has nothing
  // before it and is passed over.
  for (const auto& project : projects_) {
    const QString address = project.webUrl.value_or(QString());
    const auto at = address.indexOf(QLatin1String("/projects/"));
    if (at > 0) {
      const QString base = address.left(at);
      if (isWebAddress(base)) return base;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Counts the full tasks_, not the searched rows, so each addTask moves the number up by one.
QString TaskController::nextTaskKey() const {
  return QStringLiteral("T-%1").arg(tasks_.size() + kFirstLocalKey);
}

}  // namespace tms

#include "moc_task_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
