#pragma once
// The state of a platform video view (qml/RTCVideoPlatFormView.qml): asks the host for a native
// view of "rtc_video_platform_view", embeds it filling this item, makes the view's controller and
// hands it to the view-ready handler once it listens. The video is shown from the first frame or
// size change on, and hidden while a new source comes; the controller goes with this item.
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <memory>

#include "media_bridge/rtc_video_platform_view_controller.h"

class NativeVideoPlayerViewState : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(RTCVideoPlatformViewController* controller READ controller NOTIFY controllerChanged)
  Q_PROPERTY(bool showVideo READ showVideo NOTIFY showVideoChanged)

public:
  explicit NativeVideoPlayerViewState(QQuickItem* parent = nullptr);
  ~NativeVideoPlayerViewState() override;

  RTCVideoPlatformViewController* controller() const { return controller_.get(); }
  bool showVideo() const { return showVideo_; }
  // The embedded native view, none until the host made one.
  QQuickItem* nativeView() const { return nativeView_; }

signals:
  // The controller of the new native view, listening: the handler sets its source.
  void viewReady(RTCVideoPlatformViewController* controller);
  void controllerChanged();
  void showVideoChanged();

protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
  void onPlatformViewCreated(qint64 viewId);
  void setShowVideo(bool show);

  QPointer<QQuickItem> nativeView_;
  std::unique_ptr<RTCVideoPlatformViewController> controller_;
  bool showVideo_ = false;
};
