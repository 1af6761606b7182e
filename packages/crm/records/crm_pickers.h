#pragma once
// The record pages' sheets: the phone sheet, the record picker (30 a page, searched with the list
// engine's debounce, more loaded near the end, "Remove" picking none) and the new task sheet
// ("Give it a title", due day and time, responsible, created with CreateTaskUseCase).
#include "crm/crm_app_router.h"
#include "crm/records/crm_phone_edit.h"
#include "crm/records/crm_record_list.h"
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/task_entities.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QTime>

// The phone sheet: none when dismissed.
QCoro::Task<std::optional<CrmPhoneSheetResult>> crmPhoneSheet(
    bool firstOrOnly, QString primaryLabel, std::optional<CrmContactPhoneEntity> edited,
    bool switchShown);

struct CrmPickedRecord {
  std::optional<qint64> id;  // none: "Remove"
  QString name;
};
// The record picker of people or companies: none when dismissed.
QCoro::Task<std::optional<CrmPickedRecord>> crmPickRecord(CrmRecordType type,
                                                          std::optional<qint64> current);

using CrmUsersLoader = std::function<QCoro::Task<QList<CrmFilterOptionEntity>>()>;
// The new task sheet for `task` (its links set); true when a task was created.
QCoro::Task<bool> crmNewTaskSheet(CrmNewTask task, CrmUsersLoader users);

// The phone sheet's field rule for QML.
class CrmPhoneForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString example READ example CONSTANT)
public:
  using QObject::QObject;
  QString example() const { return CrmPhoneEdit::kExample; }
  // The number to store, or "" with the error to show.
  Q_INVOKABLE QVariantMap check(const QString& text) const;
};

class CrmRecordPickerModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int type MEMBER type_ NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
public:
  static constexpr qint64 kPageSize = 30;
  explicit CrmRecordPickerModel(QObject* parent = nullptr);
  ~CrmRecordPickerModel() override;
  QVariantList rows() const;
  QString state() const;
  QString title() const;
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void loadMore();
  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  int type_ = 0;
  std::unique_ptr<CrmRecordList<CrmContactListItemEntity>> people_;
  std::unique_ptr<CrmRecordList<CrmCompanyListItemEntity>> companies_;
};

class CrmNewTaskForm : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
  Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
  Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
  Q_PROPERTY(QString ownerName READ ownerName NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
  explicit CrmNewTaskForm(QObject* parent = nullptr);
  static inline const QString kNoTitle = QStringLiteral("Give it a title");
  static inline const QString kCouldNotCreate = QStringLiteral("Couldn't create it");

  QString dayText() const;
  QString timeText() const;
  QString ownerName() const { return ownerName_; }
  QString error() const { return error_; }
  bool busy() const { return busy_; }

  void setTask(CrmNewTask task) { task_ = std::move(task); }
  void setUsers(CrmUsersLoader users) { users_ = std::move(users); }
  // What the create request sends for the form as it is.
  CrmNewTask task() const;
  void setDay(std::optional<QDate> day) {
    day_ = day;
    emit changed();
  }
  void setTime(std::optional<QTime> time) {
    time_ = time;
    emit changed();
  }

  Q_INVOKABLE void pickDay();
  Q_INVOKABLE void pickTime();
  Q_INVOKABLE void pickOwner();
  // Creates the task; the sheet closes with true once it exists.
  Q_INVOKABLE void create();
  QCoro::Task<bool> runCreate();

signals:
  void changed();

private:
  QCoro::Task<void> runPickDay();
  QCoro::Task<void> runPickTime();
  QCoro::Task<void> runPickOwner();
  QString title_;
  CrmNewTask task_;
  CrmUsersLoader users_;
  std::optional<QDate> day_;
  std::optional<QTime> time_;
  std::optional<QString> owner_;
  QString ownerName_;
  QString error_;
  bool busy_ = false;
};
