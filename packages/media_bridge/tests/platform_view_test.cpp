// The host's platform view: its controller's events, the display layer turned by the frame's
// rotation and laid out over the view, and the pool the frames are converted into; with frames
// written here and with the fake camera's.
#include <gtest/gtest.h>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "media_bridge/host/flutter_rtc_video_platform_view.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/local_tracks.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/webrtc_native.h"
#include "support/async.h"
#include "support/qml_view.h"

namespace {

// Follows video frames from their source through the platform view controller into the view's
// display layer, checking the events sent, the layer's transform and the images drawn. Frames made
// by frameOf go straight into a VideoFrameSource for the controller tests and straight into the
// pool for the buffer test. The last test runs the whole path from the fake camera to pixels
// grabbed from a window. Delivered frames take effect through queued calls, so the tests wait for
// counts to be reached, and settle the queue before they conclude that nothing more happened.
I420Buffer frameOf(int width, int height) {
  I420Buffer buffer(width, height);
  // Luma 235 with both chroma planes at 128 is video-range white, which the pool test expects to
  // come out as RGB 255, 255, 255.
  buffer.fill(235, 128, 128);
  return buffer;
}

class PlatformViewController : public ::testing::Test {
protected:
  void SetUp() override {
    // Listening starts before a track is bound, so no event of the first frame can be missed. The
    // 7 in the channel name is the id given to controller_.
    messenger_.listen(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC/PlatformViewId7"),
                      [this](const QVariant& e) { events_.append(e.toMap()); });
    controller_.setVideoTrack(track_);
    QObject::connect(controller_.view(), &FlutterRTCVideoPlatformView::videoLayerTransformChanged,
                     [this] { ++transformsSet_; });
  }
  QStringList names() const {
    QStringList out;
    for (const QVariantMap& e : events_) out.append(e.value("event").toString());
    return out;
  }
  HostMessenger messenger_;
  FlutterRTCVideoPlatformViewController controller_{messenger_, 7};
  std::shared_ptr<VideoFrameSource> track_ = std::make_shared<VideoFrameSource>();
  QList<QVariantMap> events_;
  // Counts how often the transform is set, which its value alone cannot show: setting the same
  // transform again would look identical.
  int transformsSet_ = 0;
};

TEST_F(PlatformViewController, TheFirstFrameTellsSizeRotationThenItself) {
  RawVideoFrame empty = frameOf(16, 16).frame();
  empty.width = 0;
  track_->deliver(empty);
  // Without running the queued calls first, the empty list below would prove nothing.
  settleQueuedCalls();
  EXPECT_TRUE(events_.isEmpty()) << "a frame without width tells nothing";

  const I420Buffer hd = frameOf(1280, 720);
  track_->deliver(hd.frame());
  FlutterRTCVideoPlatformView* view = controller_.view();
  // Waits for events and drawing together, since either may be finished before the other.
  ASSERT_TRUE(
      waitUntil([&] { return events_.size() == 3 && view->videoLayer()->enqueuedCount() == 1; }));
  EXPECT_EQ(names(), (QStringList{"didPlatformViewChangeVideoSize", "didPlatformViewChangeRotation",
                                  "didFirstFrameRendered"}));
  EXPECT_EQ(events_[0], (QVariantMap{{"event", "didPlatformViewChangeVideoSize"},
                                     {"id", 7},
                                     {"width", 1280},
                                     {"height", 720}}));
  EXPECT_EQ(events_[1].value("rotation"), 0);
  EXPECT_TRUE(view->videoLayerTransform().isIdentity());
  // Rotation 0 is still told as an event, but the layer already has the identity transform, so
  // nothing is set.
  EXPECT_EQ(transformsSet_, 0);

  // The same frame again tells nothing; a turned one tells its rotation and turns the layer once.
  track_->deliver(hd.frame());
  track_->deliver(hd.frame(270));
  track_->deliver(hd.frame(270));
  // All three frames are drawn, 1 + 3 = 4, yet just one event joins the first three, because size
  // and rotation are told only when they change.
  ASSERT_TRUE(
      waitUntil([&] { return events_.size() == 4 && view->videoLayer()->enqueuedCount() == 4; }));
  // Gives a surplus event or transform change the chance to show up before the exact checks.
  settleQueuedCalls();
  EXPECT_EQ(names().mid(3), (QStringList{"didPlatformViewChangeRotation"}));
  EXPECT_EQ(events_.last().value("rotation"), 270);
  EXPECT_EQ(view->lastVideoRotation(), 270);
  EXPECT_EQ(view->videoLayerTransform(), QTransform().rotate(-90));
  EXPECT_EQ(transformsSet_, 1) << "later frames of 270 do not set the transform again";

  // Rebinding starts over: the next frame is a first frame again; unbound frames are not drawn.
  auto other = std::make_shared<VideoFrameSource>();
  // The old source still gets a frame after this. Drawing it would bring the count to 6 instead of
  // 4 + 1 = 5. The new source's frame repeats size and rotation 270, yet all three events come
  // again, so binding also forgets what was last told.
  controller_.setVideoTrack(other);
  track_->deliver(hd.frame());
  other->deliver(hd.frame(270));
  ASSERT_TRUE(
      waitUntil([&] { return events_.size() == 7 && view->videoLayer()->enqueuedCount() == 5; }));
  settleQueuedCalls();
  EXPECT_EQ(names().mid(4),
            (QStringList{"didPlatformViewChangeVideoSize", "didPlatformViewChangeRotation",
                         "didFirstFrameRendered"}));
  controller_.dispose();
  other->deliver(hd.frame());
  settleQueuedCalls();
  EXPECT_EQ(view->videoLayer()->enqueuedCount(), 5) << "a disposed view draws nothing more";
  // Dispose also detaches from the source, so later deliveries have nobody to call.
  EXPECT_FALSE(other->hasObservers());
}

// The y axis points down, so positive angles turn clockwise: at 90 the point on the right, (1, 0),
// moves to the bottom, (0, 1), and at 270 to the top. An angle that is not a quarter turn, such as
// 45, leaves the layer unturned.
TEST(PlatformViewTransform, EachRotationTurnsTheLayer) {
  EXPECT_TRUE(FlutterRTCVideoPlatformView::fromFrameRotation(0).isIdentity());
  EXPECT_TRUE(FlutterRTCVideoPlatformView::fromFrameRotation(45).isIdentity());
  EXPECT_EQ(FlutterRTCVideoPlatformView::fromFrameRotation(90).map(QPointF(1, 0)), QPointF(0, 1));
  EXPECT_EQ(FlutterRTCVideoPlatformView::fromFrameRotation(180).map(QPointF(1, 0)), QPointF(-1, 0));
  EXPECT_EQ(FlutterRTCVideoPlatformView::fromFrameRotation(270).map(QPointF(1, 0)), QPointF(0, -1));
}

TEST(PlatformViewPool, BuffersAreReusedAndThePoolFollowsTheSize) {
  FlutterRTCVideoPlatformView view;
  auto& frames = *view.frames();
  const I420Buffer vga = frameOf(640, 480);
  QImage first = frames.pixelBuffer(vga.frame());
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(640, 480));
  EXPECT_EQ(first.pixel(10, 10), qRgb(255, 255, 255));
  // Kept just to recognise the buffer by its address. constBits is needed because bits would
  // detach a shared image and give the address of a copy.
  const uchar* firstBits = first.constBits();
  EXPECT_EQ(frames.poolSize(), QSize(640, 480));
  // The first request already fills the pool to its minimum, not just with the one buffer asked
  // for.
  EXPECT_EQ(frames.poolAllocated(), PixelBufferPool::kMinimumBufferCount);

  // A buffer still shown is not written again; one let go is.
  QImage second = frames.pixelBuffer(vga.frame());
  EXPECT_NE(second.constBits(), firstBits);
  // Dropping the image is what hands its buffer back, as there is no explicit release call.
  first = {};
  QImage third = frames.pixelBuffer(vga.frame());
  EXPECT_EQ(third.constBits(), firstBits);
  // Both images are let go so that the next step starts with every buffer free. Otherwise the pool
  // would grow by more than one.
  third = {};
  second = {};

  // Held beyond the minimum, the pool makes more.
  QList<QImage> held;
  for (int i = 0; i < PixelBufferPool::kMinimumBufferCount + 1; ++i)
    held.append(frames.pixelBuffer(vga.frame()));
  EXPECT_EQ(frames.poolAllocated(), PixelBufferPool::kMinimumBufferCount + 1);
  held.clear();

  // Another size replaces the pool.
  const I420Buffer small = frameOf(320, 240);
  EXPECT_EQ(frames.pixelBuffer(small.frame()).size(), QSize(320, 240));
  EXPECT_EQ(frames.poolSize(), QSize(320, 240));
  // The count returns to the minimum, so the extra buffer made for the old size is not carried
  // over.
  EXPECT_EQ(frames.poolAllocated(), PixelBufferPool::kMinimumBufferCount);
}

// The fake camera's test pattern (bright bars on the left, dark on the right) in a square view,
// turned by the rotation its stream carries.
TEST(PlatformViewBothEnds, TheCamerasFramesAreTurnedAndFillTheView) {
  // Clears the state of the client side before the plugin is built, so nothing from an earlier
  // test leaks into this one.
  WebRTC::reset();
  FlutterWebRTCPlugin plugin(HostMessenger::instance(),
                             MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  auto stream = runTask(RTCFactoryNative::getUserMedia(
      {{"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 30}}}}));
  ASSERT_TRUE(stream);
  ASSERT_FALSE(stream->videoTracks.isEmpty());
  auto camera = std::dynamic_pointer_cast<LocalVideoTrack>(
      plugin.wrappedLocalTrack(stream->videoTracks[0].id));
  ASSERT_TRUE(camera);

  auto shown = QmlView::fromText("import QtQuick\nItem { width: 240; height: 240 }");
  ASSERT_TRUE(shown && shown->root());
  FlutterRTCVideoPlatformView* view = plugin.createPlatformView(7);
  // The parent item puts the view into the window's scene, while the QObject parent set next makes
  // the root responsible for deleting it.
  view->setParentItem(qobject_cast<QQuickItem*>(shown->root()));
  view->setParent(shown->root());
  view->setSize({240, 240});
  const HostReply bound = runTask(HostMessenger::instance().call(
      HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
      QStringLiteral("videoPlatformViewRendererSetSrcObject"),
      QVariantMap{{"viewId", 7}, {"streamId", stream->streamId}, {"ownerTag", "local"}}));
  ASSERT_TRUE(bound.isValue());

  // Points are in the 240x240 view and turn about its centre, (120, 120). Bright (20, 60) lies at
  // (-100, -60) from there; a clockwise quarter turn maps (x, y) to (-y, x), giving (60, -100),
  // which is (180, 20) in the case for 90.
  struct Case {
    int rotation;
    QPoint bright;
    QPoint dark;
  };
  // A quarter turn clockwise puts the pattern's left side at the top; 270 puts it at the bottom.
  const QList<Case> cases{{0, {20, 60}, {220, 60}},
                          {90, {180, 20}, {180, 220}},
                          {180, {220, 180}, {20, 180}},
                          {270, {60, 220}, {60, 20}}};
  SampleBufferDisplayLayer* layer = view->videoLayer();
  for (const Case& c : cases) {
    // Changes the rotation carried by the frames and leaves the view alone, so the turn has to
    // travel through the whole path.
    camera->videoTrack()->videoFrames()->setRotation(c.rotation);
    ASSERT_TRUE(waitUntil([&] { return view->lastVideoRotation() == c.rotation; })) << c.rotation;
    const int drawn = layer->enqueuedCount();
    // Waits for at least two further frames, so the picture grabbed below does not date from
    // before the turn.
    ASSERT_TRUE(waitUntil([&] { return layer->enqueuedCount() > drawn + 1; })) << c.rotation;
    shown->settle();
    EXPECT_EQ(layer->displayed().size(), QSize(320, 240)) << "the pixels are not turned";
    EXPECT_EQ(QRectF(layer->position(), layer->size()), QRectF(0, 0, 240, 240));
    EXPECT_EQ(view->videoLayerTransform(),
              FlutterRTCVideoPlatformView::fromFrameRotation(c.rotation));
    shown->snapshot(QStringLiteral("platform_view_rotation_%1").arg(c.rotation));
    const QImage picture = shown->window()->grabWindow();
    // The grabbed image is in device pixels. On a display with ratio 2 it is 480 wide, the scale
    // is 2, and the point (20, 60) is read at (40, 120).
    const int scale = picture.width() / 240;
    const int bright = qGray(picture.pixel(c.bright * scale));
    const int dark = qGray(picture.pixel(c.dark * scale));
    // Asks for a clear margin of 60 grey levels instead of exact values, which scaling and colour
    // conversion could shift.
    EXPECT_GT(bright, dark + 60) << c.rotation << ": bright " << bright << ", dark " << dark;
  }
  // Frames come from the pool: far fewer buffers were made than frames drawn.
  EXPECT_EQ(view->frames()->poolSize(), QSize(320, 240));
  EXPECT_LT(view->frames()->poolAllocated(), layer->enqueuedCount());

  // The layer follows the view's bounds.
  view->setSize({300, 200});
  EXPECT_EQ(QRectF(layer->position(), layer->size()), QRectF(0, 0, 300, 200));

  // Disposed through the bridge: binding again is refused; an unknown view disposes quietly.
  const auto call = [](const QString& method, const QVariantMap& args) {
    return runTask(HostMessenger::instance().call(
        HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), method, args));
  };
  EXPECT_TRUE(call("videoPlatformViewRendererDispose", {{"viewId", 7}}).isValue());
  EXPECT_TRUE(call("videoPlatformViewRendererDispose", {{"viewId", 99}}).isValue());
  // Shows that dispose removed view 7 from the plugin: the stream still exists, so the refusal is
  // about the view.
  EXPECT_EQ(call("videoPlatformViewRendererSetSrcObject",
                 {{"viewId", 7}, {"streamId", stream->streamId}, {"ownerTag", "local"}})
                .error.code,
            "videoRendererSetSrcObject: render is nil");
}

}  // namespace
