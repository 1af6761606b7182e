// The biometric check against the real fingerprint daemon on a private system bus, its reader
// libfprint's virtual device and polkit a stand-in that allows the daemon's verify and enrol
// actions: an enrolled finger is let in, another is not, and so are the reader's absence, its
// removal, a cancelled check and too many mismatches.
#include "auth_data/biometrics/fprintd_biometric_device.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fprintd_service.h"

namespace {

QString described(const std::expected<bool, BiometricError>& outcome) {
  if (outcome) return *outcome ? QStringLiteral("match") : QStringLiteral("mismatch");
  switch (outcome.error().kind) {
    case BiometricError::Kind::noHardware:
      return QStringLiteral("no reader");
    case BiometricError::Kind::cancelled:
      return QStringLiteral("cancelled");
    case BiometricError::Kind::lockedOut:
      return QStringLiteral("locked out");
    case BiometricError::Kind::other:
      return QStringLiteral("other: ") + outcome.error().text;
  }
  return {};
}

class FprintdDevice : public ::testing::Test {
protected:
  void SetUp() override {
    QString why;
    if (!FprintdService::installed(&why)) GTEST_SKIP() << why.toStdString();
  }

  // Starts a check, and once the reader waits for a finger runs `then` (a scan, a cancel, the
  // reader's removal); gives the check's outcome.
  static QString check(FprintdBiometricDevice& device, const std::function<void()>& then) {
    bool waiting = false;
    QCoro::Task<std::expected<bool, BiometricError>> checking =
        device.authenticate([&waiting] { waiting = true; });
    const bool waited = waitUntil([&] { return waiting; }, 20000);
    if (!waited) return QStringLiteral("the reader never waited for a finger");
    then();
    return described(runTask(std::move(checking), 20000));
  }

  qint64 now = 0;
};

TEST_F(FprintdDevice, TheEnrolledFingerIsLetInAndAnotherIsNot) {
  FprintdService service;
  QString why;
  ASSERT_TRUE(service.start(&why)) << why.toStdString();
  FprintdBiometricDevice device(service.client(), [this] { return now; });
  EXPECT_TRUE(runTask(device.canCheckBiometrics(), 20000));
  EXPECT_TRUE(runTask(device.getAvailableBiometrics(), 20000).isEmpty())
      << "no finger is enrolled yet";
  ASSERT_TRUE(service.enrol(QStringLiteral("right-index"), &why)) << why.toStdString();
  EXPECT_TRUE(runTask(device.isDeviceSupported(), 20000));
  const QList<BiometricKind> kinds = runTask(device.getAvailableBiometrics(), 20000);
  EXPECT_TRUE(kinds.contains(BiometricKind::strong));
  EXPECT_TRUE(kinds.contains(BiometricKind::fingerprint));

  const struct {
    const char* print;
    const char* outcome;
  } cases[] = {{"right-index", "match"},
               {"left-thumb", "mismatch"},
               {"right-index", "match"},
               {"stranger", "mismatch"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.print);
    EXPECT_EQ(check(device, [&] { ASSERT_TRUE(service.scan(QLatin1String(c.print))); }),
              QLatin1String(c.outcome));
    EXPECT_FALSE(device.isChecking()) << "the reader goes back to the daemon after each check";
  }
}

TEST_F(FprintdDevice, ACancelledCheckLetsNobodyInAndFreesTheReader) {
  FprintdService service;
  QString why;
  ASSERT_TRUE(service.start(&why)) << why.toStdString();
  ASSERT_TRUE(service.enrol(QStringLiteral("right-index"), &why)) << why.toStdString();
  FprintdBiometricDevice device(service.client(), [this] { return now; });
  EXPECT_EQ(check(device, [&] { device.cancel(); }), "cancelled");
  // The reader was released: the next check claims it again and reads the finger.
  EXPECT_EQ(check(device, [&] { ASSERT_TRUE(service.scan(QStringLiteral("right-index"))); }),
            "match");
}

TEST_F(FprintdDevice, FiveMismatchesInARowLockTheCheckForAWhile) {
  FprintdService service;
  QString why;
  ASSERT_TRUE(service.start(&why)) << why.toStdString();
  ASSERT_TRUE(service.enrol(QStringLiteral("right-index"), &why)) << why.toStdString();
  FprintdBiometricDevice device(service.client(), [this] { return now; });
  const auto wrong = [&] { ASSERT_TRUE(service.scan(QStringLiteral("stranger"))); };
  // A match in between starts the count again.
  for (int i = 1; i < FprintdBiometricDevice::kMismatchesBeforeLockout; ++i)
    EXPECT_EQ(check(device, wrong), "mismatch") << i;
  EXPECT_EQ(check(device, [&] { ASSERT_TRUE(service.scan(QStringLiteral("right-index"))); }),
            "match");
  for (int i = 1; i < FprintdBiometricDevice::kMismatchesBeforeLockout; ++i)
    EXPECT_EQ(check(device, wrong), "mismatch") << i;
  EXPECT_EQ(check(device, wrong), "locked out");
  // While locked out the reader is not even asked.
  now += FprintdBiometricDevice::kLockoutMs - 1;
  EXPECT_EQ(described(runTask(device.authenticate(), 20000)), "locked out");
  now += 1;
  EXPECT_EQ(check(device, [&] { ASSERT_TRUE(service.scan(QStringLiteral("right-index"))); }),
            "match");
}

TEST_F(FprintdDevice, AReaderTakenAwayDuringTheCheckIsNoReader) {
  FprintdService service;
  QString why;
  ASSERT_TRUE(service.start(&why)) << why.toStdString();
  ASSERT_TRUE(service.enrol(QStringLiteral("right-index"), &why)) << why.toStdString();
  FprintdBiometricDevice device(service.client(), [this] { return now; });
  EXPECT_EQ(check(device, [&] { ASSERT_TRUE(service.unplug()); }), "no reader");
  EXPECT_FALSE(runTask(device.canCheckBiometrics(), 20000));
}

TEST_F(FprintdDevice, WithoutAReaderOrWithoutTheDaemonThereIsNothingToCheckWith) {
  FprintdService service(false);
  QString why;
  ASSERT_TRUE(service.start(&why)) << why.toStdString();
  FprintdBiometricDevice noReader(service.client(), [this] { return now; });
  EXPECT_FALSE(runTask(noReader.canCheckBiometrics(), 20000));
  EXPECT_TRUE(runTask(noReader.isDeviceSupported(), 20000)) << "the daemon is there";
  EXPECT_TRUE(runTask(noReader.getAvailableBiometrics(), 20000).isEmpty());
  EXPECT_EQ(described(runTask(noReader.authenticate(), 20000)), "no reader");

  // A system bus with no fingerprint daemon on it.
  FprintdBiometricDevice noDaemon(
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/system_bus_socket"),
                                    QStringLiteral("tarvo-no-system-bus")),
      [this] { return now; });
  EXPECT_FALSE(runTask(noDaemon.canCheckBiometrics(), 20000));
  EXPECT_FALSE(runTask(noDaemon.isDeviceSupported(), 20000));
  EXPECT_EQ(described(runTask(noDaemon.authenticate(), 20000)), "no reader");
  QDBusConnection::disconnectFromBus(QStringLiteral("tarvo-no-system-bus"));
}

}  // namespace
