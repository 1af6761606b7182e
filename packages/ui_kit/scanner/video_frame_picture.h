#pragma once
// The frames of a video sink drawn on the CPU, scaled to cover the item (cropped, never stretched).
// Windows drawn by Qt Quick's software renderer show nothing of a VideoOutput, whose picture is
// drawn by the graphics processor; there this item shows the camera instead.
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVideoFrame>
#include <QVideoSink>

class VideoFramePicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
  explicit VideoFramePicture(QQuickItem* parent = nullptr);
  QVideoSink* videoSink() const { return sink_; }
  void setVideoSink(QVideoSink* sink);
  void paint(QPainter* painter) override;

signals:
  void videoSinkChanged();

private:
  QPointer<QVideoSink> sink_;
  QMetaObject::Connection frames_;
  QVideoFrame frame_;
};
