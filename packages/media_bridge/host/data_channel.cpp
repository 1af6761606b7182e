/*
 * Connects one webrtcbin data channel to a host event channel. Incoming messages and property
 * changes arrive as GStreamer signals, are passed on through postToQtThread and leave as event
 * maps through sendEvent, which queues them while nobody listens. A DataChannelInbox can listen
 * before its DataChannel exists and keeps early messages for the constructor to deliver. Outgoing
 * messages pass through one pending queue, so that an empty message, which takes its own way to
 * the SCTP encoder, keeps its place among the others.
 */
#include "media_bridge/host/data_channel.h"

#include <gst/gst.h>
#include <gst/sctp/sctpsendmeta.h>
#include <gst/webrtc/webrtc.h>
#include <QStringDecoder>
#include <QTimer>
#include <utility>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"

namespace {
using InboxHolder = std::shared_ptr<DataChannelInbox>;

// Whether the channel exists is checked inside the posted call, not when the signal fires, so a
// message already on its way reaches a channel constructed in the meantime. The captured shared
// pointer keeps the inbox alive until then.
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
  // The bytes are copied here because the signal's GBytes belongs to the emitter and may be gone
  // when the posted call runs.
  handIn(*inbox, QByteArray(raw, qsizetype(size)), true);
}

void releaseHolder(gpointer holder, GClosure*) { delete static_cast<InboxHolder*>(holder); }
}  // namespace

std::shared_ptr<DataChannelInbox> DataChannelInbox::listen(GstWebRTCDataChannel* channel) {
  auto inbox = std::make_shared<DataChannelInbox>();
  // The handlers keep the inbox until webrtcbin lets the channel go.
  g_signal_connect_data(channel, "on-message-string", G_CALLBACK(onMessageString),
                        new InboxHolder(inbox), releaseHolder, GConnectFlags(0));
  // Each handler gets a holder of its own, since each closure deletes the one it was given; a
  // shared holder would be deleted twice.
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
  // The object's own reference, given back in the destructor; it keeps the channel valid for
  // property reads and signal emissions even if webrtcbin drops it.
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
                                        // The queue was emptied before this loop, so a listener
                                        // that cancels and comes back does not get the same events
                                        // again.
                                        for (const QVariantMap& event : queued) sink_(event);
                                      },
                                      [this] { sink_ = {}; }});
  // This comes last because received needs the event channel and its queue in place. Once the
  // pointer is set, later messages bypass the early list, and those already in it are delivered
  // now, in order of arrival.
  inbox_->channel = this;
  for (const auto& [bytes, binary] : std::exchange(inbox_->early, {})) received(bytes, binary);
}

DataChannel::~DataChannel() {
  // The channel can outlive this object, so the handlers that carry `this` must go before the
  // reference does. The inbox's handlers carry their holders as data and are not affected by this
  // call.
  g_signal_handlers_disconnect_by_data(channel_, this);
  gst_object_unref(channel_);
}

int DataChannel::streamId() const {
  // Stays -1 when the channel has no stream id yet; sendEmpty relies on that to recognise the
  // case.
  int id = -1;
  g_object_get(channel_, "id", &id, nullptr);
  return id;
}

QString DataChannel::label() const {
  gchar* label = nullptr;
  // g_object_get returns a copy of the string, which the caller has to free.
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
  // Even a message that could go out at once is queued first, so it cannot overtake an empty one
  // that is still waiting.
  pending_.append(message);
  flushPending();
}

void DataChannel::flushPending() {
  while (!pending_.isEmpty()) {
    // An empty message goes past webrtcbin's queue: it waits until that queue is empty.
    if (pending_.first().bytes.isEmpty() && bufferedAmount() > 0) {
      // With "a", an empty message and "b" queued, "a" goes out, then the empty one and "b" behind
      // it wait, with a new check every 2 ms, until the buffered amount is 0. Having `this` as the
      // timer's context cancels the check if the channel is destroyed.
      QTimer::singleShot(2, this, &DataChannel::flushPending);
      return;
    }
    transmit(pending_.takeFirst());
  }
}

void DataChannel::transmit(const Outgoing& message) {
  if (message.bytes.isEmpty()) return sendEmpty(message.binary);
  if (message.binary) {
    // g_bytes_new copies the data, and the emission does not take over the reference, so it is
    // released here.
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
  // The stream id names the encoder's sink pad. Without an id, an encoder or that pad, the
  // function returns with nothing sent.
  const int stream = streamId();
  if (stream < 0) return;
  GstElement* encoder = nullptr;
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(webrtc_));
  GValue item = G_VALUE_INIT;
  // The encoder lies inside webrtcbin, so the search is recursive and goes by factory name, as
  // element names can vary.
  while (!encoder && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && qstrcmp(GST_OBJECT_NAME(factory), "sctpenc") == 0)
      encoder = GST_ELEMENT(gst_object_ref(element));
    // The reset drops the iterator's reference to the element; a match has taken its own before
    // this, which is released at the end.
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
    // Owns one reference to the pad and, until it is chained, the buffer.
    auto* pending = new Pending{pad, buffer};
    auto chainPending = [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
      auto* p = static_cast<Pending*>(data);
      // gst_pad_chain takes ownership of the buffer. Setting the field to null first keeps release
      // from dropping it a second time; if the probe is removed without having run, release still
      // finds the buffer and frees it.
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
      // An idle probe runs at once if no data is passing the pad, otherwise as soon as the current
      // push has ended, and the pad is held meanwhile. Returning REMOVE makes it fire once, after
      // which release cleans up.
      gst_pad_add_probe(feeder, GST_PAD_PROBE_TYPE_IDLE, chainPending, pending, release);
      gst_object_unref(feeder);
    } else {
      // With no pad feeding this one there is no hand-over to wait for, and no probe to call
      // release, so both steps are done by hand.
      chainPending(nullptr, nullptr, pending);
      release(pending);
    }
  }
  gst_object_unref(encoder);
}

void DataChannel::close() { g_signal_emit_by_name(channel_, "close"); }

void DataChannel::clearObserver() {
  // The flag also stops events whose posted calls are still under way, which disconnecting alone
  // would not. Messages from the inbox still reach received but end in sendEvent.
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
    // A binary message keeps its bytes, and a text with invalid bytes still produces an event, so
    // the listener learns that something arrived.
    data = decoder.hasError() ? QVariant() : QVariant(decoded);
  }
  sendEvent({{"event", "dataChannelReceiveMessage"},
             {"id", streamId()},
             {"type", binary ? "binary" : "text"},
             {"data", data}});
}

void DataChannel::onStateNotify(GstWebRTCDataChannel*, void*, DataChannel* self) {
  // The state is read when the posted call runs, not when the signal fires, so two quick changes
  // can both report the later state.
  postToQtThread(self->alive_, [self] {
    self->sendEvent({{"event", "dataChannelStateChanged"},
                     {"id", self->streamId()},
                     {"state", self->stateText()}});
  });
}

void DataChannel::onBufferedNotify(GstWebRTCDataChannel*, void*, DataChannel* self) {
  postToQtThread(self->alive_, [self] {
    const quint64 now = self->bufferedAmount();
    // The difference is against the amount last reported, and both sides are made signed first
    // because it can fall: amounts of 500 and then 200 give changes of 500 and -300, where
    // unsigned values would wrap.
    const qint64 changed = qint64(now) - qint64(self->lastBufferedAmount_);
    self->lastBufferedAmount_ = now;
    self->sendEvent({{"event", "dataChannelBufferedAmountChange"},
                     {"id", self->streamId()},
                     {"bufferedAmount", qint64(now)},
                     {"changedAmount", changed}});
  });
}

#include "moc_data_channel.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
