#pragma once
// A private D-Bus session bus (its own dbus-daemon) with a stub freedesktop notification server
// on it, for tests of desktop notifications: the program's client talks to the bus `client()`,
// the stub records every notification posted and closed and can send a click back.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

struct PostedNotification {
  QString appName;
  uint replacesId = 0;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int timeout = 0;
};

// Answers like a notification server and records what it was sent.
class StubNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  QList<PostedNotification> posted;
  QList<uint> closed;
  int informationCalls = 0;
  uint nextId = 100;
  // What GetCapabilities answers (a server that reads markup adds "body-markup").
  QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

public slots:
  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);
  QStringList GetCapabilities();
  uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int timeout);
  void CloseNotification(uint id);
};

// Registers `stub` as the notification server of the bus at `address`, over a connection of that
// name (a program's own session bus, as a desktop's notification daemon would serve it).
bool serveNotificationsOn(const QString& address, const QString& connectionName,
                          StubNotificationServer& stub);

// A dbus-daemon of the test's own. `start` gives false (and a reason) when it cannot run.
class PrivateSessionBus {
public:
  PrivateSessionBus() = default;
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  bool start(QString* why = nullptr);
  const QString& address() const { return address_; }
  // The connection the program under test uses.
  QDBusConnection client();
  // Registers `stub` as the bus's notification server.
  bool serveNotifications(StubNotificationServer& stub);
  // The member clicks the server's notification `serverId`.
  void click(uint serverId, const QString& action = QStringLiteral("default"));
  // The server's notification `serverId` closes (2: the member dismissed it).
  void close(uint serverId, uint reason);

private:
  QProcess daemon_;
  QString address_;
  QString clientName_;
  QString serverName_;
};
