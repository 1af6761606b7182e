/*
 * Carries out relationship use cases on top of the repository contracts: it builds request bodies,
 * merges contact lists and keeps the local store in step with the service. The common path asks
 * the service first, hands its error back as a left value and writes to the store only after
 * success. Some writes are awaited; others are detached, so the caller has its result before the
 * store has changed. Streams over the store then bring such a change to their listeners.
 */
#include "relationship_domain/usecases/usecases.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "relationship_domain/dates.h"

namespace networking {

namespace {
// Starting from an explicit array makes an empty list come out as [] and not as null.
Json idList(const QList<qint64>& ids) {
  Json out = Json::array();
  for (qint64 id : ids) out.push_back(id);
  return out;
}
// An absent text becomes JSON null, so its key is still sent; a present but empty text stays an
// empty string.
Json orNull(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }

// Forwards a repository stream, dropping a value equal to the one before and reporting each
// forwarded value through the callback.
template <class T>
Stream<T> distinctWithStatus(const Stream<T>& upstream, StatusCallback callback,
                             std::array<bool, 3> flags) {
  return Stream<T>::fromSource([upstream, callback = std::move(callback),
                                flags](const std::function<void(const T&)>& onValue) {
    // Starts empty, so the first value is forwarded whatever it is. Where T is itself optional, as
    // for the app user, the outer optional tells "nothing received yet" from a received nullopt.
    auto last = std::make_shared<std::optional<T>>();
    return upstream.listen([last, onValue, callback, flags](const T& value) {
      // Only neighbours are compared: A, A, B, A is forwarded as A, B, A.
      if (*last && **last == value) return;
      *last = value;
      onValue(value);
      // Runs after the value has been handed over, and not at all for a dropped repeat.
      if (callback) callback(flags[0], flags[1], flags[2]);
    });
  });
}
}  // namespace

QCoro::Task<Either<QList<ContactEntity>>> GetContactsUseCase::call(GetContactsParams params) {
  auto page = co_await repository_->getContacts(std::move(params.search));
  if (!page) co_return left(page.error());
  co_return QList<ContactEntity>(page->contacts);
}

// Missing or empty tags leave out the "tags" key, while "groups" is sent even as []. A photo id of
// 0 counts as no photo. The address is not part of this body; it goes to the repository
// separately.
Json createContactBody(const CreateContactsParams& p) {
  Json body = Json::object();
  if (p.tagIds && !p.tagIds->isEmpty()) body["tags"] = idList(*p.tagIds);
  body["groups"] = idList(p.groupIds);
  if (p.photoId && *p.photoId != 0) body["photo"] = *p.photoId;
  body["first_name"] = toStd(p.firstName);
  body["last_name"] = toStd(p.lastName);
  body["phone"] = orNull(p.phone);
  body["email"] = orNull(p.email);
  body["job_title"] = orNull(p.jobTitle);
  body["organization"] = orNull(p.organization);
  body["website"] = orNull(p.website);
  body["linkedin"] = orNull(p.linkedin);
  body["birthday"] = orNull(p.birthday);
  // Both notes are sent as null, whatever the parameters hold.
  body["general_notes"] = nullptr;
  body["family_notes"] = nullptr;
  return body;
}

QCoro::Task<Either<ContactEntity>> CreateContactUseCase::call(CreateContactsParams params) {
  // Logs only how many tags and groups there are, not the contact's own data.
  consoleLog(QStringLiteral("CreateContactUseCase tags %1 groups %2")
                 .arg(params.tagIds ? params.tagIds->size() : 0)
                 .arg(params.groupIds.size()));
  Json body = createContactBody(params);
  co_return co_await repository_->createContact(std::move(body), std::move(params.address));
}

Stream<QList<SmallContactEntity>> StreamRecentContactsUseCase::callStream(StatusCallback callback) {
  return distinctWithStatus(repository_->streamRecentContacts(), std::move(callback),
                            {true, true, false});
}

Stream<QList<ContactEntity>> StreamCrmContactsUseCase::callStream(GetCrmContactsParams,
                                                                  StatusCallback callback) {
  return distinctWithStatus(repository_->streamCrmContacts(), std::move(callback),
                            {true, false, false});
}

namespace {
// A coroutine keeps copies of its parameters: a reference would dangle after the first suspension.
QCoro::Task<void> fetchGroupPage(
    std::shared_ptr<ContactRepository> repository, StreamGroupContactsParams params,
    StatusCallback callback) {  // NOLINT(performance-unnecessary-value-param)
  auto page = co_await repository->getGroupContacts(params.groupId, params.offset);
  if (!page) {
    // The stream carries stored pages only, so the callback is the one way a listener learns that
    // the request failed.
    if (callback) callback(false, true, true);
    co_return;
  }
  const qint64 count = page->count;
  // Named tasks: g++ 12 may destroy a temporary of a co_await expression twice.
  auto store = repository->insertGroupContactsToDb(*page, params.offset, params.groupId);
  co_await std::move(store);
  // Reported once the page is stored. The middle flag compares the requested offset with the
  // service's count: for a count of 250, offset 200 gives false and offset 300 gives true.
  if (callback) callback(true, params.offset >= count, true);
}
}  // namespace

Stream<QList<ContactEntity>> StreamGroupContactsUseCase::callStream(
    StreamGroupContactsParams params, const StatusCallback& callback) {
  // The source function holds the repository itself, not this use case, so it does not depend on
  // the use case staying alive.
  auto repository = repository_;
  return Stream<QList<ContactEntity>>::fromSource(
      [repository, params,
       callback](const std::function<void(const QList<ContactEntity>&)>& onValue) {
        // The request runs beside the stored stream: a page already stored can be shown while the
        // service is asked, and the fetched page arrives through the store. Cancelling the
        // returned subscription does not stop the request.
        detachLogged(fetchGroupPage(repository, params, callback), "a group's contacts page");
        return repository->streamGroupContactsFromDb(params.offset, params.groupId)
            .listen([onValue, callback](const std::optional<QList<ContactEntity>>& stored) {
              // No stored page is not the same as an empty one: the first is skipped, the second
              // is forwarded as an empty list.
              if (!stored) return;
              consoleLog(QStringLiteral("streamGroupContactsFromDb res %1").arg(stored->size()));
              onValue(*stored);
              if (callback) callback(true, false, false);
            });
      });
}

QCoro::Task<void> SyncContactsUseCase::call(SyncContactsParams params) {
  // Replacing makes the stored address book match the given contacts before the service is asked,
  // whatever was stored and whatever `force` says.
  if (params.replace) {
    auto replace = repository_->replaceDeviceContactsInDb(std::move(params.contacts));
    co_await std::move(replace);
    auto page = co_await repository_->getContacts(std::nullopt);
    if (!page) co_return;
    detachLogged(repository_->insertContactsToDb(*page), "storing the synchronised contacts");
    co_return;
  }
  const auto device = co_await repository_->getDeviceContacts();
  // A given `force` decides alone; without it the import runs only while no device contacts are
  // stored. With 12 stored and no `force` nothing is imported, and with an empty store and `force`
  // false nothing is either.
  const bool importNow = params.force.value_or(device.isEmpty());
  if (importNow) {
    auto import = repository_->insertDeviceContactsToDb(std::move(params.contacts));
    co_await std::move(import);
  }
  auto page = co_await repository_->getContacts(std::nullopt);
  if (!page) co_return;  // the list keeps what the store holds
  detachLogged(repository_->insertContactsToDb(*page), "storing the synchronised contacts");
}

// Stored contacts win over device contacts with the same phone, compared as exact text. For stored
// A(1), B(2), C(1) and device D(2), E(3), C takes A's place, D is skipped and E is appended,
// giving C, B, E.
CombinedContacts combineContacts(const QList<ContactEntity>& stored,
                                 const QList<ContactEntity>& device) {
  // Keyed by phone, first place kept, later data taken; contacts without a phone each stay.
  QHash<QString, qsizetype> byPhone;
  byPhone.reserve(stored.size() + device.size());
  bool repeats = false;
  // Looks for a repeated phone and stops at the first. If there is none, the recorded indexes are
  // also the positions in the merged list, because contacts without a phone still count in `i`.
  for (qsizetype i = 0; i < stored.size() && !repeats; ++i) {
    const QString& phone = stored[i].phone;
    if (phone.isEmpty()) continue;
    repeats = byPhone.contains(phone);
    byPhone.insert(phone, i);
  }
  // A network that repeats no phone is merged as it stands: the list is shared, not copied
  // contact by contact.
  QList<ContactEntity> merged;
  if (!repeats) {
    merged = stored;
  } else {
    // The scan stopped part-way and its indexes refer to `stored`; once repeats collapse,
    // positions in `merged` differ, so the map is built afresh.
    byPhone.clear();
    merged.reserve(stored.size() + device.size());
    for (const auto& c : stored) {
      if (c.phone.isEmpty()) {
        merged << c;
        continue;
      }
      auto it = byPhone.find(c.phone);
      if (it != byPhone.end()) {
        merged[*it] = c;
      } else {
        byPhone.insert(c.phone, merged.size());
        merged << c;
      }
    }
  }
  for (const auto& c : device) {
    if (c.phone.isEmpty()) {
      merged << c;
      continue;
    }
    // Among device contacts that share a phone the first one stays, whereas among stored ones the
    // last one's data does.
    if (byPhone.contains(c.phone)) continue;
    byPhone.insert(c.phone, merged.size());
    merged << c;
  }
  // The stored list goes along unmerged, next to the combined one.
  return {merged, stored};
}

Stream<CombinedContacts> StreamContactsUseCase::callStream() {
  auto repository = repository_;
  return Stream<CombinedContacts>::fromSource(
      [repository](const std::function<void(const CombinedContacts&)>& onValue) {
        struct Latest {
          std::optional<QList<ContactEntity>> stored, device;
        };
        // The optionals tell a list that has not arrived from one that arrived empty. Nothing is
        // published until both have arrived, so an empty address book does not hold the contacts
        // back; after that a change on either side publishes again.
        auto latest = std::make_shared<Latest>();
        auto publish = [latest, onValue] {
          if (latest->stored && latest->device)
            onValue(combineContacts(*latest->stored, *latest->device));
        };
        auto a = std::make_shared<Subscription>(repository->streamContactsFromDb().listen(
            [latest, publish](const QList<ContactEntity>& list) {
              latest->stored = list;
              publish();
            }));
        auto b = std::make_shared<Subscription>(repository->streamPhoneContactsFromDb().listen(
            [latest, publish](const QList<ContactEntity>& list) {
              latest->device = list;
              publish();
            }));
        // The closure shares ownership of both inner subscriptions, and cancelling has to end both
        // of them.
        return Subscription([a, b] {
          a->cancel();
          b->cancel();
        });
      });
}

// ---- groups ----

QCoro::Task<void> SyncGroupsUseCase::call() {
  // The ids stored before asking: a group created while the listing runs is not among them.
  const QList<qint64> before = co_await repository_->storedGroupIds();
  auto groups = co_await repository_->getGroups(false);
  // A failed listing leaves the stored groups alone, so it is not mistaken for an empty one.
  if (!groups) co_return;
  consoleLog(QStringLiteral("getGroups from api %1").arg(groups->size()));
  detachLogged(repository_->insertGroupsToDb(*groups, before), "storing the synchronised groups");
}

Stream<QList<GroupEntity>> StreamGroupsUseCase::callStream(StreamGroupsParams params) {
  const QString owner = params.ownerKey;
  // The groups pass through unchanged; the mapping is there to log them. The owner is copied
  // because the lambda outlives the parameters.
  return repository_->streamGroupsFromDb(owner).map([owner](const QList<GroupEntity>& groups) {
    consoleLog(QStringLiteral("get events %1 %2").arg(owner).arg(groups.size()));
    return groups;
  });
}

QCoro::Task<Either<GroupEntity>> AddGroupUseCase::call(AddGroupParams params) {
  auto created = co_await repository_->addGroup(params.title, params.parentId, params.isPublic);
  if (!created) co_return left(created.error());
  GroupEntity group = *created;
  detachLogged(repository_->addGroupToDb(group), "storing a new group");
  co_return group;
}

namespace {
QCoro::Task<void> refreshStoredGroup(std::shared_ptr<GroupRepository> repository, qint64 id) {
  auto details = co_await repository->getGroupDetails(id);
  if (!details) co_return;
  auto store = repository->updateDbGroup(*details);
  co_await std::move(store);
}
}  // namespace

QCoro::Task<Either<GroupEntity>> EditGroupUseCase::call(EditGroupParams params) {
  auto edited = co_await repository_->editGroup(params.title, params.groupId, params.isPublic);
  if (!edited) co_return left(edited.error());
  GroupEntity group = *edited;
  // The service's answer to the edit is returned but not stored. The full details are read again
  // in the background and stored instead, which needs an id; if that read fails, the stored row
  // stays as it was.
  if (group.id)
    detachLogged(refreshStoredGroup(repository_, *group.id), "refreshing an edited group");
  co_return group;
}

QCoro::Task<Either<void>> RemoveGroupUseCase::call(qint64 groupId) {
  auto removed = co_await repository_->removeGroup(groupId);
  if (!removed) co_return left(removed.error());
  // Awaited, so the stored row is gone when the caller sees success. It is reached only after the
  // service has confirmed.
  co_await repository_->removeDbGroup(groupId);
  co_return Either<void>();
}

// ---- tags ----

QCoro::Task<Either<QList<TagEntity>>> GetTagsUseCase::call() {
  auto tags = co_await repository_->getTags();
  if (!tags) co_return left(tags.error());
  QList<TagEntity> list = *tags;
  // The store already holds these tags when the caller receives them.
  auto store = repository_->insertTagToDb(list);
  co_await std::move(store);
  co_return list;
}

Stream<QList<TagEntity>> StreamTagsUseCase::callStream(StatusCallback callback) {
  return distinctWithStatus(repository_->streamTagsFromDb(), std::move(callback),
                            {true, true, false});
}

QCoro::Task<Either<TagEntity>> EditTagUseCase::call(EditTagParams params) {
  auto edited = co_await repository_->editTag(params.name, params.tagId);
  if (!edited) co_return left(edited.error());
  TagEntity tag = *edited;
  // Stores the tag as the service returned it, not the name that was asked for.
  detachLogged(repository_->editTagFromDb(tag), "storing a renamed tag");
  co_return tag;
}

// ---- interactions ----

Json addInteractionBody(const AddInteractionParams& p) {
  Json body = Json::object();
  body["contact"] = p.contactId;
  body["interaction_type"] = toStd(p.interactionType.toLower());
  body["datetime"] = toStd(formatUtcPlain(p.dateTime));
  // An absent date option leaves its key out, while an absent message is sent as null.
  if (p.dateOption) body["date_option"] = toStd(p.dateOption->toLower());
  body["message"] = orNull(p.message);
  return body;
}

QCoro::Task<Either<InteractionEntity>> UpdateInteractionUseCase::call(
    UpdateInteractionUseCaseParams p) {
  // The interaction's id is not set on the entity; it goes to the repository as a separate
  // argument.
  InteractionEntity entity;
  entity.contactId = p.contactId;
  entity.interactionType = p.interactionType.toLower();
  entity.datetime = toDateTime(p.dateTime);
  entity.message = p.message;
  entity.dateOption = p.dateOption;
  co_return co_await repository_->updateInteraction(p.interactionId, std::move(entity));
}

// ---- notifications, app user ----

QCoro::Task<Either<QList<NotificationEntity>>> SyncNotificationsUseCase::call() {
  auto list = co_await repository_->getNotifications();
  if (!list) co_return left(list.error());
  QList<NotificationEntity> out = *list;
  // The list is returned without waiting for this write, so a stream over the store may still show
  // the earlier notifications for a moment.
  detachLogged(repository_->insertLocaleNotifications(out), "storing the notifications");
  co_return out;
}

// The service's outcome is not handed on to the caller; the member's data is read through the
// stored stream.
QCoro::Task<void> SyncAppUserUseCase::call() { co_await repository_->syncAppUser(); }

Stream<std::optional<AppUserEntity>> StreamAppUserUseCase::callStream(StatusCallback callback) {
  return distinctWithStatus(repository_->streamAppUser(), std::move(callback), {true, true, false});
}

// ---- templates ----

QCoro::Task<Either<QList<TemplateEntity>>> GetAllTemplatesUseCase::call(
    GetAllTemplatesUseCaseParams params) {
  auto asked = settings_->getShowOnboarding(params.userId);
  const bool due = co_await std::move(asked);
  if (due) {
    // If the defaults cannot be fetched the flag stays set, so the next call tries again, and this
    // call still returns the local templates.
    auto defaults = co_await repository_->getDefaultTemplates();
    if (defaults) {
      // Stored before the flag is cleared: if storing throws, the member still counts as unseeded
      // and a later call can repeat it.
      auto seed = repository_->setDefaultTemplates(*defaults);
      co_await std::move(seed);
      // Seeded once per member: later calls keep the member's edits and deletions.
      auto seeded = settings_->setShowOnboarding(params.userId, false);
      co_await std::move(seeded);
    }
  }
  // The answer comes from the store even right after seeding, so the defaults appear as they were
  // stored, together with the member's own templates.
  co_return co_await repository_->getLocalTemplates();
}

}  // namespace networking
