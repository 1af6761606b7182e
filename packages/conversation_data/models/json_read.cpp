/*
 * Reads typed fields from a JSON object and throws JsonTypeError, naming the key, when a value has
 * the wrong type. The opt readers go through find, so a missing key and an explicit null both read
 * as none, while requiredText rejects both. photoUrlFromJson is the lenient exception, and the
 * small writers turn none back into null.
 */
#include "conversation_data/models/json_read.h"

#include "common/parser.h"

#include <cmath>

namespace chatjson {

namespace {
// Being noreturn, it can end optInt without a return value after it.
[[noreturn]] void typeError(const char* key, const char* expected, const Json& found) {
  throw JsonTypeError(std::string("\"") + key + "\" should be " + expected + ", found " +
                      jsonTypeName(found).toStdString());
}
// A non-object also counts as having no such key, so the opt readers give none for it; use
// requireObject first where that must be an error.
const Json* find(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}
}  // namespace

const Json& requireObject(const Json& value, const char* what) {
  if (!value.is_object()) typeError(what, "an object", value);
  return value;
}

std::optional<QString> optText(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) typeError(key, "a string", *v);
  return fromStd(v->get<std::string>());
}

QString requiredText(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v || !v->is_string())
    throw JsonTypeError(std::string("\"") + key + "\" is required and should be a string");
  return fromStd(v->get<std::string>());
}

std::optional<qint64> optInt(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_unsigned()) return qint64(v->get<quint64>());
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // The bound lies just below the largest qint64, about 9.22e18, as converting a double beyond
    // the range is undefined. Within it fractions are cut: 7.9 gives 7.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) typeError(key, "a number in range", *v);
    return qint64(std::trunc(d));
  }
  typeError(key, "a number", *v);
}

std::optional<bool> optBool(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) typeError(key, "a boolean", *v);
  return v->get<bool>();
}

std::optional<Json> optObject(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_object()) typeError(key, "an object", *v);
  return *v;
}

// Returns a pointer into the object instead of a copy, so the object must outlive its use.
const Json* optArray(const Json& object, const char* key) {
  const Json* v = find(object, key);
  if (!v) return nullptr;
  if (!v->is_array()) typeError(key, "an array", *v);
  return v;
}

// Takes a text or an object's "url"; any other shape or an empty text gives none, without
// throwing.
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

// A text comes back bare, without JSON quotes.
QString textForm(const Json& value) {
  if (value.is_string()) return fromStd(value.get<std::string>());
  return jsonText(value);
}

}  // namespace chatjson
