#pragma once
// The agent picker sheet's state: the member's agents, asked once from the agent directory when
// the sheet is made (an absent hook or a failing one gives no agents), and the choice handed to the
// directory's new-chat hook. The sheet closes itself before it hands the choice over.
#include "conversation_domain/agents/agent_directory.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

class AgentPicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Until the directory answered.
  Q_PROPERTY(bool loading READ loading NOTIFY agentsChanged)
  // {id, name, description (trimmed, empty when none), avatarUrl}, in the directory's order.
  Q_PROPERTY(QVariantList agents READ agentsList NOTIFY agentsChanged)

public:
  explicit AgentPicker(QObject* parent = nullptr);

  bool loading() const { return loading_; }
  const QList<AgentOption>& agents() const { return agents_; }
  QVariantList agentsList() const;
  // Starts a chat with the agent through the directory; nothing without its hook.
  Q_INVOKABLE void choose(const QString& agentId) const;

signals:
  void agentsChanged();

private:
  QCoro::Task<void> load();
  bool loading_ = true;
  QList<AgentOption> agents_;
};
