#pragma once
// The frames of a video sink drawn on the CPU, scaled to cover the item (cropped, never stretched).
// Planar YUV 4:2:0 frames (the calls' videos) are converted at the item's size, sampling the
// nearest source pixel; other formats go through Qt's own conversion. Windows drawn by Qt Quick's
// software renderer show nothing of a VideoOutput, whose picture is drawn by the graphics
// processor; there this item shows the camera instead.
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <vector>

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
  // Draws a planar frame; false for a format it does not read.
  bool paintPlanar(QPainter* painter, QVideoFrame& frame);

  QPointer<QVideoSink> sink_;
  QMetaObject::Connection frames_;
  QVideoFrame frame_;
  QImage picture_;            // the last picture drawn, reused while the size stays
  std::vector<int> columns_;  // the source column of each picture column
};
