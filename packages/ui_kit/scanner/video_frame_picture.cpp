#include "ui_kit/scanner/video_frame_picture.h"

#include <QPainter>
#include <algorithm>

namespace {

// The YUV to RGB matrix's coefficients in 1/256 steps: red from V, green from U and V, blue from U.
struct YuvMatrix {
  int rv, gu, gv, bu;
};

YuvMatrix matrixOf(const QVideoFrameFormat& format) {
  if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709) return {459, 55, 136, 541};
  return {409, 100, 208, 516};
}

}  // namespace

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
  if (paintPlanar(painter, frame)) return;
  const QRectF area = boundingRect();
  painter->save();
  painter->setClipRect(area);
  QVideoFrame::PaintOptions options;
  options.aspectRatioMode = Qt::KeepAspectRatioByExpanding;
  options.backgroundColor = Qt::black;
  frame.paint(painter, area, options);
  painter->restore();
}

// Qt's own path converts the whole frame into a new picture and then scales it, at every frame of
// every tile; a call's grid of nine videos spent most of its time there. The planar frames of the
// call's videos are instead converted straight into a picture of the item's size, reused from
// frame to frame, reading only the source pixels that are shown.
bool VideoFramePicture::paintPlanar(QPainter* painter, QVideoFrame& frame) {
  if (frame.pixelFormat() != QVideoFrameFormat::Format_YUV420P) return false;
  const int width = frame.width(), height = frame.height();
  if (width <= 0 || height <= 0) return false;
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QSize size = (boundingRect().size() * ratio).toSize();
  if (size.isEmpty()) return true;
  if (!frame.map(QVideoFrame::ReadOnly)) return false;
  // Cover: scaled by the larger of the two ratios, centred, what overflows cut.
  const double scale = std::max(double(size.width()) / width, double(size.height()) / height);
  const double left = (width - size.width() / scale) / 2;
  const double top = (height - size.height() / scale) / 2;
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  columns_.resize(size.width());
  for (int x = 0; x < size.width(); ++x)
    columns_[x] = std::clamp(int(left + (x + 0.5) / scale), 0, width - 1);
  const YuvMatrix m = matrixOf(frame.surfaceFormat());
  for (int y = 0; y < size.height(); ++y) {
    const int row = std::clamp(int(top + (y + 0.5) / scale), 0, height - 1);
    const uchar* luma = frame.bits(0) + qsizetype(row) * frame.bytesPerLine(0);
    const uchar* u = frame.bits(1) + qsizetype(row / 2) * frame.bytesPerLine(1);
    const uchar* v = frame.bits(2) + qsizetype(row / 2) * frame.bytesPerLine(2);
    auto* out = reinterpret_cast<QRgb*>(picture_.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int column = columns_[x];
      const int c = 298 * (luma[column] - 16) + 128;
      const int d = u[column / 2] - 128;
      const int e = v[column / 2] - 128;
      out[x] = qRgb(std::clamp((c + m.rv * e) >> 8, 0, 255),
                    std::clamp((c - m.gu * d - m.gv * e) >> 8, 0, 255),
                    std::clamp((c + m.bu * d) >> 8, 0, 255));
    }
  }
  frame.unmap();
  picture_.setDevicePixelRatio(ratio);
  painter->drawImage(QPointF(0, 0), picture_);
  return true;
}

#include "moc_video_frame_picture.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
