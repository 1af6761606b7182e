#pragma once
// Transfer objects of the notifications service. Readers throw std::runtime_error naming the field
// for an entry without a numeric "id" or a key of the wrong type; writers write every key.
#include "common/json.h"
#include "common/value_type.h"
#include "notifications_domain/entities/notification_entities.h"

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
  TARVO_VALUE(NotificationApiDto, id, createdAt, distributionDate, isRead, isSeen, messageCategory,
              messageSubject, messageBody, redirectUrl)
  static NotificationApiDto fromJson(const Json& json);
  Json toJson() const;
  NotificationEntity toEntity() const;
};

struct NotificationsPageApiDto {
  std::optional<qint64> count;
  std::optional<qint64> next;
  QList<NotificationApiDto> results;
  TARVO_VALUE(NotificationsPageApiDto, count, next, results)
  static NotificationsPageApiDto fromJson(const Json& json);
  Json toJson() const;
  NotificationsPageEntity toEntity() const;
};

struct NotificationTemplateApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> category;
  std::optional<bool> enabled;
  std::optional<QStringList> channelsAvailable;
  TARVO_VALUE(NotificationTemplateApiDto, id, name, description, category, enabled,
              channelsAvailable)
  static NotificationTemplateApiDto fromJson(const Json& json);
  Json toJson() const;
  NotificationTemplateEntity toEntity() const;
};

struct NotificationTemplatesPageApiDto {
  std::optional<qint64> count;
  std::optional<qint64> next;
  QList<NotificationTemplateApiDto> results;
  TARVO_VALUE(NotificationTemplatesPageApiDto, count, next, results)
  static NotificationTemplatesPageApiDto fromJson(const Json& json);
  Json toJson() const;
};

// A service date-time text as local time; none when it does not parse.
std::optional<QDateTime> parseServiceDate(const std::optional<QString>& text);
