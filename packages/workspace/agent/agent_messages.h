#pragma once
// The agent directory: the process-wide cache of the member's AI agents by identifier, and the
// wiring that lets the chat reach them through its AgentDirectory hooks. The main page connects
// the directory when the member has the AI-agents application; the desktop shell connects it with
// its own start-chat action while it runs and gives that back when it goes.
#include "agents_domain/entities/agent_entity.h"
#include "common/stream.h"
#include "conversation_domain/agents/agent_directory.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

class AgentMessages {
public:
  // Fills every AgentDirectory hook that is still empty (the first connection decides them) and
  // reads the stored agents into an empty cache. A given `startChat` replaces the start-chat hook
  // (the latest connection that gives one wins); without one, an empty hook becomes the default:
  // a new agent chat page. `owner` marks the start-chat hook as that owner's, for `disconnect`.
  static void connectAgentDirectory(std::function<void(const QString&)> startChat = {},
                                    const void* owner = nullptr);
  // Gives the directory back its default start-chat action, only while the hook is `owner`'s.
  static void releaseStartChat(const void* owner);
  // The agent panel hook, set and emptied by its owner (the desktop shell).
  static void setAgentPanel(decltype(AgentDirectory::agentPanel) builder, const void* owner);
  static void releaseAgentPanel(const void* owner);

  // Synchronises the agents with the service (a failure is logged and the stored copy shows),
  // replaces the cache with the stored agents and gives their options in the stored order.
  static QCoro::Task<QList<AgentOption>> listAgents();
  // Puts the agent into the cache and gives it back.
  static AgentEntity rememberAgent(AgentEntity agent);
  // Fetches one agent from the service and remembers it; a failure is logged.
  static QCoro::Task<void> loadAgent(QString agentId);
  static std::optional<AgentOption> option(const QString& agentId);
  static AgentOption optionOf(const AgentEntity& agent);
  // Adds the stored agents whose identifiers the cache lacks; never overwrites an entry.
  static QCoro::Task<void> readLocalAgents();

  static const QHash<QString, AgentEntity>& agents() { return cache(); }
  // Empties the cache and forgets the hooks' owners (tests).
  static void reset();

private:
  static QHash<QString, AgentEntity>& cache();
};

// Waits for a stream's first value.
class FirstValueSignal : public QObject {
  Q_OBJECT
signals:
  void arrived();
};

template <class T>
QCoro::Task<T> firstValueOf(Stream<T> stream) {
  std::optional<T> value;
  FirstValueSignal signal;
  Subscription subscription = stream.listen([&value, &signal](const T& v) {
    if (value) return;
    value = v;
    emit signal.arrived();
  });
  if (!value) co_await qCoro(&signal, &FirstValueSignal::arrived);
  subscription.cancel();
  co_return std::move(*value);
}
