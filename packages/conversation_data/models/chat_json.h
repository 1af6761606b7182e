#pragma once
// Writing the chat service's JSON: every key is put, nulls included. Reading goes through
// JsonFields (common/json.h) in its throwing mode; what is left here is the chat's own rules.
#include "common/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace chatjson {

// "photo": a text, or an object whose "url" is taken; a non-empty text, else none.
std::optional<QString> photoUrlFromJson(const Json& value);

Json text(const std::optional<QString>& value);
Json integer(const std::optional<qint64>& value);
Json boolean(const std::optional<bool>& value);
template <class T>
Json objectList(const std::optional<QList<T>>& list) {
  if (!list) return nullptr;
  Json out = Json::array();
  for (const auto& item : *list) out.push_back(item.toJson());
  return out;
}
template <class T>
Json object(const std::optional<T>& value) {
  return value ? value->toJson() : Json(nullptr);
}

// A time as the service takes it: the instant in UTC, milliseconds and "Z".
QString utcTime(const QDateTime& time);

}  // namespace chatjson
