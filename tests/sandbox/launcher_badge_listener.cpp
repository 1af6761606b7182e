/*
 * Opens a session-bus connection of its own under a random name and appends each Update signal
 * that arrives to a list, which the owner reads back after checking that the listener is
 * listening.
 */
#include "sandbox/launcher_badge_listener.h"

#include <QDBusConnection>
#include <QUuid>

LauncherBadgeListener::LauncherBadgeListener(const QString& sessionBusAddress, QObject* parent)
    : QObject(parent),
      connectionName_(QStringLiteral("sandbox-launcher-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  QDBusConnection bus = QDBusConnection::connectToBus(sessionBusAddress, connectionName_);
  // Any sender and any object path: a dock listens to every program's entry.
  listening_ =
      bus.isConnected() &&
      bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                  QStringLiteral("Update"), this, SLOT(onUpdate(QString, QVariantMap)));
}

LauncherBadgeListener::~LauncherBadgeListener() {
  // Qt keeps a named connection open after the constructor's handle is gone, so it has to be
  // dropped by name here.
  QDBusConnection::disconnectFromBus(connectionName_);
}

void LauncherBadgeListener::onUpdate(const QString& uri, const QVariantMap& properties) {
  // A property the signal leaves out reads as 0 or false.
  updates_ << Update{uri, properties.value(QStringLiteral("count")).toLongLong(),
                     properties.value(QStringLiteral("count-visible")).toBool()};
}

#include "moc_launcher_badge_listener.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
