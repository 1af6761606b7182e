#pragma once
// One inbox conversation: its messages newest first, older pages on demand, and the AI agent's
// pause state of the linked opportunity, read once. The page's model adds what acts on the screen
// only (taking over, the AI switch, the responsible, the composer) and owns the controller under
// "crm_conversation_" and the page's identity.
#include "agents_domain/entities/run_entities.h"
#include "crm/inbox/crm_chats_controller.h"
#include "crm_domain/entities/filter_entities.h"

#include <QtQml/qqml.h>
#include <QAbstractListModel>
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

// The conversation's list as rows for the view, one role ("entry": the row's map). An older page
// changes only the far end of the list, so only the rows from the first one that differs are
// replaced: the rows already shown are neither rebuilt nor recreated, and each row's map is made
// only when the view draws it.
class CrmConversationRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
public:
  explicit CrmConversationRows(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  // Brings the rows in line with the controller's messages; `taken` adds the chip at the bottom.
  void sync(const CrmConversationController* controller, bool taken);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  struct Row {
    CrmConversationEntry entry;
    qint64 messageId = 0;
    bool operator==(const Row& other) const {
      return entry.kind == other.entry.kind && entry.day == other.entry.day &&
             messageId == other.messageId;
    }
  };
  const CrmConversationController* controller_ = nullptr;
  bool wasLoading_ = false;
  QList<Row> rows_;
};

class CrmConversationModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY changed)
  Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* entries READ entries CONSTANT)
  Q_PROPERTY(QVariantMap listState READ listState NOTIFY changed)
  Q_PROPERTY(bool hasAgent READ hasAgent NOTIFY changed)
  Q_PROPERTY(bool aiAnswering READ aiAnswering NOTIFY changed)
  Q_PROPERTY(bool taken READ taken NOTIFY changed)
  Q_PROPERTY(QVariantMap pill READ pill NOTIFY changed)
  Q_PROPERTY(QVariantList modes READ modes NOTIFY modesChanged)

public:
  explicit CrmConversationModel(QObject* parent = nullptr);
  ~CrmConversationModel() override;

  // The router hands the conversation over by its id before the page is made, and takes it back
  // when that push ends (the page closed, or none could be shown).
  static void stage(const CrmConversationEntity& conversation);
  static void unstage(const QString& conversationId);

  QString conversationId() const { return conversationId_; }
  void setConversationId(const QString& id);
  QVariantMap header() const;
  QAbstractListModel* entries() const { return rows_; }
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

  void classBegin() override {}
  void componentComplete() override;

  // What the page does when a responsible comes back from the picker (none: dismissed).
  void applyPick(std::optional<std::optional<CrmFilterOptionEntity>> pick);

signals:
  void changed();
  // Once, when the conversation is known: the chat hint names its channel.
  void modesChanged();

private:
  QCoro::Task<void> runPickResponsible();

  QString conversationId_;
  QString tag_;
  std::shared_ptr<CrmConversationController> controller_;
  bool taken_ = false;
  std::optional<std::optional<CrmFilterOptionEntity>> picked_;
  std::optional<bool> aiOverride_;
  CrmConversationRows* rows_ = new CrmConversationRows(this);
};
