/*
 * Carries calls and events between a native view on the host and the properties the program reads.
 * `setSrcObject` needs the channel that `initialize` opens; it stores the stream at once and
 * leaves the host call to `bind`, which runs detached. Events return through `onEvent`, which
 * updates `value_` before it emits the signal and runs a callback. Once `dispose` has set
 * `disposed_`, no channel is opened again and new streams are refused.
 */
#include "media_bridge/rtc_video_platform_view_controller.h"

#include <QPointer>

#include "common/detached_task.h"
#include "common/logger.h"
#include "media_bridge/rtc_video_renderer.h"

RTCVideoPlatformViewController::RTCVideoPlatformViewController(qint64 viewId, QObject* parent)
    : QObject(parent), viewId_(viewId) {}

// The channel's listener captures `this`, so it has to be cancelled before the object goes.
RTCVideoPlatformViewController::~RTCVideoPlatformViewController() { stopListening(); }

void RTCVideoPlatformViewController::stopListening() {
  // An empty name means no channel was opened, so repeated calls do nothing. Clearing the name
  // also makes `setSrcObject` refuse until the next `initialize`.
  if (!channelName_.isEmpty() &&
      HostMessenger::instance().hasListener(HostMessenger::Side::Library, channelName_))
    HostMessenger::instance().cancel(HostMessenger::Side::Host, channelName_);
  channelName_.clear();
}

void RTCVideoPlatformViewController::initialize() {
  stopListening();
  if (disposed_ || !viewId_) return;
  channelName_ = QStringLiteral("FlutterWebRTC/PlatformViewId") + QString::number(*viewId_);
  HostMessenger::instance().listen(HostMessenger::Side::Host, channelName_,
                                   [this](const QVariant& e) { onEvent(e.toMap()); });
}

BridgeResult<void> RTCVideoPlatformViewController::setSrcObject(
    std::optional<MediaStreamNative> stream) {
  if (disposed_)
    return std::unexpected(
        QStringLiteral("Can't set srcObject: The RTCVideoPlatformController is disposed"));
  if (!viewId_ || channelName_.isEmpty())
    return std::unexpected(QStringLiteral("Call initialize before setting the stream"));
  // Two empty streams are equal, an empty and a set one differ, and two set ones are compared by
  // id and owner tag together, since the tag is part of what the host is sent.
  const auto same = [&] {
    if (!stream || !srcObject_) return !stream && !srcObject_;
    return stream->streamId == srcObject_->streamId && stream->ownerTag == srcObject_->ownerTag;
  };
  if (same()) return {};
  // Stored before the host answers; a refusal does not restore the earlier stream.
  srcObject_ = std::move(stream);
  if (onSrcObjectChange) onSrcObjectChange();
  const QVariantMap args{{"viewId", *viewId_},
                         {"streamId", srcObject_ ? srcObject_->streamId : QString()},
                         {"ownerTag", srcObject_ ? srcObject_->ownerTag : QString()}};
  // The caller does not wait; a failure is logged by the binding itself.
  detachLogged(bind(args, srcObject_.has_value()), "RTCVideoPlatformController::setSrcObject");
  return {};
}

QCoro::Task<void> RTCVideoPlatformViewController::bind(QVariantMap arguments, bool withStream) {
  QPointer<RTCVideoPlatformViewController> self(this);
  const bool bound =
      co_await bindRendererSource(QStringLiteral("videoPlatformViewRendererSetSrcObject"),
                                  arguments, QStringLiteral("RTCVideoPlatformController"));
  // The controller may have been destroyed during the wait, so no member is touched until `self`
  // is checked.
  if (!self || !bound) co_return;
  // Unbinding returns the size and rotation to zero, which makes the aspect ratio 1. With a stream
  // the old values stay until an event replaces them.
  if (!withStream) value_ = {};
  emit videoValueChanged();
}

void RTCVideoPlatformViewController::onEvent(const QVariantMap& event) {
  if (disposed_) return;
  const auto change = value_.apply(event, QLatin1String("didPlatformView"));
  if (change == RendererVideoValue::Change::None) return;
  emit videoValueChanged();
  // `None` has already returned, so whatever is not a resize here is the first frame.
  const auto& told =
      change == RendererVideoValue::Change::Resized ? onResize : onFirstFrameRendered;
  if (told) told();
}

QCoro::Task<BridgeResult<void>> RTCVideoPlatformViewController::dispose() {
  if (disposed_) co_return {};
  // Set before the wait below, so a second call made meanwhile returns success without another
  // request.
  disposed_ = true;
  stopListening();
  onFirstFrameRendered = {};
  onSrcObjectChange = {};
  onResize = {};
  if (!viewId_) co_return {};
  const QVariantMap args{{"viewId", *viewId_}};
  // The id is copied into `args` first. After the wait only locals are used, so the controller may
  // go while the host answers.
  viewId_.reset();
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("videoPlatformViewRendererDispose"), args);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Failed to RTCVideoPlatformController::dispose: ") +
                              replyMessage(reply));
  co_return {};
}

#include "moc_rtc_video_platform_view_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
