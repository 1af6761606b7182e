#include "media_bridge/webrtc_native.h"

#include "common/logger.h"

#include <QPointer>

namespace {
const QString kMethodChannel = QStringLiteral("FlutterWebRTC.Method");
const QString kEventChannel = QStringLiteral("FlutterWebRTC.Event");
bool gInitialized = false;
std::chrono::milliseconds gAnswerBound = WebRTC::kAnswerBound;
const QString methodDataChannelSend = QStringLiteral("dataChannelSend");
const QString methodDataChannelGetBufferedAmount = QStringLiteral("dataChannelGetBufferedAmount");
const QString methodRestartIce = QStringLiteral("restartIce");
const QString methodCreatePeerConnection = QStringLiteral("createPeerConnection");
const QString methodGetUserMedia = QStringLiteral("getUserMedia");
const QString methodGetRtpReceiverCapabilities = QStringLiteral("getRtpReceiverCapabilities");
const QString methodDataChannelClose = QStringLiteral("dataChannelClose");
const QString methodPeerConnectionDispose = QStringLiteral("peerConnectionDispose");

HostMessenger& messenger() { return HostMessenger::instance(); }

// What a method's success opens on the host: the id it answers with, and the call that closes it
// again given that id.
struct Opened {
  QString idKey;
  QString closeMethod;
};
const QHash<QString, Opened>& openingMethods() {
  static const QHash<QString, Opened> methods{
      {methodCreatePeerConnection,
       {QStringLiteral("peerConnectionId"), methodPeerConnectionDispose}},
      {methodGetUserMedia, {QStringLiteral("streamId"), QStringLiteral("streamDispose")}},
      {QStringLiteral("getDisplayMedia"),
       {QStringLiteral("streamId"), QStringLiteral("streamDispose")}},
      {QStringLiteral("createLocalMediaStream"),
       {QStringLiteral("streamId"), QStringLiteral("streamDispose")}},
      {QStringLiteral("createVideoRenderer"),
       {QStringLiteral("textureId"), QStringLiteral("videoRendererDispose")}},
      {QStringLiteral("frameCryptorFactoryCreateFrameCryptor"),
       {QStringLiteral("frameCryptorId"), QStringLiteral("frameCryptorDispose")}},
      {QStringLiteral("createDataPacketCryptor"),
       {QStringLiteral("dataCryptorId"), QStringLiteral("dataPacketCryptorDispose")}},
  };
  return methods;
}

// An answer that came after its caller gave up: what it opened (a connection, a camera) has no
// owner, so it is closed at once rather than left open for the rest of the run.
void closeLateAnswer(const QString& method, const HostReply& reply) {
  const auto it = openingMethods().constFind(method);
  if (it == openingMethods().constEnd() || !reply.isValue()) return;
  const QVariant id = reply.value.toMap().value(it->idKey);
  if (!id.isValid()) return;
  consoleLog(QStringLiteral("media bridge: ") + method +
             QStringLiteral(" answered after its caller gave up; closing what it opened"));
  messenger().send(HostMessenger::Side::Host, kMethodChannel, it->closeMethod,
                   QVariantMap{{it->idKey, id}});
}

}  // namespace

QString replyMessage(const HostReply& reply) {
  switch (reply.kind) {
    case HostReply::Kind::Error:
      return reply.error.message.isNull() ? reply.error.code : reply.error.message;
    case HostReply::Kind::NotImplemented:
      return QStringLiteral("not implemented");
    case HostReply::Kind::MissingHandler:
      return QStringLiteral("no media bridge");
    case HostReply::Kind::Value:
      break;
  }
  return {};
}

QString unableTo(const QString& scope, const QString& operation, const HostReply& reply) {
  return QStringLiteral("Unable to ") + scope + QStringLiteral("::") + operation +
         QStringLiteral(": ") + replyMessage(reply);
}

QCoro::Task<HostReply> WebRTC::invokeMethod(QString method, QVariantMap arguments) {
  FlutterWebRTCEventChannel::instance();
  if (!gInitialized) {
    // Marked only when it succeeded: a failed "initialize" is sent again by the next call.
    const QVariantMap options{{"options", QVariantMap{{"logSeverity", "none"}}}};
    const QString initialize = QStringLiteral("initialize");
    const HostReply init =
        co_await messenger().invokeHost(kMethodChannel, initialize, options, gAnswerBound);
    if (init.isValue()) gInitialized = true;
  }
  const std::optional<std::chrono::milliseconds> within =
      method == QLatin1String("getDisplayMedia") ? std::nullopt : std::optional(gAnswerBound);
  // Named, not a temporary in the awaited expression (which this compiler mishandles).
  std::function<void(HostReply)> late = [method](const HostReply& answer) {
    closeLateAnswer(method, answer);
  };
  const HostReply reply =
      co_await messenger().invokeHost(kMethodChannel, method, arguments, within, std::move(late));
  co_return reply;
}

bool WebRTC::initialized() { return gInitialized; }
std::chrono::milliseconds WebRTC::answerBound() { return gAnswerBound; }
void WebRTC::setAnswerBound(std::chrono::milliseconds bound) { gAnswerBound = bound; }
void WebRTC::reset() {
  gInitialized = false;
  gAnswerBound = kAnswerBound;
}

FlutterWebRTCEventChannel& FlutterWebRTCEventChannel::instance() {
  static auto* channel = new FlutterWebRTCEventChannel;
  return *channel;
}

FlutterWebRTCEventChannel::FlutterWebRTCEventChannel() {
  messenger().listen(HostMessenger::Side::Host, kEventChannel, [this](const QVariant& value) {
    const QVariantMap map = value.toMap();
    // "onLogData" has no sink in this application; it is dropped by its listener.
    emit received(map.value(QStringLiteral("event")).toString(), map);
  });
}

MediaDeviceNative& MediaDeviceNative::instance() {
  static auto* device = new MediaDeviceNative;
  return *device;
}

MediaDeviceNative::MediaDeviceNative() {
  connect(&FlutterWebRTCEventChannel::instance(), &FlutterWebRTCEventChannel::received, this,
          [this](const QString& name) {
            if (name == QLatin1String("onDeviceChange") && ondevicechange) ondevicechange();
          });
}

QCoro::Task<BridgeResult<QList<MediaDeviceInfo>>> MediaDeviceNative::enumerateDevices() {
  const QVariantMap none;
  const HostReply reply = co_await WebRTC::invokeMethod(QStringLiteral("getSources"), none);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Unable to getSources: ") + replyMessage(reply));
  QList<MediaDeviceInfo> devices;
  for (const QVariant& v : reply.value.toMap().value(QStringLiteral("sources")).toList()) {
    const QVariantMap m = v.toMap();
    devices.append({m.value(QStringLiteral("deviceId")).toString(),
                    m.value(QStringLiteral("groupId")).toString(),
                    m.value(QStringLiteral("kind")).toString(),
                    m.value(QStringLiteral("label")).toString()});
  }
  co_return devices;
}

QCoro::Task<BridgeResult<MediaDeviceInfo>> MediaDeviceNative::selectAudioOutput(QString deviceId) {
  const QVariantMap arguments{{"deviceId", deviceId}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("selectAudioOutput"), arguments);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return MediaDeviceInfo{deviceId, {}, QStringLiteral("audiooutput"), {}};
}

QCoro::Task<BridgeResult<void>> MediaDeviceNative::selectAudioInput(QString deviceId) {
  const QVariantMap arguments{{"deviceId", deviceId}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("selectAudioInput"), arguments);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return {};
}

namespace {
BridgeResult<void> mobileOnly(const char* operation) {
  return std::unexpected(QString::fromLatin1(operation) +
                         QStringLiteral(" only support for mobile devices!"));
}
}  // namespace

BridgeResult<void> CameraUtils::setZoom(const QString&, double) { return mobileOnly("setZoom"); }

BridgeResult<void> CameraUtils::setFocusPoint(const QString&, std::optional<QPointF>) {
  return mobileOnly("setFocusPoint");
}

BridgeResult<void> CameraUtils::setExposurePoint(const QString&, std::optional<QPointF>) {
  return mobileOnly("setExposurePoint");
}

void MediaStreamNative::addTrack(const MediaStreamTrackNative& track) {
  (track.kind == QLatin1String("audio") ? audioTracks : videoTracks).append(track);
}

void MediaStreamNative::removeTrack(const QString& trackId) {
  const auto byId = [&trackId](const MediaStreamTrackNative& t) { return t.id == trackId; };
  audioTracks.removeIf(byId);
  videoTracks.removeIf(byId);
}

MediaStreamTrackNative trackFromMap(const QVariantMap& map, const QString& owner) {
  MediaStreamTrackNative track;
  track.id = map.value(QStringLiteral("id")).toString();
  track.label = map.value(QStringLiteral("label")).toString();
  track.kind = map.value(QStringLiteral("kind")).toString();
  track.enabled = map.value(QStringLiteral("enabled"), true).toBool();
  track.owner = owner;
  const QVariantMap settings = map.value(QStringLiteral("settings")).toMap();
  for (auto it = settings.begin(); it != settings.end(); ++it)
    track.settings.insert(it.key(), it.value());
  return track;
}

MediaStreamNative streamFromMap(const QVariantMap& map, const QString& owner) {
  MediaStreamNative stream;
  stream.streamId = map.value(QStringLiteral("streamId")).toString();
  stream.ownerTag = owner;
  for (const QVariant& t : map.value(QStringLiteral("audioTracks")).toList())
    stream.audioTracks.append(trackFromMap(t.toMap(), owner));
  for (const QVariant& t : map.value(QStringLiteral("videoTracks")).toList())
    stream.videoTracks.append(trackFromMap(t.toMap(), owner));
  return stream;
}

// --- data channels ---

RTCDataChannelNative::RTCDataChannelNative(QString peerConnectionId, QString label,
                                           std::optional<int> id, QString flutterId, QString state)
    : peerConnectionId_(std::move(peerConnectionId)),
      label_(std::move(label)),
      id_(id),
      flutterId_(std::move(flutterId)),
      state_(std::move(state)) {
  channelName_ = QStringLiteral("FlutterWebRTC/dataChannelEvent") + peerConnectionId_ + flutterId_;
  messenger().listen(HostMessenger::Side::Host, channelName_,
                     [this](const QVariant& e) { onEvent(e.toMap()); });
}

RTCDataChannelNative::~RTCDataChannelNative() {
  if (messenger().hasListener(HostMessenger::Side::Library, channelName_))
    messenger().cancel(HostMessenger::Side::Host, channelName_);
}

void RTCDataChannelNative::onEvent(const QVariantMap& event) {
  if (closed_) return;
  const QString name = event.value(QStringLiteral("event")).toString();
  if (event.contains(QStringLiteral("id"))) id_ = event.value(QStringLiteral("id")).toInt();
  if (name == QLatin1String("dataChannelStateChanged")) {
    const QString state = event.value(QStringLiteral("state")).toString();
    static const QStringList known{"connecting", "open", "closing"};
    state_ = known.contains(state) ? state : QStringLiteral("closed");
    emit stateChanged(state_);
  } else if (name == QLatin1String("dataChannelReceiveMessage")) {
    RTCDataChannelMessage message;
    message.isBinary = event.value(QStringLiteral("type")).toString() == QLatin1String("binary");
    if (message.isBinary)
      message.binary = event.value(QStringLiteral("data")).toByteArray();
    else
      message.text = event.value(QStringLiteral("data")).toString();
    if (onMessage) onMessage(message);
    emit messageReceived(message);
  } else if (name == QLatin1String("dataChannelBufferedAmountChange")) {
    bufferedAmount_ = event.value(QStringLiteral("bufferedAmount")).toLongLong();
    if (bufferedAmountLowThreshold && bufferedAmount_ < *bufferedAmountLowThreshold &&
        onBufferedAmountLow)
      onBufferedAmountLow(bufferedAmount_);
  }
}

QCoro::Task<BridgeResult<void>> RTCDataChannelNative::send(RTCDataChannelMessage message) {
  if (closed_)
    co_return std::unexpected(QStringLiteral("Can't send: The RTCDataChannel is closed"));
  const QVariantMap args{
      {"peerConnectionId", peerConnectionId_},
      {"dataChannelId", flutterId_},
      {"type", message.isBinary ? QStringLiteral("binary") : QStringLiteral("text")},
      {"data", message.isBinary ? QVariant(message.binary) : QVariant(message.text)}};
  const HostReply reply = co_await WebRTC::invokeMethod(methodDataChannelSend, args);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return {};
}

QCoro::Task<BridgeResult<qint64>> RTCDataChannelNative::getBufferedAmount() {
  const QVariantMap args{{"peerConnectionId", peerConnectionId_}, {"dataChannelId", flutterId_}};
  QPointer<RTCDataChannelNative> self(this);
  const HostReply reply = co_await WebRTC::invokeMethod(methodDataChannelGetBufferedAmount, args);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  if (!self) co_return std::unexpected(QStringLiteral("the data channel is gone"));
  bufferedAmount_ = reply.value.toMap().value(QStringLiteral("bufferedAmount")).toLongLong();
  co_return bufferedAmount_;
}

QCoro::Task<void> RTCDataChannelNative::close() {
  if (closed_) co_return;
  closed_ = true;
  state_ = QStringLiteral("closed");
  emit stateChanged(state_);
  messenger().cancel(HostMessenger::Side::Host, channelName_);
  const QVariantMap args{{"peerConnectionId", peerConnectionId_}, {"dataChannelId", flutterId_}};
  co_await WebRTC::invokeMethod(methodDataChannelClose, args);
}

// --- peer connections ---

RTCPeerConnectionNative::RTCPeerConnectionNative(QString peerConnectionId)
    : id_(std::move(peerConnectionId)) {
  channelName_ = QStringLiteral("FlutterWebRTC/peerConnectionEvent") + id_;
  messenger().listen(HostMessenger::Side::Host, channelName_,
                     [this](const QVariant& e) { onEvent(e.toMap()); });
}

RTCPeerConnectionNative::~RTCPeerConnectionNative() {
  if (messenger().hasListener(HostMessenger::Side::Library, channelName_))
    messenger().cancel(HostMessenger::Side::Host, channelName_);
  qDeleteAll(dataChannels_);
}

void RTCPeerConnectionNative::onEvent(const QVariantMap& event) {
  const QString name = event.value(QStringLiteral("event")).toString();
  const QString state = event.value(QStringLiteral("state")).toString();
  if (name == QLatin1String("signalingState")) {
    signalingState_ = state;
  } else if (name == QLatin1String("peerConnectionState")) {
    connectionState_ = state;
    if (onConnectionState) onConnectionState(state);
  } else if (name == QLatin1String("iceConnectionState")) {
    iceConnectionState_ = state;
    if (onIceConnectionState) onIceConnectionState(state);
  } else if (name == QLatin1String("onCandidate")) {
    const QVariantMap c = event.value(QStringLiteral("candidate")).toMap();
    if (onIceCandidate)
      onIceCandidate({c.value(QStringLiteral("candidate")).toString(),
                      c.value(QStringLiteral("sdpMid")).toString(),
                      c.value(QStringLiteral("sdpMLineIndex")).toInt()});
  } else if (name == QLatin1String("onAddStream")) {
    const QString streamId = event.value(QStringLiteral("streamId")).toString();
    for (const MediaStreamNative& s : std::as_const(remoteStreams_))
      if (s.streamId == streamId) return;
    remoteStreams_.append(streamFromMap(event, id_));
  } else if (name == QLatin1String("onRemoveStream")) {
    const QString streamId = event.value(QStringLiteral("streamId")).toString();
    remoteStreams_.removeIf([&](const MediaStreamNative& s) { return s.streamId == streamId; });
  } else if (name == QLatin1String("onAddTrack")) {
    const MediaStreamTrackNative track =
        trackFromMap(event.value(QStringLiteral("track")).toMap(), id_);
    const QString streamId = event.value(QStringLiteral("streamId")).toString();
    MediaStreamNative* stream = nullptr;
    for (MediaStreamNative& s : remoteStreams_)
      if (s.streamId == streamId) stream = &s;
    if (!stream) {
      remoteStreams_.append(MediaStreamNative{streamId, id_, {}, {}});
      stream = &remoteStreams_.last();
    }
    // A stream holds one track of a kind: a new one replaces the earlier.
    auto& list = track.kind == QLatin1String("audio") ? stream->audioTracks : stream->videoTracks;
    if (!list.isEmpty()) {
      const MediaStreamTrackNative old = list.takeFirst();
      if (onRemoveTrack) onRemoveTrack(*stream, old);
    }
    stream->addTrack(track);
  } else if (name == QLatin1String("onRemoveTrack")) {
    const QString trackId = event.value(QStringLiteral("trackId")).toString();
    for (MediaStreamNative& s : remoteStreams_) {
      for (auto* list : {&s.audioTracks, &s.videoTracks})
        for (qsizetype i = list->size() - 1; i >= 0; --i)
          if (list->at(i).id == trackId) {
            const MediaStreamTrackNative old = list->takeAt(i);
            if (onRemoveTrack) onRemoveTrack(s, old);
          }
    }
  } else if (name == QLatin1String("didOpenDataChannel")) {
    // Closed channels leave the list as a new one joins it.
    dataChannels_.removeIf([](RTCDataChannelNative* c) {
      if (c->state() != QLatin1String("closed")) return false;
      c->deleteLater();
      return true;
    });
    auto* channel = new RTCDataChannelNative(id_, event.value(QStringLiteral("label")).toString(),
                                             event.value(QStringLiteral("id")).toInt(),
                                             event.value(QStringLiteral("flutterId")).toString(),
                                             QStringLiteral("open"));
    dataChannels_.append(channel);
    if (onDataChannel) onDataChannel(channel);
  } else if (name == QLatin1String("onTrack")) {
    RTCTrackEvent track;
    track.receiver = event.value(QStringLiteral("receiver")).toMap();
    for (const QVariant& s : event.value(QStringLiteral("streams")).toList())
      track.streams.append(streamFromMap(s.toMap(), id_));
    track.track = trackFromMap(event.value(QStringLiteral("track")).toMap(), id_);
    track.transceiver = event.value(QStringLiteral("transceiver")).toMap();
    if (onTrack) onTrack(track);
  }
}

QCoro::Task<BridgeResult<QVariant>> RTCPeerConnectionNative::call(const char* method,
                                                                  const char* operation,
                                                                  QVariantMap arguments) {
  arguments.insert(QStringLiteral("peerConnectionId"), id_);
  const QString name = QString::fromLatin1(method);
  const HostReply reply = co_await WebRTC::invokeMethod(name, arguments);
  if (!reply.isValue())
    co_return std::unexpected(
        unableTo(QStringLiteral("RTCPeerConnection"), QString::fromLatin1(operation), reply));
  co_return reply.value;
}

namespace {
const QVariantMap& defaultOfferAnswerConstraints() {
  static const QVariantMap constraints{
      {"mandatory", QVariantMap{{"OfferToReceiveAudio", true}, {"OfferToReceiveVideo", true}}},
      {"optional", QVariantList{}}};
  return constraints;
}

RTCSessionDescription descriptionFrom(const QVariant& value) {
  const QVariantMap map = value.toMap();
  return {map.value(QStringLiteral("sdp")).toString(),
          map.value(QStringLiteral("type")).toString()};
}
}  // namespace

QCoro::Task<BridgeResult<RTCSessionDescription>> RTCPeerConnectionNative::createOffer(
    QVariantMap constraints) {
  QVariantMap arguments{{"constraints", constraints}};
  auto reply = co_await call("createOffer", "createOffer", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return descriptionFrom(*reply);
}

QCoro::Task<BridgeResult<RTCSessionDescription>> RTCPeerConnectionNative::createAnswer() {
  QVariantMap arguments{{"constraints", defaultOfferAnswerConstraints()}};
  auto reply = co_await call("createAnswer", "createAnswer", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return descriptionFrom(*reply);
}

QCoro::Task<BridgeResult<void>> RTCPeerConnectionNative::setLocalDescription(
    RTCSessionDescription description) {
  QVariantMap arguments{
      {"description", QVariantMap{{"sdp", description.sdp}, {"type", description.type}}}};
  auto reply = co_await call("setLocalDescription", "setLocalDescription", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return {};
}

QCoro::Task<BridgeResult<void>> RTCPeerConnectionNative::setRemoteDescription(
    RTCSessionDescription description) {
  QVariantMap arguments{
      {"description", QVariantMap{{"sdp", description.sdp}, {"type", description.type}}}};
  auto reply = co_await call("setRemoteDescription", "setRemoteDescription", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return {};
}

QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>>
RTCPeerConnectionNative::getLocalDescription() {
  return readDescription("getLocalDescription");
}

QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>>
RTCPeerConnectionNative::readDescription(const char* method) {
  QVariantMap arguments;
  auto reply = co_await call(method, method, arguments);
  if (!reply) co_return std::unexpected(reply.error());
  if (!reply->isValid() || reply->isNull()) co_return std::optional<RTCSessionDescription>();
  co_return std::optional<RTCSessionDescription>(descriptionFrom(*reply));
}

QCoro::Task<BridgeResult<void>> RTCPeerConnectionNative::addCandidate(RTCIceCandidate candidate) {
  QVariantMap arguments{{"candidate", QVariantMap{{"candidate", candidate.candidate},
                                                  {"sdpMid", candidate.sdpMid},
                                                  {"sdpMLineIndex", candidate.sdpMLineIndex}}}};
  auto reply = co_await call("addCandidate", "addCandidate", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return {};
}

QCoro::Task<BridgeResult<void>> RTCPeerConnectionNative::restartIce() {
  QVariantMap arguments{{"peerConnectionId", id_}};
  const HostReply reply = co_await WebRTC::invokeMethod(methodRestartIce, arguments);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Unable to RTCPeerConnection::resartIce: ") +
                              replyMessage(reply));
  co_return {};
}

QCoro::Task<BridgeResult<std::reference_wrapper<RTCDataChannelNative>>>
RTCPeerConnectionNative::createDataChannel(QString label, QVariantMap init) {
  QVariantMap arguments{{"label", label}, {"dataChannelDict", init}};
  QPointer<RTCPeerConnectionNative> self(this);
  auto reply = co_await call("createDataChannel", "createDataChannel", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  if (!self) co_return std::unexpected(QStringLiteral("the peer connection is gone"));
  const QVariantMap map = reply->toMap();
  std::optional<int> id;
  if (map.contains(QStringLiteral("id"))) id = map.value(QStringLiteral("id")).toInt();
  dataChannels_.removeIf([](RTCDataChannelNative* c) {
    if (c->state() != QLatin1String("closed")) return false;
    c->deleteLater();
    return true;
  });
  auto* channel =
      new RTCDataChannelNative(id_, label, id, map.value(QStringLiteral("flutterId")).toString());
  dataChannels_.append(channel);
  co_return std::ref(*channel);
}

QCoro::Task<BridgeResult<QVariantMap>> RTCPeerConnectionNative::addTrack(
    MediaStreamTrackNative track, QStringList streamIds) {
  QVariantMap arguments{{"trackId", track.id}, {"streamIds", streamIds}};
  auto reply = co_await call("addTrack", "addTrack", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return reply->toMap();
}

QCoro::Task<BridgeResult<bool>> RTCPeerConnectionNative::removeTrack(QString senderId) {
  QVariantMap arguments{{"senderId", senderId}};
  auto reply = co_await call("removeTrack", "removeTrack", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return reply->toMap().value(QStringLiteral("result")).toBool();
}

QCoro::Task<BridgeResult<QVariantList>> RTCPeerConnectionNative::getStats(
    std::optional<QString> trackId) {
  QVariantMap arguments{{"trackId", trackId ? QVariant(*trackId) : QVariant()}};
  auto reply = co_await call("getStats", "getStats", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return reply->toMap().value(QStringLiteral("stats")).toList();
}

QCoro::Task<BridgeResult<QString>> RTCPeerConnectionNative::readState(const char* method,
                                                                      QString* stored) {
  QVariantMap arguments;
  QPointer<RTCPeerConnectionNative> self(this);
  auto reply = co_await call(method, method, arguments);
  if (!reply) co_return std::unexpected(reply.error());
  if (!self) co_return std::unexpected(QStringLiteral("the peer connection is gone"));
  if (reply->isValid()) *stored = reply->toMap().value(QStringLiteral("state")).toString();
  co_return QString(*stored);
}

QCoro::Task<BridgeResult<QString>> RTCPeerConnectionNative::getConnectionState() {
  return readState("getConnectionState", &connectionState_);
}

QCoro::Task<BridgeResult<std::optional<RTCSessionDescription>>>
RTCPeerConnectionNative::getRemoteDescription() {
  return readDescription("getRemoteDescription");
}

QCoro::Task<BridgeResult<void>> RTCPeerConnectionNative::setConfiguration(
    QVariantMap configuration) {
  QVariantMap arguments{{"configuration", configuration}};
  auto reply = co_await call("setConfiguration", "setConfiguration", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return {};
}

QCoro::Task<BridgeResult<QString>> RTCPeerConnectionNative::getSignalingState() {
  return readState("getSignalingState", &signalingState_);
}

QCoro::Task<BridgeResult<RTCRtpTransceiverNative>> RTCPeerConnectionNative::addTransceiver(
    std::optional<MediaStreamTrackNative> track, QString kind, QVariantMap init) {
  QVariantMap arguments{{"transceiverInit", init}};
  if (track)
    arguments.insert(QStringLiteral("trackId"), track->id);
  else
    arguments.insert(QStringLiteral("mediaType"), kind);
  const QString id = id_;
  auto reply = co_await call("addTransceiver", "addTransceiver", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return RTCRtpTransceiverNative::fromMap(reply->toMap(), id);
}

QCoro::Task<BridgeResult<QList<RTCRtpSenderNative>>> RTCPeerConnectionNative::getSenders() {
  QVariantMap arguments;
  const QString id = id_;
  auto reply = co_await call("getSenders", "getSenders", arguments);
  if (!reply) co_return std::unexpected(reply.error());
  QList<RTCRtpSenderNative> senders;
  for (const QVariant& s : reply->toMap().value(QStringLiteral("senders")).toList())
    senders.append(RTCRtpSenderNative::fromMap(s.toMap(), id));
  co_return senders;
}

QCoro::Task<void> RTCPeerConnectionNative::close() {
  QVariantMap arguments;
  auto reply = co_await call("peerConnectionClose", "close", arguments);
  if (!reply) consoleLog(reply.error());
}

QCoro::Task<void> RTCPeerConnectionNative::dispose() {
  // The channels from the last to the first; one that fails does not stop the others.
  QPointer<RTCPeerConnectionNative> self(this);
  for (qsizetype i = dataChannels_.size() - 1; i >= 0; --i) {
    co_await dataChannels_.at(i)->close();
    if (!self) co_return;
  }
  messenger().cancel(HostMessenger::Side::Host, channelName_);
  QVariantMap arguments{{"peerConnectionId", id_}};
  co_await WebRTC::invokeMethod(methodPeerConnectionDispose, arguments);
}

QCoro::Task<BridgeResult<PeerConnectionOwner>> RTCFactoryNative::createPeerConnection(
    QVariantMap configuration, QVariantMap constraints) {
  if (constraints.isEmpty())
    constraints = {{"mandatory", QVariantMap{}},
                   {"optional", QVariantList{QVariantMap{{"DtlsSrtpKeyAgreement", true}}}}};
  QVariantMap arguments{{"configuration", configuration}, {"constraints", constraints}};
  const HostReply reply = co_await WebRTC::invokeMethod(methodCreatePeerConnection, arguments);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(QStringLiteral("RTCPeerConnection"),
                                       QStringLiteral("createPeerConnection"), reply));
  co_return PeerConnectionOwner(std::make_unique<RTCPeerConnectionNative>(
      reply.value.toMap().value(QStringLiteral("peerConnectionId")).toString()));
}

QCoro::Task<BridgeResult<MediaStreamNative>> RTCFactoryNative::getUserMedia(
    QVariantMap constraints) {
  QVariantMap arguments{{"constraints", constraints}};
  const HostReply reply = co_await WebRTC::invokeMethod(methodGetUserMedia, arguments);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Unable to getUserMedia: ") + replyMessage(reply));
  if (!reply.value.isValid())
    co_return std::unexpected(QStringLiteral("getUserMedia return null, something wrong"));
  co_return streamFromMap(reply.value.toMap(), QStringLiteral("local"));
}

QCoro::Task<BridgeResult<QVariantMap>> RTCFactoryNative::getRtpReceiverCapabilities(QString kind) {
  QVariantMap arguments{{"kind", kind}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(methodGetRtpReceiverCapabilities, arguments);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return reply.value.toMap();
}

namespace {
// A release by id ("trackDispose" with "trackId", "streamDispose" with "streamId").
QCoro::Task<BridgeResult<void>> dispose(QString method, QString key, QString id) {
  const QVariantMap arguments{{key, id}};
  const HostReply reply = co_await WebRTC::invokeMethod(method, arguments);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return {};
}
}  // namespace

QCoro::Task<BridgeResult<void>> RTCFactoryNative::disposeTrack(QString trackId) {
  return dispose(QStringLiteral("trackDispose"), QStringLiteral("trackId"), std::move(trackId));
}

QCoro::Task<BridgeResult<void>> RTCFactoryNative::disposeStream(QString streamId) {
  return dispose(QStringLiteral("streamDispose"), QStringLiteral("streamId"), std::move(streamId));
}

namespace {
// Statistics as the host gives them: a list of {"id", "type", "timestamp", "values"}, the time
// taken as a real number; no reply is no statistics.
QVariantList statsFrom(const QVariant& reply) {
  QVariantList stats;
  for (const QVariant& v : reply.toMap().value(QStringLiteral("stats")).toList()) {
    QVariantMap report = v.toMap();
    report.insert(QStringLiteral("timestamp"),
                  report.value(QStringLiteral("timestamp")).toDouble());
    stats.append(report);
  }
  return stats;
}

QCoro::Task<BridgeResult<QVariant>> rtpCall(QString method, QString scope, QString operation,
                                            QVariantMap arguments) {
  const HostReply reply = co_await WebRTC::invokeMethod(method, arguments);
  if (!reply.isValue()) co_return std::unexpected(unableTo(scope, operation, reply));
  co_return reply.value;
}

// One sender's call: its connection and id, and the one argument of the operation's own.
QCoro::Task<BridgeResult<QVariant>> senderCall(QString peerConnectionId, QString senderId,
                                               QString method, QString operation, QString key,
                                               QVariant value) {
  const QVariantMap arguments{
      {"peerConnectionId", peerConnectionId}, {"rtpSenderId", senderId}, {key, value}};
  co_return co_await rtpCall(method, QStringLiteral("RTCRtpSenderNative"), operation, arguments);
}

std::optional<MediaStreamTrackNative> trackOf(const QVariantMap& map, const QString& owner) {
  const QVariantMap track = map.value(QStringLiteral("track")).toMap();
  if (track.value(QStringLiteral("id")).toString().isEmpty()) return std::nullopt;
  return trackFromMap(track, owner);
}
}  // namespace

RTCRtpSenderNative::RTCRtpSenderNative(QString senderId, QString peerConnectionId,
                                       std::optional<MediaStreamTrackNative> track,
                                       QVariantMap parameters)
    : state_(std::make_shared<State>(State{std::move(senderId), std::move(peerConnectionId),
                                           std::move(track), std::move(parameters)})) {}

RTCRtpSenderNative RTCRtpSenderNative::fromMap(const QVariantMap& map,
                                               const QString& peerConnectionId) {
  return {map.value(QStringLiteral("senderId")).toString(), peerConnectionId,
          trackOf(map, peerConnectionId), map.value(QStringLiteral("rtpParameters")).toMap()};
}

QCoro::Task<BridgeResult<bool>> RTCRtpSenderNative::setParameters(QVariantMap parameters) {
  const std::shared_ptr<State> state = state_;
  state->parameters = parameters;
  auto reply = co_await senderCall(state->peerConnectionId, state->senderId,
                                   QStringLiteral("rtpSenderSetParameters"),
                                   QStringLiteral("setParameters"), "parameters", parameters);
  if (!reply) co_return std::unexpected(reply.error());
  co_return reply->toMap().value(QStringLiteral("result")).toBool();
}

QCoro::Task<BridgeResult<void>> RTCRtpSenderNative::replaceTrack(
    std::optional<MediaStreamTrackNative> track) {
  const std::shared_ptr<State> state = state_;
  // Named first: GCC 12 mishandles a conditional expression's temporary inside a co_await.
  const QVariant trackId = track ? QVariant(track->id) : QVariant();
  auto reply = co_await senderCall(state->peerConnectionId, state->senderId,
                                   QStringLiteral("rtpSenderReplaceTrack"),
                                   QStringLiteral("replaceTrack"), "trackId", trackId);
  if (!reply) co_return std::unexpected(reply.error());
  state->track = std::move(track);
  co_return {};
}

QCoro::Task<BridgeResult<QVariantList>> RTCRtpSenderNative::getStats() {
  const std::shared_ptr<State> state = state_;
  QVariantMap arguments{{"peerConnectionId", state->peerConnectionId}};
  if (state->track) arguments.insert(QStringLiteral("trackId"), state->track->id);
  auto reply = co_await rtpCall(QStringLiteral("getStats"), QStringLiteral("RTCRtpSenderNative"),
                                QStringLiteral("getStats"), arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return statsFrom(*reply);
}

RTCRtpReceiverNative::RTCRtpReceiverNative(QString receiverId, QString peerConnectionId,
                                           std::optional<MediaStreamTrackNative> track)
    : receiverId_(std::move(receiverId)),
      peerConnectionId_(std::move(peerConnectionId)),
      track_(std::move(track)) {}

RTCRtpReceiverNative RTCRtpReceiverNative::fromMap(const QVariantMap& map,
                                                   const QString& peerConnectionId) {
  return {map.value(QStringLiteral("receiverId")).toString(), peerConnectionId,
          trackOf(map, peerConnectionId)};
}

QCoro::Task<BridgeResult<QVariantList>> RTCRtpReceiverNative::getStats() const {
  const QVariantMap arguments{{"peerConnectionId", peerConnectionId_},
                              {"trackId", track_ ? track_->id : QString()}};
  auto reply = co_await rtpCall(QStringLiteral("getStats"), QStringLiteral("RTCRtpReceiverNative"),
                                QStringLiteral("getStats"), arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return statsFrom(*reply);
}

RTCRtpTransceiverNative::RTCRtpTransceiverNative(QString transceiverId, RTCRtpSenderNative sender,
                                                 QString peerConnectionId, QString mid)
    : transceiverId_(std::move(transceiverId)),
      sender_(std::move(sender)),
      peerConnectionId_(std::move(peerConnectionId)),
      mid_(std::move(mid)) {}

RTCRtpTransceiverNative RTCRtpTransceiverNative::fromMap(const QVariantMap& map,
                                                         const QString& peerConnectionId) {
  return {
      map.value(QStringLiteral("transceiverId")).toString(),
      RTCRtpSenderNative::fromMap(map.value(QStringLiteral("sender")).toMap(), peerConnectionId),
      peerConnectionId, map.value(QStringLiteral("mid")).toString()};
}

QCoro::Task<BridgeResult<void>> RTCRtpTransceiverNative::setCodecPreferences(
    QVariantList codecs) const {
  const QVariantMap arguments{{"peerConnectionId", peerConnectionId_},
                              {"transceiverId", transceiverId_},
                              {"codecs", codecs}};
  auto reply =
      co_await rtpCall(QStringLiteral("setCodecPreferences"), QStringLiteral("RTCRtpTransceiver"),
                       QStringLiteral("setCodecPreferences"), arguments);
  if (!reply) co_return std::unexpected(reply.error());
  co_return {};
}

#include "moc_webrtc_native.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
