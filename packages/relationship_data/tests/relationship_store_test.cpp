/*
 * Checks the declared data model and the way its boxes behave once rows are written to a store.
 * The model checks read getObjectBoxModel() and _entities() directly, while the row checks go
 * through store_, which the fixture supplies, and fetch a box for each type they use. Two kinds of
 * box recur: those that refuse a put until the caller has set an id, and those that take an id
 * from put and have it written back into the object. Entity, property and relation ids identify
 * stored data, so the literal ids below have to move together with the model and never on their
 * own.
 */
#include "relationship_data/store/store_schema.h"

#include "object_store/testing/schema_checks.h"
#include "object_store/testing/store_fixture.h"

#include <gtest/gtest.h>

using namespace networking_store;
using namespace objectstore;
using namespace objectstore::testing;

namespace {

using RelationshipStoreTest = SchemaStoreTest<schema, kStoreDirectoryName>;

// The last entity id is 20 although there are fifteen entities: 4, 5, 7, 15 and 16 are gaps.
// Closing a gap by renumbering would make stored rows belong to a different entity, so both the
// gaps and the last ids are pinned.
TEST_F(RelationshipStoreTest, ModelHasFifteenEntitiesAndFourRelations) {
  const auto model = getObjectBoxModel();
  expectLastIds(model, IdUid{20, 8489801467257261382ULL}, IdUid{6, 1957246711377487678ULL},
                IdUid{4, 789081457284016871ULL});
  std::vector<quint32> ids;
  std::vector<std::pair<quint32, quint32>> relations;  // relation id, target entity id
  for (const auto& e : _entities()) {
    ids.push_back(e.id.id);
    // 129 is 128 + 1, so each id property has the lowest bit set and AppUserBox alone lacks the
    // 128 bit.
    EXPECT_EQ(e.idProperty().flags, e.name == "AppUserBox" ? 1u : 129u) << e.name;
    for (const auto& p : e.properties) {
      EXPECT_FALSE(p.hasIndex());
      EXPECT_NE(p.type, PropertyType::Relation);
    }
    // The pairs gather in entity order, which here is also relation id order. Relations 2 and 3
    // start at a group and 4 at a contact page, as the bound keys in the later tests show.
    for (const auto& r : e.relations) relations.emplace_back(r.id.id, r.targetId.id);
  }
  // Comparing vectors checks positions as well as values. The epoch test below picks entities by
  // index, so a reordering has to show up here first.
  EXPECT_EQ(ids, (std::vector<quint32>{1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20}));
  EXPECT_EQ(relations, (std::vector<std::pair<quint32, quint32>>{{1, 6}, {2, 6}, {3, 3}, {4, 3}}));
}

TEST_F(RelationshipStoreTest, EveryPropertyRoundTrips) {
  // The box types are spelled out, one call for each of the fifteen entities. A new entity is not
  // covered until it gets its own line here and in the next test.
  expectEveryPropertyRoundTrips<AddressBox>(*store_);
  expectEveryPropertyRoundTrips<AttachmentBox>(*store_);
  expectEveryPropertyRoundTrips<ContactBox>(*store_);
  expectEveryPropertyRoundTrips<GroupBox>(*store_);
  expectEveryPropertyRoundTrips<NotificationBox>(*store_);
  expectEveryPropertyRoundTrips<PhoneContactBox>(*store_);
  expectEveryPropertyRoundTrips<ReminderBox>(*store_);
  expectEveryPropertyRoundTrips<SettingsBox>(*store_);
  expectEveryPropertyRoundTrips<SmallContactBox>(*store_);
  expectEveryPropertyRoundTrips<TagBox>(*store_);
  expectEveryPropertyRoundTrips<ContactsResponseBox>(*store_);
  expectEveryPropertyRoundTrips<CrmContactBox>(*store_);
  expectEveryPropertyRoundTrips<TemplateBox>(*store_);
  expectEveryPropertyRoundTrips<OnboardingStateBox>(*store_);
  expectEveryPropertyRoundTrips<AppUserBox>(*store_);
}

// Both template arguments are deduced from the member pointer, so &TagBox::tagId yields a TagBox
// whose tagId is 5 and whose other fields keep their defaults. The value only has to be non-zero,
// because these boxes reject a put with id 0.
template <class T, class Id>
T withId(Id T::*member) {
  T object;
  object.*member = 5;
  return object;
}

TEST_F(RelationshipStoreTest, WrittenAndReadWhenAbsentRules) {
  auto& s = *store_;
  // The ten types that go through withId are the same ten that ReadOnlyIdsRefuseAPutWithoutThem
  // expects to be refused. The others are passed as default objects.
  expectWrittenAndAbsentRules(s, withId(&AddressBox::addressId), {1});
  expectWrittenAndAbsentRules(s, withId(&AttachmentBox::attachmentId), {1, 4});
  expectWrittenAndAbsentRules(s, withId(&ContactBox::contactId), {1, 4, 5, 6, 7, 8});
  expectWrittenAndAbsentRules(s, withId(&GroupBox::groupId), {1, 4, 5, 7, 8});
  expectWrittenAndAbsentRules(s, withId(&NotificationBox::notificationId), {1, 6, 7});
  expectWrittenAndAbsentRules(s, PhoneContactBox{}, {1, 2, 3});
  // The id field of ReminderBox is userId, and the refusal message expected further down names the
  // same field.
  expectWrittenAndAbsentRules(s, withId(&ReminderBox::userId), {1, 4});
  expectWrittenAndAbsentRules(s, SettingsBox{}, {1, 2, 4});
  expectWrittenAndAbsentRules(s, withId(&SmallContactBox::contactId), {1, 3, 4, 5, 6, 7});
  expectWrittenAndAbsentRules(s, withId(&TagBox::tagId), {1, 2});
  expectWrittenAndAbsentRules(s, ContactsResponseBox{}, {5});
  expectWrittenAndAbsentRules(s, withId(&CrmContactBox::contactId), {1, 3, 4, 5, 6, 7});
  expectWrittenAndAbsentRules(s, withId(&TemplateBox::templateId), {1});
  expectWrittenAndAbsentRules(s, OnboardingStateBox{}, {1, 3, 4, 5, 7});
  expectWrittenAndAbsentRules(s, AppUserBox{}, {1, 16});
}

TEST_F(RelationshipStoreTest, NonOptionalDatesReadTheEpochWhenAbsent) {
  // Position 4 in _entities() is the notification entity (id 8) and position 8 the small contact
  // entity (id 11). Record 40 goes to the first and 41 to the second.
  for (Id id : {40, 41}) {
    // The record is planted rather than put, since putting an object would write its date too and
    // leave nothing absent to read.
    plant(*store_, _entities()[id == 40 ? 4 : 8], id,
          idOnlyRecord(id, _entities()[id == 40 ? 4 : 8]));
  }
  const auto notification = store_->box<NotificationBox>().get(40);
  EXPECT_EQ(notification->dateTime.toMSecsSinceEpoch(), 0);
  // The milliseconds are the same in any time zone, so the time spec needs a check of its own: the
  // default has to come back as local time, not UTC.
  EXPECT_EQ(notification->dateTime.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(store_->box<SmallContactBox>().get(41)->dateAdded.toMSecsSinceEpoch(), 0);
}

// Each case puts an object whose id is still 0 and must get an ArgumentError with exactly the
// expected text. The message speaks of ID 1 in all ten cases because each case uses a different,
// still empty box.
TEST_F(RelationshipStoreTest, ReadOnlyIdsRefuseAPutWithoutThem) {
  struct Case {
    std::function<void()> put;
    std::string message;
  };
  // For ("TagBox", "tagId") this gives "Field TagBox.tagId is read-only ..." with "(.tagId=0)"
  // further on, so the field name appears twice.
  auto text = [](const std::string& entity, const std::string& field) {
    return "Field " + entity + "." + field +
           " is read-only (final or getter-only) and it was declared to be self-assigned. "
           "However, the currently inserted object (." +
           field +
           "=0) doesn't match the inserted ID (ID 1). You must assign an ID before calling "
           "[box.put()].";
  };
  auto& s = *store_;
  const std::vector<Case> cases{
      {[&] {
         ContactBox o;
         s.box<ContactBox>().put(o);
       },
       text("ContactBox", "contactId")},
      {[&] {
         SmallContactBox o;
         s.box<SmallContactBox>().put(o);
       },
       text("SmallContactBox", "contactId")},
      {[&] {
         CrmContactBox o;
         s.box<CrmContactBox>().put(o);
       },
       text("CrmContactBox", "contactId")},
      {[&] {
         AddressBox o;
         s.box<AddressBox>().put(o);
       },
       text("AddressBox", "addressId")},
      {[&] {
         AttachmentBox o;
         s.box<AttachmentBox>().put(o);
       },
       text("AttachmentBox", "attachmentId")},
      {[&] {
         GroupBox o;
         s.box<GroupBox>().put(o);
       },
       text("GroupBox", "groupId")},
      {[&] {
         NotificationBox o;
         s.box<NotificationBox>().put(o);
       },
       text("NotificationBox", "notificationId")},
      {[&] {
         ReminderBox o;
         s.box<ReminderBox>().put(o);
       },
       text("ReminderBox", "userId")},
      {[&] {
         TagBox o;
         s.box<TagBox>().put(o);
       },
       text("TagBox", "tagId")},
      {[&] {
         TemplateBox o;
         s.box<TemplateBox>().put(o);
       },
       text("TemplateBox", "templateId")},
  };
  for (const auto& c : cases) {
    try {
      c.put();
      // Reached only when put did not throw. Any other exception type passes the handler by and
      // ends the test, leaving the remaining cases unrun.
      ADD_FAILURE() << c.message;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A refused put must leave no row behind. Every entity is counted, not just those in the cases,
  // so a stray write to another box is noticed as well.
  for (const auto& e : _entities())
    EXPECT_EQ(s.runInTransaction(TxMode::Read, [&] { return s.rawCount(e.id.id); }), 0u) << e.name;
}

TEST_F(RelationshipStoreTest, OwnIdsAreKeptAndStoreIdsAreWrittenBack) {
  auto contacts = store_->box<ContactBox>();
  ContactBox contact;
  contact.contactId = 42;
  contact.firstName = "Ann";
  // put returns the caller's own id. The second put with id 42 overwrites that row, which is why
  // the count stays 1 and the name becomes "Anna".
  EXPECT_EQ(contacts.put(contact), 42);
  contact.firstName = "Anna";
  contacts.put(contact);
  EXPECT_EQ(contacts.count(), 1u);
  EXPECT_EQ(contacts.get(42)->firstName, "Anna");

  auto phones = store_->box<PhoneContactBox>();
  PhoneContactBox phone;
  // put writes the new id into the object itself. Without that the second put would still carry id
  // 0 and add another row instead of updating row 1.
  phones.put(phone);
  EXPECT_EQ(phone.id, 1);
  phones.put(phone);
  EXPECT_EQ(phones.count(), 1u);

  auto users = store_->box<AppUserBox>();
  AppUserBox a, b;
  users.put(a);
  users.put(b);
  EXPECT_EQ(a.dbId, 1);
  EXPECT_EQ(b.dbId, 2);
  a.isActive = false;
  // a already carries dbId 1 from its first put, so this updates row 1 and leaves b alone.
  users.put(a);
  EXPECT_EQ(users.count(), 2u);
  EXPECT_EQ(users.get(1)->isActive, std::optional<bool>(false));
}

TEST_F(RelationshipStoreTest, ContactPagesLinkTheirContactsUnderRelationFour) {
  auto pages = store_->box<ContactsResponseBox>();
  ContactsResponseBox page;
  page.groupId = 7;
  page.page = 20;
  page.contactsCount = 2;
  for (Id id : {101, 102}) {
    ContactBox c;
    c.contactId = id;
    // The contacts are never put by themselves. The count of 2 at the end shows that putting the
    // page stores the contacts linked to it.
    page.contacts.add(c);
  }
  const Id id = pages.put(page);
  EXPECT_EQ(page.responseBoxId, id);
  ContactsResponseBox other;
  other.groupId = 7;
  other.page = 0;
  // Same group but another page number, so the query finds exactly one row only if both of its
  // conditions apply.
  pages.put(other);

  auto found = pages
                   .query(ContactsResponseBox_::groupId().equals(7) &
                          ContactsResponseBox_::page().equals(20))
                   .find();
  ASSERT_EQ(found.size(), 1u);
  // The key pairs the relation id with the id of the owning row: relation 4, owned by this page.
  EXPECT_EQ(found[0].contacts.boundKey(), (RelationKey{4, id}));
  ASSERT_EQ(found[0].contacts.size(), 2u);
  EXPECT_EQ(found[0].contacts.items()[1].contactId, 102);
  EXPECT_EQ(store_->box<ContactBox>().count(), 2u);
}

TEST_F(RelationshipStoreTest, GroupRelationsAreBoundAndIndependentOfContactGroups) {
  auto groups = store_->box<GroupBox>();
  GroupBox group;
  group.groupId = 3;
  group.idUser = "u1";
  groups.put(group);
  ContactBox contact;
  contact.contactId = 9;
  // Links the contact to the group from the contact's side only. The group's own contacts list is
  // a separate relation and must stay empty.
  contact.groups.add(group);
  store_->box<ContactBox>().put(contact);

  auto back = groups.get(3);
  // The first number is the relation and the second the group id: {2, 3} is relation 2 of group 3,
  // and {3, 3} is relation 3 of the same group.
  EXPECT_EQ(back->subgroups.boundKey(), (RelationKey{2, 3}));
  EXPECT_EQ(back->contacts.boundKey(), (RelationKey{3, 3}));
  EXPECT_TRUE(back->contacts.isEmpty());
  EXPECT_EQ(store_->box<ContactBox>().get(9)->groups.size(), 1u);

  GroupBox noId;
  // Links are keyed by the owner's id, so asking for them on a group without one throws instead of
  // binding them to row 0.
  EXPECT_THROW(getObjectBoxModel().find<GroupBox>()->toManyLinks(noId), NullValueError);
}

TEST_F(RelationshipStoreTest, GroupAndNotificationQueries) {
  auto groups = store_->box<GroupBox>();
  std::vector<GroupBox> list(4);
  const qint64 parents[] = {0, 0, 1, 0};
  const char* users[] = {"u1", "u2", "u1", "u1"};
  for (int i = 0; i < 4; ++i) {
    list[i].groupId = i + 1;
    list[i].parent = parents[i];
    list[i].idUser = users[i];
  }
  groups.putMany(list);
  // Group 2 fails on the user and group 3 on its parent 1, which leaves 1 and 4.
  EXPECT_EQ(
      groups.query(GroupBox_::parent().equals(0) & GroupBox_::idUser().equals("u1")).findIds(),
      (std::vector<Id>{1, 4}));
  // Id 99 matches no row and is passed over, so the number removed is 2, not 3.
  EXPECT_EQ(groups.query(GroupBox_::groupId().oneOf({2, 3, 99})).remove(), 2u);

  auto notifications = store_->box<NotificationBox>();
  NotificationBox n;
  n.notificationId = 5;
  n.userId = "u1";
  // An empty list and an absent one are different values: this must come back as an empty list,
  // while the title, never set, comes back as nullopt.
  n.contactIds = QList<qint64>{};
  notifications.put(n);
  auto mine = notifications.query(NotificationBox_::userId().equals("u1")).find();
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].contactIds, std::optional<QList<qint64>>(QList<qint64>{}));
  EXPECT_EQ(mine[0].title, std::nullopt);
}

// The digest is of the model the build before the boxes were declared in one table recorded.
TEST(RelationshipStoreModel, StoresWrittenByEarlierBuildsOpenUnchanged) {
  // A model edit that changes the digest fails here even if the ids checked in the first test
  // still agree.
  expectModelDigest(getObjectBoxModel(),
                    "8ef2b6da6c877404369267d445a3b202953df17427580a8ab71c5ff943a5f8e1");
}

}  // namespace
