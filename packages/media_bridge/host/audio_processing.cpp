/*
 * Passes audio through a chain of processors that may change it, then gives renderers a 16-bit
 * copy of the result. `processInterleaved` wraps this for raw interleaved samples: it splits them
 * into float channels, runs `process` and writes the outcome back in place. One lock covers both
 * lists and is held while a buffer goes through the chain, so adding or removing waits until that
 * buffer is done.
 */
#include "media_bridge/host/audio_processing.h"

#include <cmath>

PcmBuffer toPcmBuffer(const AudioBuffer& buffer) {
  PcmBuffer pcm;
  pcm.sampleRate = buffer.sampleRate;
  pcm.frames = buffer.frames;
  pcm.channels.reserve(buffer.channels.size());
  for (const std::vector<float>& channel : buffer.channels) {
    std::vector<int16_t> out(channel.size());
    for (size_t i = 0; i < channel.size(); ++i) {
      // Held to the 16-bit range: a processor may push a sample past it, which must not wrap.
      const float truncated = std::trunc(channel[i]);
      // The floats keep the 16-bit scale: 40000.7 becomes 32767 and -3.9 becomes -3.
      out[i] = int16_t(std::fmax(-32768.0f, std::fmin(32767.0f, truncated)));
    }
    pcm.channels.push_back(std::move(out));
  }
  return pcm;
}

void AudioProcessingAdapter::addProcessing(const std::shared_ptr<AudioProcessor>& processor) {
  QMutexLocker lock(&mutex_);
  processors_.append(processor);
}

void AudioProcessingAdapter::removeProcessing(const std::shared_ptr<AudioProcessor>& processor) {
  QMutexLocker lock(&mutex_);
  // Takes out every entry of it; one added twice would otherwise still run once.
  processors_.removeAll(processor);
}

void AudioProcessingAdapter::addAudioRenderer(const std::shared_ptr<AudioRenderer>& renderer) {
  QMutexLocker lock(&mutex_);
  renderers_.append(renderer);
}

void AudioProcessingAdapter::removeAudioRenderer(const std::shared_ptr<AudioRenderer>& renderer) {
  QMutexLocker lock(&mutex_);
  renderers_.removeAll(renderer);
}

bool AudioProcessingAdapter::isEmpty() const {
  QMutexLocker lock(&mutex_);
  return processors_.isEmpty() && renderers_.isEmpty();
}

void AudioProcessingAdapter::initialize(int sampleRate, int channels) {
  QMutexLocker lock(&mutex_);
  for (const auto& p : std::as_const(processors_)) p->initialize(sampleRate, channels);
}

void AudioProcessingAdapter::release() {
  QMutexLocker lock(&mutex_);
  for (const auto& p : std::as_const(processors_)) p->release();
}

void AudioProcessingAdapter::process(AudioBuffer& buffer) {
  QMutexLocker lock(&mutex_);
  for (const auto& p : std::as_const(processors_)) p->process(buffer);
  // A fresh copy for each renderer; none without renderers.
  for (const auto& r : std::as_const(renderers_)) r->render(toPcmBuffer(buffer));
}

void AudioProcessingAdapter::processInterleaved(int16_t* samples, int frames, int channels,
                                                int sampleRate) {
  // `isEmpty` lets go of the lock before `process` takes it again.
  if (channels <= 0 || frames <= 0 || isEmpty()) return;
  AudioBuffer buffer;
  buffer.sampleRate = sampleRate;
  buffer.frames = frames;
  buffer.channels.assign(size_t(channels), std::vector<float>(size_t(frames)));
  // In stereo, channel 1 of frame 3 lies at 3 * 2 + 1 = 7.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      buffer.channels[size_t(c)][size_t(f)] = samples[f * channels + c];
  process(buffer);
  // Processors must keep the channel count and lengths, since the loop below reads `channels`
  // times `frames` samples back.
  const PcmBuffer out = toPcmBuffer(buffer);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples[f * channels + c] = out.channels[size_t(c)][size_t(f)];
}

AudioManager& AudioManager::sharedInstance() {
  static AudioManager manager;
  return manager;
}
