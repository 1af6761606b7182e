/*
 * Shows desktop notifications through the session's D-Bus notification service and re-emits its
 * signals as Qt ones. The id that notify passes to its callback is the one close takes and both
 * signals carry.
 */
#include "action_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

ActionNotifications::ActionNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(bus) {
  // The slots are found by these strings at run time, so their names and types must match the
  // declarations. Ids are not filtered here; receivers compare them with their own.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(onActionInvoked(quint32, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(onNotificationClosed(quint32, quint32)));
}

void ActionNotifications::notify(const QString& summary, const QString& body,
                                 const QStringList& actions, const QVariantMap& hints,
                                 std::function<void(quint32)> done) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The casts fix the D-Bus types the method expects. The first 0 replaces no earlier
  // notification; the last means it never expires.
  call << QStringLiteral("Tarvo") << quint32(0) << QStringLiteral("tarvo") << summary << body
       << actions << hints << qint32(0);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
  // An error, including no answer within 5000 ms, gives done 0. If this object is destroyed first,
  // done is not called.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<quint32> reply = *w;
    if (done) done(reply.isError() ? 0 : reply.value());
    w->deleteLater();
  });
}

void ActionNotifications::close(quint32 id) {
  // 0 is what a failed notify reported, so there is nothing to close.
  if (id == 0) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("CloseNotification"));
  call << id;
  bus_.asyncCall(call);
}

void ActionNotifications::onActionInvoked(quint32 id, const QString& action) {
  emit actionInvoked(id, action);
}
void ActionNotifications::onNotificationClosed(quint32 id, quint32 reason) {
  emit notificationClosed(id, reason);
}

#include "moc_action_notifications.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
