/*
 * Plays a Centrifugo server inside the test process: it speaks the JSON protocol over a loopback
 * WebSocket and lives on the test's own event loop, so it answers only while that loop turns. A
 * text frame is cut into lines; each command is recorded, perhaps held back, offered to the test's
 * hook and otherwise handled here, and the reply leaves through the same path as pushes and pings.
 * Connections are known by their index in a list that only grows, so what a closed one sent stays
 * readable. Channels keep an epoch, a top offset and a history, from which a returning client
 * recovers what it missed.
 */
#include "support/centrifugo_server.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Gives a null value for a missing key or a non-object, so lookups can be chained unchecked. The
// reference points into `object`, which must outlive it.
const Json& member(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// The reply carries no id: answer() adds it. "temporary" is present only when true.
Json errorReply(int code, const QString& message, bool temporary = false) {
  Json error = {{"code", code}, {"message", toStd(message)}};
  if (temporary) error["temporary"] = true;
  return Json{{"error", error}};
}

// A command names its method by a key, not by a value. The first name of this list that the
// command has wins; the empty string for none of them ends in handle()'s "method not found" once
// the client is connected.
const char* methodOf(const Json& command) {
  for (const char* method : {"connect", "subscribe", "unsubscribe", "refresh", "publish",
                             "presence", "presence_stats", "history", "rpc", "send", "sub_refresh"})
    if (command.contains(method)) return method;
  return "";
}

}  // namespace

CentrifugoTestServer::CentrifugoTestServer(QObject* parent) : QObject(parent) {
  start(std::nullopt);
}

CentrifugoTestServer::CentrifugoTestServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent) {
  start(tls);
}

CentrifugoTestServer::~CentrifugoTestServer() {
  for (auto& c : conns_) {
    delete c.pingTimer;
    if (c.socket) {
      // abort() would emit disconnected, whose handler calls stop() on the ping timer deleted just
      // above, so the handlers are cut off first.
      c.socket->disconnect(this);
      c.socket->abort();
      delete c.socket;
    }
  }
}

void CentrifugoTestServer::start(std::optional<QSslConfiguration> tls) {
  server_ = new QWebSocketServer(
      QStringLiteral("centrifugo-test"),
      tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
  // Set before listening, so that the first handshake already has the certificate.
  if (tls) server_->setSslConfiguration(*tls);
  // The port is taken below the range the system hands out to outgoing connections: a test that
  // stops listening for a while and then listens again must find its port still free, and a port
  // of that range may go meanwhile to any connection another process opens.
  for (int attempt = 0; attempt < 100 && !server_->isListening(); ++attempt)
    server_->listen(QHostAddress::LocalHost,
                    quint16(20000 + QRandomGenerator::global()->bounded(12000)));
  if (!server_->isListening()) ADD_FAILURE() << "test server cannot listen";
  // Kept apart from the server object, which has no port while it is closed: url() stays the same
  // then, and resumeListening() asks for this port again.
  port_ = server_->serverPort();
  connect(server_, &QWebSocketServer::newConnection, this, &CentrifugoTestServer::accept);
}

quint16 CentrifugoTestServer::port() const { return port_; }

QUrl CentrifugoTestServer::url() const {
  return QUrl(QStringLiteral("%1://127.0.0.1:%2/connection/websocket")
                  .arg(server_->secureMode() == QWebSocketServer::SecureMode ? "wss" : "ws")
                  .arg(port_));
}

// Read when a client connects: a change leaves the timers already running as they are, and zero
// means no pings.
void CentrifugoTestServer::setPingInterval(int seconds) { pingInterval_ = seconds; }
// Asked with the token on connect and again on refresh. Without a handler a default
// ConnectDecision decides.
void CentrifugoTestServer::setConnectHandler(ConnectHandler handler) {
  connectHandler_ = std::move(handler);
}
void CentrifugoTestServer::setCommandHook(CommandHook hook) { commandHook_ = std::move(hook); }
// Takes effect at the user's next connect; a client already connected is not subscribed by it.
void CentrifugoTestServer::addServerSideSubscription(const QString& user, const QString& channel) {
  serverSideSubs_[user] << channel;
}
// The timers go on ticking while paused, so pings come back at the next tick.
void CentrifugoTestServer::setPingsPaused(bool paused) { pingsPaused_ = paused; }

void CentrifugoTestServer::accept() {
  while (QWebSocket* socket = server_->nextPendingConnection()) {
    // The handlers below hold this index and not a reference to the entry, since the list may move
    // its entries as it grows.
    const int index = int(conns_.size());
    Conn conn;
    conn.socket = socket;
    conns_.push_back(conn);
    // A refused socket still takes an index and counts in connectionCount().
    if (socket->requestUrl().path() != QLatin1String("/connection/websocket")) {
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
    }
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, index](const QString& text) { onText(index, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, index] {
      Conn& c = conns_[size_t(index)];
      c.open = false;
      if (c.pingTimer) c.pingTimer->stop();
    });
  }
}

// Makes the channel on first use, by a publication as well as by a subscription, with an epoch of
// its own and offset 0.
CentrifugoTestServer::Channel& CentrifugoTestServer::channel(const QString& name) {
  auto it = channels_.find(name);
  if (it == channels_.end())
    it =
        channels_.emplace(name, Channel{QStringLiteral("epoch-%1").arg(nextEpoch_++), 0, {}}).first;
  return it->second;
}

void CentrifugoTestServer::onText(int index, const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    auto parsed = parseJson(line.toUtf8());
    // One bad line closes the connection, and the lines after it in the frame are dropped.
    if (!parsed || !parsed->is_object()) {
      closeConnection(index, 3501, QStringLiteral("bad request"));
      return;
    }
    Conn& conn = conns_[size_t(index)];
    if (parsed->empty()) {  // a pong
      ++conn.pongs;
      continue;
    }
    // Recorded before holding and before the hook, so commands() also lists what is held or left
    // unanswered. Pongs are only counted.
    conn.commands << *parsed;
    if (subscriptionsHeld_ && parsed->contains("subscribe")) {
      heldSubscriptions_.emplace_back(index, *parsed);
      continue;
    }
    answer(index, *parsed);
  }
}

void CentrifugoTestServer::answer(int index, const Json& command) {
  const Json& id = member(command, "id");
  std::optional<Json> reply;
  // The hook has three answers: nothing leaves the command to handle(), a null value drops it, and
  // an object is sent as the reply.
  if (commandHook_) reply = commandHook_(index, command);
  if (reply && reply->is_null()) return;  // dropped unanswered
  if (!reply) reply = handle(index, command);
  // handle() gives nothing when it has closed the connection instead of replying.
  if (!reply) return;
  Json out = Json::object();
  out["id"] = id;
  // The reply's keys join the id at the top level: a subscribe with id 3 gives
  // {"id":3,"subscribe":{...}}.
  for (auto it = reply->begin(); it != reply->end(); ++it) out[it.key()] = it.value();
  send(index, out);
}

void CentrifugoTestServer::setSubscriptionsHeld(bool held) {
  subscriptionsHeld_ = held;
  if (held) return;
  // The list is emptied before the first answer, so a hook that holds subscriptions again fills a
  // new list and not the one being walked. Answers go out in order of arrival.
  for (const auto& [index, command] : std::exchange(heldSubscriptions_, {}))
    if (isOpen(index)) answer(index, command);
}

std::optional<Json> CentrifugoTestServer::handle(int index, const Json& command) {
  Conn& conn = conns_[size_t(index)];
  const std::string method = methodOf(command);
  const Json& params = member(command, method.c_str());
  if (method == "connect") {
    if (conn.connected) return errorReply(107, QStringLiteral("bad request"));
    const QString token = JsonFields(params).textForm("token");
    ConnectDecision decision = connectHandler_ ? connectHandler_(token) : ConnectDecision{};
    if (!decision.accept)
      return errorReply(
          decision.errorCode ? decision.errorCode : 101,
          decision.errorMessage.isEmpty() ? QStringLiteral("unauthorized") : decision.errorMessage,
          decision.temporary);
    // Set only after acceptance, so a refused client may send connect again on the same socket.
    conn.connected = true;
    conn.user = decision.user;
    conn.client = QStringLiteral("client-%1").arg(nextClient_++);
    Json result = {{"client", toStd(conn.client)}, {"version", "0.0.0-test"}};
    if (decision.ttlSeconds > 0) {
      result["expires"] = true;
      result["ttl"] = decision.ttlSeconds;
    }
    if (pingInterval_ > 0) {
      result["ping"] = pingInterval_;
      // Asks the client to answer pings. The answers are counted, but a missing one closes
      // nothing.
      result["pong"] = true;
      conn.pingTimer = new QTimer(this);
      connect(conn.pingTimer, &QTimer::timeout, this, [this, index] {
        if (!pingsPaused_ && conns_[size_t(index)].open) sendRaw(index, "{}");
      });
      conn.pingTimer->start(pingInterval_ * 1000);
    }
    auto subsIt = serverSideSubs_.find(conn.user);
    if (subsIt != serverSideSubs_.end()) {
      Json subs = Json::object();
      // The positions the client wants to recover from, by channel. Without one, the channel is
      // subscribed afresh.
      const Json& wanted = member(params, "subs");
      for (const QString& name : subsIt->second) {
        subs[toStd(name)] = subscribeResult(channel(name), member(wanted, toStd(name).c_str()));
        conn.channels.insert(name);
        // Emitted before the reply is sent: a slot called directly that publishes here gets its
        // push out ahead of the reply.
        emit subscribed(name);
      }
      result["subs"] = subs;
    }
    return Json{{"connect", result}};
  }
  // Every method but connect needs a connected client; the connection is closed and no reply sent.
  if (!conn.connected) {
    closeConnection(index, 3501, QStringLiteral("bad request"));
    return std::nullopt;
  }
  if (method == "subscribe") {
    const QString name = JsonFields(params).textForm("channel");
    if (name.isEmpty()) return errorReply(107, QStringLiteral("bad request"));
    if (conn.channels.contains(name)) return errorReply(105, QStringLiteral("already subscribed"));
    Json result = subscribeResult(channel(name), params);
    conn.channels.insert(name);
    emit subscribed(name);
    return Json{{"subscribe", result}};
  }
  if (method == "unsubscribe") {
    // Leaving a channel that was never joined is no error.
    conn.channels.erase(JsonFields(params).textForm("channel"));
    return Json{{"unsubscribe", Json::object()}};
  }
  if (method == "refresh") {
    const QString token = JsonFields(params).textForm("token");
    ConnectDecision decision = connectHandler_ ? connectHandler_(token) : ConnectDecision{};
    // A refused refresh is only reported; the connection stays open and connected.
    if (!decision.accept)
      return errorReply(decision.errorCode ? decision.errorCode : 101,
                        QStringLiteral("unauthorized"));
    Json result = {{"client", toStd(conn.client)}, {"version", "0.0.0-test"}};
    if (decision.ttlSeconds > 0) {
      result["expires"] = true;
      result["ttl"] = decision.ttlSeconds;
    }
    return Json{{"refresh", result}};
  }
  // Also the answer to methods that methodOf() knows but nothing above handles, such as presence
  // and history.
  return errorReply(104, QStringLiteral("method not found"));
}

Json CentrifugoTestServer::subscribeResult(Channel& ch, const Json& params) {
  Json result = {
      {"recoverable", true}, {"positioned", true}, {"epoch", toStd(ch.epoch)}, {"offset", ch.top}};
  // With offsets 4 to 6 in the history, a client at 3 gets all three, since 4 <= 3 + 1. One at 2
  // has missed 3, which is gone, so "recovered" is left out and it goes on from the top offset, 6.
  if (member(params, "recover").is_boolean() && member(params, "recover").get<bool>()) {
    result["was_recovering"] = true;
    const Json& offsetValue = member(params, "offset");
    const qint64 offset = offsetValue.is_number() ? offsetValue.get<qint64>() : 0;
    const bool sameEpoch = JsonFields(params).textForm("epoch") == ch.epoch;
    // Recoverable when every publication after the client's position is still in the history.
    const bool covered =
        offset == ch.top || (!ch.history.empty() && ch.history.front().offset <= offset + 1);
    // The check against the top refuses a client ahead of the channel: at 9 with top 6, the
    // history test alone would pass.
    if (sameEpoch && offset <= ch.top && covered) {
      result["recovered"] = true;
      Json pubs = Json::array();
      for (const auto& p : ch.history)
        if (p.offset > offset) pubs.push_back(Json{{"data", p.data}, {"offset", p.offset}});
      if (!pubs.empty()) result["publications"] = pubs;
    }
  }
  return result;
}

qint64 CentrifugoTestServer::publish(const QString& name, const Json& data) {
  Channel& ch = channel(name);
  // The first publication has offset 1. It is kept even when nobody is subscribed, so that a later
  // recovery finds it.
  const qint64 offset = ++ch.top;
  ch.history.push_back({offset, data});
  pushTo(name, Json{{"channel", toStd(name)}, {"pub", {{"data", data}, {"offset", offset}}}});
  return offset;
}

void CentrifugoTestServer::resetHistory(const QString& name) {
  Channel& ch = channel(name);
  ch.history.clear();
  // The top offset stays, so numbering goes on: after 6 comes 7. The new epoch makes recovery fail
  // even for a client that was at the top.
  ch.epoch = QStringLiteral("epoch-%1").arg(nextEpoch_++);
}

// Joins and leaves have no offset and stay out of the history, so a recovering client does not get
// them. The user named need not be connected.
void CentrifugoTestServer::pushJoin(const QString& name, const QString& user,
                                    const QString& client) {
  pushTo(name, Json{{"channel", toStd(name)},
                    {"join", {{"info", {{"user", toStd(user)}, {"client", toStd(client)}}}}}});
}

void CentrifugoTestServer::pushLeave(const QString& name, const QString& user,
                                     const QString& client) {
  pushTo(name, Json{{"channel", toStd(name)},
                    {"leave", {{"info", {{"user", toStd(user)}, {"client", toStd(client)}}}}}});
}

void CentrifugoTestServer::pushTo(const QString& name, const Json& push) {
  for (int index : subscribers(name)) send(index, Json{{"push", push}});
}

void CentrifugoTestServer::send(int index, const Json& reply) {
  sendRaw(index, QByteArray::fromStdString(reply.dump()));
}

void CentrifugoTestServer::sendRaw(int index, const QByteArray& frame) {
  Conn& c = conns_[size_t(index)];
  // A frame for a closed connection is dropped silently, so callers need not check first.
  if (c.open && c.socket) c.socket->sendTextMessage(QString::fromUtf8(frame));
}

void CentrifugoTestServer::closeConnection(int index, int code, const QString& reason) {
  Conn& c = conns_[size_t(index)];
  // The entry is marked closed by the disconnected handler, not here.
  if (c.open && c.socket) c.socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void CentrifugoTestServer::abortConnection(int index) {
  Conn& c = conns_[size_t(index)];
  // Drops the connection without a closing handshake, as a lost network would.
  if (c.open && c.socket) c.socket->abort();
}

// Connections already open go on; only new ones are turned away.
void CentrifugoTestServer::stopListening() { server_->close(); }

bool CentrifugoTestServer::resumeListening() {
  const bool ok = server_->listen(QHostAddress::LocalHost, port_);
  if (!ok) ADD_FAILURE() << "test server cannot listen again on port " << port_;
  return ok;
}

// Counts closed connections too, so waiting for 2 sees a client's reconnect after its first
// connection ended.
int CentrifugoTestServer::connectionCount() const { return int(conns_.size()); }

int CentrifugoTestServer::openConnectionCount() const {
  int n = 0;
  for (const auto& c : conns_) n += c.open ? 1 : 0;
  return n;
}

bool CentrifugoTestServer::isOpen(int index) const { return conns_.at(size_t(index)).open; }
QString CentrifugoTestServer::clientId(int index) const { return conns_.at(size_t(index)).client; }

// A negative `connection` means all of them. The commands then come grouped by connection, not in
// the order they arrived overall.
QList<Json> CentrifugoTestServer::commands(int connection) const {
  QList<Json> all;
  for (size_t i = 0; i < conns_.size(); ++i)
    if (connection < 0 || int(i) == connection) all << conns_[i].commands;
  return all;
}

QList<Json> CentrifugoTestServer::commands(const QString& method, int connection) const {
  QList<Json> matching;
  for (const Json& c : commands(connection))
    if (c.contains(toStd(method))) matching << c;
  return matching;
}

int CentrifugoTestServer::pongCount(int connection) const {
  int n = 0;
  for (size_t i = 0; i < conns_.size(); ++i)
    if (connection < 0 || int(i) == connection) n += conns_[i].pongs;
  return n;
}

QStringList CentrifugoTestServer::subscriptions(int index) const {
  QStringList names;
  for (const QString& n : conns_.at(size_t(index)).channels) names << n;
  return names;
}

QList<int> CentrifugoTestServer::subscribers(const QString& name) const {
  QList<int> list;
  for (size_t i = 0; i < conns_.size(); ++i)
    if (conns_[i].open && conns_[i].channels.contains(name)) list << int(i);
  return list;
}

// Turns the event loop in slices of 5 ms, because the server and its sockets need it to make
// progress. The predicate is checked before the clock, so it runs at least once even with a limit
// of 0.
bool CentrifugoTestServer::waitFor(const std::function<bool()>& predicate, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!predicate()) {
    if (timer.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

bool CentrifugoTestServer::waitForConnections(int count, int timeoutMs) {
  return waitFor([&] { return connectionCount() >= count; }, timeoutMs);
}

#include "moc_centrifugo_server.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
