// Local media on "FlutterWebRTC.Method": capture (microphone and camera), the local streams and
// their tracks, the camera controls, and the enabling and volume of local and remote tracks.
#include "common/logger.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/plugin_method_call.h"
#include "media_bridge/host/portal_screencast.h"

namespace {

using Result = std::function<void(HostReply)>;

}  // namespace

// Returns true once a method is claimed and false for a name it does not handle, so the caller can
// try elsewhere. The reply may come after the return, as for getUserMedia with video. The order of
// the tests matters: mediaStreamTrackSetEnable also begins with "mediaStreamTrack" and would be
// refused for audio by the camera branch if that came first.
bool FlutterWebRTCPlugin::handleMediaStreamMethodCall(const QString& method,
                                                      const QVariantMap& args,
                                                      const Result& result) {
  const MethodCall call{method, args, result};
  if (method == QLatin1String("getUserMedia")) {
    getUserMedia(call.arg("constraints").toMap(), result);
    return true;
  }
  if (method == QLatin1String("createLocalMediaStream")) {
    // Starts without tracks; mediaStreamAddTrack fills it later by this id.
    const LocalMediaStream stream{newUpperUuid(), {}, {}};
    localStreams_.insert(stream.id, stream);
    return call.reply(HostReply::success(QVariantMap{{"streamId", stream.id}}));
  }
  if (method == QLatin1String("mediaStreamGetTracks")) {
    const QString streamId = call.arg("streamId").toString();
    QVariantList audio;
    QVariantList video;
    // A remote stream first: its tracks as the connections that received them hold them.
    bool remote = false;
    // Goes through all the owners without stopping, since tracks with this stream id may sit on
    // more than one connection.
    for (PeerConnection* owner : remoteOwners(QString()))
      for (const RemoteTrack& t : owner->remoteTracks())
        if (t.streamId == streamId) {
          remote = true;
          const QVariantMap map{{"enabled", t.enabled}, {"id", t.id},           {"kind", t.kind},
                                {"label", t.id},        {"readyState", "live"}, {"remote", false}};
          (t.kind == QLatin1String("video") ? video : audio).append(map);
        }
    // A flag of its own marks the stream as found, and a match here means the local streams are
    // not looked at.
    if (remote)
      return call.reply(
          HostReply::success(QVariantMap{{"audioTracks", audio}, {"videoTracks", video}}));
    // An unknown stream is answered with a success that carries no track lists, not with an error.
    if (!localStreams_.contains(streamId)) return call.reply(HostReply::success());
    auto listed = [&](const LocalMediaTrack& t) {
      QVariantMap map = trackMap(t, false);
      // trackMap writes "remote" as true, which the getUserMedia reply keeps; this listing
      // replaces it with false.
      map.insert(QStringLiteral("remote"), false);
      return map;
    };
    // A stream holds ids, not tracks. An id can outlast its track, for instance when another
    // stream sharing it was disposed, so ids that no longer resolve are skipped.
    for (const QString& id : localStreams_.value(streamId).audioTrackIds)
      if (auto* t = trackForId(id)) audio.append(listed(*t));
    for (const QString& id : localStreams_.value(streamId).videoTrackIds)
      if (auto* t = trackForId(id)) video.append(listed(*t));
    return call.reply(
        HostReply::success(QVariantMap{{"audioTracks", audio}, {"videoTracks", video}}));
  }
  if (method == QLatin1String("streamDispose")) {
    streamDispose(call.arg("streamId").toString(), result);
    return true;
  }
  if (method == QLatin1String("mediaStreamTrackSetEnable")) {
    const QString trackId = call.arg("trackId").toString();
    const bool enabled = call.arg("enabled").toBool();
    // Local tracks are tried first. Otherwise the owners are asked in turn until one accepts the
    // id.
    if (auto* t = trackForId(trackId)) {
      t->setEnabled(enabled);
      return call.reply(HostReply::success());
    }
    for (PeerConnection* owner : remoteOwners(call.arg("peerConnectionId").toString()))
      if (owner->setRemoteTrackEnabled(trackId, enabled)) break;
    // A track that went with its connection is nothing to complain about.
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("mediaStreamAddTrack") ||
      method == QLatin1String("mediaStreamRemoveTrack")) {
    const QString streamId = call.arg("streamId").toString();
    if (!localStreams_.contains(streamId))
      return call.reply(method_reply::codeOnly(method + QStringLiteral(": Stream is nil")));
    LocalMediaTrack* track = trackForId(call.arg("trackId").toString());
    if (!track)
      return call.reply(method_reply::codeOnly(method + QStringLiteral(": Track is nil")));
    // The check for the stream above matters here: operator[] would insert an empty stream for an
    // unknown id.
    LocalMediaStream& stream = localStreams_[streamId];
    QStringList& list =
        track->kind() == QLatin1String("audio") ? stream.audioTrackIds : stream.videoTrackIds;
    if (method == QLatin1String("mediaStreamAddTrack")) {
      // Adding a track twice leaves one entry, so it is listed once. Removing it takes the id out
      // of this stream alone; the track stays in `localTracks_` and goes on capturing.
      if (!list.contains(track->id())) list.append(track->id());
    } else {
      list.removeAll(track->id());
    }
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("trackDispose")) {
    trackDispose(call.arg("trackId").toString());
    return call.reply(HostReply::success());
  }
  // A name with this prefix that methodNames() does not list falls through and ends as unhandled.
  if (method.startsWith(QLatin1String("mediaStreamTrack")) && methodNames().contains(method)) {
    // Camera controls: the track must be a camera track of this process.
    LocalMediaTrack* track = trackForId(call.arg("trackId").toString());
    if (!track) return call.reply(method_reply::codeOnly(QStringLiteral("Track is nil")));
    if (track->kind() != QLatin1String("video"))
      return call.reply(
          method_reply::codeOnly(QStringLiteral("Track is class of LocalAudioTrack")));
    // The methods that cannot do without a value, with the argument that carries it. Only its
    // presence is checked, so a null value passes; torch, zoom and camera switching are not in the
    // table and go straight on.
    static const QHash<QString, QString> valueKeys{
        {"mediaStreamTrackSetFocusMode", "focusMode"},
        {"mediaStreamTrackSetFocusPoint", "focusPoint"},
        {"mediaStreamTrackSetExposureMode", "exposureMode"},
        {"mediaStreamTrackSetExposurePoint", "exposurePoint"}};
    if (valueKeys.contains(method) && !args.contains(valueKeys.value(method)))
      return call.reply(
          method_reply::codeOnly(QStringLiteral("Track is class of LocalVideoTrack")));
    // The track id has served for the checks alone: cameraControl works on `videoCapturer_`, the
    // camera opened last.
    cameraControl(method, result);
    return true;
  }
  if (method == QLatin1String("setVolume")) {
    const QString trackId = call.arg("trackId").toString();
    const double volume = call.arg("volume").toDouble();
    if (auto* t = trackForId(trackId)) {
      // Volume on a local video track is ignored but still answered with success.
      if (t->kind() == QLatin1String("audio")) t->setVolume(volume);
      return call.reply(HostReply::success());
    }
    for (PeerConnection* owner : remoteOwners(call.arg("peerConnectionId").toString()))
      if (owner->setRemoteTrackVolume(trackId, volume)) break;
    // A track that went with its connection is nothing to complain about.
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("setMicrophoneMute")) {
    // Goes through setEnabled, not setMuted, so that the state is remembered and applied again
    // after a microphone switch. An unknown or video track is ignored, and a missing "mute" reads
    // as false, which enables the track.
    if (auto* t = trackForId(call.arg("trackId").toString());
        t && t->kind() == QLatin1String("audio"))
      t->setEnabled(!call.arg("mute").toBool());
    return call.reply(HostReply::success());
  }
  return false;
}

QVariantMap FlutterWebRTCPlugin::trackMap(const LocalMediaTrack& track, bool withSettings) const {
  // Without a label the id stands in, so the reply never has an empty label for a track with an
  // id.
  const QString label = track.label().isEmpty() ? track.id() : track.label();
  QVariantMap map{{"id", track.id()},           {"kind", track.kind()}, {"label", label},
                  {"enabled", track.enabled()}, {"remote", true},       {"readyState", "live"}};
  if (withSettings) map.insert(QStringLiteral("settings"), track.settings());
  return map;
}

void FlutterWebRTCPlugin::getUserMedia(const QVariantMap& constraints, const Result& result) {
  const QVariant video = constraints.value(QStringLiteral("video"));
  // A map asks for video even when empty; otherwise it takes a real boolean true. The text "true"
  // or the number 1 does not count. captureUserMedia repeats this test, and the two must agree, or
  // a camera would be looked for in an empty device list.
  const bool wantsVideo = video.typeId() == QMetaType::QVariantMap ||
                          (video.typeId() == QMetaType::Bool && video.toBool());
  if (!wantsVideo) return captureUserMedia(constraints, {}, result);
  // The camera is chosen from the devices, which are listed off the UI thread.
  withDeviceSources([this, constraints, result](const QVariantList& sources) {
    captureUserMedia(constraints, sources, result);
  });
}

// Captures audio first, then video, and replies once: every failure replies through `fail` and
// returns at once. `sources` is needed for video alone and is empty for an audio request.
void FlutterWebRTCPlugin::captureUserMedia(const QVariantMap& constraints,
                                           const QVariantList& sources, const Result& result) {
  LocalMediaStream stream{newUpperUuid(), {}, {}};
  const QVariant audio = constraints.value(QStringLiteral("audio"));
  const QVariant video = constraints.value(QStringLiteral("video"));
  // Looser than the video test: the number 1 asks for audio, but not for video.
  const bool wantsAudio = audio.typeId() == QMetaType::QVariantMap || audio.toBool();
  const bool wantsVideo = video.typeId() == QMetaType::QVariantMap ||
                          (video.typeId() == QMetaType::Bool && video.toBool());
  QVariantList audioTracks;
  QVariantList videoTracks;
  auto fail = [&](const QString& type, const QString& message) {
    result(HostReply::failure(QStringLiteral("Error ") + type, message));
  };
  if (wantsAudio) {
    QString error;
    const QString id = newUpperUuid();
    // The factory's unique_ptr becomes a shared_ptr, since `localTracks_` shares ownership and
    // `videoCapturer_` watches the same object without owning it.
    std::shared_ptr<LocalMediaTrack> track =
        LocalMediaTrack::microphone(id, settings_.fakeDevices, error, selectedInput_);
    // Whatever made the microphone fail is reported as NotAllowedError; the pipeline's own message
    // is not passed on.
    if (!track) return fail(QStringLiteral("DOMException"), QStringLiteral("NotAllowedError"));
    QString deviceId;
    const QVariantMap map = audio.toMap();
    // A direct "deviceId" wins over the "optional" list, and in that list the last "sourceId" wins
    // because the loop runs on. The id found is reported in the settings; the microphone opened
    // above is `selectedInput_`.
    if (map.contains(QStringLiteral("deviceId"))) {
      deviceId = map.value(QStringLiteral("deviceId")).toString();
    } else {
      for (const QVariant& item : map.value(QStringLiteral("optional")).toList())
        if (item.toMap().contains(QStringLiteral("sourceId")))
          deviceId = item.toMap().value(QStringLiteral("sourceId")).toString();
    }
    track->setSettings({{"deviceId", deviceId},
                        {"kind", "audioinput"},
                        {"autoGainControl", true},
                        {"echoCancellation", true},
                        {"noiseSuppression", true},
                        {"channelCount", 1},
                        {"latency", 0}});
    // A new pipeline starts with its processing on, so a bypass chosen earlier has to be applied
    // to it.
    if (voiceProcessingBypassed_) track->setProcessingBypassed(true);
    localTracks_.insert(id, track);
    stream.audioTrackIds.append(id);
    audioTracks.append(trackMap(*track, true));
  }
  if (wantsVideo) {
    // A plain true stands for 1280x720 at 30, written as mandatory texts that getConstrainInt
    // parses. With the formats `camera` offers, that gives distance 0 for 1280x720.
    const QVariant constraintsForVideo =
        video.typeId() == QMetaType::Bool
            ? QVariant(QVariantMap{{"mandatory", QVariantMap{{"minWidth", "1280"},
                                                             {"minHeight", "720"},
                                                             {"minFrameRate", "30"}}}})
            : video;
    QString error;
    const QString id = newUpperUuid();
    // The camera asked for by id when there is one, else the first.
    QStringList cameras;
    for (const QVariant& source : sources)
      if (source.toMap().value(QStringLiteral("kind")) == QLatin1String("videoinput"))
        cameras.append(source.toMap().value(QStringLiteral("deviceId")).toString());
    if (cameras.isEmpty())
      return fail(QStringLiteral("DOMException"), QStringLiteral("NotFoundError"));
    const QString asked = constraintsForVideo.toMap().value(QStringLiteral("deviceId")).toString();
    // An id that is missing or not among the cameras falls back to the first one; the list is
    // known not to be empty here.
    const QString device = cameras.contains(asked) ? asked : cameras.value(0);
    std::optional<CaptureFormat> fakeFormat;
    // Passed along for real cameras too, where `camera` ignores it. A rate that is not positive
    // becomes 30.
    if (settings_.fakeCameraSize.isValid())
      fakeFormat =
          CaptureFormat{settings_.fakeCameraSize.width(), settings_.fakeCameraSize.height(),
                        settings_.fakeCameraFrameRate > 0 ? settings_.fakeCameraFrameRate : 30};
    std::shared_ptr<LocalMediaTrack> track = LocalMediaTrack::camera(
        id, settings_.fakeDevices, videoTargets(constraintsForVideo), error, device, fakeFormat);
    // A camera that refused to open is not allowed; one that could not be set up as asked is
    // over-constrained.
    if (!track && error == QLatin1String("NotAllowedError"))
      return fail(QStringLiteral("DOMException"), QStringLiteral("NotAllowedError"));
    if (!track) return fail(QStringLiteral("OverconstrainedError"), QString());
    // A weak reference, as the lock() in cameraControl shows: it does not keep the camera running.
    // A later video request replaces it, and `cameraDevice_` is where the next switch starts from.
    videoCapturer_ = track;
    cameraDevice_ = device;
    // Starts from the track's own settings because setSettings replaces the whole map, and width,
    // height and frame rate must survive.
    QVariantMap settings = track->settings();
    const QString facing =
        constraintsForVideo.toMap().value(QStringLiteral("facingMode")).toString();
    // Without a facing mode the flag keeps its earlier value; "user" sets it and another mode
    // clears it.
    if (!facing.isEmpty()) usingFrontCamera_ = facing == QLatin1String("user");
    settings.insert(QStringLiteral("deviceId"),
                    device.isEmpty() ? QStringLiteral("default") : device);
    settings.insert(QStringLiteral("kind"), QStringLiteral("videoinput"));
    settings.insert(QStringLiteral("facingMode"),
                    facing.isEmpty() ? QStringLiteral("unspecified") : facing);
    track->setSettings(settings);
    localTracks_.insert(id, track);
    stream.videoTrackIds.append(id);
    videoTracks.append(trackMap(*track, true));
  }
  // Registered after the captures have succeeded and before the reply, so the caller can use the
  // stream id at once.
  localStreams_.insert(stream.id, stream);
  result(HostReply::success(QVariantMap{
      {"streamId", stream.id}, {"audioTracks", audioTracks}, {"videoTracks", videoTracks}}));
}

void FlutterWebRTCPlugin::cameraControl(const QString& method, const Result& result) {
  // The lock holds the camera for the length of this call; it is null once no one owns the track.
  const std::shared_ptr<LocalMediaTrack> camera = videoCapturer_.lock();
  if (method == QLatin1String("mediaStreamTrackHasTorch"))
    return result(HostReply::success(false));  // V4L2 cameras offer no torch to switch
  if (method == QLatin1String("mediaStreamTrackSetTorch")) {
    if (!camera) {
      consoleLog(QStringLiteral("Video capturer is null. Can't set torch"));
      return result(method_reply::failed(method, QStringLiteral("device is nil")));
    }
    consoleLog(QStringLiteral("Current capture device does not support torch. Can't set torch"));
    return result(method_reply::failed(method, QStringLiteral("device does not support torch")));
  }
  if (method == QLatin1String("mediaStreamTrackSwitchCamera")) {
    if (!camera) {
      consoleLog(QStringLiteral("Video capturer is null. Can't switch camera"));
      return result(HostReply::failure(QStringLiteral("Error while switching camera"),
                                       QStringLiteral("Error while switching camera")));
    }
    // Linux cameras tell no position: a switch moves on to the next camera, round the list.
    usingFrontCamera_ = !usingFrontCamera_;
    QStringList cameras;
    for (const QVariant& source : deviceSources())
      if (source.toMap().value(QStringLiteral("kind")) == QLatin1String("videoinput"))
        cameras.append(source.toMap().value(QStringLiteral("deviceId")).toString());
    // indexOf gives -1 for a camera that is no longer listed, and (-1 + 1) % size then picks the
    // first. With three cameras, position 2 leads to (2 + 1) % 3 = 0, and a single camera leads
    // back to itself.
    const qsizetype at = cameras.indexOf(cameraDevice_);
    // The empty check also keeps the modulo from dividing by zero.
    const QString next = cameras.isEmpty() ? QString() : cameras.value((at + 1) % cameras.size());
    QString error;
    if (!camera->switchCamera(settings_.fakeDevices, next, error))
      return result(HostReply::failure(QStringLiteral("Error while switching camera"),
                                       QStringLiteral("Error while switching camera"), error));
    // Moved on after a successful switch, so a failed one leaves the next attempt starting from
    // the same place.
    cameraDevice_ = next;
    return result(HostReply::success(usingFrontCamera_));
  }
  // Zoom, focus and exposure.
  static const QHash<QString, QString> what{{"mediaStreamTrackSetZoom", "set zoom"},
                                            {"mediaStreamTrackSetFocusMode", "focusMode"},
                                            {"mediaStreamTrackSetFocusPoint", "focusPoint"},
                                            {"mediaStreamTrackSetExposureMode", "exposureMode"},
                                            {"mediaStreamTrackSetExposurePoint", "exposurePoint"}};
  consoleLog(QStringLiteral("Not supported on Linux. Can't ") + what.value(method));
  result(method_reply::failed(method, QStringLiteral("Not supported on Linux")));
}

// Disposing an unknown stream, or the same one twice, is a success. The tracks go out of
// `localTracks_` even if another stream still lists their ids.
void FlutterWebRTCPlugin::streamDispose(const QString& streamId, const Result& result) {
  const auto it = localStreams_.constFind(streamId);
  if (it == localStreams_.constEnd()) return result(HostReply::success());
  // One reply, whatever number of capturers the stream held: capture stops synchronously here.
  for (const QString& id : it->videoTrackIds) {
    // Drops the map's share of the track; its pipeline stops in the destructor, when the last
    // owner lets go.
    localTracks_.remove(id);
    // For a camera's id take() finds nothing and returns a null pointer, which delete ignores.
    delete screenCasts_.take(id);
    consoleLog(QStringLiteral("video capturer stopped, trackID = ") + id);
  }
  for (const QString& id : it->audioTrackIds) localTracks_.remove(id);
  // Comes after both loops, because they read the id lists through this iterator.
  localStreams_.erase(it);
  result(HostReply::success());
}

void FlutterWebRTCPlugin::trackDispose(const QString& trackId) {
  // Clears the id from every stream that lists it before the track goes, so no listing refers to
  // it afterwards. The streams remain, even when left without tracks.
  for (LocalMediaStream& stream : localStreams_) {
    stream.audioTrackIds.removeAll(trackId);
    stream.videoTrackIds.removeAll(trackId);
  }
  localTracks_.remove(trackId);
  delete screenCasts_.take(trackId);
}
