/*
 * Passes free-form objects and values through unchanged for the rawObject and anyValue rules, and
 * writes texts and times, with an absent text or object going out as JSON null.
 */
#include "conversation_data/models/chat_json.h"

#include "common/parser.h"

namespace chatjson {

Json text(const std::optional<QString>& value) {
  return value ? Json(toStd(*value)) : Json(nullptr);
}

std::optional<Json> readRawObject(JsonFields& f, const char* key) { return f.optObject(key); }
Json writeRaw(const std::optional<Json>& value) { return value ? *value : Json(nullptr); }

Json readAnyValue(JsonFields& f, const char* key) { return f.value(key); }
Json writeAnyValue(const Json& value) { return value; }

QString utcTime(const QDateTime& time) { return formatToUtcIso(time); }

}  // namespace chatjson
