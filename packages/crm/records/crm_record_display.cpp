#include "crm/records/crm_record_display.h"

#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_format.h"
#include "crm/fields/crm_field_editor.h"
#include "crm/fields/crm_record_sections.h"
#include "localization/cldr_date_format.h"
#include "localization/localization_loader.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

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
QString plural(qint64 n, const char* one, const char* many) {
  return n == 1 ? QLatin1String(one) : QString::number(n) + QLatin1String(many);
}
}  // namespace

CrmRecordDisplay::CrmRecordDisplay(const CrmRecordController& controller, CrmRecordKind kind)
    : c_(controller), kind_(kind) {}

QString CrmRecordDisplay::clientText(bool client, qint64 wonDeals) {
  return (client ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral(" · ") +
         plural(wonDeals, "1 won opportunity", " won opportunities");
}

QString CrmRecordDisplay::undocumentedText(qsizetype count) {
  return plural(count, "1 field has no data origin", " fields have no data origin");
}

QList<CrmOpportunityTagRef> CrmRecordDisplay::storedTags() const {
  const auto& c = c_;
  if (c.contact()) return c.contact()->tags;
  if (c.company()) return c.company()->tags;
  if (c.lead()) return c.lead()->tags;
  return {};
}

QVariantMap CrmRecordDisplay::header() const {
  if (!c_.hasRecord()) return {};
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::banners() const {
  if (!c_.contact()) return {};
  const auto& d = *c_.contact();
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

QList<CrmContactPhoneEntity> CrmRecordDisplay::shownPhones() const {
  const auto& c = c_;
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

QVariantMap CrmRecordDisplay::phones() const {
  if (!c_.hasRecord()) return {};
  const bool single = kind_ == CrmRecordKind::lead;
  const auto list = shownPhones();
  QVariantList rows;
  for (qsizetype i = 0; i < list.size(); ++i)
    rows << QVariantMap{{"index", int(i)},
                        {"number", list[i].number},
                        {"main", list[i].isPrimary && !single},
                        {"bold", list[i].isPrimary}};
  return {{"rows", rows},
          {"saving", c_.isSaving(QStringLiteral("phones"))},
          {"primaryLabel", kind_ == CrmRecordKind::company ? "Main" : "Primary"},
          {"canAdd", !single || list.isEmpty()}};
}

QVariantList CrmRecordDisplay::customRows(const QList<CrmCustomFieldDisplay>& values,
                                          QVariantList& general,
                                          QList<std::pair<QString, QString>>& groups,
                                          QMap<QString, QVariantList>& grouped) const {
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::contactRows() const {
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::companyRows() const {
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::leadRows() const {
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::cards() const {
  if (!c_.hasRecord()) return {};
  const auto& c = c_;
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

QVariantMap CrmRecordDisplay::companies(bool all) const {
  if (!c_.contact()) return {};
  const auto& c = c_;
  const auto& list = c.contact()->companies;
  QVariantList rows;
  for (qsizetype i = 0; i < list.size() && (all || i < 3); ++i)
    rows << QVariantMap{{"id", list[i].id},
                        {"name", list[i].name},
                        {"client", list[i].isClient},
                        {"colorKey", QStringLiteral("company:") + QString::number(list[i].id)}};
  const auto pending = c.shownValue(QStringLiteral("companies"));
  return {
      {"rows", rows},
      {"count", QString::number(list.size())},
      {"busy", c.isSaving(QStringLiteral("companies"))},
      {"pending", pending ? pending->toString() : QString()},
      {"more", !all && list.size() > 3 ? QStringLiteral("Show all ") + QString::number(list.size())
                                       : QString()}};
}

QVariantList CrmRecordDisplay::links() const {
  if (!c_.lead()) return {};
  const auto& c = c_;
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

QVariantList CrmRecordDisplay::tabs() const {
  const auto& c = c_;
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

QVariantMap CrmRecordDisplay::contactsCard() const {
  if (!c_.company()) return {};
  const auto& list = c_.company()->contacts;
  QVariantList rows;
  for (qsizetype i = 0; i < list.size() && i < 3; ++i) rows << companyContactRow(list[i]);
  return {{"count", QString::number(list.size())},
          {"rows", rows},
          {"more", list.size() > 3 ? QStringLiteral("Show all ") + QString::number(list.size())
                                   : QString()}};
}

QVariantMap CrmRecordDisplay::companyContactRow(const CrmCompanyContactRef& p) {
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

QVariantList CrmRecordDisplay::linked(const QString& tab) const {
  if (!c_.hasRecord()) return {};
  const auto& c = c_;
  QVariantList rows;
  auto add = [&](const QList<CrmOpportunityLinkRef>& list, const char* kind, const char* icon) {
    for (const auto& l : list)
      rows << QVariantMap{{"kind", QLatin1String(kind)},
                          {"id", l.id},
                          {"name", l.name},
                          {"icon", QLatin1String(icon)}};
  };
  const bool opportunities = tab == QLatin1String("opportunities");
  if (c.contact())
    add(opportunities ? c.contact()->opportunities : c.contact()->leads,
        opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "profileTick");
  if (c.company()) {
    if (tab == QLatin1String("contacts")) {
      for (const auto& p : c.company()->contacts) rows << companyContactRow(p);
    } else {
      add(opportunities ? c.company()->opportunities : c.company()->leads,
          opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "profileTick");
    }
  }
  return rows;
}

QVariantMap CrmRecordDisplay::nextMeeting() const {
  if (!(c_.contact() || c_.company())) return {};
  const auto next = CrmRecordSections::nextMeeting(c_.meetings().items, Clock::current().now());
  if (!next) return {{"shown", true}, {"title", QString()}, {"when", QString()}};
  return {{"shown", true}, {"title", next->title}, {"when", CrmRecordSections::meetingWhen(*next)}};
}
