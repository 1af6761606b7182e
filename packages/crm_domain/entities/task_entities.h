/*
 * Value types for reading CRM tasks, and one for creating them. A task is assembled from small
 * id-and-name references, most of them optional, and the same task type fills both the paged list
 * and the board's columns. The type for a new task stands outside the namespace and carries bare
 * identifiers instead of those references.
 */
#pragma once
// CRM tasks. Task management and hiring have task classes of the same names for their own
// services; these live in the namespace `crm` so the three never meet.
#include "common/value_type.h"

namespace crm {

struct TaskTypeEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> iconName;
  std::optional<QString> iconColor;
  TARVO_STRICT_VALUE(TaskTypeEntity, id, name, iconName, iconColor)
};

// Serves both the status and the priority of a task, so the type alone does not tell which of the
// two a label is.
struct TaskLabelEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> code;
  std::optional<QString> color;
  TARVO_STRICT_VALUE(TaskLabelEntity, id, name, code, color)
};

struct TaskPersonEntity {
  // A text, unlike the numeric ids of the other types here; CrmNewTask::owner is a text for the
  // same reason.
  QString id;
  QString name;
  std::optional<QString> email;
  std::optional<QString> photoUrl;
  TARVO_STRICT_VALUE(TaskPersonEntity, id, name, email, photoUrl)
};

// Shared by a task's lead, company, pipeline and stage; only the field that holds it tells what
// the id refers to.
struct TaskLinkEntity {
  qint64 id = 0;
  QString name;
  TARVO_STRICT_VALUE(TaskLinkEntity, id, name)
};

struct TaskOpportunityEntity {
  qint64 id = 0;
  QString name;
  // Held as text, so it has to be converted before any sum or numeric comparison.
  std::optional<QString> value;
  std::optional<QString> currency;
  TARVO_STRICT_VALUE(TaskOpportunityEntity, id, name, value, currency)
};

struct TaskContactEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> email;
  std::optional<QString> jobTitle;
  TARVO_STRICT_VALUE(TaskContactEntity, id, name, email, jobTitle)
};

struct TaskChecklistItemEntity {
  qint64 id = 0;
  QString name;
  bool isCompleted = false;
  TARVO_STRICT_VALUE(TaskChecklistItemEntity, id, name, isCompleted)
};

struct TaskEntity {
  qint64 id = 0;
  QString title;
  std::optional<QString> description;
  std::optional<QString> comment;
  std::optional<QString> completionResult;
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> deadline;
  std::optional<QDateTime> completedAt;
  std::optional<TaskTypeEntity> type;
  std::optional<TaskLabelEntity> status;
  std::optional<TaskLabelEntity> priority;
  std::optional<TaskPersonEntity> owner;
  std::optional<TaskPersonEntity> createdBy;
  std::optional<TaskPersonEntity> modifiedBy;
  std::optional<TaskLinkEntity> lead;
  std::optional<TaskOpportunityEntity> opportunity;
  std::optional<TaskContactEntity> contact;
  std::optional<TaskLinkEntity> company;
  std::optional<TaskLinkEntity> pipeline;
  std::optional<TaskLinkEntity> stage;
  ReadOnlyList<TaskChecklistItemEntity> checklist;
  // The two checklist counts are fields of their own and are not derived from `checklist`. Code
  // that builds a task with other items has to set them as well, or the list and the counts
  // disagree.
  qint64 checklistDone = 0;
  qint64 checklistTotal = 0;
  qint64 attachmentsCount = 0;
  qint64 commentsCount = 0;
  bool isReminder = false;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> modifiedAt;
  TARVO_STRICT_VALUE(TaskEntity, id, title, description, comment, completionResult, startDate,
                     deadline, completedAt, type, status, priority, owner, createdBy, modifiedBy,
                     lead, opportunity, contact, company, pipeline, stage, checklist, checklistDone,
                     checklistTotal, attachmentsCount, commentsCount, isReminder, createdAt,
                     modifiedAt)
};

struct TasksPageEntity {
  qint64 count = 0;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  ReadOnlyList<TaskEntity> tasks;
  TARVO_STRICT_VALUE(TasksPageEntity, count, next, previous, tasks)
};

struct TaskBoardColumnEntity {
  QString key;
  QString label;
  std::optional<QString> code;
  std::optional<QString> color;
  ReadOnlyList<TaskEntity> tasks;
  bool hasMore = false;
  TARVO_STRICT_VALUE(TaskBoardColumnEntity, key, label, code, color, tasks, hasMore)
};

}  // namespace crm

// What the create sheet hands over.
struct CrmNewTask {
  // The title is the only field that is not optional, and it starts out empty.
  QString title;
  std::optional<QString> description;
  std::optional<QDateTime> deadline;
  // A person's text id, while the four links below are numeric ids.
  std::optional<QString> owner;
  std::optional<qint64> lead;
  std::optional<qint64> opportunity;
  std::optional<qint64> contact;
  std::optional<qint64> company;
  TARVO_VALUE(CrmNewTask, title, description, deadline, owner, lead, opportunity, contact, company)
};
