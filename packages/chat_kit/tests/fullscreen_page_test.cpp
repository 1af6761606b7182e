#include "chat_kit/chat_kit.h"
#include "chat_view_fixture.h"
#include "desktop/navigator.h"

#include <qcoro/qcorotimer.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include "support/async.h"
#include "support/registered_page.h"

namespace {

QVariantList images(int n) {
  QVariantList out;
  for (int i = 0; i < n; ++i)
    out.append(QVariantMap{{"id", QString("hero_img_m1_%1").arg(i)},
                           {"url", QString("https://127.0.0.1:9/%1.png").arg(i)}});
  return out;
}

class FullscreenPage : public ChatViewFixture {
protected:
  void open(int count, int initial) {
    nearEnd = 0;
    callback = std::make_unique<Callback>([this] { ++nearEnd; });
    registerChatKitPages();
    view = openRegisteredPage(
        "FullscreenChatImagePage",
        {{"images", images(count)},
         {"initialIndex", initial},
         {"onNearEnd", QVariant::fromValue(static_cast<QObject*>(callback.get()))}},
        engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(900, 640);
    view->root()->setProperty("width", 900);
    view->root()->setProperty("height", 640);
    view->show();
    view->settle();
    closings = std::make_unique<QSignalSpy>(view->root(), SIGNAL(closed()));
  }
  void TearDown() override {
    ChatKit::setCopyImage({});
    ChatViewFixture::TearDown();
  }
  int index() const { return view->root()->property("index").toInt(); }

  std::unique_ptr<QSignalSpy> closings;
  std::unique_ptr<Callback> callback;
  int nearEnd = 0;
};

TEST_F(FullscreenPage, AsksForMoreNearTheEnd) {
  open(2, 0);
  EXPECT_EQ(nearEnd, 1);  // index 0 ≥ 2 − 3
  EXPECT_TRUE(view->property("galleryCounter", "visible").toBool());
  EXPECT_EQ(view->text("galleryCounter"), "1 / 2");
  open(10, 0);
  EXPECT_EQ(nearEnd, 0);
  for (int i = 0; i < 6; ++i) view->pressKey(Qt::Key_Right);
  EXPECT_TRUE(waitUntil([&] { return index() == 6; }, 3000));
  EXPECT_EQ(nearEnd, 0);
  view->pressKey(Qt::Key_Right);
  EXPECT_TRUE(waitUntil([&] { return index() == 7; }, 3000));
  EXPECT_EQ(nearEnd, 1);
  view->pressKey(Qt::Key_Right);
  EXPECT_TRUE(waitUntil([&] { return index() == 8; }, 3000));
  EXPECT_EQ(nearEnd, 2);
  EXPECT_EQ(view->text("galleryCounter"), "9 / 10");
  ASSERT_TRUE(waitUntil([&] { return view->root()->property("appear").toDouble() >= 1; }, 2000));
  view->snapshot("fullscreen_image_page");
  // The opener adds pictures: the total grows, the page stays.
  view->root()->setProperty("images", images(14));
  view->settle();
  EXPECT_EQ(view->text("galleryCounter"), "9 / 14");
}

TEST_F(FullscreenPage, OnePictureHasNoCounterAndTheArrowsDoNothing) {
  open(1, 0);
  EXPECT_FALSE(view->property("galleryCounter", "visible").toBool());
  view->pressKey(Qt::Key_Right);
  view->pressKey(Qt::Key_Left);
  EXPECT_EQ(index(), 0);
  EXPECT_FALSE(view->property("galleryCopy", "visible").toBool());  // no copy hook
}

TEST_F(FullscreenPage, ADragClosesPastItsThresholds) {
  struct Case {
    double offset;
    double velocity;
    bool closes;
  } cases[] = {
      {90, 0, false}, {120, 0, true}, {50, 700, true}, {-120, 0, true}, {-90, -100, false}};
  for (const auto& c : cases) {
    open(3, 1);
    view->root()->setProperty("dragOffset", c.offset);
    QMetaObject::invokeMethod(view->root(), "endDrag", Q_ARG(QVariant, c.velocity));
    view->settle();
    EXPECT_EQ(closings->count() > 0, c.closes) << c.offset << " " << c.velocity;
    if (!c.closes) {
      EXPECT_TRUE(
          waitUntil([&] { return view->root()->property("dragOffset").toDouble() == 0; }, 2000))
          << c.offset;
    }
  }
}

// Drags the left button from `from` by `by` in small steps, as a slow hand does (the events'
// times step on, so the release is no flick).
void drag(QQuickWindow* window, QPointF from, QPointF by) {
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
  for (int step = 1; step <= 10; ++step)
    QTest::mouseMove(window, (from + by * (step / 10.0)).toPoint(), 20);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint());
}

TEST_F(FullscreenPage, AZoomedPictureIsDraggedAroundWithinItsBox) {
  open(3, 1);
  QQuickItem* slide = view->item("galleryPage_1");
  ASSERT_NE(slide, nullptr);
  const QPointF centre(450, 320);
  // At rest a drag does not pan: it moves the page towards closing (and it glides back).
  drag(view->window(), centre, {0, -40});
  EXPECT_EQ(slide->property("panX").toDouble(), 0);
  EXPECT_EQ(slide->property("panY").toDouble(), 0);
  ASSERT_TRUE(waitUntil([&] { return view->root()->property("dragOffset").toDouble() == 0; }));

  // Zoomed 2.5 times around the middle: the picture follows the hand, the page stays open and
  // the pager does not turn; it stops where its edge would uncover the page.
  QMetaObject::invokeMethod(slide, "zoomAt", Q_ARG(QVariant, centre), Q_ARG(QVariant, 2.5));
  ASSERT_TRUE(view->root()->property("zoomed").toBool());
  struct Case {
    QPointF from;
    QPointF by;
    QPointF pan;  // where the picture has been moved in all, by then
  } cases[] = {{centre, {-100, -50}, {-100, -50}},
               {{880, 320}, {-860, 0}, {-675, -50}},  // (900 − 450) × 1.5 at most to the left
               {{450, 10}, {0, 620}, {-675, 480}}};   // 320 × 1.5 at most down
  for (const Case& c : cases) {
    drag(view->window(), c.from, c.by);
    view->settle();
    EXPECT_NEAR(slide->property("panX").toDouble(), c.pan.x(), 1) << c.by.x() << "," << c.by.y();
    EXPECT_NEAR(slide->property("panY").toDouble(), c.pan.y(), 1) << c.by.x() << "," << c.by.y();
    EXPECT_EQ(view->root()->property("dragOffset").toDouble(), 0);
    EXPECT_EQ(index(), 1);
  }
  EXPECT_EQ(closings->count(), 0);
  // Back at 1× the picture is in its place again.
  QMetaObject::invokeMethod(slide, "resetZoom");
  EXPECT_EQ(slide->property("panX").toDouble(), 0);
  EXPECT_EQ(slide->property("panY").toDouble(), 0);
  EXPECT_FALSE(view->root()->property("zoomed").toBool());
}

TEST_F(FullscreenPage, CtrlCTwiceCopiesOnce) {
  int copies = 0;
  // A copy lasts until the test lets it end (starting its timer again at nothing), however slowly
  // the keys arrive.
  QTimer done;
  done.setSingleShot(true);
  ChatKit::setCopyImage([&](QString url) -> QCoro::Task<bool> {
    ++copies;
    EXPECT_EQ(url, "https://127.0.0.1:9/1.png");
    done.start(60000);
    co_await done;
    co_return true;
  });
  open(3, 1);
  EXPECT_TRUE(view->property("galleryCopy", "visible").toBool());
  view->pressKey(Qt::Key_C, Qt::ControlModifier);
  view->pressKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(view->root()->property("copying").toBool());
  done.start(0);
  EXPECT_TRUE(waitUntil([&] { return !view->root()->property("copying").toBool(); }, 3000));
  EXPECT_EQ(copies, 1);
  view->pressKey(Qt::Key_C, Qt::ControlModifier);
  done.start(0);
  EXPECT_TRUE(waitUntil([&] { return !view->root()->property("copying").toBool(); }, 3000));
  EXPECT_EQ(copies, 2);
}

}  // namespace
