#pragma once
// A video track shown in a native view the application embeds under a view id: the view's display
// layer fills the view and draws each frame aspect-filled, turned by the frame's rotation through
// the layer's transform rather than by turning the pixels. Frames are converted on the thread that
// delivers them into buffers of a pool and enqueued for display on the Qt thread; the controller
// tells the first frame, size and rotation changes on "FlutterWebRTC/PlatformViewId" + view id.
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QTransform>
#include <memory>
#include <optional>

#include "common/host/host_channel.h"
#include "media_bridge/host/video_frames.h"

// Buffers of one size and pixel format, reused once nothing else holds them.
class PixelBufferPool {
public:
  static constexpr int kMinimumBufferCount = 4;
  PixelBufferPool(QSize size, QImage::Format format);
  QSize size() const { return size_; }
  QImage::Format pixelFormat() const { return format_; }
  bool valid() const { return !buffers_.isEmpty(); }
  // A buffer nothing else holds, to be written in place, or a new one when all are held; null
  // when allocation fails. The pointer stays good until the next call.
  QImage* freeBuffer();
  // Buffers this pool has made.
  int allocated() const { return int(buffers_.size()); }

private:
  QSize size_;
  QImage::Format format_;
  QList<QImage> buffers_;
};

// The layer that shows the enqueued frame, filling its bounds with the frame's aspect kept
// (whatever overflows is cut).
class SampleBufferDisplayLayer : public QQuickItem {
  Q_OBJECT
public:
  explicit SampleBufferDisplayLayer(QQuickItem* parent = nullptr);
  void enqueue(const QImage& picture);
  const QImage& displayed() const { return picture_; }
  int enqueuedCount() const { return enqueued_; }

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
  QImage picture_;
  bool changed_ = false;
  int enqueued_ = 0;
};

class FlutterRTCVideoPlatformView : public QQuickItem {
  Q_OBJECT
public:
  // The part a frame's delivering thread touches: conversion into the pool, behind the view's
  // lock, and the hand-over to the Qt thread while the view lives.
  class Frames {
  public:
    Frames(FlutterRTCVideoPlatformView* view, std::weak_ptr<void> alive)
        : view_(view), alive_(std::move(alive)) {}
    void renderFrame(const RawVideoFrame& frame);
    // The frame as a 32-bit BGRA picture of its own size, in a buffer of the pool; null when
    // none can be had.
    QImage pixelBuffer(const RawVideoFrame& frame);
    // The pool's size and buffers made, for whoever watches reuse.
    QSize poolSize();
    int poolAllocated();

  private:
    PixelBufferPool* pixelBufferPoolFor(QSize size, QImage::Format format);
    FlutterRTCVideoPlatformView* view_;
    std::weak_ptr<void> alive_;
    QMutex mutex_;
    std::optional<PixelBufferPool> pool_;
  };

  explicit FlutterRTCVideoPlatformView(const QRectF& frame = {}, QQuickItem* parent = nullptr);
  ~FlutterRTCVideoPlatformView() override;

  const std::shared_ptr<Frames>& frames() const { return frames_; }
  // A frame, on any thread.
  void renderFrame(const RawVideoFrame& frame) { frames_->renderFrame(frame); }
  // On the Qt thread: turns the layer for the frame's rotation, then shows the picture.
  void renderSampleBuffer(const QImage& picture, int rotation);
  void updateVideoLayerTransformForRotation(int rotation);
  // 90: a quarter turn clockwise, 180: a half turn, 270: a quarter turn back; else none.
  static QTransform fromFrameRotation(int rotation);
  // The layer's frame is the view's bounds.
  void layoutVideoLayer();
  // The size the renderer asks for changes nothing: the view takes its bounds from its parent.
  void setRenderSize(QSize) {}

  int lastVideoRotation() const { return lastVideoRotation_; }
  QTransform videoLayerTransform() const { return layerTransform_; }
  SampleBufferDisplayLayer* videoLayer() const { return videoLayer_; }

signals:
  // The layer's transform was set (only when the frames' rotation changed).
  void videoLayerTransformChanged();

protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
  void applyLayerTransform(const QTransform& transform);

  SampleBufferDisplayLayer* videoLayer_;
  int lastVideoRotation_ = 0;
  QTransform layerTransform_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::shared_ptr<Frames> frames_;
};

class FlutterRTCVideoPlatformViewController : public QObject {
  Q_OBJECT
public:
  FlutterRTCVideoPlatformViewController(HostMessenger& messenger, qint64 viewId,
                                        const QRectF& frame = {});
  ~FlutterRTCVideoPlatformViewController() override;

  // The native view; the embedding side owns it once it takes it, else this controller does.
  FlutterRTCVideoPlatformView* view() const { return videoView_; }
  qint64 viewId() const { return viewId_; }
  // Binds a track's frames (none: unbinds); the track already bound changes nothing.
  void setVideoTrack(std::shared_ptr<VideoFrameSource> track);
  const std::shared_ptr<VideoFrameSource>& videoTrack() const { return videoTrack_; }
  void setSize(QSize size);
  // A frame from the track, on the thread that delivers it.
  void renderFrame(const RawVideoFrame& frame);
  // Closes the channel and unbinds the track.
  void dispose();

private:
  class Core;
  void postEvent(const QVariantMap& event);

  HostMessenger& messenger_;
  qint64 viewId_;
  QPointer<FlutterRTCVideoPlatformView> videoView_;
  std::unique_ptr<HostEventChannel> eventChannel_;
  HostEventChannel::Sink eventSink_;
  std::shared_ptr<VideoFrameSource> videoTrack_;
  std::shared_ptr<Core> core_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The factory of "rtc_video_platform_view": one controller per view id, kept until the bridge
// disposes it.
class FlutterRTCVideoPlatformViewFactory {
public:
  explicit FlutterRTCVideoPlatformViewFactory(HostMessenger& messenger) : messenger_(messenger) {}
  ~FlutterRTCVideoPlatformViewFactory();
  FlutterRTCVideoPlatformViewFactory(const FlutterRTCVideoPlatformViewFactory&) = delete;
  FlutterRTCVideoPlatformViewFactory& operator=(const FlutterRTCVideoPlatformViewFactory&) = delete;

  // The view for `viewId` (an earlier controller of that id goes); the arguments are not read.
  FlutterRTCVideoPlatformView* createWithViewIdentifier(qint64 viewId,
                                                        const QVariant& arguments = {});
  FlutterRTCVideoPlatformViewController* controller(qint64 viewId) const {
    return renders_.value(viewId);
  }
  // Disposes and forgets the controller of `viewId`, if any.
  void dispose(qint64 viewId);

private:
  HostMessenger& messenger_;
  QHash<qint64, FlutterRTCVideoPlatformViewController*> renders_;
};
