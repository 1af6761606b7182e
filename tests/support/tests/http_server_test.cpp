/*
 * Exercises the stub HTTP server with real clients: Qt's network access manager for most cases,
 * and a raw socket where the exact bytes matter. Each test registers routes on a server of its
 * own, sends requests, and compares what the client got with what the server recorded, including
 * which connection carried a request. Client and server run on the same event loop, so a test has
 * to spin it through the send helpers or waitUntil for either side to progress. The later tests
 * cover delays, stalls, dropped connections and TLS trust.
 */
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QUrlQuery>

#include "support/async.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

using namespace std::chrono_literals;

namespace {

// What the checks need from a finished reply. The status stays 0 when no HTTP answer came, because
// a missing attribute converts to 0, so failures are told apart by the error.
struct Reply {
  int status = 0;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QByteArray body;
  QNetworkReply* raw = nullptr;  // valid until the manager goes
};

// Sends a request and waits for the whole answer.
Reply send(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& verb,
           QIODevice* body = nullptr) {
  // The body device is read while the request is under way, so it must stay open and alive until
  // the reply finishes; waiting on the next line ensures that for callers.
  QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
  runTask([](QNetworkReply* r) -> QCoro::Task<void> { co_await r; }(reply), 20000);
  // A reply that is already closed, as after an abort, gives an empty body instead of a read on a
  // closed device.
  return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(),
          reply->isOpen() ? reply->readAll() : QByteArray(), reply};
}

Reply send(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& verb = "GET",
           const QByteArray& body = {}) {
  // A local buffer is enough because the call below returns only after the answer. An empty body
  // is passed as null, so the request then has no upload device at all.
  QBuffer buffer;
  buffer.setData(body);
  buffer.open(QIODevice::ReadOnly);
  return send(manager, QNetworkRequest(url), verb, body.isEmpty() ? nullptr : &buffer);
}

}  // namespace

TEST(StubHttpServer, RecordsRequestAndAnswersFromRoute) {
  StubHttpServer server;
  server.on("POST", "/v1/items", [](const RecordedRequest& request) {
    return StubResponse::json({{"echo", request.json()["name"]}}, 201)
        .withHeader("X-Served", "yes");
  });
  QNetworkAccessManager manager;
  // The repeated "a" and the encoded space tell three views apart: the target keeps the text as
  // sent, the query list holds decoded pairs in order with duplicates, and queryValue gives the
  // first match, here "1".
  QNetworkRequest request(server.url("/v1/items?a=1&b=x%20y&a=2"));
  request.setRawHeader("X-Token", "t-1");
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  QBuffer body;
  body.setData(R"({"name":"Ann"})");
  body.open(QIODevice::ReadOnly);

  const Reply reply = send(manager, request, "POST", &body);

  EXPECT_EQ(reply.status, 201);
  EXPECT_EQ(reply.body, R"({"echo":"Ann"})");
  // Sent as X-Served and looked up in lower case, since header names ignore case.
  EXPECT_EQ(reply.raw->rawHeader("x-served"), "yes");
  ASSERT_EQ(server.requestCount(), 1);
  const RecordedRequest recorded = server.requests().first();
  EXPECT_EQ(recorded.method, "POST");
  EXPECT_EQ(recorded.path, "/v1/items");
  EXPECT_EQ(recorded.target, "/v1/items?a=1&b=x%20y&a=2");
  const QList<std::pair<QString, QString>> query{{"a", "1"}, {"b", "x y"}, {"a", "2"}};
  EXPECT_EQ(recorded.query, query);
  EXPECT_EQ(recorded.queryValue("a"), "1");
  EXPECT_EQ(recorded.header("x-token"), "t-1");
  EXPECT_FALSE(recorded.hasHeader("X-Missing"));
  EXPECT_FALSE(recorded.chunked);
  EXPECT_EQ(recorded.text(), R"({"name":"Ann"})");
}

// A token refused (its member signed out) is refused in any header and on any route, and what
// carried it is kept; every other request is answered as before.
TEST(StubHttpServer, RefusesTheTokensOfASignedOutMemberAndKeepsWhatCarriedThem) {
  StubHttpServer server;
  server.on("GET", "/v1/me", StubResponse::json(Json{{"ok", true}}));
  server.tokens.refuse({"access-a", "app-a"});
  struct Case {
    QByteArray header;
    QByteArray value;
    int status;
  };
  const QList<Case> cases{{"Authorization", "Bearer access-a", 401},
                          {"SAAS-APP-TOKEN", "app-a", 401},
                          {"Authorization", "Bearer access-b", 200},
                          {"X-Other", "nothing", 200}};
  QNetworkAccessManager manager;
  for (const auto& c : cases) {
    QNetworkRequest request(server.url("/v1/me"));
    request.setRawHeader(c.header, c.value);
    const Reply reply = send(manager, request, "GET");
    EXPECT_EQ(reply.status, c.status) << c.header.constData() << ": " << c.value.constData();
  }
  // Two of the four requests carried a refused token, and only those are kept, in the order they
  // came.
  ASSERT_EQ(server.tokens.stale.size(), 2);
  EXPECT_EQ(server.tokens.stale[0].header("Authorization"), "Bearer access-a");
  EXPECT_EQ(server.tokens.stale[1].header("SAAS-APP-TOKEN"), "app-a");
}

TEST(StubHttpServer, MatchesRoutesNewestFirstAndAnswers404Otherwise) {
  StubHttpServer server;
  // The pattern has to match the whole path: /users/8 is served, but /users/8/x falls through to
  // the 404 answer.
  server.on("GET", QRegularExpression("/users/\\d+"), StubResponse::text("any user"));
  // The pattern above matches this path too; the route added later wins, so /users/7 gives 500 and
  // "seven".
  server.on("GET", "/users/7", StubResponse::text("seven", 500));
  server.on("*", "/anything", StubResponse::text("any method"));
  QNetworkAccessManager manager;

  const struct {
    QByteArray verb;
    QString path;
    int status;
    QByteArray body;
  } cases[] = {
      {"GET", "/users/8", 200, "any user"},
      {"GET", "/users/7", 500, "seven"},
      {"GET", "/users/8/x", 404, R"({"error":"no stub route","method":"GET","path":"/users/8/x"})"},
      {"DELETE", "/users/8", 404,
       R"({"error":"no stub route","method":"DELETE","path":"/users/8"})"},
      {"PATCH", "/anything", 200, "any method"},
  };
  for (const auto& c : cases) {
    const Reply reply = send(manager, server.url(c.path), c.verb);
    EXPECT_EQ(reply.status, c.status) << c.verb.constData() << ' ' << c.path.toStdString();
    EXPECT_EQ(reply.body, c.body) << c.verb.constData() << ' ' << c.path.toStdString();
  }
}

TEST(StubHttpServer, KeepsConnectionsAliveUnlessToldToClose) {
  StubHttpServer server;
  server.on("GET", "/a", StubResponse::text("a"));
  server.on("GET", "/close", StubResponse::text("bye").withHeader("Connection", "close"));
  QNetworkAccessManager manager;

  EXPECT_EQ(send(manager, server.url("/a")).body, "a");
  EXPECT_EQ(send(manager, server.url("/a")).body, "a");
  EXPECT_EQ(server.connectionCount(), 1);
  EXPECT_EQ(send(manager, server.url("/close")).body, "bye");
  // The next request must not go out while the old connection is still closing, or the count of
  // two connections below would depend on timing.
  EXPECT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
  EXPECT_EQ(send(manager, server.url("/a")).body, "a");
  EXPECT_EQ(server.connectionCount(), 2);
  const QList<RecordedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 4);
  // Connections are numbered from 0 in the order they were opened: the "/close" request still used
  // the first, and the one after it opened the second.
  EXPECT_EQ(requests[2].connection, 0);
  EXPECT_EQ(requests[3].connection, 1);
}

TEST(StubHttpServer, CarriesLargeBodiesBothWays) {
  StubHttpServer server;
  server.on("PUT", "/echo",
            [](const RecordedRequest& request) { return StubResponse::bytes(request.body); });
  QNetworkAccessManager manager;
  QByteArray large(5 * 1024 * 1024, Qt::Uninitialized);
  // The array starts uninitialised, so each byte is set here. The letters run a, h, o, v, c and
  // repeat only after 26 bytes, so a lost or shifted piece shows up in the comparison unless its
  // length is a multiple of 26.
  for (qsizetype i = 0; i < large.size(); ++i) large[i] = char('a' + (i * 7) % 26);

  const Reply reply = send(manager, server.url("/echo"), "PUT", large);

  EXPECT_EQ(reply.status, 200);
  // Comparing inside EXPECT_TRUE keeps a failure from printing five megabytes twice.
  EXPECT_TRUE(reply.body == large) << "echoed " << reply.body.size() << " bytes";
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.requests()[0].header("Content-Length"), QByteArray::number(large.size()));
}

// Qt 6.4's network access buffers an upload of unknown size and sends a Content-Length, so the
// chunked request here is written by hand, in pieces that split chunks at awkward places.
TEST(StubHttpServer, DecodesChunkedRequestBodiesAndKeepsTheConnection) {
  StubHttpServer server;
  server.on("POST", "/upload", StubResponse::text("stored"));
  server.on("GET", "/after", StubResponse::text("next"));
  const QByteArray big(200 * 1024, 'z');
  // Two requests in one stream. The first chunk carries an extension after its size; the second
  // gives its size in hex, 204800 bytes being 32000. A zero chunk and a trailer field end the
  // body, and the GET follows at once, so a decoder that stops a byte early or late would spoil
  // it.
  const QByteArray wire =
      "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5;note=first\r\nhello\r\n" +
      QByteArray::number(big.size(), 16) + "\r\n" + big +
      "\r\n0\r\nX-Checksum: 1\r\n\r\n"
      "GET /after HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(socket.waitForConnected(5000));
  QByteArray answers;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answers += socket.readAll(); });
  // Pieces of 7001 bytes do not line up with the chunk borders, and mid() shortens the last one.
  // Waiting for the socket to drain keeps Qt from joining pieces in its write buffer and lets the
  // server read in between.
  for (qsizetype at = 0; at < wire.size(); at += 7001) {
    socket.write(wire.mid(at, 7001));
    waitUntil([&] { return socket.bytesToWrite() == 0; }, 1000);
  }

  ASSERT_TRUE(server.waitForRequests(2));
  // Two status lines alone could arrive before the second body, so the end of the text is checked
  // as well.
  ASSERT_TRUE(waitUntil([&] {
    return answers.count("HTTP/1.1 200 OK") == 2 && answers.endsWith("next");
  })) << answers.constData();
  const RecordedRequest upload = server.requests()[0];
  EXPECT_TRUE(upload.chunked);
  EXPECT_TRUE(upload.body == "hello" + big) << "got " << upload.body.size() << " bytes";
  EXPECT_EQ(server.requests()[1].path, "/after");
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST(StubHttpServer, DelaysStallsAndCloses) {
  StubHttpServer server;
  server.on("GET", "/slow", StubResponse::text("late").withDelay(300ms));
  server.on("GET", "/stall", StubResponse::stall());
  server.on("GET", "/stall-body", StubResponse::text("abcdefgh").stallingBody(4));
  server.on("GET", "/close", StubResponse::closeConnection());
  QNetworkAccessManager manager;

  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(send(manager, server.url("/slow")).body, "late");
  EXPECT_GE(clock.elapsed(), 300);

  QNetworkRequest stalled(server.url("/stall"));
  // The client's own limit ends this request, reported as a cancelled operation, long before the
  // 20 seconds that send allows.
  stalled.setTransferTimeout(300);
  EXPECT_EQ(send(manager, stalled, "GET").error, QNetworkReply::OperationCanceledError);

  // This reply never finishes by itself, so it is started directly instead of through send. Four
  // of the eight bytes arrive, and the 300 ms wait shows that the rest stay back.
  QNetworkReply* partial = manager.get(QNetworkRequest(server.url("/stall-body")));
  ASSERT_TRUE(waitUntil([&] { return partial->bytesAvailable() == 4; }));
  EXPECT_EQ(partial->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  EXPECT_FALSE(waitUntil([&] { return partial->isFinished(); }, 300));
  EXPECT_EQ(partial->readAll(), "abcd");
  partial->abort();

  EXPECT_EQ(send(manager, server.url("/close")).error, QNetworkReply::RemoteHostClosedError);

  // Counts the handler's calls: the first request hangs, and a resent one gets "again".
  int drops = 0;
  server.on("GET", "/drop", [&](const RecordedRequest&) {
    return drops++ == 0 ? StubResponse::stall() : StubResponse::text("again");
  });
  QNetworkReply* hanging = manager.get(QNetworkRequest(server.url("/drop")));
  // The request must have reached the handler before the connections are dropped, or there would
  // be no hanging answer to interrupt.
  ASSERT_TRUE(waitUntil([&] { return drops == 1; }));
  server.abortConnections();
  EXPECT_EQ(server.openConnectionCount(), 0);
  ASSERT_TRUE(waitUntil([&] { return hanging->isFinished(); }));
  // Qt reports the drop, or resends the request when the dropped connection had been reused.
  EXPECT_TRUE(hanging->error() == QNetworkReply::RemoteHostClosedError ||
              hanging->readAll() == "again")
      << hanging->errorString().toStdString();

  QStringList paths;
  for (const RecordedRequest& r : server.requests()) paths << r.path;
  // Only the first three paths have a fixed place. Qt may resend a request after a dropped
  // connection, so the later ones are checked by presence, not by position or count.
  EXPECT_EQ(paths.mid(0, 3), QStringList({"/slow", "/stall", "/stall-body"}));
  EXPECT_TRUE(paths.contains("/close"));
}

TEST(StubHttpServer, ServesTlsToClientsTrustingTheTestCaOnly) {
  const TestCertificates& certificates = TestCertificates::get();
  // The client checks the host it connected to against the certificate, so a server reached by
  // this address needs it as an IP entry among the alternative names.
  EXPECT_TRUE(certificates.serverCertificate.subjectAlternativeNames()
                  .values(QSsl::IpAddressEntry)
                  .contains("127.0.0.1"));
  const struct {
    const char* name;
    QSslConfiguration server;
    bool trusted;
  } cases[] = {
      {"CA-signed", certificates.serverConfiguration(), true},
      {"self-signed", certificates.selfSignedServerConfiguration(), false},
      // As a helper process of the test program serves: from the files the set was made in.
      {"CA-signed, from its files",
       TestCertificates::serverConfigurationFrom(certificates.serverCertificatePath,
                                                 certificates.serverKeyPath),
       true},
      {"self-signed, from its files",
       TestCertificates::serverConfigurationFrom(certificates.selfSignedCertPath,
                                                 certificates.selfSignedKeyPath),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and manager for each case start the handshake counters at zero and keep a
    // connection from an earlier case from being reused.
    StubHttpServer server(c.server);
    server.on("GET", "/secure", StubResponse::text("secret"));
    QNetworkAccessManager manager;
    QNetworkRequest request(server.url("/secure"));
    request.setSslConfiguration(certificates.clientConfiguration());
    const Reply reply = send(manager, request, "GET");
    EXPECT_EQ(server.baseUrl().scheme(), "https");
    if (c.trusted) {
      EXPECT_EQ(reply.error, QNetworkReply::NoError);
      EXPECT_EQ(reply.body, "secret");
      EXPECT_EQ(server.tlsHandshakesSucceeded(), 1);
      EXPECT_EQ(server.tlsHandshakesFailed(), 0);
    } else {
      EXPECT_EQ(reply.error, QNetworkReply::SslHandshakeFailedError);
      // The client can report the failure before the server has noticed it, so the server's
      // counter is waited for.
      EXPECT_TRUE(waitUntil([&] { return server.tlsHandshakesFailed() == 1; }));
      EXPECT_EQ(server.tlsHandshakesSucceeded(), 0);
      // A request is sent only after the handshake, so a refused certificate leaves nothing
      // recorded.
      EXPECT_EQ(server.requestCount(), 0);
    }
  }
}
