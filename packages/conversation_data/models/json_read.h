#pragma once
// Strict reading of the chat service's JSON into transfer objects: a missing key and null read as
// none, any number reads as an integer truncated toward zero, and a value of another JSON type
// throws JsonTypeError naming the key. Writers put every key, nulls included.
#include "common/json.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

class JsonTypeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace chatjson {

// The object itself, or a type error naming what was expected.
const Json& requireObject(const Json& value, const char* what);

std::optional<QString> optText(const Json& object, const char* key);
QString requiredText(const Json& object, const char* key);
std::optional<qint64> optInt(const Json& object, const char* key);
std::optional<bool> optBool(const Json& object, const char* key);
// An object value, none when missing or null; any other type fails.
std::optional<Json> optObject(const Json& object, const char* key);
// An array value, none when missing or null; any other type fails.
const Json* optArray(const Json& object, const char* key);

// Each element of an array that must hold objects, read by `read`.
template <class T, class F>
std::optional<QList<T>> optObjectList(const Json& object, const char* key, F read) {
  const Json* array = optArray(object, key);
  if (!array) return std::nullopt;
  QList<T> out;
  out.reserve(qsizetype(array->size()));
  for (const auto& item : *array) out.append(read(requireObject(item, key)));
  return out;
}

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

// The text form of any JSON value: a text as itself, anything else as its JSON text.
QString textForm(const Json& value);

}  // namespace chatjson
