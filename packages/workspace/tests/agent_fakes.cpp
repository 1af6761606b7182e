/*
 * Plays the agents' service and its local store in memory: `server` is what the service knows,
 * `stored` the local copy. The registered use cases share one process-wide repository, so a test
 * sets its fields and the code under test meets them through the container. Loads and syncs answer
 * in a later event-loop turn, which lets a test act while one waits.
 */
#include "agent_fakes.h"

#include "agents_domain/usecases/agent_use_cases.h"
#include "common/domain_resources/injector.h"

#include <qcoro/qcorosignal.h>
#include <QTimer>
#include <algorithm>

namespace {
QCoro::Task<void> laterTurn() {
  // The timer outlives the resumption: the coroutine ends inside its timeout signal.
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->start(0);
  co_await qCoro(timer, &QTimer::timeout);
  timer->deleteLater();
}
}  // namespace

QCoro::Task<Either<AgentEntity>> MemoryAgentsRepository::getAgent(QString id) {
  ++getCalls;
  co_await laterTurn();
  while (holdAnswers) co_await laterTurn();
  // Searched after the wait, so a change made to `server` while the request is held still decides
  // the answer.
  const auto found = std::find_if(server.cbegin(), server.cend(),
                                  [&id](const AgentEntity& a) { return a.agentId == id; });
  Either<AgentEntity> answer = left(ServerFailure(Json{{"detail", "Not found."}}, 404));
  if (found != server.cend()) answer = *found;
  co_return answer;
}

QCoro::Task<Either<std::optional<DefaultAgentEntity>>> MemoryAgentsRepository::getDefaultAgent() {
  co_return std::optional<DefaultAgentEntity>();
}

QCoro::Task<Either<void>> MemoryAgentsRepository::syncAgents() {
  co_await laterTurn();
  // Returns before the copy, so a failed sync leaves `stored` as it was.
  if (syncFails) co_return left(ServerFailure(Json{{"detail", "down"}}, 503));
  stored = server;
  co_return Either<void>();
}

Stream<QList<AgentEntity>> MemoryAgentsRepository::streamAgents() {
  if (storeFails) throw std::runtime_error("the agents store cannot be opened");
  return Stream<QList<AgentEntity>>::fromSource(
      [this](const std::function<void(const QList<AgentEntity>&)>& onValue) {
        // Hands over the list as it stands at this moment, once; later changes to `stored` are not
        // announced.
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
  // Called in each test's set-up, so later calls keep the first registrations.
  if (l.isRegistered<GetAgentUseCase>()) return;
  // The world lives for the whole process; the container only borrows it.
  const std::shared_ptr<AgentsRepository> repository(&agentsWorld(), [](AgentsRepository*) {});
  l.registerLazy<GetAgentUseCase>(
      [repository] { return std::make_shared<GetAgentUseCase>(repository); });
  l.registerLazy<SyncAgentsUseCase>(
      [repository] { return std::make_shared<SyncAgentsUseCase>(repository); });
  l.registerLazy<StreamAgentsUseCase>(
      [repository] { return std::make_shared<StreamAgentsUseCase>(repository); });
}
