#pragma once
// Audio devices for the voice tests: a player that records what it is fed, a manual clock whose
// tickers fire only when the test advances it, and a capture that plays a PCM file.
#include "common/deployment_settings.h"
#include "voice_agent/voice_utils/audio_io.h"
#include "voice_agent/voice_utils/websocket_connect.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTimer>

#include "support/async.h"
#include "support/test_certificates.h"
#include "support/voice_agent_server.h"

struct PlayerLog {
  int opens = 0, starts = 0, stops = 0, closes = 0;
  int sampleRate = 0, channels = 0, bufferBytes = 0;
  QList<QByteArray> fed;
  bool running = false;
};

class RecordingPlayer : public voice::PcmPlayer {
public:
  explicit RecordingPlayer(std::shared_ptr<PlayerLog> log) : log_(std::move(log)) {}
  void open() override { ++log_->opens; }
  void start(int rate, int channels, int buffer) override {
    ++log_->starts;
    log_->sampleRate = rate;
    log_->channels = channels;
    log_->bufferBytes = buffer;
    log_->running = true;
  }
  void feed(const QByteArray& pcm) override { log_->fed << pcm; }
  void stop() override {
    ++log_->stops;
    log_->running = false;
  }
  void close() override { ++log_->closes; }

private:
  std::shared_ptr<PlayerLog> log_;
};

// Tickers that fire only when the test advances the clock.
class VoiceTickerClock {
public:
  struct Entry {
    std::chrono::milliseconds interval;
    std::function<void()> onTick;
    std::chrono::milliseconds due;
    bool alive = true;
  };
  class ManualTicker : public voice::Ticker {
  public:
    explicit ManualTicker(VoiceTickerClock& clock) : clock_(clock) {}
    ~ManualTicker() override {
      if (entry_) entry_->alive = false;
    }
    void start(std::chrono::milliseconds interval, std::function<void()> onTick) override {
      entry_ = std::make_shared<Entry>(Entry{interval, std::move(onTick), clock_.now + interval});
      clock_.entries.push_back(entry_);
    }

  private:
    VoiceTickerClock& clock_;
    std::shared_ptr<Entry> entry_;
  };

  std::unique_ptr<voice::Ticker> make() { return std::make_unique<ManualTicker>(*this); }
  // Moves time on, firing every tick that falls due, in time order.
  void advance(std::chrono::milliseconds by) {
    const auto until = now + by;
    for (;;) {
      std::shared_ptr<Entry> next;
      for (const auto& e : entries)
        if (e->alive && e->due <= until && (!next || e->due < next->due)) next = e;
      if (!next) break;
      now = next->due;
      next->due += next->interval;
      next->onTick();
    }
    now = until;
  }
  int liveTickers() const {
    int n = 0;
    for (const auto& e : entries) n += e->alive;
    return n;
  }
  std::chrono::milliseconds intervalOfLast() const {
    return entries.empty() ? std::chrono::milliseconds(0) : entries.back()->interval;
  }

  std::chrono::milliseconds now{0};
  std::vector<std::shared_ptr<Entry>> entries;
};

// Plays PCM in buffers of `bufferBytes`, one per event-loop turn, as a microphone would.
class FileCapture : public voice::PcmCapture {
public:
  explicit FileCapture(QByteArray pcm) : pcm_(std::move(pcm)) {}
  bool isRecording() const override { return timer_.isActive(); }
  void open() override { ++opens; }
  void start(int rate, int channels, int bufferBytes,
             std::function<void(const QByteArray&)> onBuffer) override {
    sampleRate = rate;
    channelCount = channels;
    at_ = 0;
    timer_.disconnect();
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, bufferBytes, onBuffer] {
      if (at_ >= pcm_.size()) {
        timer_.stop();
        return;
      }
      const QByteArray buffer = pcm_.mid(at_, bufferBytes);
      at_ += buffer.size();
      onBuffer(buffer);
    });
    timer_.start();
  }
  void stop() override {
    timer_.stop();
    ++stops;
  }
  void close() override { ++closes; }
  bool finished() const { return at_ >= pcm_.size(); }

  int opens = 0, stops = 0, closes = 0, sampleRate = 0, channelCount = 0;

private:
  QByteArray pcm_;
  qsizetype at_ = 0;
  QTimer timer_;
};

// The voice service over TLS on 127.0.0.1 with the deployment settings pointing at it.
class VoiceFixture : public ::testing::Test {
protected:
  void SetUp() override {
    server = std::make_unique<VoiceAgentServer>(TestCertificates::get().serverConfiguration());
    DeploymentSettings settings;
    settings.voiceAgentHost = server->host();
    settings.voiceAgentId = QStringLiteral("Agent0123456789abcde");
    settings.voiceAgentSignature = QStringLiteral("Sig0123456789abcdefg");
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    player = std::make_shared<PlayerLog>();
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  WebsocketConnect::Devices devices() {
    auto log = player;
    return {[log] { return std::make_unique<RecordingPlayer>(log); },
            [this] { return clock.make(); }};
  }

  // The frames the service received on a connection, as compact JSON texts.
  QStringList sent(int connection = 0) const {
    QStringList out;
    for (const auto& f : server->frames(connection)) out << jsonText(f);
    return out;
  }

  std::unique_ptr<VoiceAgentServer> server;
  std::shared_ptr<PlayerLog> player;
  VoiceTickerClock clock;
};
