/*
 * Passes renderers and processors on to the place where a local track's media flows. The audio
 * methods go to the one shared AudioManager and never use the wrapped track, so what was added
 * through one wrapper can be removed through another. The video methods use the track's own frame
 * source and, where there is one, its processing adapter.
 */
#include "media_bridge/host/local_tracks.h"

#include "media_bridge/host/media_capture.h"

void LocalAudioTrack::addRenderer(const std::shared_ptr<AudioRenderer>& renderer) {
  AudioManager::sharedInstance().addLocalAudioRenderer(renderer);
}

void LocalAudioTrack::removeRenderer(const std::shared_ptr<AudioRenderer>& renderer) {
  AudioManager::sharedInstance().removeLocalAudioRenderer(renderer);
}

void LocalAudioTrack::addProcessing(const std::shared_ptr<AudioProcessor>& processor) {
  AudioManager::sharedInstance().capturePostProcessingAdapter().addProcessing(processor);
}

void LocalAudioTrack::removeProcessing(const std::shared_ptr<AudioProcessor>& processor) {
  AudioManager::sharedInstance().capturePostProcessingAdapter().removeProcessing(processor);
}

void LocalVideoTrack::addRenderer(const std::shared_ptr<VideoFrameObserver>& renderer) {
  track_->videoFrames()->addObserver(renderer);
}

void LocalVideoTrack::removeRenderer(const std::shared_ptr<VideoFrameObserver>& renderer) {
  track_->videoFrames()->removeObserver(renderer);
}

void LocalVideoTrack::addProcessing(const std::shared_ptr<VideoProcessor>& processor) {
  if (processing_) processing_->addProcessing(processor);
}

void LocalVideoTrack::removeProcessing(const std::shared_ptr<VideoProcessor>& processor) {
  if (processing_) processing_->removeProcessing(processor);
}
