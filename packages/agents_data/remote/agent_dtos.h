#pragma once
// The agents service's transfer objects, read from and written back to JSON under the service's
// keys, and their conversions to the store records and entities. Readers throw JsonTypeError
// (common/json.h) naming the first field of a wrong type; a missing optional key is no error.
#include "agents_data/store/store_schema.h"
#include "agents_domain/entities/agent_entity.h"
#include "agents_domain/entities/run_entities.h"
#include "common/value_type.h"

#include <stdexcept>

struct VoiceSettingsApiDto {
  bool enabled = false;
  bool autoplay = false;
  bool inputEnabled = false;
  TARVO_VALUE(VoiceSettingsApiDto, enabled, autoplay, inputEnabled)
  static VoiceSettingsApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct AgentSettingsApiDto {
  std::optional<VoiceSettingsApiDto> voice;
  TARVO_VALUE(AgentSettingsApiDto, voice)
  static AgentSettingsApiDto fromJson(const Json& json);
  Json toJson() const;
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
  TARVO_VALUE(AgentApiDto, agentId, title, description, systemPrompt, avatarUrl, model, application,
              skillCount, settings, kind)
  static AgentApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct DefaultAgentApiDto {
  std::optional<AgentApiDto> agent;
  std::optional<QString> source;
  std::optional<QString> workspaceAgentId;
  std::optional<QString> personalAgentId;
  TARVO_VALUE(DefaultAgentApiDto, agent, source, workspaceAgentId, personalAgentId)
  static DefaultAgentApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct ProviderApiDto {
  std::optional<QString> providerKey;
  std::optional<QString> label;
  bool requiresKey = false;
  bool defaultValue = false;
  TARVO_VALUE(ProviderApiDto, providerKey, label, requiresKey, defaultValue)
  static ProviderApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct AiModelApiDto {
  std::optional<QString> modelId;
  std::optional<QString> label;
  TARVO_VALUE(AiModelApiDto, modelId, label)
  static AiModelApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct ResponseProviderApiDto {
  QList<ProviderApiDto> results;
  TARVO_VALUE(ResponseProviderApiDto, results)
  static ResponseProviderApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct ResponseAiModelApiDto {
  QList<AiModelApiDto> results;
  TARVO_VALUE(ResponseAiModelApiDto, results)
  static ResponseAiModelApiDto fromJson(const Json& json);
  Json toJson() const;
  std::vector<agents_store::AiModelBox> toBoxList() const;
};

struct ApprovalsOptionsApiDto {
  std::optional<QString> question;
  bool allowMultiple = false;
  std::optional<QStringList> options;
  TARVO_VALUE(ApprovalsOptionsApiDto, question, allowMultiple, options)
  static ApprovalsOptionsApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct SelfAssessmentApiDto {
  std::optional<double> confidence;
  TARVO_VALUE(SelfAssessmentApiDto, confidence)
  static SelfAssessmentApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct ApprovalRequestValueApiDto {
  std::optional<QString> type;
  std::optional<ApprovalsOptionsApiDto> preview;
  std::optional<QString> actionRequires;
  std::optional<QString> severity;
  std::optional<QStringList> actionDescription;
  std::optional<SelfAssessmentApiDto> selfAssessment;
  TARVO_VALUE(ApprovalRequestValueApiDto, type, preview, actionRequires, severity,
              actionDescription, selfAssessment)
  static ApprovalRequestValueApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct ApprovalRequestApiDto {
  std::optional<QString> approvalId;
  std::optional<QString> tool;
  std::optional<ApprovalRequestValueApiDto> value;
  std::optional<QString> threadId;
  std::optional<QString> runId;
  TARVO_VALUE(ApprovalRequestApiDto, approvalId, tool, value, threadId, runId)
  static ApprovalRequestApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct CardPauseApiDto {
  std::optional<bool> paused;
  std::optional<QString> source;
  std::optional<QString> pausedBySsoId;
  std::optional<QString> reason;
  std::optional<QString> pausedAt;
  std::optional<bool> hasAgent;
  TARVO_VALUE(CardPauseApiDto, paused, source, pausedBySsoId, reason, pausedAt, hasAgent)
  static CardPauseApiDto fromJson(const Json& json);
  Json toJson() const;
  CardPauseEntity toEntity() const;
};

struct VoiceSessionApiDto {
  QString livekitUrl;
  QString token;
  QString room;
  QString runId;
  TARVO_VALUE(VoiceSessionApiDto, livekitUrl, token, room, runId)
  // Every key is required.
  static VoiceSessionApiDto fromJson(const Json& json);
  Json toJson() const;
  VoiceSessionEntity toEntity() const;
};

// Conversions between transfer objects, store records and entities.
agents_store::AgentBox toBox(const AgentApiDto& dto);
AgentEntity toEntity(const agents_store::AgentBox& box);
std::optional<DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto);
agents_store::ProviderBox toBox(const ProviderApiDto& dto);
agents_store::AiModelBox toBox(const AiModelApiDto& dto);
