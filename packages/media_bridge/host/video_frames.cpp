#include "media_bridge/host/video_frames.h"

#include <QThread>
#include <cstring>

I420Buffer::I420Buffer(int w, int h)
    : width(w),
      height(h),
      bytes(qsizetype(w) * h + 2 * qsizetype((w + 1) / 2) * ((h + 1) / 2), 0) {}

RawVideoFrame I420Buffer::frame(int rotation) const {
  RawVideoFrame f;
  const auto* base = reinterpret_cast<const uint8_t*>(bytes.constData());
  const int chromaWidth = (width + 1) / 2;
  const int chromaHeight = (height + 1) / 2;
  f.planes[0] = base;
  f.planes[1] = base + qsizetype(width) * height;
  f.planes[2] = f.planes[1] + qsizetype(chromaWidth) * chromaHeight;
  f.strides[0] = width;
  f.strides[1] = chromaWidth;
  f.strides[2] = chromaWidth;
  f.width = width;
  f.height = height;
  f.rotation = rotation;
  return f;
}

void I420Buffer::fill(uint8_t y, uint8_t u, uint8_t v) {
  const qsizetype luma = qsizetype(width) * height;
  const qsizetype chroma = qsizetype((width + 1) / 2) * ((height + 1) / 2);
  memset(bytes.data(), y, size_t(luma));
  memset(bytes.data() + luma, u, size_t(chroma));
  memset(bytes.data() + luma + chroma, v, size_t(chroma));
}

QSize displayedSize(const RawVideoFrame& frame) {
  const bool turned = frame.rotation == 90 || frame.rotation == 270;
  return turned ? QSize(frame.height, frame.width) : QSize(frame.width, frame.height);
}

namespace {

// One plane of `w` x `h` turned by `rotation` into `out` (of the turned size, stride `outStride`).
void rotatePlane(const uint8_t* in, int inStride, int w, int h, uint8_t* out, int outStride,
                 int rotation) {
  switch (rotation) {
    case 90:  // the top row becomes the right column
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          out[qsizetype(x) * outStride + (h - 1 - y)] = in[qsizetype(y) * inStride + x];
      break;
    case 180:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          out[qsizetype(h - 1 - y) * outStride + (w - 1 - x)] = in[qsizetype(y) * inStride + x];
      break;
    case 270:  // the top row becomes the left column, read upwards
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          out[qsizetype(w - 1 - x) * outStride + y] = in[qsizetype(y) * inStride + x];
      break;
    default:
      for (int y = 0; y < h; ++y)
        memcpy(out + qsizetype(y) * outStride, in + qsizetype(y) * inStride, size_t(w));
  }
}

}  // namespace

QVideoFrame uprightVideoFrame(const RawVideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0]) return {};
  const QSize size = displayedSize(frame);
  // A buffer of exactly the displayed size: nothing is written past it.
  QVideoFrame out(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
  if (!out.map(QVideoFrame::WriteOnly)) return {};
  const int rotation =
      frame.rotation == 90 || frame.rotation == 180 || frame.rotation == 270 ? frame.rotation : 0;
  for (int plane = 0; plane < 3; ++plane) {
    const int w = plane == 0 ? frame.width : (frame.width + 1) / 2;
    const int h = plane == 0 ? frame.height : (frame.height + 1) / 2;
    rotatePlane(frame.planes[plane], frame.strides[plane], w, h, out.bits(plane),
                out.bytesPerLine(plane), rotation);
  }
  out.unmap();
  return out;
}

void VideoFrameSource::addObserver(const std::shared_ptr<VideoFrameObserver>& observer) {
  QMutexLocker lock(&mutex_);
  if (closed_) return;
  for (const auto& entry : std::as_const(entries_))
    if (entry->observer == observer) return;
  entries_.append(std::make_shared<Entry>(Entry{observer, false, {}}));
}

void VideoFrameSource::waitForDeliveries(const Entry& entry) {
  const Qt::HANDLE self = QThread::currentThreadId();
  while (entry.delivering.size() > entry.delivering.count(self)) delivered_.wait(&mutex_);
}

void VideoFrameSource::removeObserver(const std::shared_ptr<VideoFrameObserver>& observer) {
  QMutexLocker lock(&mutex_);
  std::shared_ptr<Entry> removed;
  for (qsizetype i = 0; i < entries_.size(); ++i)
    if (entries_.at(i)->observer == observer) {
      removed = entries_.takeAt(i);
      break;
    }
  if (!removed) return;
  removed->removed = true;
  waitForDeliveries(*removed);
}

void VideoFrameSource::close() {
  QMutexLocker lock(&mutex_);
  closed_ = true;
  const QList<std::shared_ptr<Entry>> removed = std::exchange(entries_, {});
  for (const auto& entry : removed) entry->removed = true;
  for (const auto& entry : removed) waitForDeliveries(*entry);
}

bool VideoFrameSource::hasObservers() const {
  QMutexLocker lock(&mutex_);
  return !entries_.isEmpty();
}

void VideoFrameSource::deliver(const RawVideoFrame& frame) {
  QList<std::shared_ptr<Entry>> entries;
  {
    QMutexLocker lock(&mutex_);
    if (entries_.isEmpty()) return;
    entries = entries_;
  }
  RawVideoFrame turned = frame;
  if (turned.rotation == 0) turned.rotation = rotation_;
  const Qt::HANDLE self = QThread::currentThreadId();
  for (const auto& entry : std::as_const(entries)) {
    {
      QMutexLocker lock(&mutex_);
      // Removed since the list was copied: its removal may already have returned.
      if (entry->removed) continue;
      entry->delivering.append(self);
    }
    entry->observer->onFrame(turned);
    QMutexLocker lock(&mutex_);
    entry->delivering.removeOne(self);
    if (entry->removed) delivered_.wakeAll();
  }
}

void writeRgb(const RawVideoFrame& frame, QImage& into) {
  // The matrix's coefficients in 1/256 steps: red from V, green from U and V, blue from U.
  const int rv = frame.bt709 ? 459 : 409;
  const int gu = frame.bt709 ? 55 : 100;
  const int gv = frame.bt709 ? 136 : 208;
  const int bu = frame.bt709 ? 541 : 516;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* luma = frame.planes[0] + qsizetype(y) * frame.strides[0];
    const uint8_t* u = frame.planes[1] + qsizetype(y / 2) * frame.strides[1];
    const uint8_t* v = frame.planes[2] + qsizetype(y / 2) * frame.strides[2];
    auto* out = reinterpret_cast<QRgb*>(into.scanLine(y));
    for (int x = 0; x < frame.width; ++x) {
      const int c = 298 * (luma[x] - 16);
      const int d = u[x / 2] - 128;
      const int e = v[x / 2] - 128;
      out[x] = qRgb(qBound(0, (c + rv * e + 128) >> 8, 255),
                    qBound(0, (c - gu * d - gv * e + 128) >> 8, 255),
                    qBound(0, (c + bu * d + 128) >> 8, 255));
    }
  }
}

QImage uprightImage(const RawVideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0]) return {};
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  writeRgb(frame, image);
  if (frame.rotation == 90 || frame.rotation == 180 || frame.rotation == 270)
    return image.transformed(QTransform().rotate(frame.rotation));
  return image;
}
