// A message notification tapped at the widths a member's window may have: signed in and then given
// 600 x 760 (the compact workspace) or 1280 x 820 (the desktop shell), the member puts the main
// window away and works elsewhere when Bogdan writes; the desktop's notification server shows the
// notification, and its default action, invoked on the session bus as the server sends it, brings
// the main window back with his conversation open. The launcher badge carries the unread count at
// both widths, before the message, with it, and once the opened conversation was read.
#include "sandbox/launcher_badge_listener.h"
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/stub_notification_server.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace notification_tap_road {
namespace {

const QString kPane = QStringLiteral("panel");
const QString kBogdan = QStringLiteral("Bogdan Barbu");

class NotificationTapRoadTest : public RoadFixture, public ::testing::WithParamInterface<int> {
protected:
  NotificationTapRoadTest() { windowSize = QSize(1280, 820); }
  QString shot(const char* what) const {
    return QStringLiteral("notification-tap-%1-%2").arg(GetParam()).arg(QLatin1String(what));
  }
  QRect mainWindow() const { return desktop->windowGeometry(QStringLiteral("Tarvo")); }
  // The launcher badge's last count, -1 before any.
  static qint64 lastCount(const LauncherBadgeListener& launcher) {
    const auto updates = launcher.updates();
    return updates.isEmpty() ? -1 : updates.last().count;
  }
};

TEST_P(NotificationTapRoadTest, ATappedNotificationOpensItsConversationAndTheBadgeCounts) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString bus = desktop->sessionBusAddress();
  LauncherBadgeListener launcher(bus);
  ASSERT_TRUE(launcher.isListening());
  // The desktop's notification server, on this start's bus.
  StubNotificationServer notifications;
  const QString server = QStringLiteral("notification-tap-server");
  ASSERT_TRUE(serveNotificationsOn(bus, server, notifications));

  const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                              QLatin1String(Sandbox::kPasswordA), shot("sign-in-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const QSize size(GetParam(), GetParam() < 900 ? 760 : 820);
  ASSERT_TRUE(resizeTo(size)) << context();
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(Sandbox::personalChannelOfA()).isEmpty(); },
      kPatienceMs))
      << context();
  // Seeded: two unread messages from Bogdan and one in design review.
  ASSERT_TRUE(waitUntil([&] { return lastCount(launcher) == 3; }, kPatienceMs))
      << "the launcher badge at " << GetParam() << " px: " << lastCount(launcher) << "\n"
      << context();

  // The member puts the main window away (Ctrl+W hides it) and works elsewhere; Bogdan writes: a
  // notification, and the badge counts it.
  ASSERT_TRUE(waitUntil([&] { return windowActive(); }, kPatienceMs)) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+w")));
  ASSERT_TRUE(waitUntil([&] { return mainWindow().isEmpty(); }, kPatienceMs))
      << "the main window did not go away\n"
      << context();
  ASSERT_TRUE(desktop->switchAway());
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kDirectConversation),
                               QStringLiteral("Are you there?")));
  ASSERT_TRUE(waitUntil([&] { return !notifications.posted.isEmpty(); }, kPatienceMs))
      << "no desktop notification for B's message\n"
      << context();
  EXPECT_TRUE(notifications.posted.last().actions.contains(QStringLiteral("default")))
      << notifications.posted.last().actions.join(u',').toStdString();
  const uint shown = notifications.nextId - 1;
  ASSERT_TRUE(waitUntil([&] { return lastCount(launcher) == 4; }, kPatienceMs)) << context();

  // The member clicks the notification: the server says so on the bus, and the main window comes
  // back, at its size, with his conversation open.
  QDBusMessage invoked = QDBusMessage::createSignal(
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
  invoked << shown << QStringLiteral("default");
  ASSERT_TRUE(QDBusConnection(server).send(invoked));
  ASSERT_TRUE(waitUntil([&] { return mainWindow().size() == size; }, kPatienceMs))
      << "the main window did not come back\n"
      << context();
  ASSERT_TRUE(tree->waitFor(kPane, kBogdan, kPatienceMs))
      << "the tapped conversation did not open\n"
      << context();
  desktop->saveScreenshot(shot("opened"));
  // Read now: the badge counts design review's message alone.
  EXPECT_TRUE(waitUntil([&] { return lastCount(launcher) == 1; }, kPatienceMs))
      << lastCount(launcher) << "\n"
      << context();
}

INSTANTIATE_TEST_SUITE_P(Widths, NotificationTapRoadTest, ::testing::Values(600, 1280),
                         [](const auto& info) { return "W" + std::to_string(info.param); });

}  // namespace
}  // namespace notification_tap_road
