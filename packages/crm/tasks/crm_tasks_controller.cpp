/*
 * Holds the board in columns_ and answers the screens from it. Edits to a card go through
 * updateTask or moveLocally, which rebuild a column in replaceColumn so that the pinned copy
 * follows, and then emit changed. A change that is sent shows on the card first; when the service
 * answers, setStatus, settle or addChecklistItem takes its copy or takes the change back.
 * Coroutines here can outlive the controller, so a QPointer is checked after a wait before any
 * member is touched. A successful load replaces the columns whole, and placePinned then puts back
 * the pinned tasks it did not bring.
 */
#include "crm/tasks/crm_tasks_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/crm_format.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>
#include <algorithm>

using crm::TaskBoardColumnEntity;
using crm::TaskEntity;

namespace {
// Swaps only the cards; the key, label, code, colour and other fields of the column carry over.
TaskBoardColumnEntity withCards(const TaskBoardColumnEntity& column, QList<TaskEntity> cards) {
  TaskBoardColumnEntity copy = column;
  copy.tasks = std::move(cards);
  return copy;
}
}  // namespace

// The order of the table is the priority: a task linked to both a deal and a company is labelled
// by the deal. A link with an empty name is passed over, so the next one gets its turn.
std::optional<QString> crmTaskRecordLabel(const TaskEntity& task) {
  const std::pair<const char*, std::optional<QString>> links[] = {
      {"Deal · ", task.opportunity ? std::optional(task.opportunity->name) : std::nullopt},
      {"Lead · ", task.lead ? std::optional(task.lead->name) : std::nullopt},
      {"Contact · ", task.contact ? std::optional(task.contact->name) : std::nullopt},
      {"Company · ", task.company ? std::optional(task.company->name) : std::nullopt},
  };
  for (const auto& [prefix, name] : links)
    if (name && !name->isEmpty()) return QString::fromUtf8(prefix) + crmCollapsedSpaces(*name);
  return std::nullopt;
}

void CrmTasksController::onInit() {
  // The base class is initialised first; the load then runs detached, so onInit returns before the
  // board is there.
  BaseGetXController::onInit();
  detachLogged(load(), "loading the CRM task board");
}

QCoro::Task<void> CrmTasksController::load() {
  // Each call takes a new number, so when two loads overlap only the latest one may write the
  // board, whichever answers first.
  const int generation = ++loadGeneration_;
  loading_ = true;
  emit changed();
  QPointer<CrmTasksController> self(this);
  auto useCase = getUseCase<crm::GetTaskBoardUseCase>();
  const Either<QList<TaskBoardColumnEntity>> result = co_await useCase->call();
  // A superseded load leaves loading_ alone as well, because the newer load still owns that flag.
  if (!self || loadGeneration_ != generation) co_return;
  loading_ = false;
  if (!result) {
    // A failed reload keeps the columns already shown; the board counts as failed only when there
    // is nothing to show.
    failed_ = columns_.isEmpty();
    emit changed();
    co_return;
  }
  failed_ = false;
  columns_ = *result;
  // Must follow the assignment above, which drops pinned cards the service did not return, and
  // precede the signal, so that listeners see them in place.
  placePinned();
  emit changed();
}

// Returns copies of the column and the card, so a caller can keep the place across later changes;
// its column key then still names where the card was at the time of the call.
std::optional<CrmTaskPlace> CrmTasksController::find(qint64 taskId) const {
  for (const auto& column : columns_)
    for (const auto& task : column.tasks)
      if (task.id == taskId) return CrmTaskPlace{column, task};
  return std::nullopt;
}

int CrmTasksController::indexOfKey(const QString& key) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].key == key) return i;
  return -1;
}

void CrmTasksController::replaceColumn(int index, QList<TaskEntity> cards) {
  columns_[index] = withCards(columns_[index], std::move(cards));
  // A pinned task follows its card, so that an older copy never comes back over a fresher one.
  for (const auto& card : columns_[index].tasks)
    if (pinned_.contains(card.id)) pinned_[card.id] = card;
}

QString CrmTasksController::keyOf(const TaskEntity& task) {
  return task.status ? QString::number(task.status->id) : kUnspecified;
}

// The id enters pinOrder_ once, so pinning again does not add a second entry. When the board
// already holds the task, placePinned replaces the copy given here with the board's.
void CrmTasksController::pin(TaskEntity task) {
  if (!pinned_.contains(task.id)) pinOrder_ << task.id;
  pinned_[task.id] = std::move(task);
  placePinned();
  emit changed();
}

// Goes through the pins in the order they were first made and puts each missing one at the front
// of its column, so the latest ends up first: with pins A then B and a column holding C, the
// result is B, A, C. Running it again adds no duplicates, because a task that find sees is not
// placed.
void CrmTasksController::placePinned() {
  for (qint64 id : pinOrder_) {
    if (const auto place = find(id)) {
      pinned_[id] = place->task;  // the board's copy is the fresher one
      continue;
    }
    const TaskEntity& task = pinned_[id];
    const QString key = keyOf(task);
    const int index = indexOfKey(key);
    if (index >= 0) {
      QList<TaskEntity> cards{task};
      cards << columns_[index].tasks.toList();
      columns_[index] = withCards(columns_[index], std::move(cards));
      continue;
    }
    // No column has this task's status, as when a task is pinned before the board has loaded, so
    // one is built at the end from the status itself. A task without a status gets the unspecified
    // key and an empty label.
    TaskBoardColumnEntity column;
    column.key = key;
    column.label = task.status ? task.status->name : QString();
    column.code = task.status ? task.status->code : std::nullopt;
    column.color = task.status ? task.status->color : std::nullopt;
    column.tasks = QList<TaskEntity>{task};
    columns_ << column;
  }
}

QCoro::Task<void> CrmTasksController::loadTask(qint64 taskId) {
  // One request per task at a time: a second call returns at once and does not wait for the first.
  if (loadingTaskIds_.contains(taskId)) co_return;
  loadingTaskIds_.insert(taskId);
  emit changed();
  QPointer<CrmTasksController> self(this);
  auto useCase = getUseCase<crm::GetTaskUseCase>();
  const Either<TaskEntity> result = co_await useCase->call(taskId);
  if (!self) co_return;
  // Cleared on success and failure alike; an id left here would block every later reload of that
  // task.
  loadingTaskIds_.remove(taskId);
  if (!result) {
    failedTaskIds_.insert(taskId);
    emit changed();
    co_return;
  }
  // An earlier failure is forgotten only once a reload succeeds, so the failed mark stays while a
  // retry is running.
  failedTaskIds_.remove(taskId);
  // The card is looked up again after the wait, since the board may have changed meanwhile. If the
  // task is no longer on it, the answer is not kept.
  const auto place = find(taskId);
  if (place) {
    const TaskEntity& fetched = *result;
    updateTask(taskId, [&](const TaskEntity&) { return fetched; });
    const QString key = keyOf(fetched);
    // The fetched status may differ from the column the card sits in. It moves only if the board
    // has a column for the new status; otherwise it stays where it is with the fresh data. The
    // column key in place was copied before the update, so it still names the source.
    if (key != place->column.key && indexOfKey(key) >= 0)
      moveLocally(fetched, place->column.key, key);
  }
  emit changed();
}

// Applies change to the first card with this id and rebuilds its column. Does nothing and emits
// nothing when the board lacks the task, so callers need not check first.
void CrmTasksController::updateTask(qint64 taskId,
                                    const std::function<TaskEntity(TaskEntity)>& change) {
  for (int i = 0; i < columns_.size(); ++i) {
    QList<TaskEntity> cards = columns_[i].tasks.toList();
    for (auto& card : cards) {
      if (card.id != taskId) continue;
      card = change(card);
      // The list being looped over is moved away here, so the function has to return without
      // another pass.
      replaceColumn(i, std::move(cards));
      emit changed();
      return;
    }
  }
}

std::optional<crm::TaskLabelEntity> CrmTasksController::statusOf(
    const TaskBoardColumnEntity& column) {
  // A key such as "7" gives the status id 7; a key that is not a number, like the unspecified
  // column's, gives no status.
  bool ok = false;
  const qint64 id = column.key.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return crm::TaskLabelEntity{id, column.label, column.code, column.color};
}

// Puts the task at the top of the target column with that column's status. Nothing changes when
// the keys are equal or either column is missing, so a card is never taken out without a place to
// go.
void CrmTasksController::moveLocally(TaskEntity task, const QString& fromKey,
                                     const QString& toKey) {
  const int from = indexOfKey(fromKey);
  const int to = indexOfKey(toKey);
  if (fromKey == toKey || from < 0 || to < 0) return;
  task.status = statusOf(columns_[to]);
  QList<TaskEntity> source = columns_[from].tasks.toList();
  source.removeIf([&](const TaskEntity& card) { return card.id == task.id; });
  replaceColumn(from, std::move(source));
  QList<TaskEntity> target{task};
  target << columns_[to].tasks.toList();
  replaceColumn(to, std::move(target));
  emit changed();
}

// Moves the card at once, then sends the status. Returns true when there is nothing to do (task
// not on the board, or already in that column) and false when the key is unusable or the service
// refuses.
QCoro::Task<bool> CrmTasksController::setStatus(qint64 taskId, QString key) {
  const auto place = find(taskId);
  if (!place || place->column.key == key) co_return true;
  // Stays empty for the unspecified column, which is how the request says that the task has no
  // status.
  std::optional<qint64> statusId;
  bool numeric = false;
  const qint64 id = key.toLongLong(&numeric);
  if (numeric) {
    statusId = id;
  } else if (key != kUnspecified) {
    // Only a status id or the unspecified column name a status; anything else would clear it.
    co_return false;
  }
  const TaskEntity earlier = place->task;
  const QString fromKey = place->column.key;
  const int target = indexOfKey(key);
  // Entering the done column keeps an earlier completion time or stamps the present one; entering
  // any other column clears it.
  std::optional<QDateTime> completedAt;
  if (target >= 0 && columns_[target].code == kDoneCode)
    completedAt = earlier.completedAt ? earlier.completedAt : Clock::current().now();
  TaskEntity moved = earlier;
  moved.completedAt = completedAt;
  moveLocally(moved, fromKey, key);

  QPointer<CrmTasksController> self(this);
  auto useCase = getUseCase<crm::UpdateTaskStatusUseCase>();
  auto sending = useCase->call(crm::UpdateTaskStatusUseCaseParams{taskId, statusId});
  const auto result = co_await std::move(sending);
  if (!self) co_return bool(result);
  if (result) {
    const auto now = find(taskId);
    // The answer is taken only while the card still sits where this call put it. If it went from 5
    // to 7 and then on to 9 before the answer for 7 came, that answer would otherwise put status 7
    // on a card in column 9.
    if (*result && now && now->column.key == key) {
      const TaskEntity& fresh = **result;
      updateTask(taskId, [&](const TaskEntity&) { return fresh; });
    }
    co_return true;
  }
  if (const auto now = find(taskId)) {
    // Only the status comes back: a priority or responsible changed meanwhile stays.
    TaskEntity restored = now->task;
    restored.status = earlier.status;
    restored.completedAt = earlier.completedAt;
    // Done before the move, which does nothing if the original column has gone; the card then
    // still gets its earlier status and completion time back.
    updateTask(taskId, [&](const TaskEntity&) { return restored; });
    moveLocally(restored, now->column.key, fromKey);
  }
  co_return false;
}

QCoro::Task<bool> CrmTasksController::setPriority(qint64 taskId, crm::TaskLabelEntity priority) {
  const auto place = find(taskId);
  // Choosing the priority the task already has sends nothing and counts as success.
  if (!place || (place->task.priority && place->task.priority->id == priority.id)) co_return true;
  const auto earlier = place->task.priority;
  updateTask(taskId, [&](TaskEntity t) {
    t.priority = priority;
    return t;
  });
  auto useCase = getUseCase<crm::UpdateTaskPriorityUseCase>();
  QCoro::Task<Either<std::optional<TaskEntity>>> sending =
      useCase->call(crm::UpdateTaskPriorityUseCaseParams{taskId, priority.id});
  // Puts back the priority alone and not the whole earlier card, so other edits made while waiting
  // survive a refusal. The old value is captured by copy because the undo runs after the wait.
  std::function<void(TaskEntity&)> undo = [earlier](TaskEntity& t) { t.priority = earlier; };
  QCoro::Task<bool> settling = settle(taskId, std::move(sending), std::move(undo));
  co_return co_await std::move(settling);
}

QCoro::Task<bool> CrmTasksController::setOwner(qint64 taskId,
                                               std::optional<CrmFilterOptionEntity> user) {
  const auto place = find(taskId);
  if (!place) co_return true;
  // The picker gives a numeric id while the card keeps its owner's id as text, so both are
  // compared as text. No user means unassigned, and unassigning a task without an owner sends
  // nothing.
  const std::optional<QString> ownerId =
      user ? std::optional(QString::number(user->id)) : std::nullopt;
  const std::optional<QString> current =
      place->task.owner ? std::optional(place->task.owner->id) : std::nullopt;
  if (ownerId == current) co_return true;
  const auto earlier = place->task.owner;
  updateTask(taskId, [&](TaskEntity t) {
    t.owner =
        user
            ? std::optional(crm::TaskPersonEntity{*ownerId, user->name, std::nullopt, std::nullopt})
            : std::nullopt;
    return t;
  });
  auto useCase = getUseCase<crm::UpdateTaskOwnerUseCase>();
  QCoro::Task<Either<std::optional<TaskEntity>>> sending =
      useCase->call(crm::UpdateTaskOwnerUseCaseParams{taskId, ownerId});
  std::function<void(TaskEntity&)> undo = [earlier](TaskEntity& t) { t.owner = earlier; };
  QCoro::Task<bool> settling = settle(taskId, std::move(sending), std::move(undo));
  co_return co_await std::move(settling);
}

QCoro::Task<bool> CrmTasksController::settle(qint64 taskId,
                                             QCoro::Task<Either<std::optional<TaskEntity>>> sending,
                                             std::function<void(TaskEntity&)> undo) {
  QPointer<CrmTasksController> self(this);
  const auto result = co_await std::move(sending);
  // With the controller gone there is no card left to correct, but the caller still learns whether
  // the service accepted.
  if (!self) co_return bool(result);
  if (!result) {
    updateTask(taskId, [&](TaskEntity t) {
      undo(t);
      return t;
    });
    co_return false;
  }
  // The service may accept without returning a task; the change already shown then simply stays.
  if (*result) {
    const TaskEntity& fresh = **result;
    updateTask(taskId, [&](const TaskEntity&) { return fresh; });
  }
  co_return true;
}

QCoro::Task<bool> CrmTasksController::addChecklistItem(qint64 taskId, QString name) {
  const QString trimmed = name.trimmed();
  const auto place = find(taskId);
  // A blank name or an unknown task is treated as nothing to do, not as a failure.
  if (trimmed.isEmpty() || !place) co_return true;
  // After the items the card knows of; a board card carries only the service's count of them, so
  // the new one follows that count rather than going first.
  QList<qint64>& given = checklistPlaces_[taskId];
  const qint64 last = given.isEmpty() ? 0 : *std::max_element(given.cbegin(), given.cend());
  // With 2 items on the card, a service count of 5 and position 6 already given, the next one is
  // max(2, 5, 6) + 1 = 7.
  const qint64 position =
      std::max({qint64(place->task.checklist.size()), place->task.checklistTotal, last}) + 1;
  given << position;
  // The placeholder id is negative so that it cannot equal a positive one, and it holds the
  // position so that two items added in the same millisecond differ: 1000 ms and position 7 give
  // -1000007. The floor of 1 keeps it negative whatever the clock says.
  const qint64 temporary =
      -std::max<qint64>(1, Clock::current().now().toMSecsSinceEpoch() * 1000 + position);
  updateTask(taskId, [&](TaskEntity t) {
    QList<crm::TaskChecklistItemEntity> items = t.checklist.toList();
    items << crm::TaskChecklistItemEntity{temporary, trimmed, false};
    t.checklist = items;
    t.checklistTotal += 1;
    return t;
  });
  QPointer<CrmTasksController> self(this);
  auto useCase = getUseCase<crm::AddTaskChecklistItemUseCase>();
  auto adding = useCase->call(crm::AddTaskChecklistItemUseCaseParams{taskId, trimmed, position});
  const auto result = co_await std::move(adding);
  if (!self) co_return bool(result);
  if (!result) {
    // A refused position may be given out again; an accepted one stays in the list.
    checklistPlaces_[taskId].removeOne(position);
    updateTask(taskId, [&](TaskEntity t) {
      QList<crm::TaskChecklistItemEntity> items = t.checklist.toList();
      items.removeIf([&](const auto& item) { return item.id == temporary; });
      t.checklist = items;
      t.checklistTotal -= 1;
      return t;
    });
    co_return false;
  }
  if (*result) {
    const crm::TaskChecklistItemEntity created = **result;
    updateTask(taskId, [&](TaskEntity t) {
      QList<crm::TaskChecklistItemEntity> items = t.checklist.toList();
      for (auto& item : items)
        if (item.id == temporary) item = created;
      t.checklist = items;
      return t;
    });
  }
  co_return true;
}

void CrmTasksController::toggleChecklistItem(qint64 taskId, qint64 itemId) {
  updateTask(taskId, [&](TaskEntity t) {
    QList<crm::TaskChecklistItemEntity> items = t.checklist.toList();
    for (auto& item : items)
      if (item.id == itemId) item.isCompleted = !item.isCompleted;
    t.checklistDone = std::count_if(items.begin(), items.end(),
                                    [](const auto& item) { return item.isCompleted; });
    t.checklist = items;
    return t;
  });
}

std::optional<QString> CrmTasksController::orKeep(const std::optional<QString>& text,
                                                  const std::optional<QString>& fallback) {
  if (!text || text->trimmed().isEmpty()) return fallback;
  return text->trimmed();
}

// The first column coded as done, or the last status column when none has that code. None when the
// board has no status columns.
std::optional<TaskBoardColumnEntity> CrmTasksController::doneColumn() const {
  const auto list = statuses();
  if (list.isEmpty()) return std::nullopt;
  for (const auto& column : list)
    if (column.code == kDoneCode) return column;
  return list.last();
}

void CrmTasksController::complete(qint64 taskId, std::optional<QString> result) {
  const QDateTime now = Clock::current().now();
  updateTask(taskId, [&](TaskEntity t) {
    t.completedAt = now;
    t.completionResult = orKeep(result, t.completionResult);
    return t;
  });
  const auto done = doneColumn();
  // Looked up after the update, so the card that moves already carries the completion time and
  // result.
  const auto place = find(taskId);
  if (done && place) moveLocally(place->task, place->column.key, done->key);
}

void CrmTasksController::reopen(qint64 taskId) {
  updateTask(taskId, [](TaskEntity t) {
    t.completedAt = std::nullopt;
    return t;
  });
  const auto list = statuses();
  const auto place = find(taskId);
  // Goes to the first status column from wherever the card is; the completion result written
  // earlier stays on the card.
  if (!list.isEmpty() && place) moveLocally(place->task, place->column.key, list.first().key);
}

void CrmTasksController::postpone(qint64 taskId, int days, std::optional<QString> result) {
  const QDateTime now = Clock::current().now();
  updateTask(taskId, [&](TaskEntity t) {
    // A task without a deadline counts from the end of today: postponed by 2 days on 3 May it is
    // due on 5 May at 23:59. One due on 1 May at 10:00 moves to 3 May at 10:00, whatever today is.
    const QDateTime base = t.deadline ? *t.deadline : QDateTime(now.date(), QTime(23, 59));
    // Calendar days: a night when the clocks change keeps the time of day.
    t.deadline = base.addDays(days);
    t.comment = orKeep(result, t.comment);
    return t;
  });
}

void CrmTasksController::setDeadline(qint64 taskId, QDateTime deadline) {
  updateTask(taskId, [&](TaskEntity t) {
    t.deadline = deadline;
    return t;
  });
}

void CrmTasksController::addComment(qint64 taskId, const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return;
  // The new comment starts the list and the older ones follow, so the list runs newest first.
  QList<CrmTaskComment> list{CrmTaskComment{trimmed, Clock::current().now()}};
  list << comments_.value(taskId);
  comments_[taskId] = list;
  emit changed();
}

// Keeps the board's order, which doneColumn and reopen rely on when they take the last and the
// first.
QList<TaskBoardColumnEntity> CrmTasksController::statuses() const {
  QList<TaskBoardColumnEntity> out;
  for (const auto& column : columns_)
    if (column.key != kUnspecified) out << column;
  return out;
}

// Built from the priorities of the cards on the board, so one that no card uses is not offered.
QList<crm::TaskLabelEntity> CrmTasksController::priorities() const {
  QList<crm::TaskLabelEntity> out;
  for (const auto& column : columns_)
    for (const auto& task : column.tasks) {
      if (!task.priority) continue;
      auto it = std::find_if(out.begin(), out.end(),
                             [&](const auto& p) { return p.id == task.priority->id; });
      // A priority met again keeps its place but takes the later card's data: ids 1, 2, 1 give 1,
      // 2, with 1 as the third card describes it.
      if (it == out.end())
        out << *task.priority;
      else
        *it = *task.priority;
    }
  return out;
}

// Counts the cards held here, pinned ones included, and not what the service may have beyond them.
int CrmTasksController::loadedCount() const {
  int count = 0;
  for (const auto& column : columns_) count += int(column.tasks.size());
  return count;
}

bool CrmTasksController::anyHasMore() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c.hasMore; });
}

#include "moc_crm_tasks_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
