#include "hrm_data/dtos.h"

#include "hrm_data/hrm_data_module.h"

namespace hrm {

namespace {
JsonFields hrmFields(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what),
                    JsonFields::OnError::Throw);
}

template <class T>
std::optional<T> hrmObject(JsonFields& fields, const char* key) {
  auto object = fields.optObject(key);
  if (!object) return std::nullopt;
  return T::fromJson(*object);
}

template <class T>
std::optional<ReadOnlyList<T>> hrmList(JsonFields& fields, const char* key) {
  auto list = fields.optObjectList<T>(key, [](const Json& item) { return T::fromJson(item); });
  if (!list) return std::nullopt;
  return ReadOnlyList<T>(std::move(*list));
}

template <class Dto>
auto hrmConverted(const std::optional<Dto>& dto) -> std::optional<decltype(dto->toEntity())> {
  if (!dto) return std::nullopt;
  return dto->toEntity();
}

Json hrmText(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }

template <class N>
Json hrmNumber(const std::optional<N>& value) {
  return value ? Json(*value) : Json();
}

template <class Dto>
Json hrmNested(const std::optional<Dto>& dto) {
  return dto ? dto->toJson() : Json();
}

template <class Dto>
Json hrmListJson(const std::optional<ReadOnlyList<Dto>>& list) {
  if (!list) return Json();
  Json out = Json::array();
  for (const auto& item : *list) out.push_back(item.toJson());
  return out;
}

std::optional<QDateTime> hrmDate(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return hrmDateFrom(*text);
}
}  // namespace

TaskTypeApiDto TaskTypeApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TaskTypeApiDto");
  TaskTypeApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.name = f.optString("name");
  return dto;
}
Json TaskTypeApiDto::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = hrmText(name);
  return out;
}
TaskTypeEntity TaskTypeApiDto::toEntity() const {
  return TaskTypeEntity{.id = id, .name = name.value_or(QString())};
}

TaskCandidateApiDto TaskCandidateApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TaskCandidateApiDto");
  TaskCandidateApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.name = f.optString("name");
  return dto;
}
Json TaskCandidateApiDto::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = hrmText(name);
  return out;
}
TaskCandidateEntity TaskCandidateApiDto::toEntity() const {
  return TaskCandidateEntity{.id = id, .name = name.value_or(QString())};
}

TaskPriorityApiDto TaskPriorityApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TaskPriorityApiDto");
  TaskPriorityApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.name = f.optString("name");
  dto.color = f.optString("color");
  return dto;
}
Json TaskPriorityApiDto::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = hrmText(name);
  out["color"] = hrmText(color);
  return out;
}
TaskPriorityEntity TaskPriorityApiDto::toEntity() const {
  return TaskPriorityEntity{.id = id, .name = name.value_or(QString()), .color = color};
}

TaskOwnerApiDto TaskOwnerApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TaskOwnerApiDto");
  TaskOwnerApiDto dto;
  dto.id = f.string("id");
  dto.name = f.optString("name");
  // The service sends the photo either as its address or as the file object holding it.
  const Json& photo = f.value("photo");
  if (photo.is_object()) {
    auto nested = hrmFields(photo, "TaskOwnerApiDto.photo");
    dto.photo = nested.optString("file");
  } else {
    dto.photo = f.optString("photo");
  }
  return dto;
}
Json TaskOwnerApiDto::toJson() const {
  Json out = Json::object();
  out["id"] = toStd(id);
  out["name"] = hrmText(name);
  out["photo"] = hrmText(photo);
  return out;
}
TaskOwnerEntity TaskOwnerApiDto::toEntity() const {
  return TaskOwnerEntity{.id = id, .name = name.value_or(QString()), .photo = photo};
}

TaskApiDto TaskApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TaskApiDto");
  TaskApiDto dto;
  dto.id = f.truncatedInteger("id");
  dto.account = f.optString("account");
  dto.title = f.optString("title");
  dto.repeated = f.optTruncatedInteger("repeated");
  dto.description = f.optString("description");
  dto.comment = f.optString("comment");
  dto.type = hrmObject<TaskTypeApiDto>(f, "type");
  dto.status = f.optString("status");
  dto.owner = hrmObject<TaskOwnerApiDto>(f, "owner");
  dto.candidate = hrmObject<TaskCandidateApiDto>(f, "candidate");
  dto.priority = hrmObject<TaskPriorityApiDto>(f, "priority");
  dto.deadline = f.optString("deadline");
  dto.completedAt = f.optString("completed_at");
  dto.emailRecipient = f.optString("email_recipient");
  dto.waitingCount = f.optTruncatedInteger("waiting_count");
  dto.remind = f.optBoolean("remind");
  dto.calendarTaskId = f.optTruncatedInteger("calendar_task_id");
  dto.createdBy = hrmObject<TaskOwnerApiDto>(f, "created_by");
  dto.createdAt = f.optString("created_at");
  dto.modifiedAt = f.optString("modified_at");
  return dto;
}
Json TaskApiDto::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["account"] = hrmText(account);
  out["title"] = hrmText(title);
  out["repeated"] = hrmNumber(repeated);
  out["description"] = hrmText(description);
  out["comment"] = hrmText(comment);
  out["type"] = hrmNested(type);
  out["status"] = hrmText(status);
  out["owner"] = hrmNested(owner);
  out["candidate"] = hrmNested(candidate);
  out["priority"] = hrmNested(priority);
  out["deadline"] = hrmText(deadline);
  out["completed_at"] = hrmText(completedAt);
  out["email_recipient"] = hrmText(emailRecipient);
  out["waiting_count"] = hrmNumber(waitingCount);
  out["remind"] = hrmNumber(remind);
  out["calendar_task_id"] = hrmNumber(calendarTaskId);
  out["created_by"] = hrmNested(createdBy);
  out["created_at"] = hrmText(createdAt);
  out["modified_at"] = hrmText(modifiedAt);
  return out;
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

TasksPageApiDto TasksPageApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "TasksPageApiDto");
  TasksPageApiDto dto;
  dto.count = f.optTruncatedInteger("count");
  dto.next = f.optTruncatedInteger("next");
  dto.previous = f.optTruncatedInteger("previous");
  dto.results = hrmList<TaskApiDto>(f, "results");
  return dto;
}
Json TasksPageApiDto::toJson() const {
  Json out = Json::object();
  out["count"] = hrmNumber(count);
  out["next"] = hrmNumber(next);
  out["previous"] = hrmNumber(previous);
  out["results"] = hrmListJson(results);
  return out;
}
TasksPageEntity TasksPageApiDto::toEntity() const {
  QList<TaskEntity> tasks;
  if (results)
    for (const auto& task : *results) tasks << task.toEntity();
  return TasksPageEntity{
      .count = count.value_or(0), .next = next, .previous = previous, .tasks = std::move(tasks)};
}

DropdownApiDto DropdownApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "DropdownApiDto");
  DropdownApiDto dto;
  dto.key = f.value("key");
  dto.label = f.optString("label");
  return dto;
}
Json DropdownApiDto::toJson() const {
  Json out = Json::object();
  out["key"] = key;
  out["label"] = hrmText(label);
  return out;
}

DropdownPageApiDto DropdownPageApiDto::fromJson(const Json& json) {
  auto f = hrmFields(json, "DropdownPageApiDto");
  return DropdownPageApiDto{.results = hrmList<DropdownApiDto>(f, "results")};
}
Json DropdownPageApiDto::toJson() const {
  Json out = Json::object();
  out["results"] = hrmListJson(results);
  return out;
}
QList<HrmOptionEntity> DropdownPageApiDto::toEntity() const {
  QList<HrmOptionEntity> out;
  if (!results) return out;
  for (const auto& entry : *results) {
    const QString label = entry.label.value_or(QString()).trimmed();
    if (label.isEmpty() || entry.key.is_null()) continue;
    const QString key =
        entry.key.is_string() ? fromStd(entry.key.get<std::string>()) : jsonText(entry.key);
    out << HrmOptionEntity{.key = key, .label = label};
  }
  return out;
}

}  // namespace hrm
