#pragma once
// The chat service's own wire rules, for the rows of its transfer objects' tables that no common
// rule fits. Reading goes through JsonFields (common/json.h) in its throwing mode.
#include "common/json.h"
#include "common/wire.h"
#include "conversation_domain/entities/value_helpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace chatjson {

// A text, null when none.
Json text(const std::optional<QString>& value);

// "photo": a text, or an object whose "url" is taken; a non-empty text, else none. Written back
// as the text.
inline constexpr auto photo = wire::photo({.addressKey = "url"});

// A free-form part kept as it came: an object, none when missing or null.
std::optional<Json> readRawObject(JsonFields& f, const char* key);
Json writeRaw(const std::optional<Json>& value);
inline constexpr auto rawObject = wire::custom(&readRawObject, &writeRaw);

// Any value kept as it came, null when missing.
Json readAnyValue(JsonFields& f, const char* key);
Json writeAnyValue(const Json& value);
inline constexpr auto anyValue = wire::custom(&readAnyValue, &writeAnyValue);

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

// An object read when the value is one; any other value reads as none.
template <class T>
std::optional<T> objectWhenObject(JsonFields& f, const char* key) {
  const Json& value = f.value(key);
  if (!value.is_object()) return std::nullopt;
  return T::fromJson(value);
}
template <class T>
inline constexpr auto lenientObject = wire::custom(&objectWhenObject<T>, &object<T>);

// An object of objects by key, in the order they came; any entry that is not one is an error.
template <class V>
std::optional<OrderedMap<QString, V>> readObjectMap(JsonFields& f, const char* key) {
  auto object = f.optObject(key);
  if (!object) return std::nullopt;
  OrderedMap<QString, V> out;
  for (auto it = object->begin(); it != object->end(); ++it)
    out.insert(fromStd(it.key()), V::fromJson(requireJsonObject(it.value(), key)));
  return out;
}
// The same, but an entry that is not an object or does not read is left out, and a value that
// is not an object reads as none.
template <class V>
std::optional<OrderedMap<QString, V>> readLenientObjectMap(JsonFields& f, const char* key) {
  const Json& object = f.value(key);
  if (!object.is_object()) return std::nullopt;
  OrderedMap<QString, V> out;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it.value().is_object()) continue;
    try {
      out.insert(fromStd(it.key()), V::fromJson(it.value()));
    } catch (const JsonTypeError&) {
      // an entry that does not read is left out, as any other odd entry
    }
  }
  return out;
}
template <class V>
Json writeObjectMap(const std::optional<OrderedMap<QString, V>>& map) {
  if (!map) return nullptr;
  Json out = Json::object();
  for (const auto& [k, v] : map->entries()) out[toStd(k)] = v.toJson();
  return out;
}
template <class V>
inline constexpr auto objectMap = wire::custom(&readObjectMap<V>, &writeObjectMap<V>);
template <class V>
inline constexpr auto lenientObjectMap = wire::custom(&readLenientObjectMap<V>, &writeObjectMap<V>);

// A time as the service takes it: the instant in UTC, milliseconds and "Z".
QString utcTime(const QDateTime& time);

}  // namespace chatjson
