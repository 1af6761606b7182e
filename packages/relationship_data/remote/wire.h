#pragma once
// The relationship service's JSON: readers that turn its objects into entities and writers of the
// request bodies. A reader throws JsonTypeError naming the object and the field at the first value
// of a wrong type or a required key that is missing; the repositories turn that into an
// OtherFailure, so one odd answer never yields a half-read entity.
#include "common/json.h"
#include "relationship_domain/entities/member_entities.h"
#include "relationship_domain/entities/summary_entity.h"

namespace networking {

AttachmentEntity attachmentFromJson(const Json& json);
AddressEntity addressFromJson(const Json& json);
LeadEntity leadFromJson(const Json& json);
ContactEntity contactFromJson(const Json& json);
SmallContactEntity smallContactFromJson(const Json& json);
ConnectionEntity connectionFromJson(const Json& json);
// One page of contacts. A record without "id" cannot be kept: it is left out and logged (with its
// place in the page), and the rest of the page is read.
ResponseContactsEntity contactsPageFromJson(const Json& json);
TagEntity tagFromJson(const Json& json);
ReminderEntity reminderFromJson(const Json& json);
InteractionEntity interactionFromJson(const Json& json);
// A group and its sub-groups (whose own "subgroups" are not read: two levels).
GroupEntity groupFromJson(const Json& json);
NotificationEntity notificationFromJson(const Json& json);
::SummaryEntity summaryFromJson(const Json& json);
AppUserEntity appUserFromJson(const Json& json);
// The default templates of the asset; the asset must carry both lists.
QList<TemplateEntity> defaultTemplatesFromJson(const Json& json);

// The "results" of a listing read by `read`; an empty list when absent. The paging numbers, when
// present, must be numbers.
template <class T, class F>
QList<T> resultsFromJson(const Json& json, const char* what, F read) {
  JsonFields f(requireJsonObject(json, what), QString::fromLatin1(what),
               JsonFields::OnError::Throw);
  f.optTruncatedInteger("count");
  f.optTruncatedInteger("previous");
  return f.optObjectList<T>("results", read).value_or(QList<T>());
}

// The contents of a group's "contacts": embedded contacts, identifiers, or neither.
struct GroupMembers {
  QList<ContactEntity> contacts;
  QList<qint64> ids;
};
GroupMembers groupMembersFromJson(const Json& value);

// ---- request bodies ----

// An address as sent with a contact: without "contact", and without "id" unless it has one.
Json addressToJson(const AddressEntity& address);
// The PATCH body of a contact: the edited keys that have a value; "photo" only when a new photo was
// uploaded, or null when the member removed it; "addresses" when an address is given.
Json updateContactBody(const PostContactEntity& contact,
                       const std::optional<AddressEntity>& address);
// The body of a new reminder ("repetition_rule" only for a repeating one).
Json createReminderBody(const ReminderEntity& reminder);
// The body of a moved reminder.
Json updateReminderBody(const QDateTime& start, const std::optional<QString>& message);
// The body of a changed repetition rule: the reminder's keys that have a value.
Json recurrenceBody(const ReminderEntity& reminder);
// The repetition rule ("UNTIL" six years after the start).
Json repetitionRuleJson(const ReminderEntity& reminder);
// The PATCH body of an interaction: its time as written locally, without a zone.
Json updateInteractionBody(const InteractionEntity& interaction);
Json createGroupBody(const QString& title, qint64 parentId, bool isPublic);
// The profile update: "photo" only when it changed, "address" only when there is one.
Json appUserBody(const AppUserEntity& user);

}  // namespace networking
