/*
 * Holds the state of the opportunity filter page: the filter and pipeline it was opened with, kept
 * for comparison, beside the ones being edited. An edit swaps in a new filter through set(),
 * usually a copy with only some members changed, and the signal makes the page read its rows and
 * labels again. Pickers run as coroutines that can outlast the page, so they check that the object
 * still exists before using their result. Option lists and saved views come from a controller
 * registered for this one page.
 */
#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "crm/crm_app_router.h"
#include "crm/crm_qml.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

#include <QPointer>

// The parameter lists of these three have to match their definitions; a mismatch shows up only
// when linking.
QVariantList crmDomainMaps(const QList<CrmLifecycleDomainEntity>& domains,
                           std::optional<qint64> current);
std::optional<CrmPipelineEntity> crmPipelineById(const QList<CrmLifecycleDomainEntity>& domains,
                                                 qint64 id);
QCoro::Task<QVariant> crmShowPipelinePicker(const QList<CrmLifecycleDomainEntity>& domains,
                                            std::optional<qint64> current);

namespace {
// The option fields of the page: its key, label, option kind and the set it edits.
struct OptionField {
  const char* key;
  const char* label;
  CrmFilterOptionKind kind;
  // These two member pointers let one routine serve all five fields: `ids` reads the selection
  // from a filter and `change` writes the new one into a Changes. In each table row both have to
  // name the same list.
  QList<qint64> CrmOpportunityFilter::*ids;
  std::optional<QList<qint64>> CrmOpportunityFilter::Changes::*change;
};
// fields() takes these rows by position, 0 to 4, so a row inserted or moved here changes which
// field appears where on the page.
const OptionField kOptionFields[] = {
    {"source", "Source", CrmFilterOptionKind::sources, &CrmOpportunityFilter::sourceIds,
     &CrmOpportunityFilter::Changes::sourceIds},
    {"responsible", "Responsible", CrmFilterOptionKind::users,
     &CrmOpportunityFilter::responsibleIds, &CrmOpportunityFilter::Changes::responsibleIds},
    {"lostReason", "Lost reason", CrmFilterOptionKind::lostReasons,
     &CrmOpportunityFilter::lostReasonIds, &CrmOpportunityFilter::Changes::lostReasonIds},
    {"tags", "Tags", CrmFilterOptionKind::tags, &CrmOpportunityFilter::tagIds,
     &CrmOpportunityFilter::Changes::tagIds},
    {"products", "Products", CrmFilterOptionKind::products, &CrmOpportunityFilter::productIds,
     &CrmOpportunityFilter::Changes::productIds},
};
// Returns null for a key outside the table, such as "stage" or "value", which the callers handle
// on their own.
const OptionField* optionField(const QString& key) {
  for (const auto& f : kOptionFields)
    if (key == QLatin1String(f.key)) return &f;
  return nullptr;
}

QString assetName(const CrmSourceAssetEntity& asset) {
  if (asset.platform == QLatin1String("facebook"))
    return asset.label + QStringLiteral(" · Facebook");
  if (asset.platform == QLatin1String("instagram"))
    return asset.label + QStringLiteral(" · Instagram");
  if (asset.platform == QLatin1String("whatsapp"))
    return asset.label + QStringLiteral(" · WhatsApp");
  return asset.label;
}

// The text falls back from the value to the placeholder and then to the label: Tags with nothing
// picked shows "Tags" with `hasValue` false, which lets the page tell a hint from a value.
QVariantMap field(const QString& key, const QString& label, const QString& value,
                  const QString& placeholder, bool tappable) {
  return {{"key", key},
          {"label", label},
          {"text", value.isEmpty() ? (placeholder.isEmpty() ? label : placeholder) : value},
          {"hasValue", !value.isEmpty()},
          {"tappable", tappable}};
}

// Rounds to a whole number first, then groups the digits the Romanian way: 12500.7 becomes
// "12.501".
QString roNumber(double value) {
  return QLocale(QStringLiteral("ro")).toString(qint64(std::llround(value)));
}
}  // namespace

// Members are initialized in the order the class declares them, so given_ has to come before
// filter_, and givenPipeline_ before pipeline_, which moves the parameter away. A null filter is
// replaced by the empty one because the methods below dereference filter_ without a check.
CrmFilterPageState::CrmFilterPageState(QList<CrmLifecycleDomainEntity> domains, CrmFilterRef filter,
                                       CrmPipelineEntity pipeline, QObject* parent)
    : QObject(parent),
      tag_(QStringLiteral("crm_opportunity_filter_") + QString::number(quintptr(this))),
      domains_(std::move(domains)),
      given_(filter ? std::move(filter) : CrmOpportunityFilter::empty()),
      givenPipeline_(pipeline),
      filter_(given_),
      pipeline_(std::move(pipeline)) {
  controller_ =
      ControllerRegistry::instance().put(std::make_shared<CrmOpportunityFilterController>(), tag_);
  // Passes the controller's changes on, so rows that show "Loading…" are read again when their
  // options arrive.
  connect(controller_.get(), &CrmOpportunityFilterController::changed, this,
          &CrmFilterPageState::changed);
}

CrmFilterPageState::~CrmFilterPageState() {
  ControllerRegistry::instance().remove<CrmOpportunityFilterController>(tag_);
}

// The filter is stored before the signal, so listeners read the new one. Code that also changes
// pipeline_ does so before calling this, and one signal then covers both.
void CrmFilterPageState::set(CrmFilterRef filter) {
  filter_ = std::move(filter);
  emit changed();
}

// Compares with what the page was opened with, not with the previous edit. Pipelines are compared
// by id alone.
bool CrmFilterPageState::isChanged() const {
  return pipeline_.id != givenPipeline_.id || filter_ != given_;
}

// Shows two names and counts the rest: four names give "Ana, Dan +2". No names give an empty text,
// which field() treats as no value.
QString CrmFilterPageState::summary(const QStringList& names) {
  if (names.size() <= 2) return names.join(QStringLiteral(", "));
  return names.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") +
         QString::number(names.size() - 2);
}

// Keeps the controller's order, because applyView() takes a position in this list.
QVariantList CrmFilterPageState::views() const {
  QVariantList out;
  for (const auto& view : controller_->views()) out << QVariantMap{{"name", view.name}};
  return out;
}

QVariantList CrmFilterPageState::fields() const {
  QVariantList out;
  out << field(QStringLiteral("pipeline"), QStringLiteral("Pipeline"), pipeline_.name, {}, true);
  // Names follow the pipeline's stage order, not the order of picking; an id that is not a stage
  // of this pipeline adds no name.
  QStringList stageNames;
  for (const auto& s : pipeline_.stages)
    if (filter_->stageIds.contains(s.id)) stageNames << s.name;
  out << field(QStringLiteral("stage"), QStringLiteral("Stage"), summary(stageNames), {}, true);
  auto optionsField = [&](const OptionField& f) {
    const auto& loaded = controller_->optionsByKind();
    if (!loaded.contains(f.kind)) {
      // Until its options are loaded, a row can be tapped only after a failure, where runPick()
      // starts the load again. While loading it ignores taps.
      const bool failed = controller_->failedKinds().contains(f.kind);
      return field(
          QLatin1String(f.key), QLatin1String(f.label), {},
          failed ? QStringLiteral("Couldn't load — tap to retry") : QStringLiteral("Loading…"),
          failed);
    }
    QStringList names;
    for (const auto& option : loaded.value(f.kind))
      if (((*filter_).*(f.ids)).contains(option.id)) names << option.name;
    return field(QLatin1String(f.key), QLatin1String(f.label), summary(names), {}, true);
  };
  out << optionsField(kOptionFields[0]);
  // Acquisition pages.
  if (!controller_->sourceAssets()) {
    // The same loading and failure states as above, handled apart because asset ids are texts and
    // the other option ids are numbers.
    const bool failed = controller_->assetsFailed();
    out << field(
        QStringLiteral("acquisition"), QStringLiteral("Acquisition page"), {},
        failed ? QStringLiteral("Couldn't load — tap to retry") : QStringLiteral("Loading…"),
        failed);
  } else {
    QStringList names;
    for (const auto& asset : *controller_->sourceAssets())
      if (filter_->sourceAssetIds.contains(asset.id)) names << assetName(asset);
    out << field(QStringLiteral("acquisition"), QStringLiteral("Acquisition page"), summary(names),
                 {}, true);
  }
  out << optionsField(kOptionFields[1]) << optionsField(kOptionFields[2]);
  // These two rows carry only a key that marks their place; their texts come from methods such as
  // createdFromText() and valueLowText().
  out << QVariantMap{{"key", "created"}};
  out << QVariantMap{{"key", "value"}};
  out << optionsField(kOptionFields[3]) << optionsField(kOptionFields[4]);
  return out;
}

QString CrmFilterPageState::createdFromText() const {
  return filter_->createdFrom ? formatDatePattern(*filter_->createdFrom, QStringLiteral("d MMM y"))
                              : QString();
}

QString CrmFilterPageState::createdToText() const {
  return filter_->createdTo ? formatDatePattern(*filter_->createdTo, QStringLiteral("d MMM y"))
                            : QString();
}

QString CrmFilterPageState::valueLowText() const { return roNumber(valueLow()); }
QString CrmFilterPageState::valueHighText() const { return roNumber(valueHigh()); }

QString CrmFilterPageState::applyLabel() const {
  const int n = count();
  return n == 0 ? QStringLiteral("Apply") : QStringLiteral("Apply (%1)").arg(n);
}

void CrmFilterPageState::pickField(const QString& key) {
  detachLogged(runPick(key), "a CRM filter field");
}

// `key` is taken by value because the coroutine can outlast the caller's string. After a wait,
// `self` is tested before any member is used. No result leaves the filter alone, while an empty
// result is applied and clears the selection.
QCoro::Task<void> CrmFilterPageState::runPick(QString key) {
  QPointer<CrmFilterPageState> self(this);
  if (key == QLatin1String("pipeline")) {
    // Nothing is used after this wait, so the guard inside the called coroutine is enough.
    co_await runPickPipeline();
    co_return;
  }
  if (key == QLatin1String("created")) {
    co_await runPickCreated();
    co_return;
  }
  QVariantList options;
  QStringList picked;
  QString title;
  if (key == QLatin1String("stage")) {
    title = QStringLiteral("Stage");
    for (const auto& s : pipeline_.stages)
      options << QVariantMap{
          {"id", QString::number(s.id)}, {"label", s.name}, {"color", crmColorOr(s.color)}};
    // The picker works with text ids: stage 42 goes in as "42" and is turned back into a number
    // below.
    for (qint64 id : filter_->stageIds) picked << QString::number(id);
    const auto chosen = co_await crmPickOptions(options, picked, title);
    if (!self || !chosen) co_return;
    CrmOpportunityFilter::Changes changes;
    QList<qint64> ids;
    for (const auto& t : *chosen) ids << t.toLongLong();
    changes.stageIds = crmUniqueIds(ids);
    set(filter_->copyWith(changes));
    co_return;
  }
  if (key == QLatin1String("acquisition")) {
    // Without the list there is nothing to pick from: a tap restarts a failed load and does
    // nothing while one is still running.
    if (!controller_->sourceAssets()) {
      if (controller_->assetsFailed())
        detachLogged(controller_->loadSourceAssets(), "the CRM acquisition pages");
      co_return;
    }
    for (const auto& asset : *controller_->sourceAssets())
      options << QVariantMap{{"id", asset.id}, {"label", assetName(asset)}};
    QStringList assetIds = filter_->sourceAssetIds;
    QString assetTitle = QStringLiteral("Acquisition page");
    const auto chosen = co_await crmPickOptions(options, assetIds, assetTitle);
    if (!self || !chosen) co_return;
    CrmOpportunityFilter::Changes changes;
    changes.sourceAssetIds = *chosen;
    set(filter_->copyWith(changes));
    co_return;
  }
  const OptionField* f = optionField(key);
  if (!f) co_return;
  if (!controller_->optionsByKind().contains(f->kind)) {
    if (controller_->failedKinds().contains(f->kind))
      detachLogged(controller_->load(f->kind), "a CRM option list");
    co_return;
  }
  for (const auto& option : controller_->optionsByKind().value(f->kind))
    options << QVariantMap{{"id", QString::number(option.id)}, {"label", option.name}};
  for (qint64 id : (*filter_).*(f->ids)) picked << QString::number(id);
  QString label = QLatin1String(f->label);
  const auto chosen = co_await crmPickOptions(options, picked, label);
  if (!self || !chosen) co_return;
  QList<qint64> ids;
  for (const auto& t : *chosen) {
    // A text that is not a number is dropped here; without the check it would enter the filter as
    // id 0.
    bool ok = false;
    const qint64 id = t.toLongLong(&ok);
    if (ok) ids << id;
  }
  CrmOpportunityFilter::Changes changes;
  // Writes through the field's member pointer: for "tags" this sets `changes.tagIds` and leaves
  // the other lists unset.
  changes.*(f->change) = ids;
  set(filter_->copyWith(changes));
}

void CrmFilterPageState::pickPipeline() { pickField(QStringLiteral("pipeline")); }

QCoro::Task<void> CrmFilterPageState::runPickPipeline() {
  QPointer<CrmFilterPageState> self(this);
  const QVariant result = co_await crmShowPipelinePicker(domains_, pipeline_.id);
  if (!self || !result.isValid() || result.isNull()) co_return;
  const auto picked = crmPipelineById(domains_, result.toLongLong());
  // Picking the current pipeline again stops here, so its chosen stages are kept; an id found in
  // no domain stops here too.
  if (!picked || picked->id == pipeline_.id) co_return;
  pipeline_ = *picked;
  CrmOpportunityFilter::Changes changes;
  // The chosen stages belong to the old pipeline. An empty list clears them, whereas leaving the
  // member unset would keep them.
  changes.stageIds = QList<qint64>();
  set(filter_->copyWith(changes));
}

void CrmFilterPageState::pickCreated() { pickField(QStringLiteral("created")); }

QCoro::Task<void> CrmFilterPageState::runPickCreated() {
  QPointer<CrmFilterPageState> self(this);
  const std::optional<QDate> from =
      filter_->createdFrom ? std::optional<QDate>(filter_->createdFrom->date()) : std::nullopt;
  const std::optional<QDate> to =
      filter_->createdTo ? std::optional<QDate>(filter_->createdTo->date()) : std::nullopt;
  const std::optional<DateRange> range = co_await DateSheet::pickRange(from, to);
  if (!self || !range) co_return;
  // The sheet works in whole days and the filter in date-times: 5 March becomes 5 March 00:00
  // local time, and an open end stays empty.
  auto at = [](const std::optional<QDate>& day) -> std::optional<QDateTime> {
    if (!day) return std::nullopt;
    return QDateTime(*day, QTime(0, 0));
  };
  CrmOpportunityFilter::Changes changes;
  // The bounds are passed as functions so that "clear it" differs from "leave it": a function
  // returning nullopt clears the bound, and no function at all keeps it.
  changes.createdFrom = [at, day = range->from] { return at(day); };
  changes.createdTo = [at, day = range->to] { return at(day); };
  set(filter_->copyWith(changes));
}

void CrmFilterPageState::clearCreated() {
  CrmOpportunityFilter::Changes changes;
  changes.createdFrom = [] { return std::optional<QDateTime>(); };
  changes.createdTo = [] { return std::optional<QDateTime>(); };
  set(filter_->copyWith(changes));
}

// The ends of the range mean no limit: a low of 0 drops the minimum and a high of kValueTop or
// more drops the maximum. A low of 500 with the high at kValueTop filters by the minimum alone.
void CrmFilterPageState::setValueRange(double low, double high) {
  CrmOpportunityFilter::Changes changes;
  changes.valueMin = [low] { return low > 0 ? std::optional<double>(low) : std::nullopt; };
  changes.valueMax = [high] {
    return high < kValueTop ? std::optional<double>(high) : std::nullopt;
  };
  set(filter_->copyWith(changes));
}

// The view's filter replaces the current one entirely, but the pipeline changes only if the view
// names one found in domains_; otherwise the current pipeline stays.
void CrmFilterPageState::applySavedView(const CrmSavedViewEntity& view) {
  const auto decoded = CrmOpportunityFilter::fromView(view.filters);
  if (decoded.pipelineId)
    if (const auto pipeline = crmPipelineById(domains_, *decoded.pipelineId)) pipeline_ = *pipeline;
  set(decoded.filter);
}

void CrmFilterPageState::applyView(int index) {
  const auto& views = controller_->views();
  // The list can change between drawing and tapping, so a position outside it is ignored.
  if (index < 0 || index >= views.size()) return;
  applySavedView(views.at(index));
}

// The pipeline stays as it is, and with nothing to clear no signal is sent.
void CrmFilterPageState::clearAll() {
  if (filter_->count() == 0) return;
  set(CrmOpportunityFilter::empty());
}

// Names the domain that holds the current pipeline, such as "domain:3" for domain 3; nullopt if no
// domain lists it.
std::optional<QString> CrmFilterPageState::scope() const {
  for (const auto& domain : domains_)
    for (const auto& p : domain.pipelines)
      if (p.id == pipeline_.id) return QStringLiteral("domain:") + QString::number(domain.id);
  return std::nullopt;
}

void CrmFilterPageState::saveView() {
  if (!saving()) detachLogged(runSaveView(), "saving a CRM view");
}

QCoro::Task<void> CrmFilterPageState::runSaveView() {
  QPointer<CrmFilterPageState> self(this);
  const QVariantMap none;
  const QVariant name = co_await CrmAppRouter::showSheet("CrmViewNameSheet", none);
  // Covers both a sheet closed without a value and a name made of spaces, since an invalid
  // QVariant reads as an empty text.
  if (!self || name.toString().trimmed().isEmpty()) co_return;
  // A handle of its own keeps the controller alive through the save, even if the page closes
  // meanwhile and its destructor removes the registration.
  auto controller = controller_;
  Json filters = filter_->toView(pipeline_.id);
  QString trimmed = name.toString().trimmed();
  std::optional<QString> viewScope = scope();
  const auto saved =
      co_await controller->saveView(std::move(filters), std::move(trimmed), std::move(viewScope));
  // If the page is gone by now, the outcome is not announced.
  if (!self) co_return;
  if (!saved)
    AppRouter::showSnackBar(QStringLiteral("Couldn't save the view"), true);
  else
    AppRouter::showSnackBar(QStringLiteral("Saved “") + saved->name + QStringLiteral("”"));
}

void CrmFilterPageState::addCustomField() {
  AppRouter::showSnackBar(QStringLiteral("coming_soon"));
}

// Closes with true if something differs from what the page was given, otherwise with an invalid
// value, as close() does.
void CrmFilterPageState::apply() { AppRouter::back(isChanged() ? QVariant(true) : QVariant()); }

void CrmFilterPageState::close() { AppRouter::back(); }
