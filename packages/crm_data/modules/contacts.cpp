/*
 * Lists, reads and changes the contacts, companies and leads of the CRM. CrmContactsApiService
 * sends requests and returns raw JSON, CrmContactParser makes entities of it, the body functions
 * turn a change into JSON, and CrmContactsRepositoryImpl joins these steps and turns exceptions
 * into Failures. Reading is tolerant: an odd value becomes none or a default, and a contact,
 * company or lead is refused just when it is not an object or has no readable id. An update is
 * followed by a fresh read, so the caller gets the record as the service now holds it.
 */
#include "crm_data/modules/contacts.h"

#include "crm_data/models/crm_json.h"
#include "crm_data/modules/opportunity_parsers.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <stdexcept>

namespace {
using M = const Json&;
using Detail = CrmOpportunityDetailParser;

std::optional<qint64> integer(M value) { return lenientCrmInt(value); }
std::optional<QString> text(M value) { return lenientCrmText(value); }
// Only a JSON boolean counts: 1 or the text "true" reads as false.
bool flag(M value) { return value.is_boolean() && value.get<bool>(); }
std::optional<QDateTime> date(M value) {
  if (value.is_null()) return std::nullopt;
  return crmDate(textForm(value));
}
// The result refers into `object` (or to the shared null), so calls can be nested without copying,
// but the answer must stay alive while it is used.
M at(M object, const char* key) { return crmMember(object, key); }
// Takes the place of a missing name: id 42 gives "#42".
QString fallbackName(qint64 id) { return '#' + QString::number(id); }

std::optional<QString> nameOf(M value) {
  return value.is_object() ? text(at(value, "name")) : std::nullopt;
}
// A relation may come as an object or as a bare id: {"id": 5} and 5 both give 5. nameOf has a name
// to offer only for the object.
std::optional<qint64> idOf(M value) {
  return value.is_object() ? integer(at(value, "id")) : integer(value);
}
// "name" wins; otherwise the first and last names are joined. Collecting the parts first avoids a
// stray blank when one is missing, and with neither the result is none.
std::optional<QString> personName(M value) {
  if (!value.is_object()) return std::nullopt;
  if (auto name = text(at(value, "name"))) return name;
  QStringList parts;
  for (const char* key : {"first_name", "last_name"})
    if (auto part = text(at(value, key))) parts << *part;
  return crmTrimmed(parts.join(QLatin1Char(' ')));
}

// Keeps the order and leaves out items for which the reader gives none. Anything but an array
// gives an empty list, so callers need no check for a missing key.
template <class T, class Reader>
QList<T> listOf(M value, Reader reader) {
  QList<T> out;
  if (!value.is_array()) return out;
  for (const Json& item : value)
    if (std::optional<T> read = reader(item)) out << std::move(*read);
  return out;
}
QStringList texts(M value) {
  QStringList out;
  for (const QString& t : listOf<QString>(value, text)) out << t;
  return out;
}

// A tag without a readable id is left out; one without a name is kept with an empty name, not with
// the "#id" form that companies get.
std::optional<CrmOpportunityTagRef> tagOf(M value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = integer(at(value, "id"));
  if (!id) return std::nullopt;
  return CrmOpportunityTagRef{*id, text(at(value, "name")).value_or(QString()),
                              text(at(value, "color"))};
}
QList<CrmOpportunityTagRef> tags(M value) { return listOf<CrmOpportunityTagRef>(value, tagOf); }

// An entry without a usable number is left out, so each phone read here has one. Its id may be
// missing.
std::optional<CrmContactPhoneEntity> phoneOf(M value) {
  if (!value.is_object()) return std::nullopt;
  const auto number = crmPhoneText(at(value, "number"));
  if (!number) return std::nullopt;
  return CrmContactPhoneEntity{integer(at(value, "id")), *number, flag(at(value, "is_primary"))};
}
QList<CrmContactPhoneEntity> phones(M value) {
  return listOf<CrmContactPhoneEntity>(value, phoneOf);
}
// A negative index from crmMainPhoneIndex means that there is no phone to choose.
std::optional<QString> primaryOrFirst(const QList<CrmContactPhoneEntity>& entries) {
  const qsizetype main = crmMainPhoneIndex(entries);
  return main < 0 ? std::nullopt : std::optional<QString>(entries[main].number);
}
QList<CrmOpportunityLinkRef> links(M value) {
  return listOf<CrmOpportunityLinkRef>(value, Detail::link);
}

// Moves the matching items to the front and otherwise keeps the order: ids 3, 5, 8 with 5 matching
// give 5, 3, 8. Two matching items compare as equal (first(b) is true), which the strict ordering
// of a sort requires.
template <class T, class Rank>
QList<T> rankedFirst(const QList<T>& items, Rank first) {
  return crmStableSorted(items, [&](const T& a, const T& b) { return first(a) && !first(b); });
}

std::optional<CrmContactCompanyRef> companyOf(M value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = integer(at(value, "id"));
  if (!id) return std::nullopt;
  return CrmContactCompanyRef{*id, text(at(value, "name")).value_or(fallbackName(*id)),
                              flag(at(value, "is_client"))};
}

// The contact's phones are reduced to a single number here, the one primaryOrFirst picks.
std::optional<CrmCompanyContactRef> companyContactOf(M value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = integer(at(value, "id"));
  if (!id) return std::nullopt;
  return CrmCompanyContactRef{*id,
                              personName(value).value_or(fallbackName(*id)),
                              text(at(value, "job_title")),
                              primaryOrFirst(phones(at(value, "phone_numbers"))),
                              text(at(value, "email")),
                              flag(at(value, "is_primary"))};
}

// What every record's page shows the same way.
template <class Record>
void readCommon(Record& r, M a) {
  r.tags = tags(at(a, "tags"));
  r.createdBy = Detail::person(at(a, "created_by"));
  r.modifiedBy = Detail::person(at(a, "modified_by"));
  r.createdAt = date(at(a, "created_at"));
  r.modifiedAt = date(at(a, "modified_at"));
  r.customFields = Detail::customFields(at(a, "custom_field_values"));
}

// ---- Bodies ----

[[noreturn]] void refuse(const char* why) { throw std::invalid_argument(why); }

// Gives the JSON for one changed value. " Rome " is sent as "Rome", and a text of blanks alone as
// null rather than as an empty text.
Json trimmedValue(const CrmRecordValue& value) {
  if (const auto* t = std::get_if<QString>(&value)) {
    const QString trimmed = t->trimmed();
    return trimmed.isEmpty() ? Json() : Json(toStd(trimmed));
  }
  if (const auto* id = std::get_if<qint64>(&value)) return *id;
  if (const auto* ids = std::get_if<QList<qint64>>(&value)) {
    // Started as an array so that an empty list is sent as [] and not as null, for example when
    // the last tag is removed.
    Json list = Json::array();
    for (qint64 i : *ids) list.push_back(i);
    return list;
  }
  // Phones need the form of their own field, which the body functions build before they get here.
  // The repository makes the body inside its try and before the request, so a refusal ends as a
  // Failure with nothing sent.
  if (std::holds_alternative<QList<CrmContactPhoneEntity>>(value))
    refuse("phones are only a value of the phones field");
  // Reached when no value is held (std::monostate).
  return nullptr;
}

// Null when crmPhoneDigits gives no number; the callers still write the key, with that null as its
// value.
Json digitsOf(const QString& text) {
  const auto number = crmPhoneDigits(text.trimmed());
  return number ? Json(*number) : Json();
}

// The reference points into `value`, which must outlive it. Holding no value is refused like any
// other kind: to remove all phones, the change has to carry an empty list.
const QList<CrmContactPhoneEntity>& phoneList(const CrmRecordValue& value) {
  const auto* list = std::get_if<QList<CrmContactPhoneEntity>>(&value);
  if (!list) refuse("Phones are a list");
  return *list;
}

// An empty list still gives the key, with [] as its value.
Json customFieldBody(const QList<CrmCustomFieldValue>& values) {
  Json list = Json::array();
  for (const auto& v : values) list.push_back(v.toJson());
  return Json{{"custom_field_values", list}};
}

// The query parts that depend on nothing but the kind of record; crmRecordsQuery adds search and
// paging.
struct Fixed {
  const char* ordering;
  const char* fields;  // none for leads
  const char* expand;
};
Fixed fixedQuery(const QString& kind) {
  if (kind == QLatin1String("contacts"))
    return {"first_name,last_name", "first_name,last_name,job_title,email,avatar_url,is_client",
            "company,phone_numbers"};
  if (kind == QLatin1String("companies"))
    return {"name", "name,is_client,city,email,phone,website",
            "industry,country,responsible,contacts"};
  // Any kind other than the two above ends up here, so a new kind needs a branch of its own before
  // this line.
  return {"-created_at", nullptr, "status,contact,contact.phone_numbers,company,owner,source"};
}

// Turns a missing result into an exception, so that an answer that cannot be read takes the same
// way through the repository's catch as a failed request.
template <class T>
T detailOr(std::optional<T> value, const char* what) {
  if (!value) throw std::runtime_error(what);
  return std::move(*value);
}
}  // namespace

// ---- Readers ----

const Json& CrmContactParser::crmPageRows(const Json& answer) { return at(answer, "results"); }

std::optional<qint64> CrmContactParser::crmPageCount(const Json& answer) {
  return answer.is_object() ? integer(at(answer, "count")) : std::nullopt;
}

// "next" may be a page number or the address of the next page: 3, "3" and
// "/leads?page=3&per_page=20" all give 3. An address without a numeric page parameter gives none.
std::optional<qint64> CrmContactParser::crmNextPage(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  const Json& next = at(answer, "next");
  if (next.is_null()) return std::nullopt;
  // Tried before the address, because a bare "3" is a valid relative URL too and would be found to
  // have no page parameter.
  if (auto number = integer(next)) return number;
  const QUrl url(textForm(next), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString page = QUrlQuery(url).queryItemValue(QStringLiteral("page"));
  bool ok = false;
  const qint64 number = page.toLongLong(&ok);
  return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<CrmContactListItemEntity> CrmContactParser::listItem(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto id = integer(at(v, "id"));
  if (!id) return std::nullopt;
  const Json& companies = at(v, "companies");
  // Takes "company" unless it is null, else the first of "companies". The branches are all
  // references, so no JSON is copied, and the empty() test is needed because front() of an empty
  // array is undefined.
  const Json& company = !at(v, "company").is_null()                  ? at(v, "company")
                        : companies.is_array() && !companies.empty() ? companies.front()
                                                                     : at(v, "");
  CrmContactListItemEntity c;
  c.id = *id;
  // A contact without a first name gets an empty one; the "#id" form is not used for contacts in
  // the list.
  c.firstName = text(at(v, "first_name")).value_or(QString());
  c.lastName = text(at(v, "last_name"));
  c.avatarUrl = text(at(v, "avatar_url"));
  c.jobTitle = text(at(v, "job_title"));
  c.companyName = company.is_object() ? text(at(company, "name")) : std::nullopt;
  c.email = text(at(v, "email"));
  c.phone = primaryOrFirst(phones(at(v, "phone_numbers")));
  c.isClient = flag(at(v, "is_client"));
  return c;
}

std::optional<CrmCompanyListItemEntity> CrmContactParser::company(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto id = integer(at(v, "id"));
  if (!id) return std::nullopt;
  // Filled by position: the order here has to follow the order of the entity's members.
  return CrmCompanyListItemEntity{*id,
                                  text(at(v, "name")).value_or(fallbackName(*id)),
                                  flag(at(v, "is_client")),
                                  nameOf(at(v, "industry")),
                                  text(at(v, "city")),
                                  nameOf(at(v, "country")),
                                  text(at(v, "email")),
                                  crmPhoneText(at(v, "phone"))};
}

std::optional<CrmLeadListItemEntity> CrmContactParser::lead(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto id = integer(at(v, "id"));
  if (!id) return std::nullopt;
  const Json& contact = at(v, "contact");
  const bool hasContact = contact.is_object();
  CrmLeadListItemEntity l;
  l.id = *id;
  l.contactName = hasContact ? personName(contact) : std::nullopt;
  // The name falls back in steps: the lead's own, then that of its contact, then "#7" for id 7.
  // contactName has to be set before this line.
  l.name = text(at(v, "name")).value_or(l.contactName.value_or(fallbackName(*id)));
  const Json& status = at(v, "status");
  if (status.is_object()) {
    l.statusName = text(at(status, "name"));
    l.statusColor = text(at(status, "color"));
  }
  l.companyName = nameOf(at(v, "company"));
  l.phone = crmPhoneText(at(v, "phone_number"));
  // The lead's own number comes first; the contact's phones are looked at only when it has none.
  if (!l.phone && hasContact) l.phone = primaryOrFirst(phones(at(contact, "phone_numbers")));
  l.sourceName = nameOf(at(v, "source"));
  return l;
}

std::optional<CrmContactDetailEntity> CrmContactParser::detail(const Json& a) {
  if (!a.is_object()) return std::nullopt;
  const auto id = integer(at(a, "id"));
  if (!id) return std::nullopt;
  CrmContactDetailEntity c;
  c.id = *id;
  auto first = text(at(a, "first_name"));
  c.lastName = text(at(a, "last_name"));
  // full_name is split only when there is no first name: "Ana Maria Pop" gives "Ana" and "Maria
  // Pop". The split also replaces the last name read above, and a full name of one word leaves it
  // unset.
  if (!first) {
    if (const auto full = text(at(a, "full_name"))) {
      static const QRegularExpression space(QStringLiteral("\\s+"));
      QStringList parts = full->split(space, Qt::SkipEmptyParts);
      // text() gives none for a blank text, so there is at least one part to take.
      first = parts.takeFirst();
      c.lastName = parts.isEmpty() ? std::nullopt : std::optional(parts.join(QLatin1Char(' ')));
    }
  }
  c.firstName = first.value_or(QString());
  // The primary phone goes to the front; the others keep the order of the answer.
  c.phones = rankedFirst(phones(at(a, "phone_numbers")),
                         [](const CrmContactPhoneEntity& p) { return p.isPrimary; });
  c.companies = listOf<CrmContactCompanyRef>(at(a, "companies"), companyOf);
  const Json& main = at(a, "company");
  // Moves the company named under "company" to the front of the list. If the list does not hold
  // it, it is not added and the order stays.
  if (const auto mainId = main.is_object() ? integer(at(main, "id")) : std::nullopt)
    c.companies = rankedFirst(c.companies,
                              [&](const CrmContactCompanyRef& ref) { return ref.id == *mainId; });
  c.avatarUrl = text(at(a, "avatar_url"));
  c.email = text(at(a, "email"));
  c.additionalEmails = texts(at(a, "additional_emails"));
  c.landline = crmPhoneText(at(a, "landline_number"));
  c.jobTitle = text(at(a, "job_title"));
  c.linkedin = text(at(a, "linkedin"));
  c.responsible = Detail::person(at(a, "responsible"));
  c.opportunities = links(at(a, "opportunities"));
  c.leads = links(at(a, "leads"));
  c.isClient = flag(at(a, "is_client"));
  c.wonDealsCount = integer(at(a, "won_deals_count")).value_or(0);
  c.gdprBlocked = flag(at(a, "gdpr_blocked"));
  c.undocumentedFields = texts(at(a, "undocumented_fields"));
  readCommon(c, a);
  return c;
}

std::optional<CrmCompanyDetailEntity> CrmContactParser::companyDetail(const Json& a) {
  if (!a.is_object()) return std::nullopt;
  const auto id = integer(at(a, "id"));
  if (!id) return std::nullopt;
  CrmCompanyDetailEntity c;
  c.id = *id;
  c.contacts = rankedFirst(listOf<CrmCompanyContactRef>(at(a, "contacts"), companyContactOf),
                           [](const CrmCompanyContactRef& ref) { return ref.isPrimary; });
  c.name = text(at(a, "name")).value_or(fallbackName(*id));
  c.isClient = flag(at(a, "is_client"));
  c.vatCode = text(at(a, "vat_code"));
  c.responsible = Detail::person(at(a, "responsible"));
  c.industryName = nameOf(at(a, "industry"));
  c.subIndustryName = nameOf(at(a, "sub_industry"));
  c.sizeName = nameOf(at(a, "size"));
  c.countryName = nameOf(at(a, "country"));
  // Read from the same values as the names above. When a relation comes as a bare id, the id is
  // set and the name stays unset.
  c.industryId = idOf(at(a, "industry"));
  c.sizeId = idOf(at(a, "size"));
  c.countryId = idOf(at(a, "country"));
  c.city = text(at(a, "city"));
  c.address = text(at(a, "address"));
  c.website = text(at(a, "website"));
  c.linkedin = text(at(a, "linkedin"));
  c.email = text(at(a, "email"));
  // phones is one flat list with the main number first and the additional ones after it in their
  // order. Without a main number, the first additional one takes its place.
  if (auto main = crmPhoneText(at(a, "phone"))) c.phones << *main;
  const Json& more = at(a, "additional_phones");
  // An additional phone may be an object with "number" or the bare number; entries without a
  // usable number are skipped.
  if (more.is_array())
    for (const Json& item : more)
      if (auto p = crmPhoneText(item.is_object() ? at(item, "number") : item)) c.phones << *p;
  c.notes = text(at(a, "notes"));
  c.opportunities = links(at(a, "opportunities"));
  c.leads = links(at(a, "leads"));
  c.wonDealsCount = integer(at(a, "won_deals_count")).value_or(0);
  readCommon(c, a);
  return c;
}

std::optional<CrmLeadDetailEntity> CrmContactParser::leadDetail(const Json& a) {
  if (!a.is_object()) return std::nullopt;
  const auto id = integer(at(a, "id"));
  if (!id) return std::nullopt;
  CrmLeadDetailEntity l;
  l.id = *id;
  const Json& status = at(a, "status");
  if (status.is_object()) {
    // The lead type is taken from "lead_type" of the status, or from its "pipeline" when that is
    // null or missing. Either may be an object or a bare id, and a bare id leaves leadTypeName
    // unset.
    const Json& type =
        at(status, "lead_type").is_null() ? at(status, "pipeline") : at(status, "lead_type");
    l.leadTypeId = idOf(type);
    l.leadTypeName = nameOf(type);
    // A status without a readable id gives no status, yet the lead type read above is kept.
    if (const auto statusId = integer(at(status, "id")))
      l.status = CrmLeadStatusRef{*statusId, text(at(status, "name")).value_or(QString()),
                                  text(at(status, "color"))};
  }
  l.name = text(at(a, "name")).value_or(fallbackName(*id));
  l.engagementPipelineId = integer(at(a, "engagement_pipeline_id"));
  l.owner = Detail::person(at(a, "owner"));
  const Json& contact = at(a, "contact");
  // Set only for an object with a readable id. updateLead relies on this to tell whether there is
  // a contact to detach.
  if (const auto contactId = contact.is_object() ? integer(at(contact, "id")) : std::nullopt)
    l.contact = CrmOpportunityContactRef{
        *contactId, personName(contact).value_or(fallbackName(*contactId)),
        primaryOrFirst(phones(at(contact, "phone_numbers"))), text(at(contact, "email"))};
  l.company = Detail::link(at(a, "company"));
  l.email = text(at(a, "email"));
  l.phone = crmPhoneText(at(a, "phone_number"));
  l.website = text(at(a, "website"));
  l.linkedin = text(at(a, "linkedin"));
  l.city = text(at(a, "city"));
  l.address = text(at(a, "address"));
  l.comment = text(at(a, "comment"));
  l.sourceId = idOf(at(a, "source"));
  l.industryId = idOf(at(a, "industry"));
  l.sizeId = idOf(at(a, "size"));
  l.countryId = idOf(at(a, "country"));
  l.sourceName = nameOf(at(a, "source"));
  l.industryName = nameOf(at(a, "industry"));
  l.subIndustryName = nameOf(at(a, "sub_industry"));
  l.sizeName = nameOf(at(a, "size"));
  l.countryName = nameOf(at(a, "country"));
  l.reason = nameOf(at(a, "reason"));
  l.demoDate = date(at(a, "demo_date"));
  l.convertedAt = date(at(a, "conversion_at"));
  readCommon(l, a);
  return l;
}

std::optional<CrmContactPermissionsEntity> CrmContactParser::permissions(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  return CrmContactPermissionsEntity{};
}

QList<CrmFilterOptionEntity> crmLeadStatuses(const Json& answer) {
  // The statuses may come as a page with "results" or as a bare list; any other shape gives an
  // empty list.
  const Json& list = answer.is_object() ? at(answer, "results") : answer;
  QList<CrmFilterOptionEntity> out;
  if (!list.is_array()) return out;
  for (const Json& item : list) {
    if (!item.is_object()) continue;
    // A number only (a key sent as text is no status); one out of range is left out rather than
    // cast into a wrong key.
    const std::optional<qint64> key = lenientInteger(at(item, "key"));
    if (!key) continue;
    const Json& label = at(item, "label");
    // The label is kept as it came, without trimming; a missing one becomes an empty text.
    out << CrmFilterOptionEntity{*key, label.is_null() ? QString() : textForm(label)};
  }
  return out;
}

// ---- Bodies and queries ----

QueryList crmRecordsQuery(const QString& kind, std::optional<qint64> page, qint64 perPage,
                          const std::optional<QString>& search) {
  const Fixed fixed = fixedQuery(kind);
  QueryBuilder b;
  // A search of blanks counts as no search and is left out.
  b.add(QStringLiteral("search"), crmTrimmed(search));
  b.add(QStringLiteral("ordering"), std::optional<QString>(QLatin1String(fixed.ordering)));
  // For leads the pointer is null, and the parameter is left out altogether instead of being sent
  // empty.
  if (fixed.fields)
    b.add(QStringLiteral("fields"), std::optional<QString>(QLatin1String(fixed.fields)));
  b.add(QStringLiteral("expand"), std::optional<QString>(QLatin1String(fixed.expand)));
  b.add(QStringLiteral("page"), page);
  b.add(QStringLiteral("per_page"), std::optional<qint64>(perPage));
  return b.build();
}

// The body holds just the changed field under its wire key. A field without a case gives an empty
// object.
Json crmContactChangeBody(const CrmContactChange& change) {
  const CrmRecordValue& v = change.value;
  switch (change.field) {
    case CrmContactField::landline: {
      const auto* t = std::get_if<QString>(&v);
      // A value that is not a text, such as none after a removal, is sent as null.
      return Json{{"landline_number", t ? digitsOf(*t) : Json()}};
    }
    case CrmContactField::phones: {
      Json list = Json::array();
      for (const auto& p : phoneList(v)) {
        Json item = Json::object();
        // The key is left out for a phone without an id, as null would be a value of its own.
        if (p.id) item["id"] = *p.id;
        item["number"] = digitsOf(p.number);
        item["is_primary"] = p.isPrimary;
        list.push_back(std::move(item));
      }
      return Json{{"phone_numbers", list}};
    }
    case CrmContactField::companies:
      return Json{{"company_ids", trimmedValue(v)}};
    case CrmContactField::responsible:
      return Json{{"responsible", trimmedValue(v)}};
    case CrmContactField::email:
      return Json{{"email", trimmedValue(v)}};
    case CrmContactField::jobTitle:
      return Json{{"job_title", trimmedValue(v)}};
    case CrmContactField::linkedin:
      return Json{{"linkedin", trimmedValue(v)}};
    case CrmContactField::tags:
      return Json{{"tags", trimmedValue(v)}};
  }
  return Json::object();
}

Json crmCompanyChangeBody(const CrmCompanyChange& change) {
  // The service takes a company's phones as one main number and a list of the others. With three
  // phones and main index 1, "phone" gets the second and "additional_phones" the first and the
  // third.
  if (change.field == CrmCompanyField::phones) {
    const auto& list = phoneList(change.value);
    const qsizetype main = crmMainPhoneIndex(list);
    Json additional = Json::array();
    // Left out by index, not by number, so another entry with the same number as the main one is
    // still sent.
    for (qsizetype i = 0; i < list.size(); ++i)
      if (i != main) additional.push_back(Json{{"number", digitsOf(list[i].number)}});
    return Json{{"phone", main < 0 ? Json() : digitsOf(list[main].number)},
                {"additional_phones", additional}};
  }
  // The fields that are sent as a plain value. One that has neither a row here nor a branch above
  // ends in an empty object, so a new field needs its row.
  static const std::pair<CrmCompanyField, const char*> keys[] = {
      {CrmCompanyField::responsible, "responsible"},
      {CrmCompanyField::email, "email"},
      {CrmCompanyField::website, "website"},
      {CrmCompanyField::address, "address"},
      {CrmCompanyField::city, "city"},
      {CrmCompanyField::country, "country"},
      {CrmCompanyField::industry, "industry"},
      {CrmCompanyField::size, "size"},
      {CrmCompanyField::vatCode, "vat_code"},
      {CrmCompanyField::linkedin, "linkedin"},
      {CrmCompanyField::notes, "notes"},
      {CrmCompanyField::tags, "tags"},
  };
  for (const auto& [field, key] : keys)
    if (field == change.field) return Json{{key, trimmedValue(change.value)}};
  return Json::object();
}

Json crmLeadChangeBody(const CrmLeadChange& change) {
  const CrmRecordValue& v = change.value;
  const auto* t = std::get_if<QString>(&v);
  switch (change.field) {
    case CrmLeadField::contact: {
      const auto* id = std::get_if<qint64>(&v);
      // Sent nested, as {"contact": {"id": 7}}. Removing a contact does not pass through here:
      // updateLead uses the detach request for it.
      if (!id) refuse("a lead's contact is linked by its identifier");
      return Json{{"contact", Json{{"id", *id}}}};
    }
    case CrmLeadField::phone:
      // t is null when the value is not a text; trimmedValue then gives null for no value and
      // refuses a list of phones.
      return Json{{"phone_number", t ? digitsOf(*t) : trimmedValue(v)}};
    case CrmLeadField::city:
      // Unlike the other texts, a blank city is sent as an empty text and not as null.
      return Json{{"city", t ? Json(toStd(t->trimmed())) : trimmedValue(v)}};
    default:
      break;
  }
  static const std::pair<CrmLeadField, const char*> keys[] = {
      {CrmLeadField::owner, "owner"},       {CrmLeadField::status, "status"},
      {CrmLeadField::email, "email"},       {CrmLeadField::website, "website"},
      {CrmLeadField::linkedin, "linkedin"}, {CrmLeadField::address, "address"},
      {CrmLeadField::comment, "comment"},   {CrmLeadField::source, "source"},
      {CrmLeadField::industry, "industry"}, {CrmLeadField::size, "size"},
      {CrmLeadField::country, "country"},   {CrmLeadField::company, "company"},
      {CrmLeadField::tags, "tags"},
  };
  for (const auto& [field, key] : keys)
    if (field == change.field) return Json{{key, trimmedValue(v)}};
  return Json::object();
}

// ---- Service client ----

QCoro::Task<Json> CrmContactsApiService::list(QString kind, QueryList query) {
  // The methods of this client use untyped, so an answer without a body arrives as null and it is
  // left to the caller to refuse or ignore it.
  co_return co_await caller_.untyped("GET", kind, std::move(query));
}

QCoro::Task<Json> CrmContactsApiService::get(QString kind, qint64 id) {
  co_return co_await caller_.untyped("GET", kind + QStringLiteral("/%1").arg(id));
}

QCoro::Task<Json> CrmContactsApiService::update(QString kind, qint64 id, Json body) {
  // The repository ignores this answer, so an update that comes back without a body is no error.
  co_return co_await caller_.untyped("PATCH", kind + QStringLiteral("/%1").arg(id), {},
                                     std::move(body));
}

QCoro::Task<Json> CrmContactsApiService::updateCustomFieldValues(QString kind, qint64 id,
                                                                 Json body) {
  co_return co_await caller_.untyped(
      "PATCH", kind + QStringLiteral("/%1/custom-field-values").arg(id), {}, std::move(body));
}

QCoro::Task<Json> CrmContactsApiService::getPermissions(qint64 contactId) {
  co_return co_await caller_.untyped("GET",
                                     QStringLiteral("gdpr/contacts/%1/permissions").arg(contactId));
}

QCoro::Task<Json> CrmContactsApiService::detachLeadContact(qint64 leadId, Json body) {
  co_return co_await caller_.untyped("POST", QStringLiteral("leads/%1/detach-contact").arg(leadId),
                                     {}, std::move(body));
}

QCoro::Task<Json> CrmContactsApiService::getLeadStatuses(qint64 leadTypeId) {
  // Asks for a single page of up to 100 statuses.
  QueryList query{{QStringLiteral("lead_type"), QString::number(leadTypeId)},
                  {QStringLiteral("per_page"), QStringLiteral("100")}};
  co_return co_await caller_.untyped("GET", QStringLiteral("leads-statuses/list"),
                                     std::move(query));
}

// ---- Repository ----

namespace {
// These texts serve both as the start of the path and as the kind that fixedQuery compares, so a
// change here has to be made there too.
const QString kContacts = QStringLiteral("contacts");
const QString kCompanies = QStringLiteral("companies");
const QString kLeads = QStringLiteral("leads");

// To be called inside a catch block only: elsewhere std::current_exception gives null and there is
// nothing to describe.
template <class T>
Either<T> failed(const char* operation) {
  return left(crmFailure(QLatin1String(operation), std::current_exception(), CrmLogForm::withBody));
}
}  // namespace

// contact, company and lead throw instead of returning a Failure. The get and update methods share
// them, and the catch of the calling method logs the error once, under its own operation name.
QCoro::Task<CrmContactDetailEntity> CrmContactsRepositoryImpl::contact(qint64 id) {
  co_return detailOr(CrmContactParser::detail(co_await api_->get(kContacts, id)), "Not a contact");
}

QCoro::Task<CrmCompanyDetailEntity> CrmContactsRepositoryImpl::company(qint64 id) {
  co_return detailOr(CrmContactParser::companyDetail(co_await api_->get(kCompanies, id)),
                     "Not a company");
}

QCoro::Task<CrmLeadDetailEntity> CrmContactsRepositoryImpl::lead(qint64 id) {
  co_return detailOr(CrmContactParser::leadDetail(co_await api_->get(kLeads, id)), "Not a lead");
}

CrmResult<CrmRecordsPageEntity<CrmContactListItemEntity>> CrmContactsRepositoryImpl::getContacts(
    std::optional<qint64> page, qint64 perPage, std::optional<QString> search) {
  try {
    const Json answer =
        co_await api_->list(kContacts, crmRecordsQuery(kContacts, page, perPage, search));
    co_return CrmContactParser::page<CrmContactListItemEntity>(answer, CrmContactParser::listItem);
  } catch (...) {
    co_return failed<CrmRecordsPageEntity<CrmContactListItemEntity>>("getContacts");
  }
}

CrmResult<CrmContactDetailEntity> CrmContactsRepositoryImpl::getContact(qint64 id) {
  try {
    co_return co_await contact(id);
  } catch (...) {
    co_return failed<CrmContactDetailEntity>("getContact");
  }
}

CrmResult<CrmContactPermissionsEntity> CrmContactsRepositoryImpl::getPermissions(qint64 id) {
  try {
    co_return detailOr(CrmContactParser::permissions(co_await api_->getPermissions(id)),
                       "Not permissions");
  } catch (...) {
    co_return failed<CrmContactPermissionsEntity>("getPermissions");
  }
}

CrmResult<CrmContactDetailEntity> CrmContactsRepositoryImpl::updateContact(
    qint64 id, CrmContactChange change) {
  try {
    // If this request succeeds and the read after it fails, the result is a Failure although the
    // change went through. A Failure from an update is thus no proof that nothing changed.
    co_await api_->update(kContacts, id, crmContactChangeBody(change));
    co_return co_await contact(id);
  } catch (...) {
    co_return failed<CrmContactDetailEntity>("updateContact");
  }
}

CrmResult<CrmContactDetailEntity> CrmContactsRepositoryImpl::updateContactCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
  try {
    // Custom fields have a path of their own and cannot be combined with a CrmContactChange in one
    // request.
    co_await api_->updateCustomFieldValues(kContacts, id, customFieldBody(values));
    co_return co_await contact(id);
  } catch (...) {
    co_return failed<CrmContactDetailEntity>("updateContactCustomFields");
  }
}

CrmResult<CrmRecordsPageEntity<CrmCompanyListItemEntity>> CrmContactsRepositoryImpl::getCompanies(
    std::optional<qint64> page, qint64 perPage, std::optional<QString> search) {
  try {
    const Json answer =
        co_await api_->list(kCompanies, crmRecordsQuery(kCompanies, page, perPage, search));
    co_return CrmContactParser::page<CrmCompanyListItemEntity>(answer, CrmContactParser::company);
  } catch (...) {
    co_return failed<CrmRecordsPageEntity<CrmCompanyListItemEntity>>("getCompanies");
  }
}

CrmResult<CrmCompanyDetailEntity> CrmContactsRepositoryImpl::getCompany(qint64 id) {
  try {
    co_return co_await company(id);
  } catch (...) {
    co_return failed<CrmCompanyDetailEntity>("getCompany");
  }
}

CrmResult<CrmCompanyDetailEntity> CrmContactsRepositoryImpl::updateCompany(
    qint64 id, CrmCompanyChange change) {
  try {
    co_await api_->update(kCompanies, id, crmCompanyChangeBody(change));
    co_return co_await company(id);
  } catch (...) {
    co_return failed<CrmCompanyDetailEntity>("updateCompany");
  }
}

CrmResult<CrmCompanyDetailEntity> CrmContactsRepositoryImpl::updateCompanyCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
  try {
    co_await api_->updateCustomFieldValues(kCompanies, id, customFieldBody(values));
    co_return co_await company(id);
  } catch (...) {
    co_return failed<CrmCompanyDetailEntity>("updateCompanyCustomFields");
  }
}

CrmResult<CrmRecordsPageEntity<CrmLeadListItemEntity>> CrmContactsRepositoryImpl::getLeads(
    std::optional<qint64> page, qint64 perPage, std::optional<QString> search) {
  try {
    const Json answer = co_await api_->list(kLeads, crmRecordsQuery(kLeads, page, perPage, search));
    co_return CrmContactParser::page<CrmLeadListItemEntity>(answer, CrmContactParser::lead);
  } catch (...) {
    co_return failed<CrmRecordsPageEntity<CrmLeadListItemEntity>>("getLeads");
  }
}

CrmResult<CrmLeadDetailEntity> CrmContactsRepositoryImpl::getLead(qint64 id) {
  try {
    co_return co_await lead(id);
  } catch (...) {
    co_return failed<CrmLeadDetailEntity>("getLead");
  }
}

CrmResult<CrmLeadDetailEntity> CrmContactsRepositoryImpl::updateLead(qint64 id,
                                                                     CrmLeadChange change) {
  try {
    // A contact without a value cannot go the normal way, as crmLeadChangeBody refuses it.
    if (change.field == CrmLeadField::contact &&
        std::holds_alternative<std::monostate>(change.value)) {
      // Removing the contact: detach the one the lead has, if any.
      const CrmLeadDetailEntity current = co_await lead(id);
      // A lead that has no contact needs no request; the call goes on to the read below and
      // succeeds.
      if (current.contact) {
        Json body = Json::object();
        // The change carries no id, so the one to detach comes from the lead just read.
        body["contact_id"] = current.contact->contactId;
        co_await api_->detachLeadContact(id, std::move(body));
      }
    } else {
      co_await api_->update(kLeads, id, crmLeadChangeBody(change));
    }
    co_return co_await lead(id);
  } catch (...) {
    co_return failed<CrmLeadDetailEntity>("updateLead");
  }
}

CrmResult<CrmLeadDetailEntity> CrmContactsRepositoryImpl::updateLeadCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
  try {
    co_await api_->updateCustomFieldValues(kLeads, id, customFieldBody(values));
    co_return co_await lead(id);
  } catch (...) {
    co_return failed<CrmLeadDetailEntity>("updateLeadCustomFields");
  }
}

CrmResult<QList<CrmFilterOptionEntity>> CrmContactsRepositoryImpl::getLeadStatuses(
    qint64 leadTypeId) {
  try {
    // There is no detailOr here: an answer of another shape gives an empty list, not a Failure.
    co_return crmLeadStatuses(co_await api_->getLeadStatuses(leadTypeId));
  } catch (...) {
    co_return failed<QList<CrmFilterOptionEntity>>("getLeadStatuses");
  }
}
