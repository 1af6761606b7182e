// The application's video renderer proxy against a scripted host end, and the video view drawing a
// real renderer's picture offscreen: contain, cover and mirror.
#include <gtest/gtest.h>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/rtc_video_platform_view.h"
#include "media_bridge/rtc_video_platform_view_controller.h"
#include "media_bridge/rtc_video_renderer.h"
#include "support/async.h"
#include "support/fake_media_bridge.h"
#include "support/qml_view.h"

namespace {

class RendererProxy : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    host_.reply("createVideoRenderer", HostReply::success(QVariantMap{{"textureId", 42}}));
    host_.reply("videoRendererSetSrcObject", HostReply::success());
    host_.reply("videoRendererDispose", HostReply::success());
  }
  void tell(const QVariantMap& event) {
    host_.postEvent(QStringLiteral("FlutterWebRTC/Texture42"), event);
    waitUntil([] { return false; }, 20);
  }
  int sent(const QString& method) const { return int(host_.methods().count(method)); }
  FakeMediaBridge host_;
  RTCVideoRenderer renderer_;
};

TEST_F(RendererProxy, TwoInitialisationsMakeOneTexture) {
  auto first = renderer_.initialize();
  auto second = renderer_.initialize();
  EXPECT_TRUE(runTask(std::move(second)));
  EXPECT_TRUE(runTask(std::move(first)));
  EXPECT_EQ(sent("createVideoRenderer"), 1);
  EXPECT_EQ(renderer_.textureId(), 42);
}

TEST_F(RendererProxy, SourcesEventsAndDisposal) {
  EXPECT_EQ(renderer_.setSrcObject(MediaStreamNative{}).error(),
            "Call initialize before setting the stream");
  ASSERT_TRUE(runTask(renderer_.initialize()));
  int resized = 0;
  renderer_.onResize = [&] { ++resized; };
  MediaStreamNative stream;
  stream.streamId = "S";
  stream.ownerTag = "local";
  ASSERT_TRUE(renderer_.setSrcObject(stream));
  EXPECT_TRUE(renderer_.hasPicture());
  tell({{"event", "didTextureChangeVideoSize"}, {"id", 42}, {"width", 640}, {"height", 480}});
  tell({{"event", "didTextureChangeRotation"}, {"id", 42}, {"rotation", 90}});
  tell({{"event", "didFirstFrameRendered"}});
  EXPECT_EQ(resized, 2) << "the first frame does not resize";
  EXPECT_DOUBLE_EQ(renderer_.aspectRatio(), 0.75);

  // No stream: empty ids, and the value back to zeros once the host answered.
  ASSERT_TRUE(renderer_.setSrcObject(std::nullopt));
  ASSERT_TRUE(waitUntil([&] { return renderer_.videoWidth() == 0; }, 2000));
  EXPECT_EQ(host_.calls().last().second,
            (QVariantMap{{"textureId", 42}, {"streamId", ""}, {"ownerTag", ""}}));
  EXPECT_DOUBLE_EQ(renderer_.aspectRatio(), 1);
  EXPECT_FALSE(renderer_.hasPicture());

  ASSERT_TRUE(runTask(renderer_.dispose()));
  ASSERT_TRUE(runTask(renderer_.dispose()));
  EXPECT_EQ(sent("videoRendererDispose"), 1);
  tell({{"event", "didTextureChangeVideoSize"}, {"id", 42}, {"width", 10}, {"height", 10}});
  EXPECT_EQ(renderer_.videoWidth(), 0) << "events after disposal change nothing";
  EXPECT_EQ(renderer_.setSrcObject(stream).error(),
            "Can't set srcObject: The RTCVideoRenderer is disposed");
}

TEST_F(RendererProxy, AFailedDisposalSaysSo) {
  ASSERT_TRUE(runTask(renderer_.initialize()));
  host_.reply("videoRendererDispose", HostReply::failure("x", "gone"));
  auto disposed = runTask(renderer_.dispose());
  ASSERT_FALSE(disposed);
  EXPECT_EQ(disposed.error(), "Failed to RTCVideoRenderer::dispose: gone");
}

// The platform-view controller against a scripted host end: sources, events and disposal.
class PlatformViewProxy : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    host_.reply("videoPlatformViewRendererSetSrcObject", HostReply::success());
    host_.reply("videoPlatformViewRendererDispose", HostReply::success());
  }
  void tell(const QVariantMap& event) {
    host_.postEvent(QStringLiteral("FlutterWebRTC/PlatformViewId7"), event);
    waitUntil([] { return false; }, 20);
  }
  int sent(const QString& method) const { return int(host_.methods().count(method)); }
  FakeMediaBridge host_;
  RTCVideoPlatformViewController controller_{7};
};

TEST_F(PlatformViewProxy, SourcesEventsAndDisposal) {
  EXPECT_EQ(controller_.setSrcObject(MediaStreamNative{}).error(),
            "Call initialize before setting the stream");
  controller_.initialize();
  int resized = 0;
  int firstFrames = 0;
  int changes = 0;
  controller_.onResize = [&] { ++resized; };
  controller_.onFirstFrameRendered = [&] { ++firstFrames; };
  controller_.onSrcObjectChange = [&] { ++changes; };
  MediaStreamNative stream;
  stream.streamId = "S";
  stream.ownerTag = "local";
  ASSERT_TRUE(controller_.setSrcObject(stream));
  ASSERT_TRUE(controller_.setSrcObject(stream));
  EXPECT_EQ(changes, 1) << "the stream it has already changes nothing";
  ASSERT_TRUE(waitUntil([&] { return sent("videoPlatformViewRendererSetSrcObject") == 1; }, 2000));
  EXPECT_EQ(host_.calls().last().second,
            (QVariantMap{{"viewId", 7}, {"streamId", "S"}, {"ownerTag", "local"}}));
  tell({{"event", "didPlatformViewChangeVideoSize"}, {"id", 7}, {"width", 640}, {"height", 480}});
  tell({{"event", "didPlatformViewChangeRotation"}, {"id", 7}, {"rotation", 90}});
  tell({{"event", "didFirstFrameRendered"}});
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(firstFrames, 1);
  EXPECT_DOUBLE_EQ(controller_.aspectRatio(), 0.75);

  // No stream: empty ids, and the value back to zeros once the host answered.
  ASSERT_TRUE(controller_.setSrcObject(std::nullopt));
  ASSERT_TRUE(waitUntil([&] { return controller_.videoWidth() == 0; }, 2000));
  EXPECT_EQ(host_.calls().last().second,
            (QVariantMap{{"viewId", 7}, {"streamId", ""}, {"ownerTag", ""}}));
  EXPECT_EQ(changes, 2);

  ASSERT_TRUE(runTask(controller_.dispose()));
  ASSERT_TRUE(runTask(controller_.dispose()));
  EXPECT_EQ(sent("videoPlatformViewRendererDispose"), 1);
  EXPECT_FALSE(controller_.viewId().has_value());
  tell({{"event", "didPlatformViewChangeVideoSize"}, {"id", 7}, {"width", 10}, {"height", 10}});
  EXPECT_EQ(controller_.videoWidth(), 0) << "events after disposal change nothing";
  EXPECT_EQ(controller_.setSrcObject(stream).error(),
            "Can't set srcObject: The RTCVideoPlatformController is disposed");
}

TEST_F(PlatformViewProxy, HostRefusalsAreToldAsThePlatformControllerWordsThem) {
  controller_.initialize();
  host_.reply("videoPlatformViewRendererSetSrcObject",
              HostReply::failure("videoRendererSetSrcObject: render is nil", ""));
  MediaStreamNative stream;
  stream.streamId = "S";
  stream.ownerTag = "local";
  ASSERT_TRUE(controller_.setSrcObject(stream)) << "the caller does not wait for the host";
  ASSERT_TRUE(waitUntil([&] { return sent("videoPlatformViewRendererSetSrcObject") == 1; }, 2000));
  EXPECT_EQ(controller_.srcObject()->streamId, "S") << "the controller stays usable";
  host_.reply("videoPlatformViewRendererDispose", HostReply::failure("x", "gone"));
  auto disposed = runTask(controller_.dispose());
  ASSERT_FALSE(disposed);
  EXPECT_EQ(disposed.error(), "Failed to RTCVideoPlatformController::dispose: gone");
}

// Both ends: the host's view under id 7 shows the fake camera and the controller hears its size.
TEST(PlatformViewBothEnds, TheHostsViewTellsTheControllerTheCamerasSize) {
  WebRTC::reset();
  FlutterWebRTCPlugin plugin(HostMessenger::instance(),
                             MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  plugin.createPlatformView(7);
  auto stream = runTask(RTCFactoryNative::getUserMedia(
      {{"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
  ASSERT_TRUE(stream);
  RTCVideoPlatformViewController controller(7);
  controller.initialize();
  int firstFrames = 0;
  controller.onFirstFrameRendered = [&] { ++firstFrames; };
  ASSERT_TRUE(controller.setSrcObject(*stream));
  ASSERT_TRUE(waitUntil([&] { return firstFrames == 1 && controller.videoWidth() == 320; }, 5000));
  EXPECT_EQ(controller.videoHeight(), 240);
  EXPECT_TRUE(runTask(controller.dispose()));
  // Disposed on the host as well: binding that view again is refused.
  const HostReply again = runTask(HostMessenger::instance().call(
      HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"),
      QStringLiteral("videoPlatformViewRendererSetSrcObject"),
      QVariantMap{{"viewId", 7}, {"streamId", stream->streamId}, {"ownerTag", "local"}}));
  EXPECT_EQ(again.error.code, "videoRendererSetSrcObject: render is nil");
}

// The platform video view against the scripted host: the host's native view embedded, its
// controller handed to the view-ready handler, the box a speck until the video shows, then
// fitted (contain or cover) and mirrored, hidden again for a new source, disposed with the view.
TEST(PlatformVideoView, ShowsTheNativeViewOnceTheVideoComes) {
  struct Case {
    const char* name;
    int fit;
    bool mirror;
    QSizeF box;
    double leftEdge;  // where the box's own left edge lands in the window
  };
  const QList<Case> cases{
      {"contain", RTCVideoRenderer::RTCVideoViewObjectFitContain, false, {150, 200}, 125},
      {"cover", RTCVideoRenderer::RTCVideoViewObjectFitCover, false, {400, 200}, 0},
      {"contain mirrored", RTCVideoRenderer::RTCVideoViewObjectFitContain, true, {150, 200}, 275},
  };
  for (const Case& c : cases) {
    WebRTC::reset();
    FakeMediaBridge host;
    host.reply("videoPlatformViewRendererSetSrcObject", HostReply::success());
    host.reply("videoPlatformViewRendererDispose", HostReply::success());
    auto view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.MediaBridge\n"
        "Item { width: 400; height: 200\n property int theFit\n property bool theMirror\n"
        "  property int ready: 0\n property var readyController: null\n"
        "  RTCVideoPlatFormView { objectName: \"video\"; anchors.fill: parent;"
        " objectFit: parent.theFit; mirror: parent.theMirror\n"
        "    onViewReady: (controller) => { parent.readyController = controller; parent.ready += 1 } } }",
        {{"theFit", c.fit}, {"theMirror", c.mirror}});
    ASSERT_TRUE(view && view->root()) << c.name;
    auto* state = qobject_cast<NativeVideoPlayerViewState*>(view->item("rtcPlatformViewBox"));
    ASSERT_NE(state, nullptr);
    MediaStreamNative stream;
    stream.streamId = "S";
    stream.ownerTag = "local";
    ASSERT_TRUE(waitUntil([&] { return view->root()->property("ready").toInt() == 1; })) << c.name;
    // What the view-ready handler was given: the view's own controller, listening.
    auto* controller =
        view->root()->property("readyController").value<RTCVideoPlatformViewController*>();
    ASSERT_EQ(controller, state->controller());
    ASSERT_TRUE(controller->setSrcObject(stream));
    ASSERT_EQ(host.platformViewIds().size(), 1);
    const qint64 id = host.platformViewIds().first();
    ASSERT_NE(state->nativeView(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return host.methods().contains("videoPlatformViewRendererSetSrcObject"); }));
    EXPECT_EQ(host.calls().last().second,
              (QVariantMap{{"viewId", id}, {"streamId", "S"}, {"ownerTag", "local"}}));
    view->settle();
    EXPECT_FALSE(state->showVideo()) << c.name;
    EXPECT_DOUBLE_EQ(state->width(), 0.1) << c.name << ": a speck until the video comes";

    const QString channel = QStringLiteral("FlutterWebRTC/PlatformViewId") + QString::number(id);
    host.postEvent(
        channel,
        {{"event", "didPlatformViewChangeVideoSize"}, {"id", id}, {"width", 640}, {"height", 480}});
    host.postEvent(channel,
                   {{"event", "didPlatformViewChangeRotation"}, {"id", id}, {"rotation", 90}});
    ASSERT_TRUE(waitUntil([&] { return state->controller()->rotation() == 90; })) << c.name;
    view->settle();
    EXPECT_TRUE(state->showVideo()) << c.name;
    EXPECT_NEAR(state->width(), c.box.width(), 0.5) << c.name;
    EXPECT_NEAR(state->height(), c.box.height(), 0.5) << c.name;
    EXPECT_NEAR(state->nativeView()->width(), c.box.width(), 0.5)
        << c.name << ": the native view fills the box";
    EXPECT_NEAR(state->mapToScene(QPointF(0, 0)).x(), c.leftEdge, 0.5) << c.name;

    // A new source hides the video until it shows again.
    stream.streamId = "T";
    ASSERT_TRUE(state->controller()->setSrcObject(stream));
    view->settle();
    EXPECT_FALSE(state->showVideo()) << c.name;
    EXPECT_DOUBLE_EQ(state->width(), 0.1) << c.name;

    // The controller goes with the view.
    view.reset();
    ASSERT_TRUE(waitUntil([&] {
      return host.methods().contains("videoPlatformViewRendererDispose");
    })) << c.name;
    EXPECT_EQ(host.calls().last().second, (QVariantMap{{"viewId", id}}));
  }
}

// The fake camera's test pattern shown by a real renderer in a 400 x 200 view.
class VideoView : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    plugin_ = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
    auto stream = runTask(RTCFactoryNative::getUserMedia(
        {{"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
    ASSERT_TRUE(stream);
    renderer_ = std::make_unique<RTCVideoRenderer>();
    ASSERT_TRUE(runTask(renderer_->initialize()));
    ASSERT_TRUE(renderer_->setSrcObject(*stream));
    ASSERT_TRUE(waitUntil([&] { return renderer_->videoWidth() == 320; }, 5000));
  }
  void TearDown() override {
    if (renderer_) runTask(renderer_->dispose());
    renderer_.reset();
    plugin_.reset();
  }
  std::unique_ptr<FlutterWebRTCPlugin> plugin_;
  std::unique_ptr<RTCVideoRenderer> renderer_;
};

TEST_F(VideoView, ContainCoverAndMirror) {
  struct Case {
    const char* name;
    int fit;
    bool mirror;
    QSizeF picture;
  };
  const QList<Case> cases{
      {"video_view_contain", RTCVideoRenderer::RTCVideoViewObjectFitContain, false, {266.67, 200}},
      {"video_view_cover", RTCVideoRenderer::RTCVideoViewObjectFitCover, false, {400, 300}},
      {"video_view_contain_mirrored",
       RTCVideoRenderer::RTCVideoViewObjectFitContain,
       true,
       {266.67, 200}},
  };
  for (const Case& c : cases) {
    auto view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.MediaBridge\n"
        "Item { width: 400; height: 200\n"
        "  property var theRenderer\n property int theFit\n property bool theMirror\n"
        "  RTCVideoView { objectName: \"video\"; anchors.fill: parent; renderer: parent.theRenderer;"
        " objectFit: parent.theFit; mirror: parent.theMirror } }",
        {{"theRenderer", QVariant::fromValue(renderer_.get())},
         {"theFit", c.fit},
         {"theMirror", c.mirror}});
    ASSERT_TRUE(view && view->root()) << c.name;
    view->settle();
    QQuickItem* picture = view->item("rtcVideoPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible()) << c.name;
    EXPECT_NEAR(picture->width(), c.picture.width(), 0.5) << c.name;
    EXPECT_NEAR(picture->height(), c.picture.height(), 0.5) << c.name;
    EXPECT_NEAR(picture->x() + picture->width() / 2, 200, 0.5) << c.name << " centred";
    waitUntil([] { return false; }, 300);
    view->snapshot(QString::fromLatin1(c.name));
    const QImage shown = view->window()->grabWindow();
    // The test pattern's left bar is white-ish, its right side dark: mirroring swaps them.
    const int y = 60;
    const int left = qGray(shown.pixel(int(200 - c.picture.width() / 2 + 10), y));
    const int right = qGray(shown.pixel(int(200 + c.picture.width() / 2 - 10), y));
    if (c.mirror)
      EXPECT_LT(left, right) << "mirrored: the bright bar is on the right";
    else
      EXPECT_GT(left, right) << c.name << ": the bright bar is on the left";
  }
}

}  // namespace
