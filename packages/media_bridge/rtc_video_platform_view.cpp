/*
 * Embeds a host-made native video view in a Qt Quick item and connects it to a controller. Once
 * the component is complete the view is requested and sized, and a queued call then creates the
 * controller, installs its callbacks, initializes it and announces it. Those callbacks drive
 * showVideo, which tells the QML side whether to show the picture.
 */
#include "media_bridge/rtc_video_platform_view.h"

#include "common/detached_task.h"
#include "common/host/platform_views.h"
#include "common/logger.h"

NativeVideoPlayerViewState::NativeVideoPlayerViewState(QQuickItem* parent) : QQuickItem(parent) {}

NativeVideoPlayerViewState::~NativeVideoPlayerViewState() {
  if (!controller_) return;
  // The callbacks' QPointer is cleared only later, in QObject's destructor, so until then they
  // could still reach this half-destroyed item.
  controller_->onFirstFrameRendered = {};
  controller_->onResize = {};
  controller_->onSrcObjectChange = {};
  // Released from the unique_ptr because the controller must outlive this item until its disposal
  // call is sent.
  RTCVideoPlatformViewController* controller = controller_.release();
  detachLogged(controller->dispose(), "RTCVideoPlatformController::dispose");
  // The disposal reads nothing of the controller once it sent its call.
  controller->deleteLater();
}

void NativeVideoPlayerViewState::componentComplete() {
  QQuickItem::componentComplete();
  // The creation arguments are an empty map: the host's factory reads none.
  const auto created = HostPlatformViews::instance().create(
      QStringLiteral("rtc_video_platform_view"), QVariantMap{});
  auto* view = qobject_cast<QQuickItem*>(created.view);
  if (!view) {
    // Whatever was made is not an item and cannot be embedded; deleting null is harmless.
    delete created.view;
    consoleLog(QStringLiteral("RTCVideoPlatFormView: the host made no native view"));
    return;
  }
  // The QObject parent owns the view, while the parent item makes it appear in the scene; both are
  // needed.
  view->setParent(this);
  view->setParentItem(this);
  view->setPosition({0, 0});
  // Size changes before this point found no native view, so the current size is applied by hand.
  view->setSize(size());
  nativeView_ = view;
  // The view is reported created once this item's component is done, as the engine reports it.
  QPointer<NativeVideoPlayerViewState> self(this);
  const qint64 viewId = created.viewId;
  QMetaObject::invokeMethod(
      this,
      [self, viewId] {
        if (self) self->onPlatformViewCreated(viewId);
      },
      Qt::QueuedConnection);
}

void NativeVideoPlayerViewState::geometryChange(const QRectF& newGeometry,
                                                const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (nativeView_) nativeView_->setSize(newGeometry.size());
}

void NativeVideoPlayerViewState::onPlatformViewCreated(qint64 viewId) {
  controller_ = std::make_unique<RTCVideoPlatformViewController>(viewId);
  RTCVideoPlatformViewController* controller = controller_.get();
  QPointer<NativeVideoPlayerViewState> self(this);
  // The callbacks are set before initialize() so that no early event is missed.
  controller->onFirstFrameRendered = [self] {
    if (self) self->setShowVideo(true);
  };
  controller->onResize = controller->onFirstFrameRendered;
  controller->onSrcObjectChange = [self] {
    if (self) self->setShowVideo(false);
  };
  emit controllerChanged();
  controller->initialize();
  if (controller_.get() == controller) emit viewReady(controller);
}

void NativeVideoPlayerViewState::setShowVideo(bool show) {
  // A resize during playback asks for true again and must not emit another change.
  if (show == showVideo_) return;
  showVideo_ = show;
  emit showVideoChanged();
}

#include "moc_rtc_video_platform_view.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
