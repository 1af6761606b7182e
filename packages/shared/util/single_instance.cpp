/*
 * Uses a local socket name as the sign that a copy is running. Call notifyRunning before listen:
 * listen removes a socket that holds the name, so it must run only when no copy answered.
 */
#include "shared/util/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = QStringLiteral("user");
  return QStringLiteral("Tarvo-") + user;
}

bool SingleInstance::notifyRunning(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write("show\n");
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::listen() {
  if (server_) return true;
  server_ = new QLocalServer(this);
  // Only the same user may connect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so all are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->readAll().startsWith("show")) emit showRequested();
        socket->deleteLater();
      });
      // Covers a client that leaves without sending anything.
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return true;
}
