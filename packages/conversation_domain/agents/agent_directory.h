#pragma once
// How the chat reaches the member's AI agents without knowing the agents package: a set of
// process-wide hooks, each empty until the agents side fills it at run time (the agent directory
// of the account screens). The chat offers a new agent chat only while both `listAgents` and
// `startChat` are set; an open agent chat labels its agent with `agentOption`, loads it with
// `loadAgent`, and offers a call while `callAgent` is set and `isVoiceAgent` says yes.
#include "common/value_type.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// One agent as the chat lists it.
struct AgentOption {
  QString id;
  QString name;
  std::optional<QString> description;
  std::optional<QString> avatarUrl;
  TARVO_VALUE(AgentOption, id, name, description, avatarUrl)
};

class AgentDirectory {
public:
  static AgentDirectory& instance();

  // The member's agents to pick from.
  std::function<QCoro::Task<QList<AgentOption>>()> listAgents;
  // Starts a chat with the agent of that identifier.
  std::function<void(const QString& agentId)> startChat;
  // The option of a known agent, or nothing.
  std::function<std::optional<AgentOption>(const QString& agentId)> agentOption;
  // Fetches the agent so that the hooks above know it.
  std::function<QCoro::Task<void>(const QString& agentId)> loadAgent;
  std::function<bool(const QString& agentId)> isVoiceAgent;
  // Places a voice call with the agent.
  std::function<void(const QString& agentId)> callAgent;
  std::function<void(const QString& agentId)> openAgentDetails;
  // Builds the agent's side panel (a visual item, owned by `parent`); `onClose` closes it.
  std::function<QObject*(const QString& agentId, std::function<void()> onClose, QObject* parent)>
      agentPanel;

  bool offersAgentChats() const { return listAgents && startChat; }
  // Empties every hook (tests; a signed-out process).
  void clear() { *this = AgentDirectory(); }
};
