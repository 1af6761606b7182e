#pragma once
// What the hiring mini-app's QML reads: its colours, its routes, one model per page over that
// page's controllers in the controller registry (put under the page's own tag when the page is
// made and deleted with the page), and the working state of its sheets. Rows reach QML as maps of
// display values.
#include "hrm/hrm_candidate_controller.h"
#include "hrm/hrm_format.h"
#include "hrm/hrm_tasks_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqml.h>
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <functional>

namespace hrm {

class HrmColors : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HrmColors)
  QML_SINGLETON
  Q_PROPERTY(QColor page READ page CONSTANT)
  Q_PROPERTY(QColor card READ card CONSTANT)
  Q_PROPERTY(QColor border READ border CONSTANT)
  Q_PROPERTY(QColor dark READ dark CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)
  Q_PROPERTY(QColor slate READ slate CONSTANT)
  Q_PROPERTY(QColor light READ light CONSTANT)
  Q_PROPERTY(QColor handle READ handle CONSTANT)
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QColor paleGreen READ paleGreen CONSTANT)
  Q_PROPERTY(QColor chipActive READ chipActive CONSTANT)
  Q_PROPERTY(QColor chipActiveBorder READ chipActiveBorder CONSTANT)
  Q_PROPERTY(QColor chipActiveText READ chipActiveText CONSTANT)
  Q_PROPERTY(QColor red READ red CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor paleBlue READ paleBlue CONSTANT)
  Q_PROPERTY(QColor chipGrey READ chipGrey CONSTANT)
  Q_PROPERTY(QColor disabled READ disabled CONSTANT)
  Q_PROPERTY(QColor white READ white CONSTANT)

public:
  using QObject::QObject;
  QColor page() const { return QColor(0xFFF5F6F8); }
  QColor card() const { return QColor(0xFFFFFFFF); }
  QColor border() const { return QColor(0xFFE4E7EB); }
  QColor dark() const { return QColor(0xFF1F2328); }
  QColor grey() const { return QColor(0xFF5B6470); }
  QColor slate() const { return QColor(0xFF3D4550); }
  QColor light() const { return QColor(0xFFB5BCC5); }
  QColor handle() const { return QColor(0xFFD0D5DB); }
  QColor green() const { return QColor(0xFF0F7B5F); }
  QColor paleGreen() const { return QColor(0xFFF7FBF9); }
  QColor chipActive() const { return QColor(0xFFE7F4EF); }
  QColor chipActiveBorder() const { return QColor(0xFFD3EBE2); }
  QColor chipActiveText() const { return QColor(0xFF0B6E54); }
  QColor red() const { return QColor(0xFFC9372C); }
  QColor blue() const { return QColor(0xFF1D4FB8); }
  QColor paleBlue() const { return QColor(0xFFEEF3FD); }
  QColor chipGrey() const { return QColor(0xFFF1F3F5); }
  QColor disabled() const { return QColor(0xFFE9ECEF); }
  QColor white() const { return QColor(0xFFFFFFFF); }
};

// The routes for QML.
class HrmNav : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HrmNav)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE void openTasksPage();
  Q_INVOKABLE void openCandidatePage(qint64 candidateId);
};

// ---- Option sheet ----

// What an option sheet closed with: the option, or none for "Any".
struct HrmOptionPick {
  std::optional<HrmOptionEntity> option;
};
using HrmOptionLoader = std::function<QCoro::Task<std::optional<QList<HrmOptionEntity>>>()>;

// The option sheet's list: loads through its loader when made and on each retry, and gives the
// rows for a search text.
class HrmOptionSource : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
public:
  HrmOptionSource(HrmOptionLoader loader, std::optional<QString> selectedKey,
                  QObject* parent = nullptr);
  bool loaded() const { return items_.has_value(); }
  bool failed() const { return failed_; }
  const std::optional<QList<HrmOptionEntity>>& items() const { return items_; }
  // Rows for the search text: [{any, key, label, selected}] ("Any" first while the search is
  // empty); empty when the list has not loaded.
  Q_INVOKABLE QVariantList rows(const QString& search) const;
  // "Nothing matches “…”" when the search leaves no option, else empty.
  Q_INVOKABLE QString nothingText(const QString& search) const;
  Q_INVOKABLE void reload();
  // The pick a row stands for.
  std::optional<HrmOptionPick> pickOf(const QVariant& closedWith) const;

signals:
  void changed();

private:
  QCoro::Task<void> runLoad();
  HrmOptionLoader loader_;
  std::optional<QString> selectedKey_;
  std::optional<QList<HrmOptionEntity>> items_;
  bool failed_ = false;
};

// Shows the option sheet; none when it was dismissed.
QCoro::Task<std::optional<HrmOptionPick>> hrmPickOption(HrmOptionLoader loader,
                                                        std::optional<QString> selectedKey,
                                                        QString title, bool searchable = true);

// ---- Filters sheet ----

struct HrmTaskFiltersDraft {
  std::optional<HrmOptionEntity> author;
  std::optional<QDate> deadlineFrom;
  std::optional<QDate> deadlineTo;
  std::optional<HrmOptionEntity> taskType;
  std::optional<HrmOptionEntity> priority;
};

class HrmTaskFiltersState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  // Field texts, empty for none ("Any").
  Q_PROPERTY(QString author READ author NOTIFY changed)
  Q_PROPERTY(QString deadlineFrom READ deadlineFrom NOTIFY changed)
  Q_PROPERTY(QString deadlineTo READ deadlineTo NOTIFY changed)
  Q_PROPERTY(QString taskType READ taskType NOTIFY changed)
  Q_PROPERTY(QString priority READ priority NOTIFY changed)
public:
  HrmTaskFiltersState(std::shared_ptr<HrmTasksController> controller, QObject* parent = nullptr);
  QString author() const;
  QString deadlineFrom() const;
  QString deadlineTo() const;
  QString taskType() const;
  QString priority() const;
  HrmTaskFiltersDraft& draft() { return draft_; }

  // "author", "taskType", "priority": the option sheet for that field.
  Q_INVOKABLE void pick(const QString& field);
  // "author", "deadlineFrom", "deadlineTo", "taskType", "priority".
  Q_INVOKABLE void clear(const QString& field);
  Q_INVOKABLE void pickDay(bool start);
  // A picked start after the end moves the end to it, and the other way round.
  void setDay(bool start, const QDate& day);

signals:
  void changed();

private:
  QCoro::Task<void> runPick(QString field);
  QCoro::Task<void> runPickDay(bool start);
  std::shared_ptr<HrmTasksController> controller_;
  HrmTaskFiltersDraft draft_;
};

// Shows the filters sheet over `controller`'s values; none when dismissed, else the draft of
// "Apply" (or an empty one for "Reset").
QCoro::Task<std::optional<HrmTaskFiltersDraft>> hrmShowFiltersSheet(
    std::shared_ptr<HrmTasksController> controller);

// ---- Tasks page ----

class HrmTasksPageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  // The same rows for the list: a page that arrives adds its rows, the others stay as they are.
  Q_PROPERTY(QAbstractListModel* rowModel READ rowModel CONSTANT)
  // "rows", "failed", "loading", "empty", "noMatch"
  Q_PROPERTY(QString content READ content NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantMap chips READ chips NOTIFY changed)
  // A pull to refresh runs: the header says "refreshing" until the first page is in.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  explicit HrmTasksPageModel(QObject* parent = nullptr);
  ~HrmTasksPageModel() override;

  QString tag() const { return tag_; }
  QString subtitle() const;
  QVariantList rows() const { return rows_.rows(); }
  QAbstractListModel* rowModel() { return &rows_; }
  QString content() const;
  bool loading() const;
  bool refreshing() const { return refreshing_ > 0; }
  // {status, statusActive, assignee, assigneeActive, filters, filtersActive, clear (shown)}.
  QVariantMap chips() const;
  std::shared_ptr<HrmTasksController> controller() const { return controller_; }

  // Pull to refresh: the first page read again.
  Q_INVOKABLE void reload();
  // The footer's ask: `moreLoaded("succeeded" | "noMore" | "failed")`.
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void pickStatus();
  Q_INVOKABLE void pickAssignee();
  Q_INVOKABLE void openFilters();
  Q_INVOKABLE void clearFilters();
  Q_INVOKABLE void openCandidate(qint64 candidateId);

  void classBegin() override {}
  void componentComplete() override;

  QCoro::Task<void> runPickStatus();
  QCoro::Task<void> runPickAssignee();
  QCoro::Task<void> runOpenFilters();

signals:
  void changed();
  void rowsChanged();
  void refreshingChanged();
  void moreLoaded(const QString& state);

private:
  QCoro::Task<void> runReload();
  void refreshRows();
  QString tag_;
  int refreshing_ = 0;  // refreshes running (a pull while one runs starts another)
  std::shared_ptr<HrmTasksController> controller_;
  HrmTaskRows builtRows_;
  VariantRowsModel rows_;
};

// ---- Candidate page ----

class HrmCandidatePageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(qint64 candidateId READ candidateId WRITE setCandidateId NOTIFY changed)
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  // "loading", "failed", "shown"
  Q_PROPERTY(QString pageState READ state NOTIFY changed)
  Q_PROPERTY(QVariantMap identity READ identity NOTIFY changed)
  Q_PROPERTY(QVariantMap application READ application NOTIFY changed)
  Q_PROPERTY(QVariantMap personal READ personal NOTIFY changed)
  Q_PROPERTY(QVariantList documents READ documents NOTIFY changed)
  Q_PROPERTY(int tab READ tab NOTIFY changed)
  Q_PROPERTY(QString tasksTabLabel READ tasksTabLabel NOTIFY changed)
  Q_PROPERTY(QString documentsTabLabel READ documentsTabLabel NOTIFY changed)
  // The tasks tab's rows: a changed task updates its row, the others stay built.
  Q_PROPERTY(QAbstractListModel* taskRowModel READ taskRowModel CONSTANT)
  // "rows", "loading", "failed", "empty"
  Q_PROPERTY(QString tasksContent READ tasksContent NOTIFY changed)
  Q_PROPERTY(QString deadlineLabel READ deadlineLabel NOTIFY changed)
  Q_PROPERTY(bool deadlineActive READ deadlineActive NOTIFY changed)
  Q_PROPERTY(bool creating READ creating NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // A pull to refresh runs: the header says "refreshing" until the candidate and the tasks are in.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  explicit HrmCandidatePageModel(QObject* parent = nullptr);
  ~HrmCandidatePageModel() override;

  qint64 candidateId() const { return candidateId_; }
  void setCandidateId(qint64 id);
  QString tag() const { return tag_; }
  QString state() const;
  QVariantMap identity() const;
  // Empty without an application: {title, facts, status chip, active, canPromote, promoteLabel,
  // stages}.
  QVariantMap application() const;
  QVariantMap personal() const;
  QVariantList documents() const;
  int tab() const { return tab_; }
  QString tasksTabLabel() const;
  QString documentsTabLabel() const;
  QVariantList taskRows() const { return taskRows_.rows(); }
  QAbstractListModel* taskRowModel() { return &taskRows_; }
  QString tasksContent() const;
  QString deadlineLabel() const;
  bool deadlineActive() const;
  bool creating() const { return tasks_ && tasks_->creating(); }
  bool busy() const { return controller_ && controller_->busy(); }
  bool refreshing() const { return refreshing_ > 0; }
  std::shared_ptr<HrmCandidateController> controller() const { return controller_; }
  std::shared_ptr<HrmTasksController> tasks() const { return tasks_; }

  // Pull to refresh: the candidate and the tasks together.
  Q_INVOKABLE void reload();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void selectTab(int tab);
  Q_INVOKABLE void setSearch(const QString& text);
  Q_INVOKABLE void pickDeadlineRange();
  Q_INVOKABLE void clearDeadline();
  Q_INVOKABLE void addTask();
  Q_INVOKABLE void promote();
  Q_INVOKABLE void refuse();
  // "email", "phone", "linkedin".
  Q_INVOKABLE void openContact(const QString& kind);
  Q_INVOKABLE void openDocument(int index);

  void classBegin() override {}
  void componentComplete() override;

  QCoro::Task<void> runPromote();
  QCoro::Task<void> runRefuse();
  QCoro::Task<void> runAddTask();
  QCoro::Task<void> runPickDeadlineRange();
  QCoro::Task<void> runReload();

signals:
  void changed();
  void rowsChanged();
  void refreshingChanged();

private:
  void ensureTasks();
  void refreshRows();
  qint64 candidateId_ = 0;
  QString tag_;
  std::shared_ptr<HrmCandidateController> controller_;
  std::shared_ptr<HrmTasksController> tasks_;
  int tab_ = 0;
  int refreshing_ = 0;  // refreshes running (a pull while one runs starts another)
  HrmTaskRows builtRows_;
  VariantRowsModel taskRows_;
};

// ---- Refuse and new-task sheets ----

struct HrmRefusal {
  HrmOptionEntity reason;
  QString comment;  // as typed
};

class HrmRefuseState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString reason READ reason NOTIFY changed)
  Q_PROPERTY(bool canRefuse READ canRefuse NOTIFY changed)
public:
  HrmRefuseState(HrmOptionLoader loadReasons, QObject* parent = nullptr);
  QString reason() const { return reason_ ? reason_->label : QString(); }
  bool canRefuse() const { return reason_.has_value(); }
  const std::optional<HrmOptionEntity>& chosen() const { return reason_; }
  void setReason(std::optional<HrmOptionEntity> reason);
  Q_INVOKABLE void pickReason();

signals:
  void changed();

private:
  QCoro::Task<void> runPick();
  HrmOptionLoader loadReasons_;
  std::optional<HrmOptionEntity> reason_;
};

QCoro::Task<std::optional<HrmRefusal>> hrmShowRefuseSheet(HrmOptionLoader loadReasons);

class HrmNewTaskState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString type READ type NOTIFY changed)
  Q_PROPERTY(QString assignee READ assignee NOTIFY changed)
  Q_PROPERTY(QString priority READ priority NOTIFY changed)
  Q_PROPERTY(QString deadline READ deadline NOTIFY changed)
public:
  HrmNewTaskState(qint64 candidateId, std::shared_ptr<HrmTasksController> tasks,
                  QObject* parent = nullptr);
  QString type() const { return type_ ? type_->label : QString(); }
  QString assignee() const { return assignee_ ? assignee_->label : QString(); }
  QString priority() const { return priority_ ? priority_->label : QString(); }
  QString deadline() const;
  // The name without surrounding blanks is not empty and the type's key is a number.
  Q_INVOKABLE bool canSave(const QString& title) const;
  // "type", "assignee", "priority".
  Q_INVOKABLE void pick(const QString& field);
  Q_INVOKABLE void pickDeadline();
  HrmNewTask newTask(const QString& title, const QString& description) const;

  void set(const QString& field, std::optional<HrmOptionEntity> option);
  // The deadline from a picked day and a picked time (23:59 when the time was dismissed).
  void setDeadline(const QDate& day, std::optional<QTime> time);
  const std::optional<QDateTime>& deadlineValue() const { return deadline_; }

signals:
  void changed();

private:
  QCoro::Task<void> runPick(QString field);
  QCoro::Task<void> runPickDeadline();
  qint64 candidateId_;
  std::shared_ptr<HrmTasksController> tasks_;
  std::optional<HrmOptionEntity> type_, assignee_, priority_;
  std::optional<QDateTime> deadline_;
};

QCoro::Task<std::optional<HrmNewTask>> hrmShowNewTaskSheet(
    qint64 candidateId, std::shared_ptr<HrmTasksController> tasks);

}  // namespace hrm
