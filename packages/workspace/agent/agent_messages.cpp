/*
 * Keeps agents in one map by identifier and serves the chat's directory hooks from it. The option,
 * voice and call hooks only look into the map, while listAgents, loadAgent and readLocalAgents
 * fill it from the use cases and log their failures. The start-chat and panel hooks are stored
 * together with an owner pointer, and a release takes effect only when it names the present owner.
 */
#include "workspace/agent/agent_messages.h"

#include "account/main_app_router.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "workspace/agent/agent_visuals.h"

namespace {

// The pointers serve as identity marks: they are compared and never dereferenced. Null means that
// nobody may release the hook.
struct HookOwners {
  const void* startChat = nullptr;
  const void* agentPanel = nullptr;
};

HookOwners& owners() {
  static HookOwners o;
  return o;
}

void openNewAgentChat(const QString& agentId) { MainAppRouter::openNewAgentChat(agentId); }

// Callers keep this inside their try blocks, so a missing module becomes a logged failure.
template <class U>
std::shared_ptr<U> agentsUseCase() {
  return getIt().get<U>();  // throws when the agents module is not registered
}

}  // namespace

QHash<QString, AgentEntity>& AgentMessages::cache() {
  static QHash<QString, AgentEntity> agents;
  return agents;
}

// The hooks installed in AgentDirectory stay in place. With the owners forgotten, a release by an
// earlier owner does nothing.
void AgentMessages::reset() {
  cache().clear();
  owners() = HookOwners();
}

void AgentMessages::connectAgentDirectory(std::function<void(const QString&)> startChat,
                                          const void* owner) {
  AgentDirectory& d = AgentDirectory::instance();
  // Each hook is tested by itself, so one that was filled elsewhere survives while the empty ones
  // beside it are set.
  if (!d.listAgents) d.listAgents = [] { return listAgents(); };
  if (!d.agentOption) d.agentOption = [](const QString& id) { return option(id); };
  if (!d.isVoiceAgent)
    d.isVoiceAgent = [](const QString& id) {
      const auto it = cache().constFind(id);
      // An agent that is not cached yet counts as no voice agent.
      return it != cache().constEnd() && AgentVoiceExtension::isVoice(*it);
    };
  if (!d.callAgent)
    d.callAgent = [](const QString& id) {
      const auto it = cache().constFind(id);
      if (it != cache().constEnd()) MainAppRouter::openAgentCall(it->agentId, it->title);
    };
  if (!d.openAgentDetails)
    d.openAgentDetails = [](const QString& id) { MainAppRouter::openAgentDetailsPage(id); };
  if (!d.loadAgent) d.loadAgent = [](const QString& id) { return loadAgent(id); };

  // Example: owner A connects with an action, then B does the same. The hook is now B's, so A's
  // later release changes nothing, and B's release brings back the default page. A connection
  // without an action leaves a filled hook alone.
  if (startChat) {
    d.startChat = std::move(startChat);
    owners().startChat = owner;
  } else if (!d.startChat) {
    d.startChat = &openNewAgentChat;
    owners().startChat = nullptr;
  }

  // Runs detached, so the lookups may still find nothing when this function returns.
  if (cache().isEmpty()) detachLogged(readLocalAgents(), "reading the stored agents");
}

void AgentMessages::releaseStartChat(const void* owner) {
  // The null test matters because the default action is stored with a null owner, which a null
  // argument would otherwise match.
  if (!owner || owners().startChat != owner) return;
  AgentDirectory::instance().startChat = &openNewAgentChat;
  owners().startChat = nullptr;
}

void AgentMessages::setAgentPanel(decltype(AgentDirectory::agentPanel) builder, const void* owner) {
  AgentDirectory::instance().agentPanel = std::move(builder);
  owners().agentPanel = owner;
}

void AgentMessages::releaseAgentPanel(const void* owner) {
  if (!owner || owners().agentPanel != owner) return;
  // There is no default panel, so the hook becomes empty instead of being replaced as the
  // start-chat hook is.
  AgentDirectory::instance().agentPanel = nullptr;
  owners().agentPanel = nullptr;
}

QCoro::Task<QList<AgentOption>> AgentMessages::listAgents() {
  bool synced = false;
  try {
    // Named steps, no temporaries inside co_await: GCC 12 destroys those twice.
    const auto sync = agentsUseCase<SyncAgentsUseCase>();
    auto task = sync->call(SyncAgentsParams{});
    // A returned failure and a thrown one end alike, with synced false, and reading the stored
    // agents goes on in both cases.
    synced = (co_await std::move(task)).has_value();
  } catch (...) {
    synced = false;
  }
  if (!synced)
    consoleLog(QStringLiteral("[AgentMessages] agents sync failed; the local copy shows"));

  QList<AgentEntity> stored;
  try {
    auto first = firstValueOf(agentsUseCase<StreamAgentsUseCase>()->callStream());
    stored = co_await std::move(first);
  } catch (...) {
    consoleLog(QStringLiteral("[AgentMessages] the local agents could not be read: ") +
               exceptionText(std::current_exception()));
    // The cache is left as it was when the stored agents cannot be read; only the returned list is
    // empty.
    co_return QList<AgentOption>{};
  }
  QHash<QString, AgentEntity> fresh;
  for (const AgentEntity& agent : stored) fresh.insert(agent.agentId, agent);
  // Replacing the map instead of merging into it drops agents that are no longer stored. It is
  // built completely first, and nothing suspends between the read and this step.
  cache() = std::move(fresh);

  QList<AgentOption> options;
  options.reserve(stored.size());
  for (const AgentEntity& agent : stored) options << optionOf(agent);
  co_return options;
}

AgentEntity AgentMessages::rememberAgent(AgentEntity agent) {
  cache().insert(agent.agentId, agent);
  return agent;
}

// The identifier is taken by value so that the coroutine keeps its own copy while it is suspended.
QCoro::Task<void> AgentMessages::loadAgent(QString agentId) {
  Either<AgentEntity> result = left(OtherFailure(QStringLiteral("no agents module")));
  try {
    const auto getAgent = agentsUseCase<GetAgentUseCase>();
    auto task = getAgent->call(GetAgentParams{agentId});
    result = co_await std::move(task);
  } catch (...) {
    result = left(OtherFailure(exceptionText(std::current_exception())));
  }
  if (result) {
    rememberAgent(*result);
    co_return;
  }
  consoleLog(QStringLiteral("[AgentMessages] agent ") + agentId + QStringLiteral(" not loaded: ") +
             failureLogText(result.error()));
}

std::optional<AgentOption> AgentMessages::option(const QString& agentId) {
  const auto it = cache().constFind(agentId);
  // An unknown identifier gives no option and starts no load; loadAgent has to fill the cache
  // first.
  if (it == cache().constEnd()) return std::nullopt;
  return optionOf(*it);
}

AgentOption AgentMessages::optionOf(const AgentEntity& agent) {
  AgentOption o;
  o.id = agent.agentId;
  o.name = agent.title;
  o.description = agent.description;
  // An empty address is treated like a missing one, so the option's field keeps its initial state.
  if (agent.avatarUrl && !agent.avatarUrl->isEmpty()) o.avatarUrl = agent.avatarUrl;
  return o;
}

QCoro::Task<void> AgentMessages::readLocalAgents() {
  try {
    auto first = firstValueOf(agentsUseCase<StreamAgentsUseCase>()->callStream());
    const QList<AgentEntity> stored = co_await std::move(first);
    // The check comes after the wait, since listAgents or rememberAgent may have cached an entry
    // meanwhile, and that entry is the one to keep.
    for (const AgentEntity& agent : stored)
      if (!cache().contains(agent.agentId)) cache().insert(agent.agentId, agent);
  } catch (...) {
    consoleLog(QStringLiteral("[AgentMessages] local agents not read: ") +
               exceptionText(std::current_exception()));
  }
}

#include "moc_agent_messages.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
