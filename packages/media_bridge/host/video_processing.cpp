#include "media_bridge/host/video_processing.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include "common/logger.h"
#include "media_bridge/host/gst_runtime.h"

namespace {
bool i420Info(QSize size, GstVideoInfo& info) {
  gst_video_info_init(&info);
  return gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, guint(size.width()),
                                   guint(size.height()));
}
}  // namespace

CapturedVideoFrame::CapturedVideoFrame(GstBuffer* buffer, GstCaps* caps) {
  GstVideoInfo info;
  if (!buffer || !caps || !gst_video_info_from_caps(&info, caps) ||
      GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_I420 ||
      // A buffer with its own plane layout is checked by the mapping instead.
      (!gst_buffer_get_video_meta(buffer) &&
       gst_buffer_get_size(buffer) < GST_VIDEO_INFO_SIZE(&info)))
    return;
  buffer_ = gst_buffer_ref(buffer);
  size_ = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
  bt709_ = GST_VIDEO_INFO_COLORIMETRY(&info).matrix == GST_VIDEO_COLOR_MATRIX_BT709;
}

CapturedVideoFrame::CapturedVideoFrame(QSize size) {
  ensureGstreamer();  // a processor may make frames before any capture started
  GstVideoInfo info;
  if (size.width() < 2 || size.height() < 2 ||
      !i420Info(QSize(size.width() & ~1, size.height() & ~1), info))
    return;
  buffer_ = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
  size_ = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
  write([&](uint8_t* const planes[3], const int strides[3]) {
    memset(planes[0], 16, size_t(strides[0]) * size_t(size_.height()));
    const size_t chroma = size_t(strides[1]) * size_t((size_.height() + 1) / 2);
    memset(planes[1], 128, chroma);
    memset(planes[2], 128, chroma);
  });
}

CapturedVideoFrame::CapturedVideoFrame(const CapturedVideoFrame& other)
    : buffer_(other.buffer_ ? gst_buffer_ref(other.buffer_) : nullptr),
      size_(other.size_),
      bt709_(other.bt709_) {}

CapturedVideoFrame& CapturedVideoFrame::operator=(const CapturedVideoFrame& other) {
  if (this != &other) {
    release();
    buffer_ = other.buffer_ ? gst_buffer_ref(other.buffer_) : nullptr;
    size_ = other.size_;
    bt709_ = other.bt709_;
  }
  return *this;
}

CapturedVideoFrame::CapturedVideoFrame(CapturedVideoFrame&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      size_(std::exchange(other.size_, {})),
      bt709_(other.bt709_) {}

CapturedVideoFrame& CapturedVideoFrame::operator=(CapturedVideoFrame&& other) noexcept {
  if (this != &other) {
    release();
    buffer_ = std::exchange(other.buffer_, nullptr);
    size_ = std::exchange(other.size_, {});
    bt709_ = other.bt709_;
  }
  return *this;
}

CapturedVideoFrame::~CapturedVideoFrame() { release(); }

void CapturedVideoFrame::release() {
  if (buffer_) gst_buffer_unref(buffer_);
  buffer_ = nullptr;
}

void CapturedVideoFrame::read(const std::function<void(const RawVideoFrame&)>& reader) const {
  GstVideoInfo info;
  if (!buffer_ || !i420Info(size_, info)) return;
  GstVideoFrame mapped;
  if (!gst_video_frame_map(&mapped, &info, buffer_, GST_MAP_READ)) return;
  RawVideoFrame frame;
  for (int plane = 0; plane < 3; ++plane) {
    frame.planes[plane] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, plane));
    frame.strides[plane] = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, plane);
  }
  frame.width = size_.width();
  frame.height = size_.height();
  frame.bt709 = bt709_;
  reader(frame);
  gst_video_frame_unmap(&mapped);
}

void CapturedVideoFrame::write(
    const std::function<void(uint8_t* const planes[3], const int strides[3])>& writer) {
  GstVideoInfo info;
  if (!buffer_ || !i420Info(size_, info)) return;
  // Another holder (the capture's own queue, a copy) keeps seeing the bytes it had.
  buffer_ = gst_buffer_make_writable(buffer_);
  GstVideoFrame mapped;
  if (!gst_video_frame_map(&mapped, &info, buffer_, GST_MAP_READWRITE)) return;
  uint8_t* planes[3];
  int strides[3];
  for (int plane = 0; plane < 3; ++plane) {
    planes[plane] = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, plane));
    strides[plane] = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, plane);
  }
  writer(planes, strides);
  gst_video_frame_unmap(&mapped);
}

void VideoProcessingAdapter::addProcessing(const std::shared_ptr<VideoProcessor>& processor) {
  QMutexLocker lock(&mutex_);
  auto next = std::make_shared<Processors>(*processors_);
  next->append(processor);
  processors_ = std::move(next);
}

void VideoProcessingAdapter::removeProcessing(const std::shared_ptr<VideoProcessor>& processor) {
  QMutexLocker lock(&mutex_);
  auto next = std::make_shared<Processors>(*processors_);
  next->removeAll(processor);
  processors_ = std::move(next);
}

bool VideoProcessingAdapter::isEmpty() const {
  QMutexLocker lock(&mutex_);
  return processors_->isEmpty();
}

void VideoProcessingAdapter::setSize(QSize size) {
  QMutexLocker lock(&mutex_);
  size_ = size;
}

QSize VideoProcessingAdapter::size() const {
  QMutexLocker lock(&mutex_);
  return size_;
}

void VideoProcessingAdapter::capturerDidCaptureVideoFrame(
    CapturedVideoFrame frame, const std::function<void(const CapturedVideoFrame&)>& deliver) {
  const QSize captured = frame.size();
  {
    // Held across the processors: once a removal returns, nothing calls the removed one.
    QMutexLocker lock(&mutex_);
    for (const std::shared_ptr<VideoProcessor>& processor : *processors_) {
      if (frame.isNull()) break;
      frame = processor->process(std::move(frame));
    }
    if (frame.isNull()) return;
    // The senders' encoders and the renderers were set up for the capture's size: another one
    // would be read past its end.
    if (frame.size() != captured) {
      if (!std::exchange(toldWrongSize_, true))
        consoleLog(QStringLiteral("a video processor handed on a frame of another size: dropped"));
      return;
    }
  }
  deliver(frame);
}
