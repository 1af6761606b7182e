#pragma once
// The one system notification of each conversation: shown or replaced under the conversation's
// identifier, removed once the conversation is read, and taps turned back into conversation ids.
#include "common/stream.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

class DesktopMessageNotifications {
public:
  static inline const QString payloadPrefix = QStringLiteral("chat:");

  // Shows (or replaces) the notification of `conversationId`. Never fails to the caller.
  static QCoro::Task<void> show(QString body, QString conversationId, QString title);
  // Removes it. Never fails to the caller.
  static QCoro::Task<void> clear(QString conversationId);
  // One conversation id per tap on a chat notification; other notifications give nothing.
  static Stream<QString> taps();
  // The conversation of a tapped notification's payload; none for another kind of payload.
  static std::optional<QString> conversationOfPayload(const QString& payload);
};

// What the conversation view and the list call once a conversation has been read.
class ChatNotifications {
public:
  // Removes the conversation's notification when the whole conversation was read: nothing for an
  // empty id or when only a part (`upToSeq`) was read.
  static QCoro::Task<void> clear(QString conversationId, std::optional<qint64> upToSeq = {});
};
