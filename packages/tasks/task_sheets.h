#pragma once
// The two sheets' controllers: a list (a project of the task service) created from a name, a key
// that follows the name until the member types one, dates, a budget and a visibility; and a task
// written down in the app, which goes into the tasks home's in-memory list and nowhere else.
#include "tasks/task_view_item.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqml.h>
#include <QDate>
#include <QObject>

namespace tms {

class CreateListModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString key READ key NOTIFY changed)
  Q_PROPERTY(QString description MEMBER description_ NOTIFY changed)
  Q_PROPERTY(QString hours MEMBER hours_ NOTIFY changed)
  Q_PROPERTY(QDate startDate READ startDate WRITE setStartDate NOTIFY changed)
  Q_PROPERTY(QDate dueDate READ dueDate WRITE setDueDate NOTIFY changed)
  // The two dates as the sheet writes them, in the app's language; empty while unset.
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
  Q_PROPERTY(int visibility READ visibility WRITE setVisibility NOTIFY changed)
  Q_PROPERTY(bool isCreating READ isCreating NOTIFY changed)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)

public:
  explicit CreateListModel(QObject* parent = nullptr) : QObject(parent) {}

  QString name() const { return name_; }
  void setName(const QString& name);
  QString key() const { return key_; }
  // The member's own edit of the key: from a non-blank key on, the key stops following the name;
  // emptying it lets the name lead again.
  Q_INVOKABLE void editKey(const QString& key);
  QDate startDate() const { return startDate_; }
  void setStartDate(const QDate& date);
  QDate dueDate() const { return dueDate_; }
  void setDueDate(const QDate& date);
  QString startText() const;
  QString dueText() const;
  int visibility() const { return int(visibility_); }
  void setVisibility(int visibility);
  bool isCreating() const { return isCreating_; }
  bool canCreate() const { return !name_.trimmed().isEmpty() && !key_.trimmed().isEmpty(); }

  // The picker's bounds and first day of each date, today being `today`.
  Q_INVOKABLE QVariantMap pickerBounds(bool start) const;
  static QVariantMap pickerBounds(bool start, const QDate& startDate, const QDate& dueDate,
                                  const QDate& today);

  // Creates the list; the outcome arrives as `created` or `failed`. Nothing while one runs.
  Q_INVOKABLE void create();

  // "Marketing" → "MAR", "Q3 launch plan" → "QLP": the initials of the first four ASCII words,
  // or the first three characters of a single word, upper-cased.
  static QString keyFrom(const QString& name);
  // Hours as typed ("1,5", "0.25") in whole minutes, halves away from zero; none unless above 0.
  static std::optional<qint64> budgetMinutes(const QString& hours);
  // The first non-blank text of a refusal's body, depth first; none for anything else.
  static std::optional<QString> reason(const Failure& failure);

signals:
  void changed();
  // The created list (or none when the answer held none) went to the tasks home.
  void created();
  void failed(const QString& message);

private:
  QCoro::Task<void> run(NewProject project);

  QString name_, key_, description_, hours_;
  QDate startDate_, dueDate_;
  ProjectVisibility visibility_ = ProjectVisibility::public_;
  bool isCreating_ = false;
  bool keyEdited_ = false;
};

class TaskCreateModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
  Q_PROPERTY(int source READ source WRITE setSource NOTIFY changed)
  Q_PROPERTY(QDate due READ due WRITE setDue NOTIFY changed)
  Q_PROPERTY(int status READ status WRITE setStatus NOTIFY changed)
  Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY changed)
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
  Q_PROPERTY(QString dueLabel READ dueLabel NOTIFY changed)
  Q_PROPERTY(QDate firstDay READ firstDay CONSTANT)
  Q_PROPERTY(QDate lastDay READ lastDay CONSTANT)
  Q_PROPERTY(QVariantList sources READ sources CONSTANT)
  Q_PROPERTY(QVariantList statuses READ statuses CONSTANT)
  Q_PROPERTY(QVariantList priorities READ priorities CONSTANT)

public:
  explicit TaskCreateModel(QObject* parent = nullptr);

  int source() const { return source_ ? int(*source_) : -1; }
  void setSource(int source);
  QDate due() const { return due_; }
  void setDue(const QDate& due);
  int status() const { return int(status_); }
  void setStatus(int status);
  int priority() const { return int(priority_); }
  void setPriority(int priority);
  bool canAdd() const { return !title_.trimmed().isEmpty(); }
  QString dueLabel() const;
  QDate firstDay() const { return today_; }
  QDate lastDay() const { return today_.addYears(5); }
  QVariantList sources() const;
  QVariantList statuses() const;
  QVariantList priorities() const;

  // The row the sheet hands on: trimmed texts, "my_tasks" as its subtitle, personal unless another
  // kind was chosen.
  TaskRow buildTask(const QString& description, const QString& key) const;
  // Builds the row and puts it on top of the tasks home's list (when one is registered).
  Q_INVOKABLE void add(const QString& description, const QString& key);

signals:
  void changed();

private:
  QDate today_;
  QString title_;
  std::optional<TaskSource> source_;
  QDate due_;
  TaskStatus status_ = TaskStatus::todo;
  TaskPriority priority_ = TaskPriority::normal;
};

}  // namespace tms
