/*
 * Accepts connections on a local port and turns incoming bytes into RecordedRequests, each
 * answered from a scripted StubResponse. Listener hands every raw descriptor to the server, which
 * wraps it in a Connection holding the socket and the parsing state. A finished request is
 * recorded and announced first, then matched against the refused tokens and the routes, and the
 * Connection writes, delays, holds or withholds the answer. Connections reach into the server's
 * request list, open list and handshake counters directly. Everything is driven by Qt signals
 * without locks, so it belongs on one thread with a running event loop.
 */
#include "support/stub_http_server.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include "support/async.h"

// ---------------------------------------------------------------------------------------------
// RecordedRequest

namespace {
bool sameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

// An empty result means either an absent field or one sent with an empty value; hasHeader() tells
// the two apart.
QByteArray RecordedRequest::header(QByteArrayView name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return true;
  return false;
}

// Unlike header names, query names are compared case-sensitively, so "Page" does not find "page".
QString RecordedRequest::queryValue(const QString& name) const {
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return {};
}

bool RecordedRequest::hasQuery(const QString& name) const {
  for (const auto& [key, value] : query)
    if (key == name) return true;
  return false;
}

QString RecordedRequest::text() const { return QString::fromUtf8(body); }

// ADD_FAILURE() does not stop the test, so the caller goes on with the null value returned here.
Json RecordedRequest::json() const {
  auto parsed = parseJson(body);
  if (!parsed) {
    ADD_FAILURE() << "request " << method.toStdString() << ' ' << path.toStdString()
                  << " has no JSON body: " << parsed.error().toStdString();
    return Json();
  }
  return *parsed;
}

// ---------------------------------------------------------------------------------------------
// StubResponse

StubResponse StubResponse::json(const Json& value, int status) {
  // The leading :: picks the free function that serializes a Json; without it the name would
  // resolve to the static member below, which takes finished text.
  return jsonText(::jsonText(value).toUtf8(), status);
}

StubResponse StubResponse::jsonText(const QByteArray& text, int status) {
  return bytes(text, "application/json", status);
}

StubResponse StubResponse::text(const QString& text, int status) {
  return bytes(text.toUtf8(), "text/plain; charset=utf-8", status);
}

// The json, jsonText and text builders all end up here, so this is the one place where
// Content-Type is set.
StubResponse StubResponse::bytes(const QByteArray& body, const QByteArray& contentType,
                                 int status) {
  StubResponse r;
  r.status = status;
  r.headers.append({"Content-Type", contentType});
  r.body = body;
  return r;
}

StubResponse StubResponse::stall() {
  StubResponse r;
  r.mode = Mode::Stall;
  return r;
}

StubResponse StubResponse::closeConnection() {
  StubResponse r;
  r.mode = Mode::Close;
  return r;
}

StubResponse StubResponse::withHeader(const QByteArray& name, const QByteArray& value) const {
  StubResponse r = *this;
  // Appends and does not replace: json(x).withHeader("Content-Type", "text/html") carries two
  // Content-Type fields, and both are written.
  r.headers.append({name, value});
  return r;
}

StubResponse StubResponse::withDelay(std::chrono::milliseconds d) const {
  StubResponse r = *this;
  r.delay = d;
  return r;
}

// Copies of the response share the gate, so a single open() releases every answer held by it, on
// whichever connections they wait.
StubResponse StubResponse::heldBy(std::shared_ptr<StubGate> g) const {
  StubResponse r = *this;
  r.gate = std::move(g);
  return r;
}

// The flag is set before the callbacks run, because a callback goes on to parse the next buffered
// request, whose answer must find the gate open. The list is moved out first, so nothing a
// callback does can change it during the loop.
void StubGate::open() {
  open_ = true;
  const QList<std::function<void()>> waiting = std::exchange(waiting_, {});
  for (const auto& send : waiting) send();
}

StubResponse StubResponse::stallingBody(qsizetype bytesBeforeStall) const {
  StubResponse r = *this;
  // Replaces whatever mode the response had; status, headers and body stay, and the body supplies
  // the bytes sent before the stall.
  r.mode = Mode::StallBody;
  r.stallAfterBytes = bytesBeforeStall;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Server internals

namespace {
// Limit for a request head whose closing blank line has not arrived yet; beyond it the client gets
// a 431.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// Consumed bytes at the front of the buffer are cut off only past this size, so that a stream of
// small chunks does not shift the remaining data each time.
constexpr qsizetype kCompactAfter = 1024 * 1024;

// A status missing from the table still gives a well-formed status line, such as "HTTP/1.1 418
// Status".
QByteArray reasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 422:
      return "Unprocessable Content";
    case 426:
      return "Upgrade Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "Status";
  }
}

QByteArray headerValue(const HeaderList& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return {};
}

// Needed beside headerValue(), since a field present with an empty value must still suppress the
// automatic one in write().
bool hasHeaderNamed(const HeaderList& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return true;
  return false;
}

// Looks for a whole item in a comma-separated field: "keep-alive, Close" has the token "close",
// while "closed" does not.
bool hasToken(const QByteArray& value, QByteArrayView token) {
  for (const QByteArray& part : value.split(','))
    if (sameName(part.trimmed(), token)) return true;
  return false;
}
}  // namespace

// Kept through shared_ptr so that answer() can hold on to a route while its handler changes the
// route list.
struct StubHttpServer::Route {
  QString method;
  QRegularExpression path;
  Handler handler;
};

// Overriding incomingConnection() gives the server the raw descriptor, so it can choose between a
// plain and a TLS socket. QTcpServer's own queue of pending connections stays unused.
class StubHttpServer::Listener : public QTcpServer {
public:
  explicit Listener(StubHttpServer* server) : QTcpServer(server), server_(server) {}

protected:
  void incomingConnection(qintptr descriptor) override { server_->accept(descriptor); }

private:
  StubHttpServer* server_;
};

// One accepted connection: reads requests one after another (keep-alive), answers each before
// reading the next, as HTTP/1.1 without pipelining expects.
class StubHttpServer::Connection : public QObject {
public:
  // Takes ownership of a socket that already has its descriptor and, for TLS, its configuration.
  // The signals are connected before the handshake starts, so its outcome cannot be missed.
  Connection(StubHttpServer* server, QTcpSocket* socket, int index)
      : QObject(server), server_(server), socket_(socket), index_(index) {
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readIncoming(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { closed(); });
    // An error alone does not end the connection; it counts as closed only once the socket is
    // really unconnected. Both this signal and disconnected can arrive for the same loss, which
    // closed() allows for.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
      if (socket_->state() == QAbstractSocket::UnconnectedState) closed();
    });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket_)) {
      connect(ssl, &QSslSocket::encrypted, this, [this] {
        encrypted_ = true;
        ++server_->handshakesSucceeded_;
      });
      ssl->startServerEncryption();
    }
  }

  // Drops the connection without notifying anyone (server shutdown).
  void shutdown() {
    // Cutting the signals first keeps closed() from running, which would otherwise touch the
    // server's list and counters during its destruction.
    socket_->disconnect(this);
    socket_->abort();
  }

  // The signals stay connected here, so closed() runs and takes the connection off the open list.
  void abort() { socket_->abort(); }

private:
  // The usual path is Head, then Body, or ChunkSize, ChunkData and ChunkEnd in a loop until
  // Trailers, then Busy while the answer is pending, and back to Head. Closed is final: nothing
  // more is parsed or answered.
  enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Busy, Closed };

  qsizetype available() const { return buffer_.size() - pos_; }

  void readIncoming() {
    buffer_.append(socket_->readAll());
    parse();
  }

  // Runs its work once, guarded by done_ and not by state_, because state_ may already be Closed
  // while the socket is still sending its last bytes. Deletion is left to the event loop, since a
  // slot that aborts connections can bring control here from inside finishRequest().
  void closed() {
    if (done_) return;
    done_ = true;
    state_ = State::Closed;
    // A TLS socket that ends without having emitted encrypted() counts as a failed handshake.
    if (qobject_cast<QSslSocket*>(socket_) && !encrypted_) ++server_->handshakesFailed_;
    server_->open_.removeOne(this);
    deleteLater();
  }

  // Steps through the buffered bytes until a state needs more input or the connection is Busy or
  // Closed. It must be called again after a late answer, because the next request may already be
  // in the buffer and no new readyRead would announce it.
  void parse() {
    bool progress = true;
    while (progress) {
      switch (state_) {
        case State::Head:
          progress = parseHead();
          break;
        case State::Body:
        case State::ChunkData: {
          // Takes what is here, up to what is due: with 10 bytes remaining and 4 available, 4 are
          // appended, 6 remain and the loop waits. Any surplus stays in the buffer for the next
          // state.
          const qsizetype n = qMin<qint64>(available(), remaining_);
          request_.body.append(QByteArrayView(buffer_).sliced(pos_, n));
          pos_ += n;
          remaining_ -= n;
          progress = remaining_ == 0;
          if (progress) {
            if (state_ == State::Body)
              finishRequest();
            else
              state_ = State::ChunkEnd;
          }
          break;
        }
        case State::ChunkSize: {
          const qsizetype end = buffer_.indexOf("\r\n", pos_);
          if (end < 0) {
            if (available() > 1024) return fail("chunk size line too long");
            progress = false;
            break;
          }
          QByteArray line = buffer_.mid(pos_, end - pos_);
          pos_ = end + 2;
          // Drops chunk extensions: "1a;x=y" becomes "1a", read as hexadecimal, which is 26 bytes.
          if (const qsizetype semi = line.indexOf(';'); semi >= 0) line.truncate(semi);
          bool ok = false;
          const qint64 size = line.trimmed().toLongLong(&ok, 16);
          if (!ok || size < 0) return fail("malformed chunk size");
          remaining_ = size;
          // A chunk of size 0 ends the body; only trailer fields and a blank line can follow.
          state_ = size == 0 ? State::Trailers : State::ChunkData;
          break;
        }
        case State::ChunkEnd:
          if (available() < 2) {
            progress = false;
            break;
          }
          if (buffer_.mid(pos_, 2) != "\r\n") return fail("chunk not followed by CRLF");
          pos_ += 2;
          state_ = State::ChunkSize;
          break;
        case State::Trailers: {
          const qsizetype end = buffer_.indexOf("\r\n", pos_);
          if (end < 0) {
            progress = false;
            break;
          }
          // A line end right at the read position is the blank line that closes the trailers, and
          // with them the request.
          const bool last = end == pos_;
          pos_ = end + 2;
          if (last) finishRequest();  // trailer fields themselves are not kept
          break;
        }
        case State::Busy:
        case State::Closed:
          progress = false;
          break;
      }
    }
    compact();
  }

  void compact() {
    if (pos_ == buffer_.size()) {
      buffer_.clear();
      pos_ = 0;
    } else if (pos_ > kCompactAfter) {
      buffer_.remove(0, pos_);
      pos_ = 0;
    }
  }

  // Reads a request line and header fields; false when they are not all here yet.
  bool parseHead() {
    while (available() >= 2 && buffer_.at(pos_) == '\r' && buffer_.at(pos_ + 1) == '\n') pos_ += 2;
    // The search restarts at the read position on each call, and nothing past leading blank lines
    // is consumed until the whole head is present.
    const qsizetype end = buffer_.indexOf("\r\n\r\n", pos_);
    if (end < 0) {
      if (available() > kMaxHeadBytes) fail("request head too large", 431);
      return false;
    }
    const QByteArray head = buffer_.mid(pos_, end - pos_);
    pos_ = end + 4;

    const QList<QByteArray> lines = head.split('\n');
    // Splitting at "\n" leaves a "\r" on each line, which trimmed() removes. Exactly three parts
    // are required, so a doubled space gives an empty fourth part and a 400.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
      fail("malformed request line");
      return false;
    }
    request_ = RecordedRequest();
    request_.connection = index_;
    request_.method = QString::fromLatin1(requestLine[0]);
    request_.target = requestLine[1];
    // For "/v1/items?page=2" the mark is at 9, giving the path "/v1/items" and the query "page=2".
    // Routes are matched against the path alone.
    const qsizetype question = request_.target.indexOf('?');
    request_.path =
        QString::fromLatin1(request_.target.left(question < 0 ? request_.target.size() : question));
    if (question >= 0) {
      const QUrlQuery query(QString::fromLatin1(request_.target.mid(question + 1)));
      for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        request_.query.append({key, value});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      // Refuses both a line without a colon and one whose name is empty.
      if (colon <= 0) {
        fail("malformed header field");
        return false;
      }
      request_.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const QByteArray connection = request_.header("Connection");
    // HTTP/1.0 closes unless the client asks for keep-alive, while later 1.x versions stay open
    // unless it asks for close.
    closeAfterResponse_ = requestLine[2] == "HTTP/1.0" ? !hasToken(connection, "keep-alive")
                                                       : hasToken(connection, "close");

    bool hasBody = false;
    // Chunked coding is checked first, so a Content-Length sent along with it is ignored, as
    // HTTP/1.1 requires.
    if (hasToken(request_.header("Transfer-Encoding"), "chunked")) {
      request_.chunked = true;
      state_ = State::ChunkSize;
      hasBody = true;
    } else if (request_.hasHeader("Content-Length")) {
      bool ok = false;
      remaining_ = request_.header("Content-Length").toLongLong(&ok);
      if (!ok || remaining_ < 0) {
        fail("malformed Content-Length");
        return false;
      }
      hasBody = remaining_ > 0;
      state_ = State::Body;
    }
    // A client that sent this field may hold its body back until the interim reply arrives, so the
    // reply goes out before the body is waited for.
    if (hasBody && sameName(request_.header("Expect"), "100-continue"))
      socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    // A request without body bytes, including one with Content-Length 0, is complete now; Body is
    // only ever parsed with something remaining.
    if (!hasBody) finishRequest();
    return true;
  }

  // Becomes Busy before any outside code runs, so that bytes arriving while a slot or handler
  // spins the event loop are buffered but not parsed as a new request. The request is moved into a
  // local, which stays valid even if a slot clears the recorded list.
  void finishRequest() {
    state_ = State::Busy;
    const RecordedRequest request = std::exchange(request_, RecordedRequest());
    server_->requests_.append(request);
    emit server_->requestReceived(request);
    if (state_ == State::Closed) return;  // aborted from a slot
    // The answer is worked out on arrival, even if it is held or delayed, so later route changes
    // do not affect it.
    const StubResponse response = server_->answer(request);
    if (state_ == State::Closed) return;
    const bool head = request.method == QLatin1String("HEAD");
    if (response.gate && !response.gate->isOpen()) {
      StubResponse released = response;
      // The stored callback must not own the gate that stores it, or the two would keep each other
      // alive if the gate were never opened.
      released.gate.reset();
      // The gate can outlive this connection, hence the QPointer. The delayed branch below needs
      // none, because a timer with a context object is dropped along with it.
      response.gate->hold([self = QPointer<Connection>(this), released, head] {
        if (!self || self->state_ == State::Closed) return;
        self->act(released, head);
        self->parse();
      });
      return;
    }
    if (response.delay.count() > 0) {
      QTimer::singleShot(response.delay, this, [this, response, head] {
        if (state_ == State::Closed) return;
        act(response, head);
        parse();
      });
    } else {
      act(response, head);
    }
  }

  // Carries out the mode for the current request. Only a normal answer on a persistent connection
  // returns to Head; both stalls leave the state Busy, which is what stops parse().
  void act(const StubResponse& response, bool head) {
    switch (response.mode) {
      case StubResponse::Mode::Answer:
        write(response, head);
        if (closeAfterResponse_ || hasToken(headerValue(response.headers, "Connection"), "close")) {
          state_ = State::Closed;
          // Closes after the pending bytes are sent, so the client still receives the full answer,
          // unlike with abort().
          socket_->disconnectFromHost();
        } else {
          state_ = State::Head;
        }
        break;
      case StubResponse::Mode::StallBody:
        write(response, head);
        break;  // stays busy: nothing more is read or written
      case StubResponse::Mode::Stall:
        break;
      case StubResponse::Mode::Close:
        state_ = State::Closed;
        socket_->disconnectFromHost();
        break;
    }
  }

  // Sends the head and as much of the body as the mode allows. Fields set by the test win: length,
  // coding and Connection are added only when absent.
  void write(const StubResponse& response, bool head) {
    const bool stallBody = response.mode == StubResponse::Mode::StallBody;
    // Responses with 1xx, 204 or 304 have no body by definition, so neither a length is announced
    // nor any bytes sent.
    const bool noBody =
        response.status / 100 == 1 || response.status == 204 || response.status == 304;
    const bool hasLength = hasHeaderNamed(response.headers, "Content-Length");
    const bool hasCoding = hasHeaderNamed(response.headers, "Transfer-Encoding");
    // Without a length or coding of its own, a stalled answer is announced as chunked, so the
    // client keeps waiting for a final chunk that is not sent.
    const bool chunkStall = stallBody && !hasLength && !hasCoding;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (chunkStall)
      out += "Transfer-Encoding: chunked\r\n";
    else if (!hasLength && !hasCoding && !noBody)
      out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (closeAfterResponse_ && !hasHeaderNamed(response.headers, "Connection"))
      out += "Connection: close\r\n";
    out += "\r\n";
    socket_->write(out);
    // A HEAD answer still announces the length of the body it leaves out.
    if (head || noBody) return;

    if (!stallBody) {
      socket_->write(response.body);
      return;
    }
    const QByteArray part = response.body.left(response.stallAfterBytes);
    // An empty part must not be written as a chunk, because size 0 would end the body and the
    // client would see a complete answer.
    if (part.isEmpty()) return;
    if (chunkStall)
      socket_->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
    else
      socket_->write(part);
  }

  // Answers a request the server cannot read with an error and closes the connection.
  void fail(const char* why, int status = 400) {
    // The reason is put into the JSON unescaped, so pass texts without quotes or backslashes. A
    // request that fails here is not recorded.
    const QByteArray body = "{\"error\":\"" + QByteArray(why) + "\"}";
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                   "\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    state_ = State::Closed;
    socket_->disconnectFromHost();
  }

  StubHttpServer* server_;
  QTcpSocket* socket_;
  int index_;
  QByteArray buffer_;
  // Read position in buffer_: bytes before it are consumed, and available() counts those after it.
  qsizetype pos_ = 0;
  State state_ = State::Head;
  RecordedRequest request_;
  // Bytes still due for the current body, or for the current chunk when the body is chunked.
  qint64 remaining_ = 0;
  // Decided by the request head and used when its answer is written; it stays valid through a
  // delay, since no other head is parsed meanwhile.
  bool closeAfterResponse_ = false;
  bool encrypted_ = false;
  bool done_ = false;
};

// ---------------------------------------------------------------------------------------------
// StubHttpServer

StubHttpServer::StubHttpServer(QObject* parent) : QObject(parent) { start(); }

// Setting tls_ is what makes accept() create TLS sockets and baseUrl() say https.
StubHttpServer::StubHttpServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent), tls_(tls) {
  start();
}

StubHttpServer::~StubHttpServer() {
  // Silences each connection before the QObject base destroys the children, which include the
  // connections and the listener.
  for (Connection* connection : std::exchange(open_, {})) connection->shutdown();
}

void StubHttpServer::start() {
  listener_ = new Listener(this);
  // Port 0 lets the system choose. A failure to listen marks the test as failed but leaves the
  // object usable, with port() giving 0.
  if (!listener_->listen(QHostAddress::LocalHost, 0))
    ADD_FAILURE() << "StubHttpServer cannot listen: " << listener_->errorString().toStdString();
}

void StubHttpServer::accept(qintptr descriptor) {
  // The number is used up even if the socket then refuses the descriptor, so connectionCount()
  // includes such an attempt.
  const int index = accepted_++;
  QTcpSocket* socket = tls_ ? new QSslSocket : new QTcpSocket;
  if (auto* ssl = qobject_cast<QSslSocket*>(socket)) ssl->setSslConfiguration(*tls_);
  if (!socket->setSocketDescriptor(descriptor)) {
    ADD_FAILURE() << "StubHttpServer cannot take a connection: "
                  << socket->errorString().toStdString();
    delete socket;
    return;
  }
  open_.append(new Connection(this, socket, index));
}

bool StubHttpServer::isTls() const { return tls_.has_value(); }

quint16 StubHttpServer::port() const { return listener_->serverPort(); }

QUrl StubHttpServer::baseUrl() const {
  QUrl url;
  url.setScheme(tls_ ? QStringLiteral("https") : QStringLiteral("http"));
  url.setHost(QStringLiteral("127.0.0.1"));
  url.setPort(port());
  return url;
}

QUrl StubHttpServer::url(const QString& pathAndQuery) const {
  // Joined as text, so the argument must begin with a slash; "v1" would run into the port number.
  return QUrl(baseUrl().toString() + pathAndQuery);
}

void StubHttpServer::addRoute(const QString& method, const QRegularExpression& path,
                              Handler handler) {
  if (!path.isValid())
    ADD_FAILURE() << "invalid route pattern: " << path.errorString().toStdString();
  // Anchoring makes "/items" refuse "/items/3". The pattern is grouped as a whole, so alternatives
  // like "/a|/b" are anchored on both sides.
  const QRegularExpression whole(QRegularExpression::anchoredPattern(path.pattern()),
                                 path.patternOptions());
  routes_.append(std::make_shared<Route>(Route{method, whole, std::move(handler)}));
}

void StubHttpServer::on(const QString& method, const QString& path, Handler handler) {
  // Escaping makes characters such as "." match literally. The request path has no query, so a
  // string containing "?page=2" matches nothing.
  addRoute(method, QRegularExpression(QRegularExpression::escape(path)), std::move(handler));
}

void StubHttpServer::on(const QString& method, const QRegularExpression& path, Handler handler) {
  addRoute(method, path, std::move(handler));
}

void StubHttpServer::on(const QString& method, const QString& path, const StubResponse& response) {
  on(method, path, [response](const RecordedRequest&) { return response; });
}

void StubHttpServer::on(const QString& method, const QRegularExpression& path,
                        const StubResponse& response) {
  on(method, path, [response](const RecordedRequest&) { return response; });
}

void StubHttpServer::clearRoutes() { routes_.clear(); }

void TokenRefusal::refuse(const QStringList& tokens) {
  // Empty tokens must be left out: every header value contains the empty string, so one would
  // refuse any request that has headers.
  for (const QString& token : tokens)
    if (!token.isEmpty() && !refused_.contains(token.toUtf8())) refused_ << token.toUtf8();
}

std::optional<StubResponse> TokenRefusal::check(const RecordedRequest& request) {
  for (const auto& header : request.headers) {
    for (const QByteArray& token : refused_) {
      // Searches inside the value, so refusing "abc" also catches "Bearer abc". Returning at the
      // first hit records the request in stale just once.
      if (!header.second.contains(token)) continue;
      stale << request;
      return StubResponse::json(
          Json{{"code", "token_not_valid"}, {"detail", "Token is invalid or expired"}}, 401);
    }
  }
  return std::nullopt;
}

// Refused tokens come before the routes, so a handler does not run for such a request. Routes are
// then tried from the newest backwards.
StubResponse StubHttpServer::answer(const RecordedRequest& request) {
  if (auto refused = tokens.check(request)) return *refused;
  for (qsizetype i = routes_.size() - 1; i >= 0; --i) {
    const std::shared_ptr<Route> route = routes_[i];  // the handler may change the routes
    const bool methodMatches = route->method.isEmpty() || route->method == QLatin1String("*") ||
                               route->method == request.method;
    if (methodMatches && route->path.match(request.path).hasMatch()) return route->handler(request);
  }
  Json body = Json::object();
  body["error"] = "no stub route";
  body["method"] = toStd(request.method);
  body["path"] = toStd(request.path);
  return StubResponse::json(body, 404);
}

QList<RecordedRequest> StubHttpServer::requests() const { return requests_; }

int StubHttpServer::requestCount() const { return int(requests_.size()); }

void StubHttpServer::clearRequests() { requests_.clear(); }

bool StubHttpServer::waitForRequests(int count, int timeoutMs) {
  // Counts requests recorded since the last clearRequests(), including ones whose answer is still
  // held or stalled.
  return waitUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

int StubHttpServer::connectionCount() const { return accepted_; }

// A connection leaves this count when its socket disconnects, which can be later than the moment
// its last answer was written.
int StubHttpServer::openConnectionCount() const { return int(open_.size()); }

int StubHttpServer::tlsHandshakesSucceeded() const { return handshakesSucceeded_; }

int StubHttpServer::tlsHandshakesFailed() const { return handshakesFailed_; }

void StubHttpServer::abortConnections() {
  // Iterates over a copy, because aborting can run closed() at once, and that removes the entry
  // from open_.
  for (Connection* connection : QList<Connection*>(open_)) connection->abort();
}

#include "moc_stub_http_server.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
