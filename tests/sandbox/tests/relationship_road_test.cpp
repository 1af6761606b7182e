// The relationship mini-app's road through the real program: after signing in, the shell's apps
// section offers the member's "Relationships" tile; pressing it opens the mini-app's main page
// (its settings action and the contact search are there), which loads the member's relationship
// profile and contacts from the relationship service; its settings lead to the member's groups and
// to the member's card with the visit card. The contacts tab's road: its all-contacts section opens
// the picker, whose add button leads to a new contact in two steps; going back edits the same
// contact. The relationship page's remove question closes on a tap beside it and on Escape, and
// the contact form's phone field offers every region of the phone library with its dialling code.
// The settings' change-password row opens the account's change-password page: the new password is
// the one the next sign-in takes, the old one no longer is. A vCard file picked in the file dialog
// brings its people into all contacts, and withdrawing it takes them away; the visit card's e-mail
// reaches the mail program with the card's text, its link and its code; the new-contact form's
// tags and groups fields go with the contact it creates, and its second step keeps a specific
// reminder's note when the reminder is picked again and opens the repetition sheet from the series
// saved last. Controls are found by the names a screen reader speaks.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_core_service.h"
#include "support/fake_relationship_service.h"

// Named, so that its names stay its own beside the other roads in one unity build.
namespace relationship_road {
namespace {

using atspi_role::button;
using sign_in_road::translated;

QString en(const char* key) { return translated(QStringLiteral("en"), QLatin1String(key)); }

class RelationshipRoadTest : public RoadFixture {
protected:
  // A member who has not passed a page's tour sees it over the page by itself; the road skips it
  // as a person would, by the skip button that names the tour's first step (call under
  // ASSERT_NO_FATAL_FAILURE).
  void skipTour(const char* firstTitleKey) {
    std::optional<AccessibleTree::Element> skip;
    const auto find = [&] {
      skip.reset();
      for (const auto& b : tree->findAll(button, en("skip")))
        if (tree->description(b) == en(firstTitleKey)) skip = b;
      return skip.has_value();
    };
    ASSERT_TRUE(waitUntil(find, kPatienceMs)) << "no tour over the page (" << firstTitleKey << ")\n"
                                              << context();
    desktop->saveScreenshot(QStringLiteral("tour-") + QLatin1String(firstTitleKey));
    ASSERT_TRUE(desktop->click(skip->centre()));
    ASSERT_TRUE(waitUntil([&] { return !find(); }, kPatienceMs)) << "the tour stays\n" << context();
  }

  // Presses the button `opener` and picks `path` in the file dialog it opens, by typing the path
  // into the dialog's file name as a person would (call under ASSERT_NO_FATAL_FAILURE).
  void pickFile(const QString& opener, const QString& path, const QString& shots) {
    ASSERT_TRUE(press(button, opener)) << context();
    const auto open = tree->waitFor(button, QStringLiteral("Open"), kPatienceMs);
    ASSERT_TRUE(open) << "no file dialog\n" << context();
    const QRect window = desktop->windowGeometry(QStringLiteral("Tarvo"));
    EXPECT_TRUE(window.contains(open->centre())) << "the file dialog's Open is off the window";
    EXPECT_FALSE(tree->find(button, opener)) << "the question stays over the dialog";
    desktop->saveScreenshot(shots + QStringLiteral("3a-file-dialog"));
    const auto name = tree->waitFor(atspi_role::textField, QStringLiteral("File name:"), 2000);
    if (name) {
      ASSERT_TRUE(desktop->click(name->centre()));
    }
    ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+a")) && desktop->type(path) &&
                desktop->key(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return !tree->find(button, QStringLiteral("Open")); }, kPatienceMs))
        << "the file dialog stays\n"
        << context();
  }

  // Signs member A in, opens the relationship tile from the shell's apps and answers the
  // address-book question, until the main page has read the service (call under
  // ASSERT_NO_FATAL_FAILURE): with no `addressBook` the member declines it, with one the member
  // picks that vCard file in the file dialog. Screenshots are named after `shots`.
  void openMainPage(const QString& shots, const QString& addressBook = {}) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString failed =
        sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                             QLatin1String(Sandbox::kPasswordA), shots + QStringLiteral("1-"));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

    // The shell's apps section lists the member's applications, the relationship one with them.
    const auto apps = tree->waitFor(QStringLiteral("page tab"), en("apps"), kPatienceMs);
    ASSERT_TRUE(apps) << "no shell after the sign-in\n" << context();
    ASSERT_TRUE(desktop->click(apps->centre()));
    const auto tile = tree->waitFor(button, QStringLiteral("Relationships"), kPatienceMs);
    ASSERT_TRUE(tile) << "no relationship tile among the apps\n" << context();
    desktop->saveScreenshot(shots + QStringLiteral("2-apps"));
    EXPECT_FALSE(sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                    QStringLiteral("/users/current")))
        << "the relationship layer waits for its first opening\n"
        << context();
    ASSERT_TRUE(desktop->click(tile->centre()));

    // The main page: its settings action; without an address book it first offers to pick
    // one, and the member declines (Escape); then its start reads the service.
    ASSERT_TRUE(tree->waitFor(button, en("settings"), kPatienceMs))
        << "the tile opened no relationship main page\n"
        << context();
    ASSERT_TRUE(tree->waitFor(button, en("allow_access"), kPatienceMs))
        << "no address-book request\n"
        << context();
    desktop->saveScreenshot(shots + QStringLiteral("3-address-book-request"));
    if (addressBook.isEmpty())
      ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
    else
      ASSERT_NO_FATAL_FAILURE(pickFile(en("allow_access"), addressBook, shots));
    ASSERT_TRUE(waitUntil(
        [&] {
          return sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                    QStringLiteral("/contacts/"));
        },
        kPatienceMs))
        << context();
    // The member's relationship profile is read beside the contacts, in whichever order.
    EXPECT_TRUE(waitUntil(
        [&] {
          return sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                    QStringLiteral("/users/current"));
        },
        kPatienceMs))
        << context();
    desktop->saveScreenshot(shots + QStringLiteral("3-main-page"));
  }
};

TEST_F(RelationshipRoadTest, TheAppsTileOpensTheRelationshipMainPage) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("relationship-")));

  // ---- The home: the missed reminder's contact opens the relationship page.
  const auto row = tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs);
  ASSERT_TRUE(row) << "no missed reminder on the home\n" << context();
  desktop->saveScreenshot(QStringLiteral("relationship-4-home"));
  ASSERT_TRUE(desktop->click(row->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("mark_as_contacted"), kPatienceMs))
      << "the row opened no relationship page\n"
      << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                  QStringLiteral("/contacts/101/"));
      },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("relationship-5-relationship-page"));

  // ---- Settings: the sheet closes, the settings action opens the settings page, whose groups
  // row opens the groups sheet with the member's groups.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, en("mark_as_contacted")); }, kPatienceMs))
      << "the relationship page did not close\n"
      << context();
  const auto settings = tree->waitFor(button, en("settings"), kPatienceMs);
  ASSERT_TRUE(settings) << context();
  ASSERT_TRUE(desktop->click(settings->centre()));
  const auto groupsRow = tree->waitFor(button, en("groups"), kPatienceMs);
  ASSERT_TRUE(groupsRow) << "the settings action opened no settings page\n" << context();
  ASSERT_TRUE(tree->waitFor(button, en("message_templates"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("relationship-6-settings"));
  ASSERT_TRUE(desktop->click(groupsRow->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("add_group"), kPatienceMs))
      << "the groups row opened no groups sheet\n"
      << context();
  // The sheet lists the member's groups as the service holds them: both top groups, and the
  // subgroup under its group once that card is expanded; nothing says there are none.
  const auto work = tree->waitFor(button, QStringLiteral("Work"), kPatienceMs);
  ASSERT_TRUE(work) << "the member's groups are not on the groups sheet\n" << context();
  EXPECT_TRUE(tree->find(button, QStringLiteral("Family"))) << context();
  EXPECT_FALSE(tree->find(QStringLiteral("label"), en("no_groups"))) << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                 QStringLiteral("/groups/")))
      << "the groups were not fetched from the service\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("relationship-7-groups"));
  ASSERT_TRUE(desktop->click(work->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("add_subgroup"), kPatienceMs))
      << "the group card did not expand\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("relationship-8-group-expanded"));

  // ---- The member's card: the settings' account row opens it; its preview opens the visit card
  // with the QR code the service rendered, whose second mode is the e-mail form.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, en("add_group")); }, kPatienceMs))
      << "the groups sheet did not close\n"
      << context();
  const auto account = tree->waitFor(button, en("account_information"), kPatienceMs);
  ASSERT_TRUE(account) << context();
  ASSERT_TRUE(desktop->click(account->centre()));
  const auto preview = tree->waitFor(button, en("preview_card"), kPatienceMs);
  ASSERT_TRUE(preview) << "the account row opened no card\n" << context();
  EXPECT_TRUE(tree->find(button, en("share_card"))) << context();
  desktop->saveScreenshot(QStringLiteral("relationship-9-profile-card"));
  ASSERT_TRUE(desktop->click(preview->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("share_qr_code"), kPatienceMs))
      << "the preview opened no visit card\n"
      << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                 QStringLiteral("/users/qr-code-link/")))
      << context();
  desktop->saveScreenshot(QStringLiteral("relationship-10-visit-card"));
  const auto mailMode =
      tree->waitFor(atspi_role::radioButton, en("send_personal_card"), kPatienceMs);
  ASSERT_TRUE(mailMode) << context();
  ASSERT_TRUE(desktop->click(mailMode->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("send"), kPatienceMs)) << "no e-mail mode\n" << context();
  desktop->saveScreenshot(QStringLiteral("relationship-11-visit-card-mail"));
}

// The home stands in for its sections while its summary is on its way and fills them once it is
// in; the contacts tab lists its sections. Each is seen in the full window and in a narrow one.
TEST_F(RelationshipRoadTest, TheHomeLoadingAndLoadedAndTheContactsTabInAWideAndANarrowWindow) {
  auto& fake = sandbox->relationship();
  std::optional<FakeRelationshipService::HeldReads> summary;
  summary.emplace(fake, QStringLiteral("/statistics/home-summary/"));
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("widths-")));
  const QString window = QStringLiteral("Tarvo");
  const QSize wide(1280, 800);
  const QSize narrow(600, 800);
  const auto shoot = [&](const QString& name) {
    for (const QSize& size : {wide, narrow}) {
      ASSERT_TRUE(desktop->resizeWindow(window, size));
      ASSERT_TRUE(waitUntil([&] { return desktop->windowGeometry(window).width() == size.width(); },
                            kPatienceMs))
          << "the window did not take the width " << size.width() << "\n"
          << context();
      // The program lays itself out again at the new width before it is looked at.
      ASSERT_TRUE(tree->waitFor(button, en("settings"), kPatienceMs)) << context();
      desktop->saveScreenshot(name + QStringLiteral("-%1").arg(size.width()));
    }
    ASSERT_TRUE(desktop->resizeWindow(window, wide));
  };

  // ---- Loading: the summary is held; the reminders only come with the sections.
  ASSERT_TRUE(waitUntil([&] { return summary->gate->heldCount() > 0; }, kPatienceMs))
      << "the home asked for no summary\n"
      << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("Maria Popescu")))
      << "the sections came before the summary";
  ASSERT_NO_FATAL_FAILURE(shoot(QStringLiteral("relationship-home-loading")));

  // ---- Loaded: the summary comes, the sections and the missed reminder's contact follow.
  summary.reset();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs))
      << "no missed reminder on the home\n"
      << context();
  ASSERT_NO_FATAL_FAILURE(shoot(QStringLiteral("relationship-home-loaded")));

  // ---- The contacts tab's sections.
  const auto tab = tree->waitFor(QStringLiteral("page tab"), en("contacts"), kPatienceMs);
  ASSERT_TRUE(tab) << "no contacts tab\n" << context();
  ASSERT_TRUE(desktop->click(tab->centre()));
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  const auto mine = tree->waitFor(button, en("my_networking"), kPatienceMs);
  ASSERT_TRUE(mine) << "the contacts tab shows no sections\n" << context();
  const QImage closed = desktop->screenshot();
  ASSERT_TRUE(desktop->click(mine->centre()));
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Family"), kPatienceMs))
      << "my networking did not open onto the groups\n"
      << context();
  // The groups grow in white and then fade in; the sections are looked at once the last group's
  // header is drawn in a colour of its own and the sections stand still on the screen.
  const auto work = tree->waitFor(button, QStringLiteral("Work"), kPatienceMs);
  ASSERT_TRUE(work) << context();
  const QRect sections(QPoint(0, mine->extents.top()),
                       QPoint(wide.width() - 1, work->extents.bottom()));
  const QPoint workBox = work->extents.topLeft() + QPoint(60, work->extents.height() / 2);
  QImage last;
  EXPECT_TRUE(waitUntil(
      [&] {
        const QImage screen = desktop->screenshot();
        // Neither the page under the section before it opened nor the white of its box.
        if (screen.isNull() || screen.pixel(workBox) == 0xFFFFFFFF ||
            screen.pixel(workBox) == closed.pixel(workBox))
          return false;
        const QImage now = screen.copy(sections);
        const bool still = now == last;
        last = now;
        return still;
      },
      kPatienceMs))
      << "the sections never stood still\n"
      << context();
  ASSERT_NO_FATAL_FAILURE(shoot(QStringLiteral("relationship-contacts")));
}

TEST_F(RelationshipRoadTest, TheContactsTabAddsAContactAndEditsIt) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("contacts-")));
  auto& fake = sandbox->relationship();

  // ---- The contacts tab: its three sections; all contacts opens the A-Z picker.
  const auto tab = tree->waitFor(QStringLiteral("page tab"), en("contacts"), kPatienceMs);
  ASSERT_TRUE(tab) << "no contacts tab\n" << context();
  ASSERT_TRUE(desktop->click(tab->centre()));
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  const auto all = tree->waitFor(button, en("all_contacts"), kPatienceMs);
  ASSERT_TRUE(all) << "the contacts tab shows no sections\n" << context();
  const auto mine = tree->waitFor(button, en("my_networking"), kPatienceMs);
  EXPECT_TRUE(mine) << context();
  // Each header counts what it opens onto: the member's two contacts, the CRM's contacts and the
  // seeded groups' members (Family's Maria, Work's Ion).
  EXPECT_TRUE(
      waitUntil([&] { return tree->description(*all) == QStringLiteral("2"); }, kPatienceMs))
      << "all contacts counted " << tree->description(*all).toStdString() << "\n"
      << context();
  if (mine) {
    EXPECT_EQ(tree->description(*mine), QStringLiteral("2")) << context();
  }
  desktop->saveScreenshot(QStringLiteral("contacts-4-tab"));
  ASSERT_TRUE(desktop->click(all->centre()));
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs))
      << "the picker lists no contacts\n"
      << context();
  EXPECT_TRUE(tree->find(button, QStringLiteral("Ion Rusu"))) << context();
  desktop->saveScreenshot(QStringLiteral("contacts-5-picker"));

  // ---- Its add button: the menu, then the new-contact form.
  const auto add = tree->waitFor(button, en("add_a_new_contact"), kPatienceMs);
  ASSERT_TRUE(add) << context();
  ASSERT_TRUE(desktop->click(add->centre()));
  ASSERT_TRUE(waitUntil([&] { return tree->findAll(button, en("add_a_new_contact")).size() >= 2; },
                        kPatienceMs))
      << "the add button opened no menu\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("contacts-6-add-menu"));
  std::optional<AccessibleTree::Element> row;
  for (const auto& found : tree->findAll(button, en("add_a_new_contact")))
    if (found.centre() != add->centre()) row = found;
  ASSERT_TRUE(row) << context();
  ASSERT_TRUE(desktop->click(row->centre()));
  const auto fill = [&](const char* label, const QString& text) {
    const auto field = tree->waitFor(atspi_role::textField, en(label), kPatienceMs);
    if (!field) return false;
    return desktop->click(field->centre()) && desktop->key(QStringLiteral("ctrl+a")) &&
           desktop->type(text);
  };
  ASSERT_TRUE(fill("first_name", QStringLiteral("Vera"))) << "no form\n" << context();
  ASSERT_TRUE(fill("last_name", QStringLiteral("Lungu"))) << context();
  ASSERT_TRUE(fill("phone_number", QStringLiteral("69123456"))) << context();
  desktop->saveScreenshot(QStringLiteral("contacts-7-form"));

  // ---- Next creates the contact and shows the second step.
  const qsizetype posts =
      fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/")).size();
  const auto next = tree->waitFor(button, en("next"), kPatienceMs);
  ASSERT_TRUE(next) << context();
  ASSERT_TRUE(desktop->click(next->centre()));
  const auto back = tree->waitFor(button, en("go_back"), kPatienceMs);
  ASSERT_TRUE(back) << "no second step\n" << context();
  const auto created = fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/"));
  ASSERT_EQ(created.size(), posts + 1) << context();
  EXPECT_EQ(created.last().json()["first_name"], "Vera");
  EXPECT_EQ(created.last().json()["phone"], "+37369123456");
  ASSERT_NO_FATAL_FAILURE(skipTour("onboarding_recurrent_reminder_title"));
  desktop->saveScreenshot(QStringLiteral("contacts-8-second-step"));

  // ---- Back on the form the same contact is edited: the next save updates it.
  ASSERT_TRUE(desktop->click(back->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("next"), kPatienceMs)) << "no form again\n" << context();
  const auto first = tree->waitFor(atspi_role::textField, en("first_name"), kPatienceMs);
  ASSERT_TRUE(first) << context();
  EXPECT_EQ(tree->text(*first), QStringLiteral("Vera")) << "the form keeps the new contact";
  ASSERT_TRUE(fill("last_name", QStringLiteral("Lungu-Rusu"))) << context();
  desktop->saveScreenshot(QStringLiteral("contacts-9-edit"));
  const auto again = tree->waitFor(button, en("next"), kPatienceMs);
  ASSERT_TRUE(again) << context();
  ASSERT_TRUE(desktop->click(again->centre()));
  // The save updates the contact the first step created.
  qint64 id = 0;
  for (const auto& c : fake.contacts)
    if (c.value("first_name", std::string()) == "Vera") id = c.value("id", qint64(0));
  ASSERT_GT(id, 0) << context();
  const QString path = QStringLiteral("/contacts/%1/").arg(id);
  ASSERT_TRUE(waitUntil([&] { return !fake.requestsTo(QStringLiteral("PATCH"), path).isEmpty(); },
                        kPatienceMs))
      << "the edit was not sent\n"
      << context();
  EXPECT_EQ(fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/")).size(), posts + 1)
      << "no second contact\n"
      << context();
  ASSERT_TRUE(tree->waitFor(button, en("go_back"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("contacts-10-saved-edit"));
}

// The member's CRM contacts reach the network: the home suggests the CRM contact whose number
// the network lacks; tapping her opens the add-contact form filled with her, a double click on
// "next" creates her once, and the saved contact opens on the relationship page; the contacts
// tab's CRM header counts the CRM's three.
TEST_F(RelationshipRoadTest, ASuggestedCrmContactBecomesARelationship) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("suggestion-")));
  auto& fake = sandbox->relationship();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("crm"), QStringLiteral("GET"),
                                     QStringLiteral("/contacts"), kPatienceMs))
      << "the CRM's contacts were not read\n"
      << context();

  // ---- The home's suggested person: Irina, of the CRM, with a number outside the network.
  const auto person = tree->waitFor(button, QStringLiteral("Irina Pop"), kPatienceMs);
  ASSERT_TRUE(person) << "no suggested person on the home\n" << context();
  desktop->saveScreenshot(QStringLiteral("suggestion-4-home"));
  ASSERT_TRUE(desktop->click(person->centre()));
  const auto first = tree->waitFor(atspi_role::textField, en("first_name"), kPatienceMs);
  ASSERT_TRUE(first) << "the suggestion opened no form\n" << context();
  ASSERT_TRUE(waitUntil([&] { return tree->text(*first) == QStringLiteral("Irina"); }, kPatienceMs))
      << "the form is not filled with the suggested person\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("suggestion-5-prefilled-form"));

  // ---- Next, double-clicked, creates her once; skipping the second step leaves her in the
  // network.
  const qsizetype posts =
      fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/")).size();
  const auto next = tree->waitFor(button, en("next"), kPatienceMs);
  ASSERT_TRUE(next) << context();
  ASSERT_TRUE(desktop->doubleClick(next->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("go_back"), kPatienceMs)) << "no second step\n" << context();
  const auto created = fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/"));
  ASSERT_EQ(created.size(), posts + 1) << "a double click sent more than one contact\n"
                                       << context();
  EXPECT_EQ(created.last().json()["first_name"], "Irina");
  EXPECT_EQ(created.last().json()["last_name"], "Pop");
  EXPECT_EQ(created.last().json()["phone"], "+40721234567");
  ASSERT_NO_FATAL_FAILURE(skipTour("onboarding_recurrent_reminder_title"));
  const auto skip = tree->waitFor(button, en("skip"), kPatienceMs);
  ASSERT_TRUE(skip) << context();
  ASSERT_TRUE(desktop->click(skip->centre()));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, en("go_back")); }, kPatienceMs))
      << context();
  EXPECT_TRUE(
      waitUntil([&] { return !tree->find(button, QStringLiteral("Irina Pop")); }, kPatienceMs))
      << "a contact of the network is no longer suggested\n"
      << context();

  // ---- The contacts tab: the CRM header counts the CRM's contacts; all contacts lists Irina,
  // whose row opens her relationship page.
  const auto tab = tree->waitFor(QStringLiteral("page tab"), en("contacts"), kPatienceMs);
  ASSERT_TRUE(tab) << context();
  ASSERT_TRUE(desktop->click(tab->centre()));
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  const auto crm = tree->waitFor(button, en("crm"), kPatienceMs);
  ASSERT_TRUE(crm) << "no CRM section\n" << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto header = tree->find(button, en("crm"));
        return header && tree->description(*header) == QStringLiteral("3");
      },
      kPatienceMs))
      << "the CRM section counted " << tree->description(*crm).toStdString() << "\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("suggestion-6-crm-section"));
  const auto all = tree->waitFor(button, en("all_contacts"), kPatienceMs);
  ASSERT_TRUE(all) << context();
  ASSERT_TRUE(desktop->click(all->centre()));
  const auto row = tree->waitFor(button, QStringLiteral("Irina Pop"), kPatienceMs);
  ASSERT_TRUE(row) << "the saved contact is not among all contacts\n" << context();
  ASSERT_TRUE(desktop->click(row->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("mark_as_contacted"), kPatienceMs))
      << "the saved contact opened no relationship page\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("suggestion-7-relationship-page"));
}

TEST_F(RelationshipRoadTest, TheRemoveQuestionClosesFromOutsideAndThePhonePickerOffersHongKong) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("remove-")));

  // ---- The home's contact opens the relationship page; its "More" menu offers "Remove".
  const auto row = tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs);
  ASSERT_TRUE(row) << "no missed reminder on the home\n" << context();
  // The home's rows have "More" buttons of their own, under the page that opens.
  QList<QPoint> homeMores;
  for (const auto& found : tree->findAll(button, en("more"))) homeMores << found.centre();
  ASSERT_TRUE(desktop->click(row->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("mark_as_contacted"), kPatienceMs)) << context();
  // Opens the question through the page's own menu and waits for its card.
  const auto ask = [&]() -> std::optional<AccessibleTree::Element> {
    std::optional<AccessibleTree::Element> more;
    waitUntil(
        [&] {
          for (const auto& found : tree->findAll(button, en("more")))
            if (!homeMores.contains(found.centre())) more = found;
          return more.has_value();
        },
        kPatienceMs);
    if (!more || !desktop->click(more->centre())) return std::nullopt;
    const auto remove = tree->waitFor(button, en("remove"), kPatienceMs);
    if (!remove || !desktop->click(remove->centre())) return std::nullopt;
    return tree->waitFor(QStringLiteral("dialog"), en("delete_contact"), kPatienceMs);
  };
  auto question = ask();
  ASSERT_TRUE(question) << "the menu opened no remove question\n" << context();
  desktop->saveScreenshot(QStringLiteral("remove-4-question"));
  // A tap beside the card, level with it, halfway to the window's edge.
  const QPoint beside(question->extents.left() / 2, question->centre().y());
  ASSERT_TRUE(desktop->click(beside));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(QStringLiteral("dialog"), en("delete_contact")); },
                        kPatienceMs))
      << "a tap beside the question left it open\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("remove-5-closed-by-a-tap"));
  EXPECT_TRUE(tree->find(button, en("mark_as_contacted"))) << "the page under it stays\n"
                                                           << context();

  // ---- Asked again, Escape closes it, and only it.
  question = ask();
  ASSERT_TRUE(question) << "the question did not open a second time\n" << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(QStringLiteral("dialog"), en("delete_contact")); },
                        kPatienceMs))
      << "Escape left the question open\n"
      << context();
  EXPECT_TRUE(tree->find(button, en("mark_as_contacted"))) << context();
  desktop->saveScreenshot(QStringLiteral("remove-6-closed-by-escape"));
  EXPECT_FALSE(sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("DELETE"),
                                  QStringLiteral("/contacts/101/")))
      << "closing from outside removes nothing\n"
      << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, en("mark_as_contacted")); }, kPatienceMs))
      << context();

  // ---- The new-contact form's phone field: its country picker lists Hong Kong with "+852".
  const auto tab = tree->waitFor(QStringLiteral("page tab"), en("contacts"), kPatienceMs);
  ASSERT_TRUE(tab) << context();
  ASSERT_TRUE(desktop->click(tab->centre()));
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  const auto all = tree->waitFor(button, en("all_contacts"), kPatienceMs);
  ASSERT_TRUE(all) << context();
  ASSERT_TRUE(desktop->click(all->centre()));
  const auto add = tree->waitFor(button, en("add_a_new_contact"), kPatienceMs);
  ASSERT_TRUE(add) << context();
  ASSERT_TRUE(desktop->click(add->centre()));
  ASSERT_TRUE(waitUntil([&] { return tree->findAll(button, en("add_a_new_contact")).size() >= 2; },
                        kPatienceMs))
      << context();
  std::optional<AccessibleTree::Element> addRow;
  for (const auto& found : tree->findAll(button, en("add_a_new_contact")))
    if (found.centre() != add->centre()) addRow = found;
  ASSERT_TRUE(addRow) << context();
  ASSERT_TRUE(desktop->click(addRow->centre()));
  const auto country = tree->waitFor(button, en("select_country"), kPatienceMs);
  ASSERT_TRUE(country) << "the form has no country button\n" << context();
  ASSERT_TRUE(desktop->click(country->centre()));
  const auto search = tree->waitFor(atspi_role::textField, en("search"), kPatienceMs);
  ASSERT_TRUE(search) << "no country picker\n" << context();
  ASSERT_TRUE(desktop->click(search->centre()));
  ASSERT_TRUE(desktop->type(QStringLiteral("Hong")));
  const auto hongKong = tree->waitFor(button, QStringLiteral("Hong Kong"), kPatienceMs);
  ASSERT_TRUE(hongKong) << "the picker does not offer Hong Kong\n" << context();
  EXPECT_EQ(tree->description(*hongKong), QStringLiteral("+852")) << context();
  desktop->saveScreenshot(QStringLiteral("remove-7-country-picker-hong-kong"));
  ASSERT_TRUE(desktop->click(hongKong->centre()));
  // The pick is taken with the sheet's save button.
  const auto save = tree->waitFor(button, en("save"), kPatienceMs);
  ASSERT_TRUE(save) << context();
  ASSERT_TRUE(desktop->click(save->centre()));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto chosen = tree->find(button, en("select_country"));
        return chosen && tree->description(*chosen) == QLatin1String("+852");
      },
      kPatienceMs))
      << "the field did not take Hong Kong's code\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("remove-8-phone-field-hong-kong"));
}

TEST_F(RelationshipRoadTest, TheSettingsChangeThePasswordTheNextSignInTakes) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("password-")));
  const QString email = QLatin1String(Sandbox::kMemberA.email);
  const QString oldPassword = QLatin1String(Sandbox::kPasswordA);
  const QString newPassword = QStringLiteral("Quiet-Harbour-77");
  const auto fill = [&](const QString& name, const QString& text) {
    return sign_in_road::typeInto(*desktop, *tree, name, text);
  };
  const auto tokenRequests = [&] {
    qsizetype n = 0;
    for (const auto& r : sandbox->core().requests())
      if (r.method == "POST" && r.path == QLatin1String("/authorization/token/")) ++n;
    return n;
  };

  // ---- The settings' change-password row opens the change-password page.
  const auto settings = tree->waitFor(button, en("settings"), kPatienceMs);
  ASSERT_TRUE(settings) << context();
  ASSERT_TRUE(desktop->click(settings->centre()));
  const auto row = tree->waitFor(button, en("change_password"), kPatienceMs);
  ASSERT_TRUE(row) << "the settings have no change-password row\n" << context();
  desktop->saveScreenshot(QStringLiteral("password-4-settings"));
  ASSERT_TRUE(desktop->click(row->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::textField, en("your_password"), kPatienceMs))
      << "the row opened no change-password page\n"
      << context();
  // Empty, the page's button (below the fields) is grey, and assistive technology hears it so.
  {
    const auto emptyRepeat =
        tree->waitFor(atspi_role::textField, en("repeat_password"), kPatienceMs);
    ASSERT_TRUE(emptyRepeat) << context();
    int grey = 0;
    for (const auto& found : tree->findAll(button, en("change_password")))
      if (found.centre().y() > emptyRepeat->centre().y()) {
        ++grey;
        EXPECT_FALSE(found.has(AccessibleTree::Enabled))
            << "the empty page's button is heard active";
      }
    EXPECT_EQ(grey, 1) << context();
  }
  ASSERT_TRUE(fill(en("your_password"), oldPassword)) << context();
  ASSERT_TRUE(fill(en("create_password"), newPassword)) << context();
  ASSERT_TRUE(fill(en("repeat_password"), newPassword)) << context();
  desktop->saveScreenshot(QStringLiteral("password-5-change-page"));

  // ---- The page's button (below the fields) sends the change; the page closes on success.
  const auto repeat = tree->find(atspi_role::textField, en("repeat_password"));
  ASSERT_TRUE(repeat) << context();
  std::optional<AccessibleTree::Element> change;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& found : tree->findAll(button, en("change_password")))
          if (found.centre().y() > repeat->centre().y() && found.has(AccessibleTree::Enabled))
            change = found;
        return change.has_value();
      },
      kPatienceMs))
      << "the change-password button never became pressable\n"
      << context();
  ASSERT_TRUE(desktop->click(change->centre()));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::textField, en("your_password")); },
                        kPatienceMs))
      << "the change-password page did not close\n"
      << context();
  EXPECT_EQ(sandbox->core().members.value(email).password, newPassword)
      << "the core service did not take the new password";
  desktop->saveScreenshot(QStringLiteral("password-6-changed"));

  // ---- Sign out from the settings' header, through the confirmation.
  const auto logout = tree->waitFor(button, en("logout"), kPatienceMs);
  ASSERT_TRUE(logout) << context();
  ASSERT_TRUE(desktop->click(logout->centre()));
  const auto confirmation = tree->waitFor(atspi_role::dialog, en("logout"), kPatienceMs);
  ASSERT_TRUE(confirmation) << "no logout confirmation\n" << context();
  std::optional<AccessibleTree::Element> confirm;
  for (const auto& found : tree->findAll(button, en("logout")))
    if (confirmation->extents.contains(found.extents)) confirm = found;
  ASSERT_TRUE(confirm) << context();
  ASSERT_TRUE(desktop->click(confirm->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::textField, en("password"), kPatienceMs))
      << "no sign-in page after signing out\n"
      << context();

  // ---- The old password is refused: the sign-in page stays.
  const qsizetype before = tokenRequests();
  ASSERT_TRUE(fill(en("password"), oldPassword)) << context();
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(desktop->key(QStringLiteral("Return")));
  ASSERT_TRUE(waitUntil([&] { return tokenRequests() == before + 1; }, kPatienceMs)) << context();
  // The service's refusal is said over the page.
  EXPECT_TRUE(
      tree->waitForAlert(QStringLiteral("No active account found with the given credentials"),
                         alertsBefore, kPatienceMs))
      << context();
  EXPECT_FALSE(tree->find(button, en("account_settings"))) << "the old password signed in";
  EXPECT_TRUE(tree->find(atspi_role::textField, en("password"))) << context();
  desktop->saveScreenshot(QStringLiteral("password-7-old-refused"));

  // ---- The new one signs the member in.
  ASSERT_TRUE(fill(en("password"), newPassword)) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Return")));
  ASSERT_TRUE(tree->waitFor(button, en("account_settings"), kPatienceMs))
      << "the new password did not sign in\n"
      << context();
  EXPECT_EQ(tokenRequests(), before + 2);
  desktop->saveScreenshot(QStringLiteral("password-8-signed-in-again"));

  // Neither password is in anything the program wrote.
  const QString output = desktop->output();
  EXPECT_FALSE(output.contains(newPassword));
  EXPECT_FALSE(output.contains(oldPassword));
}

// Tags and groups chosen on a contact's relationship page are sent to the service, which keeps
// them: after the page is opened again, the contact shows the new tag and the new group.
TEST_F(RelationshipRoadTest, TagsAndGroupsChosenOnARelationshipStayAfterAReload) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("tags-")));
  auto& fake = sandbox->relationship();
  const auto openMaria = [&] {
    const auto row = tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs);
    return row && desktop->click(row->centre()) &&
           tree->waitFor(button, en("mark_as_contacted"), kPatienceMs).has_value();
  };
  ASSERT_TRUE(openMaria()) << "no relationship page for Maria\n" << context();
  // The picker's save: the one of the sheet that opened last, over the relationship page.
  const auto saveSheet = [&] {
    std::optional<AccessibleTree::Element> save;
    if (!waitUntil(
            [&] {
              const auto all = tree->findAll(button, en("save"));
              if (!all.isEmpty()) save = all.last();
              return !all.isEmpty();
            },
            kPatienceMs))
      return false;
    return desktop->click(save->centre());
  };
  const auto patches = [&] {
    return fake.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/contacts/101/"));
  };

  // ---- The tags row opens the tag picker; Mentor joins Friends.
  const auto addTags = tree->waitFor(button, en("add_tags"), kPatienceMs);
  ASSERT_TRUE(addTags) << "no tags row on the relationship page\n" << context();
  ASSERT_TRUE(desktop->click(addTags->centre()));
  const auto mentor = tree->waitFor(atspi_role::checkBox, QStringLiteral("Mentor"), kPatienceMs);
  ASSERT_TRUE(mentor) << "the tag picker lists no Mentor\n" << context();
  ASSERT_TRUE(desktop->click(mentor->centre()));
  desktop->saveScreenshot(QStringLiteral("tags-4-picker"));
  qsizetype sent = patches().size();
  ASSERT_TRUE(saveSheet()) << context();
  ASSERT_TRUE(waitUntil([&] { return patches().size() > sent; }, kPatienceMs))
      << "the tags were not sent\n"
      << context();
  EXPECT_EQ(patches().last().json()["tags"], Json::array({4, 5})) << context();

  // ---- The groups row opens the group picker; Work is chosen.
  const auto family = tree->waitFor(button, QStringLiteral("Family"), kPatienceMs);
  ASSERT_TRUE(family) << "no groups row on the relationship page\n" << context();
  ASSERT_TRUE(desktop->click(family->centre()));
  const auto work = tree->waitFor(atspi_role::radioButton, QStringLiteral("Work"), kPatienceMs);
  ASSERT_TRUE(work) << "the group picker lists no Work\n" << context();
  ASSERT_TRUE(desktop->click(work->centre()));
  desktop->saveScreenshot(QStringLiteral("tags-5-group-picker"));
  sent = patches().size();
  ASSERT_TRUE(saveSheet()) << context();
  ASSERT_TRUE(waitUntil([&] { return patches().size() > sent; }, kPatienceMs))
      << "the groups were not sent\n"
      << context();
  EXPECT_EQ(patches().last().json()["groups"], Json::array({1, 2})) << "Family and Work";

  // ---- Opened again, the page reads Maria from the service: the tag and the group are hers.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, en("mark_as_contacted")); }, kPatienceMs))
      << "the relationship page did not close\n"
      << context();
  ASSERT_TRUE(openMaria()) << context();
  EXPECT_TRUE(tree->waitFor(button, QStringLiteral("Mentor"), kPatienceMs))
      << "the tag is gone after a reload\n"
      << context();
  EXPECT_TRUE(tree->waitFor(button, QStringLiteral("Work"), kPatienceMs))
      << "the group is gone after a reload\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("tags-6-reloaded"));
}

// The address book follows the vCard file the member picked: picked in the file dialog the main
// page's question opens, its people join all contacts; withdrawn on the privacy sheet, they
// leave again, while the network's own contacts stay.
TEST_F(RelationshipRoadTest, APickedAddressBookBringsItsPeopleAndWithdrawingItTakesThemAway) {
  const QString book = dir.filePath(QStringLiteral("address-book.vcf"));
  QFile file(book);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ciobanu;Elena;;;\r\nFN:Elena Ciobanu\r\n"
      "TEL;TYPE=CELL:+37369000301\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Radu Munteanu\r\nTEL;TYPE=work:+37369000302\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Botnaru;Ana;;;\r\nFN:Ana Botnaru\r\n"
      "TEL:+37369000303\r\nEND:VCARD\r\n");
  file.close();
  const QStringList people{QStringLiteral("Elena Ciobanu"), QStringLiteral("Radu Munteanu"),
                           QStringLiteral("Ana Botnaru")};
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("address-book-"), book));

  // ---- The contacts tab: all contacts counts the network's two and the file's three, and lists
  // the file's people.
  const auto tab = tree->waitFor(QStringLiteral("page tab"), en("contacts"), kPatienceMs);
  ASSERT_TRUE(tab) << context();
  ASSERT_TRUE(desktop->click(tab->centre()));
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  const auto counted = [&](const QString& count) {
    return waitUntil(
        [&] {
          const auto all = tree->find(button, en("all_contacts"));
          return all && tree->description(*all) == count;
        },
        kPatienceMs);
  };
  ASSERT_TRUE(counted(QStringLiteral("5"))) << "the file's people were not counted\n" << context();
  desktop->saveScreenshot(QStringLiteral("address-book-4-tab"));
  ASSERT_TRUE(press(button, en("all_contacts"))) << context();
  // The list runs from A down and is longer than the sheet: its end shows once the member has
  // scrolled down to it.
  for (const QString& person : {people[2], people[0]})
    EXPECT_TRUE(tree->waitFor(button, person, kPatienceMs))
        << person.toStdString() << " is not among all contacts\n"
        << context();
  desktop->saveScreenshot(QStringLiteral("address-book-5-picker"));
  const auto top = tree->find(button, people[0]);
  ASSERT_TRUE(top) << context();
  ASSERT_TRUE(desktop->scroll(top->centre(), 10));
  for (const QString& person : {people[1], QStringLiteral("Maria Popescu")})
    EXPECT_TRUE(tree->waitFor(button, person, kPatienceMs))
        << person.toStdString() << " is not among all contacts scrolled down\n"
        << context();
  desktop->saveScreenshot(QStringLiteral("address-book-5-picker-end"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(button, people[1]); }, kPatienceMs))
      << "the picker did not close\n"
      << context();

  // ---- Settings, privacy: the address-book switch is on; pressing it withdraws the file.
  ASSERT_TRUE(press(button, en("settings"))) << context();
  ASSERT_TRUE(press(button, en("privacy"))) << "no privacy row\n" << context();
  const auto access = tree->waitFor(atspi_role::checkBox, en("contacts"), kPatienceMs);
  ASSERT_TRUE(access) << "no address-book switch\n" << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto shown = tree->find(atspi_role::checkBox, en("contacts"));
        return shown && shown->has(AccessibleTree::Checked);
      },
      kPatienceMs))
      << "the switch does not show the chosen file\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("address-book-6-privacy"));
  ASSERT_TRUE(desktop->click(access->centre()));
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto shown = tree->find(atspi_role::checkBox, en("contacts"));
        return shown && !shown->has(AccessibleTree::Checked);
      },
      kPatienceMs))
      << "the switch stays on after the withdrawal\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("address-book-7-withdrawn"));

  // ---- Back on the contacts tab: all contacts holds the network's two again, without the
  // file's people.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(press(button, en("back"))) << context();
  ASSERT_TRUE(counted(QStringLiteral("2"))) << "the file's people stayed counted\n" << context();
  ASSERT_TRUE(press(button, en("all_contacts"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Maria Popescu"), kPatienceMs)) << context();
  for (const QString& person : people)
    EXPECT_FALSE(tree->find(button, person)) << person.toStdString() << " stayed\n" << context();
  desktop->saveScreenshot(QStringLiteral("address-book-8-without-the-file"));
}

// The visit card's e-mail reaches the member's mail program: the card's e-mail mode hands it the
// subject, the recipient typed, the card's text with the link its QR code holds, and the code as
// "qr.png". The mail program here is one that writes down what it was given.
TEST_F(RelationshipRoadTest, TheVisitCardsEmailReachesTheMailProgramWithTheCardAndItsLink) {
  const QString bin = dir.filePath(QStringLiteral("bin"));
  const QString handed = dir.filePath(QStringLiteral("mail-program-arguments"));
  ASSERT_TRUE(QDir().mkpath(bin));
  QFile program(QDir(bin).filePath(QStringLiteral("xdg-email")));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  // Written whole, then renamed: the road never reads half of it.
  program.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + handed.toUtf8() + ".part' && mv '" +
                handed.toUtf8() + ".part' '" + handed.toUtf8() + "'\n");
  program.close();
  ASSERT_TRUE(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toUtf8() + ':' + path);
  struct PathBack {
    QByteArray path;
    ~PathBack() { qputenv("PATH", path); }
  } pathBack{path};
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("visit-card-")));

  // ---- Settings, the member's card, its preview: the visit card in its e-mail mode.
  ASSERT_TRUE(press(button, en("settings"))) << context();
  ASSERT_TRUE(press(button, en("account_information"))) << context();
  ASSERT_TRUE(press(button, en("preview_card"))) << "no member's card\n" << context();
  ASSERT_TRUE(press(atspi_role::radioButton, en("send_personal_card"))) << context();
  const auto email = tree->waitFor(atspi_role::textField, en("email"), kPatienceMs);
  ASSERT_TRUE(email) << "no e-mail field\n" << context();
  ASSERT_TRUE(desktop->click(email->centre()) && desktop->type(QStringLiteral("ion@example.org")));
  desktop->saveScreenshot(QStringLiteral("visit-card-4-mail-form"));
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(press(button, en("send"))) << context();

  // ---- What the mail program was given, and the card's snack bar.
  QStringList arguments;
  waitUntil(
      [&] {
        QFile in(handed);
        if (arguments.isEmpty() && in.open(QIODevice::ReadOnly))
          arguments = QString::fromUtf8(in.readAll()).split(QChar(0));
        return arguments.size() > 1;
      },
      kPatienceMs);
  ASSERT_GT(arguments.size(), 1) << "the mail program was not started\n" << context();
  const auto after = [&](const char* option) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    return at >= 0 ? arguments.value(at + 1) : QString();
  };
  EXPECT_EQ(after("--subject"), QStringLiteral("Visit card"));
  const QString body = after("--body");
  EXPECT_TRUE(body.contains(QStringLiteral("This is my visit card from Tarvo.")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("You can scan the QR code attached, or tap the link")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("https://cards.northwind.test/ana-avram")))
      << "the body lacks the code's link: " << body.toStdString();
  const QString attached = after("--attach");
  EXPECT_TRUE(attached.endsWith(QStringLiteral("/qr.png"))) << attached.toStdString();
  QFile picture(attached);
  EXPECT_TRUE(picture.open(QIODevice::ReadOnly) &&
              picture.readAll() == sandbox->relationship().shareCode)
      << "the attachment is not the member's code";
  EXPECT_TRUE(arguments.contains(QStringLiteral("ion@example.org"))) << "no recipient";
  EXPECT_TRUE(tree->waitForAlert(en("shared_visit_card"), alertsBefore, kPatienceMs))
      << "the card says nothing of the hand-over\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("visit-card-5-handed-over"));
}

// The new-contact form's tags and groups fields: each opens its picker, shows what was picked,
// and the contact the form creates carries both, as the service then holds it.
TEST_F(RelationshipRoadTest, TheNewContactFormsTagsAndGroupsFieldsGoWithTheContact) {
  ASSERT_NO_FATAL_FAILURE(openMainPage(QStringLiteral("fields-")));
  auto& fake = sandbox->relationship();
  ASSERT_TRUE(press(QStringLiteral("page tab"), en("contacts"))) << context();
  ASSERT_NO_FATAL_FAILURE(skipTour("all_contacts_title"));
  ASSERT_TRUE(press(button, en("all_contacts"))) << context();
  const auto add = tree->waitFor(button, en("add_a_new_contact"), kPatienceMs);
  ASSERT_TRUE(add) << context();
  ASSERT_TRUE(desktop->click(add->centre()));
  std::optional<AccessibleTree::Element> row;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& found : tree->findAll(button, en("add_a_new_contact")))
          if (found.centre() != add->centre()) row = found;
        return row.has_value();
      },
      kPatienceMs))
      << "the add button opened no menu\n"
      << context();
  ASSERT_TRUE(desktop->click(row->centre()));
  const auto first = tree->waitFor(atspi_role::textField, en("first_name"), kPatienceMs);
  ASSERT_TRUE(first) << "no form\n" << context();
  ASSERT_TRUE(desktop->click(first->centre()) && desktop->type(QStringLiteral("Dora")));
  const auto last = tree->waitFor(atspi_role::textField, en("last_name"), kPatienceMs);
  ASSERT_TRUE(last) << context();
  ASSERT_TRUE(desktop->click(last->centre()) && desktop->type(QStringLiteral("Ene")));
  const auto phone = tree->waitFor(atspi_role::textField, en("phone_number"), kPatienceMs);
  ASSERT_TRUE(phone) << context();
  ASSERT_TRUE(desktop->click(phone->centre()) && desktop->type(QStringLiteral("69777888")));
  // The fields below the form's fold: the wheel turns over the form until the field stands above
  // the sheet's buttons. The contacts tab behind the sheet has a groups button too: the sheet's
  // field is the last of that name.
  const auto field = [&](const char* key) {
    const auto all = tree->findAll(button, en(key));
    return all.isEmpty() ? std::optional<AccessibleTree::Element>() : all.last();
  };
  const auto scrollToAndPress = [&](const char* key) {
    for (int turn = 0; turn < 20; ++turn) {
      const auto next = tree->find(button, en("next"));
      const auto shown = field(key);
      if (next && shown && shown->extents.top() > 0 &&
          shown->extents.bottom() < next->extents.top() - 8) {
        waitUntil([] { return false; }, 300);  // the form coasts a moment after the last notch
        const auto settled = field(key);
        return settled && desktop->click(settled->centre());
      }
      if (!desktop->scroll(phone->centre(), 1)) return false;
      waitUntil([] { return false; }, 250);
    }
    return false;
  };
  // A picker's save: the one of the sheet that opened last.
  const auto saveSheet = [&] {
    std::optional<AccessibleTree::Element> save;
    return waitUntil(
               [&] {
                 const auto all = tree->findAll(button, en("save"));
                 if (!all.isEmpty()) save = all.last();
                 return !all.isEmpty();
               },
               kPatienceMs) &&
           // A sheet slides in: its button is pressed once it stands still.
           (save = tree->settle(*save, kPatienceMs)) && desktop->click(save->centre());
  };
  // A field's description names what it holds.
  const auto fieldHolds = [&](const char* key, const QString& value) {
    return waitUntil(
        [&] {
          const auto shown = field(key);
          return shown && tree->description(*shown) == value;
        },
        kPatienceMs);
  };

  // ---- The tags field: Mentor picked.
  ASSERT_TRUE(scrollToAndPress("tags")) << "no tags field\n" << context();
  ASSERT_TRUE(press(atspi_role::checkBox, QStringLiteral("Mentor"))) << context();
  desktop->saveScreenshot(QStringLiteral("fields-4-tag-picker"));
  ASSERT_TRUE(saveSheet()) << context();
  EXPECT_TRUE(fieldHolds("tags", QStringLiteral("Mentor"))) << context();

  // ---- The groups field: Work picked.
  ASSERT_TRUE(scrollToAndPress("groups")) << "no groups field\n" << context();
  ASSERT_TRUE(press(atspi_role::radioButton, QStringLiteral("Work"))) << context();
  desktop->saveScreenshot(QStringLiteral("fields-5-group-picker"));
  ASSERT_TRUE(saveSheet()) << context();
  EXPECT_TRUE(fieldHolds("groups", QStringLiteral("Work"))) << context();
  desktop->saveScreenshot(QStringLiteral("fields-6-form"));

  // ---- Next creates the contact with both; the service keeps them.
  const qsizetype posts =
      fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/")).size();
  ASSERT_TRUE(press(button, en("next"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("go_back"), kPatienceMs)) << "no second step\n" << context();
  const auto created = fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/contacts/"));
  ASSERT_EQ(created.size(), posts + 1) << context();
  EXPECT_EQ(created.last().json()["tags"], Json::array({5})) << created.last().json().dump();
  EXPECT_EQ(created.last().json()["groups"], Json::array({2})) << created.last().json().dump();
  Json kept;
  for (const auto& c : fake.contacts)
    if (c.value("first_name", std::string()) == "Dora") kept = c;
  // The service answers with the records the ids name.
  const auto ids = [](const Json& records) {
    Json out = Json::array();
    for (const auto& r : records) out.push_back(r.is_object() ? r.value("id", Json()) : r);
    return out;
  };
  EXPECT_EQ(ids(kept.value("tags", Json::array())), Json::array({5})) << kept.dump();
  EXPECT_EQ(ids(kept.value("groups", Json::array())), Json::array({2})) << kept.dump();
  ASSERT_NO_FATAL_FAILURE(skipTour("onboarding_recurrent_reminder_title"));
  desktop->saveScreenshot(QStringLiteral("fields-7-second-step"));
  // The step's own save, and the save of a sheet opened over the step (any other one).
  const auto stepSave = tree->waitFor(button, en("save"), kPatienceMs);
  ASSERT_TRUE(stepSave) << context();
  const auto sheetSave = [&]() -> std::optional<AccessibleTree::Element> {
    for (const auto& found : tree->findAll(button, en("save")))
      if (found.centre() != stepSave->centre()) return found;
    return std::nullopt;
  };
  // A sheet slides in: its save is pressed once, where it has come to rest and is heard active,
  // and that press sends. The save is grey until the sheet's choice reaches it, a moment after the
  // chip shows its mark; assistive technology hears it disabled until then, so the road waits for
  // it to be heard enabled, as a person waits for it to be drawn active.
  const auto saveOverStep = [&] {
    std::optional<AccessibleTree::Element> save;
    if (!waitUntil([&] { return (save = sheetSave()).has_value(); }, kPatienceMs)) return false;
    const qsizetype before = fake.requests().size();
    save = tree->waitUntilEnabled(*save, kPatienceMs);
    return save && desktop->click(save->centre()) &&
           waitUntil([&] { return fake.requests().size() > before; }, kPatienceMs);
  };

  // ---- The repetition field: a weekly series on Monday and Wednesday, shown once saved.
  const qsizetype reminderPosts =
      fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/reminders/")).size();
  ASSERT_TRUE(press(button, en("reminder_question"))) << "no repetition field\n" << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::checkBox, QStringLiteral("SU"), kPatienceMs)) << context();
  for (const char* day : {"TU", "TH", "FR", "SA", "SU"})
    ASSERT_TRUE(press(atspi_role::checkBox, QLatin1String(day))) << day << "\n" << context();
  desktop->saveScreenshot(QStringLiteral("fields-8-repetition-sheet"));
  ASSERT_TRUE(saveOverStep()) << context();
  const auto repetition = tree->waitFor(button, en("reminder_question_short"), kPatienceMs);
  ASSERT_TRUE(repetition) << "the field does not show the saved series\n" << context();
  EXPECT_FALSE(tree->description(*repetition).isEmpty()) << "the field names what repeats";
  const auto series = fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/reminders/"));
  ASSERT_EQ(series.size(), reminderPosts + 1) << context();
  EXPECT_EQ(series.last().json()["repetition_rule"]["BYDAY"], Json({"MO", "WE"}))
      << series.last().json().dump();
  desktop->saveScreenshot(QStringLiteral("fields-9-repetition-field"));
  // Opened again, the sheet starts from that series.
  ASSERT_TRUE(desktop->click(repetition->centre()));
  const auto monday = tree->waitFor(atspi_role::checkBox, QStringLiteral("MO"), kPatienceMs);
  ASSERT_TRUE(monday) << context();
  const auto ticked = [&](const char* day) {
    const auto box = tree->find(atspi_role::checkBox, QLatin1String(day));
    return box && box->has(AccessibleTree::Checked);
  };
  EXPECT_TRUE(waitUntil([&] { return ticked("MO") && ticked("WE"); }, kPatienceMs)) << context();
  EXPECT_FALSE(ticked("TU") || ticked("TH") || ticked("FR") || ticked("SA") || ticked("SU"))
      << "the sheet opened from another series\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("fields-10-repetition-reopened"));
  // The unit is a field whose menu offers day, week, month and year.
  ASSERT_TRUE(press(atspi_role::textField, en("day"))) << "no unit field\n" << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, en("year"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("fields-10b-repetition-unit-menu"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, en("year")); }, kPatienceMs))
      << context();
  ASSERT_TRUE(tree->find(atspi_role::checkBox, QStringLiteral("MO"))) << "the sheet stays open";
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::checkBox, QStringLiteral("MO")); },
                        kPatienceMs))
      << context();

  // ---- The specific reminder, picked twice: the second pick keeps the first pick's note.
  const auto stepNotes = tree->findAll(atspi_role::textField, en("notes"));
  const auto sheetNote = [&]() -> std::optional<AccessibleTree::Element> {
    for (const auto& found : tree->findAll(atspi_role::textField, en("notes"))) {
      bool known = false;
      for (const auto& before : stepNotes) known = known || before.centre() == found.centre();
      if (!known) return found;
    }
    return std::nullopt;
  };
  const auto pick = [&](const char* chip) {
    if (!press(atspi_role::comboBox, en("add_specific_reminder"))) return false;
    if (!tree->waitFor(atspi_role::checkBox, en(chip), kPatienceMs)) return false;
    return press(atspi_role::checkBox, en(chip));
  };
  ASSERT_TRUE(pick("tomorrow")) << "no reminder sheet\n" << context();
  std::optional<AccessibleTree::Element> note;
  ASSERT_TRUE(waitUntil([&] { return (note = sheetNote()).has_value(); }, kPatienceMs))
      << context();
  ASSERT_TRUE(desktop->click(note->centre()) &&
              desktop->type(QStringLiteral("Ask about the fair")));
  // The choice slides the sheet on to the date it gives; the choices leave once out of view.
  ASSERT_TRUE(
      waitUntil([&] { return !tree->find(atspi_role::checkBox, en("next_month")); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("fields-11-reminder-sheet"));
  ASSERT_TRUE(saveOverStep()) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        return fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/reminders/")).size() ==
               reminderPosts + 2;
      },
      kPatienceMs))
      << context();
  const Json firstPick =
      fake.requestsTo(QStringLiteral("POST"), QStringLiteral("/reminders/")).last().json();
  EXPECT_EQ(firstPick["message"], "Ask about the fair") << firstPick.dump();
  ASSERT_TRUE(waitUntil([&] { return !sheetNote(); }, kPatienceMs)) << context();

  ASSERT_TRUE(pick("next_week")) << context();
  ASSERT_TRUE(waitUntil([&] { return (note = sheetNote()).has_value(); }, kPatienceMs))
      << context();
  EXPECT_EQ(tree->text(*note), QStringLiteral("Ask about the fair")) << "the note came back";
  desktop->saveScreenshot(QStringLiteral("fields-12-reminder-again"));
  ASSERT_TRUE(saveOverStep()) << context();
  qint64 reminder = 0;
  for (const auto& r : fake.reminders)
    if (r.value("message", Json()) == "Ask about the fair") reminder = r.value("id", qint64(0));
  ASSERT_GT(reminder, 0) << context();
  const QString reminderPath = QStringLiteral("/reminders/%1/").arg(reminder);
  ASSERT_TRUE(
      waitUntil([&] { return !fake.requestsTo(QStringLiteral("PATCH"), reminderPath).isEmpty(); },
                kPatienceMs))
      << "the second pick changed no reminder\n"
      << context();
  const Json second = fake.requestsTo(QStringLiteral("PATCH"), reminderPath).last().json();
  EXPECT_EQ(second["message"], "Ask about the fair") << second.dump();
  for (const auto& r : fake.reminders) {
    if (r.value("id", qint64(0)) == reminder) {
      EXPECT_EQ(r["message"], "Ask about the fair");
    }
  }

  // ---- Saving the step closes the sheet; the relationship page follows.
  ASSERT_TRUE(waitUntil([&] { return !sheetNote(); }, kPatienceMs)) << context();
  const QString contactPath = QStringLiteral("/contacts/%1/").arg(kept.value("id", qint64(0)));
  const qsizetype patches = fake.requestsTo(QStringLiteral("PATCH"), contactPath).size();
  ASSERT_TRUE(desktop->click(stepSave->centre()));
  ASSERT_TRUE(waitUntil(
      [&] { return fake.requestsTo(QStringLiteral("PATCH"), contactPath).size() > patches; },
      kPatienceMs))
      << "the step was not saved\n"
      << context();
  EXPECT_TRUE(tree->waitFor(button, en("mark_as_contacted"), kPatienceMs))
      << "no relationship page after the save\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("fields-13-relationship-page"));
}

}  // namespace
}  // namespace relationship_road
