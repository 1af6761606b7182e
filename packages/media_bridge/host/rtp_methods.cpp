// A connection's senders, receivers and transceivers on "FlutterWebRTC.Method", with the codecs
// this machine can send and receive and the preferences among them.
#include "common/logger.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/plugin_method_call.h"
#include "media_bridge/host/rtp_parameters.h"

namespace {

using Result = std::function<void(HostReply)>;

// Lists a codec only when the GStreamer element for the asked direction is installed, so the two
// lists can differ: with vp8dec but no vp8enc, VP8 is listed for receiving and not for sending.
// Both callers run ensureGstreamer first.
QList<CodecCapability> installedCodecs(bool senders) {
  QList<CodecCapability> codecs;
  auto has = [&](const char* encoder, const char* decoder) {
    return hasElementFactory(senders ? encoder : decoder);
  };
  // RFC 7587 has Opus always written as 48000 Hz with two channels, whatever the sound really
  // holds.
  if (has("opusenc", "opusdec"))
    codecs.append({"audio", "opus", 48000, 2, {{"minptime", "10"}, {"useinbandfec", "1"}}});
  // Redundant Opus (RFC 2198), listed after Opus as browsers list it: each packet also carries a
  // copy of the one before, so a lost packet costs no sound.
  if (has("rtpredenc", "rtpreddec")) codecs.append({"audio", "red", 48000, 2, {}});
  // Video over RTP uses a 90 kHz clock, and the channel count stays unset because it has no
  // meaning here.
  if (has("vp8enc", "vp8dec")) codecs.append({"video", "VP8", 90000, std::nullopt, {}});
  if (has("vp9enc", "vp9dec"))
    codecs.append({"video", "VP9", 90000, std::nullopt, {{"profile-id", "0"}}});
  if (has("openh264enc", "openh264dec"))
    codecs.append({"video",
                   "H264",
                   90000,
                   std::nullopt,
                   {{"level-asymmetry-allowed", "1"},
                    {"packetization-mode", "1"},
                    {"profile-level-id", "42e01f"}}});
  return motifyH264ProfileLevelId(codecs);
}

// Keeps the order of installedCodecs; a kind other than "audio" or "video" gives an empty list.
QList<CodecCapability> codecsOfKind(const QString& kind, bool senders) {
  ensureGstreamer();
  QList<CodecCapability> out;
  for (const CodecCapability& codec : installedCodecs(senders))
    if (codec.kind == kind) out.append(codec);
  return out;
}

}  // namespace

// Tries one branch after another by method name. Each branch that matches returns, so the false at
// the end is reached only for a name that none of them takes, which leaves the call to the caller.
bool FlutterWebRTCPlugin::handleRtpMethodCall(const QString& method, const QVariantMap& args,
                                              const Result& result) {
  const MethodCall call{method, args, result};
  // This may be null and is not an error yet: the capability methods need no connection. Every
  // branch that uses the connection has to check it first, through needPc or by hand where the
  // error text or code differs.
  PeerConnection* pc = peerConnection(call.arg("peerConnectionId").toString());
  if (method == QLatin1String("addStream") || method == QLatin1String("removeStream")) {
    const QString streamId = call.arg("streamId").toString();
    // One text answers for both a missing connection and an unknown stream, so the two cannot be
    // told apart from the reply.
    if (!pc || !localStreams_.contains(streamId))
      return call.reply(method_reply::failed(
          method, QStringLiteral("Error: peerConnection or mediaStream not found!")));
    if (method == QLatin1String("addStream")) {
      const LocalMediaStream stream = localStreams_.value(streamId);
      // Audio tracks are added before video tracks, each tied to this one stream; an id that no
      // longer names a track is passed over.
      for (const QString& id : stream.audioTrackIds + stream.videoTrackIds)
        if (auto* t = trackForId(id)) pc->addTrack(*t, {streamId});
      return call.reply(HostReply::success(QString(QLatin1String(""))));
    }
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("addTrack")) {
    if (!call.needPc(pc)) return true;
    LocalMediaTrack* track = trackForId(call.arg("trackId").toString());
    if (!track)
      return call.reply(method_reply::failed(method, QStringLiteral("Error: track not found!")));
    QStringList streamIds;
    for (const QVariant& v : call.arg("streamIds").toList()) streamIds.append(v.toString());
    // The pointer is null when the connection refuses the track; otherwise it names the sender
    // whose map is the reply.
    const RtpSenderModel* sender = pc->addTrack(*track, streamIds);
    if (!sender)
      return call.reply(
          method_reply::failed(method, QStringLiteral("Error: peerConnection.addTrack failed!")));
    return call.reply(HostReply::success(pc->senderMap(*sender)));
  }
  if (method == QLatin1String("removeTrack")) {
    if (!call.needPc(pc)) return true;
    // An unknown sender is answered as an error, while a known one gets whatever removeTrack
    // returns under "result".
    if (!pc->sender(call.arg("senderId").toString()))
      return call.reply(method_reply::failed(method, QStringLiteral("Error: sender not found!")));
    return call.reply(HostReply::success(
        QVariantMap{{"result", pc->removeTrack(call.arg("senderId").toString())}}));
  }
  if (method == QLatin1String("addTransceiver")) {
    if (!call.needPc(pc)) return true;
    const QVariantMap init = call.arg("transceiverInit").toMap();
    // An absent direction counts as "sendrecv", but one that is present and unknown becomes
    // "inactive": {} gives "sendrecv" and {"direction": "both"} gives "inactive".
    const QString direction =
        normalizedDirection(init.value(QStringLiteral("direction"), "sendrecv").toString());
    // The presence of the key picks this path, so a trackId that names no track ends in an error
    // and does not fall back to "mediaType".
    if (args.contains(QStringLiteral("trackId"))) {
      LocalMediaTrack* track = trackForId(call.arg("trackId").toString());
      if (!track)
        return call.reply(method_reply::failed(method, QStringLiteral("Error: track not found!")));
      QStringList streamIds;
      for (const QVariant& v : init.value(QStringLiteral("streamIds")).toList())
        streamIds.append(v.toString());
      // Stays empty when the application gives no encodings; addTrack receives the empty list
      // then, not a default encoding.
      QList<RtpEncoding> encodings;
      for (const QVariant& v : init.value(QStringLiteral("sendEncodings")).toList())
        encodings.append(mapToEncoding(v.toMap()));
      const RtpSenderModel* sender = pc->addTrack(*track, streamIds, direction, encodings);
      if (!sender)
        return call.reply(
            method_reply::failed(method, QStringLiteral("Error: can't addTransceiver!")));
      // The new sender leads to its transceiver, so both forms of this method answer with the same
      // kind of map.
      return call.reply(HostReply::success(pc->transceiverMap(sender->transceiver)));
    }
    if (!args.contains(QStringLiteral("mediaType")))
      return call.reply(
          method_reply::failed(method, QStringLiteral("Error: Incomplete parameters!")));
    // Types outside the table are audio; "data" has no media transceiver.
    const QString mediaType = call.arg("mediaType").toString();
    // No track is given here, so the caps are built from the codecs this machine can receive (the
    // false), not from those it can send. The null chosen for "data" shares the error reply below
    // with a refusal by the connection.
    GstWebRTCRTPTransceiver* transceiver =
        mediaType == QLatin1String("data")
            ? nullptr
            : pc->addTransceiver(direction,
                                 rtpCapsText(codecsOfKind(mediaType == QLatin1String("video")
                                                              ? QStringLiteral("video")
                                                              : QStringLiteral("audio"),
                                                          false)));
    if (!transceiver)
      return call.reply(
          method_reply::failed(method, QStringLiteral("Error: can't addTransceiver!")));
    return call.reply(HostReply::success(pc->transceiverMap(transceiver)));
  }
  if (method == QLatin1String("rtpSenderSetParameters")) {
    if (!call.needPc(pc)) return true;
    RtpSenderModel* sender = pc->sender(call.arg("rtpSenderId").toString());
    if (!sender)
      return call.reply(method_reply::failed(method, QStringLiteral("Error: sender not found!")));
    // The merge changes the sender's stored parameters in place, and only then are they applied,
    // so applySenderParameters sees the old values wherever the update names nothing.
    updateRtpParameters(sender->parameters, call.arg("parameters").toMap());
    pc->applySenderParameters(*sender);
    return call.reply(HostReply::success(QVariantMap{{"result", true}}));
  }
  // Both names do the same. An empty or absent trackId means "send nothing" and passes a null
  // track on, whereas an id that is given but unknown is an error and leaves the sender as it was.
  if (method == QLatin1String("rtpSenderReplaceTrack") ||
      method == QLatin1String("rtpSenderSetTrack")) {
    if (!call.needPc(pc)) return true;
    if (!pc->sender(call.arg("rtpSenderId").toString()))
      return call.reply(method_reply::failed(method, QStringLiteral("Error: sender not found!")));
    const QString trackId = call.arg("trackId").toString();
    LocalMediaTrack* track = trackId.isEmpty() ? nullptr : trackForId(trackId);
    if (!trackId.isEmpty() && !track)
      return call.reply(method_reply::failed(method, QStringLiteral("Error: track not found!")));
    pc->replaceTrack(call.arg("rtpSenderId").toString(), track);
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("rtpSenderSetStreams")) {
    if (!call.needPc(pc)) return true;
    RtpSenderModel* sender = pc->sender(call.arg("rtpSenderId").toString());
    if (!sender)
      return call.reply(method_reply::failed(method, QStringLiteral("Error: sender not found!")));
    // The new list replaces the old one and is not merged with it, so an absent or empty
    // "streamIds" leaves the sender without streams.
    sender->streamIds.clear();
    for (const QVariant& v : call.arg("streamIds").toList()) sender->streamIds.append(v.toString());
    return call.reply(HostReply::success());
  }
  // The three getters differ in the key of their reply and in who builds the list: senders and
  // receivers are mapped here one by one, transceivers by the connection.
  if (method == QLatin1String("getSenders") || method == QLatin1String("getReceivers") ||
      method == QLatin1String("getTransceivers")) {
    if (!call.needPc(pc)) return true;
    QVariantList list;
    if (method == QLatin1String("getSenders")) {
      for (const RtpSenderModel& s : pc->senders()) list.append(pc->senderMap(s));
      return call.reply(HostReply::success(QVariantMap{{"senders", list}}));
    }
    if (method == QLatin1String("getReceivers")) {
      for (const RtpReceiverModel& r : pc->receivers()) list.append(pc->receiverMap(r));
      return call.reply(HostReply::success(QVariantMap{{"receivers", list}}));
    }
    return call.reply(HostReply::success(QVariantMap{{"transceivers", pc->transceiverMaps()}}));
  }
  // Matches by prefix, so any name that starts this way ends here. Add a new "rtpTransceiver..."
  // method to the inner chain, or its call will be taken as a question for the direction.
  if (method.startsWith(QLatin1String("rtpTransceiver"))) {
    if (!call.needPc(pc)) return true;
    GstWebRTCRTPTransceiver* transceiver = pc->transceiver(call.arg("transceiverId").toString());
    if (!transceiver)
      return call.reply(
          method_reply::failed(method, QStringLiteral("Error: transcevier not found!")));
    if (method == QLatin1String("rtpTransceiverSetDirection")) {
      pc->setDirection(transceiver, call.arg("direction").toString());
    } else if (method == QLatin1String("rtpTransceiverStop")) {
      pc->stop(transceiver);
    } else {
      // Only "rtpTransceiverGetCurrentDirection" passes true; any other name that gets this far
      // passes false.
      const QString direction =
          pc->direction(transceiver, method == QLatin1String("rtpTransceiverGetCurrentDirection"));
      // An empty direction is a success without a result map, not a failure.
      if (direction.isEmpty()) return call.reply(HostReply::success());
      return call.reply(HostReply::success(QVariantMap{{"result", direction}}));
    }
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("getRtpSenderCapabilities") ||
      method == QLatin1String("getRtpReceiverCapabilities")) {
    // installedCodecs does not start GStreamer itself, and this branch may run before any
    // connection exists.
    ensureGstreamer();
    return call.reply(HostReply::success(
        capabilitiesReply(call.arg("kind").toString(),
                          installedCodecs(method == QLatin1String("getRtpSenderCapabilities")))));
  }
  // These failures carry codes of their own, which is why the connection is checked by hand here
  // and not through needPc.
  if (method == QLatin1String("setCodecPreferences")) {
    const QString code = QStringLiteral("transceiverSetCodecPreferencesFailed");
    if (!pc) return call.reply(HostReply::failure(code, method_reply::kPcNotFound));
    GstWebRTCRTPTransceiver* transceiver = pc->transceiver(call.arg("transceiverId").toString());
    if (!transceiver)
      return call.reply(HostReply::failure(code, QStringLiteral("Error: transcevier not found!")));
    QList<CodecCapability> preferred;
    // The application's order is the order of preference, so matches are appended as they come. An
    // entry that matches no installed codec is left out and does not fail the call.
    for (const QVariant& item : call.arg("codecs").toList()) {
      const QVariantMap codec = item.toMap();
      const QString mimeType = codec.value(QStringLiteral("mimeType")).toString();
      // "video/H264" splits into the kind "video" and the name "H264". Only the kind is lowered,
      // because codecsOfKind compares it exactly; the name keeps its spelling.
      const QString kind = mimeType.section(QLatin1Char('/'), 0, 0).toLower();
      const QString name = mimeType.section(QLatin1Char('/'), 1);
      consoleLog(QStringLiteral("codec %1/%2").arg(kind, name));
      const QString fmtp = codec.value(QStringLiteral("sdpFmtpLine")).toString();
      // An absent or empty fmtp line becomes nullopt and not an empty map, so the lookup can tell
      // "no parameters asked for" from parameters that were given.
      const std::optional<CodecParameters> parameters =
          fmtp.isEmpty() ? std::nullopt : std::optional(stringToParameters(fmtp));
      // Sender capabilities serve every transceiver.
      if (auto found = findCodecCapability(codecsOfKind(kind, true), kind, name, parameters))
        preferred.append(*found);
    }
    if (!pc->setCodecPreferences(transceiver, rtpCapsText(preferred)))
      return call.reply(HostReply::failure(QStringLiteral("SetCodecPreferencesError"),
                                           QStringLiteral("invalid codec preferences")));
    return call.reply(HostReply::success());
  }
  return false;
}
