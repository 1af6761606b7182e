#include "media_bridge/host/peer_connection.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sctp/sctpsendmeta.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStringDecoder>
#include <QTimer>
#include <cmath>
#include <utility>

#include "common/logger.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/frame_transform_probe.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"

#include <algorithm>

namespace {

// The name of the gain stage of the remote audio arriving on that source pad.
QByteArray remoteGainName(const QString& padKey) {
  QByteArray name = "gain_";
  for (const char c : padKey.toLatin1())
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

QString enumNick(GType type, int value) {
  GEnumClass* klass = static_cast<GEnumClass*>(g_type_class_ref(type));
  GEnumValue* v = g_enum_get_value(klass, value);
  QString nick = v ? QString::fromLatin1(v->value_nick) : QString();
  g_type_class_unref(klass);
  return nick;
}

// The application's state texts, from webrtcbin's enumerations.
QString signalingText(int state) {
  switch (state) {
    case GST_WEBRTC_SIGNALING_STATE_STABLE:
      return QStringLiteral("stable");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_OFFER:
      return QStringLiteral("have-local-offer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_PRANSWER:
      return QStringLiteral("have-local-pranswer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_OFFER:
      return QStringLiteral("have-remote-offer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_PRANSWER:
      return QStringLiteral("have-remote-pranswer");
    case GST_WEBRTC_SIGNALING_STATE_CLOSED:
      return QStringLiteral("closed");
    default:
      return QString();
  }
}

GstWebRTCRTPTransceiverDirection directionValue(const QString& text) {
  const QString direction = normalizedDirection(text);
  if (direction == QLatin1String("sendrecv")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV;
  if (direction == QLatin1String("sendonly")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY;
  if (direction == QLatin1String("recvonly")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY;
  return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE;
}

int intProperty(GstElement* element, const char* name) {
  int value = 0;
  g_object_get(element, name, &value, nullptr);
  return value;
}

QString sdpText(GstWebRTCSessionDescription* description) {
  gchar* text = gst_sdp_message_as_text(description->sdp);
  QString out = QString::fromUtf8(text);
  g_free(text);
  return out;
}

std::optional<GstWebRTCSDPType> sdpType(const QString& text) {
  if (text == QLatin1String("offer")) return GST_WEBRTC_SDP_TYPE_OFFER;
  if (text == QLatin1String("pranswer")) return GST_WEBRTC_SDP_TYPE_PRANSWER;
  if (text == QLatin1String("answer")) return GST_WEBRTC_SDP_TYPE_ANSWER;
  if (text == QLatin1String("rollback")) return GST_WEBRTC_SDP_TYPE_ROLLBACK;
  return std::nullopt;
}

QVariant descriptionMap(GstWebRTCSessionDescription* description) {
  if (!description) return {};
  QVariantMap map{{"sdp", sdpText(description)},
                  {"type", QString::fromLatin1(gst_webrtc_sdp_type_to_string(description->type))}};
  gst_webrtc_session_description_free(description);
  return map;
}

QString promiseError(GstPromise* promise) {
  // Called from the promise's change function: the wait returns at once.
  if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) return QStringLiteral("interrupted");
  const GstStructure* reply = gst_promise_get_reply(promise);
  if (!reply) return QString();  // a reply without value is success
  if (gst_structure_has_field(reply, "error")) {
    GError* error = nullptr;
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("failed");
    if (error) g_error_free(error);
    return text;
  }
  return QString();
}

QVariant gvalueToVariant(const GValue* value) {
  switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
    case G_TYPE_BOOLEAN:
      return bool(g_value_get_boolean(value));
    case G_TYPE_INT:
      return qint64(g_value_get_int(value));
    case G_TYPE_UINT:
      return qint64(g_value_get_uint(value));
    case G_TYPE_INT64:
      return qint64(g_value_get_int64(value));
    case G_TYPE_UINT64:
      return qint64(g_value_get_uint64(value));
    case G_TYPE_DOUBLE:
      return g_value_get_double(value);
    case G_TYPE_FLOAT:
      return double(g_value_get_float(value));
    case G_TYPE_STRING:
      return QString::fromUtf8(g_value_get_string(value));
    case G_TYPE_ENUM:
      return enumNick(G_VALUE_TYPE(value), g_value_get_enum(value));
    default:
      return {};
  }
}

// webrtcbin's statistics as the application reads them: one report per object, its timestamp in
// microseconds (webrtcbin gives milliseconds), its values beside.
QVariantMap statsReply(const GstStructure* stats) {
  QVariantList reports;
  const int n = gst_structure_n_fields(stats);
  for (int i = 0; i < n; ++i) {
    const char* name = gst_structure_nth_field_name(stats, i);
    const GValue* value = gst_structure_get_value(stats, name);
    if (!GST_VALUE_HOLDS_STRUCTURE(value)) continue;
    const GstStructure* object = gst_value_get_structure(value);
    QVariantMap values;
    QString type;
    double timestamp = 0;
    const int m = gst_structure_n_fields(object);
    for (int j = 0; j < m; ++j) {
      const char* key = gst_structure_nth_field_name(object, j);
      const GValue* v = gst_structure_get_value(object, key);
      if (qstrcmp(key, "type") == 0) {
        type = enumNick(G_VALUE_TYPE(v), g_value_get_enum(v));
      } else if (qstrcmp(key, "timestamp") == 0) {
        timestamp = g_value_get_double(v) * 1000.0;
      } else if (qstrcmp(key, "id") != 0) {
        const QVariant converted = gvalueToVariant(v);
        if (converted.isValid()) values.insert(QString::fromUtf8(key), converted);
      }
    }
    reports.append(QVariantMap{{"id", QString::fromUtf8(name)},
                               {"type", type},
                               {"timestamp", timestamp},
                               {"values", values}});
  }
  return {{"stats", reports}};
}

struct PromiseContext {
  std::weak_ptr<void> alive;
  std::function<void(GstPromise*)> onReply;  // runs on webrtcbin's thread
};

GstPromise* makePromise(std::weak_ptr<void> alive, std::function<void(GstPromise*)> onReply) {
  auto* context = new PromiseContext{std::move(alive), std::move(onReply)};
  return gst_promise_new_with_change_func(
      [](GstPromise* promise, gpointer data) {
        auto* c = static_cast<PromiseContext*>(data);
        c->onReply(promise);
      },
      context, [](gpointer data) { delete static_cast<PromiseContext*>(data); });
}

// The certificate's digest in the SDP's form ("AB:CD:..."), by the fingerprint's hash name.
QString certificateFingerprint(const QString& pem, const QString& hashName) {
  const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem.toUtf8());
  if (certificates.isEmpty()) return {};
  QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
  if (hashName == QLatin1String("sha-1"))
    algorithm = QCryptographicHash::Sha1;
  else if (hashName == QLatin1String("sha-384"))
    algorithm = QCryptographicHash::Sha384;
  else if (hashName == QLatin1String("sha-512"))
    algorithm = QCryptographicHash::Sha512;
  else if (hashName != QLatin1String("sha-256"))
    return {};
  const QByteArray digest = certificates.first().digest(algorithm).toHex().toUpper();
  QStringList pairs;
  for (int i = 0; i < digest.size(); i += 2) pairs.append(QString::fromLatin1(digest.mid(i, 2)));
  return pairs.join(QLatin1Char(':'));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Data channels

namespace {
using InboxHolder = std::shared_ptr<DataChannelInbox>;

void handIn(const InboxHolder& inbox, QByteArray bytes, bool binary) {
  postToQtThread(inbox, [inbox, bytes = std::move(bytes), binary] {
    if (inbox->channel)
      inbox->channel->received(bytes, binary);
    else
      inbox->early.append({bytes, binary});
  });
}

// webrtcbin 1.22 reports the two empty payload kinds crosswise: an empty binary message as a
// string without text, an empty text as data without bytes.
void onMessageString(GstWebRTCDataChannel*, const char* text, InboxHolder* inbox) {
  if (!text) return handIn(*inbox, {}, true);
  handIn(*inbox, QByteArray(text), false);
}

void onMessageData(GstWebRTCDataChannel*, GBytes* data, InboxHolder* inbox) {
  if (!data) return handIn(*inbox, {}, false);
  gsize size = 0;
  const auto* raw = static_cast<const char*>(g_bytes_get_data(data, &size));
  handIn(*inbox, QByteArray(raw, qsizetype(size)), true);
}

void releaseHolder(gpointer holder, GClosure*) { delete static_cast<InboxHolder*>(holder); }
}  // namespace

std::shared_ptr<DataChannelInbox> DataChannelInbox::listen(GstWebRTCDataChannel* channel) {
  auto inbox = std::make_shared<DataChannelInbox>();
  // The handlers keep the inbox until webrtcbin lets the channel go.
  g_signal_connect_data(channel, "on-message-string", G_CALLBACK(onMessageString),
                        new InboxHolder(inbox), releaseHolder, GConnectFlags(0));
  g_signal_connect_data(channel, "on-message-data", G_CALLBACK(onMessageData),
                        new InboxHolder(inbox), releaseHolder, GConnectFlags(0));
  return inbox;
}

DataChannel::DataChannel(PeerConnection& pc, GstElement* webrtc, GstWebRTCDataChannel* channel,
                         QString flutterId, HostMessenger& messenger,
                         std::shared_ptr<DataChannelInbox> inbox)
    : QObject(&pc),
      webrtc_(webrtc),
      channel_(channel),
      peerConnectionId_(pc.flutterId()),
      flutterId_(std::move(flutterId)),
      inbox_(inbox ? std::move(inbox) : DataChannelInbox::listen(channel)) {
  gst_object_ref(channel_);
  g_signal_connect(channel_, "notify::ready-state", G_CALLBACK(onStateNotify), this);
  g_signal_connect(channel_, "notify::buffered-amount", G_CALLBACK(onBufferedNotify), this);
  eventChannel_ = std::make_unique<HostEventChannel>(
      messenger, HostMessenger::Side::Host,
      QStringLiteral("FlutterWebRTC/dataChannelEvent") + peerConnectionId_ + flutterId_,
      HostEventChannel::StreamHandler{[this](HostEventChannel::Sink sink) {
                                        sink_ = std::move(sink);
                                        // Events that came before anyone listened, in their order,
                                        // then the live ones.
                                        const QList<QVariantMap> queued =
                                            std::exchange(eventQueue_, {});
                                        for (const QVariantMap& event : queued) sink_(event);
                                      },
                                      [this] { sink_ = {}; }});
  inbox_->channel = this;
  for (const auto& [bytes, binary] : std::exchange(inbox_->early, {})) received(bytes, binary);
}

DataChannel::~DataChannel() {
  g_signal_handlers_disconnect_by_data(channel_, this);
  gst_object_unref(channel_);
}

int DataChannel::streamId() const {
  int id = -1;
  g_object_get(channel_, "id", &id, nullptr);
  return id;
}

QString DataChannel::label() const {
  gchar* label = nullptr;
  g_object_get(channel_, "label", &label, nullptr);
  QString out = QString::fromUtf8(label);
  g_free(label);
  return out;
}

QString DataChannel::stateText() const {
  GstWebRTCDataChannelState state{};
  g_object_get(channel_, "ready-state", &state, nullptr);
  switch (state) {
    case GST_WEBRTC_DATA_CHANNEL_STATE_OPEN:
      return QStringLiteral("open");
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING:
      return QStringLiteral("closing");
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED:
      return QStringLiteral("closed");
    default:
      return QStringLiteral("connecting");
  }
}

quint64 DataChannel::bufferedAmount() const {
  guint64 amount = 0;
  g_object_get(channel_, "buffered-amount", &amount, nullptr);
  return amount;
}

void DataChannel::send(const QVariant& data, bool binary) {
  Outgoing message{binary ? data.toByteArray() : data.toString().toUtf8(), binary};
  pending_.append(message);
  flushPending();
}

void DataChannel::flushPending() {
  while (!pending_.isEmpty()) {
    // An empty message goes past webrtcbin's queue: it waits until that queue is empty.
    if (pending_.first().bytes.isEmpty() && bufferedAmount() > 0) {
      QTimer::singleShot(2, this, &DataChannel::flushPending);
      return;
    }
    transmit(pending_.takeFirst());
  }
}

void DataChannel::transmit(const Outgoing& message) {
  if (message.bytes.isEmpty()) return sendEmpty(message.binary);
  if (message.binary) {
    GBytes* bytes = g_bytes_new(message.bytes.constData(), gsize(message.bytes.size()));
    g_signal_emit_by_name(channel_, "send-data", bytes);
    g_bytes_unref(bytes);
  } else {
    g_signal_emit_by_name(channel_, "send-string", message.bytes.constData());
  }
}

// webrtcbin 1.22 sends an empty message as zero bytes, which SCTP refuses, and the channel breaks.
// The standard form is one zero byte with the "empty" payload kind; it is handed to the channel's
// SCTP stream directly.
void DataChannel::sendEmpty(bool binary) {
  const int stream = streamId();
  if (stream < 0) return;
  GstElement* encoder = nullptr;
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(webrtc_));
  GValue item = G_VALUE_INIT;
  while (!encoder && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && qstrcmp(GST_OBJECT_NAME(factory), "sctpenc") == 0)
      encoder = GST_ELEMENT(gst_object_ref(element));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  if (!encoder) return;
  const QByteArray padName = "sink_" + QByteArray::number(stream);
  GstPad* pad = gst_element_get_static_pad(encoder, padName.constData());
  if (pad) {
    gboolean ordered = TRUE;
    g_object_get(channel_, "ordered", &ordered, nullptr);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 1, nullptr);
    gst_buffer_memset(buffer, 0, 0, 1);
    // 56: string, empty; 57: binary, empty (RFC 8831).
    gst_sctp_buffer_add_send_meta(buffer, binary ? 57 : 56, ordered,
                                  GST_SCTP_SEND_META_PARTIAL_RELIABILITY_NONE, 0);
    // webrtcbin counts a message out of its buffered amount just before its own thread hands it
    // to the stream: the empty one goes in once that hand-over is done, never beside it.
    struct Pending {
      GstPad* pad;
      GstBuffer* buffer;
    };
    auto* pending = new Pending{pad, buffer};
    auto chainPending = [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
      auto* p = static_cast<Pending*>(data);
      gst_pad_chain(p->pad, std::exchange(p->buffer, nullptr));
      return GST_PAD_PROBE_REMOVE;
    };
    auto release = [](gpointer data) {
      auto* p = static_cast<Pending*>(data);
      if (p->buffer) gst_buffer_unref(p->buffer);
      gst_object_unref(p->pad);
      delete p;
    };
    if (GstPad* feeder = gst_pad_get_peer(pad)) {
      gst_pad_add_probe(feeder, GST_PAD_PROBE_TYPE_IDLE, chainPending, pending, release);
      gst_object_unref(feeder);
    } else {
      chainPending(nullptr, nullptr, pending);
      release(pending);
    }
  }
  gst_object_unref(encoder);
}

void DataChannel::close() { g_signal_emit_by_name(channel_, "close"); }

void DataChannel::clearObserver() {
  observing_ = false;
  g_signal_handlers_disconnect_by_data(channel_, this);
}

void DataChannel::sendEvent(const QVariantMap& event) {
  if (!observing_) return;
  if (sink_)
    sink_(event);
  else
    eventQueue_.append(event);
}

void DataChannel::received(const QByteArray& bytes, bool binary) {
  QVariant data = bytes;
  if (!binary) {
    // Text that is not UTF-8 travels as null.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    data = decoder.hasError() ? QVariant() : QVariant(decoded);
  }
  sendEvent({{"event", "dataChannelReceiveMessage"},
             {"id", streamId()},
             {"type", binary ? "binary" : "text"},
             {"data", data}});
}

void DataChannel::onStateNotify(GstWebRTCDataChannel*, void*, DataChannel* self) {
  postToQtThread(self->alive_, [self] {
    self->sendEvent({{"event", "dataChannelStateChanged"},
                     {"id", self->streamId()},
                     {"state", self->stateText()}});
  });
}

void DataChannel::onBufferedNotify(GstWebRTCDataChannel*, void*, DataChannel* self) {
  postToQtThread(self->alive_, [self] {
    const quint64 now = self->bufferedAmount();
    const qint64 changed = qint64(now) - qint64(self->lastBufferedAmount_);
    self->lastBufferedAmount_ = now;
    self->sendEvent({{"event", "dataChannelBufferedAmountChange"},
                     {"id", self->streamId()},
                     {"bufferedAmount", qint64(now)},
                     {"changedAmount", changed}});
  });
}

// ---------------------------------------------------------------------------------------------
// Peer connections

PeerConnection::PeerConnection(QString flutterId, Options options, HostMessenger& messenger)
    : flutterId_(std::move(flutterId)),
      options_(std::move(options)),
      messenger_(messenger),
      decodedLevels_(std::make_shared<QHash<QString, double>>()) {
  ensureGstreamer();
  pipeline_ = gst_pipeline_new(nullptr);
  webrtc_ = makeElement("webrtcbin");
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
  if (iceTransport_) {
    g_signal_handlers_disconnect_by_data(iceTransport_, this);
    g_object_unref(iceTransport_);
  }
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
  GstPromise* promise = makePromise(alive, [this, alive, offer, code, result](GstPromise* p) {
    const QString error = promiseError(p);
    QVariant description;
    if (error.isEmpty()) {
      GstWebRTCSessionDescription* d = nullptr;
      gst_structure_get(gst_promise_get_reply(p), offer ? "offer" : "answer",
                        GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &d, nullptr);
      description = descriptionMap(d);
    }
    postToQtThread(alive, [this, offer, code, error, description, result] {
      if (!error.isEmpty() || !description.isValid())
        return result(HostReply::failure(code, QStringLiteral("Error ") + error));
      QVariantMap map = description.toMap();
      // Telephone events are offered as browsers offer them, and kept in an answer when offered.
      const QString remoteOffer =
          offer ? QString() : remoteDescription().toMap().value(QStringLiteral("sdp")).toString();
      map.insert(QStringLiteral("sdp"),
                 dtmf::withTelephoneEvents(mungeLocalDescription(map.value("sdp").toString()),
                                           remoteOffer));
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
  const auto type = sdpType(description.value(QStringLiteral("type")).toString());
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
  GstPromise* promise = makePromise(alive, [this, alive, code, result, answer, sdp](GstPromise* p) {
    const QString error = promiseError(p);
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
  return descriptionMap(d);
}

QVariant PeerConnection::remoteDescription() const {
  GstWebRTCSessionDescription* d = nullptr;
  g_object_get(webrtc_, "remote-description", &d, nullptr);
  return descriptionMap(d);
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
    remoteCandidates_.append(QVariantMap{{"candidate", QString::fromUtf8(line)},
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
  GstPromise* promise = makePromise(alive, [alive, result, ownSsrc](GstPromise* p) {
    const GstStructure* reply = gst_promise_get_reply(p);
    QVariantList reports =
        reply ? statsReply(reply).value(QStringLiteral("stats")).toList() : QVariantList{};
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
  return signalingText(intProperty(webrtc_, "signaling-state"));
}

QString PeerConnection::iceGatheringState() const {
  return enumNick(GST_TYPE_WEBRTC_ICE_GATHERING_STATE, intProperty(webrtc_, "ice-gathering-state"));
}

QString PeerConnection::iceConnectionState() const {
  return enumNick(GST_TYPE_WEBRTC_ICE_CONNECTION_STATE,
                  intProperty(webrtc_, "ice-connection-state"));
}

QString PeerConnection::connectionState() const {
  if (failedByFingerprint_) return QStringLiteral("failed");
  return enumNick(GST_TYPE_WEBRTC_PEER_CONNECTION_STATE, intProperty(webrtc_, "connection-state"));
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
    self->localCandidates_.append(candidate);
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
      if (connected && !self->failedByFingerprint_) self->watchSelectedPair();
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

GObject* PeerConnection::dtlsTransport() const {
  // Bundled: the data channel's transport, else the first transceiver's, is every stream's.
  GstWebRTCSCTPTransport* sctp = nullptr;
  GObject* dtls = nullptr;
  g_object_get(webrtc_, "sctp-transport", &sctp, nullptr);
  if (sctp) {
    g_object_get(sctp, "transport", &dtls, nullptr);
    gst_object_unref(sctp);
  }
  if (dtls) return dtls;
  GstWebRTCRTPTransceiver* t = nullptr;
  g_signal_emit_by_name(webrtc_, "get-transceiver", 0, &t);
  if (!t) return nullptr;
  GstWebRTCRTPSender* sender = nullptr;
  g_object_get(t, "sender", &sender, nullptr);
  if (sender) {
    g_object_get(sender, "transport", &dtls, nullptr);
    gst_object_unref(sender);
  }
  gst_object_unref(t);
  return dtls;
}

bool PeerConnection::remoteCertificateMatches() const {
  QString fingerprint;
  {
    QMutexLocker lock(&fingerprintMutex_);
    fingerprint = remoteFingerprint_;
  }
  // A description without a fingerprint leaves nothing to check the peer against.
  if (fingerprint.isEmpty()) return false;
  GObject* dtls = dtlsTransport();
  if (!dtls) return false;
  gchar* pem = nullptr;
  g_object_get(dtls, "remote-certificate", &pem, nullptr);
  g_object_unref(dtls);
  if (!pem) return false;
  const QString certificate = QString::fromUtf8(pem);
  g_free(pem);
  const int space = fingerprint.indexOf(QLatin1Char(' '));
  const QString hash = fingerprint.left(space).toLower();
  const QString expected = fingerprint.mid(space + 1).trimmed().toUpper();
  return certificateFingerprint(certificate, hash) == expected;
}

void PeerConnection::checkRemoteFingerprint() {
  if (fingerprintChecked_) return;
  fingerprintChecked_ = true;
  if (remoteCertificateMatches()) return;
  // The peer's certificate is not the one the remote description promised: end the connection.
  consoleLog(QStringLiteral("the remote certificate does not match the description's fingerprint"));
  failedByFingerprint_ = true;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  postEvent({{"event", "peerConnectionState"}, {"state", QStringLiteral("failed")}});
}

namespace {

// The told candidate whose line names this address and port, else one made from the statistics.
QVariantMap candidateFor(const GstWebRTCICECandidateStats* stats, const QList<QVariantMap>& told) {
  const QString address = QString::fromUtf8(stats->ipaddr);
  const QString where = QStringLiteral(" %1 %2 typ ").arg(address).arg(stats->port);
  for (const QVariantMap& candidate : told)
    if (candidate.value(QStringLiteral("candidate")).toString().contains(where)) return candidate;
  return {{"candidate", QStringLiteral("candidate:0 1 UDP %1 %2 %3 typ %4")
                            .arg(stats->prio)
                            .arg(address)
                            .arg(stats->port)
                            .arg(QString::fromUtf8(stats->type ? stats->type : "host"))},
          {"sdpMLineIndex", 0},
          {"sdpMid", told.isEmpty() ? QVariant(QStringLiteral("0"))
                                    : told.first().value(QStringLiteral("sdpMid"))}};
}

}  // namespace

void PeerConnection::watchSelectedPair() {
  if (iceTransport_) return reportSelectedPair();
  // Bundled: one ICE transport under the DTLS transport.
  GObject* dtls = dtlsTransport();
  if (!dtls) return;
  g_object_get(dtls, "transport", &iceTransport_, nullptr);
  g_object_unref(dtls);
  if (!iceTransport_) return;
  g_signal_connect(iceTransport_, "on-selected-candidate-pair-change",
                   G_CALLBACK(onSelectedPairSignal), this);
  reportSelectedPair();
}

void PeerConnection::onSelectedPairSignal(GObject*, PeerConnection* self) {
  self->post([self] { self->reportSelectedPair(); });
}

void PeerConnection::reportSelectedPair() {
  if (!iceTransport_ || closedByPlugin_ ||
      !g_object_class_find_property(G_OBJECT_GET_CLASS(iceTransport_), "stream"))
    return;
  GstWebRTCICE* agent = nullptr;
  GstWebRTCICEStream* stream = nullptr;
  g_object_get(webrtc_, "ice-agent", &agent, nullptr);
  g_object_get(iceTransport_, "stream", &stream, nullptr);
  GstWebRTCICECandidateStats* local = nullptr;
  GstWebRTCICECandidateStats* remote = nullptr;
  if (agent && stream && gst_webrtc_ice_get_selected_pair(agent, stream, &local, &remote) &&
      local && remote) {
    const QVariantMap localMap = candidateFor(local, localCandidates_);
    const QVariantMap remoteMap = candidateFor(remote, remoteCandidates_);
    const QString pair = localMap.value(QStringLiteral("candidate")).toString() + QLatin1Char('|') +
                         remoteMap.value(QStringLiteral("candidate")).toString();
    if (pair != selectedPair_) {
      selectedPair_ = pair;
      postEvent({{"event", "onSelectedCandidatePairChanged"},
                 {"local", localMap},
                 {"remote", remoteMap},
                 {"reason", QStringLiteral("candidate pair state changed")},
                 {"lastDataReceivedMs", QDateTime::currentMSecsSinceEpoch()}});
    }
  }
  if (local) gst_webrtc_ice_candidate_stats_free(local);
  if (remote) gst_webrtc_ice_candidate_stats_free(remote);
  if (stream) gst_object_unref(stream);
  if (agent) gst_object_unref(agent);
}

void PeerConnection::readRemoteMsids(const QString& sdp) {
  QString mid;
  QString msidLine;
  QString fingerprint;
  // A section's "a=msid:" (or, failing that, its "a=ssrc:N msid:") names its stream and track.
  QString kind;
  auto endSection = [&] {
    const QStringList parts = msidLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!mid.isEmpty() && (kind == QLatin1String("audio") || kind == QLatin1String("video"))) {
      if (!remoteMsidByMid_.contains(mid)) remoteSectionOrder_.append(mid);
      remoteMsidByMid_.insert(
          mid, {parts.value(0, newUpperUuid()), parts.value(1, newUpperUuid()), kind});
    }
    mid.clear();
    msidLine.clear();
  };
  for (const QString& raw : sdp.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("m="))) {
      endSection();
      kind = line.mid(2).section(QLatin1Char(' '), 0, 0);
    } else if (line.startsWith(QLatin1String("a=mid:"))) {
      mid = line.mid(6);
    } else if (line.startsWith(QLatin1String("a=msid:"))) {
      msidLine = line.mid(7);
    } else if (line.startsWith(QLatin1String("a=ssrc:")) &&
               line.contains(QLatin1String(" msid:"))) {
      if (msidLine.isEmpty()) msidLine = line.section(QLatin1String(" msid:"), 1);
    } else if (line.startsWith(QLatin1String("a=fingerprint:")) && fingerprint.isEmpty()) {
      fingerprint = line.mid(14);
    }
  }
  endSection();
  QMutexLocker lock(&fingerprintMutex_);
  remoteFingerprint_ = fingerprint;
}

QString PeerConnection::mungeLocalDescription(const QString& sdp) const {
  // webrtcbin names each media section's track after its transceiver ("a=ssrc:N msid:S
  // webrtctransceiverK"); the far side must see the stream and track ids this side's senders hold.
  const QStringList lines = sdp.split(QStringLiteral("\r\n"));
  static const QRegularExpression ssrcMsid(QStringLiteral("^a=ssrc:(\\d+) msid:(\\S+) (\\S+)$"));
  // First pass: which section belongs to which sender. A transceiver with a mid owns the section
  // of that mid; the others take the media sections without a known mid in their order, which is
  // the order webrtcbin writes them in.
  QHash<QString, const RtpSenderModel*> senderByMid;
  QList<const RtpSenderModel*> unnamed;
  GArray* transceivers = nullptr;
  g_signal_emit_by_name(webrtc_, "get-transceivers", &transceivers);
  for (guint i = 0; transceivers && i < transceivers->len; ++i) {
    auto* t = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
    const RtpSenderModel* owner = nullptr;
    for (const RtpSenderModel& s : senders_)
      if (s.transceiver == t && !s.trackId.isEmpty()) owner = &s;
    gchar* mid = nullptr;
    g_object_get(t, "mid", &mid, nullptr);
    if (mid)
      senderByMid.insert(QString::fromUtf8(mid), owner);
    else
      unnamed.append(owner);
    g_free(mid);
  }
  if (transceivers) g_array_unref(transceivers);
  QHash<int, const RtpSenderModel*> senderBySection;
  int section = -1;
  bool media = false;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("m="))) {
      ++section;
      media = !line.startsWith(QLatin1String("m=application"));
    } else if (media && line.startsWith(QLatin1String("a=mid:"))) {
      const QString mid = line.mid(6);
      if (senderByMid.contains(mid))
        senderBySection.insert(section, senderByMid.value(mid));
      else if (!unnamed.isEmpty())
        senderBySection.insert(section, unnamed.takeFirst());
    }
  }
  QStringList out;
  section = -1;
  const RtpSenderModel* current = nullptr;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("m="))) current = senderBySection.value(++section);
    if (current) {
      const QString msid =
          current->streamIds.value(0, QStringLiteral("-")) + QLatin1Char(' ') + current->trackId;
      if (line.startsWith(QLatin1String("a=msid:"))) continue;
      const auto match = ssrcMsid.match(line);
      if (match.hasMatch()) {
        out.append(QStringLiteral("a=ssrc:") + match.captured(1) + QStringLiteral(" msid:") + msid);
        continue;
      }
      if (line.startsWith(QLatin1String("a=mid:"))) {
        out.append(line);
        out.append(QStringLiteral("a=msid:") + msid);
        continue;
      }
    }
    out.append(line);
  }
  return out.join(QStringLiteral("\r\n"));
}

void PeerConnection::onPadAddedSignal(GstElement*, GstPad* pad, PeerConnection* self) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  self->onPadAdded(pad);
}

// Runs on the streaming thread: the pad must be linked before its first buffer is pushed.
void PeerConnection::onPadAdded(GstPad* pad) {
  // The decoded measure is kept by pad: the transceiver's mid may not be readable yet here.
  const QString key = QString::fromUtf8(GST_PAD_NAME(pad));
  if (!remoteCertificateMatches()) {
    // Media from a peer that is not the one described is dropped undecoded; the Qt thread ends
    // the connection.
    GstElement* drop = makeElement("fakesink");
    g_object_set(drop, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline_), drop);
    gst_element_sync_state_with_parent(drop);
    GstPad* dropPad = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, dropPad);
    gst_object_unref(dropPad);
    post([this] { checkRemoteFingerprint(); });
    return;
  }
  // The far side's DTMF tones share its audio's stream on a payload type of their own: they are
  // read, not decoded as a track.
  if (carriesTelephoneEvents(pad)) return readTelephoneEvents(pipeline_, pad, receivedTones_);
  GstElement* decode = makeElement("decodebin");
  std::shared_ptr<FrameTransformSlot> slot = std::make_shared<FrameTransformSlot>();
  {
    QMutexLocker lock(&receiverSlotsMutex_);
    receiverSlots_.insert(key, slot);
    // Renderers may bind before the first frame is decoded.
    remoteVideo_.insert(key, std::make_shared<VideoFrameSource>());
  }
  // The received frames meet their cryptor between the depayloader decodebin picks and the
  // decoder.
  g_signal_connect_data(
      decode, "element-added", G_CALLBACK(+[](GstBin*, GstElement* element, gpointer data) {
        const char* klass = gst_element_get_metadata(element, GST_ELEMENT_METADATA_KLASS);
        // A remote's undecodable frames (damaged, or encrypted before their cryptor is attached)
        // are skipped; they never stop the connection's pipeline.
        if (klass && strstr(klass, "Decoder") &&
            g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-errors"))
          g_object_set(element, "max-errors", -1, nullptr);
        if (!klass || !strstr(klass, "Depayloader")) return;
        GstPad* src = gst_element_get_static_pad(element, "src");
        if (!src) return;
        GstElementFactory* factory = gst_element_get_factory(element);
        const QByteArray name = factory ? GST_OBJECT_NAME(factory) : "";
        const FrameCodec codec = name.contains("vp8")    ? FrameCodec::Vp8
                                 : name.contains("vp9")  ? FrameCodec::Vp9
                                 : name.contains("h264") ? FrameCodec::H264
                                 : name.contains("opus") ? FrameCodec::Audio
                                                         : FrameCodec::Other;
        addFrameTransformProbe(src, *static_cast<std::shared_ptr<FrameTransformSlot>*>(data),
                               codec);
        gst_object_unref(src);
      }),
      new std::shared_ptr<FrameTransformSlot>(slot),
      [](gpointer data, GClosure*) {
        delete static_cast<std::shared_ptr<FrameTransformSlot>*>(data);
      },
      GConnectFlags(0));
  gst_bin_add(GST_BIN(pipeline_), decode);
  auto levels = decodedLevels_;
  struct DecodeContext {
    PeerConnection* self;
    QString mid;
    std::shared_ptr<QHash<QString, double>> levels;
  };
  auto* context = new DecodeContext{this, key, levels};
  g_signal_connect_data(
      decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* decoded, gpointer data) {
        auto* c = static_cast<DecodeContext*>(data);
        c->self->onDecodedPad(decoded, c->mid);
      }),
      context, [](gpointer data, GClosure*) { delete static_cast<DecodeContext*>(data); },
      GConnectFlags(0));
  gst_element_sync_state_with_parent(decode);
  GstPad* sinkPad = gst_element_get_static_pad(decode, "sink");
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
  // The track is bound as soon as its RTP arrives, when its caps name the media: a receiver's
  // cryptor must be attachable before anything can be decoded.
  QString kind;
  if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
    const char* media = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
    if (media && (qstrcmp(media, "audio") == 0 || qstrcmp(media, "video") == 0))
      kind = QString::fromLatin1(media);
    gst_caps_unref(caps);
  }
  if (!kind.isEmpty()) post([this, key, kind] { bindRemoteMedia(key, kind); });
}

namespace {
struct LevelProbe {
  std::shared_ptr<QHash<QString, double>> levels;
  std::shared_ptr<QHash<QString, qint64>> frames;
  std::shared_ptr<QHash<QString, double>> tones;  // audio only
  QString mid;
  bool video;
  std::shared_ptr<VideoFrameSource> source;  // video only
};

// "rotate-90" and the like of an image-orientation tag; 0 for anything else (flips included).
int tagRotation(const char* orientation) {
  if (!orientation) return 0;
  if (qstrcmp(orientation, "rotate-90") == 0) return 90;
  if (qstrcmp(orientation, "rotate-180") == 0) return 180;
  if (qstrcmp(orientation, "rotate-270") == 0) return 270;
  return 0;
}
QMutex levelsMutex;
}  // namespace

void PeerConnection::onDecodedPad(GstPad* pad, const QString& mid) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  const bool video =
      caps &&
      QByteArray(gst_structure_get_name(gst_caps_get_structure(caps, 0))).startsWith("video/");
  if (caps) gst_caps_unref(caps);
  // Remote media is measured at "sink"; audio then goes on, on the same thread, to the process's
  // one mix. The sinks join a pipeline that already plays, so they must not preroll: an async sink
  // added now would hold its first buffer until a state change that may never come, and that
  // track would stop after one frame.
  const QByteArray descriptionText =
      video ? QByteArray(
                  "videoconvert ! video/x-raw,format=I420 ! fakesink name=sink sync=false "
                  "async=false")
            : QByteArray("audioconvert ! audio/x-raw,format=S16LE ! volume name=") +
                  remoteGainName(mid) +
                  QByteArray(" ! identity name=sink ! audioconvert ! audioresample ! ") +
                  AudioPlayout::inputCaps() +
                  " ! appsink name=playout sync=false async=false emit-signals=false max-buffers=8 "
                  "drop=true";
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(descriptionText.constData(), TRUE, &error);
  if (!bin) {
    if (error) g_error_free(error);
    return;
  }
  gst_bin_add(GST_BIN(pipeline_), bin);
  if (!video) {
    GstElement* playout = gst_bin_get_by_name(GST_BIN(bin), "playout");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
      GstSample* sample = gst_app_sink_pull_sample(sink);
      if (!sample) return GST_FLOW_OK;
      auto& input = *static_cast<std::shared_ptr<PlayoutInput>*>(data);
      if (input) input->push(gst_sample_get_buffer(sample));
      gst_sample_unref(sample);
      return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(
        GST_APP_SINK(playout), &callbacks,
        new std::shared_ptr<PlayoutInput>(AudioPlayout::instance(options_.nullSpeaker).addInput()),
        [](gpointer data) { delete static_cast<std::shared_ptr<PlayoutInput>*>(data); });
    gst_object_unref(playout);
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "sink");
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  std::shared_ptr<VideoFrameSource> source;
  if (video) {
    {
      QMutexLocker lock(&receiverSlotsMutex_);
      source = remoteVideo_.value(mid);
    }
    if (!source) source = std::make_shared<VideoFrameSource>();
    // The stream's orientation tag turns its frames upright.
    gst_pad_add_probe(
        sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
          GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
          if (GST_EVENT_TYPE(event) != GST_EVENT_TAG) return GST_PAD_PROBE_OK;
          GstTagList* tags = nullptr;
          gst_event_parse_tag(event, &tags);
          gchar* orientation = nullptr;
          if (tags && gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) {
            static_cast<VideoFrameSource*>(data)->setRotation(tagRotation(orientation));
            g_free(orientation);
          }
          return GST_PAD_PROBE_OK;
        },
        new std::shared_ptr<VideoFrameSource>(source),
        [](gpointer data) { delete static_cast<std::shared_ptr<VideoFrameSource>*>(data); });
  }
  auto* probe = new LevelProbe{decodedLevels_, decodedFrames_, decodedTones_, mid, video, source};
  gst_pad_add_probe(
      sinkPad, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad* pad, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        auto* p = static_cast<LevelProbe*>(data);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
        const double level = frameLevel(map.data, qsizetype(map.size), p->video);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        double tone = 0;
        if (!p->video && caps) {
          int channels = 0;
          int rate = 0;
          const GstStructure* format = gst_caps_get_structure(caps, 0);
          gst_structure_get_int(format, "channels", &channels);
          gst_structure_get_int(format, "rate", &rate);
          tone = toneFrequency(map.data, qsizetype(map.size), channels, rate);
        }
        gst_buffer_unmap(buffer, &map);
        if (p->source) deliverVideoBuffer(*p->source, buffer, caps);
        if (caps) gst_caps_unref(caps);
        QMutexLocker lock(&levelsMutex);
        p->levels->insert(p->mid, level);
        if (!p->video) p->tones->insert(p->mid, tone);
        ++(*p->frames)[p->mid];
        return GST_PAD_PROBE_OK;
      },
      probe, [](gpointer data) { delete static_cast<LevelProbe*>(data); });
  gst_object_unref(sinkPad);
  gst_object_unref(sink);
  gst_element_sync_state_with_parent(bin);
  GstPad* binSink = gst_element_get_static_pad(bin, "sink");
  gst_pad_link(pad, binSink);
  gst_object_unref(binSink);
  // The track is bound by what the decoder found: webrtcbin 1.22 may name the wrong transceiver on
  // a bundled source pad.
  const QString kind = video ? QStringLiteral("video") : QStringLiteral("audio");
  post([this, mid, kind] { bindRemoteMedia(mid, kind); });
}

bool PeerConnection::setRemoteTrackEnabled(const QString& trackId, bool enabled) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  track->enabled = enabled;
  applyRemoteGain(*track);
  return true;
}

bool PeerConnection::setRemoteTrackVolume(const QString& trackId, double volume) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  track->volume = std::clamp(volume, 0.0, 10.0);
  applyRemoteGain(*track);
  return true;
}

void PeerConnection::applyRemoteGain(const RemoteTrack& track) {
  if (track.kind != QLatin1String("audio")) return;
  GstElement* gain = gst_bin_get_by_name(GST_BIN(pipeline_), remoteGainName(track.padKey));
  if (!gain) return;
  g_object_set(gain, "mute", gboolean(!track.enabled), "volume", track.volume, nullptr);
  gst_object_unref(gain);
}

double PeerConnection::decodedTone(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  QMutexLocker lock(&levelsMutex);
  return decodedTones_->value(track.padKey, 0);
}

double PeerConnection::decodedLevel(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  QMutexLocker lock(&levelsMutex);
  return decodedLevels_->value(track.padKey, -1);
}

std::shared_ptr<VideoFrameSource> PeerConnection::remoteVideo(const QString& trackId) const {
  const auto track = remoteTracks_.constFind(trackId);
  if (track == remoteTracks_.constEnd()) return nullptr;
  QMutexLocker lock(&receiverSlotsMutex_);
  return remoteVideo_.value(track->padKey);
}

qint64 PeerConnection::decodedFrames(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  QMutexLocker lock(&levelsMutex);
  return decodedFrames_->value(track.padKey, 0);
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
  std::shared_ptr<FrameTransformSlot> slot;
  {
    QMutexLocker lock(&receiverSlotsMutex_);
    slot = receiverSlots_.value(padKey);
  }
  RtpReceiverModel receiver{newUpperUuid(), track.id,
                            kind,           mid,
                            padKey,         slot ? slot : std::make_shared<FrameTransformSlot>()};
  receivers_.append(receiver);
  const QVariantMap trackMap{{"enabled", true},   {"id", track.id},       {"kind", kind},
                             {"label", track.id}, {"readyState", "live"}, {"remote", true}};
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

namespace {

// A video codec a sender can encode: its encoder (named "encoder") and payloader, ending in the
// payload type the description gave it; empty for codecs without an installed encoder.
QString videoEncoding(const QString& codec, int payload) {
  const QString rtpCaps = QStringLiteral(
                              " ! capsfilter caps=\"application/x-rtp,media=video,encoding-name=%1,"
                              "payload=%2\"")
                              .arg(codec)
                              .arg(payload);
  // libvpx at a fixed speed of 6, as real-time video calls on desktops use it (a positive speed
  // lets it slow down while it has time to spare), and without look-ahead.
  const QString vpx = QStringLiteral(
      " name=encoder deadline=1 cpu-used=-6 lag-in-frames=0 error-resilient=1 "
      "keyframe-max-dist=60 target-bitrate=800000 ! ");
  if (codec == QLatin1String("VP8") && hasElementFactory("vp8enc"))
    return QStringLiteral("vp8enc") + vpx + QStringLiteral("tarvovp8pay") + rtpCaps;
  if (codec == QLatin1String("VP9") && hasElementFactory("vp9enc"))
    return QStringLiteral("vp9enc") + vpx + QStringLiteral("rtpvp9pay") + rtpCaps;
  // The far side learns the parameter sets from the stream, before every key frame.
  if (codec == QLatin1String("H264") && hasElementFactory("openh264enc"))
    return QStringLiteral(
               "openh264enc name=encoder bitrate=800000 gop-size=60 ! "
               "video/x-h264,stream-format=byte-stream,alignment=au,profile=constrained-baseline "
               "! rtph264pay config-interval=-1") +
           rtpCaps;
  return {};
}

// Under discontinuous transmission Opus encodes silence as frames of a byte or two, which carry
// nothing the far side needs: like browsers, the sender leaves them out (the encoder still sends
// a frame of comfort noise every 400 ms). Tones that play or wait need the packets they replace.
void addSilenceDropProbe(GstPad* encoded, std::shared_ptr<std::atomic_bool> dtx,
                         std::shared_ptr<DtmfSender> dtmf) {
  struct Drop {
    std::shared_ptr<std::atomic_bool> dtx;
    std::shared_ptr<DtmfSender> dtmf;
  };
  gst_pad_add_probe(
      encoded, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        const auto* drop = static_cast<Drop*>(data);
        const bool silence = drop->dtx->load(std::memory_order_relaxed) &&
                             gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)) <= 2;
        return silence && drop->dtmf->idle() ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
      },
      new Drop{std::move(dtx), std::move(dtmf)},
      [](gpointer data) { delete static_cast<Drop*>(data); });
}

FrameCodec frameCodec(const QString& codec) {
  if (codec == QLatin1String("VP8")) return FrameCodec::Vp8;
  if (codec == QLatin1String("VP9")) return FrameCodec::Vp9;
  if (codec == QLatin1String("H264")) return FrameCodec::H264;
  return FrameCodec::Other;
}

// What a video sender offers until the application prefers otherwise.
const CodecCapability kDefaultVideoCodec{
    QStringLiteral("video"), QStringLiteral("VP8"), 90000, std::nullopt, {}};

void setPreferenceCaps(GstWebRTCRTPTransceiver* t, const QString& text) {
  GstCaps* caps = text.isEmpty() ? nullptr : gst_caps_from_string(text.toUtf8().constData());
  g_object_set(t, "codec-preferences", caps, nullptr);
  if (caps) gst_caps_unref(caps);
}

QString transceiverMid(GstWebRTCRTPTransceiver* t) {
  gchar* mid = nullptr;
  if (t) g_object_get(t, "mid", &mid, nullptr);
  QString text = QString::fromUtf8(mid);
  g_free(mid);
  return text;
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
    g_object_set(transceiver, "direction", directionValue(direction), nullptr);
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
    if (transceiver) setPreferenceCaps(transceiver, rtpCapsText({kDefaultVideoCodec}));
    startPipeline();
    return &sender;
  }
  const QString description = QStringLiteral(
      "audioconvert ! audioresample ! valve name=valve ! opusenc name=encoder ! rtpopuspay "
      "name=pay ! capsfilter caps="
      "\"application/x-rtp,media=audio,encoding-name=OPUS,payload=111\"");
  if (!startSender(sender, description, FrameCodec::Audio)) {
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
  const QString description =
      QStringLiteral(
          // The source's own thread encodes: a queue after it would cost every frame another
          // thread's wake-up. A sender that falls behind drops its oldest frames.
          "appsrc name=src is-live=true format=time do-timestamp=true max-buffers=8 "
          "leaky-type=downstream caps=\"%1\" ! ")
          .arg(caps) +
      (video ? QStringLiteral("videoconvert ! videoscale ! videorate ! valve name=valve ! ")
             : QString()) +
      encoding;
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
    if (const QString mid = transceiverMid(s.transceiver); !mid.isEmpty()) sending.insert(mid);
  for (const RtpSenderModel& s : std::as_const(senders_)) {
    if (!s.awaitingCodec || !s.transceiver || preferred_.contains(s.transceiver)) continue;
    // A track added after the offer has no section yet: webrtcbin gives it the first video
    // section no sender holds.
    QString mid = transceiverMid(s.transceiver);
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
      setPreferenceCaps(s.transceiver, rtpCapsText(QStringLiteral("video"), sendable));
  }
}

void PeerConnection::startVideoSenders(const QString& answer) {
  for (RtpSenderModel& s : senders_) {
    if (!s.awaitingCodec) continue;
    const QString mid = transceiverMid(s.transceiver);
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
    const bool on = sectionAsksForOpusDtx(remote, transceiverMid(s.transceiver));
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

QVariantMap PeerConnection::senderMap(const RtpSenderModel& s) const {
  QVariantMap track;
  if (!s.trackId.isEmpty())
    track = {{"enabled", true},    {"id", s.trackId},      {"kind", s.kind},
             {"label", s.trackId}, {"readyState", "live"}, {"remote", true}};
  return {{"senderId", s.senderId},
          {"ownsTrack", true},
          {"rtpParameters", rtpParametersToMap(s.parameters)},
          {"track", track},
          {"dtmfSender", QVariantMap{{"dtmfSenderId", s.senderId},
                                     {"interToneGap", s.dtmf ? s.dtmfGapMs / 1000.0 : 0.0},
                                     {"duration", s.dtmf ? s.dtmfDurationMs / 1000.0 : 0.0}}}};
}

QVariantMap PeerConnection::receiverMap(const RtpReceiverModel& r) const {
  return {{"receiverId", r.receiverId},
          {"rtpParameters", rtpParametersToMap(RtpParameters{})},
          {"track", QVariantMap{{"enabled", true},
                                {"id", r.trackId},
                                {"kind", r.kind},
                                {"label", r.trackId},
                                {"readyState", "live"},
                                {"remote", true}}}};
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
  g_signal_emit_by_name(webrtc_, "add-transceiver", directionValue(direction), caps, &t);
  if (caps) gst_caps_unref(caps);
  if (t) gst_object_unref(t);  // webrtcbin keeps it
  return t;
}

void PeerConnection::setDirection(GstWebRTCRTPTransceiver* t, const QString& direction) {
  if (stopped_.contains(t)) return;
  g_object_set(t, "direction", directionValue(direction), nullptr);
}

QString PeerConnection::direction(GstWebRTCRTPTransceiver* t, bool current) const {
  if (stopped_.contains(t)) return QStringLiteral("stopped");
  // webrtcbin answers a current direction before anything was negotiated: there is none until
  // an offer and its answer are both applied.
  if (current && (!localDescription().isValid() || !remoteDescription().isValid())) return {};
  GstWebRTCRTPTransceiverDirection value{};
  g_object_get(t, current ? "current-direction" : "direction", &value, nullptr);
  if (value == GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_NONE) return {};
  return enumNick(GST_TYPE_WEBRTC_RTP_TRANSCEIVER_DIRECTION, int(value));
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
  setPreferenceCaps(t, preferences);
  return true;
}

void PeerConnection::close() {
  if (closedByPlugin_) return;
  closedByPlugin_ = true;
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
