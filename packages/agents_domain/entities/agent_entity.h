#pragma once
// The AI agents as the screens see them: one agent, the member's default agent, and the AI
// providers with their models.
#include "common/value_type.h"

#include <optional>

struct AgentEntity {
  QString agentId;  // empty when the service gave none
  QString title;
  std::optional<QString> description;
  std::optional<QString> systemPrompt;
  std::optional<QString> avatarUrl;
  QString model;
  std::optional<QString> application;
  qint64 skillCount = 0;
  bool voiceEnabled = false;
  std::optional<QString> kind;  // "voice" marks a voice agent
  TARVO_VALUE(AgentEntity, agentId, title, description, systemPrompt, avatarUrl, model, application,
              skillCount, voiceEnabled, kind)
};

struct DefaultAgentEntity {
  AgentEntity agent;
  std::optional<QString> source;
  std::optional<QString> workspaceAgentId;
  std::optional<QString> personalAgentId;
  TARVO_VALUE(DefaultAgentEntity, agent, source, workspaceAgentId, personalAgentId)
};

struct AiModelEntity {
  std::optional<QString> modelId;
  std::optional<QString> label;
  TARVO_VALUE(AiModelEntity, modelId, label)
};

// Declared for the providers stream; nothing reads stored providers yet.
struct ProviderEntity {
  std::optional<QString> providerKey;
  std::optional<QString> label;
  bool defaultValue = false;
  QList<AiModelEntity> models;
  TARVO_VALUE(ProviderEntity, providerKey, label, defaultValue, models)
};
