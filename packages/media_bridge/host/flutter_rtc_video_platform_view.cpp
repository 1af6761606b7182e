/*
 * Shows a video track in a Qt Quick item and reports size, rotation and first-frame events to a
 * channel. A frame enters through the controller's Core, which posts events for what changed, then
 * goes to Frames, which converts it into a pooled image on the delivering thread. The image is
 * posted to the Qt thread, where the view turns its layer and the layer draws the picture. Core
 * and Frames each have their own lock, and the factory keeps one controller per view id.
 */
#include "media_bridge/host/flutter_rtc_video_platform_view.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QThread>

#include "media_bridge/host/gst_runtime.h"

PixelBufferPool::PixelBufferPool(QSize size, QImage::Format format) : size_(size), format_(format) {
  for (int i = 0; i < kMinimumBufferCount; ++i) {
    QImage buffer(size, format);
    if (buffer.isNull()) {
      // A partly filled pool is not kept: either all the starting buffers exist or none do.
      buffers_.clear();
      return;
    }
    buffers_.append(std::move(buffer));
  }
}

// A buffer is free when no other QImage shares its pixels, so pictures still queued or on screen
// are not overwritten. With all in use the pool grows by one. The pointer leads into buffers_, so
// use it before asking for another buffer or replacing the pool.
QImage* PixelBufferPool::freeBuffer() {
  for (QImage& buffer : buffers_)
    if (buffer.isDetached()) return &buffer;
  QImage buffer(size_, format_);
  if (buffer.isNull()) return nullptr;
  buffers_.append(std::move(buffer));
  return &buffers_.last();
}

SampleBufferDisplayLayer::SampleBufferDisplayLayer(QQuickItem* parent) : QQuickItem(parent) {
  // Qt Quick calls updatePaintNode only for items with this flag.
  setFlag(ItemHasContents);
  setClip(true);
  // The view turns the layer through its rotation property, which must act about the centre.
  setTransformOrigin(Center);
}

void SampleBufferDisplayLayer::enqueue(const QImage& picture) {
  // Shares the pixels rather than copying them, which keeps the pool's buffer in use until the
  // next picture replaces it. Of several pictures enqueued between two renders, only the last is
  // drawn.
  picture_ = picture;
  changed_ = true;
  ++enqueued_;
  update();
}

// With a threaded render loop this runs on the render thread while the GUI thread is blocked,
// which is why picture_ and changed_ need no lock.
QSGNode* SampleBufferDisplayLayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  if (picture_.isNull() || width() <= 0 || height() <= 0 || !window()) {
    delete old;
    return nullptr;
  }
  auto* node = static_cast<QSGImageNode*>(old);
  if (!node) {
    node = window()->createImageNode();
    // The node deletes its old texture when a new one is set, so textures do not pile up.
    node->setOwnsTexture(true);
    // A new node has no texture yet, so the picture must be uploaded even if it was drawn before.
    changed_ = true;
  }
  if (changed_) {
    node->setTexture(window()->createTextureFromImage(picture_));
    changed_ = false;
  }
  // Aspect fill: the part of the picture with the layer's shape, centred, scaled to fill it.
  const QSizeF picture = picture_.size();
  // A 640x480 picture in a 200x200 layer: the scales are 0.3125 and 0.4167, the larger wins, and
  // 480x480 of the picture is shown from x = 80.
  const double scale = std::max(width() / picture.width(), height() / picture.height());
  const QSizeF shown(width() / scale, height() / scale);
  node->setSourceRect(QRectF(
      QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
      shown));
  node->setRect(boundingRect());
  node->setFiltering(QSGTexture::Linear);
  return node;
}

QSize FlutterRTCVideoPlatformView::Frames::poolSize() {
  // The delivering thread may be replacing the pool at this moment.
  QMutexLocker lock(&mutex_);
  return pool_ ? pool_->size() : QSize();
}

int FlutterRTCVideoPlatformView::Frames::poolAllocated() {
  QMutexLocker lock(&mutex_);
  return pool_ ? pool_->allocated() : 0;
}

// The caller must hold mutex_, as pixelBuffer does. A change of size or format replaces the pool;
// pictures already handed out keep their own pixels.
PixelBufferPool* FlutterRTCVideoPlatformView::Frames::pixelBufferPoolFor(QSize size,
                                                                         QImage::Format format) {
  if (pool_ && pool_->size() == size && pool_->pixelFormat() == format) return &*pool_;
  PixelBufferPool made(size, format);
  // A pool that cannot be made leaves the one there is.
  if (!made.valid()) return nullptr;
  pool_.emplace(std::move(made));
  return &*pool_;
}

QImage FlutterRTCVideoPlatformView::Frames::pixelBuffer(const RawVideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0]) return {};
  // Held until the copy is returned: that copy is what marks the buffer as taken, so another
  // thread cannot pick the same one in between.
  QMutexLocker lock(&mutex_);
  // ARGB32 keeps its bytes in BGRA order on the little-endian machines this runs on.
  PixelBufferPool* pool =
      pixelBufferPoolFor(QSize(frame.width, frame.height), QImage::Format_ARGB32);
  QImage* buffer = pool ? pool->freeBuffer() : nullptr;
  if (!buffer) return {};
  writeRgb(frame, *buffer);
  return *buffer;
}

void FlutterRTCVideoPlatformView::Frames::renderFrame(const RawVideoFrame& frame) {
  QImage picture = pixelBuffer(frame);
  if (picture.isNull()) return;
  // The view is only passed along here and used on the Qt thread. The rotation travels with the
  // picture, so each picture is shown with its own turn.
  FlutterRTCVideoPlatformView* view = view_;
  const int rotation = frame.rotation;
  postToQtThread(alive_, [view, picture = std::move(picture), rotation] {
    view->renderSampleBuffer(picture, rotation);
  });
}

FlutterRTCVideoPlatformView::FlutterRTCVideoPlatformView(const QRectF& frame, QQuickItem* parent)
    : QQuickItem(parent), videoLayer_(new SampleBufferDisplayLayer(this)) {
  frames_ = std::make_shared<Frames>(this, alive_);
  setPosition(frame.topLeft());
  QQuickItem::setSize(frame.size());
  layoutVideoLayer();
}

FlutterRTCVideoPlatformView::~FlutterRTCVideoPlatformView() = default;

void FlutterRTCVideoPlatformView::renderSampleBuffer(const QImage& picture, int rotation) {
  // The turn comes first, so that on the Qt thread a picture is not drawn with the rotation of the
  // one before.
  updateVideoLayerTransformForRotation(rotation);
  videoLayer_->enqueue(picture);
}

QTransform FlutterRTCVideoPlatformView::fromFrameRotation(int rotation) {
  switch (rotation) {
    case 90:
      return QTransform().rotate(90);
    case 180:
      return QTransform().rotate(180);
    case 270:
      return QTransform().rotate(-90);
    // Any other value, 0 included, leaves the picture unturned.
    default:
      return {};
  }
}

void FlutterRTCVideoPlatformView::updateVideoLayerTransformForRotation(int rotation) {
  // The layout and the change signal therefore run only when the rotation differs from the last
  // one.
  if (rotation == lastVideoRotation_) return;
  lastVideoRotation_ = rotation;
  const QTransform transform = fromFrameRotation(rotation);
  if (QThread::currentThread() == thread()) {
    applyLayerTransform(transform);
    return;
  }
  QPointer<FlutterRTCVideoPlatformView> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, transform] {
        if (self) self->applyLayerTransform(transform);
      },
      Qt::QueuedConnection);
}

void FlutterRTCVideoPlatformView::applyLayerTransform(const QTransform& transform) {
  layerTransform_ = transform;
  // The transform is a turn about the layer's centre; the item's rotation is that turn.
  const double degrees = qRadiansToDegrees(std::atan2(transform.m12(), transform.m11()));
  videoLayer_->setRotation(degrees);
  layoutVideoLayer();
  emit videoLayerTransformChanged();
}

void FlutterRTCVideoPlatformView::layoutVideoLayer() {
  videoLayer_->setPosition({0, 0});
  videoLayer_->setSize(size());
}

void FlutterRTCVideoPlatformView::geometryChange(const QRectF& newGeometry,
                                                 const QRectF& oldGeometry) {
  // QQuickItem's own handling must run, since it signals the changed geometry to bindings and
  // anchors.
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  layoutVideoLayer();
}

// The controller's part the delivering thread touches: its bookkeeping, behind its lock.
class FlutterRTCVideoPlatformViewController::Core : public VideoFrameObserver {
public:
  Core(FlutterRTCVideoPlatformViewController* owner, std::weak_ptr<void> alive,
       std::shared_ptr<FlutterRTCVideoPlatformView::Frames> frames)
      : owner_(owner), alive_(std::move(alive)), frames_(std::move(frames)) {}

  void onFrame(const RawVideoFrame& frame) override;
  // Called for each change of track. Clearing firstFrameRendered_ makes the next track announce
  // its size and rotation again even if they are equal to the last ones.
  void reset(bool bound) {
    QMutexLocker lock(&mutex_);
    bound_ = bound;
    firstFrameRendered_ = false;
    renderSize_ = {};
    rotation_ = -1;
  }

private:
  // Events go over the Qt thread because eventSink_ is set and cleared there without a lock.
  void post(QVariantMap event) {
    FlutterRTCVideoPlatformViewController* owner = owner_;
    postToQtThread(alive_, [owner, event = std::move(event)] { owner->postEvent(event); });
  }

  FlutterRTCVideoPlatformViewController* owner_;
  std::weak_ptr<void> alive_;
  std::shared_ptr<FlutterRTCVideoPlatformView::Frames> frames_;
  QMutex mutex_;
  bool bound_ = false;
  bool firstFrameRendered_ = false;
  QSizeF renderSize_;
  int rotation_ = -1;
};

void FlutterRTCVideoPlatformViewController::Core::onFrame(const RawVideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  {
    QMutexLocker lock(&mutex_);
    if (!bound_) return;
    const QSizeF size(frame.width, frame.height);
    // The first frame passes this test and the rotation test whatever its values, so the order is
    // size, rotation, then first frame.
    if (size != renderSize_ || !firstFrameRendered_) {
      post({{"event", "didPlatformViewChangeVideoSize"},
            {"id", owner_->viewId_},
            {"width", frame.width},
            {"height", frame.height}});
      renderSize_ = size;
    }
    if (frame.rotation != rotation_ || !firstFrameRendered_) {
      post({{"event", "didPlatformViewChangeRotation"},
            {"id", owner_->viewId_},
            {"rotation", frame.rotation}});
      rotation_ = frame.rotation;
      if (!firstFrameRendered_) {
        post({{"event", "didFirstFrameRendered"}});
        firstFrameRendered_ = true;
      }
    }
  }
  // Outside the lock, so that converting a picture does not hold up reset on the Qt thread.
  frames_->renderFrame(frame);
}

FlutterRTCVideoPlatformViewController::FlutterRTCVideoPlatformViewController(
    HostMessenger& messenger, qint64 viewId, const QRectF& frame)
    : messenger_(messenger), viewId_(viewId), videoView_(new FlutterRTCVideoPlatformView(frame)) {
  // The view must exist by now, since the core takes its frames object.
  core_ = std::make_shared<Core>(this, alive_, videoView_->frames());
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host,
      QStringLiteral("FlutterWebRTC/PlatformViewId") + QString::number(viewId),
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink sink) { eventSink_ = std::move(sink); },
          [this] { eventSink_ = {}; }});
}

FlutterRTCVideoPlatformViewController::~FlutterRTCVideoPlatformViewController() {
  // May be a second call, after the factory's own; it then finds no channel and no track and
  // changes nothing.
  dispose();
  // A view nobody embedded is still this controller's.
  if (videoView_ && !videoView_->parent() && !videoView_->parentItem()) delete videoView_;
}

void FlutterRTCVideoPlatformViewController::postEvent(const QVariantMap& event) {
  // Events that come before anyone listens, or after dispose, are dropped.
  if (eventSink_) eventSink_(event);
}

void FlutterRTCVideoPlatformViewController::setVideoTrack(std::shared_ptr<VideoFrameSource> track) {
  if (track == videoTrack_) return;
  if (videoTrack_) videoTrack_->removeObserver(core_);
  // Reset stands between removing and adding: the core must be bound before the new track's first
  // frame, or that frame would be ignored. A null track leaves it unbound.
  core_->reset(track != nullptr);
  videoTrack_ = std::move(track);
  if (videoTrack_) videoTrack_->addObserver(core_);
}

void FlutterRTCVideoPlatformViewController::setSize(QSize size) {
  if (videoView_) videoView_->setRenderSize(size);
}

// Goes through the same core as the track's frames, so it shows nothing unless a track is set.
void FlutterRTCVideoPlatformViewController::renderFrame(const RawVideoFrame& frame) {
  core_->onFrame(frame);
}

void FlutterRTCVideoPlatformViewController::dispose() {
  if (eventChannel_) {
    // The stream handlers capture this, so they are cleared before the rest is taken down.
    eventChannel_->clearStreamHandler();
    eventChannel_.reset();
  }
  eventSink_ = {};
  setVideoTrack(nullptr);
}

FlutterRTCVideoPlatformViewFactory::~FlutterRTCVideoPlatformViewFactory() { qDeleteAll(renders_); }

FlutterRTCVideoPlatformView* FlutterRTCVideoPlatformViewFactory::createWithViewIdentifier(
    qint64 viewId, const QVariant&) {
  // An id in use gives up its old controller first; inserting over it would lose the only pointer
  // to it.
  dispose(viewId);
  auto* controller = new FlutterRTCVideoPlatformViewController(messenger_, viewId);
  renders_.insert(viewId, controller);
  return controller->view();
}

void FlutterRTCVideoPlatformViewFactory::dispose(qint64 viewId) {
  // An unknown id yields null and nothing happens.
  if (FlutterRTCVideoPlatformViewController* controller = renders_.take(viewId)) {
    // Done at once rather than on deletion, so the channel name is free when a new view with the
    // same id is created right after.
    controller->dispose();
    controller->deleteLater();
  }
}

#include "moc_flutter_rtc_video_platform_view.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
