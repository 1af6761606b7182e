#pragma once
// The voice recorder's GStreamer pipeline lives in a module of the program's own
// (`tarvo_voice_pipeline`, beside the program), loaded with the first recording: GStreamer's
// libraries are then mapped by a start that records nothing only when a call brings the media
// bridge.
#include <QString>
#include <QStringList>
#include <vector>

// A running pipeline, the module's own.
struct VoicePipeline;

struct VoicePipelineFunctions {
  // The first of these GStreamer elements that is installed; empty when none is.
  QString (*firstInstalled)(const QStringList& elements);
  // The pipeline of the description, set playing; nullptr and the reason in `error` when it
  // cannot be made or does not start.
  VoicePipeline* (*play)(const QString& description, QString* error);
  // What the pipeline posted since the last call: each reading of its "level" element (the
  // loudest channel's peak, dBFS; finite readings only) and each error's text.
  void (*drain)(VoicePipeline* pipeline, std::vector<double>* peaks, QStringList* errors);
  // Ends the stream: the muxer then writes the file's index.
  void (*endStream)(VoicePipeline* pipeline);
  // True once the end of the stream or an error was posted (the message is taken).
  bool (*ended)(VoicePipeline* pipeline);
  // Stops the pipeline and lets it go.
  void (*release)(VoicePipeline* pipeline);
};

// The module's entry: its functions, for as long as the module is loaded.
using VoicePipelineFunctionsEntry = const VoicePipelineFunctions* (*)();
inline constexpr const char* kVoicePipelineEntry = "tarvoVoicePipeline";

// The module's functions, loading it on the first call; nullptr (and a log line, once) when it
// cannot be loaded.
const VoicePipelineFunctions* voicePipelineFunctions();
