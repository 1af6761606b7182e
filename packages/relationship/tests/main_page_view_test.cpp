// The main page offscreen against the fake service: its start sequence, the tabs and the search
// field of the bottom bar, the refocus rule, and a snapshot.
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "networking_screen_fixture.h"
#include "relationship/address_book.h"
#include "relationship/networking_module.h"
#include "relationship/pages/home_controller.h"
#include "relationship_domain/usecases/usecases.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>

#include "support/async.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

using namespace networking;

namespace {

// Which list a reminder list shows: the contacts a link chose, else the search hits, else nothing
// while the member has no network, else the category's first entries.
TEST(RelationshipLists, ChosenContactsThenSearchHitsThenNothingWithoutANetwork) {
  const auto people = [](const QList<qint64>& ids) {
    QList<ContactViewItem> out;
    for (qint64 id : ids) {
      ContactViewItem c;
      c.id = id;
      out << c;
    }
    return out;
  };
  const auto ids = [](const QList<ContactViewItem>& list) {
    QList<qint64> out;
    for (const auto& c : list) out << c.id.value_or(0);
    return out;
  };
  struct Case {
    const char* what;
    int limit;
    bool searching;
    QList<qint64> chosen;
    bool networkEmpty;
    QList<qint64> shown;
  };
  const Case cases[] = {
      {"the category, cut to its limit", 2, false, {}, false, {1, 2}},
      {"the whole category", -1, false, {}, false, {1, 2, 3}},
      {"the chosen contacts, whole", 2, false, {7, 8, 9}, false, {7, 8, 9}},
      {"the chosen contacts, also without a network", 2, false, {7}, true, {7}},
      {"the chosen contacts over the search hits", -1, true, {7}, false, {7}},
      {"the search hits, also without a network", -1, true, {}, true, {1, 2, 3}},
      {"nothing without a network", 2, false, {}, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ids(relationshipList(people({1, 2, 3}), c.limit, c.searching, people(c.chosen),
                                   c.networkEmpty)),
              c.shown)
        << c.what;
}

class MainPageView : public NetworkingScreenTest {
protected:
  // The tutorial flags live in the program's one store, whatever an earlier test left there. A
  // member who has not passed a page's tour sees it start by itself once the page has loaded, and
  // its overlay covers the whole window: these tests are about the page behind it (each tour has
  // tests of its own), so the member here has passed every tour.
  void SetUp() override {
    NetworkingScreenTest::SetUp();
    storeTutorials(OnboardingStateEntity{"17", true, true, true, true});
    ASSERT_TRUE(waitUntil([] {
      return nomenclatureController().tutorialPassed(TutorialStep::home) &&
             nomenclatureController().tutorialPassed(TutorialStep::contacts);
    }));
  }
  void TearDown() override {
    NetworkingScreenTest::TearDown();
    // Back to a member who has passed none, as the other tests of this program expect.
    storeTutorials(OnboardingStateEntity{"17"});
    ASSERT_TRUE(
        waitUntil([] { return !nomenclatureController().tutorialPassed(TutorialStep::contacts); }));
  }
  static void storeTutorials(const OnboardingStateEntity& state) {
    runTask(getIt().get<SetTutorialsPassedUseCase>()->call(state), 20000);
    nomenclatureController().getTutorialState();
  }
  // Loads the page and records the steps its start runs.
  MainPageController* load() {
    registerNetworkingQml();
    view = openRegisteredPage("MainPage", {}, engine.get());
    if (!view || !view->root()) return nullptr;
    view->window()->resize(900, 700);
    view->root()->setProperty("width", 900);
    view->root()->setProperty("height", 700);
    return view->root()->property("controller").value<MainPageController*>();
  }
};

TEST_F(MainPageView, StartsInOrderAndFillsTheLists) {
  auto* controller = load();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->steps().contains("reminders"); }));
  EXPECT_EQ(controller->steps(), QStringList({"appUser", "nomenclature", "tab",
                                              "addressBookNotChosen", "contacts", "reminders"}));
  ASSERT_TRUE(waitUntil([] {
    return !contactsController().myNetworkingContacts().isEmpty() &&
           !nomenclatureController().templates().isEmpty() &&
           !remindersController().missedReminders().isEmpty();
  }));
  view->settle();
  EXPECT_EQ(view->text("miniAppNavBarTitle"), "Relationships");
  EXPECT_TRUE(view->property("networkingBottomNav", "visible").toBool());
  EXPECT_TRUE(view->property("networkingHomeTab", "visible").toBool());
  EXPECT_FALSE(view->property("networkingContactsTab", "visible").toBool());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  view->snapshot("relationship_main_page");
}

TEST_F(MainPageView, TabsAndTheSearchFieldSwitchTabs) {
  auto* controller = load();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->steps().contains("tab"); }));
  view->settle();
  QSignalSpy changes(controller, &MainPageController::tabIndexChanged);
  ASSERT_TRUE(view->click("bottomNavTab0"));
  EXPECT_EQ(changes.count(), 0) << "the tab already shown changes nothing";
  ASSERT_TRUE(view->click("bottomNavTab1"));
  EXPECT_EQ(controller->tabIndex(), 1);
  EXPECT_TRUE(view->property("networkingContactsTab", "visible").toBool());
  EXPECT_FALSE(view->property("networkingHomeTab", "visible").toBool());

  controller->onSelectBottomItem(0);
  view->settle();
  ASSERT_TRUE(view->clickWhenPressable("bottomNavSearchButton"));
  EXPECT_EQ(controller->tabIndex(), 1) << "opening the search shows the contacts";
  EXPECT_TRUE(view->property("bottomNavSearch", "visible").toBool());
  ASSERT_TRUE(waitUntil([&] {
    return view->property("bottomNavSearch", "opacity").toDouble() >= 1.0 &&
           view->property("bottomNavSearch", "x").toDouble() <= 16.0;
  }));
  view->snapshot("relationship_main_page_search");
  controller->search(QStringLiteral("Maria"));
  ASSERT_TRUE(waitUntil([] { return !searchContactsController().searchResults().isEmpty(); }));
  EXPECT_EQ(searchContactsController().searchResults().first().firstName, "Maria");
  // The search row's own button closes it (the tab row's, of the same name, is hidden now).
  ASSERT_TRUE(QMetaObject::invokeMethod(view->item("networkingBottomNav"), "toggleSearch"));
  EXPECT_FALSE(view->property("bottomNavSearch", "visible").toBool());
  EXPECT_EQ(controller->tabIndex(), 1) << "closing it leaves the contacts selected";
}

TEST_F(MainPageView, ARegainedFocusReloadsTheContactsOnce) {
  auto* controller = load();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->steps().contains("reminders"); }));
  const qsizetype before = controller->steps().size();
  controller->focusGained();
  EXPECT_EQ(controller->reloads(), 0) << "no loss before";
  controller->focusLost();
  controller->focusGained();
  controller->focusGained();
  EXPECT_EQ(controller->reloads(), 1);
  const QStringList again = controller->steps().mid(before);
  EXPECT_EQ(again, QStringList({"addressBookNotChosen", "contacts"}))
      << "a refocus reloads only the contacts";
}

TEST_F(MainPageView, SettingsIsAvailableAndClosingThePageClearsTheLinksCrmContacts) {
  QStringList bars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { bars << bar.title; });
  auto* controller = load();
  ASSERT_NE(controller, nullptr);
  view->settle();
  // The settings page itself opens in a window with a navigator (the settings pages' tests).
  ASSERT_TRUE(view->clickWhenPressable("networkingSettingsButton"));
  EXPECT_FALSE(bars.contains(Translations::instance().translate("feature_not_available")));
  AppRouter::setPresenter({});

  // While a link's CRM contacts are chosen they take the place of every reminder list.
  HomeController home;
  const QVariantList missed = home.missed();
  const auto ids = [](const QVariantList& rows) {
    QList<qint64> out;
    for (const auto& row : rows) out << row.toMap().value("id").toLongLong();
    return out;
  };
  QSignalSpy lists(&home, &HomeController::listsChanged);
  bool chosen = false;
  crmController().getCrmSelectedContacts({101}, [&] { chosen = true; });
  ASSERT_TRUE(waitUntil([&] { return chosen; }));
  EXPECT_EQ(crmController().selectedCrmContacts().size(), 1);
  EXPECT_FALSE(lists.isEmpty()) << "the lists are redrawn";
  for (const auto& rows : {home.missed(), home.upcoming(), home.thisWeek(), home.recent(),
                           home.missedAll(), home.searchResults()})
    EXPECT_EQ(ids(rows), QList<qint64>{101});
  view.reset();
  EXPECT_TRUE(crmController().selectedCrmContacts().isEmpty());
  EXPECT_EQ(ids(home.missed()), ids(missed)) << "the reminders are back";
}

}  // namespace
