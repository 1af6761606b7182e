/*
 * Ties each conversation to a desktop notification: the conversation id determines the
 * notification's numeric id, so a later show or clear addresses the same one, and it travels in
 * the prefixed payload, so a click can be traced back. Showing and clearing both wait for the
 * notification service first and do nothing when it reports that it is not available. Standard
 * exceptions end in the log.
 */
#include "conversation/alerts/desktop_message_notifications.h"

#include "common/logger.h"
#include "desktop/desktop_notifications.h"

QCoro::Task<void> DesktopMessageNotifications::show(QString body, QString conversationId,
                                                    QString title) {
  try {
    if (!co_await DesktopNotifications::initialize()) co_return;
    const int id = DesktopNotifications::idFor(conversationId);
    const QString payload = payloadPrefix + conversationId;
    co_await DesktopNotifications::show(id, title, body, payload);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("desktop notification failed ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> DesktopMessageNotifications::clear(QString conversationId) {
  try {
    if (!co_await DesktopNotifications::initialize()) co_return;
    co_await DesktopNotifications::cancel(DesktopNotifications::idFor(conversationId));
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("desktop notification clear failed ") + QString::fromUtf8(e.what()));
  }
}

// Only the prefix is checked: "chat:42" gives "42", and a bare "chat:" gives an empty id rather
// than none.
std::optional<QString> DesktopMessageNotifications::conversationOfPayload(const QString& payload) {
  if (!payload.startsWith(payloadPrefix)) return std::nullopt;
  return payload.mid(payloadPrefix.size());
}

Stream<QString> DesktopMessageNotifications::taps() {
  const Stream<QString> clicks = DesktopNotifications::clicks();
  return Stream<QString>::fromSource([clicks](std::function<void(const QString&)> onValue) {
    // The inner callback takes ownership of onValue, since clicks arrive after the enclosing
    // function has returned.
    return clicks.listen([onValue = std::move(onValue)](const QString& payload) {
      if (auto id = conversationOfPayload(payload)) onValue(*id);
    });
  });
}

QCoro::Task<void> ChatNotifications::clear(QString conversationId, std::optional<qint64> upToSeq) {
  // Only the presence of upToSeq is tested, so even a value of 0 counts as a partial read and
  // keeps the notification.
  if (conversationId.isEmpty() || upToSeq) co_return;
  try {
    co_await DesktopMessageNotifications::clear(conversationId);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("Clearing the notifications of ") + conversationId +
               QStringLiteral(" failed ") + QString::fromUtf8(e.what()));
  }
}
