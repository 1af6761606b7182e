#pragma once
// The relationship service's objects, each described once by its wire table (common/wire.h), and
// their conversions into the domain's entities. Readers throw JsonTypeError naming the object and
// the field; `toJson` writes every key back in the table's order.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"
#include "relationship_domain/entities/member_entities.h"
#include "relationship_domain/entities/summary_entity.h"

namespace networking {

// Rules of the service that the common ones lack.
namespace relationship_wire {
// A list of numbers, each kept as its integer part; none when missing or null.
std::optional<QList<qint64>> readNumbers(JsonFields& f, const char* key);
inline constexpr auto numbers = wire::reading(readNumbers);
// A date-time text that must read as one; kept as sent.
std::optional<QString> readIsoTime(JsonFields& f, const char* key);
inline constexpr auto isoTime = wire::reading(readIsoTime);
}  // namespace relationship_wire

struct GroupApiDto;
namespace relationship_wire {
// A group's sub-groups, each read without sub-groups of its own: groups have two levels.
std::optional<QList<GroupApiDto>> readSubgroups(JsonFields& f, const char* key);
inline constexpr auto subgroups = wire::reading(readSubgroups);
// A group's parent: "" (how a top-level group is sent, which the service may echo) or none is 0.
qint64 readParent(JsonFields& f, const char* key);
inline constexpr auto parent = wire::reading(readParent);
// Any value kept as it came, null when missing.
Json readAnyValue(JsonFields& f, const char* key);
inline constexpr auto anyValue = wire::reading(readAnyValue);
}  // namespace relationship_wire

struct AttachmentApiDto {
  std::optional<qint64> id;
  std::optional<QString> file, uploadUrl, fileName;
  TARVO_WIRE_VALUE(AttachmentApiDto, "attachment", (id, "id", wire::truncated), (file, "file"),
                   (uploadUrl, "upload_url"), (fileName, "file_name"))
  // The file's address, else the upload's.
  AttachmentEntity toEntity() const;
};

struct AddressApiDto {
  std::optional<qint64> id;
  QString addressType;
  QString street, country, state, city, zipCode;
  std::optional<qint64> contact;
  TARVO_WIRE_VALUE(AddressApiDto, "address", (id, "id", wire::truncated),
                   (addressType, "address_type", wire::orDefault(QStringLiteral("home"))),
                   (street, "street"), (country, "country"), (state, "state"), (city, "city"),
                   (zipCode, "zip_code"), (contact, "contact", wire::truncated))
  AddressEntity toEntity() const;
};

struct TagApiDto {
  std::optional<qint64> id;
  QString name;
  TARVO_WIRE_VALUE(TagApiDto, "tag", (id, "id", wire::truncated), (name, "name", wire::orEmpty))
  TagEntity toEntity() const { return TagEntity{id, name}; }
};

struct OpportunityApiDto {
  std::optional<qint64> id;
  std::optional<QString> name;
  QString owner;
  std::optional<QString> product, price;
  TARVO_WIRE_VALUE(OpportunityApiDto, "opportunity", (id, "id", wire::truncated), (name, "name"),
                   (owner, "owner", wire::orEmpty), (product, "product"), (price, "price"))
  OpportunityEntity toEntity() const;
};

struct LeadApiDto {
  std::optional<qint64> id;
  std::optional<QString> name, owner;
  std::optional<qint64> phone;  // the digits; the entity's number is "+" and these
  QList<OpportunityApiDto> opportunities;
  TARVO_WIRE_VALUE(LeadApiDto, "lead", (id, "id", wire::truncated), (name, "name"),
                   (owner, "owner"), (phone, "phone", wire::truncated),
                   (opportunities, "opportunities"))
  LeadEntity toEntity() const;
};

struct ConnectionApiDto {
  std::optional<qint64> id;
  std::optional<QString> name, phone, type;
  std::optional<QList<qint64>> links;
  TARVO_WIRE_VALUE(ConnectionApiDto, "connection", (id, "id", wire::truncated), (name, "name"),
                   (phone, "phone"), (type, "type"), (links, "links", relationship_wire::numbers))
  // The type by its exact wire name; another one reads as a contact.
  ConnectionEntity toEntity() const;
};

struct SmallContactApiDto {
  std::optional<qint64> id;
  QString phone, firstName, lastName, fullName;
  TARVO_WIRE_VALUE(SmallContactApiDto, "contact", (id, "id", wire::truncated),
                   (phone, "phone", wire::orEmpty), (firstName, "first_name", wire::orEmpty),
                   (lastName, "last_name", wire::orEmpty), (fullName, "full_name", wire::orEmpty))
  // Synchronised now.
  SmallContactEntity toEntity() const;
};

struct RepetitionRuleApiDto {
  std::optional<QString> freq, until;
  std::optional<qint64> interval;
  std::optional<QStringList> byDay;
  TARVO_WIRE_VALUE(RepetitionRuleApiDto, "repetition rule", (freq, "FREQ"), (until, "UNTIL"),
                   (interval, "INTERVAL", wire::truncated), (byDay, "BYDAY"))
};

struct ReminderApiDto {
  std::optional<qint64> id;
  std::optional<QString> datetimeStart;
  std::optional<RepetitionRuleApiDto> repetitionRule;
  std::optional<QString> name, message;
  QString status;
  qint64 contact = 0;
  std::optional<qint64> parentReminder;
  TARVO_WIRE_VALUE(ReminderApiDto, "reminder", (id, "id", wire::truncated),
                   (datetimeStart, "datetime_start"), (repetitionRule, "repetition_rule"),
                   (name, "name"), (message, "message"),
                   (status, "status", wire::orDefault(QStringLiteral("completed"))),
                   (contact, "contact", wire::truncated),
                   (parentReminder, "parent_reminder", wire::truncated))
  // A start that does not read is now.
  ReminderEntity toEntity() const;
};

struct InteractionApiDto {
  std::optional<qint64> id;
  qint64 contact = 0;
  QString interactionType;
  std::optional<QString> interactionTypeDisplay;
  QString datetime;
  std::optional<QString> message, dateOption;
  TARVO_WIRE_VALUE(InteractionApiDto, "interaction", (id, "id", wire::truncated),
                   (contact, "contact", wire::truncated), (interactionType, "interaction_type"),
                   (interactionTypeDisplay, "interaction_type_display"), (datetime, "datetime"),
                   (message, "message"), (dateOption, "date_option"))
  // The time must read as an ISO date-time (JsonTypeError otherwise); one inside a contact reads
  // any date form the service writes, and as now when it does not.
  InteractionEntity toEntity(bool insideContact = false) const;
};

struct NotificationDataApiDto {
  std::optional<QString> type;
  std::optional<bool> autosync;
  std::optional<QList<qint64>> contactIds;
  TARVO_WIRE_VALUE(NotificationDataApiDto, "notification data", (type, "type"),
                   (autosync, "autosync"), (contactIds, "contact_ids", relationship_wire::numbers))
};

struct NotificationApiDto {
  qint64 id = 0;
  QString title, body;
  std::optional<NotificationDataApiDto> data;
  bool read = false;
  QString user;
  std::optional<QString> updatedAt;
  TARVO_WIRE_VALUE(NotificationApiDto, "notification", (id, "id", wire::truncated),
                   (title, "title"), (body, "body"), (data, "data"),
                   (read, "read", wire::orDefault(false)), (user, "user", wire::orEmpty),
                   (updatedAt, "updated_at", relationship_wire::isoTime))
  // Without a time, now.
  NotificationEntity toEntity() const;
};

struct ActivityOptionApiDto {
  QString label;
  qint64 value = 0;
  TARVO_WIRE_VALUE(ActivityOptionApiDto, "activity option", (label, "label", wire::orEmpty),
                   (value, "value", wire::truncated))
};

struct ActivitySummaryApiDto {
  std::optional<qint64> completedThisWeek, weekObjective, maxY;
  QList<ActivityOptionApiDto> data;
  TARVO_WIRE_VALUE(ActivitySummaryApiDto, "activity summary",
                   (completedThisWeek, "completed_this_week", wire::truncated),
                   (weekObjective, "week_objective", wire::truncated),
                   (maxY, "maxY", wire::truncated), (data, "data"))
  ActivitySummaryEntity toEntity() const;
};

struct RelationshipsSummaryApiDto {
  std::optional<qint64> all, everyYear, everyMonth, everyWeek, everyDay;
  TARVO_WIRE_VALUE(RelationshipsSummaryApiDto, "relationships summary",
                   (all, "all", wire::truncated), (everyYear, "every_year", wire::truncated),
                   (everyMonth, "every_month", wire::truncated),
                   (everyWeek, "every_week", wire::truncated),
                   (everyDay, "every_day", wire::truncated))
};

struct SummaryApiDto {
  std::optional<qint64> allRelationships, relationshipsLastWeek, markedAsContacted, activeReminders,
      remindersDoneLastWeek, sumRemindersWeek, losingTouch;
  std::optional<RelationshipsSummaryApiDto> relationships;
  std::optional<ActivitySummaryApiDto> reminders, interactions;
  TARVO_WIRE_VALUE(SummaryApiDto, "summary",
                   (allRelationships, "all_relationships", wire::truncated),
                   (relationshipsLastWeek, "relationships_last_week", wire::truncated),
                   (markedAsContacted, "marked_as_contacted", wire::truncated),
                   (activeReminders, "active_reminders", wire::truncated),
                   (remindersDoneLastWeek, "reminders_done_last_week", wire::truncated),
                   (sumRemindersWeek, "sum_reminders_week", wire::truncated),
                   (losingTouch, "losing_touch", wire::truncated), (relationships, "relationships"),
                   (reminders, "reminders"), (interactions, "interactions"))
  // A missing count is 0.
  ::SummaryEntity toEntity() const;
};

struct GroupApiDto {
  std::optional<qint64> id, contactsCount;
  std::optional<QList<GroupApiDto>> subgroups;
  Json contacts;  // contacts, their identifiers or neither (groupMembersFromJson)
  QString title;
  std::optional<QString> description;
  qint64 parent = 0;
  bool isPublic = false;
  std::optional<QString> user;
  TARVO_WIRE_VALUE(GroupApiDto, "group", (id, "id", wire::truncated),
                   (contactsCount, "contacts_count", wire::truncated),
                   (subgroups, "subgroups", relationship_wire::subgroups),
                   (contacts, "contacts", relationship_wire::anyValue), (title, "title"),
                   (description, "description"), (parent, "parent", relationship_wire::parent),
                   (isPublic, "is_public", wire::orDefault(false)), (user, "user"))
  GroupEntity toEntity() const;
};

struct ContactApiDto {
  std::optional<qint64> id;
  std::optional<QString> user;
  std::optional<AttachmentApiDto> photo;
  std::optional<QString> familyNotes, generalNotes, birthday, linkedin, website, organization,
      jobTitle, email, phone;
  QString firstName, lastName;
  std::optional<QString> fullName;
  std::optional<QList<AddressApiDto>> addresses;
  std::optional<qint64> crmContactId;
  std::optional<QList<ReminderApiDto>> reminders;
  std::optional<QList<InteractionApiDto>> interactions;
  std::optional<QList<TagApiDto>> tags;
  std::optional<QList<GroupApiDto>> groups;
  std::optional<QString> createdAt;
  std::optional<QList<qint64>> leadIds;
  std::optional<QList<LeadApiDto>> leads;
  std::optional<QList<qint64>> opportunityIds;
  std::optional<QString> lastSyncedAt;
  std::optional<qint64> lead;  // read for its type, not kept
  TARVO_WIRE_VALUE(ContactApiDto, "contact", (id, "id", wire::truncated), (user, "user"),
                   (photo, "photo"), (familyNotes, "family_notes"), (generalNotes, "general_notes"),
                   (birthday, "birthday"), (linkedin, "linkedin"), (website, "website"),
                   (organization, "organization"), (jobTitle, "job_title"), (email, "email"),
                   (phone, "phone"), (firstName, "first_name", wire::orEmpty),
                   (lastName, "last_name", wire::orEmpty), (fullName, "full_name"),
                   (addresses, "addresses"), (crmContactId, "crm_contact_id", wire::truncated),
                   (reminders, "reminders"), (interactions, "interactions"), (tags, "tags"),
                   (groups, "groups"), (createdAt, "created_at"),
                   (leadIds, "lead_ids", relationship_wire::numbers), (leads, "leads"),
                   (opportunityIds, "opportunity_ids", relationship_wire::numbers),
                   (lastSyncedAt, "last_synced_at", relationship_wire::isoTime),
                   (lead, "lead", wire::truncated))
  // The first address; the reminders carry the contact's CRM id; interactions read any date form.
  ContactEntity toEntity() const;
};

struct AppUserOrganizationApiDto {
  std::optional<qint64> id;
  std::optional<QString> name;
  TARVO_WIRE_VALUE(AppUserOrganizationApiDto, "organization", (id, "id", wire::truncated),
                   (name, "name"))
};

struct AppUserApiDto {
  QString id;  // the member's number, sent as a text
  std::optional<QString> email, firstName, lastName, phone, jobTitle;
  std::optional<AppUserOrganizationApiDto> organization;
  std::optional<QString> website, linkedin, birthday;
  std::optional<AttachmentApiDto> photo;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  std::optional<AddressApiDto> address;
  TARVO_WIRE_VALUE(AppUserApiDto, "app user", (id, "id"), (email, "email"),
                   (firstName, "first_name"), (lastName, "last_name"), (phone, "phone"),
                   (jobTitle, "job_title"), (organization, "organization"), (website, "website"),
                   (linkedin, "linkedin"), (birthday, "birthday"), (photo, "photo"),
                   (isActive, "is_active"), (dateJoined, "date_joined"), (address, "address"))
  AppUserEntity toEntity() const;
};

struct TemplateApiDto {
  std::optional<qint64> id;
  std::optional<QString> title, type, subject, body;
  TARVO_WIRE_VALUE(TemplateApiDto, "template", (id, "id", wire::truncated), (title, "title"),
                   (type, "type"), (subject, "subject"), (body, "body"))
  TemplateEntity toEntity() const;
};

// The default templates asset: it must carry both lists.
struct TemplatesAssetApiDto {
  QList<TemplateApiDto> defaultTemplates, supportTemplates;
  TARVO_WIRE_VALUE(TemplatesAssetApiDto, "templates asset", (defaultTemplates, "default_templates"),
                   (supportTemplates, "support_templates"))
};

}  // namespace networking
