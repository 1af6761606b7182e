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

// The record picker's list: the record linked now marked, "Couldn't load the <plural>" with a
// retry when nothing came, a retry row when a further page failed, and the empty text telling
// "nothing yet" from "nothing matches".
class CrmRecordPickerModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int type MEMBER type_ NOTIFY changed)
  Q_PROPERTY(QVariant currentId MEMBER currentId_ NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
public:
  static constexpr qint64 kPageSize = 30;
  explicit CrmRecordPickerModel(QObject* parent = nullptr);
  ~CrmRecordPickerModel() override;
  QVariantList rows() const;
  // "loading" before anything came, "failed", "none", or "rows".
  QString state() const;
  // Under the rows: "retry" after a further page failed, "more" while one may come, else "".
  QString footer() const;
  QString emptyText() const;
  QString title() const;
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void loadMore();
  // Loads again what failed: the first page, or the further page.
  Q_INVOKABLE void retry();
  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  bool companies() const { return companies_ != nullptr; }
  QCoro::Task<void> runLoadMore();
  int type_ = 0;
  QVariant currentId_;
  bool moreFailed_ = false;
  std::unique_ptr<CrmRecordList<CrmContactListItemEntity>> people_;
  std::unique_ptr<CrmRecordList<CrmCompanyListItemEntity>> companies_;
};

class CrmNewTaskForm : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
  Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY changed)
  Q_PROPERTY(bool hasDeadline READ hasDeadline NOTIFY changed)
  Q_PROPERTY(QString ownerName READ ownerName NOTIFY changed)
  Q_PROPERTY(bool hasOwner READ hasOwner NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
  explicit CrmNewTaskForm(QObject* parent = nullptr);
  static inline const QString kNoTitle = QStringLiteral("Give it a title");
  static inline const QString kCouldNotCreate = QStringLiteral("Couldn't create it");
  static inline const QString kNoUsers = QStringLiteral("Couldn't load the users");

  QString title() const { return title_; }
  QString description() const { return description_; }
  // Typing in either field takes a shown error away.
  void setTitle(const QString& title);
  void setDescription(const QString& description);
  QString deadlineText() const;
  bool hasDeadline() const { return deadline_.has_value(); }
  QString ownerName() const { return ownerName_; }
  bool hasOwner() const { return owner_.has_value(); }
  QString error() const { return error_; }
  bool busy() const { return busy_; }

  void setTask(CrmNewTask task) { task_ = std::move(task); }
  void setUsers(CrmUsersLoader users) { users_ = std::move(users); }
  // What the create request sends for the form as it is.
  CrmNewTask task() const;
  void setDeadline(std::optional<QDateTime> deadline) {
    deadline_ = std::move(deadline);
    emit changed();
  }

  // The "Due" row: a day, then its time (12:00 unless a deadline is set); dismissing the time
  // keeps the deadline as it was, clearing the day removes it.
  Q_INVOKABLE void pickDeadline();
  Q_INVOKABLE void pickOwner();
  Q_INVOKABLE void clearDeadline() { setDeadline(std::nullopt); }
  Q_INVOKABLE void clearOwner();
  // Creates the task; the sheet closes with true once it exists.
  Q_INVOKABLE void create();
  QCoro::Task<bool> runCreate();
  QCoro::Task<void> runPickDeadline();
  QCoro::Task<void> runPickOwner();

signals:
  void changed();

private:
  void clearError();
  QString title_;
  QString description_;
  CrmNewTask task_;
  CrmUsersLoader users_;
  std::optional<QDateTime> deadline_;
  std::optional<QString> owner_;
  QString ownerName_;
  QString error_;
  bool busy_ = false;
};
