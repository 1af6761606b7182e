/*
 * Turns the sender and receiver models into reply maps; both nest the track map and take their
 * parameters from rtpParametersToMap.
 */
#include "media_bridge/host/rtp_maps.h"

QVariantMap rtpTrackMap(const QString& id, const QString& kind) {
  return {{"enabled", true},      {"id", id},      {"kind", kind}, {"label", id},
          {"readyState", "live"}, {"remote", true}};
}

// The DTMF times are kept in milliseconds and answered in seconds, so a 100 ms tone gives 0.1;
// without a DTMF sender both are 0.
QVariantMap rtpSenderMap(const RtpSenderModel& s) {
  return {{"senderId", s.senderId},
          {"ownsTrack", true},
          {"rtpParameters", rtpParametersToMap(s.parameters)},
          {"track", s.trackId.isEmpty() ? QVariantMap() : rtpTrackMap(s.trackId, s.kind)},
          {"dtmfSender", QVariantMap{{"dtmfSenderId", s.senderId},
                                     {"interToneGap", s.dtmf ? s.dtmfGapMs / 1000.0 : 0.0},
                                     {"duration", s.dtmf ? s.dtmfDurationMs / 1000.0 : 0.0}}}};
}

// The receiver model holds no parameters, so defaults are sent.
QVariantMap rtpReceiverMap(const RtpReceiverModel& r) {
  return {{"receiverId", r.receiverId},
          {"rtpParameters", rtpParametersToMap(RtpParameters{})},
          {"track", rtpTrackMap(r.trackId, r.kind)}};
}
