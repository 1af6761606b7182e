/*
 * Loads hiring tasks page by page and replaces or extends the shown list as answers arrive. Each
 * load takes a new generation number, and an answer whose number is no longer current is dropped,
 * so overlapping requests cannot mix their rows. Filter and search changes go through setFilters,
 * which empties the list and starts a load; a successful creation ends in a load too. The
 * coroutines hold a QPointer to the controller and test it after a request before touching
 * members, since the controller may be gone by then.
 */
#include "hrm/hrm_tasks_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "hrm_domain/usecases.h"

#include <QPointer>
#include <QSet>

namespace hrm {

HrmTasksController::HrmTasksController(std::optional<qint64> candidateId, QObject* parent)
    : BaseGetXController(parent), candidateId_(candidateId) {}

HrmTasksController::~HrmTasksController() = default;

void HrmTasksController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading the hiring tasks");
}

void HrmTasksController::onClose() {
  // A search still waiting for its delay is dropped here, so closing is not followed by a load.
  if (searchDebounce_) searchDebounce_->cancel();
  searchDebounce_.reset();
  BaseGetXController::onClose();
}

HrmTasksFilter HrmTasksController::filter() const {
  const auto key = [](const std::optional<HrmOptionEntity>& option) -> std::optional<QString> {
    if (!option) return std::nullopt;
    return option->key;
  };
  const auto id = [](const std::optional<HrmOptionEntity>& option) -> std::optional<qint64> {
    if (!option) return std::nullopt;
    // A key that is not a number, such as "x", gives none, so that type or priority is not sent
    // although moreFiltersCount still counts it.
    return option->intId();
  };
  return HrmTasksFilter{
      .completed = values_.status,
      .assigneeId = key(values_.assignee),
      .authorId = key(values_.author),
      .deadlineFrom = values_.deadlineFrom,
      .deadlineTo = values_.deadlineTo,
      .typeId = id(values_.taskType),
      .priorityId = id(values_.priority),
      .candidateId = candidateId_,
      .search = values_.search.isEmpty() ? std::nullopt : std::optional(values_.search),
  };
}

int HrmTasksController::moreFiltersCount() const {
  return int(values_.author.has_value()) +
         int(values_.deadlineFrom.has_value() || values_.deadlineTo.has_value()) +
         int(values_.taskType.has_value()) + int(values_.priority.has_value());
}

bool HrmTasksController::hasFilters() const {
  return values_.status.has_value() || values_.assignee.has_value() || moreFiltersCount() > 0;
}

QCoro::Task<bool> HrmTasksController::load() {
  QPointer<HrmTasksController> self(this);
  const int generation = ++generation_;
  // An overlapping load finds the flag already set. Only the newest load clears it, so the spinner
  // runs without a gap until that answer is in.
  if (!loading_) {
    loading_ = true;
    emit changed();
  }
  auto useCase = getUseCase<GetTasksUseCase>();
  GetTasksUseCaseParams params{.page = std::nullopt, .filter = filter()};
  const Either<TasksPageEntity> result = co_await useCase->call(std::move(params));
  // A newer load owns the list (and its spinner) now.
  if (!self || generation != generation_) co_return true;
  loading_ = false;
  if (!result) {
    // Rows already shown survive a failed reload, which is then reported only by the false result.
    // The old total and next page stay as well.
    failed_ = tasks_.isEmpty();
    emit changed();
    co_return false;
  }
  failed_ = false;
  total_ = result->count;
  nextPage_ = result->next;
  tasks_ = result->tasks.toList();
  emit changed();
  co_return true;
}

QCoro::Task<std::optional<bool>> HrmTasksController::loadMore() {
  if (!nextPage_) co_return false;
  QPointer<HrmTasksController> self(this);
  // Read, not raised: raising it would make a running load drop its own answer and leave loading_
  // set.
  const int generation = generation_;
  auto useCase = getUseCase<GetTasksUseCase>();
  GetTasksUseCaseParams params{.page = nextPage_, .filter = filter()};
  const Either<TasksPageEntity> result = co_await useCase->call(std::move(params));
  // A page asked for under an older filter never joins the new list.
  if (!self || generation != generation_) co_return std::nullopt;
  if (!result) co_return std::nullopt;
  nextPage_ = result->next;
  total_ = result->count;
  // A page may repeat tasks that are already shown. With 1 and 2 shown, a page of 2 and 3 adds
  // only 3; a page of 1 and 2 adds nothing, yet the result is still true.
  QSet<qint64> shown;
  for (const auto& task : tasks_) shown.insert(task.id);
  for (const auto& task : result->tasks)
    if (!shown.contains(task.id)) {
      shown.insert(task.id);
      tasks_.append(task);
    }
  emit changed();
  co_return true;
}

void HrmTasksController::setFilters(const std::function<void(HrmTaskFilterValues&)>& change) {
  change(values_);
  // The next page belonged to the old filter: a filter change starts from the first page.
  nextPage_.reset();
  // Being empty also lets a failure of the coming load set failed_. An earlier failed_ stays set
  // until a load succeeds.
  tasks_.clear();
  emit changed();
  detachLogged(load(), "loading the hiring tasks");
}

void HrmTasksController::clearFilters() {
  setFilters([](HrmTaskFilterValues& v) {
    v.status.reset();
    v.assignee.reset();
    v.author.reset();
    v.deadlineFrom.reset();
    v.deadlineTo.reset();
    v.taskType.reset();
    v.priority.reset();
  });
}

void HrmTasksController::setSearch(const QString& text) {
  if (searchDebounce_) searchDebounce_->cancel();
  QPointer<HrmTasksController> self(this);
  searchDebounce_ = Clock::current().start(kSearchDelay, false, [self, text] {
    if (!self) return;
    const QString trimmed = text.trimmed();
    // Compared when the delay ends, not at the call, so typing something and going back to the old
    // text in time sends nothing.
    if (trimmed == self->values_.search) return;
    self->setFilters([trimmed](HrmTaskFilterValues& v) { v.search = trimmed; });
  });
}

QCoro::Task<std::optional<QList<HrmOptionEntity>>> HrmTasksController::optionsOf(
    HrmOptionKind kind) {
  if (options_.contains(kind)) {
    QList<HrmOptionEntity> cached = options_.value(kind);
    co_return cached;
  }
  QPointer<HrmTasksController> self(this);
  auto useCase = getUseCase<GetTaskFilterOptionsUseCase>();
  const Either<QList<HrmOptionEntity>> result = co_await useCase->call(kind);
  if (!result) co_return std::nullopt;
  // Only a success is kept, so a failed list is asked for again, while an empty list counts as
  // loaded.
  if (self) self->options_.insert(kind, *result);
  QList<HrmOptionEntity> loaded = *result;
  co_return loaded;
}

QCoro::Task<bool> HrmTasksController::createTask(HrmNewTask task) {
  if (creating_) co_return false;
  QPointer<HrmTasksController> self(this);
  // Set before the first wait, so a second call made meanwhile is turned away above.
  creating_ = true;
  emit changed();
  auto useCase = getUseCase<CreateTaskUseCase>();
  const Either<std::optional<TaskEntity>> result = co_await useCase->call(std::move(task));
  if (!self) co_return bool(result);
  creating_ = false;
  emit changed();
  if (!result) co_return false;
  // The reload's own result is ignored: the task has been created even when the list could not be
  // read again.
  co_await load();
  co_return true;
}

}  // namespace hrm

#include "moc_hrm_tasks_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
