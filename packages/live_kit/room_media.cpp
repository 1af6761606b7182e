// The room's media: two transports through the media bridge, as the service expects them. The
// publisher carries this side's tracks (each announced with AddTrack first, then offered by this
// side); the subscriber carries everyone else's, offered by the server and answered here. ICE
// candidates trickle both ways over the signalling connection.
#include "common/detached_task.h"
#include "common/logger.h"
#include "live_kit/room.h"
#include "live_kit/video_layers.h"
#include "media_bridge/desktop_capturer_native.h"

#include <qcoro/qcorosignal.h>

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>

namespace live_kit {

// The three keys here are the ones iceCandidateFromJson reads, so a rename has to be made in both.
// The compact form goes as text into a trickle request's candidateinit field.
QString iceCandidateJson(const RTCIceCandidate& c) {
  const QJsonObject o{
      {"candidate", c.candidate}, {"sdpMid", c.sdpMid}, {"sdpMLineIndex", c.sdpMLineIndex}};
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object parses to an empty object, so broken input and a missing
// "candidate" key both end as nullopt. Other missing keys fall back to defaults: {"candidate":"x"}
// gives "x", an empty sdpMid and index 0.
std::optional<RTCIceCandidate> iceCandidateFromJson(const std::string& json) {
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  if (!o.contains(QLatin1String("candidate"))) return std::nullopt;
  return RTCIceCandidate{o.value(QLatin1String("candidate")).toString(),
                         o.value(QLatin1String("sdpMid")).toString(),
                         o.value(QLatin1String("sdpMLineIndex")).toInt()};
}

namespace {
// The wait for one signal, not for a whole exchange: the loops in publish and negotiatePublisher
// start it again after a wake-up that did not bring what they need. publishData uses it once, for
// a channel to open.
constexpr std::chrono::seconds kMediaAnswerTimeout{15};

// The coroutine owns the connection through its by-value parameter, so the bridge calls can finish
// after the room has let go of it or is itself destroyed.
QCoro::Task<void> disposeConnection(std::unique_ptr<RTCPeerConnectionNative> connection) {
  co_await connection->close();
  co_await connection->dispose();
}

// `owner`: the connection that sends or received the track ("" when there is none yet).
QCoro::Task<void> setTrackEnabled(QString trackId, bool enabled, QString owner) {
  const QString method = QStringLiteral("mediaStreamTrackSetEnable");
  QVariantMap arguments{{"trackId", trackId}, {"enabled", enabled}};
  // The key is left out, not sent empty, while no connection owns the track.
  if (!owner.isEmpty()) arguments.insert(QStringLiteral("peerConnectionId"), owner);
  const HostReply reply = co_await WebRTC::invokeMethod(method, arguments);
  if (!reply.isValue()) consoleLog(QStringLiteral("LiveKit: a track switch failed"));
}

// A shared screen: the named source (none: the main display) at 15 frames/s, fitted inside `size`.
QVariantMap screenShareConstraints(const QString& sourceId, QSize size) {
  QVariantMap video{{"width", size.width()},
                    {"height", size.height()},
                    {"mandatory", QVariantMap{{"frameRate", 15}}}};
  if (!sourceId.isEmpty())
    video.insert(QStringLiteral("deviceId"), QVariantMap{{"exact", sourceId}});
  return {{"video", video}, {"audio", false}};
}

QCoro::Task<void> disposeStream(QString streamId) {
  const auto disposed = co_await RTCFactoryNative::disposeStream(streamId);
  if (!disposed)
    consoleLog(QStringLiteral("LiveKit: releasing a stream failed: ") + disposed.error());
}
}  // namespace

QString Room::publisherState() const {
  return publisher_ ? publisher_->connectionState() : QString();
}
QString Room::subscriberState() const {
  return subscriber_ ? subscriber_->connectionState() : QString();
}
QString Room::publisherConnectionId() const {
  return publisher_ ? publisher_->peerConnectionId() : QString();
}

QString Room::subscriberConnectionId() const {
  return subscriber_ ? subscriber_->peerConnectionId() : QString();
}

// The first track of the source decides, and having none counts as off. A video paused by
// applySubscribedQuality still counts as enabled, since only the muted flag is read.
bool Room::isEnabled(livekit::TrackSource source) const {
  for (const auto& t : localTracks_)
    if (t.source == source) return !t.muted;
  return false;
}

// Builds both connections once, on the first call that needs them. Callers that arrive meanwhile
// wait in the loop and look again at each wake-up or five-second timeout; if the first attempt
// failed, a waiter finds no connections and makes its own attempt. The QPointer tells, after a
// suspension, whether the room still exists, because members must not be touched once it is gone.
QCoro::Task<BridgeResult<void>> Room::ensureTransports() {
  QPointer<Room> self(this);
  while (transportsStarting_) {
    co_await qCoro(this, &Room::transportsReady, std::chrono::seconds(5));
    if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
  }
  if (publisher_ && subscriber_) co_return BridgeResult<void>{};
  // Set before the first await, so a second caller cannot pass the check above and create another
  // pair.
  transportsStarting_ = true;
  const QVariantMap configuration{{"iceServers", QVariantList{}},
                                  {"sdpSemantics", QStringLiteral("unified-plan")}};
  auto pub = co_await RTCFactoryNative::createPeerConnection(configuration);
  auto sub = co_await RTCFactoryNative::createPeerConnection(configuration);
  if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
  transportsStarting_ = false;
  // One connection without the other is of no use: the one that was made is dropped with its local
  // result, and both members stay unset. The signal lets the waiters go on, with the flag already
  // cleared.
  if (!pub || !sub) {
    emit transportsReady();
    co_return std::unexpected(!pub ? pub.error() : sub.error());
  }
  publisher_ = std::move(pub->connection);
  subscriber_ = std::move(sub->connection);
  // The outer lambda fixes the target and returns the handler for one connection, so the server
  // can tell which of the two a candidate belongs to. The handlers hold a bare `this`, which is
  // why closeTransports clears them before the connections are handed off.
  auto trickle = [this](livekit::SignalTarget target) {
    return [this, target](const RTCIceCandidate& c) {
      livekit::SignalRequest request;
      request.mutable_trickle()->set_candidateinit(iceCandidateJson(c).toStdString());
      request.mutable_trickle()->set_target(target);
      signal_.send(request);
    };
  };
  publisher_->onIceCandidate = trickle(livekit::PUBLISHER);
  subscriber_->onIceCandidate = trickle(livekit::SUBSCRIBER);
  subscriber_->onTrack = [this](const RTCTrackEvent& event) { onRemoteTrack(event); };
  auto changed = [this](const QString&) { emit participantsChanged(); };
  publisher_->onConnectionState = changed;
  subscriber_->onConnectionState = changed;
  subscriber_->onDataChannel = [this](RTCDataChannelNative* c) { listenForData(c); };
  // The channels go into the publisher's first offer, so later callers wait for them too.
  BridgeResult<void> channels;
  if (dataChannels) {
    // Nothing suspends between clearing the flag above and raising it here, so no other caller
    // sees the gap and starts using the transports without their channels.
    transportsStarting_ = true;
    channels = co_await openDataChannels();
    if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
    transportsStarting_ = false;
  }
  emit transportsReady();
  co_return channels;
}

// Opens the reliable channel, then the lossy one, on the publisher. After each await `pc` is
// compared with the current publisher, because closeTransports may have moved that away meanwhile;
// a mismatch ends the work before the old pointer is used again.
QCoro::Task<BridgeResult<void>> Room::openDataChannels() {
  QPointer<Room> self(this);
  RTCPeerConnectionNative* pc = publisher_.get();
  const QVariantMap reliableInit{{"ordered", true}};
  auto reliable = co_await pc->createDataChannel(QStringLiteral("_reliable"), reliableInit);
  if (!self || pc != publisher_.get())
    co_return std::unexpected(QStringLiteral("the room is gone"));
  if (!reliable) co_return std::unexpected(reliable.error());
  reliable_ = &reliable->get();
  listenForData(reliable_);
  // Zero retransmits and no ordering mean that a lost packet stays lost and a late one does not
  // hold up those behind it.
  const QVariantMap lossyInit{{"ordered", false}, {"maxRetransmits", 0}};
  auto lossy = co_await pc->createDataChannel(QStringLiteral("_lossy"), lossyInit);
  if (!self || pc != publisher_.get())
    co_return std::unexpected(QStringLiteral("the room is gone"));
  if (!lossy) co_return std::unexpected(lossy.error());
  lossy_ = &lossy->get();
  listenForData(lossy_);
  co_return BridgeResult<void>{};
}

// Serves the two channels opened here as well as those the server opens on the subscriber. Each is
// noted in listened_ so that closeTransports can take its handler off. Text messages are ignored,
// since packets are serialized protobuf.
void Room::listenForData(RTCDataChannelNative* channel) {
  listened_.append(channel);
  channel->onMessage = [this](const RTCDataChannelMessage& message) {
    if (!message.isBinary) return;
    livekit::DataPacket packet;
    if (!packet.ParseFromArray(message.binary.constData(), int(message.binary.size()))) {
      consoleLog(QStringLiteral("LiveKit: an unreadable data packet was dropped"));
      return;
    }
    // Plain packets wait behind sealed ones still being opened: the order of a stream's header,
    // chunks and trailer matters.
    inbox_.append(std::move(packet));
    // One delivery loop runs at a time. A packet that arrives while the loop waits for a
    // decryption just joins inbox_, and the running loop reaches it in turn; a second loop could
    // overtake the first.
    if (!delivering_) detachLogged(deliverData(), "a data packet's delivery");
  };
}

namespace {
// The packet with its sealed content put back in place of the sealed value.
void unseal(livekit::DataPacket& packet, livekit::EncryptedPacketPayload& payload) {
  // The release and set_allocated pairs hand the message over without copying it. The packet's
  // value is a oneof, so setting the opened content also removes the encrypted packet that stood
  // there.
  switch (payload.value_case()) {
    case livekit::EncryptedPacketPayload::kUser:
      packet.set_allocated_user(payload.release_user());
      return;
    case livekit::EncryptedPacketPayload::kStreamHeader:
      packet.set_allocated_stream_header(payload.release_stream_header());
      return;
    case livekit::EncryptedPacketPayload::kStreamChunk:
      packet.set_allocated_stream_chunk(payload.release_stream_chunk());
      return;
    case livekit::EncryptedPacketPayload::kStreamTrailer:
      packet.set_allocated_stream_trailer(payload.release_stream_trailer());
      return;
    // An opened payload with nothing in it leaves a packet without a value, which deliverData
    // still emits.
    case livekit::EncryptedPacketPayload::VALUE_NOT_SET:
      packet.clear_value();
      return;
  }
}

// The packet's content to seal; none for what is never sealed (the server's own packets).
std::optional<livekit::EncryptedPacketPayload> sealable(livekit::DataPacket& packet) {
  // On a match the content is moved out, so the packet is left without a value until the caller
  // puts the sealed form in. In the default case the packet is untouched and can be sent as it is.
  livekit::EncryptedPacketPayload payload;
  switch (packet.value_case()) {
    case livekit::DataPacket::kUser:
      payload.set_allocated_user(packet.release_user());
      return payload;
    case livekit::DataPacket::kStreamHeader:
      payload.set_allocated_stream_header(packet.release_stream_header());
      return payload;
    case livekit::DataPacket::kStreamChunk:
      payload.set_allocated_stream_chunk(packet.release_stream_chunk());
      return payload;
    case livekit::DataPacket::kStreamTrailer:
      payload.set_allocated_stream_trailer(packet.release_stream_trailer());
      return payload;
    default:
      return std::nullopt;
  }
}
}  // namespace

QCoro::Task<void> Room::deliverData() {
  // Drains inbox_ from the front and awaits each decryption before taking the next packet. With a
  // sealed A followed by a plain B, B is emitted only after A has been opened or given up.
  delivering_ = true;
  QPointer<Room> self(this);
  while (!inbox_.isEmpty()) {
    livekit::DataPacket packet = inbox_.takeFirst();
    if (packet.value_case() == livekit::DataPacket::kEncryptedPacket) {
      const QString from = QString::fromStdString(packet.participant_identity());
      // The local shared pointer keeps the key manager alive across the await, even if the room's
      // own e2ee is replaced meanwhile.
      std::shared_ptr<E2eeManager> keys = e2ee;
      // Starts as the error that stands when there is no key manager, so a sealed packet then
      // takes the same path as one that fails to decrypt.
      std::expected<livekit::EncryptedPacketPayload, QString> opened(
          std::unexpect, QStringLiteral("this room has no key"));
      if (keys) opened = co_await keys->decrypt(from, packet.encrypted_packet());
      if (!self) co_return;
      if (!opened) {
        consoleLog(QStringLiteral("LiveKit: a sealed data packet did not open: ") + opened.error());
        emit dataDecryptionFailed(from);
        // The packet is dropped and the queue goes on; one that cannot be opened does not block
        // those behind it.
        continue;
      }
      unseal(packet, *opened);
    }
    emit dataReceived(packet);
    // A slot connected to dataReceived may have deleted the room, so this is checked before inbox_
    // is read again.
    if (!self) co_return;
  }
  delivering_ = false;
}

// Makes the transports if needed, waits for the channel, stamps the packet, seals it when the room
// has keys, and sends it as one binary message. The packet is taken by value because it is altered
// on the way and has to outlive the awaits.
QCoro::Task<BridgeResult<void>> Room::publishData(livekit::DataPacket packet, bool reliable) {
  QPointer<Room> self(this);
  if (!dataChannels) co_return std::unexpected(QStringLiteral("this room sends no data"));
  const auto ready = co_await ensureTransports();
  if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
  if (!ready) co_return ready;
  // Held as a QPointer, so a channel deleted during one of the waits below reads as null and does
  // not dangle.
  QPointer<RTCDataChannelNative> channel = reliable ? reliable_ : lossy_;
  if (!channel) co_return std::unexpected(QStringLiteral("the data channel is closed"));
  if (channel->state() != QLatin1String("open"))
    co_await qCoro(channel.data(), &RTCDataChannelNative::stateChanged, kMediaAnswerTimeout);
  // The wait above ends on any state change or on the timeout, so the state itself is read again:
  // a change from "connecting" to "closed" wakes it too.
  if (!self || !channel || channel->state() != QLatin1String("open"))
    co_return std::unexpected(QStringLiteral("the data channel did not open"));
  // Kind, identity and sid are written over whatever the caller set, so they match the channel
  // chosen and the local participant.
  packet.set_kind(reliable ? livekit::DataPacket::RELIABLE : livekit::DataPacket::LOSSY);
  packet.set_participant_identity(local_.identity.toStdString());
  packet.set_participant_sid(local_.sid.toStdString());
  if (std::shared_ptr<E2eeManager> keys = e2ee) {
    // sealable empties the packet when it returns content. If encryption then fails, the method
    // returns before the send, so the content does not go out unsealed.
    if (auto content = sealable(packet)) {
      auto sealed = co_await keys->encrypt(local_.identity, std::move(*content));
      if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
      if (!sealed) co_return std::unexpected(QStringLiteral("sealing failed: ") + sealed.error());
      *packet.mutable_encrypted_packet() = std::move(*sealed);
    }
  }
  if (!channel) co_return std::unexpected(QStringLiteral("the data channel closed"));
  RTCDataChannelMessage message;
  message.isBinary = true;
  message.binary = QByteArray::fromStdString(packet.SerializeAsString());
  co_return co_await channel->send(message);
}

// A candidate can be added only after its connection has a remote description. Earlier ones wait
// in a list per direction, which negotiatePublisher and answerSubscriber empty once their
// description is applied. Candidates that do not parse are dropped.
void Room::onTrickle(const livekit::TrickleRequest& trickle) {
  const auto candidate = iceCandidateFromJson(trickle.candidateinit());
  if (!candidate) return;
  // Any target other than PUBLISHER is treated as the subscriber.
  const bool toPublisher = trickle.target() == livekit::PUBLISHER;
  RTCPeerConnectionNative* pc = toPublisher ? publisher_.get() : subscriber_.get();
  const bool ready = toPublisher ? publisherHasRemote_ : subscriberHasRemote_;
  if (!pc || !ready) {
    (toPublisher ? publisherCandidates_ : subscriberCandidates_).append(*candidate);
    return;
  }
  detachLogged(pc->addCandidate(*candidate), "a remote candidate");
}

// Runs the answering side in the order WebRTC requires: the offer as remote description, then the
// waiting candidates, then an answer that is set locally before it is sent. After each step on the
// connection, `pc` is checked against the current subscriber, so a close in between ends the
// exchange without an answer.
QCoro::Task<void> Room::answerSubscriber(RTCSessionDescription offer) {
  QPointer<Room> self(this);
  const auto ready = co_await ensureTransports();
  if (!self || !subscriber_) co_return;
  if (!ready) {
    consoleLog(QStringLiteral("LiveKit: the subscriber could not start: ") + ready.error());
    co_return;
  }
  RTCPeerConnectionNative* pc = subscriber_.get();
  auto applied = co_await pc->setRemoteDescription(offer);
  if (!self || pc != subscriber_.get()) co_return;
  if (!applied) {
    consoleLog(QStringLiteral("LiveKit: the server's offer was refused: ") + applied.error());
    co_return;
  }
  // Raised before the list is emptied, so a candidate that arrives from now on goes straight to
  // the connection. The exchange empties the member first, and the loop walks a list that nothing
  // else can change.
  subscriberHasRemote_ = true;
  for (const auto& c : std::exchange(subscriberCandidates_, {}))
    detachLogged(pc->addCandidate(c), "a remote candidate");
  auto answer = co_await pc->createAnswer();
  if (!self || pc != subscriber_.get() || !answer) co_return;
  const auto local = co_await pc->setLocalDescription(*answer);
  if (!self || pc != subscriber_.get() || !local) co_return;
  livekit::SignalRequest request;
  request.mutable_answer()->set_type(answer->type.toStdString());
  request.mutable_answer()->set_sdp(answer->sdp.toStdString());
  signal_.send(request);
}

// Files the stream under its track sid, starts decryption if the track needs it, and then tells
// listeners. A stream id "PA_1|TR_2" gives "TR_2"; an id with no bar falls back to the media
// track's own id.
void Room::onRemoteTrack(const RTCTrackEvent& event) {
  if (event.streams.isEmpty()) return;
  // The service names a track's stream "<participant sid>|<track sid>".
  const MediaStreamNative& stream = event.streams.first();
  const QString trackSid = stream.streamId.contains(QLatin1Char('|'))
                               ? stream.streamId.section(QLatin1Char('|'), 1)
                               : event.track.id;
  // Kept even if no participant lists the track yet: attachStreams looks in this map by sid, so a
  // later run can still pair the two.
  remoteStreams_.insert(trackSid, stream);
  // A track its publisher seals is opened with the room's key.
  for (const auto& p : remotes_)
    for (const auto& t : p.tracks)
      if (t.sid == trackSid && e2ee && t.encryption != livekit::Encryption::NONE &&
          !receiversSealed_.contains(trackSid)) {
        // Marked before the detached work starts, so a second event for the same track does not
        // attach another cryptor while the first is still being made.
        receiversSealed_.insert(trackSid);
        detachLogged(attachCryptor(false, p.identity, trackSid,
                                   event.receiver.value(QStringLiteral("receiverId")).toString()),
                     "a receiver's cryptor");
      }
  // Done before the signals, so that a listener reading the participants finds the stream already
  // in place.
  attachStreams();
  for (const auto& p : remotes_)
    for (const auto& t : p.tracks)
      if (t.sid == trackSid) emit trackSubscribed(p.identity, trackSid);
  emit participantsChanged();
}

// Copies streams from remoteStreams_ into the tracks with the same sid. A track with no entry
// keeps what it has, so running this again does no harm.
void Room::attachStreams() {
  for (auto& p : remotes_)
    for (auto& t : p.tracks) {
      const auto it = remoteStreams_.constFind(t.sid);
      if (it != remoteStreams_.constEnd()) t.stream = *it;
    }
}

// The first "on" publishes; after that the track stays published and is only muted or unmuted. On,
// off, on thus gives publish, setMuted(true), setMuted(false). Off with no track succeeds without
// doing anything.
QCoro::Task<BridgeResult<void>> Room::setMicrophoneEnabled(bool on) {
  for (const auto& t : localTracks_)
    if (t.source == livekit::MICROPHONE) co_return co_await setMuted(livekit::MICROPHONE, !on);
  if (!on) co_return BridgeResult<void>{};
  co_return co_await publish(livekit::MICROPHONE);
}

// Follows the same pattern as the microphone: once published, the camera track is muted and
// unmuted, not taken down.
QCoro::Task<BridgeResult<void>> Room::setCameraEnabled(bool on) {
  for (const auto& t : localTracks_)
    if (t.source == livekit::CAMERA) co_return co_await setMuted(livekit::CAMERA, !on);
  if (!on) co_return BridgeResult<void>{};
  co_return co_await publish(livekit::CAMERA);
}

// Unlike microphone and camera, switching off here unpublishes the track, so the next start
// captures anew and may use another source. While a share is running, "on" changes nothing, even
// with a different sourceId.
QCoro::Task<BridgeResult<void>> Room::setScreenShareEnabled(bool on,
                                                            std::optional<QString> sourceId) {
  const bool sharing = std::any_of(localTracks_.cbegin(), localTracks_.cend(),
                                   [](const auto& t) { return t.source == livekit::SCREEN_SHARE; });
  if (!on) co_return sharing ? co_await unpublish(livekit::SCREEN_SHARE) : BridgeResult<void>{};
  if (sharing) co_return BridgeResult<void>{};
  co_return co_await publish(livekit::SCREEN_SHARE, sourceId.value_or(QString()));
}

QCoro::Task<BridgeResult<void>> Room::unpublish(livekit::TrackSource source) {
  using Result = BridgeResult<void>;
  QPointer<Room> self(this);
  for (qsizetype i = 0; i < localTracks_.size(); ++i) {
    if (localTracks_[i].source != source) continue;
    // Taken out of the list before the first await, so a second call for the same source finds
    // nothing to remove. The copy keeps the ids needed below, and the loop does not continue after
    // this match.
    const LocalTrack track = localTracks_.takeAt(i);
    // The others see it stop at once; the offer that follows takes it out of the media.
    livekit::SignalRequest request;
    request.mutable_mute()->set_sid(track.sid.toStdString());
    request.mutable_mute()->set_muted(true);
    signal_.send(request);
    emit localTracksChanged();
    if (publisher_ && !track.senderId.isEmpty()) {
      const auto removed = co_await publisher_->removeTrack(track.senderId);
      if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
      if (!removed)
        consoleLog(QStringLiteral("LiveKit: taking a track out failed ") + removed.error());
    }
    detachLogged(disposeStream(track.stream.streamId), "a stream's release");
    if (!publisher_) co_return Result{};
    co_return co_await negotiatePublisher();
  }
  co_return Result{};
}

// Switches the track in the bridge first, then records the new state and tells the server. With no
// track of that source it succeeds without doing anything.
QCoro::Task<BridgeResult<void>> Room::setMuted(livekit::TrackSource source, bool muted) {
  QPointer<Room> self(this);
  // The body returns after its first match, so this loop never advances over a list that may have
  // changed during the await.
  for (auto& t : localTracks_) {
    if (t.source != source) continue;
    // Named first: GCC 12 mishandles a conditional expression's temporary inside a co_await.
    const QString owner = publisher_ ? publisher_->peerConnectionId() : QString();
    co_await setTrackEnabled(t.track.id, !muted, owner);
    if (!self) co_return std::unexpected(QStringLiteral("the room is gone"));
    // The list may have changed while the bridge answered.
    for (auto& again : localTracks_) {
      if (again.source != source) continue;
      again.muted = muted;
      livekit::SignalRequest request;
      request.mutable_mute()->set_sid(again.sid.toStdString());
      request.mutable_mute()->set_muted(muted);
      signal_.send(request);
    }
    emit localTracksChanged();
    co_return BridgeResult<void>{};
  }
  co_return BridgeResult<void>{};
}

// Captures the device, announces the track, and waits for the server to name it before giving it
// to the publisher with its codecs and cryptor. Then the track is listed and offered. The server's
// TrackInfo has to come first because its sid is what the cryptor, the mute requests and the
// quality updates are keyed by.
QCoro::Task<BridgeResult<void>> Room::publish(livekit::TrackSource source,
                                              std::optional<QString> displaySource) {
  using Result = BridgeResult<void>;
  QPointer<Room> self(this);
  if (state_ != State::connected) co_return Result(std::unexpect, QStringLiteral("not connected"));
  const auto ready = co_await ensureTransports();
  if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
  if (!ready) co_return Result(std::unexpect, ready.error());
  const bool screen = source == livekit::SCREEN_SHARE;
  const bool video = source == livekit::CAMERA || screen;
  QVariantMap constraints =
      video ? QVariantMap{{"video", cameraConstraints}} : QVariantMap{{"audio", true}};
  if (screen)
    constraints = screenShareConstraints(displaySource.value_or(QString()), screenShareSize);
  // Made apart and awaited once: GCC 12 cannot compile awaits inside a conditional expression.
  auto capturing =
      screen ? getDisplayMedia(constraints) : RTCFactoryNative::getUserMedia(constraints);
  const BridgeResult<MediaStreamNative> captured = co_await std::move(capturing);
  if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
  if (!captured) co_return Result(std::unexpect, captured.error());
  const MediaStreamNative& stream = *captured;
  const auto& tracks = video ? stream.videoTracks : stream.audioTracks;
  if (tracks.isEmpty()) {
    detachLogged(disposeStream(stream.streamId), "a stream's release");
    co_return Result(std::unexpect, QStringLiteral("the device gave no track"));
  }
  const MediaStreamTrackNative track = tracks.first();

  livekit::SignalRequest request;
  auto* add = request.mutable_add_track();
  // The client id is the media track's id. The server's reply is looked up in published_ under the
  // same id.
  add->set_cid(track.id.toStdString());
  add->set_name(screen ? "screen" : video ? "camera" : "microphone");
  add->set_type(video ? livekit::VIDEO : livekit::AUDIO);
  add->set_source(source);
  add->set_encryption(e2ee ? E2eeManager::trackEncryption : livekit::Encryption::NONE);
  // A video's layers: the full picture held to the source's cap, and with simulcast the smaller
  // ones; each is announced and sent by an encoder of its own.
  QList<PublishedLayer> layers;
  if (video) {
    const auto width = uint32_t(track.settings.value("width").toUInt());
    const auto height = uint32_t(track.settings.value("height").toUInt());
    add->set_width(width);
    add->set_height(height);
    const int framerate = track.settings.value("frameRate", screen ? 15 : 30).toInt();
    // The list is used twice: here for the announcement and further down for the encodings. Taking
    // both from one list keeps the layers told to the server the same, and in the same order, as
    // those sent.
    layers = publishedLayers(screen, QSize(int(width), int(height)),
                             int(screen ? screenShareMaxBitrate : cameraMaxBitrate), framerate,
                             simulcast);
    for (const PublishedLayer& l : layers) {
      auto* layer = add->add_layers();
      layer->set_quality(l.quality);
      layer->set_width(uint32_t(l.size.width()));
      layer->set_height(uint32_t(l.size.height()));
      layer->set_bitrate(uint32_t(l.maxBitrate));
    }
    // The backup codec is sent only when it differs from the first: a VP8 backup of VP8 is the
    // same layers again.
    auto* primary = add->add_simulcast_codecs();
    // Only this first entry carries the track's id; a backup entry just names its codec. The
    // comparison below ignores case, so "VP8" with a backup of "vp8" announces one codec.
    primary->set_codec(videoCodec.toStdString());
    primary->set_cid(track.id.toStdString());
    if (backupVideoCodec.compare(videoCodec, Qt::CaseInsensitive) != 0)
      add->add_simulcast_codecs()->set_codec(backupVideoCodec.toStdString());
  } else {
    // Redundant audio, sealed or not: each Opus frame is sealed before it is wrapped.
    add->set_disable_red(!redundantAudio);
  }
  // Removes any earlier reply for this id, so the wait below can end only on a reply that comes
  // after this point.
  published_.remove(track.id);
  if (!signal_.send(request)) {
    detachLogged(disposeStream(stream.streamId), "a stream's release");
    co_return Result(std::unexpect, QStringLiteral("the signalling connection is closed"));
  }
  // The signal fires for other tracks too, so the loop checks for its own id in published_. With
  // two publishes running, the reply to one wakes both, and the other goes back to waiting.
  while (!published_.contains(track.id)) {
    const auto cid = co_await qCoro(this, &Room::trackPublishedReceived, kMediaAnswerTimeout);
    if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
    if (!cid || state_ == State::disconnected) {
      detachLogged(disposeStream(stream.streamId), "a stream's release");
      co_return Result(std::unexpect, QStringLiteral("the server did not publish the track"));
    }
  }
  const livekit::TrackInfo info = published_.take(track.id);
  if (!publisher_) co_return Result(std::unexpect, QStringLiteral("the room closed"));
  // A send-only transceiver of its own carries the track, one encoding per announced layer (each
  // held to its layer's size, bit rate and frame rate), and offers the announced codec first.
  QVariantMap init{{"direction", QStringLiteral("sendonly")},
                   {"streamIds", QVariantList{stream.streamId}}};
  QStringList layerRids;
  if (video) {
    QVariantList encodings;
    for (const PublishedLayer& l : layers) {
      // A layer without a rid gets an encoding with just these two values and adds nothing to
      // layerRids. Two layers with rids "a" and "b" give two encodings and layerRids {"a", "b"},
      // which applySubscribedQuality later uses to address them.
      QVariantMap encoding{{"active", true}, {"maxBitrate", l.maxBitrate}};
      if (!l.rid.isEmpty()) {
        encoding.insert(QStringLiteral("rid"), l.rid);
        encoding.insert(QStringLiteral("scaleResolutionDownBy"), l.scaleDown);
        encoding.insert(QStringLiteral("maxFramerate"), l.maxFramerate);
        layerRids.append(l.rid);
      }
      encodings.append(encoding);
    }
    init.insert(QStringLiteral("sendEncodings"), encodings);
  }
  const QString kind = video ? QStringLiteral("video") : QStringLiteral("audio");
  auto added = co_await publisher_->addTransceiver(track, kind, init);
  if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
  if (!added) {
    detachLogged(disposeStream(stream.streamId), "a stream's release");
    co_return Result(std::unexpect, added.error());
  }
  const RTCRtpTransceiverNative transceiver = *added;
  // Named first: GCC 12 mishandles a conditional expression's temporary inside a co_await.
  const QString codec = video ? videoCodec : QStringLiteral("opus");
  // Awaited before the offer, because an offer lists its codecs in the order preferred at that
  // moment. If the preference cannot be set, this is logged and publishing goes on with the
  // default order.
  co_await preferCodec(transceiver, kind, codec, !video && redundantAudio);
  if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
  const QString senderId = transceiver.sender().senderId();
  if (e2ee) {
    co_await attachCryptor(true, local_.identity, QString::fromStdString(info.sid()), senderId);
    if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
  }
  const QString sid = QString::fromStdString(info.sid());
  // Listed only now, with its sender in place: setMuted, unpublish and applySubscribedQuality find
  // tracks through this list and use the ids stored here.
  localTracks_.append(
      LocalTrack{sid, info.type(), source, false, stream, track, senderId, layerRids});
  emit localTracksChanged();
  // The server may have said before the sender existed that nobody wants this video.
  if (video) detachLogged(applySubscribedQuality(sid), "a video's pause");
  co_return co_await negotiatePublisher();
}

// Orders the codecs for setCodecPreferences. From opus, red, PCMU with opus wanted, redundant
// audio gives red, opus, PCMU; without it, opus, PCMU, with red left out altogether. Entries of
// the same kind keep their order, so several variants of the wanted codec all move to the front
// together.
QVariantList publishingCodecs(const QVariantList& capabilities, const QString& kind,
                              const QString& codec, bool redundantAudio) {
  const auto mimeTypeOf = [](const QVariant& c) {
    return c.toMap().value(QStringLiteral("mimeType")).toString();
  };
  const QString red = QStringLiteral("audio/red");
  const QString wanted = kind + QLatin1Char('/') + codec;
  const bool audio = kind == QLatin1String("audio");
  QVariantList first;
  QVariantList redundant;
  QVariantList rest;
  for (const QVariant& c : capabilities) {
    const QString mimeType = mimeTypeOf(c);
    // MIME types are compared without regard to case, so "video/VP8" matches a wanted "vp8".
    if (mimeType.compare(wanted, Qt::CaseInsensitive) == 0)
      first.append(c);
    else if (audio && mimeType.compare(red, Qt::CaseInsensitive) == 0)
      redundant.append(c);
    else
      rest.append(c);
  }
  // An empty result tells preferCodec that this machine lacks the wanted codec, and the
  // transceiver's order is then left alone.
  if (first.isEmpty()) return {};
  return (redundantAudio && audio ? redundant : QVariantList{}) + first + rest;
}

// Returns nothing to publish: unread capabilities, a missing codec or refused preferences are
// logged, and the transceiver keeps the order it had.
QCoro::Task<void> Room::preferCodec(RTCRtpTransceiverNative transceiver, QString kind,
                                    QString codec, bool redundantAudio) {
  QPointer<Room> self(this);
  const auto capabilities = co_await RTCFactoryNative::getRtpReceiverCapabilities(kind);
  if (!self) co_return;
  if (!capabilities) {
    consoleLog(QStringLiteral("LiveKit: reading the codecs failed: ") + capabilities.error());
    co_return;
  }
  const QVariantList codecs = publishingCodecs(
      capabilities->value(QStringLiteral("codecs")).toList(), kind, codec, redundantAudio);
  if (codecs.isEmpty()) {
    consoleLog(QStringLiteral("LiveKit: no codec ") + kind + QLatin1Char('/') + codec +
               QStringLiteral(" on this machine"));
    co_return;
  }
  const auto set = co_await transceiver.setCodecPreferences(codecs);
  if (self && !set) consoleLog(QStringLiteral("LiveKit: ") + set.error());
}

// Runs one offer and answer exchange at a time for the publisher. A call made during a run sets
// the flag and returns success at once, before its change has been negotiated. Three such calls
// lead to one further offer that covers them all.
QCoro::Task<BridgeResult<void>> Room::negotiatePublisher() {
  using Result = BridgeResult<void>;
  if (negotiating_) {
    // The running negotiation offers again once it is done, with this change in it.
    renegotiate_ = true;
    co_return Result{};
  }
  negotiating_ = true;
  QPointer<Room> self(this);
  std::optional<QString> failure;
  do {
    // Cleared before the offer is created, so a change made at any later point of this pass sets
    // it again and brings another pass.
    renegotiate_ = false;
    RTCPeerConnectionNative* pc = publisher_.get();
    if (!pc) break;
    const QVariantMap constraints;
    auto offer = co_await pc->createOffer(constraints);
    if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
    // closeTransports may have moved the connection away during the await. The offer then belongs
    // to a closed connection, which is reported as a failure even though creating it succeeded.
    if (!offer || pc != publisher_.get()) {
      failure = offer ? QStringLiteral("the room closed") : offer.error();
      break;
    }
    const auto local = co_await pc->setLocalDescription(*offer);
    if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
    if (!local || pc != publisher_.get()) {
      failure = local ? QStringLiteral("the room closed") : local.error();
      break;
    }
    // Cleared right before the offer goes out, so an answer to an earlier offer is not taken for
    // the answer to this one.
    publisherAnswer_.reset();
    livekit::SignalRequest request;
    request.mutable_offer()->set_type(offer->type.toStdString());
    request.mutable_offer()->set_sdp(offer->sdp.toStdString());
    signal_.send(request);
    // The stored answer is what counts, not the signal, so a wake-up without one leads to another
    // wait. A timeout or a disconnected room leaves the loop with no answer, which the check below
    // turns into a failure.
    while (!publisherAnswer_) {
      const auto answered =
          co_await qCoro(this, &Room::publisherAnswerReceived, kMediaAnswerTimeout);
      if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
      if (!answered || state_ == State::disconnected) break;
    }
    if (!publisherAnswer_ || pc != publisher_.get()) {
      failure = QStringLiteral("the server did not answer the offer");
      break;
    }
    // Copied, because closeTransports may reset the member while the description is being applied.
    const RTCSessionDescription answer = *publisherAnswer_;
    const auto remote = co_await pc->setRemoteDescription(answer);
    if (!self) co_return Result(std::unexpect, QStringLiteral("the room is gone"));
    if (!remote || pc != publisher_.get()) {
      failure = remote ? QStringLiteral("the room closed") : remote.error();
      break;
    }
    // From here onTrickle adds the publisher's candidates directly; those that waited are added
    // once, since the exchange leaves the list empty for later passes.
    publisherHasRemote_ = true;
    for (const auto& c : std::exchange(publisherCandidates_, {}))
      detachLogged(pc->addCandidate(c), "a remote candidate");
  } while (renegotiate_);
  // The breaks above land here too, so a failed exchange does not block the next one.
  negotiating_ = false;
  if (failure) co_return Result(std::unexpect, *failure);
  co_return Result{};
}

// The track is named by sid in any case, and also under its participant when one in remotes_ has
// it. The result says whether the request was sent, not whether the server acted on it.
bool Room::setSubscribed(const QString& trackSid, bool subscribed) {
  QString participantSid;
  for (const auto& p : remotes_)
    for (const auto& t : p.tracks)
      if (t.sid == trackSid) participantSid = p.sid;
  livekit::SignalRequest request;
  auto* update = request.mutable_subscription();
  update->add_track_sids(trackSid.toStdString());
  update->set_subscribe(subscribed);
  if (!participantSid.isEmpty()) {
    auto* tracks = update->add_participant_tracks();
    tracks->set_participant_sid(participantSid.toStdString());
    tracks->add_track_sids(trackSid.toStdString());
  }
  return signal_.send(request);
}

// Tells the server how large a track is drawn, or that it is not drawn, and skips repeats. Showing
// 640x360 twice sends one request; 0x360 then sends "disabled", and a following 0x0 sends nothing.
void Room::setTrackShown(const QString& trackSid, QSize size) {
  if (!options_.adaptiveStream) return;
  // A size with either side at zero or below is empty. All such sizes become the same QSize(), so
  // they compare equal to each other in the check below.
  const QSize shown = size.isEmpty() ? QSize() : size;
  const auto last = shown_.constFind(trackSid);
  if (last != shown_.constEnd() && *last == shown) return;
  livekit::SignalRequest request;
  auto* settings = request.mutable_track_setting();
  settings->add_track_sids(trackSid.toStdString());
  if (shown.isEmpty()) {
    settings->set_disabled(true);
  } else {
    settings->set_width(uint32_t(shown.width()));
    settings->set_height(uint32_t(shown.height()));
  }
  // Remembered only if it was sent, so after a failed send the same size is tried again on the
  // next call.
  if (signal_.send(request)) shown_.insert(trackSid, shown);
}

// The video is wanted if any quality is enabled in either list; if none is, including when both
// lists are empty, it is paused. The wish is stored under the sid before it is applied, so it also
// reaches a track that publish has not listed yet.
void Room::onSubscribedQuality(const livekit::SubscribedQualityUpdate& update) {
  bool wanted = false;
  for (const auto& q : update.subscribed_qualities()) wanted = wanted || q.enabled();
  for (const auto& codec : update.subscribed_codecs())
    for (const auto& q : codec.qualities()) wanted = wanted || q.enabled();
  const QString sid = QString::fromStdString(update.track_sid());
  subscribedQuality_.insert(sid, wanted);
  detachLogged(applySubscribedQuality(sid), "a video's pause");
}

// Repeats until what is sent matches what is wanted. If a pause is under way and the video is
// wanted again, the second call returns at once; the first records the pause, looks again and
// switches back on.
QCoro::Task<void> Room::applySubscribedQuality(QString trackSid) {
  // One switch at a time per track; the running one looks again at what is wanted when done.
  if (!dynacast || switching_.contains(trackSid)) co_return;
  switching_.insert(trackSid);
  QPointer<Room> self(this);
  // Looks the track up afresh each time, since a pointer into localTracks_ may not survive a
  // change to the list during an await.
  const auto track = [this, &trackSid]() -> LocalTrack* {
    for (auto& t : localTracks_)
      if (t.sid == trackSid) return &t;
    return nullptr;
  };
  for (;;) {
    // A track the server has said nothing about counts as wanted.
    const bool wanted = subscribedQuality_.value(trackSid, true);
    const LocalTrack* t = track();
    if (!t || t->sending == wanted || !publisher_) break;
    // The layers' encodings turn off: the sender drops frames before their encoders.
    RTCRtpSenderNative sender(t->senderId, publisher_->peerConnectionId());
    // All the layers are switched together, each addressed by its rid. A track sent without rids
    // has a single encoding, so one entry without a name stands for it.
    QVariantList encodings;
    for (const QString& rid : t->layerRids)
      encodings.append(QVariantMap{{"rid", rid}, {"active", wanted}});
    if (encodings.isEmpty()) encodings.append(QVariantMap{{"active", wanted}});
    const QVariantMap parameters{{"encodings", encodings}};
    const BridgeResult<bool> set = co_await sender.setParameters(parameters);
    if (!self) co_return;
    // `sending` keeps its old value after a failure, so the next quality update for this track
    // tries the switch again.
    if (!set) {
      consoleLog(QStringLiteral("LiveKit: pausing a video failed: ") + set.error());
      break;
    }
    if (LocalTrack* switched = track()) switched->sending = wanted;
  }
  switching_.remove(trackSid);
}

QCoro::Task<BridgeResult<QVariantList>> Room::senderStats(QString trackSid) {
  for (const auto& t : localTracks_)
    if (t.sid == trackSid && publisher_) co_return co_await publisher_->getStats(t.track.id);
  co_return std::unexpected(QStringLiteral("no such track"));
}

// Collects the ids first and awaits afterwards, because the track lists may change during an
// await. The last loop uses only locals, so it can finish even if the room is deleted meanwhile.
// Muted flags are not altered, and the server is not told.
QCoro::Task<void> Room::silence() {
  // (track, owning connection): what this side sends, then what it hears.
  QList<std::pair<QString, QString>> audio;
  const QString publisher = publisher_ ? publisher_->peerConnectionId() : QString();
  const QString subscriber = subscriber_ ? subscriber_->peerConnectionId() : QString();
  for (const auto& t : localTracks_)
    if (t.type == livekit::AUDIO) audio.append({t.track.id, publisher});
  for (const auto& stream : remoteStreams_)
    for (const auto& t : stream.audioTracks) audio.append({t.id, subscriber});
  for (const auto& track : audio) co_await setTrackEnabled(track.first, false, track.second);
}

// Gives one sender or receiver a frame cryptor that works with the room's keys. `objectId` is the
// sender's or the receiver's id, according to `sender`, which also picks the connection. Without
// keys or without that connection, nothing is done.
QCoro::Task<void> Room::attachCryptor(bool sender, QString participantId, QString trackSid,
                                      QString objectId) {
  if (!e2ee) co_return;
  RTCPeerConnectionNative* pc = sender ? publisher_.get() : subscriber_.get();
  if (!pc) co_return;
  const QString pcId = pc->peerConnectionId();
  const KeyProviderImpl provider = e2ee->keyProvider();
  QPointer<Room> self(this);
  auto& factory = FrameCryptorFactoryImpl::instance();
  // A placeholder error; one of the two branches below replaces it.
  BridgeResult<FrameCryptorOwner> made = std::unexpected(QString());
  if (sender)
    made = co_await factory.createFrameCryptorForRtpSender(participantId, pcId, objectId,
                                                           Algorithm::kAesGcm, provider);
  else
    made = co_await factory.createFrameCryptorForRtpReceiver(participantId, pcId, objectId,
                                                             Algorithm::kAesGcm, provider);
  if (!self) co_return;
  if (!made) {
    consoleLog(QStringLiteral("LiveKit: a frame cryptor failed: ") + made.error());
    co_return;
  }
  // Ownership moves into cryptors_ below, so this plain pointer is what the rest of the method
  // works with.
  FrameCryptorImpl* cryptor = made->cryptor.get();
  // Set before the cryptor is enabled, so the states it reports while starting are recorded too.
  cryptor->stateCallback = [this, trackSid](const QString&, FrameCryptorState state) {
    cryptorStates_.insert(trackSid, state);
  };
  cryptors_.push_back(std::move(made->cryptor));
  const auto enabled = co_await cryptor->setEnabled(true);
  if (self && !enabled)
    consoleLog(QStringLiteral("LiveKit: a frame cryptor did not start: ") + enabled.error());
}

// Takes the handlers off first, then hands cryptors, connections and streams to detached tasks
// that no longer need the room, and clears what was gathered for them. Methods suspended in an
// await notice the close by comparing their `pc` with the now empty members. Afterwards
// ensureTransports can build a new pair.
void Room::closeTransports() {
  for (auto& c : cryptors_) {
    c->stateCallback = nullptr;
    // The lambda captures nothing and takes the cryptor as a parameter: a coroutine keeps its
    // parameters in its frame, whereas the lambda object, with any captures, is gone once this
    // statement ends.
    detachLogged(
        [](std::unique_ptr<FrameCryptorImpl> cryptor) -> QCoro::Task<void> {
          co_await cryptor->dispose();
        }(std::move(c)),
        "a frame cryptor's release");
  }
  cryptors_.clear();
  receiversSealed_.clear();
  // The connections close on their own time; nothing they report reaches this room any more.
  for (RTCPeerConnectionNative* pc : {publisher_.get(), subscriber_.get()}) {
    if (!pc) continue;
    pc->onIceCandidate = nullptr;
    pc->onTrack = nullptr;
    pc->onConnectionState = nullptr;
    pc->onDataChannel = nullptr;
  }
  for (const auto& c : std::exchange(listened_, {}))
    if (c) c->onMessage = nullptr;
  // Moving into the parameter empties publisher_ at once, before the close has finished, so code
  // that runs next sees no publisher.
  if (publisher_) detachLogged(disposeConnection(std::move(publisher_)), "the publisher's close");
  if (subscriber_)
    detachLogged(disposeConnection(std::move(subscriber_)), "the subscriber's close");
  for (const auto& t : std::exchange(localTracks_, {}))
    detachLogged(disposeStream(t.stream.streamId), "a stream's release");
  remoteStreams_.clear();
  published_.clear();
  shown_.clear();
  subscribedQuality_.clear();
  switching_.clear();
  publisherCandidates_.clear();
  subscriberCandidates_.clear();
  publisherHasRemote_ = false;
  subscriberHasRemote_ = false;
  publisherAnswer_.reset();
  // The participants and their track entries stay; only the streams are taken away, since the
  // connection that carried them is going.
  for (auto& p : remotes_)
    for (auto& t : p.tracks) t.stream.reset();
}

}  // namespace live_kit
