#pragma once
#include "media_bridge/host/gst_forward.h"
// What the speaker plays: every remote audio track of every connection mixed into one output, the
// process's one echo probe just before it (the microphone's echo canceller listens to that probe
// by name, and cannot start without it) and the render chain of `AudioManager` on the mix. Remote
// tracks arrive from their connections' pipelines through one input each.
#include <QMutex>
#include <QString>
#include <memory>

class AudioPlayout;

// One remote track's way into the mix; the mix lets go of it when the last holder drops it.
class PlayoutInput {
public:
  ~PlayoutInput();
  PlayoutInput(const PlayoutInput&) = delete;
  PlayoutInput& operator=(const PlayoutInput&) = delete;
  // A buffer of interleaved S16 audio at 48 kHz, any thread.
  void push(GstBuffer* buffer);

private:
  friend class AudioPlayout;
  PlayoutInput(AudioPlayout* playout, GstElement* pipeline, GstElement* source, GstPad* mixerPad);
  AudioPlayout* playout_;
  GstElement* pipeline_;
  GstElement* source_;
  GstPad* mixerPad_;
};

class AudioPlayout {
public:
  // The process's playout, made on first use. `nullSpeaker`: the mix goes nowhere (tests, the
  // sandbox); it is decided by the first caller.
  static AudioPlayout& instance(bool nullSpeaker);
  // A playout of its own beside the process's (tests of a real sound server), with its echo probe
  // under `probe` so that no microphone takes it for the process's. Its inputs end before it.
  AudioPlayout(bool nullSpeaker, QString probe);
  ~AudioPlayout();
  AudioPlayout(const AudioPlayout&) = delete;
  AudioPlayout& operator=(const AudioPlayout&) = delete;
  // The echo probe's name, which the microphone's echo canceller looks for.
  static const char* probeName();
  // The caps every input takes.
  static const char* inputCaps();

  std::shared_ptr<PlayoutInput> addInput();
  // Plays on the sound server's device of that name; empty: the default one.
  void setDevice(const QString& device);
  // RMS in [0, 1] of what was last played; -1 before anything was.
  double level() const;
  int inputs() const;

private:
  void start();

  bool nullSpeaker_;
  QString probe_;
  QString device_;
  GstElement* pipeline_ = nullptr;
  GstElement* mixer_ = nullptr;
  mutable QMutex mutex_;
  double level_ = -1;
  int inputs_ = 0;
  friend class PlayoutInput;
};
