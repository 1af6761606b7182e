#pragma once
// One sound's pipeline on GStreamer: a playbin that plays the audio of a local file into the
// desktop's default audio output. It lives in a module of its own (`tarvo_sound_pipeline`, beside
// the program) that SoundPlayer loads when the first sound plays.
//
// Every function is called on the thread that made the pipeline, and none waits for a streaming
// thread: state changes are asked for and their outcome arrives on the bus. The bus is never
// watched from here; `wake` is called (from any thread, streaming threads included) when messages
// are waiting, and the owner takes them with `next` on its own thread. After `destroy` returns the
// pipeline is at NULL, its threads have ended and `wake` is never called again.
#include <QString>
#include <QtGlobal>

struct SoundPipeline;

struct SoundEvent {
  enum Kind {
    none,
    // The pipeline reached the state it was asked for (prerolled, or a seek ended).
    settled,
    durationChanged,
    endOfStream,
    error,
  };
  Kind kind = none;
  QString text;  // an error's description
};

struct SoundPipelineFunctions {
  // nullptr (with `failure` set) when GStreamer or its playbin is missing.
  SoundPipeline* (*create)(void (*wake)(void* context), void* context, QString* failure);
  void (*destroy)(SoundPipeline* pipeline);
  // Back to NULL, then the new address (a file: URI) is the one played.
  void (*setUri)(SoundPipeline* pipeline, const QByteArray& uri);
  // 0: NULL, 1: PAUSED, 2: PLAYING; false when the pipeline refused at once.
  bool (*setState)(SoundPipeline* pipeline, int state);
  // A flushing seek to `ms`; false when the pipeline cannot seek now.
  bool (*seek)(SoundPipeline* pipeline, qint64 ms);
  // In ms; -1 when unknown.
  qint64 (*position)(SoundPipeline* pipeline);
  qint64 (*duration)(SoundPipeline* pipeline);
  void (*setVolume)(SoundPipeline* pipeline, double volume);
  // The next waiting message this player acts on, or kind `none` when the bus is empty.
  SoundEvent (*next)(SoundPipeline* pipeline);
};

using SoundPipelineEntry = const SoundPipelineFunctions* (*)();
inline constexpr const char* kSoundPipelineEntry = "tarvoSoundPipeline";
