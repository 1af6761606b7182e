// Negotiation: offers and answers (the receive-only sections the constraints ask for, telephone
// events and the senders' msids written in), applying descriptions and what follows them for the
// senders, the far side's candidates and the statistics. webrtcbin's promises answer on its
// threads; their replies are moved to the Qt thread, and dropped once the connection is gone.
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/description_msids.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/webrtcbin_values.h"

// Requests that webrtcbin answers by promise share one path. nextOwed numbers the request, owe
// files its callback under that number before the signal is emitted, and the promise's function
// reads the reply on webrtcbin's thread. A task posted to the Qt thread then claims the callback
// with takeOwed; an empty one means there is nobody left to answer, and the task stops. Offers and
// answers differ in their preparation and then meet in createDescription, as both setters meet in
// setDescription. Candidates have no promise and are answered directly.
void PeerConnection::createOffer(const MediaConstraints& constraints,
                                 const HostResultCallback& result) {
  // Receive-only transceivers for what the constraints ask to receive and nothing sends yet.
  auto wants = [&](const char* key) {
    // Either set of constraints is enough, but only the exact text "true" counts; "TRUE" or "1"
    // asks for nothing.
    return constraints.mandatory.value(QLatin1String(key)) == QLatin1String("true") ||
           constraints.optional.value(QLatin1String(key)) == QLatin1String("true");
  };
  // webrtcbin's transceivers are searched as well as the senders, so a second offer finds the
  // receive-only transceiver that the first one added and does not add another section.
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
  const auto addReceiveOnly = [this](const char* capsText) {
    GstCaps* caps = gst_caps_from_string(capsText);
    GstWebRTCRTPTransceiver* t = nullptr;
    g_signal_emit_by_name(webrtc_, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY,
                          caps, &t);
    // The signal leaves the caps with this side and returns the transceiver with a reference; both
    // are released, and webrtcbin keeps the transceiver alive itself.
    gst_caps_unref(caps);
    if (t) gst_object_unref(t);
  };
  if (wants("OfferToReceiveAudio") && !hasKind(QStringLiteral("audio")))
    addReceiveOnly("application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000");
  if (wants("OfferToReceiveVideo") && !hasKind(QStringLiteral("video")))
    addReceiveOnly("application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000");
  createDescription(true, result);
}

void PeerConnection::createAnswer(const MediaConstraints&, const HostResultCallback& result) {
  // This must come before the answer is created, because webrtcbin picks the answer's codecs from
  // the transceivers' preferences.
  preferOfferedVideoCodecs();
  createDescription(false, result);
}

void PeerConnection::createDescription(bool offer, const HostResultCallback& result) {
  startPipeline();
  const QString code =
      offer ? QStringLiteral("CreateOfferFailed") : QStringLiteral("CreateAnswerFailed");
  // The promise may be answered after this connection is destroyed. The weak pointer lets that be
  // noticed without keeping the connection alive.
  auto alive = std::weak_ptr<void>(alive_);
  const quint64 owed = nextOwed();
  GstPromise* promise =
      webrtcbin::makePromise(alive, [this, alive, offer, code, owed](GstPromise* p) {
        const QString error = webrtcbin::promiseError(p);
        QVariant description;
        if (error.isEmpty()) {
          GstWebRTCSessionDescription* d = nullptr;
          gst_structure_get(gst_promise_get_reply(p), offer ? "offer" : "answer",
                            GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &d, nullptr);
          description = webrtcbin::descriptionMap(d);
        }
        postToQtThread(alive, [this, offer, code, error, description, owed] {
          const HostResultCallback result = takeOwed(owed);
          if (!result) return;
          // A reply without an error but also without a usable description counts as a failure
          // too.
          if (!error.isEmpty() || !description.isValid())
            return result(HostReply::failure(code, QStringLiteral("Error ") + error));
          QVariantMap map = description.toMap();
          // Telephone events are offered as browsers offer them, and kept in an answer when
          // offered.
          const QString remoteOffer =
              offer ? QString()
                    : remoteDescription().toMap().value(QStringLiteral("sdp")).toString();
          // The msids go in first and the telephone events second; the redundant audio step below
          // then works on the text that already has both.
          QString sdp = dtmf::withTelephoneEvents(
              withSenderMsids(map.value("sdp").toString(), webrtc_, senders_), remoteOffer);
          // Redundant audio as the senders prefer it or the far side offered it first.
          if (offer) {
            // Sections are matched to senders through their transceivers: if preferRedundantAudio_
            // holds only the transceiver of section 2, the set is {2} and the other sections are
            // not named.
            QSet<int> redundant;
            const auto bySection = transceiversBySection(sdp, webrtc_);
            for (auto it = bySection.begin(); it != bySection.end(); ++it)
              if (preferRedundantAudio_.contains(it.value())) redundant.insert(it.key());
            sdp = withRedundantAudioOffered(sdp, redundant);
          } else if (hasElementFactory("rtpredenc") && hasElementFactory("rtpreddec")) {
            // Reached only when both the encoder and the decoder element are installed, since an
            // answer that accepts redundant audio commits this side to handling it.
            sdp = withRedundantAudioAnswered(sdp, remoteOffer);
          }
          map.insert(QStringLiteral("sdp"), sdp);
          result(HostReply::success(map));
        });
      });
  // Filed before the signal is emitted, so that the callback is there however soon the promise is
  // answered.
  owe(owed, promise, code, result);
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
  // All checks come before any state changes: an unknown type, unreadable text or a description
  // without a media section is refused. The message is freed here because no session description
  // owns it yet.
  if (!type || !message || gst_sdp_message_medias_len(message) == 0) {
    if (message) gst_sdp_message_free(message);
    return result(HostReply::failure(code, QStringLiteral("Error invalid session description")));
  }
  // Read before webrtcbin gets the description, since applying it can bring up media on other
  // threads before the reply below runs.
  if (!local) readRemoteMsids(sdp);
  startPipeline();
  // The session description takes over the message, so freeing d at the end releases both.
  GstWebRTCSessionDescription* d = gst_webrtc_session_description_new(*type, message);
  auto alive = std::weak_ptr<void>(alive_);
  // A provisional answer counts as well. It already starts the video senders, and the final answer
  // then skips them because startSender has cleared awaitingCodec.
  const bool answer = *type == GST_WEBRTC_SDP_TYPE_ANSWER || *type == GST_WEBRTC_SDP_TYPE_PRANSWER;
  const quint64 owed = nextOwed();
  GstPromise* promise =
      webrtcbin::makePromise(alive, [this, alive, code, owed, answer, sdp](GstPromise* p) {
        const QString error = webrtcbin::promiseError(p);
        postToQtThread(alive, [this, code, error, owed, answer, sdp] {
          const HostResultCallback result = takeOwed(owed);
          if (!result) return;
          if (!error.isEmpty())
            return result(HostReply::failure(code, QStringLiteral("Error ") + error));
          // The codecs are settled: video senders start encoding the one chosen for them.
          if (answer) startVideoSenders(sdp);
          if (answer) applyRedundantAudio(sdp);
          // Runs after offers as well as answers: it reads the remote description afresh and
          // changes only senders whose setting differs.
          applyOpusDtx();
          result(HostReply::success());
        });
      });
  owe(owed, promise, code, result);
  g_signal_emit_by_name(webrtc_, local ? "set-local-description" : "set-remote-description", d,
                        promise);
  // webrtcbin works on its own copy, so this one can go while the promise is still open.
  gst_webrtc_session_description_free(d);
}

// Both getters ask webrtcbin on each call, so there is no stored copy to keep in step.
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
  // A candidate without an index is taken to belong to the first section, 0.
  const uint mline = index.isNull() ? 0u : uint(index.toLongLong());
  // An empty line passes the check below, being WebRTC's sign that no more candidates will follow.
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
  // Also reached under "none", where the candidate was skipped: the caller gets the same success
  // either way.
  result(HostReply::success());
}

// An empty trackId leaves the pad null, which asks webrtcbin for the whole connection; otherwise
// the track is turned into one pad, and a track with no pad is a failure.
void PeerConnection::getStats(const QString& trackId, const HostResultCallback& result) {
  GstPad* pad = nullptr;
  if (!trackId.isEmpty()) {
    // The last sender with the track, else the last receiver: webrtcbin reports a pad's own
    // stream (its SSRC) beside the connection's.
    for (const RtpSenderModel& s : senders_)
      if (s.trackId == trackId) pad = s.sinkPad;
    // The sender's model owns this pad, so a reference is taken to match the one
    // gst_element_get_static_pad returns. The single unref at the end then fits both cases.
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
  // Without a pad, without caps yet, or without an ssrc in them, ownSsrc stays empty and the
  // reports are not filtered.
  if (GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr) {
    guint ssrc = 0;
    if (gst_structure_get_uint(gst_caps_get_structure(caps, 0), "ssrc", &ssrc)) ownSsrc = ssrc;
    gst_caps_unref(caps);
  }
  auto alive = std::weak_ptr<void>(alive_);
  const quint64 owed = nextOwed();
  GstPromise* promise = webrtcbin::makePromise(alive, [this, alive, owed, ownSsrc](GstPromise* p) {
    const GstStructure* reply = gst_promise_get_reply(p);
    QVariantList reports =
        reply ? webrtcbin::statsReply(reply).value(QStringLiteral("stats")).toList()
              : QVariantList{};
    // Reports that carry no ssrc are kept. With an own ssrc of 1111, reports for 1111 and those
    // without one stay, and a report for 2222 goes.
    if (ownSsrc)
      reports.removeIf([&](const QVariant& report) {
        const QVariant ssrc = report.toMap().value("values").toMap().value("ssrc");
        return ssrc.isValid() && ssrc.toLongLong() != *ownSsrc;
      });
    const QVariantMap stats{{"stats", reports}};
    postToQtThread(alive, [this, stats, owed] {
      if (const HostResultCallback result = takeOwed(owed)) result(HostReply::success(stats));
    });
  });
  owe(owed, promise, QStringLiteral("GetStatsFailed"), result);
  g_signal_emit_by_name(webrtc_, "get-stats", pad, promise);
  if (pad) gst_object_unref(pad);
}
