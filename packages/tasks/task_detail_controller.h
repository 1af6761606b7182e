#pragma once
// One open task detail: the row it was opened for, the service's task behind it, the workflow's
// statuses and the chosen tab and activity filter. Status, priority and assignee changes show at
// once and go to the service; a refused change takes back only its own field, and each saved one
// is announced as "tmsTaskUpdated". Rows without a service task are read-only.
#include "tasks/task_view_item.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QDate>

#include <functional>

namespace tms {

enum class TaskDetailTab { details, activity };
enum class TaskActivityFilter { all, comments, changes };
enum class TaskActivityKind { created, changed, comment };

struct TaskActivityViewItem {
  TaskActivityKind kind = TaskActivityKind::created;
  std::optional<TmsUserEntity> user;
  QDateTime at;
};

struct TaskActivityDay {
  QList<TaskActivityViewItem> items;
  QString label;
  QDate day;  // the local calendar day, what keeps the day's block while its entries change
};

class TaskDetailController : public BaseGetXController {
  Q_OBJECT
public:
  explicit TaskDetailController(TaskRow task, QObject* parent = nullptr);

  const TaskRow& task() const { return task_; }
  // The service's task as shown now: the last one the service confirmed, with every change still
  // on its way laid over it.
  const std::optional<TaskEntity>& tmsTask() const { return shown_; }
  bool canEdit() const { return shown_.has_value(); }
  const QList<TaskStatusEntity>& statuses() const { return statuses_; }

  TaskDetailTab tab() const { return tab_; }
  void setTab(TaskDetailTab tab);
  TaskActivityFilter activityFilter() const { return activityFilter_; }
  void setActivityFilter(TaskActivityFilter filter);

  // Each gives true when nothing had to change or the service saved it, false when refused.
  QCoro::Task<bool> setStatus(TaskStatusEntity status);
  QCoro::Task<bool> setPriority(TaskPriorityLevel level);
  QCoro::Task<bool> setAssignees(QList<TmsUserEntity> users);

  QList<TaskActivityViewItem> activity() const;
  QList<TaskActivityDay> activityByDay(const QString& locale) const;

signals:
  void changed();

protected:
  void onInit() override;

private:
  enum class Field { status, priority, assignees };
  using Change = std::function<TaskEntity(TaskEntity)>;
  struct Pending {
    quint64 id;
    Change apply;
  };

  QCoro::Task<bool> update(Field field, Change change, UpdateTaskUseCaseParams params);
  void recompute();
  QCoro::Task<void> loadStatuses();

  TaskRow task_;
  std::optional<TaskEntity> confirmed_;
  std::optional<TaskEntity> shown_;
  QMap<Field, Pending> pending_;
  quint64 nextChange_ = 0;
  QList<TaskStatusEntity> statuses_;
  TaskDetailTab tab_ = TaskDetailTab::details;
  TaskActivityFilter activityFilter_ = TaskActivityFilter::all;
};

}  // namespace tms
