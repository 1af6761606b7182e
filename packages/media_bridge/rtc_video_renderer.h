#pragma once
// The application's end of a video renderer: the host draws a stream's video into a texture (a
// video sink registered under the texture id); this proxy makes it, binds a stream to it, follows
// its size and rotation, and gives its views the sink to draw from.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVideoSink>
#include <functional>
#include <optional>

#include "media_bridge/webrtc_native.h"

// The video value both kinds of renderer hold (width, height, rotation; zeros at start) and how
// their host's events change it.
struct RendererVideoValue {
  double width = 0;
  double height = 0;
  int rotation = 0;
  // 1 without a size; height / width when turned by 90 or 270; else width / height.
  double aspectRatio() const;
  enum class Change { None, Resized, FirstFrame };
  // What an event on the renderer's channel changed; `prefix` names its kind's rotation and size
  // events ("didTexture", "didPlatformView").
  Change apply(const QVariantMap& event, QLatin1String prefix);
};

// Binds a stream to a renderer on the host (`method` with `arguments`); a refusal is logged after
// `scope` ("RTCVideoRenderer", ...) and answers false.
QCoro::Task<bool> bindRendererSource(QString method, QVariantMap arguments, QString scope);

class RTCVideoRenderer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the call's controllers")
  Q_PROPERTY(double videoWidth READ videoWidth NOTIFY videoValueChanged)
  Q_PROPERTY(double videoHeight READ videoHeight NOTIFY videoValueChanged)
  Q_PROPERTY(int rotation READ rotation NOTIFY videoValueChanged)
  Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY videoValueChanged)
  // A texture and a source stream: the views draw a picture, else an empty area.
  Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY videoValueChanged)
  Q_PROPERTY(QVideoSink* videoSink READ videoSink NOTIFY videoValueChanged)

public:
  enum ObjectFit { RTCVideoViewObjectFitContain, RTCVideoViewObjectFitCover };
  Q_ENUM(ObjectFit)

  explicit RTCVideoRenderer(QObject* parent = nullptr);
  ~RTCVideoRenderer() override;

  double videoWidth() const { return value_.width; }
  double videoHeight() const { return value_.height; }
  int rotation() const { return value_.rotation; }
  double aspectRatio() const { return value_.aspectRatio(); }
  bool hasPicture() const { return textureId_.has_value() && srcObject_.has_value(); }
  QVideoSink* videoSink() const;
  std::optional<qint64> textureId() const { return textureId_; }
  const std::optional<MediaStreamNative>& srcObject() const { return srcObject_; }

  // Makes the texture once; later calls, also while the first is under way, wait for it. After a
  // failed first call the next one tries again.
  QCoro::Task<BridgeResult<void>> initialize();
  // Binds the stream (none: unbinds) without waiting for the host.
  BridgeResult<void> setSrcObject(std::optional<MediaStreamNative> stream);
  QCoro::Task<BridgeResult<void>> dispose();
  // Told after a size or rotation event.
  std::function<void()> onResize;

signals:
  void videoValueChanged();
  void initializeFinished();

private:
  void onEvent(const QVariantMap& event);
  QCoro::Task<void> bind(QVariantMap arguments, bool withStream);

  RendererVideoValue value_;
  std::optional<qint64> textureId_;
  std::optional<MediaStreamNative> srcObject_;
  bool disposed_ = false;
  bool initializing_ = false;
  QString channelName_;
};

// Hands every frame of one video sink on to another (a VideoOutput's).
class VideoSinkRelay : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVideoSink* source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(QVideoSink* target READ target WRITE setTarget NOTIFY targetChanged)

public:
  using QObject::QObject;
  QVideoSink* source() const { return source_; }
  void setSource(QVideoSink* source);
  QVideoSink* target() const { return target_; }
  void setTarget(QVideoSink* target);

signals:
  void sourceChanged();
  void targetChanged();

private:
  QPointer<QVideoSink> source_;
  QPointer<QVideoSink> target_;
  QMetaObject::Connection frames_;
};
