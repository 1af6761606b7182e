#pragma once
// The voice agent's audio devices behind small interfaces, so that tests feed and collect audio
// without a sound card: a live PCM stream player, a PCM capture and a periodic tick source.
// Audio is PCM, signed 16-bit, one channel, 16,000 samples per second: 32 bytes per millisecond.
#include <QByteArray>
#include <chrono>
#include <functional>
#include <memory>

namespace voice {

inline constexpr int kSampleRate = 16000;
inline constexpr int kChannels = 1;
inline constexpr int kBytesPerMillisecond = 32;

// Plays PCM fed in pieces, in stream mode.
class PcmPlayer {
public:
  virtual ~PcmPlayer() = default;
  virtual void open() = 0;
  // Starts stream mode: 16-bit interleaved PCM with the given rate, channels and buffer size.
  virtual void start(int sampleRate, int channels, int bufferBytes) = 0;
  // Queues the bytes for playing and returns at once.
  virtual void feed(const QByteArray& pcm) = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
};

// Captures PCM from the default input and hands out each captured buffer.
class PcmCapture {
public:
  virtual ~PcmCapture() = default;
  virtual bool isRecording() const = 0;  // recording or paused
  virtual void open() = 0;
  virtual void start(int sampleRate, int channels, int bufferBytes,
                     std::function<void(const QByteArray&)> onBuffer) = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
};

// Calls its callback every `interval` until stopped or destroyed.
class Ticker {
public:
  virtual ~Ticker() = default;
  virtual void start(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
};

// The real devices: QtMultimedia's default output and input, and a QTimer.
std::unique_ptr<PcmPlayer> makeDevicePlayer();
std::unique_ptr<PcmCapture> makeDeviceCapture();
std::unique_ptr<Ticker> makeTimerTicker();

}  // namespace voice
