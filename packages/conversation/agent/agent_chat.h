#pragma once
// The agent side of one messages page: which agent the chat belongs to and how it is named, a new
// agent chat adopted once the service created it, the member's texts sent to the agent, the life
// of a run (streamed tokens, reasoning and narration applied in seq order; the stored answer
// taking the streamed row's place), questions and actions answered and the run resumed, stopping,
// and the run brought back in line after the list was reloaded. Owned by its MessagesController,
// whose rows, messages and realtime stream it works on.
#include "agents_domain/usecases/agent_use_cases.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <optional>

class MessagesController;

class AgentChat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the messages controller")
  Q_PROPERTY(bool isAgentChat READ isAgentChat NOTIFY changed)
  Q_PROPERTY(QString agentId READ agentIdText NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString photo READ photo NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(bool running READ running NOTIFY changed)
  Q_PROPERTY(bool canCall READ canCall NOTIFY changed)
  Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent NOTIFY changed)
  Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool composerEnabled READ composerEnabled NOTIFY changed)
  // Raised on every change, so row views that ask by row id read again.
  Q_PROPERTY(int version READ version NOTIFY changed)

public:
  explicit AgentChat(MessagesController* owner);

  // ---- What the page shows ----
  bool isAgentChat() const;
  std::optional<QString> agentId() const;
  QString agentIdText() const { return agentId().value_or(QString()); }
  // The agent's name and photo (none: initials).
  std::pair<std::optional<QString>, QString> agentFace() const;
  QString name() const { return agentFace().second; }
  QString photo() const { return agentFace().first.value_or(QString()); }
  QString description() const;
  std::optional<QString> chatTitle() const;
  QString subtitle() const;
  bool running() const { return running_; }
  bool canCall() const;
  // Whether the agent's details can be shown: a page, or beside the chat a side panel.
  bool hasDetails() const;
  QColor accent() const { return AgentRows::agentGradient(name()).second; }
  QColor gradientStart() const { return AgentRows::agentGradient(name()).first; }
  QString hint() const;
  bool composerEnabled() const;
  int version() const { return version_; }

  struct PendingApproval {
    ApprovalsEntity approval;
    bool isAction = false;
    QString rowId;
  };
  std::optional<PendingApproval> pendingApproval() const;
  const std::optional<QString>& runId() const { return runId_; }
  const std::optional<QString>& newChatTitle() const { return newChatTitle_; }

  // ---- Operations ----
  void startNewAgentChat(const QString& agentId);
  Q_INVOKABLE void startNewChat();
  Q_INVOKABLE void stop() { stopAgentRun(); }
  void stopAgentRun();
  Q_INVOKABLE void call();
  // Pushes the agent's details page.
  Q_INVOKABLE void openDetails();
  // The agent's side panel, owned by `parent`; `onClose` (a QML function) closes it. Null when
  // nobody installed a panel builder.
  Q_INVOKABLE QObject* buildPanel(QObject* parent, const QJSValue& onClose);
  QCoro::Task<void> answerQuestion(QString messageId, QStringList answers);
  QCoro::Task<void> answerAction(QString messageId, AgentActionAnswer answer);
  Q_INVOKABLE void answerQuestionThen(const QString& rowId, const QStringList& answers);
  Q_INVOKABLE void answerActionThen(const QString& rowId, const QString& wire);
  QCoro::Task<void> send(QString text);
  QCoro::Task<void> loadAgent();

  // ---- Hooks of the controller ----
  void onDelta(const AgentDeltaEntity& delta);
  QCoro::Task<void> onAgentMessage(MessageEntity message);
  bool replacePendingMessage(const MessageEntity& message);
  // The status of a text the member sent to the agent that the service has not confirmed yet:
  // a redraw keeps it rather than reading the row as delivered.
  std::optional<ChatRowStatus> pendingStatus(const QString& messageId) const;
  QList<ChatRow> rowsFor(const MessageEntity& message) const;
  // Before all rows are replaced: drops the pending texts the new list confirms, then brings the
  // run in line with it.
  QList<MessageEntity> beforeReload(QList<MessageEntity> messages);
  void syncRun(const QList<MessageEntity>& messages);
  void restoreRows();

  // ---- For the row views ----
  Q_INVOKABLE QVariantMap questionView(const QString& rowId, const QStringList& selection) const;
  Q_INVOKABLE QVariantMap actionView(const QString& rowId) const;
  Q_INVOKABLE bool joinsAbove(const QString& rowId) const;
  Q_INVOKABLE bool joinsBelow(const QString& rowId) const;
  Q_INVOKABLE QString typingLine(const QString& text) const { return AgentRows::typingLine(text); }
  Q_INVOKABLE double dotLift(double value, int index) const {
    return AgentRows::dotLift(value, index);
  }
  Q_INVOKABLE QVariantList gradientOf(const QString& name) const;

  static constexpr const char* typingRowId = "agent_typing";

signals:
  void changed();

private:
  QString reasoningId(const QString& runId) const { return QStringLiteral("reasoning_") + runId; }
  void beginRun();
  void finishRun(const std::optional<QString>& error = std::nullopt);
  void onRunStarted(const AgentRunEntity& run, quint64 generation);
  void adoptConversation(const QString& threadId);
  void appendToAnswer(const QString& text);
  void appendToReasoning(const QString& runId, const QString& text);
  QCoro::Task<void> onAnswer(MessageEntity message);
  QCoro::Task<void> onApproval(MessageEntity message);
  std::optional<ChatRow> approvalRow(const MessageEntity& message) const;
  std::optional<ChatRow> reasoningRowFor(const MessageEntity& message) const;
  std::optional<QString> storedReasoning(const QString& runId) const;
  QList<ChatRow> answerRows(const MessageEntity& message) const;
  std::optional<ApprovalsEntity> markAnswered(const QString& messageId, const QStringList& answers);
  QCoro::Task<QString> addPendingMessage(QString text);
  void markPendingMessage(const QString& clientId, bool sent);
  QCoro::Task<void> resume(ApprovalsEntity approval, QStringList selected,
                           std::optional<QString> action);
  void showTyping();
  void hideTyping();
  bool isCurrentRun(const MessageEntity& message) const;
  void touch();
  bool closed() const;
  static QString timezone();

  MessagesController* owner_;
  std::optional<QString> newAgentId_;
  std::optional<QString> loadedAgentId_;
  std::optional<QString> requestedAgentId_;
  std::optional<QString> newChatTitle_;
  bool running_ = false;
  std::optional<QString> runId_;
  qint64 lastDeltaSeq_ = -1;
  std::optional<QString> answerRowId_;
  QString answerText_;
  bool typingShown_ = false;
  QString narration_;
  QHash<QString, QString> reasoning_;
  QHash<QString, QStringList> answers_;
  struct PendingText {
    QString clientId;
    ChatRow row;
    QString text;
  };
  QList<PendingText> pendingTexts_;
  // Every start or resume opens a new generation; a stop before the run's id was known marks its
  // generation, whose run is cancelled as soon as the id arrives.
  quint64 runGeneration_ = 0;
  QSet<quint64> stoppedGenerations_;
  qint64 lastStreamMicros_ = 0;
  int version_ = 0;
};

Q_DECLARE_METATYPE(AgentChat*)
