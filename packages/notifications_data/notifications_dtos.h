#pragma once
// Transfer objects of the notifications service, each described once by its wire table
// (common/wire.h). Readers throw JsonTypeError naming the field for an entry without a numeric "id"
// or a key of the wrong type; numbers are cut toward zero; writers write every key.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"
#include "notifications_domain/entities/notification_entities.h"

namespace notifications_wire {
// A page's entries: none when missing or null, each read by its own reader; written back as a
// list, even an empty one.
template <class T>
QList<T> readResults(JsonFields& f, const char* key) {
  QList<T> out;
  const Json& list = f.value(key);
  if (list.is_null()) return out;
  if (!list.is_array())
    throw JsonTypeError(std::string(key) + ": " + jsonTypeName(list).toStdString() +
                        ", not an array");
  for (const auto& item : list) out.append(T::fromJson(item));
  return out;
}
template <class T>
inline constexpr auto results = wire::reading(readResults<T>);
}  // namespace notifications_wire

struct NotificationApiDto {
  qint64 id = 0;
  std::optional<QString> createdAt;
  std::optional<QString> distributionDate;
  std::optional<bool> isRead;
  std::optional<bool> isSeen;
  std::optional<QString> messageCategory;
  std::optional<QString> messageSubject;
  std::optional<QString> messageBody;
  std::optional<QString> redirectUrl;
  TARVO_WIRE_VALUE(NotificationApiDto, "notification", (id, "id", wire::truncated),
                   (createdAt, "created_at"), (distributionDate, "distribution_date"),
                   (isRead, "is_read"), (isSeen, "is_seen"), (messageCategory, "message_category"),
                   (messageSubject, "message_subject"), (messageBody, "message_body"),
                   (redirectUrl, "redirect_url"))
  NotificationEntity toEntity() const;
};

struct NotificationsPageApiDto {
  std::optional<qint64> count;
  std::optional<qint64> next;
  QList<NotificationApiDto> results;
  TARVO_WIRE_VALUE(NotificationsPageApiDto, "notifications page", (count, "count", wire::truncated),
                   (next, "next", wire::truncated),
                   (results, "results", notifications_wire::results<NotificationApiDto>))
  NotificationsPageEntity toEntity() const;
};

struct NotificationTemplateApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> category;
  std::optional<bool> enabled;
  std::optional<QStringList> channelsAvailable;
  TARVO_WIRE_VALUE(NotificationTemplateApiDto, "template", (id, "id", wire::truncated),
                   (name, "name"), (description, "description"), (category, "category"),
                   (enabled, "enabled"), (channelsAvailable, "channels_available"))
  NotificationTemplateEntity toEntity() const;
};

struct NotificationTemplatesPageApiDto {
  std::optional<qint64> count;
  std::optional<qint64> next;
  QList<NotificationTemplateApiDto> results;
  TARVO_WIRE_VALUE(NotificationTemplatesPageApiDto, "templates page",
                   (count, "count", wire::truncated), (next, "next", wire::truncated),
                   (results, "results", notifications_wire::results<NotificationTemplateApiDto>))
};

// A service date-time text as local time; none when it does not parse.
std::optional<QDateTime> parseServiceDate(const std::optional<QString>& text);
