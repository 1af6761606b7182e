/*
 * Translates between the service's JSON and the app's entities, in both directions. Nearly all
 * readers go through one helper that parses the JSON into a transfer object and converts that to
 * an entity; the contacts page and the group member list are walked by hand and tolerate some
 * irregular items. The writers build a request body key by key, and they differ in whether an
 * absent value becomes a missing key, a null or a default. Nothing is kept between calls.
 */
#include "relationship_data/remote/wire.h"

#include "relationship_data/remote/dtos.h"

#include "common/logger.h"
#include "relationship_domain/dates.h"

namespace networking {

namespace {
constexpr auto kThrow = JsonFields::OnError::Throw;

JsonFields fieldsOf(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what), kThrow);
}

Json orNull(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }
Json orNull(const std::optional<qint64>& n) { return n ? Json(*n) : Json(); }

Json idList(const QList<qint64>& ids) {
  Json out = Json::array();
  for (qint64 id : ids) out.push_back(id);
  return out;
}

// Dto needs a static fromJson and a toEntity. The auto return type gives each reader below the
// entity of its own Dto, and a throw from fromJson passes straight to the caller.
template <class Dto>
auto entityOf(const Json& json) {
  return Dto::fromJson(json).toEntity();
}

// Sweeps the top level only: {"a": null, "b": {"c": null}} keeps b with its null c. erase returns
// the iterator after the removed key, so the loop advances by itself only past a kept one;
// stepping from an erased iterator would be invalid.
void removeNulls(Json& object) {
  for (auto it = object.begin(); it != object.end();)
    it = it->is_null() ? object.erase(it) : std::next(it);
}
}  // namespace

AttachmentEntity attachmentFromJson(const Json& json) { return entityOf<AttachmentApiDto>(json); }
AddressEntity addressFromJson(const Json& json) { return entityOf<AddressApiDto>(json); }
LeadEntity leadFromJson(const Json& json) { return entityOf<LeadApiDto>(json); }

ContactEntity contactFromJson(const Json& json) { return entityOf<ContactApiDto>(json); }

SmallContactEntity smallContactFromJson(const Json& json) {
  return entityOf<SmallContactApiDto>(json);
}
ConnectionEntity connectionFromJson(const Json& json) { return entityOf<ConnectionApiDto>(json); }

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
    // The order of the checks matters: reading item["id"] from a const value needs the key to
    // exist. An item that is no object counts as having no id, while an id of a wrong type is left
    // to contactFromJson.
    const bool hasId = item.is_object() && item.contains("id") && !item["id"].is_null();
    if (!hasId) {
      consoleLog(QStringLiteral("contacts page: record %1 has no id and was skipped").arg(index));
    } else {
      page.contacts << contactFromJson(item);
    }
    // Skipped records count too, so the log gives the place in "results": if the second of three
    // has no id, it says record 1 and two contacts are kept. page.count stays as the service sent
    // it.
    ++index;
  }
  return page;
}

TagEntity tagFromJson(const Json& json) { return entityOf<TagApiDto>(json); }
ReminderEntity reminderFromJson(const Json& json) { return entityOf<ReminderApiDto>(json); }
InteractionEntity interactionFromJson(const Json& json) {
  return entityOf<InteractionApiDto>(json);
}

// Objects give contacts plus the ids of those that have one, [4, 9] gives only ids, and [4, "x"],
// an empty array or a value that is no array gives two empty lists. One unreadable object discards
// the contacts read before it.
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

GroupEntity groupFromJson(const Json& json) { return entityOf<GroupApiDto>(json); }

NotificationEntity notificationFromJson(const Json& json) {
  return entityOf<NotificationApiDto>(json);
}
::SummaryEntity summaryFromJson(const Json& json) { return entityOf<SummaryApiDto>(json); }
AppUserEntity appUserFromJson(const Json& json) { return entityOf<AppUserApiDto>(json); }

QList<TemplateEntity> defaultTemplatesFromJson(const Json& json) {
  QList<TemplateEntity> out;
  // The loop binds to a data member of the temporary Dto, which keeps the whole Dto alive until
  // the loop ends.
  for (const auto& t : TemplatesAssetApiDto::fromJson(json).defaultTemplates) out << t.toEntity();
  return out;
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
  // An unset optional leaves its key out, while a set but empty text is sent as "". Groups and
  // tags follow the same rule: unset means no key, an empty list means [].
  auto text = [&body](const char* key, const std::optional<QString>& v) {
    if (v) body[key] = toStd(*v);
  };
  text("first_name", c.firstName);
  text("last_name", c.lastName);
  text("email", c.email);
  text("phone", c.phone);
  // A new attachment wins over removePhoto when both are set.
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

// Both callers check repetitionFreq first, so FREQ has a value here. A missing interval is sent as
// 1, missing specificDays as a null BYDAY.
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

// Nulls are not stripped here, so datetime_end and an unset name go out as null. An empty message
// is left out, whereas updateReminderBody sends it as "".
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
  // Drops the unset keys, id and status among them. It does not look inside the repetition rule,
  // so a null BYDAY is still sent.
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
  // Parent 0 is sent as an empty string, not as a number; 12 goes out as 12.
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
  // Gives null when the photo was removed or there is none, the id when the photo carries a
  // non-zero one, and no key when its id is missing or 0. The first test also guards the access to
  // u.photo below.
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
