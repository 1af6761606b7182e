#pragma once
// The entity classes of the relationship store ("obx-networking_app2") and their binding module:
// the entity list
// `_entities`, the model `getObjectBoxModel`, `openStore` and the query-property handles.
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace networking_store {

struct AddressBox;
struct AttachmentBox;
struct ContactBox;
struct GroupBox;
struct NotificationBox;
struct PhoneContactBox;
struct ReminderBox;
struct SettingsBox;
struct SmallContactBox;
struct TagBox;
struct ContactsResponseBox;
struct CrmContactBox;
struct TemplateBox;
struct OnboardingStateBox;
struct AppUserBox;

struct AddressBox {
  std::optional<qint64> addressId;
  std::optional<QString> addressType;
  std::optional<QString> street;
  std::optional<QString> country;
  std::optional<QString> state;
  std::optional<QString> city;
  std::optional<QString> zipCode;
  std::optional<qint64> contact;

  bool operator==(const AddressBox&) const = default;
};

struct AttachmentBox {
  std::optional<qint64> attachmentId;
  std::optional<QString> file;
  QString fileName;
  std::optional<QString> uploadUrl;

  bool operator==(const AttachmentBox&) const = default;
};

struct ContactBox {
  qint64 contactId = 0;
  std::optional<QString> userId;
  std::optional<QString> imageUrl;
  QString phone;
  QString firstName;
  QString lastName;
  QList<qint64> opportunities;
  QList<qint64> leads;
  std::optional<qint64> crmId;
  std::optional<QDateTime> lastSync;
  std::optional<QString> familyNotes;
  std::optional<QString> generalNotes;
  std::optional<QString> birthday;
  std::optional<QString> linkedin;
  std::optional<QString> webLink;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  std::optional<QDateTime> dateAdded;
  std::optional<QString> fullName;
  objectstore::ToMany<GroupBox> groups;
};

struct GroupBox {
  std::optional<qint64> groupId;
  std::optional<QString> idUser;
  std::optional<qint64> contactsCount;
  QList<qint64> contactIds;
  QString title;
  std::optional<QString> description;
  qint64 parent = 0;
  bool isPublic = false;
  objectstore::ToMany<GroupBox> subgroups;
  objectstore::ToMany<ContactBox> contacts;
};

struct NotificationBox {
  std::optional<qint64> notificationId;
  std::optional<QString> userId;
  std::optional<QString> title;
  std::optional<QString> body;
  bool isRead = false;
  QDateTime dateTime = objectstore::dateFromMillis(0);
  std::optional<QString> type;
  std::optional<QList<qint64>> contactIds;

  bool operator==(const NotificationBox&) const = default;
};

struct PhoneContactBox {
  qint64 id = 0;
  QString phone;
  QString formattedPhone;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;

  bool operator==(const PhoneContactBox&) const = default;
};

struct ReminderBox {
  std::optional<qint64> userId;
  std::optional<qint64> reminderId;
  std::optional<qint64> parentId;
  QString statusType;
  std::optional<qint64> contactId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;

  bool operator==(const ReminderBox&) const = default;
};

struct SettingsBox {
  qint64 id = 0;
  bool showOnboarding = false;
  std::optional<QString> syncDate;
  QString userId;

  bool operator==(const SettingsBox&) const = default;
};

struct SmallContactBox {
  qint64 contactId = 0;
  std::optional<QString> userId;
  QString phone;
  QString firstName;
  QString lastName;
  QDateTime dateAdded = objectstore::dateFromMillis(0);
  QString fullName;

  bool operator==(const SmallContactBox&) const = default;
};

struct TagBox {
  std::optional<qint64> tagId;
  QString title;

  bool operator==(const TagBox&) const = default;
};

struct ContactsResponseBox {
  std::optional<qint64> responseBoxId;
  std::optional<qint64> contactsCount;
  std::optional<qint64> page;
  std::optional<qint64> groupId;
  objectstore::ToMany<ContactBox> contacts;
};

struct CrmContactBox {
  qint64 contactId = 0;
  std::optional<QString> userId;
  QString phone;
  QString firstName;
  QString lastName;
  QList<qint64> opportunities;
  QList<qint64> leads;
  std::optional<qint64> crmId;
  std::optional<QString> familyNotes;
  std::optional<QString> generalNotes;
  std::optional<QString> birthday;
  std::optional<QString> linkedin;
  std::optional<QString> webLink;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  std::optional<QDateTime> dateAdded;

  bool operator==(const CrmContactBox&) const = default;
};

struct TemplateBox {
  std::optional<qint64> templateId;
  std::optional<QString> title;
  std::optional<QString> subject;
  std::optional<QString> bodyDescription;
  std::optional<QString> templateType;

  bool operator==(const TemplateBox&) const = default;
};

struct OnboardingStateBox {
  std::optional<qint64> id;
  std::optional<QString> userId;
  bool homePagePassed = false;
  bool contactsPagePassed = false;
  bool createReminderPassed = false;
  bool createContactPassed = false;

  bool operator==(const OnboardingStateBox&) const = default;
};

struct AppUserBox {
  qint64 dbId = 0;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> phone;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;
  std::optional<QString> website;
  std::optional<QString> linkedin;
  std::optional<QString> birthday;
  std::optional<QString> photoUrl;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  QString userId;

  bool operator==(const AppUserBox&) const = default;
};

// The model of every entity of the store, in ascending entity id; built once, then only read.
const std::vector<objectstore::ModelEntity>& _entities();
// The store's model definition: the model information and one binding per entity class.
objectstore::ModelDefinition getObjectBoxModel();
// Opens the store in `directory` (the documents directory joined with "obx-networking_app2") with
// the deployment's application-group identifier; fails with the store's error.
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory);
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory,
                                                           QString applicationGroup);
// The directory name of this store under the documents directory.
inline constexpr const char* kStoreDirectoryName = "obx-networking_app2";

struct GroupBox_ {
  static const objectstore::QueryIntegerProperty<GroupBox>& groupId();
  static const objectstore::QueryStringProperty<GroupBox>& idUser();
  static const objectstore::QueryIntegerProperty<GroupBox>& parent();
};

struct ContactsResponseBox_ {
  static const objectstore::QueryIntegerProperty<ContactsResponseBox>& page();
  static const objectstore::QueryIntegerProperty<ContactsResponseBox>& groupId();
};

struct NotificationBox_ {
  static const objectstore::QueryStringProperty<NotificationBox>& userId();
};

}  // namespace networking_store
