#pragma once
// One AI agent's details, for the agent page and the desktop shell's agent panel: loads the agent
// (one load at a time), and starts a chat or a voice call with it.
#include "agents_domain/entities/agent_entity.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantMap>
#include <functional>
#include <optional>

class AgentDetailsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString agentId READ agentId NOTIFY agentIdChanged)
  Q_PROPERTY(bool hasAgent READ hasAgent NOTIFY agentChanged)
  // title, description (trimmed; empty for none), avatarUrl (http(s) only), initials, voice,
  // skillCount, model, gradientStart, gradientEnd.
  Q_PROPERTY(QVariantMap agent READ agentForView NOTIFY agentChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
  Q_PROPERTY(bool hasStartChat READ hasStartChat NOTIFY actionsChanged)

public:
  explicit AgentDetailsController(QObject* parent = nullptr);
  ~AgentDetailsController() override;

  const QString& agentId() const { return agentId_; }
  const std::optional<AgentEntity>& agent() const { return agent_; }
  bool hasAgent() const { return agent_.has_value(); }
  QVariantMap agentForView() const;
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool hasStartChat() const { return bool(onStartChat_); }

  // Takes the agent's identifier (only the first call counts) and starts loading it.
  Q_INVOKABLE void init(const QString& agentId);
  // Starts a load unless one runs; `loadFinished` follows when it ends.
  Q_INVOKABLE void loadAgent();
  QCoro::Task<void> load();

  // The panel's actions, given by whoever builds the panel.
  void setPanelActions(std::function<void()> onClose, std::function<void()> onStartChat);
  // Remembers the loaded agent in the directory, then: in the page a new chat with the agent
  // opens; in the panel its start-chat action runs, when it has one.
  Q_INVOKABLE void startChat(bool panel);
  Q_INVOKABLE void callAgent();
  Q_INVOKABLE void closePanel();

signals:
  void agentIdChanged();
  void agentChanged();
  void loadingChanged();
  void failedChanged();
  void actionsChanged();
  void loadFinished();

protected:
  void onClose() override;

private:
  void setLoading(bool loading);
  void setFailed(bool failed);

  QString agentId_;
  bool idSet_ = false;
  std::optional<AgentEntity> agent_;
  bool loading_ = false;
  bool failed_ = false;
  std::function<void()> onClose_;
  std::function<void()> onStartChat_;
};
