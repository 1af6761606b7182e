#pragma once
// The hiring service's task and option transfer objects. Readers are strict: a key of the wrong
// JSON type, or a missing "id", fails the whole read (JsonTypeError). `toEntity` makes the
// domain's values; `toJson` writes the same keys back in the same order.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"
#include "common/wire_page.h"
#include "hrm_domain/entities.h"

namespace hrm {

// The service sends a photo either as its address or as the file object holding it ("file");
// it is written back as the address.
inline constexpr auto hrmPhoto = wire::photo({.addressKey = "file", .strict = true});

struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_WIRE_STRICT_VALUE(TaskTypeApiDto, "TaskTypeApiDto", (id, "id", wire::truncated),
                          (name, "name"))
  TaskTypeEntity toEntity() const;
};

struct TaskCandidateApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_WIRE_STRICT_VALUE(TaskCandidateApiDto, "TaskCandidateApiDto", (id, "id", wire::truncated),
                          (name, "name"))
  TaskCandidateEntity toEntity() const;
};

struct TaskPriorityApiDto {
  qint64 id = 0;
  std::optional<QString> name, color;
  TARVO_WIRE_STRICT_VALUE(TaskPriorityApiDto, "TaskPriorityApiDto", (id, "id", wire::truncated),
                          (name, "name"), (color, "color"))
  TaskPriorityEntity toEntity() const;
};

struct TaskOwnerApiDto {
  QString id;  // a text; a number is a reading error
  std::optional<QString> name;
  std::optional<QString> photo;  // an object's "file", else the value itself
  TARVO_WIRE_STRICT_VALUE(TaskOwnerApiDto, "TaskOwnerApiDto", (id, "id"), (name, "name"),
                          (photo, "photo", hrmPhoto))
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
  TARVO_WIRE_STRICT_VALUE(
      TaskApiDto, "TaskApiDto", (id, "id", wire::truncated), (account, "account"), (title, "title"),
      (repeated, "repeated", wire::truncated), (description, "description"), (comment, "comment"),
      (type, "type"), (status, "status"), (owner, "owner"), (candidate, "candidate"),
      (priority, "priority"), (deadline, "deadline"), (completedAt, "completed_at"),
      (emailRecipient, "email_recipient"), (waitingCount, "waiting_count", wire::truncated),
      (remind, "remind"), (calendarTaskId, "calendar_task_id", wire::truncated),
      (createdBy, "created_by"), (createdAt, "created_at"), (modifiedAt, "modified_at"))
  TaskEntity toEntity() const;
};

struct TasksPageApiDto : wire::NumberedPage<TaskApiDto> {
  TARVO_WIRE_PAGE(TasksPageApiDto, "TasksPageApiDto")
  TasksPageEntity toEntity() const;
};

struct DropdownApiDto {
  std::optional<Json> key;  // any JSON value, kept as it came
  std::optional<QString> label;
  TARVO_WIRE_STRICT_VALUE(DropdownApiDto, "DropdownApiDto", (key, "key"), (label, "label"))
};

struct DropdownPageApiDto : wire::ResultList<DropdownApiDto> {
  TARVO_WIRE_PAGE(DropdownPageApiDto, "DropdownPageApiDto")
  // The entries with a label and a key, in order: labels trimmed, keys as text.
  QList<HrmOptionEntity> toEntity() const;
};

}  // namespace hrm
