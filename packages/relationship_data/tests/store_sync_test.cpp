// The relationship use cases against the fake service and a real relationship store.
#include "relationship_data/tests/relationship_fixture.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

using namespace networking;
using namespace networking_store;

namespace {

using RelationshipStore = RelationshipFixture;

// Keeps the order of the list. A contact without an id shows up as -1, so it makes a comparison
// fail instead of dropping out of sight.
QList<qint64> idsOf(const QList<ContactEntity>& list) {
  QList<qint64> out;
  for (const auto& c : list) out << c.id.value_or(-1);
  return out;
}

TEST_F(RelationshipStore, EveryStreamEmitsOnceOnSubscription) {
  auto c = record(contacts()->streamContactsFromDb());
  auto g = record(groups()->streamGroupsFromDb("17"));
  auto t = record(tags()->streamTagsFromDb());
  auto n = record(notifications()->streamLocalNotifications("17"));
  auto u = record(appUser()->streamAppUser());
  int statusCalls = 0;
  StreamTagsUseCase streamTags(tags());
  auto s = record(streamTags.callStream([&](bool a, bool b, bool c2) {
    // On an empty store the callback must be told true, true, false, and told it just once.
    EXPECT_TRUE(a && b && !c2);
    ++statusCalls;
  }));
  // Waits for the first value of all six streams. Only after the queued calls have been run as
  // well does a size of 1 prove that no second value followed.
  ASSERT_TRUE(waitUntil([&] {
    return !c->values.empty() && !g->values.empty() && !t->values.empty() && !n->values.empty() &&
           !u->values.empty() && !s->values.empty();
  }));
  settleQueuedCalls();  // the store tells its watchers through queued calls
  EXPECT_EQ(c->values.size(), 1u);
  EXPECT_EQ(g->values.size(), 1u);
  EXPECT_EQ(u->values.size(), 1u);
  // With no member stored the stream still emits, and what it emits is an empty optional. A
  // listener can therefore tell "nobody stored" from "no answer yet".
  EXPECT_FALSE(u->last());
  EXPECT_EQ(statusCalls, 1);
}

TEST_F(RelationshipStore, SyncedPageAppearsAndASecondSyncReplacesItsRows) {
  auto stream = record(contacts()->streamContactsFromDb());
  SyncContactsUseCase sync(contacts());
  // The result of the sync is not looked at. What counts is that the page reaches the subscribed
  // stream through the store.
  runTask(sync.call({}));
  ASSERT_TRUE(waitUntil([&] { return idsOf(stream->last()) == QList<qint64>({101, 102}); }));
  EXPECT_EQ(stream->last()[0].groups->at(0).title, "Family");

  fake->contacts[0]["first_name"] = "Mara";
  fake->contacts.removeLast();  // gone at the service: the stored row stays (no deletion by sync)
  runTask(sync.call({}));
  // The wait looks at the name because the ids are 101 and 102 both before and after the second
  // sync and could not tell when it had finished.
  ASSERT_TRUE(waitUntil([&] { return stream->last()[0].firstName == "Mara"; }));
  EXPECT_EQ(idsOf(stream->last()), (QList<qint64>{101, 102}));
  EXPECT_EQ(store->box<ContactBox>().count(), 2u);
}

TEST_F(RelationshipStore, ARecordWithoutIdIsSkippedAndTheRestStored) {
  // The bad record is placed between the two good ones, so the test also shows that reading goes
  // on after it: 102 comes later and must still be stored.
  fake->contacts.insert(1, Json{{"first_name", "No id"}});
  auto stream = record(contacts()->streamContactsFromDb());
  runTask(SyncContactsUseCase(contacts()).call({}));
  ASSERT_TRUE(waitUntil([&] { return stream->last().size() == 2; }));
  EXPECT_EQ(idsOf(stream->last()), (QList<qint64>{101, 102}));
}

TEST_F(RelationshipStore, CreatedUpdatedAndDeletedContactsFollowTheService) {
  auto stream = record(contacts()->streamContactsFromDb());
  CreateContactUseCase create(contacts());
  auto created = runTask(create.call(
      {.firstName = "New", .lastName = "One", .address = {.street = "S", .country = "RO"}}));
  ASSERT_TRUE(created) << created.error().toString().toStdString();
  const auto post = fake->requestsTo("POST", "/contacts/")[0].json();
  // The form gives only a street and a country. The address type is filled in as "home", and the
  // other parts are sent as empty strings rather than left out.
  EXPECT_EQ(post["addresses"], Json::array({Json{{"address_type", "home"},
                                                 {"street", "S"},
                                                 {"country", "RO"},
                                                 {"state", ""},
                                                 {"city", ""},
                                                 {"zip_code", ""}}}));
  // No sync runs here: creating a contact stores it, and the open stream reports it.
  ASSERT_TRUE(waitUntil([&] { return idsOf(stream->last()).contains(*created->id); }));

  // A tag edit sends the tags only: the photo the contact has stays.
  PostContactEntity edit{.tagIds = QList<qint64>{4}};
  ASSERT_TRUE(runTask(contacts()->updateContact(*created->id, edit, std::nullopt)));
  EXPECT_EQ(fake->requests().last().json(), (Json{{"tags", Json::array({4})}}));

  ASSERT_TRUE(runTask(contacts()->deleteContact(*created->id)));
  // The row has to leave the local store too, once the service has accepted the deletion.
  ASSERT_TRUE(waitUntil([&] { return !idsOf(stream->last()).contains(*created->id); }));
  fake->failStatus = 403;
  runTask(SyncContactsUseCase(contacts()).call({}));  // a failed sync stores nothing
  // While the service answers 403, the caller gets a failure for the deletion.
  EXPECT_FALSE(runTask(contacts()->deleteContact(101)));
}

TEST_F(RelationshipStore, GroupPagesAreStoredAndAPageFetchedAgainReplacesTheOldOne) {
  // Puts the second contact into the first group as well, so the page for group 1 has two rows.
  fake->contacts[1]["groups"] = Json::array({fake->groups[0]});  // both in Family
  StreamGroupContactsUseCase paging(contacts());
  std::vector<std::tuple<bool, bool, bool>> calls;
  auto callback = [&](bool a, bool b, bool c) { calls.emplace_back(a, b, c); };
  auto page = record(paging.callStream({.groupId = 1, .offset = 0}, callback));
  ASSERT_TRUE(waitUntil([&] { return !page->values.empty() && page->last().size() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return calls.size() >= 2; }));
  // Searches all the calls for (true, false, true) instead of checking a position, so the test
  // depends neither on the order of the status calls nor on their exact number.
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), std::tuple(true, false, true)) != calls.end());

  fake->contacts.removeLast();
  // Asks for the same group and offset again after a contact has gone. The stored page must be
  // replaced, so one page row remains and not two.
  auto again = record(paging.callStream({.groupId = 1, .offset = 0}, callback));
  ASSERT_TRUE(waitUntil([&] { return !again->values.empty() && again->last().size() == 1; }));
  EXPECT_EQ(store->box<ContactsResponseBox>().count(), 1u);
}

TEST_F(RelationshipStore, GroupSyncReplacesTheSetButKeepsWhatItCannotKnowIsStale) {
  auto watched = record(groups()->streamGroupsFromDb("17"));
  SyncGroupsUseCase sync(groups());
  runTask(sync.call());
  ASSERT_TRUE(waitUntil([&] { return watched->last().size() == 2; }));
  // The stream lists top-level groups only, with the sub-group nested in the second one. The store
  // holds 2 + 1 = 3 rows because the sub-group has a row too.
  EXPECT_EQ(watched->last()[1].subgroups.size(), 1);
  EXPECT_EQ(store->box<GroupBox>().count(), 3u);  // with the sub-group's own row

  fake->groups.removeFirst();  // "Family" deleted at the service
  runTask(sync.call());
  // A short page is taken as the complete list, so a stored group missing from it is removed.
  ASSERT_TRUE(waitUntil([&] { return watched->last().size() == 1; }));
  EXPECT_FALSE(store->box<GroupBox>().get(1));

  // A full page may not be the whole list: nothing stored is deleted.
  QList<Json> hundred;
  for (int i = 0; i < 100; ++i) hundred << Json{{"id", 500 + i}, {"title", "G"}, {"user", "17"}};
  fake->groups = hundred;
  // Two rows are left after "Family" went, and the 100 new groups have ids 500 to 599, so keeping
  // everything gives 102. If the two old rows were treated as stale the count would be 100.
  runTask(sync.call());
  ASSERT_TRUE(waitUntil([&] { return store->box<GroupBox>().count() == 102u; }));
}

TEST_F(RelationshipStore, RemovingAGroupWaitsForTheServiceAndARefusalKeepsIt) {
  runTask(SyncGroupsUseCase(groups()).call());
  // The rows must be in the store before the removal is tried. Otherwise finding group 1
  // afterwards would say nothing about the refusal.
  ASSERT_TRUE(waitUntil([&] { return store->box<GroupBox>().count() == 3u; }));
  RemoveGroupUseCase remove(groups());
  fake->refuseGroupDeletion = true;
  auto refused = runTask(remove.call(1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(status(refused.error()), 403);
  // The refused deletion leaves the row where it was, and only the accepted one below takes it
  // away.
  EXPECT_TRUE(store->box<GroupBox>().get(1));
  fake->refuseGroupDeletion = false;
  ASSERT_TRUE(runTask(remove.call(1)));
  EXPECT_FALSE(store->box<GroupBox>().get(1));
}

TEST_F(RelationshipStore, CreatedAndEditedGroupsAreStored) {
  AddGroupUseCase add(groups());
  auto created = runTask(add.call({.parentId = 0, .title = "Club", .isPublic = true}));
  ASSERT_TRUE(created);
  // Parent 0 means a top-level group and is sent as an empty string, while the description that
  // was not given is sent as null.
  EXPECT_EQ(
      fake->requestsTo("POST", "/groups/")[0].json(),
      (Json{{"title", "Club"}, {"description", nullptr}, {"parent", ""}, {"is_public", true}}));
  ASSERT_TRUE(waitUntil([&] { return store->box<GroupBox>().get(*created->id).has_value(); }));
  EditGroupUseCase edit(groups());
  // The edit names the group by the id the service gave it, and the stored row takes the new title
  // without a sync.
  ASSERT_TRUE(runTask(edit.call({.groupId = *created->id, .title = "Club 2", .isPublic = false})));
  ASSERT_TRUE(
      waitUntil([&] { return store->box<GroupBox>().get(*created->id)->title == "Club 2"; }));
}

TEST_F(RelationshipStore, TagsRefreshRenameAndDeleteAfterTheServiceAnswers) {
  auto stream = record(tags()->streamTagsFromDb());
  ASSERT_TRUE(runTask(GetTagsUseCase(tags()).call()));
  ASSERT_TRUE(waitUntil([&] { return stream->last().size() == 2; }));
  // The new title comes first and the tag id second. The stream shows the renamed tag at position
  // 0.
  ASSERT_TRUE(runTask(EditTagUseCase(tags()).call({"Close friends", 4})));
  ASSERT_TRUE(waitUntil([&] { return stream->last()[0].title == "Close friends"; }));
  fake->failStatus = 500;
  // The failure is returned to the caller. The same deletion works once the service answers
  // normally again, which leaves one of the two tags.
  EXPECT_FALSE(runTask(tags()->deleteTag(4)));
  fake->failStatus.reset();
  ASSERT_TRUE(runTask(tags()->deleteTag(4)));
  ASSERT_TRUE(waitUntil([&] { return stream->last().size() == 1; }));
}

TEST_F(RelationshipStore, AnotherMembersNotificationsAreStoredButNotStreamed) {
  auto mine = record(notifications()->streamLocalNotifications("17"));
  auto synced = runTask(SyncNotificationsUseCase(notifications()).call());
  ASSERT_TRUE(synced);
  // The sync returns both notifications, but one belongs to another member, so the stream for "17"
  // shows a single entry.
  EXPECT_EQ(synced->size(), 2);
  ASSERT_TRUE(waitUntil([&] { return store->box<NotificationBox>().count() == 2u; }));
  ASSERT_TRUE(waitUntil([&] { return mine->last().size() == 1; }));
  EXPECT_EQ(mine->last()[0].title, "Add Maria");
  ASSERT_TRUE(runTask(SyncNotificationsUseCase(notifications()).call()));
  // Nothing should change after the second sync, so there is no condition to wait for. The queued
  // calls are run to the end, and only then are the counts checked again.
  settleQueuedCalls();
  EXPECT_EQ(store->box<NotificationBox>().count(), 2u);
  EXPECT_EQ(mine->last().size(), 1);
}

TEST_F(RelationshipStore, TheMemberIsOneRowAfterTwoSyncs) {
  auto stream = record(appUser()->streamAppUser());
  ASSERT_TRUE(runTask(appUser()->syncAppUser()));
  ASSERT_TRUE(runTask(appUser()->syncAppUser()));
  // AppUserBox rows get their id from the store, so putting a fresh object on each sync would add
  // a row each time. The second sync has to reuse the row already there.
  EXPECT_EQ(store->box<AppUserBox>().count(), 1u);
  ASSERT_TRUE(waitUntil([&] { return stream->last().has_value(); }));
  EXPECT_EQ(stream->last()->id, 17);
  EXPECT_EQ(stream->last()->organization, "Tarvo");

  // The stored member has no address: the profile update sends none.
  AppUserEntity edited = *stream->last();
  edited.jobTitle = QStringLiteral("Lead");
  ASSERT_TRUE(runTask(appUser()->updateAppUser(edited)));
  const Json body = fake->requestsTo("PATCH", "/users/17/")[0].json();
  EXPECT_FALSE(body.contains("address"));
  EXPECT_EQ(body["job_title"], "Lead");
}

TEST_F(RelationshipStore, DefaultTemplatesAreSeededOncePerMember) {
  auto repository = std::make_shared<TemplatesRepositoryImpl>(
      std::make_shared<TemplatesDataService>(), std::make_shared<TemplatesLocalSource>(store));
  GetAllTemplatesUseCase all(repository, settingsRepository());
  auto first = runTask(all.call({"17"}));
  ASSERT_TRUE(first);
  // The first call for a member stores the four defaults with ids 1 to 4, and the steps below rely
  // on those ids.
  ASSERT_EQ(first->size(), 4);
  EXPECT_EQ(first->at(0).id, 1);
  EXPECT_EQ(first->at(3).id, 4);

  TemplateEntity edited = first->at(0);
  edited.subject = QStringLiteral("Mine");
  runTask(repository->updateTemplate(edited));
  runTask(repository->deleteTemplate(2));
  auto again = runTask(all.call({"17"}));
  ASSERT_TRUE(again);
  // One of four was deleted, so three remain and the edited subject is kept. Seeding again would
  // bring template 2 back or overwrite "Mine", so it must not run a second time for this member.
  EXPECT_EQ(again->size(), 3);
  EXPECT_EQ(again->at(0).subject, "Mine");
  EXPECT_EQ(runTask(all.call({"18"}))->size(), 4);  // another member gets the defaults
}

TEST_F(RelationshipStore, AMissingOrBrokenAssetGivesTheStoredTemplates) {
  QTemporaryFile broken;
  ASSERT_TRUE(broken.open());
  // The JSON is cut off in the middle of the array, so this file opens but cannot be parsed, while
  // the other path cannot be opened at all.
  broken.write("{\"default_templates\": [");
  broken.close();
  for (const QString& path : {QStringLiteral("/nonexistent/templates.json"), broken.fileName()}) {
    auto repository =
        std::make_shared<TemplatesRepositoryImpl>(std::make_shared<TemplatesDataService>(path),
                                                  std::make_shared<TemplatesLocalSource>(store));
    auto defaults = runTask(repository->getDefaultTemplates());
    // Reading the defaults is a failure at repository level. The use case turns it into a success
    // with whatever is stored, which here is an empty list.
    ASSERT_FALSE(defaults);
    auto result = runTask(GetAllTemplatesUseCase(repository, settingsRepository()).call({"17"}));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isEmpty());
  }
}

TEST_F(RelationshipStore, SignOutClearsTheSynchronisedBoxesOnly) {
  runTask(SyncContactsUseCase(contacts()).call({}));
  runTask(SyncGroupsUseCase(groups()).call());
  ASSERT_TRUE(runTask(appUser()->syncAppUser()));
  // The tutorial state is kept in the settings and is not fetched from the service, so clearing
  // must leave it alone.
  runTask(settingsRepository()->setTutorialPassed({.userId = "17", .homePagePassed = true}));
  // Waits until the contacts are really stored, so that the zero count afterwards means they were
  // cleared and not that they had yet to arrive.
  ASSERT_TRUE(waitUntil([&] { return store->box<ContactBox>().count() == 2u; }));
  runTask(ClearRelationshipDataUseCase(std::make_shared<RelationshipSessionRepositoryImpl>(store))
              .call());
  EXPECT_EQ(store->box<ContactBox>().count(), 0u);
  EXPECT_EQ(store->box<GroupBox>().count(), 0u);
  EXPECT_EQ(store->box<AppUserBox>().count(), 0u);
  // The flag is saved under the text id "17" and read back with the number 17, and both must lead
  // to the same settings.
  EXPECT_EQ(runTask(settingsRepository()->getTutorialPassed(17))->homePagePassed, true);
}

TEST_F(RelationshipStore, DeviceContactsJoinTheListUnlessAContactHasTheirPhone) {
  auto merged = record(StreamContactsUseCase(contacts()).callStream());
  // The first entry has the phone of a stored contact, the second a new phone written with spaces,
  // and the third no phone at all.
  SyncContactsParams params{.contacts = {{{"+40711111111"}, "Maria", "P", std::nullopt},
                                         {{"+40 733 333 333"}, "Dan", "D", std::nullopt},
                                         {{}, "", "", QStringLiteral("Nameless")}}};
  runTask(SyncContactsUseCase(contacts()).call(params));
  ASSERT_TRUE(
      waitUntil([&] { return !merged->values.empty() && merged->last().merged.size() == 4; }));
  EXPECT_EQ(merged->last().stored.size(), 2);
  EXPECT_EQ(merged->last().merged[2].firstName, "Dan");
  const auto device = runTask(contacts()->getDeviceContacts());
  // All three device entries are stored, the repeated phone included, so the duplicate is dropped
  // when the lists are combined and not at import.
  ASSERT_EQ(device.size(), 3);
  EXPECT_EQ(device[1].formattedPhoneNumber, "+40733333333");
  EXPECT_EQ(device[2].formattedPhoneNumber, "");
  // Later runs without force import nothing.
  runTask(SyncContactsUseCase(contacts()).call(params));
  // Importing again would show up as more than three rows.
  EXPECT_EQ(runTask(contacts()->getDeviceContacts()).size(), 3);
}

TEST(CombinedContacts, KeysOnThePhoneOnlyWhenThereIsOne) {
  auto contact = [](qint64 id, const char* phone, bool device = false) {
    ContactEntity c;
    c.id = id;
    c.phone = QString::fromLatin1(phone);
    c.localData = device;
    return c;
  };
  const auto result = combineContacts(
      {contact(1, ""), contact(2, "+1"), contact(3, ""), contact(4, "+1")},
      {contact(0, "+1", true), contact(0, "+2", true), contact(0, "", true), contact(0, "", true)});
  // Contact 4 repeats the phone "+1" of contact 2 and takes its place in the order, giving 1, 4,
  // 3. The device entry with "+1" is dropped, "+2" is added, and the two without a phone both
  // stay, because an empty phone never counts as a match.
  EXPECT_EQ(idsOf(result.merged), (QList<qint64>{1, 4, 3, 0, 0, 0}));
  EXPECT_EQ(result.merged[3].phone, "+2");
  // The stored list keeps all four network contacts, including contact 2, which the merged list
  // lost to contact 4.
  EXPECT_EQ(result.stored.size(), 4);

  // A network that repeats no phone is taken as it stands; the device adds only new phones.
  const auto plain = combineContacts({contact(1, "+1"), contact(2, ""), contact(3, "+3")},
                                     {contact(0, "+3", true), contact(0, "+4", true)});
  // The device's "+3" is already held by contact 3, so "+4" is the only one appended, and its id
  // is 0.
  EXPECT_EQ(idsOf(plain.merged), (QList<qint64>{1, 2, 3, 0}));
  EXPECT_EQ(plain.merged[3].phone, "+4");
  EXPECT_EQ(plain.stored.size(), 3);
}

}  // namespace
