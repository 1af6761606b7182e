/*
 * Turns calls for contacts, groups, tags, reminders and the like into HTTP requests, and their
 * answers into entities. A method builds a relative path, often with idPath, and passes it to a
 * shared helper: json for a parsed body, bytes for raw content, noAnswer where the reply is not
 * used, or fetch together with the reader for one entity. List answers go through listOf or
 * resultsFromJson. Failures leave as exceptions, so a caller gets a complete result or none. The
 * upload at the end stands apart: it takes a full address and uses client_ directly.
 */
#include "relationship_data/remote/api_services.h"

#include <QUrl>

namespace networking {

namespace {
// Adds the slash after the id itself, so the prefix must end with one and the suffix must not
// start with one. For example, ("groups/", 7, "contacts/") gives "groups/7/contacts/", and without
// a suffix "groups/7/".
QString idPath(const char* prefix, qint64 id, const char* suffix = "") {
  return QString::fromLatin1(prefix) + QString::number(id) + '/' + QString::fromLatin1(suffix);
}

// Reads an answer that is itself a JSON array. An empty array gives an empty list, while an
// exception from the reader for one item drops the whole list. The text in `what` serves only the
// error message.
template <class T, class F>
QList<T> listOf(const Json& answer, const char* what, F read) {
  if (!answer.is_array())
    throw JsonTypeError(QStringLiteral("%1: the answer is %2, not a list")
                            .arg(QLatin1String(what), jsonTypeName(answer))
                            .toStdString());
  QList<T> out;
  for (const auto& item : answer) out << read(item);
  return out;
}
}  // namespace

// A JSON null counts as no body, so callers can hand the result to a reader without testing for
// null. Requests that may succeed with nothing to read belong in noAnswer.
QCoro::Task<Json> RelationshipApiBase::json(QByteArray method, QString path, QueryList query,
                                            std::optional<Json> body) {
  auto answer =
      co_await caller_.send(std::move(method), std::move(path), std::move(query), std::move(body));
  if (answer.data.is_null()) throw std::runtime_error("the answer has no body");
  // A member of a local is not moved implicitly on return; without std::move the whole JSON tree
  // would be copied.
  co_return std::move(answer.data);
}

// Builds its request on the caller's client instead of using send, because the response type and
// redirect rule are set per request. The content is returned undecoded.
QCoro::Task<QByteArray> RelationshipApiBase::bytes(QString path) {
  HttpRequestOptions options = caller_.client()->request("GET", std::move(path));
  options.responseType = ResponseType::Bytes;
  // A redirect may lead only to the same origin, so the content cannot come from another host.
  options.sameOriginRedirectsOnly = true;
  auto answer = co_await fetchOrThrow(*caller_.client(), std::move(options));
  co_return answer.rawBody;
}

// Drops the reply without looking at it, so an empty body is no error here, unlike in json.
QCoro::Task<void> RelationshipApiBase::noAnswer(QByteArray method, QString path) {
  co_await caller_.send(std::move(method), std::move(path));
}

// Holds no co_await, so it is a plain function that hands fetch's task straight to its caller. The
// reader given first decides how the answer becomes an entity.
QCoro::Task<ResponseContactsEntity> ContactsApiService::getContacts(QueryList query) {
  return fetch(contactsPageFromJson, "GET", QStringLiteral("contacts/"), std::move(query));
}
QCoro::Task<ResponseContactsEntity> ContactsApiService::getRecentContacts(QueryList query) {
  return fetch(contactsPageFromJson, "GET", QStringLiteral("contacts/recent/"), std::move(query));
}
// The offset is sent even when it is 0. Group 7 at offset 40 asks for "groups/7/contacts/" with
// offset=40.
QCoro::Task<ResponseContactsEntity> ContactsApiService::getGroupContacts(qint64 groupId,
                                                                         qint64 offset) {
  QueryList query{{QStringLiteral("offset"), QString::number(offset)}};
  const Json answer =
      co_await json("GET", idPath("groups/", groupId, "contacts/"), std::move(query));
  co_return contactsPageFromJson(answer);
}
QCoro::Task<ContactEntity> ContactsApiService::createContact(Json body) {
  // The empty braces fill the query's place, so that the body lands in the argument after it.
  return fetch(contactFromJson, "POST", QStringLiteral("contacts/"), {}, std::move(body));
}
QCoro::Task<ContactEntity> ContactsApiService::updateContact(qint64 id, Json body) {
  return fetch(contactFromJson, "PATCH", idPath("contacts/", id), {}, std::move(body));
}
QCoro::Task<void> ContactsApiService::deleteContact(qint64 id) {
  co_await noAnswer("DELETE", idPath("contacts/", id));
}
QCoro::Task<QByteArray> ContactsApiService::getContactShareLink(qint64 id) {
  co_return co_await bytes(idPath("contacts/", id, "qr-code-link/"));
}

QCoro::Task<ContactEntity> CrmContactsApiService::getContactDetails(qint64 id) {
  return fetch(contactFromJson, "GET", idPath("contacts/", id));
}
// Takes the CRM's id, not the contact id used by getContactDetails; the two go to different paths,
// so they must not be swapped.
QCoro::Task<ContactEntity> CrmContactsApiService::getCrmContactDetails(qint64 crmId) {
  return fetch(contactFromJson, "GET", idPath("contacts/crm/", crmId));
}
QCoro::Task<QList<ConnectionEntity>> CrmContactsApiService::getContactConnections(qint64 id) {
  const Json answer = co_await json("GET", idPath("contacts/", id, "connections/"));
  // This answer must be a bare array; an object wrapping the list makes listOf throw.
  co_return listOf<ConnectionEntity>(answer, "connections", connectionFromJson);
}
QCoro::Task<QList<SmallContactEntity>> CrmContactsApiService::getLeadContacts(qint64 id) {
  const Json answer = co_await json("GET", idPath("leads/", id, "contacts/"));
  co_return listOf<SmallContactEntity>(answer, "lead contacts", smallContactFromJson);
}
QCoro::Task<QList<SmallContactEntity>> CrmContactsApiService::getOpportunityContacts(qint64 id) {
  const Json answer = co_await json("GET", idPath("opportunities/", id, "contacts/"));
  co_return listOf<SmallContactEntity>(answer, "opportunity contacts", smallContactFromJson);
}

QCoro::Task<QList<GroupEntity>> GroupApiService::getGroups(QueryList query) {
  const Json answer = co_await json("GET", QStringLiteral("groups/"), std::move(query));
  co_return resultsFromJson<GroupEntity>(answer, "groups",
                                         [](const Json& g) { return groupFromJson(g); });
}
QCoro::Task<GroupEntity> GroupApiService::addGroup(Json body) {
  return fetch(groupFromJson, "POST", QStringLiteral("groups/"), {}, std::move(body));
}
QCoro::Task<GroupEntity> GroupApiService::updateGroup(qint64 id, Json body) {
  return fetch(groupFromJson, "PATCH", idPath("groups/", id), {}, std::move(body));
}
QCoro::Task<GroupEntity> GroupApiService::getGroupDetails(qint64 id) {
  return fetch(groupFromJson, "GET", idPath("groups/", id));
}
QCoro::Task<void> GroupApiService::removeGroup(qint64 id) {
  co_await noAnswer("DELETE", idPath("groups/", id));
}

// Returns the results of this one answer and requests no further page; the caller chooses the page
// through the query.
QCoro::Task<QList<TagEntity>> TagApiService::getTags(QueryList query) {
  const Json answer = co_await json("GET", QStringLiteral("tags/"), std::move(query));
  // The value read from "next" is discarded. The read acts as a check, and as it runs before the
  // list is built, a failure here ends the call without a result.
  JsonFields(answer, QStringLiteral("tags"), JsonFields::OnError::Throw)
      .optTruncatedInteger("next");
  co_return resultsFromJson<TagEntity>(answer, "tags", tagFromJson);
}
QCoro::Task<TagEntity> TagApiService::addTag(Json body) {
  return fetch(tagFromJson, "POST", QStringLiteral("tags/"), {}, std::move(body));
}
QCoro::Task<TagEntity> TagApiService::editTag(qint64 id, Json body) {
  return fetch(tagFromJson, "PATCH", idPath("tags/", id), {}, std::move(body));
}
QCoro::Task<void> TagApiService::removeTag(qint64 id) {
  co_await noAnswer("DELETE", idPath("tags/", id));
}

QCoro::Task<QList<ReminderEntity>> ReminderApiService::getReminders(QueryList query) {
  const Json answer = co_await json("GET", QStringLiteral("reminders/"), std::move(query));
  JsonFields(answer, QStringLiteral("reminders"), JsonFields::OnError::Throw)
      .optTruncatedInteger("next");
  co_return resultsFromJson<ReminderEntity>(answer, "reminders", reminderFromJson);
}
QCoro::Task<ReminderEntity> ReminderApiService::addReminder(Json body) {
  return fetch(reminderFromJson, "POST", QStringLiteral("reminders/"), {}, std::move(body));
}
QCoro::Task<ReminderEntity> ReminderApiService::updateReminder(qint64 id, Json body) {
  return fetch(reminderFromJson, "PATCH", idPath("reminders/", id), {}, std::move(body));
}
// Sends the same PATCH as updateReminder, so the body alone decides that the recurrence changes.
QCoro::Task<ReminderEntity> ReminderApiService::updateRecurrence(qint64 id, Json body) {
  return updateReminder(id, std::move(body));
}
// Dismissing sends a DELETE for the reminder itself, not an update of its state.
QCoro::Task<void> ReminderApiService::dismissReminder(qint64 id) {
  co_await noAnswer("DELETE", idPath("reminders/", id));
}

QCoro::Task<InteractionEntity> InteractionsApiService::addInteraction(Json body) {
  return fetch(interactionFromJson, "POST", QStringLiteral("interactions/"), {}, std::move(body));
}
QCoro::Task<InteractionEntity> InteractionsApiService::updateInteraction(qint64 id, Json body) {
  return fetch(interactionFromJson, "PATCH", idPath("interactions/", id), {}, std::move(body));
}

QCoro::Task<QList<NotificationEntity>> NotificationApiService::getNotifications() {
  const Json answer = co_await json("GET", QStringLiteral("users/notifications/"));
  JsonFields(answer, QStringLiteral("notifications"), JsonFields::OnError::Throw)
      .optTruncatedInteger("next");
  co_return resultsFromJson<NotificationEntity>(answer, "notifications", notificationFromJson);
}

QCoro::Task<AppUserEntity> AppUserApiService::getAppUser() {
  // Written without a closing slash, unlike the other paths here; idPath would add one.
  return fetch(appUserFromJson, "GET", QStringLiteral("users/current"));
}
QCoro::Task<AppUserEntity> AppUserApiService::updateAppUser(qint64 id, Json body) {
  return fetch(appUserFromJson, "PATCH", idPath("users/", id), {}, std::move(body));
}
QCoro::Task<QByteArray> AppUserApiService::getShareLink() {
  co_return co_await bytes(QStringLiteral("users/qr-code-link/"));
}

// The leading :: takes SummaryEntity from the global namespace, not from networking.
QCoro::Task<::SummaryEntity> UserSettingApiService::getSummary() {
  return fetch(summaryFromJson, "GET", QStringLiteral("statistics/home-summary/"));
}

// Posts a JSON body and returns the attachment's entity. Raw file content travels separately,
// through updateAttachment.
QCoro::Task<AttachmentEntity> MediaApiService::uploadFile(Json body) {
  return fetch(attachmentFromJson, "POST", QStringLiteral("attachments/"), {}, std::move(body));
}

// Puts raw bytes to a complete address supplied by the caller. The address is checked before a
// request is built, so a refused one sends nothing.
QCoro::Task<void> UnAuthMediaApiService::updateAttachment(QString contentType,
                                                          std::optional<qint64> contentLength,
                                                          QString url, QByteArray bytes) {
  const QUrl address(url);
  if (url.isEmpty() || !address.isValid() || address.scheme() != QLatin1String("https") ||
      address.host().isEmpty())
    throw std::runtime_error("the upload address is not an https address");
  HttpRequestOptions options = client_->request("PUT", url);
  options.headers.set("Content-Type", contentType.toUtf8());
  // A given length is sent unchanged, even 0, and must equal the size of `bytes`. Without one,
  // this header is not set here.
  if (contentLength) options.headers.set("Content-Length", QByteArray::number(*contentLength));
  options.body = std::move(bytes);
  options.responseType = ResponseType::Bytes;
  // The https check covers only the address passed in. Following a redirect could carry the upload
  // to one that was not checked.
  options.followRedirects = false;
  co_await fetchOrThrow(*client_, std::move(options));
}

}  // namespace networking
