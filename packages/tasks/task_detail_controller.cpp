/*
 * Holds two copies of one service task: the last confirmed one, and the one on show, which
 * `recompute` rebuilds from it. The three setters skip a choice that already shows; otherwise they
 * give `update` a closure that edits a task, plus the request for the service. `update` parks the
 * closure per field, waits for the answer, then moves the confirmed copy on and announces it.
 * `activity` and `activityByDay` store nothing and derive their entries from the shown copy at
 * each call.
 */
#include "tasks/task_detail_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"
#include "tasks/task_list_controller.h"
#include "tasks_domain/usecases.h"

#include <QSet>

namespace tms {

// The row is dereferenced here, so it must not be null. Without a service task both copies stay
// empty: the setters then answer true without a request and `activity` is empty.
TaskDetailController::TaskDetailController(TaskRow task, QObject* parent)
    : BaseGetXController(parent), task_(std::move(task)) {
  confirmed_ = task_->tmsTask;
  shown_ = confirmed_;
}

void TaskDetailController::onInit() {
  BaseGetXController::onInit();
  if (shown_) detachLogged(loadStatuses(), "loading the task statuses");
}

// A refused load leaves the statuses as they were. The controller may be destroyed during the
// wait, so `self` is tested before any member is touched.
QCoro::Task<void> TaskDetailController::loadStatuses() {
  QPointer<TaskDetailController> self(this);
  auto useCase = getIt().get<GetTaskStatusesUseCase>();
  auto result = co_await useCase->call();
  if (!self || !result) co_return;
  statuses_ = *result;
  emit changed();
}

void TaskDetailController::setTab(TaskDetailTab tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  emit changed();
}

void TaskDetailController::setActivityFilter(TaskActivityFilter filter) {
  if (activityFilter_ == filter) return;
  activityFilter_ = filter;
  emit changed();
}

// Starts from the confirmed copy each time, so removing an entry from `pending_` is all it takes
// to undo it. The closures write separate fields, so the order of replay does not matter.
void TaskDetailController::recompute() {
  if (!confirmed_) return;
  TaskEntity task = *confirmed_;
  for (const auto& pending : pending_) task = pending.apply(std::move(task));
  shown_ = std::move(task);
  emit changed();
}

// Example: "high" goes out as change 1, then "low" as change 2. The answer to 1 finds id 2
// pending, so "low" stays on show while "high" becomes the confirmed value. If 2 is then refused,
// the task falls back to "high".
QCoro::Task<bool> TaskDetailController::update(Field field, Change change,
                                               UpdateTaskUseCaseParams params) {
  const quint64 id = ++nextChange_;
  // Replaces a pending change of the same field. The closure is copied, not moved, because it may
  // be needed again once the service has answered.
  pending_.insert(field, Pending{id, change});
  recompute();
  QPointer<TaskDetailController> self(this);
  auto useCase = getIt().get<UpdateTaskUseCase>();
  auto result = co_await useCase->call(std::move(params));
  // The controller is gone: no member may be read, but the caller still learns the outcome.
  if (!self) co_return result.has_value();
  // A newer change of the same field took its place: that one decides what shows.
  const bool current = pending_.contains(field) && pending_.value(field).id == id;
  if (current) pending_.remove(field);
  if (!result) {
    recompute();
    co_return false;
  }
  // A success without a task in it is made up for by applying the change to the confirmed copy.
  // `confirmed_` has a value here because the setters return early without a shown task.
  confirmed_ = result->has_value() ? **result : change(*confirmed_);
  recompute();
  // Announces the confirmed copy, not the shown one, so lists don't pick up other changes the
  // service has yet to accept.
  const TaskEntity saved = *confirmed_;
  emitEvent(EventViewModel{TaskListController::kTaskUpdated, QVariant::fromValue(saved)});
  co_return true;
}

QCoro::Task<bool> TaskDetailController::setStatus(TaskStatusEntity status) {
  if (!shown_ || (shown_->status && shown_->status->id == status.id)) co_return true;
  const QDateTime now = Clock::current().now().toLocalTime();
  // The closure can run several times, so the time is captured once and replays agree. A task that
  // already has a completion time keeps it; a status that is not done clears it.
  Change change = [status, now](TaskEntity task) {
    const bool done = status.isDone();
    task.status = status;
    task.isCompleted = done;
    task.completedAt = done ? std::optional(task.completedAt.value_or(now)) : std::nullopt;
    return task;
  };
  UpdateTaskUseCaseParams params{.taskId = shown_->id, .statusId = status.id};
  const bool saved = co_await update(Field::status, std::move(change), std::move(params));
  co_return saved;
}

QCoro::Task<bool> TaskDetailController::setPriority(TaskPriorityLevel level) {
  const QString wire = wireText(level);
  if (!shown_ || shown_->priority == wire) co_return true;
  Change change = [wire](TaskEntity task) {
    task.priority = wire;
    return task;
  };
  UpdateTaskUseCaseParams params{.taskId = shown_->id, .priority = level};
  const bool saved = co_await update(Field::priority, std::move(change), std::move(params));
  co_return saved;
}

QCoro::Task<bool> TaskDetailController::setAssignees(QList<TmsUserEntity> users) {
  if (!shown_) co_return true;
  QList<qint64> ids;
  for (const auto& user : users) ids << user.id;
  // Order is ignored: with 3 and 5 shown, choosing 5 and 3 sends nothing, while choosing 5 alone
  // differs in size and is sent.
  const QSet<qint64> chosen(ids.begin(), ids.end());
  bool same = users.size() == shown_->assignees.size();
  for (const auto& current : shown_->assignees) same = same && chosen.contains(current.id);
  if (same) co_return true;
  Change change = [users](TaskEntity task) {
    task.assignees = users;
    return task;
  };
  UpdateTaskUseCaseParams params{.taskId = shown_->id, .assigneeIds = ids};
  const bool saved = co_await update(Field::assignees, std::move(change), std::move(params));
  co_return saved;
}

QList<TaskActivityViewItem> TaskDetailController::activity() const {
  QList<TaskActivityViewItem> entries;
  if (!shown_) return entries;
  const auto& task = *shown_;
  // A modification counts from one full minute after creation: 59 seconds divide to 0 and are left
  // out, 60 give 1. It comes before the creation, so entries run newest first.
  if (task.modifiedAt && (!task.createdAt || task.createdAt->secsTo(*task.modifiedAt) / 60 > 0))
    entries << TaskActivityViewItem{TaskActivityKind::changed,
                                    task.modifier ? task.modifier : task.author, *task.modifiedAt};
  if (task.createdAt)
    entries << TaskActivityViewItem{TaskActivityKind::created, task.author, *task.createdAt};
  QList<TaskActivityViewItem> kept;
  for (const auto& entry : entries) {
    const bool comment = entry.kind == TaskActivityKind::comment;
    if (activityFilter_ == TaskActivityFilter::all ||
        (activityFilter_ == TaskActivityFilter::comments && comment) ||
        (activityFilter_ == TaskActivityFilter::changes && !comment))
      kept << entry;
  }
  return kept;
}

QList<TaskActivityDay> TaskDetailController::activityByDay(const QString& locale) const {
  const QDate today = tmsToday();
  QList<QDate> days;
  QList<TaskActivityDay> groups;
  for (const auto& entry : activity()) {
    // The local day decides: 23:30 UTC already belongs to the next day at UTC+2.
    const QDate day = entry.at.toLocalTime().date();
    // `days` and `groups` grow together, so an index found in one is valid in the other.
    qsizetype at = days.indexOf(day);
    if (at < 0) {
      days << day;
      // Calendar days, so a day of 23 or 25 hours still reads as "yesterday".
      const qint64 difference = day.daysTo(today);
      QString label;
      if (difference == 0)
        label = ::tr(QStringLiteral("today"));
      else if (difference == 1)
        label = ::tr(QStringLiteral("yesterday"));
      else
        label =
            formatDatePattern(QDateTime(day, QTime(0, 0)), QStringLiteral("d MMMM yyyy"), locale);
      groups << TaskActivityDay{{}, label, day};
      at = groups.size() - 1;
    }
    groups[at].items << entry;
  }
  return groups;
}

}  // namespace tms

#include "moc_task_detail_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
