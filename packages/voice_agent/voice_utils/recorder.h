#pragma once
// The microphone as a stream of Base64 pieces: one process-wide recorder, made on first use and
// reopened for every recording. Each captured buffer is cut into consecutive pieces of 4,096
// bytes (the last one may be shorter), each handed to the chunk callback as standard Base64.
#include "voice_agent/voice_utils/audio_io.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace voice {
inline constexpr int kCapturePieceBytes = 4096;

// The pieces one captured buffer is cut into.
QList<QByteArray> splitCapturedBuffer(const QByteArray& buffer,
                                      int pieceBytes = kCapturePieceBytes);

// Where the recorder comes from; tests install a capture that plays a file. Takes effect for the
// next recorder made, so it is set before the first recording (or after resetRecorderForTests).
void setCaptureFactory(std::function<std::unique_ptr<PcmCapture>()> factory);
void resetRecorderForTests();
}  // namespace voice

// Starts capturing: from then on `onChunk` receives every Base64 piece, in order. A recording
// already running is stopped first.
QCoro::Task<void> startRealtimeRecording(std::function<void(const QString&)> onChunk);
// Stops and closes the capture; the callback gets nothing more.
QCoro::Task<void> stopRealtimeRecording();
