/*
 * Stands in for a desktop notification service on a D-Bus daemon started just for the test.
 * PrivateSessionBus launches the daemon, reads its address and names two connections, one for the
 * code under test and one for the stub. Calls from the client land in the stub's slots, which
 * record them, while click() and close() send signals the other way. Call start() first, then
 * serveNotifications(), then the signal methods.
 */
#include "support/stub_notification_server.h"

#include "support/async.h"
#include "support/program_end.h"

#include <QDBusMessage>
#include <QUuid>

// Qt D-Bus sends the return value as the first output and the reference parameters as the
// following ones, so their order is part of the reply.
QString StubNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
  ++informationCalls;
  vendor = QStringLiteral("stub");
  version = QStringLiteral("1");
  specVersion = QStringLiteral("1.2");
  return QStringLiteral("stub-server");
}

QStringList StubNotificationServer::GetCapabilities() { return capabilities; }

uint StubNotificationServer::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int timeout) {
  Q_UNUSED(icon);
  posted.append({appName, replacesId, summary, body, actions, hints, timeout});
  // A replacement keeps its id, so replacesId 7 returns 7 and uses up no new number; 0 asks for a
  // fresh one.
  return replacesId != 0 ? replacesId : nextId++;
}

// Only records the call; a test that wants the closing signal sends it through
// PrivateSessionBus::close().
void StubNotificationServer::CloseNotification(uint id) { closed.append(id); }

// The names are empty unless start() succeeded, so a failed start leaves just the process to stop.
PrivateSessionBus::~PrivateSessionBus() {
  if (!clientName_.isEmpty()) QDBusConnection::disconnectFromBus(clientName_);
  if (!serverName_.isEmpty()) QDBusConnection::disconnectFromBus(serverName_);
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.kill();
    daemon_.waitForFinished(3000);
  }
}

bool PrivateSessionBus::start(QString* why) {
  endWithThisProgram(daemon_);
  daemon_.start(
      QStringLiteral("dbus-daemon"),
      {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
  if (!daemon_.waitForStarted(5000)) {
    if (why) *why = QStringLiteral("dbus-daemon did not start");
    return false;
  }
  // Waits for a complete line, so the address cannot be read half-written.
  if (!waitUntil([&] { return daemon_.canReadLine(); }, 5000)) {
    if (why) *why = QStringLiteral("dbus-daemon gave no address");
    return false;
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  // Qt keeps connections by name for the whole process, so a fresh tag keeps two buses in one test
  // program apart.
  const QString tag = QUuid::createUuid().toString(QUuid::Id128);
  clientName_ = QStringLiteral("tarvo-test-client-") + tag;
  serverName_ = QStringLiteral("tarvo-test-server-") + tag;
  return true;
}

QDBusConnection PrivateSessionBus::client() {
  return QDBusConnection::connectToBus(address_, clientName_);
}

bool serveNotificationsOn(const QString& address, const QString& connectionName,
                          StubNotificationServer& stub) {
  // A connection name used before would give the bus of an earlier start: serve on a new one.
  QDBusConnection::disconnectFromBus(connectionName);
  QDBusConnection server = QDBusConnection::connectToBus(address, connectionName);
  // The object is registered before the service name, so a client that sees the name appear finds
  // the object already there. The first failing step ends the chain with false.
  return server.isConnected() &&
         server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &stub,
                               QDBusConnection::ExportAllSlots) &&
         server.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

bool PrivateSessionBus::serveNotifications(StubNotificationServer& stub) {
  return serveNotificationsOn(address_, serverName_, stub);
}

void PrivateSessionBus::click(uint serverId, const QString& action) {
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
  signal << serverId << action;
  // Connecting under a name already in use gives back the existing connection, so the signal comes
  // from the one that owns the service name.
  QDBusConnection::connectToBus(address_, serverName_).send(signal);
}

void PrivateSessionBus::close(uint serverId, uint reason) {
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("NotificationClosed"));
  // Both values must stay unsigned, since their types form the signal's signature, "uu".
  signal << serverId << reason;
  QDBusConnection::connectToBus(address_, serverName_).send(signal);
}

#include "moc_stub_notification_server.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
