/*
 * Shows the incoming-call and office-knock popups through their host channels and examines the
 * resulting windows on an X server. Both alerts share one messenger and one QML engine, and their
 * channels have to be registered before "show" is invoked. Position, flags and mask are read from
 * Qt, while the desktop and stacking state are read back with xprop, which asks the X server
 * itself.
 */
#include "common/host/host_channel.h"
#include "host_qml.h"
#include "incoming_call_alert.h"
#include "office_knock_alert.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include "support/async.h"

namespace {

// Saves a picture of the window for a person to look at; it does nothing unless TARVO_SNAPSHOT_DIR
// is set, so ordinary runs write no files.
void snapshot(QQuickWindow* window, const QString& name) {
  const QString dir = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (dir.isEmpty() || !window) return;
  QDir().mkpath(dir);
  window->grabWindow().save(QDir(dir).filePath(name + ".png"));
}

// On a real X screen (1920 x 1080) both popups stand 16 pixels from its top-right corner, frameless
// and above other windows, and neither takes the focus from the window that has it.
TEST(PopupsOnX11, BothPopupsStandAtTheTopRightWithoutTakingTheFocus) {
  QQmlEngine engine;
  registerHostQml(engine);
  HostMessenger messenger;
  IncomingCallAlert call;
  OfficeKnockAlert knock;
  call.registerChannel(messenger, &engine);
  knock.registerChannel(messenger, &engine);
  // The checks below need real panel windows, so the test stops here if the alert would be
  // presented in some other way.
  ASSERT_EQ(call.presentation(), FloatingAlert::Presentation::Window);

  // Shown and activated before the popups, so that there is a window they could take the focus
  // from.
  QQuickWindow other;
  other.resize(400, 300);
  other.show();
  other.requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  // The colour is passed as qint64 because 0xFF1565C0 is 4279592384, more than a signed 32-bit
  // integer can hold.
  runTask(messenger.invokeHost("tarvo/incoming_call", "show",
                               QVariantMap{{"callId", "c1"},
                                           {"title", "Design review"},
                                           {"subtitle", "Maria Ionescu is calling"},
                                           {"initials", "MI"},
                                           {"color", qint64(0xFF1565C0)},
                                           {"acceptVideo", "Accept with video"},
                                           {"acceptAudio", "Accept with audio"},
                                           {"decline", "Decline call"},
                                           {"close", "Close"}}));
  runTask(messenger.invokeHost("tarvo/office_knock", "show",
                               QVariantMap{{"knockId", "k1"},
                                           {"name", "Andrei Popescu"},
                                           {"text", "is knocking"},
                                           {"initials", "AP"},
                                           {"color", qint64(0xFF00897B)},
                                           {"notNow", "Not now"},
                                           {"letIn", "Let in"}}));
  QQuickWindow* callPanel = call.panel();
  QQuickWindow* knockPanel = knock.panel();
  ASSERT_NE(callPanel, nullptr);
  ASSERT_NE(knockPanel, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(callPanel));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(knockPanel));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (QQuickWindow* panel : {callPanel, knockPanel}) {
    // QRect::right() is the last column inside the rectangle, hence the + 1. On an area 1920 wide
    // starting at 0, the 300-wide call panel stands at 1919 + 1 - 300 - 16 = 1604 and the 320-wide
    // knock panel at 1584.
    EXPECT_EQ(panel->x(), screen.right() + 1 - panel->width() - 16);
    EXPECT_EQ(panel->y(), screen.top() + 16);
    EXPECT_TRUE(panel->flags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->flags() & Qt::WindowStaysOnTopHint);
    // Cut to the rounded card: the very corner is outside, the middle inside.
    EXPECT_FALSE(panel->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(panel->mask().contains(QPoint(panel->width() - 1, panel->height() - 1)));
    EXPECT_TRUE(panel->mask().contains(QPoint(panel->width() / 2, panel->height() / 2)));
    // The middle of the top edge, one row down, is still inside, so only the corners are cut away
    // and not whole rows.
    EXPECT_TRUE(panel->mask().contains(QPoint(panel->width() / 2, 1)));
    // On every workspace.
    QProcess xprop;
    xprop.start("xprop", {"-display", qEnvironmentVariable("DISPLAY"), "-id",
                          QString::number(panel->winId()), "_NET_WM_DESKTOP", "_NET_WM_STATE"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString props = QString::fromUtf8(xprop.readAllStandardOutput());
    // 4294967295 is 0xFFFFFFFF, the value by which a window asks to be on all desktops.
    EXPECT_TRUE(props.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295")) << props.toStdString();
    EXPECT_TRUE(props.contains("_NET_WM_STATE_ABOVE")) << props.toStdString();
  }
  EXPECT_EQ(callPanel->width(), 300);
  EXPECT_EQ(knockPanel->width(), 320);
  // A focus change arrives as a later event, so the test lets 150 ms of events pass before it
  // checks that neither panel has the focus.
  QTest::qWait(150);
  EXPECT_NE(QGuiApplication::focusWindow(), callPanel);
  EXPECT_NE(QGuiApplication::focusWindow(), knockPanel);
  snapshot(callPanel, "x11_incoming_call_popup");
  snapshot(knockPanel, "x11_office_knock_popup");
}

}  // namespace
