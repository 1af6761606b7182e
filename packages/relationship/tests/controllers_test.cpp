// The seven global controllers against the fake relationship service over TLS and a real store.
#include "networking_world.h"
#include "relationship/address_book.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <QSettings>

#include "support/async.h"
#include "support/printers.h"

using namespace networking;

namespace {

// The controllers come from the program-wide registry and the store from NetworkingWorld, so both
// outlive a test. What a controller holds in memory can therefore still be there when the next
// test starts, which is why the tests wait for a particular state instead of assuming empty lists.
class Controllers : public ::testing::Test {
protected:
  void SetUp() override {
    // Resets the fake service and clears the store, except on the program's first call, when
    // everything is newly seeded anyway.
    world = &NetworkingWorld::get();
    settingsDir = std::make_unique<QTemporaryDir>();
    // QSettings::setPath reaches only QSettings objects created after it, so it has to come before
    // the test's work. The folder is new for each test and is deleted with the fixture.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
    AddressBook::instance().forget();
  }
  // The member's network in the store, as the main page's start leaves it.
  void loadNetwork() {
    appUserController().streamCurrentUser();
    runTask(appUserController().syncAppUser(), 20000);
    // The end of the sync task is not taken as a sign that the member id has reached the
    // controller, so the helper polls for it before it asks for contacts.
    ASSERT_TRUE(waitUntil([] { return appUserController().memberUserId() == 17; }));
    contactsController().syncContacts();
    contactsController().streamContacts();
    // Eight is the six members of "Six" that seedNetwork adds to the contacts plus the seed's
    // Maria and Ion.
    ASSERT_TRUE(waitUntil([] { return contactsController().myNetworkingContacts().size() >= 8; }));
  }
  // Keeps the order of the items, so a comparison with a QStringList checks the order as well as
  // the names.
  static QStringList firstNames(const QList<ContactViewItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.firstName;
    return out;
  }
  // Not owned: it points to the static world, which lives until the program ends.
  NetworkingWorld* world = nullptr;
  std::unique_ptr<QTemporaryDir> settingsDir;
};

TEST_F(Controllers, TheBindingPutsSevenControllersOnceAndTheAccessorsGiveThem) {
  auto& registry = ControllerRegistry::instance();
  EXPECT_EQ(&appUserController(), registry.find<AppCurrentUserController>().get());
  EXPECT_EQ(&groupController(), registry.find<GroupController>().get());
  EXPECT_EQ(&contactsController(), registry.find<ContactsController>().get());
  EXPECT_EQ(&searchContactsController(), registry.find<SearchContactsController>().get());
  EXPECT_EQ(&remindersController(), registry.find<RemindersController>().get());
  EXPECT_EQ(&nomenclatureController(), registry.find<NomenclatureNetworkingController>().get());
  EXPECT_EQ(&crmController(), registry.find<CrmController>().get());
  EXPECT_EQ(&contactsController(), &contactsController()) << "every read, the same instance";
}

TEST_F(Controllers, TheMembersProfileJoinsTheAccountAndTheStoredMember) {
  loadNetwork();
  // The profile can be there before its share image, so the wait needs both. Checking the user
  // first keeps the lambda from reading through an empty value.
  ASSERT_TRUE(waitUntil([] {
    const auto& user = appUserController().appUser();
    return user && user->shareLink;
  }));
  // A copy, so a later update in the controller cannot change the values between two checks.
  const AppUserViewModel user = *appUserController().appUser();
  ASSERT_TRUE(user.coreUser);
  EXPECT_EQ(user.coreUser->userId, 17);
  // The core account says "Account designer" (NetworkingWorld::coreMember), so "Designer" can only
  // come from the stored member.
  EXPECT_EQ(user.jobTitle, "Designer") << "the stored member's job title first";
  EXPECT_TRUE(user.isActive);
  EXPECT_EQ(user.coreUser->photo.fileName, "file name") << "no stored photo";
  EXPECT_EQ(user.shareLink->bytes, world->fake->shareCode);

  std::optional<QByteArray> bytes;
  bool ok = false;
  // Nothing waits between this call and the checks, so the callback has to run before
  // getContactShareLink returns. That also makes it fine to capture the locals by reference.
  contactsController().getContactShareLink([&](std::optional<QByteArray> b, bool success) {
    bytes = std::move(b);
    ok = success;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(bytes, world->fake->shareCode) << "the member's own image, without a request";
}

TEST_F(Controllers, TheListsFillFromTheStoreAndTheService) {
  loadNetwork();
  auto& contacts = contactsController();
  EXPECT_TRUE(firstNames(contacts.myNetworkingContacts()).contains("Maria"));
  // The models and the view items are two forms of the same list and must keep the same length.
  EXPECT_EQ(contacts.myNetworkingModels().size(), contacts.myNetworkingContacts().size());
  EXPECT_GE(contacts.allContacts().size(), contacts.myNetworkingContacts().size());

  groupController().initItem(true);
  // The service holds three groups, but "Inner" has a parent and does not count at the top level,
  // which leaves "Five" and "Six". The title is checked too, so a list of two other groups does
  // not end the wait.
  ASSERT_TRUE(waitUntil([] {
    const auto& groups = groupController().groupList();
    return groups.size() == 2 && groups.first().title == "Five";
  }));
  EXPECT_EQ(groupController().groupList().last().subgroups.size(), 1);

  remindersController().getReminders();
  ASSERT_TRUE(waitUntil([] {
    // Each category is its own request, answered in any order.
    return !remindersController().missedReminders().isEmpty() &&
           !remindersController().upcomingReminders().isEmpty() &&
           !remindersController().thisWeekReminders().isEmpty();
  }));
  EXPECT_EQ(firstNames(remindersController().missedReminders()), QStringList{"Maria"});
  // Reminder 900 points to contact 101. The row shows the contact's name and also carries the
  // reminder's own id.
  EXPECT_EQ(remindersController().missedReminders().first().reminderId, 900);
  EXPECT_EQ(firstNames(remindersController().upcomingReminders()), QStringList{"Ion"});
  EXPECT_EQ(firstNames(remindersController().thisWeekReminders()), QStringList{"Ion"})
      << "the fake answers every query with all reminders; the status picks the category";

  nomenclatureController().getTemplates();
  ASSERT_TRUE(waitUntil([] { return !nomenclatureController().templates().isEmpty(); }));
  nomenclatureController().getTutorialState();
  EXPECT_TRUE(runTask(nomenclatureController().getSummaryStatistic({})));
  EXPECT_EQ(nomenclatureController().summaryStatistics()->allRelationships, 2);

  // A lower-case part of the name is enough to find "Maria".
  runTask(searchContactsController().searchContacts(QStringLiteral("mar")));
  EXPECT_TRUE(firstNames(searchContactsController().searchResults()).contains("Maria"));
  // The header belongs to the contacts controller, although the search ran in the search
  // controller.
  EXPECT_EQ(contactsController().headerItem().valueText, "reset_key");
  EXPECT_FALSE(searchContactsController().containPendingKey("searchContacts"));
  // An empty query empties the results; it does not list everybody.
  runTask(searchContactsController().searchContacts(QString()));
  EXPECT_TRUE(searchContactsController().searchResults().isEmpty());
}

TEST_F(Controllers, RemindersLoadedBeforeTheFirstContactsAreBuiltWhenTheyArrive) {
  // A fresh contacts controller: the reminder answers arrive before its first contacts.
  auto& registry = ControllerRegistry::instance();
  // Replaces the shared instance, so a reference taken from contactsController() before this line
  // must not be used after it. The new controller stays registered for the tests that follow.
  registry.put(std::make_shared<ContactsController>());
  remindersController().getMissedReminders();
  // The list is expected to stay empty here, so the wait looks at the pending key to know that the
  // answer has arrived.
  ASSERT_TRUE(waitUntil([] { return !remindersController().containPendingKey("getReminders"); }));
  EXPECT_TRUE(remindersController().missedReminders().isEmpty()) << "no stored contacts yet";
  loadNetwork();
  // getMissedReminders is not called again: the arrival of the contacts alone has to turn the
  // answer already received into rows.
  ASSERT_TRUE(waitUntil([] { return !remindersController().missedReminders().isEmpty(); }));
  EXPECT_EQ(firstNames(remindersController().missedReminders()), QStringList{"Maria"});
}

TEST_F(Controllers, GroupSectionsPageAndCount) {
  loadNetwork();
  auto& contacts = contactsController();
  bool done = false;
  // nullopt asks for every group, and the callback marks the end of the load.
  contacts.getGroupContacts(std::nullopt, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  const auto mine = contacts.section(kMyNetworkingSection);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->name.size(), 14) << "the name keeps its trailing blank";
  // Five has 5, Six has 6, Clients inside Six has 7 and Inner has 1, together 19. Clients carries
  // only one contact in its list, so its 7 must come from the size the service reports.
  EXPECT_EQ(mine->count, 5 + 6 + 7 + 1) << "every group's count plus its direct subgroups'";
  EXPECT_EQ(contacts.section(kAllSection)->count, contacts.allContacts().size());
  ASSERT_EQ(mine->items.size(), 2) << "the group with a parent is shown only inside it";

  // One expected group section. loadMoreGroup is the group id on the load-more row, or nullopt
  // when the section has no such row; nested counts the sections directly inside it.
  struct Case {
    const char* title;
    qsizetype contacts;
    std::optional<qint64> loadMoreGroup;
    qsizetype nested;
  };
  // In the order of mine->items, because the loop pairs them by index. Five shows 5 contacts and
  // no load-more row; Six shows 6, a row for group 11 and the nested Clients.
  const Case cases[] = {{"Five", 5, std::nullopt, 0}, {"Six", 6, 11, 1}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // std::get throws when the entry holds another kind, so this line also requires the first two
    // entries to be group sections.
    const auto section = std::get<ContactsController::SectionPtr>(mine->items[qsizetype(i)]);
    EXPECT_EQ(section->name, c.title);
    EXPECT_EQ(section->contactCount(), c.contacts) << c.title;
    std::optional<qint64> loadMore;
    qsizetype nested = 0;
    for (const auto& entry : section->items) {
      if (const auto* row = std::get_if<CTAItem>(&entry)) loadMore = row->groupId;
      if (std::holds_alternative<ContactsController::SectionPtr>(entry)) ++nested;
    }
    EXPECT_EQ(loadMore, c.loadMoreGroup) << c.title;
    EXPECT_EQ(nested, c.nested) << c.title;
  }

  // The next page of a group: two more members at the service.
  for (int i = 0; i < 2; ++i)
    world->fake->contacts << Json{
        {"id", 400 + i},
        {"first_name", QStringLiteral("More%1").arg(i).toStdString()},
        {"last_name", "Six"},
        {"phone", QStringLiteral("+4075000000%1").arg(i).toStdString()},
        {"user", "17"},
        {"groups", Json::array({Json{{"id", 11}, {"title", "Six"}, {"parent", 0}}})}};
  // Holds the section object itself. The new page must be added to this same object: if the
  // controller put another section in its place, the wait below would never see 8 contacts.
  const auto six = std::get<ContactsController::SectionPtr>(mine->items[1]);
  contacts.loadMoreContacts(CTAItem{11, false});
  // The offset is already set when the call returns, and it equals the six contacts shown so far.
  EXPECT_EQ(contacts.groupContactsOffset(), 6);
  // The 6 shown before plus the new contacts 400 and 401.
  ASSERT_TRUE(waitUntil([&] { return six->contactCount() == 8; }));
  EXPECT_TRUE(std::none_of(six->items.begin(), six->items.end(), [](const SectionEntry& e) {
    return std::holds_alternative<CTAItem>(e);
  })) << "8 of 6: nothing more to load";

  // A subgroup whose page comes back empty: its row stops spinning.
  ContactsController::SectionPtr clients;
  for (const auto& entry : six->items)
    if (const auto* nested = std::get_if<ContactsController::SectionPtr>(&entry)) clients = *nested;
  ASSERT_TRUE(clients);
  ASSERT_EQ(clients->name, "Clients");
  contacts.loadMoreContacts(CTAItem{12, false});
  // Points into clients->items, so it stays valid only while that list is neither rebuilt nor
  // resized. The steps below rely on a load that brings no contacts changing just the flags of the
  // row.
  const CTAItem* row = nullptr;
  for (const auto& entry : clients->items)
    if (const auto* r = std::get_if<CTAItem>(&entry)) row = r;
  ASSERT_NE(row, nullptr);
  // The row spins as soon as the call returns, before an answer can be waited for.
  EXPECT_TRUE(row->loading);
  ASSERT_TRUE(waitUntil([&] { return !row->loading; }));
  EXPECT_FALSE(row->failed) << "an empty page is no failure";

  // A page the service refuses: the row stops spinning and offers to try again; trying again
  // once the service answers clears it.
  world->fake->failStatus = 500;
  contacts.loadMoreContacts(CTAItem{12, false});
  EXPECT_TRUE(row->loading);
  // Waits for the failure flag first; by then the spinner must have stopped as well.
  ASSERT_TRUE(waitUntil([&] { return row->failed; }));
  EXPECT_FALSE(row->loading);
  world->fake->failStatus.reset();
  contacts.loadMoreContacts(CTAItem{12, false});
  // The old failure is cleared when the new try starts, not when its answer arrives.
  EXPECT_FALSE(row->failed);
  ASSERT_TRUE(waitUntil([&] { return !row->loading; }));
  EXPECT_FALSE(row->failed);

  // A negative group id asks nothing.
  const auto before = world->fake->requests().size();
  contacts.loadMoreContacts(CTAItem{-1, false});
  EXPECT_EQ(world->fake->requests().size(), before);
}

// After a group's edit the page reloads the groups with that group: its section opens, and only
// its; a plain reload opens none.
TEST_F(Controllers, TheGroupJustEditedOpensOnTheReloadAndOpenGroupsStayOpen) {
  loadNetwork();
  auto& contacts = contactsController();
  bool done = false;
  contacts.getGroupContacts(std::nullopt, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  // Reads the section again on every call, because a reload may replace its entries. Entries that
  // are not group sections are left out.
  const auto groupSections = [&] {
    QList<std::shared_ptr<GroupParentViewItem>> out;
    for (const auto& entry : contacts.section(kMyNetworkingSection)->items)
      if (const auto* s = std::get_if<std::shared_ptr<GroupParentViewItem>>(&entry)) out << *s;
    return out;
  };
  ASSERT_EQ(groupSections().size(), 2);
  // A copy of "Six", the last section, which stays unchanged while the reloads rebuild the list.
  const GroupViewItem edited = *groupSections().last()->group;

  // A reload of the edited group opens it only when its parent is open; a later reload of every
  // group (a sync) leaves it open as the member has it, and the others closed.
  const struct {
    // The group passed to the reload; nullopt reloads them all.
    std::optional<GroupViewItem> group;
    bool parentExpandable;
    const char* what;
  } reloads[] = {{edited, false, "an edit under a closed parent"},
                 {edited, true, "an edit under an open parent"},
                 {std::nullopt, false, "a sync"}};
  // The order of the cases matters: the sync comes last and expects the section to be still open
  // from the case before it.
  for (const auto& reload : reloads) {
    done = false;
    contacts.getGroupContacts(
        reload.group, [&] { done = true; }, reload.parentExpandable);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Case by case: edit under a closed parent gives false, so every section is closed; edit under
    // an open parent gives true, so only "Six" is open; the sync has no group, which gives true
    // again, because "Six" keeps its state.
    const bool open = reload.parentExpandable || !reload.group;
    for (const auto& section : groupSections())
      EXPECT_EQ(section->expanded, open && section->group->id == edited.id)
          << section->name.toStdString() << " after " << reload.what;
  }
  // The sections are the program's own: the next test finds them folded again.
  for (const auto& section : groupSections()) section->expanded = false;
}

// The section headers count what they open onto, however the first opening's answers interleave:
// the groups asked before the store's first contacts, CRM contacts arriving later, and a service
// that reports its groups' sizes only as "contacts_count".
TEST_F(Controllers, SectionHeadersCountTheirContactsWhateverArrivesFirst) {
  auto& registry = ControllerRegistry::instance();
  // Only a new controller starts without contacts; the one used by earlier tests could still hold
  // theirs.
  registry.put(std::make_shared<ContactsController>());
  auto& contacts = contactsController();
  bool done = false;
  contacts.getGroupContacts(std::nullopt, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_EQ(contacts.section(kAllSection)->count, 0) << "nothing stored yet";

  loadNetwork();
  // loadNetwork waits for the list of contacts, not for the header's count, so the count gets a
  // wait of its own.
  ASSERT_TRUE(waitUntil([&] { return contacts.section(kAllSection)->count > 0; }));
  EXPECT_EQ(contacts.section(kAllSection)->count, contacts.allContacts().size());

  ContactEntity lead;
  lead.id = 56;
  lead.phone = QStringLiteral("40788888888");
  // Same phone, different id: both are counted, so CRM rows are not merged by their number.
  ContactEntity other = lead;
  other.id = 57;
  contacts.matchCrmContactList({lead, other});
  EXPECT_EQ(contacts.section(kCrmSection)->count, 2);
  contacts.matchCrmContactList({});
  EXPECT_EQ(contacts.section(kCrmSection)->count, 0);

  // The groups as stored keep the sizes the service gave them, not the few members stored.
  groupController().initItem(true);
  ASSERT_TRUE(waitUntil([] {
    const auto& groups = groupController().groupList();
    return groups.size() == 2 && groups.first().title == "Five";
  }));
  // Whatever its name suggests, countSubgroups here carries the contacts_count of the group: 5 for
  // "Five" and, below, 6 for "Six".
  EXPECT_EQ(groupController().groupList().first().countSubgroups, 5);
  EXPECT_EQ(groupController().groupList().last().countSubgroups, 6);

  // The service's own seed sends member ids and no sizes: the sizes come from the members.
  world->fake->reset();
  // The plain seed without seedNetwork's groups. The next test gets the usual data back through
  // NetworkingWorld::get().
  world->fake->seed();
  // Without this the wait below would pass at once on the completion of the first load.
  done = false;
  contacts.getGroupContacts(std::nullopt, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_EQ(contacts.section(kMyNetworkingSection)->count, 2) << "Family's Maria, Work's Ion";
}

TEST_F(Controllers, CrmContactsMatchTheNetworkByPlusPhone) {
  loadNetwork();
  auto& contacts = contactsController();
  ContactEntity known;
  // An id from the CRM. The matched row must show the network's id 101 instead, while the stranger
  // keeps 56.
  known.id = 55;
  known.phone = QStringLiteral("40711111111");  // Maria's digits without "+"
  known.firstName = QStringLiteral("Maria CRM");
  ContactEntity stranger;
  stranger.id = 56;
  stranger.phone = QStringLiteral("40788888888");
  stranger.firstName = QStringLiteral("Stranger");
  contacts.matchCrmContactList({known, stranger});
  // A reference to the controller's own list, so the next matchCrmContactList changes what it
  // shows.
  const auto& rows = contacts.crmContactsList();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].id, 101);
  EXPECT_EQ(rows[0].phone, "+40711111111");
  EXPECT_EQ(rows[0].actionType, ContactActionType::details);
  EXPECT_EQ(rows[1].id, 56);
  EXPECT_EQ(rows[1].phone, "+40788888888");
  EXPECT_EQ(rows[1].actionType, ContactActionType::crm);

  // Suggestions: the CRM rows not yet in the network, with a phone.
  EXPECT_EQ(firstNames(contacts.getRelationshipSuggestions()), QStringList{"Stranger"});
  // Both rows must be dropped: this one has no phone, and the next one's 40711111111 is Maria's
  // +40711111111 once the plus is added.
  ContactViewItem noPhone;
  noPhone.firstName = QStringLiteral("NoPhone");
  noPhone.phone = std::nullopt;
  ContactViewItem mariaAgain;
  mariaAgain.firstName = QStringLiteral("MariaAgain");
  mariaAgain.phone = QStringLiteral("40711111111");
  EXPECT_TRUE(contacts.checkExistingContacts({noPhone, mariaAgain}).isEmpty());

  // The last CRM contact removed leaves the screen.
  contacts.matchCrmContactList({});
  EXPECT_TRUE(contacts.crmContactsList().isEmpty());
}

TEST_F(Controllers, FindingAGroupKeepsTheGroupControllersSubscription) {
  loadNetwork();
  groupController().initItem(true);
  ASSERT_TRUE(waitUntil([] {
    const auto& groups = groupController().groupList();
    return groups.size() == 2 && groups.first().title == "Five";
  }));
  bool done = false;
  contactsController().getGroupContacts(std::nullopt, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  // Only the id is set; 10 is the group "Five".
  GroupViewItem five;
  five.id = 10;
  contactsController().findGroup(five);
  // A group added at the service and synchronised into the store still reaches the group
  // controller: finding a group listens on a subscription of its own.
  world->fake->groups << Json{
      {"id", 14},     {"title", "Later"},          {"parent", 0},
      {"user", "17"}, {"contacts", Json::array()}, {"subgroups", Json::array()}};
  // Writes to the store without going through the group controller, so the controller can learn of
  // the new group only from its subscription.
  auto sync = getIt().get<SyncGroupsUseCase>();
  runTask(sync->call());
  // Five, Six and Later; Inner is still not counted at the top level.
  ASSERT_TRUE(waitUntil([] { return groupController().groupList().size() == 3; }));
  world->fake->groups.removeLast();
}

TEST_F(Controllers, TutorialStepsMarkedQuicklyAreAllStored) {
  loadNetwork();
  auto& nomenclature = nomenclatureController();
  // The two calls follow each other without a wait. If the second one wrote a state read before
  // the first was stored, it would erase the home flag.
  nomenclature.setTutorialState(TutorialStep::home);
  nomenclature.setTutorialState(TutorialStep::contacts);
  ASSERT_TRUE(waitUntil([&] {
    const auto& s = nomenclature.tutorialState();
    return s && s->homePagePassed && s->contactsPagePassed;
  }));
  EXPECT_EQ(nomenclature.tutorialState()->userId, "17");
  // A step nobody marked must stay false.
  EXPECT_FALSE(nomenclature.tutorialState()->createContactPassed);
}

TEST_F(Controllers, AChosenAddressBookJoinsTheListsWithE164Numbers) {
  const QString path = settingsDir->filePath("book.vcf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // In a vCard the N field gives the family name first, so "Dana" is the first name and "Device"
  // the last.
  file.write("BEGIN:VCARD\nVERSION:3.0\nN:Device;Dana\nTEL;TYPE=CELL:+40 799 000 111\nEND:VCARD\n");
  // Closing writes out the buffered text, so it has to happen before the address book reads the
  // file.
  file.close();
  // The book is chosen before loadNetwork, so it is already there when the contacts load.
  ASSERT_TRUE(QCoro::waitFor(AddressBook::instance().choose(path)));
  loadNetwork();
  ASSERT_TRUE(waitUntil([] {
    for (const auto& c : contactsController().allContacts())
      if (c.firstName == "Dana") return true;
    return false;
  }));
  for (const auto& c : contactsController().allContacts())
    if (c.firstName == "Dana") {
      EXPECT_EQ(c.phone, "+40 799 000 111") << "as the card gives it";
      EXPECT_EQ(c.formattedPhoneNumber, "+40799000111");
      EXPECT_TRUE(c.localData);
    }
  // A person known only from the address book is listed among all contacts but does not become
  // part of the member's network.
  EXPECT_FALSE(firstNames(contactsController().myNetworkingContacts()).contains("Dana"));
}

}  // namespace
