#pragma once
// The CRM task board while a task screen is open: columns of cards by status, tasks pinned onto
// it, single-task reloads, and comments typed while it lives. Status, priority, responsible and
// new checklist items are sent to the CRM service (shown at once, undone when refused); completing,
// reopening, postponing, a new deadline, ticking and comments stay in this controller only and are
// replaced by the next load.
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/task_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <functional>

struct CrmTaskComment {
  QString commentText;
  QDateTime addedAt;
};

// Where a task sits: the column that holds its card, and the card.
struct CrmTaskPlace {
  crm::TaskBoardColumnEntity column;
  crm::TaskEntity task;
};

class CrmTasksController : public BaseGetXController {
  Q_OBJECT
public:
  static inline const QString kUnspecified = QStringLiteral("unspecified");
  static inline const QString kDoneCode = QStringLiteral("done");

  explicit CrmTasksController(QObject* parent = nullptr) : BaseGetXController(parent) {}

  const QList<crm::TaskBoardColumnEntity>& columns() const { return columns_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  const QSet<qint64>& loadingTaskIds() const { return loadingTaskIds_; }
  const QSet<qint64>& failedTaskIds() const { return failedTaskIds_; }

  QCoro::Task<void> load();
  std::optional<CrmTaskPlace> find(qint64 taskId) const;
  void pin(crm::TaskEntity task);
  QCoro::Task<void> loadTask(qint64 taskId);
  void updateTask(qint64 taskId, const std::function<crm::TaskEntity(crm::TaskEntity)>& change);
  // Takes the task by value: it may be a card of the very column it changes.
  void moveLocally(crm::TaskEntity task, const QString& fromKey, const QString& toKey);

  QCoro::Task<bool> setStatus(qint64 taskId, QString key);
  QCoro::Task<bool> setPriority(qint64 taskId, crm::TaskLabelEntity priority);
  QCoro::Task<bool> setOwner(qint64 taskId, std::optional<CrmFilterOptionEntity> user);
  QCoro::Task<bool> addChecklistItem(qint64 taskId, QString name);

  void toggleChecklistItem(qint64 taskId, qint64 itemId);
  void complete(qint64 taskId, std::optional<QString> result);
  void reopen(qint64 taskId);
  void postpone(qint64 taskId, int days, std::optional<QString> result);
  void setDeadline(qint64 taskId, QDateTime deadline);
  void addComment(qint64 taskId, const QString& text);
  QList<CrmTaskComment> commentsOf(qint64 taskId) const { return comments_.value(taskId); }

  QList<crm::TaskBoardColumnEntity> statuses() const;
  QList<crm::TaskLabelEntity> priorities() const;
  int loadedCount() const;
  bool anyHasMore() const;

  // A column's status: the key read as an id, with the column's label, code and colour.
  static std::optional<crm::TaskLabelEntity> statusOf(const crm::TaskBoardColumnEntity& column);
  // The column key of a task's status: its id, or the unspecified column.
  static QString keyOf(const crm::TaskEntity& task);
  // The trimmed text, or the fallback when it is none or blank.
  static std::optional<QString> orKeep(const std::optional<QString>& text,
                                       const std::optional<QString>& fallback);

signals:
  void changed();

protected:
  void onInit() override;

private:
  int indexOfKey(const QString& key) const;
  void replaceColumn(int index, QList<crm::TaskEntity> cards);
  void placePinned();
  std::optional<crm::TaskBoardColumnEntity> doneColumn() const;
  // Waits for a sent change: undone when refused, the server's copy taken when one comes back.
  QCoro::Task<bool> settle(qint64 taskId,
                           QCoro::Task<Either<std::optional<crm::TaskEntity>>> sending,
                           std::function<void(crm::TaskEntity&)> undo);

  QList<crm::TaskBoardColumnEntity> columns_;
  bool loading_ = false;
  bool failed_ = false;
  int loadGeneration_ = 0;
  QList<qint64> pinOrder_;
  QMap<qint64, crm::TaskEntity> pinned_;
  QSet<qint64> loadingTaskIds_;
  QSet<qint64> failedTaskIds_;
  QMap<qint64, QList<CrmTaskComment>> comments_;
  // The positions handed to new checklist items, by task, while the service has not refused them:
  // an item added while another is on its way (or after one was refused) never takes a position
  // already given.
  QMap<qint64, QList<qint64>> checklistPlaces_;
};

// The one-line label of a task's linked record: "Deal · ", "Lead · ", "Contact · " or
// "Company · " and the name with its white space collapsed; none without a named link.
std::optional<QString> crmTaskRecordLabel(const crm::TaskEntity& task);
