// Transceivers, which webrtcbin owns: the maps the application reads (with their sender and
// receiver), finding one by mid, adding one, its direction, stopping it for good (webrtcbin 1.22
// cannot) and its codec preferences.
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/rtp_maps.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/webrtcbin_values.h"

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
  preferRedundantAudio_.remove(t);
  if (codecCaps.section(QLatin1Char(';'), 0, 0)
          .contains(QLatin1String("media=audio,encoding-name=RED,")))
    preferRedundantAudio_.insert(t);
  if (!codecCaps.isEmpty()) {
    preferred_.insert(t);
  } else {
    // Without preferences a video sender offers what it offers by default.
    for (const RtpSenderModel& s : std::as_const(senders_))
      if (s.transceiver == t && s.awaitingCodec) preferences = rtpCapsText({kDefaultVideoCodec});
  }
  webrtcbin::setPreferenceCaps(t, withAskedLayers(t, preferences));
  return true;
}
