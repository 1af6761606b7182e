/*
 * Carries a track's frames from the thread that delivers them to a Qt video sink through a single
 * slot in Core, guarded by a mutex. onFrame fills the slot and posts takeFrame, which empties it
 * on the Qt thread; the size, rotation and first-frame events take the same posted route.
 * setVideoTrack swaps the observed track and resets what Core remembers of the old one, while
 * dispose closes the event channel, stops Core and gives the texture id back.
 */
#include "media_bridge/host/flutter_rtc_video_renderer.h"

#include <QMutex>

#include "common/host/texture_registry.h"
#include "media_bridge/host/gst_runtime.h"

// The part of the renderer the delivering thread touches, behind its lock.
class FlutterRTCVideoRenderer::Core : public VideoFrameObserver {
public:
  Core(FlutterRTCVideoRenderer* owner, std::weak_ptr<void> alive)
      : owner_(owner), alive_(std::move(alive)) {}

  void onFrame(const RawVideoFrame& frame) override;
  // Takes the frame waiting for the Qt thread, if any.
  std::optional<QVideoFrame> take() {
    // Clearing the flag opens the slot for the next frame, and the exchange leaves an empty frame
    // behind so that Core does not hold on to the buffer.
    QMutexLocker lock(&mutex_);
    if (!frameAvailable_) return std::nullopt;
    frameAvailable_ = false;
    return std::exchange(pending_, QVideoFrame());
  }
  void reset(bool hasTrack) {
    QMutexLocker lock(&mutex_);
    hasTrack_ = hasTrack;
    renderSize_ = {};
    // A rotation of -1 and an empty size match no ordinary frame, so the first frame of the next
    // track reports both, even when its rotation is 0.
    rotation_ = -1;
    firstFrameRendered_ = false;
  }
  // This is final: reset does not clear stopped_, so frames stay dropped even if a track is bound
  // later. A takeFrame already posted then finds nothing to take.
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
  // The work gets a plain owner pointer, so it relies on alive_, which expires with the renderer,
  // to be dropped once the owner is gone.
  void post(std::function<void(FlutterRTCVideoRenderer&)> work) {
    FlutterRTCVideoRenderer* owner = owner_;
    postToQtThread(alive_, [owner, work = std::move(work)] { work(*owner); });
  }

  FlutterRTCVideoRenderer* owner_;
  std::weak_ptr<void> alive_;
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
    // While the last frame still waits, the conversion is skipped, but size and rotation are
    // compared below all the same, so a change on a skipped frame is still told.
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
    // This is the size before turning: a 640 x 480 frame with rotation 90 is reported as 640 by
    // 480, with the rotation in its own event.
    const QSize size(frame.width, frame.height);
    sizeChanged = size != renderSize_;
    if (sizeChanged) renderSize_ = size;
    rotationChanged = frame.rotation != rotation_;
    if (rotationChanged) rotation_ = frame.rotation;
  }
  const int width = frame.width;
  const int height = frame.height;
  const int rotation = frame.rotation;
  if (sizeChanged)
    post([=](FlutterRTCVideoRenderer& r) {
      r.postEvent({{"event", "didTextureChangeVideoSize"},
                   {"id", r.textureId_},
                   {"width", width},
                   {"height", height}});
    });
  if (rotationChanged)
    post([=](FlutterRTCVideoRenderer& r) {
      r.postEvent(
          {{"event", "didTextureChangeRotation"}, {"id", r.textureId_}, {"rotation", rotation}});
    });
  if (firstFrameRendered_) return;
  // Told once someone listens: without a listener the check comes again with the next frame.
  post([](FlutterRTCVideoRenderer& r) {
    // Several frames may post this check before the first one runs, so the flag is tested again
    // here and one event goes out per bound track.
    if (r.core_->firstFrameRendered() || !r.eventSink_) return;
    r.eventSink_(QVariantMap{{"event", "didFirstFrameRendered"}});
    r.core_->markFirstFrameRendered();
  });
}

FlutterRTCVideoRenderer::FlutterRTCVideoRenderer(HostMessenger& messenger)
    : messenger_(messenger), sink_(new QVideoSink(this)) {
  // Core is made in the body because alive_ is declared after core_ and would not be initialized
  // yet in core_'s own initializer.
  core_ = std::make_shared<Core>(this, alive_);
  textureId_ = HostTextureRegistry::instance().registerTexture(sink_);
  const QString name = QStringLiteral("FlutterWebRTC/Texture") + QString::number(textureId_);
  channel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host, name,
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink s) { eventSink_ = std::move(s); },
          [this] { eventSink_ = {}; }});
}

FlutterRTCVideoRenderer::~FlutterRTCVideoRenderer() {
  // dispose leaves the track bound, so the observer has to be removed here.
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
  // The reset comes before addObserver because onFrame drops frames while hasTrack_ is false,
  // which could lose the new track's first frame.
  core_->reset(track != nullptr);
  track_ = std::move(track);
  if (track_) track_->addObserver(core_);
}

void FlutterRTCVideoRenderer::renderFrame(const RawVideoFrame& frame) { core_->onFrame(frame); }

// A second call, such as the destructor's after an explicit one, does no harm: a null channel and
// the id -1 mark what has already been released.
void FlutterRTCVideoRenderer::dispose() {
  if (channel_) {
    channel_->clearStreamHandler();
    channel_.reset();
  }
  eventSink_ = {};
  core_->stop();
  if (textureId_ != -1) HostTextureRegistry::instance().unregisterTexture(textureId_);
  textureId_ = -1;
}

#include "moc_flutter_rtc_video_renderer.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
