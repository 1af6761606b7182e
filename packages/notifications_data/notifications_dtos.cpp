#include "notifications_data/notifications_dtos.h"

#include <stdexcept>

namespace {
void check(const JsonFields& f) {
  if (!f.ok()) throw std::runtime_error(f.error().toStdString());
}
void requireObject(const Json& json, const char* what) {
  if (!json.is_object())
    throw std::runtime_error(std::string(what) + ": " + jsonTypeName(json).toStdString() +
                             ", not an object");
}
Json text(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
Json flag(const std::optional<bool>& v) { return v ? Json(*v) : Json(nullptr); }
Json integer(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

template <class T>
QList<T> readResults(const Json& json) {
  QList<T> out;
  const auto it = json.find("results");
  if (it == json.end() || it->is_null()) return out;
  if (!it->is_array())
    throw std::runtime_error("results: " + jsonTypeName(*it).toStdString() + ", not an array");
  for (const auto& item : *it) out.append(T::fromJson(item));
  return out;
}
}  // namespace

std::optional<QDateTime> parseServiceDate(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(*text, Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  return parsed.toLocalTime();
}

NotificationApiDto NotificationApiDto::fromJson(const Json& json) {
  requireObject(json, "notification");
  JsonFields f(json, QStringLiteral("notification"));
  NotificationApiDto d;
  d.id = f.truncatedInteger("id");
  d.createdAt = f.optString("created_at");
  d.distributionDate = f.optString("distribution_date");
  d.isRead = f.optBoolean("is_read");
  d.isSeen = f.optBoolean("is_seen");
  d.messageCategory = f.optString("message_category");
  d.messageSubject = f.optString("message_subject");
  d.messageBody = f.optString("message_body");
  d.redirectUrl = f.optString("redirect_url");
  check(f);
  return d;
}

Json NotificationApiDto::toJson() const {
  return Json{{"id", id},
              {"created_at", text(createdAt)},
              {"distribution_date", text(distributionDate)},
              {"is_read", flag(isRead)},
              {"is_seen", flag(isSeen)},
              {"message_category", text(messageCategory)},
              {"message_subject", text(messageSubject)},
              {"message_body", text(messageBody)},
              {"redirect_url", text(redirectUrl)}};
}

NotificationEntity NotificationApiDto::toEntity() const {
  NotificationEntity e;
  e.id = id;
  e.sentAt = parseServiceDate(distributionDate);
  if (!e.sentAt) e.sentAt = parseServiceDate(createdAt);
  e.isRead = isRead.value_or(false);
  e.isSeen = isSeen.value_or(false);
  e.category = messageCategory.value_or(QString());
  e.subject = messageSubject.value_or(QString()).trimmed();
  e.body = messageBody.value_or(QString());
  const QString redirect = redirectUrl.value_or(QString()).trimmed();
  if (!redirect.isEmpty()) e.redirectUrl = redirect;
  return e;
}

NotificationsPageApiDto NotificationsPageApiDto::fromJson(const Json& json) {
  requireObject(json, "notifications page");
  JsonFields f(json, QStringLiteral("notifications page"));
  NotificationsPageApiDto d;
  d.count = f.optTruncatedInteger("count");
  d.next = f.optTruncatedInteger("next");
  check(f);
  d.results = readResults<NotificationApiDto>(json);
  return d;
}

Json NotificationsPageApiDto::toJson() const {
  Json list = Json::array();
  for (const auto& r : results) list.push_back(r.toJson());
  return Json{{"count", integer(count)}, {"next", integer(next)}, {"results", list}};
}

NotificationsPageEntity NotificationsPageApiDto::toEntity() const {
  NotificationsPageEntity page;
  page.count = count.value_or(results.size());
  page.nextPage = next;
  for (const auto& r : results) page.items << r.toEntity();
  return page;
}

NotificationTemplateApiDto NotificationTemplateApiDto::fromJson(const Json& json) {
  requireObject(json, "template");
  JsonFields f(json, QStringLiteral("template"));
  NotificationTemplateApiDto d;
  d.id = f.truncatedInteger("id");
  d.name = f.optString("name");
  d.description = f.optString("description");
  d.category = f.optString("category");
  d.enabled = f.optBoolean("enabled");
  check(f);
  const Json& channels = f.value("channels_available");
  if (!channels.is_null()) {
    if (!channels.is_array()) throw std::runtime_error("template.channels_available: not an array");
    QStringList list;
    for (const auto& c : channels) {
      if (!c.is_string())
        throw std::runtime_error("template.channels_available: an entry is not a text");
      list << fromStd(c.get<std::string>());
    }
    d.channelsAvailable = list;
  }
  return d;
}

Json NotificationTemplateApiDto::toJson() const {
  Json channels = nullptr;
  if (channelsAvailable) {
    channels = Json::array();
    for (const auto& c : *channelsAvailable) channels.push_back(toStd(c));
  }
  return Json{{"id", id},
              {"name", text(name)},
              {"description", text(description)},
              {"category", text(category)},
              {"enabled", flag(enabled)},
              {"channels_available", channels}};
}

NotificationTemplateEntity NotificationTemplateApiDto::toEntity() const {
  return NotificationTemplateEntity{id,
                                    name.value_or(QString()),
                                    description.value_or(QString()),
                                    category.value_or(QString()),
                                    enabled.value_or(true),
                                    channelsAvailable.value_or(QStringList())};
}

NotificationTemplatesPageApiDto NotificationTemplatesPageApiDto::fromJson(const Json& json) {
  requireObject(json, "templates page");
  JsonFields f(json, QStringLiteral("templates page"));
  NotificationTemplatesPageApiDto d;
  d.count = f.optTruncatedInteger("count");
  d.next = f.optTruncatedInteger("next");
  check(f);
  d.results = readResults<NotificationTemplateApiDto>(json);
  return d;
}

Json NotificationTemplatesPageApiDto::toJson() const {
  Json list = Json::array();
  for (const auto& r : results) list.push_back(r.toJson());
  return Json{{"count", integer(count)}, {"next", integer(next)}, {"results", list}};
}
