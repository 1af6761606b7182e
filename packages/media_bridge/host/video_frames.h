#pragma once
// Raw video frames as tracks deliver them to renderers and frame capturers: I420 planes on the
// thread that produced them, valid only during the call.
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QVideoFrame>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <memory>

struct RawVideoFrame {
  const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
  int strides[3] = {0, 0, 0};
  int width = 0;
  int height = 0;
  int rotation = 0;    // degrees clockwise to turn the picture upright: 0, 90, 180 or 270
  bool bt709 = false;  // the colour matrix: BT.709 (GStreamer's choice for HD sizes), else BT.601
};

// An I420 frame of tight planes (tests, benchmarks).
struct I420Buffer {
  I420Buffer(int width, int height);
  RawVideoFrame frame(int rotation = 0) const;
  void fill(uint8_t y, uint8_t u, uint8_t v);
  int width;
  int height;
  QByteArray bytes;
};

// The frame turned upright into a new I420 frame (width and height swapped for 90 and 270); an
// invalid frame when the input has no picture.
QVideoFrame uprightVideoFrame(const RawVideoFrame& frame);
// The frame upright as an RGB picture (video range, by its colour matrix), converted on the
// calling thread.
QImage uprightImage(const RawVideoFrame& frame);
// The frame as it is (not turned) written into `into`, a 32-bit picture of at least its size.
void writeRgb(const RawVideoFrame& frame, QImage& into);
// The size the frame shows once upright.
QSize displayedSize(const RawVideoFrame& frame);

class VideoFrameObserver {
public:
  virtual ~VideoFrameObserver() = default;
  virtual void onFrame(const RawVideoFrame& frame) = 0;
};

// A track's video as it leaves the track: every observer sees every frame. Safe from any thread.
// Once `removeObserver` returns, the observer is never called again: the removal waits for a
// delivery to it that another thread has under way (an observer may remove itself from inside
// `onFrame`). So whoever removes an observer, or closes the source, must not hold a lock the
// observer takes in `onFrame`.
class VideoFrameSource {
public:
  void addObserver(const std::shared_ptr<VideoFrameObserver>& observer);
  void removeObserver(const std::shared_ptr<VideoFrameObserver>& observer);
  // Removes every observer as `removeObserver` does; nothing is delivered or added afterwards (the
  // track ended).
  void close();
  void deliver(const RawVideoFrame& frame);
  bool hasObservers() const;
  // The stream's orientation (from its image-orientation tag), applied to every frame delivered.
  void setRotation(int degrees) { rotation_ = degrees; }
  int rotation() const { return rotation_; }

private:
  struct Entry {
    std::shared_ptr<VideoFrameObserver> observer;
    bool removed = false;
    QList<Qt::HANDLE> delivering;  // the threads inside its `onFrame`, one entry per call
  };
  // Waits, `mutex_` held, until no thread but this one is inside the entry's `onFrame`.
  void waitForDeliveries(const Entry& entry);

  mutable QMutex mutex_;
  QWaitCondition delivered_;
  QList<std::shared_ptr<Entry>> entries_;
  bool closed_ = false;
  std::atomic<int> rotation_ = 0;
};
