#pragma once
// The relationship network's contact and everything a contact carries: its photo, address, tags,
// reminders, logged interactions, groups, and its links to CRM leads and opportunities.
#include "common/value_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The relationship network has its own contact, attachment, template and notification shapes;
// its namespace keeps them apart from the account core's and the chat's of the same names.
namespace networking {

// A file of the relationship service (a contact's or the member's photo).
struct AttachmentEntity {
  std::optional<qint64> id;
  QString file;                      // the file's address
  std::optional<QString> uploadUrl;  // the pre-signed address to upload the bytes to
  QString fileName;
  TARVO_VALUE(AttachmentEntity, id, file, uploadUrl, fileName)
};

struct AddressEntity {
  std::optional<qint64> id;
  QString addressType = QStringLiteral("home");
  QString street;
  QString country;
  QString state;
  QString city;
  QString zipCode;
  std::optional<qint64> contact;  // the owning contact's id
  TARVO_VALUE(AddressEntity, id, addressType, street, country, state, city, zipCode, contact)
};

struct TagEntity {
  std::optional<qint64> id;
  QString title;
  TARVO_VALUE(TagEntity, id, title)
};

// A reminder to get in touch with one contact, once or by a repetition rule ("FREQ", "INTERVAL",
// "BYDAY" of an iCalendar recurrence rule).
struct ReminderEntity {
  std::optional<qint64> id;
  std::optional<qint64> contactCrmId;  // only for reminders that arrive inside a contact
  QDateTime dateStart;
  std::optional<QString> repetitionFreq;  // "DAILY", "WEEKLY", "MONTHLY", "YEARLY"; none: once
  std::optional<qint64> repetitionInterval;
  std::optional<QStringList> specificDays;  // "MO".."SU"
  std::optional<QString> message;
  qint64 contact = 0;
  std::optional<qint64> parentReminder;
  std::optional<QString> statusType;  // "active", "missed", "canceled", "completed"
  std::optional<QString> name;
  TARVO_VALUE(ReminderEntity, id, contactCrmId, dateStart, repetitionFreq, repetitionInterval,
              specificDays, message, contact, parentReminder, statusType, name)
};

// One logged contact with a relationship contact (a call, a message, a meeting...).
struct InteractionEntity {
  std::optional<qint64> id;
  qint64 contactId = 0;
  QString interactionType;
  std::optional<QString> interactionTypeDisplay;
  std::optional<QDateTime> datetime;
  std::optional<QString> message;
  std::optional<QString> dateOption;  // "today", "yesterday", "week_ago", ...
  TARVO_VALUE(InteractionEntity, id, contactId, interactionType, interactionTypeDisplay, datetime,
              message, dateOption)
};

struct OpportunityEntity {
  std::optional<qint64> id;
  std::optional<QString> name;
  std::optional<QString> price;
  std::optional<QString> product;
  QString owner;
  TARVO_VALUE(OpportunityEntity, id, name, price, product, owner)
};

struct LeadEntity {
  std::optional<qint64> id;
  std::optional<QString> ownerName;
  std::optional<QString> leadName;
  QString phoneNumber;  // "+" and the digits the service sent; empty when none
  QList<OpportunityEntity> opportunities;
  TARVO_VALUE(LeadEntity, id, ownerName, leadName, phoneNumber, opportunities)
};

struct ContactEntity;

// A list inside a group (its sub-groups, its contacts). Its equality is declared without
// constraints, which breaks the loop of a group holding groups and contacts that hold groups: the
// containers' equality checks cannot see through that loop.
template <class T>
struct NestedList {
  std::vector<T> items;
  bool operator==(const NestedList& other) const { return items == other.items; }
  QString toString() const { return valueText(items); }
  bool empty() const { return items.empty(); }
  qsizetype size() const { return qsizetype(items.size()); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  void append(T item) { items.push_back(std::move(item)); }
};

// A group of contacts with one level of sub-groups.
struct GroupEntity {
  std::optional<qint64> id;
  std::optional<QString> userId;  // the owner
  std::optional<qint64> contactsCount;
  NestedList<GroupEntity> subgroups;  // a sub-group's own list is always empty
  QList<qint64> contactIds;
  NestedList<ContactEntity> contacts;
  QString title;
  std::optional<QString> description;
  std::optional<bool> isPublic;
  qint64 parent = 0;  // 0 for a top-level group
  TARVO_VALUE(GroupEntity, id, userId, contactsCount, subgroups, contactIds, contacts, title,
              description, isPublic, parent)
};

struct ContactEntity {
  std::optional<qint64> id;
  std::optional<QString> userId;
  std::optional<AttachmentEntity> image;
  std::optional<QString> familyNotes;
  std::optional<QString> generalNotes;
  std::optional<QString> birthday;
  std::optional<QString> linkedin;
  std::optional<QString> webLink;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  QString phone;  // empty when there is none
  std::optional<QString> formattedPhoneNumber;
  QString firstName;
  QString lastName;
  std::optional<QString> fullName;
  std::optional<AddressEntity> address;
  std::optional<QList<ReminderEntity>> reminders;
  std::optional<QList<InteractionEntity>> interactions;
  std::optional<QList<TagEntity>> tags;
  std::optional<QList<GroupEntity>> groups;
  std::optional<QDateTime> dateAdded;
  std::optional<qint64> crmId;
  QList<qint64> leadIds;
  QList<LeadEntity> leads;
  std::optional<QDateTime> lastSync;
  QList<qint64> opportunities;
  bool localData = false;  // true only for contacts of the device's address book
  TARVO_VALUE(ContactEntity, id, userId, image, familyNotes, generalNotes, birthday, linkedin,
              webLink, organization, jobTitle, email, phone, formattedPhoneNumber, firstName,
              lastName, fullName, address, reminders, interactions, tags, groups, dateAdded, crmId,
              leadIds, leads, lastSync, opportunities, localData)
};

// A contact in short form, as listed under a CRM lead or opportunity.
struct SmallContactEntity {
  std::optional<qint64> id;
  std::optional<QString> userId;
  QString phone;
  std::optional<QString> formattedPhoneNumber;
  QString firstName;
  QString lastName;
  std::optional<QDateTime> dateAdded;
  QString fullName;
  std::optional<QDateTime> lastSync;
  TARVO_VALUE(SmallContactEntity, id, userId, phone, formattedPhoneNumber, firstName, lastName,
              dateAdded, fullName, lastSync)
};

enum class ConnectionType { lead, contact, opportunity };
QString enumText(ConnectionType type);                // "ConnectionType.lead", ...
QString connectionTypeWireName(ConnectionType type);  // "lead", "contact", "opportunity"

// One node of a contact's connections graph.
struct ConnectionEntity {
  std::optional<qint64> id;
  ConnectionType connectinType = ConnectionType::contact;
  std::optional<QString> name;
  std::optional<QString> phone;
  QList<qint64> linkIds;
  TARVO_VALUE(ConnectionEntity, id, connectinType, name, phone, linkIds)
};

// One page of a contact list.
struct ResponseContactsEntity {
  std::optional<qint64> id;
  QList<ContactEntity> contacts;
  qint64 count = 0;
  std::optional<qint64> nextPage;
  TARVO_VALUE(ResponseContactsEntity, id, contacts, count, nextPage)
};

// What the member edits: the body of changing a contact.
struct PostContactEntity {
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> email;
  std::optional<QString> phone;
  // The newly uploaded photo's id; none leaves the stored photo as it is.
  std::optional<qint64> attachmentId;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;
  std::optional<QString> linkedin;
  std::optional<QString> website;
  std::optional<QString> generalNotes;
  std::optional<QList<qint64>> groupIds;
  std::optional<QList<qint64>> tagIds;
  std::optional<QString> birthday;
  // The member removed the photo: the update sends "photo": null.
  bool removePhoto = false;
  TARVO_VALUE(PostContactEntity, firstName, lastName, email, phone, attachmentId, jobTitle,
              organization, linkedin, website, generalNotes, groupIds, tagIds, birthday,
              removePhoto)
};

// The name shown for a stored contact: its full name, or first and last name joined by a blank.
QString displayFullName(const std::optional<QString>& fullName, const QString& firstName,
                        const QString& lastName);

}  // namespace networking
