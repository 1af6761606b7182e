#pragma once
// The open tasks of one list (a project of the task service), read page by page and kept current
// by "tmsTaskUpdated"; and `fromTms`, the one mapping of a service task to a row.
#include "tasks/task_view_item.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace tms {

class TaskListController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr int kMaxPages = 20;
  static inline const QString kTaskUpdated = QStringLiteral("tmsTaskUpdated");

  explicit TaskListController(qint64 projectId, QObject* parent = nullptr)
      : BaseGetXController(parent), projectId_(projectId) {}

  qint64 projectId() const { return projectId_; }
  const QList<TaskRow>& tasks() const { return tasks_; }
  bool loading() const { return loading_; }

  QCoro::Task<void> load();
  static TaskRow fromTms(const TaskEntity& task, const QDate& today);
  static TaskRow fromTms(const TaskEntity& task);
  // The project from the registered tasks home controller; none without one or without a match.
  std::optional<ProjectEntity> project() const;
  QColor color() const;

signals:
  void changed();

protected:
  void onInit() override;
  void onNewEvent(const EventViewModel& event) override;

private:
  qint64 projectId_;
  QList<TaskRow> tasks_;
  bool loading_ = false;
  // While the pages load: how many came in, and each update heard with that number then.
  int pagesRead_ = 0;
  QList<std::pair<int, TaskEntity>> heard_;
};

}  // namespace tms

Q_DECLARE_METATYPE(tms::TaskEntity)
