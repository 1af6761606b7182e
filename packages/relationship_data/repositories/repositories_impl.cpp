/*
 * Implements the repositories on top of the remote services, the local store and a templates
 * asset. Calls to the API objects are awaited inside a try block, and whatever they throw becomes
 * a Failure through one helper, so callers receive an Either instead of an exception. The stream
 * methods read only the local store and map its rows to entities, so remote data shows up there
 * only once it has been stored. Contact changes, tag deletion and profile updates write to the
 * store after the service has answered, outside the try; group, reminder and interaction calls
 * return the service's answer and leave the store alone.
 */
#include "relationship_data/repositories/repositories_impl.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "crm_domain/repositories/crm_contacts_repository.h"

#include <QFile>

namespace networking {

namespace {
// The repository rule: the failure for what was thrown, after the operation's log line (if it
// has a prefix).
Failure failed(const char* prefix, const std::exception_ptr& error) {
  // The prefix is joined to the exception text as it stands, so it has to bring its own separator.
  // Callers pass std::current_exception() from within a catch block, since outside one it would be
  // null.
  if (prefix) consoleLog(QString::fromLatin1(prefix) + exceptionText(error));
  return failureFromApiCall(error);
}

// An empty search is treated like none: "ann" gives search=ann and per_page=100, while "" gives
// per_page=100 alone.
QueryList searchQuery(const std::optional<QString>& search) {
  QueryList q;
  if (search && !search->isEmpty()) q.append({QStringLiteral("search"), *search});
  q.append({QStringLiteral("per_page"), QStringLiteral("100")});
  return q;
}
}  // namespace

// ---- contacts ----

QCoro::Task<Either<ResponseContactsEntity>> ContactRepositoryImpl::getContacts(
    std::optional<QString> search) {
  try {
    QueryList q = searchQuery(search);
    // The await has to stay inside the try. Handing the task back unawaited would let a failed
    // request throw past the catch below and reach the caller as an exception. The other API calls
    // here follow the same pattern.
    co_return co_await api_->getContacts(std::move(q));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<QList<ContactEntity>>> ContactRepositoryImpl::getContactsIds(QList<qint64> ids) {
  try {
    // The ids travel as one comma-separated value: 3, 7 and 12 become ids=3,7,12.
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    const QueryList q{{QStringLiteral("ids"), parts.join(',')},
                      {QStringLiteral("per_page"), QStringLiteral("100")}};
    const auto page = co_await api_->getContacts(q);
    co_return page.contacts;
  } catch (...) {
    co_return left(failed("getContactsIds error on: ", std::current_exception()));
  }
}

QCoro::Task<Either<QList<ContactEntity>>> ContactRepositoryImpl::getRecentContacts(
    std::optional<QString> search) {
  try {
    QueryList q = searchQuery(search);
    const auto page = co_await api_->getRecentContacts(std::move(q));
    consoleLog(QStringLiteral("getRecentContacts success %1").arg(page.contacts.size()));
    co_return page.contacts;
  } catch (...) {
    co_return left(failed("getRecentContacts ", std::current_exception()));
  }
}

QCoro::Task<Either<ContactEntity>> ContactRepositoryImpl::getContactDetails(
    qint64 id, std::optional<qint64> crmId) {
  try {
    // A given crmId decides alone, and id is then ignored. Both branches ask crmApi_, not api_.
    if (crmId) co_return co_await crmApi_->getCrmContactDetails(*crmId);
    co_return co_await crmApi_->getContactDetails(id);
  } catch (...) {
    co_return left(failed("getContactDetails error ", std::current_exception()));
  }
}

QCoro::Task<Either<QList<ConnectionEntity>>> ContactRepositoryImpl::getConnections(qint64 id) {
  try {
    co_return co_await crmApi_->getContactConnections(id);
  } catch (...) {
    co_return left(failed("getConnection error on: ", std::current_exception()));
  }
}

QCoro::Task<Either<QList<SmallContactEntity>>> ContactRepositoryImpl::getLeadContacts(
    qint64 leadId) {
  try {
    co_return co_await crmApi_->getLeadContacts(leadId);
  } catch (...) {
    co_return left(failed("getLeadContacts ", std::current_exception()));
  }
}

QCoro::Task<Either<QList<SmallContactEntity>>> ContactRepositoryImpl::getOpportunityContacts(
    qint64 opportunityId) {
  try {
    co_return co_await crmApi_->getOpportunityContacts(opportunityId);
  } catch (...) {
    co_return left(failed("getOpportunityContacts ", std::current_exception()));
  }
}

QCoro::Task<Either<ShareCodeImage>> ContactRepositoryImpl::getContactShareLink(qint64 id) {
  try {
    QByteArray bytes = co_await api_->getContactShareLink(id);
    co_return ShareCodeImage{bytes};
  } catch (...) {
    co_return left(failed(" getContactShareLink ", std::current_exception()));
  }
}

QCoro::Task<Either<ContactEntity>> ContactRepositoryImpl::createContact(Json body,
                                                                        AddressEntity address) {
  // Declared before the try so that storing can happen after it. A problem in the local store is
  // then not reported as a failed creation, which could lead a member to create the same contact
  // twice.
  ContactEntity created;
  try {
    // Works on a copy without the id, because addressToJson would otherwise send it and name an
    // existing address for a contact that is only being created.
    AddressEntity sent = address;
    sent.id.reset();
    // Addresses already present in the body win, and the address parameter is then not used. This
    // has to come before the move of body below.
    if (!body.contains("addresses")) body["addresses"] = Json::array({addressToJson(sent)});
    created = co_await api_->createContact(std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
  // The contact list shows the new contact at once instead of after the next synchronisation.
  detachLogged(local_->insertContacts({created}), "storing a created contact");
  co_return created;
}

QCoro::Task<Either<ContactEntity>> ContactRepositoryImpl::updateContact(
    qint64 id, PostContactEntity contact, std::optional<AddressEntity> address) {
  ContactEntity updated;
  try {
    // Built from the coroutine's own copies of contact and address. Parameters are taken by value
    // because a reference could dangle if the caller's object went away while the request is
    // pending.
    Json body = updateContactBody(contact, address);
    updated = co_await api_->updateContact(id, std::move(body));
  } catch (...) {
    co_return left(failed("updateContact error ", std::current_exception()));
  }
  // Stores the service's answer, not the edited fields, so the store gets the contact as the
  // service now describes it. The write is not awaited, so the caller may have its result before
  // the row is in place.
  detachLogged(local_->insertContacts({updated}), "storing an updated contact");
  co_return updated;
}

QCoro::Task<Either<void>> ContactRepositoryImpl::deleteContact(qint64 id) {
  try {
    co_await api_->deleteContact(id);
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
  // The service comes first: if it refuses, the method has already returned and the local row
  // stays, so a contact does not vanish from the list while the service still has it. Unlike the
  // writes after creating or updating, this one is awaited, so the removal has finished when the
  // caller sees success. An exception from the store is not turned into a left.
  co_await local_->removeContact(id);
  co_return Either<void>();
}

QCoro::Task<Either<ResponseContactsEntity>> ContactRepositoryImpl::getGroupContacts(qint64 groupId,
                                                                                    qint64 offset) {
  try {
    co_return co_await api_->getGroupContacts(groupId, offset);
  } catch (...) {
    co_return left(failed("getGroupContacts ", std::current_exception()));
  }
}

QCoro::Task<void> ContactRepositoryImpl::insertContactsToDb(ResponseContactsEntity page) {
  // The page belongs to this coroutine and lives until the awaited write is done. The return type
  // has no room for a Failure, so a store error reaches the awaiting caller as an exception.
  auto store = local_->insertContacts(page.contacts);
  co_await std::move(store);
}

Stream<QList<ContactEntity>> ContactRepositoryImpl::streamContactsFromDb() {
  // Each emission is converted into a complete new list. The lambda captures nothing, so the
  // mapping itself does not depend on this repository staying alive; the other stream methods are
  // built the same way.
  return local_->streamContacts().map([](const QList<networking_store::ContactBox>& rows) {
    QList<ContactEntity> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out << contactFromBox(r);
    return out;
  });
}

QCoro::Task<void> ContactRepositoryImpl::insertGroupContactsToDb(ResponseContactsEntity page,
                                                                 qint64 offset, qint64 groupId) {
  // Mind the argument order: this method takes offset before groupId, the store takes groupId
  // before offset. Both are qint64, so a swap would compile and file the page under the wrong
  // group. The matching stream method below has the same difference, and the two must agree for a
  // stored page to be found again.
  auto store = local_->insertResponseContacts(std::move(page), groupId, offset);
  co_await std::move(store);
}

Stream<std::optional<QList<ContactEntity>>> ContactRepositoryImpl::streamGroupContactsFromDb(
    qint64 offset, qint64 groupId) {
  return local_->streamResponseContacts(groupId, offset)
      .map([](const std::optional<QList<networking_store::ContactBox>>& rows)
               -> std::optional<QList<ContactEntity>> {
        // A missing row set stays nullopt and does not become an empty list, so a listener can
        // tell the two apart.
        if (!rows) return std::nullopt;
        QList<ContactEntity> out;
        for (const auto& r : *rows) out << contactFromBox(r);
        return out;
      });
}

Stream<QList<SmallContactEntity>> ContactRepositoryImpl::streamRecentContacts() {
  return local_->streamRecentContacts().map(
      [](const QList<networking_store::SmallContactBox>& rows) {
        QList<SmallContactEntity> out;
        for (const auto& r : rows) out << smallContactFromBox(r);
        return out;
      });
}

Stream<QList<ContactEntity>> ContactRepositoryImpl::streamCrmContacts() {
  return local_->streamCrmContacts().map([](const QList<networking_store::CrmContactBox>& rows) {
    QList<ContactEntity> out;
    for (const auto& r : rows) out << crmContactFromBox(r);
    return out;
  });
}

namespace {
// Pages of the CRM's contact list read into the cache; beyond them a member's CRM is too large to
// offer as suggestions, and the CRM area itself pages through the rest.
constexpr int kCrmPages = 10;
// Together with kCrmPages this limits one synchronisation to 10 x 100 = 1000 requested contacts.
constexpr qint64 kCrmPageSize = 100;

// A CRM contact as the cache keeps it: the CRM id is both its id and its CRM link, until the
// contacts controller matches it to a contact of the network.
ContactEntity crmRecordToContact(const CrmContactListItemEntity& item) {
  // A missing last name or phone becomes an empty string, while the first name, job title, company
  // and e-mail are copied as they come.
  ContactEntity c;
  c.id = item.id;
  c.crmId = item.id;
  c.firstName = item.firstName;
  c.lastName = item.lastName.value_or(QString());
  c.phone = item.phone.value_or(QString());
  c.jobTitle = item.jobTitle;
  c.organization = item.companyName;
  c.email = item.email;
  return c;
}
}  // namespace

// Collects the pages in memory and replaces the cached contacts in one step at the end. A failure
// on any page returns before that step, so the previous cache stays whole instead of shrinking to
// the pages read so far.
QCoro::Task<Either<void>> ContactRepositoryImpl::syncCrmContacts() {
  // crmRecords_ may be unset or may return null. Either way there is nothing to synchronise, which
  // counts as success and leaves the cache as it was. The result is held in a local for the whole
  // loop, so all pages of one run come from the same repository.
  const auto records = crmRecords_ ? crmRecords_() : nullptr;
  if (!records) co_return Either<void>();
  QList<ContactEntity> contacts;
  std::optional<qint64> page;
  for (int i = 0; i < kCrmPages; ++i) {
    // The first request names no page, and each later one passes the "next" of the answer before
    // it. With 230 contacts in full pages, three requests bring 100, 100 and 30, and the third
    // answer has no next, which ends the loop. With 1500, the loop stops after ten requests and
    // the first 1000 are cached.
    auto answer = co_await records->getContacts(page, kCrmPageSize, std::nullopt);
    if (!answer) {
      consoleLog(QStringLiteral("syncCrmContacts error after %1").arg(contacts.size()));
      // This repository reports its failure in the Either, so the error is passed on unchanged and
      // does not go through failed().
      co_return left(answer.error());
    }
    for (const auto& item : answer->items) contacts << crmRecordToContact(item);
    if (!answer->next) break;
    page = answer->next;
  }
  consoleLog(QStringLiteral("syncCrmContacts %1").arg(contacts.size()));
  // Runs for an empty list as well, so a CRM that no longer has contacts does not keep its old
  // ones in the cache.
  co_await local_->replaceCrmContacts(std::move(contacts));
  co_return Either<void>();
}

// Not a coroutine: the store's task is handed on as it is, so the caller awaits it directly and
// sees its exceptions unconverted. The device contact methods, getAllContacts and insertGroupsToDb
// work the same way.
QCoro::Task<QList<GroupEntity>> ContactRepositoryImpl::getMappedContacts() {
  return local_->getAllGroupsWithContacts();
}

QCoro::Task<QList<ContactEntity>> ContactRepositoryImpl::getDeviceContacts() {
  return local_->getDeviceContacts();
}

QCoro::Task<void> ContactRepositoryImpl::insertDeviceContactsToDb(
    QList<AddressBookContact> contacts) {
  return local_->insertDeviceContacts(std::move(contacts));
}

QCoro::Task<void> ContactRepositoryImpl::replaceDeviceContactsInDb(
    QList<AddressBookContact> contacts) {
  return local_->replaceDeviceContacts(std::move(contacts));
}

Stream<QList<ContactEntity>> ContactRepositoryImpl::streamPhoneContactsFromDb() {
  return local_->streamPhoneContacts().map(
      [](const QList<networking_store::PhoneContactBox>& rows) {
        QList<ContactEntity> out;
        for (const auto& r : rows) out << phoneContactFromBox(r);
        return out;
      });
}

QCoro::Task<QList<ContactEntity>> ContactRepositoryImpl::getAllContacts() {
  return local_->getAllContacts();
}

// ---- groups ----

QCoro::Task<Either<QList<GroupEntity>>> GroupRepositoryImpl::getGroups(bool includeContacts) {
  try {
    QueryList q{{QStringLiteral("per_page"), QStringLiteral("100")}};
    // Members are asked for only on demand; without the flag the query is just per_page=100.
    if (includeContacts) q.append({QStringLiteral("include"), QStringLiteral("contacts")});
    co_return co_await api_->getGroups(q);
  } catch (...) {
    co_return left(failed("get error here ", std::current_exception()));
  }
}

Stream<QList<GroupEntity>> GroupRepositoryImpl::streamGroupsFromDb(QString ownerKey) {
  return local_->streamGroups(ownerKey).map([](const QList<networking_store::GroupBox>& rows) {
    QList<GroupEntity> out;
    for (const auto& r : rows) {
      // A listed group says the size the service reported for it (the stored members are only
      // those the member's own contacts name); the relation's size stands in when none was.
      GroupEntity group = groupFromBox(r);
      // For example, a group reported with 40 contacts of which 3 are stored is listed with 40.
      if (r.contactsCount) group.contactsCount = r.contactsCount;
      const auto& subs = r.subgroups.items();
      // Sub-groups are paired by position, so groupFromBox has to keep the stored order; otherwise
      // a size would land on the wrong sub-group. The second bound keeps the index valid should
      // the converted list be shorter than the stored one.
      for (std::size_t i = 0; i < subs.size() && i < group.subgroups.items.size(); ++i)
        if (subs[i].contactsCount) group.subgroups.items[i].contactsCount = subs[i].contactsCount;
      out << group;
    }
    return out;
  });
}

QCoro::Task<void> GroupRepositoryImpl::insertGroupsToDb(QList<GroupEntity> groups,
                                                        QList<qint64> storedBefore) {
  return local_->insertGroups(std::move(groups), std::move(storedBefore));
}

QCoro::Task<Either<GroupEntity>> GroupRepositoryImpl::addGroup(QString title, qint64 parentId,
                                                               bool isPublic) {
  try {
    Json body = createGroupBody(title, parentId, isPublic);
    co_return co_await api_->addGroup(std::move(body));
  } catch (...) {
    co_return left(failed("addGroup impl ", std::current_exception()));
  }
}

QCoro::Task<Either<GroupEntity>> GroupRepositoryImpl::editGroup(QString title, qint64 groupId,
                                                                bool isPublic) {
  try {
    // Only the title and the visibility are sent. The parent and description keys of
    // createGroupBody are left out, so an edit does not mention the group's place in the tree.
    Json body = Json::object();
    body["title"] = toStd(title);
    body["is_public"] = isPublic;
    co_return co_await api_->updateGroup(groupId, std::move(body));
  } catch (...) {
    co_return left(failed("get error on edit ", std::current_exception()));
  }
}

QCoro::Task<Either<GroupEntity>> GroupRepositoryImpl::getGroupDetails(qint64 groupId) {
  try {
    co_return co_await api_->getGroupDetails(groupId);
  } catch (...) {
    co_return left(failed("editGroup impl ", std::current_exception()));
  }
}

// Only the service is called. Unlike deleteContact and deleteTag, this does not touch the stored
// rows, so streamGroupsFromDb does not change through this call alone.
QCoro::Task<Either<void>> GroupRepositoryImpl::removeGroup(qint64 groupId) {
  try {
    co_await api_->removeGroup(groupId);
    co_return Either<void>();
  } catch (...) {
    co_return left(failed("removeGroup error ", std::current_exception()));
  }
}

// ---- tags ----

QCoro::Task<Either<QList<TagEntity>>> TagsRepositoryImpl::getTags() {
  try {
    QueryList q{{QStringLiteral("per_page"), QStringLiteral("100")}};
    co_return co_await api_->getTags(std::move(q));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<TagEntity>> TagsRepositoryImpl::addTag(QString name) {
  try {
    // The nested braces make an object with one key. A single pair would make the array ["name",
    // ...] instead.
    Json body{{"name", toStd(name)}};
    co_return co_await api_->addTag(std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<TagEntity>> TagsRepositoryImpl::editTag(QString name, qint64 tagId) {
  try {
    Json body{{"name", toStd(name)}};
    co_return co_await api_->editTag(tagId, std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<void>> TagsRepositoryImpl::deleteTag(qint64 tagId) {
  try {
    co_await api_->removeTag(tagId);
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
  // Reached only once the service has deleted the tag, so a refused deletion keeps the local row.
  // The removal is not awaited: success here does not yet mean that the row is gone from the
  // store.
  detachLogged(local_->deleteTag(tagId), "removing a deleted tag");
  co_return Either<void>();
}

Stream<QList<TagEntity>> TagsRepositoryImpl::streamTagsFromDb() {
  return local_->streamTags().map([](const QList<networking_store::TagBox>& rows) {
    QList<TagEntity> out;
    for (const auto& r : rows) out << TagEntity{r.tagId, r.title};
    return out;
  });
}

// ---- reminders ----

QCoro::Task<Either<QList<ReminderEntity>>> RemindersRepositoryImpl::getReminders(
    ReminderFilter filter) {
  try {
    const QueryList q = QueryBuilder()
                            .add(QStringLiteral("datetime_start_before"), filter.dateStartBefore)
                            .add(QStringLiteral("datetime_start_after"), filter.dateStartAfter)
                            .add(QStringLiteral("status"), filter.status)
                            .add(QStringLiteral("is_recurring"), filter.isRecurring)
                            .add(QStringLiteral("per_page"), std::optional<qint64>(100))
                            .build();
    co_return co_await api_->getReminders(q);
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<ReminderEntity>> RemindersRepositoryImpl::addReminder(ReminderEntity reminder) {
  try {
    Json body = createReminderBody(reminder);
    co_return co_await api_->addReminder(std::move(body));
  } catch (...) {
    co_return left(failed("addReminder impl ", std::current_exception()));
  }
}

QCoro::Task<Either<ReminderEntity>> RemindersRepositoryImpl::updateReminder(
    qint64 id, QDateTime start, std::optional<QString> message) {
  try {
    // The start is sent with each update, the message only when it is set. An empty message is set
    // too and goes out as "".
    Json body = updateReminderBody(start, message);
    co_return co_await api_->updateReminder(id, std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<ReminderEntity>> RemindersRepositoryImpl::updateRecurrence(
    qint64 id, ReminderEntity reminder) {
  try {
    // Unset keys are dropped from this body, so a reminder without a frequency is sent without a
    // repetition_rule and not with a null one.
    Json body = recurrenceBody(reminder);
    co_return co_await api_->updateRecurrence(id, std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<void>> RemindersRepositoryImpl::dismissReminder(qint64 id) {
  try {
    co_await api_->dismissReminder(id);
    co_return Either<void>();
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

// ---- interactions ----

QCoro::Task<Either<InteractionEntity>> InteractionsRepositoryImpl::addInteraction(Json body) {
  // The body comes ready-made from the caller and is forwarded unchanged, whereas
  // updateInteraction builds its own from the entity.
  try {
    co_return co_await api_->addInteraction(std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<InteractionEntity>> InteractionsRepositoryImpl::updateInteraction(
    qint64 id, InteractionEntity interaction) {
  try {
    Json body = updateInteractionBody(interaction);
    co_return co_await api_->updateInteraction(id, std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

// ---- notifications ----

QCoro::Task<Either<QList<NotificationEntity>>> NotificationRepositoryImpl::getNotifications() {
  try {
    auto list = co_await api_->getNotifications();
    consoleLog(QStringLiteral("getNotifications %1").arg(list.size()));
    co_return list;
  } catch (...) {
    co_return left(failed("getNotifications error ", std::current_exception()));
  }
}

Stream<QList<NotificationEntity>> NotificationRepositoryImpl::streamLocalNotifications(
    QString userId) {
  return local_->streamNotifications(userId).map(
      [](const QList<networking_store::NotificationBox>& rows) {
        QList<NotificationEntity> out;
        for (const auto& r : rows) out << notificationFromBox(r);
        return out;
      });
}

// ---- app user ----

QCoro::Task<Either<void>> AppUserRepositoryImpl::syncAppUser() {
  // Fetched inside the try but stored after it, so a left from this method means that the service
  // call failed. An error while saving the row leaves as an exception instead.
  AppUserEntity user;
  try {
    user = co_await api_->getAppUser();
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
  consoleLog(QStringLiteral("syncAppUser %1").arg(user.id));
  networking_store::AppUserBox row = appUserToBox(user);
  co_await local_->saveAppUser(std::move(row));
  co_return Either<void>();
}

Stream<std::optional<AppUserEntity>> AppUserRepositoryImpl::streamAppUser() {
  return local_->streamAppUser().map(
      [](const std::optional<networking_store::AppUserBox>& row) -> std::optional<AppUserEntity> {
        // Without a stored row the stream gives nullopt, which a listener can tell apart from a
        // profile with empty fields.
        if (!row) return std::nullopt;
        return appUserFromBox(*row);
      });
}

QCoro::Task<Either<void>> AppUserRepositoryImpl::updateAppUser(AppUserEntity user) {
  AppUserEntity answer;
  try {
    Json body = appUserBody(user);
    answer = co_await api_->updateAppUser(user.id, std::move(body));
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
  // The answer is saved before the profile is read again below, so the store already has the
  // update even if that second read fails.
  networking_store::AppUserBox row = appUserToBox(answer);
  co_await local_->saveAppUser(std::move(row));
  co_await syncAppUser();  // its outcome does not change the update's
  co_return Either<void>();
}

QCoro::Task<Either<ShareCodeImage>> AppUserRepositoryImpl::getShareLink() {
  try {
    QByteArray bytes = co_await api_->getShareLink();
    co_return ShareCodeImage{bytes};
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

QCoro::Task<Either<::SummaryEntity>> UserSettingsRepositoryImpl::getSummary() {
  try {
    co_return co_await api_->getSummary();
  } catch (...) {
    co_return left(failed(nullptr, std::current_exception()));
  }
}

// ---- templates ----

QCoro::Task<Json> TemplatesDataService::getDefaultTemplates() {
  // As this is a coroutine, the exceptions below surface where the task is awaited, which in
  // TemplatesRepositoryImpl is inside its try. The file is opened and parsed anew on each call.
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) throw AssetUnreadable("the default templates are missing");
  auto parsed = parseJson(file.readAll());
  // Thrown as a plain runtime_error and not as AssetUnreadable, so an asset that opens but does
  // not parse takes the general catch in TemplatesRepositoryImpl and does not become a
  // ResourcesFailure.
  if (!parsed) throw std::runtime_error(parsed.error().toStdString());
  co_return std::move(*parsed);
}

QCoro::Task<Either<QList<TemplateEntity>>> TemplatesRepositoryImpl::getDefaultTemplates() {
  try {
    const Json asset = co_await asset_->getDefaultTemplates();
    // Converted inside the try, so an asset whose JSON parses but has the wrong shape also ends as
    // a left.
    co_return defaultTemplatesFromJson(asset);
  } catch (const AssetUnreadable& e) {
    // This handler must stay ahead of the catch (...), as handlers are tried in order. It logs by
    // itself because failed() would choose the failure through failureFromApiCall instead of
    // giving a ResourcesFailure.
    consoleLog(QStringLiteral("get error on getDefaultTemplates ") + QString::fromUtf8(e.what()));
    co_return left(ResourcesFailure());
  } catch (...) {
    co_return left(failed("get error on getDefaultTemplates ", std::current_exception()));
  }
}

// ---- media ----

QCoro::Task<Either<AttachmentEntity>> MediaRepositoryImpl::uploadPhoto(QString fileName) {
  try {
    Json body{{"file_name", toStd(fileName)}};
    AttachmentEntity attachment = co_await api_->uploadFile(std::move(body));
    // One of the two is enough; the answer is rejected only when uploadUrl is unset and file is
    // empty as well. The throw lands in the catch below, so it is logged and returned just like a
    // failed request.
    if (!attachment.uploadUrl && attachment.file.isEmpty())
      throw std::runtime_error("the attachment answer names no upload address");
    co_return attachment;
  } catch (...) {
    co_return left(failed("uploadPhoto error ", std::current_exception()));
  }
}

QCoro::Task<Either<bool>> MediaRepositoryImpl::loadMedia(QString url, QString filePath) {
  try {
    QFile file(filePath);
    // Caught below as well, so a file that cannot be opened gives a left before anything is sent.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the picked file cannot be read");
    QByteArray bytes = file.readAll();
    // Taken before the call, because bytes is moved from there. The order in which arguments are
    // evaluated is not fixed, so asking for the size among them could read an already emptied
    // array.
    const qint64 length = bytes.size();
    // Each file is announced with this general type, whatever its name or contents.
    QString type = QStringLiteral("application/octet-stream");
    co_await upload_->updateAttachment(std::move(type), length, url, std::move(bytes));
    co_return true;
  } catch (...) {
    co_return left(failed("getPhoto error ", std::current_exception()));
  }
}

}  // namespace networking
