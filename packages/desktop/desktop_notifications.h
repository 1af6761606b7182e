#pragma once
// Desktop notifications over the freedesktop notification service (org.freedesktop.Notifications
// on the session bus): the one place in the program that talks to the service. It starts the
// service, gives notification identifiers for keys, posts and removes notifications, turns the
// member's clicks into payload texts, and serves the host's popups (a ringing call, a knock) where
// no floating window can be placed, with their own actions.
//
// The service knows nothing of payloads, so the payload of each notification this run posted is
// kept here under the service's own identifier; a click ("default" action) gives it back.
#include "common/stream.h"

#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// A notification as the service takes it. `actions` are pairs of key and label; `timeout` is in
// milliseconds, -1 for the server's choice and 0 for "until the member acts".
struct NotificationRequest {
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  uint replaces = 0;
  int timeout = -1;
};

// What the member did with a notification, by the service's identifier: chose an action (`action`
// set), or the notification closed (`closedReason` set: 1 expired, 2 dismissed by the member,
// 3 closed by the program).
struct NotificationEvent {
  uint id = 0;
  QString action;
  std::optional<uint> closedReason;
};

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

  // Posts a notification of the caller's own making; the service's identifier, 0 when
  // notifications are off or the service refused it. Its texts are shown as typed (the body
  // escaped where the server reads markup; the summary is plain text everywhere), as every
  // notification's are.
  static QCoro::Task<uint> notify(NotificationRequest request);
  // Closes the service's notification `id` (0 does nothing).
  static QCoro::Task<void> close(uint id);
  // Every action chosen and every notification closed, for whoever posted it.
  static Stream<NotificationEvent> events();

  // The bus to use; the session bus unless set before the first use. Tests hand a private bus here.
  static void useConnection(const QDBusConnection& connection);
  // Forgets the initialisation and the posted notifications (tests).
  static void resetForTesting();
};
