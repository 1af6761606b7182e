#pragma once
// The relationship store's local sources: what the repositories keep in "obx-networking_app2".
// Every source works on the one store opened by the registrations; its boxes are taken on first
// use. Writes run on the store's worker thread; watched queries give their result at once and
// again after every commit that touched their box.
#include "common/stream.h"
#include "relationship_data/store/store_schema.h"
#include "relationship_domain/repositories/repositories.h"

#include <qcoro/qcorotask.h>

namespace networking {

// ---- conversions between entities and stored rows ----
networking_store::ContactBox contactToBox(const ContactEntity& contact);
ContactEntity contactFromBox(const networking_store::ContactBox& box);
ContactEntity crmContactFromBox(const networking_store::CrmContactBox& box);
SmallContactEntity smallContactFromBox(const networking_store::SmallContactBox& box);
ContactEntity phoneContactFromBox(const networking_store::PhoneContactBox& box);
networking_store::GroupBox groupToBox(const GroupEntity& group);
// A stored group; `ownerFallback` stands in when the row has no owner.
GroupEntity groupFromBox(const networking_store::GroupBox& box,
                         const std::optional<QString>& ownerFallback = std::nullopt);
networking_store::NotificationBox notificationToBox(const NotificationEntity& n);
NotificationEntity notificationFromBox(const networking_store::NotificationBox& box);
networking_store::TemplateBox templateToBox(const TemplateEntity& t);
TemplateEntity templateFromBox(const networking_store::TemplateBox& box);
networking_store::AppUserBox appUserToBox(const AppUserEntity& user);
AppUserEntity appUserFromBox(const networking_store::AppUserBox& box);

// The E.164 form of a phone number written with its country code; none when it does not parse.
std::optional<QString> formatNumber(const QString& number);

class ContactLocalSource {
public:
  explicit ContactLocalSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}

  // Writes the contacts (replacing rows with the same id) in one batch.
  QCoro::Task<void> insertContacts(QList<ContactEntity> contacts);
  QCoro::Task<void> removeContact(qint64 id);
  Stream<QList<networking_store::ContactBox>> streamContacts();
  // Stores a page of a group's members and the page itself, replacing an earlier page of the same
  // group and offset.
  QCoro::Task<void> insertResponseContacts(ResponseContactsEntity page, qint64 groupId,
                                           qint64 offset);
  Stream<std::optional<QList<networking_store::ContactBox>>> streamResponseContacts(qint64 groupId,
                                                                                    qint64 offset);
  Stream<QList<networking_store::SmallContactBox>> streamRecentContacts();
  Stream<QList<networking_store::CrmContactBox>> streamCrmContacts();
  // The member's CRM contacts become exactly these, in one transaction: a contact the CRM no
  // longer lists leaves the cache.
  QCoro::Task<void> replaceCrmContacts(QList<ContactEntity> contacts);
  QCoro::Task<QList<GroupEntity>> getAllGroupsWithContacts();

  QCoro::Task<void> insertDeviceContacts(QList<AddressBookContact> contacts);
  // Replaces every stored address-book contact with these, in one transaction.
  QCoro::Task<void> replaceDeviceContacts(QList<AddressBookContact> contacts);
  QCoro::Task<QList<ContactEntity>> getDeviceContacts();
  Stream<QList<networking_store::PhoneContactBox>> streamPhoneContacts();
  QCoro::Task<QList<ContactEntity>> getAllContacts();

private:
  std::shared_ptr<objectstore::Store> store_;
};

class GroupLocalSource {
public:
  explicit GroupLocalSource(std::shared_ptr<objectstore::Store> store) : store_(std::move(store)) {}
  QCoro::Task<void> insertGroups(QList<GroupEntity> groups, QList<qint64> storedBefore);
  QCoro::Task<QList<qint64>> storedIds();
  Stream<QList<networking_store::GroupBox>> streamGroups(const QString& ownerKey);
  QCoro::Task<void> addGroup(GroupEntity group);
  QCoro::Task<void> updateGroup(GroupEntity group);
  QCoro::Task<void> removeGroup(qint64 id);

private:
  std::shared_ptr<objectstore::Store> store_;
};

class TagLocalSource {
public:
  explicit TagLocalSource(std::shared_ptr<objectstore::Store> store) : store_(std::move(store)) {}
  QCoro::Task<void> insertTags(QList<TagEntity> tags);
  Stream<QList<networking_store::TagBox>> streamTags();
  QCoro::Task<void> updateTag(TagEntity tag);
  QCoro::Task<void> deleteTag(qint64 id);

private:
  std::shared_ptr<objectstore::Store> store_;
};

class NotificationLocalSource {
public:
  explicit NotificationLocalSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  QCoro::Task<void> insertNotifications(QList<NotificationEntity> list);
  Stream<QList<networking_store::NotificationBox>> streamNotifications(const QString& userId);

private:
  std::shared_ptr<objectstore::Store> store_;
};

class AppUserLocalSource {
public:
  explicit AppUserLocalSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  // Keeps one row: a new user replaces the stored one.
  QCoro::Task<void> saveAppUser(networking_store::AppUserBox box);
  Stream<std::optional<networking_store::AppUserBox>> streamAppUser();

private:
  std::shared_ptr<objectstore::Store> store_;
};

class SettingsLocaleSource {
public:
  explicit SettingsLocaleSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  QCoro::Task<bool> getOnboarding(QString userId);
  QCoro::Task<void> setOnboarding(QString userId, bool show);
  QCoro::Task<std::optional<OnboardingStateEntity>> getTutorialPassed(qint64 userId);
  QCoro::Task<void> setTutorialPassed(OnboardingStateEntity state);

private:
  std::shared_ptr<objectstore::Store> store_;
};

class TemplatesLocalSource {
public:
  explicit TemplatesLocalSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  QCoro::Task<QList<TemplateEntity>> getLocalTemplates();
  QCoro::Task<void> setDefaultTemplates(QList<TemplateEntity> templates);
  QCoro::Task<void> addTemplate(TemplateEntity t);
  QCoro::Task<void> deleteTemplate(qint64 id);
  // Replaces a stored template; one that is not stored is not written.
  QCoro::Task<void> updateTemplate(TemplateEntity t);

private:
  std::shared_ptr<objectstore::Store> store_;
};

// Clears what the relationship store synchronised for the signed-in member (contacts, device
// contacts, group pages, groups, tags, notifications, the app user); templates and per-member
// flags stay.
QCoro::Task<void> clearSyncedRelationshipData(std::shared_ptr<objectstore::Store> store);

}  // namespace networking
