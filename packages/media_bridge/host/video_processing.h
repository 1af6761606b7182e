#pragma once
#include "media_bridge/host/gst_forward.h"
// The processing a captured video track's frames pass before anything sees them: processors added
// by other native code (a blur, a mark) change or drop each frame, and what they hand on is what
// the senders encode and the renderers show.
#include <QList>
#include <QMutex>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

#include "media_bridge/host/video_frames.h"

// A captured I420 frame. Copies share the bytes; the first write to a shared one copies them, so a
// processor can change its frame without touching what another holder sees.
class CapturedVideoFrame {
public:
  CapturedVideoFrame() = default;
  // Holds the buffer (a reference of its own); no frame when the caps are not raw I420 or the
  // buffer is smaller than they say.
  CapturedVideoFrame(GstBuffer* buffer, GstCaps* caps);
  // A new frame of the given size (even sizes), black.
  explicit CapturedVideoFrame(QSize size);
  CapturedVideoFrame(const CapturedVideoFrame& other);
  CapturedVideoFrame& operator=(const CapturedVideoFrame& other);
  CapturedVideoFrame(CapturedVideoFrame&& other) noexcept;
  CapturedVideoFrame& operator=(CapturedVideoFrame&& other) noexcept;
  ~CapturedVideoFrame();

  bool isNull() const { return buffer_ == nullptr; }
  QSize size() const { return size_; }
  // The planes for reading, valid during the call.
  void read(const std::function<void(const RawVideoFrame&)>& reader) const;
  // The planes for changing in place, valid during the call.
  void write(const std::function<void(uint8_t* const planes[3], const int strides[3])>& writer);
  // The buffer (no reference given).
  GstBuffer* buffer() const { return buffer_; }

private:
  void release();
  GstBuffer* buffer_ = nullptr;
  QSize size_;
  bool bt709_ = false;  // the caps' colour matrix, told to whoever reads the frame
};

class VideoProcessor {
public:
  virtual ~VideoProcessor() = default;
  // The frame to hand on: this one, changed or not, or another of the same size; a null frame
  // drops it.
  virtual CapturedVideoFrame process(CapturedVideoFrame frame) = 0;
};

// Sits between a capturer and what its track feeds (senders, renderers). Adding and removing are
// safe from any thread and take effect from the next frame; once a removal returns, the processor
// is not called again. A processor must not change its own adapter from inside its call.
class VideoProcessingAdapter {
public:
  void addProcessing(const std::shared_ptr<VideoProcessor>& processor);
  // Removes every entry that is this very object.
  void removeProcessing(const std::shared_ptr<VideoProcessor>& processor);
  bool isEmpty() const;
  void setSize(QSize size);
  QSize size() const;
  // Every processor in order, each on the frame the one before handed on; `deliver` receives the
  // last frame unless a processor dropped it or handed on another size than the capture's.
  void capturerDidCaptureVideoFrame(CapturedVideoFrame frame,
                                    const std::function<void(const CapturedVideoFrame&)>& deliver);

private:
  using Processors = QList<std::shared_ptr<VideoProcessor>>;
  mutable QMutex mutex_;
  // Replaced, never changed: a running frame keeps the list it started with.
  std::shared_ptr<const Processors> processors_ = std::make_shared<const Processors>();
  QSize size_;
  bool toldWrongSize_ = false;
};
