/*
 * Checks the stub WebSocket server against Qt's own client, over plain and TLS connections. A test
 * opens a client, waits until both ends see the connection, exchanges messages or closes, and then
 * compares the client's state with what the server recorded under the connection's index, counted
 * from 0. Both ends share one event loop and reach each state at their own moment, so each side is
 * waited for separately before it is checked.
 */
#include <gtest/gtest.h>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QWebSocket>

#include "support/async.h"
#include "support/stub_websocket_server.h"
#include "support/test_certificates.h"

TEST(StubWebSocketServer, RecordsHandshakesAndMessagesAndRepliesAndCloses) {
  StubWebSocketServer server;
  // Each string in the returned list goes out as a message of its own, so "ping" on connection 0
  // brings back "0:ping" and then "second".
  server.onText([](int connection, const QString& text) {
    return QStringList{QStringLiteral("%1:%2").arg(connection).arg(text), QStringLiteral("second")};
  });
  QWebSocket client;
  QStringList received;
  QObject::connect(&client, &QWebSocket::textMessageReceived,
                   [&](const QString& t) { received << t; });
  QNetworkRequest request(server.url("/connection/websocket?format=json"));
  request.setRawHeader("Authorization", "Bearer abc");
  client.open(request);

  ASSERT_TRUE(server.waitForConnections(1));
  const StubWebSocketServer::Connection connection = server.connection(0);
  EXPECT_EQ(connection.path, "/connection/websocket");
  EXPECT_EQ(connection.url.query(), "format=json");
  EXPECT_EQ(connection.header("authorization"), "Bearer abc");
  // The server can count the connection before the client has read the handshake answer, and the
  // client must be connected before it sends.
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));

  client.sendTextMessage("ping");
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string and leave it empty.
  client.sendBinaryMessage(QByteArray("\x00\x01", 2));
  ASSERT_TRUE(server.waitForMessages(2));
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received, QStringList({"0:ping", "second"}));
  EXPECT_EQ(server.textMessages(0), QStringList{"ping"});
  EXPECT_EQ(server.binaryMessages(), QList<QByteArray>{QByteArray("\x00\x01", 2)});

  server.sendText(0, "pushed");
  ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(received.last(), "pushed");

  server.close(0, QWebSocketProtocol::CloseCodePolicyViolated, "go away");
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(client.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
  EXPECT_EQ(client.closeReason(), "go away");
  // The client may finish closing first; the server's record of the close code is read only once
  // its own side is closed too.
  ASSERT_TRUE(waitUntil([&] { return !server.isOpen(0); }));
  EXPECT_EQ(server.connection(0).closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
}

TEST(StubWebSocketServer, RecordsHowTheClientLeft) {
  // A closing handshake leaves its code and reason with the server, 1001 being "going away". A
  // dropped connection sends no close frame, which is recorded as code 0 with an empty reason.
  const struct {
    const char* name;
    std::function<void(QWebSocket&)> leave;
    int code;
    QString reason;
  } cases[] = {
      {"closing handshake",
       [](QWebSocket& c) { c.close(QWebSocketProtocol::CloseCodeGoingAway, "leaving"); }, 1001,
       "leaving"},
      {"dropped connection", [](QWebSocket& c) { c.abort(); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubWebSocketServer server;
    QWebSocket client;
    client.open(server.url());
    ASSERT_TRUE(server.waitForConnections(1));
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    c.leave(client);
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
    EXPECT_EQ(server.connection(0).closeCode, c.code);
    EXPECT_EQ(server.connection(0).closeReason, c.reason);
  }
}

TEST(StubWebSocketServer, RefusesWhenStoppedOrRejecting) {
  StubWebSocketServer server;
  // Gives true only if the handshake completes. The wait ends on success or failure alike, and the
  // abort drops the client so that no attempt carries over into the next.
  const auto tryConnect = [&] {
    QWebSocket client;
    client.open(server.url());
    waitUntil([&] {
      return client.state() == QAbstractSocket::ConnectedState ||
             client.state() == QAbstractSocket::UnconnectedState;
    });
    const bool connected = client.state() == QAbstractSocket::ConnectedState;
    client.abort();
    return connected;
  };

  server.stopListening();
  EXPECT_FALSE(tryConnect());
  ASSERT_TRUE(server.resumeListening());
  EXPECT_TRUE(tryConnect());
  server.setRejectHandshakes(true);
  EXPECT_FALSE(tryConnect());
  // Of the three attempts only the one after listening resumed is counted; neither the stopped nor
  // the rejecting server records a connection.
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST(StubWebSocketServer, ServesWssToClientsTrustingTheTestCaOnly) {
  const TestCertificates& certificates = TestCertificates::get();
  const struct {
    const char* name;
    QSslConfiguration server;
    bool trusted;
  } cases[] = {
      {"CA-signed", certificates.serverConfiguration(), true},
      {"self-signed", certificates.selfSignedServerConfiguration(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StubWebSocketServer server(c.server);
    server.onText([](int, const QString& text) { return QStringList{text.toUpper()}; });
    EXPECT_EQ(server.url().scheme(), "wss");
    QWebSocket client;
    client.setSslConfiguration(certificates.clientConfiguration());
    // Nothing tells the client to ignore certificate errors, so an untrusted certificate is noted
    // here and the connection then fails.
    QSignalSpy sslErrors(&client, &QWebSocket::sslErrors);
    QStringList received;
    QObject::connect(&client, &QWebSocket::textMessageReceived,
                     [&](const QString& t) { received << t; });
    // Connected before open() so the signal cannot be missed; the greeting goes out as soon as the
    // handshake is done.
    QObject::connect(&client, &QWebSocket::connected, [&] { client.sendTextMessage("hello"); });
    client.open(server.url("/socket"));
    if (c.trusted) {
      ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
      EXPECT_EQ(received.first(), "HELLO");
      EXPECT_EQ(sslErrors.count(), 0);
    } else {
      ASSERT_TRUE(waitUntil([&] { return sslErrors.count() > 0; }));
      EXPECT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
      // The client gives up during the TLS handshake, before any WebSocket handshake, so the
      // server has no connection to count.
      EXPECT_EQ(server.connectionCount(), 0);
    }
  }
}
