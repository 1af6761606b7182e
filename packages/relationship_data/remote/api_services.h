#pragma once
// The relationship service's REST clients, one per area. Each sends one request per method on its
// own client; an HTTP error throws ApiRequestError, an answer that cannot be read JsonTypeError or
// std::runtime_error. None of them catches: the repositories apply the failure rule.
#include "common/domain_resources/api_call.h"
#include "relationship_data/remote/wire.h"

#include <memory>
#include <type_traits>

namespace networking {

class RelationshipApiBase {
public:
  explicit RelationshipApiBase(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

protected:
  // The decoded answer; an answer without a body is an error.
  QCoro::Task<Json> json(QByteArray method, QString path, QueryList query = {},
                         std::optional<Json> body = std::nullopt);
  // The answer's bytes exactly as received.
  QCoro::Task<QByteArray> bytes(QString path);
  QCoro::Task<void> noAnswer(QByteArray method, QString path);
  // The decoded answer as `reader` reads it.
  template <class Reader>
  QCoro::Task<std::invoke_result_t<Reader, const Json&>> fetch(
      Reader reader, QByteArray method, QString path, QueryList query = {},
      std::optional<Json> body = std::nullopt) {
    auto task = json(std::move(method), std::move(path), std::move(query), std::move(body));
    const Json answer = co_await std::move(task);
    co_return reader(answer);
  }
  ServiceCaller caller_;
};

class ContactsApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<ResponseContactsEntity> getContacts(QueryList query);
  QCoro::Task<ResponseContactsEntity> getRecentContacts(QueryList query);
  QCoro::Task<ResponseContactsEntity> getGroupContacts(qint64 groupId, qint64 offset);
  QCoro::Task<ContactEntity> createContact(Json body);
  QCoro::Task<ContactEntity> updateContact(qint64 id, Json body);
  QCoro::Task<void> deleteContact(qint64 id);
  QCoro::Task<QByteArray> getContactShareLink(qint64 id);
};

class CrmContactsApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<ContactEntity> getContactDetails(qint64 id);
  QCoro::Task<ContactEntity> getCrmContactDetails(qint64 crmId);
  QCoro::Task<QList<ConnectionEntity>> getContactConnections(qint64 id);
  QCoro::Task<QList<SmallContactEntity>> getLeadContacts(qint64 id);
  QCoro::Task<QList<SmallContactEntity>> getOpportunityContacts(qint64 id);
};

class GroupApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<QList<GroupEntity>> getGroups(QueryList query);
  QCoro::Task<GroupEntity> addGroup(Json body);
  QCoro::Task<GroupEntity> updateGroup(qint64 id, Json body);
  QCoro::Task<GroupEntity> getGroupDetails(qint64 id);
  QCoro::Task<void> removeGroup(qint64 id);
};

class TagApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<QList<TagEntity>> getTags(QueryList query);
  QCoro::Task<TagEntity> addTag(Json body);
  QCoro::Task<TagEntity> editTag(qint64 id, Json body);
  QCoro::Task<void> removeTag(qint64 id);
};

class ReminderApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<QList<ReminderEntity>> getReminders(QueryList query);
  QCoro::Task<ReminderEntity> addReminder(Json body);
  QCoro::Task<ReminderEntity> updateReminder(qint64 id, Json body);
  QCoro::Task<ReminderEntity> updateRecurrence(qint64 id, Json body);
  QCoro::Task<void> dismissReminder(qint64 id);
};

class InteractionsApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<InteractionEntity> addInteraction(Json body);
  QCoro::Task<InteractionEntity> updateInteraction(qint64 id, Json body);
};

class NotificationApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<QList<NotificationEntity>> getNotifications();
};

class AppUserApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<AppUserEntity> getAppUser();
  QCoro::Task<AppUserEntity> updateAppUser(qint64 id, Json body);
  QCoro::Task<QByteArray> getShareLink();
};

class UserSettingApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<::SummaryEntity> getSummary();
};

class MediaApiService : public RelationshipApiBase {
public:
  using RelationshipApiBase::RelationshipApiBase;
  QCoro::Task<AttachmentEntity> uploadFile(Json body);
};

// Sends file bytes to a pre-signed address. The client carries no sign-in; the address must be
// https, and no redirect is followed, so the bytes go nowhere but where the service said.
class UnAuthMediaApiService {
public:
  explicit UnAuthMediaApiService(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
  QCoro::Task<void> updateAttachment(QString contentType, std::optional<qint64> contentLength,
                                     QString url, QByteArray bytes);
  const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
  std::shared_ptr<HttpClient> client_;
};

}  // namespace networking
