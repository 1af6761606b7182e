#pragma once
// The hiring service's task and option transfer objects. Readers are strict: a key of the wrong
// JSON type, or a missing "id", fails the whole read (JsonTypeError). `toEntity` makes the
// domain's values; `toJson` writes the same keys back in the same order.
#include "common/json.h"
#include "common/value_type.h"
#include "hrm_domain/entities.h"

namespace hrm {

struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_STRICT_VALUE(TaskTypeApiDto, id, name)
  static TaskTypeApiDto fromJson(const Json& json);
  Json toJson() const;
  TaskTypeEntity toEntity() const;
};

struct TaskCandidateApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_STRICT_VALUE(TaskCandidateApiDto, id, name)
  static TaskCandidateApiDto fromJson(const Json& json);
  Json toJson() const;
  TaskCandidateEntity toEntity() const;
};

struct TaskPriorityApiDto {
  qint64 id = 0;
  std::optional<QString> name, color;
  TARVO_STRICT_VALUE(TaskPriorityApiDto, id, name, color)
  static TaskPriorityApiDto fromJson(const Json& json);
  Json toJson() const;
  TaskPriorityEntity toEntity() const;
};

struct TaskOwnerApiDto {
  QString id;  // a text; a number is a reading error
  std::optional<QString> name;
  std::optional<QString> photo;  // an object's "file", else the value itself
  TARVO_STRICT_VALUE(TaskOwnerApiDto, id, name, photo)
  static TaskOwnerApiDto fromJson(const Json& json);
  Json toJson() const;
  TaskOwnerEntity toEntity() const;
};

struct TaskApiDto {
  qint64 id = 0;
  std::optional<QString> account, title;
  std::optional<qint64> repeated;
  std::optional<QString> description, comment;
  std::optional<TaskTypeApiDto> type;
  std::optional<QString> status;
  std::optional<TaskOwnerApiDto> owner;
  std::optional<TaskCandidateApiDto> candidate;
  std::optional<TaskPriorityApiDto> priority;
  std::optional<QString> deadline, completedAt, emailRecipient;
  std::optional<qint64> waitingCount;
  std::optional<bool> remind;
  std::optional<qint64> calendarTaskId;
  std::optional<TaskOwnerApiDto> createdBy;
  std::optional<QString> createdAt, modifiedAt;
  TARVO_STRICT_VALUE(TaskApiDto, id, account, title, repeated, description, comment, type, status,
                     owner, candidate, priority, deadline, completedAt, emailRecipient,
                     waitingCount, remind, calendarTaskId, createdBy, createdAt, modifiedAt)
  static TaskApiDto fromJson(const Json& json);
  Json toJson() const;
  TaskEntity toEntity() const;
};

struct TasksPageApiDto {
  std::optional<qint64> count, next, previous;
  std::optional<ReadOnlyList<TaskApiDto>> results;
  TARVO_STRICT_VALUE(TasksPageApiDto, count, next, previous, results)
  static TasksPageApiDto fromJson(const Json& json);
  Json toJson() const;
  TasksPageEntity toEntity() const;
};

struct DropdownApiDto {
  Json key;  // any JSON value, kept as it came
  std::optional<QString> label;
  TARVO_STRICT_VALUE(DropdownApiDto, key, label)
  static DropdownApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct DropdownPageApiDto {
  std::optional<ReadOnlyList<DropdownApiDto>> results;
  TARVO_STRICT_VALUE(DropdownPageApiDto, results)
  static DropdownPageApiDto fromJson(const Json& json);
  Json toJson() const;
  // The entries with a label and a key, in order: labels trimmed, keys as text.
  QList<HrmOptionEntity> toEntity() const;
};

}  // namespace hrm
