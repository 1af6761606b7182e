#pragma once
// Reading a page of items from a chat service answer, shared by the chat's page objects.
#include "conversation_data/models/chat_json.h"

#include "common/logger.h"

#include <QList>
#include <optional>

namespace chatjson {

// Reads each object of a page; an item that does not read is logged as a `what` and left out,
// so one odd item never costs the member the rest of the page.
template <class T, const char* what>
std::optional<QList<T>> readLenientPage(JsonFields& f, const char* key) {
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
template <class T, const char* what>
inline constexpr auto lenientPage = wire::custom(&readLenientPage<T, what>, &objectList<T>);

inline constexpr char kMessageItem[] = "message";
inline constexpr char kThreadReplyItem[] = "thread reply";
inline constexpr char kSharedItem[] = "shared item";
inline constexpr char kConversationItem[] = "conversation";

}  // namespace chatjson
