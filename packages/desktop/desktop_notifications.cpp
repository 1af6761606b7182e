/*
 * Talks to the notification service through asynchronous bus calls and keeps what is needed to tie
 * its answers back to the program. One process-wide state object holds the connection, the outcome
 * of the initialisation and the maps between identifiers. Posting first waits for the
 * initialisation, which probes the service, learns whether it reads markup and subscribes to its
 * signals. show builds on notify and records the identifier the service returned; the signals
 * later use that identifier to find the payload and to clear the records.
 */
#include "desktop/desktop_notifications.h"

#include "common/stable_hash.h"

#include "common/logger.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Tarvo");

// A QObject because the bus delivers its signals to named slots. As the class is declared in this
// source file, its moc output is included at the end.
class NotificationsState : public QObject {
  Q_OBJECT
public:
  std::optional<QDBusConnection> connection;
  // Together with answer this gives three stages: not started, running (started is set, answer is
  // empty) and settled (answer has a value).
  bool started = false;
  std::optional<bool> answer;
  QHash<int, uint> serverIdByKeyId;  // our identifier -> the service's identifier
  // Keyed by the service's identifier because that is all its signals carry.
  QHash<uint, QString> payloadByServerId;
  StreamController<QString> clicks;
  StreamController<NotificationEvent> events;
  bool listening = false;
  // The server reads markup in what it shows ("body-markup"): the texts are then escaped.
  bool markup = false;

  QDBusConnection bus() {
    // The session bus is opened only on first need, which leaves room for useConnection to put
    // another one in place before.
    if (!connection) connection = QDBusConnection::sessionBus();
    return *connection;
  }

  // The signals are disconnected first, because that needs the very connection which is dropped at
  // the end. The two streams are left alone, so their listeners stay subscribed.
  void reset() {
    if (listening && connection) {
      connection->disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(onActionInvoked(uint, QString)));
      connection->disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                             this, SLOT(onClosed(uint, uint)));
    }
    listening = false;
    markup = false;
    started = false;
    answer.reset();
    serverIdByKeyId.clear();
    payloadByServerId.clear();
    connection.reset();
  }

signals:
  void initialized(bool ok);

public slots:
  void onActionInvoked(uint serverId, const QString& action) {
    // Sent before the filters below, because notifications posted through notify have no payload
    // here and their buttons use other action keys.
    events.add(NotificationEvent{.id = serverId, .action = action, .closedReason = std::nullopt});
    if (action != QLatin1String("default")) return;
    // An unknown identifier gives an empty text, so it is treated like a notification posted
    // without a payload: no click is reported.
    const QString payload = payloadByServerId.value(serverId);
    if (payload.isEmpty()) return;
    clicks.add(payload);
  }
  void onClosed(uint serverId, uint reason) {
    events.add(NotificationEvent{.id = serverId, .action = {}, .closedReason = reason});
    payloadByServerId.remove(serverId);
    // This map is keyed by our identifier, so the service's one has to be searched for among the
    // values. Once the entry is gone, the next show under that key posts a new notification
    // instead of replacing a closed one.
    for (auto it = serverIdByKeyId.begin(); it != serverIdByKeyId.end();) {
      if (it.value() == serverId)
        it = serverIdByKeyId.erase(it);
      else
        ++it;
    }
  }
};

}  // namespace

// Works in one pass over the original characters, so the ampersand that begins an escape is never
// escaped again. The reserved size is only a start; the text grows with each replacement.
QString notificationEscaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'&')
      out += QLatin1String("&amp;");
    else if (c == u'<')
      out += QLatin1String("&lt;");
    else if (c == u'>')
      out += QLatin1String("&gt;");
    else
      out += c;
  }
  return out;
}

namespace {
NotificationsState& state() {
  static auto* s = new NotificationsState;
  return *s;
}

QCoro::Task<void> runInitialize() {
  auto& s = state();
  bool ok = false;
  QString error;
  QDBusConnection bus = s.bus();
  if (!bus.isConnected()) {
    error = QStringLiteral("no session bus");
  } else {
    // This call is the probe for a working service. A well-known bus name can be activated by a
    // call, so it may also start the service. It waits at most 5000 ms.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("GetServerInformation"));
    QDBusPendingReply<QString, QString, QString, QString> reply =
        co_await bus.asyncCall(call, 5000);
    if (reply.isError()) {
      error = reply.error().message();
    } else {
      ok = true;
      QDBusMessage capabilities = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                                 QStringLiteral("GetCapabilities"));
      QDBusPendingReply<QStringList> offered = co_await bus.asyncCall(capabilities, 5000);
      // Failing to list the capabilities does not turn notifications off; markup simply stays
      // false.
      s.markup = !offered.isError() && offered.value().contains(QStringLiteral("body-markup"));
      // The slots are named as text and matched at run time, so their parameter types must keep
      // fitting the signals' arguments: a uint and a string here, two uints below.
      s.listening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &s,
                                SLOT(onActionInvoked(uint, QString)));
      bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &s,
                  SLOT(onClosed(uint, uint)));
    }
  }
  if (!ok) consoleLog(QStringLiteral("desktop notifications unavailable ") + error);
  // The answer is stored before the signal goes out, so a caller that comes later reads it and
  // does not wait for a signal already sent.
  s.answer = ok;
  emit s.initialized(ok);
}
}  // namespace

QCoro::Task<bool> DesktopNotifications::initialize() {
  auto& s = state();
  if (s.answer) co_return *s.answer;
  if (!s.started) {
    s.started = true;
    // The task is dropped but keeps running. It runs at once up to its first real wait; with no
    // session bus it never waits, so the signal has already been sent on return. The second look
    // at the answer catches that case, where waiting would last forever.
    runInitialize();
    if (s.answer) co_return *s.answer;
  }
  // Callers that arrive while the probe is running all wait here for the same signal.
  const bool ok = co_await qCoro(&s, &NotificationsState::initialized);
  co_return ok;
}

int DesktopNotifications::idFor(const QString& key) {
  // The mask clears the top bit before the cast, so a hash of 0x80000001 gives 1 and not a
  // negative number.
  return int(stableHash(key.toUtf8()) & 0x7fffffffu);
}

Stream<QString> DesktopNotifications::clicks() { return state().clicks.stream(); }

QCoro::Task<bool> DesktopNotifications::isAllowed() {
  co_await initialize();
  auto& s = state();
  // The answer counts as no when it is empty, which a reset during the wait can cause.
  if (!s.answer.value_or(false)) co_return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  // Get takes the interface and the property name, and returns the value wrapped in a variant,
  // hence the two steps to unwrap it below.
  call << kInterface << QStringLiteral("Inhibited");
  QDBusPendingReply<QDBusVariant> reply = co_await s.bus().asyncCall(call, 5000);
  // Notification servers older than protocol version 1.3 have no "Inhibited": they always show.
  if (reply.isError()) co_return true;
  co_return !reply.value().variant().toBool();
}

QCoro::Task<void> DesktopNotifications::openSettings() {
  // Desktops name no common address for their notification settings.
  consoleLog(
      QStringLiteral("opening notification settings failed no settings address on this desktop"));
  // Makes the function a coroutine, so it returns a finished task without waiting for anything.
  co_return;
}

QCoro::Task<bool> DesktopNotifications::show(int id, const QString& title, const QString& body,
                                             const QString& payload) {
  auto& s = state();
  // The "default" action is what the service reports for a click on the notification itself, and
  // clicks() depends on it. A key with nothing posted gives replaces 0, which the protocol reads
  // as a new notification.
  NotificationRequest request{
      .summary = title,
      .body = body,
      .actions = {QStringLiteral("default"), title},
      // Presented with its sound: the freedesktop sound of a new instant message, the one the
      // program plays itself while in front.
      .hints = {{QStringLiteral("desktop-entry"), QStringLiteral("tarvo")},
                {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}},
      .replaces = s.serverIdByKeyId.value(id, 0u),
      .timeout = -1,
  };
  // The call first, then its wait: g++ 12 destroys a temporary inside a co_await expression twice.
  auto posting = notify(std::move(request));
  const uint serverId = co_await std::move(posting);
  // On failure the records stay as they were, so an earlier notification under this key still
  // answers clicks.
  if (serverId == 0) co_return false;
  // The service may give a new identifier even when asked to replace. If key 7 held 12 and the
  // answer is 15, the payload of 12 is dropped and 7 then points to 15. With the same identifier,
  // the inserts below simply overwrite.
  if (auto old = s.serverIdByKeyId.find(id);
      old != s.serverIdByKeyId.end() && old.value() != serverId)
    s.payloadByServerId.remove(old.value());
  s.serverIdByKeyId.insert(id, serverId);
  s.payloadByServerId.insert(serverId, payload);
  co_return true;
}

QCoro::Task<uint> DesktopNotifications::notify(NotificationRequest request) {
  // Has to come before the body is prepared, since markup is known only after the initialisation.
  if (!co_await initialize()) co_return 0u;
  auto& s = state();
  // Texts are other members' words: a server that reads markup in the body must show it as
  // typed, never as tags (a picture tag would be fetched by the server). The summary is plain text
  // on every server, so it goes as it is: escaped, "R&D" would read "R&amp;D".
  const QString body = s.markup ? notificationEscaped(request.body) : request.body;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Order and types must match the method's signature, susssasa{sv}i: replaces has to stay a uint
  // and timeout an int.
  call << kAppName << request.replaces << QString() << request.summary << body << request.actions
       << request.hints << request.timeout;
  QDBusPendingReply<uint> reply = co_await s.bus().asyncCall(call, 5000);
  if (reply.isError()) {
    consoleLog(QStringLiteral("desktop notification failed ") + reply.error().message());
    co_return 0u;
  }
  // The protocol never uses 0 as an identifier, which leaves it free to mean failure.
  co_return reply.value();
}

QCoro::Task<void> DesktopNotifications::close(uint id) {
  // 0 is what notify returns on failure, so its result can be passed here unchecked.
  if (id == 0) co_return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("CloseNotification"));
  call << id;
  co_await state().bus().asyncCall(call, 5000);
}

Stream<NotificationEvent> DesktopNotifications::events() { return state().events.stream(); }

QCoro::Task<void> DesktopNotifications::cancel(int id) {
  if (!co_await initialize()) co_return;
  auto& s = state();
  const auto it = s.serverIdByKeyId.find(id);
  if (it == s.serverIdByKeyId.end()) co_return;
  // Copied out first, because erasing invalidates the iterator. Both records go before the wait,
  // so a show under the same key meanwhile posts afresh and its new records are not removed here.
  const uint serverId = it.value();
  s.serverIdByKeyId.erase(it);
  s.payloadByServerId.remove(serverId);
  auto closing = close(serverId);
  co_await std::move(closing);
}

void DesktopNotifications::useConnection(const QDBusConnection& connection) {
  // Only stores the connection. The signals are subscribed during the initialisation, so this must
  // be called before it.
  state().connection = connection;
}

void DesktopNotifications::resetForTesting() { state().reset(); }

#include "desktop_notifications.moc"
