/*
 * Turns the record held by a controller into the variant maps and lists that the record page
 * shows. Tables describe the fixed rows of each kind, and one template walks them; custom fields,
 * phones, links and tabs are built by their own methods. Nothing is stored here: the methods read
 * the controller anew, so their results are snapshots to be rebuilt after a change. Where a save
 * is under way, the pending value found under the field's key takes the place of the stored one,
 * which makes those keys a contract with the code that saves.
 */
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

// A date as the record page writes it.
QString stamp(const QDateTime& at) {
  return formatDatePattern(at.toLocalTime(), QStringLiteral("d MMM y, HH:mm"));
}

// One row of a record's fields card: edited in place (with its keyboard), a value chosen on
// another sheet, the responsible person, or a read-only text shown only when the record has one.
// Each record kind lists its rows once, in the order the card shows them.
enum class FieldKind { person, edited, picked, shown };
using enum FieldKind;

// Describes one row as data. The kind decides which members are read: a person row uses `person`,
// the other kinds use `text`, `keyboard` matters only for edited rows.
template <class Record>
struct FieldRow {
  FieldKind kind;
  const char* key;
  // A person row is the responsible's: its icon and label are these.
  const char* icon = "person";
  const char* label = "Responsible";
  // Must be set for every kind except person, since fieldRows calls it without a null check.
  std::optional<QString> (*text)(const Record&) = nullptr;
  const char* keyboard = "text";
  bool multiline = false;
  // Must be set on person rows, which are built from this function and never call `text`.
  std::optional<CrmOpportunityPersonRef> (*person)(const Record&) = nullptr;
};

// The stored text of a record's field.
template <auto Member>
constexpr auto stored = [](const auto& record) -> std::optional<QString> { return record.*Member; };
// The member pointer is a template argument, so the lambda captures nothing and converts to the
// plain function pointer a table row holds. A missing date gives no text, which leaves a shown row
// out.
template <auto Member>
constexpr auto storedDate = [](const auto& record) -> std::optional<QString> {
  const auto& at = record.*Member;
  return at ? std::optional(stamp(*at)) : std::nullopt;
};
template <auto Member>
constexpr auto storedPerson =
    [](const auto& record) -> std::optional<CrmOpportunityPersonRef> { return record.*Member; };
// Always yields a text, so the Client row appears for non-clients too.
constexpr auto clientOf = [](const auto& record) -> std::optional<QString> {
  return CrmRecordDisplay::clientText(record.isClient, record.wonDealsCount);
};

using Contact = CrmContactDetailEntity;
using ContactRow = FieldRow<Contact>;
// The person row uses designated initialisers to skip over icon and label and keep their defaults;
// the other rows are positional and depend on the member order of FieldRow.
const QList<ContactRow> kContactRows = {
    {.kind = person, .key = "responsible", .person = storedPerson<&Contact::responsible>},
    {edited, "email", "mailIcon", "Email", stored<&Contact::email>, "email"},
    {shown, "otherEmails", "mailIcon", "Other emails",
     [](const Contact& d) -> std::optional<QString> {
       // No text at all, rather than an empty one, is what drops the row. Two further addresses
       // give one row with two lines.
       if (d.additionalEmails.isEmpty()) return std::nullopt;
       return d.additionalEmails.join('\n');
     }},
    {edited, "landline", "phoneIcon", "Landline", stored<&Contact::landline>, "phone"},
    {edited, "jobTitle", "briefcase", "Position", stored<&Contact::jobTitle>},
    {edited, "linkedin", "linkedin", "LinkedIn", stored<&Contact::linkedin>, "url"},
    {shown, "client", "star", "Client", clientOf},
};

// Where a company or a lead is and what business it is in: the same rows for either.
template <class Record>
QList<FieldRow<Record>> placeRows() {
  // Works for both records because their members have the same names. The picked rows show the
  // name of the chosen entry and take no keyboard.
  return {
      {edited, "address", "smsPosition", "Address", stored<&Record::address>},
      {edited, "city", "building4", "City", stored<&Record::city>},
      {picked, "country", "flag", "Country", stored<&Record::countryName>},
      {picked, "industry", "factory", "Industry", stored<&Record::industryName>},
      {shown, "subIndustry", "subdirectoryArrow", "Sub-industry", stored<&Record::subIndustryName>},
      {picked, "size", "profile2user", "Size", stored<&Record::sizeName>},
  };
}

using Company = CrmCompanyDetailEntity;
using CompanyRow = FieldRow<Company>;
// The place rows are spliced in between the website and the VAT code. Notes spells out the default
// keyboard because a positional initialiser has to pass it to reach `multiline`.
const QList<CompanyRow> kCompanyRows =
    QList<CompanyRow>{
        {.kind = person, .key = "responsible", .person = storedPerson<&Company::responsible>},
        {edited, "email", "mailIcon", "Email", stored<&Company::email>, "email"},
        {edited, "website", "globeIcon", "Website", stored<&Company::website>, "url"},
    } +
    placeRows<Company>() +
    QList<CompanyRow>{
        {edited, "vatCode", "documentText", "VAT code", stored<&Company::vatCode>},
        {edited, "linkedin", "linkedin", "LinkedIn", stored<&Company::linkedin>, "url"},
        {edited, "notes", "documentText", "Notes", stored<&Company::notes>, "text", true},
        {shown, "client", "star", "Client", clientOf},
    };

using Lead = CrmLeadDetailEntity;
using LeadRow = FieldRow<Lead>;
// The person row's key is "owner" here, not "responsible" as in the other two tables. "status" is
// also the key of the status chip in the header, so one save marks both as busy.
const QList<LeadRow> kLeadRows =
    QList<LeadRow>{
        {.kind = person, .key = "owner", .person = storedPerson<&Lead::owner>},
        {picked, "status", "target", "Status",
         [](const Lead& d) { return d.status ? std::optional(d.status->name) : std::nullopt; }},
        {picked, "source", "globeIcon", "Source", stored<&Lead::sourceName>},
        {edited, "email", "mailIcon", "Email", stored<&Lead::email>, "email"},
        {edited, "website", "globeIcon", "Website", stored<&Lead::website>, "url"},
        {edited, "linkedin", "linkedin", "LinkedIn", stored<&Lead::linkedin>, "url"},
    } +
    placeRows<Lead>() +
    QList<LeadRow>{
        {edited, "comment", "documentText", "Comment", stored<&Lead::comment>, "text", true},
        {shown, "reason", "questionIcon", "Close reason", stored<&Lead::reason>},
        {shown, "demo", "calendar", "Demo", storedDate<&Lead::demoDate>},
        {shown, "converted", "swapHorizontal", "Converted", storedDate<&Lead::convertedAt>},
    };

// The rows of `table` for `record`: each shows the edit under way, else the stored value.
template <class Record>
QVariantList fieldRows(const CrmRecordController& c, const Record& record,
                       const QList<FieldRow<Record>>& table) {
  QVariantList rows;
  for (const auto& field : table) {
    // This key finds both the saving flag and the pending value. A save made under a different key
    // would leave the row showing the stored value with no sign of progress.
    const QString key = QLatin1String(field.key);
    const bool saving = c.isSaving(key);
    if (field.kind == FieldKind::person) {
      // The avatar takes the stored person's colour, or the pending name's while a pick saves.
      const auto person = field.person(record);
      const QString name = E::shownText(c, key, person ? std::optional(person->name) : std::nullopt)
                               .value_or(QString());
      QVariantMap row = E::row(QStringLiteral("person"), key, QLatin1String(field.icon),
                               QLatin1String(field.label), name, saving);
      row["chevron"] = true;
      // Without a responsible person the row stays, with an empty value and no avatar, so that one
      // can still be picked.
      if (!name.isEmpty()) {
        // A pick being saved shows the picked name alone, without anyone's photo.
        const bool pending = c.shownValue(key).has_value();
        const bool stored = !pending && person;
        row["avatar"] = QVariantMap{
            {"initials", crmPhotoInitials(name)},
            {"color", crmPhotoColorOf(stored ? person->id : name)},
            {"photo", stored ? crmPhotoAddress(person->photoUrl.value_or(QString())) : QString()}};
      }
      rows << row;
      continue;
    }
    const auto text = field.text(record);
    // Read-only rows ignore pending edits and vanish when there is no text. Edited and picked rows
    // stay with an empty value, because an empty field must remain reachable to be filled in.
    if (field.kind == FieldKind::shown) {
      if (text)
        rows << E::row(QStringLiteral("readonly"), key, QLatin1String(field.icon),
                       QLatin1String(field.label), *text, false);
      continue;
    }
    const bool inPlace = field.kind == FieldKind::edited;
    QVariantMap row = E::row(inPlace ? QStringLiteral("inline") : QStringLiteral("value"), key,
                             QLatin1String(field.icon), QLatin1String(field.label),
                             E::shownText(c, key, text).value_or(QString()), saving);
    // An inline row carries the keyboard to type with; a value row gets a chevron instead, as its
    // value is chosen elsewhere.
    if (inPlace)
      row["keyboard"] = QLatin1String(field.keyboard);
    else
      row["chevron"] = true;
    if (field.multiline) row["multiline"] = true;
    rows << row;
  }
  return rows;
}

QVariantMap tint(const MiniAppTint& t) {
  return {{"background", t.background}, {"foreground", t.foreground}};
}
QVariantMap chip(const QString& label, const MiniAppTint& t) {
  QVariantMap out = tint(t);
  out.insert(QStringLiteral("label"), label);
  return out;
}
// Joins a date and its author with a dot. Without a date the result is empty even if the person is
// known; without a name the date stands alone.
QString when(const std::optional<QDateTime>& at, const std::optional<CrmOpportunityPersonRef>& by) {
  if (!at) return {};
  QString text = stamp(*at);
  if (by && !by->name.isEmpty()) text += QStringLiteral(" · ") + by->name;
  return text;
}
// `one` is the complete singular text with its own number, while `many` is a suffix that has to
// begin with a space: 1 gives "1 won opportunity", 0 gives "0 won opportunities".
QString plural(qint64 n, const char* one, const char* many) {
  return n == 1 ? QLatin1String(one) : QString::number(n) + QLatin1String(many);
}
}  // namespace

// The controller is a QObject and cannot be copied, so c_ refers to the caller's object, which
// must outlive this display. kind_ is consulted only for the phones; the other methods go by which
// record has been read.
CrmRecordDisplay::CrmRecordDisplay(const CrmRecordController& controller, CrmRecordKind kind)
    : c_(controller), kind_(kind) {}

// A client with three won deals reads "Yes · 3 won opportunities". The count is shown for
// non-clients as well.
QString CrmRecordDisplay::clientText(bool client, qint64 wonDeals) {
  return (client ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral(" · ") +
         plural(wonDeals, "1 won opportunity", " won opportunities");
}

// One field gives "1 field has no data origin", four give "4 fields have no data origin".
QString CrmRecordDisplay::undocumentedText(qsizetype count) {
  return plural(count, "1 field has no data origin", " fields have no data origin");
}

// Gives the tags as last read, leaving out a change being saved; the header puts the pending list
// first and falls back to this one.
QList<CrmOpportunityTagRef> CrmRecordDisplay::storedTags() const {
  const auto& c = c_;
  if (c.contact()) return c.contact()->tags;
  if (c.company()) return c.company()->tags;
  if (c.lead()) return c.lead()->tags;
  return {};
}

// Empty until a record has been read. The branches fill the same local variables, and the owner,
// the tags and the final map are then put together once for all kinds.
QVariantMap CrmRecordDisplay::header() const {
  if (!c_.hasRecord()) return {};
  const auto& c = c_;
  QString name, colorKey, photo, subtitle;
  QVariantList chips;
  std::optional<CrmOpportunityPersonRef> owner;
  bool square = false;
  if (c.contact()) {
    const auto& d = *c.contact();
    // A contact without a name is shown by its id, such as #42, so the title is never blank.
    name = d.name().isEmpty() ? '#' + QString::number(d.id) : d.name();
    // Contacts use the bare id as colour key, companies and leads put their kind in front, so
    // contact 7 and company 7 have different keys. The lists further down build their keys the
    // same way, which gives a contact or company the same key there as on its own page.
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
    // Blank parts are tested after trimming, so a city made of spaces leaves the country alone
    // without a leading comma.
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
    // A pending pick wins and is neutral in colour, since only its text is read here. A stored
    // status uses its own colour if crmHexColor accepts it; otherwise, or with no status, the chip
    // is slate.
    if (pendingStatus) {
      status = chip(pendingStatus->toString(), MiniAppTints::slate);
    } else if (d.status && crmHexColor(d.status->color)) {
      status = E::tagChip(CrmOpportunityTagRef{d.status->id, d.status->name, d.status->color});
    } else {
      status = chip(d.status ? d.status->name : QStringLiteral("No status"), MiniAppTints::slate);
    }
    // Set after the choice above so that all three variants of the chip can be tapped and show
    // progress.
    status["tapKey"] = statusKey;
    status["busy"] = c.isSaving(statusKey);
    chips << status;
    if (d.convertedAt) chips << chip(QStringLiteral("Converted"), MiniAppTints::green);
    owner = d.owner;
  }
  // The name comes from the stored record, so this chip changes when the save has been answered,
  // while the person row already shows the pick.
  if (owner) chips << chip(QStringLiteral("Owner: ") + owner->name, MiniAppTints::slate);
  const QString tagsKey = QStringLiteral("tags");
  QVariantList tags;
  const auto pending = c.shownValue(tagsKey);
  // The pending value must hold exactly this list type: QVariant returns an empty list for a type
  // it cannot convert, and the tags would disappear during the save.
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

// Only contacts have banners. Both can appear together, the missing data origins first; the GDPR
// banner has an empty action because it offers none.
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

// Brings the phones of all three kinds into the contact's form, so phones() needs one loop. A
// pending edit replaces the whole list, whichever kind is open, and must have been stored as a
// list of CrmContactPhoneEntity.
QList<CrmContactPhoneEntity> CrmRecordDisplay::shownPhones() const {
  const auto& c = c_;
  if (const auto pending = c.shownValue(QStringLiteral("phones")))
    return pending->value<QList<CrmContactPhoneEntity>>();
  if (c.contact()) return c.contact()->phones;
  QList<CrmContactPhoneEntity> out;
  // A company's numbers carry no main flag, so the first counts as primary: `out` is still empty
  // when its entry is built and no longer is for the next.
  if (c.company())
    for (const QString& number : c.company()->phones)
      out << CrmContactPhoneEntity{std::nullopt, number, out.isEmpty()};
  if (c.lead() && c.lead()->phone)
    out << CrmContactPhoneEntity{std::nullopt, *c.lead()->phone, true};
  return out;
}

QVariantMap CrmRecordDisplay::phones() const {
  if (!c_.hasRecord()) return {};
  // A lead has a single number. It is bold but not marked main, as there is nothing to tell it
  // apart from, and canAdd turns false once it exists. Contacts and companies can add more at any
  // time.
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

// Sorts the custom fields into the general card or one section per group. With definitions loaded,
// each defined field gets a row even if it has no value; without them, only the values that came
// with the record are shown, as read-only rows.
QVariantList CrmRecordDisplay::customRows(const QList<CrmCustomFieldDisplay>& values,
                                          QVariantList& general,
                                          QList<std::pair<QString, QString>>& groups,
                                          QMap<QString, QVariantList>& grouped) const {
  const auto& c = c_;
  const QString lang = LocalizationLoader::instance().currentLanguage();
  auto add = [&](const QString& key, const QString& title, const QVariantMap& row) {
    // The prefix keeps a group called "general" apart from the General card, whose key is that
    // bare word.
    const QString sectionKey = QStringLiteral("group:") + key;
    // `groups` records the order in which sections are first met, because the QMap sorts by key
    // and would lose it. The test has to come before the insertion below, or no title would ever
    // be added.
    if (!grouped.contains(sectionKey)) groups << std::pair{sectionKey, title};
    grouped[sectionKey] << row;
  };
  if (!c.fields().isEmpty()) {
    for (const auto& field : c.fields()) {
      std::optional<CrmCustomFieldDisplay> display;
      // There is no break, so if a field id occurs twice among the values the last one is shown.
      // No match leaves `display` empty.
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
      // Values know their group by name only, so here the name serves as key and title; with
      // definitions the group's id is the key, for example "group:7".
      if (v.groupName)
        add(*v.groupName, *v.groupName, row);
      else
        general << row;
    }
  }
  return general;
}

QVariantList CrmRecordDisplay::cards() const {
  if (!c_.hasRecord()) return {};
  const auto& c = c_;
  QVariantList general;
  QList<CrmCustomFieldDisplay> values;
  std::optional<QDateTime> created, modified;
  std::optional<CrmOpportunityPersonRef> createdBy, modifiedBy;
  // A generic lambda, because the three records and their tables have different types. It copies
  // what the later steps need into common variables, so the code after it no longer depends on the
  // kind.
  auto common = [&](const auto& d, const auto& table) {
    general = fieldRows(c, d, table);
    values = d.customFields;
    created = d.createdAt;
    modified = d.modifiedAt;
    createdBy = d.createdBy;
    modifiedBy = d.modifiedBy;
  };
  if (c.contact())
    common(*c.contact(), kContactRows);
  else if (c.company())
    common(*c.company(), kCompanyRows);
  else
    common(*c.lead(), kLeadRows);
  QList<std::pair<QString, QString>> groups;
  QMap<QString, QVariantList> grouped;
  customRows(values, general, groups, grouped);
  // These rows are added after customRows, which places them below the custom fields without a
  // group. A date that is missing leaves its row out.
  if (created)
    general << E::row(QStringLiteral("readonly"), QStringLiteral("created"),
                      QStringLiteral("calendar"), QStringLiteral("Created"),
                      when(created, createdBy), false);
  if (modified)
    general << E::row(QStringLiteral("readonly"), QStringLiteral("modified"),
                      QStringLiteral("history"), QStringLiteral("Modified"),
                      when(modified, modifiedBy), false);
  // Whether a card is open or expanded is looked up in the controller by the card's key, so that
  // state survives a rebuild of the list as long as the key stays the same.
  auto card = [&](const QString& key, const QString& title, const QVariantList& rows) {
    return CrmRecordSections::card(key, title, rows, c.openSections().contains(key),
                                   c.expandedSections().contains(key));
  };
  QVariantList out{card(QStringLiteral("general"), QStringLiteral("General"), general)};
  // Follows `groups` for the order of the cards and uses the map only to fetch their rows.
  for (const auto& [key, title] : groups) out << card(key, title, grouped.value(key));
  return out;
}

// Lists a contact's companies, at most three unless `all` is set, while the count covers them all.
// With five companies the short form has three rows and "Show all 5"; with three, `more` is empty.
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

// Only a lead has these two rows, its contact and its company. They are returned even when nothing
// is linked, so that a link can be made.
QVariantList CrmRecordDisplay::links() const {
  if (!c_.lead()) return {};
  const auto& c = c_;
  const auto& d = *c.lead();
  // While a change is saved the row shows the name picked (none for "Remove") and opens nothing.
  auto link = [&](const char* which, const char* label, std::optional<qint64> id,
                  const std::optional<QString>& name, const QString& second, bool avatar) {
    const QString key = QLatin1String(which);
    // A pending value that is present but empty is a removal in progress: the name is blank and
    // `linked` is false, although the stored record still has the link.
    const auto pending = c.shownValue(key);
    const QString shown = pending ? pending->toString() : name.value_or(QString());
    QVariantMap out{{"which", key},
                    {"label", QLatin1String(label)},
                    {"name", shown},
                    {"second", pending ? QString() : second},
                    {"linked", !pending && id.has_value()},
                    {"busy", c.isSaving(key)}};
    // The stored link is coloured by its id; a pending name has no id here, so the name itself is
    // the key.
    if (avatar && !shown.isEmpty())
      out["avatar"] = crmInitialsAvatar(shown, pending || !id ? shown : QString::number(*id),
                                        CrmAvatarRule::photo);
    return out;
  };
  // The contact's phone, else its e-mail.
  QString contactLine;
  if (d.contact) {
    // Trimmed before the test, so a phone made of spaces gives way to the e-mail address.
    contactLine = d.contact->phone.value_or(QString()).trimmed();
    if (contactLine.isEmpty()) contactLine = d.contact->email.value_or(QString()).trimmed();
  }
  // The ids and names stay optional: with no contact, the link gets an empty name and is not
  // marked as linked. The company row has neither a second line nor an avatar.
  return {link("contact", "Contact", d.contact ? std::optional(d.contact->contactId) : std::nullopt,
               d.contact ? std::optional(d.contact->name) : std::nullopt, contactLine, true),
          link("company", "Company", d.company ? std::optional(d.company->id) : std::nullopt,
               d.company ? std::optional(d.company->name) : std::nullopt, QString(), false)};
}

// The order of the calls is the order of the tabs. Details and tasks are there even before a
// record is read; the rest needs a contact or a company.
QVariantList CrmRecordDisplay::tabs() const {
  const auto& c = c_;
  QVariantList out;
  auto tab = [&](const char* key, const char* label, const QString& count) {
    out << QVariantMap{
        {"key", QLatin1String(key)}, {"label", QLatin1String(label)}, {"count", count}};
  };
  // Zero becomes an empty text, so an empty tab carries no number.
  auto positive = [](qsizetype n) { return n > 0 ? QString::number(n) : QString(); };
  tab("details", "Details", {});
  // A lead has its details and its tasks only.
  if (c.contact() || c.company()) {
    tab("activity", "Activity", {});
    // Reading the company when there is no contact is sound only because the surrounding condition
    // guarantees one of the two.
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

// A preview of up to three contacts with the total beside it. The full list comes from
// linked("contacts"), which uses the same row builder, so both look alike.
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
  // One way to reach the person is enough: the phone, or the e-mail address when the phone is
  // missing or empty. With a job title the line reads title, dot, phone; with none of these it is
  // empty.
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

// Gives the rows of one tab. A lead has no such lists and gets an empty result.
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
  // Any name other than "opportunities" is treated as leads, except that a company also recognises
  // "contacts". A new tab would need its own branch here.
  const bool opportunities = tab == QLatin1String("opportunities");
  if (c.contact())
    add(opportunities ? c.contact()->opportunities : c.contact()->leads,
        opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "personSearch");
  if (c.company()) {
    if (tab == QLatin1String("contacts")) {
      for (const auto& p : c.company()->contacts) rows << companyContactRow(p);
    } else {
      add(opportunities ? c.company()->opportunities : c.company()->leads,
          opportunities ? "opportunity" : "lead", opportunities ? "briefcase" : "personSearch");
    }
  }
  return rows;
}

QVariantMap CrmRecordDisplay::nextMeeting() const {
  // An empty map means the record has no meetings at all, as with a lead; a contact or company
  // with nothing ahead still gets `shown` with an empty title, so the two cases can be told apart.
  if (!(c_.contact() || c_.company())) return {};
  const auto next = CrmRecordSections::nextMeeting(c_.meetings().items, Clock::current().now());
  if (!next) return {{"shown", true}, {"title", QString()}, {"when", QString()}};
  return {{"shown", true}, {"title", next->title}, {"when", CrmRecordSections::meetingWhen(*next)}};
}
