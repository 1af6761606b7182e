#pragma once
// The relationship repositories: each service call runs under one guard (an HTTP error becomes a
// ServerFailure with the answer's body and status, -1 without an answer; anything else, an
// unreadable answer included, an OtherFailure naming what was wrong), with the operation's log
// prefix. Log lines carry ids and counts only, never what the member wrote about a contact.
#include "relationship_data/local/local_sources.h"
#include "relationship_data/remote/api_services.h"

#include <functional>

class CrmContactsRepository;

namespace networking {

class ContactRepositoryImpl : public ContactRepository {
public:
  // `crmRecords` hands out the CRM area's contacts repository, or null where the program has no
  // CRM; it is asked at each CRM sync, so the CRM area may be registered later.
  using CrmRecordsSource = std::function<std::shared_ptr<CrmContactsRepository>()>;
  ContactRepositoryImpl(std::shared_ptr<ContactsApiService> api,
                        std::shared_ptr<CrmContactsApiService> crmApi,
                        std::shared_ptr<ContactLocalSource> local, CrmRecordsSource crmRecords = {})
      : api_(std::move(api)),
        crmApi_(std::move(crmApi)),
        local_(std::move(local)),
        crmRecords_(std::move(crmRecords)) {}

  QCoro::Task<Either<ResponseContactsEntity>> getContacts(std::optional<QString> search) override;
  QCoro::Task<Either<QList<ContactEntity>>> getContactsIds(QList<qint64> ids) override;
  QCoro::Task<Either<QList<ContactEntity>>> getRecentContacts(
      std::optional<QString> search) override;
  QCoro::Task<Either<ContactEntity>> getContactDetails(qint64 id,
                                                       std::optional<qint64> crmId) override;
  QCoro::Task<Either<QList<ConnectionEntity>>> getConnections(qint64 id) override;
  QCoro::Task<Either<QList<SmallContactEntity>>> getLeadContacts(qint64 leadId) override;
  QCoro::Task<Either<QList<SmallContactEntity>>> getOpportunityContacts(
      qint64 opportunityId) override;
  QCoro::Task<Either<ShareCodeImage>> getContactShareLink(qint64 id) override;
  QCoro::Task<Either<ContactEntity>> createContact(Json body, AddressEntity address) override;
  QCoro::Task<Either<ContactEntity>> updateContact(qint64 id, PostContactEntity contact,
                                                   std::optional<AddressEntity> address) override;
  QCoro::Task<Either<void>> deleteContact(qint64 id) override;
  QCoro::Task<Either<ResponseContactsEntity>> getGroupContacts(qint64 groupId,
                                                               qint64 offset) override;

  QCoro::Task<void> insertContactsToDb(ResponseContactsEntity page) override;
  Stream<QList<ContactEntity>> streamContactsFromDb() override;
  QCoro::Task<void> insertGroupContactsToDb(ResponseContactsEntity page, qint64 offset,
                                            qint64 groupId) override;
  Stream<std::optional<QList<ContactEntity>>> streamGroupContactsFromDb(qint64 offset,
                                                                        qint64 groupId) override;
  Stream<QList<SmallContactEntity>> streamRecentContacts() override;
  Stream<QList<ContactEntity>> streamCrmContacts() override;
  QCoro::Task<Either<void>> syncCrmContacts() override;
  QCoro::Task<QList<GroupEntity>> getMappedContacts() override;

  QCoro::Task<QList<ContactEntity>> getDeviceContacts() override;
  QCoro::Task<void> insertDeviceContactsToDb(QList<AddressBookContact> contacts) override;
  QCoro::Task<void> replaceDeviceContactsInDb(QList<AddressBookContact> contacts) override;
  Stream<QList<ContactEntity>> streamPhoneContactsFromDb() override;
  QCoro::Task<QList<ContactEntity>> getAllContacts() override;

private:
  std::shared_ptr<ContactsApiService> api_;
  std::shared_ptr<CrmContactsApiService> crmApi_;
  std::shared_ptr<ContactLocalSource> local_;
  CrmRecordsSource crmRecords_;
};

class GroupRepositoryImpl : public GroupRepository {
public:
  GroupRepositoryImpl(std::shared_ptr<GroupApiService> api, std::shared_ptr<GroupLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<QList<GroupEntity>>> getGroups(bool includeContacts) override;
  Stream<QList<GroupEntity>> streamGroupsFromDb(QString ownerKey) override;
  QCoro::Task<void> insertGroupsToDb(QList<GroupEntity> groups,
                                     QList<qint64> storedBefore) override;
  QCoro::Task<QList<qint64>> storedGroupIds() override { return local_->storedIds(); }
  QCoro::Task<Either<GroupEntity>> addGroup(QString title, qint64 parentId, bool isPublic) override;
  QCoro::Task<void> addGroupToDb(GroupEntity group) override {
    return local_->addGroup(std::move(group));
  }
  QCoro::Task<Either<GroupEntity>> editGroup(QString title, qint64 groupId, bool isPublic) override;
  QCoro::Task<void> updateDbGroup(GroupEntity group) override {
    return local_->updateGroup(std::move(group));
  }
  QCoro::Task<Either<GroupEntity>> getGroupDetails(qint64 groupId) override;
  QCoro::Task<Either<void>> removeGroup(qint64 groupId) override;
  QCoro::Task<void> removeDbGroup(qint64 groupId) override { return local_->removeGroup(groupId); }

private:
  std::shared_ptr<GroupApiService> api_;
  std::shared_ptr<GroupLocalSource> local_;
};

class TagsRepositoryImpl : public TagRepository {
public:
  TagsRepositoryImpl(std::shared_ptr<TagApiService> api, std::shared_ptr<TagLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<QList<TagEntity>>> getTags() override;
  QCoro::Task<Either<TagEntity>> addTag(QString name) override;
  QCoro::Task<Either<TagEntity>> editTag(QString name, qint64 tagId) override;
  QCoro::Task<Either<void>> deleteTag(qint64 tagId) override;
  QCoro::Task<void> insertTagToDb(QList<TagEntity> tags) override {
    return local_->insertTags(std::move(tags));
  }
  QCoro::Task<void> editTagFromDb(TagEntity tag) override {
    return local_->updateTag(std::move(tag));
  }
  Stream<QList<TagEntity>> streamTagsFromDb() override;

private:
  std::shared_ptr<TagApiService> api_;
  std::shared_ptr<TagLocalSource> local_;
};

class RemindersRepositoryImpl : public RemindersRepository {
public:
  explicit RemindersRepositoryImpl(std::shared_ptr<ReminderApiService> api)
      : api_(std::move(api)) {}
  QCoro::Task<Either<QList<ReminderEntity>>> getReminders(ReminderFilter filter) override;
  QCoro::Task<Either<ReminderEntity>> addReminder(ReminderEntity reminder) override;
  QCoro::Task<Either<ReminderEntity>> updateReminder(qint64 id, QDateTime start,
                                                     std::optional<QString> message) override;
  QCoro::Task<Either<ReminderEntity>> updateRecurrence(qint64 id, ReminderEntity reminder) override;
  QCoro::Task<Either<void>> dismissReminder(qint64 id) override;

private:
  std::shared_ptr<ReminderApiService> api_;
};

class InteractionsRepositoryImpl : public InteractionsRepository {
public:
  explicit InteractionsRepositoryImpl(std::shared_ptr<InteractionsApiService> api)
      : api_(std::move(api)) {}
  QCoro::Task<Either<InteractionEntity>> addInteraction(Json body) override;
  QCoro::Task<Either<InteractionEntity>> updateInteraction(qint64 id,
                                                           InteractionEntity interaction) override;

private:
  std::shared_ptr<InteractionsApiService> api_;
};

class NotificationRepositoryImpl : public NotificationRepository {
public:
  NotificationRepositoryImpl(std::shared_ptr<NotificationApiService> api,
                             std::shared_ptr<NotificationLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<QList<NotificationEntity>>> getNotifications() override;
  QCoro::Task<void> insertLocaleNotifications(QList<NotificationEntity> list) override {
    return local_->insertNotifications(std::move(list));
  }
  Stream<QList<NotificationEntity>> streamLocalNotifications(QString userId) override;

private:
  std::shared_ptr<NotificationApiService> api_;
  std::shared_ptr<NotificationLocalSource> local_;
};

class AppUserRepositoryImpl : public AppUserRepository {
public:
  AppUserRepositoryImpl(std::shared_ptr<AppUserApiService> api,
                        std::shared_ptr<AppUserLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<void>> syncAppUser() override;
  Stream<std::optional<AppUserEntity>> streamAppUser() override;
  QCoro::Task<Either<void>> updateAppUser(AppUserEntity user) override;
  QCoro::Task<Either<ShareCodeImage>> getShareLink() override;

private:
  std::shared_ptr<AppUserApiService> api_;
  std::shared_ptr<AppUserLocalSource> local_;
};

class UserSettingsRepositoryImpl : public UserSettingsRepository {
public:
  UserSettingsRepositoryImpl(std::shared_ptr<UserSettingApiService> api,
                             std::shared_ptr<SettingsLocaleSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<bool> getShowOnboarding(QString userId) override {
    return local_->getOnboarding(std::move(userId));
  }
  QCoro::Task<void> setShowOnboarding(QString userId, bool show) override {
    return local_->setOnboarding(std::move(userId), show);
  }
  QCoro::Task<std::optional<OnboardingStateEntity>> getTutorialPassed(qint64 userId) override {
    return local_->getTutorialPassed(userId);
  }
  QCoro::Task<void> setTutorialPassed(OnboardingStateEntity state) override {
    return local_->setTutorialPassed(std::move(state));
  }
  QCoro::Task<Either<::SummaryEntity>> getSummary() override;

private:
  std::shared_ptr<UserSettingApiService> api_;
  std::shared_ptr<SettingsLocaleSource> local_;
};

// Reads the default templates asset; throws when it cannot be read.
class TemplatesDataService {
public:
  // The asset's Qt resource path by default; tests point it elsewhere.
  explicit TemplatesDataService(
      QString path = QStringLiteral(":/relationship/templates/default_templates.json"))
      : path_(std::move(path)) {}
  QCoro::Task<Json> getDefaultTemplates();

private:
  QString path_;
};

// The asset could not be read at all (as opposed to read and found malformed).
class AssetUnreadable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TemplatesRepositoryImpl : public TemplatesRepository {
public:
  TemplatesRepositoryImpl(std::shared_ptr<TemplatesDataService> asset,
                          std::shared_ptr<TemplatesLocalSource> local)
      : asset_(std::move(asset)), local_(std::move(local)) {}
  QCoro::Task<QList<TemplateEntity>> getLocalTemplates() override {
    return local_->getLocalTemplates();
  }
  QCoro::Task<Either<QList<TemplateEntity>>> getDefaultTemplates() override;
  QCoro::Task<void> setDefaultTemplates(QList<TemplateEntity> templates) override {
    return local_->setDefaultTemplates(std::move(templates));
  }
  QCoro::Task<void> addTemplate(TemplateEntity entity) override {
    return local_->addTemplate(std::move(entity));
  }
  QCoro::Task<void> updateTemplate(TemplateEntity entity) override {
    return local_->updateTemplate(std::move(entity));
  }
  QCoro::Task<void> deleteTemplate(qint64 id) override { return local_->deleteTemplate(id); }

private:
  std::shared_ptr<TemplatesDataService> asset_;
  std::shared_ptr<TemplatesLocalSource> local_;
};

class MediaRepositoryImpl : public MediaRepository {
public:
  MediaRepositoryImpl(std::shared_ptr<MediaApiService> api,
                      std::shared_ptr<UnAuthMediaApiService> upload)
      : api_(std::move(api)), upload_(std::move(upload)) {}
  QCoro::Task<Either<AttachmentEntity>> uploadPhoto(QString fileName) override;
  QCoro::Task<Either<bool>> loadMedia(QString url, QString filePath) override;

private:
  std::shared_ptr<MediaApiService> api_;
  std::shared_ptr<UnAuthMediaApiService> upload_;
};

class RelationshipSessionRepositoryImpl : public RelationshipSessionRepository {
public:
  explicit RelationshipSessionRepositoryImpl(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  QCoro::Task<void> clearSyncedData() override { return clearSyncedRelationshipData(store_); }

private:
  std::shared_ptr<objectstore::Store> store_;
};

}  // namespace networking
