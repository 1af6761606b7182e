// The contact pickers and what they lead to: the A-Z list's letters and order, where a row leads,
// the country picker's search and letters, and, in a window with the main navigator against the
// fake relationship service over TLS, the pickers reached from the contacts tab, a CRM contact's
// leads, the contacts related to a lead or an opportunity, and the phone field's country.
#include "networking_world.h"
#include "relationship/contacts/add_contact_controller.h"
#include "relationship/contacts/contact_form_controller.h"
#include "relationship/contacts/contact_pickers.h"
#include "relationship/contacts/contacts_page_controller.h"
#include "relationship/contacts/country_picker.h"
#include "relationship/pages/qml_items.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "ui_kit/tests/kit_view_fixture.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>

#include "support/async.h"
#include "support/pull_gesture.h"
#include "support/top_row.h"

using namespace networking;

namespace {

// Passing nullptr as the phone leaves the field as a new contact has it, which is how a test makes
// a contact without a number. The default keeps the other contacts from being left out of the A-Z
// list for lack of one.
ContactViewItem person(const QString& first, const QString& last, const char* phone = "+4071") {
  ContactViewItem c;
  c.firstName = first;
  c.lastName = last;
  if (phone) c.phone = QString::fromLatin1(phone);
  return c;
}

TEST(ContactPickerLists, TheAzListTagsSortsAndHeadsAsItsIndexDoes) {
  // Eight contacts go in and six come out: "Nophone" has no phone and the last but one has no
  // name. The order is mixed on purpose, so sorting, grouping and the order kept within a group
  // each show in the result.
  const QList<ContactViewItem> contacts{person("bob", "Stone"),  person("", "Zed"),
                                        person("1Pete", "Nine"), person("Ștefan", "Cel"),
                                        person("Ana", "Mare"),   person("Nophone", "X", nullptr),
                                        person("", ""),          person("anca", "Lupu")};
  struct Row {
    QString name;
    std::optional<QString> tag;
    bool header;
  };
  // The blank first name sorts under "A" in the order given, so it opens that group with no
  // letter; digits and letters beyond A-Z go under "#", after "Z".
  const QList<Row> expected{{"Zed", std::nullopt, true}, {"Ana Mare", "A", false},
                            {"anca Lupu", "A", false},   {"bob Stone", "B", true},
                            {"1Pete Nine", "#", true},   {"Ștefan Cel", "#", false}};
  // Traced for "A": Zed, Ana and anca stand in that order in the input and stay so. Zed opens the
  // group and takes the header, so Ana has the tag "A" but no header, and the lower-case "anca"
  // joins the same group.
  const auto entries = azEntries(contacts);
  // This has to stop the test on a mismatch, since the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(entries.size(), expected.size()) << "no phone or no name: not listed";
  for (int i = 0; i < entries.size(); ++i) {
    // Trimming drops the blank a missing first name can leave beside the last name, so the contact
    // is compared as plain "Zed".
    EXPECT_EQ(entries[i].contact.getFullName().trimmed(), expected[i].name) << i;
    EXPECT_EQ(entries[i].tag, expected[i].tag) << i;
    EXPECT_EQ(entries[i].showHeader, expected[i].header) << i;
  }
  // When every contact is left out the result is an empty list, with no header standing alone.
  EXPECT_TRUE(azEntries({person("", ""), person("A", "B", nullptr)}).isEmpty());
}

TEST(ContactPickerLists, ARowLeadsToTheRelationshipTheCrmLeadsOrTheForm) {
  // Sets just the four fields that vary between the cases. An optional without a value and one
  // holding an empty value are different inputs here: an empty owner or an empty list of leads is
  // still a value.
  const auto with = [](std::optional<QString> owner, std::optional<ContactActionType> action,
                       std::optional<QList<qint64>> leads, std::optional<qint64> id) {
    ContactViewItem c = person("A", "B");
    c.contactId = std::move(owner);
    c.actionType = action;
    c.leadIds = std::move(leads);
    c.id = id;
    return c;
  };
  struct Case {
    const char* name;
    ContactViewItem contact;
    PickerTap az;
    PickerTap crm;
  };
  // Each case runs through both rules. In the A-Z list an owner leads to the relationship, and CRM
  // details need leads and an id; in the CRM list leads are enough, and the details action leads
  // to the relationship. So the last contact, which has no owner, opens the form from one list and
  // the relationship from the other.
  const QList<Case> cases{
      {"network contact", with(QString("17"), std::nullopt, std::nullopt, 5),
       PickerTap::relationship, PickerTap::form},
      {"an empty owner counts", with(QString(), std::nullopt, std::nullopt, 5),
       PickerTap::relationship, PickerTap::form},
      {"address book", with(std::nullopt, std::nullopt, std::nullopt, std::nullopt),
       PickerTap::form, PickerTap::form},
      {"CRM with leads", with(std::nullopt, ContactActionType::crm, QList<qint64>{9}, 55),
       PickerTap::crmDetails, PickerTap::crmDetails},
      {"CRM with leads, no id", with(std::nullopt, ContactActionType::crm, QList<qint64>{9}, {}),
       PickerTap::form, PickerTap::crmDetails},
      {"CRM without leads", with(std::nullopt, ContactActionType::crm, QList<qint64>{}, 55),
       PickerTap::form, PickerTap::form},
      {"CRM already in the network",
       with(std::nullopt, ContactActionType::details, QList<qint64>{9}, 101), PickerTap::form,
       PickerTap::relationship},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(azRowTap(c.contact), c.az) << c.name;
    EXPECT_EQ(crmRowTap(c.contact), c.crm) << c.name;
  }
}

TEST(CountryPicker, SearchesByNameCodeRegionAndExampleNumber) {
  const auto rows = SelectCountryController::countryRows(phoneCountries());
  // A long table is required first, because with no rows the comparisons below would hold without
  // testing anything.
  ASSERT_GT(rows.size(), 150);
  const auto regions = [](const QList<ListMenuViewItem>& found) {
    QStringList out;
    for (const auto& r : found) out << r.country.countryWithPhoneCode.regionCode;
    return out;
  };
  // "4" finds every dialling code holding a 4; "+4" only reaches the example numbers, so the
  // codes starting with 4.
  QStringList codeHasFour, codeStartsFour;
  // The expected regions are gathered from the rows themselves in their own order, so the
  // comparisons check that a search keeps the order as well as that it finds the right countries.
  for (const auto& row : rows) {
    if (row.subtitle.contains('4')) codeHasFour << row.country.countryWithPhoneCode.regionCode;
    if (row.internationalExample.startsWith("+4"))
      codeStartsFour << row.country.countryWithPhoneCode.regionCode;
  }
  EXPECT_EQ(regions(SelectCountryController::search(rows, "4")), codeHasFour);
  const auto plusFour = SelectCountryController::search(rows, "+4");
  EXPECT_EQ(regions(plusFour), codeStartsFour);
  // The subtitle carries the dialling code without its plus, which is why "+4" can't match there
  // and has to match the example number.
  for (const auto& row : plusFour) EXPECT_TRUE(row.subtitle.startsWith('4'));
  EXPECT_TRUE(codeStartsFour.contains("RO"));
  // Moldova's code is 373, without a 4, so it must stay out of the results for "4".
  EXPECT_FALSE(codeHasFour.contains("MD"));
  // The lower-case query finds the region code "RO", so case doesn't matter, and it also finds
  // "ro" inside a word, as in "Croația".
  const auto ro = regions(SelectCountryController::search(rows, "ro"));
  EXPECT_TRUE(ro.contains("RO")) << "by region code";
  EXPECT_TRUE(ro.contains("HR")) << "by the shown name (Croația)";
  EXPECT_TRUE(SelectCountryController::search(rows, "zzzz").isEmpty());

  // Letters: one header per letter, "#"-free here; a list of one shows no header at all.
  const auto entries = SelectCountryController::initSortedList(rows);
  ASSERT_EQ(entries.size(), rows.size());
  QStringList heads;
  for (int i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(entries[i - 1].tag, entries[i].tag);
    }
    // The first row has no row before it and so must show its letter; after that a letter is due
    // exactly where the tag changes.
    EXPECT_EQ(entries[i].showLetter, i == 0 || entries[i - 1].tag != entries[i].tag) << i;
    if (entries[i].showLetter) heads << entries[i].tag;
  }
  // removeDuplicates returns how many entries it took out, so zero means that no letter heads two
  // separate groups.
  EXPECT_EQ(heads.removeDuplicates(), 0);
  // "+373" leaves a single country. By the rule checked above its first row would show a letter,
  // so this is the exception for a list of one.
  const auto one = SelectCountryController::search(rows, "+373");
  ASSERT_EQ(one.size(), 1);
  EXPECT_FALSE(SelectCountryController::initSortedList(one)[0].showLetter);
}

// The pickers in a window with the main navigator, against the fake service.
class ContactPickers : public NavigatorWindowFixture {
protected:
  // The world comes first: it puts the service back at the seeded network and makes sure the
  // global controllers exist before the window is shown.
  void SetUp() override {
    world = &NetworkingWorld::get();
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
  // Gives null both when the page isn't in the window and when its controller is of another type,
  // so callers check the pointer before using it.
  template <class T>
  T* controllerOf(const QString& pageName) {
    QQuickItem* page = view_->item(pageName);
    return page ? page->property("controller").value<T*>() : nullptr;
  }
  // Tells that the item exists in the window, not that it is visible or on top; a sheet covered by
  // another still counts.
  bool shows(const QString& name) const { return view_->item(name) != nullptr; }
  // The first row of that name, or -1 when there is none. Rows are matched by the shown name, so
  // tests use names that differ.
  int rowNamed(const QVariantList& rows, const QString& name) const {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].toMap().value("name") == name) return i;
    return -1;
  }
  QList<RecordedRequest> sent(const QString& method, const QString& path) const {
    return world->fake->requestsTo(method, path);
  }
  NetworkingWorld* world = nullptr;
};

TEST_F(ContactPickers, TheAllContactsSectionOpensTheAzPickerWhoseRowsLeadOn) {
  // This controller belongs to the test and has no page of its own in the window. Tapping its
  // header still opens the picker there, since the popup goes through the app-wide navigator.
  ContactsPageController page;
  page.start();
  ASSERT_TRUE(waitUntil([&] { return page.groupsLoaded(); }));
  // Both the groups and the contacts have to be in before the tap: the first give the "All" row
  // its index, the second fill the picker.
  ASSERT_TRUE(waitUntil([] { return !contactsController().allContacts().isEmpty(); }));
  page.tapHeader(rowNamed(page.rows(), "All"));
  ASSERT_TRUE(waitUntil([&] { return shows("contactsPicker"); }));
  auto* picker = controllerOf<ContactsPopUpController>("contactsPicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->fromCrm());
  view_->settle();
  view_->snapshot("relationship_contacts_picker");

  // Kept from before the search, so that the end of the test can tell whether clearing it brings
  // back as many rows.
  const auto rows = picker->rows();
  ASSERT_FALSE(rows.isEmpty());
  // A picker row draws its avatar, whose initials and colour come from the first and the last name
  // two blanks apart.
  QQuickItem* first = view_->item("pickerRow0");
  ASSERT_NE(first, nullptr);
  QQuickItem* avatar = below(first, "contactRowAvatar");
  ASSERT_NE(avatar, nullptr);
  EXPECT_TRUE(avatar->isVisible());
  const QVariantMap shown = first->property("contact").toMap();
  EXPECT_EQ(avatar->property("name").toString(),
            shown.value("firstName").toString() + "  " + shown.value("lastName").toString());
  QStringList letters;
  // Each letter of the index carries the number of the row it jumps to, and that row has to be one
  // that shows a header.
  for (const auto& l : picker->letters()) {
    const int at = l.toMap().value("row").toInt();
    EXPECT_TRUE(rows[at].toMap().value("showHeader").toBool());
    letters << l.toMap().value("letter").toString();
  }
  EXPECT_TRUE(letters.contains("M") && letters.contains("I")) << letters.join(' ').toStdString();

  // A search shows the hits; clearing it brings every contact back.
  picker->search("Maria");
  // The search is over when it is still active but no longer busy; checking only for not busy
  // could pass before the query has taken effect.
  ASSERT_TRUE(waitUntil([&] { return picker->searching() && !picker->busy(); }));
  ASSERT_TRUE(waitUntil([&] { return rowNamed(picker->rows(), "Maria Popescu") == 0; }));
  for (const auto& row : picker->rows())
    EXPECT_TRUE(row.toMap().value("name").toString().contains("Maria"));
  view_->settle();

  // The member's own contact leads to its relationship a moment later; the picker stays under it.
  ASSERT_TRUE(view_->clickWhenPressable("pickerRow0"));
  // Checked straight after the click, before waiting, because the relationship must not open
  // within the tap itself.
  EXPECT_FALSE(shows("relationshipPage")) << "the next sheet waits for the tap to settle";
  ASSERT_TRUE(waitUntil([&] { return shows("relationshipPage"); }));
  EXPECT_TRUE(shows("contactsPicker"));
  // The picker lives on under the relationship sheet, so its controller can still be used here.
  picker->clearSearch();
  EXPECT_FALSE(picker->searching());
  EXPECT_EQ(picker->rows().size(), rows.size());
}

// Pulled through its header, the CRM list fetches the CRM contacts again and says "refreshing"
// until they are in, then closes.
TEST_F(ContactPickers, TheCrmListsPullSaysRefreshingUntilTheCrmContactsAreIn) {
  AppPopup::openContactsPopupWidget(true, "crm");
  ASSERT_TRUE(waitUntil([&] { return shows("contactsPicker"); }));
  auto* picker = controllerOf<ContactsPopUpController>("contactsPicker");
  ASSERT_NE(picker, nullptr);
  // The load that comes with opening has to end first, so that the answer scripted below goes to
  // the pull and not to that load.
  ASSERT_TRUE(waitUntil([&] { return !picker->refreshing(); }));
  QQuickItem* list = view_->item("pickerCrmList");
  ASSERT_NE(list, nullptr);
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  // The gate holds the CRM's answer back for as long as the test wants, which makes the short
  // "refreshing" state last long enough to be checked.
  auto gate = std::make_shared<StubGate>();
  // An empty page with no next one, so a single answer completes the fetch.
  const Json none{
      {"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}};
  world->crm->script("GET", "contacts", StubResponse::json(none).heldBy(gate), 1);
  // Runs on every way out, also when an ASSERT returns early; otherwise a held answer and the
  // script would outlive this test, as the CRM service is shared by the whole program.
  const auto opened = qScopeGuard([&] {
    world->crm->clearScripts();
    gate->open();
  });
  // The check runs while the list is still pulled, when the header asks for the release.
  pullDown(*view_, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() > 0; })) << "the pull asks the CRM";
  view_->settle();
  EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
  EXPECT_GT(header->height(), 0) << "open while the CRM contacts load";
  gate->open();
  // Settling inside the condition lets the header's closing move on between checks.
  EXPECT_TRUE(waitUntil([&] {
    view_->settle();
    return header->height() == 0;
  })) << "closed once the CRM contacts are in";
}
TEST_F(ContactPickers, ACrmContactWithLeadsShowsThemAndJoinsTheNetworkThroughTheForm) {
  // Gives contact 102 of the service a lead with one opportunity; ids 9 and 31 are the ones the
  // later requests and taps go by.
  for (auto& c : world->fake->contacts)
    if (c["id"] == 102)
      c["leads"] = Json::array({Json{{"id", 9},
                                     {"name", "Fair lead"},
                                     {"owner", "Dana"},
                                     {"phone", 40733333333},
                                     {"opportunities", Json::array({Json{{"id", 31},
                                                                         {"name", "Licence"},
                                                                         {"product", "Suite"},
                                                                         {"owner", "Dana"},
                                                                         {"price", "900"}}})}}});
  ContactEntity older;
  older.firstName = "Olga";
  older.lastName = "Crm";
  older.phone = "+40755555555";
  ContactEntity newest = older;
  // An id together with a lead makes the row open the CRM details; without leads it would go to
  // the form, as in the row cases above.
  newest.id = 55;
  newest.firstName = "Nina";
  newest.phone = "+40766666666";
  newest.leadIds = {9};
  // Hands the list straight to the global controller, oldest first. The picker turns it round, so
  // Nina, given last, is row 0.
  contactsController().matchCrmContactList({older, newest});

  AppPopup::openContactsPopupWidget(true, "crm");
  ASSERT_TRUE(waitUntil([&] { return shows("contactsPicker"); }));
  auto* picker = controllerOf<ContactsPopUpController>("contactsPicker");
  ASSERT_NE(picker, nullptr);
  ASSERT_GE(picker->rows().size(), 2);
  EXPECT_EQ(picker->rows()[0].toMap().value("name"), "Nina Crm") << "the newest first";
  EXPECT_EQ(picker->rows()[1].toMap().value("name"), "Olga Crm");
  view_->settle();
  EXPECT_FALSE(view_->property("pickerAddButton", "visible").toBool()) << "no add in the CRM";
  view_->snapshot("relationship_crm_picker");

  ASSERT_TRUE(view_->clickWhenPressable("pickerRow0"));
  ASSERT_TRUE(waitUntil([&] { return shows("crmContactDetails"); }));
  EXPECT_EQ(sent("GET", "/contacts/crm/55/").size(), 1);
  view_->settle();
  view_->snapshot("relationship_crm_contact_details");

  // Its lead's opportunities, and the contacts related to one of them.
  ASSERT_TRUE(view_->clickWhenPressable("crmLeadViewAll0"));
  ASSERT_TRUE(waitUntil([&] { return shows("leadDetails"); }));
  view_->settle();
  view_->snapshot("relationship_lead_details");
  // Set before the tap, because the tap sends the request that this answers.
  world->fake->opportunityContacts[31] = {
      Json{{"id", 700}, {"first_name", "Rel"}, {"last_name", "One"}, {"phone", "+40777"}}};
  ASSERT_TRUE(view_->clickWhenPressable("opportunityRelatedContacts0"));
  ASSERT_TRUE(waitUntil([&] { return shows("relatedContact0"); }));
  EXPECT_EQ(sent("GET", "/opportunities/31/contacts/").size(), 1);
  // Two sheets lie over the CRM details, the related contacts and the lead, so it takes two steps
  // back to reach the button below.
  AppRouter::back();
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return !shows("leadDetails"); }));

  // "Add to contacts" closes the details and the picker, then the form opens with the contact.
  ASSERT_TRUE(view_->clickWhenPressable("crmAddToContacts"));
  ASSERT_TRUE(waitUntil([&] { return !shows("contactsPicker") && !shows("crmContactDetails"); }));
  ASSERT_TRUE(waitUntil([&] { return shows("addContactPage"); }));
  auto* sheet = controllerOf<AddContactController>("addContactPage");
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->form()->ready(); }));
  // The name comes from the service's contact and not from the tapped row, which was called "Nina
  // Crm".
  EXPECT_EQ(sheet->form()->displayName(), "Ion Rusu");
  EXPECT_FALSE(sheet->form()->editMode()) << "nothing is saved before the member saves";
}

// Scrolled down the CRM list, the member meets a contact renamed, the next contacts arriving and a
// contact opened: the row at the top stays the same item at the same place.
TEST_F(ContactPickers, TheCrmListKeepsItsPlaceAndItsRowsWhileRowsChange) {
  QList<ContactEntity> listed;
  for (int i = 0; i < 30; ++i) {
    ContactEntity c;
    c.firstName = QStringLiteral("Crm%1").arg(i);
    c.lastName = "Person";
    // Adding 1000 keeps the number at four digits, so each phone is distinct and of the same
    // length: contact 5 gets +40771001005.
    c.phone = QStringLiteral("+4077100%1").arg(1000 + i);
    c.id = 600 + i;
    c.leadIds = {9};  // each opens its CRM details over the picker
    listed << c;
  }
  contactsController().matchCrmContactList(listed);
  // The controller lives as long as the process, so these contacts would otherwise show up in
  // later tests.
  const auto cleared = qScopeGuard([] { contactsController().matchCrmContactList({}); });
  AppPopup::openContactsPopupWidget(true, "crm");
  ASSERT_TRUE(waitUntil([&] { return shows("contactsPicker"); }));
  auto* picker = controllerOf<ContactsPopUpController>("contactsPicker");
  ASSERT_NE(picker, nullptr);
  QQuickItem* list = view_->item("pickerCrmList");
  ASSERT_TRUE(list);
  // The list needs more than 400 pixels to scroll through; with less, the position set below would
  // lie beyond its end.
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    return list->property("contentHeight").toDouble() > list->height() + 400;
  }));
  // A list view's content needn't start at 0, so the position is counted from its origin.
  const double y = list->property("originY").toDouble() + 400;
  list->setProperty("contentY", y);
  view_->settle();
  // The guarded pointer turns null if the row's item is destroyed, so a list that rebuilds its
  // rows is noticed instead of leaving a dangling pointer.
  const QPointer<QQuickItem> top = topRow(list, "pickerCrmEntry");
  ASSERT_TRUE(top);
  const QString topName = top->property("row").toMap().value("name").toString();
  ASSERT_NE(top->property("index").toInt(), 0);
  const double topY = top->mapToItem(list, QPointF(0, 0)).y();
  // Compares scroll position, item, name and place on screen exactly. Looking at the name alone
  // would miss a row that was rebuilt or had shifted by some pixels.
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    view_->settle();
    EXPECT_EQ(list->property("contentY").toDouble(), y);
    EXPECT_EQ(topRow(list, "pickerCrmEntry"), top.data());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->property("row").toMap().value("name").toString(), topName);
    EXPECT_EQ(top->mapToItem(list, QPointF(0, 0)).y(), topY);
  };

  listed[2].firstName = "Renamed";  // shown low in the list: the newest come first
  contactsController().matchCrmContactList(listed);
  // The picker shows the list reversed: of 30 contacts the one at index 2 stands in row 29 - 2 =
  // 27.
  ASSERT_EQ(picker->rows()[27].toMap().value("name"), "Renamed Person");
  stays("a contact renamed");
  QList<ContactEntity> older;
  for (int i = 0; i < 10; ++i) {
    ContactEntity c = listed.first();
    c.firstName = QStringLiteral("Older%1").arg(i);
    c.phone = QStringLiteral("+4077200%1").arg(1000 + i);
    c.id = 700 + i;
    older << c;
  }
  // Older contacts go in front of the list and so come out at its end, in rows 30 to 39, below
  // what the member is looking at.
  contactsController().matchCrmContactList(older + listed);
  ASSERT_EQ(picker->rows().size(), 40);
  stays("older contacts arrived");
  // The service knows the contact at the top, with its lead.
  const QVariantMap shownRow = top->property("row").toMap();
  // A row holds the CRM's id under "crmId" if it has one, and otherwise under "id"; the service's
  // contact must carry the same number for the details to be found.
  const qint64 crmId =
      (shownRow.value("crmId").isNull() ? shownRow.value("id") : shownRow.value("crmId"))
          .toLongLong();
  world->fake->contacts << Json{{"id", 9000},
                                {"first_name", "Crm"},
                                {"last_name", "Person"},
                                {"phone", "+40779999999"},
                                {"crm_contact_id", crmId},
                                {"leads", Json::array({Json{{"id", 9},
                                                            {"name", "Fair lead"},
                                                            {"owner", "Dana"},
                                                            {"phone", 40733333333},
                                                            {"opportunities", Json::array()}}})}};
  const auto forgotten = qScopeGuard([this] {
    // A contact without an id yields null here, which doesn't equal 9000, so only the contact
    // added above is removed.
    world->fake->contacts.removeIf([](const Json& c) { return c.value("id", Json()) == 9000; });
  });
  picker->tapRow(top->property("index").toInt());
  ASSERT_TRUE(waitUntil([&] { return shows("crmContactDetails"); }));
  EXPECT_TRUE(shows("contactsPicker"));
  stays("a contact opened");
}

TEST_F(ContactPickers, RelatedContactsOfALeadOrAnOpportunityOpenTheFormAndSurviveAFailure) {
  world->fake->leadContacts[9] = {
      Json{{"id", 701}, {"first_name", "Lia"}, {"last_name", "Lead"}, {"phone", "+40781"}},
      Json{{"id", 702}, {"first_name", "Ben"}, {"last_name", "Lead"}, {"phone", "+40782"}}};
  AppPopup::openRelatedContactsPopupWidget(9, CrmOptionType::lead);
  // Waiting for the second row means that both contacts of the answer are in.
  ASSERT_TRUE(waitUntil([&] { return shows("relatedContact1"); }));
  auto* related = controllerOf<RelatedContactsController>("relatedContacts");
  ASSERT_NE(related, nullptr);
  EXPECT_EQ(sent("GET", "/leads/9/contacts/").size(), 1);
  EXPECT_EQ(related->contacts()[0].getFullName(), "Lia Lead") << "in the answer's order";
  EXPECT_FALSE(view_->property("relatedContactsEmpty", "visible").toBool());
  view_->settle();
  view_->snapshot("relationship_related_contacts");

  // A failed reload keeps the list; a kind other than a lead asks for an opportunity's.
  world->fake->failStatus = 500;
  related->initItems(9, 1);
  ASSERT_TRUE(waitUntil([&] { return !related->loadingState(); }));
  // The failure is lifted only once the reload has ended, and before the tap below, whose form may
  // need the service again.
  world->fake->failStatus.reset();
  EXPECT_EQ(related->contacts().size(), 2);
  // The request is recorded although it was answered with an error, which shows that kind 1 asked
  // for the opportunity's contacts.
  EXPECT_EQ(sent("GET", "/opportunities/9/contacts/").size(), 1);

  ASSERT_TRUE(view_->clickWhenPressable("relatedContact1"));
  ASSERT_TRUE(waitUntil([&] { return shows("addContactPage"); }));
  EXPECT_TRUE(shows("relatedContacts")) << "the list stays under the form";
  auto* sheet = controllerOf<AddContactController>("addContactPage");
  ASSERT_TRUE(waitUntil([&] { return sheet->form()->ready(); }));
  EXPECT_EQ(sheet->form()->displayName(), "Ben Lead");
}

TEST_F(ContactPickers, ThePhoneCountryTakesOnlyTheConfirmedPick) {
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, std::nullopt, false, false, {});
  ASSERT_TRUE(waitUntil([&] { return shows("addContactPage"); }));
  auto* form = controllerOf<AddContactController>("addContactPage")->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  view_->settle();
  const QString before = form->phone()->regionCode();
  // The region is looked up in the country table below and the result is dereferenced, so an empty
  // one must stop the test here.
  ASSERT_FALSE(before.isEmpty());

  // A tapped country is only staged: closing the picker keeps the field's country.
  ASSERT_TRUE(view_->clickWhenPressable("phoneCountryButton"));
  ASSERT_TRUE(waitUntil([&] { return shows("countryPicker"); }));
  auto* countries = controllerOf<SelectCountryController>("countryPicker");
  ASSERT_NE(countries, nullptr);
  // Collects every marked row among those listed now, so a second mark left behind after a pick
  // would show as an extra title.
  const auto marked = [&] {
    QStringList out;
    for (const auto& r : countries->rowMaps())
      if (r.toMap().value("selected").toBool()) out << r.toMap().value("title").toString();
    return out;
  };
  EXPECT_EQ(marked(), QStringList{getName(*findPhoneCountry(before))}) << "opens on the current";
  countries->searchText("+40");
  ASSERT_EQ(countries->rowMaps().size(), 1);
  view_->settle();
  view_->snapshot("relationship_country_picker");
  ASSERT_TRUE(view_->clickWhenPressable("countryRow0"));
  EXPECT_EQ(marked(), QStringList{"România"});
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return !shows("countryPicker"); }));
  EXPECT_EQ(form->phone()->regionCode(), before);

  // Confirmed, the picked country becomes the field's.
  ASSERT_TRUE(view_->clickWhenPressable("phoneCountryButton"));
  ASSERT_TRUE(waitUntil([&] { return shows("countryPicker"); }));
  // The reopened picker is a new page, so its controller is fetched again; the earlier pointer
  // belonged to the closed one.
  countries = controllerOf<SelectCountryController>("countryPicker");
  countries->searchText("+40");
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("countryRow0"));
  // The form's sheet is still open underneath, so the save button is looked up within the picker's
  // own sheet, found by climbing from its page, and not in the whole window.
  QQuickItem* frame = view_->item("countryPicker");
  while (frame && frame->objectName() != "networkingSheet") frame = frame->parentItem();
  ASSERT_TRUE(view_->click(below(frame, "sheetSave")));
  ASSERT_TRUE(waitUntil([&] { return !shows("countryPicker"); }));
  EXPECT_EQ(form->phone()->regionCode().toUpper(), "RO");
}

}  // namespace
