/*
 * Checks that the declared boxes keep the ids, storage rules and queries that existing stores
 * depend on. Some cases compare the model with fixed numbers and a digest, and the others write
 * records to a store and read or query them back. The shared helpers do the detailed round-trip
 * work, while the cases here supply the box types and the expected property ids.
 */
#include "account_data/store/store_schema.h"

#include "object_store/testing/schema_checks.h"
#include "object_store/testing/store_fixture.h"

#include <gtest/gtest.h>

using namespace account_store;
using namespace objectstore;
using namespace objectstore::testing;

namespace {

using AccountStoreTest = SchemaStoreTest<schema, kStoreDirectoryName>;

TEST_F(AccountStoreTest, ModelHasTheStoresIds) {
  // The first pair is AccountSessionBox's id and uid, the last is that of the subgroups relation.
  const auto model = getObjectBoxModel();
  expectLastIds(model, IdUid{9, 1234204603312269428ULL}, IdUid{6, 7041763245706851787ULL},
                IdUid{1, 4790143276251224176ULL});
  std::vector<quint32> ids;
  for (const auto& e : _entities()) {
    ids.push_back(e.id.id);
    // Keys declared selfAssignedId and finalSelfAssignedId are expected to have equal flags, so
    // the difference between them does not show here.
    EXPECT_EQ(e.idProperty().flags, 129u) << e.name;
    for (const auto& p : e.properties) EXPECT_FALSE(p.hasIndex()) << p.name;
  }
  EXPECT_EQ(ids, (std::vector<quint32>{5, 6, 7, 8, 9}));
  // A slot is the property id less one: 21 gives 20, although currentUserId is the struct's first
  // field.
  EXPECT_EQ(_entities()[1].idProperty().slot(), 20);  // CurrentUserBox.currentUserId
}

TEST_F(AccountStoreTest, EveryPropertyRoundTrips) {
  expectEveryPropertyRoundTrips<SettingsBox>(*store_);
  expectEveryPropertyRoundTrips<CurrentUserBox>(*store_);
  expectEveryPropertyRoundTrips<ApplicationBox>(*store_);
  expectEveryPropertyRoundTrips<OrganizationBox>(*store_);
  expectEveryPropertyRoundTrips<AccountSessionBox>(*store_);
}

TEST_F(AccountStoreTest, WrittenAndReadWhenAbsentRules) {
  // The numbers are ids of properties written even at their defaults. For SettingsBox, 6 and 9 are
  // missing because userId and passkeyDismissed are optional and unset.
  expectWrittenAndAbsentRules(*store_, SettingsBox{}, {1, 2, 3, 4, 5, 7, 8});
  expectWrittenAndAbsentRules(*store_, CurrentUserBox{}, {3, 4, 5, 6, 21});
  ApplicationBox app;
  // An id is needed because put() refuses 0 for this box.
  app.appId = 5;
  expectWrittenAndAbsentRules(*store_, app, {2, 3, 4, 5, 7});
  OrganizationBox org;
  org.id = 5;
  expectWrittenAndAbsentRules(*store_, org, {1});
  expectWrittenAndAbsentRules(*store_, AccountSessionBox{}, {1, 6});
}

TEST_F(AccountStoreTest, ApplicationWithoutItsIdIsRefusedAndNothingIsStored) {
  ApplicationBox app;
  app.name = "chat";
  try {
    store_->box<ApplicationBox>().put(app);
    // FAIL returns from the test without throwing, so an accepted put is not mistaken for the
    // expected exception.
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(),
                 "Field ApplicationBox.appId is read-only (final or getter-only) and it was "
                 "declared to be self-assigned. However, the currently inserted object (.appId=0) "
                 "doesn't match the inserted ID (ID 1). You must assign an ID before calling "
                 "[box.put()].");
  }
  EXPECT_EQ(store_->box<ApplicationBox>().count(), 0u);
}

TEST_F(AccountStoreTest, ApplicationsOfAnOrganisationAndOfNone) {
  auto box = store_->box<ApplicationBox>();
  std::vector<ApplicationBox> apps(3);
  apps[0].appId = 10;
  apps[0].organizationDomain = "acme.com";
  apps[1].appId = 11;  // no domain
  apps[2].appId = 12;
  // Differs from the first domain only in case; the query must return 10 and not 12, so equality
  // is case-sensitive.
  apps[2].organizationDomain = "Acme.com";
  box.putMany(apps);
  EXPECT_EQ(box.query(ApplicationBox_::organizationDomain().equals("acme.com")).findIds(),
            std::vector<Id>{10});
  EXPECT_EQ(box.query(ApplicationBox_::organizationDomain().isNull()).findIds(),
            std::vector<Id>{11});
  EXPECT_TRUE(box.query(ApplicationBox_::organizationDomain().equals("")).findIds().empty());
}

TEST_F(AccountStoreTest, SettingsAndSessionsAreFoundByTheirKeys) {
  SettingsBox settings;
  settings.userId = "42";
  settings.isoCode = "en";
  store_->box<SettingsBox>().put(settings);
  // put() writes the new id back into the object, 0 becoming 1, and the comparison with the record
  // found below relies on that.
  EXPECT_EQ(settings.id, 1);
  EXPECT_EQ(store_->box<SettingsBox>().query(SettingsBox_::userId().equals("42")).findFirst(),
            settings);
  AccountSessionBox session;
  session.sessionId = "s1";
  store_->box<AccountSessionBox>().put(session);
  EXPECT_EQ(
      store_->box<AccountSessionBox>().query(AccountSessionBox_::sessionId().equals("s1")).remove(),
      1u);
  CurrentUserBox user;
  user.currentUserId = 9001;
  // A photoId of 0 is a value and must not come back as unset.
  user.photoId = 0;
  store_->box<CurrentUserBox>().put(user);
  EXPECT_EQ(store_->box<CurrentUserBox>().get(9001)->photoId, std::optional<qint64>(0));
}

TEST_F(AccountStoreTest, OrganizationSubgroupsAreBoundEvenWithoutLinks) {
  OrganizationBox org;
  org.id = 3;
  store_->box<OrganizationBox>().put(org);
  auto back = store_->box<OrganizationBox>().get(3);
  // The key is relation 1 and organisation 3: reading the record binds subgroups although no link
  // was stored.
  EXPECT_EQ(back->subgroups.boundKey(), (RelationKey{1, 3}));
  EXPECT_TRUE(back->subgroups.isEmpty());
}

// The digest is of the model the build before the boxes were declared in one table recorded.
TEST(AccountStoreModel, StoresWrittenByEarlierBuildsOpenUnchanged) {
  // A mismatch means the model differs from the recorded one, and replacing the digest would only
  // hide that.
  expectModelDigest(getObjectBoxModel(),
                    "10e9d73a9f6128ccd691c7b760161eaf7848e7f9790abb1074fb4d64e0925d6f");
}

}  // namespace
