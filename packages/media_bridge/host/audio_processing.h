#pragma once
// The audio chains other native code can join: one after the microphone's echo canceller (what is
// sent) and one before playout (what is heard). Each runs its processors on every 10 ms buffer, in
// place, then hands each renderer a 16-bit PCM copy of the result. Adding and removing is safe from
// any thread; a processor or renderer must not change its own chain from inside its call.
#include <QList>
#include <QMutex>
#include <cstdint>
#include <memory>
#include <vector>

// 10 ms of audio: `frames` samples per channel, one float vector per channel, in the 16-bit range.
struct AudioBuffer {
  int sampleRate = 48000;
  int frames = 0;
  std::vector<std::vector<float>> channels;
};

// A PCM copy: 16-bit samples per channel, not interleaved.
struct PcmBuffer {
  int sampleRate = 0;
  int frames = 0;
  std::vector<std::vector<int16_t>> channels;
};
// Samples truncated toward zero and held to -32768...32767.
PcmBuffer toPcmBuffer(const AudioBuffer& buffer);

class AudioProcessor {
public:
  virtual ~AudioProcessor() = default;
  virtual void initialize(int sampleRate, int channels) = 0;
  virtual void process(AudioBuffer& buffer) = 0;
  virtual void release() = 0;
};

class AudioRenderer {
public:
  virtual ~AudioRenderer() = default;
  virtual void render(const PcmBuffer& buffer) = 0;
};

class AudioProcessingAdapter {
public:
  void addProcessing(const std::shared_ptr<AudioProcessor>& processor);
  // Removes every entry that is this very object.
  void removeProcessing(const std::shared_ptr<AudioProcessor>& processor);
  void addAudioRenderer(const std::shared_ptr<AudioRenderer>& renderer);
  void removeAudioRenderer(const std::shared_ptr<AudioRenderer>& renderer);
  bool isEmpty() const;
  void initialize(int sampleRate, int channels);
  void process(AudioBuffer& buffer);
  void release();
  // Interleaved S16 samples through the chain, in place (what the pipelines carry).
  void processInterleaved(int16_t* samples, int frames, int channels, int sampleRate);

private:
  mutable QMutex mutex_;
  QList<std::shared_ptr<AudioProcessor>> processors_;
  QList<std::shared_ptr<AudioRenderer>> renderers_;
};

class AudioManager {
public:
  static AudioManager& sharedInstance();
  AudioProcessingAdapter& capturePostProcessingAdapter() { return capture_; }
  AudioProcessingAdapter& renderPreProcessingAdapter() { return render_; }
  void addLocalAudioRenderer(const std::shared_ptr<AudioRenderer>& r) {
    capture_.addAudioRenderer(r);
  }
  void removeLocalAudioRenderer(const std::shared_ptr<AudioRenderer>& r) {
    capture_.removeAudioRenderer(r);
  }
  void addRemoteAudioSink(const std::shared_ptr<AudioRenderer>& r) { render_.addAudioRenderer(r); }
  void removeRemoteAudioSink(const std::shared_ptr<AudioRenderer>& r) {
    render_.removeAudioRenderer(r);
  }

private:
  AudioManager() = default;
  AudioProcessingAdapter capture_;
  AudioProcessingAdapter render_;
};
