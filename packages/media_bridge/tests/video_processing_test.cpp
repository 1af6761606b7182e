// A captured track's video processors: in order, each on what the one before handed on, identity
// removal, dropped frames, and writes that leave other holders of the frame alone.
#include <gtest/gtest.h>

#include "media_bridge/host/video_processing.h"

namespace {

uint8_t lumaAt(const CapturedVideoFrame& frame, int x, int y) {
  uint8_t value = 0;
  frame.read([&](const RawVideoFrame& raw) { value = raw.planes[0][y * raw.strides[0] + x]; });
  return value;
}

// Adds `step` to every luma sample, and keeps the luma it was handed.
struct Brighten : VideoProcessor {
  explicit Brighten(int s) : step(s) {}
  CapturedVideoFrame process(CapturedVideoFrame frame) override {
    seen.push_back(lumaAt(frame, 0, 0));
    const QSize size = frame.size();
    frame.write([&](uint8_t* const planes[3], const int strides[3]) {
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) planes[0][y * strides[0] + x] += uint8_t(step);
    });
    return frame;
  }
  int step;
  std::vector<int> seen;
};

struct Replace : VideoProcessor {
  CapturedVideoFrame process(CapturedVideoFrame) override { return with; }
  CapturedVideoFrame with;
};

std::vector<CapturedVideoFrame> run(VideoProcessingAdapter& adapter,
                                    const CapturedVideoFrame& frame) {
  std::vector<CapturedVideoFrame> delivered;
  adapter.capturerDidCaptureVideoFrame(
      frame, [&](const CapturedVideoFrame& out) { delivered.push_back(out); });
  return delivered;
}

TEST(VideoProcessing, ProcessorsRunInOrderOnWhatTheOneBeforeHandedOn) {
  VideoProcessingAdapter adapter;
  const CapturedVideoFrame captured(QSize(64, 48));
  ASSERT_FALSE(captured.isNull());
  ASSERT_EQ(lumaAt(captured, 5, 5), 16) << "a new frame is black";

  // Without processors the frame passes as it came.
  auto delivered = run(adapter, captured);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].buffer(), captured.buffer());

  auto first = std::make_shared<Brighten>(10);
  auto second = std::make_shared<Brighten>(100);
  adapter.addProcessing(first);
  adapter.addProcessing(second);
  delivered = run(adapter, captured);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(first->seen, std::vector<int>{16});
  EXPECT_EQ(second->seen, std::vector<int>{26}) << "the second sees the first's output";
  EXPECT_EQ(lumaAt(delivered[0], 63, 47), 126);
  EXPECT_EQ(lumaAt(captured, 63, 47), 16) << "the capture's own frame is left alone";

  // The same processor twice, removed once: both entries go, the other stays in its place.
  adapter.addProcessing(first);
  adapter.removeProcessing(first);
  delivered = run(adapter, captured);
  EXPECT_EQ(first->seen.size(), 1u);
  EXPECT_EQ(second->seen, (std::vector<int>{26, 16}));
  EXPECT_EQ(lumaAt(delivered.at(0), 0, 0), 116);
  adapter.removeProcessing(second);
  EXPECT_TRUE(adapter.isEmpty());
}

TEST(VideoProcessing, ADroppedOrResizedFrameReachesNothing) {
  VideoProcessingAdapter adapter;
  const CapturedVideoFrame captured(QSize(64, 48));
  auto replace = std::make_shared<Replace>();
  auto after = std::make_shared<Brighten>(1);
  adapter.addProcessing(replace);
  adapter.addProcessing(after);
  // No frame handed on: nothing delivered, and the processors after it are not asked.
  EXPECT_TRUE(run(adapter, captured).empty());
  EXPECT_TRUE(after->seen.empty());
  // Another frame of the capture's size goes on; one of another size would overrun the senders.
  replace->with = CapturedVideoFrame(QSize(64, 48));
  EXPECT_EQ(run(adapter, captured).size(), 1u);
  replace->with = CapturedVideoFrame(QSize(32, 24));
  EXPECT_TRUE(run(adapter, captured).empty());
}

}  // namespace
