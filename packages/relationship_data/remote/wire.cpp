#include "relationship_data/remote/wire.h"

#include "common/logger.h"
#include "relationship_domain/dates.h"

namespace networking {

namespace {
constexpr auto kThrow = JsonFields::OnError::Throw;

JsonFields fieldsOf(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what), kThrow);
}

[[noreturn]] void wrong(const char* what, const char* key, const QString& problem) {
  throw JsonTypeError(QStringLiteral("%1: field \"%2\" %3")
                          .arg(QLatin1String(what), QLatin1String(key), problem)
                          .toStdString());
}

// A list of numbers, each kept as its integer part; none when missing or null.
std::optional<QList<qint64>> numberList(const Json& object, const char* what, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array())
    wrong(what, key, QStringLiteral("is %1, not an array").arg(jsonTypeName(*it)));
  QList<qint64> out;
  for (const auto& item : *it) {
    const auto n = lenientInteger(item);
    if (!item.is_number() || !n)
      wrong(what, key, QStringLiteral("holds %1, not only numbers").arg(jsonTypeName(item)));
    out << *n;
  }
  return out;
}

std::optional<QDateTime> strictIso(JsonFields& f, const char* what, const char* key) {
  const auto text = f.optString(key);
  if (!text) return std::nullopt;
  auto time = parseIso(*text);
  if (!time) wrong(what, key, QStringLiteral("is not a readable date-time"));
  return time;
}

Json orNull(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }
Json orNull(const std::optional<qint64>& n) { return n ? Json(*n) : Json(); }

Json idList(const QList<qint64>& ids) {
  Json out = Json::array();
  for (qint64 id : ids) out.push_back(id);
  return out;
}

InteractionEntity interactionFrom(const Json& json, bool nested) {
  auto f = fieldsOf(json, "interaction");
  InteractionEntity e;
  e.id = f.optTruncatedInteger("id");
  e.contactId = f.truncatedInteger("contact");
  e.interactionType = f.string("interaction_type");
  e.interactionTypeDisplay = f.optString("interaction_type_display");
  const QString when = f.string("datetime");
  e.message = f.optString("message");
  e.dateOption = f.optString("date_option");
  e.datetime = nested ? toDateTime(when) : parseIso(when);
  if (!e.datetime) {
    if (!nested) wrong("interaction", "datetime", QStringLiteral("is not a readable date-time"));
    e.datetime = QDateTime::currentDateTime();
  }
  return e;
}

void removeNulls(Json& object) {
  for (auto it = object.begin(); it != object.end();)
    it = it->is_null() ? object.erase(it) : std::next(it);
}
}  // namespace

AttachmentEntity attachmentFromJson(const Json& json) {
  auto f = fieldsOf(json, "attachment");
  AttachmentEntity e;
  e.id = f.optTruncatedInteger("id");
  const auto file = f.optString("file");
  e.uploadUrl = f.optString("upload_url");
  e.file = file ? *file : e.uploadUrl.value_or(QString());
  e.fileName = f.optString("file_name").value_or(QString());
  return e;
}

AddressEntity addressFromJson(const Json& json) {
  auto f = fieldsOf(json, "address");
  AddressEntity e;
  e.id = f.optTruncatedInteger("id");
  e.addressType = f.optString("address_type").value_or(QStringLiteral("home"));
  e.street = f.string("street");
  e.country = f.string("country");
  e.state = f.string("state");
  e.city = f.string("city");
  e.zipCode = f.string("zip_code");
  e.contact = f.optTruncatedInteger("contact");
  return e;
}

LeadEntity leadFromJson(const Json& json) {
  auto f = fieldsOf(json, "lead");
  LeadEntity e;
  e.id = f.optTruncatedInteger("id");
  e.leadName = f.optString("name");
  e.ownerName = f.optString("owner");
  if (const auto phone = f.optTruncatedInteger("phone"))
    e.phoneNumber = '+' + QString::number(*phone);
  const auto opportunities = f.optObjectList<OpportunityEntity>("opportunities", [](const Json& o) {
    auto g = fieldsOf(o, "opportunity");
    OpportunityEntity op;
    op.id = g.optTruncatedInteger("id");
    op.name = g.optString("name");
    op.owner = g.optString("owner").value_or(QString());
    op.product = g.optString("product");
    op.price = g.optString("price");
    return op;
  });
  if (!opportunities) wrong("lead", "opportunities", QStringLiteral("is missing"));
  e.opportunities = *opportunities;
  return e;
}

ContactEntity contactFromJson(const Json& json) {
  auto f = fieldsOf(json, "contact");
  ContactEntity e;
  e.id = f.optTruncatedInteger("id");
  e.userId = f.optString("user");
  if (auto photo = f.optObject("photo")) e.image = attachmentFromJson(*photo);
  e.familyNotes = f.optString("family_notes");
  e.generalNotes = f.optString("general_notes");
  e.birthday = f.optString("birthday");
  e.linkedin = f.optString("linkedin");
  e.webLink = f.optString("website");
  e.organization = f.optString("organization");
  e.jobTitle = f.optString("job_title");
  e.email = f.optString("email");
  const auto phone = f.optString("phone");
  e.phone = phone.value_or(QString());
  e.formattedPhoneNumber = phone;
  e.firstName = f.optString("first_name").value_or(QString());
  e.lastName = f.optString("last_name").value_or(QString());
  e.fullName = f.optString("full_name");
  if (auto addresses = f.optObjectList<AddressEntity>("addresses", addressFromJson);
      addresses && !addresses->isEmpty())
    e.address = addresses->first();
  e.crmId = f.optTruncatedInteger("crm_contact_id");
  auto reminders = f.optObjectList<ReminderEntity>("reminders", reminderFromJson)
                       .value_or(QList<ReminderEntity>());
  for (auto& r : reminders) r.contactCrmId = e.crmId;
  e.reminders = reminders;
  e.interactions = f.optObjectList<InteractionEntity>("interactions", [](const Json& i) {
                      return interactionFrom(i, true);
                    }).value_or(QList<InteractionEntity>());
  e.tags = f.optObjectList<TagEntity>("tags", tagFromJson).value_or(QList<TagEntity>());
  e.groups = f.optObjectList<GroupEntity>("groups", [](const Json& g) {
                return groupFromJson(g);
              }).value_or(QList<GroupEntity>());
  if (const auto created = f.optString("created_at")) e.dateAdded = toDateTime(*created);
  e.leadIds = numberList(json, "contact", "lead_ids").value_or(QList<qint64>());
  e.leads = f.optObjectList<LeadEntity>("leads", leadFromJson).value_or(QList<LeadEntity>());
  e.opportunities = numberList(json, "contact", "opportunity_ids").value_or(QList<qint64>());
  e.lastSync = strictIso(f, "contact", "last_synced_at");
  f.optTruncatedInteger("lead");  // read for its type, not kept
  return e;
}

SmallContactEntity smallContactFromJson(const Json& json) {
  auto f = fieldsOf(json, "contact");
  SmallContactEntity e;
  e.id = f.optTruncatedInteger("id");
  e.phone = f.optString("phone").value_or(QString());
  e.firstName = f.optString("first_name").value_or(QString());
  e.lastName = f.optString("last_name").value_or(QString());
  e.fullName = f.optString("full_name").value_or(QString());
  e.lastSync = QDateTime::currentDateTime();
  return e;
}

ConnectionEntity connectionFromJson(const Json& json) {
  auto f = fieldsOf(json, "connection");
  ConnectionEntity e;
  e.id = f.optTruncatedInteger("id");
  e.name = f.optString("name");
  e.phone = f.optString("phone");
  const QString type = f.optString("type").value_or(QString());
  for (auto t : {ConnectionType::lead, ConnectionType::contact, ConnectionType::opportunity})
    if (type == connectionTypeWireName(t)) {
      e.connectinType = t;
      break;
    }
  e.linkIds = numberList(json, "connection", "links").value_or(QList<qint64>());
  return e;
}

ResponseContactsEntity contactsPageFromJson(const Json& json) {
  auto f = fieldsOf(json, "contacts page");
  ResponseContactsEntity page;
  page.id = f.optTruncatedInteger("id");
  page.count = f.optTruncatedInteger("count").value_or(0);
  page.nextPage = f.optTruncatedInteger("next");
  const Json* results = f.optArray("results");
  if (!results) return page;
  int index = 0;
  for (const auto& item : *results) {
    const bool hasId = item.is_object() && item.contains("id") && !item["id"].is_null();
    if (!hasId) {
      consoleLog(QStringLiteral("contacts page: record %1 has no id and was skipped").arg(index));
    } else {
      page.contacts << contactFromJson(item);
    }
    ++index;
  }
  return page;
}

TagEntity tagFromJson(const Json& json) {
  auto f = fieldsOf(json, "tag");
  return TagEntity{f.optTruncatedInteger("id"), f.optString("name").value_or(QString())};
}

ReminderEntity reminderFromJson(const Json& json) {
  auto f = fieldsOf(json, "reminder");
  ReminderEntity e;
  e.id = f.optTruncatedInteger("id");
  const auto start = f.optString("datetime_start");
  e.dateStart = (start ? toDateTime(*start) : std::nullopt).value_or(QDateTime::currentDateTime());
  e.specificDays = QStringList();
  if (auto rule = f.optObject("repetition_rule")) {
    auto r = fieldsOf(*rule, "repetition rule");
    e.repetitionFreq = r.optString("FREQ");
    r.optString("UNTIL");
    e.repetitionInterval = r.optTruncatedInteger("INTERVAL");
    e.specificDays = r.optStringList("BYDAY").value_or(QStringList());
  }
  e.name = f.optString("name");
  e.message = f.optString("message");
  e.statusType = f.optString("status").value_or(QStringLiteral("completed"));
  e.contact = f.truncatedInteger("contact");
  e.parentReminder = f.optTruncatedInteger("parent_reminder");
  return e;
}

InteractionEntity interactionFromJson(const Json& json) { return interactionFrom(json, false); }

GroupMembers groupMembersFromJson(const Json& value) {
  GroupMembers members;
  if (!value.is_array()) return members;
  const bool allObjects =
      std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_object(); });
  if (allObjects) {
    try {
      for (const auto& item : value) members.contacts << contactFromJson(item);
      for (const auto& c : members.contacts)
        if (c.id) members.ids << *c.id;
      return members;
    } catch (const JsonTypeError&) {
      members.contacts.clear();  // falls through to the identifier reading, as unreadable objects
      members.ids.clear();
    }
  }
  const bool allIntegers = std::all_of(value.begin(), value.end(), [](const Json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
  });
  if (allIntegers && !value.empty())
    for (const auto& item : value) members.ids << item.get<qint64>();
  return members;
}

GroupEntity groupFromJson(const Json& json, bool subgroup) {
  auto f = fieldsOf(json, "group");
  GroupEntity e;
  e.id = f.optTruncatedInteger("id");
  e.contactsCount = f.optTruncatedInteger("contacts_count");
  if (!subgroup)
    if (auto subs = f.optObjectList<GroupEntity>(
            "subgroups", [](const Json& g) { return groupFromJson(g, true); }))
      for (auto& s : *subs) e.subgroups.append(std::move(s));
  const GroupMembers members = groupMembersFromJson(f.value("contacts"));
  for (const auto& c : members.contacts) e.contacts.append(c);
  e.contactIds = members.ids;
  e.title = f.string("title");
  e.description = f.optString("description");
  // A group made at the top level is sent with "parent" "", which the service may echo.
  const Json& parent = f.value("parent");
  e.parent = parent.is_string() && parent.get<std::string>().empty()
                 ? 0
                 : f.optTruncatedInteger("parent").value_or(0);
  e.isPublic = f.optBoolean("is_public").value_or(false);
  e.userId = f.optString("user");
  return e;
}

NotificationEntity notificationFromJson(const Json& json) {
  auto f = fieldsOf(json, "notification");
  NotificationEntity e;
  const auto id = f.optTruncatedInteger("id");
  if (!id) wrong("notification", "id", QStringLiteral("is missing"));
  e.id = *id;
  e.title = f.string("title");
  e.body = f.string("body");
  if (auto data = f.optObject("data")) {
    auto d = fieldsOf(*data, "notification data");
    e.type = d.optString("type");
    d.optBoolean("autosync");
    e.contactIds = numberList(*data, "notification data", "contact_ids");
  }
  e.isRead = f.optBoolean("read").value_or(false);
  e.userId = f.optString("user").value_or(QString());
  e.dateTime = strictIso(f, "notification", "updated_at").value_or(QDateTime::currentDateTime());
  return e;
}

namespace {
ActivitySummaryEntity activityFromJson(const Json& json) {
  auto f = fieldsOf(json, "activity summary");
  ActivitySummaryEntity e;
  e.completedRemindersWeek = int(f.optTruncatedInteger("completed_this_week").value_or(0));
  e.purposeReminders = int(f.optTruncatedInteger("week_objective").value_or(0));
  e.maxValue = int(f.optTruncatedInteger("maxY").value_or(0));
  if (!f.has("data")) wrong("activity summary", "data", QStringLiteral("is missing"));
  e.options = *f.optObjectList<ActivitySummaryOptionEntity>("data", [](const Json& o) {
    auto g = fieldsOf(o, "activity option");
    ActivitySummaryOptionEntity opt;
    opt.labelKey = g.optString("label").value_or(QString());
    opt.optionValue = int(g.truncatedInteger("value"));
    return opt;
  });
  return e;
}
}  // namespace

::SummaryEntity summaryFromJson(const Json& json) {
  auto f = fieldsOf(json, "summary");
  ::SummaryEntity e;
  auto n = [&f](const char* key) { return int(f.optTruncatedInteger(key).value_or(0)); };
  e.allRelationships = n("all_relationships");
  e.lastWeekRelationships = n("relationships_last_week");
  e.contactedRelationships = n("marked_as_contacted");
  e.activeReminders = n("active_reminders");
  e.doneReminders = n("reminders_done_last_week");
  e.completedRemindersWeek = n("sum_reminders_week");
  e.losingTouchRelationships = n("losing_touch");
  if (auto r = f.optObject("relationships")) {
    auto g = fieldsOf(*r, "relationships summary");
    auto m = [&g](const char* key) { return int(g.optTruncatedInteger(key).value_or(0)); };
    e.relationships = RelationshipsSummaryEntity{m("all"), m("every_year"), m("every_month"),
                                                 m("every_week"), m("every_day")};
  }
  if (auto r = f.optObject("reminders")) e.reminders = activityFromJson(*r);
  if (auto i = f.optObject("interactions")) e.interactions = activityFromJson(*i);
  return e;
}

AppUserEntity appUserFromJson(const Json& json) {
  auto f = fieldsOf(json, "app user");
  AppUserEntity e;
  e.id = f.string("id").toLongLong();
  e.email = f.optString("email");
  e.firstName = f.optString("first_name");
  e.lastName = f.optString("last_name");
  e.phone = f.optString("phone");
  e.jobTitle = f.optString("job_title");
  if (auto org = f.optObject("organization")) {
    auto o = fieldsOf(*org, "organization");
    o.optTruncatedInteger("id");
    e.organization = o.optString("name");
  }
  e.website = f.optString("website");
  e.linkedin = f.optString("linkedin");
  e.birthday = f.optString("birthday");
  if (auto photo = f.optObject("photo")) e.photo = attachmentFromJson(*photo);
  e.isActive = f.optBoolean("is_active");
  e.dateJoined = f.optString("date_joined");
  if (auto address = f.optObject("address")) e.address = addressFromJson(*address);
  return e;
}

QList<TemplateEntity> defaultTemplatesFromJson(const Json& json) {
  auto f = fieldsOf(json, "templates asset");
  auto read = [](const Json& t) {
    auto g = fieldsOf(t, "template");
    TemplateEntity e;
    e.id = g.optTruncatedInteger("id");
    e.titleKey = g.optString("title");
    e.templateType = g.optString("type");
    e.subject = g.optString("subject");
    e.body = g.optString("body");
    return e;
  };
  for (const char* key : {"default_templates", "support_templates"})
    if (!f.has(key)) wrong("templates asset", key, QStringLiteral("is missing"));
  f.optObjectList<TemplateEntity>("support_templates", read);
  return *f.optObjectList<TemplateEntity>("default_templates", read);
}

// ---- request bodies ----

Json addressToJson(const AddressEntity& a) {
  Json out = Json::object();
  if (a.id) out["id"] = *a.id;
  out["address_type"] = toStd(a.addressType);
  out["street"] = toStd(a.street);
  out["country"] = toStd(a.country);
  out["state"] = toStd(a.state);
  out["city"] = toStd(a.city);
  out["zip_code"] = toStd(a.zipCode);
  return out;
}

Json updateContactBody(const PostContactEntity& c, const std::optional<AddressEntity>& address) {
  Json body = Json::object();
  auto text = [&body](const char* key, const std::optional<QString>& v) {
    if (v) body[key] = toStd(*v);
  };
  text("first_name", c.firstName);
  text("last_name", c.lastName);
  text("email", c.email);
  text("phone", c.phone);
  if (c.attachmentId)
    body["photo"] = *c.attachmentId;
  else if (c.removePhoto)
    body["photo"] = nullptr;
  text("job_title", c.jobTitle);
  text("organization", c.organization);
  text("linkedin", c.linkedin);
  text("website", c.website);
  text("general_notes", c.generalNotes);
  if (c.groupIds) body["groups"] = idList(*c.groupIds);
  if (c.tagIds) body["tags"] = idList(*c.tagIds);
  text("birthday", c.birthday);
  if (address) body["addresses"] = Json::array({addressToJson(*address)});
  return body;
}

Json repetitionRuleJson(const ReminderEntity& r) {
  Json rule = Json::object();
  rule["FREQ"] = orNull(r.repetitionFreq);
  rule["UNTIL"] = toStd(formatToUtcIso(addYearsRolling(r.dateStart, 6)));
  rule["INTERVAL"] = r.repetitionInterval.value_or(1);
  if (r.specificDays) {
    Json days = Json::array();
    for (const auto& d : *r.specificDays) days.push_back(toStd(d));
    rule["BYDAY"] = days;
  } else {
    rule["BYDAY"] = nullptr;
  }
  return rule;
}

Json createReminderBody(const ReminderEntity& r) {
  Json body = Json::object();
  body["contact"] = r.contact;
  body["datetime_start"] = toStd(formatToUtcIso(r.dateStart));
  body["datetime_end"] = nullptr;
  body["name"] = orNull(r.name);
  if (r.message && !r.message->isEmpty()) body["message"] = toStd(*r.message);
  if (r.repetitionFreq) body["repetition_rule"] = repetitionRuleJson(r);
  return body;
}

Json updateReminderBody(const QDateTime& start, const std::optional<QString>& message) {
  Json body = Json::object();
  body["datetime_start"] = toStd(formatToUtcIso(start));
  if (message) body["message"] = toStd(*message);
  return body;
}

Json recurrenceBody(const ReminderEntity& r) {
  Json body = Json::object();
  body["id"] = nullptr;
  body["datetime_start"] = toStd(formatToUtcIso(r.dateStart));
  body["repetition_rule"] = r.repetitionFreq ? repetitionRuleJson(r) : Json();
  body["name"] = orNull(r.name);
  body["message"] = orNull(r.message);
  body["status"] = nullptr;
  body["contact"] = r.contact;
  body["parent_reminder"] = orNull(r.parentReminder);
  removeNulls(body);
  return body;
}

Json updateInteractionBody(const InteractionEntity& i) {
  Json body = Json::object();
  body["id"] = nullptr;
  body["contact"] = i.contactId;
  body["interaction_type"] = toStd(i.interactionType);
  body["interaction_type_display"] = orNull(i.interactionTypeDisplay);
  body["datetime"] = i.datetime ? Json(toStd(formatPlain(*i.datetime))) : Json();
  body["message"] = orNull(i.message);
  body["date_option"] = orNull(i.dateOption);
  removeNulls(body);
  return body;
}

Json createGroupBody(const QString& title, qint64 parentId, bool isPublic) {
  Json body = Json::object();
  body["title"] = toStd(title);
  body["description"] = nullptr;
  body["parent"] = parentId == 0 ? Json("") : Json(parentId);
  body["is_public"] = isPublic;
  return body;
}

Json appUserBody(const AppUserEntity& u) {
  Json body = Json::object();
  body["first_name"] = orNull(u.firstName);
  body["last_name"] = orNull(u.lastName);
  body["phone"] = orNull(u.phone);
  body["job_title"] = orNull(u.jobTitle);
  body["organization"] = orNull(u.organization);
  body["website"] = orNull(u.website);
  body["linkedin"] = orNull(u.linkedin);
  body["birthday"] = orNull(u.birthday);
  if (u.removePhoto || !u.photo)
    body["photo"] = nullptr;
  else if (u.photo->id.value_or(0) != 0)
    body["photo"] = *u.photo->id;
  if (u.address) {
    body["address"] = Json{{"street", toStd(u.address->street)},
                           {"city", toStd(u.address->city)},
                           {"state", toStd(u.address->state)},
                           {"zip_code", toStd(u.address->zipCode)},
                           {"country", toStd(u.address->country)}};
  }
  return body;
}

}  // namespace networking
