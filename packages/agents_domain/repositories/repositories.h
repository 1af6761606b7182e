#pragma once
// What the agents domain asks of its data layer. Every operation reports failure as a value.
#include "agents_domain/entities/agent_entity.h"
#include "agents_domain/entities/run_entities.h"
#include "common/domain_resources/core/failure.h"
#include "common/json.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

class AgentsRepository {
public:
  virtual ~AgentsRepository() = default;
  virtual QCoro::Task<Either<AgentEntity>> getAgent(QString id) = 0;
  // No value: the member has no default agent (the service answered 404 or gave no agent).
  virtual QCoro::Task<Either<std::optional<DefaultAgentEntity>>> getDefaultAgent() = 0;
  // Replaces the stored agent list with the service's.
  virtual QCoro::Task<Either<void>> syncAgents() = 0;
  // The stored agents at once, then again after every change.
  virtual Stream<QList<AgentEntity>> streamAgents() = 0;
};

class ProvidersRepository {
public:
  virtual ~ProvidersRepository() = default;
  virtual QCoro::Task<Either<void>> syncProviders() = 0;
  virtual QCoro::Task<Either<void>> syncModels(QString providerKey) = 0;
};

class ChatRepository {
public:
  virtual ~ChatRepository() = default;
  virtual QCoro::Task<Either<AgentRunEntity>> startRun(QString agentId, QStringList fileIds,
                                                       QString language, QString message,
                                                       std::optional<QString> threadId,
                                                       QString timezone) = 0;
  virtual QCoro::Task<Either<AgentRunEntity>> resumeRun(std::optional<QString> action,
                                                        QString approvalId, QString language,
                                                        QStringList selected, QString timezone) = 0;
  virtual QCoro::Task<Either<bool>> cancelRun(QString runId) = 0;
  // The approval request in a chat message's payload, or none when it is not one (or broken).
  virtual std::optional<ApprovalsEntity> parseApproval(const Json& payload) = 0;
  virtual QCoro::Task<Either<VoiceSessionEntity>> openVoiceSession(QString agentId,
                                                                   QString language,
                                                                   QString timezone) = 0;
};

class CardPauseRepository {
public:
  virtual ~CardPauseRepository() = default;
  virtual QCoro::Task<Either<CardPauseEntity>> getCardPause(qint64 opportunityId) = 0;
};

// Declared only: agent chats are read through the chat service.
class ThreadRepository {
public:
  virtual ~ThreadRepository() = default;
};
