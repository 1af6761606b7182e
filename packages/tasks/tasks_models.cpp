/*
 * Joins the tasks pages to the controllers that hold the data. Rows and entities go out as variant
 * maps; each page model gets its controller through the registry once its component is complete,
 * passes the controller's `changed` on as its own, and computes its properties afresh when they
 * are read. User actions go the other way, to the controller or to the router. Apart from the
 * pages, one process-wide feed sends the member's tasks to the today panel between
 * `ShellTasks::start` and `ShellTasks::stop`.
 */
#include "tasks/tasks_models.h"

#include "account/main_app_router.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"
#include "tasks/assignee_picker.h"

namespace tms {

namespace {
const char* const kPagesUrl = "qrc:/Tarvo/Tasks/";

QString tmsPageUrl(const char* file) {
  return QString::fromLatin1(kPagesUrl) + QLatin1String(file);
}
}  // namespace

void registerTaskPages() {
  const std::pair<const char*, const char*> pages[] = {
      {"TaskDetailPage", "TaskDetailPage.qml"},
      {"TaskListPage", "TaskListPage.qml"},
      {"SmartListPage", "SmartListPage.qml"},
      {"DesktopTasksPage", "DesktopTasksPage.qml"},
      {"TaskPage", "TaskPage.qml"},
      {"CreateListSheet", "CreateListSheet.qml"},
      {"TaskCreateSheet", "TaskCreateSheet.qml"},
  };
  for (const auto& [name, file] : pages)
    AppRouter::registerPage(QString::fromLatin1(name), tmsPageUrl(file));
}

QVariantMap rowMap(const TaskRow& row, const QDate& today) {
  const TaskColors status = statusColors(row->status);
  return {
      {"key", row->key},
      {"title", row->title},
      {"subtitle", row->subtitle},
      {"tagKey", sourceTagKey(row->source)},
      {"tagColor", sourceTagColor(row->source)},
      {"tagBackground", sourceTagBackground(row->source)},
      {"tagIcon", sourceIcon(row->source)},
      {"status", int(row->status)},
      {"statusAccent", status.accent},
      {"dueText", dueLabel(*row, today)},
      {"dueColor", dueColor(*row, today)},
      {"urgent", row->isUrgent},
      {"priorityColor", priorityFlagColor(row->priority)},
      {"priorityKey", priorityLabelKey(row->priority)},
      {"row", QVariant::fromValue(TaskRowHandle{row})},
  };
}

// The date is read once for the whole batch, so rows built around midnight are judged by the same
// day.
QVariantList rowMaps(const QList<TaskRow>& rows) {
  const QDate today = tmsToday();
  QVariantList out;
  out.reserve(rows.size());
  for (const auto& row : rows) out << rowMap(row, today);
  return out;
}

// A map without a row handle, such as an empty one, gives null. `TaskDetailModel::start` relies on
// this to recognise that there is nothing to show.
TaskRow rowFromMap(const QVariantMap& map) {
  const QVariant handle = map.value(QStringLiteral("row"));
  if (!handle.canConvert<TaskRowHandle>()) return nullptr;
  return handle.value<TaskRowHandle>().row;
}

// Converts every task of the controller, not just those due today. A task without a due moment
// gets a null `QDateTime`.
QList<TodayTask> todayTasksOf(const TaskController& controller) {
  const QDate today = tmsToday();
  QList<TodayTask> out;
  out.reserve(controller.tasks().size());
  for (const TaskRow& row : controller.tasks())
    out << TodayTask{.id = row->key,
                     .title = row->title,
                     .sourceTag = sourceTagKey(row->source),
                     .inProgress = row->status == TaskStatus::inProgress,
                     .due = row->due.value_or(QDateTime()),
                     .hasDueTime = row->hasDueTime,
                     .detail = rowMap(row, today)};
  return out;
}

// ---- The tasks home ----

namespace {
// One per process. `published` tells "nothing sent yet" (none) from "an empty list was sent", so a
// member without tasks still gets a first, empty publication.
struct ShellTaskFeed {
  std::shared_ptr<TaskController> controller;
  QMetaObject::Connection changes;
  std::optional<QList<TaskRow>> published;
};
ShellTaskFeed& shellTaskFeed() {
  static ShellTaskFeed feed;
  return feed;
}
}  // namespace

// A second call does nothing while a controller is held. A controller already registered, for
// example by a tasks page opened earlier, is taken on rather than replaced, so the page and the
// today panel show the same data.
void ShellTasks::start() {
  ShellTaskFeed& feed = shellTaskFeed();
  if (feed.controller) return;
  feed.controller = TaskController::registered();
  if (!feed.controller)
    feed.controller = ControllerRegistry::instance().put(std::make_shared<TaskController>());
  // The connection below belongs to the controller, so the lambda takes a plain pointer; a shared
  // one would let the controller keep itself alive. The controller is also the receiver, which
  // ends the connection with it.
  TaskController* controller = feed.controller.get();
  // The controller also changes with every search keystroke; only a new list of tasks is sent.
  const auto publish = [controller] {
    ShellTaskFeed& f = shellTaskFeed();
    // Compares shared pointers, not contents. That is enough because an edited task arrives as a
    // new row and so as a different pointer.
    if (f.published && *f.published == controller->tasks()) return;
    f.published = controller->tasks();
    TodayFeed::instance().setTasks(todayTasksOf(*controller));
  };
  feed.changes = QObject::connect(controller, &TaskController::changed, controller, publish);
  // The controller may hold its tasks already and not signal again, so the present list is sent at
  // once.
  publish();
}

void ShellTasks::stop() {
  ShellTaskFeed& feed = shellTaskFeed();
  if (!feed.controller) return;
  // The connection goes first, so that no change is published while the rest is taken down.
  QObject::disconnect(feed.changes);
  // Another controller may have been registered since; only the one this feed holds is removed.
  if (ControllerRegistry::instance().find<TaskController>() == feed.controller)
    ControllerRegistry::instance().remove<TaskController>();
  // Drops the shared pointer and the record of what was published, so a later `start` begins anew
  // and publishes even an unchanged list.
  feed = ShellTaskFeed();
  TodayFeed::instance().setTasks(std::nullopt);
}

TasksHome::TasksHome(QObject* parent) : QObject(parent) {}

// Removal needs three things: this page created the controller, the shell feed does not hold it,
// and the registry still has that same one. Example: a page opens first and registers its own,
// then `ShellTasks::start` takes it on; closing the page now leaves it for `ShellTasks::stop`.
TasksHome::~TasksHome() {
  // A controller the member's workspace took on is the workspace's now; it ends with the member.
  if (owned_ && shellTaskFeed().controller != controller_ &&
      ControllerRegistry::instance().find<TaskController>() == controller_)
    ControllerRegistry::instance().remove<TaskController>();
}

void TasksHome::componentComplete() {
  // The member's workspace registers the controller and publishes the today panel's tasks from
  // it; a page shown without a workspace keeps one of its own for as long as it shows.
  controller_ = TaskController::registered();
  if (!controller_) {
    controller_ = ControllerRegistry::instance().put(std::make_shared<TaskController>());
    owned_ = true;
  }
  connect(controller_.get(), &TaskController::changed, this, &TasksHome::changed);
  // Until now the getters had no controller to read from, so the page has to read them again.
  emit changed();
}

QVariantMap TasksHome::rowByKey(const QString& key) const {
  if (!controller_ || key.isEmpty()) return {};
  for (const TaskRow& row : controller_->tasks())
    if (row->key == key) return rowMap(row, tmsToday());
  return {};
}

QString TasksHome::search() const { return controller_ ? controller_->search() : QString(); }

void TasksHome::setSearch(const QString& text) {
  if (controller_) controller_->setSearch(text);
}

bool TasksHome::loading() const { return controller_ && controller_->loading(); }

// Empty without the task service, even if the controller has an address; `projects` is held back
// in the same way.
QString TasksHome::webUrl() const {
  if (!controller_ || !hasTaskService()) return {};
  return controller_->tmsWebUrl().value_or(QString());
}

QVariantList TasksHome::smartLists() const {
  QVariantList out;
  for (TaskSmartList list : kTaskSmartLists) out << smartListInfo(smartListName(list));
  return out;
}

// An unknown name falls back to `all`, and the map then carries the name "all", not the one asked
// for. `rowsOf` uses the same fallback, so a page's heading and rows agree.
QVariantMap TasksHome::smartListInfo(const QString& name) const {
  const TaskSmartList list = smartListFromName(name).value_or(TaskSmartList::all);
  return {
      {"name", smartListName(list)},     {"labelKey", smartListLabelKey(list)},
      {"icon", smartListIcon(list)},     {"top", smartListTop(list)},
      {"accent", smartListAccent(list)}, {"count", controller_ ? controller_->countOf(list) : 0}};
}

QVariantMap TasksHome::projectInfo(qint64 id) const {
  if (controller_)
    for (const auto& project : controller_->projects()) {
      if (project.id != id) continue;
      // `open` is the unfinished count: 12 tasks with 5 done give 7.
      return {{"id", project.id},
              {"name", project.name},
              {"accent", projectAccent(project).value_or(kProjectFallback)},
              {"icon", projectIcon(project)},
              {"open", project.tasksTotal - project.tasksDone}};
    }
  return {};
}

QVariantList TasksHome::projects() const {
  QVariantList out;
  if (!controller_ || !hasTaskService()) return out;
  for (const auto& project : controller_->projects()) out << projectInfo(project.id);
  return out;
}

QVariantList TasksHome::searchRows() const {
  return controller_ ? rowMaps(controller_->visibleTasks()) : QVariantList();
}

// Uses the same clock as `tmsToday`, so the line names the day by which the rows are judged.
QString TasksHome::todayLine() const {
  return formatDatePattern(Clock::current().now().toLocalTime(), QStringLiteral("EEEE, d MMMM"));
}

QVariantList TasksHome::rowsOf(const QString& name) const {
  if (!controller_) return {};
  return rowMaps(controller_->smartList(smartListFromName(name).value_or(TaskSmartList::all)));
}

void TasksHome::reload() {
  if (controller_) detachLogged(controller_->reload(), "reloading the tasks home");
}

void TasksHome::newTask() {
  if (controller_) MainAppRouter::openCreateTaskSheet(controller_->nextTaskKey());
}

void TasksHome::newList() { MainAppRouter::openCreateListSheet(); }

void TasksHome::openTask(const QVariantMap& row) { MainAppRouter::openTaskDetailPage(row); }

void TasksHome::openSmartList(const QString& name) {
  MainAppRouter::openSmartListPage({{"kind", name}});
}

void TasksHome::openList(qint64 id) { MainAppRouter::openTaskListPage(id); }

void TasksHome::openWeb() {
  const QString address = webUrl();
  if (isWebAddress(address)) MainAppRouter::openWebViewPage(address, QStringLiteral("TMS"));
}

// ---- One list ----

TaskListModel::~TaskListModel() {
  // The tag limits the removal to this model's controller; other open lists have entries of their
  // own.
  if (controller_) ControllerRegistry::instance().remove<TaskListController>(tag_);
}

void TaskListModel::setProjectId(qint64 id) {
  // The same id is skipped only while a controller exists. Before completion the id is just
  // stored, and `componentComplete` starts with the last one set, so no controller is made for
  // values in between.
  if (projectId_ == id && controller_) return;
  projectId_ = id;
  emit projectChanged();
  if (complete_) start();
}

void TaskListModel::componentComplete() {
  complete_ = true;
  start();
}

void TaskListModel::start() {
  // Has to run before `tag_` is rewritten, as the old entry can be found only by its old tag.
  if (controller_) ControllerRegistry::instance().remove<TaskListController>(tag_);
  // The model's address keeps two pages on the same project apart; with the project id alone they
  // would use one entry.
  tag_ = QStringLiteral("project:%1:%2").arg(projectId_).arg(quintptr(this));
  controller_ =
      ControllerRegistry::instance().put(std::make_shared<TaskListController>(projectId_), tag_);
  connect(controller_.get(), &TaskListController::changed, this, &TaskListModel::changed);
  if (auto home = TaskController::registered()) {
    // `start` runs again for each new project. Without the disconnect the links to the home
    // controller would add up, and after three projects one change there would emit `changed`
    // three times.
    disconnect(homeChanges_);
    homeChanges_ = connect(home.get(), &TaskController::changed, this, &TaskListModel::changed);
  }
  emit changed();
}

QVariantList TaskListModel::rows() const {
  return controller_ ? rowMaps(controller_->tasks()) : QVariantList();
}

QString TaskListModel::title() const {
  if (!controller_) return {};
  const auto project = controller_->project();
  return project ? project->name : QString();
}

void TaskListModel::reload() {
  if (controller_) detachLogged(controller_->load(), "reloading a task list");
}

// ---- One task ----

TaskDetailModel::~TaskDetailModel() {
  if (controller_) ControllerRegistry::instance().remove<TaskDetailController>(tag_);
}

// There is no test for an equal map: after completion each assignment drops the controller and
// starts over.
void TaskDetailModel::setTask(const QVariantMap& task) {
  task_ = task;
  if (complete_) start();
}

void TaskDetailModel::componentComplete() {
  complete_ = true;
  start();
}

void TaskDetailModel::start() {
  if (controller_) ControllerRegistry::instance().remove<TaskDetailController>(tag_);
  // Cleared before the row is read, so the early return below leaves no controller of the previous
  // task behind and the getters give their defaults.
  controller_.reset();
  row_ = rowFromMap(task_);
  if (!row_) {
    emit changed();
    return;
  }
  // The address alone is enough here, since a model has one controller at a time and the old entry
  // was removed above.
  tag_ = QStringLiteral("task:%1").arg(quintptr(this));
  controller_ =
      ControllerRegistry::instance().put(std::make_shared<TaskDetailController>(row_), tag_);
  connect(controller_.get(), &TaskDetailController::changed, this, &TaskDetailModel::changed);
  // The task as shown now goes with it to the other layout's detail when the window crosses.
  connect(controller_.get(), &TaskDetailController::changed, this, [this] {
    // The row is rebuilt from the controller's task instead of reusing `row_`, so the noted map
    // carries what the controller holds now. Nothing is noted while it has no service task.
    if (controller_ && controller_->tmsTask())
      MainAppRouter::noteTaskShown(
          rowMap(TaskListController::fromTms(*controller_->tmsTask()), tmsToday()));
  });
  emit changed();
}

// Key, title, description and due date come from the row the page was opened with, so they can be
// shown before the controller has a service task. People and counts need that task; status and
// priority prefer it and fall back to the row.
QString TaskDetailModel::key() const { return row_ ? row_->key : QString(); }
QString TaskDetailModel::title() const { return row_ ? row_->title : QString(); }

QString TaskDetailModel::createdLine() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  const auto& task = *controller_->tmsTask();
  if (!task.author || task.author->fullName.isEmpty() || !task.createdAt) return {};
  // The leading `::` picks the free function that takes a key; plain `tr` in this class would be
  // `QObject`'s.
  return ::tr(QStringLiteral("task_created_by_on"),
              {task.author->fullName,
               formatDatePattern(task.createdAt->toLocalTime(), QStringLiteral("d MMM, HH:mm"))});
}

// True only if every link of the chain exists, which lets `statusLabel` and `statusColor`
// dereference it without further tests.
bool TaskDetailModel::hasStatus() const {
  return controller_ && controller_->tmsTask() && controller_->tmsTask()->status;
}

QString TaskDetailModel::statusLabel() const {
  if (hasStatus()) return controller_->tmsTask()->status->name;
  return row_ ? ::tr(statusLabelKey(row_->status)) : QString();
}

QColor TaskDetailModel::statusColor() const {
  // `tms::` is needed because the member of the same name hides the free function.
  if (hasStatus()) return tms::statusColor(*controller_->tmsTask()->status);
  return row_ ? statusColors(row_->status).accent : kProjectFallback;
}

// The service's own text wins, since it can say "urgent", which `TaskPriority` cannot. The row's
// enumerator is the fallback, and "normal" stands when there is no row either.
QString TaskDetailModel::priorityText() const {
  if (controller_ && controller_->tmsTask() && controller_->tmsTask()->priority)
    return *controller_->tmsTask()->priority;
  if (!row_) return QStringLiteral("normal");
  switch (row_->priority) {
    case TaskPriority::high:
      return QStringLiteral("high");
    case TaskPriority::low:
      return QStringLiteral("low");
    case TaskPriority::normal:
      break;
  }
  return QStringLiteral("normal");
}

QString TaskDetailModel::priorityLabel() const {
  return ::tr(priorityTextLabelKey(priorityText()));
}
QColor TaskDetailModel::priorityColor() const { return priorityTextColor(priorityText()); }

bool TaskDetailModel::blocked() const {
  return controller_ && controller_->tmsTask() && controller_->tmsTask()->isBlocked;
}

// An address that fails the test is reported as empty, so `openWeb` only has to test for an empty
// string.
QString TaskDetailModel::webUrl() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  const QString address = controller_->tmsTask()->webUrl.value_or(QString());
  return isWebAddress(address) ? address : QString();
}

QVariantList TaskDetailModel::assignees() const {
  QVariantList out;
  if (!controller_ || !controller_->tmsTask()) return out;
  const auto& people = controller_->tmsTask()->assignees;
  for (qsizetype i = 0; i < people.size() && i < 5; ++i)
    out << QVariantMap{{"id", people[i].id},
                       {"name", people[i].fullName},
                       {"photo", people[i].photoUrl.value_or(QString())}};
  return out;
}

// Completes the list of `assignees`, which stops at five: one person is named, two to five need no
// text, and seven give "+2". The limit of 5 has to be the same in both methods.
QString TaskDetailModel::assigneeExtra() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  const auto& people = controller_->tmsTask()->assignees;
  if (people.size() == 1) return people.first().fullName;
  if (people.size() > 5) return QStringLiteral("+%1").arg(people.size() - 5);
  return {};
}

QString TaskDetailModel::typeName() const {
  if (!controller_ || !controller_->tmsTask() || !controller_->tmsTask()->type) return {};
  return controller_->tmsTask()->type->name;
}

QString TaskDetailModel::projectText() const {
  if (!controller_ || !controller_->tmsTask() || !controller_->tmsTask()->project) return {};
  const auto& project = *controller_->tmsTask()->project;
  return project.name + QStringLiteral(" · ") + project.key;
}

// Less than one minute, negatives included, gives "-". Parts that are zero are left out: 45 gives
// "45m", 120 gives "2h" and 135 gives "2h 15m".
QString TaskDetailModel::duration(qint64 minutes) {
  if (minutes < 1) return QStringLiteral("-");
  QStringList parts;
  if (minutes >= 60) parts << QStringLiteral("%1h").arg(minutes / 60);
  if (minutes % 60 != 0) parts << QStringLiteral("%1m").arg(minutes % 60);
  return parts.join(' ');
}

QString TaskDetailModel::tracked() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  return duration(controller_->tmsTask()->trackedMinutes);
}

// Empty text means there is no service task, while "-" means a task without subtasks, so the page
// can tell the two apart.
QString TaskDetailModel::subtasks() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  const auto& task = *controller_->tmsTask();
  if (task.subtaskCount == 0) return QStringLiteral("-");
  return ::tr(QStringLiteral("task_subtasks_done"),
              {QString::number(task.subtaskDoneCount), QString::number(task.subtaskCount)});
}

QString TaskDetailModel::comments() const {
  if (!controller_ || !controller_->tmsTask()) return {};
  return QString::number(controller_->tmsTask()->commentCount);
}

QString TaskDetailModel::startText() const {
  if (!controller_ || !controller_->tmsTask() || !controller_->tmsTask()->startDate) return {};
  return formatDatePattern(controller_->tmsTask()->startDate->toLocalTime(),
                           QStringLiteral("d MMM yyyy"));
}

// The time takes the year's place: a due date with a time reads as day, month and time, one
// without as day, month and year.
QString TaskDetailModel::dueText() const {
  if (!row_ || !row_->due) return {};
  return formatDatePattern(row_->due->toLocalTime(), row_->hasDueTime
                                                         ? QStringLiteral("d MMM, HH:mm")
                                                         : QStringLiteral("d MMM yyyy"));
}

bool TaskDetailModel::dueOverdue() const { return row_ && row_->period() == TaskPeriod::overdue; }

QString TaskDetailModel::description() const {
  return row_ ? row_->description.trimmed() : QString();
}

QVariantList TaskDetailModel::statusOptions() const {
  QVariantList out;
  if (!controller_) return out;
  // Holds nothing while the controller has no task; the statuses are then listed with none marked
  // current.
  const auto& task = controller_->tmsTask();
  for (const auto& status : controller_->statuses())
    out << QVariantMap{{"value", status.id},
                       {"label", status.name},
                       {"color", tms::statusColor(status)},
                       {"done", status.isDone()},
                       {"current", task && task->status && task->status->id == status.id}};
  return out;
}

QVariantList TaskDetailModel::priorityOptions() const {
  QVariantList out;
  std::optional<TaskPriorityLevel> current;
  if (controller_ && controller_->tmsTask())
    current = priorityLevelFromValue(controller_->tmsTask()->priority);
  // Unlike the statuses, the levels are fixed and listed even without a controller. An empty
  // `current` equals no level, so none is marked.
  for (TaskPriorityLevel level : kTaskPriorityLevels) {
    const QString wire = wireText(level);
    out << QVariantMap{{"value", wire},
                       {"label", ::tr(priorityTextLabelKey(wire))},
                       {"color", priorityTextColor(wire)},
                       {"current", current == level}};
  }
  return out;
}

int TaskDetailModel::tab() const { return controller_ ? int(controller_->tab()) : 0; }
void TaskDetailModel::setTab(int tab) {
  // A number other than 1 means details, whereas `setActivityFilter` ignores numbers it does not
  // know.
  if (controller_) controller_->setTab(tab == 1 ? TaskDetailTab::activity : TaskDetailTab::details);
}
int TaskDetailModel::activityFilter() const {
  return controller_ ? int(controller_->activityFilter()) : 0;
}
void TaskDetailModel::setActivityFilter(int filter) {
  // The cast to the enumeration checks nothing itself, so numbers outside 0 to 2 are stopped here.
  if (controller_ && filter >= 0 && filter <= 2)
    controller_->setActivityFilter(TaskActivityFilter(filter));
}

QVariantList TaskDetailModel::activityGroups() const {
  QVariantList out;
  if (!controller_) return out;
  for (const auto& day : controller_->activityByDay(Translations::instance().language())) {
    QVariantList items;
    for (const auto& item : day.items) {
      // Kinds other than `created` are shown as a change.
      const bool created = item.kind == TaskActivityKind::created;
      items << QVariantMap{
          {"key", created ? QStringLiteral("created") : QStringLiteral("changed")},
          {"textKey",
           created ? QStringLiteral("task_created_event") : QStringLiteral("task_changed_event")},
          {"icon", created ? QStringLiteral("plusIcon") : QStringLiteral("penIcon")},
          {"name", item.user ? item.user->fullName : QString()},
          {"photo", item.user ? item.user->photoUrl.value_or(QString()) : QString()},
          {"time", formatDatePattern(item.at.toLocalTime(), QStringLiteral("HH:mm"))}};
    }
    // The ISO date serves as the key because it does not vary with the language, which is passed
    // in above for the grouping.
    out << QVariantMap{{"key", day.day.toString(Qt::ISODate)},
                       {"label", day.label},
                       {"count", day.items.size()},
                       {"items", items}};
  }
  return out;
}

// `change` is taken by value so that the coroutine owns it while suspended. The page can be closed
// during the wait, so after `co_await` only `self` may be used: it turns null when the model is
// destroyed, and the failure then goes unreported.
QCoro::Task<void> TaskDetailModel::reportOutcome(QCoro::Task<bool> change) {
  QPointer<TaskDetailModel> self(this);
  const bool saved = co_await std::move(change);
  if (!saved && self) emit self->updateFailed();
}

void TaskDetailModel::pickStatus(qint64 id) {
  if (!controller_) return;
  // The id is the `value` given out by `statusOptions`. One that is not in the controller's list
  // is ignored without a signal.
  for (const auto& status : controller_->statuses())
    if (status.id == id) {
      detachLogged(reportOutcome(controller_->setStatus(status)), "changing a task's status");
      return;
    }
}

// Gives everyone, not the first five as `assignees` does: `pickAssignees` passes on the whole
// chosen set, so a person missing here would be missing from the choice too.
QVariantList TaskDetailModel::assigneeUsers() const {
  QVariantList out;
  if (controller_ && controller_->tmsTask())
    for (const auto& user : controller_->tmsTask()->assignees)
      out << AssigneePickerModel::userMap(user);
  return out;
}

// An empty choice is passed on like any other, not treated as a cancelled one.
void TaskDetailModel::pickAssignees(const QVariantList& users) {
  if (!controller_) return;
  QList<TmsUserEntity> chosen;
  for (const auto& user : users) chosen << AssigneePickerModel::userFromMap(user.toMap());
  detachLogged(reportOutcome(controller_->setAssignees(chosen)), "changing a task's assignees");
}

void TaskDetailModel::pickPriority(const QString& wire) {
  if (!controller_) return;
  // Text that names no known level changes nothing and emits no `updateFailed`.
  if (const auto level = priorityLevelFromValue(wire))
    detachLogged(reportOutcome(controller_->setPriority(*level)), "changing a task's priority");
}

void TaskDetailModel::openWeb() {
  const QString address = webUrl();
  if (!address.isEmpty()) MainAppRouter::openWebViewPage(address, key());
}

}  // namespace tms

#include "moc_tasks_models.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
