#pragma once
// The application's end of a platform-view renderer: the host shows a stream's video in a native
// view it embeds under the view's id; this controller binds a stream to that view and follows
// the video's size and rotation, first frame included, on the view's event channel. The program
// draws video through `RTCVideoRenderer`'s texture; this is the bridge's second kind of renderer.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <functional>
#include <optional>

#include "media_bridge/rtc_video_renderer.h"
#include "media_bridge/webrtc_native.h"

class RTCVideoPlatformViewController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its platform video view")
  Q_PROPERTY(double videoWidth READ videoWidth NOTIFY videoValueChanged)
  Q_PROPERTY(double videoHeight READ videoHeight NOTIFY videoValueChanged)
  Q_PROPERTY(int rotation READ rotation NOTIFY videoValueChanged)
  Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY videoValueChanged)

public:
  // `viewId`: the id the native view was created with.
  explicit RTCVideoPlatformViewController(qint64 viewId, QObject* parent = nullptr);
  ~RTCVideoPlatformViewController() override;

  double videoWidth() const { return value_.width; }
  double videoHeight() const { return value_.height; }
  int rotation() const { return value_.rotation; }
  double aspectRatio() const { return value_.aspectRatio(); }
  std::optional<qint64> viewId() const { return viewId_; }
  const std::optional<MediaStreamNative>& srcObject() const { return srcObject_; }

  // Listens to the view's events (again: an earlier listening ends first).
  void initialize();
  // Binds the stream (none: unbinds) without waiting for the host; the stream already bound
  // changes nothing.
  BridgeResult<void> setSrcObject(std::optional<MediaStreamNative> stream);
  // Once: stops listening and releases the host's view.
  QCoro::Task<BridgeResult<void>> dispose();

  std::function<void()> onFirstFrameRendered;
  std::function<void()> onSrcObjectChange;
  std::function<void()> onResize;

signals:
  void videoValueChanged();

private:
  void onEvent(const QVariantMap& event);
  void stopListening();
  QCoro::Task<void> bind(QVariantMap arguments, bool withStream);

  RendererVideoValue value_;
  std::optional<qint64> viewId_;
  std::optional<MediaStreamNative> srcObject_;
  bool disposed_ = false;
  QString channelName_;
};
