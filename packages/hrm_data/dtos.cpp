/*
 * Turns the transfer objects into the domain's values. An absent name, title or status becomes an
 * empty text, an absent remind false and an absent count 0, while nested objects and dates stay
 * absent so that callers can tell them from real values. A page converts its entries through the
 * task's own conversion, which in turn converts the owner, type and the rest.
 */
#include "hrm_data/dtos.h"

#include "hrm_data/hrm_data_module.h"

namespace hrm {

TARVO_WIRE_IO(TaskTypeApiDto)
TARVO_WIRE_IO(TaskCandidateApiDto)
TARVO_WIRE_IO(TaskPriorityApiDto)
TARVO_WIRE_IO(TaskOwnerApiDto)
TARVO_WIRE_IO(TaskApiDto)
TARVO_WIRE_IO(DropdownApiDto)

namespace {
// The return type follows from the object's own toEntity, so one template serves type, owner,
// candidate and priority.
template <class Dto>
auto hrmConverted(const std::optional<Dto>& dto) -> std::optional<decltype(dto->toEntity())> {
  if (!dto) return std::nullopt;
  return dto->toEntity();
}

// A text that does not parse ends like a missing one: a deadline of "soon" becomes absent and the
// task still converts.
std::optional<QDateTime> hrmDate(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return hrmDateFrom(*text);
}
}  // namespace

TaskTypeEntity TaskTypeApiDto::toEntity() const {
  return TaskTypeEntity{.id = id, .name = name.value_or(QString())};
}

TaskCandidateEntity TaskCandidateApiDto::toEntity() const {
  return TaskCandidateEntity{.id = id, .name = name.value_or(QString())};
}

TaskPriorityEntity TaskPriorityApiDto::toEntity() const {
  return TaskPriorityEntity{.id = id, .name = name.value_or(QString()), .color = color};
}

TaskOwnerEntity TaskOwnerApiDto::toEntity() const {
  return TaskOwnerEntity{.id = id, .name = name.value_or(QString()), .photo = photo};
}

TaskEntity TaskApiDto::toEntity() const {
  return TaskEntity{
      .id = id,
      .title = title.value_or(QString()),
      .description = description,
      .comment = comment,
      .status = status.value_or(QString()),
      .type = hrmConverted(type),
      .owner = hrmConverted(owner),
      .createdBy = hrmConverted(createdBy),
      .candidate = hrmConverted(candidate),
      .priority = hrmConverted(priority),
      .deadline = hrmDate(deadline),
      .completedAt = hrmDate(completedAt),
      .remind = remind.value_or(false),
      .createdAt = hrmDate(createdAt),
      .modifiedAt = hrmDate(modifiedAt),
  };
}

TasksPageEntity TasksPageApiDto::toEntity() const {
  QList<TaskEntity> tasks;
  if (results)
    for (const auto& task : *results) tasks << task.toEntity();
  return TasksPageEntity{
      .count = count.value_or(0), .next = next, .previous = previous, .tasks = std::move(tasks)};
}

QList<HrmOptionEntity> DropdownPageApiDto::toEntity() const {
  QList<HrmOptionEntity> out;
  if (!results) return out;
  for (const auto& entry : *results) {
    // Trimmed before the test, so a label of spaces drops its entry. The key is not trimmed: " s "
    // keeps its spaces.
    const QString label = entry.label.value_or(QString()).trimmed();
    if (label.isEmpty() || !entry.key) continue;
    out << HrmOptionEntity{.key = textForm(*entry.key), .label = label};
  }
  return out;
}

}  // namespace hrm
