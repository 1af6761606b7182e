#include "conversation_data/models/chat_json.h"

#include "common/parser.h"

namespace chatjson {

std::optional<QString> photoUrlFromJson(const Json& value) {
  const Json* v = &value;
  if (value.is_object()) {
    auto it = value.find("url");
    if (it == value.end()) return std::nullopt;
    v = &*it;
  }
  if (v->is_string() && !v->get<std::string>().empty()) return fromStd(v->get<std::string>());
  return std::nullopt;
}

Json text(const std::optional<QString>& value) {
  return value ? Json(toStd(*value)) : Json(nullptr);
}
Json integer(const std::optional<qint64>& value) { return value ? Json(*value) : Json(nullptr); }
Json boolean(const std::optional<bool>& value) { return value ? Json(*value) : Json(nullptr); }

QString utcTime(const QDateTime& time) { return formatToUtcIso(time); }

}  // namespace chatjson
