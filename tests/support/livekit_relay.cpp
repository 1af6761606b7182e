/*
 * Forwards media and data between the participants of a room on the test server, with up to two
 * webrtcbin pipelines for each participant: one answers the offers they publish with, the other
 * offers them what the rest of the room sends. RTP arriving on a publisher connection passes
 * through an appsink into a Forward, which pushes rewritten copies into appsrc elements of the
 * subscriber pipelines. Data packets are queued per receiver and sent on the server's own channel.
 * GStreamer callbacks run on other threads and post their results to the Qt thread, where the
 * peers and the negotiation state are handled; only the Forward's lock and the atomic counters are
 * shared with the streaming threads. A new source receives packets only after the subscriber has
 * answered the offer that carries it.
 */
#include "support/livekit_relay.h"

#include "live_kit/room.h"
#include "media_bridge/host/gst_runtime.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/rtp/gstrtpbuffer.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {}  // namespace

// One webrtcbin in a pipeline of its own.
struct LiveKitRelay::Endpoint {
  // The one reference this struct owns. The webrtcbin and whatever is added to the bin later
  // belong to the pipeline and go with it.
  GstElement* pipeline = nullptr;
  GstElement* webrtc = nullptr;
  // sendCandidate reads these to give a candidate the mid of its section.
  QStringList mids;  // the local description's media sections, by line index
  bool hasRemote = false;
  QList<std::pair<int, QString>> candidates;  // from the participant before the remote description

  explicit Endpoint(const QStringList& addresses) {
    pipeline = gst_pipeline_new(nullptr);
    webrtc = gst_element_factory_make("webrtcbin", nullptr);
    gst_bin_add(GST_BIN(pipeline), webrtc);
    // All sections share one transport, so media and data of a connection run over the same ICE
    // candidates.
    g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    restrictIceToAddresses(webrtc, addresses);
    // Data channels are made before the pipeline plays.
    gst_element_set_state(pipeline, GST_STATE_READY);
  }
  ~Endpoint() {
    // An element must be in the NULL state before its last reference goes. The change also stops
    // the streaming threads, so no more packets come out of this connection afterwards.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
  }
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  void play() { gst_element_set_state(pipeline, GST_STATE_PLAYING); }

  // Applies a description without waiting for the result, since no promise is passed. webrtcbin
  // works through such requests in order, so a describe() called right after sees this
  // description.
  void setDescription(bool local, GstWebRTCSDPType type, const QString& sdp) {
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new(&message);
    const QByteArray text = sdp.toUtf8();
    gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.constData()),
                                 guint(text.size()), message);
    // The description takes over the message, so the single free below releases both.
    GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(type, message);
    g_signal_emit_by_name(webrtc, local ? "set-local-description" : "set-remote-description",
                          description, nullptr);
    gst_webrtc_session_description_free(description);
    if (local) {
      mids.clear();
      // The position in the list is the section's line index: "a=mid:audio0" as the first such
      // line makes mids[0] "audio0". The list is rebuilt with each local description because
      // renegotiation can add sections.
      for (const QString& line : sdp.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("a=mid:"))) mids << line.mid(6);
      return;
    }
    // Set before the queue is drained, otherwise addCandidate would put every candidate straight
    // back into it.
    hasRemote = true;
    for (const auto& [line, candidate] : std::exchange(candidates, {}))
      addCandidate(line, candidate);
  }
  // A candidate can arrive before the remote description it belongs to; it waits in the queue, in
  // order of arrival, until setDescription(false, ...) passes it on.
  void addCandidate(int line, const QString& candidate) {
    if (!hasRemote) {
      candidates.append({line, candidate});
      return;
    }
    g_signal_emit_by_name(webrtc, "add-ice-candidate", guint(line), candidate.toUtf8().constData());
  }
  // Asks for an offer or an answer; `done` gets its SDP on the Qt thread.
  void describe(bool offer, const std::weak_ptr<int>& alive,
                std::function<void(GstWebRTCSDPType, QString)> done) {
    // Carries the request through the promise to the callback. The promise owns it and deletes it
    // through the notify function given at creation.
    struct Ask {
      bool offer;
      std::weak_ptr<int> alive;
      std::function<void(GstWebRTCSDPType, QString)> done;
    };
    GstPromise* promise = gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) {
          auto* ask = static_cast<Ask*>(data);
          // The reply belongs to the promise, so the description is copied out of it before the
          // promise is released.
          const GstStructure* reply = gst_promise_get_reply(promise);
          GstWebRTCSessionDescription* description = nullptr;
          if (reply)
            gst_structure_get(reply, ask->offer ? "offer" : "answer",
                              GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
          gst_promise_unref(promise);
          if (!description) {
            qWarning("LiveKitRelay: webrtcbin made no %s", ask->offer ? "offer" : "answer");
            return;
          }
          gchar* text = gst_sdp_message_as_text(description->sdp);
          const QString sdp = QString::fromUtf8(text);
          const GstWebRTCSDPType type = description->type;
          g_free(text);
          gst_webrtc_session_description_free(description);
          // The callback runs on a webrtcbin thread, so only values are captured: the promise, and
          // the Ask with it, may be gone by the time the Qt thread runs `done`.
          postToQtThread(ask->alive, [done = ask->done, type, sdp] { done(type, sdp); });
        },
        new Ask{offer, alive, std::move(done)},
        [](gpointer data) { delete static_cast<Ask*>(data); });
    g_signal_emit_by_name(webrtc, offer ? "create-offer" : "create-answer", nullptr, promise);
  }
};

namespace {

// The stream of every media section this side offers, as the service names it, in place of
// webrtcbin's own.
QString withStreams(const QString& sdp, const QList<std::pair<QString, QString>>& streams) {
  // Sections are matched to streams by counting audio and video "m=" lines only, so the data
  // channel's "m=application" does not shift the index. With streams {("PA_1|TR_1", "TR_1")}, an
  // offer of application then audio gets "a=msid:PA_1|TR_1 TR_1" under the audio line. Entries
  // beyond the last section are not used, which lets the list grow while an offer is being made.
  QStringList out;
  int media = -1;
  bool inMedia = false;
  for (const QString& line : sdp.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1String("m="))) {
      inMedia =
          line.startsWith(QLatin1String("m=audio")) || line.startsWith(QLatin1String("m=video"));
      if (inMedia) ++media;
      out << line;
      if (inMedia && media < streams.size())
        out << QStringLiteral("a=msid:%1 %2").arg(streams[media].first, streams[media].second);
      continue;
    }
    // webrtcbin can name the stream both in a msid line and in an ssrc attribute; both are dropped
    // so that the inserted name is the only one.
    if (line.startsWith(QLatin1String("a=msid:")) ||
        (line.startsWith(QLatin1String("a=ssrc:")) && line.contains(QLatin1String(" msid:"))))
      continue;
    out << line;
  }
  return out.join(QStringLiteral("\r\n"));
}

// "audio" or "video": what a received stream carries, by its codec when its caps do not say.
QString mediaKind(GstPad* pad) {
  // The pad may have no negotiated caps yet when it appears; the query then gives what it could
  // carry. Both calls return a reference that is released at the end.
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  QString kind = QStringLiteral("audio");
  if (caps && gst_caps_get_size(caps) > 0) {
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    const char* media = gst_structure_get_string(s, "media");
    const QByteArray codec = gst_structure_get_string(s, "encoding-name");
    if (media)
      kind = QString::fromUtf8(media);
    else if (codec == "VP8" || codec == "VP9" || codec == "H264" || codec == "AV1")
      kind = QStringLiteral("video");
  }
  if (caps) gst_caps_unref(caps);
  return kind;
}

}  // namespace

// One published track's RTP as it reaches the server, and the subscriber connections it goes on
// to. The streaming thread of the publisher's connection forwards; the Qt thread adds targets.
struct LiveKitRelay::Forward {
  QString owner;
  QString kind;
  QString trackSid;
  // One receiver of the track. Whoever holds a Target holds one reference to its source: first the
  // peer's pending list, then its offered list, and finally the Forward, whose destructor drops
  // it.
  struct Target {
    GstElement* source;  // an appsrc in the subscriber's pipeline (a reference of its own)
    guint32 ssrc;
    guint8 payloadType;
    // Shared with the receiving Peer's `forwarded`, so the streaming thread can count without
    // touching the Peer.
    std::shared_ptr<std::atomic<qint64>> count;
  };
  // Guards the targets, the packet count and the last payload, which the streaming thread uses
  // while the Qt thread adds targets or reads the figures.
  std::mutex mutex;
  std::vector<Target> targets;
  qint64 packets = 0;
  QByteArray lastPayload;

  ~Forward() {
    for (const auto& t : targets) gst_object_unref(t.source);
  }

  // The packet again for each target, with the target's source and payload type and without the
  // publisher's header extensions (their ids belong to the publisher's connection); its payload,
  // sequence, time stamp and marker unchanged.
  void forward(GstBuffer* buffer) {
    GstRTPBuffer in = GST_RTP_BUFFER_INIT;
    // A buffer that is not valid RTP is dropped and not counted.
    if (!gst_rtp_buffer_map(buffer, GST_MAP_READ, &in)) return;
    const auto* payload = static_cast<const char*>(gst_rtp_buffer_get_payload(&in));
    const guint size = gst_rtp_buffer_get_payload_len(&in);
    const guint16 seq = gst_rtp_buffer_get_seq(&in);
    const guint32 timestamp = gst_rtp_buffer_get_timestamp(&in);
    const gboolean marker = gst_rtp_buffer_get_marker(&in);
    // Held through the whole loop, so the list of targets cannot change while it is being walked.
    std::lock_guard lock(mutex);
    // Counted once per arriving packet, however many targets there are: one packet for three
    // receivers adds 1 here and up to 1 to each receiver's own count.
    ++packets;
    lastPayload = QByteArray(payload, qsizetype(size));
    for (const auto& t : targets) {
      // Each target needs a buffer of its own because the ssrc and payload type differ. No padding
      // or contributing sources are allocated, so the buffer holds the fixed header and `size`
      // bytes of payload.
      GstBuffer* copy = gst_rtp_buffer_new_allocate(size, 0, 0);
      GstRTPBuffer out = GST_RTP_BUFFER_INIT;
      gst_rtp_buffer_map(copy, GST_MAP_WRITE, &out);
      gst_rtp_buffer_set_ssrc(&out, t.ssrc);
      gst_rtp_buffer_set_payload_type(&out, t.payloadType);
      gst_rtp_buffer_set_seq(&out, seq);
      gst_rtp_buffer_set_timestamp(&out, timestamp);
      gst_rtp_buffer_set_marker(&out, marker);
      memcpy(gst_rtp_buffer_get_payload(&out), payload, size);
      gst_rtp_buffer_unmap(&out);
      // The push takes over the buffer, even when it is refused, so it must come after the
      // unmapping and the copy is never released here. Only accepted packets are counted.
      if (gst_app_src_push_buffer(GST_APP_SRC(t.source), copy) == GST_FLOW_OK) ++*t.count;
    }
    // Stays mapped until the loop is done, since `payload` points into the arriving buffer.
    gst_rtp_buffer_unmap(&in);
  }
};

// A participant's two connections and the state of the subscriber's negotiation, used on the Qt
// thread. The same Peer stays in place when the participant joins again; its endpoints are what
// gets replaced.
struct LiveKitRelay::Peer {
  QString identity;
  std::unique_ptr<Endpoint> publisher;
  std::unique_ptr<Endpoint> subscriber;
  GstWebRTCDataChannel* toParticipant = nullptr;  // the server's "_reliable"
  // Serialized packets waiting for the channel to open. A rejoin does not clear them, so they go
  // out on the next channel.
  QList<QByteArray> pendingData;
  // The subscriber's media sections in order: (stream, track sid).
  QList<std::pair<QString, QString>> streams;
  // Targets not offered yet, and those of the offer awaiting its answer: each starts receiving
  // once an answer took it (before that, webrtcbin refuses the packets and the source stops).
  QList<std::pair<std::shared_ptr<Forward>, Forward::Target>> pending;
  QList<std::pair<std::shared_ptr<Forward>, Forward::Target>> offered;
  // True from the making of an offer until its answer arrives. Requests for another offer in
  // between only set `again`, which starts one further round after the answer.
  bool negotiating = false;
  bool again = false;
  std::shared_ptr<std::atomic<qint64>> forwarded = std::make_shared<std::atomic<qint64>>(0);
};

LiveKitRelay::LiveKitRelay(LiveKitTestServer& server, QStringList addresses, QObject* parent)
    : QObject(parent), server_(server), addresses_(std::move(addresses)) {
  // Calling this again in a process where GStreamer is already running does nothing.
  gst_init(nullptr, nullptr);
  server_.onMediaRequest = [this](const QString& identity, const livekit::SignalRequest& r) {
    onRequest(identity, r);
  };
  server_.onJoined = [this](const QString& identity) { onJoined(identity); };
}

// First the sources of new work are cut, the server's callbacks and the token that posted calls
// hold weakly; then the pipelines stop, and the tracks go last. The server is used here, so it has
// to outlive the relay.
LiveKitRelay::~LiveKitRelay() {
  server_.onMediaRequest = nullptr;
  server_.onJoined = nullptr;
  alive_.reset();
  // Publishers first: nothing is pushed into a subscriber's pipeline once it stops.
  for (auto& [identity, peer] : peers_) peer->publisher.reset();
  for (auto& [identity, peer] : peers_) {
    if (peer->toParticipant) gst_object_unref(peer->toParticipant);
    // Targets that no answer has taken yet are still owned by these lists; the accepted ones are
    // released by their Forward.
    for (auto& [forward, target] : peer->pending) gst_object_unref(target.source);
    for (auto& [forward, target] : peer->offered) gst_object_unref(target.source);
    peer->subscriber.reset();
  }
  forwards_.clear();
}

LiveKitRelay::Peer& LiveKitRelay::peer(const QString& identity) {
  // Created at first use. The map holds pointers, so a returned reference stays valid while other
  // participants are added.
  auto& slot = peers_[identity];
  if (!slot) {
    slot = std::make_unique<Peer>();
    slot->identity = identity;
  }
  return *slot;
}

QList<livekit::DataPacket> LiveKitRelay::dataFrom(const QString& identity) const {
  return data_.value(identity);
}

qint64 LiveKitRelay::packetsFrom(const QString& identity, const QString& kind) const {
  // Sums over every track of that kind, including those from before a rejoin, as tracks stay in
  // the list until the relay is destroyed. Two audio tracks with 120 and 30 packets give 150.
  qint64 packets = 0;
  for (const auto& f : forwards_)
    if (f->owner == identity && f->kind == kind) {
      std::lock_guard lock(f->mutex);
      packets += f->packets;
    }
  return packets;
}

QByteArray LiveKitRelay::lastPayloadFrom(const QString& identity, const QString& kind) const {
  // The first matching track in order of arrival decides, even if no packet has reached it yet;
  // later tracks of the same kind are not looked at.
  for (const auto& f : forwards_)
    if (f->owner == identity && f->kind == kind) {
      std::lock_guard lock(f->mutex);
      return f->lastPayload;
    }
  return {};
}

qint64 LiveKitRelay::packetsTo(const QString& identity) const {
  // Looks up without creating, unlike peer(), so that asking about an unknown participant gives 0
  // and leaves the map unchanged.
  const auto it = peers_.find(identity);
  return it == peers_.end() ? 0 : it->second->forwarded->load();
}

void LiveKitRelay::onRequest(const QString& identity, const livekit::SignalRequest& request) {
  switch (request.message_case()) {
    case livekit::SignalRequest::kOffer:
      answerPublisher(identity, QString::fromStdString(request.offer().sdp()));
      return;
    case livekit::SignalRequest::kAnswer:
      onSubscriberAnswer(identity, QString::fromStdString(request.answer().sdp()));
      return;
    case livekit::SignalRequest::kTrickle: {
      const auto c = live_kit::iceCandidateFromJson(request.trickle().candidateinit());
      if (!c) return;
      Peer& p = peer(identity);
      // The target names the connection from the participant's point of view: PUBLISHER is the one
      // it sends its media on, which is this side's receiving end.
      Endpoint* e =
          request.trickle().target() == livekit::PUBLISHER ? p.publisher.get() : p.subscriber.get();
      if (e) e->addCandidate(c->sdpMLineIndex, c->candidate);
      return;
    }
    default:
      return;
  }
}

namespace {
// What a candidate callback needs on the Qt thread. `endpoint` is kept only to be compared with
// the current connection and is never dereferenced.
struct CandidateContext {
  LiveKitRelay* relay;
  std::weak_ptr<int> alive;
  QString identity;
  bool publisher;
  const void* endpoint;
};
}  // namespace

void LiveKitRelay::watchCandidates(const QString& identity, bool publisher) {
  // The endpoint must already be in the Peer when this is called, and the pipeline should not have
  // started, so that no candidate is missed.
  Peer& p = peer(identity);
  Endpoint* e = publisher ? p.publisher.get() : p.subscriber.get();
  g_signal_connect_data(
      e->webrtc, "on-ice-candidate",
      G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer data) {
        auto* c = static_cast<CandidateContext*>(data);
        // The context is copied because the signal's closure deletes it with the webrtcbin, which
        // can happen before the posted call runs.
        postToQtThread(c->alive, [c = *c, line, text = QString::fromUtf8(candidate)] {
          c.relay->sendCandidate(c.identity, c.publisher, c.endpoint, int(line), text);
        });
      }),
      new CandidateContext{this, alive_, identity, publisher, e},
      [](gpointer data, GClosure*) { delete static_cast<CandidateContext*>(data); },
      GConnectFlags(0));
}

void LiveKitRelay::sendCandidate(const QString& identity, bool publisher, const void* endpoint,
                                 int line, const QString& candidate) {
  Peer& p = peer(identity);
  const Endpoint* e = publisher ? p.publisher.get() : p.subscriber.get();
  if (!e || e != endpoint) return;  // a connection replaced meanwhile
  livekit::SignalResponse response;
  // The mid comes from the local description. Gathering starts when that is set, and the
  // candidates are posted to the same thread that sets it, fills `mids` and sends the SDP, so they
  // are handled after all three.
  response.mutable_trickle()->set_candidateinit(
      live_kit::iceCandidateJson(RTCIceCandidate{candidate, e->mids.value(line), line})
          .toStdString());
  response.mutable_trickle()->set_target(publisher ? livekit::PUBLISHER : livekit::SUBSCRIBER);
  server_.send(identity, response);
}

void LiveKitRelay::answerPublisher(const QString& identity, const QString& sdp) {
  Peer& p = peer(identity);
  // Only the first offer builds the connection; later ones renegotiate on it, keeping the tracks
  // that already flow. startSubscriber drops it when the participant joins again.
  if (!p.publisher) {
    p.publisher = std::make_unique<Endpoint>(addresses_);
    Endpoint& e = *p.publisher;
    watchCandidates(identity, true);
    struct Context {
      LiveKitRelay* relay;
      std::weak_ptr<int> alive;
      QString identity;
    };
    // Media: each arriving stream goes into an appsink on the streaming thread (it must be linked
    // before its first packet), and the Qt thread finds its track and its receivers.
    g_signal_connect_data(
        e.webrtc, "pad-added", G_CALLBACK(+[](GstElement* webrtc, GstPad* pad, gpointer data) {
          // Pads on which webrtcbin takes media in are skipped; only those that give out received
          // media matter.
          if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
          auto* c = static_cast<Context*>(data);
          auto forward = std::make_shared<Forward>();
          forward->owner = c->identity;
          forward->kind = mediaKind(pad);
          GstElement* sink = gst_element_factory_make("appsink", nullptr);
          // Without "sync" packets are handed on as they arrive instead of waiting for the clock,
          // and without "async" the added sink does not hold up the pipeline's state while it
          // waits for a first buffer.
          g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
          GstAppSinkCallbacks callbacks{};
          callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
            GstSample* sample = gst_app_sink_pull_sample(appsink);
            if (!sample) return GST_FLOW_OK;
            (*static_cast<std::shared_ptr<Forward>*>(data))->forward(gst_sample_get_buffer(sample));
            gst_sample_unref(sample);
            return GST_FLOW_OK;
          };
          // The sink holds its own share of the Forward and frees it through the notify function,
          // so the Forward lasts as long as packets can reach it.
          gst_app_sink_set_callbacks(
              GST_APP_SINK(sink), &callbacks, new std::shared_ptr<Forward>(forward),
              [](gpointer data) { delete static_cast<std::shared_ptr<Forward>*>(data); });
          GstObject* bin = gst_element_get_parent(webrtc);
          gst_bin_add(GST_BIN(bin), sink);
          gst_object_unref(bin);
          gst_element_sync_state_with_parent(sink);
          GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
          gst_pad_link(pad, sinkPad);
          gst_object_unref(sinkPad);
          // Posted after linking, so packets may already be counted in the Forward before the Qt
          // thread knows the track.
          postToQtThread(c->alive, [relay = c->relay, identity = c->identity, forward] {
            relay->onPublishedPad(identity, forward);
          });
        }),
        new Context{this, alive_, identity},
        [](gpointer data, GClosure*) { delete static_cast<Context*>(data); }, GConnectFlags(0));
    // Data: packets on the participant's own channels.
    g_signal_connect_data(
        e.webrtc, "on-data-channel",
        G_CALLBACK(+[](GstElement*, GstWebRTCDataChannel* channel, gpointer data) {
          // Each channel's handler gets its own copy of the context, since each closure deletes
          // the one it was given.
          g_signal_connect_data(
              channel, "on-message-data",
              G_CALLBACK(+[](GstWebRTCDataChannel*, GBytes* bytes, gpointer data) {
                auto* c = static_cast<Context*>(data);
                gsize size = 0;
                const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
                // The bytes belong to the signal's emission, so they are copied before going to
                // the other thread.
                const QByteArray copy(raw, qsizetype(size));
                postToQtThread(c->alive, [relay = c->relay, identity = c->identity, copy] {
                  relay->onData(identity, copy);
                });
              }),
              new Context(*static_cast<Context*>(data)),
              [](gpointer data, GClosure*) { delete static_cast<Context*>(data); },
              GConnectFlags(0));
        }),
        new Context{this, alive_, identity},
        [](gpointer data, GClosure*) { delete static_cast<Context*>(data); }, GConnectFlags(0));
    // Started only once all the handlers are connected, so that no pad, channel or candidate
    // appears unnoticed.
    e.play();
  }
  Endpoint* e = p.publisher.get();
  e->setDescription(false, GST_WEBRTC_SDP_TYPE_OFFER, sdp);
  e->describe(false, alive_, [this, identity, e, sdp](GstWebRTCSDPType type, const QString& made) {
    Peer& again = peer(identity);
    // A rejoin may have replaced the connection while the answer was being made; `e` is then stale
    // and must not be used.
    if (again.publisher.get() != e) return;
    // The service's own answer: webrtcbin's, with the codecs the service chooses. Layers are not
    // taken: this end forwards every stream that arrives, and would forward each layer as a track.
    const QString answer = server_.publisherAnswer(identity, made, sdp, false);
    // The same text is applied here and sent to the participant, so both ends agree on the codecs.
    e->setDescription(true, type, answer);
    livekit::SignalResponse response;
    response.mutable_answer()->set_type("answer");
    response.mutable_answer()->set_sdp(answer.toStdString());
    server_.send(identity, response);
  });
}

void LiveKitRelay::onJoined(const QString& identity) {
  startSubscriber(identity);
  const auto* joined = server_.participant(identity);
  if (!joined) return;
  // Every track already in the room is attached before the single negotiation below, so one offer
  // carries them all: two others with a camera and a microphone each make four sections. With no
  // tracks the offer still carries the data channel.
  for (const auto& f : std::as_const(forwards_)) {
    const auto* owner = server_.participant(f->owner);
    if (owner && owner->room == joined->room && f->owner != identity) attach(identity, f);
  }
  negotiateSubscriber(identity);
}

void LiveKitRelay::startSubscriber(const QString& identity) {
  Peer& p = peer(identity);
  // A participant joining again (a rejoin, a second session) starts both connections anew.
  p.publisher.reset();
  // These targets belong to sources in the old pipeline and no Forward has them yet, so their
  // references are dropped here.
  for (auto& [forward, target] : std::exchange(p.pending, {})) gst_object_unref(target.source);
  for (auto& [forward, target] : std::exchange(p.offered, {})) gst_object_unref(target.source);
  // The list runs parallel to the media sections of one connection, so a new connection has to
  // start with an empty one.
  p.streams.clear();
  p.negotiating = false;
  p.again = false;
  p.subscriber = std::make_unique<Endpoint>(addresses_);
  Endpoint& e = *p.subscriber;
  watchCandidates(identity, false);
  GstStructure* options = gst_structure_new("options", "ordered", G_TYPE_BOOLEAN, TRUE, nullptr);
  GstWebRTCDataChannel* channel = nullptr;
  g_signal_emit_by_name(e.webrtc, "create-data-channel", "_reliable", options, &channel);
  gst_structure_free(options);
  // The channel returned by webrtcbin is a reference owned by the Peer; the previous connection's
  // is given up first.
  if (p.toParticipant) gst_object_unref(p.toParticipant);
  p.toParticipant = channel;
  if (channel) {
    struct Context {
      LiveKitRelay* relay;
      std::weak_ptr<int> alive;
      QString identity;
    };
    // Any change of state triggers the flush; flushData itself checks whether the channel is open.
    g_signal_connect_data(
        channel, "notify::ready-state", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) {
          auto* c = static_cast<Context*>(data);
          postToQtThread(
              c->alive, [relay = c->relay, identity = c->identity] { relay->flushData(identity); });
        }),
        new Context{this, alive_, identity},
        [](gpointer data, GClosure*) { delete static_cast<Context*>(data); }, GConnectFlags(0));
  }
  e.play();
}

void LiveKitRelay::onPublishedPad(const QString& identity,
                                  const std::shared_ptr<Forward>& forward) {
  const auto* owner = server_.participant(identity);
  if (!owner) return;
  // The stream is the publisher's first track of its kind that has none yet (AddTrack was
  // answered before the offer that carries it).
  const livekit::TrackType type =
      forward->kind == QLatin1String("video") ? livekit::VIDEO : livekit::AUDIO;
  // The tracks are tried in the order they were published. With two audio tracks TR_1 and TR_2,
  // the first audio stream to arrive takes TR_1 and the second finds it taken and gets TR_2. If
  // none is free the sid stays empty, and the stream is still forwarded.
  for (const auto& t : owner->tracks) {
    if (t.type() != type) continue;
    const QString sid = QString::fromStdString(t.sid());
    const bool taken = std::any_of(forwards_.cbegin(), forwards_.cend(), [&](const auto& f) {
      return f->owner == identity && f->trackSid == sid;
    });
    if (taken) continue;
    forward->trackSid = sid;
    break;
  }
  // Added after the search, so the stream never counts itself as holder of a track. From here on
  // participants who join later get it through onJoined.
  forwards_.append(forward);
  for (const auto& other : server_.participants())
    if (other.room == owner->room && other.connected && other.socket &&
        other.identity != identity) {
      attach(other.identity, forward);
      negotiateSubscriber(other.identity);
    }
}

// Adds a source for the track to the subscriber's pipeline and leaves it in `pending`. Nothing
// reaches the participant until negotiateSubscriber has made an offer and it is answered, so
// callers follow with that call.
void LiveKitRelay::attach(const QString& identity, const std::shared_ptr<Forward>& forward) {
  Peer& p = peer(identity);
  if (!p.subscriber) return;
  const auto* owner = server_.participant(forward->owner);
  const bool video = forward->kind == QLatin1String("video");
  // The same number goes into the caps, and so into the offer, and into each packet that forward()
  // writes; the two have to match for the receiver to recognise the codec.
  const guint8 payloadType = video ? 96 : 111;
  // A source id per target keeps the tracks apart on the receiver's connection.
  const guint32 ssrc = QRandomGenerator::global()->generate();
  GstCaps* caps = video ? gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "video",
                                              "encoding-name", G_TYPE_STRING, "VP8", "payload",
                                              G_TYPE_INT, int(payloadType), "clock-rate",
                                              G_TYPE_INT, 90000, "ssrc", G_TYPE_UINT, ssrc, nullptr)
                        : gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio",
                                              "encoding-name", G_TYPE_STRING, "OPUS", "payload",
                                              G_TYPE_INT, int(payloadType), "clock-rate",
                                              G_TYPE_INT, 48000, "encoding-params", G_TYPE_STRING,
                                              "2", "ssrc", G_TYPE_UINT, ssrc, nullptr);
  GstElement* source = gst_element_factory_make("appsrc", nullptr);
  // The buffers made by forward() carry no GStreamer time, so the source stamps them as they
  // arrive; the RTP time stamp inside is not affected.
  g_object_set(source, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, "caps",
               caps, nullptr);
  gst_bin_add(GST_BIN(p.subscriber->pipeline), source);
  // Requesting the pad creates the transceiver, and with it the media section, so the order of
  // these requests must be the order in which `streams` is filled.
  GstPad* sinkPad = gst_element_request_pad_simple(p.subscriber->webrtc, "sink_%u");
  GstPad* sourcePad = gst_element_get_static_pad(source, "src");
  gst_pad_link(sourcePad, sinkPad);
  gst_object_unref(sourcePad);
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  g_object_get(sinkPad, "transceiver", &transceiver, nullptr);
  if (transceiver) {
    // The codec is named up front: webrtcbin would otherwise ask the source, which may not
    // answer before the offer is made, and leave the section out.
    g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY,
                 "codec-preferences", caps, nullptr);
    gst_object_unref(transceiver);
  }
  gst_caps_unref(caps);
  gst_object_unref(sinkPad);
  gst_element_sync_state_with_parent(source);
  // For owner PA_1 and track TR_1 this gives the stream "PA_1|TR_1" with the track "TR_1".
  p.streams.append(
      {(owner ? owner->sid : QString()) + QLatin1Char('|') + forward->trackSid, forward->trackSid});
  // The bin owns the source through gst_bin_add; this second reference is the Target's, and keeps
  // the element valid for the streaming thread even after its pipeline is gone.
  gst_object_ref(source);
  p.pending.append({forward, Forward::Target{source, ssrc, payloadType, p.forwarded}});
}

void LiveKitRelay::negotiateSubscriber(const QString& identity) {
  Peer& p = peer(identity);
  if (!p.subscriber) return;
  // One offer at a time. However many tracks appear while an answer is awaited, they share the
  // next offer: three new ones set `again` three times and cause one more round.
  if (p.negotiating) {
    p.again = true;
    return;
  }
  p.negotiating = true;
  // Fixes which targets this offer covers. Those attached from now on stay in `pending` for the
  // next one and are not started by this answer.
  p.offered.append(std::exchange(p.pending, {}));
  Endpoint* e = p.subscriber.get();
  e->describe(true, alive_, [this, identity, e](GstWebRTCSDPType type, const QString& offer) {
    Peer& again = peer(identity);
    if (again.subscriber.get() != e) return;
    // webrtcbin is given its own text unchanged; only the copy for the participant has the streams
    // renamed.
    e->setDescription(true, type, offer);
    livekit::SignalResponse response;
    response.mutable_offer()->set_type("offer");
    response.mutable_offer()->set_sdp(withStreams(offer, again.streams).toStdString());
    server_.send(identity, response);
  });
}

void LiveKitRelay::onSubscriberAnswer(const QString& identity, const QString& sdp) {
  Peer& p = peer(identity);
  // An answer is taken only while an offer is outstanding, so a repeated or unexpected one changes
  // nothing.
  if (!p.subscriber || !p.negotiating) return;
  p.subscriber->setDescription(false, GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
  // The media the answer took starts flowing now.
  for (auto& [forward, target] : std::exchange(p.offered, {})) {
    std::lock_guard lock(forward->mutex);
    // The reference to the source moves from the list to the Forward, so it is not released here.
    forward->targets.push_back(target);
  }
  // Cleared before the next round is started, otherwise negotiateSubscriber would only set `again`
  // and return.
  p.negotiating = false;
  if (std::exchange(p.again, false)) negotiateSubscriber(identity);
}

void LiveKitRelay::onData(const QString& identity, const QByteArray& bytes) {
  livekit::DataPacket packet;
  if (!packet.ParseFromArray(bytes.constData(), int(bytes.size()))) return;
  // Kept before the destinations are looked at, so dataFrom also shows packets that nobody else
  // received.
  data_[identity].append(packet);
  const auto* from = server_.participant(identity);
  if (!from) return;
  // An empty set means everyone else in the room. In a room of A, B and C, a packet from A naming
  // B goes to B alone, and one naming nobody goes to B and C.
  QSet<QString> only;
  for (const auto& d : packet.destination_identities()) only.insert(QString::fromStdString(d));
  for (const auto& other : server_.participants()) {
    if (other.room != from->room || !other.connected || !other.socket || other.identity == identity)
      continue;
    if (!only.isEmpty() && !only.contains(other.identity)) continue;
    // Goes through the queue even when the channel is open, so it cannot overtake packets that are
    // still waiting. The bytes are passed on exactly as received.
    peer(other.identity).pendingData.append(bytes);
    flushData(other.identity);
  }
}

void LiveKitRelay::flushData(const QString& identity) {
  Peer& p = peer(identity);
  if (!p.toParticipant) return;
  GstWebRTCDataChannelState state = GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED;
  g_object_get(p.toParticipant, "ready-state", &state, nullptr);
  // Until the channel opens the packets stay queued; the ready-state handler calls again when it
  // does.
  if (state != GST_WEBRTC_DATA_CHANNEL_STATE_OPEN) return;
  // The queue is emptied as it is taken, so a later flush does not send the same packets again.
  for (const QByteArray& bytes : std::exchange(p.pendingData, {})) {
    GBytes* data = g_bytes_new(bytes.constData(), gsize(bytes.size()));
    g_signal_emit_by_name(p.toParticipant, "send-data", data);
    g_bytes_unref(data);
  }
}
