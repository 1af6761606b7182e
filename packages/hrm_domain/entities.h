#pragma once
// What the hiring service knows: candidates with their latest application and its stages, the
// recruiting team's tasks and pages of them, and the short option lists behind every picker.
// Values only; the data layer builds them from the service's answers.
#include "common/value_type.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace hrm {

// ---- Candidates: plain objects, read leniently; two reads give two objects. ----

struct HrmPersonEntity {
  QString id;    // the service's id as text, empty when missing
  QString name;  // never empty
  std::optional<QString> photoUrl;
};

// A tag or a stage of the hiring flow.
struct HrmLabelEntity {
  qint64 id = 0;
  QString name;  // never empty
  std::optional<QString> color;
};

struct HrmDocumentEntity {
  qint64 id = 0;
  QString name;  // never empty
  std::optional<QString> url;
  std::optional<QDateTime> createdAt;
};

struct HrmApplicationEntity {
  qint64 id = 0;
  QString jobTitle;
  QString status;
  QList<HrmLabelEntity> stages;  // in flow order
  std::optional<qint64> currentStageId;
  std::optional<QDateTime> createdAt;

  // The index in `stages` of the current stage; -1 when there is none or it matches no stage.
  qsizetype currentIndex() const;
};

struct HrmCandidateEntity {
  qint64 id = 0;
  QString fullName;
  std::optional<QString> registrationNumber, email, phoneNumber, linkedinUrl, gender, photoUrl,
      position;
  std::optional<QDateTime> createdAt;
  std::optional<QString> sourceName;
  std::optional<HrmPersonEntity> owner, hiringManager;
  QList<HrmLabelEntity> tags;
  QList<HrmDocumentEntity> documents;
  std::optional<HrmApplicationEntity> application;
};

// ---- Hiring tasks ----

struct TaskTypeEntity {
  qint64 id = 0;
  QString name;
  TARVO_STRICT_VALUE(TaskTypeEntity, id, name)
};

struct TaskOwnerEntity {
  QString id;
  QString name;
  std::optional<QString> photo;
  TARVO_STRICT_VALUE(TaskOwnerEntity, id, name, photo)
};

struct TaskCandidateEntity {
  qint64 id = 0;
  QString name;
  TARVO_STRICT_VALUE(TaskCandidateEntity, id, name)
};

struct TaskPriorityEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> color;
  TARVO_STRICT_VALUE(TaskPriorityEntity, id, name, color)
};

struct TaskEntity {
  qint64 id = 0;
  QString title;
  std::optional<QString> description;
  std::optional<QString> comment;
  QString status;  // as the service sends it
  std::optional<TaskTypeEntity> type;
  std::optional<TaskOwnerEntity> owner;  // the assignee
  std::optional<TaskOwnerEntity> createdBy;
  std::optional<TaskCandidateEntity> candidate;
  std::optional<TaskPriorityEntity> priority;
  std::optional<QDateTime> deadline;
  std::optional<QDateTime> completedAt;
  bool remind = false;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> modifiedAt;
  TARVO_STRICT_VALUE(TaskEntity, id, title, description, comment, status, type, owner, createdBy,
                     candidate, priority, deadline, completedAt, remind, createdAt, modifiedAt)
};

struct TasksPageEntity {
  qint64 count = 0;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  ReadOnlyList<TaskEntity> tasks;
  TARVO_STRICT_VALUE(TasksPageEntity, count, next, previous, tasks)
};

// ---- Options ----

enum class HrmOptionKind { users, taskTypes, priorities, refusalReasons };
// "HrmOptionKind." and the value's name.
QString enumText(HrmOptionKind kind);

struct HrmOptionEntity {
  QString key;
  QString label;  // trimmed, never empty
  // `key` as a decimal integer; none when it is not one.
  std::optional<qint64> intId() const;
};

// ---- Requests ----

struct HrmNewTask {
  QString title;  // trimmed by the sheet
  qint64 typeId = 0;
  qint64 candidateId = 0;
  QString description;  // as typed
  std::optional<QString> ownerId;
  std::optional<qint64> priorityId;
  std::optional<QDateTime> deadline;
};

// One request's filter, made anew from the tasks controller's values.
struct HrmTasksFilter {
  std::optional<bool> completed;
  std::optional<QString> assigneeId;
  std::optional<QString> authorId;
  std::optional<QDate> deadlineFrom;
  std::optional<QDate> deadlineTo;
  std::optional<qint64> typeId;
  std::optional<qint64> priorityId;
  std::optional<qint64> candidateId;
  std::optional<QString> search;
};

struct GetTasksUseCaseParams {
  std::optional<qint64> page;  // none for the first page
  HrmTasksFilter filter;
};

struct RefuseApplicationUseCaseParams {
  qint64 applicationId = 0;
  std::optional<qint64> reasonId;
  QString comment;  // as typed
};

// A decimal integer (an optional sign, digits only); none for anything else.
std::optional<qint64> hrmDecimal(const QString& text);

}  // namespace hrm
