/*
 * Keeps contacts, groups, tags, notifications, the app user, settings and templates in the object
 * store, and converts between the entities the program works with and the boxes the store holds. A
 * write turns entities into boxes and hands them to asynchronous store work; steps that depend on
 * each other mostly share one write transaction. Reads either load the rows once or watch a query,
 * so a committed write reaches listeners through the streams and not through the writing call.
 * Contacts, tags and notifications without a positive id are left out when they are inserted.
 */
#include "relationship_data/local/local_sources.h"

#include "common/logger.h"
#include "common/phone_numbers.h"

#include <QSet>

using namespace networking_store;
using objectstore::runOnWorker;

namespace networking {

namespace {
template <class T>
QList<T> toList(const std::vector<T>& rows) {
  return QList<T>(rows.begin(), rows.end());
}

// Store work is started into a named task before it is awaited: g++ 12 may destroy a temporary
// (such as a box handle or a std::function) of a co_await expression twice.

// A watched query as a stream: every listener gets the rows at once and after every commit.
template <class T>
Stream<QList<T>> watchAll(const std::shared_ptr<objectstore::Store>& store,
                          std::optional<objectstore::Condition> condition = std::nullopt) {
  // The lambdas capture by value because they can run after this function has returned. Holding
  // the shared pointer also keeps the store alive for as long as the stream's source exists.
  return Stream<QList<T>>::fromSource(
      [store, condition](const std::function<void(const QList<T>&)>& onValue) {
        return store->box<T>().query(condition).watch(
            [onValue](const std::vector<T>& rows) { onValue(toList(rows)); });
      });
}

}  // namespace

// ---- conversions ----

namespace {

// The fields a network contact's box and a CRM contact's box store alike.
template <class Box>
ContactEntity contactFieldsFromBox(const Box& b) {
  // Works for both box types through equal member names, so a field read here must exist in both.
  // Fields that only one of them has are added by the callers.
  ContactEntity c;
  c.id = b.contactId;
  c.userId = b.userId;
  c.familyNotes = b.familyNotes;
  c.generalNotes = b.generalNotes;
  c.birthday = b.birthday;
  c.linkedin = b.linkedin;
  c.webLink = b.webLink;
  c.organization = b.organization;
  c.jobTitle = b.jobTitle;
  c.email = b.email;
  c.dateAdded = b.dateAdded;
  c.crmId = b.crmId;
  c.opportunities = b.opportunities;
  c.phone = b.phone;
  // The boxes are not given a separate formatted number, so the stored phone serves as both.
  c.formattedPhoneNumber = b.phone;
  c.firstName = b.firstName;
  c.lastName = b.lastName;
  return c;
}

}  // namespace

// Reminders, interactions, tags and lead ids are not copied into the box, so storing a contact and
// reading it back loses them. A missing id becomes 0; the insert methods keep such contacts out
// before they convert.
ContactBox contactToBox(const ContactEntity& c) {
  ContactBox b;
  b.contactId = c.id.value_or(0);
  b.userId = c.userId;
  b.phone = c.phone;
  b.firstName = c.firstName;
  b.lastName = c.lastName;
  b.fullName = displayFullName(c.fullName, c.firstName, c.lastName);
  b.opportunities = c.opportunities;
  b.crmId = c.crmId;
  b.lastSync = c.lastSync;
  b.familyNotes = c.familyNotes;
  b.generalNotes = c.generalNotes;
  b.birthday = c.birthday;
  b.linkedin = c.linkedin;
  b.webLink = c.webLink;
  b.organization = c.organization;
  b.jobTitle = c.jobTitle;
  b.email = c.email;
  b.dateAdded = c.dateAdded;
  // An absent groups list and an empty one are stored alike, and contactFromBox returns an empty
  // list for both.
  if (c.groups)
    for (const auto& g : *c.groups) b.groups.add(groupToBox(g));
  return b;
}

ContactEntity contactFromBox(const ContactBox& b) {
  ContactEntity c = contactFieldsFromBox(b);
  c.lastSync = b.lastSync;
  c.fullName = displayFullName(b.fullName, b.firstName, b.lastName);
  QList<GroupEntity> groups;
  for (const auto& g : b.groups.items()) {
    // A group stored without an owner takes the contact's owner. Its subgroups and contacts are
    // then emptied, so a contact's groups do not lead on to further contacts. The contact count
    // was set inside groupFromBox and survives this.
    GroupEntity e = groupFromBox(g, b.userId);
    e.subgroups = {};
    e.contacts = {};
    groups << e;
  }
  c.groups = groups;
  c.reminders = QList<ReminderEntity>();
  c.interactions = QList<InteractionEntity>();
  c.tags = QList<TagEntity>();
  return c;
}

// replaceCrmContacts stores no full name, so it is joined here from the two names. Lead ids are
// added because the shared field copy does not cover them.
ContactEntity crmContactFromBox(const CrmContactBox& b) {
  ContactEntity c = contactFieldsFromBox(b);
  c.fullName = b.firstName + ' ' + b.lastName;
  c.leadIds = b.leads;
  return c;
}

SmallContactEntity smallContactFromBox(const SmallContactBox& b) {
  // The sync time is the moment of the conversion and not a stored value, so converting one row
  // twice gives two different times.
  return SmallContactEntity{.id = b.contactId,
                            .userId = b.userId,
                            .phone = b.phone,
                            .firstName = b.firstName,
                            .lastName = b.lastName,
                            .dateAdded = b.dateAdded,
                            .fullName = b.fullName,
                            .lastSync = QDateTime::currentDateTime()};
}

ContactEntity phoneContactFromBox(const PhoneContactBox& b) {
  ContactEntity c;
  // Id 0 marks a contact that is known only from the device; insertContacts would skip it.
  c.id = 0;
  c.phone = b.phone;
  c.formattedPhoneNumber = b.formattedPhone;
  // The display name stands in for missing name parts. With only the display name "Ann Lee", the
  // first name and the full name are both "Ann Lee" and the last name is empty. With first name
  // "Ann", no last name and display name "Ann L.", the first name stays "Ann" and the full name is
  // "Ann L.".
  c.firstName = b.firstName ? *b.firstName : b.displayName.value_or(QString());
  c.lastName = b.lastName.value_or(QString());
  c.fullName = (!b.firstName || !b.lastName) ? b.displayName.value_or(QString())
                                             : *b.firstName + ' ' + *b.lastName;
  // phoneContactRows records no date, so the time of reading is used.
  c.dateAdded = QDateTime::currentDateTime();
  c.localData = true;
  c.interactions = QList<InteractionEntity>();
  return c;
}

// Stores the contact ids but does not link the contact rows; getAllGroupsWithContacts makes those
// links from the ids. Subgroups are converted recursively, to whatever depth the entity has.
GroupBox groupToBox(const GroupEntity& g) {
  GroupBox b;
  b.groupId = g.id;
  b.idUser = g.userId;
  b.contactsCount = g.contactsCount;
  b.contactIds = g.contactIds;
  b.title = g.title;
  b.description = g.description;
  b.parent = g.parent;
  b.isPublic = g.isPublic.value_or(false);
  for (const auto& s : g.subgroups) b.subgroups.add(groupToBox(s));
  return b;
}

GroupEntity groupFromBox(const GroupBox& b, const std::optional<QString>& ownerFallback) {
  GroupEntity g;
  g.id = b.groupId;
  // The stored owner wins; the fallback is used only when the row has none.
  g.userId = b.idUser ? b.idUser : ownerFallback;
  // Counts the linked contact rows and ignores the stored count. A group with three contact ids,
  // of which two are linked, reads back as 2.
  g.contactsCount = qint64(b.contacts.items().size());
  g.contactIds = b.contactIds;
  g.title = b.title;
  g.description = b.description;
  g.isPublic = b.isPublic;
  g.parent = b.parent;
  for (const auto& s : b.subgroups.items()) {
    GroupEntity sub = groupFromBox(s, ownerFallback);
    // One level of subgroups is kept, and a subgroup's own subgroups are dropped.
    sub.subgroups = {};
    g.subgroups.append(sub);
  }
  for (const auto& c : b.contacts.items()) g.contacts.append(contactFromBox(c));
  return g;
}

NotificationBox notificationToBox(const NotificationEntity& n) {
  return NotificationBox{.notificationId = n.id,
                         .userId = n.userId,
                         .title = n.title,
                         .body = n.body,
                         .isRead = n.isRead,
                         .dateTime = n.dateTime,
                         .type = n.type,
                         .contactIds = n.contactIds};
}

NotificationEntity notificationFromBox(const NotificationBox& b) {
  return NotificationEntity{.id = b.notificationId.value_or(0),
                            .title = b.title.value_or(QString()),
                            .body = b.body.value_or(QString()),
                            .type = b.type,
                            .contactIds = b.contactIds,
                            .isRead = b.isRead,
                            .userId = b.userId.value_or(QString()),
                            .dateTime = b.dateTime};
}

TemplateBox templateToBox(const TemplateEntity& t) {
  // Filled by position, and the two structs order their fields differently: the box has subject,
  // body, type, and the entity has type, subject, body. A change of field order in either struct
  // has to be followed here and in templateFromBox.
  return TemplateBox{t.id, t.titleKey, t.subject, t.body, t.templateType};
}

TemplateEntity templateFromBox(const TemplateBox& b) {
  return TemplateEntity{b.templateId, b.title, b.templateType, b.subject, b.bodyDescription};
}

// Leaves the row id unset, because saveAppUser decides which row is overwritten. Of the photo only
// its file text is kept; appUserFromBox rebuilds the attachment around it with id 0 and empty
// texts.
AppUserBox appUserToBox(const AppUserEntity& u) {
  AppUserBox b;
  b.email = u.email;
  b.firstName = u.firstName;
  b.lastName = u.lastName;
  b.phone = u.phone;
  b.jobTitle = u.jobTitle;
  b.organization = u.organization;
  b.website = u.website;
  b.linkedin = u.linkedin;
  b.birthday = u.birthday;
  if (u.photo) b.photoUrl = u.photo->file;
  b.isActive = u.isActive;
  b.dateJoined = u.dateJoined;
  b.userId = QString::number(u.id);
  return b;
}

AppUserEntity appUserFromBox(const AppUserBox& b) {
  AppUserEntity u;
  // The id is stored as decimal text, and a text that is not a number reads back as 0.
  u.id = b.userId.toLongLong();
  u.email = b.email;
  u.firstName = b.firstName;
  u.lastName = b.lastName;
  u.phone = b.phone;
  u.jobTitle = b.jobTitle;
  u.organization = b.organization;
  u.website = b.website;
  u.linkedin = b.linkedin;
  u.birthday = b.birthday;
  if (b.photoUrl) u.photo = AttachmentEntity{0, *b.photoUrl, QString(), QString()};
  u.isActive = b.isActive;
  u.dateJoined = b.dateJoined;
  return u;
}

std::optional<QString> formatNumber(const QString& number) {
  // Without a phone number library there is no result. phoneContactRows then stores an empty
  // formatted number, and getAllContacts cannot match that contact with others.
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  return library ? library->e164(number) : std::nullopt;
}

// ---- contacts ----

QCoro::Task<void> ContactLocalSource::insertContacts(QList<ContactEntity> contacts) {
  std::vector<ContactBox> rows;
  rows.reserve(std::size_t(contacts.size()));
  for (const auto& c : contacts)
    if (c.id.value_or(0) > 0) rows.push_back(contactToBox(c));
  if (rows.empty()) co_return;
  auto box = store_->box<ContactBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

QCoro::Task<void> ContactLocalSource::removeContact(qint64 id) {
  // The work captures this copy of the pointer and not the source object, so it does not depend on
  // the source still existing when the worker runs. The other worker tasks here do the same.
  auto store = store_;
  auto work = runOnWorker<void>([store, id] { store->box<ContactBox>().remove(id); });
  co_await std::move(work);
}

Stream<QList<ContactBox>> ContactLocalSource::streamContacts() {
  return watchAll<ContactBox>(store_);
}

QCoro::Task<void> ContactLocalSource::insertResponseContacts(ResponseContactsEntity page,
                                                             qint64 groupId, qint64 offset) {
  std::vector<ContactBox> rows;
  for (const auto& c : page.contacts)
    if (c.id.value_or(0) > 0) rows.push_back(contactToBox(c));
  auto store = store_;
  auto work = runOnWorker<void>([store, rows, page, groupId, offset]() mutable {
    // Contacts, removal of the old page and the new page are committed together. Otherwise a
    // listener of streamResponseContacts could be told that the page is absent while it is being
    // replaced.
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      auto contacts = store->box<ContactBox>();
      // The contacts are written before the page box links to them.
      for (auto& r : rows) contacts.putInTx(r);
      auto pages = store->box<ContactsResponseBox>();
      // A page fetched again replaces the stored page of that group and offset.
      pages
          .query(ContactsResponseBox_::groupId().equals(groupId) &&
                 ContactsResponseBox_::page().equals(offset))
          .remove();
      ContactsResponseBox box;
      box.responseBoxId = page.id;
      // This is the count the answer reports, which can differ from the number of rows linked
      // below.
      box.contactsCount = page.count;
      box.groupId = groupId;
      // The field holds the offset and not a page number: contacts fetched from offset 100 are
      // stored under 100. The query above and streamResponseContacts match on the same value.
      box.page = offset;
      for (const auto& r : rows) box.contacts.add(r);
      pages.putInTx(box);
    });
  });
  co_await std::move(work);
}

Stream<std::optional<QList<ContactBox>>> ContactLocalSource::streamResponseContacts(qint64 groupId,
                                                                                    qint64 offset) {
  auto store = store_;
  using Out = std::optional<QList<ContactBox>>;
  return Stream<Out>::fromSource(
      [store, groupId, offset](const std::function<void(const Out&)>& onValue) {
        return store->box<ContactsResponseBox>()
            .query(ContactsResponseBox_::groupId().equals(groupId) &&
                   ContactsResponseBox_::page().equals(offset))
            .watch([onValue](const std::vector<ContactsResponseBox>& rows) {
              // No row means that this page has not been stored, which listeners can tell from a
              // stored page without contacts: that one gives an empty list.
              if (rows.empty()) {
                onValue(std::nullopt);
                return;
              }
              onValue(toList(rows.front().contacts.items()));
            });
      });
}

Stream<QList<SmallContactBox>> ContactLocalSource::streamRecentContacts() {
  return watchAll<SmallContactBox>(store_);
}

// The given list becomes the whole content of the box, so an empty list, or one without positive
// ids, clears it. insertContacts, by contrast, leaves the stored rows alone in that case.
QCoro::Task<void> ContactLocalSource::replaceCrmContacts(QList<ContactEntity> contacts) {
  std::vector<CrmContactBox> rows;
  rows.reserve(std::size_t(contacts.size()));
  for (const auto& c : contacts) {
    if (c.id.value_or(0) <= 0) continue;
    CrmContactBox row;
    row.contactId = *c.id;
    row.userId = c.userId;
    row.phone = c.phone;
    row.firstName = c.firstName;
    row.lastName = c.lastName;
    row.crmId = c.crmId;
    row.leads = c.leadIds;
    row.opportunities = c.opportunities;
    row.linkedin = c.linkedin;
    row.organization = c.organization;
    row.jobTitle = c.jobTitle;
    row.email = c.email;
    row.dateAdded = c.dateAdded;
    rows.push_back(std::move(row));
  }
  auto store = store_;
  auto work = runOnWorker<void>([store, rows]() mutable {
    // Clearing and refilling share one transaction, so listeners do not see an empty box in
    // between, and a failed write does not leave the old rows deleted.
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      auto box = store->box<CrmContactBox>();
      box.removeAll();
      for (auto& r : rows) box.putInTx(r);
    });
  });
  co_await std::move(work);
}

Stream<QList<CrmContactBox>> ContactLocalSource::streamCrmContacts() {
  return watchAll<CrmContactBox>(store_);
}

// Writes as well as reads: it first rebuilds the links from groups to contacts and then converts
// the stored groups. Run it after the contacts are stored, since an id without a stored contact is
// skipped and also missing from the resulting count. Subgroups have rows in the same box, so they
// appear in the result as entries of their own too.
QCoro::Task<QList<GroupEntity>> ContactLocalSource::getAllGroupsWithContacts() {
  auto store = store_;
  auto work = runOnWorker<QList<GroupEntity>>([store] {
    auto groups = store->box<GroupBox>();
    auto contacts = store->box<ContactBox>();
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      for (auto& g : groups.getAll()) {
        // Starting from no links drops contacts whose ids have left the group and keeps repeated
        // calls from adding links twice.
        g.contacts.clear();
        for (qint64 id : g.contactIds)
          if (auto c = contacts.get(id)) g.contacts.add(*c);
        groups.putInTx(g);
      }
    });
    QList<GroupEntity> out;
    // The groups are read again because the loop above changed copies of the rows.
    for (const auto& g : groups.getAll()) out << groupFromBox(g);
    return out;
  });
  co_return co_await std::move(work);
}

namespace {
// Prepares address book entries for both ways of storing them. Only the first phone number of an
// entry is kept, and an entry without one gets an empty text. The formatted number is worked out
// here, before the store work starts, and serves as the key by which getAllContacts finds
// duplicates.
std::vector<PhoneContactBox> phoneContactRows(const QList<AddressBookContact>& contacts) {
  std::vector<PhoneContactBox> rows;
  rows.reserve(std::size_t(contacts.size()));
  for (const auto& c : contacts) {
    PhoneContactBox row;
    row.phone = c.phones.isEmpty() ? QString() : c.phones.first();
    row.formattedPhone = formatNumber(row.phone).value_or(QString());
    row.firstName = c.firstName;
    row.lastName = c.lastName;
    row.displayName = c.displayName;
    rows.push_back(std::move(row));
  }
  return rows;
}
}  // namespace

QCoro::Task<void> ContactLocalSource::replaceDeviceContacts(QList<AddressBookContact> contacts) {
  consoleLog(QStringLiteral("replaceDeviceContacts %1").arg(contacts.size()));
  auto rows = phoneContactRows(contacts);
  auto store = store_;
  auto work = runOnWorker<void>([store, rows]() mutable {
    // As with the CRM contacts, the box is emptied and refilled in one commit; an empty address
    // book leaves it empty.
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      auto box = store->box<PhoneContactBox>();
      box.removeAll();
      for (auto& r : rows) box.putInTx(r);
    });
  });
  co_await std::move(work);
}

// Adds to what is stored without clearing the box first, which is how it differs from
// replaceDeviceContacts.
QCoro::Task<void> ContactLocalSource::insertDeviceContacts(QList<AddressBookContact> contacts) {
  consoleLog(QStringLiteral("insertDeviceContacts %1").arg(contacts.size()));
  if (contacts.isEmpty()) co_return;
  auto rows = phoneContactRows(contacts);
  auto box = store_->box<PhoneContactBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

QCoro::Task<QList<ContactEntity>> ContactLocalSource::getDeviceContacts() {
  auto box = store_->box<PhoneContactBox>();
  auto work = box.getAllAsync();
  const auto rows = co_await std::move(work);
  QList<ContactEntity> out;
  for (const auto& r : rows) out << phoneContactFromBox(r);
  co_return out;
}

Stream<QList<PhoneContactBox>> ContactLocalSource::streamPhoneContacts() {
  return watchAll<PhoneContactBox>(store_);
}

// Merges stored and device contacts by phone number, with stored contacts first. Say the stored
// ones are A "+100", B "+200" and C "+100", and the device has "+200", "+300" and one without a
// number. C takes A's place, B follows, the device's "+200" is skipped, and the other two are
// appended, which makes four.
QCoro::Task<QList<ContactEntity>> ContactLocalSource::getAllContacts() {
  auto phoneBox = store_->box<PhoneContactBox>();
  auto readDevice = phoneBox.getAllAsync();
  const auto device = co_await std::move(readDevice);
  auto contactBox = store_->box<ContactBox>();
  auto readStored = contactBox.getAllAsync();
  const auto stored = co_await std::move(readStored);
  QList<ContactEntity> out;
  // Maps a phone number to its position in the result, so that a later contact can replace an
  // earlier one without changing the order.
  QHash<QString, qsizetype> byPhone;
  for (const auto& b : stored) {
    const ContactEntity c = contactFromBox(b);
    if (!c.phone.isEmpty() && byPhone.contains(c.phone)) {
      // Among stored contacts with one number the last wins, in the position of the first.
      out[byPhone.value(c.phone)] = c;
      continue;
    }
    if (!c.phone.isEmpty()) byPhone.insert(c.phone, out.size());
    out << c;
  }
  for (const auto& d : device) {
    // Here the first wins: a device contact gives way to a stored one and to an earlier device
    // entry. The match is on exact text, so a stored phone has to be in the same format as the
    // device's formatted number. Contacts without a number are not merged.
    if (!d.formattedPhone.isEmpty() && byPhone.contains(d.formattedPhone)) continue;
    if (!d.formattedPhone.isEmpty()) byPhone.insert(d.formattedPhone, out.size());
    out << phoneContactFromBox(d);
  }
  co_return out;
}

// ---- groups ----

QCoro::Task<QList<qint64>> GroupLocalSource::storedIds() {
  // Returns the ids of subgroups too, as they are rows of the same box. The list has the form
  // insertGroups expects as its earlier state.
  auto store = store_;
  auto work = runOnWorker<QList<qint64>>([store] {
    QList<qint64> out;
    for (const auto& g : store->box<GroupBox>().getAll()) out << g.groupId.value_or(0);
    return out;
  });
  co_return co_await std::move(work);
}

QCoro::Task<void> GroupLocalSource::insertGroups(QList<GroupEntity> groups,
                                                 QList<qint64> storedBefore) {
  // An empty answer changes nothing, so it does not remove the stored groups either.
  if (groups.isEmpty()) co_return;
  QSet<qint64> fetched;
  std::vector<GroupBox> top, subs;
  for (const auto& g : groups) {
    // Subgroup ids count as fetched as well. They are also among the stored ids, and without them
    // here a complete refresh would treat each subgroup as stale.
    if (g.id) fetched.insert(*g.id);
    for (const auto& s : g.subgroups) {
      if (s.id) fetched.insert(*s.id);
      subs.push_back(groupToBox(s));
    }
    top.push_back(groupToBox(g));
  }
  // A full page may not be the whole list: the groups beyond it are not stale.
  const bool complete = groups.size() < 100;
  QList<qint64> stale;
  // Compares with the ids taken earlier and not with the box as it is now, so a group stored in
  // the meantime is not removed. With stored ids 1, 2, 3 and fetched ids 1, 3 the stale list is 2;
  // with 100 or more fetched groups it stays empty.
  if (complete)
    for (qint64 id : storedBefore)
      if (!fetched.contains(id)) stale << id;
  auto store = store_;
  auto work = runOnWorker<void>([store, stale, top, subs]() mutable {
    auto box = store->box<GroupBox>();
    if (!stale.isEmpty()) box.query(GroupBox_::groupId().oneOf(stale)).remove();
    // Subgroups get rows of their own before the groups that link to them are put.
    if (!subs.empty()) box.putMany(subs);
    box.putMany(top);
  });
  co_await std::move(work);
  // The work received copies of the lists, so their sizes are still right here. The last number is
  // how many ids were stale.
  consoleLog(QStringLiteral("insert groups %1, %2 sub-groups, %3 removed")
                 .arg(top.size())
                 .arg(subs.size())
                 .arg(stale.size()));
}

Stream<QList<GroupBox>> GroupLocalSource::streamGroups(const QString& ownerKey) {
  // Parent 0 marks a top-level group. Subgroups carry their parent's id, so they do not show up as
  // separate entries of this stream.
  return watchAll<GroupBox>(store_,
                            GroupBox_::parent().equals(0) && GroupBox_::idUser().equals(ownerKey));
}

QCoro::Task<void> GroupLocalSource::addGroup(GroupEntity group) {
  std::vector<GroupBox> rows;
  // Only subgroups that name this group as their parent get a row of their own. A group without an
  // id compares as -1, so that subgroups with parent 0 are not taken for its children.
  for (const auto& s : group.subgroups)
    if (s.parent == group.id.value_or(-1)) rows.push_back(groupToBox(s));
  rows.push_back(groupToBox(group));
  auto box = store_->box<GroupBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

QCoro::Task<void> GroupLocalSource::updateGroup(GroupEntity group) {
  if (!group.id) co_return;
  auto store = store_;
  auto work = runOnWorker<void>([store, group] {
    auto box = store->box<GroupBox>();
    // The check and the write share a transaction, so a group removed at the same moment cannot be
    // brought back by this update.
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      if (!box.get(*group.id)) return;  // only a stored group is rewritten
      GroupBox row = groupToBox(group);
      box.putInTx(row);
    });
  });
  co_await std::move(work);
}

QCoro::Task<void> GroupLocalSource::removeGroup(qint64 id) {
  auto store = store_;
  auto work = runOnWorker<void>([store, id] { store->box<GroupBox>().remove(id); });
  co_await std::move(work);
}

// ---- tags ----

QCoro::Task<void> TagLocalSource::insertTags(QList<TagEntity> tags) {
  std::vector<TagBox> rows;
  for (const auto& t : tags)
    if (t.id.value_or(0) > 0) rows.push_back(TagBox{t.id, t.title});
  if (rows.empty()) co_return;
  auto box = store_->box<TagBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

Stream<QList<TagBox>> TagLocalSource::streamTags() { return watchAll<TagBox>(store_); }

QCoro::Task<void> TagLocalSource::updateTag(TagEntity tag) {
  // Unlike updateGroup, this puts the tag without first checking that it is stored.
  if (tag.id.value_or(0) <= 0) co_return;
  auto box = store_->box<TagBox>();
  auto work = box.putAsync(TagBox{tag.id, tag.title});
  co_await std::move(work);
}

QCoro::Task<void> TagLocalSource::deleteTag(qint64 id) {
  auto store = store_;
  auto work = runOnWorker<void>([store, id] { store->box<TagBox>().remove(id); });
  co_await std::move(work);
}

// ---- notifications ----

QCoro::Task<void> NotificationLocalSource::insertNotifications(QList<NotificationEntity> list) {
  std::vector<NotificationBox> rows;
  for (const auto& n : list)
    if (n.id > 0) rows.push_back(notificationToBox(n));
  if (rows.empty()) co_return;
  auto box = store_->box<NotificationBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

Stream<QList<NotificationBox>> NotificationLocalSource::streamNotifications(const QString& userId) {
  // Notifications of different users share one box, so the stream is narrowed to the given user.
  return watchAll<NotificationBox>(store_, NotificationBox_::userId().equals(userId));
}

// ---- app user ----

QCoro::Task<void> AppUserLocalSource::saveAppUser(AppUserBox box) {
  auto store = store_;
  auto work = runOnWorker<void>([store, box]() mutable {
    auto users = store->box<AppUserBox>();
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      const auto all = users.getAll();
      // Reusing the first row's id makes the put overwrite it, which keeps a single app user in
      // the box; 0 asks for a new row. Reading and writing in one transaction keeps two saves from
      // both finding the box empty.
      box.dbId = all.empty() ? 0 : all.front().dbId;
      users.putInTx(box);
    });
  });
  co_await std::move(work);
}

Stream<std::optional<AppUserBox>> AppUserLocalSource::streamAppUser() {
  return watchAll<AppUserBox>(store_).map([](const QList<AppUserBox>& rows) {
    // An empty box, as after clearSyncedRelationshipData, is reported as no user.
    return rows.isEmpty() ? std::optional<AppUserBox>() : std::optional<AppUserBox>(rows.first());
  });
}

// ---- settings and tutorial flags ----

QCoro::Task<bool> SettingsLocaleSource::getOnboarding(QString userId) {
  auto box = store_->box<SettingsBox>();
  auto work = box.getAllAsync();
  const auto rows = co_await std::move(work);
  for (const auto& r : rows)
    if (r.userId == userId) co_return r.showOnboarding;
  // A user without a stored setting is shown the onboarding.
  co_return true;
}

QCoro::Task<void> SettingsLocaleSource::setOnboarding(QString userId, bool show) {
  auto store = store_;
  auto work = runOnWorker<void>([store, userId, show] {
    auto box = store->box<SettingsBox>();
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      // Starts from a new row and takes over the user's stored one if there is one, so its row id
      // and its other fields are kept and the put replaces it. Otherwise the put adds a row for
      // this user.
      SettingsBox row;
      for (const auto& r : box.getAll())
        if (r.userId == userId) row = r;
      row.userId = userId;
      row.showOnboarding = show;
      box.putInTx(row);
    });
  });
  co_await std::move(work);
}

QCoro::Task<std::optional<OnboardingStateEntity>> SettingsLocaleSource::getTutorialPassed(
    qint64 userId) {
  auto box = store_->box<OnboardingStateBox>();
  auto work = box.getAllAsync();
  const auto rows = co_await std::move(work);
  // The rows hold the user id as text, so the number is converted once before comparing.
  const QString key = QString::number(userId);
  for (const auto& r : rows)
    if (r.userId == key)
      co_return OnboardingStateEntity{r.userId.value_or(QString()), r.homePagePassed,
                                      r.contactsPagePassed, r.createReminderPassed,
                                      r.createContactPassed};
  // No stored row is reported as absent, which callers can tell from a row whose flags are all
  // false.
  co_return std::nullopt;
}

QCoro::Task<void> SettingsLocaleSource::setTutorialPassed(OnboardingStateEntity state) {
  auto store = store_;
  auto work = runOnWorker<void>([store, state] {
    auto box = store->box<OnboardingStateBox>();
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      OnboardingStateBox row;
      // Id 0 makes the put add a new row, unless the loop below finds this user's row and takes
      // over its id.
      row.id = 0;
      for (const auto& r : box.getAll())
        if (r.userId == state.userId) row = r;
      row.userId = state.userId;
      // An absent flag is written as false, even over a stored true. To change one flag, a caller
      // has to pass the others with their current values.
      row.homePagePassed = state.homePagePassed.value_or(false);
      row.contactsPagePassed = state.contactsPagePassed.value_or(false);
      row.createReminderPassed = state.createReminderPassed.value_or(false);
      row.createContactPassed = state.createContactPassed.value_or(false);
      box.putInTx(row);
    });
  });
  co_await std::move(work);
}

// ---- templates ----

QCoro::Task<QList<TemplateEntity>> TemplatesLocalSource::getLocalTemplates() {
  auto box = store_->box<TemplateBox>();
  auto work = box.getAllAsync();
  const auto rows = co_await std::move(work);
  QList<TemplateEntity> out;
  for (const auto& r : rows) out << templateFromBox(r);
  co_return out;
}

// Puts the given templates without clearing the box, so other stored templates stay.
QCoro::Task<void> TemplatesLocalSource::setDefaultTemplates(QList<TemplateEntity> templates) {
  std::vector<TemplateBox> rows;
  for (const auto& t : templates) rows.push_back(templateToBox(t));
  auto box = store_->box<TemplateBox>();
  auto work = box.putManyAsync(std::move(rows));
  co_await std::move(work);
}

QCoro::Task<void> TemplatesLocalSource::addTemplate(TemplateEntity t) {
  auto box = store_->box<TemplateBox>();
  auto work = box.putAsync(templateToBox(t));
  co_await std::move(work);
}

QCoro::Task<void> TemplatesLocalSource::deleteTemplate(qint64 id) {
  auto store = store_;
  auto work = runOnWorker<void>([store, id] { store->box<TemplateBox>().remove(id); });
  co_await std::move(work);
}

QCoro::Task<void> TemplatesLocalSource::updateTemplate(TemplateEntity t) {
  consoleLog(QStringLiteral("get item to update %1").arg(t.id.value_or(0)));
  if (!t.id) co_return;
  auto store = store_;
  auto work = runOnWorker<void>([store, t] {
    auto box = store->box<TemplateBox>();
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      // An id that is not stored is ignored, so an update cannot bring back a deleted template.
      // The return leaves only the transaction's function, and the task still ends normally.
      if (!box.get(*t.id)) return;
      TemplateBox row = templateToBox(t);
      box.putInTx(row);
    });
  });
  co_await std::move(work);
}

// Empties the boxes in one transaction, so either all of them are cleared or none. Settings,
// tutorial flags and templates are not in the list and survive. A new box for synced data has to
// be added here, or its rows would remain after the clearing. Listeners of a stored contact page
// then receive no page, not an empty one.
QCoro::Task<void> clearSyncedRelationshipData(std::shared_ptr<objectstore::Store> store) {
  auto work = runOnWorker<void>([store] {
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      store->box<ContactsResponseBox>().removeAll();
      store->box<ContactBox>().removeAll();
      store->box<PhoneContactBox>().removeAll();
      store->box<GroupBox>().removeAll();
      store->box<TagBox>().removeAll();
      store->box<NotificationBox>().removeAll();
      store->box<AppUserBox>().removeAll();
      store->box<SmallContactBox>().removeAll();
      store->box<CrmContactBox>().removeAll();
    });
  });
  co_await std::move(work);
}

}  // namespace networking
