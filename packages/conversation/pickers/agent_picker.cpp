/*
 * Loads the agents in a coroutine started by the constructor and hands them to QML as maps. The
 * list and the loading flag are set together before one agentsChanged, so a listener never sees
 * one without the other.
 */
#include "conversation/pickers/agent_picker.h"

#include "common/detached_task.h"
#include "common/logger.h"

#include <QPointer>
#include <exception>

AgentPicker::AgentPicker(QObject* parent) : QObject(parent) {
  detachLogged(load(), "the agent list");
}

QCoro::Task<void> AgentPicker::load() {
  // The picker can be destroyed while the coroutine is suspended, so after the await no member is
  // touched until this pointer is checked.
  QPointer<AgentPicker> self(this);
  QList<AgentOption> agents;
  if (auto list = AgentDirectory::instance().listAgents) {
    try {
      agents = co_await list();
    } catch (const std::exception& e) {
      // The directory reports its own failures; the sheet just has nobody to offer.
      consoleLog(QStringLiteral("The agent list failed: %1").arg(QString::fromUtf8(e.what())));
    }
  }
  if (!self) co_return;
  // An absent or failing hook also gets here, with an empty list, so loading still ends.
  agents_ = std::move(agents);
  loading_ = false;
  emit agentsChanged();
}

QVariantList AgentPicker::agentsList() const {
  QVariantList out;
  for (const AgentOption& agent : agents_)
    out << QVariantMap{
        {QStringLiteral("id"), agent.id},
        {QStringLiteral("name"), agent.name},
        {QStringLiteral("description"), agent.description.value_or(QString()).trimmed()},
        {QStringLiteral("avatarUrl"), agent.avatarUrl.value_or(QString())}};
  return out;
}

void AgentPicker::choose(const QString& agentId) const {
  if (const auto& start = AgentDirectory::instance().startChat) start(agentId);
}

#include "moc_agent_picker.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
