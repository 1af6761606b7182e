#pragma once
// The relationship screens' mutable rows: a contact as every list shows it, the contacts page's
// sections with their load-more rows, group rows and chips, and section headers. Their owners
// (mostly the global controllers) change them in place.
#include "relationship/view_models/view_models.h"
#include "ui_kit/view/view_items/picture_view_item.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <variant>

namespace networking {

enum class ContactActionType { none, addContact, crm, details };
QString enumText(ContactActionType type);  // "ContactActionType.crm", ...

struct AddressViewItem {
  std::optional<qint64> id;
  std::optional<QString> addressType;
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> zipCode;
  std::optional<QString> country;
};

// The address as labelled lines for the relationship page: the type line, then street, city,
// state, zip code and country, each only when present and not empty.
QString fullAddressRelationships(const AddressViewItem& address);

// A CRM lead of a contact and its opportunities, as the CRM block draws them.
struct OpportunityViewItem {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> price;
  std::optional<QString> product;
  QString owner;
};

struct LeadViewItem {
  std::optional<qint64> id;
  std::optional<QString> leadName;
  std::optional<QString> ownerName;
  std::optional<QString> phoneNumber;
  QList<OpportunityViewItem> opportunities;
};

struct SubGroupViewItem {
  QString title;
  qint64 id = 0;
  bool operator==(const SubGroupViewItem&) const = default;
};

struct GroupChipViewItem {
  QString title;
  qint64 id = 0;
  std::optional<qint64> parentId;
  QList<SubGroupViewItem> subgroups;
  bool operator==(const GroupChipViewItem&) const = default;
};

// One reminder as the cards and lists show it.
struct ReminderViewItem {
  qint64 id = 0;
  qint64 contactId = 0;
  QDateTime start;  // local time
  std::optional<RecurrenceType> frequency;
  std::optional<qint64> interval;
  QStringList weekDays;
  std::optional<QString> message;
  ReminderStatusType status = ReminderStatusType::missed;
  std::optional<qint64> parentReminder;
  std::optional<qint64> contactCrmId;
  // The series head this occurrence belongs to, when the list that shows it found it.
  std::shared_ptr<ReminderViewItem> parent;
};

// A series as the repeating-reminder sheet starts from it, and as the sheet hands back the one it
// saved.
struct RecurrenceViewItem {
  std::optional<qint64> reminderId;
  std::optional<QDateTime> start;
  RecurrenceType frequency = RecurrenceType::day;
  std::optional<qint64> interval = 1;
  QStringList days;  // "MO".."SU"; empty: the sheet derives them
};

// One logged interaction as shown: the date in local time and its display text.
struct InteractionViewItem {
  std::optional<qint64> id;
  std::optional<QString> message;
  QString dateText;
  QDateTime datetime;
  InteractionType interactionType = InteractionType::called;
};

struct ContactViewItem {
  std::optional<qint64> id;
  std::optional<QString> contactId = QString();  // the owner's user id
  std::optional<qint64> crmId;
  bool localData = true;
  QString firstName;
  std::optional<QString> middleName;
  QString lastName;
  std::optional<QString> phone;
  std::optional<PictureViewItem> photo;
  std::optional<QString> formattedPhoneNumber;
  std::optional<QString> companyName;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  std::optional<QString> website;
  std::optional<QString> contactFullName;
  QList<GroupChipViewItem> groups;
  std::optional<AddressViewItem> address;
  std::optional<ContactActionType> actionType;
  QDateTime dateAdded;
  std::optional<QString> birthday;
  std::optional<QString> linkedIn;
  std::optional<PictureViewItem> companyPhoto;
  std::optional<qint64> reminderId;
  std::optional<QList<qint64>> leadIds;
  std::optional<QList<qint64>> opportunityIds;
  ReminderStatusType reminderStatus = ReminderStatusType::active;
  std::optional<QDateTime> lastSync;
  // The relationship summary: the reminder it stands for, the repetition label, the next
  // reminder's start and the latest interaction by date (in local time; `dateAdded` when none).
  qint64 relationshipReminderId = 0;
  std::optional<QString> generalNotes;
  QList<TagViewModel> tags;
  QList<LeadViewItem> leadViewItems;
  QList<InteractionViewItem> interactions;
  QList<ReminderViewItem> reminders;
  std::optional<QString> recurrenceText;
  std::optional<QDateTime> nextReminder;
  std::optional<QString> lastInteractionText;
  QDateTime lastInteractionDate;

  // The stored full name, else first and last name joined by a blank.
  QString getFullName() const;
};

// The load-more row at the end of a group's contacts.
struct CTAItem {
  qint64 groupId = 0;
  bool loading = false;
  bool failed = false;  // the last page could not be read: the row offers to try again
};

// One expandable row of a groups list.
struct GroupViewItem {
  QString title;
  qint64 countSubgroups = 0;
  qint64 parent = 0;
  qint64 id = 0;
  bool expanded = false;
  bool selected = false;
  bool isPublic = false;
  QList<GroupViewItem> subgroups;
};

struct GroupParentViewItem;
// An entry of a section: a contact, a load-more row or a nested section.
using SectionEntry = std::variant<ContactViewItem, CTAItem, std::shared_ptr<GroupParentViewItem>>;

// One expandable section of the contacts page.
struct GroupParentViewItem {
  std::optional<GroupViewItem> group;
  QString titleKey;
  QString icon;
  QList<SectionEntry> items;
  qint64 count = 0;
  bool expanded = false;
  QString name;

  qsizetype contactCount() const;
};

enum class HomeSectionType { reminders, relationships, recent, none };

struct SectionHeaderViewItem {
  QString titleKey;
  QString buttonIcon;
  HomeSectionType sectionType = HomeSectionType::none;
  bool filledStyle = false;
  QString valueText;
  bool empty = true;
  qint64 value = 0;
  bool addMore = false;
  // Sets the value text; the header is empty exactly when the text is.
  void initItem(const QString& text) {
    valueText = text;
    empty = text.isEmpty();
  }
};

struct TemplateViewItem {
  std::optional<qint64> id;
  QString title;
  QString subject;
  QString body;
  QString type;  // the template kind ("custom", "shareLink", "grateful", ...); unknown kinds are
                 // "custom"
};

}  // namespace networking
