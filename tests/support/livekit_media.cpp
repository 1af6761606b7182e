/*
 * Plays the media side of the test LiveKit server: per participant it holds one connection that
 * receives what the client publishes and one that sends the room's scripted tracks. The server's
 * callbacks drive it: signal requests go through onRequest, and a join or new scripted media leads
 * to offerSubscriber. State is kept in peers_ by identity and looked up there again after waits.
 * Many of the coroutines run with nobody awaiting them, so they hold a QPointer to this object and
 * stop once it is gone. ICE candidates that come before the remote description are queued until it
 * is applied.
 */
#include "support/livekit_media.h"

#include "live_kit/room.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/video_frames.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QDateTime>
#include <QPointer>

#include <QTimer>

#include <gst/gst.h>
#include <gst/rtp/rtp.h>

namespace {
// The host's end of one of the server's connections; null without it.
PeerConnection* hostConnection(const RTCPeerConnectionNative* connection) {
  FlutterWebRTCPlugin* bridge = FlutterWebRTCPlugin::sharedSingleton();
  return bridge && connection ? bridge->peerConnection(connection->peerConnectionId()) : nullptr;
}

// Failures end as warnings in the test's output, since a task started with an empty then has no
// caller to report to.
void logFailure(const char* what, const QString& why) {
  qWarning("LiveKitTestMedia: %s: %s", what, qPrintable(why));
}
}  // namespace

// A received video track as its renderer sees it: every decoded picture.
struct LiveKitTestMedia::VideoWatch : VideoFrameObserver {
  void onFrame(const RawVideoFrame& frame) override {
    // The mean of the picture, read at a grid of its points: a codec's rounding moves single
    // pixels, not the mean, and the turn upright changes neither. Only the grid becomes RGB, not
    // every pixel of every frame.
    if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0]) return;
    constexpr int kGrid = 16;
    I420Buffer grid(kGrid, kGrid);
    RawVideoFrame points = grid.frame();
    points.bt709 = frame.bt709;
    for (int plane = 0; plane < 3; ++plane) {
      const int side = plane == 0 ? kGrid : kGrid / 2;
      // The chroma planes have half the luma's size, rounded up: a picture 5 wide has 3 chroma
      // columns.
      const int w = plane == 0 ? frame.width : (frame.width + 1) / 2;
      const int h = plane == 0 ? frame.height : (frame.height + 1) / 2;
      // The plane's offset from plane 0 is applied to grid.bytes to get a writable address, which
      // needs plane 0 to lie at the start of those bytes.
      uint8_t* out =
          reinterpret_cast<uint8_t*>(grid.bytes.data()) + (points.planes[plane] - points.planes[0]);
      // Reads the middle of each grid cell. With 360 rows and 16 cells, y = 0 reads row 360 / 32 =
      // 11 and y = 15 reads row 31 * 360 / 32 = 348. As 2y + 1 stays below 2 * side, the index
      // stays below h; a picture smaller than the grid just has points read more than once.
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          out[y * points.strides[plane] + x] =
              frame.planes[plane][qsizetype((2 * y + 1) * h / (2 * side)) * frame.strides[plane] +
                                  (2 * x + 1) * w / (2 * side)];
    }
    QImage small(kGrid, kGrid, QImage::Format_RGB32);
    writeRgb(points, small);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) {
        const QRgb p = small.pixel(x, y);
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
      }
    const qint64 n = qMax(1, small.width() * small.height());
    // Taken only after the sampling, so a test that reads `seen` waits for the three assignments
    // and not for the colour work.
    QMutexLocker lock(&mutex);
    ++seen.frames;
    seen.size = displayedSize(frame);
    seen.colour = QColor(int(r / n), int(g / n), int(b / n));
  }
  // Guards `seen`, which onFrame writes and receivedVideo copies.
  mutable QMutex mutex;
  ReceivedVideo seen;
  // Kept so that the destructor can take the watch off the same source it was added to.
  std::shared_ptr<VideoFrameSource> source;
};

// The packets of a publisher's video as they arrive decrypted from the wire, by rid.
struct LiveKitTestMedia::LayerCount {
  // Zero means the offer named no rid extension; packets are then counted under the empty rid.
  int extensionId = 0;
  QSet<int> videoPayloads;  // the payload types of the offer's video sections
  // Guards perRid, which the pad probe writes and receivedLayers copies. The two fields above are
  // filled before the probe is added and only read afterwards.
  mutable QMutex mutex;
  QMap<QString, int> perRid;

  // The user data is a shared pointer on the heap, one per probe, so the counters stay alive as
  // long as the probe does, even when the peer that shows them is gone. Every path returns
  // GST_PAD_PROBE_OK: the probe only looks, and the stream flows on unchanged.
  static GstPadProbeReturn count(GstPad*, GstPadProbeInfo* info, gpointer data) {
    LayerCount* self = static_cast<std::shared_ptr<LayerCount>*>(data)->get();
    GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
    if (!gst_rtp_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), GST_MAP_READ, &rtp))
      return GST_PAD_PROBE_OK;
    QString rid;
    gpointer bytes = nullptr;
    guint size = 0;
    const bool video = self->videoPayloads.contains(gst_rtp_buffer_get_payload_type(&rtp));
    // `bytes` points into the mapped packet, so the rid is copied into a string before the unmap
    // below. A video packet without the extension keeps the empty rid and is still counted.
    if (self->extensionId > 0 && gst_rtp_buffer_get_extension_onebyte_header(
                                     &rtp, guint8(self->extensionId), 0, &bytes, &size))
      rid = QString::fromLatin1(static_cast<const char*>(bytes), int(size));
    gst_rtp_buffer_unmap(&rtp);
    // Checked after the unmap, so that packets of other payload types do not leave here with their
    // buffer still mapped.
    if (!video) return GST_PAD_PROBE_OK;
    QMutexLocker lock(&self->mutex);
    self->perRid[rid] += 1;
    return GST_PAD_PROBE_OK;
  }
};

LiveKitTestMedia::LiveKitTestMedia(LiveKitTestServer& server, QObject* parent)
    : QObject(parent), server_(server) {
  // Both callbacks hold a plain `this`; the destructor must clear them, as the server is only
  // referenced here and can go on calling.
  server_.onMediaRequest = [this](const QString& identity, const livekit::SignalRequest& r) {
    onRequest(identity, r);
  };
  server_.onJoined = [this](const QString& identity) {
    const auto* p = server_.participant(identity);
    if (!p) return;
    for (const auto& s : scripted_)
      if (s.room == p->room) {
        // One call offers the tracks of all scripted participants in the room, so the first match
        // is enough.
        offerSubscriber(identity).then([] {});
        return;
      }
  };
}

LiveKitTestMedia::~LiveKitTestMedia() {
  // The callbacks go first, so no request can start new work on an object being taken down. The
  // watches are then removed from their sources, which are shared and may go on delivering frames.
  server_.onMediaRequest = nullptr;
  server_.onJoined = nullptr;
  for (auto& [identity, peer] : peers_)
    for (auto& [track, watch] : peer.videos) watch->source->removeObserver(watch);
}

// Gives a copy made under the lock, as packets keep arriving. It is empty until countLayers has
// put its probe in place.
QMap<QString, int> LiveKitTestMedia::receivedLayers(const QString& identity) const {
  const auto it = peers_.find(identity);
  if (it == peers_.end() || !it->second.layers) return {};
  QMutexLocker lock(&it->second.layers->mutex);
  return it->second.layers->perRid;
}

// Runs after each publisher offer has been answered, but sets up the counting once: a second set
// of counters would replace the first and make receivedLayers start again from zero.
void LiveKitTestMedia::countLayers(const QString& identity, const QString& offer) {
  Peer& peer = peers_[identity];
  PeerConnection* pc = hostConnection(peer.publisher.get());
  if (!pc || peer.layers) return;
  auto layers = std::make_shared<LayerCount>();
  // The id the offer gave the rid extension, and its video's payload types.
  for (const QString& line : offer.split(QStringLiteral("\r\n"))) {
    // For "a=extmap:10/sendonly <uri>", mid(9) drops "a=extmap:", the first section gives
    // "10/sendonly" and the second "10". The part after the slash is an optional direction.
    if (line.startsWith(QLatin1String("a=extmap:")) &&
        line.endsWith(QLatin1String(" ") + QLatin1String(kStreamIdExtension)))
      layers->extensionId = line.mid(9).section(QLatin1Char(' '), 0, 0).section('/', 0, 0).toInt();
    // In "m=video 9 UDP/TLS/RTP/SAVPF 96 97" the first three words are the media, port and
    // protocol, so mid(3) leaves the payload types 96 and 97.
    if (line.startsWith(QLatin1String("m=video ")))
      for (const QString& payload : line.split(QLatin1Char(' ')).mid(3))
        layers->videoPayloads.insert(payload.toInt());
  }
  // When no decrypter is found, peer.layers stays null and the next offer tries again.
  int probed = 0;
  forEachElementMadeBy(pc->webrtcbin(), "srtpdec", [&](GstElement* decrypter) {
    GstPad* rtp = gst_element_get_static_pad(decrypter, "rtp_src");
    if (!rtp) return;
    // Each probe gets its own heap copy of the shared pointer, which the destroy function deletes
    // when the probe goes. The pad reference taken above is given back right after; the probe
    // stays on the pad.
    gst_pad_add_probe(
        rtp, GST_PAD_PROBE_TYPE_BUFFER, LayerCount::count, new std::shared_ptr<LayerCount>(layers),
        [](gpointer data) { delete static_cast<std::shared_ptr<LayerCount>*>(data); });
    gst_object_unref(rtp);
    ++probed;
  });
  // The decrypter exists once both descriptions are applied.
  if (probed > 0) peer.layers = layers;
}

QStringList LiveKitTestMedia::received(const QString& identity) const {
  const auto it = peers_.find(identity);
  return it == peers_.end() ? QStringList() : it->second.received;
}

// An unknown identity or track gives a default ReceivedVideo, the same as a track with no picture
// yet, so a test can poll this from the start.
LiveKitTestMedia::ReceivedVideo LiveKitTestMedia::receivedVideo(const QString& identity,
                                                                const QString& trackId) const {
  const auto peer = peers_.find(identity);
  if (peer == peers_.end()) return {};
  const auto watch = peer->second.videos.find(trackId);
  if (watch == peer->second.videos.end()) return {};
  QMutexLocker lock(&watch->second->mutex);
  return watch->second->seen;
}

// Called for each video track that arrives. The watch is kept under the track's id, where
// receivedVideo and the destructor find it; without a decoder nothing is stored and only a warning
// is logged.
void LiveKitTestMedia::watchVideo(const QString& identity, const QString& trackId) {
  Peer& peer = peers_[identity];
  PeerConnection* pc = hostConnection(peer.publisher.get());
  std::shared_ptr<VideoFrameSource> source = pc ? pc->remoteVideo(trackId) : nullptr;
  if (!source) return logFailure("video", QStringLiteral("no decoder for ") + trackId);
  auto watch = std::make_shared<VideoWatch>();
  watch->source = source;
  source->addObserver(watch);
  peer.videos[trackId] = watch;
}

// Gives one received track a frame cryptor with the room's key. One key manager serves all
// participants; it is made on first use and made anew when roomKey has changed since.
QCoro::Task<void> LiveKitTestMedia::openTrack(QString identity, QString receiverId) {
  QPointer<LiveKitTestMedia> self(this);
  if (!e2ee_ || e2eeKey_ != roomKey) {
    // Copied before the wait, so that e2eeKey_ records the key the manager was really made with,
    // even if the test sets another roomKey meanwhile.
    const QByteArray key = roomKey;
    auto made = co_await live_kit::E2eeManager::create(key);
    if (!self) co_return;
    if (!made) co_return logFailure("room key", made.error());
    e2ee_ = made->manager;
    e2eeKey_ = key;
  }
  RTCPeerConnectionNative* pc = peers_[identity].publisher.get();
  if (!pc) co_return;
  auto made = co_await FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpReceiver(
      identity, pc->peerConnectionId(), receiverId, Algorithm::kAesGcm, e2ee_->keyProvider());
  if (!self) co_return;
  if (!made) co_return logFailure("frame cryptor", made.error());
  // The peer takes ownership before the last wait, so the cryptor lives on after this coroutine;
  // the plain pointer only serves the call that enables it.
  FrameCryptorImpl* cryptor = made->cryptor.get();
  peers_[identity].cryptors.push_back(std::move(made->cryptor));
  const auto enabled = co_await cryptor->setEnabled(true);
  if (self && !enabled) logFailure("frame cryptor", enabled.error());
}

QString LiveKitTestMedia::publisherState(const QString& identity) const {
  const auto it = peers_.find(identity);
  return it == peers_.end() || !it->second.publisher ? QString()
                                                     : it->second.publisher->connectionState();
}

QString LiveKitTestMedia::subscriberState(const QString& identity) const {
  const auto it = peers_.find(identity);
  return it == peers_.end() || !it->second.subscriber ? QString()
                                                      : it->second.subscriber->connectionState();
}

QList<livekit::DataPacket> LiveKitTestMedia::dataFrom(const QString& identity) const {
  const auto it = peers_.find(identity);
  return it == peers_.end() ? QList<livekit::DataPacket>() : it->second.data;
}

// Sends on the channel the server opened on the subscriber connection. Gives false when there is
// no such channel, when it does not open in time or when the send fails.
QCoro::Task<bool> LiveKitTestMedia::sendData(QString identity, livekit::DataPacket packet) {
  const auto it = peers_.find(identity);
  if (it == peers_.end() || !it->second.toParticipant) co_return false;
  // The channel belongs to its connection and may be destroyed during the wait, which the QPointer
  // shows as null.
  QPointer<RTCDataChannelNative> channel = it->second.toParticipant;
  if (channel->state() != QLatin1String("open"))
    co_await qCoro(channel.data(), &RTCDataChannelNative::stateChanged, std::chrono::seconds(10));
  // The wait ends at the first state change or after ten seconds, whichever comes first, so the
  // state is read again: a channel that closed or is still connecting gives false.
  if (!channel || channel->state() != QLatin1String("open")) co_return false;
  RTCDataChannelMessage message;
  message.isBinary = true;
  message.binary = QByteArray::fromStdString(packet.SerializeAsString());
  co_return bool(co_await channel->send(message));
}

QCoro::Task<bool> LiveKitTestMedia::sendTextStream(QString identity, QString sender, QString topic,
                                                   QString text,
                                                   QMap<QString, QString> attributes) {
  // Counted across the whole program, so no two streams share an id: "TS_1", "TS_2" and so on.
  static int streams = 0;
  const std::string streamId = "TS_" + std::to_string(++streams);
  const auto* from = server_.participant(sender);
  livekit::DataPacket header;
  header.set_participant_identity(sender.toStdString());
  // A sender the server does not know still sends, with an identity but no sid.
  if (from) header.set_participant_sid(from->sid.toStdString());
  auto* h = header.mutable_stream_header();
  h->set_stream_id(streamId);
  h->set_timestamp(QDateTime::currentMSecsSinceEpoch());
  h->set_topic(topic.toStdString());
  h->set_mime_type("text/plain");
  for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
    (*h->mutable_attributes())[it.key().toStdString()] = it.value().toStdString();
  // Sets the empty text header, whose presence alone marks the stream as text.
  h->mutable_text_header();
  // Copied from the header for its sender identity and sid. The stream parts share one protobuf
  // oneof, so setting the chunk, or below the trailer, clears the copied stream header.
  livekit::DataPacket chunk = header;
  chunk.mutable_stream_chunk()->set_stream_id(streamId);
  chunk.mutable_stream_chunk()->set_content(text.toUtf8().toStdString());
  livekit::DataPacket trailer = header;
  trailer.mutable_stream_trailer()->set_stream_id(streamId);
  QPointer<LiveKitTestMedia> self(this);
  // Each packet is awaited before the next, which keeps the order a receiver needs: header, text,
  // trailer.
  for (const auto& packet : {header, chunk, trailer}) {
    const bool sent = co_await sendData(identity, packet);
    if (!self || !sent) co_return false;
  }
  co_return true;
}

QCoro::Task<bool> LiveKitTestMedia::addScriptedMedia(QString room, QString identity, QString name,
                                                     bool video,
                                                     livekit::ParticipantInfo::Kind kind,
                                                     QMap<QString, QString> attributes) {
  QVariantMap constraints{{"audio", true}};
  if (video)
    constraints.insert("video", QVariantMap{{"width", 640}, {"height", 360}, {"frameRate", 15}});
  QPointer<LiveKitTestMedia> self(this);
  // Captured before the server hears of the participant, so a failed capture leaves no participant
  // without media in the room.
  auto stream = co_await RTCFactoryNative::getUserMedia(constraints);
  if (!self) co_return false;
  if (!stream) {
    logFailure("capture", stream.error());
    co_return false;
  }
  server_.addScriptedParticipant(room, identity, name, kind, std::move(attributes));
  // Pairs each captured track with the sid the server gives it; offerSubscriber needs both, the
  // track to send and the sid to name it.
  Scripted s{room, identity, *stream, {}};
  for (const auto& t : stream->audioTracks)
    s.tracks.append({t, server_.addScriptedTrack(identity, livekit::AUDIO, livekit::MICROPHONE)});
  for (const auto& t : stream->videoTracks)
    s.tracks.append({t, server_.addScriptedTrack(identity, livekit::VIDEO, livekit::CAMERA)});
  // Must come before the offers below, which find the tracks by reading scripted_. Participants
  // who join later get them through onJoined.
  scripted_.append(s);
  // Everyone already in the room is offered the new media.
  for (const auto& p : server_.participants())
    if (p.room == room && p.connected && p.socket) offerSubscriber(p.identity).then([] {});
  co_return true;
}

// Gives the identity's publisher or subscriber connection, making it on first use; null when it
// cannot be made or this object has gone.
QCoro::Task<RTCPeerConnectionNative*> LiveKitTestMedia::connection(QString identity,
                                                                   bool publisher) {
  Peer& peer = peers_[identity];
  auto& slot = publisher ? peer.publisher : peer.subscriber;
  if (slot) co_return slot.get();
  const QVariantMap configuration{{"iceServers", QVariantList{}},
                                  {"sdpSemantics", QStringLiteral("unified-plan")}};
  QPointer<LiveKitTestMedia> self(this);
  auto made = co_await RTCFactoryNative::createPeerConnection(configuration);
  if (!self) co_return nullptr;
  if (!made) {
    logFailure("connection", made.error());
    co_return nullptr;
  }
  Peer& again = peers_[identity];
  auto& target = publisher ? again.publisher : again.subscriber;
  // The connection made here is then dropped along with `made`, so both requests work on the same
  // one.
  if (target) co_return target.get();  // made meanwhile by another request
  target = std::move(made->connection);
  const livekit::SignalTarget signalTarget = publisher ? livekit::PUBLISHER : livekit::SUBSCRIBER;
  // The handlers are set before the caller can apply a description, so no early candidate or track
  // is missed.
  target->onIceCandidate = [this, identity, signalTarget](const RTCIceCandidate& c) {
    livekit::SignalResponse response;
    response.mutable_trickle()->set_candidateinit(live_kit::iceCandidateJson(c).toStdString());
    response.mutable_trickle()->set_target(signalTarget);
    server_.send(identity, response);
  };
  if (publisher) {
    // Each track is noted by kind, and video is also watched for its pictures. With a room key
    // set, the track gets a cryptor as well; without one the media is taken as it comes.
    target->onTrack = [this, identity](const RTCTrackEvent& e) {
      peers_[identity].received.append(e.track.kind);
      if (e.track.kind == QLatin1String("video")) watchVideo(identity, e.track.id);
      if (!roomKey.isEmpty())
        openTrack(identity, e.receiver.value(QStringLiteral("receiverId")).toString()).then([] {});
    };
    target->onDataChannel = [this, identity](RTCDataChannelNative* channel) {
      channel->onMessage = [this, identity](const RTCDataChannelMessage& m) {
        livekit::DataPacket packet;
        // Text messages and bytes that do not parse as a DataPacket are dropped, so dataFrom shows
        // only whole packets.
        if (m.isBinary && packet.ParseFromArray(m.binary.constData(), int(m.binary.size())))
          peers_[identity].data.append(packet);
      };
    };
  } else if (const auto* p = server_.participant(identity);
             dataChannels || (p && dataRooms.contains(p->room))) {
    RTCPeerConnectionNative* pc = target.get();
    const QVariantMap init{{"ordered", true}};
    // The caller makes its offer only after this returns, so that offer covers the channel too.
    auto channel = co_await pc->createDataChannel(QStringLiteral("_reliable"), init);
    if (!self) co_return nullptr;
    if (!channel) logFailure("data channel", channel.error());
    // The peer may have changed during the wait. The pointer is stored only while this same
    // connection is still the subscriber, because the channel is not owned here.
    auto found = peers_.find(identity);
    if (channel && found != peers_.end() && found->second.subscriber.get() == pc)
      found->second.toParticipant = &channel->get();
    co_return pc;
  }
  co_return target.get();
}

// Starts the work for a signal request and returns without waiting for it. Descriptions are copied
// out of the request, so the coroutines do not depend on it after the return.
void LiveKitTestMedia::onRequest(const QString& identity, const livekit::SignalRequest& request) {
  switch (request.message_case()) {
    case livekit::SignalRequest::kOffer:
      answerPublisher(identity, {QString::fromStdString(request.offer().sdp()),
                                 QString::fromStdString(request.offer().type())})
          .then([] {});
      return;
    case livekit::SignalRequest::kAnswer:
      applySubscriberAnswer(identity, {QString::fromStdString(request.answer().sdp()),
                                       QString::fromStdString(request.answer().type())})
          .then([] {});
      return;
    case livekit::SignalRequest::kTrickle: {
      const auto c = live_kit::iceCandidateFromJson(request.trickle().candidateinit());
      if (!c) return;
      Peer& peer = peers_[identity];
      const bool toPublisher = request.trickle().target() == livekit::PUBLISHER;
      RTCPeerConnectionNative* pc = toPublisher ? peer.publisher.get() : peer.subscriber.get();
      const bool ready = toPublisher ? peer.publisherRemote : peer.subscriberRemote;
      // A candidate can be added only once the remote description is set. One that arrives while
      // answerPublisher still waits for its connection finds pc null, goes into
      // publisherCandidates and is added from there later.
      if (pc && ready)
        pc->addCandidate(*c).then([](const BridgeResult<void>&) {});
      else
        (toPublisher ? peer.publisherCandidates : peer.subscriberCandidates).append(*c);
      return;
    }
    case livekit::SignalRequest::kSubscription:
      // The new subscription may let through tracks that were held back before. Unsubscribing
      // changes nothing on the connection.
      if (request.subscription().subscribe()) offerSubscriber(identity).then([] {});
      return;
    default:
      return;
  }
}

QCoro::Task<void> LiveKitTestMedia::answerPublisher(QString identity, RTCSessionDescription offer) {
  // A coroutine of the test's media: the test may end it while the bridge answers.
  QPointer<LiveKitTestMedia> self(this);
  RTCPeerConnectionNative* pc = co_await connection(identity, true);
  if (!self || !pc) co_return;
  const auto remote = co_await pc->setRemoteDescription(offer);
  if (!self) co_return;
  if (!remote) {
    logFailure("publisher offer", remote.error());
    co_return;
  }
  Peer& peer = peers_[identity];
  // The flag is set and the queue emptied with no wait between them, so each candidate is either
  // in the queue now or added directly by onRequest. The exchange leaves the queue empty, so a
  // later offer does not add the same candidates again.
  peer.publisherRemote = true;
  for (const auto& c : std::exchange(peer.publisherCandidates, {}))
    pc->addCandidate(c).then([](const BridgeResult<void>&) {});
  const auto answer = co_await pc->createAnswer();
  if (!self) co_return;
  if (!answer) {
    logFailure("publisher answer", answer.error());
    co_return;
  }
  // The service's own answer: the bridge's, with the codecs the service chooses.
  RTCSessionDescription chosen = *answer;
  // Changed before it becomes the local description, so that the bridge and the client work from
  // the same text.
  chosen.sdp = server_.publisherAnswer(identity, answer->sdp, offer.sdp, takeLayers);
  const auto local = co_await pc->setLocalDescription(chosen);
  if (!self || !local) co_return;
  countLayers(identity, offer.sdp);
  livekit::SignalResponse response;
  response.mutable_answer()->set_type(chosen.type.toStdString());
  response.mutable_answer()->set_sdp(chosen.sdp.toStdString());
  server_.send(identity, response);
}

// Offers a participant the scripted tracks of its room that it takes and has not been offered yet.
// It may run many times for one identity, after a join, new media or a subscription.
QCoro::Task<void> LiveKitTestMedia::offerSubscriber(QString identity) {
  QPointer<LiveKitTestMedia> self(this);
  RTCPeerConnectionNative* pc = co_await connection(identity, false);
  if (!self) co_return;
  const auto* p = server_.participant(identity);
  if (!pc || !p) co_return;
  const QString room = p->room;
  bool added = false;
  for (const auto& s : scripted_) {
    if (s.room != room) continue;
    const auto* sp = server_.participant(s.identity);
    if (!sp) continue;
    for (const auto& [track, sid] : s.tracks) {
      // Each of the room's tracks once per connection, to those who take it.
      if (peers_[identity].offered.contains(sid)) continue;
      // Without automatic subscription, only tracks the participant asked for by sid are offered;
      // the others wait for a later subscription request.
      if (!p->autoSubscribes() && !p->subscribed.contains(sid)) continue;
      // Marked before addTrack is awaited, so another run for the same identity during the wait
      // skips this track and does not add it twice.
      peers_[identity].offered.insert(sid);
      // Joins the two sids, as in "PA_1|TR_2", from which a LiveKit client learns whose track it
      // receives.
      const QString streamId = sp->sid + QLatin1Char('|') + sid;
      const QStringList streamIds{streamId};
      const auto sender = co_await pc->addTrack(track, streamIds);
      if (!self) co_return;
      if (!sender) logFailure("subscriber track", sender.error());
      added = added || bool(sender);
    }
  }
  // A run that added nothing sends no offer, which spares the client a needless negotiation.
  if (!added) co_return;
  const QVariantMap constraints;
  const auto offer = co_await pc->createOffer(constraints);
  if (!self) co_return;
  if (!offer) {
    logFailure("subscriber offer", offer.error());
    co_return;
  }
  const auto local = co_await pc->setLocalDescription(*offer);
  if (!self || !local) co_return;
  livekit::SignalResponse response;
  response.mutable_offer()->set_type(offer->type.toStdString());
  response.mutable_offer()->set_sdp(offer->sdp.toStdString());
  server_.send(identity, response);
}

QCoro::Task<void> LiveKitTestMedia::applySubscriberAnswer(QString identity,
                                                          RTCSessionDescription answer) {
  Peer& peer = peers_[identity];
  RTCPeerConnectionNative* pc = peer.subscriber.get();
  // An answer for which no subscriber connection exists is ignored.
  if (!pc) co_return;
  QPointer<LiveKitTestMedia> self(this);
  const auto remote = co_await pc->setRemoteDescription(answer);
  if (!self) co_return;
  if (!remote) {
    logFailure("subscriber answer", remote.error());
    co_return;
  }
  Peer& again = peers_[identity];
  // Works as for the publisher: from here on onRequest adds subscriber candidates directly, and
  // those queued so far are added once.
  again.subscriberRemote = true;
  for (const auto& c : std::exchange(again.subscriberCandidates, {}))
    pc->addCandidate(c).then([](const BridgeResult<void>&) {});
}
