/*
 * Accepts WebSocket connections on loopback, records their handshakes and messages, and lets a
 * test send, close or abort by connection number. That number is the position in both
 * `connections_` and `sockets_`, which grow together and never shrink while the server lives. When
 * a connection ends, its record stays for later checks and its socket slot becomes null, which is
 * how the other methods know that it is gone. Incoming data arrives through the signal handlers
 * set up in `accept()`, which update the records before they emit this class's own signals.
 */
#include "support/stub_websocket_server.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include "support/async.h"

QByteArray StubWebSocketServer::Connection::header(QByteArrayView name) const {
  for (const auto& [key, value] : headers)
    if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

StubWebSocketServer::StubWebSocketServer(QObject* parent) : QObject(parent) { start(std::nullopt); }

StubWebSocketServer::StubWebSocketServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent) {
  start(tls);
}

StubWebSocketServer::~StubWebSocketServer() {
  // Emptying `sockets_` first makes `socket()` give null for every index from here on. Each
  // socket's handlers are detached before `abort()`, since that would otherwise call back into an
  // object being destroyed. The sockets themselves are children of this object and are freed with
  // it.
  for (QWebSocket* socket : std::exchange(sockets_, {})) {
    if (!socket) continue;
    socket->disconnect(this);
    socket->abort();
  }
}

void StubWebSocketServer::start(std::optional<QSslConfiguration> tls) {
  server_ = new QWebSocketServer(
      QStringLiteral("StubWebSocketServer"),
      tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
  if (tls) server_->setSslConfiguration(*tls);
  connect(server_, &QWebSocketServer::newConnection, this, [this] { accept(); });
  // Asked for every upgrade request; refusing it answers 403 without a connection.
  connect(server_, &QWebSocketServer::originAuthenticationRequired, this,
          [this](QWebSocketCorsAuthenticator* authenticator) {
            authenticator->setAllowed(!rejectHandshakes_);
          });
  // Port 0 lets the system choose a free port, so servers in parallel tests do not collide. A
  // failure to listen marks the test as failed, but the constructor still returns.
  if (!server_->listen(QHostAddress::LocalHost, 0))
    ADD_FAILURE() << "StubWebSocketServer cannot listen: " << server_->errorString().toStdString();
  // Kept in a member because the server reports port 0 once it stops listening, while `url()` and
  // `resumeListening()` still need the old number.
  port_ = server_->serverPort();
}

void StubWebSocketServer::accept() {
  // Takes every waiting connection, so none is left over if several are pending when the signal is
  // handled.
  while (server_->hasPendingConnections()) {
    QWebSocket* ws = server_->nextPendingConnection();
    ws->setParent(this);
    // Taken before the lists grow, so it is the position of the new entry: after two connections,
    // the third gets 2. The handlers below capture this number and look the socket up again, so
    // they never hold a pointer to a deleted one.
    const int index = int(connections_.size());

    Connection connection;
    connection.url = ws->requestUrl();
    connection.path = connection.url.path();
    const QNetworkRequest request = ws->request();
    for (const QByteArray& name : request.rawHeaderList())
      connection.headers.append({name, request.rawHeader(name)});
    connections_.append(connection);
    sockets_.append(ws);

    connect(ws, &QWebSocket::textMessageReceived, this, [this, index](const QString& text) {
      const Message message{index, false, text, {}};
      messages_.append(message);
      emit messageReceived(message);
      if (!replier_) return;
      const TextReplier replier = replier_;  // it may replace itself
      // The socket is looked up for each reply, because the replier may itself have ended the
      // connection; replies left over are then dropped without a test failure.
      for (const QString& reply : replier(index, text))
        if (QWebSocket* s = socket(index)) s->sendTextMessage(reply);
    });
    connect(ws, &QWebSocket::binaryMessageReceived, this, [this, index](const QByteArray& data) {
      const Message message{index, true, {}, data};
      messages_.append(message);
      emit messageReceived(message);
    });
    // Emitted for a closing handshake from either side (and for abort(), which is told apart by
    // `aborting_`), not when the peer just drops the TCP connection.
    connect(ws, &QWebSocket::aboutToClose, this, [this, index] {
      if (index != aborting_) closingHandshake_.insert(index);
    });
    connect(ws, &QWebSocket::disconnected, this, [this, index] {
      QWebSocket* s = socket(index);
      if (!s) return;
      Connection& c = connections_[index];
      c.open = false;
      // Only a connection that saw a closing handshake gets a code and reason; one that was
      // aborted or dropped keeps 0 and an empty reason.
      if (closingHandshake_.contains(index)) {
        c.closeCode = s->closeCode();
        c.closeReason = s->closeReason();
      }
      // The slot is cleared after the close code has been read through it. The socket is emitting
      // this signal, so it must be deleted later, not here.
      sockets_[index] = nullptr;
      s->deleteLater();
      emit disconnected(index);
    });
    // Comes last, so that a slot can already read `connection(index)` or send on the new
    // connection.
    emit connected(index);
  }
}

QWebSocket* StubWebSocketServer::socket(int index) const {
  return index >= 0 && index < sockets_.size() ? sockets_[index] : nullptr;
}

bool StubWebSocketServer::isTls() const {
  return server_->secureMode() == QWebSocketServer::SecureMode;
}

quint16 StubWebSocketServer::port() const { return port_; }

// Works while the server is not listening too. The path goes in last, so an escape such as %20 in
// it is not taken for a placeholder.
QUrl StubWebSocketServer::url(const QString& pathAndQuery) const {
  return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                  .arg(isTls() ? QStringLiteral("wss") : QStringLiteral("ws"))
                  .arg(port_)
                  .arg(pathAndQuery));
}

void StubWebSocketServer::onText(TextReplier replier) { replier_ = std::move(replier); }

int StubWebSocketServer::connectionCount() const { return int(connections_.size()); }

int StubWebSocketServer::openConnectionCount() const {
  int n = 0;
  for (const Connection& c : connections_)
    if (c.open) ++n;
  return n;
}

StubWebSocketServer::Connection StubWebSocketServer::connection(int index) const {
  if (index < 0 || index >= connections_.size()) {
    ADD_FAILURE() << "no WebSocket connection " << index << " (there are " << connections_.size()
                  << ')';
    return {};
  }
  return connections_[index];
}

// Stays true during a closing handshake, until the socket reports that it is disconnected.
bool StubWebSocketServer::isOpen(int index) const { return socket(index) != nullptr; }

QList<StubWebSocketServer::Message> StubWebSocketServer::messages() const { return messages_; }

QStringList StubWebSocketServer::textMessages(int connection) const {
  QStringList out;
  for (const Message& m : messages_)
    if (!m.binary && (connection < 0 || m.connection == connection)) out << m.text;
  return out;
}

QList<QByteArray> StubWebSocketServer::binaryMessages(int connection) const {
  QList<QByteArray> out;
  for (const Message& m : messages_)
    if (m.binary && (connection < 0 || m.connection == connection)) out << m.data;
  return out;
}

// `waitForMessages` counts this list, so its totals start from zero again after this call.
void StubWebSocketServer::clearMessages() { messages_.clear(); }

void StubWebSocketServer::sendText(int connection, const QString& text) {
  if (QWebSocket* s = socket(connection))
    s->sendTextMessage(text);
  else
    ADD_FAILURE() << "sendText: WebSocket connection " << connection << " is not open";
}

void StubWebSocketServer::sendBinary(int connection, const QByteArray& data) {
  if (QWebSocket* s = socket(connection))
    s->sendBinaryMessage(data);
  else
    ADD_FAILURE() << "sendBinary: WebSocket connection " << connection << " is not open";
}

void StubWebSocketServer::close(int connection, QWebSocketProtocol::CloseCode code,
                                const QString& reason) {
  if (QWebSocket* s = socket(connection))
    s->close(code, reason);
  else
    ADD_FAILURE() << "close: WebSocket connection " << connection << " is not open";
}

void StubWebSocketServer::abort(int connection) {
  if (QWebSocket* s = socket(connection)) {
    // Lets the `aboutToClose` handler tell this abort from a closing handshake. It goes back to
    // -1, which matches no connection, so that later closes are recorded.
    aborting_ = connection;
    s->abort();
    aborting_ = -1;
  } else
    ADD_FAILURE() << "abort: WebSocket connection " << connection << " is not open";
}

void StubWebSocketServer::stopListening() { server_->close(); }

bool StubWebSocketServer::resumeListening() {
  if (server_->isListening()) return true;
  // Another process may have taken the port in the meantime, in which case this fails.
  if (server_->listen(QHostAddress::LocalHost, port_)) return true;
  ADD_FAILURE() << "StubWebSocketServer cannot listen again on port " << port_ << ": "
                << server_->errorString().toStdString();
  return false;
}

void StubWebSocketServer::setRejectHandshakes(bool reject) { rejectHandshakes_ = reject; }

// `count` is a total, not an increase: with 2 messages recorded, waiting for one more takes a
// count of 3.
bool StubWebSocketServer::waitForMessages(int count, int timeoutMs) {
  return waitUntil([&] { return messages_.size() >= count; }, timeoutMs);
}

bool StubWebSocketServer::waitForConnections(int count, int timeoutMs) {
  return waitUntil([&] { return connections_.size() >= count; }, timeoutMs);
}

#include "moc_stub_websocket_server.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
