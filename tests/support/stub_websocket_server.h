#pragma once
// A scripted WebSocket server on 127.0.0.1 (ws, or wss with a TLS configuration) for tests of
// realtime clients. Connections are numbered 0, 1, ... in the order their handshakes finished.
// Runs on the calling thread's event loop, so the test must spin it (waitUntil, runTask, ...).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <functional>
#include <optional>
#include <utility>

#include "support/printers.h"
#include "support/stub_http_server.h"  // HeaderList

class QWebSocket;
class QWebSocketServer;

class StubWebSocketServer : public QObject {
  Q_OBJECT

public:
  // What the server knows about one connection.
  struct Connection {
    QUrl url;            // the handshake's request URL
    QString path;        // its path
    HeaderList headers;  // the handshake's request headers
    bool open = true;
    // The closing handshake's code and reason (sent by either side); 0 while open, and when the
    // connection ended without one.
    int closeCode = 0;
    QString closeReason;

    // First value of a handshake header, name compared case-insensitively; empty when absent.
    QByteArray header(QByteArrayView name) const;
  };

  struct Message {
    int connection = 0;
    bool binary = false;
    QString text;     // text messages
    QByteArray data;  // binary messages
  };

  // Given each text message (and its connection), gives the texts to send back on it, in order.
  using TextReplier = std::function<QStringList(int connection, const QString& text)>;

  explicit StubWebSocketServer(QObject* parent = nullptr);
  // wss with the given server configuration (see TestCertificates::serverConfiguration()).
  explicit StubWebSocketServer(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~StubWebSocketServer() override;

  bool isTls() const;
  quint16 port() const;
  // "ws://127.0.0.1:<port><path>" (wss with TLS).
  QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

  // Automatic replies to text messages; replaces any earlier replier. Null: no replies.
  void onText(TextReplier replier);

  int connectionCount() const;  // handshakes completed so far
  int openConnectionCount() const;
  Connection connection(int index) const;
  bool isOpen(int index) const;

  // Every message received, in order of arrival.
  QList<Message> messages() const;
  // The texts received, from one connection or (with -1) from all.
  QStringList textMessages(int connection = -1) const;
  QList<QByteArray> binaryMessages(int connection = -1) const;
  void clearMessages();

  void sendText(int connection, const QString& text);
  void sendBinary(int connection, const QByteArray& data);
  // Starts the closing handshake with a code and reason.
  void close(int connection,
             QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
             const QString& reason = {});
  // Drops the TCP connection without a closing handshake.
  void abort(int connection);

  // Stops listening: new connections are refused at the TCP level; open ones stay.
  void stopListening();
  // Listens again on the same port; false (with a test failure) if the port cannot be had.
  bool resumeListening();
  // While true, upgrade requests are answered with 403 and no connection is made.
  void setRejectHandshakes(bool reject);

  // Spin the event loop until the totals reach `count`; false on time-out.
  bool waitForMessages(int count, int timeoutMs = 5000);
  bool waitForConnections(int count, int timeoutMs = 5000);

signals:
  void connected(int connection);
  void messageReceived(const StubWebSocketServer::Message& message);
  void disconnected(int connection);

private:
  void start(std::optional<QSslConfiguration> tls);
  void accept();
  QWebSocket* socket(int index) const;

  QWebSocketServer* server_ = nullptr;
  quint16 port_ = 0;
  bool rejectHandshakes_ = false;
  TextReplier replier_;
  QList<Connection> connections_;
  QList<QWebSocket*> sockets_;  // by connection index; null once gone
  QList<Message> messages_;
  QSet<int> closingHandshake_;  // connections that saw a close frame
  int aborting_ = -1;
};
