// The device manager: rows from sessions, platform reading, the subnet check, QR scans and the
// approval calls, against in-memory repositories.
#include "account/app_deep_link_actions.h"
#include "account/device_manager_controller.h"
#include "account_fakes.h"
#include "localization/translations.h"

#include "support/async.h"

#include <gtest/gtest.h>

namespace {

class DeviceManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerAccountFakes();
    world().reset();
    controller = std::make_shared<DeviceManagerController>();
    controller->interfaceAddresses = [] { return QStringList{"10.0.5.20", "fe80::1"}; };
    controller->start();
  }
  void TearDown() override { controller->close(); }
  static void settle(int ms = 30) {
    waitUntil([] { return false; }, ms);
  }
  std::shared_ptr<DeviceManagerController> controller;
};

TEST(DeviceManagerPlatformTest, PlatformTitleAndMobileFromUserAgentOrDeviceName) {
  struct Case {
    std::optional<QString> deviceName;
    std::optional<QString> userAgent;
    std::optional<QString> platform;
    bool mobile;
    const char* title;  // with the keys' English texts
  };
  const Case cases[] = {
      {std::nullopt, "Tarvo/3.1.0 (42; macos)", "macos", false, "desktop_app_on macOS"},
      {std::nullopt, "Tarvo/3.1.0 (42; iOS 17.2)", "ios", true, "mobile_app_on iOS"},
      {std::nullopt, "Tarvo/3.1.0 (42; Mac OS X)", "macos", false, "desktop_app_on macOS"},
      {std::nullopt, "tarvo/2.0 (7; linux; x86_64)", "linux", false, "desktop_app_on Linux"},
      {"Unknown Browser on Android", std::nullopt, "android", true, "mobile_app_on Android"},
      {"Chrome on iOS", std::nullopt, std::nullopt, true, "Chrome on iOS"},
      {"Firefox on Linux", "Mozilla/5.0", std::nullopt, false, "Firefox on Linux"},
      {QString(), std::nullopt, std::nullopt, false, "-"},
      {std::nullopt, std::nullopt, std::nullopt, false, "-"},
  };
  for (const Case& c : cases) {
    const std::string name = c.deviceName.value_or("none").toStdString() + " / " +
                             c.userAgent.value_or("none").toStdString();
    EXPECT_EQ(DeviceManagerController::appPlatform(c.deviceName, c.userAgent), c.platform) << name;
    EXPECT_EQ(DeviceManagerController::isMobile(c.deviceName, c.userAgent), c.mobile) << name;
    const QString title = DeviceManagerController::displayName(c.deviceName, c.userAgent);
    const QString expected = QString::fromUtf8(c.title);
    if (expected.startsWith("mobile_app_on") || expected.startsWith("desktop_app_on"))
      EXPECT_EQ(title, tr(expected.section(' ', 0, 0), {expected.section(' ', 1)})) << name;
    else
      EXPECT_EQ(title, expected) << name;
  }
}

TEST_F(DeviceManagerTest, RowsLeaveOutTheCurrentSessionAndThoseWithoutSignInMethod) {
  const AccountSessionEntity mine = session("s0", "password", true);
  AccountSessionEntity phone = session("s2", "qr_login");
  phone.deviceName = "Unknown Browser on Android";
  phone.ipAddress = "10.0.0.9";
  phone.createdAt = "2026-03-01T10:15:00Z";
  AccountSessionEntity laptop = session(std::nullopt, "google");
  laptop.deviceName = "Firefox";
  laptop.createdAt = "not a date";
  world().sessions = {mine, session("s1", std::nullopt), phone, laptop};
  controller->getSessions();
  ASSERT_TRUE(waitUntil([&] { return controller->sessions().size() == 2; }));
  const auto rows = controller->sessions();
  EXPECT_EQ(rows[0].id, "s2");
  EXPECT_TRUE(rows[0].isMobile);
  EXPECT_EQ(rows[0].ipAddress, "10.0.0.9");
  EXPECT_TRUE(rows[0].createdAt.has_value());
  EXPECT_EQ(rows[1].id, QString());
  EXPECT_EQ(rows[1].ipAddress, "-");
  EXPECT_FALSE(rows[1].createdAt.has_value());
  const QVariantList view = controller->sessionsForView();
  EXPECT_EQ(view[1].toMap().value("subtitle").toString(), "-");
  EXPECT_EQ(view[0].toMap().value("authLabelKey").toString(), "auth_method_qr_login");
  EXPECT_TRUE(world().journal.contains("syncActiveSessions"));

  world().sessions = {mine};
  world().publishSessions();
  ASSERT_TRUE(waitUntil([&] { return controller->sessions().isEmpty(); }));
}

TEST_F(DeviceManagerTest, SubnetIsTheFirstThreeDottedParts) {
  EXPECT_TRUE(controller->isOnSameSubnet("10.0.5.7"));
  EXPECT_FALSE(controller->isOnSameSubnet("10.0.6.7"));
  EXPECT_FALSE(controller->isOnSameSubnet("fe80::2"));
  EXPECT_FALSE(controller->isOnSameSubnet("10.0.5"));
}

TEST_F(DeviceManagerTest, OnlyQrLoginCodesWithBothValuesAreScanned) {
  world().scanResult.webDevice = WebDeviceEntity{"Chrome on Linux", "10.0.5.7", {}, {}, {}};
  int scanned = 0;
  for (const char* code : {"tarvo://qr-login?sid=s1", "https://tarvo.app/qr-login?sid=s1&n=n1",
                           "tarvo://callrecord?sid=s1&n=n1", "not a link at all %%"}) {
    controller->deepLinkFromQrCode(QString::fromUtf8(code),
                                   [&](const ScanQrAuthResultEntity&) { ++scanned; });
  }
  controller->deepLinkFromQrCode(std::nullopt, [&](const ScanQrAuthResultEntity&) { ++scanned; });
  settle();
  EXPECT_EQ(scanned, 0);
  EXPECT_FALSE(world().journal.join(",").contains("scanQrAuth"));

  controller->deepLinkFromQrCode(QStringLiteral("tarvo://qr-login?sid=s1&n=n1"),
                                 [&](const ScanQrAuthResultEntity&) { ++scanned; });
  ASSERT_TRUE(waitUntil([&] { return scanned == 1; }));
  EXPECT_TRUE(world().journal.contains("scanQrAuth s1 n1"));
  ASSERT_TRUE(controller->scannedDevice().has_value());
  EXPECT_EQ(*controller->scannedDevice(),
            (SessionDeviceViewItem{"s1", QStringLiteral("Chrome on Linux"),
                                   QStringLiteral("10.0.5.7"), true}));
}

// A call-recorder link may ask to approve only while the member has the device page in front and
// started a pairing there, once per start; the question names the device the service reports,
// never a fixed recorder name.
TEST_F(DeviceManagerTest, ACallRecorderLinkAsksOnlyOnThePairingTheMemberStarted) {
  world().scanResult.webDevice = WebDeviceEntity{"Chrome on Windows", "203.0.113.9", {}, {}, {}};
  AppDeepLinkActions actions;
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr);
  actions.startCallRecordApproval(QStringLiteral("s1"), QStringLiteral("n1"));  // page not open
  // The page in front, as a link opens it: links in a row ask nothing.
  controller->setExpectsCallRecord(true);
  EXPECT_EQ(DeviceManagerController::pageInFront(), controller.get());
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr);
  actions.startCallRecordApproval(QStringLiteral("s3"), QStringLiteral("n3"));
  actions.startCallRecordApproval(QStringLiteral("s3"), QStringLiteral("n3"));
  settle();
  EXPECT_FALSE(controller->scannedDevice().has_value());
  // The member starts a pairing on the page: one link is taken.
  controller->openScanner();
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), controller.get());
  actions.startCallRecordApproval(QStringLiteral("s2"), QStringLiteral("n2"));
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->scannedDevice().has_value(); }));
  EXPECT_EQ(controller->scannedDevice()->deviceName, QStringLiteral("Chrome on Windows"));
  EXPECT_EQ(controller->scannedDevice()->ipAddress, QStringLiteral("203.0.113.9"));
  // Scans reach the service in order: the first link never did.
  EXPECT_TRUE(world().journal.contains("scanQrAuth s2 n2"));
  EXPECT_FALSE(world().journal.join(",").contains("scanQrAuth s1"));
  EXPECT_FALSE(world().journal.join(",").contains("scanQrAuth s3"));
  controller->setExpectsCallRecord(false);
  EXPECT_EQ(DeviceManagerController::expectingCallRecord(), nullptr);
}

TEST_F(DeviceManagerTest, RefusedScanLeavesTheLastDevice) {
  world().scanFailure = ServerFailure(Json(nullptr), 410);
  bool scanned = false;
  controller->deepLinkFromQrCode(QStringLiteral("tarvo://qr-login?sid=s1&n=n1"),
                                 [&](const ScanQrAuthResultEntity&) { scanned = true; });
  settle(60);
  EXPECT_FALSE(scanned);
  EXPECT_FALSE(controller->scannedDevice().has_value());
}

TEST_F(DeviceManagerTest, ApprovalCarriesTheOrganisationOnlyWhenKnown) {
  bool done = false;
  controller->acceptConnect("s1", [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  world().organization = {QStringLiteral("acme"), 12};
  done = false;
  controller->acceptConnect("s2", [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  bool denied = false;
  controller->denyConnect("s3", [&] { denied = true; });
  ASSERT_TRUE(waitUntil([&] { return denied; }));
  QStringList calls;
  for (const QString& line : world().journal)
    if (line.startsWith("accept") || line.startsWith("deny")) calls << line;
  EXPECT_EQ(calls, (QStringList{"acceptQrAuth s1 none", "acceptQrAuth s2 12", "denyQrAuth s3"}));
}

TEST_F(DeviceManagerTest, RevokeCallsTheServiceThenSynchronises) {
  bool revoked = false;
  controller->revokeSession("s9", [&] { revoked = true; });
  ASSERT_TRUE(waitUntil([&] { return revoked; }));
  bool all = false;
  controller->revokeAllSessions([&] { all = true; });
  ASSERT_TRUE(waitUntil([&] { return all; }));
  settle();
  EXPECT_EQ(world().journal, (QStringList{"revokeSession s9", "syncActiveSessions",
                                          "revokeAllSessions", "syncActiveSessions"}));
}

}  // namespace
