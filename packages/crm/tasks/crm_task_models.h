#pragma once
// What the task screens read: the board page's model (its own controller under "crm_tasks_" and
// the page's identity) and the task detail's model, which reads the task from the controller the
// opener names by its tag (the board's, or the single task page's own under "crm_task_"). Cards,
// rows and fields reach QML as maps of display values.
#include "crm/tasks/crm_tasks_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

class CrmTaskBoardModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
  // A column's pull to refresh runs: its header says "refreshing" until the board is read again.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  explicit CrmTaskBoardModel(QObject* parent = nullptr);
  ~CrmTaskBoardModel() override;

  QString tag() const { return tag_; }
  // "loading", "failed", "empty" (no columns) or "board".
  QString state() const;
  QString subtitle() const;
  QVariantList columns() const;
  bool refreshing() const { return refreshing_ > 0; }
  std::shared_ptr<CrmTasksController> controller() const { return controller_; }

  Q_INVOKABLE QVariantList columnCards(const QString& key) const;
  // The cards of the column under `key`, keyed by task id and told to the column's list card by
  // card, so a column keeps its place and its card items while the board changes. Made on first
  // use; dropped with its column.
  Q_INVOKABLE QAbstractListModel* column(const QString& key);
  Q_INVOKABLE void reload();
  Q_INVOKABLE void open(qint64 taskId);
  // A card dropped on another column: shown there at once, then sent; a refusal says so.
  Q_INVOKABLE void move(qint64 taskId, const QString& fromKey, const QString& toKey);

  void classBegin() override {}
  void componentComplete() override;

  // A card as the board shows it at `now`, in a column of `columnColor`.
  static QVariantMap cardMap(const crm::TaskEntity& task, const QColor& columnColor,
                             const QDateTime& now);

signals:
  void changed();
  void refreshingChanged();

private:
  QCoro::Task<void> runMove(qint64 taskId, QString toKey);
  void showCards();
  QString tag_;
  QHash<QString, VariantRowsModel*> columns_;  // children of this model
  int refreshing_ = 0;
  std::shared_ptr<CrmTasksController> controller_;
};

class CrmTaskDetailModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString controllerTag READ controllerTag WRITE setControllerTag NOTIFY changed)
  Q_PROPERTY(qint64 taskId READ taskId WRITE setTaskId NOTIFY changed)
  // Reload the task when the page opens (the detail does; its feed pages do not).
  Q_PROPERTY(bool loadOnOpen READ loadOnOpen WRITE setLoadOnOpen NOTIFY changed)
  Q_PROPERTY(bool found READ found NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
  // A pull to refresh runs: the header says "refreshing" until the task is read again.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
  Q_PROPERTY(QVariantMap task READ task NOTIFY changed)
  Q_PROPERTY(QVariantList statuses READ statuses NOTIFY changed)
  Q_PROPERTY(QVariantList priorities READ priorities NOTIFY changed)
  Q_PROPERTY(QVariantList comments READ comments NOTIFY changed)
  Q_PROPERTY(QVariantList activity READ activity NOTIFY changed)

public:
  explicit CrmTaskDetailModel(QObject* parent = nullptr);

  QString controllerTag() const { return controllerTag_; }
  void setControllerTag(const QString& tag);
  qint64 taskId() const { return taskId_; }
  void setTaskId(qint64 id);
  bool loadOnOpen() const { return loadOnOpen_; }
  void setLoadOnOpen(bool load);

  bool found() const;
  bool loading() const;
  bool loadFailed() const;
  bool refreshing() const { return refreshing_ > 0; }
  QVariantMap task() const;
  QVariantList statuses() const;
  QVariantList priorities() const;
  QVariantList comments() const;
  QVariantList activity() const;

  Q_INVOKABLE void reload();
  Q_INVOKABLE void setStatus(const QString& key);
  Q_INVOKABLE void setPriority(qint64 priorityId);
  Q_INVOKABLE void pickOwner();
  Q_INVOKABLE void pickDeadline();
  Q_INVOKABLE void complete(const QString& result);
  Q_INVOKABLE void postpone(int days, const QString& result);
  Q_INVOKABLE void reopen();
  Q_INVOKABLE void addSubtask(const QString& name);
  Q_INVOKABLE void toggleSubtask(qint64 itemId);
  Q_INVOKABLE void addComment(const QString& text);
  Q_INVOKABLE void openComments();
  Q_INVOKABLE void openActivity();
  Q_INVOKABLE void openComposer();

  void classBegin() override {}
  void componentComplete() override;
  std::shared_ptr<CrmTasksController> controller() const { return controller_; }

signals:
  void changed();
  void refreshingChanged();

private:
  QCoro::Task<void> runSetStatus(QString key);
  QCoro::Task<void> runSetPriority(crm::TaskLabelEntity priority);
  QCoro::Task<void> runPickOwner();
  QCoro::Task<void> runPickDeadline();
  QCoro::Task<void> runAddSubtask(QString name);

  QString controllerTag_;
  qint64 taskId_ = 0;
  bool loadOnOpen_ = true;
  int refreshing_ = 0;
  std::shared_ptr<CrmTasksController> controller_;
};

// The responsible picker of the task detail and the conversation: the CRM's responsible sheet.
// None when dismissed; a result holding none for "Unassigned".
QCoro::Task<std::optional<std::optional<CrmFilterOptionEntity>>> crmPickResponsible(
    std::optional<QString> currentName, bool unassigned);
