// Time to the first frame of two relationship screens, against the fake relationship service over
// TLS on 127.0.0.1: the relationship page of a contact with 200 interactions and 100 reminders
// (aim: 150 ms), and the home of a network of 1,000 contacts whose reminder lists are filled
// (aim: 200 ms). The contacts screens (scripts/bench-contacts, the `ContactScreens` cases): the
// contacts tab and the A-Z picker of 5,000 contacts in 50 groups (aim: 200 ms), and a 4000 x 3000
// photo cropped and compressed (aim: 400 ms). The mini-app's opening (scripts/bench-relationship-
// open, the `RelationshipOpen` case, alone in its process): the first opening — the relationship
// layer registered, its store opened, the seven controllers put and the main page pushed — to the
// main page's first frame, then openings with 5,000 contacts stored (aim: 300 ms), and one
// emission of those 5,000 contacts through the contacts controller's lists and sections (aim:
// 50 ms). Each screen figure is the median of several
// openings, from the call that opens the screen to the first frame drawn once its content is in.
// Not a test: the figures depend on the machine, and nothing here passes or fails on them.
#include "common/domain_resources/injector.h"
#include "common/time/local_zone.h"
#include "machine_context.h"
#include "networking_world.h"
#include "relationship/address_book.h"
#include "relationship/contacts/contact_pickers.h"
#include "relationship/contacts/contacts_page_controller.h"
#include "relationship/contacts/picture_picker.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/networking_module.h"
#include "relationship/pages/home_controller.h"
#include "relationship/pages/relationship_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship_data/remote/wire.h"
#include "relationship_domain/dates.h"
#include "relationship_domain/repositories/repositories.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/async.h"

using namespace networking;

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

Json busyContact(qint64 id) {
  Json interactions = Json::array();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (int i = 0; i < 200; ++i)
    interactions.push_back(Json{{"id", 10000 + i},
                                {"contact", id},
                                {"interaction_type", i % 3 == 0 ? "call" : "meeting"},
                                {"message", "Talked about the roadmap, part " + std::to_string(i)},
                                {"datetime", formatToUtcIso(now.addDays(-i)).toStdString()}});
  Json reminders = Json::array();
  for (int i = 0; i < 100; ++i)
    reminders.push_back(Json{{"id", 20000 + i},
                             {"contact", id},
                             {"status", "active"},
                             {"message", "Follow up " + std::to_string(i)},
                             {"datetime_start", formatToUtcIso(now.addDays(i + 1)).toStdString()}});
  return Json{{"id", id},
              {"first_name", "Elena"},
              {"last_name", "Busy"},
              {"phone", "+40733333333"},
              {"email", "elena@example.com"},
              {"general_notes", "Met at the conference"},
              {"interactions", interactions},
              {"reminders", reminders}};
}

class RelationshipScreens : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
  // The service's network of 5,000 contacts owned by the member, in 50 groups of 100.
  static void seedLargeNetwork(FakeRelationshipService& fake) {
    for (int g = 0; g < 50; ++g) {
      Json members = Json::array();
      for (int i = 0; i < 100; ++i) {
        const int n = g * 100 + i;
        // Names over every letter and a few outside A-Z, as a real address book has.
        const std::string first = std::string(1, char('A' + n % 26)) + "erson" + std::to_string(n);
        Json c{{"id", 40000 + n},
               {"user", "17"},
               {"first_name", n % 97 == 0 ? "9" + first : first},
               {"last_name", "Network"},
               {"phone", "+4075" + std::to_string(1000000 + n)},
               {"created_at", "2024-05-01"}};
        fake.contacts << c;
        if (i < 5) members.push_back(c);
      }
      fake.groups << Json{{"id", 900 + g},       {"title", "Group " + std::to_string(g)},
                          {"parent", 0},         {"user", "17"},
                          {"is_public", true},   {"contacts_count", 100},
                          {"contacts", members}, {"subgroups", Json::array()}};
    }
  }
  // Waits for `ready`, then for the next frame; the time from `start` to that frame, in ms.
  double toFirstFrame(const QElapsedTimer& start, const std::function<bool()>& ready) {
    if (!waitUntil(ready, 20000)) return -1;
    QQuickWindow* window = view_->window();
    bool swapped = false;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    waitUntil([&] { return swapped; }, 5000);
    QObject::disconnect(c);
    return double(start.nsecsElapsed()) / 1e6;
  }
  NetworkingWorld* world = nullptr;
};

// Every contact of the service into the member's store at once: the app's own sync stores one
// page of them, so a network this large reaches the store only over time.
void storeEveryContact(const FakeRelationshipService& fake) {
  ResponseContactsEntity page;
  for (const auto& c : fake.contacts) page.contacts << contactFromJson(c);
  page.count = page.contacts.size();
  runTask(getIt().get<ContactRepository>()->insertContactsToDb(page));
}

// The mini-app's opening, timed from its very first "openNetworking" in the process.
class RelationshipOpen : public RelationshipScreens {
protected:
  void SetUp() override {
    world = &NetworkingWorld::unopened();
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
  // From opening the main page (after `before`) to its first frame, in ms.
  double openMainPage(const std::function<void()>& before = {}) {
    QElapsedTimer clock;
    clock.start();
    if (before) before();
    NetworkingAppRouter::openMainPage();
    return toFirstFrame(clock, [&] { return view_->item("networkingMainPage") != nullptr; });
  }
  void closeMainPage() {
    // The address-book question, asked half a second after the page, goes with it.
    waitUntil([&] { return view_->item("contactsPermissionPopup") != nullptr; }, 3000);
    closeRoutes();
    waitUntil([&] { return view_->item("networkingMainPage") == nullptr; });
  }
};

TEST_F(RelationshipOpen, FirstOpeningThenWith5000StoredContactsAndOneEmission) {
  if (world->initialised)
    GTEST_SKIP() << "needs a process of its own: scripts/bench-relationship-open";
  seedLargeNetwork(*world->fake);
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  AddressBook::instance().forget();

  const double first = openMainPage([&] {
    world->initialised = true;
    ASSERT_TRUE(runTask(initNetworking(getIt())));
    RootBinding::dependencies();
  });
  ASSERT_GE(first, 0) << "the main page never showed";
  storeEveryContact(*world->fake);
  ASSERT_TRUE(waitUntil([] { return contactsController().allContacts().size() >= 5000; }, 60000));
  closeMainPage();

  std::vector<double> opens;
  for (int run = 0; run < 5; ++run) {
    const double ms = openMainPage();
    ASSERT_GE(ms, 0);
    opens.push_back(ms);
    closeMainPage();
  }

  // One emission of the 5,000 stored contacts: a new subscription answers at once with the
  // store's list, which the controller turns into its lists and the section counts.
  std::vector<double> emissions;
  for (int run = 0; run < 7; ++run) {
    bool counted = false;
    auto c = QObject::connect(&contactsController(), &ContactsController::sectionsChanged,
                              [&] { counted = true; });
    QElapsedTimer clock;
    clock.start();
    contactsController().streamContacts();
    waitUntil([&] { return counted; }, 20000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    ASSERT_TRUE(counted) << "the stream never emitted";
    ASSERT_GE(contactsController().section(kAllSection)->count, 5000);
    emissions.push_back(ms);
  }
  std::printf(
      "first \"openNetworking\" (layer registered, store opened, controllers put, page pushed) "
      "to the main page's first frame: %.1f ms (aim 300)\n"
      "main page opened again with 5,000 stored contacts, to its first frame: median %.1f ms over "
      "%zu openings (aim 300)\n"
      "one emission of 5,000 contacts through the contacts controller's lists and sections: "
      "median %.1f ms over %zu (aim 50)\n",
      first, median(opens), opens.size(), median(emissions), emissions.size());
}

TEST_F(RelationshipScreens, PageOfARelationshipWith200InteractionsAnd100Reminders) {
  world->fake->contacts << busyContact(700);
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    QElapsedTimer clock;
    clock.start();
    AppPopup::openRelationshipPopUpWidget(700, std::nullopt);
    const double ms = toFirstFrame(clock, [&] {
      QQuickItem* page = view_->item("relationshipPage");
      auto* controller =
          page ? page->property("controller").value<RelationshipController*>() : nullptr;
      return controller && controller->loaded();
    });
    ASSERT_GE(ms, 0) << "the page never showed the contact";
    if (run > 0) times.push_back(ms);  // the first opening also compiles the page's QML
    closeRoutes();
    waitUntil([&] { return view_->item("relationshipPage") == nullptr; });
  }
  std::printf(
      "relationship page, 200 interactions and 100 reminders, to its first frame: "
      "median %.1f ms over %zu openings (aim 150)\n",
      median(times), times.size());
}

TEST_F(RelationshipScreens, HomeOfANetworkOf1000Contacts) {
  auto& fake = *world->fake;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  static const char* statuses[] = {"missed", "active", "active", "completed"};
  for (int i = 0; i < 1000; ++i) {
    const qint64 id = 5000 + i;
    fake.contacts << Json{{"id", id},
                          {"first_name", "Person" + std::to_string(i)},
                          {"last_name", "Network"},
                          {"phone", "+4074" + std::to_string(1000000 + i)},
                          {"created_at", "2024-05-01"}};
    fake.reminders << Json{
        {"id", 30000 + i},
        {"contact", id},
        {"status", statuses[i % 4]},
        {"datetime_start",
         formatToUtcIso(now.addDays(i % 4 == 0 ? -(i % 30) - 1 : i % 30 + 1)).toStdString()}};
  }
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  // The member chose an address book before, so the page asks nothing and goes straight on.
  const QString addressBook = settingsDir.filePath(QStringLiteral("contacts.vcf"));
  {
    QFile file(addressBook);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Vecina\r\nN:Vecina;Ana;;;\r\n"
        "TEL;TYPE=CELL:+40721000000\r\nEND:VCARD\r\n");
  }
  // The book is read on its own thread; the choice is made before the timing starts.
  ASSERT_TRUE(QCoro::waitFor(AddressBook::instance().choose(addressBook)).has_value());
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    NetworkingAppRouter::openMainPage();
    const double ms = toFirstFrame(clock, [&] {
      QQuickItem* tab = view_->item("networkingHomeTab");
      auto* home = tab ? tab->property("controller").value<HomeController*>() : nullptr;
      return home && !home->missed().isEmpty() && !home->upcoming().isEmpty() &&
             view_->item("reminderContact0") != nullptr;
    });
    ASSERT_GE(ms, 0) << "the home never showed the lists";
    if (run > 0) times.push_back(ms);
    closeRoutes();
    waitUntil([&] { return view_->item("networkingHomeTab") == nullptr; });
  }
  AddressBook::instance().forget();
  std::printf(
      "relationship home, 1,000 contacts, to the first frame with its lists: median %.1f "
      "ms over %zu openings (aim 200; the address book chosen before, so nothing is asked)\n",
      median(times), times.size());
}

// A network of 5,000 contacts in 50 groups of 100, and the member's own store filled with them.
class ContactScreens : public RelationshipScreens {
protected:
  void SetUp() override {
    RelationshipScreens::SetUp();
    seedLargeNetwork(*world->fake);
    storeEveryContact(*world->fake);
    ContactsPageController warm;
    warm.start();
    waitUntil([] { return contactsController().allContacts().size() >= 5000; }, 60000);
  }
};

TEST_F(ContactScreens, ContactsTabOf5000ContactsIn50Groups) {
  ASSERT_GE(contactsController().allContacts().size(), 5000);
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    auto tab = QmlView::fromUrl(QUrl(AppPopup::contentUrl(QStringLiteral("ContactsPage"))), {},
                                engine_.get());
    tab->window()->resize(520, 760);
    tab->root()->setProperty("width", 520);
    tab->root()->setProperty("height", 760);
    tab->show();
    auto* controller = tab->root()->property("controller").value<ContactsPageController*>();
    view_.swap(tab);
    const double ms = toFirstFrame(clock, [&] {
      return controller && controller->groupsLoaded() && controller->rows().size() >= 3;
    });
    view_.swap(tab);
    ASSERT_GE(ms, 0) << "the tab never showed its sections";
    if (run > 0) times.push_back(ms);
  }
  std::printf(
      "contacts tab, 5,000 contacts in 50 groups, to its first frame: median %.1f ms over %zu "
      "openings (aim 200)\n",
      median(times), times.size());
}

TEST_F(ContactScreens, AzPickerOf5000Contacts) {
  ASSERT_GE(contactsController().allContacts().size(), 5000);
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    AppPopup::openContactsPopupWidget(false, QStringLiteral("all_contacts"));
    const double ms = toFirstFrame(clock, [&] {
      QQuickItem* page = view_->item("contactsPicker");
      auto* picker =
          page ? page->property("controller").value<ContactsPopUpController*>() : nullptr;
      return picker && picker->rows().size() >= 5000 && view_->item("pickerRow0") != nullptr;
    });
    ASSERT_GE(ms, 0) << "the picker never showed the contacts";
    if (run > 0) times.push_back(ms);
    closeRoutes();
    waitUntil([&] { return view_->item("contactsPicker") == nullptr; });
  }
  std::printf(
      "A-Z picker, 5,000 contacts, to its first frame: median %.1f ms over %zu openings "
      "(aim 200)\n",
      median(times), times.size());
}

TEST(ContactPhoto, Of4000x3000CroppedAndCompressed) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("camera.jpg"));
  {
    // A photo's worth of detail: gradients and shapes, so the encoder has real work.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i)
      painter.fillRect((i * 97) % 3900, (i * 53) % 2900, 100, 100,
                       QColor::fromHsv(i % 360, 200, 200));
    painter.end();
    ASSERT_TRUE(image.save(source, "JPEG", 92));
  }
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    QElapsedTimer clock;
    clock.start();
    const auto prepared = PicturePicker::prepare(source, QRect(500, 0, 3000, 3000));
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    ASSERT_TRUE(prepared.has_value()) << prepared.error().toStdString();
    QFile::remove(*prepared);
    if (run > 0) times.push_back(ms);
  }
  std::printf(
      "photo, 4000 x 3000 cropped to a square and compressed: median %.1f ms over %zu runs "
      "(aim 400)\n",
      median(times), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LocalZoneFollower localZone;  // as the program does
  printMachineContext();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
