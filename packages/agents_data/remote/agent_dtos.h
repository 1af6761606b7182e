#pragma once
// The agents service's transfer objects, each described once by its wire table (common/wire.h),
// and their conversions to the store records and entities. Readers throw JsonTypeError
// (common/json.h) naming the first field of a wrong type; a missing optional key is no error.
#include "agents_data/store/store_schema.h"
#include "agents_domain/entities/agent_entity.h"
#include "agents_domain/entities/run_entities.h"
#include "common/value_type.h"
#include "common/wire.h"

struct VoiceSettingsApiDto {
  bool enabled = false;
  bool autoplay = false;
  bool inputEnabled = false;
  TARVO_WIRE_VALUE(VoiceSettingsApiDto, "VoiceSettingsApiDto",
                   (enabled, "enabled", wire::orDefault(false)),
                   (autoplay, "autoplay", wire::orDefault(false)),
                   (inputEnabled, "input_enabled", wire::orDefault(false)))
};

struct AgentSettingsApiDto {
  std::optional<VoiceSettingsApiDto> voice;
  TARVO_WIRE_VALUE(AgentSettingsApiDto, "AgentSettingsApiDto", (voice, "voice"))
};

struct AgentApiDto {
  std::optional<QString> agentId;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> systemPrompt;
  std::optional<QString> avatarUrl;
  std::optional<QString> model;
  std::optional<QString> application;
  std::optional<qint64> skillCount;
  std::optional<AgentSettingsApiDto> settings;
  std::optional<QString> kind;
  TARVO_WIRE_VALUE(AgentApiDto, "AgentApiDto", (agentId, "id"), (title, "name"),
                   (description, "description"), (systemPrompt, "system_prompt"),
                   (avatarUrl, "avatar_url"), (model, "model"), (application, "application"),
                   (skillCount, "skill_count", wire::truncated), (settings, "settings"),
                   (kind, "kind"))
};

struct DefaultAgentApiDto {
  std::optional<AgentApiDto> agent;
  std::optional<QString> source;
  std::optional<QString> workspaceAgentId;
  std::optional<QString> personalAgentId;
  TARVO_WIRE_VALUE(DefaultAgentApiDto, "DefaultAgentApiDto", (agent, "agent"), (source, "source"),
                   (workspaceAgentId, "workspace_agent_id"), (personalAgentId, "personal_agent_id"))
};

struct ProviderApiDto {
  std::optional<QString> providerKey;
  std::optional<QString> label;
  bool requiresKey = false;
  bool defaultValue = false;
  TARVO_WIRE_VALUE(ProviderApiDto, "ProviderApiDto", (providerKey, "key"), (label, "label"),
                   (requiresKey, "requires_key", wire::orDefault(false)),
                   (defaultValue, "default", wire::orDefault(false)))
};

struct AiModelApiDto {
  std::optional<QString> modelId;
  std::optional<QString> label;
  TARVO_WIRE_VALUE(AiModelApiDto, "AiModelApiDto", (modelId, "id"), (label, "label"))
};

struct ResponseProviderApiDto {
  QList<ProviderApiDto> results;
  TARVO_WIRE_VALUE(ResponseProviderApiDto, "ResponseProviderApiDto", (results, "results"))
};

struct ResponseAiModelApiDto {
  QList<AiModelApiDto> results;
  TARVO_WIRE_VALUE(ResponseAiModelApiDto, "ResponseAiModelApiDto", (results, "results"))
  std::vector<agents_store::AiModelBox> toBoxList() const;
};

struct ApprovalsOptionsApiDto {
  std::optional<QString> question;
  bool allowMultiple = false;
  std::optional<QStringList> options;
  TARVO_WIRE_VALUE(ApprovalsOptionsApiDto, "ApprovalsOptionsApiDto", (question, "question"),
                   (allowMultiple, "allow_multiple", wire::orDefault(false)), (options, "options"))
};

struct SelfAssessmentApiDto {
  std::optional<double> confidence;
  TARVO_WIRE_VALUE(SelfAssessmentApiDto, "SelfAssessmentApiDto", (confidence, "confidence"))
};

struct ApprovalRequestValueApiDto {
  std::optional<QString> type;
  std::optional<ApprovalsOptionsApiDto> preview;
  std::optional<QString> actionRequires;
  std::optional<QString> severity;
  std::optional<QStringList> actionDescription;
  std::optional<SelfAssessmentApiDto> selfAssessment;
  TARVO_WIRE_VALUE(ApprovalRequestValueApiDto, "ApprovalRequestValueApiDto", (type, "type"),
                   (preview, "preview"), (actionRequires, "requires"), (severity, "severity"),
                   (actionDescription, "what_will_happen"), (selfAssessment, "self_assessment"))
};

struct ApprovalRequestApiDto {
  std::optional<QString> approvalId;
  std::optional<QString> tool;
  std::optional<ApprovalRequestValueApiDto> value;
  std::optional<QString> threadId;
  std::optional<QString> runId;
  TARVO_WIRE_VALUE(ApprovalRequestApiDto, "ApprovalRequestApiDto", (approvalId, "approval_id"),
                   (tool, "tool"), (value, "value"), (threadId, "thread_id"), (runId, "run_id"))
};

struct CardPauseApiDto {
  std::optional<bool> paused;
  std::optional<QString> source;
  std::optional<QString> pausedBySsoId;
  std::optional<QString> reason;
  std::optional<QString> pausedAt;
  std::optional<bool> hasAgent;
  TARVO_WIRE_VALUE(CardPauseApiDto, "CardPauseApiDto", (paused, "paused"), (source, "source"),
                   (pausedBySsoId, "paused_by_sso_id"), (reason, "reason"), (pausedAt, "paused_at"),
                   (hasAgent, "has_agent"))
  CardPauseEntity toEntity() const;
};

struct VoiceSessionApiDto {
  QString livekitUrl;
  QString token;
  QString room;
  QString runId;
  TARVO_WIRE_VALUE(VoiceSessionApiDto, "VoiceSessionApiDto", (livekitUrl, "livekit_url"),
                   (token, "token"), (room, "room"), (runId, "run_id"))
  VoiceSessionEntity toEntity() const;
};

// Conversions between transfer objects, store records and entities.
agents_store::AgentBox toBox(const AgentApiDto& dto);
AgentEntity toEntity(const agents_store::AgentBox& box);
std::optional<DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto);
agents_store::ProviderBox toBox(const ProviderApiDto& dto);
agents_store::AiModelBox toBox(const AiModelApiDto& dto);
