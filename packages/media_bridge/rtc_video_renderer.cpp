/*
 * Keeps a texture-backed renderer in step with the host and passes its frames on to a view's sink.
 * `initialize` obtains the texture id, from which both the event channel's name and the sink
 * lookup follow; `setSrcObject` refuses without it. Binding runs detached, while size and rotation
 * arrive separately as events through `onEvent`. `RendererVideoValue` and `bindRendererSource`
 * hold the parts shared with the platform-view controller. `VideoSinkRelay` stands apart and
 * forwards frames between two sinks.
 */
#include "media_bridge/rtc_video_renderer.h"

#include <qcoro/qcorosignal.h>
#include <QPointer>

#include "common/detached_task.h"
#include "common/host/texture_registry.h"
#include "common/logger.h"

namespace {
HostMessenger& rendererMessenger() { return HostMessenger::instance(); }
}  // namespace

RTCVideoRenderer::RTCVideoRenderer(QObject* parent) : QObject(parent) {}

// Ends the listening, whose callback captures `this`. The host's texture is not released here;
// that request is made by `dispose`.
RTCVideoRenderer::~RTCVideoRenderer() {
  if (!channelName_.isEmpty() &&
      rendererMessenger().hasListener(HostMessenger::Side::Library, channelName_))
    rendererMessenger().cancel(HostMessenger::Side::Host, channelName_);
}

// A quarter turn swaps the sides: 1280 x 720 at 90 gives 720 / 1280 = 0.5625, and at 0 or 180
// gives about 1.78. The zero check also prevents a division by zero before the first size event.
double RendererVideoValue::aspectRatio() const {
  if (width == 0 || height == 0) return 1;
  return rotation == 90 || rotation == 270 ? height / width : width / height;
}

RendererVideoValue::Change RendererVideoValue::apply(const QVariantMap& event,
                                                     QLatin1String prefix) {
  const QString name = event.value(QStringLiteral("event")).toString();
  // With the prefix "didTexture" this matches "didTextureChangeRotation". The first-frame event
  // below has one name for both kinds of renderer, so it is compared without the prefix.
  if (name == prefix + QLatin1String("ChangeRotation")) {
    rotation = event.value(QStringLiteral("rotation")).toInt();
    // Reported as a resize because a rotation changes the aspect ratio even when width and height
    // stay. The new value is not compared with the old one.
    return Change::Resized;
  }
  if (name == prefix + QLatin1String("ChangeVideoSize")) {
    width = event.value(QStringLiteral("width")).toDouble();
    height = event.value(QStringLiteral("height")).toDouble();
    return Change::Resized;
  }
  return name == QLatin1String("didFirstFrameRendered") ? Change::FirstFrame : Change::None;
}

QCoro::Task<bool> bindRendererSource(QString method, QVariantMap arguments, QString scope) {
  const HostReply reply = co_await WebRTC::invokeMethod(method, arguments);
  if (reply.isValue()) co_return true;
  consoleLog(QStringLiteral("Got exception for ") + scope + QStringLiteral("::setSrcObject: ") +
             replyMessage(reply));
  co_return false;
}

// Looked up on each read rather than stored. The result is null without a texture, and also when
// the registered object is not a `QVideoSink`.
QVideoSink* RTCVideoRenderer::videoSink() const {
  if (!textureId_) return nullptr;
  return qobject_cast<QVideoSink*>(HostTextureRegistry::instance().texture(*textureId_));
}

QCoro::Task<BridgeResult<void>> RTCVideoRenderer::initialize() {
  if (textureId_) co_return {};
  QPointer<RTCVideoRenderer> self(this);
  // A second caller waits for the first one's signal instead of creating another texture. The
  // signal is emitted on success and on failure alike, so `textureId_` tells which it was.
  if (initializing_) {
    co_await qCoro(this, &RTCVideoRenderer::initializeFinished);
    if (!self || !textureId_) co_return std::unexpected(QStringLiteral("initialize failed"));
    co_return {};
  }
  initializing_ = true;
  const HostReply reply = co_await WebRTC::invokeMethod(QStringLiteral("createVideoRenderer"), {});
  // Comes before any member access, as the renderer may have been destroyed while the host worked.
  if (!self) co_return std::unexpected(QStringLiteral("the renderer is gone"));
  // Lowered before the signal wakes the waiting callers, so one that calls again after a failure
  // starts a new attempt.
  initializing_ = false;
  if (!reply.isValue()) {
    emit initializeFinished();
    co_return std::unexpected(
        unableTo(QStringLiteral("RTCVideoRenderer"), QStringLiteral("initialize"), reply));
  }
  textureId_ = reply.value.toMap().value(QStringLiteral("textureId")).toLongLong();
  // The host's events for this texture come on a channel named by its id, so listening can start
  // only after the reply.
  channelName_ = QStringLiteral("FlutterWebRTC/Texture") + QString::number(*textureId_);
  rendererMessenger().listen(HostMessenger::Side::Host, channelName_,
                             [this](const QVariant& e) { onEvent(e.toMap()); });
  emit videoValueChanged();
  emit initializeFinished();
  co_return {};
}

BridgeResult<void> RTCVideoRenderer::setSrcObject(std::optional<MediaStreamNative> stream) {
  if (disposed_)
    return std::unexpected(QStringLiteral("Can't set srcObject: The RTCVideoRenderer is disposed"));
  if (!textureId_)
    return std::unexpected(QStringLiteral("Call initialize before setting the stream"));
  // Unlike the platform-view controller, this does not compare with the stream already held:
  // setting the same one again sends another request.
  srcObject_ = std::move(stream);
  const QVariantMap args{{"textureId", *textureId_},
                         {"streamId", srcObject_ ? srcObject_->streamId : QString()},
                         {"ownerTag", srcObject_ ? srcObject_->ownerTag : QString()}};
  // The caller does not wait; a failure is logged by the binding itself.
  detachLogged(bind(args, srcObject_.has_value()), "RTCVideoRenderer::setSrcObject");
  // Announces `hasPicture` at once; `bind` emits again when the host has accepted.
  emit videoValueChanged();
  return {};
}

QCoro::Task<void> RTCVideoRenderer::bind(QVariantMap arguments, bool withStream) {
  QPointer<RTCVideoRenderer> self(this);
  const bool bound = co_await bindRendererSource(QStringLiteral("videoRendererSetSrcObject"),
                                                 arguments, QStringLiteral("RTCVideoRenderer"));
  // A refused binding leaves the size and rotation as they were.
  if (!self || !bound) co_return;
  if (!withStream) value_ = {};
  emit videoValueChanged();
}

void RTCVideoRenderer::onEvent(const QVariantMap& event) {
  if (disposed_) return;
  const auto change = value_.apply(event, QLatin1String("didTexture"));
  if (change == RendererVideoValue::Change::None) return;
  emit videoValueChanged();
  // The first frame is announced again without a resize.
  if (change == RendererVideoValue::Change::Resized && onResize) onResize();
}

QCoro::Task<BridgeResult<void>> RTCVideoRenderer::dispose() {
  if (disposed_) co_return {};
  disposed_ = true;
  if (!channelName_.isEmpty()) rendererMessenger().cancel(HostMessenger::Side::Host, channelName_);
  channelName_.clear();
  onResize = {};
  if (!textureId_) co_return {};
  const QVariantMap args{{"textureId", *textureId_}};
  // Dropping the id before the signal makes `videoSink` null and `hasPicture` false for the views
  // that read them again, all before the host is asked to release the texture.
  textureId_.reset();
  emit videoValueChanged();
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("videoRendererDispose"), args);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Failed to RTCVideoRenderer::dispose: ") +
                              replyMessage(reply));
  co_return {};
}

void VideoSinkRelay::setSource(QVideoSink* source) {
  if (source == source_) return;
  // Without this the earlier source would go on delivering frames to the target. On the first call
  // the connection is empty and disconnecting it does nothing.
  disconnect(frames_);
  source_ = source;
  if (source)
    frames_ = connect(source, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
      // The target is read for each frame, so `setTarget` needs no new connection. Frames that
      // come without a target are dropped, and a destroyed target reads as null through its
      // `QPointer`.
      if (target_) target_->setVideoFrame(f);
    });
  emit sourceChanged();
}

void VideoSinkRelay::setTarget(QVideoSink* target) {
  if (target == target_) return;
  target_ = target;
  emit targetChanged();
}

#include "moc_rtc_video_renderer.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
