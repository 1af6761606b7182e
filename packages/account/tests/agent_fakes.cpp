/*
 * Serves the agents use cases from one in-memory repository shared by the whole process. A lookup
 * searches `server` directly, while a sync copies `server` into `stored` and the stream hands out
 * `stored`, so a changed list shows only after a successful sync and a new listen.
 */
#include "agent_fakes.h"

#include "agents_domain/usecases/agent_use_cases.h"
#include "common/domain_resources/injector.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace {
// Resumes the caller from the event loop, not inline, so whoever waits on it must keep that loop
// running.
QCoro::Task<void> laterTurn() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}
}  // namespace

QCoro::Task<Either<AgentEntity>> MemoryAgentsRepository::getAgent(QString id) {
  ++getCalls;
  co_await laterTurn();
  for (const AgentEntity& a : server)
    if (a.agentId == id) co_return a;
  co_return left(ServerFailure(Json{{"detail", "Not found."}}, 404));
}

QCoro::Task<Either<std::optional<DefaultAgentEntity>>> MemoryAgentsRepository::getDefaultAgent() {
  co_return std::optional<DefaultAgentEntity>();
}

QCoro::Task<Either<void>> MemoryAgentsRepository::syncAgents() {
  co_await laterTurn();
  // A failed sync leaves `stored` as the last good one left it.
  if (syncFails) co_return left(ServerFailure(Json{{"detail", "down"}}, 503));
  stored = server;
  co_return Either<void>();
}

Stream<QList<AgentEntity>> MemoryAgentsRepository::streamAgents() {
  return Stream<QList<AgentEntity>>::fromSource(
      [this](std::function<void(const QList<AgentEntity>&)> onValue) {
        // Each listener gets one value, at once; later syncs are not pushed to it.
        onValue(stored);
        return Subscription();
      });
}

MemoryAgentsRepository& agentsWorld() {
  static MemoryAgentsRepository world;
  return world;
}

void registerAgentFakes() {
  auto& l = getIt();
  // One registered use case stands for all three.
  if (l.isRegistered<GetAgentUseCase>()) return;
  // The world lives for the whole process; the container only borrows it.
  const std::shared_ptr<AgentsRepository> repository(&agentsWorld(), [](AgentsRepository*) {});
  l.registerLazy<GetAgentUseCase>([repository] { return std::make_shared<GetAgentUseCase>(repository); });
  l.registerLazy<SyncAgentsUseCase>(
      [repository] { return std::make_shared<SyncAgentsUseCase>(repository); });
  l.registerLazy<StreamAgentsUseCase>(
      [repository] { return std::make_shared<StreamAgentsUseCase>(repository); });
}
