#pragma once
// Reading a page of items from a chat service answer, shared by the chat's page objects.
#include "conversation_data/models/chat_json.h"

#include "common/logger.h"

#include <QList>
#include <optional>

namespace chatjson {

// The rule of a page's items: each object is read, and an item that does not read is logged as a
// `what` and left out, so one odd item never costs the member the rest of the page. It is written
// back as the list it holds. A value of its own (not a pair of function addresses) so that a page
// form can take it as a template argument.
template <class T, const char* what>
struct LenientPage {
  static std::optional<QList<T>> read(JsonFields& f, const char* key) {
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
  static Json write(const std::optional<QList<T>>& items) { return objectList<T>(items); }
};
template <class T, const char* what>
inline constexpr LenientPage<T, what> lenientPage{};

inline constexpr char kMessageItem[] = "message";
inline constexpr char kThreadReplyItem[] = "thread reply";
inline constexpr char kSharedItem[] = "shared item";
inline constexpr char kConversationItem[] = "conversation";

}  // namespace chatjson
