/*
 * Stands between the hiring screens and their controllers: it turns tasks and candidates into the
 * maps and lists a page shows, and turns what the user does there into filter changes, new tasks,
 * stage moves and refusals. Page models register their controllers in componentComplete, not in
 * the constructor, so the getters answer "loading" or empty values before then. A controller's
 * `changed` signal leads to fresh rows and the page's own `changed`. Sheets work the other way: a
 * coroutine owns a state object, shows the sheet on it, waits for the closing value and turns that
 * into an optional, where nullopt means nothing is to be done. Coroutines that touch their object
 * after a wait hold a QPointer to it and check that first, since the page or sheet may have gone
 * meanwhile.
 */
#include "hrm/hrm_qml.h"

#include "calendar_kit/date_sheet.h"
#include "calendar_kit/time_sheet.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "common/time/clock.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "hrm/hrm_app_router.h"
#include "hrm/hrm_format.h"

#include <QPointer>
#include <QUrl>

namespace hrm {

namespace {
// The object's address in decimal makes the tag unique among living objects: for address 4096 the
// tasks page gets "hrm_tasks_4096". An address can be used again after its object dies, so the
// page destructors must take their entries out of the registry.
QString hrmTag(const char* prefix, const void* object) {
  return QLatin1String(prefix) + QString::number(quintptr(object));
}

QString hrmDayText(const std::optional<QDate>& day, const char* pattern) {
  return day ? day->toString(QLatin1String(pattern)) : QString();
}

QString hrmLabel(const std::optional<HrmOptionEntity>& option) {
  return option ? option->label : QString();
}

// nullopt here means "no choice", which the option sheet shows as its "Any" row being selected; an
// empty key would select nothing there.
std::optional<QString> hrmKeyOf(const std::optional<HrmOptionEntity>& option) {
  if (!option) return std::nullopt;
  return option->key;
}

// The closure owns a share of the controller, so options can still be loaded while a sheet is open
// even if the page that opened it has gone.
HrmOptionLoader hrmLoaderOf(std::shared_ptr<HrmTasksController> tasks, HrmOptionKind kind) {
  return [tasks = std::move(tasks), kind]() { return tasks->optionsOf(kind); };
}

// Hands the list the rows of `tasks`; false when they are the ones it shows.
bool hrmShowRows(VariantRowsModel& model, HrmTaskRows& built, const QList<TaskEntity>& tasks) {
  // The current time goes in as well as the tasks, because a row also depends on whether its
  // deadline has passed: the same tasks can give different rows a minute later, and the comparison
  // below then lets them through.
  QVariantList rows = built.rowsOf(tasks, Clock::current().now());
  if (rows == model.rows()) return false;
  model.setRows(std::move(rows));
  return true;
}
}  // namespace

void HrmNav::openTasksPage() { HrmAppRouter::openTasksPage(); }
void HrmNav::openCandidatePage(qint64 candidateId) { HrmAppRouter::openCandidatePage(candidateId); }

// ---- Option sheet ----

HrmOptionSource::HrmOptionSource(HrmOptionLoader loader, std::optional<QString> selectedKey,
                                 QObject* parent)
    : QObject(parent), loader_(std::move(loader)), selectedKey_(std::move(selectedKey)) {
  // QCoro tasks start running at once, so a loader that answers without waiting, such as the
  // status one, has filled items_ before the constructor returns.
  reload();
}

void HrmOptionSource::reload() { detachLogged(runLoad(), "loading an option list"); }

// Runs once from the constructor and again on each reload(). A failed load leaves items_ empty and
// failed_ set; a successful one may still hold an empty list, so "no answer" and "no options" stay
// apart.
QCoro::Task<void> HrmOptionSource::runLoad() {
  QPointer<HrmOptionSource> self(this);
  // The old failure is cleared and announced before the wait, so a retry does not go on showing
  // it. items_ is left alone until the answer comes, which keeps an earlier list on screen
  // meanwhile.
  failed_ = false;
  emit changed();
  // A copy in the coroutine's own frame: the sheet can close and destroy this object during the
  // wait, and the loader, with the controller it holds, must live until the call ends.
  auto loader = loader_;
  std::optional<QList<HrmOptionEntity>> answer = co_await loader();
  // A sheet closed meanwhile drops the answer.
  if (!self) co_return;
  failed_ = !answer.has_value();
  items_ = std::move(answer);
  emit changed();
}

// Gives no rows until a load has succeeded. The "Any" row stands first and appears only without a
// search; a search of blanks counts as none. Matching is by substring in any letter case: " Ann "
// becomes "ann" and finds both "Ann Lee" and "Joanna".
QVariantList HrmOptionSource::rows(const QString& search) const {
  QVariantList out;
  if (!items_) return out;
  const QString query = search.trimmed().toLower();
  if (query.isEmpty())
    out << QVariantMap{{"any", true},
                       {"key", QString()},
                       {"label", QStringLiteral("Any")},
                       {"selected", !selectedKey_.has_value()}};
  for (const auto& option : *items_) {
    if (!query.isEmpty() && !option.label.toLower().contains(query)) continue;
    out << QVariantMap{{"any", false},
                       {"key", option.key},
                       {"label", option.label},
                       {"selected", selectedKey_ && option.key == *selectedKey_}};
  }
  return out;
}

// Uses the same matching rule as rows(); the two must change together, or the message could appear
// beside rows that do match. The text quotes the search trimmed but in the user's own letter case.
QString HrmOptionSource::nothingText(const QString& search) const {
  if (!items_) return {};
  const QString query = search.trimmed().toLower();
  for (const auto& option : *items_)
    if (query.isEmpty() || option.label.toLower().contains(query)) return {};
  return QStringLiteral("Nothing matches “") + search.trimmed() + QStringLiteral("”");
}

// Tells three outcomes apart. nullopt means the sheet was dismissed and the caller keeps its
// value; a pick without an option means "Any" and the caller clears it; a pick with an option
// replaces it.
std::optional<HrmOptionPick> HrmOptionSource::pickOf(const QVariant& closedWith) const {
  if (!closedWith.isValid() || closedWith.isNull()) return std::nullopt;
  const QVariantMap map = closedWith.toMap();
  if (map.value("any").toBool()) return HrmOptionPick{};
  if (!items_) return std::nullopt;
  const QString key = map.value("key").toString();
  // The key is looked up among the loaded options instead of building an option from the map, so
  // the caller gets the full entity. A key that is not in the list counts as a dismissal.
  for (const auto& option : *items_)
    if (option.key == key) return HrmOptionPick{option};
  return std::nullopt;
}

// Every option picker here goes through this coroutine. The parameters are taken by value because
// the coroutine goes on after its caller's temporaries have gone.
QCoro::Task<std::optional<HrmOptionPick>> hrmPickOption(HrmOptionLoader loader,
                                                        std::optional<QString> selectedKey,
                                                        QString title, bool searchable) {
  // The sheet receives a bare QObject pointer, so this shared pointer in the coroutine's frame is
  // what keeps the source alive until the sheet has closed and pickOf() has read it.
  auto source = std::make_shared<HrmOptionSource>(std::move(loader), std::move(selectedKey));
  QVariantMap properties{{"source", QVariant::fromValue(static_cast<QObject*>(source.get()))},
                         {"title", title},
                         {"searchable", searchable}};
  auto sheet = HrmAppRouter::showSheet("HrmOptionSheet", properties);
  const QVariant closed = co_await std::move(sheet);
  co_return source->pickOf(closed);
}

// ---- Filters sheet ----

HrmTaskFiltersState::HrmTaskFiltersState(std::shared_ptr<HrmTasksController> controller,
                                         QObject* parent)
    : QObject(parent), controller_(std::move(controller)) {
  // The sheet edits a copy, so the task list does not change until the draft is applied. Status
  // and assignee are left out of the draft because the page sets them through their own chips.
  const HrmTaskFilterValues& v = controller_->values();
  draft_ = HrmTaskFiltersDraft{v.author, v.deadlineFrom, v.deadlineTo, v.taskType, v.priority};
}

QString HrmTaskFiltersState::author() const { return hrmLabel(draft_.author); }
QString HrmTaskFiltersState::deadlineFrom() const {
  return hrmDayText(draft_.deadlineFrom, "dd.MM.yyyy");
}
QString HrmTaskFiltersState::deadlineTo() const {
  return hrmDayText(draft_.deadlineTo, "dd.MM.yyyy");
}
QString HrmTaskFiltersState::taskType() const { return hrmLabel(draft_.taskType); }
QString HrmTaskFiltersState::priority() const { return hrmLabel(draft_.priority); }

void HrmTaskFiltersState::pick(const QString& field) {
  detachLogged(runPick(field), "picking a task filter");
}

// `field` is taken by value: a reference could dangle once the sheet is awaited. An unknown field
// name ends the coroutine before any sheet opens.
QCoro::Task<void> HrmTaskFiltersState::runPick(QString field) {
  QPointer<HrmTaskFiltersState> self(this);
  // Points into this object's draft_, so after the wait it may be written only once `self` has
  // shown that the object still exists.
  std::optional<HrmOptionEntity>* slot = nullptr;
  HrmOptionKind kind = HrmOptionKind::users;
  QString title;
  if (field == QLatin1String("author")) {
    slot = &draft_.author;
    title = QStringLiteral("Author");
  } else if (field == QLatin1String("taskType")) {
    slot = &draft_.taskType;
    kind = HrmOptionKind::taskTypes;
    title = QStringLiteral("Task type");
  } else if (field == QLatin1String("priority")) {
    slot = &draft_.priority;
    kind = HrmOptionKind::priorities;
    title = QStringLiteral("Priority");
  } else {
    co_return;
  }
  auto picking = hrmPickOption(hrmLoaderOf(controller_, kind), hrmKeyOf(*slot), title);
  const std::optional<HrmOptionPick> pick = co_await std::move(picking);
  // The order matters: a dismissed sheet leaves the draft as it was, while a pick of "Any" passes
  // this check and empties the slot.
  if (!self || !pick) co_return;
  *slot = pick->option;
  emit changed();
}

// Clears one end of the deadline without touching the other. An unknown name clears nothing, but
// `changed` is still emitted.
void HrmTaskFiltersState::clear(const QString& field) {
  if (field == QLatin1String("author")) draft_.author.reset();
  if (field == QLatin1String("deadlineFrom")) draft_.deadlineFrom.reset();
  if (field == QLatin1String("deadlineTo")) draft_.deadlineTo.reset();
  if (field == QLatin1String("taskType")) draft_.taskType.reset();
  if (field == QLatin1String("priority")) draft_.priority.reset();
  emit changed();
}

// Keeps "from" no later than "to" by moving the other end along instead of refusing the day. With
// 10 March to 20 March, choosing 25 March as the start gives 25 March to 25 March; choosing 5
// March as the end gives 5 March to 5 March. An end that is not set stays unset.
void HrmTaskFiltersState::setDay(bool start, const QDate& day) {
  if (start) {
    draft_.deadlineFrom = day;
    if (draft_.deadlineTo && *draft_.deadlineTo < day) draft_.deadlineTo = day;
  } else {
    draft_.deadlineTo = day;
    if (draft_.deadlineFrom && *draft_.deadlineFrom > day) draft_.deadlineFrom = day;
  }
  emit changed();
}

void HrmTaskFiltersState::pickDay(bool start) {
  detachLogged(runPickDay(start), "picking a deadline day");
}

QCoro::Task<void> HrmTaskFiltersState::runPickDay(bool start) {
  QPointer<HrmTaskFiltersState> self(this);
  const QDate today = Clock::current().now().date();
  const std::optional<QDate> current = start ? draft_.deadlineFrom : draft_.deadlineTo;
  // The days offered are bounded by the current year: in 2024 the bounds passed are 1 January 2019
  // and 1 January 2029.
  const QDate firstDay(today.year() - 5, 1, 1);
  const QString title = start ? QStringLiteral("Deadline from") : QStringLiteral("Deadline to");
  auto picking = DateSheet::pickDay(current.value_or(today), title, firstDay, false,
                                    QDate(today.year() + 5, 1, 1));
  const std::optional<DateRange> picked = co_await std::move(picking);
  // The day sheet answers with a range, of which the start is the chosen day. A range without a
  // start is treated like a dismissal, so the draft keeps its day.
  if (!self || !picked || !picked->from) co_return;
  setDay(start, *picked->from);
}

// Answers with what the page should set: the edited draft for "apply", an empty draft for "reset",
// and nullopt for any other way of closing. An empty draft clears filters whereas nullopt leaves
// them, so the two must not be merged.
QCoro::Task<std::optional<HrmTaskFiltersDraft>> hrmShowFiltersSheet(
    std::shared_ptr<HrmTasksController> controller) {
  auto state = std::make_shared<HrmTaskFiltersState>(std::move(controller));
  QVariantMap properties{{"sheetState", QVariant::fromValue(static_cast<QObject*>(state.get()))}};
  auto sheet = HrmAppRouter::showSheet("HrmTaskFiltersSheet", properties);
  const QVariant closed = co_await std::move(sheet);
  const QString how = closed.toString();
  if (how == QLatin1String("reset")) co_return HrmTaskFiltersDraft{};
  if (how == QLatin1String("apply")) co_return state->draft();
  co_return std::nullopt;
}

// ---- Tasks page ----

HrmTasksPageModel::HrmTasksPageModel(QObject* parent) : QObject(parent) {}

// controller_ is unset when componentComplete never ran, and then there is no entry to remove. A
// coroutine still waiting keeps its own share of the controller, so removing the entry does not
// pull it from under that call.
HrmTasksPageModel::~HrmTasksPageModel() {
  if (controller_) ControllerRegistry::instance().remove<HrmTasksController>(tag_);
}

// Runs once QML has set the page's properties. Giving `this` as the connection's context ends it
// with the page, so the lambda cannot run on a destroyed model.
void HrmTasksPageModel::componentComplete() {
  tag_ = hrmTag("hrm_tasks_", this);
  controller_ = ControllerRegistry::instance().put(std::make_shared<HrmTasksController>(), tag_);
  connect(controller_.get(), &HrmTasksController::changed, this, [this] {
    refreshRows();
    emit changed();
  });
  // Picks up what the controller held before the connection was made, since no `changed` from that
  // time reached the page.
  refreshRows();
  emit changed();
}

// builtRows_ spares the formatting of unchanged tasks, while rows_ is the model the list shows;
// both are needed, as the new rows are compared with those in rows_.
void HrmTasksPageModel::refreshRows() {
  // The list hears only what changed, so it keeps the items of the rows it already shows.
  if (hrmShowRows(rows_, builtRows_, controller_ ? controller_->tasks() : QList<TaskEntity>()))
    emit rowsChanged();
}

QString HrmTasksPageModel::subtitle() const {
  return hrmTasksSubtitle(controller_ ? controller_->total() : std::nullopt);
}

bool HrmTasksPageModel::loading() const { return controller_ && controller_->loading(); }

// The order of the checks is the rule. Loaded tasks win, so a refresh that is running or has
// failed does not replace the list with a spinner or an error. With no tasks, failure comes before
// loading, and filters decide whether the list is "empty" or has "noMatch".
QString HrmTasksPageModel::content() const {
  if (!controller_) return QStringLiteral("loading");
  if (!controller_->tasks().isEmpty()) return QStringLiteral("rows");
  if (controller_->failed()) return QStringLiteral("failed");
  if (controller_->loading()) return QStringLiteral("loading");
  if (!controller_->hasFilters()) return QStringLiteral("empty");
  return QStringLiteral("noMatch");
}

QVariantMap HrmTasksPageModel::chips() const {
  if (!controller_) return {};
  const HrmTaskFilterValues& v = controller_->values();
  const int more = controller_->moreFiltersCount();
  // The status has three values: unset reads "Status", true "Done" and false "To Do". "To Do" is
  // therefore an active filter, which is why statusActive asks for has_value() and not for the
  // value.
  const QString status = !v.status ? QStringLiteral("Status")
                                   : (*v.status ? QStringLiteral("Done") : QStringLiteral("To Do"));
  return {{"status", status},
          {"statusActive", v.status.has_value()},
          {"assignee", v.assignee ? v.assignee->label : QStringLiteral("Assigned to")},
          {"assigneeActive", v.assignee.has_value()},
          {"filters", more == 0 ? QStringLiteral("Filters")
                                : QStringLiteral("Filters · ") + QString::number(more)},
          {"filtersActive", more > 0},
          {"clear", controller_->hasFilters()}};
}

void HrmTasksPageModel::reload() { detachLogged(runReload(), "refreshing the hiring tasks"); }

// refreshing_ counts the reloads in flight, so overlapping ones show as a single refresh. Two
// calls take it through 1, 2, 1, 0, and the signal goes out only at the first step and the last.
QCoro::Task<void> HrmTasksPageModel::runReload() {
  QPointer<HrmTasksPageModel> self(this);
  auto controller = controller_;
  if (++refreshing_ == 1) emit refreshingChanged();
  co_await controller->load();
  if (!self) co_return;
  if (--refreshing_ == 0) emit refreshingChanged();
}

// Reports back through moreLoaded: no answer gives "failed", true "succeeded" and false "noMore".
void HrmTasksPageModel::loadMore() {
  QPointer<HrmTasksPageModel> self(this);
  auto controller = controller_;
  // The lambda captures nothing and gets its values as parameters, because those are copied into
  // the coroutine's frame. Captures would live in the closure, which is destroyed at the end of
  // this statement while the coroutine may still be waiting.
  detachLogged(
      [](QPointer<HrmTasksPageModel> self,
         std::shared_ptr<HrmTasksController> controller) -> QCoro::Task<void> {
        const std::optional<bool> added = co_await controller->loadMore();
        if (!self) co_return;
        emit self->moreLoaded(
            !added ? QStringLiteral("failed")
                   : (*added ? QStringLiteral("succeeded") : QStringLiteral("noMore")));
      }(self, controller),
      "loading more hiring tasks");
}

void HrmTasksPageModel::pickStatus() { detachLogged(runPickStatus(), "picking a status"); }

QCoro::Task<void> HrmTasksPageModel::runPickStatus() {
  QPointer<HrmTasksPageModel> self(this);
  auto controller = controller_;
  const std::optional<bool> status = controller->values().status;
  std::optional<QString> selected;
  if (status) selected = *status ? QStringLiteral("done") : QStringLiteral("todo");
  // The two statuses are fixed, so the loader answers on the spot without asking the controller;
  // with two options the sheet goes without a search field.
  HrmOptionLoader loader = []() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
    QList<HrmOptionEntity> both{{QStringLiteral("todo"), QStringLiteral("To Do")},
                                {QStringLiteral("done"), QStringLiteral("Done")}};
    co_return both;
  };
  auto picking = hrmPickOption(loader, selected, QStringLiteral("Status"), false);
  const auto pick = co_await std::move(picking);
  if (!self || !pick) co_return;
  // Stays unset when "Any" was picked, which removes the status filter. Any option other than
  // "done" gives false, that is "To Do".
  std::optional<bool> chosen;
  if (pick->option) chosen = pick->option->key == QLatin1String("done");
  controller->setFilters([chosen](HrmTaskFilterValues& v) { v.status = chosen; });
}

void HrmTasksPageModel::pickAssignee() { detachLogged(runPickAssignee(), "picking an assignee"); }

// The same three outcomes as for the status: a dismissal changes nothing, "Any" clears the
// assignee, and an option sets it.
QCoro::Task<void> HrmTasksPageModel::runPickAssignee() {
  QPointer<HrmTasksPageModel> self(this);
  auto controller = controller_;
  auto picking =
      hrmPickOption(hrmLoaderOf(controller, HrmOptionKind::users),
                    hrmKeyOf(controller->values().assignee), QStringLiteral("Assigned to"));
  const auto pick = co_await std::move(picking);
  if (!self || !pick) co_return;
  const std::optional<HrmOptionEntity> chosen = pick->option;
  controller->setFilters([chosen](HrmTaskFilterValues& v) { v.assignee = chosen; });
}

void HrmTasksPageModel::openFilters() { detachLogged(runOpenFilters(), "the task filters"); }

QCoro::Task<void> HrmTasksPageModel::runOpenFilters() {
  QPointer<HrmTasksPageModel> self(this);
  auto controller = controller_;
  auto sheet = hrmShowFiltersSheet(controller);
  const std::optional<HrmTaskFiltersDraft> draft = co_await std::move(sheet);
  if (!self || !draft) co_return;
  const HrmTaskFiltersDraft& d = *draft;
  // Writes the five fields of the sheet in one setFilters call and leaves status and assignee
  // alone, so a "reset" in the sheet does not undo the chips. A field added to the draft must be
  // added here and in HrmTaskFiltersState's constructor as well.
  controller->setFilters([d](HrmTaskFilterValues& v) {
    v.author = d.author;
    v.deadlineFrom = d.deadlineFrom;
    v.deadlineTo = d.deadlineTo;
    v.taskType = d.taskType;
    v.priority = d.priority;
  });
}

void HrmTasksPageModel::clearFilters() {
  if (controller_) controller_->clearFilters();
}

void HrmTasksPageModel::openCandidate(qint64 candidateId) {
  // Rows of tasks without a candidate carry -1, so pressing one of those opens nothing.
  if (candidateId >= 0) HrmAppRouter::openCandidatePage(candidateId);
}

// ---- Candidate page ----

HrmCandidatePageModel::HrmCandidatePageModel(QObject* parent) : QObject(parent) {}

// Both controllers sit under the same tag and are told apart by their type. Each has its own check
// because the tasks controller is made later than the candidate's and may not exist.
HrmCandidatePageModel::~HrmCandidatePageModel() {
  if (controller_) ControllerRegistry::instance().remove<HrmCandidateController>(tag_);
  if (tasks_) ControllerRegistry::instance().remove<HrmTasksController>(tag_);
}

void HrmCandidatePageModel::setCandidateId(qint64 id) {
  if (candidateId_ == id) return;
  candidateId_ = id;  // read once, when the page is made
  emit changed();
}

// candidateId_ has to be set by now: the controller is built with it, and a later setCandidateId
// does not build another.
void HrmCandidatePageModel::componentComplete() {
  tag_ = hrmTag("hrm_candidate_", this);
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<HrmCandidateController>(candidateId_), tag_);
  connect(controller_.get(), &HrmCandidateController::changed, this, [this] {
    // The tasks tab is built once the candidate shows.
    if (controller_->candidate()) ensureTasks();
    emit changed();
  });
  emit changed();
}

// May be called any number of times: the first call makes the controller, later ones return at
// once. That matters because the candidate's `changed` handler calls it each time a candidate is
// present.
void HrmCandidatePageModel::ensureTasks() {
  if (tasks_) return;
  tasks_ =
      ControllerRegistry::instance().put(std::make_shared<HrmTasksController>(candidateId_), tag_);
  connect(tasks_.get(), &HrmTasksController::changed, this, [this] {
    refreshRows();
    emit changed();
  });
}

void HrmCandidatePageModel::refreshRows() {
  if (hrmShowRows(taskRows_, builtRows_, tasks_ ? tasks_->tasks() : QList<TaskEntity>()))
    emit rowsChanged();
}

// A loaded candidate stays "shown" even when a later load fails; "failed" is for a page that has
// nothing to show.
QString HrmCandidatePageModel::state() const {
  if (controller_ && controller_->candidate()) return QStringLiteral("shown");
  if (controller_ && controller_->failed()) return QStringLiteral("failed");
  return QStringLiteral("loading");
}

// Facts and people that are missing are left out, so the lists hold no blank entries. Without an
// application "status" is an empty map.
QVariantMap HrmCandidatePageModel::identity() const {
  if (!controller_ || !controller_->candidate()) return {};
  const HrmCandidateEntity& c = *controller_->candidate();
  QVariantList facts;
  if (c.registrationNumber) facts << QVariantMap{{"icon", "tag"}, {"text", *c.registrationNumber}};
  if (c.createdAt)
    facts << QVariantMap{{"icon", "calendar"},
                         {"text", c.createdAt->toString(QStringLiteral("dd.MM.yyyy"))}};
  QVariantList people;
  // Owner first, then hiring manager; someone who is both appears twice. The colour is seeded with
  // the person's id and not the name, so it survives a change of name.
  for (const auto& person : {c.owner, c.hiringManager})
    if (person)
      people << QVariantMap{{"name", person->name},
                            {"initials", hrmInitials(person->name)},
                            {"color", hrmSeedColor(person->id, hrmCandidatePalette())},
                            {"photo", person->photoUrl.value_or(QString())}};
  QVariantList tags;
  for (const auto& tag : c.tags) {
    QVariantMap tint = hrmTint(tag.color);
    tint.insert(QStringLiteral("label"), tag.name);
    tags << tint;
  }
  const QVariantMap status =
      c.application ? hrmApplicationStatus(c.application->status) : QVariantMap();
  return {{"name", c.fullName},
          {"initials", hrmInitials(c.fullName)},
          {"color", hrmSeedColor(QString::number(c.id), hrmCandidatePalette())},
          {"photo", c.photoUrl.value_or(QString())},
          {"status", status},
          {"facts", facts},
          {"people", people},
          {"tags", tags}};
}

// An empty map means there is no application to show. The date is the application's own, while the
// source comes from the candidate.
QVariantMap HrmCandidatePageModel::application() const {
  if (!controller_ || !controller_->candidate() || !controller_->candidate()->application)
    return {};
  const HrmCandidateEntity& c = *controller_->candidate();
  const HrmApplicationEntity& a = *c.application;
  QString title = a.jobTitle;
  // The title falls back from the job title to the candidate's position, and to the word
  // "Application" when no position is set.
  if (title.isEmpty()) title = c.position.value_or(QStringLiteral("Application"));
  QVariantList facts;
  if (c.sourceName) facts << QVariantMap{{"icon", "globe"}, {"text", *c.sourceName}};
  if (a.createdAt)
    facts << QVariantMap{{"icon", "calendar"},
                         {"text", a.createdAt->toString(QStringLiteral("dd.MM.yyyy"))}};
  // Decides canPromote and the button's text, e.g. "Promote to Interview". The application's
  // status plays no part in it, so "active" can be false while canPromote is true; a page that
  // needs both must ask for both.
  const std::optional<HrmLabelEntity> next = hrmNextStage(a);
  return {{"title", title},
          {"facts", facts},
          {"active", a.status.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0},
          {"canPromote", next.has_value()},
          {"promoteLabel", next ? QStringLiteral("Promote to ") + next->name : QString()},
          {"stages", hrmPipeline(a)}};
}

// LinkedIn appears as a fixed word, not as its address; openContact() reads the address from the
// candidate when the entry is pressed.
QVariantMap HrmCandidatePageModel::personal() const {
  if (!controller_ || !controller_->candidate()) return {};
  const HrmCandidateEntity& c = *controller_->candidate();
  return {{"email", c.email.value_or(QString())},
          {"phone", c.phoneNumber.value_or(QString())},
          {"linkedin", c.linkedinUrl ? QStringLiteral("LinkedIn") : QString()},
          {"gender", hrmGenderText(c.gender)}};
}

// Rows keep the order of the candidate's documents, because openDocument() takes a row's index
// back into that same list; sorting or filtering here would open the wrong document. "opens" says
// that the document has an address, not that the address is a web one.
QVariantList HrmCandidatePageModel::documents() const {
  QVariantList out;
  if (!controller_ || !controller_->candidate()) return out;
  const auto& documents = controller_->candidate()->documents;
  for (qsizetype i = 0; i < documents.size(); ++i) {
    const HrmDocumentEntity& d = documents[i];
    out << QVariantMap{
        {"name", d.name},
        {"date", d.createdAt ? d.createdAt->toString(QStringLiteral("dd.MM.yyyy")) : QString()},
        {"opens", d.url.has_value()},
        {"isLast", i + 1 == documents.size()}};
  }
  return out;
}

// An unknown total gives plain "Tasks", while a known zero gives "Tasks 0".
QString HrmCandidatePageModel::tasksTabLabel() const {
  const std::optional<qint64> total = tasks_ ? tasks_->total() : std::nullopt;
  return total ? QStringLiteral("Tasks ") + QString::number(*total) : QStringLiteral("Tasks");
}

QString HrmCandidatePageModel::documentsTabLabel() const {
  const qsizetype count =
      controller_ && controller_->candidate() ? controller_->candidate()->documents.size() : 0;
  return QStringLiteral("Documents ") + QString::number(count);
}

// Unlike the tasks page, loading is checked before failure here, so with no tasks and both flags
// set the tab reads "loading".
QString HrmCandidatePageModel::tasksContent() const {
  if (!tasks_) return QStringLiteral("loading");
  if (!tasks_->tasks().isEmpty()) return QStringLiteral("rows");
  if (tasks_->loading()) return QStringLiteral("loading");
  return tasks_->failed() ? QStringLiteral("failed") : QStringLiteral("empty");
}

// A missing end is shown as "…": from 5 March with no end reads "05.03 → …". The year is left out.
QString HrmCandidatePageModel::deadlineLabel() const {
  const auto from = tasks_ ? tasks_->values().deadlineFrom : std::nullopt;
  const auto to = tasks_ ? tasks_->values().deadlineTo : std::nullopt;
  if (!from && !to) return QStringLiteral("Deadline start → end");
  const auto day = [](const std::optional<QDate>& d) {
    return d ? d->toString(QStringLiteral("dd.MM")) : QStringLiteral("…");
  };
  return day(from) + QStringLiteral(" → ") + day(to);
}

bool HrmCandidatePageModel::deadlineActive() const {
  return tasks_ && (tasks_->values().deadlineFrom || tasks_->values().deadlineTo);
}

void HrmCandidatePageModel::reload() { detachLogged(runReload(), "refreshing a candidate"); }

QCoro::Task<void> HrmCandidatePageModel::runReload() {
  QPointer<HrmCandidatePageModel> self(this);
  // The tasks controller may not exist yet if the candidate has never loaded; it is made before
  // tasks_ is copied so that both loads have something to run on.
  ensureTasks();
  auto controller = controller_;
  auto tasks = tasks_;
  if (++refreshing_ == 1) emit refreshingChanged();
  // Both at once; done when both are.
  QCoro::Task<bool> candidate = controller->load();
  QCoro::Task<bool> list = tasks->load();
  co_await std::move(candidate);
  co_await std::move(list);
  if (!self) co_return;
  if (--refreshing_ == 0) emit refreshingChanged();
}

// Loads the candidate alone; when it arrives, the `changed` handler makes the tasks controller.
void HrmCandidatePageModel::retry() {
  if (controller_) detachLogged(controller_->load(), "loading a candidate");
}

void HrmCandidatePageModel::selectTab(int tab) {
  // There are two tabs, 0 and 1. Any other number, and the tab already shown, is ignored without a
  // signal.
  if (tab == tab_ || tab < 0 || tab > 1) return;
  tab_ = tab;
  emit changed();
}

void HrmCandidatePageModel::setSearch(const QString& text) {
  if (tasks_) tasks_->setSearch(text);
}

void HrmCandidatePageModel::clearDeadline() {
  if (!tasks_) return;
  // Both ends go in one setFilters call, so no half-cleared range is ever applied in between.
  tasks_->setFilters([](HrmTaskFilterValues& v) {
    v.deadlineFrom.reset();
    v.deadlineTo.reset();
  });
}

void HrmCandidatePageModel::pickDeadlineRange() {
  detachLogged(runPickDeadlineRange(), "picking a deadline range");
}

QCoro::Task<void> HrmCandidatePageModel::runPickDeadlineRange() {
  QPointer<HrmCandidatePageModel> self(this);
  auto tasks = tasks_;
  if (!tasks) co_return;
  const auto& v = tasks->values();
  // The sheet starts with a range only when both ends are set; with just a start of 5 March it is
  // given neither end. `v` refers to the controller's own values and is read only before the wait.
  const bool both = v.deadlineFrom && v.deadlineTo;
  // Five years either side of this one, from 1 January to 1 January.
  const int year = Clock::current().now().toLocalTime().date().year();
  auto picking =
      DateSheet::pickRange(both ? v.deadlineFrom : std::nullopt, both ? v.deadlineTo : std::nullopt,
                           QDate(year - 5, 1, 1), QDate(year + 5, 1, 1));
  const std::optional<DateRange> range = co_await std::move(picking);
  if (!self || !range) co_return;
  const DateRange picked = *range;
  // Replaces both ends with what the sheet gave, so an earlier half-set range does not linger.
  tasks->setFilters([picked](HrmTaskFilterValues& values) {
    values.deadlineFrom = picked.from;
    values.deadlineTo = picked.to;
  });
}

void HrmCandidatePageModel::addTask() { detachLogged(runAddTask(), "adding a hiring task"); }

QCoro::Task<void> HrmCandidatePageModel::runAddTask() {
  QPointer<HrmCandidatePageModel> self(this);
  auto tasks = tasks_;
  // A press while a task is still being created is ignored, before any sheet opens.
  if (!tasks || tasks->creating()) co_return;
  auto sheet = hrmShowNewTaskSheet(candidateId_, tasks);
  const std::optional<HrmNewTask> task = co_await std::move(sheet);
  // If the page has gone by the time the sheet closes, no task is created. If it goes later,
  // during createTask, the local `tasks` still holds the controller and just the message is left
  // out.
  if (!self || !task) co_return;
  auto creating = tasks->createTask(*task);
  const bool created = co_await std::move(creating);
  if (!self) co_return;
  if (created)
    AppRouter::showSnackBar(QStringLiteral("Task added"));
  else
    AppRouter::showSnackBar(QStringLiteral("Couldn't add the task"), true);
}

void HrmCandidatePageModel::promote() { detachLogged(runPromote(), "promoting a candidate"); }

QCoro::Task<void> HrmCandidatePageModel::runPromote() {
  QPointer<HrmCandidatePageModel> self(this);
  auto controller = controller_;
  if (!controller || !controller->candidate() || !controller->candidate()->application) co_return;
  // Read before the wait. The application's id is all that is sent: the stage named on the button
  // comes from hrmNextStage() and is not passed along.
  const qint64 applicationId = controller->candidate()->application->id;
  auto advancing = controller->advance(applicationId);
  const bool ok = co_await std::move(advancing);
  // Success brings no message from here; a failure is told only while the page still exists.
  if (self && !ok) AppRouter::showSnackBar(QStringLiteral("Couldn't move the candidate on"), true);
}

void HrmCandidatePageModel::refuse() { detachLogged(runRefuse(), "refusing a candidate"); }

QCoro::Task<void> HrmCandidatePageModel::runRefuse() {
  QPointer<HrmCandidatePageModel> self(this);
  auto controller = controller_;
  // The refusal reasons are loaded through the tasks controller, so it must exist before the sheet
  // opens, even if the tasks tab has not been built.
  ensureTasks();
  auto tasks = tasks_;
  if (!controller || !controller->candidate() || !controller->candidate()->application) co_return;
  // Taken before the sheet opens, so the refusal goes to the application that was on the page when
  // the user pressed, even if the candidate is reloaded meanwhile.
  const qint64 applicationId = controller->candidate()->application->id;
  auto sheet = hrmShowRefuseSheet(hrmLoaderOf(tasks, HrmOptionKind::refusalReasons));
  const std::optional<HrmRefusal> refusal = co_await std::move(sheet);
  if (!self || !refusal) co_return;
  auto refusing = controller->refuse(applicationId, refusal->comment, refusal->reason.intId());
  const bool ok = co_await std::move(refusing);
  if (!self) co_return;
  if (ok)
    AppRouter::showSnackBar(QStringLiteral("Candidate refused"));
  else
    AppRouter::showSnackBar(QStringLiteral("Couldn't refuse the candidate"), true);
}

// A kind the candidate has no value for does nothing, as does an unknown kind.
void HrmCandidatePageModel::openContact(const QString& kind) {
  if (!controller_ || !controller_->candidate()) return;
  const HrmCandidateEntity& c = *controller_->candidate();
  if (kind == QLatin1String("email") && c.email) {
    UrlLauncherUtils::sendEmail(*c.email);
  } else if (kind == QLatin1String("phone") && c.phoneNumber) {
    UrlLauncherUtils::launchCall(*c.phoneNumber);
  } else if (kind == QLatin1String("linkedin") && c.linkedinUrl) {
    if (const auto address = hrmWebAddress(*c.linkedinUrl))
      UrlLauncherUtils::launchBasicUrl(*address);
    else
      consoleLog(QStringLiteral("a candidate's LinkedIn address is not a web address"));
  }
}

void HrmCandidatePageModel::openDocument(int index) {
  if (!controller_ || !controller_->candidate()) return;
  const auto& documents = controller_->candidate()->documents;
  // The index comes from the page and is checked against the list as it is now, which a reload may
  // have shortened since the rows were drawn.
  if (index < 0 || index >= documents.size() || !documents[index].url) return;
  // Only web addresses leave the app; a document address of any other kind is ignored.
  if (const auto address = hrmWebAddress(*documents[index].url))
    UrlLauncherUtils::launchBasicUrl(*address);
  else
    consoleLog(QStringLiteral("a candidate's document address is not a web address"));
}

// ---- Refuse sheet ----

HrmRefuseState::HrmRefuseState(HrmOptionLoader loadReasons, QObject* parent)
    : QObject(parent), loadReasons_(std::move(loadReasons)) {}

void HrmRefuseState::setReason(std::optional<HrmOptionEntity> reason) {
  reason_ = std::move(reason);
  emit changed();
}

void HrmRefuseState::pickReason() { detachLogged(runPick(), "picking a refusal reason"); }

QCoro::Task<void> HrmRefuseState::runPick() {
  QPointer<HrmRefuseState> self(this);
  // The loader is passed as a copy, so the member stays usable when the user opens the reasons
  // again.
  auto picking = hrmPickOption(loadReasons_, hrmKeyOf(reason_), QStringLiteral("Reason"));
  const auto pick = co_await std::move(picking);
  if (!self || !pick) co_return;
  // "Any" passes an empty option and so takes the chosen reason away again; without a reason
  // hrmShowRefuseSheet() gives no refusal.
  setReason(pick->option);
}

// The answer is put together from two places: the reason from the state object, the comment from
// the map the sheet closes with. Without a reason the result is the same as for a dismissed sheet,
// so the caller refuses nobody. A missing comment becomes an empty string.
QCoro::Task<std::optional<HrmRefusal>> hrmShowRefuseSheet(HrmOptionLoader loadReasons) {
  auto state = std::make_shared<HrmRefuseState>(std::move(loadReasons));
  QVariantMap properties{{"sheetState", QVariant::fromValue(static_cast<QObject*>(state.get()))}};
  auto sheet = HrmAppRouter::showSheet("HrmRefuseSheet", properties);
  const QVariant closed = co_await std::move(sheet);
  if (!closed.isValid() || closed.isNull() || !state->chosen()) co_return std::nullopt;
  co_return HrmRefusal{*state->chosen(), closed.toMap().value("comment").toString()};
}

// ---- New-task sheet ----

HrmNewTaskState::HrmNewTaskState(qint64 candidateId, std::shared_ptr<HrmTasksController> tasks,
                                 QObject* parent)
    : QObject(parent), candidateId_(candidateId), tasks_(std::move(tasks)) {}

QString HrmNewTaskState::deadline() const {
  return deadline_ ? hrmDateTimeText(*deadline_) : QString();
}

// A title of blanks is not enough, and the chosen type must have a numeric id, because newTask()
// sends the type as a number.
bool HrmNewTaskState::canSave(const QString& title) const {
  return !title.trimmed().isEmpty() && type_ && type_->intId().has_value();
}

// Call it once canSave() has agreed: otherwise the type id falls back to 0. The title is trimmed,
// the description is kept as typed. The assignee goes by its string key, the priority by its
// numeric id, and one without such an id is sent as no priority.
HrmNewTask HrmNewTaskState::newTask(const QString& title, const QString& description) const {
  return HrmNewTask{.title = title.trimmed(),
                    .typeId = type_ ? type_->intId().value_or(0) : 0,
                    .candidateId = candidateId_,
                    .description = description,
                    .ownerId = hrmKeyOf(assignee_),
                    .priorityId = priority_ ? priority_->intId() : std::nullopt,
                    .deadline = deadline_};
}

// An empty option clears the field. An unknown name stores nothing, though `changed` still goes
// out.
void HrmNewTaskState::set(const QString& field, std::optional<HrmOptionEntity> option) {
  if (field == QLatin1String("type"))
    type_ = std::move(option);
  else if (field == QLatin1String("assignee"))
    assignee_ = std::move(option);
  else if (field == QLatin1String("priority"))
    priority_ = std::move(option);
  emit changed();
}

void HrmNewTaskState::pick(const QString& field) {
  detachLogged(runPick(field), "picking a new task's field");
}

QCoro::Task<void> HrmNewTaskState::runPick(QString field) {
  QPointer<HrmNewTaskState> self(this);
  HrmOptionKind kind = HrmOptionKind::taskTypes;
  QString title = QStringLiteral("Task type");
  // A copy and not a pointer into the object, as the value is needed just to mark the selected
  // row. The task type is the default for any field name other than the two below.
  std::optional<HrmOptionEntity> current = type_;
  if (field == QLatin1String("assignee")) {
    kind = HrmOptionKind::users;
    title = QStringLiteral("Assign to");
    current = assignee_;
  } else if (field == QLatin1String("priority")) {
    kind = HrmOptionKind::priorities;
    title = QStringLiteral("Priority");
    current = priority_;
  }
  auto picking = hrmPickOption(hrmLoaderOf(tasks_, kind), hrmKeyOf(current), title);
  const auto pick = co_await std::move(picking);
  if (!self || !pick) co_return;
  set(field, pick->option);
}

// A day without a time means the end of that day: 5 March becomes 5 March 23:59, in local time.
void HrmNewTaskState::setDeadline(const QDate& day, std::optional<QTime> time) {
  deadline_ = QDateTime(day, time.value_or(QTime(23, 59)));
  emit changed();
}

void HrmNewTaskState::pickDeadline() { detachLogged(runPickDeadline(), "picking a deadline"); }

// Asks for the day and then the time in two sheets. Dismissing the first leaves the deadline as it
// was; dismissing the second still sets the day, with the time setDeadline() falls back to.
QCoro::Task<void> HrmNewTaskState::runPickDeadline() {
  QPointer<HrmNewTaskState> self(this);
  const QDateTime now = Clock::current().now();
  const QDate firstDay(now.date().year() - 1, 1, 1);
  const QDate initial = deadline_ ? deadline_->date() : now.date();
  auto pickingDay = DateSheet::pickDay(initial, QStringLiteral("Deadline"), firstDay, false,
                                       QDate(now.date().year() + 5, 1, 1));
  const std::optional<DateRange> day = co_await std::move(pickingDay);
  if (!self || !day || !day->from) co_return;
  const QDate picked = *day->from;
  // The time sheet starts at the current deadline's hour and minute with the seconds dropped, or
  // at 18:00 when there is no deadline yet. A deadline set without a time therefore comes back as
  // 23:59.
  const QTime start =
      deadline_ ? QTime(deadline_->time().hour(), deadline_->time().minute()) : QTime(18, 0);
  auto pickingTime = TimeSheet::pick(start, QStringLiteral("Time"));
  const std::optional<QTime> time = co_await std::move(pickingTime);
  if (!self) co_return;
  setDeadline(picked, time);
}

// Gives the caller a task to create and creates nothing itself; `state` must stay in this frame,
// as the sheet has only a bare pointer to it.
QCoro::Task<std::optional<HrmNewTask>> hrmShowNewTaskSheet(
    qint64 candidateId, std::shared_ptr<HrmTasksController> tasks) {
  auto state = std::make_shared<HrmNewTaskState>(candidateId, std::move(tasks));
  QVariantMap properties{{"sheetState", QVariant::fromValue(static_cast<QObject*>(state.get()))}};
  auto sheet = HrmAppRouter::showSheet("HrmNewTaskSheet", properties);
  const QVariant closed = co_await std::move(sheet);
  if (!closed.isValid() || closed.isNull()) co_return std::nullopt;
  const QVariantMap map = closed.toMap();
  const QString title = map.value("title").toString();
  // Checked again on the title the sheet returned, so a sheet closed with a blank title or without
  // a type gives no task, and newTask() does not reach its fallback type id.
  if (!state->canSave(title)) co_return std::nullopt;
  co_return state->newTask(title, map.value("description").toString());
}

}  // namespace hrm

#include "moc_hrm_qml.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
