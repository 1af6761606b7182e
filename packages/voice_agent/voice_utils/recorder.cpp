#include "voice_agent/voice_utils/recorder.h"

namespace voice {
namespace {

struct RecorderState {
  std::function<std::unique_ptr<PcmCapture>()> factory = &makeDeviceCapture;
  std::unique_ptr<PcmCapture> recorder;
  // The current stream's listener; replaced by each recording, cleared when it stops.
  std::shared_ptr<std::function<void(const QString&)>> listener;
};

RecorderState& state() {
  static RecorderState s;
  return s;
}

PcmCapture& recorder() {
  auto& s = state();
  if (!s.recorder) s.recorder = s.factory();
  return *s.recorder;
}

}  // namespace

QList<QByteArray> splitCapturedBuffer(const QByteArray& buffer, int pieceBytes) {
  QList<QByteArray> pieces;
  for (qsizetype at = 0; at < buffer.size(); at += pieceBytes) pieces << buffer.mid(at, pieceBytes);
  return pieces;
}

void setCaptureFactory(std::function<std::unique_ptr<PcmCapture>()> factory) {
  state().factory = std::move(factory);
}

void resetRecorderForTests() {
  auto& s = state();
  if (s.recorder) s.recorder->close();
  s.recorder.reset();
  s.listener.reset();
}

}  // namespace voice

using namespace voice;

QCoro::Task<void> startRealtimeRecording(std::function<void(const QString&)> onChunk) {
  // This platform has no microphone permission service to ask: capture is allowed or the device
  // refuses, which the capture reports itself.
  if (recorder().isRecording()) co_await stopRealtimeRecording();
  auto listener = std::make_shared<std::function<void(const QString&)>>(std::move(onChunk));
  state().listener = listener;
  recorder().open();
  std::weak_ptr<std::function<void(const QString&)>> weak = listener;
  recorder().start(kSampleRate, kChannels, kCapturePieceBytes, [weak](const QByteArray& buffer) {
    for (const auto& piece : splitCapturedBuffer(buffer)) {
      auto live = weak.lock();  // stopped meanwhile: nothing more
      if (!live) return;
      (*live)(QString::fromLatin1(piece.toBase64()));
    }
  });
}

QCoro::Task<void> stopRealtimeRecording() {
  auto& s = state();
  if (s.recorder) {
    s.recorder->stop();
    s.recorder->close();
  }
  s.listener.reset();
  co_return;
}
