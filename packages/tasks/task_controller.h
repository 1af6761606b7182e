#pragma once
// The tasks area's shared state: the search text, the tasks written down in the app during this
// run, the member's lists (projects of the task service), the loading flag and the member's task
// counters; and what derives from them (smart lists, tile counts, the web address, the next key).
// At most one is registered at a time, by type; the desktop shell and the compact tasks tab
// register one when none is.
#include "tasks/task_view_item.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace tms {

class TaskController : public BaseGetXController {
  Q_OBJECT
public:
  // Pages of projects read at most.
  static constexpr int kMaxPages = 20;
  // The first key of a task written down in a run is "T-4810".
  static constexpr int kFirstLocalKey = 4810;

  using BaseGetXController::BaseGetXController;

  // The registered controller, or null.
  static std::shared_ptr<TaskController> registered();

  const QString& search() const { return search_; }
  void setSearch(const QString& text);
  const QList<TaskRow>& tasks() const { return tasks_; }
  const QList<ProjectEntity>& projects() const { return projects_; }
  bool loading() const { return loading_; }
  const std::optional<MyTasksSummaryEntity>& summary() const { return summary_; }

  QCoro::Task<void> loadProjects();
  QCoro::Task<void> loadSummary();
  // Both loads side by side; completes when both have.
  QCoro::Task<void> reload();

  // A created project goes on top; none reloads the projects.
  void addProject(const std::optional<ProjectEntity>& project);
  // A task written down in the app goes on top. Nothing is sent anywhere.
  void addTask(TaskRow row);

  QList<TaskRow> tasksFor() const;
  QList<TaskRow> visibleTasks() const;
  QList<TaskRow> smartList(TaskSmartList list) const;
  qint64 countOf(TaskSmartList list) const;
  // The task service's web application: the part of the first project address that holds
  // "/projects/" after its first character, before it; only an http(s) address with a host.
  std::optional<QString> tmsWebUrl() const;
  QString nextTaskKey() const;

  // The member's applications changed: both loads run again (they empty what a member without
  // the task application may not see).
  void applicationsChanged() { loadAll(); }

signals:
  void changed();

protected:
  void onInit() override;
  void onClose() override;

private:
  void loadAll();

  QString search_;
  QList<TaskRow> tasks_;
  QList<ProjectEntity> projects_;
  bool loading_ = false;
  // While the lists load: those created meanwhile (the pages may have been made before them),
  // and whether a creation the service did not describe asks for another load after this one.
  QList<ProjectEntity> addedMeanwhile_;
  bool loadAgain_ = false;
  std::optional<MyTasksSummaryEntity> summary_;
  QMetaObject::Connection appsWorker_;
};

// Rows grouped by period (overdue, today, next, no date), each group in the given order.
QList<TaskRow> groupedByPeriod(const QList<TaskRow>& rows, const QDate& today);
// Only http or https with a host passes.
bool isWebAddress(const QString& address);

}  // namespace tms
