/*
 * Gives QML the task board, the task detail and the responsible picker, all working on a shared
 * tasks controller. The board creates the controller and registers it under a tag of its own; the
 * pages it opens receive that tag, and the detail model looks the controller up with it. Reads
 * build fresh maps from what the controller holds, and its changed signal makes QML read them
 * again. Edits go back to the controller. Those that wait for an answer run as detached coroutines
 * which guard against the model closing meanwhile and show a message on failure.
 */
#include "crm/tasks/crm_task_models.h"

#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "crm/crm_refresh.h"
#include "crm/records/crm_responsible_sheet.h"
#include "crm/tasks/crm_task_format.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

#include <QPointer>
#include <QQmlEngine>

using crm::TaskEntity;

namespace {
const QColor kColumnGrey(0xFFB5BCC5);
const QColor kLightGrey(0xFFB5BCC5);
const QColor kDarkGrey(0xFF5B6470);

// The object's address makes the tag unique among living objects, so two boards open at once
// register two separate controllers.
QString identityTag(const char* prefix, const void* object) {
  return QLatin1String(prefix) + QString::number(quintptr(object));
}

// The board card and the detail draw the owner by different rules (see CrmAvatarRule).
QVariantMap ownerMap(const std::optional<crm::TaskPersonEntity>& owner, CrmAvatarRule rule) {
  // Without an owner the map holds "has" alone, so QML has to check that before reading the other
  // keys.
  if (!owner) return {{"has", false}};
  return {{"has", true},
          {"name", owner->name},
          {"initials", crmInitials(owner->name, rule)},
          {"color", crmAvatarColor(owner->id, rule)},
          {"photo", crmIsWebAddress(owner->photoUrl) ? *owner->photoUrl : QString()}};
}

// Blank text counts as no result at all. Other text passes unchanged, outer spaces included.
std::optional<QString> resultOf(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}
}  // namespace

// ---- Board ----

CrmTaskBoardModel::CrmTaskBoardModel(QObject* parent) : QObject(parent) {}

CrmTaskBoardModel::~CrmTaskBoardModel() {
  // The registry entry goes away with the board. If componentComplete never ran, there is no
  // controller and nothing was registered.
  if (controller_) ControllerRegistry::instance().remove<CrmTasksController>(tag_);
}

void CrmTaskBoardModel::componentComplete() {
  tag_ = identityTag("crm_tasks_", this);
  controller_ = std::make_shared<CrmTasksController>();
  // Qt calls slots in the order they were connected. With showCards first, the column models
  // already hold the new cards when changed makes QML read the columns again.
  connect(controller_.get(), &CrmTasksController::changed, this, &CrmTaskBoardModel::showCards);
  connect(controller_.get(), &CrmTasksController::changed, this, &CrmTaskBoardModel::changed);
  // Pages opened from this board find the controller in the registry by this tag.
  ControllerRegistry::instance().put(controller_, tag_);
  emit changed();
}

QString CrmTaskBoardModel::state() const {
  if (!controller_) return QStringLiteral("loading");
  // Columns come before failure and loading, so a board that is already showing stays up while it
  // reloads and when the reload fails.
  if (!controller_->columns().isEmpty()) return QStringLiteral("board");
  if (controller_->failed()) return QStringLiteral("failed");
  if (controller_->loading()) return QStringLiteral("loading");
  return QStringLiteral("empty");
}

QString CrmTaskBoardModel::subtitle() const {
  if (!controller_ || controller_->columns().isEmpty()) return QStringLiteral("Tasks by status");
  // The number covers loaded tasks only; the plus says a column has more. With 40 loaded and more
  // to come it reads "40+ tasks".
  return QString::number(controller_->loadedCount()) +
         (controller_->anyHasMore() ? QStringLiteral("+") : QString()) + QStringLiteral(" tasks");
}

QVariantList CrmTaskBoardModel::columns() const {
  QVariantList out;
  if (!controller_) return out;
  // The clock is read once, so all the columns are judged at the same moment.
  const QDateTime now = Clock::current().now();
  for (const auto& column : controller_->columns()) {
    const auto line = crmTaskColumnLine(column, now);
    // This too counts just the loaded cards: 20 of them with more to fetch give the badge "20+".
    const QString count = QString::number(column.tasks.size());
    out << QVariantMap{{"key", column.key},
                       {"label", column.label},
                       {"color", crmHexColor(column.color).value_or(kColumnGrey)},
                       {"badge", column.hasMore ? count + QStringLiteral("+") : count},
                       {"line", line.text},
                       {"lineRed", line.overdue},
                       {"hasMore", column.hasMore}};
  }
  return out;
}

QVariantMap CrmTaskBoardModel::cardMap(const TaskEntity& task, const QColor& columnColor,
                                       const QDateTime& now) {
  const CrmTaskDue due = crmTaskDue(task.deadline, now);
  QVariantMap map{
      {"id", task.id},
      {"title", task.title},
      {"ringColor", columnColor},
      {"hasPriority", task.priority.has_value()},
      {"due", due.text},
      {"dueColor", due.color},
      {"checklist", task.checklistTotal > 0
                        ? QStringLiteral("%1/%2").arg(task.checklistDone).arg(task.checklistTotal)
                        : QString()},
      {"owner", ownerMap(task.owner, CrmAvatarRule::photo)},
      {"typeName", task.type ? task.type->name : QString()},
      {"record", crmTaskRecordLabel(task).value_or(QString())}};
  // The two priority keys exist only when "hasPriority" is true, so a card must check it first.
  if (task.priority) {
    map.insert("priorityName", task.priority->name);
    map.insert("priorityColor", crmHexColor(task.priority->color).value_or(kDarkGrey));
  }
  return map;
}

// A key that no column has gives an empty list. The ring colour is the column's, so a card moved
// to another column changes its ring.
QVariantList CrmTaskBoardModel::columnCards(const QString& key) const {
  QVariantList out;
  if (!controller_) return out;
  const QDateTime now = Clock::current().now();
  for (const auto& column : controller_->columns()) {
    if (column.key != key) continue;
    const QColor color = crmHexColor(column.color).value_or(kColumnGrey);
    for (const auto& task : column.tasks) out << cardMap(task, color, now);
  }
  return out;
}

QAbstractListModel* CrmTaskBoardModel::column(const QString& key) {
  // This is a reference into the map, so the assignment below stores the new model there, and
  // later calls with the same key return that same model.
  VariantRowsModel*& model = columns_[key];
  if (!model) {
    model = new VariantRowsModel(this);
    // The model belongs to this board and columns_ keeps pointing at it, so the QML engine must
    // not garbage-collect it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // A new model is filled at once, since the next changed signal may be a long way off.
    model->setRowsByKey(columnCards(key), QStringLiteral("id"));
  }
  return model;
}

// Runs on each controller change. Models are refilled in place and not replaced, so the pointers
// QML got from column() stay valid as long as the column exists.
void CrmTaskBoardModel::showCards() {
  QSet<QString> keys;
  for (const auto& column : controller_->columns()) keys.insert(column.key);
  for (auto it = columns_.begin(); it != columns_.end();) {
    if (keys.contains(it.key())) {
      it.value()->setRowsByKey(columnCards(it.key()), QStringLiteral("id"));
      ++it;
      continue;
    }
    // A column the board no longer has takes its cards with it (once the view has let go).
    it.value()->deleteLater();
    // Erasing returns the next entry, which is why only the kept branch steps the iterator. If the
    // column comes back later, column() makes a new model for it.
    it = columns_.erase(it);
  }
}

void CrmTaskBoardModel::reload() {
  if (!controller_) return;
  detachLogged(crmHeldRefresh(this, &CrmTaskBoardModel::refreshing_,
                              &CrmTaskBoardModel::refreshingChanged, controller_->load()),
               "reloading the CRM task board");
}

void CrmTaskBoardModel::open(qint64 taskId) {
  detachLogged(CrmAppRouter::openTaskPage(tag_, taskId), "opening a CRM task");
}

void CrmTaskBoardModel::move(qint64 taskId, const QString& fromKey, const QString& toKey) {
  // Dropping a card on the column it came from changes nothing and sends nothing.
  if (!controller_ || fromKey == toKey) return;
  detachLogged(runMove(taskId, toKey), "moving a CRM task");
}

// The key is taken by value because the coroutine can outlive the call to move(), and with it the
// string that move() refers to.
QCoro::Task<void> CrmTaskBoardModel::runMove(qint64 taskId, QString toKey) {
  const auto place = controller_->find(taskId);
  // The title is copied before the wait, so the message can name the task whatever has happened to
  // the board by then.
  const QString title = place ? place->task.title : QString();
  QPointer<CrmTaskBoardModel> self(this);
  // This copy of the shared pointer keeps the controller alive until the change has finished, even
  // if the board closes first.
  auto controller = controller_;
  QCoro::Task<bool> moving = controller->setStatus(taskId, toKey);
  const bool done = co_await std::move(moving);
  // Success needs no message here, and a closed board shows none either.
  if (!self || done) co_return;
  AppRouter::showSnackBar(QStringLiteral("Couldn't move “") + title + QStringLiteral("”"), true);
}

// ---- Detail ----

CrmTaskDetailModel::CrmTaskDetailModel(QObject* parent) : QObject(parent) {}

void CrmTaskDetailModel::setControllerTag(const QString& tag) {
  controllerTag_ = tag;
  emit changed();
}
void CrmTaskDetailModel::setTaskId(qint64 id) {
  taskId_ = id;
  emit changed();
}
void CrmTaskDetailModel::setLoadOnOpen(bool load) {
  loadOnOpen_ = load;
  emit changed();
}

void CrmTaskDetailModel::componentComplete() {
  // The lookup happens once, with the tag set by then; a tag set later does not repeat it. Without
  // a controller the reads below return empty values and the edits do nothing.
  controller_ = ControllerRegistry::instance().find<CrmTasksController>(controllerTag_);
  if (!controller_) return;
  connect(controller_.get(), &CrmTasksController::changed, this, &CrmTaskDetailModel::changed);
  // Without this flag the detail shows the task as the controller already holds it.
  if (loadOnOpen_) detachLogged(controller_->loadTask(taskId_), "loading a CRM task");
  emit changed();
}

bool CrmTaskDetailModel::found() const { return controller_ && controller_->find(taskId_); }
bool CrmTaskDetailModel::loading() const {
  return controller_ && controller_->loadingTaskIds().contains(taskId_);
}
bool CrmTaskDetailModel::loadFailed() const {
  return controller_ && controller_->failedTaskIds().contains(taskId_);
}

QVariantMap CrmTaskDetailModel::task() const {
  // A task the controller does not hold gives an empty map; found() lets QML tell that apart.
  const auto place = controller_ ? controller_->find(taskId_) : std::nullopt;
  if (!place) return {};
  const TaskEntity& t = place->task;
  const QDateTime now = Clock::current().now();
  // Either sign is enough: standing in the done column, or having a completion time while in
  // another one.
  const bool done = place->column.code == CrmTasksController::kDoneCode || t.completedAt;
  QVariantMap map{
      {"id", t.id},
      {"title", t.title},
      {"typeName", t.type ? t.type->name : QStringLiteral("Task Type")},
      {"typeColor", t.type ? crmHexColor(t.type->iconColor).value_or(kDarkGrey) : kLightGrey},
      {"owner", ownerMap(t.owner, CrmAvatarRule::desk)},
      {"done", done},
      {"description", crmTaskPlainText(t.description)},
      {"attachments", t.attachmentsCount}};
  // Without a deadline neither key is set, so QML finds them undefined.
  if (t.deadline) {
    map.insert("deadline", crmTaskDeadlineLabel(*t.deadline, now));
    // A completed task's deadline is not red, however late the task was finished.
    map.insert("deadlineRed", !t.completedAt && *t.deadline < now);
  }
  // Status: the board column that holds the task, unless it is the unspecified one.
  const bool hasStatus = place->column.key != CrmTasksController::kUnspecified;
  map.insert("statusLabel", hasStatus ? place->column.label : QStringLiteral("No status"));
  map.insert("statusColor",
             hasStatus ? crmHexColor(place->column.color).value_or(kDarkGrey) : kLightGrey);
  map.insert("statusKey", place->column.key);
  map.insert("priorityName", t.priority ? t.priority->name : QStringLiteral("Priority"));
  map.insert("priorityColor",
             t.priority ? crmHexColor(t.priority->color).value_or(kDarkGrey) : kLightGrey);
  // -1 stands for no priority, as it does in priorities().
  map.insert("priorityId", t.priority ? t.priority->id : -1);

  QVariantList links;
  // The links appear in this order: opportunity, lead, contact, company. Those that are missing or
  // have an empty name are left out.
  const std::tuple<const char*, std::optional<QString>> linked[] = {
      {"briefcaseInteraction", t.opportunity ? std::optional(t.opportunity->name) : std::nullopt},
      {"trendUp", t.lead ? std::optional(t.lead->name) : std::nullopt},
      {"person", t.contact ? std::optional(t.contact->name) : std::nullopt},
      {"building4", t.company ? std::optional(t.company->name) : std::nullopt}};
  for (const auto& [icon, name] : linked)
    if (name && !name->isEmpty())
      links << QVariantMap{{"icon", QLatin1String(icon)}, {"name", crmCollapsedSpaces(*name)}};
  map.insert("links", links);

  QVariantList items;
  for (const auto& item : t.checklist)
    items << QVariantMap{{"id", item.id}, {"name", item.name}, {"done", item.isCompleted}};
  map.insert("checklist", items);
  // The sentence stands in for the list when only the totals are known: no items with 2 of 5 done
  // gives "2 of 5 subtasks done". Once items are there, or when the total is zero, it is empty.
  map.insert(
      "progress",
      t.checklist.isEmpty() && t.checklistTotal > 0
          ? QStringLiteral("%1 of %2 subtasks done").arg(t.checklistDone).arg(t.checklistTotal)
          : QString());

  const auto held = controller_->commentsOf(taskId_);
  const qint64 server = t.commentsCount;
  // Comments held here replace the server's number and are not added to it: with 2 held and 5 on
  // the server the count is 2, while "serverComments" stays 5.
  map.insert("commentCount", held.isEmpty() ? server : qint64(held.size()));
  map.insert("heldComments", !held.isEmpty());
  map.insert("serverComments", server);
  map.insert(
      "commentsOnWeb",
      QStringLiteral("%1 %2 on the web").arg(server).arg(server == 1 ? "comment" : "comments"));
  // Without a completion time, as for a task that is done only by its column, the line is the bare
  // word.
  if (t.completedAt)
    map.insert("completedLine",
               QStringLiteral("Completed ") +
                   formatDatePattern(t.completedAt->toLocalTime(), QStringLiteral("d MMM, HH:mm")));
  else
    map.insert("completedLine", QStringLiteral("Completed"));
  return map;
}

QVariantList CrmTaskDetailModel::statuses() const {
  QVariantList out;
  if (!controller_) return out;
  const auto place = controller_->find(taskId_);
  for (const auto& column : controller_->statuses())
    out << QVariantMap{{"key", column.key},
                       {"label", column.label},
                       {"color", crmHexColor(column.color).value_or(kDarkGrey)},
                       {"current", place && place->column.key == column.key}};
  return out;
}

QVariantList CrmTaskDetailModel::priorities() const {
  QVariantList out;
  if (!controller_) return out;
  const auto place = controller_->find(taskId_);
  // With no task or no priority this is -1, so a row is marked only if its id equals that.
  const qint64 current = place && place->task.priority ? place->task.priority->id : -1;
  for (const auto& priority : controller_->priorities())
    out << QVariantMap{{"id", priority.id},
                       {"name", priority.name},
                       {"color", crmHexColor(priority.color).value_or(kDarkGrey)},
                       {"current", priority.id == current}};
  return out;
}

QVariantList CrmTaskDetailModel::comments() const {
  QVariantList out;
  if (!controller_) return out;
  // One reading of the clock serves the whole list, so "Today" means the same day in each row.
  const QDateTime now = Clock::current().now();
  for (const auto& comment : controller_->commentsOf(taskId_))
    out << QVariantMap{{"key", crmTaskCommentKey(comment)},
                       {"text", comment.commentText},
                       {"when", crmTaskWhen(comment.addedAt, now)}};
  return out;
}

QVariantList CrmTaskDetailModel::activity() const {
  QVariantList out;
  const auto place = controller_ ? controller_->find(taskId_) : std::nullopt;
  if (!place) return out;
  const QDateTime now = Clock::current().now();
  // The entry for the result has no moment, so its "when" is empty.
  for (const auto& entry : crmTaskActivity(place->task, controller_->commentsOf(taskId_)))
    out << QVariantMap{{"key", entry.key},
                       {"icon", entry.icon},
                       {"text", entry.text},
                       {"when", entry.at ? crmTaskWhen(*entry.at, now) : QString()}};
  return out;
}

void CrmTaskDetailModel::reload() {
  if (!controller_) return;
  detachLogged(
      crmHeldRefresh(this, &CrmTaskDetailModel::refreshing_, &CrmTaskDetailModel::refreshingChanged,
                     controller_->loadTask(taskId_)),
      "reloading a CRM task");
}

void CrmTaskDetailModel::setStatus(const QString& key) {
  if (controller_) detachLogged(runSetStatus(key), "changing a CRM task's status");
}

// The key is held by value for the same reason as in runMove: the caller's string may be gone when
// the coroutine resumes.
QCoro::Task<void> CrmTaskDetailModel::runSetStatus(QString key) {
  QPointer<CrmTaskDetailModel> self(this);
  auto controller = controller_;
  QCoro::Task<bool> changing = controller->setStatus(taskId_, key);
  const bool done = co_await std::move(changing);
  // Closing the detail drops only the message. The change itself goes on, because the local
  // pointer keeps the controller alive.
  if (self && !done) AppRouter::showSnackBar(QStringLiteral("Couldn't change the status"), true);
}

void CrmTaskDetailModel::setPriority(qint64 priorityId) {
  if (!controller_) return;
  // QML passes just an id, while the controller wants the whole label, so it is looked up here. An
  // id that is not in the list does nothing.
  for (const auto& priority : controller_->priorities())
    if (priority.id == priorityId)
      detachLogged(runSetPriority(priority), "changing a CRM task's priority");
}

// The label is copied into the coroutine, so it does not depend on the controller's list staying
// as it is during the wait.
QCoro::Task<void> CrmTaskDetailModel::runSetPriority(crm::TaskLabelEntity priority) {
  QPointer<CrmTaskDetailModel> self(this);
  auto controller = controller_;
  QCoro::Task<bool> changing = controller->setPriority(taskId_, priority);
  const bool done = co_await std::move(changing);
  if (self && !done) AppRouter::showSnackBar(QStringLiteral("Couldn't change the priority"), true);
}

void CrmTaskDetailModel::pickOwner() {
  if (controller_) detachLogged(runPickOwner(), "changing a CRM task's responsible");
}

QCoro::Task<void> CrmTaskDetailModel::runPickOwner() {
  const auto place = controller_->find(taskId_);
  if (!place) co_return;
  QPointer<CrmTaskDetailModel> self(this);
  auto controller = controller_;
  // The owner is read before the sheet opens; the sheet marks this person by name, or nobody when
  // there is no owner.
  const auto owner = place->task.owner;
  const std::optional<QString> current = owner ? std::optional(owner->name) : std::nullopt;
  auto picking = crmPickResponsible(current, !owner);
  const auto pick = co_await std::move(picking);
  // An empty outer value means the sheet was dismissed and the owner stays. A pick whose inner
  // value is empty goes on to setOwner and means nobody.
  if (!self || !pick) co_return;
  QCoro::Task<bool> changing = controller->setOwner(taskId_, *pick);
  const bool done = co_await std::move(changing);
  if (self && !done)
    AppRouter::showSnackBar(QStringLiteral("Couldn't change the responsible"), true);
}

void CrmTaskDetailModel::pickDeadline() {
  if (controller_) detachLogged(runPickDeadline(), "picking a CRM task's deadline");
}

QCoro::Task<void> CrmTaskDetailModel::runPickDeadline() {
  const auto place = controller_->find(taskId_);
  if (!place) co_return;
  const auto deadline = place->task.deadline;
  QPointer<CrmTaskDetailModel> self(this);
  auto controller = controller_;
  // The sheet opens on the day of the present deadline, or on today when there is none.
  const QDate initial = deadline ? deadline->toLocalTime().date() : Clock::current().now().date();
  auto picking = DateSheet::pickDay(initial, QStringLiteral("Deadline"), std::nullopt, false);
  const auto picked = co_await std::move(picking);
  // Leaving the sheet without a day keeps the deadline as it is; this path does not clear it.
  if (!self || !picked || !picked->from) co_return;
  // Only the day is picked, so the old time is kept: 3 Nov 14:30 moved to 5 Nov becomes 5 Nov
  // 14:30. A first deadline gets 23:59, which crmTaskDeadlineLabel shows as "all day".
  const QTime time = deadline ? deadline->toLocalTime().time() : QTime(23, 59);
  controller->setDeadline(taskId_, QDateTime(*picked->from, time));
}

void CrmTaskDetailModel::complete(const QString& result) {
  // This call and the ones below, up to addComment, are not awaited, and no failure message comes
  // from here. A blank result is passed as none.
  if (controller_) controller_->complete(taskId_, resultOf(result));
}
void CrmTaskDetailModel::postpone(int days, const QString& result) {
  if (controller_) controller_->postpone(taskId_, days, resultOf(result));
}
void CrmTaskDetailModel::reopen() {
  if (controller_) controller_->reopen(taskId_);
}
void CrmTaskDetailModel::toggleSubtask(qint64 itemId) {
  if (controller_) controller_->toggleChecklistItem(taskId_, itemId);
}
void CrmTaskDetailModel::addComment(const QString& text) {
  if (controller_) controller_->addComment(taskId_, text);
}

void CrmTaskDetailModel::addSubtask(const QString& name) {
  if (controller_) detachLogged(runAddSubtask(name), "adding a CRM subtask");
}

QCoro::Task<void> CrmTaskDetailModel::runAddSubtask(QString name) {
  QPointer<CrmTaskDetailModel> self(this);
  auto controller = controller_;
  QCoro::Task<bool> adding = controller->addChecklistItem(taskId_, name);
  const bool done = co_await std::move(adding);
  // The subtask's name is quoted without its outer spaces.
  if (self && !done)
    AppRouter::showSnackBar(QStringLiteral("Couldn't add the subtask “") + name.trimmed() +
                            QStringLiteral("”"));
}

void CrmTaskDetailModel::openComments() {
  // The tag travels with the task id, so the page that opens can find the same controller and show
  // the same task.
  detachLogged(CrmAppRouter::openTaskCommentsPage(controllerTag_, taskId_), "CRM task comments");
}
void CrmTaskDetailModel::openActivity() {
  detachLogged(CrmAppRouter::openTaskActivityPage(controllerTag_, taskId_), "CRM task activity");
}
void CrmTaskDetailModel::openComposer() {
  detachLogged(CrmAppRouter::openTaskCommentComposer(controllerTag_, taskId_),
               "a CRM task comment");
}

// ---- Responsible picker ----

QCoro::Task<std::optional<std::optional<CrmFilterOptionEntity>>> crmPickResponsible(
    std::optional<QString> currentName, bool unassigned) {
  auto showing = CrmResponsibleSheet::show(std::move(currentName), unassigned);
  const auto pick = co_await std::move(showing);
  // No pick means the sheet was dismissed, and the caller must leave the record as it is.
  if (!pick) co_return std::nullopt;
  // Building in place fills the outer optional even when the user is empty. That keeps "nobody"
  // apart from "dismissed", which runPickOwner relies on.
  co_return std::optional<std::optional<CrmFilterOptionEntity>>(std::in_place, pick->user);
}

#include "moc_crm_task_models.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
