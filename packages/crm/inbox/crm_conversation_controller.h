#pragma once
// One inbox conversation: its messages newest first, older pages on demand, and the AI agent's
// pause state of the linked opportunity, read once. The page's model adds what acts on the screen
// only (taking over, the AI switch, the responsible, the composer) and owns the controller under
// "crm_conversation_" and the page's identity.
#include "agents_domain/entities/run_entities.h"
#include "crm/inbox/crm_chats_controller.h"
#include "crm_domain/entities/filter_entities.h"

#include <QtQml/qqml.h>
#include <QQmlParserStatus>

class CrmConversationController : public BaseGetXController {
  Q_OBJECT
public:
  explicit CrmConversationController(CrmConversationEntity conversation, QObject* parent = nullptr)
      : BaseGetXController(parent), conversation_(std::move(conversation)) {}

  const CrmConversationEntity& conversation() const { return conversation_; }
  const QList<CrmMessageEntity>& messages() const { return messages_; }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  bool failed() const { return failed_; }
  std::optional<qint64> next() const { return next_; }
  const std::optional<CardPauseEntity>& aiState() const { return aiState_; }

  QCoro::Task<void> load();
  QCoro::Task<void> loadMore();
  QCoro::Task<void> loadAiState();

signals:
  void changed();

protected:
  void onInit() override;

private:
  GetCrmConversationMessagesUseCaseParams params(std::optional<qint64> page) const;

  CrmConversationEntity conversation_;
  QList<CrmMessageEntity> messages_;
  bool loading_ = false;
  bool loadingMore_ = false;
  bool failed_ = false;
  std::optional<qint64> next_;
  std::optional<CardPauseEntity> aiState_;
  int generation_ = 0;
};

// The list entries from the bottom up: the taken chip, each message followed by its day
// separator where one is due, and the spinner while older pages remain.
struct CrmConversationEntry {
  enum Kind { taken, message, separator, spinner } kind;
  int messageIndex = -1;
  QDate day;
};
QList<CrmConversationEntry> crmConversationEntries(const QList<CrmMessageEntity>& messages,
                                                   bool hasNext, bool taken);
// "today", "yesterday" or the date, for a separator seen at `now`.
QString crmDayLabel(const QDate& day, const QDateTime& now);

class CrmConversationModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY changed)
  Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
  Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
  Q_PROPERTY(QVariantMap listState READ listState NOTIFY changed)
  Q_PROPERTY(bool hasAgent READ hasAgent NOTIFY changed)
  Q_PROPERTY(bool aiAnswering READ aiAnswering NOTIFY changed)
  Q_PROPERTY(bool taken READ taken NOTIFY changed)
  Q_PROPERTY(QVariantMap pill READ pill NOTIFY changed)
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)

public:
  explicit CrmConversationModel(QObject* parent = nullptr);
  ~CrmConversationModel() override;

  // The router hands the conversation over by its id before the page is made.
  static void stage(const CrmConversationEntity& conversation);

  QString conversationId() const { return conversationId_; }
  void setConversationId(const QString& id);
  QVariantMap header() const;
  QVariantList entries() const;
  QVariantMap listState() const;
  bool hasAgent() const;
  bool aiAnswering() const;
  bool taken() const { return taken_; }
  QVariantMap pill() const;
  QVariantList modes() const;
  std::shared_ptr<CrmConversationController> controller() const { return controller_; }

  Q_INVOKABLE void reload();
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void toggleAi();
  Q_INVOKABLE void takeOver();
  Q_INVOKABLE void pickResponsible();
  Q_INVOKABLE void openOpportunity();
  // The composer's send: nothing is sent yet; the typed text stays.
  Q_INVOKABLE void send(const QString& text);

  void classBegin() override {}
  void componentComplete() override;

  // What the page does when a responsible comes back from the picker (none: dismissed).
  void applyPick(std::optional<std::optional<CrmFilterOptionEntity>> pick);

signals:
  void changed();

private:
  QCoro::Task<void> runPickResponsible();

  QString conversationId_;
  QString tag_;
  std::shared_ptr<CrmConversationController> controller_;
  bool taken_ = false;
  std::optional<std::optional<CrmFilterOptionEntity>> picked_;
  std::optional<bool> aiOverride_;
};
