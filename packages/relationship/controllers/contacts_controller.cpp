/*
 * Turns stored contacts, CRM contacts and groups into the section tree and the lists the views
 * read. Sync calls refresh the store, and the stream listeners bring back what it then holds,
 * dropping a contact list equal to the last one. The network list built by streamContacts is what
 * CRM rows and suggestions are matched against by phone, so a new network also rebuilds the CRM
 * rows. Sections are shared pointers: sections_ and groupItems_ hold the same objects after a
 * group load, so a change made through one shows in the other.
 */
#include "relationship/controllers/contacts_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"

#include <QSet>
#include <utility>
#include "relationship/address_book.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
using SectionPtr = ContactsController::SectionPtr;

// The group id -1 stands for a section that is no stored group: applyGroups remembers open groups
// only for ids above 0, and loadMoreContacts ignores negative ids. `name` is the key that
// section() looks up.
SectionPtr topSection(const QString& titleKey, const QString& icon, const QString& name) {
  auto section = std::make_shared<GroupParentViewItem>();
  section->titleKey = titleKey;
  section->icon = icon;
  section->name = name;
  GroupViewItem group;
  group.id = -1;
  group.isPublic = true;
  group.title = name;
  section->group = group;
  return section;
}

// Every section at any depth, outer ones first.
void collectSections(const QList<SectionPtr>& from, QList<SectionPtr>& into) {
  // Each section is followed at once by what is nested in it: with A holding A1, and B after A,
  // the result is A, A1, B. The pointers are copied, not the sections, so changing a collected
  // section changes the tree.
  for (const auto& section : from) {
    into.append(section);
    QList<SectionPtr> nested;
    for (const auto& entry : section->items)
      if (const auto* inner = std::get_if<SectionPtr>(&entry)) nested.append(*inner);
    collectSections(nested, into);
  }
}

QList<SectionEntry> contactEntries(const NestedList<ContactEntity>& contacts) {
  QList<SectionEntry> entries;
  for (const auto& contact : contacts) entries.append(entityToViewItem(contact));
  return entries;
}
}  // namespace

ContactsController::ContactsController() {
  sections_ = {
      topSection(QStringLiteral("all_contacts"), QStringLiteral("book"), kAllSection),
      topSection(QStringLiteral("crm"), QStringLiteral("crmContactsIcon"), kCrmSection),
      topSection(QStringLiteral("my_networking"), QStringLiteral("book"), kMyNetworkingSection)};
  headerItem_.titleKey = QStringLiteral("contacts");
  headerItem_.filledStyle = true;
  headerItem_.addMore = true;
}

// Looks through the top sections only, so a group that happens to share a top section's name is
// not found by mistake. The result is null for an unknown name, and callers test it.
SectionPtr ContactsController::section(const QString& name) const {
  for (const auto& s : sections_)
    if (s->name == name) return s;
  return nullptr;
}

void ContactsController::streamContacts() {
  QPointer<ContactsController> self(this);
  // The last value belongs to this subscription, not to the controller: calling streamContacts
  // again starts with nothing remembered, so the first value is applied even when it equals what
  // is shown.
  auto last = std::make_shared<std::optional<CombinedContacts>>();
  auto useCase = getUseCase<StreamContactsUseCase>();
  contactsSubscription_ = useCase->callStream().listen([self, last](const CombinedContacts& value) {
    if (!self) return;
    if (*last && **last == value) return;
    *last = value;
    self->contactsLoader_.onLoadComplete(false, false);
    QList<ContactViewItem> all;
    all.reserve(value.merged.size());
    for (const auto& contact : value.merged) all.append(entityToViewItem(contact));
    self->allContacts_ = all;
    const auto member = appUserController().memberUserId();
    // Contacts carry their user id as text while the member's is a number, so the number is turned
    // into text once, before the loop.
    const QString memberText = member ? QString::number(*member) : QString();
    QList<ContactViewModel> models;
    QList<ContactViewItem> network;
    models.reserve(value.stored.size());
    network.reserve(value.stored.size());
    for (const auto& contact : value.stored) {
      // The test for a member cannot be dropped: without one memberText is empty, and a contact
      // lacking a user id would then compare equal and enter the network. With no member the
      // network is simply empty.
      if (!member || contact.userId.value_or(QString()) != memberText) continue;
      models.append(entityToModel(contact));
      // The row is made from the model just appended, so the models and the rows stay the same
      // length and in the same order.
      network.append(modelToViewItem(models.last()));
    }
    self->myNetworkingModels_ = models;
    self->myNetworkingContacts_ = network;
    emit self->contactsChanged();
    // A CRM contact just added to the network becomes a details row.
    if (!self->crmEntities_.isEmpty()) self->matchCrmContactList(self->crmEntities_);
    // The "All" header counts what the list now holds; counted only when the groups load, it
    // said 0 on a first opening, before the store's first contacts were in.
    self->getAllContacts();
    // Reminder lists that arrived before the member's contacts matched none of them; they are
    // built again against every new network, so a first opening does not show them empty.
    remindersController().remapContacts();
  });
}

void ContactsController::syncContacts(bool getRecents, std::function<void()> onSuccess) {
  // A desktop has no call log, so `getRecents` finds no recent callers: the suggestions from
  // calls stay empty.
  if (getRecents) recentlyAdded_.clear();
  // The stored address book follows the file: chosen, replaced, changed or withdrawn, the copy
  // becomes what the file holds now (nothing once withdrawn). The first sync of a run compares
  // against nothing, so a book withdrawn in an earlier run leaves then too. A file that no longer
  // reads or parses replaces nothing (see syncDeviceBook).
  const QString signature = AddressBook::instance().signature();
  const bool changed = !bookSignature_ || *bookSignature_ != signature;
  bookSignature_ = signature;
  // The book's sync runs detached, so the CRM sync below is launched without waiting for the file
  // to be read. `onSuccess` belongs to the book's sync alone and says nothing about the CRM one.
  detachLogged(syncDeviceBook(changed, std::move(onSuccess)), "address book sync");
  syncCrmContacts();
}

QCoro::Task<void> ContactsController::syncDeviceBook(bool changed,
                                                     std::function<void()> onSuccess) {
  QPointer<ContactsController> self(this);
  // Read on the address book's reading thread; reads answer in the order asked, so the syncs
  // reach the store in the order they were started.
  auto device = co_await AddressBook::instance().readAll();
  // The controller can go away while the file is read; the sync is then dropped and `onSuccess` is
  // not called.
  if (!self) co_return;
  SyncContactsParams params{{}, std::nullopt, changed};
  if (device) {
    bookUnreadable_ = false;
    params.contacts = std::move(*device);
  } else {
    // A book that stopped reading keeps the people stored from it, and the member hears of it
    // once. Mended, the file changes again, and the sync that reads it takes it.
    consoleLog(QStringLiteral("address book not read: ") + device.error());
    // Nothing to add, and nothing to look up: the sync only reads the network's contacts.
    params.force = true;
    params.replace = false;
    // std::exchange gives the flag's former value, so the message shows on the first failed read
    // and stays away on the following ones. A successful read clears the flag above, and a later
    // failure is announced again.
    if (!std::exchange(bookUnreadable_, true))
      AppRouter::showSnackBar(QStringLiteral("address_book_unreadable"), true);
  }
  // Both branches end here, so `onSuccess` can also run after a book that could not be read; it
  // does not prove that the file's people were stored.
  launchUseCaseNoEitherNoReturn<SyncContactsParams>(
      getUseCase<SyncContactsUseCase>(), std::move(params), {QStringLiteral("getContacts")},
      [onSuccess = std::move(onSuccess)] {
        if (onSuccess) onSuccess();
      });
}

void ContactsController::holdSyncUntilAnswered() { syncHeld_ = true; }

void ContactsController::allowSync() {
  syncHeld_ = false;
  // The flag is lowered and the queue emptied before any action runs. An action that calls
  // whenSyncAllowed itself is then run at once, and one that holds the sync again adds to a fresh
  // queue rather than to the list being walked. Actions run in the order they were queued.
  const auto held = std::exchange(heldSyncs_, {});
  for (const auto& action : held) action();
}

// Between holdSyncUntilAnswered and allowSync the action waits in the queue; at other times it
// runs before this call returns. Callers must therefore cope with both, and whatever the action
// captures must outlive the wait or be guarded.
void ContactsController::whenSyncAllowed(std::function<void()> action) {
  if (syncHeld_)
    heldSyncs_.append(std::move(action));
  else
    action();
}

void ContactsController::syncCrmContacts() {
  // The CRM list follows the cache; the first sync also starts listening to it, so the CRM
  // header, the picker and the suggestions have the CRM contacts without the picker opened.
  if (!crmStreaming_) streamCrmContacts();
  launchUseCaseNoReturn<GetCrmContactsParams>(getUseCase<SyncCrmContactsUseCase>(),
                                              GetCrmContactsParams{},
                                              {QStringLiteral("getCrmContacts")}, {}, false);
}

void ContactsController::addLimitedContacts(const QList<AddressBookContact>& picked) {
  if (picked.isEmpty()) return;
  QPointer<ContactsController> self(this);
  launchUseCaseNoEitherNoReturn<SyncContactsParams>(getUseCase<SyncContactsUseCase>(),
                                                    SyncContactsParams{picked, true},
                                                    {QStringLiteral("getContacts")}, [self] {
                                                      // Subscribing afresh forgets the last value seen, so
                                                      // the list is rebuilt from the store after the
                                                      // picked people were handed to it.
                                                      if (self) self->streamContacts();
                                                    });
}

// `onSuccess` follows the reading of the groups, not the sync: with `reset` the address book and
// CRM syncs are merely started here, and their contacts arrive later through the streams.
void ContactsController::getGroups(std::function<void()> onSuccess, bool reset) {
  if (reset) syncContacts(true);
  getGroupContacts(std::nullopt, std::move(onSuccess));
  streamContacts();
}

void ContactsController::getAllContacts() {
  if (auto all = section(kAllSection)) all->count = allContacts_.size();
  emit sectionsChanged();
}

void ContactsController::getGroupContacts(std::optional<GroupViewItem> group,
                                          std::function<void()> onSuccess, bool parentExpandable) {
  getAllContacts();
  if (group) findGroup(*group);
  QPointer<ContactsController> self(this);
  launchUseCaseNoParams<QList<GroupEntity>>(
      getUseCase<GetAllGroupsUseCase>(), {QStringLiteral("getContacts")},
      [self, group, onSuccess = std::move(onSuccess),
       parentExpandable](const Either<QList<GroupEntity>>& result) {
        // A failed read leaves the sections as they are shown and does not call `onSuccess`.
        if (!self || !result) return;
        self->applyGroups(*result, group, parentExpandable);
        if (onSuccess) onSuccess();
      });
}

void ContactsController::applyGroups(const QList<GroupEntity>& groups,
                                     const std::optional<GroupViewItem>& given,
                                     bool parentExpandable) {
  qint64 total = 0;
  for (const auto& group : groups) {
    total += group.contactsCount.value_or(0);
    for (const auto& sub : group.subgroups) total += sub.contactsCount.value_or(0);
  }
  // The groups the member has open stay open when the groups are read again (a sync, a reload,
  // the tab shown again); a group that is gone is simply not there.
  QSet<qint64> open;
  // The open state lives only in the section objects, so it has to be collected before the new
  // sections replace them further down. The walk includes the top section itself, which is left
  // out because it is no group.
  if (const auto mine = section(kMyNetworkingSection)) {
    QList<SectionPtr> shown;
    collectSections({mine}, shown);
    for (const auto& s : shown)
      if (s != mine && s->expanded && s->group && s->group->id > 0) open.insert(s->group->id);
  }
  const auto wasOpen = [&open](const std::optional<qint64>& id) {
    return id && open.contains(*id);
  };
  QList<SectionEntry> groupSections;
  for (const auto& group : groups) {
    // Opening the given group opens its subgroups as well. With group 7 given and parentExpandable
    // set, 7 and each of its subgroups come out expanded, while other groups are open only if they
    // were open before.
    const bool expand = given && group.id && given->id == *group.id && parentExpandable;
    QList<SectionEntry> items = contactEntries(group.contacts);
    // The group's own count decides, not the number of contacts delivered with it: a count of 6
    // gets a load-more row, a count of 5 gets none. Appended here, the row sits after the contacts
    // and before the nested subgroups.
    if (group.contactsCount.value_or(0) > 5) items.append(CTAItem{group.id.value_or(0), false});
    QList<GroupViewItem> subgroupRows;
    for (const auto& sub : group.subgroups) {
      auto nested = std::make_shared<GroupParentViewItem>();
      GroupViewItem subGroup;
      subGroup.id = sub.id.value_or(-1);
      subGroup.isPublic = sub.isPublic.value_or(false);
      subGroup.title = sub.title;
      subGroup.parent = sub.parent;
      nested->group = subGroup;
      nested->items = contactEntries(sub.contacts);
      if (sub.contactsCount.value_or(0) > 5)
        nested->items.append(CTAItem{sub.id.value_or(0), false});
      nested->count = sub.contactsCount.value_or(0);
      nested->titleKey = sub.title;
      nested->name = sub.title;
      nested->expanded = expand || wasOpen(sub.id);
      items.append(nested);
      GroupViewItem row;
      row.id = sub.id.value_or(-2);
      row.isPublic = group.isPublic.value_or(false);
      row.title = sub.title;
      subgroupRows.append(row);
    }
    if (group.parent != 0) continue;  // shown only inside its parent
    auto section = std::make_shared<GroupParentViewItem>();
    section->titleKey = group.title;
    section->name = group.title;
    GroupViewItem row;
    row.title = group.title;
    row.parent = group.parent;
    row.id = group.id.value_or(-1);
    row.isPublic = group.isPublic.value_or(false);
    row.subgroups = subgroupRows;
    section->group = row;
    section->items = items;
    section->count = group.contactsCount.value_or(0);
    section->expanded = expand || wasOpen(group.id);  // the group just edited opens too
    groupSections.append(section);
  }
  if (auto mine = section(kMyNetworkingSection)) {
    // New section objects take the place of the old ones, so a SectionPtr to a group taken before
    // this point is no longer part of the shown tree. Look sections up again by group id rather
    // than keeping them.
    mine->items = groupSections;
    mine->count = total;
  }
  emit sectionsChanged();
  // This copies pointers: both lists now share the same sections, and later edits made through
  // groupItems_, such as appended pages, also reach sections_.
  groupItems_ = sections_;
  emit groupItemsChanged();
}

void ContactsController::findGroup(const GroupViewItem& group) {
  QPointer<ContactsController> self(this);
  const qint64 id = group.id;
  findGroupSubscription_ =
      groupController().watchGroups([self, id](const QList<GroupViewItem>& groups) {
        if (!self) return;
        SectionPtr target;
        for (const auto& s : self->groupItems_)
          if (s->group && s->group->id == id) {
            target = s;
            break;
          }
        if (!target) return;
        const auto match = std::find_if(groups.begin(), groups.end(),
                                        [id](const GroupViewItem& g) { return g.id == id; });
        if (match != groups.end()) {
          target->titleKey = match->title;
          target->group = *match;
        } else {
          target->group.reset();
        }
        emit self->groupItemsChanged();
      });
}

void ContactsController::loadMoreContacts(const CTAItem& row) {
  if (row.groupId >= 0) streamPaginateContacts(row);
}

// Gives the first load-more row of the group, searching nested subgroups too. The pointer leads
// into the section's item list, so use it at once: adding to or removing from that list can leave
// it dangling.
std::optional<CTAItem*> ContactsController::findLoadMoreRow(qint64 groupId) {
  QList<SectionPtr> all;
  collectSections(groupItems_, all);
  for (const auto& s : all) {
    if (!s->group || s->group->id != groupId) continue;
    for (auto& entry : s->items)
      if (auto* row = std::get_if<CTAItem>(&entry)) return row;
  }
  return std::nullopt;
}

void ContactsController::streamPaginateContacts(const CTAItem& row) {
  const qint64 groupId = row.groupId;
  QList<SectionPtr> all;
  collectSections(groupItems_, all);
  QList<SectionPtr> targets;
  for (const auto& s : all)
    if (s->group && s->group->id == groupId) targets.append(s);
  // Paging continues after the contacts already in the first matching section. If contactCount()
  // is 5 and the count is 12, the page is asked for from offset 5; should it bring the section to
  // 10, a new row is added and the next offset is 10; at 12 no row follows.
  groupContactsOffset_ = targets.isEmpty() ? 0 : targets.first()->contactCount();
  if (auto cta = findLoadMoreRow(groupId)) {
    (*cta)->loading = true;
    (*cta)->failed = false;
  }
  emit groupItemsChanged();

  // One subscription serves the paging of all groups; ending the former one first keeps a late
  // page of an earlier request from being appended.
  groupContactsSubscription_.cancel();
  QPointer<ContactsController> self(this);
  // The stream may deliver again after the first page, for instance when the store changes. Only
  // the first non-empty page is appended, as a second one would put the same contacts into the
  // list twice. The flag is shared because the listener outlives this call.
  auto applied = std::make_shared<bool>(false);
  auto last = std::make_shared<std::optional<QList<ContactEntity>>>();
  auto useCase = getUseCase<StreamGroupContactsUseCase>();
  groupContactsSubscription_ =
      useCase
          ->callStream(StreamGroupContactsParams{groupId, groupContactsOffset_},
                       [self, groupId](bool data, bool, bool answered) {
                         // A page the service did not give: the row stops spinning and offers
                         // to try again.
                         if (!self || data || !answered) return;
                         if (auto cta = self->findLoadMoreRow(groupId)) {
                           (*cta)->loading = false;
                           (*cta)->failed = true;
                         }
                         emit self->groupItemsChanged();
                       })
          .listen([self, targets, applied, last, groupId](const QList<ContactEntity>& page) {
            if (!self) return;
            if (*last && **last == page) return;
            *last = page;
            if (page.isEmpty()) {
              // Nothing (more) came back: the row stops spinning instead of waiting forever.
              if (auto cta = self->findLoadMoreRow(groupId)) (*cta)->loading = false;
              emit self->groupItemsChanged();
              return;
            }
            if (*applied) return;
            *applied = true;
            for (const auto& target : targets) {
              // The old row goes before the page is appended; otherwise it would stay in the
              // middle, between the earlier contacts and the new ones.
              target->items.removeIf(
                  [](const SectionEntry& e) { return std::holds_alternative<CTAItem>(e); });
              for (const auto& contact : page) target->items.append(entityToViewItem(contact));
              if (target->contactCount() < target->count)
                target->items.append(CTAItem{groupId, false});
            }
            emit self->groupItemsChanged();
          });
}

QHash<QString, ContactViewItem> ContactsController::networkByPhone() const {
  QHash<QString, ContactViewItem> index;
  // Contacts without a phone are left out, so that CRM contacts without one do not match them.
  // Numbers are put through plusPhone here and in each lookup; both sides need the same form or
  // nothing matches. When two contacts share a number, the later one in the list replaces the
  // earlier.
  for (const auto& contact : myNetworkingContacts_)
    if (contact.phone && !contact.phone->isEmpty())
      index.insert(plusPhone(*contact.phone), contact);
  return index;
}

void ContactsController::streamCrmContacts(bool refresh) {
  if (refresh) {
    crmLoader_.reset();
    syncCrmContacts();
  }
  crmStreaming_ = true;
  QPointer<ContactsController> self(this);
  auto last = std::make_shared<std::optional<QList<ContactEntity>>>();
  auto useCase = getUseCase<StreamCrmContactsUseCase>();
  crmSubscription_ = useCase
                         ->callStream(GetCrmContactsParams{},
                                      [self](bool, bool more, bool answered) {
                                        // Only an answered state completes the loader, and `more`
                                        // then tells it whether further contacts exist. States
                                        // reported before that leave it loading.
                                        if (self && answered)
                                          self->crmLoader_.onLoadComplete(more, false);
                                      })
                         .listen([self, last](const QList<ContactEntity>& contacts) {
                           if (!self) return;
                           if (*last && **last == contacts) return;
                           *last = contacts;
                           // The entities are kept as they came, because streamContacts matches
                           // them again whenever the network changes; the finished rows would
                           // already carry replaced ids and phones.
                           self->crmEntities_ = contacts;
                           self->matchCrmContactList(contacts);
                         });
}

// Builds the CRM rows anew from the entities each time, so that a contact which has left the
// network falls back to its own id and the crm action.
void ContactsController::matchCrmContactList(const QList<ContactEntity>& contacts) {
  const auto index = networkByPhone();
  // An empty list replaces the shown one too: the last CRM contact removed leaves the screen.
  QList<ContactViewItem> rows;
  for (const auto& contact : contacts) {
    ContactViewItem row = entityToViewItem(contact, ContactActionType::crm);
    const auto found = index.find(plusPhone(row.phone.value_or(QString())));
    if (found != index.end()) {
      // The row now stands for the network's contact. For example, a CRM contact with id 3 whose
      // number belongs to network contact 40 gets id 40, that contact's phone and the details
      // action; the rest of the row still comes from the CRM.
      row.id = found->id;
      row.phone = found->phone;
      row.actionType = ContactActionType::details;
    }
    rows.append(row);
  }
  crmContactsList_ = rows;
  emit crmContactsChanged();
  // The CRM header counts the CRM contacts it opens onto.
  if (auto crm = section(kCrmSection)) {
    crm->count = crmContactsList_.size();
    emit sectionsChanged();
  }
}

// Keeps, in their order, the candidates whose number is not in the network. A candidate without a
// phone is dropped too, since it cannot be compared.
QList<ContactViewItem> ContactsController::checkExistingContacts(
    const QList<ContactViewItem>& candidates) const {
  const auto index = networkByPhone();
  QList<ContactViewItem> kept;
  for (const auto& candidate : candidates)
    if (candidate.phone && !candidate.phone->isEmpty() &&
        !index.contains(plusPhone(*candidate.phone)))
      kept.append(candidate);
  return kept;
}

QList<ContactViewItem> ContactsController::getRelationshipSuggestions() const {
  consoleLog(QStringLiteral("build crmContactsList %1 + recentlyAdded %2")
                 .arg(crmContactsList_.size())
                 .arg(recentlyAdded_.size()));
  // CRM rows come before the recent ones. Rows that matchCrmContactList matched carry a network
  // phone, so they fall out here and only people not yet in the network are suggested.
  auto result = checkExistingContacts(crmContactsList_ + recentlyAdded_);
  consoleLog(QStringLiteral("get my list %1").arg(result.size()));
  return result;
}

void ContactsController::getContactDetails(qint64 id,
                                           std::function<void(const ContactViewItem&)> callback,
                                           std::optional<qint64> crmId) {
  QPointer<ContactsController> self(this);
  launchUseCase<ContactEntity, GetContactDetailsParams>(
      getUseCase<GetContactDetailsUseCase>(), GetContactDetailsParams{id, crmId},
      {QStringLiteral("getContactDetails")},
      [self, callback = std::move(callback)](const Either<ContactEntity>& result) {
        // On failure the details shown before stay, and the callback is not called; a caller that
        // waits for it needs another way to learn of the error.
        if (!self || !result) return;
        const ContactViewItem item = modelToViewItem(entityToModel(*result));
        self->contactDetails_ = item;
        emit self->contactDetailsChanged();
        // The details are stored and announced first, so the callback already finds them in the
        // controller.
        if (callback) callback(item);
      },
      false);
}

// Nothing is taken out of the lists here; they follow the store through streamContacts. The
// callback runs only on success.
void ContactsController::deleteContact(qint64 id, std::function<void()> callback) {
  launchUseCaseNoReturn<DeleteContactUseCaseParams>(
      getUseCase<DeleteContactUseCase>(), DeleteContactUseCaseParams{id},
      {QStringLiteral("deleteContact")}, [callback = std::move(callback)](const Either<void>& r) {
        if (r && callback) callback();
      });
}

// Without an id the member's own image is answered from the profile, and the callback runs before
// this method returns; with an id it runs when the service's result arrives. The callback must be
// set, as it is called without a test, and its flag is true exactly when bytes are given.
void ContactsController::getContactShareLink(
    std::function<void(std::optional<QByteArray>, bool)> callback, std::optional<qint64> id) {
  if (!id) {
    const auto& user = appUserController().appUser();
    const bool present = user && user->shareLink;
    consoleLog(QStringLiteral("get bytes user ") + (present ? "true" : "false"));
    if (present)
      callback(user->shareLink->bytes, true);
    else
      callback(std::nullopt, false);
    return;
  }
  launchUseCase<ShareCodeImage, GetSharableLinkParams>(
      getUseCase<GetSharableLinkUseCase>(), GetSharableLinkParams{*id},
      {QStringLiteral("getSharableLink")},
      [callback = std::move(callback)](const Either<ShareCodeImage>& result) {
        if (result)
          callback(result->bytes, true);
        else
          callback(std::nullopt, false);
      });
}

void ContactsController::removeGroup(qint64 groupId) {
  QPointer<ContactsController> self(this);
  // The result is not looked at: the groups are read and the contacts synced again after a refused
  // removal as well, which brings the screen back in line with what is stored.
  launchUseCaseNoReturn<qint64>(getUseCase<RemoveGroupUseCase>(), groupId,
                                {QStringLiteral("removeGroup")}, [self](const Either<void>&) {
                                  if (self) self->getGroups({}, true);
                                });
}

void ContactsController::changeGroupMultiSelect() {
  // Multi-select is switched off whatever it was before; this method does not toggle it.
  groupMultiSelect_ = false;
  for (const auto& s : groupItems_)
    if (s->group) s->group->selected = false;
  emit groupItemsChanged();
}

void ContactsController::setHeaderViewItem(bool resultsPresent) {
  headerItem_.initItem(resultsPresent ? QStringLiteral("reset_key") : QString());
  emit headerItemChanged();
}

void ContactsController::resetContacts() {
  searchContactsController().resetFiler();
  getGroups();
}

void CrmController::getCrmSelectedContacts(const QList<qint64>& ids,
                                           std::function<void()> callback) {
  QPointer<CrmController> self(this);
  launchUseCase<QList<ContactEntity>, GetContactsIdsParams>(
      getUseCase<GetContactsIdsUseCase>(), GetContactsIdsParams{ids},
      {QStringLiteral("getContacts")},
      [self, callback = std::move(callback)](const Either<QList<ContactEntity>>& result) {
        // A failed lookup keeps the earlier selection and skips the callback. A successful one
        // replaces the whole selection, even with an empty list, rather than adding to it.
        if (!self || !result) return;
        QList<ContactViewItem> rows;
        for (const auto& contact : *result) rows.append(entityToViewItem(contact));
        self->selectedCrmContacts_ = rows;
        emit self->selectedCrmContactsChanged();
        if (callback) callback();
      });
}

void CrmController::clearSelectedContacts() {
  // With nothing selected no signal is sent, so views are not refreshed for an unchanged list.
  if (selectedCrmContacts_.isEmpty()) return;
  selectedCrmContacts_.clear();
  emit selectedCrmContactsChanged();
}

}  // namespace networking

#include "moc_contacts_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
