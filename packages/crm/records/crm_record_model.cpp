/*
 * Backs one company, contact or lead page in QML: it turns the controller's state into display
 * values and the page's taps into saves, pickers and page openings. componentComplete() creates
 * the controller; until then the card getters return empty values and state() says "loading".
 * Reads go through a short-lived CrmRecordDisplay, while the model itself keeps the chosen tab and
 * whether the full company list shows. A save goes to the controller, whose changed signal is
 * passed on so that QML reads again. Waits can outlast the page, so the coroutines hold their own
 * pointer to the controller and check a QPointer before touching the model.
 */
#include "crm/records/crm_record_model.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "crm/crm_refresh.h"
#include "crm/fields/crm_field_editor.h"
#include "crm/fields/crm_record_sections.h"
#include "crm/records/crm_phone_edit.h"
#include "crm/records/crm_pickers.h"
#include "crm/records/crm_record_actions.h"
#include "crm/records/crm_record_display.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"
#include "ui_kit/controllers/base/controller.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QPointer>

namespace {
using E = CrmFieldEditor;

// The inverse of kind(), used to build the controller's tag. Contact sits after the switch so that
// the function has a return value on every path while the switch still names each kind.
QString kindName(CrmRecordKind kind) {
  switch (kind) {
    case CrmRecordKind::company:
      return QStringLiteral("company");
    case CrmRecordKind::lead:
      return QStringLiteral("lead");
    case CrmRecordKind::contact:
      break;
  }
  return QStringLiteral("contact");
}
// People carry their id as text, while the option picker marks the current choice by number. "17"
// gives 17; a missing person, an empty id or one that isn't a number gives nullopt, so no row is
// marked. With no person `ok` keeps its initial false, which is what tells that 0 apart from a
// real id.
std::optional<qint64> integerOf(const std::optional<CrmOpportunityPersonRef>& person) {
  bool ok = false;
  const qint64 id = person ? person->id.toLongLong(&ok) : 0;
  return ok ? std::optional<qint64>(id) : std::nullopt;
}
}  // namespace

CrmRecordModel::CrmRecordModel(QObject* parent) : QObject(parent) {}

// The registry holds the controller under this page's tag, so it has to be removed by the same
// tag. A page destroyed before componentComplete() registered nothing. A save still running keeps
// the controller alive through its own shared pointer.
CrmRecordModel::~CrmRecordModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmRecordController>(tag_);
}

// Text other than "company" or "lead", empty text included, counts as a contact.
CrmRecordKind CrmRecordModel::kind() const {
  if (kindText_ == QLatin1String("company")) return CrmRecordKind::company;
  if (kindText_ == QLatin1String("lead")) return CrmRecordKind::lead;
  return CrmRecordKind::contact;
}

// Runs once QML has set the initial properties, so the kind and the record id are known here; the
// controller is built from these values and a later change to them would not reach it.
void CrmRecordModel::componentComplete() {
  // The object's address makes the tag unique among live pages: two pages open on the same company
  // get a controller each, and closing one doesn't remove the other's.
  tag_ = QStringLiteral("crm_") + kindName(kind()) + QLatin1Char('_') +
         QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<CrmRecordController>(kind(), recordId_), tag_);
  // The controller's signal is forwarded as the model's own, so QML has one signal to follow. The
  // emit after it covers the step from no controller to one, when the getters stop returning empty
  // values.
  connect(controller_.get(), &CrmRecordController::changed, this, &CrmRecordModel::changed);
  emit changed();
}

QString CrmRecordModel::clientText(bool client, qint64 wonDeals) {
  return CrmRecordDisplay::clientText(client, wonDeals);
}

QString CrmRecordModel::undocumentedText(qsizetype count) {
  return CrmRecordDisplay::undocumentedText(count);
}

// A record in hand wins over a failure: if a reload fails while the record is still there, the
// page stays "ready" instead of giving way to the error state.
QString CrmRecordModel::state() const {
  if (controller_ && controller_->hasRecord()) return QStringLiteral("ready");
  return controller_ && controller_->failed() ? QStringLiteral("failed")
                                              : QStringLiteral("loading");
}

QString CrmRecordModel::title() const {
  switch (kind()) {
    case CrmRecordKind::company:
      return QStringLiteral("Company");
    case CrmRecordKind::lead:
      return QStringLiteral("Lead");
    case CrmRecordKind::contact:
      break;
  }
  return QStringLiteral("Contact");
}

QVariantMap CrmRecordModel::header() const {
  return controller_ ? display().header() : QVariantMap();
}

QVariantList CrmRecordModel::banners() const {
  return controller_ ? display().banners() : QVariantList();
}

QVariantMap CrmRecordModel::phones() const {
  return controller_ ? display().phones() : QVariantMap();
}

QVariantList CrmRecordModel::cards() const {
  return controller_ ? display().cards() : QVariantList();
}

// Passes the page's own choice along: the short list until showAllCompanies() sets the flag, the
// full one afterwards.
QVariantMap CrmRecordModel::companies() const {
  return controller_ ? display().companies(allCompanies_) : QVariantMap();
}

QVariantList CrmRecordModel::links() const {
  return controller_ ? display().links() : QVariantList();
}

QVariantList CrmRecordModel::tabs() const {
  return controller_ ? display().tabs() : QVariantList();
}

QVariantMap CrmRecordModel::contactsCard() const {
  return controller_ ? display().contactsCard() : QVariantMap();
}

QVariantList CrmRecordModel::linked() const {
  return controller_ ? display().linked(tab_) : QVariantList();
}

QVariantMap CrmRecordModel::nextMeeting() const {
  return controller_ ? display().nextMeeting() : QVariantMap();
}

// Dereferences the controller, so callers check it first. The view refers to the controller rather
// than copying it, and is meant to be used within the calling expression, not stored.
CrmRecordDisplay CrmRecordModel::display() const { return CrmRecordDisplay(*controller_, kind()); }

// The page's kind text goes into the sentence as it stands, so it must read as a lower-case noun:
// "company" on the leads tab gives "No open leads for this company." A tab key not tested here
// gets the documents text.
QString CrmRecordModel::emptyText() const {
  const QString whose = kindText_;
  if (tab_ == QLatin1String("activity"))
    return QStringLiteral("The ") + whose +
           QStringLiteral("'s calls, messages, notes and changes will show here.");
  if (tab_ == QLatin1String("opportunities"))
    return QStringLiteral("No opportunities for this ") + whose + '.';
  if (tab_ == QLatin1String("leads"))
    return QStringLiteral("No open leads for this ") + whose + '.';
  if (tab_ == QLatin1String("contacts")) return QStringLiteral("No contacts at this company.");
  return QStringLiteral("No documents yet. Upload a file or create one from a template.");
}

// The time is taken at the moment of the read and handed in, so rows that depend on it are judged
// against now, not against the time the tasks were loaded.
QVariantMap CrmRecordModel::tasks() const {
  if (!controller_) return {};
  return CrmRecordSections::tasks(controller_->tasks(), Clock::current().now());
}

QVariantMap CrmRecordModel::meetings() const {
  if (!controller_) return {};
  return CrmRecordSections::meetings(controller_->meetings(), Clock::current().now());
}

// ---- Actions ----

void CrmRecordModel::retry() {
  if (controller_) detachLogged(controller_->load(), "loading a CRM record");
}
// Reloads the record as retry() does, but also hands over the refreshing flag and its signal, so
// that the refresh can be shown apart from the first load.
void CrmRecordModel::refresh() {
  if (!controller_) return;
  detachLogged(crmHeldRefresh(this, &CrmRecordModel::refreshing_,
                              &CrmRecordModel::refreshingChanged, controller_->load()),
               "refreshing a CRM record");
}

// The tab is stored before the controller is asked for its section, so a change signalled during
// that call already finds the new tab. The emit at the end is needed for the other tabs too, since
// linked() and emptyText() depend on the tab and the controller knows nothing of it.
void CrmRecordModel::selectTab(const QString& key) {
  tab_ = key;
  if (controller_) {
    if (key == QLatin1String("tasks")) controller_->openTasks();
    if (key == QLatin1String("meetings")) controller_->openMeetings();
  }
  emit changed();
}

void CrmRecordModel::toggleCard(const QString& key) {
  if (controller_) controller_->toggleOpen(key);
}
void CrmRecordModel::toggleExpanded(const QString& key) {
  if (controller_) controller_->toggleExpanded(key);
}
// A tap while the same field is still saving is dropped, so two writes of one switch don't
// overlap.
void CrmRecordModel::flip(const QString& key, bool on) {
  if (!controller_ || !controller_->hasRecord() || controller_->isSaving(key)) return;
  // Only custom yes/no fields have a switch on a record page; their key is the field's id.
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (!numeric) return;
  auto c = controller_;
  detachLogged(report(c->updateCustomField(fieldId, E::boolValues(on), QVariant(on)), key),
               "saving a CRM custom field");
}

// Waits for a save and reports its failure: a returned message is the error text, nullopt means it
// was saved. The task and the key are taken by value because the caller returns long before the
// save ends. If the page has closed meanwhile, the message is dropped, since both the snack bar
// and the signal are behind the check on `self`.
QCoro::Task<void> CrmRecordModel::report(QCoro::Task<std::optional<QString>> save, QString key) {
  QPointer<CrmRecordModel> self(this);
  const auto message = co_await std::move(save);
  if (message && self) {
    AppRouter::showSnackBar(*message, true);
    emit saveFailed(key);
  }
}

// Saves a built-in text field by translating the page's key into the field of whichever record is
// loaded: contact first, then company, else lead. The same key can lead to three different enums,
// "email" for example, hence one map per kind. Both strings are by value so that they live in the
// coroutine's frame across the wait.
QCoro::Task<std::optional<QString>> CrmRecordModel::saveText(QString key, QString text) {
  auto c = controller_;
  const QVariant shown(text);
  if (c->contact()) {
    static const QMap<QString, CrmContactField> fields{{"email", CrmContactField::email},
                                                       {"landline", CrmContactField::landline},
                                                       {"jobTitle", CrmContactField::jobTitle},
                                                       {"linkedin", CrmContactField::linkedin}};
    const CrmContactChange change{fields.value(key), text};
    co_return co_await c->updateContact(key, change, shown);
  }
  if (c->company()) {
    static const QMap<QString, CrmCompanyField> fields{
        {"email", CrmCompanyField::email},     {"website", CrmCompanyField::website},
        {"address", CrmCompanyField::address}, {"city", CrmCompanyField::city},
        {"vatCode", CrmCompanyField::vatCode}, {"linkedin", CrmCompanyField::linkedin},
        {"notes", CrmCompanyField::notes}};
    const CrmCompanyChange change{fields.value(key), text};
    co_return co_await c->updateCompany(key, change, shown);
  }
  static const QMap<QString, CrmLeadField> fields{
      {"email", CrmLeadField::email},       {"website", CrmLeadField::website},
      {"linkedin", CrmLeadField::linkedin}, {"city", CrmLeadField::city},
      {"address", CrmLeadField::address},   {"comment", CrmLeadField::comment},
      {"phone", CrmLeadField::phone}};
  const CrmLeadChange change{fields.value(key), text};
  co_return co_await c->updateLead(key, change, shown);
}

// A key that reads as a number is a custom field's id, another key names a built-in field: "42"
// goes to updateCustomField(42), "city" to saveText(). The text is trimmed first, so " Kyiv " is
// saved as "Kyiv" and a field of spaces as empty text.
void CrmRecordModel::submitText(const QString& key, const QString& text) {
  if (!controller_ || !controller_->hasRecord()) return;
  const QString trimmed = text.trimmed();
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (numeric) {
    auto c = controller_;
    detachLogged(report(c->updateCustomField(fieldId, E::textValues(trimmed), trimmed), key),
                 "saving a CRM custom field");
    return;
  }
  // Checked before the save, so a refused number sends nothing. The page still gets saveFailed for
  // the key, the same signal as after a failed save, and needs no second way to handle it.
  if (key == QLatin1String("landline") && CrmPhoneEdit::losesLeadingZero(trimmed)) {
    AppRouter::showSnackBar(CrmPhoneEdit::kError, true);
    emit saveFailed(key);
    return;
  }
  detachLogged(report(saveText(key, trimmed), key), "saving a CRM record field");
}

// Opens the right editor for a field that is picked rather than typed. The order is custom field
// by numeric key, responsible person, lead status, then the table of plain option lists; a key
// that matches none of them does nothing. The editor is given a loader for the choices, a save to
// run on a pick and a guarded pointer to the page. These closures run after this method has
// returned, so they capture the controller and the key by value.
void CrmRecordModel::tapField(const QString& key) {
  if (!controller_ || !controller_->hasRecord() || controller_->isSaving(key)) return;
  auto c = controller_;
  QPointer<QObject> page(this);
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (numeric) {
    // Falling through to the lead without a check relies on hasRecord() above: with neither a
    // contact nor a company, the loaded record has to be a lead.
    QList<CrmCustomFieldDisplay> values = c->contact()   ? c->contact()->customFields
                                          : c->company() ? c->company()->customFields
                                                         : c->lead()->customFields;
    // Two lists are joined by id here: the field's definition, which the editor needs, and the
    // record's value for it. A field without a value still opens, with `display` empty; an id
    // without a definition opens nothing.
    for (const auto& field : c->fields()) {
      if (field.id != fieldId) continue;
      std::optional<CrmCustomFieldDisplay> display;
      for (const auto& v : values)
        if (v.fieldId == fieldId) display = v;
      auto save = [c, fieldId](QList<Json> list, QVariant shown) {
        return c->updateCustomField(fieldId, std::move(list), std::move(shown));
      };
      detachLogged(E::editCustomField(field, display, save, page), "editing a CRM custom field");
    }
    return;
  }
  struct Pickable {
    const char* key;
    CrmFilterOptionKind kind;
    const char* label;
  };
  // Ties a page key to the option list to load and the title of its picker. A new key also needs
  // its entry in the field maps and in the choice of `current` further down.
  static const Pickable pickable[] = {
      {"industry", CrmFilterOptionKind::industries, "Industry"},
      {"size", CrmFilterOptionKind::companySizes, "Size"},
      {"country", CrmFilterOptionKind::countries, "Country"},
      {"source", CrmFilterOptionKind::sources, "Source"},
  };
  const bool lead = c->lead().has_value();
  // The same pick goes by "owner" on a lead and "responsible" on the other two, so the key to
  // match depends on the record.
  if (key == QLatin1String(lead ? "owner" : "responsible")) {
    // Every record kind picks its responsible among the users, marked by id; none of them
    // offers to clear it.
    const std::optional<CrmOpportunityPersonRef> now = c->contact()   ? c->contact()->responsible
                                                       : c->company() ? c->company()->responsible
                                                                      : c->lead()->owner;
    auto loader = [c] { return c->options(CrmFilterOptionKind::users); };
    // One call serves the three kinds: the braces name the field for contact, company and lead in
    // that order. A person's id is sent as text, so the picked 17 becomes "17", the reverse of
    // integerOf().
    auto pick = [c, key](qint64 id, const QString& name) {
      return c->updateAnyRecord(
          key, {CrmContactField::responsible, CrmCompanyField::responsible, CrmLeadField::owner},
          CrmRecordValue(QString::number(id)), QVariant(name));
    };
    detachLogged(E::pickOption(c.get(), key, loader, pick, integerOf(now),
                               QStringLiteral("Responsible"), page),
                 "picking who is responsible");
    return;
  }
  if (key == QLatin1String("status") && lead) {
    // Without a lead type there is no status list: the pick says it couldn't load one.
    const std::optional<qint64> type = c->lead()->leadTypeId;
    // Gives the loader a task of the same type as leadStatuses(), holding an empty list. Being
    // static and without captures, it can be used inside the loader without being captured and is
    // still there when the loader runs.
    static constexpr auto none = []() -> QCoro::Task<QList<CrmFilterOptionEntity>> {
      co_return QList<CrmFilterOptionEntity>();
    };
    auto loader = [c, type] { return type ? c->leadStatuses(*type) : none(); };
    auto pick = [c](qint64 id, const QString& name) {
      return c->updateLead(QStringLiteral("status"), {CrmLeadField::status, id}, QVariant(name));
    };
    // A lead without a status gives nullopt, so the picker opens with no row marked.
    const std::optional<qint64> current =
        c->lead()->status ? std::optional(c->lead()->status->id) : std::nullopt;
    detachLogged(E::pickOption(c.get(), key, loader, pick, current, QStringLiteral("Status"), page),
                 "picking a lead status");
    return;
  }
  for (const auto& p : pickable) {
    if (key != QLatin1String(p.key)) continue;
    const CrmFilterOptionKind optionKind = p.kind;
    auto loader = [c, optionKind] { return c->options(optionKind); };
    // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame, and
    // would dangle if that object went away during the save. So this one captures nothing and
    // takes what it needs as by-value parameters, which the frame keeps; `pick` below is an
    // ordinary lambda that passes its captures in. Keep that split when adding to it.
    static constexpr auto save = [](std::shared_ptr<CrmRecordController> c, QString key, qint64 id,
                                    QString name) -> QCoro::Task<std::optional<QString>> {
      const CrmRecordValue value(id);
      if (c->company()) {
        static const QMap<QString, CrmCompanyField> fields{{"industry", CrmCompanyField::industry},
                                                           {"size", CrmCompanyField::size},
                                                           {"country", CrmCompanyField::country}};
        const CrmCompanyChange change{fields.value(key), value};
        co_return co_await c->updateCompany(key, change, QVariant(name));
      }
      static const QMap<QString, CrmLeadField> fields{{"industry", CrmLeadField::industry},
                                                      {"size", CrmLeadField::size},
                                                      {"country", CrmLeadField::country},
                                                      {"source", CrmLeadField::source}};
      const CrmLeadChange change{fields.value(key), value};
      co_return co_await c->updateLead(key, change, QVariant(name));
    };
    auto pick = [c, key](qint64 id, QString name) { return save(c, key, id, std::move(name)); };
    // The id to mark in the picker, read from the loaded record. The last branch of each chain
    // stands for the key not tested: country for a company, source for a lead.
    std::optional<qint64> current;
    if (c->company()) {
      const auto& d = *c->company();
      current = key == QLatin1String("industry") ? d.industryId
                : key == QLatin1String("size")   ? d.sizeId
                                                 : d.countryId;
    }
    if (lead) {
      const auto& d = *c->lead();
      current = key == QLatin1String("industry")  ? d.industryId
                : key == QLatin1String("size")    ? d.sizeId
                : key == QLatin1String("country") ? d.countryId
                                                  : d.sourceId;
    }
    detachLogged(E::pickOption(c.get(), key, loader, pick, current, QLatin1String(p.label), page),
                 "picking a CRM option");
    return;
  }
}

// An index outside the list adds a phone instead of editing one.
void CrmRecordModel::editPhone(int index) { detachLogged(runEditPhone(index), "editing a phone"); }

// Shows the phone sheet, applies its result to the list and saves the list as a whole. With two
// phones, index 1 edits the second, while -1 or 2 adds a third. The sheet is also told whether
// this phone is the first or the sole one: true when adding to an empty list or editing a list of
// one, false in the example above.
QCoro::Task<void> CrmRecordModel::runEditPhone(int index) {
  if (!controller_ || !controller_->hasRecord()) co_return;
  const QString key = QStringLiteral("phones");
  if (controller_->isSaving(key)) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  // A copy taken before the sheet opens. The result is applied to this same copy, so `at` still
  // points at the phone that was edited even if the record is reloaded while the sheet is up.
  const auto list = display().shownPhones();
  const std::optional<qsizetype> at =
      index >= 0 && index < list.size() ? std::optional<qsizetype>(index) : std::nullopt;
  // A lead stores a single phone number, not a list, which changes both what the sheet is told and
  // what is saved at the end.
  const bool single = kind() == CrmRecordKind::lead;
  // The sheet's arguments are named first: GCC mishandles a conditional's temporaries inside a
  // co_await's arguments, which crashed the page as the sheet opened.
  const bool firstOrOnly = at ? list.size() == 1 : list.isEmpty();
  const QString primaryLabel =
      kind() == CrmRecordKind::company ? QStringLiteral("Main") : QStringLiteral("Primary");
  std::optional<CrmContactPhoneEntity> edited;
  if (at) edited = list[*at];
  const auto result = co_await crmPhoneSheet(firstOrOnly, primaryLabel, edited, !single);
  // A dismissed sheet or a closed page ends here with nothing saved.
  if (!result || !self) co_return;
  const auto next = CrmPhoneEdit::apply(list, at, *result);
  const QVariant shown = QVariant::fromValue(next);
  if (c->contact()) {
    const CrmContactChange change{CrmContactField::phones, next};
    co_await report(c->updateContact(key, change, shown), key);
  } else if (c->company()) {
    const CrmCompanyChange change{CrmCompanyField::phones, next};
    co_await report(c->updateCompany(key, change, shown), key);
  } else {
    // The lead's field takes plain text, so the list is cut down to its first number. An empty
    // list gives empty text, which is how a removed phone is written.
    const QString first = next.isEmpty() ? QString() : next.first().number;
    const CrmLeadChange change{CrmLeadField::phone, first};
    co_await report(c->updateLead(key, change, shown), key);
  }
}

// `value` is the phone number or e-mail address to act on. An unknown action is ignored.
void CrmRecordModel::act(const QString& action, const QString& value) {
  if (action == QLatin1String("call"))
    CrmRecordActions::call(value);
  else if (action == QLatin1String("whatsapp"))
    CrmRecordActions::whatsApp(value);
  else if (action == QLatin1String("email"))
    CrmRecordActions::email(value);
}

void CrmRecordModel::pickTags() { detachLogged(runPickTags(), "picking CRM tags"); }

// Opens the tag picker on the stored tags and gives it a save to run with the new selection.
QCoro::Task<void> CrmRecordModel::runPickTags() {
  if (!controller_ || !controller_->hasRecord()) co_return;
  const QString key = QStringLiteral("tags");
  if (controller_->isSaving(key)) co_return;
  auto c = controller_;
  auto loader = [c] { return c->options(CrmFilterOptionKind::tags); };
  // The selection replaces the record's tags rather than adding to them, so the ids sent are the
  // full new list: keeping tag 3 and adding 8 sends 3 and 8. The tag objects go along as the value
  // to show, since ids alone have no names.
  auto save = [c, key](const QList<CrmOpportunityTagRef>& next) {
    QList<qint64> ids;
    for (const auto& t : next) ids << t.id;
    return c->updateAnyRecord(key,
                              {CrmContactField::tags, CrmCompanyField::tags, CrmLeadField::tags},
                              CrmRecordValue(ids), QVariant::fromValue(next));
  };
  const QList<CrmOpportunityTagRef> tags = display().storedTags();
  auto pick = E::pickTags(tags, loader, save, QPointer<QObject>(this));
  co_await std::move(pick);
}

void CrmRecordModel::addCompany() { detachLogged(runAddCompany(), "linking a CRM company"); }

// Links one more company to a contact; other record kinds stop at the first check.
QCoro::Task<void> CrmRecordModel::runAddCompany() {
  if (!controller_ || !controller_->contact()) co_return;
  const QString key = QStringLiteral("companies");
  if (controller_->isSaving(key)) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  const auto picked = co_await crmPickRecord(CrmRecordType::companies, std::nullopt);
  // The contact is checked again because the controller's state may have changed while the picker
  // was open. A pick without an id has nothing to link.
  if (!self || !picked || !picked->id || !c->contact()) co_return;
  // The change carries the complete list of companies, so the ids already linked must be sent with
  // the new one or they would be missing from it. With 4 and 9 linked, picking 12 sends 4, 9, 12;
  // picking 9 shows a notice and saves nothing.
  QList<qint64> ids;
  for (const auto& company : c->contact()->companies) {
    if (company.id == *picked->id) {
      AppRouter::showSnackBar(QStringLiteral("Already linked to ") + company.name);
      co_return;
    }
    ids << company.id;
  }
  ids << *picked->id;
  const CrmContactChange change{CrmContactField::companies, ids};
  co_await report(c->updateContact(key, change, QVariant(picked->name)), key);
}

// The flag lives in the model, not the controller, so the change has to be signalled from here.
// Nothing in the model turns it back off.
void CrmRecordModel::showAllCompanies() {
  allCompanies_ = true;
  emit changed();
}

// A kind other than the three tested opens as a contact.
void CrmRecordModel::openRecord(const QString& kind, qint64 id) {
  if (kind == QLatin1String("opportunity"))
    detachLogged(CrmAppRouter::openOpportunityPage(id), "a CRM opportunity");
  else if (kind == QLatin1String("lead"))
    detachLogged(CrmAppRouter::openLeadPage(id), "a CRM lead");
  else if (kind == QLatin1String("company"))
    detachLogged(CrmAppRouter::openCompanyPage(id), "a CRM company");
  else
    detachLogged(CrmAppRouter::openContactPage(id), "a CRM contact");
}

// A linked contact or company opens its page; an empty link opens the picker instead.
void CrmRecordModel::tapLink(const QString& which) {
  if (!controller_ || !controller_->lead() || controller_->isSaving(which)) return;
  const auto& d = *controller_->lead();
  if (which == QLatin1String("contact") && d.contact)
    return openRecord(which, d.contact->contactId);
  if (which == QLatin1String("company") && d.company) return openRecord(which, d.company->id);
  pickLink(which);
}

// Goes to the picker whether or not something is linked, which is how an existing link is replaced
// or removed.
void CrmRecordModel::pickLink(const QString& which) {
  if (!controller_ || !controller_->lead() || controller_->isSaving(which)) return;
  detachLogged(runLink(which), "linking a CRM record to a lead");
}

// `which` is both the link to change and the key the save runs under. It is by value because the
// picker and the save outlast the call.
QCoro::Task<void> CrmRecordModel::runLink(QString which) {
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  const bool contact = which == QLatin1String("contact");
  // Left empty when nothing is linked. It marks the current record in the picker and is compared
  // with the answer afterwards: two empty optionals are equal, so "Remove" on an empty link saves
  // nothing either.
  std::optional<qint64> current;
  if (const auto& d = c->lead(); d && contact && d->contact) current = d->contact->contactId;
  if (const auto& d = c->lead(); d && !contact && d->company) current = d->company->id;
  const auto picked =
      co_await crmPickRecord(contact ? CrmRecordType::people : CrmRecordType::companies, current);
  // Dismissed, gone, or the record already linked: nothing to save. "Remove" unlinks.
  if (!self || !picked || picked->id == current) co_return;
  // Starts as an unlink, the monostate being "no value", and becomes a link when the pick has an
  // id. With contact 5 linked, picking 8 sends 8 and "Remove" sends the monostate.
  CrmLeadChange change{contact ? CrmLeadField::contact : CrmLeadField::company, std::monostate{}};
  if (picked->id) change.value = *picked->id;
  co_await report(c->updateLead(which, change, QVariant(picked->name)), which);
}

// Loads just the named section again and leaves the record itself alone.
void CrmRecordModel::retrySection(const QString& which) {
  if (!controller_) return;
  if (which == QLatin1String("tasks"))
    detachLogged(controller_->loadTasks(), "a CRM record's tasks");
  if (which == QLatin1String("meetings"))
    detachLogged(controller_->loadMeetings(), "a CRM record's meetings");
}

// Waits until the opened page is done, then reloads the section it may have changed: meetings if
// the flag is set, else tasks. The controller is tested here because scheduleMeeting() and
// openMeetings() call this without checking it. A page closed in the meantime skips the reload.
QCoro::Task<void> CrmRecordModel::runThenReload(QCoro::Task<void> opened, bool meetings) {
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  co_await std::move(opened);
  if (!self || !c) co_return;
  if (meetings)
    co_await c->loadMeetings();
  else
    co_await c->loadTasks();
}

// The router takes the whole task, not its id, so it is looked up among the loaded ones; an id
// that is no longer there opens nothing.
void CrmRecordModel::openTask(qint64 taskId) {
  if (!controller_) return;
  for (const auto& task : controller_->tasks().items)
    if (task.id == taskId)
      detachLogged(runThenReload(CrmAppRouter::openTask(task), false), "a CRM task");
}

void CrmRecordModel::scheduleMeeting() {
  detachLogged(runThenReload(CrmAppRouter::openNewMeetingPage(), true), "a new CRM meeting");
}

void CrmRecordModel::openMeetings() {
  detachLogged(runThenReload(CrmAppRouter::openMeetingsPage(), true), "the CRM calendar");
}

void CrmRecordModel::addTask() { detachLogged(runAddTask(), "a new CRM task"); }

// Fills in the link to this page's record before the sheet opens. The three tests exclude one
// another, so exactly one of contact, company and lead is set.
QCoro::Task<void> CrmRecordModel::runAddTask() {
  if (!controller_) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  CrmNewTask task;
  if (kind() == CrmRecordKind::contact) task.contact = c->id();
  if (kind() == CrmRecordKind::company) task.company = c->id();
  if (kind() == CrmRecordKind::lead) task.lead = c->id();
  // False means that no task was made, and the list is then not reloaded. The loader holds its own
  // pointer to the controller, so the sheet can ask for the users even if the page goes away.
  const bool created =
      co_await crmNewTaskSheet(task, [c] { return c->options(CrmFilterOptionKind::users); });
  if (self && created && c) co_await c->loadTasks();
}

void CrmRecordModel::comingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

#include "moc_crm_record_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
