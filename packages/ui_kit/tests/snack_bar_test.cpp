// The top snack bar on its own: where it sits for a window width, how it follows the on-screen
// keyboard, and how swipes dismiss it.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class SnackBar : public KitViewFixture {
protected:
  QQuickItem* load(int width, bool fromTop) {
    KitViewFixture::load(QString(R"(
Rectangle {
    width: %1; height: 700; color: "#f4f6f8"
    property int dismissals: 0
    property int taps: 0
    TopSnackBar { objectName: "bar"; title: "Saved"; fromTop: %2; onDismissed: parent.dismissals++; onTap: function() { parent.taps++ } }
})")
                             .arg(width)
                             .arg(fromTop ? "true" : "false")
                             .toUtf8());
    return view_->item("bar");
  }
  int dismissals() { return view_->root()->property("dismissals").toInt(); }
  // Whether the bar's own timer or animation of that name is running.
  bool running(const char* name) { return view_->property(name, "running").toBool(); }
  // Waits until the bar has slid in and its stay has begun.
  bool inPlace() {
    return waitUntil([&] { return running("snackBarHold"); });
  }
  // A vertical drag of `dy` from the bar's centre, in small steps.
  void drag(QQuickItem* bar, int dy) {
    const QPoint start = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    QTest::mousePress(view_->window(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 10; ++i) {
      QTest::mouseMove(view_->window(), start + QPoint(0, dy * i / 10), 10);
    }
    QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, start + QPoint(0, dy), 10);
    view_->settle();
  }
};

TEST_F(SnackBar, NarrowWindowsGiveAFullWidthCardWideOnesA380CardOnTheRight) {
  struct Case {
    int window;
    qreal x, width;
  };
  for (const Case& c : {Case{412, 16, 380}, Case{413, 413 - 16 - 380, 380}, Case{360, 16, 328},
                        Case{1000, 604, 380}}) {
    QQuickItem* bar = load(c.window, true);
    EXPECT_EQ(bar->x(), c.x) << c.window;
    EXPECT_EQ(bar->width(), c.width) << c.window;
    EXPECT_EQ(bar->y(), 16);
  }
}

TEST_F(SnackBar, ABottomCardRisesAboveTheKeyboardAndATopCardStays) {
  QQuickItem* bottom = load(412, false);
  const qreal rest = bottom->y();
  EXPECT_EQ(rest + bottom->height(), 700 - 16);
  bottom->setProperty("keyboardInset", 300);
  EXPECT_EQ(bottom->y(), rest) << "it follows the keyboard, it does not jump";
  EXPECT_TRUE(bottom->property("lifting").toBool());
  ASSERT_TRUE(waitUntil([&] { return !bottom->property("lifting").toBool(); }));
  EXPECT_EQ(bottom->y(), rest - 300);
  bottom->setProperty("keyboardInset", 0);
  ASSERT_TRUE(waitUntil([&] { return !bottom->property("lifting").toBool(); }));
  EXPECT_EQ(bottom->y(), rest);

  QQuickItem* top = load(412, true);
  top->setProperty("keyboardInset", 300);
  EXPECT_FALSE(top->property("lifting").toBool());
  ASSERT_TRUE(waitUntil([&] { return !top->property("lifting").toBool(); }));
  EXPECT_EQ(top->y(), 16);
}

TEST_F(SnackBar, AnUpwardSwipeRemovesATopCardAtOnce) {
  QQuickItem* bar = load(412, true);
  ASSERT_TRUE(inPlace());
  drag(bar, -int(bar->height() * 0.1));  // not far enough
  settleQueuedCalls();
  EXPECT_EQ(dismissals(), 0);
  EXPECT_FALSE(running("snackBarExit"));
  EXPECT_EQ(bar->property("progress").toDouble(), 1.0) << "it stays in place";
  QElapsedTimer clock;
  drag(bar, -int(bar->height() * 0.5));
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return dismissals() == 1; }, 1000));
  EXPECT_LT(clock.elapsed(), 450);  // well before the 550 ms exit slide would end
}

TEST_F(SnackBar, ADownwardSwipeOnABottomCardPlaysTheExitSlide) {
  QQuickItem* bar = load(412, false);
  ASSERT_TRUE(inPlace());
  QElapsedTimer clock;
  drag(bar, int(bar->height() * 0.6));
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return bar->property("progress").toDouble() < 1.0; }));
  EXPECT_EQ(dismissals(), 0) << "it slides out before it is gone";
  EXPECT_TRUE(running("snackBarExit"));
  ASSERT_TRUE(waitUntil([&] { return dismissals() == 1; }, 1500));
  // The slide's 550 ms bound it from below; a busy machine can only make it later, up to the
  // wait's limit.
  EXPECT_GE(clock.elapsed(), 450);
}

TEST_F(SnackBar, ATapRunsTheActionTwoHundredMillisecondsAfterReleaseThenSlidesOut) {
  QQuickItem* bar = load(412, true);
  ASSERT_TRUE(inPlace());
  const QPoint at = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  QTest::mousePress(view_->window(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(waitUntil([&] {
    return bar->findChild<QQuickItem*>("snackBarTapArea")->parentItem()->scale() < 1.0;
  })) << "pressed in";
  QElapsedTimer clock;
  QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, at);
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return view_->root()->property("taps").toInt() == 1; }, 1000));
  EXPECT_GE(clock.elapsed(), 180);  // not before its 200 ms (coarse timers run up to 5% early)
  ASSERT_TRUE(waitUntil([&] { return dismissals() == 1; }, 1500));
  EXPECT_GE(clock.elapsed(), 200 + 450);
  view_->snapshot("snack_bar_after_tap");
}

TEST_F(SnackBar, APressReleasedOffTheCardRunsNoAction) {
  QQuickItem* bar = load(412, false);
  ASSERT_TRUE(inPlace());
  // Sideways off its left edge: the card's swipe follows only upward and downward moves, so the
  // press stays the card's own until it is let go beside the card.
  const QPoint at = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  const QPoint off = bar->mapToScene(QPointF(-8, bar->height() / 2)).toPoint();
  ASSERT_GT(off.x(), 0) << "the window has room beside the card";
  QTest::mousePress(view_->window(), Qt::LeftButton, {}, at);
  for (int step = 1; step <= 8; ++step)
    QTest::mouseMove(view_->window(), at + (off - at) * step / 8);
  QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, off);
  // A tap would have started the card's 200 ms wait before it acts: past its end, if it ran.
  settleQueuedCalls();
  ASSERT_TRUE(waitUntil([&] { return !running("snackBarTapDelay"); }));
  EXPECT_EQ(view_->root()->property("taps").toInt(), 0);
}

TEST_F(SnackBar, ACardHeldPressedStillSlidesOutWhenItsTimeIsUp) {
  QQuickItem* bar = load(413, false);
  ASSERT_TRUE(inPlace());
  view_->snapshot("snack_bar_wide_bottom");
  const QPoint at = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  QTest::mousePress(view_->window(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(bar->findChild<QQuickItem*>("snackBarTapArea")->property("pressed").toBool());
  ASSERT_TRUE(
      waitUntil([&] { return bar->property("progress").toDouble() < 0.99; }, 4000));  // leaving
  QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(waitUntil([&] { return dismissals() == 1; }, 1500));
}

}  // namespace
