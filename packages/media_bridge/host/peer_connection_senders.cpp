// Senders: a track's sender and its chain (appsrc, encoder, payloader) into webrtcbin, a video
// encoder chosen once the answer names its codec, Opus DTX as the far side asks, replacing and
// removing tracks, DTMF tones, and the parameters (active, bit rate) applied to the encoder.
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include "common/logger.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/frame_transform_probe.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/webrtcbin_values.h"

namespace {

// The id this side gives the rid header extension in its offers (webrtcbin writes no other).
constexpr int kStreamIdExtensionId = 4;

// The layers a sender's encodings ask for: two or more encodings with rids, in their order; none
// for a sender of one stream.
QList<VideoLayer> askedLayers(const RtpSenderModel& s) {
  QList<VideoLayer> layers;
  for (const RtpEncoding& e : s.parameters.encodings)
    if (e.rid && !e.rid->isEmpty())
      layers.append({*e.rid, e.scaleResolutionDownBy.value_or(1.0), int(e.maxBitrate.value_or(0)),
                     int(e.maxFramerate.value_or(0))});
  return layers.size() > 1 ? layers : QList<VideoLayer>{};
}

// The encoding of a sender of one stream: its first, or, when the far side took none of the
// layers asked for, the full picture's.
const RtpEncoding& streamEncoding(const RtpSenderModel& s) {
  const RtpEncoding* chosen = &s.parameters.encodings.first();
  for (const RtpEncoding& e : s.parameters.encodings)
    if (e.rid &&
        e.scaleResolutionDownBy.value_or(1.0) < chosen->scaleResolutionDownBy.value_or(1.0))
      chosen = &e;
  return *chosen;
}

// A video track's picture size from its caps; empty when they do not say.
QSize capsSize(const QString& capsText) {
  QSize size;
  if (GstCaps* caps = gst_caps_from_string(capsText.toUtf8().constData())) {
    int width = 0;
    int height = 0;
    const GstStructure* s = gst_caps_get_size(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
    if (s && gst_structure_get_int(s, "width", &width) &&
        gst_structure_get_int(s, "height", &height))
      size = QSize(width, height);
    gst_caps_unref(caps);
  }
  return size;
}

// The names of a sender's encoders in its chain.
QStringList encoderNames(const RtpSenderModel& s) {
  if (s.layerRids.isEmpty()) return {QStringLiteral("encoder")};
  QStringList names;
  for (const QString& rid : s.layerRids) names.append(QStringLiteral("encoder_") + rid);
  return names;
}

// One encoding's switch and bit rate on its valve and encoder.
void applyEncoding(GstBin* bin, const RtpEncoding& e, const QString& valveName,
                   const QString& encoderName, bool video) {
  if (GstElement* valve = gst_bin_get_by_name(bin, valveName.toUtf8().constData())) {
    g_object_set(valve, "drop", !e.active, nullptr);
    gst_object_unref(valve);
  }
  GstElement* encoder = gst_bin_get_by_name(bin, encoderName.toUtf8().constData());
  if (!encoder) return;
  if (e.maxBitrate) {
    // libvpx's bitrate property, or openh264's.
    const bool vpx =
        g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), "target-bitrate") != nullptr;
    if (video)
      g_object_set(encoder, vpx ? "target-bitrate" : "bitrate", int(*e.maxBitrate), nullptr);
    else
      g_object_set(encoder, "bitrate", int(qBound(qint64(4000), *e.maxBitrate, qint64(650000))),
                   nullptr);
  }
  gst_object_unref(encoder);
}

}  // namespace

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
    if (transceiver)
      webrtcbin::setPreferenceCaps(transceiver,
                                   withAskedLayers(transceiver, rtpCapsText({kDefaultVideoCodec})));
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

QString PeerConnection::withAskedLayers(GstWebRTCRTPTransceiver* transceiver,
                                        const QString& codecCaps) const {
  for (const RtpSenderModel& s : senders_) {
    if (s.transceiver != transceiver || s.kind != QLatin1String("video")) continue;
    QStringList rids;
    for (const VideoLayer& layer : askedLayers(s)) rids.append(layer.rid);
    return withSentLayers(codecCaps, rids, kStreamIdExtensionId, QLatin1String(kStreamIdExtension));
  }
  return codecCaps;
}

bool PeerConnection::startSender(RtpSenderModel& model, const QString& encoding, FrameCodec codec,
                                 const QList<VideoLayer>& layers, int extensionId) {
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
  if (!layers.isEmpty() && !tagLayers(bin, layers, extensionId)) {
    consoleLog(QStringLiteral("cannot tell the track's layers apart"));
    gst_object_unref(bin);
    return false;
  }
  gst_bin_add(GST_BIN(pipeline_), bin);
  if (!video) model.dtmf = std::make_shared<DtmfSender>();
  model.layerRids.clear();
  for (const VideoLayer& layer : layers) model.layerRids.append(layer.rid);
  for (const QString& name : encoderNames(model)) {
    GstElement* encoder = gst_bin_get_by_name(GST_BIN(bin), name.toUtf8().constData());
    if (!encoder) continue;
    GstPad* encoded = gst_element_get_static_pad(encoder, "src");
    // Silence is left out before the cryptor would make it look like sound.
    if (!video) addSilenceDropProbe(encoded, model.dtx, model.dtmf);
    // The sent frames meet their cryptor between the encoder and the payloader; a layered
    // sender's layers share it (each frame still has an IV of its own).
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
    // The layers asked for that the answer takes, told apart by the extension it agreed to;
    // fewer than two, and the track goes out as one stream.
    QList<VideoLayer> layers;
    const QStringList taken = sectionSimulcastRids(answer, mid, QStringLiteral("recv"));
    const std::optional<int> extension =
        sectionExtensionId(answer, mid, QLatin1String(kStreamIdExtension));
    if (extension)
      for (const VideoLayer& layer : askedLayers(s))
        if (taken.contains(layer.rid)) layers.append(layer);
    if (layers.size() < 2) layers.clear();
    const LocalMediaTrack* track = senderTracks_.value(s.senderId);
    const QSize size = track ? capsSize(track->capsText()) : QSize();
    if (size.isEmpty()) layers.clear();
    // The answer's first codec this side can encode is the one sent.
    for (const SectionCodec& codec : sectionCodecs(answer, mid)) {
      const QString encoding = layers.isEmpty()
                                   ? videoEncoding(codec.name, codec.payload)
                                   : layeredVideoEncoding(codec.name, codec.payload, layers,
                                                          size.width(), size.height());
      if (encoding.isEmpty()) continue;
      if (!startSender(s, encoding, frameCodec(codec.name), layers, extension.value_or(0)))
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

void PeerConnection::setRedundancyDistance(GstElement* encoder, int redundantPayload) {
  // webrtcbin wraps a section's packets in RED wherever the description lists RED, but with no
  // redundant block; redundancy is this side's choice, made where the answer chose RED first.
  guint pt = 0;
  g_object_get(encoder, "pt", &pt, nullptr);
  const bool redundant = redundantPayload >= 0 && int(pt) == redundantPayload;
  g_object_set(encoder, "distance", guint(redundant ? kRedundantAudioDistance : 0), nullptr);
}

void PeerConnection::applyRedundantAudio(const QString& answer) {
  int payload = -1;
  for (const RtpSenderModel& s : std::as_const(senders_))
    if (s.kind == QLatin1String("audio"))
      if (const auto red =
              sectionRedundantAudioPayload(answer, webrtcbin::transceiverMid(s.transceiver)))
        payload = *red;
  redundantAudioPayload_->store(payload);
  forEachElementMadeBy(webrtc_, "rtpredenc",
                       [payload](GstElement* encoder) { setRedundancyDistance(encoder, payload); });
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
  // Of layers, the full picture's: the most the track may send in one layer.
  gint most = 0;
  for (const QString& name : encoderNames(*s)) {
    GstElement* encoder = gst_bin_get_by_name(GST_BIN(s->chain.at(1)), name.toUtf8().constData());
    if (!encoder) continue;
    const bool vpx =
        g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), "target-bitrate") != nullptr;
    gint bitrate = 0;
    g_object_get(encoder, vpx ? "target-bitrate" : "bitrate", &bitrate, nullptr);
    gst_object_unref(encoder);
    most = qMax(most, bitrate);
  }
  return most;
}

void PeerConnection::applySenderParameters(RtpSenderModel& s) {
  if (s.chain.size() < 2 || s.parameters.encodings.isEmpty()) return;
  GstBin* bin = GST_BIN(s.chain.at(1));
  const bool video = s.kind == QLatin1String("video");
  if (s.layerRids.isEmpty()) {
    applyEncoding(bin, streamEncoding(s), QStringLiteral("valve"), QStringLiteral("encoder"),
                  video);
    return;
  }
  // Each layer's encoding on its own branch.
  for (const RtpEncoding& e : s.parameters.encodings)
    if (e.rid && s.layerRids.contains(*e.rid))
      applyEncoding(bin, e, QStringLiteral("valve_") + *e.rid, QStringLiteral("encoder_") + *e.rid,
                    video);
}
