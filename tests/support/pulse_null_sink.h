#pragma once
// A sound server of the test program's own: a PulseAudio daemon in a private runtime folder with
// one null sink, started on first use and stopped when the tests end. Players then play (and their
// positions move) on machines without a sound card, and nothing reaches the machine's speakers.
// `use` points this process's audio clients at it (PULSE_SERVER), so call it before the first
// player or audio output is made.
#include <QString>

class PulseNullSink {
public:
  // True when the daemon runs and this process's clients are pointed at it; else
  // `startError` says why (no pulseaudio installed, the daemon did not come up).
  static bool use();
  static QString startError();
  // The null sink's name, the daemon's default sink.
  static QString sinkName() { return QStringLiteral("tarvo_null"); }
};
