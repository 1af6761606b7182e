#pragma once
// The local tracks as other native code sees them: a microphone's wrapper joins the process's
// capture chain (what every microphone sends, after its echo canceller), a camera's or a shared
// screen's joins that track's own frames, before its senders and renderers.
#include <memory>

#include "media_bridge/host/audio_processing.h"
#include "media_bridge/host/video_processing.h"

class LocalMediaTrack;
class VideoFrameObserver;

class LocalTrack {
public:
  virtual ~LocalTrack() = default;
  virtual std::shared_ptr<LocalMediaTrack> track() const = 0;
};

class LocalAudioTrack : public LocalTrack {
public:
  explicit LocalAudioTrack(std::shared_ptr<LocalMediaTrack> track) : track_(std::move(track)) {}
  std::shared_ptr<LocalMediaTrack> track() const override { return track_; }
  std::shared_ptr<LocalMediaTrack> audioTrack() const { return track_; }
  // Renderers and processors are the shared capture chain's: they hear every local microphone.
  void addRenderer(const std::shared_ptr<AudioRenderer>& renderer);
  void removeRenderer(const std::shared_ptr<AudioRenderer>& renderer);
  void addProcessing(const std::shared_ptr<AudioProcessor>& processor);
  void removeProcessing(const std::shared_ptr<AudioProcessor>& processor);

private:
  std::shared_ptr<LocalMediaTrack> track_;
};

class LocalVideoTrack : public LocalTrack {
public:
  LocalVideoTrack(std::shared_ptr<LocalMediaTrack> track,
                  std::shared_ptr<VideoProcessingAdapter> processing)
      : track_(std::move(track)), processing_(std::move(processing)) {}
  explicit LocalVideoTrack(std::shared_ptr<LocalMediaTrack> track)
      : LocalVideoTrack(std::move(track), nullptr) {}
  std::shared_ptr<LocalMediaTrack> track() const override { return track_; }
  std::shared_ptr<LocalMediaTrack> videoTrack() const { return track_; }
  std::shared_ptr<VideoProcessingAdapter> processing() const { return processing_; }
  // The track's own frames, after its processors.
  void addRenderer(const std::shared_ptr<VideoFrameObserver>& renderer);
  void removeRenderer(const std::shared_ptr<VideoFrameObserver>& renderer);
  // Nothing without an adapter.
  void addProcessing(const std::shared_ptr<VideoProcessor>& processor);
  void removeProcessing(const std::shared_ptr<VideoProcessor>& processor);

private:
  std::shared_ptr<LocalMediaTrack> track_;
  std::shared_ptr<VideoProcessingAdapter> processing_;
};
