// The desktop's animation switch, read from a stub settings portal on a private session bus.
#include "ui_kit/reduced_motion.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>

namespace {

// serve() registers the stub here and change() sends its signals from here; both must name the
// same path.
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");

// A portal of version 2 and later: ReadOne gives the value itself.
class StubPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
  // Starts as off, the opposite of what ReducedMotion assumes by itself, so a change in reduced()
  // shows that the answer was really read.
  bool animations = false;
public slots:
  // Qt exports the slot under its C++ name, so the capital R is part of the D-Bus call. Other keys
  // get an empty string, not an error.
  QDBusVariant ReadOne(const QString& group, const QString& key) {
    if (group == "org.gnome.desktop.interface" && key == "enable-animations")
      return QDBusVariant(animations);
    return QDBusVariant(QString());
  }
};

// An older portal: only Read, which wraps the value in one more variant.
class OldStubPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
  // With no ReadOne slot here, a call to it ends in an error, and the value can be had through
  // Read alone.
  QDBusVariant Read(const QString&, const QString&) {
    return QDBusVariant(QVariant::fromValue(QDBusVariant(false)));
  }
};

// Each test runs its own bus daemon. SetUp leaves its address in address_, which serve() and
// client() need to connect, so the session bus of the machine is not touched.
class ReducedMotionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // --print-address writes the address to standard output, where SetUp reads it. --nofork keeps
    // the daemon as this direct child, so that kill() in TearDown reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--print-address"),
                   QStringLiteral("--nofork")});
    ASSERT_TRUE(daemon_.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return daemon_.canReadLine(); }, 5000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  void TearDown() override {
    // Qt keeps connections by name. Without this the next test would get the old connection, to a
    // daemon that is gone, under the same name.
    QDBusConnection::disconnectFromBus(QStringLiteral("motion-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("motion-client"));
    daemon_.kill();
    daemon_.waitForFinished(3000);
  }
  // The object is registered before the service name, so whoever sees the name finds the object in
  // place. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  QDBusConnection serve(QObject* portal) {
    QDBusConnection server = QDBusConnection::connectToBus(address_, "motion-server");
    EXPECT_TRUE(server.registerObject(kPortalPath, portal, QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    return server;
  }
  // Asking again under the same name gives the same connection, which the probe in the last test
  // relies on.
  QDBusConnection client() { return QDBusConnection::connectToBus(address_, "motion-client"); }

  QProcess daemon_;
  QString address_;
};

TEST_F(ReducedMotionTest, FollowsTheDesktopsAnimationSwitch) {
  StubPortal portal;
  QDBusConnection server = serve(&portal);
  ReducedMotion motion;
  EXPECT_FALSE(motion.reduced()) << "animations are on until the desktop says otherwise";
  motion.watch(client());
  // The answer comes asynchronously, so it has to be waited for; stub and client share this
  // process and its event loop.
  ASSERT_TRUE(waitUntil([&] { return motion.reduced(); }));

  auto change = [&](const QString& key, bool value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kPortalPath, kSettings, QStringLiteral("SettingChanged"));
    // The signal carries group, key and the value in a variant, in that order.
    signal << QStringLiteral("org.gnome.desktop.interface") << key
           << QVariant::fromValue(QDBusVariant(value));
    server.send(signal);
  };
  change("enable-hot-corners", true);  // another setting changes nothing
  change("enable-animations", true);
  ASSERT_TRUE(waitUntil([&] { return !motion.reduced(); }));
}

TEST_F(ReducedMotionTest, AnOlderPortalIsReadThroughRead) {
  OldStubPortal portal;
  // The returned handle can be dropped: Qt holds the connection under its name until TearDown
  // disconnects it.
  serve(&portal);
  ReducedMotion motion;
  motion.watch(client());
  ASSERT_TRUE(waitUntil([&] { return motion.reduced(); }));
}

TEST_F(ReducedMotionTest, WithoutAPortalAnimationsStayOn) {
  ReducedMotion motion;
  motion.watch(client());
  QDBusConnection probe = client();
  // A round trip on the same connection: the portal's missing answer has arrived by then.
  probe.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "GetId"));
  // Delivers replies that have arrived but still wait in the event queue, so that the check below
  // comes after them.
  QCoreApplication::processEvents();
  EXPECT_FALSE(motion.reduced());
  // A value that is not a yes-or-no type gives no answer at all, instead of being read as on or
  // off.
  EXPECT_EQ(ReducedMotion::animationsEnabled(QVariant(QStringLiteral("yes"))), std::nullopt);
}

}  // namespace

#include "reduced_motion_test.moc"
