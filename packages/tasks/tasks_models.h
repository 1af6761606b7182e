#pragma once
// What the tasks pages read: the tasks home (smart lists, lists, search), one list's tasks and one
// task's detail, each over its controller in the controller registry. Rows reach QML as maps of
// display values; each carries its row under "row" so a tap hands the very row back.
#include "desktop/today_feed.h"
#include "tasks/task_controller.h"
#include "tasks/task_detail_controller.h"
#include "tasks/task_list_controller.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>

namespace tms {

// A row as QML carries it: opaque, handed back to C++ unchanged.
struct TaskRowHandle {
  Q_GADGET
public:
  TaskRow row;
};

// The display values of a row, with the row itself under "row".
QVariantMap rowMap(const TaskRow& row, const QDate& today);
QVariantList rowMaps(const QList<TaskRow>& rows);
// The row inside a map made by rowMap; null for anything else.
TaskRow rowFromMap(const QVariantMap& map);

// The pages that exist, by the names the main router opens them with.
void registerTaskPages();

// The controller's tasks as the desktop shell's today panel reads them: identified by their keys,
// each carrying its row map for the task's own page.
QList<TodayTask> todayTasksOf(const TaskController& controller);

// The member's task controller, started with the member's workspace: `start` registers one (unless
// one is) and is the one that keeps the today panel's tasks in step with it; `stop` removes it and
// the panel's tasks block. The task pages only read the registered controller.
namespace ShellTasks {
void start();
void stop();
}  // namespace ShellTasks

class TasksHome : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool hasTms READ hasTms NOTIFY changed)
  Q_PROPERTY(QString webUrl READ webUrl NOTIFY changed)
  Q_PROPERTY(QVariantList smartLists READ smartLists NOTIFY changed)
  Q_PROPERTY(QVariantList projects READ projects NOTIFY changed)
  Q_PROPERTY(QVariantList searchRows READ searchRows NOTIFY changed)
  Q_PROPERTY(QString todayLine READ todayLine CONSTANT)

public:
  explicit TasksHome(QObject* parent = nullptr);
  ~TasksHome() override;

  QString search() const;
  void setSearch(const QString& text);
  bool loading() const;
  bool hasTms() const { return hasTaskService(); }
  QString webUrl() const;
  QVariantList smartLists() const;
  QVariantList projects() const;
  QVariantList searchRows() const;
  QString todayLine() const;

  Q_INVOKABLE QVariantList rowsOf(const QString& smartList) const;
  Q_INVOKABLE QVariantMap smartListInfo(const QString& smartList) const;
  Q_INVOKABLE QVariantMap projectInfo(qint64 id) const;
  // The row of the task with that key among the tasks written down in the app; empty when none.
  Q_INVOKABLE QVariantMap rowByKey(const QString& key) const;
  Q_INVOKABLE void reload();
  Q_INVOKABLE void newTask();
  Q_INVOKABLE void newList();
  Q_INVOKABLE void openTask(const QVariantMap& row);
  Q_INVOKABLE void openSmartList(const QString& smartList);
  Q_INVOKABLE void openList(qint64 id);
  Q_INVOKABLE void openWeb();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  std::shared_ptr<TaskController> controller_;
  bool owned_ = false;
};

class TaskListModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(qint64 projectId READ projectId WRITE setProjectId NOTIFY projectChanged)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QColor color READ color NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)

public:
  explicit TaskListModel(QObject* parent = nullptr) : QObject(parent) {}
  ~TaskListModel() override;

  qint64 projectId() const { return projectId_; }
  void setProjectId(qint64 id);
  QVariantList rows() const;
  bool loading() const { return controller_ && controller_->loading(); }
  QColor color() const { return controller_ ? controller_->color() : kProjectFallback; }
  QString title() const;
  Q_INVOKABLE void reload();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void projectChanged();
  void changed();

private:
  void start();
  qint64 projectId_ = 0;
  bool complete_ = false;
  QString tag_;
  std::shared_ptr<TaskListController> controller_;
  QMetaObject::Connection homeChanges_;
};

class TaskDetailModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QVariantMap task READ task WRITE setTask NOTIFY changed)
  Q_PROPERTY(QString key READ key NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString createdLine READ createdLine NOTIFY changed)
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY changed)
  Q_PROPERTY(QString priorityLabel READ priorityLabel NOTIFY changed)
  Q_PROPERTY(QColor priorityColor READ priorityColor NOTIFY changed)
  Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
  Q_PROPERTY(QString webUrl READ webUrl NOTIFY changed)
  Q_PROPERTY(QVariantList assignees READ assignees NOTIFY changed)
  Q_PROPERTY(QString assigneeExtra READ assigneeExtra NOTIFY changed)
  Q_PROPERTY(QString typeName READ typeName NOTIFY changed)
  Q_PROPERTY(QString projectText READ projectText NOTIFY changed)
  Q_PROPERTY(QString tracked READ tracked NOTIFY changed)
  Q_PROPERTY(QString subtasks READ subtasks NOTIFY changed)
  Q_PROPERTY(QString comments READ comments NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
  Q_PROPERTY(bool dueOverdue READ dueOverdue NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(QVariantList statusOptions READ statusOptions NOTIFY changed)
  Q_PROPERTY(QVariantList priorityOptions READ priorityOptions NOTIFY changed)
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
  Q_PROPERTY(int activityFilter READ activityFilter WRITE setActivityFilter NOTIFY changed)
  Q_PROPERTY(QVariantList activityGroups READ activityGroups NOTIFY changed)
  Q_PROPERTY(QVariantList assigneeUsers READ assigneeUsers NOTIFY changed)

public:
  explicit TaskDetailModel(QObject* parent = nullptr) : QObject(parent) {}
  ~TaskDetailModel() override;

  QVariantMap task() const { return task_; }
  void setTask(const QVariantMap& task);

  QString key() const;
  QString title() const;
  QString createdLine() const;
  bool canEdit() const { return controller_ && controller_->canEdit(); }
  QString statusLabel() const;
  QColor statusColor() const;
  bool hasStatus() const;
  QString priorityText() const;
  QString priorityLabel() const;
  QColor priorityColor() const;
  bool blocked() const;
  QString webUrl() const;
  QVariantList assignees() const;
  QString assigneeExtra() const;
  QString typeName() const;
  QString projectText() const;
  QString tracked() const;
  QString subtasks() const;
  QString comments() const;
  QString startText() const;
  QString dueText() const;
  bool dueOverdue() const;
  QString description() const;
  QVariantList statusOptions() const;
  QVariantList priorityOptions() const;
  int tab() const;
  void setTab(int tab);
  int activityFilter() const;
  void setActivityFilter(int filter);
  QVariantList activityGroups() const;

  // Every assignee as the picker takes them.
  QVariantList assigneeUsers() const;
  Q_INVOKABLE void pickAssignees(const QVariantList& users);
  Q_INVOKABLE void pickStatus(qint64 id);
  Q_INVOKABLE void pickPriority(const QString& wire);
  Q_INVOKABLE void openWeb();

  // "1h 30m", "1h", "45m"; "-" below one minute.
  static QString duration(qint64 minutes);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();
  // A change the service refused; the page says so while it is shown.
  void updateFailed();

private:
  void start();
  QCoro::Task<void> reportOutcome(QCoro::Task<bool> change);
  QVariantMap task_;
  TaskRow row_;
  bool complete_ = false;
  QString tag_;
  std::shared_ptr<TaskDetailController> controller_;
};

}  // namespace tms

Q_DECLARE_METATYPE(tms::TaskRowHandle)
