#include "support/livekit_media.h"

#include "live_kit/room.h"

#include <qcoro/qcorotimer.h>

#include <QTimer>

namespace {
void logFailure(const char* what, const QString& why) {
  qWarning("LiveKitTestMedia: %s: %s", what, qPrintable(why));
}
}  // namespace

LiveKitTestMedia::LiveKitTestMedia(LiveKitTestServer& server, QObject* parent)
    : QObject(parent), server_(server) {
  server_.onMediaRequest = [this](const QString& identity, const livekit::SignalRequest& r) {
    onRequest(identity, r);
  };
  server_.onJoined = [this](const QString& identity) {
    const auto* p = server_.participant(identity);
    if (!p) return;
    for (const auto& s : scripted_)
      if (s.room == p->room) {
        offerSubscriber(identity).then([] {});
        return;
      }
  };
}

LiveKitTestMedia::~LiveKitTestMedia() {
  server_.onMediaRequest = nullptr;
  server_.onJoined = nullptr;
}

QStringList LiveKitTestMedia::received(const QString& identity) const {
  const auto it = peers_.find(identity);
  return it == peers_.end() ? QStringList() : it->second.received;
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

QCoro::Task<bool> LiveKitTestMedia::addScriptedMedia(QString room, QString identity, QString name,
                                                     bool video) {
  QVariantMap constraints{{"audio", true}};
  if (video)
    constraints.insert("video", QVariantMap{{"width", 640}, {"height", 360}, {"frameRate", 15}});
  auto stream = co_await RTCFactoryNative::getUserMedia(constraints);
  if (!stream) {
    logFailure("capture", stream.error());
    co_return false;
  }
  server_.addScriptedParticipant(room, identity, name, livekit::ParticipantInfo::STANDARD);
  Scripted s{room, identity, *stream, {}};
  for (const auto& t : stream->audioTracks)
    s.tracks.append({t, server_.addScriptedTrack(identity, livekit::AUDIO, livekit::MICROPHONE)});
  for (const auto& t : stream->videoTracks)
    s.tracks.append({t, server_.addScriptedTrack(identity, livekit::VIDEO, livekit::CAMERA)});
  scripted_.append(s);
  // Everyone already in the room is offered the new media.
  for (const auto& p : server_.participants())
    if (p.room == room && p.connected && p.socket) offerSubscriber(p.identity).then([] {});
  co_return true;
}

QCoro::Task<RTCPeerConnectionNative*> LiveKitTestMedia::connection(QString identity,
                                                                   bool publisher) {
  Peer& peer = peers_[identity];
  auto& slot = publisher ? peer.publisher : peer.subscriber;
  if (slot) co_return slot.get();
  const QVariantMap configuration{{"iceServers", QVariantList{}},
                                  {"sdpSemantics", QStringLiteral("unified-plan")}};
  auto made = co_await RTCFactoryNative::createPeerConnection(configuration);
  if (!made) {
    logFailure("connection", made.error());
    co_return nullptr;
  }
  Peer& again = peers_[identity];
  auto& target = publisher ? again.publisher : again.subscriber;
  if (target) co_return target.get();  // made meanwhile by another request
  target = std::move(made->connection);
  const livekit::SignalTarget signalTarget = publisher ? livekit::PUBLISHER : livekit::SUBSCRIBER;
  target->onIceCandidate = [this, identity, signalTarget](const RTCIceCandidate& c) {
    livekit::SignalResponse response;
    response.mutable_trickle()->set_candidateinit(live_kit::iceCandidateJson(c).toStdString());
    response.mutable_trickle()->set_target(signalTarget);
    server_.send(identity, response);
  };
  if (publisher)
    target->onTrack = [this, identity](const RTCTrackEvent& e) {
      peers_[identity].received.append(e.track.kind);
    };
  co_return target.get();
}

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
      if (pc && ready)
        pc->addCandidate(*c).then([](const BridgeResult<void>&) {});
      else
        (toPublisher ? peer.publisherCandidates : peer.subscriberCandidates).append(*c);
      return;
    }
    default:
      return;
  }
}

QCoro::Task<void> LiveKitTestMedia::answerPublisher(QString identity, RTCSessionDescription offer) {
  RTCPeerConnectionNative* pc = co_await connection(identity, true);
  if (!pc) co_return;
  const auto remote = co_await pc->setRemoteDescription(offer);
  if (!remote) {
    logFailure("publisher offer", remote.error());
    co_return;
  }
  Peer& peer = peers_[identity];
  peer.publisherRemote = true;
  for (const auto& c : std::exchange(peer.publisherCandidates, {}))
    pc->addCandidate(c).then([](const BridgeResult<void>&) {});
  const auto answer = co_await pc->createAnswer();
  if (!answer) {
    logFailure("publisher answer", answer.error());
    co_return;
  }
  const auto local = co_await pc->setLocalDescription(*answer);
  if (!local) co_return;
  livekit::SignalResponse response;
  response.mutable_answer()->set_type(answer->type.toStdString());
  response.mutable_answer()->set_sdp(answer->sdp.toStdString());
  server_.send(identity, response);
}

QCoro::Task<void> LiveKitTestMedia::offerSubscriber(QString identity) {
  RTCPeerConnectionNative* pc = co_await connection(identity, false);
  const auto* p = server_.participant(identity);
  if (!pc || !p) co_return;
  const QString room = p->room;
  bool added = false;
  for (const auto& s : scripted_) {
    if (s.room != room) continue;
    const auto* sp = server_.participant(s.identity);
    if (!sp) continue;
    for (const auto& [track, sid] : s.tracks) {
      // Each of the room's tracks once per connection.
      if (peers_[identity].offered.contains(sid)) continue;
      peers_[identity].offered.insert(sid);
      const QString streamId = sp->sid + QLatin1Char('|') + sid;
      const QStringList streamIds{streamId};
      const auto sender = co_await pc->addTrack(track, streamIds);
      if (!sender) logFailure("subscriber track", sender.error());
      added = added || bool(sender);
    }
  }
  if (!added) co_return;
  const QVariantMap constraints;
  const auto offer = co_await pc->createOffer(constraints);
  if (!offer) {
    logFailure("subscriber offer", offer.error());
    co_return;
  }
  const auto local = co_await pc->setLocalDescription(*offer);
  if (!local) co_return;
  livekit::SignalResponse response;
  response.mutable_offer()->set_type(offer->type.toStdString());
  response.mutable_offer()->set_sdp(offer->sdp.toStdString());
  server_.send(identity, response);
}

QCoro::Task<void> LiveKitTestMedia::applySubscriberAnswer(QString identity,
                                                          RTCSessionDescription answer) {
  Peer& peer = peers_[identity];
  RTCPeerConnectionNative* pc = peer.subscriber.get();
  if (!pc) co_return;
  const auto remote = co_await pc->setRemoteDescription(answer);
  if (!remote) {
    logFailure("subscriber answer", remote.error());
    co_return;
  }
  Peer& again = peers_[identity];
  again.subscriberRemote = true;
  for (const auto& c : std::exchange(again.subscriberCandidates, {}))
    pc->addCandidate(c).then([](const BridgeResult<void>&) {});
}
