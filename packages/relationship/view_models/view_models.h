#pragma once
// The relationship screens' immutable values between the data layer's entities and the view items
// the screens draw. Each compares every field deeply and in order (dates by instant and UTC flag,
// absent and empty lists apart), hashes in agreement with that, prints as "Name(field: value, …)"
// and hands its lists out read-only.
#include "common/value_type.h"
#include "ui_kit/view/view_models/address_view_model.h"
#include "ui_kit/view/view_models/current_user_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace networking {

enum class ReminderStatusType { active, missed, canceled, completed };
QString enumText(ReminderStatusType type);  // "ReminderStatusType.active", ...
// The status a service text names; none for an unknown text.
std::optional<ReminderStatusType> reminderStatusOf(const QString& text);

enum class RecurrenceType { day, week, month, year };
QString enumText(RecurrenceType type);
QString frequencyText(RecurrenceType type);  // "DAILY", "WEEKLY", "MONTHLY", "YEARLY"
QString unitKey(RecurrenceType type);        // "day", "week", "month", "year"
std::optional<RecurrenceType> recurrenceOf(const QString& frequency);

enum class InteractionType { contacted, emailed, messaged, called, inPerson };
QString enumText(InteractionType type);
// The type text the relationship service uses for the kind.
QString interactionTypeText(InteractionType type);

struct PictureViewModel {
  std::optional<qint64> id;
  QString imageUrl;
  TARVO_STRICT_VALUE(PictureViewModel, id, imageUrl)
};

struct TagViewModel {
  std::optional<qint64> id;
  QString title;
  TARVO_STRICT_VALUE(TagViewModel, id, title)
};

struct OpportunityViewModel {
  std::optional<qint64> id;
  std::optional<QString> name;
  std::optional<QString> product;
  QString owner;
  std::optional<QString> price;
  TARVO_STRICT_VALUE(OpportunityViewModel, id, name, product, owner, price)
};

struct LeadViewModel {
  std::optional<qint64> id;
  std::optional<QString> ownerName;
  std::optional<QString> leadName;
  std::optional<QString> phoneNumber;
  ReadOnlyList<OpportunityViewModel> opportunities;
  TARVO_STRICT_VALUE(LeadViewModel, id, ownerName, leadName, phoneNumber, opportunities)
};

struct ReminderViewModel {
  std::optional<qint64> id;
  QDateTime dateStart;
  std::optional<RecurrenceType> repetitionFreq;
  std::optional<qint64> repetitionInterval;
  ReadOnlyList<QString> specificDays;
  std::optional<QString> message;
  qint64 contact = 0;
  QString contactName;
  std::optional<qint64> parentReminder;
  std::optional<qint64> contactCrmId;
  std::optional<QString> statusType;
  std::optional<QString> name;
  // The head of a repeating series: it repeats and was generated from no other reminder.
  bool isSeriesHead() const { return repetitionFreq.has_value() && !parentReminder.has_value(); }
  TARVO_STRICT_VALUE(ReminderViewModel, id, dateStart, repetitionFreq, repetitionInterval,
                     specificDays, message, contact, contactName, parentReminder, contactCrmId,
                     statusType, name)
};

struct InteractionViewModel {
  std::optional<qint64> id;
  qint64 contactId = 0;
  InteractionType interactionType = InteractionType::called;
  QDateTime datetime;
  std::optional<QString> message;
  TARVO_STRICT_VALUE(InteractionViewModel, id, contactId, interactionType, datetime, message)
};

struct GroupViewModel {
  std::optional<qint64> id;
  std::optional<qint64> contactsCount;
  QString title;
  ReadOnlyList<GroupViewModel> subgroups;
  ReadOnlyList<qint64> contacts;
  std::optional<QString> description;
  bool isPublic = false;
  qint64 parent = 0;
  // Declared by hand: the nested list of its own type keeps the macro's field walk from seeing
  // through to itself.
  static constexpr const char* valueTypeName = "GroupViewModel";
  static constexpr const char* valueFieldNames[] = {
      "id", "contactsCount", "title", "subgroups", "contacts", "description", "isPublic", "parent"};
  static constexpr bool valueStrict = true;
  auto valueFields() const {
    return std::tie(id, contactsCount, title, subgroups, contacts, description, isPublic, parent);
  }
  bool operator==(const GroupViewModel& other) const;
  std::size_t hash() const;
  QString toString() const;
};

struct ContactViewModel {
  std::optional<qint64> id;
  std::optional<QString> userId;
  std::optional<qint64> crmId;
  ReadOnlyList<qint64> leadIds;
  ReadOnlyList<LeadViewModel> leads;
  ReadOnlyList<qint64> opportunityIds;
  std::optional<PictureViewModel> image;
  std::optional<QString> familyNotes;
  std::optional<QString> generalNotes;
  std::optional<QString> birthday;
  std::optional<QString> linkedin;
  std::optional<QString> webLink;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> formattedPhoneNumber;
  std::optional<qint64> reminderId;
  std::optional<ReminderStatusType> reminderStatus;
  QString firstName;
  QString lastName;
  QString fullName;
  std::optional<AddressViewModel> address;
  ReadOnlyList<ReminderViewModel> reminders;
  ReadOnlyList<InteractionViewModel> interactions;
  ReadOnlyList<TagViewModel> tags;
  QDateTime dateAdded;
  std::optional<QDateTime> lastSync;
  std::optional<ReadOnlyList<GroupViewModel>> groups;
  bool localData = false;
  TARVO_STRICT_VALUE(ContactViewModel, id, userId, crmId, leadIds, leads, opportunityIds, image,
                     familyNotes, generalNotes, birthday, linkedin, webLink, organization, jobTitle,
                     email, phone, formattedPhoneNumber, reminderId, reminderStatus, firstName,
                     lastName, fullName, address, reminders, interactions, tags, dateAdded,
                     lastSync, groups, localData)
};

// Image bytes as a value: equal when the bytes are, printed by their length.
struct ImageBytes {
  QByteArray bytes;
  static constexpr const char* valueTypeName = "ImageBytes";
  static constexpr bool valueStrict = true;
  auto valueFields() const { return std::tie(bytes); }
  bool operator==(const ImageBytes& other) const { return bytes == other.bytes; }
  std::size_t hash() const { return qHash(bytes); }
  QString toString() const { return QStringLiteral("[%1 bytes]").arg(bytes.size()); }
};

struct AppUserViewModel {
  std::optional<CurrentUserModel> coreUser;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;
  std::optional<QString> website;
  std::optional<QString> linkedin;
  std::optional<QString> birthday;
  bool isActive = false;
  std::optional<AddressViewModel> address;
  std::optional<ImageBytes> shareLink;
  TARVO_STRICT_VALUE(AppUserViewModel, coreUser, jobTitle, organization, website, linkedin,
                     birthday, isActive, address, shareLink)
};

struct OnboardingStateViewModel {
  std::optional<QString> userId;
  bool homePagePassed = false;
  bool contactsPagePassed = false;
  bool createReminderPassed = false;
  bool createContactPassed = false;
  TARVO_STRICT_VALUE(OnboardingStateViewModel, userId, homePagePassed, contactsPagePassed,
                     createReminderPassed, createContactPassed)
};

}  // namespace networking
