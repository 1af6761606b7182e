#include "crm/records/crm_record_model.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "crm/fields/crm_field_editor.h"
#include "crm/fields/crm_record_sections.h"
#include "crm/records/crm_phone_edit.h"
#include "crm/records/crm_pickers.h"
#include "crm/records/crm_record_actions.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"
#include "ui_kit/controllers/base/controller.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QPointer>

namespace {
using E = CrmFieldEditor;

namespace {
// The rows a record's fields card shows, as each record kind builds them: the text shown (the
// edit under way, else the stored value), edited in place, or a value chosen on another sheet.
struct RecordRows {
  const CrmRecordController& c;
  QString text(const char* key, const std::optional<QString>& stored) const {
    return E::shownText(c, QLatin1String(key), stored).value_or(QString());
  }
  QVariantMap inlineRow(const char* key, const char* icon, const char* label,
                        const std::optional<QString>& stored, const char* keyboard) const {
    QVariantMap row =
        E::row(QStringLiteral("inline"), QLatin1String(key), QLatin1String(icon),
               QLatin1String(label), text(key, stored), c.isSaving(QLatin1String(key)));
    row["keyboard"] = QLatin1String(keyboard);
    return row;
  }
  // The responsible: avatar and name, the stored person's colour, or the pending name's while a
  // pick saves.
  QVariantMap personRow(const char* key,
                        const std::optional<CrmOpportunityPersonRef>& person) const {
    const QString shown = text(key, person ? std::optional(person->name) : std::nullopt);
    QVariantMap row = E::row(QStringLiteral("person"), QLatin1String(key), QStringLiteral("person"),
                             QStringLiteral("Responsible"), shown, c.isSaving(QLatin1String(key)));
    row["chevron"] = true;
    if (!shown.isEmpty()) {
      const bool pending = c.shownValue(QLatin1String(key)).has_value();
      const QString seed = pending || !person ? shown : person->id;
      row["avatar"] =
          QVariantMap{{"initials", crmPhotoInitials(shown)}, {"color", crmPhotoColorOf(seed)}};
    }
    return row;
  }
  QVariantMap valueRow(const char* key, const char* icon, const char* label,
                       const std::optional<QString>& stored) const {
    QVariantMap row =
        E::row(QStringLiteral("value"), QLatin1String(key), QLatin1String(icon),
               QLatin1String(label), text(key, stored), c.isSaving(QLatin1String(key)));
    row["chevron"] = true;
    return row;
  }
};
}  // namespace

QVariantMap tint(const MiniAppTint& t) {
  return {{"background", t.background}, {"foreground", t.foreground}};
}
QVariantMap chip(const QString& label, const MiniAppTint& t) {
  QVariantMap out = tint(t);
  out.insert(QStringLiteral("label"), label);
  return out;
}
QString when(const std::optional<QDateTime>& at, const std::optional<CrmOpportunityPersonRef>& by) {
  if (!at) return {};
  QString text = formatDatePattern(at->toLocalTime(), QStringLiteral("d MMM y, HH:mm"));
  if (by && !by->name.isEmpty()) text += QStringLiteral(" · ") + by->name;
  return text;
}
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
std::optional<qint64> integerOf(const std::optional<CrmOpportunityPersonRef>& person) {
  bool ok = false;
  const qint64 id = person ? person->id.toLongLong(&ok) : 0;
  return ok ? std::optional<qint64>(id) : std::nullopt;
}
QString plural(qint64 n, const char* one, const char* many) {
  return n == 1 ? QLatin1String(one) : QString::number(n) + QLatin1String(many);
}
}  // namespace

CrmRecordModel::CrmRecordModel(QObject* parent) : QObject(parent) {}

CrmRecordModel::~CrmRecordModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmRecordController>(tag_);
}

CrmRecordKind CrmRecordModel::kind() const {
  if (kindText_ == QLatin1String("company")) return CrmRecordKind::company;
  if (kindText_ == QLatin1String("lead")) return CrmRecordKind::lead;
  return CrmRecordKind::contact;
}

void CrmRecordModel::componentComplete() {
  tag_ = QStringLiteral("crm_") + kindName(kind()) + QLatin1Char('_') +
         QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(
      std::make_shared<CrmRecordController>(kind(), recordId_), tag_);
  connect(controller_.get(), &CrmRecordController::changed, this, &CrmRecordModel::changed);
  emit changed();
}

QString CrmRecordModel::clientText(bool client, qint64 wonDeals) {
  return (client ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral(" · ") +
         plural(wonDeals, "1 won opportunity", " won opportunities");
}

QString CrmRecordModel::undocumentedText(qsizetype count) {
  return plural(count, "1 field has no data origin", " fields have no data origin");
}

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

QList<CrmOpportunityTagRef> CrmRecordModel::storedTags() const {
  const auto& c = *controller_;
  if (c.contact()) return c.contact()->tags;
  if (c.company()) return c.company()->tags;
  if (c.lead()) return c.lead()->tags;
  return {};
}

QVariantMap CrmRecordModel::header() const {
  if (!controller_ || !controller_->hasRecord()) return {};
  const auto& c = *controller_;
  QString name, colorKey, photo, subtitle;
  QVariantList chips;
  std::optional<CrmOpportunityPersonRef> owner;
  bool square = false;
  if (c.contact()) {
    const auto& d = *c.contact();
    name = d.name().isEmpty() ? '#' + QString::number(d.id) : d.name();
    colorKey = QString::number(d.id);
    photo = d.avatarUrl.value_or(QString());
    chips << chip(QStringLiteral("Contact"), MiniAppTints::blue);
    if (d.isClient) chips << chip(QStringLiteral("Client"), MiniAppTints::green);
    owner = d.responsible;
  } else if (c.company()) {
    const auto& d = *c.company();
    name = d.name;
    colorKey = QStringLiteral("company:") + QString::number(d.id);
    square = true;
    chips << chip(QStringLiteral("Company"), MiniAppTints::violet);
    if (d.isClient) chips << chip(QStringLiteral("Client"), MiniAppTints::green);
    owner = d.responsible;
    // The place: the city and the country, those present.
    QStringList place;
    for (const auto& part : {d.city, d.countryName})
      if (part && !part->trimmed().isEmpty()) place << part->trimmed();
    subtitle = place.join(QStringLiteral(", "));
  } else {
    const auto& d = *c.lead();
    name = d.name;
    colorKey = QStringLiteral("lead:") + QString::number(d.id);
    subtitle = d.leadTypeName.value_or(QString());
    chips << chip(QStringLiteral("Lead"), MiniAppTints::blue);
    // The status chip opens the status pick; while a pick saves it shows the pending name.
    const QString statusKey = QStringLiteral("status");
    const auto pendingStatus = c.shownValue(statusKey);
    QVariantMap status;
    if (pendingStatus) {
      status = chip(pendingStatus->toString(), MiniAppTints::slate);
    } else if (d.status && crmHexColor(d.status->color)) {
      status = E::tagChip(CrmOpportunityTagRef{d.status->id, d.status->name, d.status->color});
    } else {
      status = chip(d.status ? d.status->name : QStringLiteral("No status"), MiniAppTints::slate);
    }
    status["tapKey"] = statusKey;
    status["busy"] = c.isSaving(statusKey);
    chips << status;
    if (d.convertedAt) chips << chip(QStringLiteral("Converted"), MiniAppTints::green);
    owner = d.owner;
  }
  if (owner) chips << chip(QStringLiteral("Owner: ") + owner->name, MiniAppTints::slate);
  const QString tagsKey = QStringLiteral("tags");
  QVariantList tags;
  const auto pending = c.shownValue(tagsKey);
  const QList<CrmOpportunityTagRef> shown =
      pending ? pending->value<QList<CrmOpportunityTagRef>>() : storedTags();
  for (const auto& tag : shown) tags << E::tagChip(tag);
  return {
      {"name", name},
      {"subtitle", subtitle},
      {"avatar",
       QVariantMap{{"name", name}, {"colorKey", colorKey}, {"photo", photo}, {"square", square}}},
      {"chips", chips},
      {"tags", tags},
      {"tagsBusy", c.isSaving(tagsKey)}};
}

QVariantList CrmRecordModel::banners() const {
  if (!controller_ || !controller_->contact()) return {};
  const auto& d = *controller_->contact();
  QVariantList out;
  if (!d.undocumentedFields.isEmpty())
    out << QVariantMap{{"kind", "undocumented"},
                       {"icon", "infoCircle"},
                       {"text", undocumentedText(d.undocumentedFields.size())},
                       {"action", "Review"}};
  if (d.gdprBlocked)
    out << QVariantMap{{"kind", "gdpr"},
                       {"icon", "closeCircle"},
                       {"text", "Not informed under GDPR in time: they can't be contacted."},
                       {"action", ""}};
  return out;
}

QList<CrmContactPhoneEntity> CrmRecordModel::shownPhones() const {
  const auto& c = *controller_;
  if (const auto pending = c.shownValue(QStringLiteral("phones")))
    return pending->value<QList<CrmContactPhoneEntity>>();
  if (c.contact()) return c.contact()->phones;
  QList<CrmContactPhoneEntity> out;
  if (c.company())
    for (const QString& number : c.company()->phones)
      out << CrmContactPhoneEntity{std::nullopt, number, out.isEmpty()};
  if (c.lead() && c.lead()->phone)
    out << CrmContactPhoneEntity{std::nullopt, *c.lead()->phone, true};
  return out;
}

QVariantMap CrmRecordModel::phones() const {
  if (!controller_ || !controller_->hasRecord()) return {};
  const bool single = kind() == CrmRecordKind::lead;
  const auto list = shownPhones();
  QVariantList rows;
  for (qsizetype i = 0; i < list.size(); ++i)
    rows << QVariantMap{{"index", int(i)},
                        {"number", list[i].number},
                        {"main", list[i].isPrimary && !single},
                        {"bold", list[i].isPrimary}};
  return {{"rows", rows},
          {"saving", controller_->isSaving(QStringLiteral("phones"))},
          {"primaryLabel", kind() == CrmRecordKind::company ? "Main" : "Primary"},
          {"canAdd", !single || list.isEmpty()}};
}

QVariantList CrmRecordModel::customRows(const QList<CrmCustomFieldDisplay>& values,
                                        QVariantList& general,
                                        QList<std::pair<QString, QString>>& groups,
                                        QMap<QString, QVariantList>& grouped) const {
  const auto& c = *controller_;
  const QString lang = LocalizationLoader::instance().currentLanguage();
  auto add = [&](const QString& key, const QString& title, const QVariantMap& row) {
    const QString sectionKey = QStringLiteral("group:") + key;
    if (!grouped.contains(sectionKey)) groups << std::pair{sectionKey, title};
    grouped[sectionKey] << row;
  };
  if (!c.fields().isEmpty()) {
    for (const auto& field : c.fields()) {
      std::optional<CrmCustomFieldDisplay> display;
      for (const auto& v : values)
        if (v.fieldId == field.id) display = v;
      const QVariantMap row = E::customRow(field, display, c, lang);
      if (field.group)
        add(QString::number(field.group->id), field.group->name, row);
      else
        general << row;
    }
  } else {
    for (const auto& v : values) {
      const QVariantMap row = E::readOnlyRow(v, lang);
      if (v.groupName)
        add(*v.groupName, *v.groupName, row);
      else
        general << row;
    }
  }
  return general;
}

QVariantList CrmRecordModel::contactRows() const {
  const auto& c = *controller_;
  const auto& d = *c.contact();
  const RecordRows rowsOf{c};
  QVariantList rows;
  rows << rowsOf.personRow("responsible", d.responsible);
  rows << rowsOf.inlineRow("email", "mailIcon", "Email", d.email, "email");
  if (!d.additionalEmails.isEmpty())
    rows << E::row(QStringLiteral("readonly"), QStringLiteral("otherEmails"),
                   QStringLiteral("mailIcon"), QStringLiteral("Other emails"),
                   d.additionalEmails.join('\n'), false);
  rows << rowsOf.inlineRow("landline", "phoneIcon", "Landline", d.landline, "phone");
  rows << rowsOf.inlineRow("jobTitle", "briefcase", "Position", d.jobTitle, "text");
  rows << rowsOf.inlineRow("linkedin", "linkedin", "LinkedIn", d.linkedin, "url");
  rows << E::row(QStringLiteral("readonly"), QStringLiteral("client"), QStringLiteral("star"),
                 QStringLiteral("Client"), clientText(d.isClient, d.wonDealsCount), false);
  return rows;
}

QVariantList CrmRecordModel::companyRows() const {
  const auto& c = *controller_;
  const auto& d = *c.company();
  const RecordRows rowsOf{c};
  QVariantList rows;
  rows << rowsOf.personRow("responsible", d.responsible);
  rows << rowsOf.inlineRow("email", "mailIcon", "Email", d.email, "email");
  rows << rowsOf.inlineRow("website", "globeIcon", "Website", d.website, "url");
  rows << rowsOf.inlineRow("address", "smsPosition", "Address", d.address, "text");
  rows << rowsOf.inlineRow("city", "smsPosition", "City", d.city, "text");
  rows << rowsOf.valueRow("country", "global", "Country", d.countryName);
  rows << rowsOf.valueRow("industry", "category", "Industry", d.industryName);
  if (d.subIndustryName)
    rows << E::row(QStringLiteral("readonly"), QStringLiteral("subIndustry"),
                   QStringLiteral("category"), QStringLiteral("Sub-industry"), *d.subIndustryName,
                   false);
  rows << rowsOf.valueRow("size", "people", "Size", d.sizeName);
  rows << rowsOf.inlineRow("vatCode", "documentText", "VAT code", d.vatCode, "text");
  rows << rowsOf.inlineRow("linkedin", "linkedin", "LinkedIn", d.linkedin, "url");
  QVariantMap notes = rowsOf.inlineRow("notes", "message", "Notes", d.notes, "text");
  notes["multiline"] = true;
  rows << notes;
  rows << E::row(QStringLiteral("readonly"), QStringLiteral("client"), QStringLiteral("star"),
                 QStringLiteral("Client"), clientText(d.isClient, d.wonDealsCount), false);
  return rows;
}

QVariantList CrmRecordModel::leadRows() const {
  const auto& c = *controller_;
  const auto& d = *c.lead();
  const RecordRows rowsOf{c};
  auto readonly = [](const char* key, const char* icon, const char* label, const QString& text) {
    return E::row(QStringLiteral("readonly"), QLatin1String(key), QLatin1String(icon),
                  QLatin1String(label), text, false);
  };
  auto at = [](const QDateTime& when) {
    return formatDatePattern(when.toLocalTime(), QStringLiteral("d MMM y, HH:mm"));
  };
  QVariantList rows;
  rows << rowsOf.personRow("owner", d.owner);
  rows << rowsOf.valueRow("status", "target", "Status",
                          d.status ? std::optional(d.status->name) : std::nullopt);
  rows << rowsOf.valueRow("source", "link", "Source", d.sourceName);
  rows << rowsOf.inlineRow("email", "mailIcon", "Email", d.email, "email");
  rows << rowsOf.inlineRow("website", "globeIcon", "Website", d.website, "url");
  rows << rowsOf.inlineRow("linkedin", "linkedin", "LinkedIn", d.linkedin, "url");
  rows << rowsOf.inlineRow("address", "smsPosition", "Address", d.address, "text");
  rows << rowsOf.inlineRow("city", "smsPosition", "City", d.city, "text");
  rows << rowsOf.valueRow("country", "global", "Country", d.countryName);
  rows << rowsOf.valueRow("industry", "category", "Industry", d.industryName);
  if (d.subIndustryName)
    rows << readonly("subIndustry", "category", "Sub-industry", *d.subIndustryName);
  rows << rowsOf.valueRow("size", "people", "Size", d.sizeName);
  QVariantMap comment = rowsOf.inlineRow("comment", "message", "Comment", d.comment, "text");
  comment["multiline"] = true;
  rows << comment;
  if (d.reason) rows << readonly("reason", "warning", "Close reason", *d.reason);
  if (d.demoDate) rows << readonly("demo", "calendar", "Demo", at(*d.demoDate));
  if (d.convertedAt) rows << readonly("converted", "calendarTick", "Converted", at(*d.convertedAt));
  return rows;
}

QVariantList CrmRecordModel::cards() const {
  if (!controller_ || !controller_->hasRecord()) return {};
  const auto& c = *controller_;
  QVariantList general;
  QList<CrmCustomFieldDisplay> values;
  std::optional<QDateTime> created, modified;
  std::optional<CrmOpportunityPersonRef> createdBy, modifiedBy;
  auto common = [&](const auto& d) {
    values = d.customFields;
    created = d.createdAt;
    modified = d.modifiedAt;
    createdBy = d.createdBy;
    modifiedBy = d.modifiedBy;
  };
  if (c.contact()) {
    general = contactRows();
    common(*c.contact());
  } else if (c.company()) {
    general = companyRows();
    common(*c.company());
  } else {
    general = leadRows();
    common(*c.lead());
  }
  QList<std::pair<QString, QString>> groups;
  QMap<QString, QVariantList> grouped;
  customRows(values, general, groups, grouped);
  if (created)
    general << E::row(QStringLiteral("readonly"), QStringLiteral("created"),
                      QStringLiteral("calendar"), QStringLiteral("Created"),
                      when(created, createdBy), false);
  if (modified)
    general << E::row(QStringLiteral("readonly"), QStringLiteral("modified"),
                      QStringLiteral("calendarTick"), QStringLiteral("Modified"),
                      when(modified, modifiedBy), false);
  auto card = [&](const QString& key, const QString& title, const QVariantList& rows) {
    return CrmRecordSections::card(key, title, rows, c.openSections().contains(key),
                                   c.expandedSections().contains(key));
  };
  QVariantList out{card(QStringLiteral("general"), QStringLiteral("General"), general)};
  for (const auto& [key, title] : groups) out << card(key, title, grouped.value(key));
  return out;
}

QVariantMap CrmRecordModel::companies() const {
  if (!controller_ || !controller_->contact()) return {};
  const auto& c = *controller_;
  const auto& list = c.contact()->companies;
  QVariantList rows;
  for (qsizetype i = 0; i < list.size() && (allCompanies_ || i < 3); ++i)
    rows << QVariantMap{{"id", list[i].id},
                        {"name", list[i].name},
                        {"client", list[i].isClient},
                        {"colorKey", QStringLiteral("company:") + QString::number(list[i].id)}};
  const auto pending = c.shownValue(QStringLiteral("companies"));
  return {{"rows", rows},
          {"count", QString::number(list.size())},
          {"busy", c.isSaving(QStringLiteral("companies"))},
          {"pending", pending ? pending->toString() : QString()},
          {"more", !allCompanies_ && list.size() > 3
                       ? QStringLiteral("Show all ") + QString::number(list.size())
                       : QString()}};
}

QVariantList CrmRecordModel::links() const {
  if (!controller_ || !controller_->lead()) return {};
  const auto& c = *controller_;
  const auto& d = *c.lead();
  // While a change is saved the row shows the name picked (none for "Remove") and opens nothing.
  auto link = [&](const char* which, const char* label, std::optional<qint64> id,
                  const std::optional<QString>& name, const QString& second, bool avatar) {
    const QString key = QLatin1String(which);
    const auto pending = c.shownValue(key);
    const QString shown = pending ? pending->toString() : name.value_or(QString());
    QVariantMap out{{"which", key},
                    {"label", QLatin1String(label)},
                    {"name", shown},
                    {"second", pending ? QString() : second},
                    {"linked", !pending && id.has_value()},
                    {"busy", c.isSaving(key)}};
    if (avatar && !shown.isEmpty())
      out["avatar"] = crmInitialsAvatar(shown, pending || !id ? shown : QString::number(*id));
    return out;
  };
  // The contact's phone, else its e-mail.
  QString contactLine;
  if (d.contact) {
    contactLine = d.contact->phone.value_or(QString()).trimmed();
    if (contactLine.isEmpty()) contactLine = d.contact->email.value_or(QString()).trimmed();
  }
  return {link("contact", "Contact", d.contact ? std::optional(d.contact->contactId) : std::nullopt,
               d.contact ? std::optional(d.contact->name) : std::nullopt, contactLine, true),
          link("company", "Company", d.company ? std::optional(d.company->id) : std::nullopt,
               d.company ? std::optional(d.company->name) : std::nullopt, QString(), false)};
}

QVariantList CrmRecordModel::tabs() const {
  if (!controller_) return {};
  const auto& c = *controller_;
  QVariantList out;
  auto tab = [&](const char* key, const char* label, const QString& count) {
    out << QVariantMap{
        {"key", QLatin1String(key)}, {"label", QLatin1String(label)}, {"count", count}};
  };
  auto positive = [](qsizetype n) { return n > 0 ? QString::number(n) : QString(); };
  tab("details", "Details", {});
  // A lead has its details and its tasks only.
  if (c.contact() || c.company()) {
    tab("activity", "Activity", {});
    const qsizetype opportunities =
        c.contact() ? c.contact()->opportunities.size() : c.company()->opportunities.size();
    const qsizetype leads = c.contact() ? c.contact()->leads.size() : c.company()->leads.size();
    if (c.company()) tab("contacts", "Contacts", positive(c.company()->contacts.size()));
    tab("opportunities", "Opportunities", positive(opportunities));
    tab("leads", "Leads", positive(leads));
    tab("meetings", "Meetings", CrmRecordSections::count(c.meetings()));
  }
  tab("tasks", "Tasks", CrmRecordSections::count(c.tasks()));
  if (c.contact() || c.company()) tab("documents", "Documents", {});
  return out;
}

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

QVariantMap CrmRecordModel::contactsCard() const {
  if (!controller_ || !controller_->company()) return {};
  const auto& list = controller_->company()->contacts;
  QVariantList rows;
  for (qsizetype i = 0; i < list.size() && i < 3; ++i) rows << companyContactRow(list[i]);
  return {{"count", QString::number(list.size())},
          {"rows", rows},
          {"more", list.size() > 3 ? QStringLiteral("Show all ") + QString::number(list.size())
                                   : QString()}};
}

QVariantMap CrmRecordModel::companyContactRow(const CrmCompanyContactRef& p) {
  QStringList line;
  if (p.jobTitle && !p.jobTitle->isEmpty()) line << *p.jobTitle;
  const QString reach = p.phone && !p.phone->isEmpty() ? *p.phone : p.email.value_or(QString());
  if (!reach.isEmpty()) line << reach;
  return {{"kind", "contact"},
          {"id", p.id},
          {"name", p.name},
          {"icon", "person"},
          {"colorKey", QString::number(p.id)},
          {"primary", p.isPrimary},
          {"second", line.join(QStringLiteral(" · "))}};
}

QVariantMap CrmRecordModel::tasks() const {
  if (!controller_) return {};
  return CrmRecordSections::tasks(controller_->tasks(), Clock::current().now());
}

QVariantMap CrmRecordModel::meetings() const {
  if (!controller_) return {};
  return CrmRecordSections::meetings(controller_->meetings(), Clock::current().now());
}

QVariantList CrmRecordModel::linked() const {
  if (!controller_ || !controller_->hasRecord()) return {};
  const auto& c = *controller_;
  QVariantList rows;
  auto add = [&](const QList<CrmOpportunityLinkRef>& list, const char* kind, const char* icon) {
    for (const auto& l : list)
      rows << QVariantMap{{"kind", QLatin1String(kind)},
                          {"id", l.id},
                          {"name", l.name},
                          {"icon", QLatin1String(icon)}};
  };
  const bool opportunities = tab_ == QLatin1String("opportunities");
  if (c.contact())
    add(opportunities ? c.contact()->opportunities : c.contact()->leads,
        opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "profileTick");
  if (c.company()) {
    if (tab_ == QLatin1String("contacts")) {
      for (const auto& p : c.company()->contacts) rows << companyContactRow(p);
    } else {
      add(opportunities ? c.company()->opportunities : c.company()->leads,
          opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "profileTick");
    }
  }
  return rows;
}

QVariantMap CrmRecordModel::nextMeeting() const {
  if (!controller_ || !(controller_->contact() || controller_->company())) return {};
  const auto next =
      CrmRecordSections::nextMeeting(controller_->meetings().items, Clock::current().now());
  if (!next) return {{"shown", true}, {"title", QString()}, {"when", QString()}};
  return {{"shown", true}, {"title", next->title}, {"when", CrmRecordSections::meetingWhen(*next)}};
}

// ---- Actions ----

void CrmRecordModel::retry() {
  if (controller_) detachLogged(controller_->load(), "loading a CRM record");
}
void CrmRecordModel::refresh() { retry(); }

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

QCoro::Task<void> CrmRecordModel::report(QCoro::Task<std::optional<QString>> save, QString key) {
  QPointer<CrmRecordModel> self(this);
  const auto message = co_await std::move(save);
  if (message && self) {
    AppRouter::showSnackBar(*message, true);
    emit saveFailed(key);
  }
}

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
  if (key == QLatin1String("landline") && !trimmed.isEmpty() && !CrmPhoneEdit::number(trimmed)) {
    // The service keeps only the digits: a number without its country code would be shortened.
    AppRouter::showSnackBar(CrmPhoneEdit::kError, true);
    emit saveFailed(key);
    return;
  }
  detachLogged(report(saveText(key, trimmed), key), "saving a CRM record field");
}

void CrmRecordModel::tapField(const QString& key) {
  if (!controller_ || !controller_->hasRecord() || controller_->isSaving(key)) return;
  auto c = controller_;
  QPointer<QObject> page(this);
  bool numeric = false;
  const qint64 fieldId = key.toLongLong(&numeric);
  if (numeric) {
    QList<CrmCustomFieldDisplay> values = c->contact()   ? c->contact()->customFields
                                          : c->company() ? c->company()->customFields
                                                         : c->lead()->customFields;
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
  static const Pickable pickable[] = {
      {"industry", CrmFilterOptionKind::industries, "Industry"},
      {"size", CrmFilterOptionKind::companySizes, "Size"},
      {"country", CrmFilterOptionKind::countries, "Country"},
      {"source", CrmFilterOptionKind::sources, "Source"},
  };
  const bool lead = c->lead().has_value();
  if (key == QLatin1String(lead ? "owner" : "responsible")) {
    // Every record kind picks its responsible among the users, marked by id; none of them
    // offers to clear it.
    const std::optional<CrmOpportunityPersonRef> now = c->contact()   ? c->contact()->responsible
                                                       : c->company() ? c->company()->responsible
                                                                      : c->lead()->owner;
    auto loader = [c] { return c->options(CrmFilterOptionKind::users); };
    auto pick = [c, key](qint64 id, QString name) {
      return c->updateAnyRecord(
          key, {CrmContactField::responsible, CrmCompanyField::responsible, CrmLeadField::owner},
          CrmRecordValue(QString::number(id)), QVariant(std::move(name)));
    };
    detachLogged(E::pickOption(c.get(), key, loader, pick, integerOf(now),
                               QStringLiteral("Responsible"), page),
                 "picking who is responsible");
    return;
  }
  if (key == QLatin1String("status") && lead) {
    // Without a lead type there is no status list: the pick says it couldn't load one.
    const std::optional<qint64> type = c->lead()->leadTypeId;
    static constexpr auto none = []() -> QCoro::Task<QList<CrmFilterOptionEntity>> {
      co_return QList<CrmFilterOptionEntity>();
    };
    auto loader = [c, type] { return type ? c->leadStatuses(*type) : none(); };
    auto pick = [c](qint64 id, const QString& name) {
      return c->updateLead(QStringLiteral("status"), {CrmLeadField::status, id}, QVariant(name));
    };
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

void CrmRecordModel::editPhone(int index) { detachLogged(runEditPhone(index), "editing a phone"); }

QCoro::Task<void> CrmRecordModel::runEditPhone(int index) {
  if (!controller_ || !controller_->hasRecord()) co_return;
  const QString key = QStringLiteral("phones");
  if (controller_->isSaving(key)) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  const auto list = shownPhones();
  const std::optional<qsizetype> at =
      index >= 0 && index < list.size() ? std::optional<qsizetype>(index) : std::nullopt;
  const bool single = kind() == CrmRecordKind::lead;
  // The sheet's arguments are named first: GCC mishandles a conditional's temporaries inside a
  // co_await's arguments, which crashed the page as the sheet opened.
  const bool firstOrOnly = at ? list.size() == 1 : list.isEmpty();
  const QString primaryLabel =
      kind() == CrmRecordKind::company ? QStringLiteral("Main") : QStringLiteral("Primary");
  std::optional<CrmContactPhoneEntity> edited;
  if (at) edited = list[*at];
  const auto result = co_await crmPhoneSheet(firstOrOnly, primaryLabel, edited, !single);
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
    const QString first = next.isEmpty() ? QString() : next.first().number;
    const CrmLeadChange change{CrmLeadField::phone, first};
    co_await report(c->updateLead(key, change, shown), key);
  }
}

void CrmRecordModel::act(const QString& action, const QString& value) {
  detachLogged(runAct(action, value), "a CRM record action");
}

QCoro::Task<void> CrmRecordModel::runAct(QString action, QString value) {
  if (controller_ && controller_->contact() && controller_->contact()->gdprBlocked) {
    QPointer<CrmRecordModel> self(this);
    // Not informed under GDPR in time: reaching out is the member's own, deliberate choice.
    QVariantMap question;
    question.insert(QStringLiteral("title"), QStringLiteral("Contact them anyway?"));
    question.insert(QStringLiteral("description"),
                    QStringLiteral("Not informed under GDPR in time: they can't be contacted."));
    question.insert(QStringLiteral("confirmText"), QStringLiteral("Continue"));
    const QString dialog = CrmAppRouter::pageUrl("CrmConfirmDialog");
    const QVariant sure = co_await AppRouter::showDialog(dialog, question);
    if (!self || !sure.toBool()) co_return;
  }
  if (action == QLatin1String("call"))
    CrmRecordActions::call(value);
  else if (action == QLatin1String("whatsapp"))
    CrmRecordActions::whatsApp(value);
  else if (action == QLatin1String("email"))
    CrmRecordActions::email(value);
}

void CrmRecordModel::pickTags() { detachLogged(runPickTags(), "picking CRM tags"); }

QCoro::Task<void> CrmRecordModel::runPickTags() {
  if (!controller_ || !controller_->hasRecord()) co_return;
  const QString key = QStringLiteral("tags");
  if (controller_->isSaving(key)) co_return;
  auto c = controller_;
  auto loader = [c] { return c->options(CrmFilterOptionKind::tags); };
  auto save = [c, key](const QList<CrmOpportunityTagRef>& next) {
    QList<qint64> ids;
    for (const auto& t : next) ids << t.id;
    return c->updateAnyRecord(key,
                              {CrmContactField::tags, CrmCompanyField::tags, CrmLeadField::tags},
                              CrmRecordValue(ids), QVariant::fromValue(next));
  };
  co_await E::pickTags(storedTags(), loader, save, QPointer<QObject>(this));
}

void CrmRecordModel::addCompany() { detachLogged(runAddCompany(), "linking a CRM company"); }

QCoro::Task<void> CrmRecordModel::runAddCompany() {
  if (!controller_ || !controller_->contact()) co_return;
  const QString key = QStringLiteral("companies");
  if (controller_->isSaving(key)) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  const auto picked = co_await crmPickRecord(CrmRecordType::companies, std::nullopt);
  if (!self || !picked || !picked->id || !c->contact()) co_return;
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

void CrmRecordModel::showAllCompanies() {
  allCompanies_ = true;
  emit changed();
}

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

void CrmRecordModel::tapLink(const QString& which) {
  if (!controller_ || !controller_->lead() || controller_->isSaving(which)) return;
  const auto& d = *controller_->lead();
  if (which == QLatin1String("contact") && d.contact)
    return openRecord(which, d.contact->contactId);
  if (which == QLatin1String("company") && d.company) return openRecord(which, d.company->id);
  pickLink(which);
}

void CrmRecordModel::pickLink(const QString& which) {
  if (!controller_ || !controller_->lead() || controller_->isSaving(which)) return;
  detachLogged(runLink(which), "linking a CRM record to a lead");
}

QCoro::Task<void> CrmRecordModel::runLink(QString which) {
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  const bool contact = which == QLatin1String("contact");
  std::optional<qint64> current;
  if (const auto& d = c->lead(); d && contact && d->contact) current = d->contact->contactId;
  if (const auto& d = c->lead(); d && !contact && d->company) current = d->company->id;
  const auto picked =
      co_await crmPickRecord(contact ? CrmRecordType::people : CrmRecordType::companies, current);
  // Dismissed, gone, or the record already linked: nothing to save. "Remove" unlinks.
  if (!self || !picked || picked->id == current) co_return;
  CrmLeadChange change{contact ? CrmLeadField::contact : CrmLeadField::company, std::monostate{}};
  if (picked->id) change.value = *picked->id;
  co_await report(c->updateLead(which, change, QVariant(picked->name)), which);
}

void CrmRecordModel::retrySection(const QString& which) {
  if (!controller_) return;
  if (which == QLatin1String("tasks"))
    detachLogged(controller_->loadTasks(), "a CRM record's tasks");
  if (which == QLatin1String("meetings"))
    detachLogged(controller_->loadMeetings(), "a CRM record's meetings");
}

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

QCoro::Task<void> CrmRecordModel::runAddTask() {
  if (!controller_) co_return;
  QPointer<CrmRecordModel> self(this);
  auto c = controller_;
  CrmNewTask task;
  if (kind() == CrmRecordKind::contact) task.contact = c->id();
  if (kind() == CrmRecordKind::company) task.company = c->id();
  if (kind() == CrmRecordKind::lead) task.lead = c->id();
  const bool created =
      co_await crmNewTaskSheet(task, [c] { return c->options(CrmFilterOptionKind::users); });
  if (self && created && c) co_await c->loadTasks();
}

void CrmRecordModel::comingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

#include "moc_crm_record_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
