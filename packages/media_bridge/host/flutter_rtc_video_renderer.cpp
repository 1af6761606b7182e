#include "media_bridge/host/flutter_rtc_video_renderer.h"

#include <QMutex>

#include "common/host/texture_registry.h"
#include "media_bridge/host/gst_runtime.h"

// The part of the renderer the delivering thread touches, behind its lock.
class FlutterRTCVideoRenderer::Core : public VideoFrameObserver {
public:
  Core(FlutterRTCVideoRenderer* owner, std::weak_ptr<void> alive, Kind kind)
      : owner_(owner), alive_(std::move(alive)), kind_(kind) {}

  void onFrame(const RawVideoFrame& frame) override;
  // Takes the frame waiting for the Qt thread, if any.
  std::optional<QVideoFrame> take() {
    QMutexLocker lock(&mutex_);
    if (!frameAvailable_) return std::nullopt;
    frameAvailable_ = false;
    return std::exchange(pending_, QVideoFrame());
  }
  void reset(bool hasTrack) {
    QMutexLocker lock(&mutex_);
    hasTrack_ = hasTrack;
    renderSize_ = {};
    rotation_ = -1;
    firstFrameRendered_ = false;
  }
  void stop() {
    QMutexLocker lock(&mutex_);
    hasTrack_ = false;
    stopped_ = true;
    frameAvailable_ = false;
    pending_ = {};
  }
  void markFirstFrameRendered() { firstFrameRendered_ = true; }
  bool firstFrameRendered() const { return firstFrameRendered_; }

private:
  void post(std::function<void(FlutterRTCVideoRenderer&)> work) {
    FlutterRTCVideoRenderer* owner = owner_;
    postToQtThread(alive_, [owner, work = std::move(work)] { work(*owner); });
  }

  FlutterRTCVideoRenderer* owner_;
  std::weak_ptr<void> alive_;
  Kind kind_;
  QMutex mutex_;
  bool hasTrack_ = false;
  bool stopped_ = false;
  bool frameAvailable_ = false;
  QVideoFrame pending_;
  QSize renderSize_;
  int rotation_ = -1;
  std::atomic<bool> firstFrameRendered_ = false;
};

void FlutterRTCVideoRenderer::Core::onFrame(const RawVideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  bool sizeChanged = false;
  bool rotationChanged = false;
  {
    QMutexLocker lock(&mutex_);
    if (!hasTrack_ || stopped_) return;
    if (!frameAvailable_) {
      // Each frame gets a buffer of its own displayed size, so a new size never writes past an
      // old buffer; the one the Qt thread holds is never written again.
      QVideoFrame upright = uprightVideoFrame(frame);
      if (upright.isValid()) {
        pending_ = upright;
        frameAvailable_ = true;
        post([](FlutterRTCVideoRenderer& r) { r.takeFrame(); });
      }
    }
    const QSize size(frame.width, frame.height);
    const bool firstFrame = !firstFrameRendered_;
    sizeChanged = size != renderSize_ || (kind_ == Kind::PlatformView && firstFrame);
    if (sizeChanged) renderSize_ = size;
    rotationChanged = frame.rotation != rotation_ || (kind_ == Kind::PlatformView && firstFrame);
    if (rotationChanged) rotation_ = frame.rotation;
  }
  const bool texture = kind_ == Kind::Texture;
  const int width = frame.width;
  const int height = frame.height;
  const int rotation = frame.rotation;
  if (sizeChanged)
    post([=](FlutterRTCVideoRenderer& r) {
      r.postEvent(
          {{"event", texture ? "didTextureChangeVideoSize" : "didPlatformViewChangeVideoSize"},
           {"id", r.textureId_},
           {"width", width},
           {"height", height}});
    });
  if (rotationChanged)
    post([=](FlutterRTCVideoRenderer& r) {
      r.postEvent(
          {{"event", texture ? "didTextureChangeRotation" : "didPlatformViewChangeRotation"},
           {"id", r.textureId_},
           {"rotation", rotation}});
    });
  if (firstFrameRendered_) return;
  if (texture) {
    // Told once someone listens: without a listener the check comes again with the next frame.
    post([](FlutterRTCVideoRenderer& r) {
      if (r.core_->firstFrameRendered() || !r.eventSink_) return;
      r.eventSink_(QVariantMap{{"event", "didFirstFrameRendered"}});
      r.core_->markFirstFrameRendered();
    });
  } else if (rotationChanged) {
    markFirstFrameRendered();
    post([](FlutterRTCVideoRenderer& r) { r.postEvent({{"event", "didFirstFrameRendered"}}); });
  }
}

FlutterRTCVideoRenderer::FlutterRTCVideoRenderer(HostMessenger& messenger, Kind kind, qint64 viewId)
    : messenger_(messenger), kind_(kind), sink_(new QVideoSink(this)) {
  core_ = std::make_shared<Core>(this, alive_, kind);
  textureId_ =
      kind == Kind::Texture ? HostTextureRegistry::instance().registerTexture(sink_) : viewId;
  const QString name = (kind == Kind::Texture ? QStringLiteral("FlutterWebRTC/Texture")
                                              : QStringLiteral("FlutterWebRTC/PlatformViewId")) +
                       QString::number(textureId_);
  channel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host, name,
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink s) { eventSink_ = std::move(s); },
          [this] { eventSink_ = {}; }});
}

FlutterRTCVideoRenderer::~FlutterRTCVideoRenderer() {
  setVideoTrack(nullptr);
  dispose();
}

void FlutterRTCVideoRenderer::postEvent(const QVariantMap& event) {
  if (eventSink_) eventSink_(event);
}

void FlutterRTCVideoRenderer::takeFrame() {
  if (auto frame = core_->take()) sink_->setVideoFrame(*frame);
}

void FlutterRTCVideoRenderer::setVideoTrack(std::shared_ptr<VideoFrameSource> track) {
  if (track == track_) return;
  if (track_) track_->removeObserver(core_);
  core_->reset(track != nullptr);
  track_ = std::move(track);
  if (track_) track_->addObserver(core_);
}

void FlutterRTCVideoRenderer::renderFrame(const RawVideoFrame& frame) { core_->onFrame(frame); }

void FlutterRTCVideoRenderer::dispose() {
  if (channel_) {
    channel_->clearStreamHandler();
    channel_.reset();
  }
  eventSink_ = {};
  core_->stop();
  if (kind_ == Kind::Texture && textureId_ != -1)
    HostTextureRegistry::instance().unregisterTexture(textureId_);
  textureId_ = -1;
}

#include "moc_flutter_rtc_video_renderer.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
