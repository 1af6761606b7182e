/*
 * Finds the recorder module's function table by library name and entry name.
 */
#include "conversation/voice/voice_pipeline.h"

#include "common/program_module.h"

const VoicePipelineFunctions* voicePipelineFunctions() {
  return programModuleFunctions<VoicePipelineFunctions>(
      QStringLiteral("libtarvo_voice_pipeline.so"), kVoicePipelineEntry);
}
