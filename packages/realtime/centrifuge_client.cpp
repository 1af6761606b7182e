/*
 * Keeps one Centrifuge connection over a QWebSocket, with its token and subscriptions, going until
 * disconnect or a final refusal. An attempt fetches a token if needed, opens the socket and sends
 * the connect command; the accepted reply makes the client connected and sends the waiting
 * subscriptions. Incoming frames pass through onFrame to handleReply, which finds the command in
 * pending_ by id, or to handlePush. Lost, refused and ended connections meet in closeTransport,
 * which resets the shared state and either plans another attempt or stops. generation_ marks the
 * current attempt, so work left from an earlier one can recognise itself as stale.
 */
#include "realtime/centrifuge_client.h"

#include "common/deployment_settings.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "common/tls_defaults.h"
#include "realtime/realtime_frame.h"

#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QWebSocket>

#include <algorithm>

QString enumText(CentrifugeState state) {
  switch (state) {
    case CentrifugeState::disconnected:
      return QStringLiteral("disconnected");
    case CentrifugeState::connecting:
      return QStringLiteral("connecting");
    case CentrifugeState::connected:
      return QStringLiteral("connected");
  }
  return {};
}

QString enumText(CentrifugeSubscriptionState state) {
  switch (state) {
    case CentrifugeSubscriptionState::unsubscribed:
      return QStringLiteral("unsubscribed");
    case CentrifugeSubscriptionState::subscribing:
      return QStringLiteral("subscribing");
    case CentrifugeSubscriptionState::subscribed:
      return QStringLiteral("subscribed");
  }
  return {};
}

namespace {

// A missing key, a non-object and a value that is not a JSON boolean all read as false, so the
// number 1 does not count as true.
bool flag(const Json& object, const char* key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Gives a shared null instead of failing when the key is absent, so lookups can be nested. The
// result is a reference into the object passed in and must not outlive it.
const Json& member(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// Code 7 with the message "busy" gives "7 busy"; without a readable code the number is 0.
QString errorText(const Json& error) {
  return QStringLiteral("%1 %2")
      .arg(JsonFields(error).lenientInteger("code").value_or(0))
      .arg(JsonFields(error).textForm("message"));
}

}  // namespace

QByteArray CentrifugePublicationEvent::data() const {
  if (!json) return "null";
  // The replace handler matters: without it, dump throws on text that is not valid UTF-8.
  return QByteArray::fromStdString(json->dump(-1, ' ', false, Json::error_handler_t::replace));
}

// ---------------------------------------------------------------------------------------------
// Subscription

CentrifugeSubscription::CentrifugeSubscription(CentrifugeClient* client, QString channel)
    : client_(client), channel_(std::move(channel)) {
  resubscribeTimer_.setSingleShot(true);
  // Runs after a temporary refusal. The conditions drop the retry if the subscription was ended,
  // the connection was lost or a command is already under way. Naming client_ as the context
  // removes the handler when the client is destroyed, even if a caller still holds the
  // subscription.
  QObject::connect(&resubscribeTimer_, &QTimer::timeout, client_, [this] {
    if (state_ == CentrifugeSubscriptionState::subscribing &&
        client_->state() == CentrifugeState::connected && pendingCommand_ == 0)
      client_->sendSubscribe(this);
  });
}

void CentrifugeSubscription::subscribe() {
  if (state_ != CentrifugeSubscriptionState::unsubscribed) return;
  state_ = CentrifugeSubscriptionState::subscribing;
  resubscribeAttempts_ = 0;
  // Without a connection the state alone records the wish; handleConnectReply sends the command
  // once the server has accepted the client.
  if (client_->state() == CentrifugeState::connected) client_->sendSubscribe(this);
}

void CentrifugeSubscription::unsubscribe() {
  if (state_ == CentrifugeSubscriptionState::unsubscribed) return;
  // Both facts are read before the fields are reset, because they decide whether the server must
  // be told. A subscription that was only waiting for a connection or a retry has nothing to undo
  // there.
  const bool wasSubscribed = state_ == CentrifugeSubscriptionState::subscribed;
  const bool commandInFlight = pendingCommand_ != 0;
  state_ = CentrifugeSubscriptionState::unsubscribed;
  pendingCommand_ = 0;
  resubscribeTimer_.stop();
  // A subscribe command in flight may still succeed at the server: unsubscribe there too.
  if ((wasSubscribed || commandInFlight) && client_->state() == CentrifugeState::connected)
    client_->sendUnsubscribe(channel_);
  unsubscribed_.add(
      {channel_, CentrifugeCodes::unsubscribeCalled, QStringLiteral("unsubscribe called")});
}

// ---------------------------------------------------------------------------------------------
// Client

CentrifugeClient::CentrifugeClient(QUrl url, CentrifugeConfig config, QObject* parent)
    : QObject(parent), url_(std::move(url)), config_(std::move(config)), token_(config_.token) {
  // Each timer fires once per start and is started again by the step that needs it. closeTransport
  // stops the connect, ping and refresh timers, so one left from an old connection cannot end the
  // next.
  connectTimer_.setSingleShot(true);
  reconnectTimer_.setSingleShot(true);
  pingTimer_.setSingleShot(true);
  refreshTimer_.setSingleShot(true);
  // Covers the time from opening the socket to the connect reply. The token request is not
  // included, as openTransport starts this timer after the token has arrived.
  QObject::connect(&connectTimer_, &QTimer::timeout, this, [this] {
    error_.add({QStringLiteral("connection timed out")});
    closeTransport(CentrifugeCodes::commandTimeout, QStringLiteral("connect timeout"), true);
  });
  QObject::connect(&reconnectTimer_, &QTimer::timeout, this, [this] {
    if (state_ == CentrifugeState::connecting)
      detachLogged(startAttempt(), "centrifuge connect attempt");
  });
  QObject::connect(&pingTimer_, &QTimer::timeout, this, [this] {
    closeTransport(CentrifugeCodes::noPing, QStringLiteral("no ping"), true);
  });
  QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { refreshToken(); });
}

// Ends without raising events, since closeTransport is not involved. dropSocket disconnects the
// socket's signals before closing it, so the close cannot call back into a client that is being
// destroyed.
CentrifugeClient::~CentrifugeClient() {
  ++generation_;
  for (auto& [id, cmd] : pending_) delete cmd.timer;
  pending_.clear();
  dropSocket();
}

// Picks a random delay between min and min plus a ceiling that doubles with each attempt, and caps
// it at max. With min 500 and max 20000, attempt 3 has the ceiling 4000 and gives 500 to 4500;
// from attempt 6 on the ceiling itself is 20000. The spread keeps many clients from returning at
// the same moment.
Milliseconds CentrifugeClient::backoff(int attempt, Milliseconds min, Milliseconds max) {
  // The counter goes on growing through a long outage; the clamp keeps the shift below within the
  // range of a 64-bit integer.
  attempt = std::clamp(attempt, 0, 31);
  const double ceiling =
      std::min(double(max.count()), double(min.count()) * double(1ll << attempt));
  const qint64 interval = qint64(QRandomGenerator::global()->bounded(ceiling + 1.0));
  return Milliseconds(std::min<qint64>(max.count(), min.count() + interval));
}

std::vector<Json> CentrifugeClient::decodeFrame(
    const QByteArray& frame, const std::function<void(const QString&)>& badLine) {
  return realtime_frame::decodeFrame(frame, badLine);
}

// Does nothing unless the client is disconnected. The task ends once the attempt has been
// launched, not when the connection stands; success is told by the connected_ event.
QCoro::Task<void> CentrifugeClient::connect() {
  if (state_ != CentrifugeState::disconnected) co_return;
  state_ = CentrifugeState::connecting;
  reconnectAttempts_ = 0;
  expiredTokenRefusals_ = 0;
  detachLogged(startAttempt(), "centrifuge connect attempt");
}

QCoro::Task<void> CentrifugeClient::disconnect() {
  if (state_ == CentrifugeState::disconnected) co_return;
  // This also ends an attempt in progress: closeTransport stops the reconnect timer and makes a
  // token request that is still awaited stale.
  closeTransport(CentrifugeCodes::disconnectCalled, QStringLiteral("disconnect called"), false);
}

std::shared_ptr<CentrifugeSubscription> CentrifugeClient::getSubscription(
    const QString& channel) const {
  auto it = subscriptions_.find(channel);
  return it == subscriptions_.end() ? nullptr : it->second;
}

std::shared_ptr<CentrifugeSubscription> CentrifugeClient::newSubscription(const QString& channel) {
  if (subscriptions_.contains(channel))
    throw CentrifugeDuplicateSubscriptionError("a subscription to this channel exists already");
  std::shared_ptr<CentrifugeSubscription> sub(new CentrifugeSubscription(this, channel));
  // Records the order of creation, which the map keyed by channel does not keep;
  // handleConnectReply sorts by it before subscribing again.
  sub->sequence_ = nextSubscription_++;
  subscriptions_.emplace(channel, sub);
  return sub;
}

QCoro::Task<void> CentrifugeClient::removeSubscription(
    std::shared_ptr<CentrifugeSubscription> subscription) {
  if (!subscription) co_return;
  auto it = subscriptions_.find(subscription->channel());
  // A subscription already removed, or since replaced by another on the same channel, is left
  // alone.
  if (it == subscriptions_.end() || it->second != subscription) co_return;
  // Erasing first means the channel is free for newSubscription by the time unsubscribe raises its
  // event. The shared pointer held by this coroutine keeps the object alive until then.
  subscriptions_.erase(it);
  subscription->unsubscribe();
}

QCoro::Task<void> CentrifugeClient::startAttempt() {
  // While a token is awaited the client may be destroyed, disconnected or started again. The
  // QPointer detects the first and this number the others, because closeTransport and each new
  // attempt raise it. A coroutine that finds either changed leaves without touching the client.
  const quint64 generation = ++generation_;
  QPointer<CentrifugeClient> self(this);
  // A cached token is reused across reconnects until the server calls it expired. Without getToken
  // the configured token is used as it is, even when empty.
  if ((token_.isEmpty() || refreshRequired_) && config_.getToken) {
    QString token;
    try {
      token = co_await config_.getToken();
    } catch (const CentrifugeUnauthorizedError&) {
      if (!self || generation != generation_) co_return;
      // An unauthorized answer is final: no retry follows, and closeTransport also forgets the
      // cached token.
      closeTransport(CentrifugeCodes::unauthorized, QStringLiteral("unauthorized"), false);
      co_return;
    } catch (const std::exception& e) {
      if (!self || generation != generation_) co_return;
      error_.add({QStringLiteral("connection token: %1").arg(QString::fromUtf8(e.what()))});
      // No socket is open at this point, so the retry is planned directly instead of through
      // closeTransport.
      scheduleReconnect(false);
      co_return;
    } catch (...) {
      if (!self || generation != generation_) co_return;
      error_.add({QStringLiteral("connection token: unknown error")});
      scheduleReconnect(false);
      co_return;
    }
    if (!self || generation != generation_ || state_ != CentrifugeState::connecting) co_return;
    token_ = token;
    refreshRequired_ = false;
  }
  openTransport();
}

void CentrifugeClient::openTransport() {
  dropSocket();
  socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  // Both limits are set because one message may consist of several frames. Going over them closes
  // the socket with CloseCodeTooMuchData, which onTransportClosed handles separately.
  socket_->setMaxAllowedIncomingMessageSize(quint64(config_.maxFrameBytes));
  socket_->setMaxAllowedIncomingFrameSize(quint64(config_.maxFrameBytes));
  if (url_.scheme() == QLatin1String("wss")) {
    // The process's authorities are in place before any connection starts (at once, unless the
    // start is still reading the system's list).
    ensureProcessTls();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const auto& extra = DeploymentSettings::current().extraCaCertificates;
    // The extra authorities are added to the default ones and do not replace them.
    if (!extra.isEmpty()) ssl.addCaCertificates(extra);
    socket_->setSslConfiguration(ssl);
  }
  // The handlers capture the socket they were made for and compare it with socket_, so a late
  // signal from a dropped socket is ignored.
  QWebSocket* socket = socket_;
  QObject::connect(socket, &QWebSocket::connected, this, [this, socket] {
    if (socket == socket_) onTransportConnected();
  });
  QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
    if (socket == socket_) onTransportClosed();
  });
  QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                   [this, socket](QAbstractSocket::SocketError) {
                     // Failures before the handshake completed end the attempt; later ones also end
                     // in `disconnected`, which finds this socket gone.
                     if (socket == socket_ && socket->state() != QAbstractSocket::ConnectedState)
                       QMetaObject::invokeMethod(
                           this,
                           [this, socket] {
                             // The comparison is repeated because this call is queued: the socket
                             // may have been dropped between the error and now.
                             if (socket == socket_) onTransportClosed();
                           },
                           Qt::QueuedConnection);
                   });
  QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                   [this, socket](const QString& text) {
                     if (socket == socket_) onFrame(text);
                   });
  QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                   [this, socket](const QByteArray&) {
                     if (socket == socket_) error_.add({QStringLiteral("binary frame ignored")});
                   });
  connectTimer_.start(config_.timeout);
  socket_->open(url_);
}

// An open socket is not yet a connection in the sense of state_, which stays connecting until the
// server accepts the command sent here.
void CentrifugeClient::onTransportConnected() {
  Json params = Json::object();
  if (!token_.isEmpty()) params["token"] = toStd(token_);
  if (!config_.name.isEmpty()) params["name"] = toStd(config_.name);
  if (!config_.version.isEmpty()) params["version"] = toStd(config_.version);
  Json subs = Json::object();
  // Recoverable server-side channels are named with their last position, so that the server can
  // send what was missed. A channel at offset 41 goes out with recover true and offset 41; a zero
  // offset and an empty epoch are left out.
  for (const auto& [channel, sub] : serverSubs_) {
    if (!sub.recoverable) continue;
    Json s = {{"recover", true}};
    if (sub.offset) s["offset"] = sub.offset;
    if (!sub.epoch.isEmpty()) s["epoch"] = toStd(sub.epoch);
    subs[toStd(channel)] = std::move(s);
  }
  if (!subs.empty()) params["subs"] = std::move(subs);
  sendCommand("connect", std::move(params), [this](const Json& reply) {
    connectTimer_.stop();
    if (reply.contains("error")) {
      const Json& err = reply["error"];
      const int code = int(JsonFields(err).lenientInteger("code").value_or(0));
      const QString message = JsonFields(err).textForm("message");
      if (code == CentrifugeCodes::tokenExpired && config_.getToken) {
        refreshRequired_ = true;
        // The first refusal gets a fresh token and a new attempt at once. A server that keeps
        // refusing fresh tokens (a clock that is off, say) is met with the usual back-off from the
        // second refusal in a row on, instead of a busy loop of token requests and connects.
        closeTransport(code, message, true, expiredTokenRefusals_++ == 0);
      } else if (flag(err, "temporary")) {
        error_.add({QStringLiteral("connect: %1").arg(errorText(err))});
        closeTransport(code, message, true);
      } else {
        // Other refusals are final: the client stays disconnected until connect is called again.
        // An expired token also ends here if there is no getToken and the error is not marked
        // temporary.
        error_.add({QStringLiteral("connect: %1").arg(errorText(err))});
        closeTransport(code, message, false);
      }
      return;
    }
    handleConnectReply(member(reply, "connect"));
  });
}

void CentrifugeClient::handleConnectReply(const Json& result) {
  // The counters are reset only by an accepted connect command. A server that opens sockets but
  // refuses the command is therefore still met with growing delays.
  reconnectAttempts_ = 0;
  expiredTokenRefusals_ = 0;
  state_ = CentrifugeState::connected;
  clientId_ = JsonFields(result).textForm("client");
  if (flag(result, "expires"))
    scheduleRefresh(JsonFields(result).lenientInteger("ttl").value_or(0));
  std::vector<CentrifugeSubscription*> waiting;
  // closeTransport puts subscribed channels back to subscribing, so this one check finds both new
  // subscriptions and those lost with the previous connection.
  for (auto& [channel, sub] : subscriptions_)
    if (sub->state_ == CentrifugeSubscriptionState::subscribing) waiting.push_back(sub.get());
  std::sort(waiting.begin(), waiting.end(),
            [](auto* a, auto* b) { return a->sequence_ < b->sequence_; });
  for (auto* sub : waiting) sendSubscribe(sub);
  connected_.add({clientId_});
  handleServerSubs(member(result, "subs"));
  const qint64 ping = JsonFields(result).lenientInteger("ping").value_or(0);
  if (ping > 0) {
    // The server states its ping interval in seconds.
    pingInterval_ = Milliseconds(ping * 1000);
    sendPong_ = flag(result, "pong");
    restartPingWatch();
  } else {
    pingInterval_ = Milliseconds(0);
  }
}

void CentrifugeClient::handleServerSubs(const Json& subs) {
  // The set is built from the reply alone, so channels that the server no longer lists are
  // forgotten.
  std::map<QString, ServerSub> next;
  if (subs.is_object()) {
    for (auto it = subs.begin(); it != subs.end(); ++it) {
      const QString channel = fromStd(it.key());
      const Json& result = it.value();
      ServerSub sub;
      sub.recoverable = flag(result, "recoverable");
      sub.offset = JsonFields(result).lenientInteger("offset").value_or(0);
      sub.epoch = JsonFields(result).textForm("epoch");
      next[channel] = sub;
      serverSubscribed_.add({channel, flag(result, "was_recovering"), flag(result, "recovered")});
      // deliverPublication looks the channel up in serverSubs_ and moves its offset there. Without
      // this assignment, publications of a newly listed channel would be dropped; without the copy
      // back after the loop, the moved offset would be lost.
      serverSubs_ = next;  // publications below move the position
      const Json& pubs = member(result, "publications");
      if (pubs.is_array())
        for (const Json& pub : pubs) deliverPublication(channel, pub, nullptr);
      next = serverSubs_;
    }
  }
  serverSubs_ = std::move(next);
}

void CentrifugeClient::sendSubscribe(CentrifugeSubscription* sub) {
  Json params = {{"channel", toStd(sub->channel_)}};
  // Set once a reply has called the channel recoverable. The command then carries the position of
  // the last publication seen, so that the server can fill the gap.
  if (sub->recover_) {
    params["recover"] = true;
    if (sub->offset_) params["offset"] = sub->offset_;
    if (!sub->epoch_.isEmpty()) params["epoch"] = toStd(sub->epoch_);
  }
  // The weak pointer keeps a waiting command from holding a removed subscription alive.
  std::weak_ptr<CentrifugeSubscription> weak = getSubscription(sub->channel_);
  sub->pendingCommand_ =
      sendCommand("subscribe", std::move(params), [this, weak](const Json& reply) {
        // A subscription removed meanwhile has already sent its unsubscribe command.
        if (auto s = weak.lock()) handleSubscribeReply(s.get(), reply);
      });
}

void CentrifugeClient::handleSubscribeReply(CentrifugeSubscription* sub, const Json& reply) {
  sub->pendingCommand_ = 0;
  // The reply to a command sent before unsubscribe is ignored while the subscription stays
  // unsubscribed.
  if (sub->state_ != CentrifugeSubscriptionState::subscribing) return;
  if (reply.contains("error")) {
    const Json& err = reply["error"];
    sub->error_.add({QStringLiteral("subscribe: %1").arg(errorText(err))});
    if (flag(err, "temporary")) {
      // The state remains subscribing, so either this timer or the next accepted connect sends the
      // command again.
      sub->resubscribeTimer_.start(backoff(sub->resubscribeAttempts_++, config_.minReconnectDelay,
                                           config_.maxReconnectDelay));
      return;
    }
    // A lasting refusal takes the subscription out of the reconnect cycle; it takes another
    // subscribe call to try again.
    sub->state_ = CentrifugeSubscriptionState::unsubscribed;
    sub->unsubscribed_.add({sub->channel_, int(JsonFields(err).lenientInteger("code").value_or(0)),
                            JsonFields(err).textForm("message")});
    return;
  }
  const Json& result = member(reply, "subscribe");
  sub->state_ = CentrifugeSubscriptionState::subscribed;
  sub->resubscribeAttempts_ = 0;
  if (flag(result, "recoverable")) {
    sub->recover_ = true;
    sub->offset_ = JsonFields(result).lenientInteger("offset").value_or(0);
    sub->epoch_ = JsonFields(result).textForm("epoch");
  } else {
    sub->recover_ = false;
  }
  // Raised ahead of the recovered publications, so listeners know whether the gap was filled
  // before the missed messages arrive.
  sub->subscribed_.add({sub->channel_, flag(result, "was_recovering"), flag(result, "recovered")});
  const Json& pubs = member(result, "publications");
  if (pubs.is_array())
    for (const Json& pub : pubs) deliverPublication(sub->channel_, pub, sub);
}

void CentrifugeClient::sendUnsubscribe(const QString& channel) {
  // The subscription may be gone when the reply comes, so the handler keeps the channel name and
  // reports a failure through the client's own error_ event.
  sendCommand("unsubscribe", Json{{"channel", toStd(channel)}}, [this, channel](const Json& reply) {
    if (reply.contains("error"))
      error_.add({QStringLiteral("unsubscribe %1: %2").arg(channel, errorText(reply["error"]))});
  });
}

// Moves the payload out of pub instead of copying it; offset and epoch stay readable there
// afterwards. The event's offset is assigned only from a number, so a publication without one
// leaves the stored position where it was.
CentrifugePublicationEvent CentrifugeClient::takePublication(const QString& channel, Json& pub) {
  CentrifugePublicationEvent event;
  event.channel = channel;
  Json data;
  if (pub.is_object()) {
    auto it = pub.find("data");
    if (it != pub.end()) data = std::move(*it);
  }
  event.json = std::make_shared<const Json>(std::move(data));
  const Json& offset = member(pub, "offset");
  if (offset.is_number()) event.offset = lenientInteger(offset).value_or(0);
  return event;
}

// A null sub stands for a server-side subscription. pub is taken by value because takePublication
// empties it.
void CentrifugeClient::deliverPublication(const QString& channel, Json pub,
                                          CentrifugeSubscription* sub) {
  CentrifugePublicationEvent event = takePublication(channel, pub);
  if (sub) {
    // The offset has to be read before the next line moves the event away.
    if (event.offset) sub->offset_ = *event.offset;
    sub->publication_.add(std::move(event));
  } else {
    auto it = serverSubs_.find(channel);
    // A publication for a channel that neither side has subscribed is dropped.
    if (it == serverSubs_.end()) return;
    if (event.offset) it->second.offset = *event.offset;
    const Json& epoch = member(pub, "epoch");
    if (epoch.is_string()) it->second.epoch = textForm(epoch);
    serverPublication_.add(std::move(event));
  }
}

// Builds a frame such as {"id":3,"subscribe":{"channel":"news"}} and keeps onReply under the id
// until handleReply finds it. A command left unanswered for config_.timeout ends the whole
// connection, which is then opened again.
quint64 CentrifugeClient::sendCommand(const char* method, Json params,
                                      std::function<void(const Json&)> onReply) {
  const quint64 id = nextCommandId_++;
  Json command = Json::object();
  command["id"] = id;
  command[method] = std::move(params);
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, this, [this, id] {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    error_.add({QStringLiteral("command %1 timed out").arg(id)});
    closeTransport(CentrifugeCodes::commandTimeout, QStringLiteral("command timeout"), true);
  });
  timer->start(config_.timeout);
  pending_.emplace(id, PendingCommand{std::move(onReply), timer});
  sendRaw(QByteArray::fromStdString(command.dump()));
  return id;
}

void CentrifugeClient::sendRaw(const QByteArray& frame) {
  // Without a valid socket the frame is dropped quietly; its command stays in pending_ until it
  // times out or the transport is closed.
  if (socket_ && socket_->isValid()) socket_->sendTextMessage(QString::fromUtf8(frame));
}

void CentrifugeClient::onFrame(const QString& text) {
  // One frame may carry several replies. If handling one of them ends the connection, the rest
  // belong to the old one and are skipped, even if a new socket already exists.
  const quint64 generation = generation_;
  auto replies = decodeFrame(text.toUtf8(), [](const QString& problem) {
    consoleLog(QStringLiteral("realtime frame dropped: %1").arg(problem));
  });
  for (Json& reply : replies) {
    if (generation != generation_ || !socket_) return;  // a reply ended this transport
    // An exception costs only the reply that caused it; the loop goes on with the next.
    try {
      const Json& id = member(reply, "id");
      if (id.is_number() && lenientInteger(id).value_or(0) > 0) {
        handleReply(reply);
      } else if (reply.contains("push")) {
        handlePush(reply["push"]);
      } else {
        // An empty reply is the server's ping.
        if (sendPong_) sendRaw("{}");
        // Only the server's pings extend the deadline. Publications and command replies do not
        // reach this branch.
        restartPingWatch();
      }
    } catch (const std::exception& e) {
      consoleLog(
          QStringLiteral("realtime reply dropped: %1").arg(QString::fromUtf8(e.what()).left(120)));
    }
  }
}

void CentrifugeClient::handleReply(const Json& reply) {
  const quint64 id = quint64(lenientInteger(reply["id"]).value_or(0));
  auto it = pending_.find(id);
  if (it == pending_.end()) {
    consoleLog(QStringLiteral("realtime reply to unknown command %1 dropped").arg(id));
    return;
  }
  // The entry is taken out before the callback runs, because the callback may send further
  // commands or close the transport, and both change pending_.
  PendingCommand command = std::move(it->second);
  pending_.erase(it);
  delete command.timer;
  command.onReply(reply);
}

void CentrifugeClient::handlePush(Json& push) {
  const QString channel = JsonFields(push).textForm("channel");
  auto subIt = subscriptions_.find(channel);
  // A client-side subscription takes precedence over a server-side one on the same channel; null
  // selects the server-side handling below.
  CentrifugeSubscription* sub = subIt == subscriptions_.end() ? nullptr : subIt->second.get();
  if (push.contains("pub")) {
    if (sub) {
      // Publications that arrive before the subscribe reply or after unsubscribe are dropped.
      if (sub->state_ == CentrifugeSubscriptionState::subscribed)
        deliverPublication(channel, std::move(push["pub"]), sub);
    } else {
      deliverPublication(channel, std::move(push["pub"]), nullptr);
    }
  } else if (push.contains("join") || push.contains("leave")) {
    const bool join = push.contains("join");
    const Json& info = member(member(push, join ? "join" : "leave"), "info");
    CentrifugeJoinLeaveEvent event{channel, JsonFields(info).textForm("user"),
                                   JsonFields(info).textForm("client")};
    if (sub) {
      (join ? sub->join_ : sub->leave_).add(std::move(event));
    } else if (serverSubs_.contains(channel)) {
      (join ? join_ : leave_).add(std::move(event));
    }
  } else if (push.contains("unsubscribe")) {
    const Json& u = push["unsubscribe"];
    const int code = int(JsonFields(u).lenientInteger("code").value_or(0));
    if (sub) {
      // Codes from 2500 ask the client to subscribe again.
      if (code >= 2500) {
        // Code 2500 turns a subscribed channel back to subscribing and sends the command at once.
        // Code 2000 goes to the other branch, which ends the subscription and stops its retry.
        if (sub->state_ == CentrifugeSubscriptionState::subscribed) {
          sub->state_ = CentrifugeSubscriptionState::subscribing;
          sendSubscribe(sub);
        }
      } else if (sub->state_ != CentrifugeSubscriptionState::unsubscribed) {
        sub->state_ = CentrifugeSubscriptionState::unsubscribed;
        sub->resubscribeTimer_.stop();
        sub->unsubscribed_.add({channel, code, JsonFields(u).textForm("reason")});
      }
    } else {
      // This also keeps the channel out of the recovery list in the next connect command.
      serverSubs_.erase(channel);
    }
  } else if (push.contains("subscribe")) {
    if (!sub) {
      const Json& s = push["subscribe"];
      ServerSub server;
      server.recoverable = flag(s, "recoverable");
      server.offset = JsonFields(s).lenientInteger("offset").value_or(0);
      server.epoch = JsonFields(s).textForm("epoch");
      serverSubs_[channel] = server;
      serverSubscribed_.add({channel, false, false});
    }
  } else if (push.contains("disconnect")) {
    const Json& d = push["disconnect"];
    const int code = int(JsonFields(d).lenientInteger("code").value_or(0));
    // Codes 3500 to 3999 and 4500 to 4999 forbid a reconnect; 3000 or 4000, for example, allow
    // one.
    const bool reconnect = !((code >= 3500 && code < 4000) || (code >= 4500 && code < 5000));
    closeTransport(code, JsonFields(d).textForm("reason"), reconnect);
  }
}

void CentrifugeClient::onTransportClosed() {
  if (!socket_) return;
  int code = int(socket_->closeCode());
  QString reason = socket_->closeReason();
  bool reconnect = true;
  if (!reason.isEmpty()) {
    // A server may put {"reason": ..., "reconnect": ...} into the close reason.
    auto advice = parseJson(reason.toUtf8());
    // The advice in the reason outranks the code: with "reconnect": true even code 3500 leads to
    // another attempt. A value that is not a boolean counts as false.
    if (advice && advice->is_object() && (*advice).contains("reconnect")) {
      reason = JsonFields(*advice).textForm("reason");
      reconnect = flag(*advice, "reconnect");
    } else if ((code >= 3500 && code < 4000) || (code >= 4500 && code < 5000)) {
      reconnect = false;
    }
  }
  // Codes below 3000 belong to the WebSocket protocol itself and not to the application, so they
  // are replaced by the client's own. A normal closure with 1000 becomes transportClosed.
  if (code < 3000) {
    if (code == QWebSocketProtocol::CloseCodeTooMuchData) {
      // Logged, then opened again: one oversized frame should not end the live channel.
      consoleLog(QStringLiteral("realtime frame over the size limit, reconnecting"));
      reason = QStringLiteral("message size limit exceeded");
      code = CentrifugeCodes::messageSizeLimit;
    } else {
      code = CentrifugeCodes::transportClosed;
      reason = QStringLiteral("transport closed");
    }
  }
  closeTransport(code, reason, reconnect);
}

void CentrifugeClient::closeTransport(int code, const QString& reason, bool reconnect,
                                      bool immediate) {
  // A second disconnect therefore raises no second event.
  if (state_ == CentrifugeState::disconnected) return;
  const bool wasConnected = state_ == CentrifugeState::connected;
  // Raised first, so that an awaited token request and the remaining replies of the current frame
  // count as stale from here on.
  ++generation_;
  connectTimer_.stop();
  pingTimer_.stop();
  refreshTimer_.stop();
  failPendingCommands();
  for (auto& [channel, sub] : subscriptions_) {
    sub->resubscribeTimer_.stop();
    // The wish to be subscribed survives, even a final disconnect: the next accepted connect sends
    // these channels again. No unsubscribed event is raised for them.
    if (sub->state_ == CentrifugeSubscriptionState::subscribed)
      sub->state_ = CentrifugeSubscriptionState::subscribing;
  }
  dropSocket();
  // A token kept here would be reused by the next connect without asking getToken for a new one.
  if (code == CentrifugeCodes::unauthorized && !reconnect) token_.clear();
  if (reconnect) {
    state_ = CentrifugeState::connecting;
    // A lost connection is reported as such; a failed attempt to open one only as an error.
    if (wasConnected)
      disconnected_.add({code, reason, true});
    else
      error_.add({QStringLiteral("connection failed: %1 %2").arg(code).arg(reason)});
    scheduleReconnect(immediate);
  } else {
    state_ = CentrifugeState::disconnected;
    reconnectTimer_.stop();
    disconnected_.add({code, reason, false});
  }
}

void CentrifugeClient::scheduleReconnect(bool immediate) {
  state_ = CentrifugeState::connecting;
  // An immediate attempt does not raise the counter, so the delayed one after it still begins at
  // the lowest back-off step.
  const Milliseconds delay = immediate ? Milliseconds(0)
                                       : backoff(reconnectAttempts_++, config_.minReconnectDelay,
                                                 config_.maxReconnectDelay);
  // Even a zero delay passes through the event loop, so the new attempt starts only after
  // closeTransport has finished.
  reconnectTimer_.start(delay);
}

std::optional<Milliseconds> CentrifugeClient::pendingReconnectDelay() const {
  if (!reconnectTimer_.isActive()) return std::nullopt;
  // The full delay that was chosen, not the time still left.
  return Milliseconds(reconnectTimer_.interval());
}

// The reply handlers of dropped commands are not called. The subscriptions' command ids are
// cleared as well; otherwise the resubscribe timer would go on taking a command for sent and hold
// back the retry.
void CentrifugeClient::failPendingCommands() {
  auto pending = std::exchange(pending_, {});
  for (auto& [id, cmd] : pending) delete cmd.timer;
  for (auto& [channel, sub] : subscriptions_) sub->pendingCommand_ = 0;
}

void CentrifugeClient::restartPingWatch() {
  // With pings every 25 seconds and an allowed delay of 10, the connection is given up after 35
  // seconds without one. An interval of 0 leaves the watch off.
  if (pingInterval_.count() > 0) pingTimer_.start(pingInterval_ + config_.maxServerPingDelay);
}

void CentrifugeClient::scheduleRefresh(qint64 ttlSeconds) {
  // 2147483 is the largest number of whole seconds whose milliseconds still fit a 32-bit timer
  // interval. A longer lifetime is refreshed early, after about 24 days, and a negative one at
  // once.
  refreshTimer_.start(Milliseconds(std::clamp<qint64>(ttlSeconds, 0, 2147483) * 1000));
}

QCoro::Task<void> CentrifugeClient::refreshToken() {
  if (state_ != CentrifugeState::connected || !config_.getToken) co_return;
  // The number is only compared here, not raised as in startAttempt, because the connection stays
  // in use while the token is fetched.
  const quint64 generation = generation_;
  QPointer<CentrifugeClient> self(this);
  QString token;
  try {
    token = co_await config_.getToken();
  } catch (const CentrifugeUnauthorizedError&) {
    if (!self || generation != generation_) co_return;
    closeTransport(CentrifugeCodes::unauthorized, QStringLiteral("unauthorized"), false);
    co_return;
  } catch (...) {
    if (!self || generation != generation_) co_return;
    error_.add({QStringLiteral("refresh token: failed, retrying")});
    // Attempt 0 with these limits gives a delay of 5 to 10 seconds, and it does not grow when the
    // refresh fails repeatedly.
    refreshTimer_.start(backoff(0, Milliseconds(5000), Milliseconds(10000)));
    co_return;
  }
  if (!self || generation != generation_) co_return;
  // Stored before the server has answered, so a reconnect in the meantime already uses the new
  // token.
  token_ = token;
  sendCommand("refresh", Json{{"token", toStd(token)}}, [this](const Json& reply) {
    if (reply.contains("error")) {
      const Json& err = reply["error"];
      error_.add({QStringLiteral("refresh: %1").arg(errorText(err))});
      if (flag(err, "temporary")) {
        refreshTimer_.start(backoff(0, Milliseconds(5000), Milliseconds(10000)));
      } else {
        // A lasting refusal ends the connection for good, with no new attempt.
        closeTransport(int(JsonFields(err).lenientInteger("code").value_or(0)),
                       JsonFields(err).textForm("message"), false);
      }
      return;
    }
    const Json& result = member(reply, "refresh");
    // Each accepted refresh plans the next from its own lifetime; without the expires flag the
    // cycle stops.
    if (flag(result, "expires"))
      scheduleRefresh(JsonFields(result).lenientInteger("ttl").value_or(0));
  });
}

void CentrifugeClient::dropSocket() {
  if (!socket_) return;
  // socket_ is cleared and the signals are disconnected before the close, since closing can emit
  // disconnected and would otherwise lead back into onTransportClosed.
  QWebSocket* socket = std::exchange(socket_, nullptr);
  socket->disconnect(this);
  if (socket->state() != QAbstractSocket::UnconnectedState) socket->close();
  // Deletion is deferred because this may run inside one of the socket's own signals, for example
  // while a received frame is being handled.
  socket->deleteLater();
}

#include "moc_centrifuge_client.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
