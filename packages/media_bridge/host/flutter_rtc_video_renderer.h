#pragma once
// A video track shown in the application: the track's frames turned upright into a Qt video sink
// registered as a texture (HostTextureRegistry), and the first frame, size and rotation told on the
// renderer's own event channel. One frame is handed over at a time: a frame that arrives before the
// last one was taken by the Qt thread is skipped, never queued.
#include <QObject>
#include <QPointer>
#include <QVideoSink>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/video_frames.h"

class FlutterRTCVideoRenderer : public QObject {
  Q_OBJECT
public:
  // Registers its sink and takes the registry's id.
  explicit FlutterRTCVideoRenderer(HostMessenger& messenger);
  ~FlutterRTCVideoRenderer() override;

  qint64 textureId() const { return textureId_; }
  QVideoSink* videoSink() const { return sink_; }
  // Binds a track's frames (none: unbinds). Binding the track already bound does nothing.
  void setVideoTrack(std::shared_ptr<VideoFrameSource> track);
  const std::shared_ptr<VideoFrameSource>& videoTrack() const { return track_; }
  void dispose();

  // A frame from the track, on the thread that delivers it.
  void renderFrame(const RawVideoFrame& frame);

private:
  class Core;
  void postEvent(const QVariantMap& event);
  void takeFrame();

  HostMessenger& messenger_;
  qint64 textureId_ = -1;
  QVideoSink* sink_;
  std::unique_ptr<HostEventChannel> channel_;
  HostEventChannel::Sink eventSink_;
  std::shared_ptr<VideoFrameSource> track_;
  std::shared_ptr<Core> core_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
