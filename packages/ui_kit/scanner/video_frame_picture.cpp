#include "ui_kit/scanner/video_frame_picture.h"

#include <QPainter>

VideoFramePicture::VideoFramePicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void VideoFramePicture::setVideoSink(QVideoSink* sink) {
  if (sink == sink_) return;
  disconnect(frames_);
  sink_ = sink;
  frame_ = {};
  if (sink) {
    frames_ = connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      frame_ = frame;
      update();
    });
  }
  update();
  emit videoSinkChanged();
}

void VideoFramePicture::paint(QPainter* painter) {
  if (!frame_.isValid()) return;
  QVideoFrame frame = frame_;  // painting maps the frame; the sink's copy stays untouched
  const QRectF area = boundingRect();
  painter->save();
  painter->setClipRect(area);
  QVideoFrame::PaintOptions options;
  options.aspectRatioMode = Qt::KeepAspectRatioByExpanding;
  options.backgroundColor = Qt::black;
  frame.paint(painter, area, options);
  painter->restore();
}
