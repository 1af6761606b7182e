// Time to the first frame of two relationship screens, against the fake relationship service over
// TLS on 127.0.0.1: the relationship page of a contact with 200 interactions and 100 reminders
// (aim: 150 ms), and the home of a network of 1,000 contacts whose reminder lists are filled
// (aim: 200 ms). Each figure is the median of several openings, from the call that opens the
// screen to the first frame drawn once its content is in. Not a test: the figures depend on the
// machine, and nothing here passes or fails on them.
#include "networking_world.h"
#include "relationship/address_book.h"
#include "relationship/networking_module.h"
#include "relationship/pages/home_controller.h"
#include "relationship/pages/relationship_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship_domain/dates.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    // Skips the address-book question: the member has answered it before.
    AddressBook::instance().forget();
    QElapsedTimer clock;
    clock.start();
    NetworkingAppRouter::openMainPage();
    waitUntil([&] { return view_->item("contactsPermissionPopup") != nullptr; }, 5000);
    AppRouter::back();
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
  std::printf(
      "relationship home, 1,000 contacts, to the first frame with its lists: median %.1f "
      "ms over %zu openings (aim 200; includes closing the address-book question)\n",
      median(times), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFile load(QStringLiteral("/proc/loadavg"));
  std::printf("cores %u, load before %s\n", std::thread::hardware_concurrency(),
              load.open(QIODevice::ReadOnly) ? load.readAll().trimmed().constData() : "unknown");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
