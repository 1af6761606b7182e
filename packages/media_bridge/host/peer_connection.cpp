#include "media_bridge/host/peer_connection.h"

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <QMutex>
#include <QRegularExpression>
#include <cmath>
#include <utility>

#include "common/logger.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/description_msids.h"
#include "media_bridge/host/frame_transform_probe.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/rtp_maps.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/webrtcbin_values.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Peer connections

PeerConnection::PeerConnection(QString flutterId, Options options, HostMessenger& messenger)
    : flutterId_(std::move(flutterId)), options_(std::move(options)), messenger_(messenger) {
  ensureGstreamer();
  pipeline_ = gst_pipeline_new(nullptr);
  webrtc_ = makeElement("webrtcbin");
  pairWatch_ = std::make_unique<SelectedPairWatch>(
      webrtc_, [this](std::function<void()> work) { post(std::move(work)); },
      [this](const QVariantMap& event) { postEvent(event); });
  remoteMedia_ = std::make_unique<RemoteMediaDecoder>(
      pipeline_, options_.nullSpeaker, receivedTones_,
      [this](const QString& padKey, const QString& kind) {
        post([this, padKey, kind] { bindRemoteMedia(padKey, kind); });
      });
  gst_bin_add(GST_BIN(pipeline_), webrtc_);
  setConfiguration(options_.configuration);
  if (options_.zeroPlayoutDelay) g_object_set(webrtc_, "latency", 0u, nullptr);
  // Only the addresses the network settings allow.
  restrictIceToAddresses(webrtc_, options_.localAddresses);
  g_signal_connect(webrtc_, "on-ice-candidate", G_CALLBACK(onIceCandidate), this);
  g_signal_connect(webrtc_, "on-negotiation-needed", G_CALLBACK(onNegotiationNeeded), this);
  g_signal_connect(webrtc_, "notify::signaling-state", G_CALLBACK(onStateNotify), this);
  g_signal_connect(webrtc_, "notify::ice-connection-state", G_CALLBACK(onStateNotify), this);
  g_signal_connect(webrtc_, "notify::ice-gathering-state", G_CALLBACK(onStateNotify), this);
  g_signal_connect(webrtc_, "notify::connection-state", G_CALLBACK(onStateNotify), this);
  g_signal_connect(webrtc_, "on-data-channel", G_CALLBACK(onDataChannelSignal), this);
  g_signal_connect(webrtc_, "pad-added", G_CALLBACK(onPadAddedSignal), this);
  // Data channels must be made before PLAYING; the pipeline starts at the first negotiation.
  gst_element_set_state(pipeline_, GST_STATE_READY);
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host,
      QStringLiteral("FlutterWebRTC/peerConnectionEvent") + flutterId_,
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink sink) { sink_ = std::move(sink); },
          [this] { sink_ = {}; }});
}

PeerConnection::~PeerConnection() {
  alive_.reset();
  for (auto it = senderTracks_.begin(); it != senderTracks_.end(); ++it)
    if (RtpSenderModel* s = sender(it.key()); s && !s->chain.isEmpty())
      it.value()->removeConsumer(s->chain.first());
  pairWatch_.reset();
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  g_signal_handlers_disconnect_by_data(webrtc_, this);
  qDeleteAll(dataChannels_);
  dataChannels_.clear();
  gst_object_unref(pipeline_);
}

void PeerConnection::post(std::function<void()> work) { postToQtThread(alive_, std::move(work)); }

void PeerConnection::postEvent(const QVariantMap& event) {
  if (sink_) sink_(event);
}

void PeerConnection::startPipeline() {
  if (playing_ || closedByPlugin_) return;
  playing_ = true;
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

void PeerConnection::setConfiguration(const RtcConfiguration& configuration) {
  options_.configuration = configuration;
  const QString& policy = configuration.bundlePolicy;
  const GstWebRTCBundlePolicy bundle =
      policy == QLatin1String("balanced")     ? GST_WEBRTC_BUNDLE_POLICY_BALANCED
      : policy == QLatin1String("max-compat") ? GST_WEBRTC_BUNDLE_POLICY_MAX_COMPAT
                                              : GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE;
  // The bundle policy can only be chosen before the first negotiation.
  if (!playing_) g_object_set(webrtc_, "bundle-policy", bundle, nullptr);
  g_object_set(webrtc_, "ice-transport-policy",
               configuration.iceTransportPolicy == QLatin1String("relay")
                   ? GST_WEBRTC_ICE_TRANSPORT_POLICY_RELAY
                   : GST_WEBRTC_ICE_TRANSPORT_POLICY_ALL,
               nullptr);
  const GstIceServers servers = gstIceServers(configuration.iceServers);
  g_object_set(webrtc_, "stun-server",
               servers.stunServer.isEmpty() ? nullptr : servers.stunServer.toUtf8().constData(),
               nullptr);
  for (const QString& turn : servers.turnServers) {
    gboolean added = FALSE;
    g_signal_emit_by_name(webrtc_, "add-turn-server", turn.toUtf8().constData(), &added);
  }
}

void PeerConnection::createOffer(const MediaConstraints& constraints,
                                 const HostResultCallback& result) {
  // Receive-only transceivers for what the constraints ask to receive and nothing sends yet.
  auto wants = [&](const char* key) {
    return constraints.mandatory.value(QLatin1String(key)) == QLatin1String("true") ||
           constraints.optional.value(QLatin1String(key)) == QLatin1String("true");
  };
  auto hasKind = [&](const QString& kind) {
    for (const RtpSenderModel& s : senders_)
      if (s.kind == kind) return true;
    GArray* transceivers = nullptr;
    g_signal_emit_by_name(webrtc_, "get-transceivers", &transceivers);
    bool found = false;
    for (guint i = 0; transceivers && i < transceivers->len; ++i) {
      auto* t = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
      GstWebRTCKind k = GST_WEBRTC_KIND_UNKNOWN;
      g_object_get(t, "kind", &k, nullptr);
      found = found || (kind == QLatin1String("audio") ? k == GST_WEBRTC_KIND_AUDIO
                                                       : k == GST_WEBRTC_KIND_VIDEO);
    }
    if (transceivers) g_array_unref(transceivers);
    return found;
  };
  if (wants("OfferToReceiveAudio") && !hasKind(QStringLiteral("audio"))) {
    GstCaps* caps = gst_caps_from_string(
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000");
    GstWebRTCRTPTransceiver* t = nullptr;
    g_signal_emit_by_name(webrtc_, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY,
                          caps, &t);
    gst_caps_unref(caps);
    if (t) gst_object_unref(t);
  }
  if (wants("OfferToReceiveVideo") && !hasKind(QStringLiteral("video"))) {
    GstCaps* caps = gst_caps_from_string(
        "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000");
    GstWebRTCRTPTransceiver* t = nullptr;
    g_signal_emit_by_name(webrtc_, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY,
                          caps, &t);
    gst_caps_unref(caps);
    if (t) gst_object_unref(t);
  }
  createDescription(true, result);
}

void PeerConnection::createAnswer(const MediaConstraints&, const HostResultCallback& result) {
  preferOfferedVideoCodecs();
  createDescription(false, result);
}

void PeerConnection::createDescription(bool offer, const HostResultCallback& result) {
  startPipeline();
  const QString code =
      offer ? QStringLiteral("CreateOfferFailed") : QStringLiteral("CreateAnswerFailed");
  auto alive = std::weak_ptr<void>(alive_);
  GstPromise* promise = webrtcbin::makePromise(alive, [this, alive, offer, code,
                                                       result](GstPromise* p) {
    const QString error = webrtcbin::promiseError(p);
    QVariant description;
    if (error.isEmpty()) {
      GstWebRTCSessionDescription* d = nullptr;
      gst_structure_get(gst_promise_get_reply(p), offer ? "offer" : "answer",
                        GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &d, nullptr);
      description = webrtcbin::descriptionMap(d);
    }
    postToQtThread(alive, [this, offer, code, error, description, result] {
      if (!error.isEmpty() || !description.isValid())
        return result(HostReply::failure(code, QStringLiteral("Error ") + error));
      QVariantMap map = description.toMap();
      // Telephone events are offered as browsers offer them, and kept in an answer when offered.
      const QString remoteOffer =
          offer ? QString() : remoteDescription().toMap().value(QStringLiteral("sdp")).toString();
      map.insert(QStringLiteral("sdp"),
                 dtmf::withTelephoneEvents(
                     withSenderMsids(map.value("sdp").toString(), webrtc_, senders_), remoteOffer));
      result(HostReply::success(map));
    });
  });
  g_signal_emit_by_name(webrtc_, offer ? "create-offer" : "create-answer", nullptr, promise);
}

void PeerConnection::setLocalDescription(const QVariantMap& description,
                                         const HostResultCallback& result) {
  setDescription(true, description, result);
}

void PeerConnection::setRemoteDescription(const QVariantMap& description,
                                          const HostResultCallback& result) {
  setDescription(false, description, result);
}

void PeerConnection::setDescription(bool local, const QVariantMap& description,
                                    const HostResultCallback& result) {
  const QString code = local ? QStringLiteral("SetLocalDescriptionFailed")
                             : QStringLiteral("SetRemoteDescriptionFailed");
  const QString sdp = description.value(QStringLiteral("sdp")).toString();
  const auto type = webrtcbin::sdpType(description.value(QStringLiteral("type")).toString());
  GstSDPMessage* message = nullptr;
  gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message);
  if (!type || !message || gst_sdp_message_medias_len(message) == 0) {
    if (message) gst_sdp_message_free(message);
    return result(HostReply::failure(code, QStringLiteral("Error invalid session description")));
  }
  if (!local) readRemoteMsids(sdp);
  startPipeline();
  GstWebRTCSessionDescription* d = gst_webrtc_session_description_new(*type, message);
  auto alive = std::weak_ptr<void>(alive_);
  const bool answer = *type == GST_WEBRTC_SDP_TYPE_ANSWER || *type == GST_WEBRTC_SDP_TYPE_PRANSWER;
  GstPromise* promise =
      webrtcbin::makePromise(alive, [this, alive, code, result, answer, sdp](GstPromise* p) {
        const QString error = webrtcbin::promiseError(p);
        postToQtThread(alive, [this, code, error, result, answer, sdp] {
          if (!error.isEmpty())
            return result(HostReply::failure(code, QStringLiteral("Error ") + error));
          // The codecs are settled: video senders start encoding the one chosen for them.
          if (answer) startVideoSenders(sdp);
          applyOpusDtx();
          result(HostReply::success());
        });
      });
  g_signal_emit_by_name(webrtc_, local ? "set-local-description" : "set-remote-description", d,
                        promise);
  gst_webrtc_session_description_free(d);
}

QVariant PeerConnection::localDescription() const {
  GstWebRTCSessionDescription* d = nullptr;
  g_object_get(webrtc_, "local-description", &d, nullptr);
  return webrtcbin::descriptionMap(d);
}

QVariant PeerConnection::remoteDescription() const {
  GstWebRTCSessionDescription* d = nullptr;
  g_object_get(webrtc_, "remote-description", &d, nullptr);
  return webrtcbin::descriptionMap(d);
}

void PeerConnection::addCandidate(const QVariantMap& candidate, const HostResultCallback& result) {
  const QVariant index = candidate.value(QStringLiteral("sdpMLineIndex"));
  const uint mline = index.isNull() ? 0u : uint(index.toLongLong());
  const QByteArray line = candidate.value(QStringLiteral("candidate")).toString().toUtf8();
  // webrtcbin answers a wrong candidate only in its log: the line must at least look like one.
  if (!line.isEmpty() && !line.startsWith("candidate:") && !line.startsWith("a=candidate:"))
    return result(HostReply::failure(QStringLiteral("AddIceCandidateFailed"),
                                     QStringLiteral("Error invalid candidate")));
  startPipeline();
  // Under "none" this side gathers nothing, so it has nothing to check the far side's addresses
  // from either.
  if (options_.configuration.iceTransportPolicy != QLatin1String("none")) {
    g_signal_emit_by_name(webrtc_, "add-ice-candidate", mline, line.constData());
    pairWatch_->toldRemote(QVariantMap{{"candidate", QString::fromUtf8(line)},
                                       {"sdpMLineIndex", int(mline)},
                                       {"sdpMid", candidate.value(QStringLiteral("sdpMid"))}});
  }
  result(HostReply::success());
}

void PeerConnection::getStats(const QString& trackId, const HostResultCallback& result) {
  GstPad* pad = nullptr;
  if (!trackId.isEmpty()) {
    // The last sender with the track, else the last receiver: webrtcbin reports a pad's own
    // stream (its SSRC) beside the connection's.
    for (const RtpSenderModel& s : senders_)
      if (s.trackId == trackId) pad = s.sinkPad;
    if (pad) gst_object_ref(pad);
    QString receiverPad;
    for (const RtpReceiverModel& r : receivers_)
      if (r.trackId == trackId) receiverPad = r.padKey;
    if (!pad && !receiverPad.isEmpty())
      pad = gst_element_get_static_pad(webrtc_, receiverPad.toUtf8().constData());
    if (!pad)
      return result(HostReply::failure(QStringLiteral("GetStatsFailed"), QStringLiteral("Error ")));
  }
  // A pad's statistics hold every stream of its bundle: only the pad's own stream stays.
  std::optional<qint64> ownSsrc;
  if (GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr) {
    guint ssrc = 0;
    if (gst_structure_get_uint(gst_caps_get_structure(caps, 0), "ssrc", &ssrc)) ownSsrc = ssrc;
    gst_caps_unref(caps);
  }
  auto alive = std::weak_ptr<void>(alive_);
  GstPromise* promise = webrtcbin::makePromise(alive, [alive, result, ownSsrc](GstPromise* p) {
    const GstStructure* reply = gst_promise_get_reply(p);
    QVariantList reports =
        reply ? webrtcbin::statsReply(reply).value(QStringLiteral("stats")).toList()
              : QVariantList{};
    if (ownSsrc)
      reports.removeIf([&](const QVariant& report) {
        const QVariant ssrc = report.toMap().value("values").toMap().value("ssrc");
        return ssrc.isValid() && ssrc.toLongLong() != *ownSsrc;
      });
    const QVariantMap stats{{"stats", reports}};
    postToQtThread(alive, [stats, result] { result(HostReply::success(stats)); });
  });
  g_signal_emit_by_name(webrtc_, "get-stats", pad, promise);
  if (pad) gst_object_unref(pad);
}

QString PeerConnection::signalingState() const {
  return webrtcbin::signalingText(webrtcbin::intProperty(webrtc_, "signaling-state"));
}

QString PeerConnection::iceGatheringState() const {
  return webrtcbin::enumNick(GST_TYPE_WEBRTC_ICE_GATHERING_STATE,
                             webrtcbin::intProperty(webrtc_, "ice-gathering-state"));
}

QString PeerConnection::iceConnectionState() const {
  return webrtcbin::enumNick(GST_TYPE_WEBRTC_ICE_CONNECTION_STATE,
                             webrtcbin::intProperty(webrtc_, "ice-connection-state"));
}

QString PeerConnection::connectionState() const {
  if (failedByFingerprint_) return QStringLiteral("failed");
  return webrtcbin::enumNick(GST_TYPE_WEBRTC_PEER_CONNECTION_STATE,
                             webrtcbin::intProperty(webrtc_, "connection-state"));
}

DataChannel* PeerConnection::createDataChannel(const QString& label, const QVariant& dict) {
  GstStructure* options = nullptr;
  if (dict.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = dict.toMap();
    options = gst_structure_new_empty("data-channel-options");
    if (map.contains("id"))
      gst_structure_set(options, "id", G_TYPE_INT, map.value("id").toInt(), nullptr);
    if (map.contains("ordered"))
      gst_structure_set(options, "ordered", G_TYPE_BOOLEAN, map.value("ordered").toBool(), nullptr);
    if (map.contains("maxRetransmits") && map.value("maxRetransmits").toInt() >= 0)
      gst_structure_set(options, "max-retransmits", G_TYPE_INT, map.value("maxRetransmits").toInt(),
                        nullptr);
    if (map.contains("negotiated"))
      gst_structure_set(options, "negotiated", G_TYPE_BOOLEAN, map.value("negotiated").toBool(),
                        nullptr);
    if (map.contains("protocol"))
      gst_structure_set(options, "protocol", G_TYPE_STRING,
                        map.value("protocol").toString().toUtf8().constData(), nullptr);
  }
  GstWebRTCDataChannel* channel = nullptr;
  g_signal_emit_by_name(webrtc_, "create-data-channel", label.toUtf8().constData(), options,
                        &channel);
  if (options) gst_structure_free(options);
  if (!channel) return nullptr;
  auto* dc = new DataChannel(*this, webrtc_, channel, newUpperUuid(), messenger_);
  gst_object_unref(channel);
  dataChannels_.insert(dc->flutterChannelId(), dc);
  return dc;
}

void PeerConnection::removeDataChannel(const QString& id) { delete dataChannels_.take(id); }

void PeerConnection::onRemoteDataChannel(GstWebRTCDataChannel* channel,
                                         std::shared_ptr<DataChannelInbox> inbox) {
  auto* dc = new DataChannel(*this, webrtc_, channel, newUpperUuid(), messenger_, std::move(inbox));
  if (dc->streamId() == -1) {
    delete dc;
    return;
  }
  dataChannels_.insert(dc->flutterChannelId(), dc);
  postEvent({{"event", "didOpenDataChannel"},
             {"id", dc->streamId()},
             {"label", dc->label()},
             {"flutterId", dc->flutterChannelId()}});
}

// --- signals from webrtcbin's threads ---

void PeerConnection::onIceCandidate(GstElement*, unsigned mline, const char* candidate,
                                    PeerConnection* self) {
  const QString line = QString::fromUtf8(candidate);
  self->post([self, mline, line] {
    // webrtcbin knows only "all" and "relay": "none" tells no candidate at all, "nohost" none of
    // this machine's own addresses, so the far side never learns them.
    const QString& policy = self->options_.configuration.iceTransportPolicy;
    if (policy == QLatin1String("none") ||
        (policy == QLatin1String("nohost") && line.contains(QLatin1String(" typ host"))))
      return;
    // The mid of the m-line the candidate belongs to.
    QString mid;
    GstWebRTCRTPTransceiver* t = nullptr;
    g_signal_emit_by_name(self->webrtc_, "get-transceiver", int(mline), &t);
    if (t) {
      gchar* m = nullptr;
      g_object_get(t, "mid", &m, nullptr);
      mid = QString::fromUtf8(m);
      g_free(m);
      gst_object_unref(t);
    }
    if (mid.isEmpty()) mid = QString::number(mline);
    const QVariantMap candidate{
        {"candidate", line}, {"sdpMLineIndex", int(mline)}, {"sdpMid", mid}};
    self->pairWatch_->toldLocal(candidate);
    self->postEvent({{"event", "onCandidate"}, {"candidate", candidate}});
  });
}

void PeerConnection::onNegotiationNeeded(GstElement*, PeerConnection* self) {
  self->post([self] { self->postEvent({{"event", "onRenegotiationNeeded"}}); });
}

void PeerConnection::onStateNotify(GstElement*, void* pspec, PeerConnection* self) {
  const QByteArray name(static_cast<GParamSpec*>(pspec)->name);
  self->post([self, name] {
    if (name == "signaling-state")
      self->postEvent({{"event", "signalingState"}, {"state", self->signalingState()}});
    else if (name == "ice-connection-state")
      self->postEvent({{"event", "iceConnectionState"}, {"state", self->iceConnectionState()}});
    else if (name == "ice-gathering-state")
      self->postEvent({{"event", "iceGatheringState"}, {"state", self->iceGatheringState()}});
    else if (name == "connection-state") {
      const bool connected = self->connectionState() == QLatin1String("connected");
      if (connected) self->checkRemoteFingerprint();
      self->postEvent({{"event", "peerConnectionState"}, {"state", self->connectionState()}});
      if (connected && !self->failedByFingerprint_) self->pairWatch_->watch();
    }
  });
}

void PeerConnection::onDataChannelSignal(GstElement*, GstWebRTCDataChannel* channel,
                                         PeerConnection* self) {
  gst_object_ref(channel);
  // Listening starts here, on webrtcbin's thread, before any message of the channel is handled;
  // what arrives meanwhile waits in the inbox's queue behind the wrapper's making.
  auto inbox = DataChannelInbox::listen(channel);
  self->post([self, channel, inbox] {
    self->onRemoteDataChannel(channel, inbox);
    gst_object_unref(channel);
  });
}

void PeerConnection::checkRemoteFingerprint() {
  if (fingerprintChecked_) return;
  fingerprintChecked_ = true;
  if (remoteFingerprint_.matches(webrtc_)) return;
  // The peer's certificate is not the one the remote description promised: end the connection.
  consoleLog(QStringLiteral("the remote certificate does not match the description's fingerprint"));
  failedByFingerprint_ = true;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  postEvent({{"event", "peerConnectionState"}, {"state", QStringLiteral("failed")}});
}

void PeerConnection::readRemoteMsids(const QString& sdp) {
  remoteFingerprint_.set(readSectionMsids(sdp, remoteMsidByMid_, remoteSectionOrder_));
}

void PeerConnection::onPadAddedSignal(GstElement*, GstPad* pad, PeerConnection* self) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  self->onPadAdded(pad);
}

// Runs on the streaming thread: the pad must be linked before its first buffer is pushed.
void PeerConnection::onPadAdded(GstPad* pad) {
  if (!remoteFingerprint_.matches(webrtc_)) {
    // Media from a peer that is not the one described is dropped undecoded; the Qt thread ends
    // the connection.
    remoteMedia_->drop(pad);
    post([this] { checkRemoteFingerprint(); });
    return;
  }
  remoteMedia_->decode(pad);
}

bool PeerConnection::setRemoteTrackEnabled(const QString& trackId, bool enabled) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  track->enabled = enabled;
  if (track->kind == QLatin1String("audio"))
    remoteMedia_->setGain(track->padKey, track->enabled, track->volume);
  return true;
}

bool PeerConnection::setRemoteTrackVolume(const QString& trackId, double volume) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  track->volume = std::clamp(volume, 0.0, 10.0);
  if (track->kind == QLatin1String("audio"))
    remoteMedia_->setGain(track->padKey, track->enabled, track->volume);
  return true;
}

double PeerConnection::decodedTone(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->tone(track.padKey);
}

double PeerConnection::decodedLevel(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->level(track.padKey);
}

std::shared_ptr<VideoFrameSource> PeerConnection::remoteVideo(const QString& trackId) const {
  const auto track = remoteTracks_.constFind(trackId);
  if (track == remoteTracks_.constEnd()) return nullptr;
  return remoteMedia_->video(track->padKey);
}

qint64 PeerConnection::decodedFrames(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->frames(track.padKey);
}

void PeerConnection::bindRemoteMedia(const QString& padKey, const QString& kind) {
  if (closedByPlugin_ || boundPads_.contains(padKey)) return;
  boundPads_.insert(padKey);
  if (!fingerprintChecked_) checkRemoteFingerprint();
  // The remote description's first section of this kind not bound yet names the track.
  QString mid;
  RemoteMsid msid{newUpperUuid(), newUpperUuid(), kind};
  for (const QString& m : std::as_const(remoteSectionOrder_)) {
    const RemoteMsid candidate = remoteMsidByMid_.value(m);
    if (candidate.kind != kind || boundMids_.contains(m)) continue;
    mid = m;
    msid = candidate;
    break;
  }
  boundMids_.insert(mid);
  RemoteTrack track{msid.track, kind, msid.stream, mid, padKey, true};
  const std::shared_ptr<FrameTransformSlot> slot = remoteMedia_->slot(padKey);
  RtpReceiverModel receiver{newUpperUuid(), track.id,
                            kind,           mid,
                            padKey,         slot ? slot : std::make_shared<FrameTransformSlot>()};
  receivers_.append(receiver);
  const QVariantMap trackMap = rtpTrackMap(track.id, kind);
  QVariantList audio;
  QVariantList video;
  (kind == QLatin1String("video") ? video : audio).append(trackMap);
  const QVariantMap streamMap{{"streamId", track.streamId},
                              {"ownerTag", flutterId_},
                              {"audioTracks", audio},
                              {"videoTracks", video}};
  const bool newStream = !remoteStreams_.contains(track.streamId);
  if (newStream)
    postEvent({{"event", "onAddStream"},
               {"streamId", track.streamId},
               {"audioTracks", audio},
               {"videoTracks", video}});
  if (!sink_) return;  // the track is stored only while someone listens
  remoteTracks_.insert(track.id, track);
  remoteStreams_.insert(track.streamId, track.streamId);
  QVariantMap event{{"event", "onTrack"},
                    {"track", trackMap},
                    {"receiver", receiverMap(receiver)},
                    {"streams", QVariantList{streamMap}}};
  for (const QVariant& t : transceiverMaps())
    if (t.toMap().value("mid").toString() == mid) event.insert(QStringLiteral("transceiver"), t);
  postEvent(event);
}

QStringList PeerConnection::remoteStreamIds() const { return remoteStreams_.keys(); }

// --- senders ---

const RtpSenderModel* PeerConnection::addTrack(LocalMediaTrack& track, const QStringList& streamIds,
                                               const QString& direction,
                                               const QList<RtpEncoding>& sendEncodings) {
  const bool video = track.kind() == QLatin1String("video");
  GstPad* sinkPad = gst_element_request_pad_simple(webrtc_, "sink_%u");
  if (!sinkPad) return nullptr;
  if (!streamIds.isEmpty())
    g_object_set(sinkPad, "msid", streamIds.first().toUtf8().constData(), nullptr);
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  g_object_get(sinkPad, "transceiver", &transceiver, nullptr);
  if (transceiver) {
    g_object_set(transceiver, "direction", webrtcbin::directionValue(direction), nullptr);
    gst_object_unref(transceiver);  // webrtcbin keeps it for the pipeline's life
  }
  RtpSenderModel model;
  model.senderId = newUpperUuid();
  model.trackId = track.id();
  model.kind = track.kind();
  model.streamIds = streamIds;
  model.sinkPad = sinkPad;
  model.transceiver = transceiver;
  model.parameters.transactionId = newUpperUuid();
  if (!sendEncodings.isEmpty()) model.parameters.encodings = sendEncodings;
  senders_.append(model);
  senderTracks_.insert(model.senderId, &track);
  RtpSenderModel& sender = senders_.last();
  if (video) {
    // The encoder is chosen once a description names the codec: webrtcbin offers what the
    // transceiver prefers, and a pad already fed would hold it to what it is fed.
    sender.awaitingCodec = true;
    if (transceiver) webrtcbin::setPreferenceCaps(transceiver, rtpCapsText({kDefaultVideoCodec}));
    startPipeline();
    return &sender;
  }
  if (!startSender(sender, audioEncoding(), FrameCodec::Audio)) {
    gst_element_release_request_pad(webrtc_, sinkPad);
    senderTracks_.remove(sender.senderId);
    senders_.removeLast();
    return nullptr;
  }
  return &senders_.last();
}

bool PeerConnection::startSender(RtpSenderModel& model, const QString& encoding, FrameCodec codec) {
  LocalMediaTrack* track = senderTracks_.value(model.senderId);
  const QString caps = track ? track->capsText() : QString();
  const bool video = model.kind == QLatin1String("video");
  const QString description = senderChain(caps, video, encoding);
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
  if (error) {
    consoleLog(QStringLiteral("cannot send the track: ") + QString::fromUtf8(error->message));
    g_error_free(error);
    if (bin) gst_object_unref(bin);
    return false;
  }
  gst_bin_add(GST_BIN(pipeline_), bin);
  if (!video) model.dtmf = std::make_shared<DtmfSender>();
  if (GstElement* encoder = gst_bin_get_by_name(GST_BIN(bin), "encoder")) {
    GstPad* encoded = gst_element_get_static_pad(encoder, "src");
    // Silence is left out before the cryptor would make it look like sound.
    if (!video) addSilenceDropProbe(encoded, model.dtx, model.dtmf);
    // The sent frames meet their cryptor between the encoder and the payloader.
    addFrameTransformProbe(encoded, model.transform, codec);
    gst_object_unref(encoded);
    gst_object_unref(encoder);
  }
  // An audio sender's DTMF tones take the place of its sound's packets while they play.
  if (GstElement* payloader = video ? nullptr : gst_bin_get_by_name(GST_BIN(bin), "pay")) {
    GstPad* packets = gst_element_get_static_pad(payloader, "src");
    DtmfSender::attach(packets, model.dtmf);
    gst_object_unref(packets);
    gst_object_unref(payloader);
  }
  GstPad* binSrc = gst_element_get_static_pad(bin, "src");
  gst_pad_link(binSrc, model.sinkPad);
  gst_object_unref(binSrc);
  model.chain = {bin};
  startPipeline();
  gst_element_sync_state_with_parent(bin);
  GstElement* src = gst_bin_get_by_name(GST_BIN(bin), "src");
  if (track) track->addConsumer(src);
  model.chain = {src, bin};
  gst_object_unref(src);
  model.awaitingCodec = false;
  applySenderParameters(model);
  return true;
}

void PeerConnection::preferOfferedVideoCodecs() {
  const QString offer = remoteDescription().toMap().value(QStringLiteral("sdp")).toString();
  QSet<QString> sending;  // the sections other senders already hold
  for (const RtpSenderModel& s : std::as_const(senders_))
    if (const QString mid = webrtcbin::transceiverMid(s.transceiver); !mid.isEmpty())
      sending.insert(mid);
  for (const RtpSenderModel& s : std::as_const(senders_)) {
    if (!s.awaitingCodec || !s.transceiver || preferred_.contains(s.transceiver)) continue;
    // A track added after the offer has no section yet: webrtcbin gives it the first video
    // section no sender holds.
    QString mid = webrtcbin::transceiverMid(s.transceiver);
    for (const QString& m : std::as_const(remoteSectionOrder_)) {
      if (!mid.isEmpty()) break;
      if (remoteMsidByMid_.value(m).kind == QLatin1String("video") && !sending.contains(m)) mid = m;
    }
    sending.insert(mid);
    // Answered as browsers answer: the offer's codecs this side can send, in the offer's order.
    QList<SectionCodec> sendable;
    for (const SectionCodec& codec : sectionCodecs(offer, mid))
      if (!videoEncoding(codec.name, codec.payload).isEmpty()) sendable.append(codec);
    if (!sendable.isEmpty())
      webrtcbin::setPreferenceCaps(s.transceiver, rtpCapsText(QStringLiteral("video"), sendable));
  }
}

void PeerConnection::startVideoSenders(const QString& answer) {
  for (RtpSenderModel& s : senders_) {
    if (!s.awaitingCodec) continue;
    const QString mid = webrtcbin::transceiverMid(s.transceiver);
    if (mid.isEmpty()) continue;
    // The answer's first codec this side can encode is the one sent.
    for (const SectionCodec& codec : sectionCodecs(answer, mid)) {
      const QString encoding = videoEncoding(codec.name, codec.payload);
      if (encoding.isEmpty()) continue;
      if (!startSender(s, encoding, frameCodec(codec.name)))
        consoleLog(QStringLiteral("the video sender cannot encode ") + codec.name);
      break;
    }
  }
}

void PeerConnection::applyOpusDtx() {
  const QString remote = remoteDescription().toMap().value(QStringLiteral("sdp")).toString();
  for (RtpSenderModel& s : senders_) {
    if (s.kind != QLatin1String("audio") || s.chain.size() < 2) continue;
    const bool on = sectionAsksForOpusDtx(remote, webrtcbin::transceiverMid(s.transceiver));
    if (s.dtx->exchange(on) == on) continue;
    if (GstElement* encoder = gst_bin_get_by_name(GST_BIN(s.chain.at(1)), "encoder")) {
      g_object_set(encoder, "dtx", gboolean(on), nullptr);
      gst_object_unref(encoder);
    }
  }
}

RtpSenderModel* PeerConnection::sender(const QString& senderId) {
  for (RtpSenderModel& s : senders_)
    if (s.senderId == senderId) return &s;
  return nullptr;
}

bool PeerConnection::replaceTrack(const QString& senderId, LocalMediaTrack* track) {
  RtpSenderModel* s = sender(senderId);
  if (!s || (s->chain.isEmpty() && !s->awaitingCodec)) return false;
  // A sender still waiting for its codec is fed once its encoder exists.
  GstElement* src = s->chain.value(0);
  if (LocalMediaTrack* old = senderTracks_.take(senderId); old && src) old->removeConsumer(src);
  s->trackId.clear();
  if (track) {
    if (src) track->addConsumer(src);
    senderTracks_.insert(senderId, track);
    s->trackId = track->id();
  }
  return true;
}

bool PeerConnection::removeTrack(const QString& senderId) {
  RtpSenderModel* s = sender(senderId);
  if (!s) return false;
  replaceTrack(senderId, nullptr);
  if (s->transceiver)
    g_object_set(s->transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY,
                 nullptr);
  return true;
}

void PeerConnection::insertDtmf(const QString& tones, int durationMs, int gapMs) {
  RtpSenderModel* chosen = nullptr;
  for (RtpSenderModel& s : senders_)
    if (!s.trackId.isEmpty() && s.kind == QLatin1String("audio")) chosen = &s;
  if (!chosen || !chosen->dtmf) return;
  // Tones go only where the far side said it takes telephone events, at its payload type.
  gchar* mid = nullptr;
  if (chosen->transceiver) g_object_get(chosen->transceiver, "mid", &mid, nullptr);
  const QString sectionMid = QString::fromUtf8(mid);
  g_free(mid);
  const std::optional<int> type = dtmf::telephoneEventPayload(
      remoteDescription().toMap().value(QStringLiteral("sdp")).toString(), sectionMid);
  if (sectionMid.isEmpty() || !type) {
    consoleLog(QStringLiteral("DTMF: the far side takes no telephone events"));
    return;
  }
  if (!dtmf::playable(tones)) {
    consoleLog(QStringLiteral("DTMF: tones may only be 0-9, A-D, *, # and ,"));
    return;
  }
  chosen->dtmfDurationMs = qBound(40, durationMs, 6000);
  chosen->dtmfGapMs = qBound(30, gapMs, 6000);
  chosen->dtmf->insert(tones, chosen->dtmfDurationMs, chosen->dtmfGapMs, *type);
}

int PeerConnection::encoderBitrate(const QString& senderId) {
  const RtpSenderModel* s = sender(senderId);
  if (!s || s->chain.size() < 2) return 0;
  GstElement* encoder = gst_bin_get_by_name(GST_BIN(s->chain.at(1)), "encoder");
  if (!encoder) return 0;
  const bool vpx =
      g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), "target-bitrate") != nullptr;
  gint bitrate = 0;
  g_object_get(encoder, vpx ? "target-bitrate" : "bitrate", &bitrate, nullptr);
  gst_object_unref(encoder);
  return bitrate;
}

void PeerConnection::applySenderParameters(RtpSenderModel& s) {
  if (s.chain.size() < 2 || s.parameters.encodings.isEmpty()) return;
  const RtpEncoding& e = s.parameters.encodings.first();
  GstBin* bin = GST_BIN(s.chain.at(1));
  if (GstElement* valve = gst_bin_get_by_name(bin, "valve")) {
    g_object_set(valve, "drop", !e.active, nullptr);
    gst_object_unref(valve);
  }
  if (GstElement* encoder = gst_bin_get_by_name(bin, "encoder")) {
    if (e.maxBitrate) {
      // libvpx's bitrate property, or openh264's.
      const bool vpx =
          g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), "target-bitrate") != nullptr;
      if (s.kind == QLatin1String("video"))
        g_object_set(encoder, vpx ? "target-bitrate" : "bitrate", int(*e.maxBitrate), nullptr);
      else
        g_object_set(encoder, "bitrate", int(qBound(qint64(4000), *e.maxBitrate, qint64(650000))),
                     nullptr);
    }
    gst_object_unref(encoder);
  }
}

QVariantMap PeerConnection::senderMap(const RtpSenderModel& s) const { return rtpSenderMap(s); }

QVariantMap PeerConnection::receiverMap(const RtpReceiverModel& r) const {
  return rtpReceiverMap(r);
}

QVariantMap PeerConnection::transceiverMap(GstWebRTCRTPTransceiver* t) const {
  gchar* m = nullptr;
  g_object_get(t, "mid", &m, nullptr);
  const QString mid = QString::fromUtf8(m);
  g_free(m);
  QVariantMap senderMapValue;
  for (const RtpSenderModel& s : senders_)
    if (s.transceiver == t) senderMapValue = senderMap(s);
  QVariantMap receiverMapValue;
  for (const RtpReceiverModel& r : receivers_)
    if (!mid.isEmpty() && r.mid == mid) receiverMapValue = receiverMap(r);
  return {{"transceiverId", mid},
          {"mid", mid},
          {"direction", direction(t, false)},
          {"sender", senderMapValue},
          {"receiver", receiverMapValue}};
}

QVariantList PeerConnection::transceiverMaps() const {
  QVariantList out;
  GArray* transceivers = nullptr;
  g_signal_emit_by_name(webrtc_, "get-transceivers", &transceivers);
  for (guint i = 0; transceivers && i < transceivers->len; ++i)
    out.append(transceiverMap(g_array_index(transceivers, GstWebRTCRTPTransceiver*, i)));
  if (transceivers) g_array_unref(transceivers);
  return out;
}

GstWebRTCRTPTransceiver* PeerConnection::transceiver(const QString& id) const {
  GstWebRTCRTPTransceiver* found = nullptr;
  GArray* transceivers = nullptr;
  g_signal_emit_by_name(webrtc_, "get-transceivers", &transceivers);
  for (guint i = 0; !found && transceivers && i < transceivers->len; ++i) {
    auto* t = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
    gchar* mid = nullptr;
    g_object_get(t, "mid", &mid, nullptr);
    if (QString::fromUtf8(mid) == id) found = t;
    g_free(mid);
  }
  // webrtcbin holds every transceiver until the pipeline goes: the pointer outlives the array.
  if (transceivers) g_array_unref(transceivers);
  return found;
}

GstWebRTCRTPTransceiver* PeerConnection::addTransceiver(const QString& direction,
                                                        const QString& codecCaps) {
  GstCaps* caps =
      codecCaps.isEmpty() ? nullptr : gst_caps_from_string(codecCaps.toUtf8().constData());
  GstWebRTCRTPTransceiver* t = nullptr;
  g_signal_emit_by_name(webrtc_, "add-transceiver", webrtcbin::directionValue(direction), caps, &t);
  if (caps) gst_caps_unref(caps);
  if (t) gst_object_unref(t);  // webrtcbin keeps it
  return t;
}

void PeerConnection::setDirection(GstWebRTCRTPTransceiver* t, const QString& direction) {
  if (stopped_.contains(t)) return;
  g_object_set(t, "direction", webrtcbin::directionValue(direction), nullptr);
}

QString PeerConnection::direction(GstWebRTCRTPTransceiver* t, bool current) const {
  if (stopped_.contains(t)) return QStringLiteral("stopped");
  // webrtcbin answers a current direction before anything was negotiated: there is none until
  // an offer and its answer are both applied.
  if (current && (!localDescription().isValid() || !remoteDescription().isValid())) return {};
  GstWebRTCRTPTransceiverDirection value{};
  g_object_get(t, current ? "current-direction" : "direction", &value, nullptr);
  if (value == GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_NONE) return {};
  return webrtcbin::enumNick(GST_TYPE_WEBRTC_RTP_TRANSCEIVER_DIRECTION, int(value));
}

void PeerConnection::stop(GstWebRTCRTPTransceiver* t) {
  // webrtcbin 1.22 cannot stop a transceiver: it stops sending and receiving for good.
  g_object_set(t, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE, nullptr);
  stopped_.insert(t);
  QStringList sending;
  for (const RtpSenderModel& s : std::as_const(senders_))
    if (s.transceiver == t) sending.append(s.senderId);
  for (const QString& id : sending) replaceTrack(id, nullptr);
}

bool PeerConnection::setCodecPreferences(GstWebRTCRTPTransceiver* t, const QString& codecCaps) {
  if (!codecCaps.isEmpty()) {
    GstCaps* caps = gst_caps_from_string(codecCaps.toUtf8().constData());
    if (!caps) return false;
    gst_caps_unref(caps);
  }
  QString preferences = codecCaps;
  preferred_.remove(t);
  if (!codecCaps.isEmpty()) {
    preferred_.insert(t);
  } else {
    // Without preferences a video sender offers what it offers by default.
    for (const RtpSenderModel& s : std::as_const(senders_))
      if (s.transceiver == t && s.awaitingCodec) preferences = rtpCapsText({kDefaultVideoCodec});
  }
  webrtcbin::setPreferenceCaps(t, preferences);
  return true;
}

void PeerConnection::close() {
  if (closedByPlugin_) return;
  closedByPlugin_ = true;
  pairWatch_->stop();
  for (auto it = senderTracks_.begin(); it != senderTracks_.end(); ++it)
    if (RtpSenderModel* s = sender(it.key()); s && !s->chain.isEmpty())
      it.value()->removeConsumer(s->chain.first());
  senderTracks_.clear();
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  remoteStreams_.clear();
  remoteTracks_.clear();
  for (DataChannel* dc : std::as_const(dataChannels_)) dc->clearObserver();
}

#include "moc_peer_connection.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
