#pragma once
// Agent runs, the approval requests an agent posts into its chat, the AI pause of CRM cards and
// voice sessions.
#include "common/value_type.h"

#include <optional>

// The answer of a run start or resume: both identifiers are never empty.
struct AgentRunEntity {
  QString runId;
  QString threadId;
  TARVO_VALUE(AgentRunEntity, runId, threadId)
};

enum class ApprovalToolType { askUserQuestion, askUser, noteCreate, actionRequired };
enum class ApprovalSeverityType { low, medium, high };

// "ApprovalToolType.askUser" and so on.
QString enumText(ApprovalToolType type);
QString enumText(ApprovalSeverityType type);
// The values as the agents service writes them ("ask_user", "high", ...).
QString wireValue(ApprovalToolType type);
QString wireValue(ApprovalSeverityType type);

struct ApprovalsEntity {
  std::optional<QString> approvalId;
  std::optional<QString> agentId;  // the parser leaves it empty
  std::optional<QString> threadId;
  std::optional<ApprovalToolType> toolName;
  std::optional<QString> question;
  bool allowMultiple = false;
  std::optional<QStringList> options;
  std::optional<QString> actionRequires;
  std::optional<ApprovalSeverityType> severity;
  std::optional<QStringList> actionDescription;
  double confidence = 0;
  TARVO_VALUE(ApprovalsEntity, approvalId, agentId, threadId, toolName, question, allowMultiple,
              options, actionRequires, severity, actionDescription, confidence)

  // An action to approve (severity, description and confidence apply); every other kind is a
  // question (question, options, allowMultiple).
  bool isAction() const { return toolName == ApprovalToolType::actionRequired; }
};

struct CardPauseEntity {
  bool isPaused = false;
  QString source;
  QString pausedBySsoId;
  QString reason;
  std::optional<QDateTime> pausedAt;  // local time
  bool hasAgent = false;
  TARVO_VALUE(CardPauseEntity, isPaused, source, pausedBySsoId, reason, pausedAt, hasAgent)
};

struct VoiceSessionEntity {
  QString livekitUrl;
  QString token;
  QString room;
  QString runId;
  TARVO_VALUE(VoiceSessionEntity, livekitUrl, token, room, runId)
};

// Declared for the thread and chat-stream use cases, which have no behaviour of their own: agent
// chats are read through the chat service.
struct ThreadEntity {
  QString threadId;
  TARVO_VALUE(ThreadEntity, threadId)
};
struct ChatMessageEntity {
  QString messageId;
  TARVO_VALUE(ChatMessageEntity, messageId)
};
struct ChatResponseEntity {
  QString text;
  TARVO_VALUE(ChatResponseEntity, text)
};
