/*
 * Runs an in-process signalling service: a TLS listener takes connections, `routeRequest` looks at
 * the HTTP path and passes the rest to a WebSocket server, and `onConnection` verifies the signed
 * token before it adds a participant. After that, binary frames go through `onRequest`, which
 * records them and updates the participant, and `onClosed` handles the end of the socket. The
 * shared state is `participants_`: entries are appended and later marked as departed, not erased,
 * so pointers into the deque stay valid and past sessions can still be inspected. Changes reach
 * the rest of the room through `announce`, which recognises the changed participant by address and
 * so must be given the stored entry.
 */
#include "support/livekit_server.h"

#include "support/sdp_edits.h"
#include "support/test_certificates.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSslServer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <memory>

namespace {
// Tokens carry unpadded URL-safe base64. `token` and `verify` both encode through here, which is
// what lets `verify` compare signatures as text.
QByteArray base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
// Qt takes the message first and the key second; swapping the two would still compile and give a
// different signature.
QByteArray hs256(const QByteArray& data, const QByteArray& secret) {
  return QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha256);
}
// Anything but "agent", an empty kind included, counts as a standard participant.
livekit::ParticipantInfo::Kind kindOf(const QString& kind) {
  return kind == QLatin1String("agent") ? livekit::ParticipantInfo::AGENT
                                        : livekit::ParticipantInfo::STANDARD;
}
}  // namespace

LiveKitTestServer::LiveKitTestServer(QObject* parent)
    : LiveKitTestServer(TestCertificates::get().serverConfiguration(), parent) {}

LiveKitTestServer::LiveKitTestServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent), secret_("test-room-secret-of-32-bytes-min") {
  listen(tls);
}

// The participants' sockets are detached before anything closes, so a `disconnected` signal during
// teardown cannot run `onClosed` and announce departures from a server that is being destroyed.
LiveKitTestServer::~LiveKitTestServer() {
  for (auto& p : participants_)
    if (p.socket) p.socket->disconnect(this);
  listener_->close();
  server_->close();
}

void LiveKitTestServer::listen(const QSslConfiguration& tls) {
  // TLS is ours; the WebSocket server only takes the handshakes passed to it.
  server_ =
      new QWebSocketServer(QStringLiteral("livekit-test"), QWebSocketServer::NonSecureMode, this);
  // Fires once a handshake passed in by `routeRequest` has completed; this server never listens on
  // a port itself.
  connect(server_, &QWebSocketServer::newConnection, this, &LiveKitTestServer::onConnection);
  listener_ = new QSslServer(this);
  listener_->setSslConfiguration(tls);
  // Port 0 lets the system pick a free port, so servers can run side by side; `port` and `url`
  // report the one chosen.
  if (!listener_->listen(QHostAddress::LocalHost, 0)) qFatal("the room server cannot listen");
  // One signal may stand for several waiting connections, so the loop takes sockets until none is
  // left.
  connect(listener_, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) routeRequest(socket);
  });
}

void LiveKitTestServer::routeRequest(QTcpSocket* socket) {
  socket->setParent(this);
  // The request line decides: the newer signalling path "/rtc/v1" is not served (404, as by a
  // server that predates it, so clients fall back to "/rtc"); every other request goes on to the
  // WebSocket handshake.
  auto routed = std::make_shared<QMetaObject::Connection>();
  // The handler has to disconnect itself, but its connection exists only after the lambda is made.
  // The shared holder is captured empty and filled in by the `connect` below.
  auto route = [this, socket, routed] {
    // The request line may arrive in pieces; until its newline is there, nothing is decided and
    // the next `readyRead` tries again.
    if (!socket->canReadLine()) return;
    // Routing happens once per socket. Left connected, the handler would run again on later bytes,
    // which belong to the WebSocket server.
    QObject::disconnect(*routed);
    // Peeking leaves the bytes in the socket, because the WebSocket handshake must still read the
    // whole request, this line included.
    const QByteArray line = socket->peek(1024).split('\n').first();
    // For "GET /rtc?auto_subscribe=0 HTTP/1.1" this gives "/rtc?auto_subscribe=0". A line without
    // a space gives an empty path, which goes on to the handshake.
    const QByteArray path = line.split(' ').value(1);
    if (path.startsWith("/rtc/v1")) {
      socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      // Closes only after the response written above has been flushed.
      socket->disconnectFromHost();
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      return;
    }
    server_->handleConnection(socket);
  };
  *routed = connect(socket, &QTcpSocket::readyRead, this, route);
  // The request may have arrived before `readyRead` was connected, and no new signal would come
  // for it. The holder is already filled here, so the handler can disconnect itself in this direct
  // call too.
  route();
}

quint16 LiveKitTestServer::port() const { return listener_->serverPort(); }

QString LiveKitTestServer::url() const { return QStringLiteral("wss://127.0.0.1:%1").arg(port()); }

// Builds a JSON Web Token of three parts joined by dots: header, claims and signature. What is set
// here must match what `verify` reads back: the room and "roomJoin" sit under "video", the
// identity is "sub".
QString LiveKitTestServer::token(const Grant& grant) const {
  QJsonObject video{{"room", grant.room},
                    {"roomJoin", true},
                    {"canPublish", true},
                    {"canSubscribe", true},
                    {"canPublishData", true}};
  QJsonObject attributes;
  for (auto it = grant.attributes.begin(); it != grant.attributes.end(); ++it)
    attributes.insert(it.key(), it.value());
  // Both time limits derive from one reading of the clock. A negative `ttlSeconds` makes a token
  // that is already expired: with -1, "exp" is one second in the past and `verify` refuses it.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  QJsonObject claims{{"iss", "test-key"},
                     {"sub", grant.identity},
                     {"name", grant.name},
                     {"kind", grant.kind.isEmpty() ? QStringLiteral("standard") : grant.kind},
                     {"attributes", attributes},
                     {"nbf", now - 10},
                     {"exp", now + grant.ttlSeconds},
                     {"video", video}};
  const QByteArray head = base64Url(R"({"alg":"HS256","typ":"JWT"})");
  const QByteArray body = base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
  // The signature covers the encoded text, not the JSON, so `verify` can check it before it parses
  // anything.
  const QByteArray signedPart = head + '.' + body;
  return QString::fromLatin1(signedPart + '.' + base64Url(hs256(signedPart, secret_)));
}

QString LiveKitTestServer::token(const QString& room, const QString& identity,
                                 const QString& name) const {
  return token(Grant{room, identity, name, QStringLiteral("standard"), {}, 3600});
}

// The reverse of `token`. Returns nothing for a token with other than three parts, a wrong
// signature, a past expiry, no "roomJoin", or an empty room or identity.
std::optional<LiveKitTestServer::Grant> LiveKitTestServer::verify(const QString& token) const {
  const QList<QByteArray> parts = token.toLatin1().split('.');
  if (parts.size() != 3) return std::nullopt;
  // Recomputed from the first two parts exactly as received, so a changed character in either
  // gives a different signature.
  const QByteArray expected = base64Url(hs256(parts[0] + '.' + parts[1], secret_));
  if (expected != parts[2]) return std::nullopt;
  const QJsonObject claims =
      QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding))
          .object();
  // A missing "exp" reads as 0 and is refused as long expired; a token whose expiry is the current
  // second still passes.
  if (claims.value("exp").toInteger() < QDateTime::currentSecsSinceEpoch()) return std::nullopt;
  const QJsonObject video = claims.value("video").toObject();
  if (!video.value("roomJoin").toBool()) return std::nullopt;
  Grant grant;
  grant.room = video.value("room").toString();
  grant.identity = claims.value("sub").toString();
  grant.name = claims.value("name").toString();
  grant.kind = claims.value("kind").toString();
  const QJsonObject attributes = claims.value("attributes").toObject();
  for (auto it = attributes.begin(); it != attributes.end(); ++it)
    grant.attributes.insert(it.key(), it.value().toString());
  if (grant.room.isEmpty() || grant.identity.isEmpty()) return std::nullopt;
  return grant;
}

QString LiveKitTestServer::publisherAnswer(const QString& identity, const QString& sdp,
                                           const QString& offer, bool takeLayers) const {
  // These defaults stand when the identity is unknown or has no audio track yet: no DTX edit, and
  // redundant audio taken.
  bool dtx = false;
  bool red = true;
  // Reads the flags stored when AddTrack was answered, so the track must have been added before
  // its offer is answered. With several audio tracks the last one decides.
  if (const Participant* p = participant(identity))
    for (const livekit::TrackInfo& t : p->tracks)
      if (t.type() == livekit::AUDIO) {
        dtx = !t.disable_dtx();
        red = !t.disable_red();
      }
  // The edits build on one another: redundant audio first, then the layers, then DTX on the result
  // of both.
  QString answer = answeringRedundantAudio(sdp, offer, red);
  if (takeLayers) answer = answeringLayers(answer, offer);
  return dtx ? withOpusDtx(answer) : answer;
}

// Searches from the newest entry back, since an identity that rejoined has several. It also finds
// departed participants, unlike `byIdentity`.
const LiveKitTestServer::Participant* LiveKitTestServer::participant(
    const QString& identity) const {
  for (auto it = participants_.rbegin(); it != participants_.rend(); ++it)
    if (it->identity == identity) return &*it;
  return nullptr;
}

// A rejoin starts a new entry with its own request list, so the count has to run over every entry
// of the identity.
int LiveKitTestServer::leavesFrom(const QString& identity) const {
  int leaves = 0;
  for (const auto& p : participants_)
    if (p.identity == identity)
      leaves += int(std::count_if(p.requests.begin(), p.requests.end(),
                                  [](const livekit::SignalRequest& r) { return r.has_leave(); }));
  return leaves;
}

// Finds only a session that is still connected. Use it to act on a participant, and `participant`
// to look at one that may have left.
LiveKitTestServer::Participant* LiveKitTestServer::byIdentity(const QString& identity) {
  for (auto it = participants_.rbegin(); it != participants_.rend(); ++it)
    if (it->identity == identity && it->connected) return &*it;
  return nullptr;
}

// `onClosed` clears the stored pointer, so a socket that has gone through it no longer matches an
// entry.
LiveKitTestServer::Participant* LiveKitTestServer::bySocket(QWebSocket* socket) {
  for (auto& p : participants_)
    if (p.socket == socket) return &p;
  return nullptr;
}

// The public picture of a participant, used both for join responses and for updates. The state and
// the disconnect reason come from `connected` and `leftWith`, so set both before announcing a
// departure.
livekit::ParticipantInfo LiveKitTestServer::info(const Participant& p) const {
  livekit::ParticipantInfo info;
  info.set_sid(p.sid.toStdString());
  info.set_identity(p.identity.toStdString());
  info.set_name(p.name.toStdString());
  info.set_kind(p.kind);
  info.set_state(p.connected ? livekit::ParticipantInfo::ACTIVE
                             : livekit::ParticipantInfo::DISCONNECTED);
  for (auto it = p.attributes.begin(); it != p.attributes.end(); ++it)
    (*info.mutable_attributes())[it.key().toStdString()] = it.value().toStdString();
  info.mutable_permission()->set_can_publish(true);
  info.mutable_permission()->set_can_subscribe(true);
  info.mutable_permission()->set_can_publish_data(true);
  if (!p.connected) info.set_disconnect_reason(p.leftWith);
  for (const auto& t : p.tracks) *info.add_tracks() = t;
  return info;
}

// Scripted and departed participants are skipped silently, which lets callers loop over a room
// without checking. It also means that a farewell must be sent before `connected` is cleared.
void LiveKitTestServer::sendTo(const Participant& p, const livekit::SignalResponse& response) {
  if (!p.socket || !p.connected) return;
  const std::string bytes = response.SerializeAsString();
  p.socket->sendBinaryMessage(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// The changed participant is left out by comparing addresses, so a copy passed in here would have
// the update sent back to its own subject.
void LiveKitTestServer::announce(const Participant& changed) {
  livekit::SignalResponse update;
  *update.mutable_update()->add_participants() = info(changed);
  for (const auto& p : participants_)
    if (p.room == changed.room && &p != &changed) sendTo(p, update);
  // A join, a departure or a new track can change whether a video is wanted, so the demand is
  // worked out again after each announcement.
  tellSubscribedQualities(changed.room);
}

// Subscribing is the default: only an explicit "0" turns it off, and a missing parameter leaves it
// on.
bool LiveKitTestServer::Participant::autoSubscribes() const {
  return query.value(QStringLiteral("auto_subscribe")) != QLatin1String("0");
}

// Needs a subscription, automatic or asked for, and no latest setting that disables the track.
// Without any settings a subscribed track counts as received.
bool LiveKitTestServer::Participant::receives(const QString& trackSid) const {
  if (!autoSubscribes() && !subscribed.contains(trackSid)) return false;
  const auto it = trackSettings.constFind(trackSid);
  return it == trackSettings.constEnd() || !it->disabled();
}

// Works out for each real publisher's videos whether another connected participant in the room
// receives them, and sends only what changed.
void LiveKitTestServer::tellSubscribedQualities(const QString& room) {
  if (!dynacast) return;
  for (auto& publisher : participants_) {
    if (publisher.room != room || !publisher.connected || !publisher.socket) continue;
    for (const auto& t : publisher.tracks) {
      if (t.type() != livekit::VIDEO) continue;
      const QString sid = QString::fromStdString(t.sid());
      bool wanted = false;
      // A participant without a socket has no settings to consult and counts as receiving.
      for (const auto& other : participants_)
        if (&other != &publisher && other.room == room && other.connected &&
            (!other.socket || other.receives(sid)))
          wanted = true;
      // An unknown track has no entry, so its first result is always sent. If the only viewer then
      // disables the video, `wanted` goes from true to false and one message goes out; running
      // this again sends nothing.
      const auto told = publisher.qualityTold.constFind(sid);
      if (told != publisher.qualityTold.constEnd() && *told == wanted) continue;
      publisher.qualityTold.insert(sid, wanted);
      livekit::SignalResponse response;
      auto* update = response.mutable_subscribed_quality_update();
      update->set_track_sid(t.sid());
      // One quality stands for the whole video: it is switched on or off as `HIGH`, and the same
      // entry is repeated under the codec.
      auto* quality = update->add_subscribed_qualities();
      quality->set_quality(livekit::HIGH);
      quality->set_enabled(wanted);
      auto* codec = update->add_subscribed_codecs();
      codec->set_codec("vp8");
      *codec->add_qualities() = *quality;
      sendTo(publisher, response);
    }
  }
}

void LiveKitTestServer::onConnection() {
  while (QWebSocket* socket = server_->nextPendingConnection()) {
    // Counted before the token is checked, so refused connections are included.
    ++accepted_;
    socket->setParent(this);
    const QUrl request = socket->requestUrl();
    const QUrlQuery query(request);
    // The token comes in the query or, from newer clients, as a bearer token.
    QString token = query.queryItemValue(QStringLiteral("access_token"));
    const QByteArray authorization = socket->request().rawHeader("Authorization");
    // The query parameter wins; the header is used only when that is empty. The 7 skips "Bearer "
    // with its space.
    if (token.isEmpty() && authorization.startsWith("Bearer "))
      token = QString::fromLatin1(authorization.mid(7));
    const auto grant = verify(token);
    if (request.path() != QLatin1String("/rtc") || !grant) {
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("refused"));
      socket->deleteLater();
      continue;
    }
    // A second session of the same identity replaces the first, which is told why.
    if (Participant* old = byIdentity(grant->identity); old && old->room == grant->room) {
      livekit::SignalResponse leave;
      leave.mutable_leave()->set_reason(livekit::DUPLICATE_IDENTITY);
      leave.mutable_leave()->set_action(livekit::LeaveRequest::DISCONNECT);
      // Must come before `connected` is cleared, or `sendTo` would drop it.
      sendTo(*old, leave);
      old->connected = false;
      old->leftWith = livekit::DUPLICATE_IDENTITY;
      if (old->socket) {
        // The old session has been marked as departed above. Detached from its signals, it can add
        // no more requests and its close does not reach `onClosed`.
        old->socket->disconnect(this);
        old->socket->close();
      }
    }
    Participant p;
    // Participants and tracks draw on one counter, so a number is not used twice: after "PA_1" the
    // next track is "TR_2".
    p.sid = QStringLiteral("PA_%1").arg(nextSid_++);
    p.room = grant->room;
    p.identity = grant->identity;
    p.name = grant->name;
    p.kind = kindOf(grant->kind);
    p.attributes = grant->attributes;
    p.socket = socket;
    p.requestPath = request.path();
    for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded)) p.query.insert(k, v);
    // Stores a copy, so from here on the entry must be reached through `participants_`, not
    // through `p`. It is stored before the handlers are connected, because they look it up by
    // socket.
    participants_.push_back(p);
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, socket](const QByteArray& frame) { onRequest(socket, frame); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onClosed(socket); });
    // An unanswered join still leaves a participant with an open socket whose requests are
    // recorded. This check comes first, so `holdJoins` has no effect while `answerJoins` is false.
    if (!answerJoins) continue;
    if (holdJoins) {
      held_.append(participants_.back().sid);
      continue;
    }
    answerJoin(participants_.back());
  }
}

// A held sid whose client has since left or closed its socket stays in `held_`, so the count goes
// by the participant's present state.
int LiveKitTestServer::heldJoins() const {
  int open = 0;
  for (const auto& p : participants_)
    if (held_.contains(p.sid) && p.connected && p.socket) ++open;
  return open;
}

void LiveKitTestServer::releaseHeldJoins() {
  // Cleared first, so joins that arrive from now on are answered at once.
  holdJoins = false;
  // Emptying the list before answering means that a later release cannot answer the same join
  // twice.
  const QStringList held = std::exchange(held_, {});
  for (auto& p : participants_)
    if (held.contains(p.sid) && p.connected && p.socket) answerJoin(p);
}

// `joined` must be the stored entry, since it is kept out of its own list of others by address.
void LiveKitTestServer::answerJoin(const Participant& joined) {
  livekit::SignalResponse response;
  auto* join = response.mutable_join();
  join->mutable_room()->set_sid(("RM_" + joined.room).toStdString());
  join->mutable_room()->set_name(joined.room.toStdString());
  *join->mutable_participant() = info(joined);
  for (const auto& other : participants_)
    if (other.room == joined.room && other.connected && &other != &joined)
      *join->add_other_participants() = info(other);
  join->set_server_version("1.8.0");
  join->set_subscriber_primary(true);
  // Read when the join is answered, so tests must set the ping values before that.
  join->set_ping_interval(pingIntervalSeconds);
  join->set_ping_timeout(pingTimeoutSeconds);
  join->mutable_server_info()->set_protocol(16);
  join->mutable_server_info()->set_version("1.8.0");
  // The order matters: the client gets its JoinResponse before `onJoined` runs, so whatever that
  // callback sends arrives after it.
  sendTo(joined, response);
  announce(joined);
  if (onJoined) onJoined(joined.identity);
}

// Handles one binary frame as one request. Frames from an unknown socket, or that do not parse,
// are dropped without being recorded.
void LiveKitTestServer::onRequest(QWebSocket* socket, const QByteArray& frame) {
  Participant* p = bySocket(socket);
  if (!p) return;
  livekit::SignalRequest request;
  if (!request.ParseFromArray(frame.constData(), int(frame.size()))) return;
  // Recorded before it is handled, so tests can also see requests that are deliberately left
  // unanswered.
  p->requests.append(request);
  switch (request.message_case()) {
    case livekit::SignalRequest::kPingReq: {
      if (!answerPings) return;
      livekit::SignalResponse pong;
      // The client's own timestamp goes back to it, from which it can measure the round trip.
      pong.mutable_pong_resp()->set_last_ping_timestamp(request.ping_req().timestamp());
      pong.mutable_pong_resp()->set_timestamp(QDateTime::currentMSecsSinceEpoch());
      sendTo(*p, pong);
      return;
    }
    case livekit::SignalRequest::kPing: {
      if (!answerPings) return;
      livekit::SignalResponse pong;
      // The simpler ping carries one number, which is returned as the pong.
      pong.set_pong(request.ping());
      sendTo(*p, pong);
      return;
    }
    case livekit::SignalRequest::kAddTrack: {
      if (!answerAddTracks) return;
      const auto& add = request.add_track();
      livekit::TrackInfo track;
      track.set_sid(QStringLiteral("TR_%1").arg(nextSid_++).toStdString());
      track.set_type(add.type());
      track.set_name(add.name());
      track.set_source(add.source());
      track.set_muted(add.muted());
      track.set_width(add.width());
      track.set_height(add.height());
      track.set_encryption(add.encryption());  // echoed, as the service does
      track.set_disable_dtx(add.disable_dtx());
      track.set_mime_type(add.type() == livekit::VIDEO ? "video/VP8" : "audio/opus");
      // Kept as the service keeps them: the layers, redundant audio and each announced codec.
      *track.mutable_layers() = add.layers();
      // A single layer is an ordinary stream: one gives false, three give true.
      track.set_simulcast(add.layers_size() > 1);
      track.set_disable_red(add.disable_red());
      for (const auto& codec : add.simulcast_codecs()) {
        auto* info = track.add_codecs();
        // The codec name is put in upper case, so "vp8" becomes "video/VP8", the form used for the
        // track's own type above.
        info->set_mime_type("video/" +
                            QString::fromStdString(codec.codec()).toUpper().toStdString());
        info->set_cid(codec.cid());
        if (!codec.cid().empty()) *info->mutable_layers() = add.layers();
      }
      // Stored before anything is sent, because `announce` builds its update from the
      // participant's track list.
      p->tracks.append(track);
      livekit::SignalResponse published;
      // The client's own id for the track is returned beside the new sid, which is how it matches
      // this reply to its request.
      published.mutable_track_published()->set_cid(add.cid());
      *published.mutable_track_published()->mutable_track() = track;
      sendTo(*p, published);
      announce(*p);
      return;
    }
    // The new state is kept in the stored track, so participants who join later see it too. A sid
    // that matches none of the sender's tracks changes nothing.
    case livekit::SignalRequest::kMute:
      for (auto& t : p->tracks)
        if (t.sid() == request.mute().sid()) t.set_muted(request.mute().muted());
      announce(*p);
      return;
    case livekit::SignalRequest::kOffer:
    case livekit::SignalRequest::kAnswer:
    case livekit::SignalRequest::kTrickle:
      if (onMediaRequest) onMediaRequest(p->identity, request);
      return;
    case livekit::SignalRequest::kSubscription: {
      for (const auto& sid : request.subscription().track_sids()) {
        if (request.subscription().subscribe())
          p->subscribed.insert(QString::fromStdString(sid));
        else
          p->subscribed.remove(QString::fromStdString(sid));
      }
      const QString identity = p->identity;
      const QString roomName = p->room;
      // The publishers are told about demand first; then the media end hears of the subscription.
      tellSubscribedQualities(roomName);
      if (onMediaRequest) onMediaRequest(identity, request);
      return;
    }
    case livekit::SignalRequest::kTrackSetting: {
      // One message may cover several tracks. Each sid keeps the whole message, and a later one
      // replaces it.
      for (const auto& sid : request.track_setting().track_sids())
        p->trackSettings.insert(QString::fromStdString(sid), request.track_setting());
      tellSubscribedQualities(p->room);
      return;
    }
    case livekit::SignalRequest::kLeave:
      // The socket stays open, but `sendTo` sends nothing more to it. When it closes, `onClosed`
      // sees that the departure is already known and does not announce it again.
      p->connected = false;
      p->leftWith = request.leave().reason();
      announce(*p);
      return;
    default:
      return;
  }
}

// Runs for a goodbye as well as for a lost connection. Only a participant that is still connected
// at this point is given `SIGNAL_CLOSE` and announced.
void LiveKitTestServer::onClosed(QWebSocket* socket) {
  Participant* p = bySocket(socket);
  if (!p) return;
  p->socket = nullptr;
  if (p->connected) {
    p->connected = false;
    p->leftWith = livekit::SIGNAL_CLOSE;
    announce(*p);
  }
  // Deferred, because this runs inside a signal of the same socket.
  socket->deleteLater();
}

void LiveKitTestServer::dropSocket(const QString& identity) {
  // Aborting skips the WebSocket closing handshake. The departure is then recorded by `onClosed`.
  if (Participant* p = byIdentity(identity); p && p->socket) p->socket->abort();
}

// Only sends the message: the participant counts as connected until its client leaves or its
// socket closes.
void LiveKitTestServer::sendLeave(const QString& identity, livekit::DisconnectReason reason) {
  Participant* p = byIdentity(identity);
  if (!p) return;
  livekit::SignalResponse leave;
  leave.mutable_leave()->set_reason(reason);
  leave.mutable_leave()->set_action(livekit::LeaveRequest::DISCONNECT);
  sendTo(*p, leave);
}

void LiveKitTestServer::addScriptedParticipant(const QString& room, const QString& identity,
                                               const QString& name,
                                               livekit::ParticipantInfo::Kind kind,
                                               QMap<QString, QString> attributes) {
  // The socket stays null, and that is what marks a participant as scripted everywhere else.
  Participant p;
  p.sid = QStringLiteral("PA_%1").arg(nextSid_++);
  p.room = room;
  p.identity = identity;
  p.name = name;
  p.kind = kind;
  p.attributes = std::move(attributes);
  participants_.push_back(p);
  announce(participants_.back());
}

void LiveKitTestServer::setScriptedAttributes(const QString& identity,
                                              QMap<QString, QString> attributes) {
  Participant* p = byIdentity(identity);
  // Real participants are refused, because their attributes come from their token.
  if (!p || p->socket) return;
  p->attributes = std::move(attributes);
  announce(*p);
}

void LiveKitTestServer::removeScriptedParticipant(const QString& identity) {
  Participant* p = byIdentity(identity);
  if (!p || p->socket) return;
  p->connected = false;
  p->leftWith = livekit::CLIENT_INITIATED;
  announce(*p);
}

// Speakers are looked up by identity but named by sid in the message. Unknown identities are left
// out, and a level of 0 reports the speaker as no longer active.
void LiveKitTestServer::sendSpeakers(const QString& room,
                                     const QList<std::pair<QString, float>>& speakers) {
  livekit::SignalResponse response;
  for (const auto& [identity, level] : speakers) {
    const Participant* p = participant(identity);
    if (!p) continue;
    auto* info = response.mutable_speakers_changed()->add_speakers();
    info->set_sid(p->sid.toStdString());
    info->set_level(level);
    info->set_active(level > 0);
  }
  for (const auto& p : participants_)
    if (p.room == room) sendTo(p, response);
}

// Returns an empty sid when the identity is not a connected scripted participant; otherwise the
// sid is the one the room was told.
QString LiveKitTestServer::addScriptedTrack(const QString& identity, livekit::TrackType type,
                                            livekit::TrackSource source,
                                            livekit::Encryption::Type encryption) {
  Participant* p = byIdentity(identity);
  if (!p || p->socket) return {};
  livekit::TrackInfo track;
  QString sid = QStringLiteral("TR_%1").arg(nextSid_++);
  track.set_sid(sid.toStdString());
  track.set_type(type);
  track.set_source(source);
  track.set_name(type == livekit::VIDEO ? "camera" : "microphone");
  track.set_encryption(encryption);
  track.set_mime_type(type == livekit::VIDEO ? "video/VP8" : "audio/opus");
  p->tracks.append(track);
  announce(*p);
  return sid;
}

// Unlike `sendTo`, this reports when there is nobody to send to. True means that the message was
// handed to the socket, not that the client has received it.
bool LiveKitTestServer::send(const QString& identity, const livekit::SignalResponse& response) {
  const Participant* p = byIdentity(identity);
  if (!p || !p->socket) return false;
  sendTo(*p, response);
  return true;
}
