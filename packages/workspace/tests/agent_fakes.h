#pragma once
// The member's AI agents in memory: what the agents service knows, what the local store holds,
// and whether the next synchronisation fails. Registered once in the process's container with the
// agent use cases the account screens run.
#include "agents_domain/repositories/repositories.h"

#include <QStringList>

class MemoryAgentsRepository : public AgentsRepository {
public:
  QList<AgentEntity> server;
  QList<AgentEntity> stored;
  bool syncFails = false;
  bool storeFails = false;   // the local store cannot be read: streamAgents throws
  bool holdAnswers = false;  // getAgent answers only once this is false again
  int getCalls = 0;

  void reset() { *this = MemoryAgentsRepository(); }

  // Answers on a later turn of the event loop, as the service does.
  QCoro::Task<Either<AgentEntity>> getAgent(QString id) override;
  QCoro::Task<Either<std::optional<DefaultAgentEntity>>> getDefaultAgent() override;
  QCoro::Task<Either<void>> syncAgents() override;
  // The stored agents at once.
  Stream<QList<AgentEntity>> streamAgents() override;
};

MemoryAgentsRepository& agentsWorld();
void registerAgentFakes();

inline AgentEntity agentEntity(const QString& id, const QString& title,
                               std::optional<QString> kind = std::nullopt, qint64 skills = 0,
                               const QString& model = {}) {
  AgentEntity a;
  a.agentId = id;
  a.title = title;
  a.kind = std::move(kind);
  a.skillCount = skills;
  a.model = model;
  return a;
}
