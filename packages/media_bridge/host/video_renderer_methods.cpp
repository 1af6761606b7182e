// The bridge's video renderers (texture and platform-view kinds) and "captureFrame".
#include "common/logger.h"
#include "media_bridge/host/flutter_rtc_frame_capturer.h"
#include "media_bridge/host/flutter_rtc_video_platform_view.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"

namespace {
using RendererReply = std::function<void(HostReply)>;
}  // namespace

FlutterRTCVideoPlatformView* FlutterWebRTCPlugin::createPlatformView(qint64 viewId) {
  return platformViewFactory_->createWithViewIdentifier(viewId);
}

std::shared_ptr<VideoFrameSource> FlutterWebRTCPlugin::streamVideo(const QString& streamId,
                                                                   const QString& ownerTag,
                                                                   const QString& trackId) const {
  if (ownerTag == QLatin1String("local")) {
    const auto stream = localStreams_.constFind(streamId);
    if (stream == localStreams_.constEnd() || stream->videoTrackIds.isEmpty()) return nullptr;
    const QString id =
        stream->videoTrackIds.contains(trackId) ? trackId : stream->videoTrackIds.first();
    LocalMediaTrack* track = localTracks_.value(id).get();
    return track ? track->videoFrames() : nullptr;
  }
  PeerConnection* pc = peerConnections_.value(ownerTag);
  if (!pc) return nullptr;
  QString chosen;
  for (const RemoteTrack& t : pc->remoteTracks()) {
    if (t.streamId != streamId || t.kind != QLatin1String("video")) continue;
    if (chosen.isEmpty() || t.id == trackId) chosen = t.id;
  }
  return chosen.isEmpty() ? nullptr : pc->remoteVideo(chosen);
}

bool FlutterWebRTCPlugin::handleVideoMethodCall(const QString& method, const QVariantMap& args,
                                                const RendererReply& result) {
  const auto arg = [&](const char* key) { return args.value(QLatin1String(key)); };
  if (method == QLatin1String("createVideoRenderer")) {
    auto* renderer = new FlutterRTCVideoRenderer(messenger_);
    renders_.insert(renderer->textureId(), renderer);
    result(HostReply::success(QVariantMap{{"textureId", renderer->textureId()}}));
    return true;
  }
  if (method == QLatin1String("videoRendererSetSrcObject") ||
      method == QLatin1String("videoPlatformViewRendererSetSrcObject")) {
    const bool platform = method == QLatin1String("videoPlatformViewRendererSetSrcObject");
    const qint64 id = arg(platform ? "viewId" : "textureId").toLongLong();
    FlutterRTCVideoRenderer* renderer = platform ? nullptr : renders_.value(id);
    FlutterRTCVideoPlatformViewController* view =
        platform ? platformViewFactory_->controller(id) : nullptr;
    if (!renderer && !view) {
      result(HostReply::failure(QStringLiteral("videoRendererSetSrcObject: render is nil"),
                                QString()));
      return true;
    }
    const QString streamId = arg("streamId").toString();
    auto video = streamVideo(streamId, arg("ownerTag").toString(), arg("trackId").toString());
    if (!video && !streamId.isEmpty())
      consoleLog(QStringLiteral("Not found video track for RTCMediaStream: ") + streamId);
    if (renderer) renderer->setVideoTrack(video);
    if (view) view->setVideoTrack(video);
    result(HostReply::success());
    return true;
  }
  if (method == QLatin1String("videoRendererDispose")) {
    if (FlutterRTCVideoRenderer* renderer = renders_.take(arg("textureId").toLongLong())) {
      renderer->setVideoTrack(nullptr);
      renderer->dispose();
      renderer->deleteLater();
    }
    result(HostReply::success());
    return true;
  }
  if (method == QLatin1String("videoPlatformViewRendererDispose")) {
    platformViewFactory_->dispose(arg("viewId").toLongLong());
    result(HostReply::success());
    return true;
  }
  if (method == QLatin1String("captureFrame")) {
    const QString trackId = arg("trackId").toString();
    std::shared_ptr<VideoFrameSource> video;
    QString kind;
    QString className;
    if (LocalMediaTrack* local = localTracks_.value(trackId).get()) {
      kind = local->kind();
      className = QStringLiteral("LocalAudioTrack");
      video = local->videoFrames();
    } else {
      for (PeerConnection* pc : std::as_const(peerConnections_)) {
        const auto remote = pc->remoteTracks().constFind(trackId);
        if (remote == pc->remoteTracks().constEnd()) continue;
        kind = remote->kind;
        className = QStringLiteral("RemoteAudioTrack");
        video = pc->remoteVideo(trackId);
        break;
      }
    }
    if (kind.isEmpty()) {
      result(HostReply::failure(QStringLiteral("Track is nil"), QString()));
      return true;
    }
    if (kind != QLatin1String("video") || !video) {
      result(HostReply::failure(QStringLiteral("Track is class of ") + className, QString()));
      return true;
    }
    // The capturer answers once and deletes itself.
    new FlutterRTCFrameCapturer(video, arg("path").toString(), result,
                                FlutterRTCFrameCapturer::kFrameWaitMs, this);
    return true;
  }
  return false;
}
