/*
 * Holds the edits of the new-opportunity sheet and turns them into a create request. show() parks
 * the sheet's input under a token, componentComplete() fetches it, and start() registers a
 * controller whose changes are passed on as the form's own changed(). Rows, tabs and chips are
 * worked out afresh from the controller's lists and the edits whenever they are read, so an edit
 * has to emit changed() to be seen. runCreate() checks the required fields, sends the request and
 * emits closed() with the result.
 */
#include "crm/opportunity/crm_new_opportunity_form.h"

#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "crm/fields/crm_field_editor.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"

#include <QPointer>
#include <algorithm>

// The pipeline picker the pipeline page shares (crm_qml.cpp).
QCoro::Task<QVariant> crmShowPipelinePicker(const QList<CrmLifecycleDomainEntity>& domains,
                                            std::optional<qint64> current);
std::optional<CrmPipelineEntity> crmPipelineById(const QList<CrmLifecycleDomainEntity>& domains,
                                                 qint64 id);

namespace {
// Field types that are not edited as text. Any other type, an unknown one included, counts as
// typed, which matches the last branch of rowOf(); the two have to stay in step.
const QStringList kNotTyped{"boolean", "date", "datetime", "select", "multiselect",
                            "formula", "user", "relation", "file"};
bool isTyped(const CrmCustomFieldEntity& field) { return !kNotTyped.contains(field.fieldType); }

// Integers are tested before numbers in general, since is_number() is true for them too and the
// double form would turn 1234567 into "1.23457e+06". Null, booleans, arrays and objects give an
// empty text.
QString defaultText(const Json& value) {
  if (value.is_string()) return fromStd(value.get<std::string>());
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  if (value.is_number()) return QString::number(value.get<double>());
  return {};
}

// Lets valueOf() tell a field without a usable default from one whose default is an empty string.
bool hasDefaultText(const Json& value) { return value.is_string() || value.is_number(); }

// Text of spaces only and an empty list count as empty. A false boolean does not: it is a value.
bool isEmptyValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().isEmpty();
  return false;
}

// Inputs waiting for their sheet, keyed by token. QML properties then need to carry only an int,
// and the map outlives any single form.
QMap<int, CrmNewOpportunityForm::Input>& inputs() {
  static QMap<int, CrmNewOpportunityForm::Input> pending;
  return pending;
}

QString formLanguage() { return LocalizationLoader::instance().currentLanguage(); }
}  // namespace

CrmNewOpportunityForm::CrmNewOpportunityForm(QObject* parent) : QObject(parent) {}

// The registry holds the controller under this form's tag, so the form has to take it out again.
// Without start() there is no controller and nothing to remove.
CrmNewOpportunityForm::~CrmNewOpportunityForm() {
  if (controller_) ControllerRegistry::instance().remove<CrmNewOpportunityController>(tag_);
}

// Completes when the sheet ends. A sheet that ends without a CrmNewOpportunityResult, such as a
// dismissed one, gives nullopt.
QCoro::Task<std::optional<CrmNewOpportunityResult>> CrmNewOpportunityForm::show(
    QList<CrmLifecycleDomainEntity> domains, CrmPipelineEntity pipeline,
    std::optional<CrmStageEntity> stage) {
  const int token = offer(Input{std::move(domains), std::move(pipeline), std::move(stage)});
  const QVariantMap properties{{"token", token}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmNewOpportunitySheet", properties);
  // Withdrawn only after the sheet has ended, because the form looks the token up while the sheet
  // is being built.
  withdraw(token);
  if (!result.canConvert<CrmNewOpportunityResult>()) co_return std::nullopt;
  co_return result.value<CrmNewOpportunityResult>();
}

// Counts up before use, so the first token is 1, 0 never names an input, and two open sheets
// cannot share one.
int CrmNewOpportunityForm::offer(const Input& input) {
  static int next = 0;
  inputs().insert(++next, input);
  return next;
}

void CrmNewOpportunityForm::withdraw(int token) { inputs().remove(token); }

// QML has set the properties by now, so token_ can be looked up. With an unknown token the form
// stays without a controller, and the getters that need one return empty results.
void CrmNewOpportunityForm::componentComplete() {
  if (inputs().contains(token_)) start(inputs().value(token_));
}

void CrmNewOpportunityForm::start(Input input) {
  // A form starts once; a second start would replace the controller and the edits.
  if (controller_) return;
  domains_ = std::move(input.domains);
  pipeline_ = std::move(input.pipeline);
  stageIndex_ = defaultStage(pipeline_);
  // A requested stage replaces the default only if the pipeline contains it; an id that is not
  // found leaves the default in place.
  if (input.stage)
    for (int i = 0; i < pipeline_.stages.size(); ++i)
      if (pipeline_.stages[i].id == input.stage->id) stageIndex_ = i;
  // The form's address keeps the tag unique among the forms alive at the same time.
  tag_ = QStringLiteral("crm_new_opportunity_") + QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<CrmNewOpportunityController>(pipeline_.id), tag_);
  connect(controller_.get(), &CrmNewOpportunityController::changed, this,
          &CrmNewOpportunityForm::changed);
  // Covers whatever the controller changed before the connection above was made, along with the
  // pipeline and stage set here.
  emit changed();
}

// The first stage marked default wins, and 0 is the fallback. An empty pipeline gives 0 as well,
// so stageIndex_ alone does not prove that a stage exists.
int CrmNewOpportunityForm::defaultStage(const CrmPipelineEntity& pipeline) {
  for (int i = 0; i < pipeline.stages.size(); ++i)
    if (pipeline.stages[i].isDefault) return i;
  return 0;
}

// Keeps ASCII letters only and takes the first two: "Deal" gives "DE" and "3D Print" gives "DP". A
// name with fewer than two such letters, like "X1" or one in another script, gives "OP".
QString CrmNewOpportunityForm::prefixOf(const QString& recordName) {
  QString letters;
  for (QChar c : recordName)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += c;
  if (letters.size() < 2) return QStringLiteral("OP");
  return letters.left(2).toUpper();
}

QString CrmNewOpportunityForm::recordName() const {
  for (const auto& domain : domains_)
    for (const auto& p : domain.pipelines)
      if (p == pipeline_) return domain.recordName;
  return QStringLiteral("Opportunity");
}

QString CrmNewOpportunityForm::prefixLine() const {
  return QStringLiteral("Name generated on save: ") + prefixOf(recordName()) +
         QStringLiteral(" + number");
}

QString CrmNewOpportunityForm::stageName() const {
  // The empty case has to leave first: the upper bound below would be -1, and std::clamp needs its
  // bounds in order.
  if (pipeline_.stages.isEmpty()) return QStringLiteral("—");
  return pipeline_.stages[std::clamp(stageIndex_, 0, int(pipeline_.stages.size()) - 1)].name;
}

QVariantList CrmNewOpportunityForm::segments() const {
  QVariantList out;
  for (int i = 0; i < pipeline_.stages.size(); ++i) {
    // Stages up to and including the chosen one take their own colour, the later ones grey. With
    // stageIndex_ 1 of four stages, two are coloured and two grey. A colour that cannot be read
    // falls back to green.
    const QColor on = crmHexColor(pipeline_.stages[i].color).value_or(QColor::fromRgba(0xFF0F7B5F));
    out << QVariantMap{
        {"name", pipeline_.stages[i].name},
        {"color", (i <= stageIndex_ ? on : QColor::fromRgba(0xFFE9ECEF)).name(QColor::HexArgb)}};
  }
  return out;
}

QVariantList CrmNewOpportunityForm::tags() const {
  QVariantList out;
  // Chips need names, so none appear until the tags have been read. They then follow the order of
  // the options, not the order of picking.
  if (!controller_ || !controller_->tagOptions()) return out;
  for (const auto& tag : *controller_->tagOptions())
    if (tagIds_.contains(tag.id)) out << QVariantMap{{"id", tag.id}, {"label", tag.name}};
  return out;
}

QString CrmNewOpportunityForm::sourceText() const {
  if (!sourceId_ || !controller_ || !controller_->sourceOptions()) return {};
  for (const auto& source : *controller_->sourceOptions())
    if (source.id == *sourceId_) return source.name;
  return {};
}

QString CrmNewOpportunityForm::closeDateText() const {
  if (!closeDate_) return {};
  return formatDatePattern(QDateTime(*closeDate_, QTime(0, 0)), QStringLiteral("d MMM y"));
}

// Collects each group once, at its first appearance among the fields. The stable sort keeps that
// order for equal ranks: B(2), A(1), C(2) becomes A, B, C. Tab numbers depend on this order,
// General being 0 and the first group 1.
QList<CrmCustomFieldGroupEntity> CrmNewOpportunityForm::groups() const {
  QList<CrmCustomFieldGroupEntity> out;
  if (!controller_) return out;
  for (const auto& field : controller_->fieldDefinitions())
    if (field.group && std::none_of(out.begin(), out.end(),
                                    [&](const auto& g) { return g.id == field.group->id; }))
      out << *field.group;
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  return out;
}

QStringList CrmNewOpportunityForm::tabs() const {
  QStringList out{QStringLiteral("General")};
  for (const auto& group : groups()) out << group.name;
  return out;
}

// tab_ is stored unchecked and limited on reading. While a reload has emptied the definitions only
// General is left, so a stored 3 shows tab 0; with two groups it shows tab 2.
int CrmNewOpportunityForm::shownTab() const { return std::clamp(tab_, 0, int(tabs().size()) - 1); }

// What the user typed comes first, then a stored value, then the default. Only typed fields fall
// back to their default. This also covers fields whose tab was never opened, so their defaults are
// still sent.
QVariant CrmNewOpportunityForm::valueOf(const CrmCustomFieldEntity& field) const {
  if (texts_.contains(field.id)) return texts_.value(field.id);
  if (values_.contains(field.id)) return values_.value(field.id);
  if (isTyped(field) && hasDefaultText(field.defaultValue)) return defaultText(field.defaultValue);
  return {};
}

// Builds what the sheet draws for one field; "kind" selects the control. Drawing a text field also
// records its starting text in texts_, although the method is const.
QVariantMap CrmNewOpportunityForm::rowOf(const CrmCustomFieldEntity& field) const {
  const QString type = field.fieldType;
  QString kind = QStringLiteral("text");
  QString value;
  if (type == QLatin1String("boolean")) {
    kind = QStringLiteral("switch");
  } else if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
    kind = QStringLiteral("pick");
    const QVariant day = values_.value(field.id);
    // Only a real date is formatted, so a field without one shows an empty value instead of an
    // invalid day.
    if (day.typeId() == QMetaType::QDate)
      value = formatDatePattern(QDateTime(day.toDate(), QTime(0, 0)), QStringLiteral("d MMM y"));
  } else if (type == QLatin1String("select") || type == QLatin1String("multiselect")) {
    kind = QStringLiteral("pick");
    value = CrmFieldEditor::labelsOf(field, values_.value(field.id).toStringList());
  } else if (type == QLatin1String("formula")) {
    kind = QStringLiteral("formula");
    value = QStringLiteral("-");
  } else if (type == QLatin1String("user") || type == QLatin1String("relation") ||
             type == QLatin1String("file")) {
    kind = QStringLiteral("soon");
  } else {
    // Seeded once and then left alone, so a redraw does not overwrite typing, and setText()
    // recognises the editor's echo of the starting text as no change.
    if (!texts_.contains(field.id))
      texts_.insert(field.id, values_.contains(field.id) ? values_.value(field.id).toString()
                                                         : defaultText(field.defaultValue));
    value = texts_.value(field.id);
  }
  // "missing" needs both a flag from the last create attempt and a value that is still empty. The
  // mark goes away as soon as the field is filled and returns if it is emptied again.
  return {{"id", field.id},
          {"kind", kind},
          {"label", field.labelIn(formLanguage())},
          {"required", field.isRequired},
          {"missing", flagged_.contains(field.id) && isEmptyValue(valueOf(field))},
          {"value", value},
          {"on", values_.value(field.id).toBool()},
          {"multiline", type == QLatin1String("long_text")},
          {"number", type == QLatin1String("number") || type == QLatin1String("money")}};
}

QVariantList CrmNewOpportunityForm::rows() const {
  QVariantList out;
  if (!controller_) return out;
  const auto& all = controller_->fieldDefinitions();
  const int tab = shownTab();
  if (tab == 0) {
    QList<CrmCustomFieldEntity> general;
    for (const auto& field : all)
      if (!field.group) general << field;
    // Up to six general fields are shown in full. Beyond that the list is cut to the first four
    // plus any required ones, so a required field is not hidden behind "Show more".
    const bool cut = general.size() > 6 && !showAll_;
    for (int i = 0; i < general.size(); ++i)
      if (!cut || i < 4 || general[i].isRequired) out << rowOf(general[i]);
    return out;
  }
  // A tab above 0 exists only when there are groups, because shownTab() limits it to the tabs
  // present; tab - 1 is therefore a valid index.
  const qint64 groupId = groups()[tab - 1].id;
  for (const auto& field : all)
    if (field.group && field.group->id == groupId) out << rowOf(field);
  return out;
}

// Repeats the cut of rows() to count the hidden fields, so both must change together. With nine
// general fields, of which only the seventh is required, five are shown (the first four and the
// seventh) and the text is "Show more (4)".
QString CrmNewOpportunityForm::showMoreText() const {
  if (!controller_ || shownTab() != 0) return {};
  int general = 0;
  int shown = 0;
  for (const auto& field : controller_->fieldDefinitions()) {
    if (field.group) continue;
    if (general < 4 || field.isRequired) ++shown;
    ++general;
  }
  if (general <= 6) return {};
  if (showAll_) return QStringLiteral("Show less");
  return QStringLiteral("Show more (%1)").arg(general - shown);
}

// Converts by the type of the held value rather than by the field type, so valueOf() decides the
// branch. An unset field matches no branch and is left out of the request.
QList<CrmCustomFieldValue> CrmNewOpportunityForm::customValues() const {
  QList<CrmCustomFieldValue> out;
  if (!controller_) return out;
  for (const auto& field : controller_->fieldDefinitions()) {
    if (field.fieldType == QLatin1String("formula")) continue;
    const QVariant v = valueOf(field);
    QList<Json> values;
    if (v.typeId() == QMetaType::QString) {
      values = CrmFieldEditor::textValues(v.toString().trimmed());
    } else if (v.typeId() == QMetaType::Bool) {
      values = CrmFieldEditor::boolValues(v.toBool());
    } else if (v.typeId() == QMetaType::QDate) {
      const QDate day = v.toDate();
      // A date and time field gets the day's local midnight as the service stores times: in UTC,
      // so it is the same moment whatever zone reads it.
      const QString text = field.fieldType == QLatin1String("datetime")
                               ? CrmFieldEditor::utcIso(QDateTime(day, QTime(0, 0)))
                               : CrmFieldEditor::isoDay(day);
      values << Json{{"value", toStd(text)}};
    } else if (v.typeId() == QMetaType::QStringList) {
      values = CrmFieldEditor::codeValues(v.toStringList());
    }
    if (!values.isEmpty()) out << CrmCustomFieldValue{field.id, values};
  }
  return out;
}

// Judges by what customValues() would send, so the check and the request cannot disagree. Formula
// fields are skipped there and have to be skipped here too, or a required one would block every
// create.
QList<CrmCustomFieldEntity> CrmNewOpportunityForm::missingRequired() const {
  QList<CrmCustomFieldEntity> out;
  if (!controller_) return out;
  const auto values = customValues();
  for (const auto& field : controller_->fieldDefinitions()) {
    if (!field.isRequired || field.fieldType == QLatin1String("formula")) continue;
    if (std::none_of(values.begin(), values.end(),
                     [&](const auto& v) { return v.fieldId == field.id; }))
      out << field;
  }
  return out;
}

// Takes a snapshot of the form. A pipeline without stages leaves statusId as the entity's own
// default.
CrmNewOpportunity CrmNewOpportunityForm::request() const {
  CrmNewOpportunity o;
  o.pipelineId = pipeline_.id;
  if (!pipeline_.stages.isEmpty())
    o.statusId = pipeline_.stages[std::clamp(stageIndex_, 0, int(pipeline_.stages.size()) - 1)].id;
  o.sourceId = sourceId_;
  o.notes = notes_;
  o.closeDate = closeDate_;
  o.isTender = isTender_;
  o.tagIds = tagIds_;
  o.customFieldValues = customValues();
  return o;
}

// ---- Edits ----

void CrmNewOpportunityForm::step(int by) { setStageIndex(stageIndex_ + by); }

void CrmNewOpportunityForm::setStageIndex(int index) {
  // Ignoring an index outside the list makes step() stop at both ends: one back from stage 0 asks
  // for -1 and nothing changes.
  if (index < 0 || index >= pipeline_.stages.size()) return;
  stageIndex_ = index;
  emit changed();
}

void CrmNewOpportunityForm::choosePipeline(const CrmPipelineEntity& pipeline) {
  // Choosing the pipeline already shown keeps the stage and the tab and does not read its fields
  // again.
  if (pipeline.id == pipeline_.id) return;
  pipeline_ = pipeline;
  stageIndex_ = defaultStage(pipeline);
  values_.clear();
  tab_ = 0;
  emit changed();
  // Runs detached. When pipelines are switched quickly, the controller drops the answers to
  // earlier loads.
  if (controller_) detachLogged(controller_->loadFields(pipeline.id), "loading custom fields");
}

void CrmNewOpportunityForm::pickPipeline() {
  detachLogged(runPickPipeline(), "picking a pipeline");
}

QCoro::Task<void> CrmNewOpportunityForm::runPickPipeline() {
  QPointer<CrmNewOpportunityForm> self(this);
  // The picker takes the domains by reference, and the form can be gone while it is open, so it
  // works on a copy owned by this coroutine.
  const auto domains = domains_;
  const std::optional<qint64> current = pipeline_.id;
  const QVariant result = co_await crmShowPipelinePicker(domains, current);
  if (!self || !result.isValid() || result.isNull()) co_return;
  if (const auto picked = crmPipelineById(domains, result.toLongLong())) choosePipeline(*picked);
}

void CrmNewOpportunityForm::pickTags() { detachLogged(runPickTags(), "picking tags"); }

QCoro::Task<void> CrmNewOpportunityForm::runPickTags() {
  // The local shared pointer keeps the controller alive across the awaits even if the form is
  // destroyed meanwhile.
  auto controller = controller_;
  if (!controller) co_return;
  // Without options this tap only reads them and opens no picker; a later tap does. The same path
  // retries a read that failed.
  if (!controller->tagOptions()) {
    co_await controller->loadTags();
    co_return;
  }
  QPointer<CrmNewOpportunityForm> self(this);
  QVariantList options;
  for (const auto& tag : *controller->tagOptions())
    options << QVariantMap{{"id", QString::number(tag.id)}, {"label", tag.name}};
  QStringList picked;
  for (qint64 id : tagIds_) picked << QString::number(id);
  const QString title = QStringLiteral("Tags");
  const auto chosen = co_await crmPickOptions(options, picked, title, false);
  // Dismissing the picker leaves the tags as they were, while confirming an empty choice clears
  // them.
  if (!chosen || !self) co_return;
  tagIds_.clear();
  for (const auto& id : *chosen) {
    // The picker deals in string ids; one that is not a number is skipped rather than stored as 0.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (ok) tagIds_ << value;
  }
  emit changed();
}

void CrmNewOpportunityForm::removeTag(qint64 id) {
  tagIds_.removeAll(id);
  emit changed();
}

void CrmNewOpportunityForm::pickSource() { detachLogged(runPickSource(), "picking a source"); }

QCoro::Task<void> CrmNewOpportunityForm::runPickSource() {
  auto controller = controller_;
  if (!controller) co_return;
  if (!controller->sourceOptions()) {
    co_await controller->loadSources();
    co_return;
  }
  QPointer<CrmNewOpportunityForm> self(this);
  QVariantList options;
  for (const auto& source : *controller->sourceOptions())
    options << QVariantMap{{"id", QString::number(source.id)}, {"label", source.name}};
  QStringList picked;
  if (sourceId_) picked << QString::number(*sourceId_);
  const QString title = QStringLiteral("Source");
  const auto chosen = co_await crmPickOptions(options, picked, title, true);
  if (!chosen || !self) co_return;
  bool ok = false;
  // Confirming with nothing chosen makes value(0) an empty string. Its conversion fails, and that
  // clears the source. A dismissed picker has already returned above.
  const qint64 id = chosen->value(0).toLongLong(&ok);
  sourceId_ = ok ? std::optional<qint64>(id) : std::nullopt;
  emit changed();
}

void CrmNewOpportunityForm::pickCloseDate() {
  detachLogged(runPickCloseDate(), "picking the close date");
}

QCoro::Task<void> CrmNewOpportunityForm::runPickCloseDate() {
  QPointer<CrmNewOpportunityForm> self(this);
  const std::optional<QDate> start = closeDate_;
  const QString title = QStringLiteral("Close date");
  const std::optional<DateRange> picked = co_await DateSheet::pickDay(start, title);
  // No range means the picker was dismissed and the date stays. A range without a start is an
  // answer too, and it clears the date.
  if (!picked || !self) co_return;
  closeDate_ = picked->from;
  emit changed();
}

void CrmNewOpportunityForm::setTender(bool on) {
  if (isTender_ == on) return;
  isTender_ = on;
  emit changed();
}

void CrmNewOpportunityForm::selectTab(int index) {
  tab_ = index;
  emit changed();
}

void CrmNewOpportunityForm::toggleShowAll() {
  showAll_ = !showAll_;
  emit changed();
}

void CrmNewOpportunityForm::setText(qint64 fieldId, const QString& text) {
  // An editor tells its text also when it is drawn with the text it was given: nothing changed.
  if (texts_.contains(fieldId) && texts_.value(fieldId) == text) return;
  texts_.insert(fieldId, text);
  values_.insert(fieldId, text);
  // Only a flagged field's red mark depends on the text while typing.
  if (flagged_.contains(fieldId)) emit changed();
}

void CrmNewOpportunityForm::setValue(qint64 fieldId, const QVariant& value) {
  // A switch tells its value also when the form's own change moved it: nothing changed then.
  if (values_.contains(fieldId) && values_.value(fieldId) == value) return;
  values_.insert(fieldId, value);
  emit changed();
}

void CrmNewOpportunityForm::tapField(qint64 fieldId) {
  if (!controller_) return;
  for (const auto& field : controller_->fieldDefinitions())
    if (field.id == fieldId) detachLogged(runTapField(field), "editing a custom field");
}

// Takes the field by value, because a reload can empty the controller's definitions while a picker
// is open.
QCoro::Task<void> CrmNewOpportunityForm::runTapField(CrmCustomFieldEntity field) {
  QPointer<CrmNewOpportunityForm> self(this);
  const QString type = field.fieldType;
  const QString label = field.labelIn(formLanguage());
  if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
    std::optional<QDate> start;
    if (values_.value(field.id).typeId() == QMetaType::QDate)
      start = values_.value(field.id).toDate();
    const std::optional<DateRange> picked = co_await DateSheet::pickDay(start, label);
    if (!picked || !self) co_return;
    // As with the close date, an answer without a day removes the value, so the field counts as
    // unset again.
    if (picked->from)
      values_.insert(field.id, *picked->from);
    else
      values_.remove(field.id);
    emit changed();
  } else if (type == QLatin1String("select") || type == QLatin1String("multiselect")) {
    QVariantList options;
    for (const auto& option : field.options)
      options << QVariantMap{{"id", option.code}, {"label", option.label}};
    const QStringList picked = values_.value(field.id).toStringList();
    const bool single = type == QLatin1String("select");
    const auto chosen = co_await crmPickOptions(options, picked, label, single);
    if (!chosen || !self) co_return;
    // An empty choice is stored as an empty list, which isEmptyValue() treats as no value.
    values_.insert(field.id, *chosen);
    emit changed();
  } else if (type == QLatin1String("user") || type == QLatin1String("relation") ||
             type == QLatin1String("file")) {
    comingSoon();
  }
}

void CrmNewOpportunityForm::retryFields() {
  if (controller_) detachLogged(controller_->loadFields(pipeline_.id), "loading custom fields");
}

void CrmNewOpportunityForm::toggleContact() {
  contactOpen_ = !contactOpen_;
  emit changed();
}

void CrmNewOpportunityForm::comingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

void CrmNewOpportunityForm::create() { detachLogged(runCreate(), "creating an opportunity"); }

// Flags and reports missing required fields first, and sends the request only when there are none.
QCoro::Task<void> CrmNewOpportunityForm::runCreate() {
  auto controller = controller_;
  if (!controller) co_return;
  const auto missing = missingRequired();
  // Flags are rebuilt on each attempt, so a field filled since the last one loses its mark.
  flagged_.clear();
  for (const auto& field : missing) flagged_.insert(field.id);
  if (!missing.isEmpty()) {
    const auto& first = missing.first();
    // Opens the tab of the first missing field. Group i sits on tab i + 1 because General is tab
    // 0, so a field in the second group opens tab 2.
    tab_ = 0;
    if (first.group) {
      const auto all = groups();
      for (int i = 0; i < all.size(); ++i)
        if (all[i].id == first.group->id) tab_ = i + 1;
    }
    showAll_ = true;
    QStringList names;
    for (const auto& field : missing)
      names << field.labelIn(formLanguage()) + QStringLiteral(" (") +
                   (field.group ? field.group->name : QStringLiteral("General")) + ')';
    emit changed();
    AppRouter::showSnackBar(QStringLiteral("Fill in ") + names.join(QStringLiteral(", ")), true);
    co_return;
  }
  emit changed();
  QPointer<CrmNewOpportunityForm> self(this);
  // Kept from before the await: the user may switch pipelines while the request runs, and the
  // result must name the one it was sent for.
  const qint64 pipelineId = pipeline_.id;
  CrmNewOpportunity body = request();
  const CrmCreateResult result = co_await controller->create(std::move(body));
  if (!self) co_return;
  if (!result.created) {
    // No error while a create is still running means this call was refused as a second tap. It
    // stays silent, since the first call reports its own outcome. After a real failure creating()
    // is false again and a message is shown.
    if (!result.error && controller->creating()) co_return;
    AppRouter::showSnackBar(result.error.value_or(QStringLiteral("Couldn't create it")), true);
    co_return;
  }
  emit closed(QVariant::fromValue(CrmNewOpportunityResult{*result.created, pipelineId}));
}

#include "moc_crm_new_opportunity_form.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
