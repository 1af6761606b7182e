#include "agents_data/remote/agent_dtos.h"

#include "common/parser.h"

using namespace agents_store;

TARVO_WIRE_IO(VoiceSettingsApiDto)
TARVO_WIRE_IO(AgentSettingsApiDto)
TARVO_WIRE_IO(AgentApiDto)
TARVO_WIRE_IO(DefaultAgentApiDto)
TARVO_WIRE_IO(ProviderApiDto)
TARVO_WIRE_IO(AiModelApiDto)
TARVO_WIRE_IO(ResponseProviderApiDto)
TARVO_WIRE_IO(ResponseAiModelApiDto)
TARVO_WIRE_IO(ApprovalsOptionsApiDto)
TARVO_WIRE_IO(SelfAssessmentApiDto)
TARVO_WIRE_IO(ApprovalRequestValueApiDto)
TARVO_WIRE_IO(ApprovalRequestApiDto)
TARVO_WIRE_IO(CardPauseApiDto)
TARVO_WIRE_IO(VoiceSessionApiDto)

std::vector<AiModelBox> ResponseAiModelApiDto::toBoxList() const {
  std::vector<AiModelBox> out;
  for (const auto& m : results) out.push_back(toBox(m));
  return out;
}

CardPauseEntity CardPauseApiDto::toEntity() const {
  return {paused.value_or(false),     source.value_or(QString()), pausedBySsoId.value_or(QString()),
          reason.value_or(QString()), toLocalDateTime(pausedAt),  hasAgent.value_or(false)};
}

VoiceSessionEntity VoiceSessionApiDto::toEntity() const { return {livekitUrl, token, room, runId}; }

AgentBox toBox(const AgentApiDto& dto) {
  AgentBox box;
  box.dbId = 0;
  box.agentId = dto.agentId;
  box.title = dto.title;
  box.description = dto.description;
  box.systemPrompt = dto.systemPrompt;
  box.avatarUrl = dto.avatarUrl;
  box.model = dto.model;
  box.application = dto.application;
  box.skillCount = dto.skillCount;
  box.voiceEnabled = dto.settings && dto.settings->voice ? dto.settings->voice->enabled : false;
  box.kind = dto.kind;
  return box;
}

AgentEntity toEntity(const AgentBox& box) {
  return {box.agentId.value_or(QString()),
          box.title.value_or(QString()),
          box.description,
          box.systemPrompt,
          box.avatarUrl,
          box.model.value_or(QString()),
          box.application,
          box.skillCount.value_or(0),
          box.voiceEnabled.value_or(false),
          box.kind};
}

std::optional<DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto) {
  if (!dto.agent) return std::nullopt;
  return DefaultAgentEntity{toEntity(toBox(*dto.agent)), dto.source, dto.workspaceAgentId,
                            dto.personalAgentId};
}

ProviderBox toBox(const ProviderApiDto& dto) {
  ProviderBox box;
  box.dbId = 0;
  box.providerKey = dto.providerKey;
  box.label = dto.label;
  box.defaultValue = dto.defaultValue;
  return box;
}

AiModelBox toBox(const AiModelApiDto& dto) { return {0, dto.modelId, dto.label}; }
