#include "host_startup.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"

extern XvfbServer* g_xvfb;

namespace {

// What the window manager sends when the member closes a window.
void closeAsTheMember(QWindow& window) {
  ASSERT_TRUE(askWindowToClose(g_xvfb->display(), quint32(window.winId())));
}

// The close message now and then goes missing on a bare X server; a window manager would repeat
// it just the same when the member clicks again. True once the window is hidden.
bool closeAsTheMemberUntilHidden(QWindow& window) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    closeAsTheMember(window);
    if (waitUntil([&] { return !window.isVisible(); }, 300)) return true;
  }
  return false;
}

TEST(MainWindowClose, TheMembersCloseHidesLeavingFullScreenFirstAndTheProgramsCloseCloses) {
  QQuickWindow window;
  window.resize(500, 400);
  auto* rule = new MainWindowCloseRule(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);  // the window system has settled the window

  ASSERT_TRUE(closeAsTheMemberUntilHidden(window));
  EXPECT_NE(window.handle(), nullptr) << "hidden, not closed";

  window.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.windowStates() & Qt::WindowFullScreen);
  QTest::qWait(100);
  ASSERT_TRUE(closeAsTheMemberUntilHidden(window));
  EXPECT_FALSE(window.windowStates() & Qt::WindowFullScreen) << "left full screen before hiding";

  // A close the program makes itself, with no member behind it, really closes the window; so does
  // any close while the program quits.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  rule->closeForReal();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.handle(), nullptr);

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(window.close()) << "an ordinary close is the member's: hidden";
  EXPECT_NE(window.handle(), nullptr);
  MainWindowCloseRule::allowClosing(true);
  window.show();
  EXPECT_TRUE(window.close());
  MainWindowCloseRule::allowClosing(false);
  EXPECT_EQ(window.handle(), nullptr);
}

}  // namespace

#include "chat_window_drops.h"
#include "common/host/host_channel.h"

namespace {

TEST(WindowDropOnX11, ASecondaryWindowGetsItsDropTargetWhenItFirstBecomesActive) {
  HostMessenger messenger;
  QQuickWindow main;
  QQuickWindow chat;
  ChatWindowDrops drops;
  drops.start(messenger, &main);
  for (QQuickWindow* w : {&main, &chat}) {
    w->resize(300, 200);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  EXPECT_FALSE(drops.hasDropTarget(&chat)) << "not before it is active";
  main.requestActivate();
  ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &main; }, 3000));
  chat.requestActivate();
  ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &chat; }, 3000));
  EXPECT_TRUE(drops.hasDropTarget(&chat));
  EXPECT_FALSE(drops.hasDropTarget(&main));
  EXPECT_GT(ChatWindowDrops::viewIdOf(&chat), 0);
}

}  // namespace
