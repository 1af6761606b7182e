#pragma once
// Reading a page of items from a chat service answer, shared by the chat readers.
#include "common/json.h"
#include "common/logger.h"

#include <QList>
#include <optional>

namespace chatjson {

// Reads each object of a page; an item that does not read is logged and left out, so one odd
// item never costs the member the rest of the page.
template <class T>
std::optional<QList<T>> lenientPage(JsonFields& f, const char* key, const char* what) {
  const Json* array = f.optArray(key);
  if (!array) return std::nullopt;
  QList<T> out;
  out.reserve(qsizetype(array->size()));
  for (const auto& item : *array) {
    try {
      out.append(T::fromJson(requireJsonObject(item, key)));
    } catch (const JsonTypeError& e) {
      consoleLog(QStringLiteral("skipped a %1 that does not read: %2")
                     .arg(QLatin1String(what), QString::fromUtf8(e.what())));
    }
  }
  return out;
}

}  // namespace chatjson
