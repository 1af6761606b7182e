#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests of network code: plain or TLS, on a free port
// chosen by the system. Tests register routes that answer requests, then look at what arrived.
// Runs on the calling thread's event loop, so the test must spin it (waitUntil, runTask, ...).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "common/json.h"
#include "support/printers.h"

// Header fields in the order they were sent or are to be sent, names as written.
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest {
  QString method;     // "GET", "POST", ...
  QString path;       // the target's path as sent (percent-encoding kept), without the query
  QByteArray target;  // the raw request target, path and query exactly as sent
  QList<std::pair<QString, QString>> query;  // decoded query items, in order
  HeaderList headers;                        // in order, names as sent
  QByteArray body;       // the body as the client meant it (chunked transfer coding removed)
  bool chunked = false;  // the body came with "Transfer-Encoding: chunked"
  int connection = 0;    // which TCP connection carried it: 0, 1, ... in order of acceptance

  // First value of a header, name compared case-insensitively; empty when absent.
  QByteArray header(QByteArrayView name) const;
  bool hasHeader(QByteArrayView name) const;
  // First value of a query item (decoded); a null QString when absent.
  QString queryValue(const QString& name) const;
  bool hasQuery(const QString& name) const;
  // The body as UTF-8 text.
  QString text() const;
  // The body parsed as JSON; fails the current test and gives null when it is not JSON.
  Json json() const;
};

// Holds answers back until a test opens it: the answers given while it was closed go out then,
// in the order they were worked out; once open it holds nothing.
class StubGate {
public:
  bool isOpen() const { return open_; }
  int heldCount() const { return int(waiting_.size()); }
  void hold(std::function<void()> send) { waiting_.append(std::move(send)); }
  void open();

private:
  bool open_ = false;
  QList<std::function<void()>> waiting_;
};

// What a route answers.
struct StubResponse {
  enum class Mode {
    Answer,     // status, headers and body
    Stall,      // never answer; the connection stays open
    StallBody,  // send status and headers (and `stallAfterBytes` of the body), then nothing more
    Close,      // close the connection without answering
  };

  int status = 200;
  HeaderList headers;  // Content-Length is added unless given here (or Transfer-Encoding is)
  QByteArray body;
  std::chrono::milliseconds delay{0};  // wait this long before doing what `mode` says
  std::shared_ptr<StubGate> gate;      // when closed, wait for it to open first
  Mode mode = Mode::Answer;
  // StallBody: how many bytes of `body` go out before the stall. Unless `headers` name a
  // Content-Length, the head announces chunked transfer coding and the bytes go as one chunk.
  qsizetype stallAfterBytes = 0;

  // Content-Type application/json with the compact text of `value`.
  static StubResponse json(const Json& value, int status = 200);
  // Content-Type application/json with `text` as it is (also for deliberately broken JSON).
  static StubResponse jsonText(const QByteArray& text, int status = 200);
  // Content-Type text/plain; charset=utf-8.
  static StubResponse text(const QString& text, int status = 200);
  // Any bytes with the given content type.
  static StubResponse bytes(const QByteArray& body,
                            const QByteArray& contentType = "application/octet-stream",
                            int status = 200);
  static StubResponse stall();
  static StubResponse closeConnection();

  // Copies with one thing changed, for chaining: StubResponse::json(x).withHeader("ETag", "1").
  StubResponse withHeader(const QByteArray& name, const QByteArray& value) const;
  StubResponse withDelay(std::chrono::milliseconds delay) const;
  StubResponse heldBy(std::shared_ptr<StubGate> gate) const;
  StubResponse stallingBody(qsizetype bytesBeforeStall = 0) const;
};

// Tokens that are no longer good (their member signed out): a request that carries one in any
// header is refused with 401 "token_not_valid", whatever it asks, and kept in `stale`, so a test
// can tell that nothing went out with a signed-out member's token.
class TokenRefusal {
public:
  void refuse(const QStringList& tokens);
  // The refusal for a request that carries a refused token; none for the others.
  std::optional<StubResponse> check(const RecordedRequest& request);
  QList<RecordedRequest> stale;

private:
  QList<QByteArray> refused_;
};

class StubHttpServer : public QObject {
  Q_OBJECT

public:
  using Handler = std::function<StubResponse(const RecordedRequest&)>;

  // Plain HTTP.
  explicit StubHttpServer(QObject* parent = nullptr);
  // HTTPS with the given server configuration (see TestCertificates::serverConfiguration()).
  explicit StubHttpServer(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~StubHttpServer() override;

  bool isTls() const;
  quint16 port() const;
  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", no trailing slash.
  QUrl baseUrl() const;
  // baseUrl() with a path and optional query: url("/v1/items?page=2").
  QUrl url(const QString& pathAndQuery) const;

  // Routes. `method` is compared case-sensitively; an empty method or "*" matches any. A string
  // path must equal the request's path; a regular expression must match the whole path. The
  // newest matching route answers, so a test can re-script a path. Unmatched requests get 404
  // with a JSON body naming the method and path.
  void on(const QString& method, const QString& path, Handler handler);
  void on(const QString& method, const QRegularExpression& path, Handler handler);
  void on(const QString& method, const QString& path, const StubResponse& response);
  void on(const QString& method, const QRegularExpression& path, const StubResponse& response);
  void clearRoutes();

  // Answers before every route (see TokenRefusal).
  TokenRefusal tokens;

  // Every complete request received, in order of arrival (recorded before it is answered).
  QList<RecordedRequest> requests() const;
  int requestCount() const;
  void clearRequests();
  // Spins the event loop until at least `count` requests have arrived; false on time-out.
  bool waitForRequests(int count, int timeoutMs = 5000);

  // Connection-level facts.
  int connectionCount() const;      // TCP connections accepted so far
  int openConnectionCount() const;  // of those, still open
  int tlsHandshakesSucceeded() const;
  int tlsHandshakesFailed() const;  // the peer went away or errored before the handshake finished
  // Drops every open connection at once (stalled ones included), as a crashed server would.
  void abortConnections();

signals:
  void requestReceived(const RecordedRequest& request);

private:
  class Connection;
  class Listener;
  struct Route;
  void start();
  void accept(qintptr descriptor);
  void addRoute(const QString& method, const QRegularExpression& path, Handler handler);
  StubResponse answer(const RecordedRequest& request);

  std::optional<QSslConfiguration> tls_;
  Listener* listener_ = nullptr;
  QList<std::shared_ptr<Route>> routes_;
  QList<RecordedRequest> requests_;
  QList<Connection*> open_;
  int accepted_ = 0;
  int handshakesSucceeded_ = 0;
  int handshakesFailed_ = 0;
};
