// Remote media on the Qt thread: a decoded pad bound to the remote description's track and stream
// (announced with its receiver and transceiver), and each remote track's switch, volume and what
// its decoder measured. The decoding itself is RemoteMediaDecoder's.
#include <algorithm>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/rtp_maps.h"

// Callers name a track by its id while the decoder knows only pads, and remoteTracks_ joins the
// two through padKey. bindRemoteMedia fills that table, once per pad, and the other methods look
// the track up in it before they turn to the decoder. The switch and the volume are both kept on
// the track, so changing one passes the other along unchanged. For a video track they are only
// stored and the decoder's gain is left alone.
bool PeerConnection::setRemoteTrackEnabled(const QString& trackId, bool enabled) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  track->enabled = enabled;
  if (track->kind == QLatin1String("audio"))
    remoteMedia_->setGain(track->padKey, track->enabled, track->volume);
  return true;
}

bool PeerConnection::setRemoteTrackVolume(const QString& trackId, double volume) {
  const auto track = remoteTracks_.find(trackId);
  if (track == remoteTracks_.end()) return false;
  // Values outside 0 to 10 are pulled to the nearer end, so 12 is stored as 10 and -1 as 0.
  track->volume = std::clamp(volume, 0.0, 10.0);
  if (track->kind == QLatin1String("audio"))
    remoteMedia_->setGain(track->padKey, track->enabled, track->volume);
  return true;
}

double PeerConnection::decodedTone(const QString& trackId) const {
  // An unknown id gives a default track, so the decoder is asked with an empty pad key;
  // decodedLevel and decodedFrames do the same.
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->tone(track.padKey);
}

double PeerConnection::decodedLevel(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->level(track.padKey);
}

std::shared_ptr<VideoFrameSource> PeerConnection::remoteVideo(const QString& trackId) const {
  const auto track = remoteTracks_.constFind(trackId);
  if (track == remoteTracks_.constEnd()) return nullptr;
  return remoteMedia_->video(track->padKey);
}

qint64 PeerConnection::decodedFrames(const QString& trackId) const {
  const RemoteTrack track = remoteTracks_.value(trackId);
  return remoteMedia_->frames(track.padKey);
}

void PeerConnection::bindRemoteMedia(const QString& padKey, const QString& kind) {
  // A pad is bound at most once, and none after the close. The mark is set before any other work,
  // so a repeated call for the same pad stops here.
  if (closedByPlugin_ || boundPads_.contains(padKey)) return;
  boundPads_.insert(padKey);
  if (!fingerprintChecked_) checkRemoteFingerprint();
  // The remote description's first section of this kind not bound yet names the track.
  QString mid;
  // Fresh ids stand in when no section is left. With audio sections "0" and "1", the first audio
  // pad takes "0", the second "1", and a third keeps these generated ids and an empty mid.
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
  const std::shared_ptr<FrameTransformSlot> slot = remoteMedia_->slot(padKey);
  // The receiver shares the decoder's transform slot when there is one and otherwise gets its own,
  // so its slot is never null.
  RtpReceiverModel receiver{newUpperUuid(), track.id,
                            kind,           mid,
                            padKey,         slot ? slot : std::make_shared<FrameTransformSlot>()};
  receivers_.append(receiver);
  const QVariantMap trackMap = rtpTrackMap(track.id, kind);
  QVariantList audio;
  QVariantList video;
  (kind == QLatin1String("video") ? video : audio).append(trackMap);
  const QVariantMap streamMap{{"streamId", track.streamId},
                              {"ownerTag", flutterId_},
                              {"audioTracks", audio},
                              {"videoTracks", video}};
  // Decided before the stream is stored below: audio and video of one stream cause two onTrack
  // events but a single onAddStream.
  const bool newStream = !remoteStreams_.contains(track.streamId);
  if (newStream)
    postEvent({{"event", "onAddStream"},
               {"streamId", track.streamId},
               {"audioTracks", audio},
               {"videoTracks", video}});
  if (!sink_) return;  // the track is stored only while someone listens
  // Stored before onTrack goes out, so a call made in response to the event finds the track.
  remoteTracks_.insert(track.id, track);
  remoteStreams_.insert(track.streamId, track.streamId);
  QVariantMap event{{"event", "onTrack"},
                    {"track", trackMap},
                    {"receiver", receiverMap(receiver)},
                    {"streams", QVariantList{streamMap}}};
  // The transceiver is found by its mid; when none matches, the event goes out without that key.
  for (const QVariant& t : transceiverMaps())
    if (t.toMap().value("mid").toString() == mid) event.insert(QStringLiteral("transceiver"), t);
  postEvent(event);
}

QStringList PeerConnection::remoteStreamIds() const { return remoteStreams_.keys(); }
