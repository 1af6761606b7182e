// The host's video renderers and frame capture: frames turned upright, the single hand-over to the
// video sink, the events in their order, and "captureFrame" writing the picture.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QVideoSink>

#include "common/host/texture_registry.h"
#include "media_bridge/host/flutter_rtc_frame_capturer.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"

namespace {

// A frame whose luma is `level` everywhere except a bright 2x2 mark in its top-left corner.
I420Buffer markedFrame(int width, int height, uint8_t level) {
  I420Buffer buffer(width, height);
  buffer.fill(level, 128, 128);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) buffer.bytes[qsizetype(y) * width + x] = char(235);
  return buffer;
}

uint8_t lumaAt(QVideoFrame frame, int x, int y) {
  if (!frame.map(QVideoFrame::ReadOnly)) return 0;
  const uint8_t value = frame.bits(0)[qsizetype(y) * frame.bytesPerLine(0) + x];
  frame.unmap();
  return value;
}

TEST(UprightFrames, TheMarkEndsUpWhereTheRotationTakesIt) {
  struct Case {
    int rotation;
    QSize size;
    QPoint mark;  // where the top-left corner goes
  };
  const QList<Case> cases{{0, {640, 480}, {0, 0}},
                          {90, {480, 640}, {479, 0}},
                          {180, {640, 480}, {639, 479}},
                          {270, {480, 640}, {0, 639}}};
  const I420Buffer source = markedFrame(640, 480, 40);
  for (const Case& c : cases) {
    const QVideoFrame frame = uprightVideoFrame(source.frame(c.rotation));
    ASSERT_TRUE(frame.isValid()) << c.rotation;
    EXPECT_EQ(frame.size(), c.size) << c.rotation;
    EXPECT_EQ(lumaAt(frame, c.mark.x(), c.mark.y()), 235) << c.rotation;
    EXPECT_EQ(lumaAt(frame, c.size.width() / 2, c.size.height() / 2), 40) << c.rotation;
  }
  EXPECT_FALSE(uprightVideoFrame(RawVideoFrame{}).isValid());
}

class Renderer : public ::testing::Test {
protected:
  void SetUp() override {
    renderer_ = std::make_unique<FlutterRTCVideoRenderer>(messenger_);
    listen();
  }
  void listen() {
    messenger_.listen(
        HostMessenger::Side::Host,
        QStringLiteral("FlutterWebRTC/Texture") + QString::number(renderer_->textureId()),
        [this](const QVariant& e) { events_.append(e.toMap()); });
    settle();
  }
  static void settle() { settleQueuedCalls(); }
  QStringList eventNames() const {
    QStringList names;
    for (const QVariantMap& e : events_) names.append(e.value("event").toString());
    return names;
  }
  uint8_t shownLuma() const { return lumaAt(renderer_->videoSink()->videoFrame(), 320, 240); }

  HostMessenger messenger_;
  std::unique_ptr<FlutterRTCVideoRenderer> renderer_;
  std::shared_ptr<VideoFrameSource> track_ = std::make_shared<VideoFrameSource>();
  QList<QVariantMap> events_;
};

TEST_F(Renderer, TheFirstFrameTellsSizeRotationAndFirstFrameInThatOrder) {
  EXPECT_EQ(HostTextureRegistry::instance().texture(renderer_->textureId()),
            renderer_->videoSink());
  renderer_->setVideoTrack(track_);
  const I420Buffer frame = markedFrame(640, 480, 90);
  track_->deliver(frame.frame());
  settle();
  const qint64 id = renderer_->textureId();
  EXPECT_EQ(
      events_,
      (QList<QVariantMap>{
          {{"event", "didTextureChangeVideoSize"}, {"id", id}, {"width", 640}, {"height", 480}},
          {{"event", "didTextureChangeRotation"}, {"id", id}, {"rotation", 0}},
          {{"event", "didFirstFrameRendered"}}}));
  EXPECT_EQ(renderer_->videoSink()->videoFrame().size(), QSize(640, 480));
  // The same frame again tells nothing new.
  track_->deliver(frame.frame());
  settle();
  EXPECT_EQ(events_.size(), 3);
}

TEST_F(Renderer, ATurnedStreamIsShownUprightButToldInItsOwnSize) {
  renderer_->setVideoTrack(track_);
  track_->setRotation(90);  // the stream's orientation tag
  const I420Buffer frame = markedFrame(640, 480, 90);
  track_->deliver(frame.frame());
  settle();
  EXPECT_EQ(renderer_->videoSink()->videoFrame().size(), QSize(480, 640));
  ASSERT_GE(events_.size(), 2);
  EXPECT_EQ(events_[0].value("width"), 640);
  EXPECT_EQ(events_[0].value("height"), 480);
  EXPECT_EQ(events_[1].value("rotation"), 90);
}

TEST_F(Renderer, TwoFramesBeforeADrawShowTheFirst) {
  renderer_->setVideoTrack(track_);
  const I420Buffer first = markedFrame(640, 480, 60);
  const I420Buffer second = markedFrame(640, 480, 200);
  track_->deliver(first.frame());
  track_->deliver(second.frame());
  settle();
  EXPECT_EQ(shownLuma(), 60) << "the second frame was queued or drawn";
  track_->deliver(second.frame());
  settle();
  EXPECT_EQ(shownLuma(), 200);
}

TEST_F(Renderer, AnotherTrackTellsEverythingAgainAndTheSameTrackNothing) {
  renderer_->setVideoTrack(track_);
  track_->deliver(markedFrame(320, 240, 90).frame());
  settle();
  renderer_->setVideoTrack(track_);
  track_->deliver(markedFrame(320, 240, 90).frame());
  settle();
  EXPECT_EQ(events_.size(), 3) << "rebinding the same track resets nothing";
  auto other = std::make_shared<VideoFrameSource>();
  renderer_->setVideoTrack(other);
  track_->deliver(markedFrame(640, 480, 10).frame());  // the old track is no longer shown
  other->deliver(markedFrame(320, 240, 90).frame());
  settle();
  EXPECT_EQ(eventNames(), (QStringList{"didTextureChangeVideoSize", "didTextureChangeRotation",
                                       "didFirstFrameRendered", "didTextureChangeVideoSize",
                                       "didTextureChangeRotation", "didFirstFrameRendered"}));
  EXPECT_EQ(renderer_->videoSink()->videoFrame().size(), QSize(320, 240));
}

TEST_F(Renderer, WithoutAListenerTheFirstFrameIsToldOnceSomeoneListens) {
  messenger_.cancel(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC/Texture") +
                                                   QString::number(renderer_->textureId()));
  settle();
  renderer_->setVideoTrack(track_);
  track_->deliver(markedFrame(320, 240, 90).frame());
  settle();
  EXPECT_TRUE(events_.isEmpty());
  listen();
  track_->deliver(markedFrame(320, 240, 90).frame());
  settle();
  EXPECT_EQ(eventNames(), QStringList{"didFirstFrameRendered"});
}

TEST_F(Renderer, FramesAfterDisposeChangeNothing) {
  renderer_->setVideoTrack(track_);
  track_->deliver(markedFrame(640, 480, 60).frame());
  settle();
  const qint64 id = renderer_->textureId();
  renderer_->dispose();
  EXPECT_EQ(renderer_->textureId(), -1);
  EXPECT_EQ(HostTextureRegistry::instance().texture(id), nullptr);
  const qsizetype told = events_.size();
  track_->deliver(markedFrame(1280, 720, 200).frame());
  settle();
  EXPECT_EQ(events_.size(), told);
  EXPECT_EQ(renderer_->videoSink()->videoFrame().size(), QSize(640, 480));
  EXPECT_EQ(shownLuma(), 60);
}

class FrameCapture : public ::testing::Test {
protected:
  HostReply capture(const std::shared_ptr<VideoFrameSource>& track, const QString& path,
                    int waitMs = FlutterRTCFrameCapturer::kFrameWaitMs) {
    std::optional<HostReply> reply;
    int replies = 0;
    new FlutterRTCFrameCapturer(
        track, path,
        [&](HostReply r) {
          reply = std::move(r);
          ++replies;
        },
        waitMs);
    waitUntil([&] { return reply.has_value(); }, 10000);
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(replies, 1);
    return reply.value_or(HostReply::missingHandler());
  }
  QTemporaryDir dir_;
};

TEST_F(FrameCapture, TheFirstFrameIsWrittenUprightByItsExtension) {
  struct Case {
    const char* file;
    int rotation;
    QSize size;
    QByteArray magic;
  };
  const QList<Case> cases{
      {"shot.png", 0, {640, 480}, "\x89PNG"},
      {"turned.png", 90, {480, 640}, "\x89PNG"},
      {"new/dir/photo.jpg", 0, {640, 480}, "\xff\xd8"},
      {"a.JPG", 0, {640, 480}, "\x89PNG"},
      {"b.jpeg", 0, {640, 480}, "\x89PNG"},
  };
  for (const Case& c : cases) {
    auto track = std::make_shared<VideoFrameSource>();
    const I420Buffer frame = markedFrame(640, 480, 120);
    const QString path = dir_.filePath(QString::fromLatin1(c.file));
    QTimer::singleShot(10, [&] {
      track->deliver(frame.frame(c.rotation));
      track->deliver(markedFrame(640, 480, 20).frame());  // ignored
    });
    const HostReply reply = capture(track, path);
    EXPECT_TRUE(reply.isValue()) << c.file << " " << reply.describe().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    EXPECT_TRUE(file.read(8).startsWith(c.magic)) << c.file;
    const QImage image(path);
    EXPECT_EQ(image.size(), c.size) << c.file;
    EXPECT_NEAR(qGray(image.pixel(c.size.width() / 2, c.size.height() / 2)), 120, 12) << c.file;
  }
}

TEST_F(FrameCapture, NoFrameInTimeFailsOnce) {
  const HostReply reply =
      capture(std::make_shared<VideoFrameSource>(), dir_.filePath("x.png"), 100);
  EXPECT_EQ(reply.error.code, "CaptureFrameFailed");
  EXPECT_FALSE(QFile::exists(dir_.filePath("x.png")));
}

TEST_F(FrameCapture, TheBridgeMethodFindsTheTrack) {
  HostMessenger messenger;
  FlutterWebRTCPlugin plugin(messenger, {true, {QStringLiteral("127.0.0.1")}});
  auto call = [&](const QString& method, const QVariantMap& args) {
    return runTask(messenger.call(HostMessenger::Side::Host, "FlutterWebRTC.Method", method, args));
  };
  const QVariantMap stream =
      call("getUserMedia",
           {{"constraints", QVariantMap{{"audio", true},
                                        {"video", QVariantMap{{"width", 640}, {"height", 480}}}}}})
          .value.toMap();
  const QString camera =
      stream.value("videoTracks").toList().value(0).toMap().value("id").toString();
  const QString microphone =
      stream.value("audioTracks").toList().value(0).toMap().value("id").toString();
  EXPECT_EQ(
      call("captureFrame", {{"trackId", "nobody"}, {"path", dir_.filePath("n.png")}}).error.code,
      "Track is nil");
  EXPECT_EQ(
      call("captureFrame", {{"trackId", microphone}, {"path", dir_.filePath("m.png")}}).error.code,
      "Track is class of LocalAudioTrack");
  const QString path = dir_.filePath("camera/frame.png");
  const HostReply reply = call("captureFrame", {{"trackId", camera}, {"path", path}});
  EXPECT_TRUE(reply.isValue()) << reply.describe().toStdString();
  EXPECT_EQ(QImage(path).size(), QSize(640, 480));
}

}  // namespace
