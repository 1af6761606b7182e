// The app-wide connectivity controller.
#include "localization/translations.h"
#include "ui_kit/controllers/base/internet_connection_controller.h"

#include "support/async.h"

#include "desktop/app_lifecycle.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

// Kinds come from a list that a test can replace, and checks counts how often the controller asks.
// That count tells an actual query apart from a state that merely stayed the same.
class FakeConnectivity : public ConnectivityService {
public:
  QList<ConnectionKind> kinds{ConnectionKind::wifi};
  int checks = 0;
  QList<ConnectionKind> checkConnectivity() override {
    ++checks;
    return kinds;
  }
  void change(QList<ConnectionKind> next) {
    // The new kinds are stored before the signal goes out. The signal carries no data, so a
    // listener that asks back while handling it must already find them.
    kinds = std::move(next);
    emit connectivityChanged();
  }
};

TEST(InternetConnectionControllerTest, OfflineOnlyWhenEveryConnectionIsOff) {
  struct Case {
    QList<ConnectionKind> kinds;
    bool connected;
  };
  const Case cases[] = {
      {{ConnectionKind::ethernet}, true},
      {{ConnectionKind::wifi, ConnectionKind::vpn}, true},
      {{ConnectionKind::other}, true},
      {{ConnectionKind::none}, false},
  };
  auto service = std::make_shared<FakeConnectivity>();
  auto controller = std::make_shared<InternetConnectionController>(service);
  controller->start();
  EXPECT_TRUE(controller->isConnected());
  // One controller goes through the cases in order and must follow inside the emit, as nothing is
  // waited for. The last case leaves it offline, and the check after close() depends on that.
  for (const Case& c : cases) {
    service->change(c.kinds);
    EXPECT_EQ(controller->isConnected(), c.connected);
  }
  controller->close();
  service->change({ConnectionKind::wifi});
  EXPECT_FALSE(controller->isConnected()) << "a closed controller stops following";
}

TEST(InternetConnectionControllerTest, ResumeAfterHideChecksTwiceResumeWithoutHideNever) {
  auto service = std::make_shared<FakeConnectivity>();
  auto controller = std::make_shared<InternetConnectionController>(service);
  controller->recheckDelayMs = 50;
  controller->start();
  // Starting may query the service by itself, so the counts below are relative to this one.
  const int base = service->checks;

  controller->onPaused();
  controller->onResumed();
  // The condition is never true, so this waits the full 120 ms. That is longer than the 50 ms
  // recheck delay, so a delayed check would have been counted too.
  waitUntil([] { return false; }, 120);
  EXPECT_EQ(service->checks, base);

  controller->onHidden();
  controller->onResumed();
  // The first check is made inside onResumed() itself; the second follows after recheckDelayMs.
  EXPECT_EQ(service->checks, base + 1);
  EXPECT_TRUE(waitUntil([&] { return service->checks == base + 2; }, 1000));
  controller->onResumed();  // the hide was consumed
  waitUntil([] { return false; }, 120);
  EXPECT_EQ(service->checks, base + 2);
  controller->close();
}

TEST(InternetConnectionControllerTest, TheMainWindowHiddenAndShownAgainChecksTheConnection) {
  // The lifecycle tracker, not Qt's application state (which on X11 never says hidden), tells
  // the controller the window went away and came back.
  auto& lifecycle = AppLifecycle::instance();
  // The tracker is one object for the whole process, so it is reset before and after the test to
  // keep window states from leaking between tests.
  lifecycle.resetForTesting();
  auto service = std::make_shared<FakeConnectivity>();
  auto controller = std::make_shared<InternetConnectionController>(service);
  controller->recheckDelayMs = 50;
  controller->start();
  lifecycle.setApplicationActive(true);
  lifecycle.setWindowShown(true);
  // Counted only after the window is active and shown, so a check caused by those first
  // transitions does not disturb the numbers.
  const int base = service->checks;
  lifecycle.setWindowShown(false);
  EXPECT_EQ(lifecycle.state(), AppLifecycleState::hidden);
  EXPECT_EQ(service->checks, base);
  lifecycle.setWindowShown(true);
  EXPECT_EQ(lifecycle.state(), AppLifecycleState::resumed);
  EXPECT_EQ(service->checks, base + 1);
  EXPECT_TRUE(waitUntil([&] { return service->checks == base + 2; }, 1000));
  controller->close();
  lifecycle.resetForTesting();
}

}  // namespace
