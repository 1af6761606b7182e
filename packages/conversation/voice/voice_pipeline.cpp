#include "conversation/voice/voice_pipeline.h"

#include "common/program_module.h"

const VoicePipelineFunctions* voicePipelineFunctions() {
  // Looked up once: programModuleEntry keeps what it loaded, and a module that is missing stays
  // missing for the program's life.
  static const VoicePipelineFunctions* const functions = [] {
    const auto entry = reinterpret_cast<VoicePipelineFunctionsEntry>(
        programModuleEntry(QStringLiteral("libtarvo_voice_pipeline.so"), kVoicePipelineEntry));
    return entry ? entry() : nullptr;
  }();
  return functions;
}
