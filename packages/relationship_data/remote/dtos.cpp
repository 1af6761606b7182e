#include "relationship_data/remote/dtos.h"

#include "relationship_data/remote/wire.h"

#include "relationship_domain/dates.h"

namespace networking {

TARVO_WIRE_IO(AttachmentApiDto)
TARVO_WIRE_IO(AddressApiDto)
TARVO_WIRE_IO(TagApiDto)
TARVO_WIRE_IO(OpportunityApiDto)
TARVO_WIRE_IO(LeadApiDto)
TARVO_WIRE_IO(ConnectionApiDto)
TARVO_WIRE_IO(SmallContactApiDto)
TARVO_WIRE_IO(RepetitionRuleApiDto)
TARVO_WIRE_IO(ReminderApiDto)
TARVO_WIRE_IO(InteractionApiDto)
TARVO_WIRE_IO(NotificationDataApiDto)
TARVO_WIRE_IO(NotificationApiDto)
TARVO_WIRE_IO(ActivityOptionApiDto)
TARVO_WIRE_IO(ActivitySummaryApiDto)
TARVO_WIRE_IO(RelationshipsSummaryApiDto)
TARVO_WIRE_IO(SummaryApiDto)
TARVO_WIRE_IO(AppUserOrganizationApiDto)
TARVO_WIRE_IO(AppUserApiDto)
TARVO_WIRE_IO(TemplateApiDto)
TARVO_WIRE_IO(TemplatesAssetApiDto)
TARVO_WIRE_IO(GroupApiDto)
TARVO_WIRE_IO(ContactApiDto)

namespace relationship_wire {

std::optional<QList<qint64>> readNumbers(JsonFields& f, const char* key) {
  const Json& value = f.value(key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_array()) {
    f.refuse(key, jsonTypeName(value) + QStringLiteral(", not an array"));
    return std::nullopt;
  }
  QList<qint64> out;
  for (const auto& item : value) {
    const auto n = lenientInteger(item);
    if (!item.is_number() || !n) {
      f.refuse(key,
               QStringLiteral("an array holding %1, not only numbers").arg(jsonTypeName(item)));
      return std::nullopt;
    }
    out << *n;
  }
  return out;
}

std::optional<QString> readIsoTime(JsonFields& f, const char* key) {
  auto text = f.optString(key);
  if (text && !parseIso(*text)) f.refuse(key, QStringLiteral("not a readable date-time"));
  return text;
}

std::optional<QList<GroupApiDto>> readSubgroups(JsonFields& f, const char* key) {
  return f.optObjectList<GroupApiDto>(key, [](const Json& group) {
    Json own = group;
    own.erase("subgroups");
    return GroupApiDto::fromJson(own);
  });
}

qint64 readParent(JsonFields& f, const char* key) {
  const Json& parent = f.value(key);
  if (parent.is_string() && parent.get<std::string>().empty()) return 0;
  return f.optTruncatedInteger(key).value_or(0);
}

Json readAnyValue(JsonFields& f, const char* key) { return f.value(key); }

}  // namespace relationship_wire

namespace {
template <class Entity, class Dto>
QList<Entity> entities(const QList<Dto>& dtos) {
  QList<Entity> out;
  out.reserve(dtos.size());
  for (const auto& dto : dtos) out << dto.toEntity();
  return out;
}
int count(const std::optional<qint64>& n) { return int(n.value_or(0)); }
}  // namespace

AttachmentEntity AttachmentApiDto::toEntity() const {
  return {id, file ? *file : uploadUrl.value_or(QString()), uploadUrl,
          fileName.value_or(QString())};
}

AddressEntity AddressApiDto::toEntity() const {
  return {id, addressType, street, country, state, city, zipCode, contact};
}

OpportunityEntity OpportunityApiDto::toEntity() const { return {id, name, price, product, owner}; }

LeadEntity LeadApiDto::toEntity() const {
  const QString number = phone ? '+' + QString::number(*phone) : QString();
  return {id, owner, name, number, entities<OpportunityEntity>(opportunities)};
}

ConnectionEntity ConnectionApiDto::toEntity() const {
  ConnectionType kind = ConnectionType::contact;
  for (auto t : {ConnectionType::lead, ConnectionType::contact, ConnectionType::opportunity})
    if (type.value_or(QString()) == connectionTypeWireName(t)) {
      kind = t;
      break;
    }
  return {id, kind, name, phone, links.value_or(QList<qint64>())};
}

SmallContactEntity SmallContactApiDto::toEntity() const {
  return {.id = id,
          .phone = phone,
          .firstName = firstName,
          .lastName = lastName,
          .fullName = fullName,
          .lastSync = QDateTime::currentDateTime()};
}

ReminderEntity ReminderApiDto::toEntity() const {
  const auto start = datetimeStart ? toDateTime(*datetimeStart) : std::nullopt;
  const auto rule = repetitionRule.value_or(RepetitionRuleApiDto{});
  return {.id = id,
          .dateStart = start.value_or(QDateTime::currentDateTime()),
          .repetitionFreq = rule.freq,
          .repetitionInterval = rule.interval,
          .specificDays = rule.byDay.value_or(QStringList()),
          .message = message,
          .contact = contact,
          .parentReminder = parentReminder,
          .statusType = status,
          .name = name};
}

InteractionEntity InteractionApiDto::toEntity(bool insideContact) const {
  auto at = insideContact ? toDateTime(datetime) : parseIso(datetime);
  if (!at && !insideContact)
    throw JsonTypeError("interaction: field \"datetime\" is not a readable date-time");
  return {id,
          contact,
          interactionType,
          interactionTypeDisplay,
          at.value_or(QDateTime::currentDateTime()),
          message,
          dateOption};
}

NotificationEntity NotificationApiDto::toEntity() const {
  const auto at = updatedAt ? parseIso(*updatedAt) : std::nullopt;
  const auto extra = data.value_or(NotificationDataApiDto{});
  return {id,
          title,
          body,
          extra.type,
          extra.contactIds,
          read,
          user,
          at.value_or(QDateTime::currentDateTime())};
}

ActivitySummaryEntity ActivitySummaryApiDto::toEntity() const {
  ActivitySummaryEntity e;
  e.completedRemindersWeek = count(completedThisWeek);
  e.purposeReminders = count(weekObjective);
  e.maxValue = count(maxY);
  for (const auto& option : data)
    e.options << ActivitySummaryOptionEntity{.labelKey = option.label,
                                             .optionValue = int(option.value)};
  return e;
}

::SummaryEntity SummaryApiDto::toEntity() const {
  ::SummaryEntity e{count(allRelationships), count(relationshipsLastWeek), count(markedAsContacted),
                    count(activeReminders),  count(remindersDoneLastWeek), count(sumRemindersWeek),
                    count(losingTouch)};
  if (const auto& r = relationships)
    e.relationships =
        RelationshipsSummaryEntity{count(r->all), count(r->everyYear), count(r->everyMonth),
                                   count(r->everyWeek), count(r->everyDay)};
  if (reminders) e.reminders = reminders->toEntity();
  if (interactions) e.interactions = interactions->toEntity();
  return e;
}

AppUserEntity AppUserApiDto::toEntity() const {
  AppUserEntity e{id.toLongLong(), email, firstName, lastName, phone, jobTitle};
  if (organization) e.organization = organization->name;
  e.website = website;
  e.linkedin = linkedin;
  e.birthday = birthday;
  if (photo) e.photo = photo->toEntity();
  e.isActive = isActive;
  e.dateJoined = dateJoined;
  if (address) e.address = address->toEntity();
  return e;
}

GroupEntity GroupApiDto::toEntity() const {
  GroupMembers members = groupMembersFromJson(contacts);
  GroupEntity e{.id = id,
                .userId = user,
                .contactsCount = contactsCount,
                .contactIds = members.ids,
                .title = title,
                .description = description,
                .isPublic = isPublic,
                .parent = parent};
  for (const auto& s : subgroups.value_or(QList<GroupApiDto>())) e.subgroups.append(s.toEntity());
  for (auto& c : members.contacts) e.contacts.append(std::move(c));
  return e;
}

ContactEntity ContactApiDto::toEntity() const {
  const auto image = photo ? std::optional(photo->toEntity()) : std::nullopt;
  ContactEntity e{id,           user,      image,    familyNotes,
                  generalNotes, birthday,  linkedin, website,
                  organization, jobTitle,  email,    phone.value_or(QString()),
                  phone,        firstName, lastName, fullName};
  if (addresses && !addresses->isEmpty()) e.address = addresses->first().toEntity();
  e.crmId = crmContactId;
  auto ownReminders = entities<ReminderEntity>(reminders.value_or(QList<ReminderApiDto>()));
  for (auto& r : ownReminders) r.contactCrmId = crmContactId;
  e.reminders = ownReminders;
  QList<InteractionEntity> ownInteractions;
  for (const auto& i : interactions.value_or(QList<InteractionApiDto>()))
    ownInteractions << i.toEntity(/*insideContact=*/true);
  e.interactions = ownInteractions;
  e.tags = entities<TagEntity>(tags.value_or(QList<TagApiDto>()));
  e.groups = entities<GroupEntity>(groups.value_or(QList<GroupApiDto>()));
  if (createdAt) e.dateAdded = toDateTime(*createdAt);
  e.leadIds = leadIds.value_or(QList<qint64>());
  e.leads = entities<LeadEntity>(leads.value_or(QList<LeadApiDto>()));
  e.opportunities = opportunityIds.value_or(QList<qint64>());
  if (lastSyncedAt) e.lastSync = parseIso(*lastSyncedAt);
  return e;
}

TemplateEntity TemplateApiDto::toEntity() const {
  return TemplateEntity{id, title, type, subject, body};
}

}  // namespace networking
