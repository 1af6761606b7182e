// The audio chains: processors in order on the buffer, one PCM copy per renderer, identity removal,
// and what the copy makes of samples outside the 16-bit range.
#include <gtest/gtest.h>

#include "media_bridge/host/audio_processing.h"

namespace {

// Multiplies samples in place and records what the chain tells it, so the test can check
// `initialize` and `release` as well as the sound.
struct Gain : AudioProcessor {
  explicit Gain(float f) : factor(f) {}
  void initialize(int rate, int channels) override { told = {rate, channels}; }
  void process(AudioBuffer& b) override {
    for (auto& c : b.channels)
      for (float& s : c) s *= factor;
  }
  void release() override { released = true; }
  float factor;
  std::pair<int, int> told;
  bool released = false;
};

// Stores a copy of each buffer it is given; the number of copies shows how often the chain called
// it.
struct Keep : AudioRenderer {
  void render(const PcmBuffer& b) override { copies.push_back(b); }
  std::vector<PcmBuffer> copies;
};

TEST(AudioChain, PcmCopiesTruncateAndHoldTheRange) {
  // One channel of five samples. The fractions are cut towards zero, so 1234.9 gives 1234 and
  // -1234.9 gives -1234, while 40000 and -40000 stop at the 16-bit limits.
  AudioBuffer buffer{48000, 5, {{1234.9f, -1234.9f, 40000.f, -40000.f, 0.4f}}};
  const PcmBuffer pcm = toPcmBuffer(buffer);
  EXPECT_EQ(pcm.channels[0], (std::vector<int16_t>{1234, -1234, 32767, -32768, 0}));
  AudioBuffer stereo{48000, 480, {std::vector<float>(480), std::vector<float>(480)}};
  const PcmBuffer copy = toPcmBuffer(stereo);
  EXPECT_EQ(copy.sampleRate, 48000);
  EXPECT_EQ(copy.frames, 480);
  EXPECT_EQ(copy.channels.size(), 2u);
}

TEST(AudioChain, ProcessorsInOrderThenACopyPerRenderer) {
  AudioProcessingAdapter chain;
  // The test keeps its own shared pointers, so counts and flags can still be read after the chain
  // has dropped an entry.
  auto doubled = std::make_shared<Gain>(2.f);
  auto plusHalf = std::make_shared<Gain>(1.5f);
  auto first = std::make_shared<Keep>();
  auto second = std::make_shared<Keep>();
  chain.addProcessing(doubled);
  chain.addProcessing(plusHalf);
  chain.addAudioRenderer(first);
  chain.addAudioRenderer(second);
  chain.initialize(48000, 1);
  EXPECT_EQ(doubled->told, std::make_pair(48000, 1));
  int16_t samples[3] = {100, -100, 20000};
  // Processed in place: 100 x 2 x 1.5 = 300, while 20000 becomes 60000 and is held at 32767.
  chain.processInterleaved(samples, 3, 1, 48000);
  EXPECT_EQ(samples[0], 300);
  EXPECT_EQ(samples[1], -300);
  EXPECT_EQ(samples[2], 32767) << "held, not wrapped";
  ASSERT_EQ(first->copies.size(), 1u);
  ASSERT_EQ(second->copies.size(), 1u);
  EXPECT_EQ(first->copies[0].channels, second->copies[0].channels);

  // The same renderer twice, removed once: both entries go.
  chain.addAudioRenderer(first);
  // One removal has to clear both entries of `first`. If one were left, the next pass would give
  // it a second copy; `second` stays and does get one.
  chain.removeAudioRenderer(first);
  chain.processInterleaved(samples, 3, 1, 48000);
  EXPECT_EQ(first->copies.size(), 1u);
  EXPECT_EQ(second->copies.size(), 2u);
  chain.release();
  EXPECT_TRUE(plusHalf->released);
  chain.removeProcessing(doubled);
  chain.removeProcessing(plusHalf);
  chain.removeAudioRenderer(second);
  EXPECT_TRUE(chain.isEmpty());
  // With nothing left in the chain a pass must leave the caller's samples alone.
  int16_t untouched[2] = {5, 6};
  chain.processInterleaved(untouched, 2, 1, 48000);
  EXPECT_EQ(untouched[0], 5);
}

}  // namespace
