/*
 * Turns controller state into the maps and row models that QML draws, and QML's calls into
 * controller calls, sheets and pages. The pipeline model answers two signals: `changed` rebuilds
 * the cards when another list is on show, while `recordsChanged` mostly names the stages to
 * redraw. Both go through `refreshPage` and `refreshRecords`, whose own signals go out only on a
 * difference. The model's coroutines check after a wait whether the model still exists. The
 * controllers are made in `componentComplete`; before that the getters give empty or loading
 * values.
 */
#include "crm/crm_qml.h"

#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/crm_refresh.h"
#include "crm/opportunity/crm_new_opportunity_form.h"
#include "crm/opportunity/crm_stage_picker.h"
#include "crm/tasks/crm_tasks_controller.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <algorithm>

namespace {
// The object's address makes the tag, so two pages alive at once register separate controllers.
QString identityTag(const char* prefix, const void* object) {
  return QLatin1String(prefix) + QString::number(quintptr(object));
}

// `color` is left out of the map when an option has none, so QML finds the key undefined instead
// of an invalid colour.
QVariantList optionMaps(const QList<std::tuple<QString, QString, std::optional<QColor>>>& items) {
  QVariantList out;
  for (const auto& [id, label, color] : items) {
    QVariantMap map{{"id", id}, {"label", label}};
    if (color) map.insert(QStringLiteral("color"), *color);
    out << map;
  }
  return out;
}

QStringList stageIdTexts(const QList<qint64>& ids) {
  QStringList out;
  for (qint64 id : ids) out << QString::number(id);
  return out;
}

// Reads the ids a sheet gave back, dropping repeats and texts that are no number: "12", "x", "12",
// "7" gives 12 and 7.
QList<qint64> stageIdsFrom(const QStringList& texts) {
  QList<qint64> out;
  for (const auto& text : texts) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (ok && !out.contains(id)) out << id;
  }
  return out;
}

// Rows win over both flags, so a reload, or one that failed, leaves the held rows on show. Without
// rows, loading wins over failed, so a retry after a failure shows as loading.
QVariantMap sectionState(bool empty, bool loading, bool failed, const char* emptyText) {
  QString state = QStringLiteral("rows");
  if (empty)
    state = loading ? QStringLiteral("loading")
                    : (failed ? QStringLiteral("failed") : QStringLiteral("empty"));
  return {{"state", state}, {"emptyText", QLatin1String(emptyText)}};
}
}  // namespace

// ---- Routes ----

void CrmNav::openTasksPage() { detachLogged(CrmAppRouter::openTasksPage(), "CRM tasks"); }
void CrmNav::openMeetingsPage() { detachLogged(CrmAppRouter::openMeetingsPage(), "CRM meetings"); }
void CrmNav::openNewMeetingPage() {
  detachLogged(CrmAppRouter::openNewMeetingPage(), "a new CRM meeting");
}
void CrmNav::openPipelinePage(bool asList, bool leads) {
  detachLogged(CrmAppRouter::openPipelinePage(asList, leads), "a CRM pipeline");
}
void CrmNav::openContactsPage(bool companies) {
  detachLogged(
      CrmAppRouter::openContactsPage(companies ? CrmRecordType::companies : CrmRecordType::people),
      "CRM contacts");
}
void CrmNav::showCreateSheet() { detachLogged(CrmAppRouter::showCreateSheet(), "CRM create"); }
void CrmNav::comingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

// Hands only http and https addresses to the launcher; another scheme, or none at all, gives
// false. The log line names the scheme alone, not the address.
bool CrmNav::join(const QString& address) {
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    consoleLog(QStringLiteral("a meeting address of scheme \"%1\" was not opened").arg(scheme));
    return false;
  }
  return UrlLauncherUtils::launchBasicUrl(address);
}

QVariantList CrmNav::moreSections() const {
  struct Row {
    const char* section;
    const char* label;
    const MiniAppTint* tint;
    const char* count;
    const char* target;
  };
  const Row rows[] = {
      {"My work", "Tasks", &MiniAppTints::green, "124", "tasks"},
      {"My work", "Meetings", &MiniAppTints::blue, "3 today", "meetings"},
      {"Sales", "Leads", &MiniAppTints::blue, "47", "leads"},
      {"Sales", "Opportunities", &MiniAppTints::green, "12", "opportunities"},
      {"Sales", "Approvals", &MiniAppTints::amber, "3", "none"},
      {"Sales", "Calls", &MiniAppTints::amber, nullptr, "none"},
      {"Records", "Companies", &MiniAppTints::blue, nullptr, "companies"},
      {"Records", "Documents", &MiniAppTints::slate, nullptr, "none"},
      {"Records", "Reports", &MiniAppTints::violet, nullptr, "none"},
      {"Tools", "Workflows", &MiniAppTints::violet, nullptr, "none"},
      {"Tools", "AI Agents", &MiniAppTints::violet, nullptr, "none"},
      {"Settings", "Contacts", &MiniAppTints::green, nullptr, "contacts"},
      {"Settings", "Integrations", &MiniAppTints::slate, nullptr, "none"},
      {"Settings", "Settings", &MiniAppTints::slate, nullptr, "none"},
      {"Settings", "Agents", &MiniAppTints::slate, nullptr, "none"},
  };
  QVariantList sections;
  QVariantList modules;
  QString current;
  // Closes the section being gathered. Before the first row there is none, and the empty title
  // keeps one from being added. Rows of a section must stand together in the table: a title that
  // came back later would open a second section of the same name.
  auto flush = [&] {
    if (!current.isEmpty()) sections << QVariantMap{{"title", current}, {"modules", modules}};
    modules.clear();
  };
  for (const auto& row : rows) {
    if (current != QLatin1String(row.section)) {
      flush();
      current = QLatin1String(row.section);
    }
    modules << QVariantMap{{"label", QLatin1String(row.label)},
                           {"tint", row.tint->toMap()},
                           {"count", row.count ? QString::fromUtf8(row.count) : QString()},
                           {"target", QLatin1String(row.target)}};
  }
  // The loop closes a section only when the next one begins, so the last is closed here.
  flush();
  return sections;
}

QVariantList CrmNav::createItems() const {
  const std::tuple<const char*, const char*, const MiniAppTint*> items[] = {
      {"Task", "tickCircle", &MiniAppTints::green},
      {"Meeting", "calendar", &MiniAppTints::blue},
      {"Contact", "profileAdd", &MiniAppTints::violet},
      {"Deal", "briefcaseInteraction", &MiniAppTints::green},
      {"Lead", "trendUp", &MiniAppTints::blue},
      {"Log call", "call", &MiniAppTints::amber},
  };
  QVariantList out;
  for (const auto& [label, icon, tint] : items)
    out << QVariantMap{
        {"label", QLatin1String(label)}, {"icon", QLatin1String(icon)}, {"tint", tint->toMap()}};
  return out;
}

double CrmNav::stagePickerHeight(int rows, double windowHeight) const {
  return crmStagePickerBodyHeight(rows, windowHeight);
}

// ---- Multi-select ----

QCoro::Task<std::optional<QStringList>> crmPickOptions(QVariantList options, QStringList picked,
                                                       QString title, bool single) {
  const QVariantMap properties{
      {"options", options}, {"picked", picked}, {"title", title}, {"single", single}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmMultiSelectSheet", properties);
  // No value means that the sheet closed without a result, which differs from an empty list:
  // `runPickStages` changes nothing for the first and sets a filter without stages for the second.
  if (!result.isValid() || result.isNull()) co_return std::nullopt;
  QStringList ids;
  for (const QVariant& id : result.toList()) ids << id.toString();
  co_return ids;
}

// ---- Pipeline page ----

CrmPipelineModel::CrmPipelineModel(QObject* parent) : QObject(parent) {}

// Without `componentComplete` there is neither a controller nor a tag, and nothing to take out of
// the registry.
CrmPipelineModel::~CrmPipelineModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmPipelinesController>(tag_);
}

// Equal state emits nothing: `refreshRecords` calls this for the drawn columns even when the cards
// of just one stage changed.
void CrmBoardColumnModel::setState(const QVariantMap& state) {
  if (state == state_) return;
  state_ = state;
  emit stateChanged();
}

void CrmPipelineModel::setLeads(bool leads) {
  if (leads_ == leads) return;
  leads_ = leads;  // read once, when the page is made
  emit changed();
}

void CrmPipelineModel::setAsList(bool asList) {
  if (asList_ == asList) return;
  asList_ = asList;
  emit changed();
  // The other layout was not kept up while it was hidden, so its cards are rebuilt in full.
  if (controller_) refreshRecords(std::nullopt);
}

// Runs after QML has set the initial properties, as `leads_` goes to the controller's constructor.
// The connections come after `put`, so a signal sent before them would be missed; the direct
// `onChanged()` reads whatever the controller holds by then.
void CrmPipelineModel::componentComplete() {
  tag_ = identityTag("crm_pipelines_", this);
  controller_ =
      ControllerRegistry::instance().put(std::make_shared<CrmPipelinesController>(leads_), tag_);
  connect(controller_.get(), &CrmPipelinesController::changed, this, &CrmPipelineModel::onChanged);
  connect(controller_.get(), &CrmPipelinesController::recordsChanged, this,
          &CrmPipelineModel::onRecordsChanged);
  emit changed();
  onChanged();
}

// Describes which list is on show, not the cards in it: pipeline, list object, search, filter,
// order and stages. While it stays equal, just the stages that changed need new cards; a
// difference calls for all of them. It reads through `shownRecords`, so that looking creates no
// list.
CrmPipelineModel::Shown CrmPipelineModel::shown() const {
  if (!ready()) return {};
  const qint64 id = pipelineId();
  const auto list = controller_->shownRecords(id);
  return {id,
          list.get(),
          controller_->searchText(),
          controller_->filter().get(),
          controller_->sort(),
          controller_->descending(),
          stages()};
}

void CrmPipelineModel::onChanged() {
  // Must run before `shown()`: `subtitle()` reads the list through `recordsOf`, which creates a
  // missing one. Taken earlier, the snapshot would hold no list and differ again at the next
  // signal.
  refreshPage();
  const Shown now = shown();
  if (now == shown_) {
    refreshRecords(QList<qint64>());  // the texts of the states may read the domain's names
    return;
  }
  shown_ = now;
  refreshRecords(std::nullopt);
}

void CrmPipelineModel::onRecordsChanged(qint64 pipelineId, const QList<qint64>& stageIds) {
  // Another pipeline's list can finish loading after the selection moved on, and nothing on this
  // page shows it.
  if (!ready() || pipelineId != this->pipelineId()) return;
  refreshPage();  // the count in the subtitle
  // The list shown is made as the page reads it: a first change may bring one not seen before.
  const Shown now = shown();
  if (now != shown_) {
    shown_ = now;
    refreshRecords(std::nullopt);
    return;
  }
  refreshRecords(stageIds);
}

// Compares the header, the stages and the stage index separately with what was last sent, so a new
// count emits `changed` but leaves `stagesChanged` alone. The stages go out before the index, so
// that the index finds its row.
void CrmPipelineModel::refreshPage() {
  const QVariantList page{ready(),     domainsBusy(), domainsFailed(),    title(),
                          subtitle(),  recordName(),  recordNamePlural(), chips(),
                          pipelineId()};
  if (page != page_) {
    page_ = page;
    emit changed();
  }
  const QVariantList stages = this->stages();
  if (stages != stages_) {
    stages_ = stages;
    stageRows_.setRowsByKey(stages, QStringLiteral("id"));
    emit stagesChanged();
  }
  if (stageIndex() != stageIndex_) {
    stageIndex_ = stageIndex();
    emit stageIndexChanged();
  }
}

// `stageIds` picks the cards to rebuild: no value means all, an empty list means none, with just
// the states renewed, and otherwise the columns of the named stages. In list mode one named stage
// rebuilds the whole list, as it mixes the stages.
void CrmPipelineModel::refreshRecords(const std::optional<QList<qint64>>& stageIds) {
  if (!ready()) {
    listRows_.setRows({});
    return;
  }
  dropHiddenColumns();
  if (asList_) {
    if (!stageIds || !stageIds->isEmpty())
      listRows_.setRowsByKey(listCards(), QStringLiteral("id"));
    // Emptiness is taken from the rows held, which saves filtering and sorting the opportunities
    // once more.
    const QVariantMap state = listStateOf(listRows_.rowCount() == 0);
    if (state != listState_) {
      listState_ = state;
      emit listStateChanged();
    }
    scheduleAgeing();
    return;
  }
  for (const auto& stage : shownStages()) {
    CrmBoardColumnModel* column = columns_.value(stage.id);
    if (!column) continue;  // not drawn yet: it reads its cards when it is
    if (!stageIds || stageIds->contains(stage.id)) column->setCards(columnCards(stage.id));
    // The state is renewed for stages that were not named too, because loading, failure and
    // further pages belong to the whole list and show in its columns.
    column->setState(columnState(stage.id, column->count()));
  }
  scheduleAgeing();
}

// Sets one timer for the moment when the first card's count of whole days goes up, and replaces
// the timer set before.
void CrmPipelineModel::scheduleAgeing() {
  ageing_.reset();
  if (!ready()) return;
  constexpr qint64 kDay = 86400;
  const QDateTime now = Clock::current().now();
  std::optional<qint64> soonest;
  for (const auto& o : controller_->visible(pipelineId())) {
    if (!o.stageEnteredAt) continue;
    // The text changes only when another whole day has passed since the stage was entered.
    const qint64 days = std::max<qint64>(0, o.stageEnteredAt->secsTo(now) / kDay);
    // Entered 30 hours ago: 108000 s / 86400 gives 1 whole day, the next is full at 172800 s, so
    // the wait is 64800 s, or 18 hours. A stage entered later than the clock says counts as day 0.
    const qint64 wait = now.secsTo(o.stageEnteredAt->addSecs((days + 1) * kDay));
    if (!soonest || wait < *soonest) soonest = wait;
  }
  if (!soonest) return;
  QPointer<CrmPipelineModel> self(this);
  // At least one second, so that a wait rounded down to zero cannot set off redraws back to back.
  // The guarded pointer covers a model that has gone before the timer fires.
  ageing_ =
      Clock::current().start(std::chrono::seconds(std::max<qint64>(1, *soonest)), false, [self] {
        if (self) self->redrawAges();
      });
}

// Rebuilds the cards alone, since time passing changes their age texts but not the header or the
// states. Then it sets the timer for the next change.
void CrmPipelineModel::redrawAges() {
  if (!ready()) return;
  if (asList_) {
    listRows_.setRowsByKey(listCards(), QStringLiteral("id"));
  } else {
    for (const auto& stage : shownStages())
      if (CrmBoardColumnModel* column = columns_.value(stage.id))
        column->setCards(columnCards(stage.id));
  }
  scheduleAgeing();
}

void CrmPipelineModel::dropHiddenColumns() {
  QSet<qint64> shown;
  for (const auto& stage : shownStages()) shown.insert(stage.id);
  for (auto it = columns_.begin(); it != columns_.end();) {
    if (shown.contains(it.key())) {
      ++it;
      continue;
    }
    // Its stage is not on the board any more (another pipeline, a stage gone): its cards go with
    // it, once the view has let go of it.
    it.value()->deleteLater();
    it = columns_.erase(it);
  }
}

// Makes a stage's model when a view first asks for it and hands out the same one afterwards, until
// `dropHiddenColumns` removes it.
CrmBoardColumnModel* CrmPipelineModel::column(qint64 stageId) {
  CrmBoardColumnModel*& column = columns_[stageId];
  if (!column) {
    column = new CrmBoardColumnModel(this);
    // Keeps the QML engine from collecting a column that `columns_` still points to.
    QQmlEngine::setObjectOwnership(column, QQmlEngine::CppOwnership);
    column->setCards(columnCards(stageId));
    column->setState(columnState(stageId, column->count()));
  }
  return column;
}

// False until the domains are loaded and the selected pipeline is among them. The getters below
// dereference both without a further check, so this test has to come first.
bool CrmPipelineModel::ready() const {
  return controller_ && controller_->selectedDomain() && controller_->selectedPipeline();
}

// No domains and no failure counts as busy too, which covers the time before the first load has
// started.
bool CrmPipelineModel::domainsBusy() const {
  return !controller_ || controller_->loading() ||
         (!controller_->failed() && controller_->domains().isEmpty());
}

bool CrmPipelineModel::domainsFailed() const { return controller_ && controller_->failed(); }

QString CrmPipelineModel::title() const {
  if (!ready()) return leads_ ? QStringLiteral("Leads") : QStringLiteral("Opportunities");
  return controller_->selectedDomain()->recordNamePlural;
}

QString CrmPipelineModel::recordName() const {
  return ready() ? controller_->selectedDomain()->recordName : QString();
}

QString CrmPipelineModel::recordNamePlural() const {
  return ready() ? controller_->selectedDomain()->recordNamePlural : QString();
}

QString CrmPipelineModel::subtitle() const {
  if (!ready()) return {};
  const auto domain = controller_->selectedDomain();
  const auto pipeline = controller_->selectedPipeline();
  const auto list = controller_->recordsOf(pipeline->id);
  QString count;
  // Without a search the list's total is shown, such as "128" while 50 are held. A search counts
  // the matches held so far, so "12+ found" says that further pages may bring more.
  if (controller_->searchText().isEmpty())
    count = QString::number(list->count);
  else
    count = QString::number(controller_->visible(pipeline->id).size()) +
            (list->hasMore() ? QStringLiteral("+") : QString()) + QStringLiteral(" found");
  return domain->label + QStringLiteral(" · ") + pipeline->name + QStringLiteral(" · ") + count;
}

QList<CrmStageEntity> CrmPipelineModel::shownStages() const {
  if (!ready()) return {};
  const auto pipeline = controller_->selectedPipeline();
  return QList<CrmStageEntity>(pipeline->stages.begin(), pipeline->stages.end());
}

QVariantMap CrmPipelineModel::chips() const {
  if (!ready()) return {};
  const auto pipeline = controller_->selectedPipeline();
  const auto& filter = *controller_->filter();
  // Names from the loaded stage list when there is one, else the pipeline's own, in stage order.
  QList<CrmStageEntity> stages = controller_->stagesByPipeline().value(
      pipeline->id, QList<CrmStageEntity>(pipeline->stages.begin(), pipeline->stages.end()));
  QString stage = QStringLiteral("Stage: All");
  // One stage is named and several are counted: "Stage: New" against "Stage · 3".
  if (filter.stageIds.size() == 1) {
    QString name;
    for (const auto& s : stages)
      if (s.id == filter.stageIds.first()) name = s.name;
    stage = QStringLiteral("Stage: ") + name;
  } else if (filter.stageIds.size() > 1) {
    stage = QStringLiteral("Stage · ") + QString::number(filter.stageIds.size());
  }
  const int count = filter.count();
  QString sort = QStringLiteral("Sort");
  if (controller_->sort())
    sort = crmSortLabel(*controller_->sort()) +
           (controller_->descending() ? QStringLiteral(" ↓") : QStringLiteral(" ↑"));
  return {{"pipeline", QStringLiteral("Pipeline: ") + pipeline->name},
          {"stage", stage},
          {"stageOn", !filter.stageIds.isEmpty()},
          {"hasStages", !pipeline->stages.isEmpty()},
          {"filters", count == 0 ? QStringLiteral("Filters")
                                 : QStringLiteral("Filters · ") + QString::number(count)},
          {"filtersOn", count > 0},
          {"sort", sort},
          {"sortOn", controller_->sort().has_value()}};
}

QVariantList CrmPipelineModel::stages() const {
  QVariantList out;
  for (const auto& stage : shownStages())
    out << QVariantMap{{"id", stage.id},
                       {"name", stage.name},
                       {"color", crmColorOr(stage.color)},
                       {"line", crmStageLine(stage)}};
  return out;
}

int CrmPipelineModel::stageIndex() const {
  const int count = int(shownStages().size());
  if (count == 0) return 0;
  // The index is kept per pipeline as it came and clamped on reading: a saved 4 in a pipeline that
  // now has three stages gives 2.
  return std::clamp(stageIndexes_.value(pipelineId(), 0), 0, count - 1);
}

qint64 CrmPipelineModel::pipelineId() const {
  return ready() ? controller_->selectedPipeline()->id : 0;
}

void CrmPipelineModel::setStageIndex(int index) {
  if (!ready() || stageIndexes_.value(pipelineId(), 0) == index) return;
  stageIndexes_.insert(pipelineId(), index);
  refreshPage();
}

// Builds one card for the list as well as for the board. Missing values become empty strings, so
// QML can bind those keys without a check; the owner's details are the exception and exist only
// when `hasOwner` is true. Board cards are passed no stage, so their stage name is empty and their
// stage colour the fallback.
QVariantMap CrmPipelineModel::cardMap(const CrmOpportunityEntity& o,
                                      const std::optional<CrmStageEntity>& stage,
                                      const QDateTime& now) const {
  QVariantMap card{
      {"id", o.id},
      {"name", o.name},
      {"amount", crmAmount(o.value, o.currency).value_or(QString())},
      {"contactName", o.contactName.value_or(QString())},
      {"companyName", o.companyName.value_or(QString())},
      {"stageId", o.stageId.value_or(0)},
      {"stageName", stage ? stage->name : QString()},
      {"stageColor", stage ? crmColorOr(stage->color) : crmFallbackColor()},
      {"age", o.stageEnteredAt ? crmAge(*o.stageEnteredAt, now) + " in stage" : QString()},
      {"created", o.createdAt
                      ? QStringLiteral("Created ") +
                            formatDatePattern(o.createdAt->toLocalTime(), QStringLiteral("d MMM"))
                      : QString()},
      {"hasOwner", o.owner.has_value()}};
  if (o.owner) {
    card.insert("ownerInitials", crmInitials(o.owner->name, CrmAvatarRule::photo));
    card.insert("ownerColor", crmAvatarColor(o.owner->id, CrmAvatarRule::photo));
    card.insert("ownerName", o.owner->name);
    // Photos only from web addresses; they load as any picture does, without CRM headers.
    card.insert("ownerPhoto", crmIsWebAddress(o.owner->photoUrl) ? *o.owner->photoUrl : QString());
  }
  return card;
}

QVariantList CrmPipelineModel::listCards() const {
  if (!ready()) return {};
  // One reading of the clock serves all cards, so two that entered their stage together show the
  // same age.
  const QDateTime now = Clock::current().now();
  const QList<CrmStageEntity> stages = shownStages();
  QVariantList out;
  for (const auto& o : controller_->visible(pipelineId())) {
    std::optional<CrmStageEntity> stage;
    for (const auto& s : stages)
      if (o.stageId && s.id == *o.stageId) stage = s;
    out << cardMap(o, stage, now);
  }
  return out;
}

QVariantMap CrmPipelineModel::listState() const {
  return ready() ? listStateOf(controller_->visible(pipelineId()).isEmpty()) : QVariantMap();
}

QVariantMap CrmPipelineModel::listStateOf(bool empty) const {
  if (!ready()) return {};
  const auto list = controller_->recordsOf(pipelineId());
  const bool searching = !controller_->searchText().isEmpty();
  // A list that exists but was not asked for yet counts as busy: after a new sort order the page
  // hears `changed` and reads the fresh list just before its load begins, when "empty" would be
  // wrong.
  const bool busy = list->loading || !list->started;
  const QString plural = recordNamePlural().toLower();
  QString state = QStringLiteral("cards");
  if (empty)
    state = busy ? QStringLiteral("busy")
                 : (list->failed ? QStringLiteral("failed") : QStringLiteral("empty"));
  QString text;
  // The hint about further pages comes before the one about the search, as an empty result is not
  // final while pages remain.
  if (list->hasMore())
    text = QStringLiteral("More may be on the next pages: pull up to load them.");
  else if (searching)
    text = QStringLiteral("Try another name, number or contact.");
  return {{"state", state},
          {"failedTitle", QStringLiteral("Couldn't load the ") + plural},
          {"emptyTitle", searching ? QStringLiteral("No matches")
                                   : QStringLiteral("No ") + plural + QStringLiteral(" yet")},
          {"emptyText", text},
          {"hasMore", list->hasMore()},
          {"loading", list->loading}};
}

QVariantList CrmPipelineModel::columnCards(qint64 stageId) const {
  if (!ready()) return {};
  const QDateTime now = Clock::current().now();
  QVariantList out;
  for (const auto& o : controller_->visible(pipelineId(), stageId))
    out << cardMap(o, std::nullopt, now);
  return out;
}

QVariantMap CrmPipelineModel::columnState(qint64 stageId) const {
  return ready() ? columnState(stageId, int(controller_->visible(pipelineId(), stageId).size()))
                 : QVariantMap();
}

// `shown` is the number of cards in the column, passed in so that they need not be filtered again.
// The next page belongs to the whole pipeline, not to a stage: seven cards give "7+" as long as
// the pipeline has a further page, even if that page holds nothing for this stage.
QVariantMap CrmPipelineModel::columnState(qint64 stageId, int shown) const {
  if (!ready()) return {};
  const auto list = controller_->recordsOf(pipelineId());
  const bool searching = !controller_->searchText().isEmpty();
  const bool busy = list->loading || !list->started;
  QString stageName;
  for (const auto& s : shownStages())
    if (s.id == stageId) stageName = s.name;
  const QString plural = recordNamePlural().toLower();
  QString state = QStringLiteral("cards");
  if (shown == 0)
    state = busy ? QStringLiteral("busy")
                 : (list->failed ? QStringLiteral("failed") : QStringLiteral("empty"));
  QString text = list->hasMore()
                     ? QStringLiteral("More may be on the next pages: pull up to load them.")
                 : searching ? QStringLiteral("Try another name, number or contact.")
                             : QStringLiteral("Add one here or drag a card from another stage.");
  return {{"state", state},
          {"badge", QString::number(shown) + (list->hasMore() ? QStringLiteral("+") : QString())},
          {"failedTitle", QStringLiteral("Couldn't load the ") + plural},
          {"emptyTitle", searching
                             ? QStringLiteral("No matches in ") + stageName
                             : QStringLiteral("No ") + plural + QStringLiteral(" in ") + stageName},
          {"emptyText", text},
          {"hasMore", list->hasMore()},
          {"addLabel", QStringLiteral("Add ") + recordName().toLower()}};
}

void CrmPipelineModel::search(const QString& text) {
  if (controller_) controller_->search(text);
}

// Asks for the first page again; the cards on show stay until the reply replaces them. Pages
// loaded after the first are gone then: of 150 cards held, a full first page leaves 50.
void CrmPipelineModel::reload() {
  if (!ready()) return;
  detachLogged(
      crmHeldRefresh(this, &CrmPipelineModel::refreshing_, &CrmPipelineModel::refreshingChanged,
                     controller_->loadRecords(pipelineId())),
      "reloading a pipeline");
}

void CrmPipelineModel::loadMore() {
  if (ready()) detachLogged(runLoadMore(), "the next page of a pipeline");
}

QCoro::Task<void> CrmPipelineModel::runLoadMore() {
  QPointer<CrmPipelineModel> self(this);
  // The copy keeps the controller for the whole wait, even when the page closes and its destructor
  // takes it out of the registry.
  auto controller = controller_;
  const CrmLoadMore outcome = co_await controller->loadMoreRecords(pipelineId());
  if (!self) co_return;
  // Sent for a pull that loaded nothing as well, since `loadMoreRecords` gives an outcome on each
  // of its paths.
  emit loadMoreDone(outcome == CrmLoadMore::success   ? QStringLiteral("success")
                    : outcome == CrmLoadMore::failure ? QStringLiteral("failure")
                                                      : QStringLiteral("noMore"));
}

void CrmPipelineModel::retryDomains() {
  if (controller_) detachLogged(controller_->load(), "loading the CRM pipelines");
}

void CrmPipelineModel::pickPipeline() {
  if (controller_) detachLogged(runPickPipeline(), "picking a CRM pipeline");
}

QVariantList crmDomainMaps(const QList<CrmLifecycleDomainEntity>& domains,
                           std::optional<qint64> current) {
  QVariantList out;
  for (const auto& domain : domains) {
    // A domain without pipelines has nothing to pick, so it gets no heading.
    if (domain.pipelines.isEmpty()) continue;
    QVariantList pipelines;
    for (const auto& p : domain.pipelines)
      pipelines << QVariantMap{
          {"id", p.id},
          {"name", p.name},
          {"color", crmColorOr(p.color)},
          {"stagesText",
           QString::number(p.stages.size()) +
               (p.stages.size() == 1 ? QStringLiteral(" stage") : QStringLiteral(" stages"))},
          {"isDefault", p.isDefault},
          {"current", current && *current == p.id}};
    out << QVariantMap{{"label", domain.label.toUpper()},
                       {"plural", domain.recordNamePlural},
                       {"color", crmColorOr(domain.color)},
                       {"pipelines", pipelines}};
  }
  return out;
}

std::optional<CrmPipelineEntity> crmPipelineById(const QList<CrmLifecycleDomainEntity>& domains,
                                                 qint64 id) {
  for (const auto& domain : domains)
    for (const auto& p : domain.pipelines)
      if (p.id == id) return p;
  return std::nullopt;
}

QCoro::Task<QVariant> crmShowPipelinePicker(const QList<CrmLifecycleDomainEntity>& domains,
                                            std::optional<qint64> current) {
  const QVariantMap properties{{"domains", crmDomainMaps(domains, current)}};
  co_return co_await CrmAppRouter::showSheet("CrmPipelinePickerSheet", properties);
}

QCoro::Task<void> CrmPipelineModel::runPickPipeline() {
  QPointer<CrmPipelineModel> self(this);
  // Copied before the sheet opens: the id that comes back is looked up in the domains the sheet
  // offered, even if a reload has replaced the controller's meanwhile.
  const QList<CrmLifecycleDomainEntity> domains = controller_->domains();
  const std::optional<qint64> current = controller_->selectedPipelineId();
  const QVariant result = co_await crmShowPipelinePicker(domains, current);
  if (!self || !result.isValid() || result.isNull()) co_return;
  if (const auto pipeline = crmPipelineById(domains, result.toLongLong()))
    controller_->select(*pipeline);
}

void CrmPipelineModel::pickStages() {
  if (ready()) detachLogged(runPickStages(), "picking CRM stages");
}

QCoro::Task<void> CrmPipelineModel::runPickStages() {
  QPointer<CrmPipelineModel> self(this);
  auto controller = controller_;
  const CrmPipelineEntity pipeline = *controller->selectedPipeline();
  // This gives the pipeline's own stages when the request fails, so the sheet still opens with
  // choices.
  const QList<CrmStageEntity> stages = co_await controller->loadStatuses(pipeline);
  if (!self) co_return;
  QList<std::tuple<QString, QString, std::optional<QColor>>> items;
  for (const auto& s : stages) items.append({QString::number(s.id), s.name, crmHexColor(s.color)});
  QVariantList options = optionMaps(items);
  QStringList current = stageIdTexts(controller->filter()->stageIds);
  QString title = QStringLiteral("Stage");
  const auto picked = co_await crmPickOptions(options, current, title, false);
  if (!self || !picked) co_return;
  CrmOpportunityFilter::Changes changes;
  changes.stageIds = stageIdsFrom(*picked);
  // Starts from the filter in force now, after both waits, and not from one read at the start, so
  // other criteria changed in between are kept.
  controller->filterBy(controller->filter()->copyWith(changes));
}

void CrmPipelineModel::openFilters() {
  if (ready()) detachLogged(runOpenFilters(), "the CRM filters");
}

QCoro::Task<void> CrmPipelineModel::runOpenFilters() {
  QPointer<CrmPipelineModel> self(this);
  auto controller = controller_;
  // Made without a parent and kept out of QML's ownership, because the filter and the pipeline are
  // read from it after the page has closed. This coroutine frees it once both are read; the
  // guarded pointer tells if it went away before that.
  QPointer<CrmFilterPageState> state = new CrmFilterPageState(
      controller->domains(), controller->filter(), *controller->selectedPipeline());
  QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
  QVariantMap properties{{"filterState", QVariant::fromValue<QObject*>(state.data())}};
  const QVariant result =
      co_await CrmAppRouter::openFullScreen("CrmOpportunityFilterPage", properties);
  if (!state) co_return;
  const bool applied = result.toBool();
  const CrmFilterRef filter = state->filter();
  const CrmPipelineEntity pipeline = state->pipeline();
  state->deleteLater();
  if (!self || !applied) co_return;
  // The order matters: `select` clears the stage ids from the filter in force, so selecting after
  // `filterBy` would lose the stages just chosen for the new pipeline.
  if (controller->selectedPipelineId() != pipeline.id) controller->select(pipeline);
  controller->filterBy(filter);
}

void CrmPipelineModel::pickSort() {
  if (controller_) detachLogged(runPickSort(), "the CRM sort");
}

QCoro::Task<void> CrmPipelineModel::runPickSort() {
  QPointer<CrmPipelineModel> self(this);
  QVariantList options;
  for (auto sort : kCrmOpportunitySorts)
    options << QVariantMap{{"name", crmSortName(sort)}, {"label", crmSortLabel(sort)}};
  const QVariantMap properties{
      {"options", options},
      {"descending", controller_->descending()},
      {"current", controller_->sort() ? crmSortName(*controller_->sort()) : QString()}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmOpportunitySortSheet", properties);
  if (!self || !result.isValid() || result.isNull()) co_return;
  const QVariantMap choice = result.toMap();
  controller_->sortBy(crmSortFromName(choice.value("sort").toString()),
                      choice.value("descending").toBool());
}

void CrmPipelineModel::create(qint64 stageId) {
  if (ready()) detachLogged(runCreate(stageId), "creating a CRM opportunity");
}

QCoro::Task<void> CrmPipelineModel::runCreate(qint64 stageId) {
  QPointer<CrmPipelineModel> self(this);
  auto controller = controller_;
  const auto pipeline = controller->selectedPipeline();
  if (!pipeline) co_return;
  // Stays unset for an id of 0 or more that no stage has; the form then opens without a proposed
  // stage.
  std::optional<CrmStageEntity> stage;
  for (const auto& s : pipeline->stages)
    if (s.id == stageId) stage = s;
  // Without a column of its own (the header's "+"), the column on show is proposed: the board's
  // current one, the first in list mode.
  if (stageId < 0 && !pipeline->stages.isEmpty())
    stage = pipeline->stages.at(std::clamp(stageIndex(), 0, int(pipeline->stages.size()) - 1));
  const QList<CrmLifecycleDomainEntity> domains = controller->domains();
  const auto result = co_await CrmNewOpportunityForm::show(domains, *pipeline, stage);
  if (!result || !self) co_return;
  // The form returns its own pipeline id, which need not be the one on show, so the card goes to
  // that pipeline's list. It appears at the head of the list without a reload.
  controller->addCreated(result->opportunity, result->pipelineId);
  AppRouter::showSnackBar(QStringLiteral("Created ") + result->opportunity.name);
}

void CrmPipelineModel::open(qint64 opportunityId) {
  const auto o = held(opportunityId);
  if (!o) return;
  const auto domain = controller_->selectedDomain();
  // A lead page opens by the lead's id, not the opportunity's. That needs both a lead id and a
  // lead domain; without either, the opportunity page opens.
  if (o->leadId && domain && domain->isLead)
    detachLogged(CrmAppRouter::openLeadPage(*o->leadId), "a CRM lead");
  else
    detachLogged(CrmAppRouter::openOpportunityPage(o->id), "a CRM opportunity");
}

// Looks through the whole held list, whatever filter or search hides, and returns a copy, which
// stays valid when the list changes afterwards.
std::optional<CrmOpportunityEntity> CrmPipelineModel::held(qint64 opportunityId) const {
  if (!ready()) return std::nullopt;
  for (const auto& o : controller_->recordsOf(pipelineId())->items)
    if (o.id == opportunityId) return o;
  return std::nullopt;
}

// True tells QML that the card was moved; false covers a drop on the column it came from and a
// card no longer held, for instance after a reload. The columns are not touched here:
// `moveLocally` leads to `recordsChanged`, which redraws the stages that differ.
bool CrmPipelineModel::moveCard(qint64 opportunityId, qint64 fromStageId, qint64 toStageId) {
  if (fromStageId == toStageId) return false;
  const auto o = held(opportunityId);
  if (!o) return false;
  controller_->moveLocally(*o, toStageId);
  return true;
}

// ---- Overview ----

CrmOverviewModel::CrmOverviewModel(QObject* parent) : QObject(parent) {}

CrmOverviewModel::~CrmOverviewModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmOverviewController>(tag_);
}

void CrmOverviewModel::componentComplete() {
  tag_ = identityTag("crm_overview_", this);
  controller_ = ControllerRegistry::instance().put(std::make_shared<CrmOverviewController>(), tag_);
  connect(controller_.get(), &CrmOverviewController::changed, this, &CrmOverviewModel::changed);
  // A signal sent before the connection was made did not get here, so QML is told once to read
  // everything again.
  emit changed();
}

QString CrmOverviewModel::dateLine() const {
  QString text =
      formatDatePattern(Clock::current().now().toLocalTime(), QStringLiteral("EEEE, d MMMM"));
  // Some languages write weekday names in lower case; the line begins with a capital all the same.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

QVariantMap CrmOverviewModel::meetingRow(const CrmMeetingEntity& m, const QDateTime& now) {
  const bool over = m.endsAt < now;
  const bool cancelled = m.isCanceled();
  // From ten minutes before the start until the end: a meeting from 10:00 to 10:30 can be joined
  // just after 09:50 and up to 10:30, given an address and no cancellation.
  const bool joinable = m.onlineMeetingUrl && !m.onlineMeetingUrl->isEmpty() && !cancelled &&
                        !over && m.startsAt.addSecs(-600) < now;
  QStringList parts;
  if (cancelled)
    parts << QStringLiteral("Canceled");
  else if (over)
    parts << QStringLiteral("Done");
  QStringList names;
  // The attendees' names take the place of the location, which appears only when there are none.
  for (const auto& a : m.attendees) names << a.name;
  if (!names.isEmpty())
    parts << names.join(QStringLiteral(", "));
  else if (!m.location.isEmpty())
    parts << m.location;
  return {{"id", m.id},
          {"title", m.title},
          {"allDay", m.isAllDay},
          {"time", formatDatePattern(m.startsAt.toLocalTime(), QStringLiteral("HH:mm"))},
          {"length", crmMeetingLength(m.startsAt, m.endsAt)},
          {"dimmed", over || cancelled},
          {"cancelled", cancelled},
          {"joinable", joinable},
          {"url", m.onlineMeetingUrl.value_or(QString())},
          {"subtitle", parts.join(QStringLiteral(" · "))}};
}

QVariantMap CrmOverviewModel::taskRow(const crm::TaskEntity& t, const QDateTime& now) {
  const QString record = crmTaskRecordLabel(t).value_or(QString());
  const CrmDueText due =
      t.deadline ? crmDueText(*t.deadline, now) : CrmDueText{CrmDueKind::today, QString()};
  // The kind's number is the index, so these names must follow the order of `CrmDueKind`, and a
  // kind added there needs a name here, or the read runs past the array.
  const char* kinds[] = {"overdue", "today", "time"};
  return {{"id", t.id},
          {"title", t.title},
          {"record", record},
          {"due", due.text},
          {"dueKind", QLatin1String(kinds[int(due.kind)])}};
}

QVariantMap CrmOverviewModel::activityRow(const CrmActivityEntity& a, const QDateTime& now) {
  // A category outside this list goes out as "other", so QML has six values to deal with.
  static const QStringList known{"task", "chat", "note", "document", "lifecycle"};
  QStringList meta;
  if (a.createdBy && !a.createdBy->name.isEmpty()) meta << a.createdBy->name;
  if (a.record && !a.record->name.isEmpty()) meta << a.record->name;
  meta << crmActivityTime(a.createdAt, now);
  return {{"id", a.id},
          {"category", known.contains(a.category) ? a.category : QStringLiteral("other")},
          {"description", a.describedIn(LocalizationLoader::instance().currentLanguage())},
          {"comment", a.comment.value_or(QString())},
          {"meta", meta.join(QStringLiteral(" · "))}};
}

QVariantList CrmOverviewModel::meetings() const {
  QVariantList out;
  if (!controller_) return out;
  // Read once for all rows, so that they are judged over or joinable at the same moment.
  const QDateTime now = Clock::current().now();
  for (const auto& m : controller_->meetings().items) out << meetingRow(m, now);
  return out;
}

QVariantList CrmOverviewModel::tasks() const {
  QVariantList out;
  if (!controller_) return out;
  const QDateTime now = Clock::current().now();
  for (const auto& t : controller_->tasks().items) out << taskRow(t, now);
  return out;
}

QVariantList CrmOverviewModel::activity() const {
  QVariantList out;
  if (!controller_) return out;
  const QDateTime now = Clock::current().now();
  for (const auto& a : controller_->activity().items) out << activityRow(a, now);
  return out;
}

QVariantMap CrmOverviewModel::meetingsState() const {
  // Before the controller exists the flags say loading, so that the card does not claim a day
  // without meetings.
  if (!controller_) return sectionState(true, true, false, "No meetings today");
  const auto& s = controller_->meetings();
  return sectionState(s.items.isEmpty(), s.loading, s.failed, "No meetings today");
}

QVariantMap CrmOverviewModel::tasksState() const {
  if (!controller_) return sectionState(true, true, false, "Nothing due today");
  const auto& s = controller_->tasks();
  return sectionState(s.items.isEmpty(), s.loading, s.failed, "Nothing due today");
}

QVariantMap CrmOverviewModel::activityState() const {
  if (!controller_) return sectionState(true, true, false, "Nothing happened yet");
  const auto& s = controller_->activity();
  return sectionState(s.items.isEmpty(), s.loading, s.failed, "Nothing happened yet");
}

void CrmOverviewModel::retryTasks() {
  if (controller_) detachLogged(controller_->loadTasks(), "the CRM overview's tasks");
}
void CrmOverviewModel::retryMeetings() {
  if (controller_) detachLogged(controller_->loadMeetings(), "the CRM overview's meetings");
}
// The feed needs no member id, so this retry sends a request even while `CrmMember` has none; the
// other two return at once in that case.
void CrmOverviewModel::retryActivity() {
  if (controller_) detachLogged(controller_->loadActivity(), "the CRM overview's activity");
}

#include "moc_crm_qml.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
