// The signals webrtcbin emits on its own threads. Each is moved to the Qt thread (post) before it
// touches the connection, except a new source pad, which must be linked on the streaming thread
// before its first buffer; the remote description's msids and fingerprint, read when it is
// applied, decide what a pad's media is and whether it is decoded at all.
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include "common/logger.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/description_msids.h"
#include "media_bridge/host/peer_connection.h"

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
  // A video the far side sends in layers shows the one it lists last: the room service's clients
  // list their layers from the smallest up, so that is the full picture.
  QHash<QString, ShownLayer> shown;
  for (const QString& mid : std::as_const(remoteSectionOrder_)) {
    const QStringList rids = sectionSimulcastRids(sdp, mid, QStringLiteral("send"));
    const std::optional<int> extension =
        sectionExtensionId(sdp, mid, QLatin1String(kStreamIdExtension));
    if (rids.size() > 1 && extension) shown.insert(mid, {rids.last(), *extension});
  }
  const QMutexLocker lock(&shownLayersMutex_);
  shownLayers_ = shown;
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
  // webrtcbin 1.22 gives every pad of a bundle the first section's transceiver, so a layered
  // video's streams are told apart by their rid alone.
  QSet<QByteArray> shown;
  int extensionId = 0;
  {
    const QMutexLocker lock(&shownLayersMutex_);
    for (const ShownLayer& layer : std::as_const(shownLayers_)) {
      shown.insert(layer.rid.toUtf8());
      extensionId = layer.extensionId;
    }
  }
  bool video = false;
  if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
    video =
        qstrcmp(gst_structure_get_string(gst_caps_get_structure(caps, 0), "media"), "video") == 0;
    gst_caps_unref(caps);
  }
  if (video && !shown.isEmpty())
    remoteMedia_->decodeShownLayer(pad, extensionId, shown);
  else
    remoteMedia_->decode(pad);
}
