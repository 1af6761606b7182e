#pragma once
// The application's values to and from webrtcbin's: state and direction texts, session
// descriptions, statistics reports, promises that answer on webrtcbin's threads, and the few
// transceiver properties every part of a connection reads. Only sources that already speak
// GStreamer include this.
#include <gst/webrtc/webrtc.h>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace webrtcbin {

// The nick of an enumeration's value ("connected", "sendrecv", ...); empty for unknown values.
QString enumNick(GType type, int value);
// The application's signaling state text ("stable", "have-local-offer", ...).
QString signalingText(int state);
GstWebRTCRTPTransceiverDirection directionValue(const QString& text);
int intProperty(GstElement* element, const char* name);
QString sdpText(GstWebRTCSessionDescription* description);
std::optional<GstWebRTCSDPType> sdpType(const QString& text);
// {"sdp", "type"}, or nothing without a description; takes the description.
QVariant descriptionMap(GstWebRTCSessionDescription* description);
// Empty on success, else the error webrtcbin replied with.
QString promiseError(GstPromise* promise);
// webrtcbin's statistics as the application reads them: {"stats": [report, ...]}.
QVariantMap statsReply(const GstStructure* stats);
// A promise whose reply runs `onReply` on webrtcbin's thread; `alive` travels with it for the
// reply to guard what it posts.
GstPromise* makePromise(std::weak_ptr<void> alive, std::function<void(GstPromise*)> onReply);
// Codec preferences as RTP caps text; empty takes them away.
void setPreferenceCaps(GstWebRTCRTPTransceiver* t, const QString& text);
// The transceiver's mid; empty before negotiation (or without a transceiver).
QString transceiverMid(GstWebRTCRTPTransceiver* t);

}  // namespace webrtcbin
