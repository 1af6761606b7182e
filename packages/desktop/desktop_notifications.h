#pragma once
// Desktop notifications over the freedesktop notification service (org.freedesktop.Notifications
// on the session bus): the one place that starts the service, gives notification identifiers for
// keys, posts and removes notifications and turns the member's clicks into payload texts.
//
// The service knows nothing of payloads, so the payload of each notification this run posted is
// kept here under the service's own identifier; a click ("default" action) gives it back.
#include "common/stream.h"

#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QString>

// '&', '<' and '>' as the notification protocol's markup writes them.
QString notificationEscaped(const QString& text);

class DesktopNotifications {
public:
  // The first call starts the initialisation; every later call waits for that same answer. True
  // when notifications can be posted. A failure is logged and keeps notifications off for the run.
  static QCoro::Task<bool> initialize();

  // A stable identifier for a key: the same text gives the same number in every run (FNV-1a of the
  // UTF-8 text, low 31 bits), so never negative and never above 2147483647.
  static int idFor(const QString& key);

  // Payloads of the notifications the member clicked; a notification without payload gives none.
  static Stream<QString> clicks();

  // Whether the member allows the application's notifications: the service answers and is not
  // inhibited (do-not-disturb).
  static QCoro::Task<bool> isAllowed();

  // Opens the desktop's notification settings where the desktop names a way; logs otherwise.
  static QCoro::Task<void> openSettings();

  // Posts (or replaces) the notification kept under `id`. False when notifications are off or the
  // service refused it.
  static QCoro::Task<bool> show(int id, const QString& title, const QString& body,
                                const QString& payload);
  // Removes the notification kept under `id`, when this run posted one.
  static QCoro::Task<void> cancel(int id);

  // The bus to use; the session bus unless set before the first use. Tests hand a private bus here.
  static void useConnection(const QDBusConnection& connection);
  // Forgets the initialisation and the posted notifications (tests).
  static void resetForTesting();
};
