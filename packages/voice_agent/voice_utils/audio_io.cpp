/*
 * Implements the audio interfaces on Qt Multimedia and QTimer. Playback pushes bytes into a sink
 * and keeps the overflow for a timer to retry; capture forwards whatever the source has ready.
 * Both acquire their device in start and release it in stop, which start, close and the destructor
 * also run, so either object can be restarted. Without a device they log and stay idle.
 */
#include "voice_agent/voice_utils/audio_io.h"

#include "common/logger.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

namespace voice {
namespace {

// One sample is 2 bytes, so 16,000 samples per second on one channel make 32,000 bytes per second,
// or 32 per millisecond.
QAudioFormat pcmFormat(int sampleRate, int channels) {
  QAudioFormat format;
  format.setSampleRate(sampleRate);
  format.setChannelCount(channels);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

// Pushes fed bytes into the sink as it has room; what does not fit waits for the next pump.
class DevicePlayer : public PcmPlayer {
public:
  void open() override {}
  void start(int sampleRate, int channels, int bufferBytes) override {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // io_ stays null on this path, so later feed calls drop their bytes instead of piling them up.
    if (device.isNull()) {
      consoleLog(QStringLiteral("no audio output device; the agent's speech is not played"));
      return;
    }
    sink_ = std::make_unique<QAudioSink>(device, pcmFormat(sampleRate, channels));
    sink_->setBufferSize(bufferBytes);
    io_ = sink_->start();
    // Only sets the pace. write() starts the timer when bytes are left over and stops it once none
    // are.
    pump_.setInterval(20);
    QObject::connect(&pump_, &QTimer::timeout, [this] { write(); });
  }
  void feed(const QByteArray& pcm) override {
    if (!io_) return;
    pending_.append(pcm);
    write();
  }
  void stop() override {
    pump_.stop();
    // start connects the timer again, so without this a restarted player would run write() several
    // times per tick.
    pump_.disconnect();
    pending_.clear();
    if (sink_) sink_->stop();
    // The sink owns this device, so the pointer is cleared before the sink is destroyed.
    io_ = nullptr;
    sink_.reset();
  }
  void close() override { stop(); }
  ~DevicePlayer() override { stop(); }

private:
  // Moves as much as fits. With 5,000 bytes pending and room for 3,200, it writes 3,200 and leaves
  // 1,800 for the next tick.
  void write() {
    if (!io_ || !sink_) return;
    const qint64 room = sink_->bytesFree();
    const qint64 n = std::min<qint64>(room, pending_.size());
    if (n > 0) {
      const qint64 written = io_->write(pending_.constData(), n);
      // Removes what the device accepted, which may be less than was offered.
      if (written > 0) pending_.remove(0, written);
    }
    if (pending_.isEmpty())
      pump_.stop();
    else if (!pump_.isActive())
      pump_.start();
  }
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;
  QByteArray pending_;
  QTimer pump_;
};

class DeviceCapture : public PcmCapture {
public:
  bool isRecording() const override { return source_ && io_; }
  void open() override {}
  void start(int sampleRate, int channels, int bufferBytes,
             std::function<void(const QByteArray&)> onBuffer) override {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      consoleLog(QStringLiteral("no audio input device; nothing is recorded"));
      return;
    }
    source_ = std::make_unique<QAudioSource>(device, pcmFormat(sampleRate, channels));
    source_->setBufferSize(bufferBytes);
    io_ = source_->start();
    if (!io_) return;
    // The callback lives in this connection, so stop() ends delivery by disconnecting the device
    // before stopping the source.
    QObject::connect(io_, &QIODevice::readyRead, [this, onBuffer] {
      const QByteArray data = io_->readAll();
      if (!data.isEmpty()) onBuffer(data);
    });
  }
  void stop() override {
    if (io_) io_->disconnect();
    io_ = nullptr;
    if (source_) source_->stop();
    source_.reset();
  }
  void close() override { stop(); }
  ~DeviceCapture() override { stop(); }

private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
};

// Owns its timer, so destroying the ticker ends the ticks and releases the callback.
class TimerTicker : public Ticker {
public:
  void start(std::chrono::milliseconds interval, std::function<void()> onTick) override {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    timer_.start();
  }

private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<PcmPlayer> makeDevicePlayer() { return std::make_unique<DevicePlayer>(); }
std::unique_ptr<PcmCapture> makeDeviceCapture() { return std::make_unique<DeviceCapture>(); }
std::unique_ptr<Ticker> makeTimerTicker() { return std::make_unique<TimerTicker>(); }

}  // namespace voice
