// A connection's life: its pipeline and webrtcbin made and wired, the configuration, the states it
// reports, its close, and how work from webrtcbin's threads reaches the Qt thread. Its other work
// is one file per job: negotiation (peer_connection_negotiation.cpp), webrtcbin's signals
// (peer_connection_signals.cpp), data channels, remote media, senders and transceivers.
#include "media_bridge/host/peer_connection.h"

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>
#include <utility>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/webrtcbin_values.h"

// Builds one pipeline around one webrtcbin, leaves it in READY and lets startPipeline move it to
// PLAYING once. Signal handlers hold a raw pointer to this object, so the destructor stops the
// pipeline and disconnects them before freeing it. Replies waiting on a promise sit in owed_ until
// takeOwed or answerOwed removes them, so none is given twice. close stops the pipeline but keeps
// the elements, so the state getters still have a webrtcbin to read; the destructor releases them.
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
        // Both strings are captured by value because the work runs later, when the decoder's
        // references may be gone.
        post([this, padKey, kind] { bindRemoteMedia(padKey, kind); });
      });
  // The bin takes over the element's floating reference, so webrtc_ is a borrowed pointer that
  // lasts as long as the pipeline holds it.
  gst_bin_add(GST_BIN(pipeline_), webrtc_);
  // playing_ is still false here, so the bundle policy is applied too.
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
  // webrtcbin makes a section's RED encoder once its stream is known, on its own thread.
  g_signal_connect_data(
      webrtc_, "deep-element-added",
      G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer data) {
        // This handler's data is its own shared_ptr to the payload number, not this object:
        // disconnecting by this object leaves it connected, and the number lives until the closure
        // is destroyed.
        if (madeBy(element, "rtpredenc"))
          setRedundancyDistance(
              element, static_cast<std::shared_ptr<std::atomic_int>*>(data)->get()->load());
      }),
      new std::shared_ptr<std::atomic_int>(redundantAudioPayload_),
      [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<std::atomic_int>*>(data); },
      GConnectFlags(0));
  // Data channels must be made before PLAYING; the pipeline starts at the first negotiation.
  gst_element_set_state(pipeline_, GST_STATE_READY);
  // The sink is set while the other side listens and emptied when it cancels; postEvent drops
  // events while it is empty.
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host,
      QStringLiteral("FlutterWebRTC/peerConnectionEvent") + flutterId_,
      HostEventChannel::StreamHandler{
          [this](HostEventChannel::Sink sink) { sink_ = std::move(sink); },
          [this] { sink_ = {}; }});
}

PeerConnection::~PeerConnection() {
  // post hands this token on with its work, so it goes before anything that work could touch.
  alive_.reset();
  answerOwed();
  // A track feeds the first element of its sender's chain, so it must let go while that element
  // exists. After close the map is empty and this does nothing.
  for (auto it = senderTracks_.begin(); it != senderTracks_.end(); ++it)
    if (RtpSenderModel* s = sender(it.key()); s && !s->chain.isEmpty())
      it.value()->removeConsumer(s->chain.first());
  pairWatch_.reset();
  // Going to NULL stops the streaming threads; the handlers and then the pipeline can go after
  // that.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  g_signal_handlers_disconnect_by_data(webrtc_, this);
  qDeleteAll(dataChannels_);
  dataChannels_.clear();
  gst_object_unref(pipeline_);
}

void PeerConnection::post(std::function<void()> work) { postToQtThread(alive_, std::move(work)); }

// Use a fresh id from nextOwed: inserting an id already present would replace its entry and leave
// that promise's reference unreleased.
void PeerConnection::owe(quint64 id, GstPromise* promise, const QString& failureCode,
                         const HostResultCallback& result) {
  owed_.insert(id, {promise, failureCode, result});
}

// An unknown id yields a null promise and an empty callback. If answerOwed has already answered id
// 3, a late takeOwed(3) returns empty, so test the result before calling it.
HostResultCallback PeerConnection::takeOwed(quint64 id) {
  OwedReply owed = owed_.take(id);
  if (owed.promise) gst_promise_unref(owed.promise);
  return owed.result;
}

// The map is emptied before any callback runs, so a callback that comes back here or to takeOwed
// finds nothing to answer again.
void PeerConnection::answerOwed() {
  // Whoever waits for one of these hears that the connection went, not nothing until its bound.
  const QHash<quint64, OwedReply> owed = std::exchange(owed_, {});
  for (const OwedReply& reply : owed) {
    if (reply.promise) {
      // webrtcbin may never answer a promise of a stopped pipeline; it is never freed pending.
      gst_promise_interrupt(reply.promise);
      gst_promise_unref(reply.promise);
    }
    reply.result(
        HostReply::failure(reply.failureCode, QStringLiteral("Error the connection was closed")));
  }
}

void PeerConnection::postEvent(const QVariantMap& event) {
  if (sink_) sink_(event);
}

void PeerConnection::startPipeline() {
  // A closed connection never starts again, and playing_ stays true after close, which keeps the
  // bundle policy fixed.
  if (playing_ || closedByPlugin_) return;
  playing_ = true;
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

// May be called again later. An empty or unknown bundle policy, such as "", becomes max-bundle.
void PeerConnection::setConfiguration(const RtcConfiguration& configuration) {
  options_.configuration = configuration;
  const QString& policy = configuration.bundlePolicy;
  const GstWebRTCBundlePolicy bundle =
      policy == QLatin1String("balanced")     ? GST_WEBRTC_BUNDLE_POLICY_BALANCED
      : policy == QLatin1String("max-compat") ? GST_WEBRTC_BUNDLE_POLICY_MAX_COMPAT
                                              : GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE;
  // The bundle policy can only be chosen before the first negotiation.
  if (!playing_) g_object_set(webrtc_, "bundle-policy", bundle, nullptr);
  // Only the exact text "relay" limits ICE to relayed candidates; other values allow all.
  g_object_set(webrtc_, "ice-transport-policy",
               configuration.iceTransportPolicy == QLatin1String("relay")
                   ? GST_WEBRTC_ICE_TRANSPORT_POLICY_RELAY
                   : GST_WEBRTC_ICE_TRANSPORT_POLICY_ALL,
               nullptr);
  const GstIceServers servers = gstIceServers(configuration.iceServers);
  // Null clears the server. The temporary UTF-8 bytes last until the call ends, and the property
  // keeps its own copy.
  g_object_set(webrtc_, "stun-server",
               servers.stunServer.isEmpty() ? nullptr : servers.stunServer.toUtf8().constData(),
               nullptr);
  for (const QString& turn : servers.turnServers) {
    gboolean added = FALSE;
    // The signal returns a gboolean, so a place for it must follow the arguments.
    g_signal_emit_by_name(webrtc_, "add-turn-server", turn.toUtf8().constData(), &added);
  }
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
  // A failed fingerprint check outranks webrtcbin: even a "connected" transport is reported as
  // "failed".
  if (failedByFingerprint_) return QStringLiteral("failed");
  return webrtcbin::enumNick(GST_TYPE_WEBRTC_PEER_CONNECTION_STATE,
                             webrtcbin::intProperty(webrtc_, "connection-state"));
}

void PeerConnection::close() {
  if (closedByPlugin_) return;
  // Set before the teardown, so a callback that calls close or startPipeline again returns at
  // once.
  closedByPlugin_ = true;
  pairWatch_->stop();
  for (auto it = senderTracks_.begin(); it != senderTracks_.end(); ++it)
    if (RtpSenderModel* s = sender(it.key()); s && !s->chain.isEmpty())
      it.value()->removeConsumer(s->chain.first());
  // These pointers are not owned; clearing them keeps the destructor from detaching the same
  // tracks again.
  senderTracks_.clear();
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  answerOwed();
  remoteStreams_.clear();
  remoteTracks_.clear();
  // The channels stay in the map for lookups and are deleted later; here they only lose their
  // observers.
  for (DataChannel* dc : std::as_const(dataChannels_)) dc->clearObserver();
}

#include "moc_peer_connection.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
