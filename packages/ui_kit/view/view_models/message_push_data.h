#pragma once
#include "common/json.h"

#include <QString>
#include <optional>

// What a push about a chat message says: the conversation, the message to bring into view and the
// organisation's domain.
struct MessagePushData {
  QString conversationId;  // never empty
  std::optional<qint64> seq;
  std::optional<QString> domain;

  bool operator==(const MessagePushData&) const = default;
  // "MessagePushData(<conversationId>, <seq>)"; the domain is not shown.
  QString toString() const;

  // Reads a push's data: an object, or JSON text of one. None when it is neither or names no
  // conversation.
  static std::optional<MessagePushData> fromPush(const Json& raw);
};
