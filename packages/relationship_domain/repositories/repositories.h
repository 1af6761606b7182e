#pragma once
// The relationship network's repository contracts. Operations that call the relationship service
// return an Either (a failure is a value, never thrown); operations on the relationship store let
// store errors through to their caller.
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"
#include "relationship_domain/entities/member_entities.h"
#include "relationship_domain/entities/summary_entity.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>

namespace networking {

// The picture of a share code (a QR image), as the service sends it.
struct ShareCodeImage {
  QByteArray bytes;
  TARVO_VALUE(ShareCodeImage, bytes)
};

// A contact of the device's address book, as the contacts screen hands it over.
struct AddressBookContact {
  QStringList phones;  // only the first is used
  QString firstName;
  QString lastName;
  std::optional<QString> displayName;
  QStringList phoneLabels;  // one per phone: "work", "mobile" or "home"
  TARVO_VALUE(AddressBookContact, phones, firstName, lastName, displayName, phoneLabels)
};

class ContactRepository {
public:
  virtual ~ContactRepository() = default;
  // One page of "contacts/" ("search" only when given and not empty; "per_page" 100).
  virtual QCoro::Task<Either<ResponseContactsEntity>> getContacts(
      std::optional<QString> search) = 0;
  virtual QCoro::Task<Either<QList<ContactEntity>>> getContactsIds(QList<qint64> ids) = 0;
  virtual QCoro::Task<Either<QList<ContactEntity>>> getRecentContacts(
      std::optional<QString> search) = 0;
  virtual QCoro::Task<Either<ContactEntity>> getContactDetails(qint64 id,
                                                               std::optional<qint64> crmId) = 0;
  virtual QCoro::Task<Either<QList<ConnectionEntity>>> getConnections(qint64 id) = 0;
  virtual QCoro::Task<Either<QList<SmallContactEntity>>> getLeadContacts(qint64 leadId) = 0;
  virtual QCoro::Task<Either<QList<SmallContactEntity>>> getOpportunityContacts(
      qint64 opportunityId) = 0;
  virtual QCoro::Task<Either<ShareCodeImage>> getContactShareLink(qint64 id) = 0;
  // POST "contacts/" with `body` and the one address; the created contact is stored.
  virtual QCoro::Task<Either<ContactEntity>> createContact(Json body, AddressEntity address) = 0;
  // PATCH "contacts/{id}/"; the changed contact is stored.
  virtual QCoro::Task<Either<ContactEntity>> updateContact(
      qint64 id, PostContactEntity contact, std::optional<AddressEntity> address) = 0;
  // DELETE "contacts/{id}/"; once the service confirms, the stored row goes too.
  virtual QCoro::Task<Either<void>> deleteContact(qint64 id) = 0;
  virtual QCoro::Task<Either<ResponseContactsEntity>> getGroupContacts(qint64 groupId,
                                                                       qint64 offset) = 0;

  // Store: the synchronised contacts and the group pages.
  virtual QCoro::Task<void> insertContactsToDb(ResponseContactsEntity page) = 0;
  virtual Stream<QList<ContactEntity>> streamContactsFromDb() = 0;
  virtual QCoro::Task<void> insertGroupContactsToDb(ResponseContactsEntity page, qint64 offset,
                                                    qint64 groupId) = 0;
  // The stored page of that group and offset; none while no such page is stored.
  virtual Stream<std::optional<QList<ContactEntity>>> streamGroupContactsFromDb(qint64 offset,
                                                                                qint64 groupId) = 0;
  virtual Stream<QList<SmallContactEntity>> streamRecentContacts() = 0;
  virtual Stream<QList<ContactEntity>> streamCrmContacts() = 0;
  // Reads the member's contacts at the CRM service and makes the CRM cache hold exactly them.
  virtual QCoro::Task<Either<void>> syncCrmContacts() = 0;
  virtual QCoro::Task<QList<GroupEntity>> getMappedContacts() = 0;

  // Store: the device's address book.
  virtual QCoro::Task<QList<ContactEntity>> getDeviceContacts() = 0;
  virtual QCoro::Task<void> insertDeviceContactsToDb(QList<AddressBookContact> contacts) = 0;
  // The stored address book becomes exactly `contacts`.
  virtual QCoro::Task<void> replaceDeviceContactsInDb(QList<AddressBookContact> contacts) = 0;
  virtual Stream<QList<ContactEntity>> streamPhoneContactsFromDb() = 0;
  virtual QCoro::Task<QList<ContactEntity>> getAllContacts() = 0;
};

class GroupRepository {
public:
  virtual ~GroupRepository() = default;
  virtual QCoro::Task<Either<QList<GroupEntity>>> getGroups(bool includeContacts) = 0;
  // The owner's stored top-level groups, at once and after every change.
  virtual Stream<QList<GroupEntity>> streamGroupsFromDb(QString ownerKey) = 0;
  // Replaces the stored set with `groups`; `storedBefore` are the ids stored when the listing was
  // asked for: only those may be deleted, so a group created meanwhile stays.
  virtual QCoro::Task<void> insertGroupsToDb(QList<GroupEntity> groups,
                                             QList<qint64> storedBefore) = 0;
  virtual QCoro::Task<QList<qint64>> storedGroupIds() = 0;
  virtual QCoro::Task<Either<GroupEntity>> addGroup(QString title, qint64 parentId,
                                                    bool isPublic) = 0;
  virtual QCoro::Task<void> addGroupToDb(GroupEntity group) = 0;
  virtual QCoro::Task<Either<GroupEntity>> editGroup(QString title, qint64 groupId,
                                                     bool isPublic) = 0;
  virtual QCoro::Task<void> updateDbGroup(GroupEntity group) = 0;
  virtual QCoro::Task<Either<GroupEntity>> getGroupDetails(qint64 groupId) = 0;
  virtual QCoro::Task<Either<void>> removeGroup(qint64 groupId) = 0;
  virtual QCoro::Task<void> removeDbGroup(qint64 groupId) = 0;
};

class TagRepository {
public:
  virtual ~TagRepository() = default;
  virtual QCoro::Task<Either<QList<TagEntity>>> getTags() = 0;
  virtual QCoro::Task<Either<TagEntity>> addTag(QString name) = 0;
  virtual QCoro::Task<Either<TagEntity>> editTag(QString name, qint64 tagId) = 0;
  // DELETE "tags/{id}/"; the stored row goes once the service confirms.
  virtual QCoro::Task<Either<void>> deleteTag(qint64 tagId) = 0;
  virtual QCoro::Task<void> insertTagToDb(QList<TagEntity> tags) = 0;
  virtual QCoro::Task<void> editTagFromDb(TagEntity tag) = 0;
  virtual Stream<QList<TagEntity>> streamTagsFromDb() = 0;
};

// The filters of a reminder listing; each is sent only when given.
struct ReminderFilter {
  std::optional<QString> dateStartAfter;  // "yyyy-MM-dd"
  std::optional<QString> dateStartBefore;
  std::optional<bool> isRecurring;
  std::optional<QString> status;
};

class RemindersRepository {
public:
  virtual ~RemindersRepository() = default;
  virtual QCoro::Task<Either<QList<ReminderEntity>>> getReminders(ReminderFilter filter) = 0;
  virtual QCoro::Task<Either<ReminderEntity>> addReminder(ReminderEntity reminder) = 0;
  virtual QCoro::Task<Either<ReminderEntity>> updateReminder(qint64 id, QDateTime start,
                                                             std::optional<QString> message) = 0;
  virtual QCoro::Task<Either<ReminderEntity>> updateRecurrence(qint64 id,
                                                               ReminderEntity reminder) = 0;
  virtual QCoro::Task<Either<void>> dismissReminder(qint64 id) = 0;
};

class InteractionsRepository {
public:
  virtual ~InteractionsRepository() = default;
  virtual QCoro::Task<Either<InteractionEntity>> addInteraction(Json body) = 0;
  virtual QCoro::Task<Either<InteractionEntity>> updateInteraction(
      qint64 id, InteractionEntity interaction) = 0;
};

class NotificationRepository {
public:
  virtual ~NotificationRepository() = default;
  virtual QCoro::Task<Either<QList<NotificationEntity>>> getNotifications() = 0;
  virtual QCoro::Task<void> insertLocaleNotifications(QList<NotificationEntity> list) = 0;
  virtual Stream<QList<NotificationEntity>> streamLocalNotifications(QString userId) = 0;
};

class AppUserRepository {
public:
  virtual ~AppUserRepository() = default;
  virtual QCoro::Task<Either<void>> syncAppUser() = 0;
  virtual Stream<std::optional<AppUserEntity>> streamAppUser() = 0;
  virtual QCoro::Task<Either<void>> updateAppUser(AppUserEntity user) = 0;
  virtual QCoro::Task<Either<ShareCodeImage>> getShareLink() = 0;
};

class UserSettingsRepository {
public:
  virtual ~UserSettingsRepository() = default;
  virtual QCoro::Task<bool> getShowOnboarding(QString userId) = 0;
  // Records that the member's default templates have been seeded.
  virtual QCoro::Task<void> setShowOnboarding(QString userId, bool show) = 0;
  virtual QCoro::Task<std::optional<OnboardingStateEntity>> getTutorialPassed(qint64 userId) = 0;
  virtual QCoro::Task<void> setTutorialPassed(OnboardingStateEntity state) = 0;
  virtual QCoro::Task<Either<::SummaryEntity>> getSummary() = 0;
};

class TemplatesRepository {
public:
  virtual ~TemplatesRepository() = default;
  virtual QCoro::Task<QList<TemplateEntity>> getLocalTemplates() = 0;
  virtual QCoro::Task<Either<QList<TemplateEntity>>> getDefaultTemplates() = 0;
  virtual QCoro::Task<void> setDefaultTemplates(QList<TemplateEntity> templates) = 0;
  virtual QCoro::Task<void> addTemplate(TemplateEntity entity) = 0;
  virtual QCoro::Task<void> updateTemplate(TemplateEntity entity) = 0;
  virtual QCoro::Task<void> deleteTemplate(qint64 id) = 0;
};

class MediaRepository {
public:
  virtual ~MediaRepository() = default;
  // Registers an attachment ("attachments/") and gives it with its upload address.
  virtual QCoro::Task<Either<AttachmentEntity>> uploadPhoto(QString fileName) = 0;
  // PUTs the file's bytes to the pre-signed https address, without sign-in.
  virtual QCoro::Task<Either<bool>> loadMedia(QString url, QString filePath) = 0;
};

// Forgets what was synchronised for the member who signs out.
class RelationshipSessionRepository {
public:
  virtual ~RelationshipSessionRepository() = default;
  virtual QCoro::Task<void> clearSyncedData() = 0;
};

}  // namespace networking
