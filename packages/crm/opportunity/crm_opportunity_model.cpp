/*
 * Turns the controller's state into the maps and lists the page binds to, and the page's taps into
 * saves, moves and pickers. componentComplete() registers a controller of the model's own, whose
 * changed() signal runs rebuild(); that recomputes the shown parts and signals those that differ.
 * Actions go the other way, mostly as detached coroutines that call the controller, and the result
 * comes back through changed(). A field is named by a string key: the enum text for a built-in
 * field, the decimal id for a custom one. Values being saved are read from the controller under
 * that key and shown in place of the stored ones.
 */
#include "crm/opportunity/crm_opportunity_model.h"

#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "crm/crm_refresh.h"
#include "crm/fields/crm_field_editor.h"
#include "crm/fields/crm_record_sections.h"
#include "crm/opportunity/crm_stage_picker.h"
#include "crm/records/crm_pickers.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>

namespace {
using Field = CrmOpportunityField;

// The same text the controller hands to saveField, so shownValue() and isSaving() look up the
// right field.
QString oppKey(Field field) { return enumText(field); }

// HexArgb keeps the alpha part, which the default form of name() leaves out: 0xFFE4E7EB becomes
// "#ffe4e7eb".
QString oppColorText(const QColor& color) { return color.name(QColor::HexArgb); }

QString oppDot(const std::optional<QString>& text) { return CrmRecordSections::dot(text); }

// Writes the fewest digits that still read back as the same number, with the separators of the
// default locale: 2.50 gives 2.5 and 3.0 gives 3.
QString oppNumber(double value) {
  return QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

// A missing or empty currency leaves the text without a trailing space.
QString oppWithCurrency(const QString& text, const std::optional<QString>& currency) {
  return currency && !currency->isEmpty() ? text + ' ' + *currency : text;
}

// A phone the service can keep whole: "+", the country code and the number (8 to 15 digits).
bool oppIsInternationalPhone(const QString& text) {
  // Only the leading plus and the permitted characters are checked here; the digits are counted
  // below, because spaces, brackets and dashes do not count towards the length. "+40 722 123 456"
  // has 11 digits and passes, "0722 123 456" fails for want of the plus.
  static const QRegularExpression shape(QStringLiteral("^\\+[0-9 ()./-]+$"));
  if (!shape.match(text).hasMatch()) return false;
  qsizetype digits = 0;
  for (QChar c : text) digits += c.isDigit() ? 1 : 0;
  return digits >= 8 && digits <= 15;
}

QString oppLanguage() { return LocalizationLoader::instance().currentLanguage(); }
}  // namespace

QString crmStageAge(const QDateTime& since, const QDateTime& now) {
  // Whole days, rounded down, as are the units below. 13 days give "13d", 14 give "2w", 59 give
  // "8w", 60 give "2mo", 729 give "24mo" and 730 give "2y".
  const qint64 days = since.secsTo(now) / 86400;
  if (days >= 1) {
    if (days < 14) return QString::number(days) + 'd';
    if (days < 60) return QString::number(days / 7) + 'w';
    if (days < 730) return QString::number(days / 30) + QStringLiteral("mo");
    return QString::number(days / 365) + 'y';
  }
  // Less than a day: 90 minutes give "1h", 59 minutes "just now". A start in the future gives a
  // negative count and so ends at "just now" too.
  const qint64 hours = since.secsTo(now) / 3600;
  if (hours >= 1) return QString::number(hours) + 'h';
  return QStringLiteral("just now");
}

CrmOpportunityModel::CrmOpportunityModel(QObject* parent) : QObject(parent) {}

CrmOpportunityModel::~CrmOpportunityModel() {
  // There is no controller if componentComplete() never ran. Coroutines that hold their own
  // pointer can keep the controller alive for a while after it leaves the registry.
  if (controller_) ControllerRegistry::instance().remove<CrmOpportunityController>(tag_);
}

// The controller is made here and not in the constructor, because QML has set opportunityId_ only
// by now.
void CrmOpportunityModel::componentComplete() {
  // The model's address keeps the tag unique among living models, so two pages on the same
  // opportunity do not share a controller.
  tag_ = QStringLiteral("crm_opportunity_") + QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<CrmOpportunityController>(opportunityId_), tag_);
  connect(controller_.get(), &CrmOpportunityController::changed, this,
          &CrmOpportunityModel::rebuild);
  emit idChanged();
  // Gives the page its first state without waiting for the next changed().
  rebuild();
}

// ---- What the page shows ----

void CrmOpportunityModel::rebuild() {
  // Runs on each changed() of the controller, so it has to stay cheap for parts that did not
  // change: each is built anew, compared, and signalled only when different.
  if (!controller_) return;
  const auto& c = *controller_;
  // One reading of the clock for the whole pass, so the stage age, tasks and meetings are measured
  // from the same moment.
  const QDateTime now = Clock::current().now();
  // Stores the fresh value before signalling, so a handler that reads the property already sees
  // the new one.
  auto update = [](auto& held, auto fresh, auto signal) {
    if (held == fresh) return;
    held = std::move(fresh);
    signal();
  };
  // A held detail wins over everything else: the page stays "ready" while a reload runs or after
  // one has failed.
  QString state = c.detail() ? QStringLiteral("ready")
                             : (c.failed() ? QStringLiteral("failed") : QStringLiteral("loading"));
  update(state_, state, [this] { emit stateChanged(); });
  // Built before the check below, so the tabs are there even while no detail is.
  update(tabs_, buildTabs(), [this] { emit tabsChanged(); });
  // The other parts are left as they are until a detail exists.
  if (!c.detail()) return;
  const auto& d = *c.detail();
  update(header_, buildHeader(d), [this] { emit headerChanged(); });
  update(progress_, buildProgress(d, now), [this] { emit progressChanged(); });
  update(cards_, buildCards(d), [this] { emit cardsChanged(); });
  update(links_, buildLinks(d), [this] { emit linksChanged(); });
  update(products_, buildProducts(), [this] { emit productsChanged(); });
  update(tasks_, buildTasks(now), [this] { emit tasksChanged(); });
  update(meetings_, buildMeetings(now), [this] { emit meetingsChanged(); });
}

QVariantList CrmOpportunityModel::buildTabs() const {
  const auto& c = *controller_;
  // Matched to kTabLabels by position: products, tasks and meetings sit at 2, 4 and 5, and the
  // empty entries are tabs without a count. A label added or moved there needs its entry here in
  // the same place, or the loop below reads the wrong one or past the end.
  const QString counts[] = {{},
                            {},
                            CrmRecordSections::count(c.products()),
                            {},
                            CrmRecordSections::count(c.tasks()),
                            CrmRecordSections::count(c.meetings())};
  QVariantList out;
  for (int i = 0; i < kTabLabels.size(); ++i)
    out << QVariantMap{{"label", kTabLabels[i]}, {"count", counts[i]}};
  return out;
}

QVariantMap CrmOpportunityModel::buildHeader(const CrmOpportunityDetailEntity& d) const {
  const QString key = oppKey(Field::tags);
  const auto pending = controller_->shownValue(key);
  // While tags are being saved, the pending value is the list that pickTags() stored in the
  // variant. A value of another type is ignored and the stored tags are shown.
  const QList<CrmOpportunityTagRef> shown =
      pending && pending->canConvert<QList<CrmOpportunityTagRef>>()
          ? pending->value<QList<CrmOpportunityTagRef>>()
          : d.tags.toList();
  QVariantList tags;
  for (const auto& tag : shown) tags << CrmFieldEditor::tagChip(tag);
  return {{"tagsBusy", controller_->isSaving(key)},
          {"pipelineName", d.pipelineName.value_or(QString())},
          {"number", d.number.value_or(QString())},
          {"name", d.name},
          {"amount", crmAmount(d.value, d.currency).value_or(QString())},
          {"tags", tags}};
}

QVariantMap CrmOpportunityModel::buildProgress(const CrmOpportunityDetailEntity& d,
                                               const QDateTime& now) const {
  const auto& c = *controller_;
  const auto& stages = c.stages();
  const auto pipeline = c.pipeline();
  const bool busy = c.moving();
  // Stays -1 when the opportunity has no stage or the stage is not in the loaded list. Then no
  // segment takes its stage's colour, the step back is disabled and no "next" is offered.
  int i = -1;
  if (d.stage)
    for (int k = 0; k < stages.size(); ++k)
      if (stages[k].id == d.stage->id) {
        i = k;
        break;
      }
  QVariantList segments;
  for (int k = 0; k < stages.size(); ++k) {
    // Stages up to and including the current one take their own colour, or the fallback when
    // theirs cannot be read; later ones take the neutral colour. With four stages and i = 1,
    // segments 0 and 1 are coloured, 2 and 3 are not.
    const QColor on = crmHexColor(stages[k].color).value_or(QColor::fromRgba(0xFF0F7B5F));
    segments << QVariantMap{{"name", stages[k].name},
                            {"color", oppColorText(k <= i ? on : QColor::fromRgba(0xFFE4E7EB))}};
  }
  // Any kind other than OPEN counts as closed, and a closed stage shows no probability.
  const bool closed = d.stage && d.stage->kind != QLatin1String("OPEN");
  // These flags are more than decoration: moveBack(), moveNext() and pickStage() read them back
  // from progress_ to decide whether they may act. That is why backEnabled also requires a
  // pipeline, which moveBack() dereferences without another check.
  QVariantMap out{{"segments", segments},
                  {"backEnabled", !busy && i >= 1 && pipeline.has_value()},
                  {"busy", busy},
                  {"canPick", !busy && !c.pipelines().isEmpty()},
                  {"pipelineName", d.pipelineName.value_or(QString())},
                  {"stageName", d.stage ? d.stage->name : QStringLiteral("No stage")},
                  {"stageColor", oppDot(d.stage ? d.stage->color : std::nullopt)},
                  {"age", d.statusSince ? crmStageAge(*d.statusSince, now) : QString()},
                  {"probability",
                   d.probability && !closed
                       ? QString::number(qRound(*d.probability)) + QStringLiteral("% probability")
                       : QString()},
                  {"lostWaiting", lostMoveWaiting_.has_value()}};
  // On the last stage the entry is left out. moveNext() then reads an empty map, finds "enabled"
  // false and does nothing.
  if (i >= 0 && i + 1 < stages.size()) {
    const auto& next = stages[i + 1];
    out["next"] = QVariantMap{{"name", next.name},
                              {"color", oppDot(next.color)},
                              {"enabled", !busy && pipeline.has_value()}};
  }
  return out;
}

// Builds the rows first and wraps them into cards at the end: the General card collects the
// built-in fields and ungrouped custom ones, and each custom-field group gets a card of its own.
// The row keys are what the page passes back to submitText(), tapField() and flip().
QVariantList CrmOpportunityModel::buildCards(const CrmOpportunityDetailEntity& d) const {
  const auto& c = *controller_;
  const QString lang = oppLanguage();
  using E = CrmFieldEditor;
  auto shown = [&](Field f, const std::optional<QString>& stored) {
    return E::shownText(c, oppKey(f), stored).value_or(QString());
  };
  // For rows edited in place. submitText() hands over the trimmed text as the pending value, so a
  // string found here is what the user typed and goes before the stored text, even when it is
  // empty.
  auto inlineText = [&](Field f, const std::optional<QString>& stored) {
    const auto pending = c.shownValue(oppKey(f));
    return pending && pending->typeId() == QMetaType::QString ? pending->toString()
                                                              : stored.value_or(QString());
  };
  auto busy = [&](Field f) { return c.isSaving(oppKey(f)); };
  QVariantList general;
  {
    // The pending value of the owner is just the picked name. Until the detail comes back there is
    // neither an id nor a photo, so the avatar is made from the name alone.
    const auto pending = c.shownValue(oppKey(Field::owner));
    QVariantMap owner = E::row("person", oppKey(Field::owner), "person", "Responsible", QString(),
                               busy(Field::owner));
    if (pending && pending->typeId() == QMetaType::QString) {
      owner["value"] = pending->toString();
      owner["avatar"] =
          crmInitialsAvatar(pending->toString(), pending->toString(), CrmAvatarRule::photo);
    } else if (d.owner && !d.owner->name.isEmpty()) {
      owner["value"] = d.owner->name;
      QVariantMap avatar = crmInitialsAvatar(d.owner->name, d.owner->id, CrmAvatarRule::photo);
      // Only the stored owner has a photo address to add to the avatar.
      avatar["photo"] = crmPhotoAddress(d.owner->photoUrl.value_or(QString()));
      owner["avatar"] = avatar;
    }
    owner["chevron"] = true;
    general << owner;
  }
  QVariantMap source = E::row("value", oppKey(Field::source), "globeIcon", "Source",
                              shown(Field::source, d.sourceName), busy(Field::source));
  source["chevron"] = true;
  general << source;
  QVariantMap phone = E::row("inline", oppKey(Field::phone), "phoneLine", "Phone",
                             inlineText(Field::phone, d.phone), busy(Field::phone));
  phone["keyboard"] = QStringLiteral("phone");
  general << phone;
  QVariantMap notes = E::row("inline", oppKey(Field::notes), "documentText", "Notes",
                             inlineText(Field::notes, d.notes), busy(Field::notes));
  notes["multiline"] = true;
  general << notes;
  // Has no CrmOpportunityField behind it, hence the literal key and a busy state that is always
  // false.
  general << E::row("readonly", QStringLiteral("createdAt"), "calendar", "Created At",
                    d.createdAt ? E::dayTime(d.createdAt->toLocalTime()) : QString(), false);
  std::optional<QString> closeDate;
  // Converted to local time before formatting, so the day shown is the one in the user's time
  // zone.
  if (d.closeDate) closeDate = E::day(d.closeDate->toLocalTime());
  general << E::row("value", oppKey(Field::closeDate), "clockIcon", "Close Date",
                    shown(Field::closeDate, closeDate), busy(Field::closeDate));
  QVariantMap reason =
      E::row("value", oppKey(Field::reason), "flag", "Close reason",
             shown(Field::reason, d.reason ? std::optional<QString>(d.reason->name) : std::nullopt),
             busy(Field::reason));
  reason["chevron"] = true;
  general << reason;
  QVariantMap comment =
      E::row("inline", oppKey(Field::closeComment), "message", "Close comment",
             inlineText(Field::closeComment, d.closeComment), busy(Field::closeComment));
  comment["multiline"] = true;
  general << comment;

  // Group cards in the order their group first appears.
  QStringList groupKeys;
  // Both maps sort by key, so groupKeys carries the order in which the cards appear.
  QMap<QString, QString> groupTitles;
  QMap<QString, QVariantList> groupRows;
  // The first row of a group fixes its place and title; later rows with the same key are only
  // appended.
  auto addGrouped = [&](const QString& key, const QString& title, const QVariantMap& row) {
    if (!groupKeys.contains(key)) {
      groupKeys << key;
      groupTitles.insert(key, title);
    }
    groupRows[key] << row;
  };
  const auto fields = c.customFields();
  // With definitions at hand, a row is made for each defined field, also those without a stored
  // value, so that they can be filled in.
  if (!fields.isEmpty()) {
    for (const auto& field : fields) {
      // Stays empty when the opportunity holds no value for this field; customRow() receives it
      // either way.
      std::optional<CrmCustomFieldDisplay> display;
      for (const auto& value : d.customFields)
        if (value.fieldId == field.id) {
          display = value;
          break;
        }
      // Grouped by the group's id here, so two groups that share a name still get separate cards.
      const QVariantMap row = E::customRow(field, display, c, lang);
      if (field.group)
        addGrouped(QString::number(field.group->id), field.group->name, row);
      else
        general << row;
    }
  } else {
    // No definitions for this pipeline (yet): what is stored, read only.
    for (const auto& value : d.customFields) {
      // A stored value brings only the name of its group, so the name serves as both key and
      // title.
      const QVariantMap row = E::readOnlyRow(value, lang);
      if (value.groupName)
        addGrouped(*value.groupName, *value.groupName, row);
      else
        general << row;
    }
  }
  // Added after the custom fields, which makes it the last row of the General card.
  QVariantMap tender =
      E::row("switch", oppKey(Field::isTender), "squareCheckedIcon", "Is tender",
             E::shownBool(c, oppKey(Field::isTender), d.isTender), busy(Field::isTender));
  general << tender;

  auto card = [&](const QString& key, const QString& title, QVariantList rows) {
    // Whether a card is open or expanded is kept in the controller under the card's key, so it
    // outlives the rebuilt list.
    return CrmRecordSections::card(key, title, std::move(rows), c.openSections().contains(key),
                                   c.expandedSections().contains(key));
  };
  QVariantList out{card(QStringLiteral("general"), QStringLiteral("General"), general)};
  for (const auto& key : groupKeys) out << card(key, groupTitles.value(key), groupRows.value(key));
  return out;
}

// Describes the contact and company rows. The flag `linked` tells whether the row stands for a
// stored link; it is off while a new choice is being saved.
QVariantList CrmOpportunityModel::buildLinks(const CrmOpportunityDetailEntity& d) const {
  const auto& c = *controller_;
  auto link = [&](Field field, const QString& label, const std::optional<qint64>& id,
                  const std::optional<QString>& name, const QString& second, bool avatar) {
    const QString key = oppKey(field);
    const auto pending = c.shownValue(key);
    std::optional<QString> shownName = name;
    bool linked = id.has_value();
    // The pending value is only the name of the picked record, and an empty one shows as no name.
    // The second line is dropped too, because it belongs to the record linked before.
    if (pending) {
      const QString text = pending->toString();
      shownName = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
      linked = false;
    }
    QVariantMap out{{"which", field == Field::contact ? "contact" : "company"},
                    {"label", label},
                    {"name", shownName.value_or(QString())},
                    {"second", linked ? second : QString()},
                    {"busy", c.isSaving(key)},
                    {"linked", linked}};
    // The avatar is made with the record's id once the link is stored, and with the name while a
    // change is pending or no id is known.
    if (avatar && shownName)
      out["avatar"] = crmInitialsAvatar(
          *shownName, pending || !id ? *shownName : QString::number(id.value_or(0)),
          CrmAvatarRule::photo);
    return out;
  };
  std::optional<qint64> contactId;
  std::optional<QString> contactName;
  QString second;
  if (d.contact) {
    contactId = d.contact->contactId;
    contactName = d.contact->name;
    // The phone goes first; the email is used only when there is no phone.
    second = d.contact->phone.value_or(d.contact->email.value_or(QString()));
  }
  std::optional<qint64> companyId;
  std::optional<QString> companyName;
  if (d.company) {
    companyId = d.company->id;
    companyName = d.company->name;
  }
  return {link(Field::contact, "Contact", contactId, contactName, second, true),
          link(Field::company, "Company", companyId, companyName, QString(), false)};
}

QVariantMap CrmOpportunityModel::buildProducts() const {
  const auto& section = controller_->products();
  QVariantList rows;
  // Added up regardless of currency; whether the sum may be shown is decided after the loop.
  double sum = 0;
  bool oneCurrency = true;
  for (const auto& p : section.items) {
    const double total = p.quantity * p.unitPrice;
    sum += total;
    // Each row is compared with the first, so one row that differs is enough to hide the total.
    // Two at 10 EUR and one at 5 EUR total 25 EUR; with the last one in USD the total stays empty.
    if (p.currency != section.items.first().currency) oneCurrency = false;
    rows << QVariantMap{{"id", p.id},
                        {"name", p.name},
                        {"line", oppNumber(p.quantity) + QStringLiteral(" × ") +
                                     oppWithCurrency(oppNumber(p.unitPrice), p.currency)},
                        {"total", oppWithCurrency(oppNumber(total), p.currency)}};
  }
  // A sum over several currencies means nothing: the total shows only when they agree.
  QString total;
  // The check for rows also protects first(), which must not be called on an empty list.
  if (!rows.isEmpty() && oneCurrency)
    total = oppWithCurrency(oppNumber(sum), section.items.first().currency);
  return {{"state", CrmRecordSections::state(section)}, {"rows", rows}, {"total", total}};
}

QVariantMap CrmOpportunityModel::buildTasks(const QDateTime& now) const {
  return CrmRecordSections::tasks(controller_->tasks(), now);
}

QVariantMap CrmOpportunityModel::buildMeetings(const QDateTime& now) const {
  return CrmRecordSections::meetings(controller_->meetings(), now);
}

// ---- Actions ----

void CrmOpportunityModel::retry() {
  if (controller_) detachLogged(controller_->load(), "loading a CRM opportunity");
}

void CrmOpportunityModel::refresh() {
  if (!controller_) return;
  detachLogged(crmHeldRefresh(this, &CrmOpportunityModel::refreshing_,
                              &CrmOpportunityModel::refreshingChanged, runRefresh()),
               "refreshing a CRM opportunity");
}

QCoro::Task<void> CrmOpportunityModel::runRefresh() {
  // A pointer of its own keeps the controller alive until the refresh ends, even if the page is
  // closed meanwhile.
  auto controller = controller_;
  // A QCoro task starts running when it is called, so the detail and the open tab's section are
  // read side by side; the awaits below only collect them. The tab is looked at before the first
  // await, so the model is not needed afterwards.
  QCoro::Task<void> detail = controller->load();
  std::optional<QCoro::Task<void>> section;
  if (tab_ == Tab::products) section = controller->loadProducts();
  if (tab_ == Tab::tasks) section = controller->loadTasks();
  if (tab_ == Tab::meetings) section = controller->loadMeetings();
  co_await awaitLogged(std::move(detail), "refreshing a CRM opportunity");
  if (section) co_await awaitLogged(std::move(*section), "refreshing an opportunity's section");
}

void CrmOpportunityModel::selectTab(int index) {
  // An index outside the labels is ignored, which keeps the cast to Tab within its values.
  if (!controller_ || index < 0 || index >= kTabLabels.size()) return;
  tab_ = Tab(index);
  // open() loads a section the first time only, so switching back and forth sends no further
  // requests.
  if (tab_ == Tab::products) controller_->open(CrmOpportunitySectionKind::products);
  if (tab_ == Tab::tasks) controller_->open(CrmOpportunitySectionKind::tasks);
  if (tab_ == Tab::meetings) controller_->open(CrmOpportunitySectionKind::meetings);
  // Signalled by hand, because the selected tab is not part of tabs_ and the comparison in
  // rebuild() would not notice it.
  emit tabsChanged();
  rebuild();
}

void CrmOpportunityModel::copyNumber() {
  // Takes the number from the header as shown; without one nothing is copied and no message
  // appears.
  const QString number = header_.value("number").toString();
  if (number.isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(number);
  AppRouter::showSnackBar(QStringLiteral("Copied ") + number);
}

void CrmOpportunityModel::moveBack() {
  // The flag guarantees that no move was running and a pipeline was known when progress_ was
  // built.
  if (!controller_ || !progress_.value("backEnabled").toBool()) return;
  const auto pipeline = controller_->pipeline();
  const auto& stages = controller_->stages();
  const auto& d = controller_->detail();
  // Starts at 1, since the first stage has none before it. With the current stage at index 2, the
  // move goes to index 1.
  for (int k = 1; k < stages.size(); ++k)
    if (d && d->stage && stages[k].id == d->stage->id) {
      detachLogged(moveTo(*pipeline, stages[k - 1]), "moving a CRM opportunity");
      return;
    }
}

// Mirror of moveBack(): the loop ends one before the last stage, so k + 1 is always a valid index.
void CrmOpportunityModel::moveNext() {
  if (!controller_ || !progress_.value("next").toMap().value("enabled").toBool()) return;
  const auto pipeline = controller_->pipeline();
  const auto& stages = controller_->stages();
  const auto& d = controller_->detail();
  for (int k = 0; k + 1 < stages.size(); ++k)
    if (d && d->stage && stages[k].id == d->stage->id) {
      detachLogged(moveTo(*pipeline, stages[k + 1]), "moving a CRM opportunity");
      return;
    }
}

void CrmOpportunityModel::pickStage() {
  // canPick is off while a move runs and until the pipelines are loaded.
  if (controller_ && progress_.value("canPick").toBool())
    detachLogged(runPickStage(), "picking a CRM stage");
}

void CrmOpportunityModel::retryLostMove() {
  if (!lostMoveWaiting_) return;
  // Copies the pair out before calling moveTo(), which clears lostMoveWaiting_ once the reasons
  // are read.
  const auto [pipeline, stage] = *lostMoveWaiting_;
  detachLogged(moveTo(pipeline, stage), "moving a CRM opportunity");
}

// All stage changes of the page end up here: the steps back and forward, the picker and the
// repeated lost move. It settles the reason first when one is required and only then asks the
// controller to move, so leaving the reason sheet leaves the opportunity where it is.
QCoro::Task<void> CrmOpportunityModel::moveTo(CrmPipelineEntity pipeline, CrmStageEntity stage) {
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  std::optional<qint64> reason;
  // A move elsewhere ends a lost move still waiting for its reasons: its row goes, and its
  // "Try again" can no longer send the opportunity to the lost stage.
  if (lostMoveWaiting_ && !(stage.kind == CrmStageKind::lost && pipeline.requiresOutcomeReason)) {
    lostMoveWaiting_.reset();
    rebuild();
  }
  // Both conditions are needed: a lost stage in a pipeline that asks for no outcome reason is
  // moved to directly.
  if (stage.kind == CrmStageKind::lost && pipeline.requiresOutcomeReason) {
    const CrmLostReasons reasons = co_await controller->lostReasons();
    if (!self) co_return;
    if (!reasons) {
      // Unread reasons are not "no reasons": the move waits until they can be offered.
      lostMoveWaiting_ = std::make_pair(pipeline, stage);
      rebuild();
      AppRouter::showSnackBar(QStringLiteral("Couldn't load the lost reasons"), true);
      co_return;
    }
    // The reasons are there, so the waiting row can go before the sheet opens, whatever the user
    // does in it.
    lostMoveWaiting_.reset();
    rebuild();
    // An empty list means that no reasons are defined; the move is then sent without one.
    if (!reasons->isEmpty()) {
      QVariantList options;
      for (const auto& r : *reasons)
        options << QVariantMap{{"id", QString::number(r.id)}, {"label", r.name}};
      const QString title = QStringLiteral("Why was it lost?");
      const QStringList none;
      const auto chosen = co_await crmPickOptions(options, none, title, true);
      // Closing the sheet or confirming it without a choice cancels the move.
      if (!chosen || chosen->isEmpty() || !self) co_return;
      bool ok = false;
      // The sheet works with text ids, so the choice is turned back into a number; text that does
      // not convert leaves the reason empty.
      const qint64 id = chosen->first().toLongLong(&ok);
      if (ok) reason = id;
    }
  }
  const std::optional<QString> message = co_await controller->move(stage, reason);
  // No message means that the move succeeded or was ignored because another was running; neither
  // is announced.
  if (message && self) AppRouter::showSnackBar(*message, true);
}

QCoro::Task<void> CrmOpportunityModel::runPickStage() {
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  // A copy, because the controller may replace its detail while the picker is open.
  const auto d = controller->detail();
  if (!d) co_return;
  std::optional<qint64> stageId;
  if (d->stage) stageId = d->stage->id;
  const auto picked = co_await crmPickStage(d->pipelineId, controller->pipelines(), stageId);
  if (!picked || !self) co_return;
  // Picking the stage the opportunity was in when the picker opened sends nothing.
  if (stageId && picked->second.id == *stageId) co_return;
  co_await moveTo(picked->first, picked->second);
}

QCoro::Task<void> CrmOpportunityModel::runSave(QString key, CrmOpportunityChange change,
                                               std::optional<QVariant> shown) {
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  const std::optional<QString> message = co_await controller->updateField(change, shown);
  // A message comes only with a failure. saveFailed() carries the key, so the page can tell which
  // field it concerns.
  if (message && self) {
    AppRouter::showSnackBar(*message, true);
    emit saveFailed(key);
  }
}

// Takes the definition by value: the callers pass an element of a temporary list, which is gone
// before the save ends.
QCoro::Task<void> CrmOpportunityModel::runCustom(CrmCustomFieldEntity field, QList<Json> values,
                                                 QVariant shown) {
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  const std::optional<QString> message =
      co_await controller->updateCustomField(field.id, values, shown);
  if (message && self) {
    AppRouter::showSnackBar(*message, true);
    emit saveFailed(CrmFieldSaving::customKey(field.id));
  }
}

void CrmOpportunityModel::submitText(const QString& key, const QString& text) {
  if (!controller_ || !controller_->detail()) return;
  const QString trimmed = text.trimmed();
  bool numeric = false;
  // Decides which kind of field is meant: a key such as "42" converts to a custom field's id,
  // while an enum text does not convert and falls through to the built-in fields.
  const qint64 fieldId = key.toLongLong(&numeric);
  if (numeric) {
    // customFields() returns only definitions of the current pipeline, so a row left over from
    // another pipeline is not found and is reported as failed below.
    for (const auto& field : controller_->customFields())
      if (field.id == fieldId) {
        detachLogged(runCustom(field, CrmFieldEditor::textValues(trimmed), trimmed),
                     "saving a custom field");
        return;
      }
    emit saveFailed(key);
    return;
  }
  // These three are the fields edited in place; any other key leaves the loop without effect.
  for (Field f : {Field::phone, Field::notes, Field::closeComment}) {
    if (key != oppKey(f)) continue;
    // An empty phone skips the check and is sent as empty text.
    if (f == Field::phone && !trimmed.isEmpty() && !oppIsInternationalPhone(trimmed)) {
      // The service keeps only the digits: without the country code the number would be lost.
      AppRouter::showSnackBar(
          QStringLiteral("Write the phone with its country code, such as +40 722 123 456"), true);
      emit saveFailed(key);
      return;
    }
    detachLogged(runSave(key, CrmOpportunityChange{f, trimmed}, QVariant(trimmed)),
                 "saving an opportunity field");
  }
}

void CrmOpportunityModel::tapField(const QString& key) {
  // A field whose save is still running does not open its editor again.
  if (!controller_ || !controller_->detail() || controller_->isSaving(key)) return;
  const auto& d = *controller_->detail();
  QPointer<QObject> page(this);
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (numeric) {
    for (const auto& field : controller_->customFields()) {
      if (field.id != fieldId) continue;
      std::optional<CrmCustomFieldDisplay> display;
      for (const auto& value : d.customFields)
        if (value.fieldId == fieldId) display = value;
      auto controller = controller_;
      // Holds the controller and not the model, so the editor can still save after the page is
      // gone.
      auto save = [controller, fieldId](QList<Json> values, QVariant shown) {
        return controller->updateCustomField(fieldId, std::move(values), std::move(shown));
      };
      detachLogged(CrmFieldEditor::editCustomField(field, display, save, page),
                   "editing a custom field");
      return;
    }
    return;
  }
  auto controller = controller_;
  // Common part of the fields chosen from an option list. It captures by reference because it is
  // called only within this method; the two inner functions run later, while the picker is open,
  // and so take their values by copy.
  auto pickFor = [&](Field field, CrmFilterOptionKind kind, std::optional<qint64> current,
                     const QString& label) {
    auto loader = [controller, kind] { return controller->options(kind); };
    auto pick = [controller, field](qint64 id, const QString& name) {
      // The owner's id travels as text, as it does in the detail, and the other ids as numbers.
      CrmChangeValue value =
          field == Field::owner ? CrmChangeValue(QString::number(id)) : CrmChangeValue(id);
      return controller->updateField(CrmOpportunityChange{field, value}, QVariant(name));
    };
    detachLogged(CrmFieldEditor::pickOption(controller.get(), oppKey(field), loader, pick, current,
                                            label, page),
                 "picking an option");
  };
  if (key == oppKey(Field::owner)) {
    std::optional<qint64> current;
    bool ok = false;
    // The stored owner id is text. If it is not a number, the picker opens without a current
    // choice.
    const qint64 id = d.owner ? d.owner->id.toLongLong(&ok) : 0;
    if (ok) current = id;
    pickFor(Field::owner, CrmFilterOptionKind::users, current, QStringLiteral("Responsible"));
  } else if (key == oppKey(Field::source)) {
    pickFor(Field::source, CrmFilterOptionKind::sources, d.sourceId, QStringLiteral("Source"));
  } else if (key == oppKey(Field::reason)) {
    std::optional<qint64> current;
    if (d.reason) current = d.reason->id;
    pickFor(Field::reason, CrmFilterOptionKind::lostReasons, current,
            QStringLiteral("Close reason"));
  } else if (key == oppKey(Field::closeDate)) {
    detachLogged(runCloseDate(), "picking the close date");
  }
}

QCoro::Task<void> CrmOpportunityModel::runCloseDate() {
  QPointer<CrmOpportunityModel> self(this);
  std::optional<QDate> start;
  if (const auto& d = controller_->detail(); d && d->closeDate)
    start = d->closeDate->toLocalTime().date();
  const QString title = QStringLiteral("Close Date");
  const std::optional<DateRange> picked = co_await DateSheet::pickDay(start, title);
  // A dismissed sheet gives no value at all and changes nothing; a value without a `from` is a
  // cleared date and is saved as such.
  if (!picked || !self) co_return;
  // monostate stands for "no value" and remains when the date was cleared; the shown text is then
  // empty as well.
  CrmOpportunityChange change{Field::closeDate, std::monostate()};
  QString shown;
  if (picked->from) {
    change.value = *picked->from;
    // Midnight is there only because day() formats a date with a time; the change itself carries
    // the plain date.
    shown = CrmFieldEditor::day(QDateTime(*picked->from, QTime(0, 0)));
  }
  co_await runSave(oppKey(Field::closeDate), change, QVariant(shown));
}

void CrmOpportunityModel::flip(const QString& key, bool on) {
  // Ignores a second flip while the first is being saved.
  if (!controller_ || controller_->isSaving(key)) return;
  if (key == oppKey(Field::isTender)) {
    detachLogged(runSave(key, CrmOpportunityChange{Field::isTender, on}, QVariant(on)),
                 "saving an opportunity field");
    return;
  }
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (!numeric) return;
  // An id the current pipeline does not define matches nothing, so nothing is sent.
  for (const auto& field : controller_->customFields())
    if (field.id == fieldId)
      detachLogged(runCustom(field, CrmFieldEditor::boolValues(on), QVariant(on)),
                   "saving a custom field");
}

void CrmOpportunityModel::toggleCard(const QString& key) {
  if (controller_) controller_->toggleOpen(key);
}

void CrmOpportunityModel::toggleExpanded(const QString& key) {
  if (controller_) controller_->toggleExpanded(key);
}

namespace {
// Any text other than "contact" counts as the company.
CrmOpportunityField linkField(const QString& which) {
  return which == QLatin1String("contact") ? CrmOpportunityField::contact
                                           : CrmOpportunityField::company;
}
}  // namespace

// Reads the stored detail and not a pending choice; tapLink() and pickLink() therefore turn away
// taps while the link is being saved.
std::optional<qint64> CrmOpportunityModel::linkedId(CrmOpportunityField field) const {
  if (!controller_ || !controller_->detail()) return std::nullopt;
  const auto& d = *controller_->detail();
  if (field == Field::contact) {
    if (d.contact) return d.contact->contactId;
    return std::nullopt;
  }
  if (d.company) return d.company->id;
  return std::nullopt;
}

void CrmOpportunityModel::tapLink(const QString& which) {
  if (!controller_ || !controller_->detail()) return;
  const Field field = linkField(which);
  if (controller_->isSaving(oppKey(field))) return;
  const auto linked = linkedId(field);
  // Without a link the tap opens the picker; with one it opens the linked record's page.
  if (!linked) {
    detachLogged(runLink(field), "linking a record to an opportunity");
  } else if (field == Field::contact) {
    detachLogged(CrmAppRouter::openContactPage(*linked), "a CRM contact");
  } else {
    detachLogged(CrmAppRouter::openCompanyPage(*linked), "a CRM company");
  }
}

// Goes to the picker even when a record is linked, which is how an existing link is changed.
void CrmOpportunityModel::pickLink(const QString& which) {
  if (!controller_ || !controller_->detail()) return;
  const Field field = linkField(which);
  if (controller_->isSaving(oppKey(field))) return;
  detachLogged(runLink(field), "linking a record to an opportunity");
}

QCoro::Task<void> CrmOpportunityModel::runLink(CrmOpportunityField field) {
  QPointer<CrmOpportunityModel> self(this);
  const bool contact = field == Field::contact;
  // Taken before the picker opens, so the choice is compared with the link the user saw.
  const std::optional<qint64> current = linkedId(field);
  const auto picked =
      co_await crmPickRecord(contact ? CrmRecordType::people : CrmRecordType::companies, current);
  // Dismissed, gone, or the record already linked: nothing to save.
  if (!self || !picked || picked->id == current) co_return;
  CrmOpportunityChange change{field, std::monostate()};
  // A choice without an id keeps the monostate, which removes the link.
  if (picked->id) change.value = *picked->id;
  co_await self->runSave(oppKey(field), change, QVariant(picked->name));
}

void CrmOpportunityModel::retrySection(const QString& which) {
  if (!controller_) return;
  // Calls the load methods directly, because open() does not ask again for a section it has
  // already requested.
  if (which == QLatin1String("products")) detachLogged(controller_->loadProducts(), "products");
  if (which == QLatin1String("tasks")) detachLogged(controller_->loadTasks(), "tasks");
  if (which == QLatin1String("meetings")) detachLogged(controller_->loadMeetings(), "meetings");
}

// Waits for the opened page and then reads the section again, whether or not anything was changed
// there. If the model is gone by then, nothing is read. Only tasks and meetings are handled;
// products would reload nothing.
QCoro::Task<void> CrmOpportunityModel::runThenReload(QCoro::Task<void> opened,
                                                     CrmOpportunitySectionKind section) {
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  co_await std::move(opened);
  if (!self) co_return;
  if (section == CrmOpportunitySectionKind::tasks) co_await controller->loadTasks();
  if (section == CrmOpportunitySectionKind::meetings) co_await controller->loadMeetings();
}

void CrmOpportunityModel::openTask(qint64 taskId) {
  // Looks among the loaded tasks, since the router needs the whole task and not just its id; an
  // unknown id opens nothing.
  for (const auto& task : controller_->tasks().items)
    if (task.id == taskId)
      detachLogged(runThenReload(CrmAppRouter::openTask(task), CrmOpportunitySectionKind::tasks),
                   "a CRM task");
}

void CrmOpportunityModel::addTask() { detachLogged(runAddTask(), "a new CRM task"); }

QCoro::Task<void> CrmOpportunityModel::runAddTask() {
  if (!controller_) co_return;
  QPointer<CrmOpportunityModel> self(this);
  auto controller = controller_;
  CrmNewTask task;
  // Ties the new task to this opportunity, the same link by which loadTasks() finds it afterwards.
  task.opportunity = controller->opportunityId();
  // Passed as a function, so the sheet itself asks for the users; the controller keeps the list
  // once it is read.
  auto users = [controller] { return controller->options(CrmFilterOptionKind::users); };
  const bool created = co_await crmNewTaskSheet(task, users);
  // A sheet closed without creating a task changes nothing here, so the list is read again only
  // after a creation.
  if (self && created) co_await controller->loadTasks();
}

void CrmOpportunityModel::openMeetings() {
  detachLogged(runThenReload(CrmAppRouter::openMeetingsPage(), CrmOpportunitySectionKind::meetings),
               "CRM meetings");
}

void CrmOpportunityModel::scheduleMeeting() {
  detachLogged(
      runThenReload(CrmAppRouter::openNewMeetingPage(), CrmOpportunitySectionKind::meetings),
      "a new CRM meeting");
}

void CrmOpportunityModel::pickTags() {
  if (!controller_ || !controller_->detail() || controller_->isSaving(oppKey(Field::tags))) return;
  auto controller = controller_;
  auto loader = [controller] { return controller->options(CrmFilterOptionKind::tags); };
  // The request carries only the ids, while the full tags are handed over as the shown value:
  // buildHeader() needs them to draw the chips during the save.
  auto save = [controller](const QList<CrmOpportunityTagRef>& next) {
    QList<qint64> ids;
    for (const auto& t : next) ids << t.id;
    return controller->updateField(CrmOpportunityChange{Field::tags, ids},
                                   QVariant::fromValue(next));
  };
  detachLogged(CrmFieldEditor::pickTags(controller_->detail()->tags.toList(), loader, save, this),
               "picking an opportunity's tags");
}

void CrmOpportunityModel::comingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

#include "moc_crm_opportunity_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
