// The relationship mini-app as a member reaches it: "openNetworking" on the app-wide bus goes
// through the entry view to the module registry, which initialises the mini-app once and pushes a
// "MainPage" route on the main navigator each time; a page covering it and popped again makes it
// reload the contacts once. Against the fake relationship service over TLS on 127.0.0.1.
#include "app_shell/entry_controller.h"
#include "app_shell/modules.h"
#include "common/deployment_settings.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "object_store/store.h"
#include "relationship/address_book.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/networking_module.h"
#include "relationship_data/injector.h"
#include "relationship_data/repositories/repositories_impl.h"
#include "relationship_data/store/store_schema.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "reach_window.h"
#include "request_chain.h"
#include "support/async.h"
#include "support/fake_relationship_service.h"
#include "support/qml_view.h"
#include "support/test_certificates.h"

namespace {

// Lets queued work run for a moment (a wait, not a measurement).
void spinFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Every item of the scene with this objectName.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
  if (!item) return;
  if (item->objectName() == name) found << item;
  for (QQuickItem* child : item->childItems()) collect(child, name, found);
}

class NetworkingReach : public ::testing::Test {
protected:
  void SetUp() override {
    fake.seed();
    DeploymentSettings settings;
    settings.relationshipHost = fake.host();
    settings.coreHost = fake.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    Translations::instance().initialise();
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
    networking::AppCurrentUserController::setCoreUserLookup([] {
      CurrentUserModel member;
      member.userId = 17;
      return std::optional<CurrentUserModel>(member);
    });
  }
  void TearDown() override {
    DesktopWindows::instance().setMainWindow(nullptr);
    networking::AppCurrentUserController::setCoreUserLookup({});
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }
  int contactSyncs() const { return int(fake.requestsTo("GET", "/contacts/").size()); }

  FakeRelationshipService fake;
  QQmlEngine engine;
};

TEST_F(NetworkingReach, WithoutAMemberNothingRegistersAndNothingOpens) {
  ServiceLocator locator;
  ModuleRegistry registry({std::make_shared<NetworkingAppModule>()});
  EntryController entry(registry, locator, servicesFor(false));
  entry.openAppDelayMs = 0;
  entry.listen(rootPersistentController());
  auto* navigator = DesktopWindows::instance().mainNavigator();
  const QStringList before = navigator->routes();
  bool delivered = false;
  Subscription seen = rootPersistentController().eventBus.stream().listen(
      [&](const EventViewModel& event) { delivered |= event.tag == "openNetworking"; });
  rootPersistentController().addNewEvent({QStringLiteral("openNetworking"), {}});
  ASSERT_TRUE(waitUntil([&] { return delivered; }));
  spinFor(200);
  EXPECT_FALSE(locator.isRegistered<networking::TemplatesDataService>())
      << "the data layer did not register";
  EXPECT_FALSE(locator.isRegistered<objectstore::Store>(QStringLiteral("networkingAppStore")))
      << "the store stays closed";
  EXPECT_EQ(navigator->routes(), before);
  EXPECT_TRUE(fake.requests().isEmpty());
}

// How many of the mini-app's seven controllers are there.
int relationshipControllers() {
  const auto& r = ControllerRegistry::instance();
  return int(r.isRegistered<networking::AppCurrentUserController>()) +
         int(r.isRegistered<networking::GroupController>()) +
         int(r.isRegistered<networking::ContactsController>()) +
         int(r.isRegistered<networking::SearchContactsController>()) +
         int(r.isRegistered<networking::RemindersController>()) +
         int(r.isRegistered<networking::NomenclatureNetworkingController>()) +
         int(r.isRegistered<networking::CrmController>());
}

// A member who never opened the mini-app in this run signs out: the network an earlier run left
// in the store is cleared, and nothing of the mini-app starts for whoever comes next, until that
// member opens it.
TEST_F(NetworkingReach, ASignOutClearsTheStoreAndStartsNoControllerForTheNextMember) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  ensureRequestChain();
  {
    // What an earlier run left: a contact of the member who is signed in now.
    auto earlier = QCoro::waitFor(networking_store::openStore(
        objectstore::documentsDirectory() + '/' + networking_store::kStoreDirectoryName));
    networking_store::ContactBox contact;
    contact.contactId = 5;
    contact.firstName = QStringLiteral("Ana");
    contact.phone = QStringLiteral("+40700000005");
    earlier->box<networking_store::ContactBox>().put(contact);
  }
  auto& windows = DesktopWindows::instance();
  Navigator* navigator = windows.mainNavigator();
  auto view =
      QmlView::fromText(kMainWindow, {{"navigator", QVariant::fromValue(navigator)}}, &engine);
  ASSERT_TRUE(view && view->window());
  windows.setMainWindow(view->window());
  EntryController entry(moduleRegistry(), getIt(), servicesFor(true));
  entry.openAppDelayMs = 0;
  entry.listen(rootPersistentController());
  view->settle();

  MemberLifetime::instance().end(MemberEnd::signOut);
  const QString name = QStringLiteral("networkingAppStore");
  ASSERT_TRUE(waitUntil([&] {
    return getIt().isRegistered<objectstore::Store>(name) &&
           getIt().get<objectstore::Store>(name)->box<networking_store::ContactBox>().count() == 0;
  })) << "the earlier network is still in the store";
  view->settle();
  EXPECT_EQ(relationshipControllers(), 0) << "the clear started the mini-app's controllers";
  EXPECT_EQ(ControllerRegistry::instance().memberControllers(), 0);
  EXPECT_TRUE(fake.requests().isEmpty()) << "nothing asked the service for the next member";

  // The next member opens the mini-app: the seven are theirs from then on.
  rootPersistentController().addNewEvent({QStringLiteral("openNetworking"), {}});
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().contains("MainPage"); }));
  EXPECT_EQ(relationshipControllers(), 7);
  view->settle();
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return !navigator->routes().contains("MainPage"); }));
}

TEST_F(NetworkingReach, OpenedTwiceInitialisesOnceAndPushesTwoMainPages) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  ensureRequestChain();
  auto& windows = DesktopWindows::instance();
  Navigator* navigator = windows.mainNavigator();
  auto view =
      QmlView::fromText(kMainWindow, {{"navigator", QVariant::fromValue(navigator)}}, &engine);
  ASSERT_TRUE(view && view->window());
  windows.setMainWindow(view->window());
  EntryController entry(moduleRegistry(), getIt(), servicesFor(true));
  entry.openAppDelayMs = 0;
  entry.listen(rootPersistentController());
  view->settle();

  // An address book already chosen: the pages go straight on to synchronising.
  QTemporaryDir book;
  QFile card(book.filePath("people.vcf"));
  ASSERT_TRUE(card.open(QIODevice::WriteOnly));
  card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Pop\r\nTEL:+40700000000\r\nEND:VCARD\r\n");
  card.close();
  ASSERT_TRUE(QCoro::waitFor(networking::AddressBook::instance().choose(card.fileName())));
  const qsizetype before = navigator->routes().count("MainPage");
  rootPersistentController().addNewEvent({QStringLiteral("openNetworking"), {}});
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().count("MainPage") == before + 1; }));
  auto* user = &networking::appUserController();
  auto store = getIt().get<objectstore::Store>(QStringLiteral("networkingAppStore"));
  rootPersistentController().addNewEvent({QStringLiteral("openNetworking"), {}});
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().count("MainPage") == before + 2; }));
  EXPECT_EQ(&networking::appUserController(), user) << "the controllers were put once";
  EXPECT_EQ(getIt().get<objectstore::Store>(QStringLiteral("networkingAppStore")), store)
      << "the store was opened once";
  EXPECT_EQ(navigator->routes().last(), "MainPage");
  ASSERT_TRUE(waitUntil([&] { return contactSyncs() >= 2; })) << "each page synchronised";
  networking::AddressBook::instance().forget();
  view->settle();
  view->snapshot("relationship_main_page_on_the_navigator");

  // A page over the top main page (its settings, as its settings button opens them), popped
  // again: that main page reloads the contacts once.
  // Counted once the first pages' own reads (and those the forgotten address book set off) have
  // all come in, however late under load.
  for (int seen = -1; seen != contactSyncs();) {
    seen = contactSyncs();
    spinFor(300);
  }
  const int syncs = contactSyncs();
  networking::NetworkingAppRouter::openSettingsPage();
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().last() == "SettingsPage"; }));
  // Covered: no main page is shown any more.
  ASSERT_TRUE(waitUntil([&] {
    QList<QQuickItem*> pagesShown;
    collect(view->window()->contentItem(), QStringLiteral("networkingMainPage"), pagesShown);
    return pagesShown.size() == 2 && std::none_of(pagesShown.begin(), pagesShown.end(),
                                                  [](QQuickItem* p) { return p->isVisible(); });
  }));
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return contactSyncs() == syncs + 1; }));
  view->settle();
  spinFor(300);
  EXPECT_EQ(contactSyncs(), syncs + 1) << "one reload, by the page that came back";
  navigator->pop();
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().count("MainPage") == before; }));
}

}  // namespace
